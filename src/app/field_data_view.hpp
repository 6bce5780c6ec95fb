// SPDX-License-Identifier: GPL-3.0-or-later
// "Dados de campo": the window in which a class turns what it measured in
// the field into the lesson's parameters. It opens, beside the main window
// and without blocking it, from the button DADOS DE CAMPO… below the
// export buttons, and holds three pages:
//
//   Infiltração   the readings of a double-ring infiltrometer (time min,
//                 cumulative infiltration mm or cm), their Kostiakov and
//                 Kostiakov-Lewis fits, R², the residual and the VIB
//   Avanço        the advance readings of a furrow staked along its length
//                 (distance m, time min) and the fit of p and r
//   Dois pontos   the two-point method from the advance times to L/2 and L
//                 and the inflow, the spacing, the flow area at the head
//                 and TIE
//   Avanço e vazão (simulação)
//                 the advance observed, and optionally the inflow measured
//                 at the head, the outflow at the tail (or the volume run
//                 off) and the recession, fitted by the zero-inertia engine
//                 run with the inflow window's field and inflow: k and a,
//                 or with TIE or n
//
// The tables are edited cell by cell, pasted whole from a spreadsheet
// (Ctrl+V or COLAR: tabs or ";", decimal comma or point, a header
// skipped) or read from a CSV file (ABRIR CSV…). A paste or a file with a
// bad cell changes nothing and names the cell. The fits follow every edit;
// a plot shows the readings, the fitted curves and the residuals. Each page
// is a class of its own (infiltration_page, advance_page, two_point_page);
// this one holds the button, the window and what the pages share.
//
// The APLICAR buttons write the fitted values into the parameter boxes as
// text in the boxes' number format, as a user would type them (the next
// tick reads them like anything typed); DESFAZER puts back the texts the
// last APLICAR replaced, in one click. Nothing else of the window changes.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

#include "model/lesson/lesson_file.hpp"
#include "model/parameters/form_port.hpp"
#include "export/window_places.hpp"
#include "model/parameters/parameter_table.hpp"

class QDialog;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvinel {

class AdvancePage;
class FieldBoxWriter;
class FieldSheetPage;
class HydraulicFitPage;
class InfiltrationPage;
class ReadingSheet;
class Session;
class TwoPointPage;

class FieldDataView final : public QObject {
    Q_OBJECT

public:
    // Below the export buttons, with a row left free between them.
    static constexpr QRect kButtonPlace = window_places::columnButton(window_places::ColumnButton::FieldData);

    // Every sheet of readings of the window, as ABRIR CSV… names it.
    enum class Sheet { Infiltration, Advance, HydraulicAdvance, HydraulicInflow, HydraulicOutflow, HydraulicRecession };

    // Builds the button as a child of `window`, its tab stop after
    // `lastTabStop`. The field window is built when first opened. The
    // boxes are written through `form`; the two-point page takes the inflow
    // inputs from `session`; both must outlive it.
    FieldDataView(const Session& session, FormPort& form, QWidget& window, QWidget* lastTabStop);

    // Shows the field window (building it the first time) and raises it.
    void open();
    // The field window; built if it was not yet.
    [[nodiscard]] QDialog& dialog();

    // Asks for the CSV file to read; an empty name cancels. The window asks
    // with a file dialog; tests answer at once.
    using FileChooser = std::function<QString(Sheet sheet)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // Told when the readings change or an APLICAR or DESFAZER writes the
    // boxes: the lesson changed.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    // Replaces the readings of a sheet by those of `text`, as a paste does;
    // false, with the reason shown and the table as it was, when a cell is
    // bad.
    bool paste(Sheet sheet, const QString& text);
    // The same from a file.
    bool load(Sheet sheet, const QString& path);

    // The readings of the tables, the depths in mm, and the settings of the
    // fit by simulation, for a lesson file; a sheet with a bad cell, or none
    // typed, gives no readings.
    [[nodiscard]] FieldSheets sheets();
    // Fills the tables from a lesson, the depths in mm, in place of what
    // they held; no readings leave them empty.
    void setSheets(const FieldSheets& sheets);

    // The inflow window's input of `id`: the fit by simulation writes a
    // fitted Manning's n there.
    void setInflowInput(std::function<QLineEdit*(ParameterId)> input);
    // The page of the fit by simulation.
    [[nodiscard]] HydraulicFitPage& hydraulicFitPage();

    // The buttons' commands.
    void applyKostiakov();
    void applyKostiakovLewis();
    void applyAdvance();
    void applyTwoPoint();
    void applyHydraulicFit();
    void undo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void ensureBuilt();
    [[nodiscard]] ReadingSheet& readingSheet(Sheet sheet);
    void openFile(Sheet sheet);
    void lessonChanged()
    {
        if (changed_) changed_();
    }

    std::function<void()> changed_;
    const Session& session_;
    QWidget& window_;
    FieldBoxWriter* writer_ = nullptr;
    QPushButton* button_ = nullptr;
    QDialog* dialog_ = nullptr;
    InfiltrationPage* infiltration_ = nullptr;
    AdvancePage* advance_ = nullptr;
    TwoPointPage* twoPoint_ = nullptr;
    HydraulicFitPage* hydraulic_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::function<QLineEdit*(ParameterId)> inflowInput_;
    FileChooser chooser_;
};

}  // namespace tarvinel
