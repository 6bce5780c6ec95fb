// SPDX-License-Identifier: GPL-3.0-or-later
// What the two reading pages of the field window share: the table of two
// columns, edited cell by cell, pasted whole from a spreadsheet (Ctrl+V or
// COLAR) or read from a CSV file (ABRIR CSV…), emptied by LIMPAR; the plot,
// the result line and the row of APLICAR buttons with DESFAZER. A paste or
// a file with a bad cell changes nothing and names the cell. Each page's
// own fit follows every edit (refit).
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "model/field/field_fits.hpp"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace tarvinel {

class FieldBoxWriter;
class FitPlot;

class FieldSheetPage : public QWidget {
    Q_OBJECT

public:
    // The rows an empty table offers for typing.
    static constexpr int kBlankRows = 20;

    // The page's object names, as tests and the user's guide know them.
    struct Names {
        const char* table;
        const char* openButton;
        const char* plot;
        const char* result;
        const char* undoButton;
    };
    FieldSheetPage(const Names& names, const QStringList& columns, FieldBoxWriter& writer);

    // Replaces the readings by those of `text`, as a paste does; false,
    // with the reason shown and the table as it was, when a cell is bad.
    bool paste(const QString& text);
    // The same from a file.
    bool load(const QString& path);
    // The table holds `readings`, in place of what it held, and the fit
    // follows.
    void fill(const std::vector<FieldReading>& readings);
    // The readings as the fits take them (depths in mm), or the first bad
    // cell, said in Portuguese.
    [[nodiscard]] std::optional<std::vector<FieldReading>> readings(QString& problem) const;

    // Fits the readings again and shows the fit.
    virtual void refit() = 0;

signals:
    // ABRIR CSV… was clicked: the window asks for the file.
    void openRequested();
    // The readings changed, typed, pasted, opened or filled, or the unit
    // they are read in: the lesson changed.
    void readingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The readings of the table as typed, into the units the fits take.
    [[nodiscard]] virtual std::vector<FieldReading> forTheFits(std::vector<FieldReading> typed) const { return typed; }
    // Places a control of the page under its table.
    void addBelowTable(QWidget* control);
    // An APLICAR button, before DESFAZER.
    QPushButton* addApplyButton(const char* objectName, const QString& caption);

    [[nodiscard]] FitPlot& plot() const noexcept { return *plot_; }
    void showResult(const QString& richText);
    [[nodiscard]] QLabel* resultLabel() const noexcept { return result_; }
    [[nodiscard]] FieldBoxWriter& writer() const noexcept { return writer_; }

private:
    FieldBoxWriter& writer_;
    QTableWidget* table_ = nullptr;
    QLabel* result_ = nullptr;
    FitPlot* plot_ = nullptr;
    QVBoxLayout* left_ = nullptr;
    QHBoxLayout* applyButtons_ = nullptr;
    bool filling_ = false;  // the table is being filled: no refit per cell
};

}  // namespace tarvinel
