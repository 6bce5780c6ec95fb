// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kept_runs_view.hpp"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/secondary_window.hpp"
#include "core/export_format.hpp"
#include "core/number_format.hpp"
#include "export/shelf_files.hpp"
#include "view/core/shelf_table.hpp"

namespace tarvinel {

namespace {

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

KeptRunsView::KeptRunsView(Session& session, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), session_(session), window_(window)
{
    button_ = new QPushButton(QStringLiteral("EXECUÇÕES GUARDADAS…"), &window);
    button_->setObjectName("KeptRunsButton");
    button_->setGeometry(kButtonPlace);
    button_->setToolTip(QStringLiteral(
        "Guarda até quatro execuções com um nome -- do avanço digitado ou calculadas pela vazão -- e as compara: "
        "no gráfico, no diagrama e numa tabela."));
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button_);
    connect(button_, &QPushButton::clicked, this, &KeptRunsView::open);
    askName = [this](const QString& title, const QString& offered) -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(dialog_, title, QStringLiteral("Nome da execução:"), QLineEdit::Normal, offered, &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    chooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(dialog_, QStringLiteral("Exportar execuções guardadas"),
                                            QStringLiteral("execucoes.csv"), QStringLiteral("Planilhas CSV (*.csv)"));
    };
}

void KeptRunsView::open()
{
    showBeside(dialog(), window_);
    refresh();
}

QDialog& KeptRunsView::dialog()
{
    if (dialog_ == nullptr) build();
    return *dialog_;
}

QTableWidget& KeptRunsView::table()
{
    if (dialog_ == nullptr) build();
    return *table_;
}

void KeptRunsView::build()
{
    dialog_ = new QDialog(&window_);
    dialog_->setObjectName("KeptRunsWindow");
    dialog_->setWindowTitle(QStringLiteral("Execuções guardadas"));
    auto* layout = new QVBoxLayout(dialog_);
    auto* note = new QLabel(QStringLiteral("Até %1 execuções, além da fixada para comparar. Selecione uma coluna "
                                           "para renomeá-la ou removê-la.")
                                .arg(KeptShelf::kCapacity),
                            dialog_);
    note->setWordWrap(true);
    layout->addWidget(note);
    table_ = new QTableWidget(dialog_);
    table_->setObjectName("KeptRunsTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout;
    const auto makeButton = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, dialog_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* keep = makeButton("KeptAddButton", QStringLiteral("GUARDAR A ATUAL…"));
    QPushButton* rename = makeButton("KeptRenameButton", QStringLiteral("RENOMEAR…"));
    QPushButton* remove = makeButton("KeptRemoveButton", QStringLiteral("REMOVER"));
    QPushButton* csv = makeButton("KeptCsvButton", QStringLiteral("EXPORTAR CSV…"));
    buttons->addStretch();
    layout->addLayout(buttons);
    dialog_->resize(760, 560);

    connect(keep, &QPushButton::clicked, this, [this] {
        const std::optional<ShelvedRun> current = session_.currentRun();
        if (!current) {
            said(keepCurrent(QString()));
            return;
        }
        const auto name =
            askName(QStringLiteral("Guardar a execução atual"), utf8(session_.shelf().freeName(current->name)));
        if (name) said(keepCurrent(*name));
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        const int column = selectedColumn();
        if (column < 0) {
            said(QStringLiteral("Selecione a coluna da execução a renomear."));
            return;
        }
        const auto name = askName(QStringLiteral("Renomear a execução"),
                                  utf8(session_.shelf().runs().at(static_cast<std::size_t>(column)).name));
        if (name) said(renameRun(column, *name));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int column = selectedColumn();
        said(column < 0 ? QStringLiteral("Selecione a coluna da execução a remover.") : removeRun(column));
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString path = chooseCsvFile();
        if (!path.isEmpty()) said(exportCsv(path));
    });
    refresh();
}

void KeptRunsView::said(const QString& problem)
{
    if (problem.isEmpty()) return;
    QMessageBox::warning(dialog_, QStringLiteral("Execuções guardadas"), problem);
}

int KeptRunsView::selectedColumn() const
{
    if (table_ == nullptr) return -1;
    const int column = table_->currentColumn();
    return column >= 0 && column < static_cast<int>(session_.shelf().runs().size()) ? column : -1;
}

QString KeptRunsView::keepCurrent(const QString& name)
{
    const std::string problem = session_.shelveCurrent(name.trimmed().toStdString());
    if (!problem.empty()) return utf8(problem);
    refresh();
    if (table_ != nullptr) table_->setCurrentCell(0, table_->columnCount() - 1);
    emit shelfChanged();
    return {};
}

QString KeptRunsView::renameRun(int column, const QString& name)
{
    const auto& runs = session_.shelf().runs();
    if (column < 0 || column >= static_cast<int>(runs.size())) return QStringLiteral("Não há execução nessa coluna.");
    const std::string problem =
        session_.shelf().rename(runs[static_cast<std::size_t>(column)].name, name.trimmed().toStdString());
    if (!problem.empty()) return utf8(problem);
    refresh();
    emit shelfChanged();
    return {};
}

QString KeptRunsView::removeRun(int column)
{
    const auto& runs = session_.shelf().runs();
    if (column < 0 || column >= static_cast<int>(runs.size())) return QStringLiteral("Não há execução nessa coluna.");
    const std::string problem = session_.shelf().remove(std::string(runs[static_cast<std::size_t>(column)].name));
    if (!problem.empty()) return utf8(problem);
    refresh();
    emit shelfChanged();
    return {};
}

QString KeptRunsView::exportCsv(const QString& path)
{
    try {
        writeShelfCsv(session_.shelf().runs(), path.toStdString(), numberFormat());
    } catch (const ExportError& error) {
        return QStringLiteral("O arquivo não foi gravado: %1").arg(QString::fromUtf8(error.what()));
    }
    return {};
}

void KeptRunsView::refresh()
{
    if (table_ == nullptr) return;
    const ShelfTable t = shelfTable(session_.shelf().runs(), numberFormat());
    table_->clear();
    table_->setRowCount(static_cast<int>(t.rows.size()));
    table_->setColumnCount(static_cast<int>(t.columns.size()));
    QStringList columns;
    for (const std::string& name : t.columns) columns << utf8(name);
    QStringList rows;
    for (const std::string& label : t.rows) rows << utf8(label);
    table_->setHorizontalHeaderLabels(columns);
    table_->setVerticalHeaderLabels(rows);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            auto* item = new QTableWidgetItem(utf8(t.cells[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

}  // namespace tarvinel
