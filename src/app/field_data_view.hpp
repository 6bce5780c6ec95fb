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
//
// The tables are edited cell by cell, pasted whole from a spreadsheet
// (Ctrl+V or COLAR: tabs or ";", decimal comma or point, a header
// skipped) or read from a CSV file (ABRIR CSV…). A paste or a file with a
// bad cell changes nothing and names the cell. The fits follow every edit;
// a plot shows the readings, the fitted curves and the residuals.
//
// The APLICAR buttons write the fitted values into the parameter boxes as
// text in the boxes' number format, as a user would type them (the next
// tick reads them like anything typed); DESFAZER puts back the texts the
// last APLICAR replaced, in one click. Nothing else of the window changes.
#pragma once

#include <QObject>
#include <string>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "model/field/field_fits.hpp"
#include "model/field/fit_boxes.hpp"
#include "model/parameters/form_port.hpp"
#include "model/lesson/lesson_file.hpp"

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvinel {

class FitPlot;

class FieldDataView final : public QObject {
    Q_OBJECT

public:
    // Below the export buttons, with a row left free between them.
    static constexpr QRect kButtonPlace{8, 615, 193, 25};
    // The rows an empty table offers for typing.
    static constexpr int kBlankRows = 20;

    enum class Sheet { Infiltration, Advance };

    // Builds the button as a child of `window`, its tab stop after
    // `lastTabStop`. The field window is built when first opened. The
    // boxes are written through `form`, which must outlive it.
    FieldDataView(FormPort& form, QWidget& window, QWidget* lastTabStop);

    // Shows the field window (building it the first time) and raises it.
    void open();
    // The field window; built if it was not yet.
    [[nodiscard]] QDialog& dialog();

    // Asks for the CSV file to read; an empty name cancels. The window asks
    // with a file dialog; tests answer at once.
    using FileChooser = std::function<QString(Sheet sheet)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // The inflow inputs as the two-point page takes them, as texts in the
    // boxes' number format: Q0, w and A0 (the flow area at the head); an
    // empty text where there is none.
    struct InflowTexts {
        std::string Q0, w, A0;
    };
    // Where the page finds them when it opens: the window's inflow inputs.
    // They fill the page's boxes that are still empty.
    void setInflowSource(std::function<InflowTexts()> source) { inflowSource_ = std::move(source); }
    // Told when the readings change or an APLICAR or DESFAZER writes the
    // boxes: the lesson changed.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    // Replaces the readings of a sheet by those of `text`, as a paste does;
    // false, with the reason shown and the table as it was, when a cell is
    // bad.
    bool paste(Sheet sheet, const QString& text);
    // The same from a file.
    bool load(Sheet sheet, const QString& path);

    // The readings of both tables, the depths in mm, for a lesson file; a
    // sheet with a bad cell, or none typed, gives no readings.
    [[nodiscard]] FieldSheets sheets();
    // Fills both tables from a lesson, the depths in mm, in place of what
    // they held; no readings leave them empty.
    void setSheets(const FieldSheets& sheets);

    // The buttons' commands.
    void applyKostiakov();
    void applyKostiakovLewis();
    void applyAdvance();
    void applyTwoPoint();
    void undo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QTableWidget* table = nullptr;
        QLabel* result = nullptr;
        FitPlot* plot = nullptr;
    };
    void build();
    QWidget* buildSheetPage(Sheet sheet);
    QWidget* buildTwoPointPage();
    Page& page(Sheet sheet) { return sheet == Sheet::Infiltration ? infiltration_ : advance_; }
    void fill(Sheet sheet, const std::vector<FieldReading>& readings);
    // The readings of a table, depths in mm, or the first bad cell, said in
    // Portuguese.
    std::optional<std::vector<FieldReading>> readings(Sheet sheet, QString& problem);
    void refit(Sheet sheet);
    void refitInfiltration();
    void refitAdvance();
    void refitTwoPoint();
    void apply(const std::vector<BoxText>& texts);
    void openFile(Sheet sheet);

    std::function<void()> changed_;
    FormPort& form_;
    QWidget& window_;
    QPushButton* button_ = nullptr;
    QDialog* dialog_ = nullptr;
    Page infiltration_;
    Page advance_;
    QComboBox* depthUnit_ = nullptr;
    QLabel* twoPointResult_ = nullptr;
    std::vector<QLineEdit*> twoPointInputs_;  // T_HALF, T_END, Q0, w, A0, TIE
    QPushButton* applyKostiakov_ = nullptr;
    QPushButton* applyKostiakovLewis_ = nullptr;
    QPushButton* applyAdvance_ = nullptr;
    QPushButton* applyTwoPoint_ = nullptr;
    std::vector<QPushButton*> undoButtons_;  // one a page, all alike
    FileChooser chooser_;
    std::function<InflowTexts()> inflowSource_;
    bool filling_ = false;  // the tables are being filled: no refit per cell

    std::optional<KostiakovFit> kostiakov_;
    std::optional<KostiakovLewisFit> kostiakovLewis_;
    std::optional<AdvanceFit> advanceFit_;
    std::optional<TwoPointFit> twoPoint_;
    std::vector<BoxText> undo_;  // the texts the last APLICAR replaced
};

}  // namespace tarvinel
