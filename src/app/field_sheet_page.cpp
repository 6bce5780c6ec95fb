// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_sheet_page.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/field_box_writer.hpp"
#include "app/field_page_text.hpp"
#include "app/fit_plot.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/field/field_readings.hpp"

namespace tarvinel {

using field_page::refusal;
using field_page::utf8;

FieldSheetPage::FieldSheetPage(const Names& names, const QStringList& columns, FieldBoxWriter& writer, SheetTexts texts)
    : writer_(writer), texts_(std::move(texts))
{
    table_ = new QTableWidget(kBlankRows, 2, this);
    table_->setObjectName(names.table);
    table_->setHorizontalHeaderLabels(columns);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumWidth(230);
    connect(table_, &QTableWidget::cellChanged, this, [this] {
        if (filling_) return;
        refit();
        emit readingsChanged();
    });
    // Ctrl+V pastes the clipboard over the whole table, as COLAR does.
    table_->installEventFilter(this);

    auto* openButton = new QPushButton(QStringLiteral("ABRIR CSV…"), this);
    openButton->setObjectName(names.openButton);
    connect(openButton, &QPushButton::clicked, this, &FieldSheetPage::openRequested);
    auto* pasteButton = new QPushButton(QStringLiteral("COLAR"), this);
    pasteButton->setToolTip(QStringLiteral("Substitui a tabela pelas linhas copiadas de uma planilha."));
    connect(pasteButton, &QPushButton::clicked, this, [this] { paste(QApplication::clipboard()->text()); });
    auto* clearButton = new QPushButton(QStringLiteral("LIMPAR"), this);
    connect(clearButton, &QPushButton::clicked, this, [this] { fill({}); });

    left_ = new QVBoxLayout;
    left_->addWidget(table_);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(openButton);
    fileButtons->addWidget(pasteButton);
    fileButtons->addWidget(clearButton);
    left_->addLayout(fileButtons);

    plot_ = new FitPlot(this);
    plot_->setObjectName(names.plot);
    result_ = new QLabel(this);
    result_->setObjectName(names.result);
    result_->setWordWrap(true);
    result_->setTextFormat(Qt::RichText);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    applyButtons_ = new QHBoxLayout;
    applyButtons_->addWidget(writer_.undoButton(names.undoButton, this));

    auto* right = new QVBoxLayout;
    right->addWidget(plot_, 1);
    right->addWidget(result_);
    right->addLayout(applyButtons_);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left_);
    row->addLayout(right, 1);
}

void FieldSheetPage::addBelowTable(QWidget* control) { left_->insertWidget(1, control); }

QPushButton* FieldSheetPage::addApplyButton(const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    applyButtons_->insertWidget(applyButtons_->count() - 1, button);
    return button;
}

void FieldSheetPage::showResult(const QString& richText) { result_->setText(richText); }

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

bool FieldSheetPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        paste(QApplication::clipboard()->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FieldSheetPage::fill(const std::vector<FieldReading>& readings)
{
    filling_ = true;
    table_->clearContents();
    table_->setRowCount(std::max(kBlankRows, static_cast<int>(readings.size()) + 5));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const int row = static_cast<int>(i);
        table_->setItem(row, 0, new QTableWidgetItem(utf8(FloatToStr(readings[i].first))));
        table_->setItem(row, 1, new QTableWidgetItem(utf8(FloatToStr(readings[i].second))));
    }
    filling_ = false;
    refit();
    emit readingsChanged();
}

bool FieldSheetPage::paste(const QString& text)
{
    const TableRead read = readReadingTable(text.toStdString());
    if (!read.table) {
        // By the row the table would show the cell in: a header the table
        // leaves out is not counted.
        showResult(refusal(QStringLiteral("Nada foi colado: ") + utf8(rowMessage(*read.problem)) + "."));
        return false;
    }
    fill(readingsOf(*read.table));
    return true;
}

bool FieldSheetPage::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showResult(refusal(QStringLiteral("Não foi possível ler \"%1\": %2.").arg(path, file.errorString())));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const TableRead read =
        readReadingTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.table) {
        showResult(refusal(QStringLiteral("\"%1\" não foi lido: %2.").arg(path, utf8(read.problem->message))));
        return false;
    }
    fill(readingsOf(*read.table));
    return true;
}

std::optional<std::vector<FieldReading>> FieldSheetPage::readings(QString& problem) const
{
    std::vector<std::array<std::string, 2>> cells(static_cast<std::size_t>(table_->rowCount()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            if (item != nullptr) {
                cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    item->text().trimmed().toStdString();
            }
        }
    }
    const TableRead read = readTableCells(cells);
    if (!read.table) {
        problem = utf8(read.problem->message);
        return std::nullopt;
    }
    return forTheFits(readingsOf(*read.table));
}

}  // namespace tarvinel
