// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reading_sheet.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>

#include "app/field_page_text.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/field/field_readings.hpp"

namespace tarvinel {

using field_page::utf8;

ReadingSheet::ReadingSheet(const char* tableName, const char* openButtonName, const QStringList& columns,
                           QWidget* parent)
    : QWidget(parent)
{
    table_ = new QTableWidget(kBlankRows, 2, this);
    table_->setObjectName(tableName);
    table_->setHorizontalHeaderLabels(columns);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumWidth(230);
    connect(table_, &QTableWidget::cellChanged, this, [this] {
        if (!filling_) emit changed();
    });
    // Ctrl+V pastes the clipboard over the whole table, as COLAR does.
    table_->installEventFilter(this);

    auto* openButton = new QPushButton(QStringLiteral("ABRIR CSV…"), this);
    openButton->setObjectName(openButtonName);
    connect(openButton, &QPushButton::clicked, this, &ReadingSheet::openRequested);
    auto* pasteButton = new QPushButton(QStringLiteral("COLAR"), this);
    pasteButton->setToolTip(QStringLiteral("Substitui a tabela pelas linhas copiadas de uma planilha."));
    connect(pasteButton, &QPushButton::clicked, this, [this] { paste(QApplication::clipboard()->text()); });
    auto* clearButton = new QPushButton(QStringLiteral("LIMPAR"), this);
    connect(clearButton, &QPushButton::clicked, this, [this] { fill({}); });

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(table_);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(openButton);
    fileButtons->addWidget(pasteButton);
    fileButtons->addWidget(clearButton);
    layout_->addLayout(fileButtons);
}

void ReadingSheet::addBelowTable(QWidget* control)
{
    control->setParent(this);
    layout_->insertWidget(1, control);
}

QString ReadingSheet::where() const
{
    return name_.isEmpty() ? QString() : QStringLiteral(" na tabela \"%1\"").arg(name_);
}

bool ReadingSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        paste(QApplication::clipboard()->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReadingSheet::fill(const std::vector<FieldReading>& readings)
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
    emit changed();
}

bool ReadingSheet::paste(const QString& text)
{
    const TableRead read = readReadingTable(text.toStdString());
    if (!read.table) {
        // By the row the table would show the cell in: a header the table
        // leaves out is not counted.
        emit refused(QStringLiteral("Nada foi colado") + where() + ": " + utf8(rowMessage(*read.problem)) + ".");
        return false;
    }
    fill(readingsOf(*read.table));
    return true;
}

bool ReadingSheet::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString forSheet = name_.isEmpty() ? QString() : QStringLiteral(" para a tabela \"%1\"").arg(name_);
        emit refused(QStringLiteral("Não foi possível ler \"%1\"%2: %3.").arg(path, forSheet, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const TableRead read =
        readReadingTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.table) {
        emit refused(QStringLiteral("\"%1\" não foi lido%2: %3.").arg(path, where(), utf8(read.problem->message)));
        return false;
    }
    fill(readingsOf(*read.table));
    return true;
}

std::optional<std::vector<FieldReading>> ReadingSheet::readings(QString& problem) const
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
        problem = name_.isEmpty() ? utf8(read.problem->message)
                                  : QStringLiteral("Tabela \"%1\", %2").arg(name_, utf8(read.problem->message));
        return std::nullopt;
    }
    return readingsOf(*read.table);
}

}  // namespace tarvinel
