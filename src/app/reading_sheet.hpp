// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet of field readings in two columns, as the field window's pages
// take them: the table, edited cell by cell, pasted whole from a
// spreadsheet (Ctrl+V or COLAR: tabs or ";", decimal comma or point, a
// header skipped) or read from a CSV file (ABRIR CSV…: the window asks for
// the file), emptied by LIMPAR. A paste or a file with a bad cell changes
// nothing: the sheet says why (refused) and names the cell. A sheet given
// a name ("Vazão de entrada") names itself in what it says, for a page
// that holds more than one.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "model/field/field_fits.hpp"

class QTableWidget;
class QVBoxLayout;

namespace tarvinel {

class ReadingSheet final : public QWidget {
    Q_OBJECT

public:
    // The rows an empty table offers for typing.
    static constexpr int kBlankRows = 20;

    // The object names of the table and of its ABRIR CSV… button, as tests
    // and the user's guide know them.
    ReadingSheet(const char* tableName, const char* openButtonName, const QStringList& columns,
                 QWidget* parent = nullptr);

    // The name the sheet gives itself in what it says; empty (the default)
    // for the only sheet of a page.
    void setName(const QString& name) { name_ = name; }
    [[nodiscard]] const QString& name() const noexcept { return name_; }

    // Replaces the readings by those of `text`, as a paste does; false,
    // with the reason told (refused) and the table as it was, when a cell
    // is bad.
    bool paste(const QString& text);
    // The same from a file.
    bool load(const QString& path);
    // The table holds `readings`, in place of what it held.
    void fill(const std::vector<FieldReading>& readings);
    // The readings as typed, in the order of the rows (blank rows left
    // out), or the first bad cell, said in Portuguese with the sheet's name.
    [[nodiscard]] std::optional<std::vector<FieldReading>> readings(QString& problem) const;

    // Places a control between the table and its buttons.
    void addBelowTable(QWidget* control);

    [[nodiscard]] QTableWidget& table() const noexcept { return *table_; }

signals:
    // ABRIR CSV… was clicked: the window asks for the file.
    void openRequested();
    // The readings changed: typed, pasted, opened or filled.
    void changed();
    // A paste or a file was refused: why, in a sentence (plain text).
    void refused(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // " na tabela "name"", or nothing for a sheet without a name.
    [[nodiscard]] QString where() const;

    QString name_;
    QTableWidget* table_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    bool filling_ = false;  // the table is being filled: no change per cell
};

}  // namespace tarvinel
