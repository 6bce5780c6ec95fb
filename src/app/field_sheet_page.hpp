// SPDX-License-Identifier: GPL-3.0-or-later
// What the reading pages of the field window share: the sheet of readings
// in two columns (reading_sheet.hpp: edited cell by cell, pasted whole from
// a spreadsheet with Ctrl+V or COLAR, read from a CSV file with ABRIR CSV…,
// emptied by LIMPAR; a paste or a file with a bad cell changes nothing and
// names the cell, in the page's result line); the plot, the result line and
// the row of APLICAR buttons with DESFAZER. Each page's own fit follows
// every edit (refit): the page reads the table, shows the readings as dots
// or says why it cannot, and asks the page for its fit.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/fit_plot.hpp"
#include "model/field/field_fits.hpp"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvinel {

class FieldBoxWriter;
class ReadingSheet;

class FieldSheetPage : public QWidget {
    Q_OBJECT

public:
    // The page's object names, as tests and the user's guide know them.
    struct Names {
        const char* table;
        const char* openButton;
        const char* plot;
        const char* result;
        const char* undoButton;
    };
    // The texts of a page that the refit shows: what the empty table asks
    // for, and the titles of the plot's axes.
    struct SheetTexts {
        QString prompt;
        QString across;
        QString up;
    };
    FieldSheetPage(const Names& names, const QStringList& columns, FieldBoxWriter& writer, SheetTexts texts = {});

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
    // The page's sheet of readings.
    [[nodiscard]] ReadingSheet& sheet() const noexcept { return *sheet_; }

    // Fits the readings again and shows the fit: a bad cell or an empty
    // table in the result line, otherwise the readings as dots with what
    // fitReadings makes of them; then the page's APLICAR buttons follow.
    virtual void refit();

signals:
    // ABRIR CSV… was clicked: the window asks for the file.
    void openRequested();
    // The readings changed, typed, pasted, opened or filled, or the unit
    // they are read in: the lesson changed.
    void readingsChanged();

protected:
    // The readings of the table as typed, into the units the fits take.
    [[nodiscard]] virtual std::vector<FieldReading> forTheFits(std::vector<FieldReading> typed) const { return typed; }
    // Places a control of the page under its table, above the table's
    // buttons.
    void addBelowTable(QWidget* control);
    // Places a control of the page above its table.
    void addAboveSheet(QWidget* control);
    // Places a control of the page under the table's buttons, in the column
    // of the table.
    void addBelowSheet(QWidget* control, int stretch = 0);
    // An APLICAR button, before DESFAZER.
    QPushButton* addApplyButton(const char* objectName, const QString& caption);

    // What a page's fit shows: the result line (rich text), the fitted
    // curves and the residuals under the plot.
    struct FitView {
        QString text;
        std::vector<FitPlot::Curve> curves;
        std::vector<QPointF> residuals;
    };
    // The page forgets its fits before the table is read again.
    virtual void forgetFits() {}
    // The page's fits of the readings (at least one), `farthest` the
    // largest of their first column.
    [[nodiscard]] virtual FitView fitReadings(const std::vector<FieldReading>& /*readings*/, double /*farthest*/)
    {
        return {};
    }
    // The page's APLICAR buttons, enabled for the fits it holds.
    virtual void enableApply() {}
    // Each reading beyond the origin against `curve`: (first, second less
    // the curve's value at first).
    template <class Curve>
    [[nodiscard]] static std::vector<QPointF> residualsOf(const std::vector<FieldReading>& readings, Curve curve)
    {
        std::vector<QPointF> residuals;
        for (const FieldReading& r : readings) {
            if (r.first > 0) residuals.emplace_back(r.first, r.second - curve(r.first));
        }
        return residuals;
    }

    [[nodiscard]] FitPlot& plot() const noexcept { return *plot_; }
    // Places a control of the page under the plot, above the result line.
    void addBelowPlot(QWidget* control, int stretch = 0);
    void showResult(const QString& richText);
    [[nodiscard]] QLabel* resultLabel() const noexcept { return result_; }
    [[nodiscard]] FieldBoxWriter& writer() const noexcept { return writer_; }

private:
    FieldBoxWriter& writer_;
    SheetTexts texts_;
    ReadingSheet* sheet_ = nullptr;
    QLabel* result_ = nullptr;
    FitPlot* plot_ = nullptr;
    QVBoxLayout* left_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    QHBoxLayout* applyButtons_ = nullptr;
};

}  // namespace tarvinel
