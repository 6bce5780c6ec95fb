// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_sheet_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/field_box_writer.hpp"
#include "app/field_page_text.hpp"
#include "app/fit_plot.hpp"
#include "app/reading_sheet.hpp"

namespace tarvinel {

using field_page::refusal;

// Left column: the reading sheet. Right column: the plot (stretch 1), the result line and the
// button row, whose last button is the shared DESFAZER.
FieldSheetPage::FieldSheetPage(const Names& names, const QStringList& columns, FieldBoxWriter& writer, SheetTexts texts)
    : writer_(writer), texts_(std::move(texts))
{
    sheet_ = new ReadingSheet(names.table, names.openButton, columns, this);
    // Every edit refits before readingsChanged is emitted, so listeners see results that are
    // already up to date.
    connect(sheet_, &ReadingSheet::changed, this, [this] {
        refit();
        emit readingsChanged();
    });
    connect(sheet_, &ReadingSheet::openRequested, this, &FieldSheetPage::openRequested);
    // A refused paste or file shows its reason in red in the result line.
    connect(sheet_, &ReadingSheet::refused, this, [this](const QString& reason) { showResult(refusal(reason)); });

    left_ = new QVBoxLayout;
    left_->addWidget(sheet_);

    plot_ = new FitPlot(this);
    plot_->setObjectName(names.plot);
    result_ = new QLabel(this);
    result_->setObjectName(names.result);
    result_->setWordWrap(true);
    result_->setTextFormat(Qt::RichText);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    applyButtons_ = new QHBoxLayout;
    applyButtons_->addWidget(writer_.undoButton(names.undoButton, this));

    right_ = new QVBoxLayout;
    right_->addWidget(plot_, 1);
    right_->addWidget(result_);
    right_->addLayout(applyButtons_);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left_);
    row->addLayout(right_, 1);
}

void FieldSheetPage::addBelowTable(QWidget* control) { sheet_->addBelowTable(control); }

void FieldSheetPage::addAboveSheet(QWidget* control) { left_->insertWidget(0, control); }

void FieldSheetPage::addBelowSheet(QWidget* control, int stretch) { left_->addWidget(control, stretch); }

// Index 1 puts the control between the plot and the result line.
void FieldSheetPage::addBelowPlot(QWidget* control, int stretch) { right_->insertWidget(1, control, stretch); }

QPushButton* FieldSheetPage::addApplyButton(const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Inserting before the last item keeps DESFAZER at the end. With only DESFAZER, count is 1 and
    // the first button goes to 0; the next goes to 1, after it.
    applyButtons_->insertWidget(applyButtons_->count() - 1, button);
    return button;
}

void FieldSheetPage::showResult(const QString& richText) { result_->setText(richText); }

// Drops the previous fits, then takes one of three cases: a bad cell shows the reason, an empty
// table shows the prompt, and readings are plotted and fitted. farthest, the largest first value
// (floored at 0), bounds the fitted curves; readings at 5, 20 and 12 give 20. The apply buttons
// are updated last, after the fit state is set.
void FieldSheetPage::refit()
{
    forgetFits();
    QString problem;
    const auto read = readings(problem);
    std::vector<QPointF> dots;
    FitView view;
    if (!read) {
        view.text = refusal(problem + ".");
    } else if (read->empty()) {
        view.text = texts_.prompt;
    } else {
        double farthest = 0;
        for (const FieldReading& r : *read) {
            dots.emplace_back(r.first, r.second);
            farthest = std::max(farthest, r.first);
        }
        view = fitReadings(*read, farthest);
    }
    showResult(view.text);
    plot().setData(texts_.across, texts_.up, std::move(dots), std::move(view.curves), std::move(view.residuals));
    enableApply();
}

void FieldSheetPage::fill(const std::vector<FieldReading>& readings) { sheet_->fill(readings); }

bool FieldSheetPage::paste(const QString& text) { return sheet_->paste(text); }

bool FieldSheetPage::load(const QString& path) { return sheet_->load(path); }

// A table with a bad cell gives nullopt and the reason in problem. Otherwise the typed readings go
// through forTheFits before they are returned.
std::optional<std::vector<FieldReading>> FieldSheetPage::readings(QString& problem) const
{
    auto typed = sheet_->readings(problem);
    if (!typed) return std::nullopt;
    return forTheFits(std::move(*typed));
}

}  // namespace tarvinel
