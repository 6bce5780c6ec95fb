// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side, in the window: the button "EXECUÇÕES
// GUARDADAS…" below the other additions' buttons, its tab stop after
// theirs, opens the non-modal window "Execuções guardadas". It shows the
// figures and the water balance of every run on the session's shelf
// (model/judging/kept_shelf.hpp), a column a run, and keeps the current run
// -- the last run of the typed advance or the last event computed from the
// inflow, whichever came later -- under a name the user gives (its default
// name offered), renames and removes the run of the selected column, and
// writes the table to a CSV file, whole or not at all. What cannot be done
// is said in a box with the reason, and nothing changes.
//
// The chart and the diagram draw the runs; the window redraws them, and
// marks the lesson modified, on `shelfChanged`.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "model/lesson/session.hpp"
#include "export/window_places.hpp"

class QDialog;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvinel {

class KeptRunsView final : public QObject {
    Q_OBJECT

public:
    static constexpr QRect kButtonPlace =
        window_places::columnButton(window_places::ColumnButton::KeptRuns);  // below DADOS DE CAMPO…

    // Builds the button as a child of `window`, its tab stop right after
    // `lastTabStop`; the window of its own is built when first opened.
    // `session` must outlive it.
    KeptRunsView(Session& session, QWidget& window, QWidget* lastTabStop);

    void open();
    [[nodiscard]] QDialog& dialog();
    [[nodiscard]] QTableWidget& table();
    [[nodiscard]] QPushButton& button() const noexcept { return *button_; }

    // What the window's buttons do, once the name or the file is known:
    // each returns why not, in Portuguese, and then changes nothing; an
    // empty text when done. `column` is the run's column in the table.
    QString keepCurrent(const QString& name);
    QString renameRun(int column, const QString& name);
    QString removeRun(int column);
    QString exportCsv(const QString& path);
    // Shows the shelf as it stands (a lesson opened, say).
    void refresh();

    // Asks for a name (the title, the text offered); none when cancelled.
    // And the file to export to; empty when cancelled. Tests replace them.
    std::function<std::optional<QString>(const QString& title, const QString& offered)> askName;
    std::function<QString()> chooseCsvFile;

signals:
    void shelfChanged();

private:
    void build();
    void said(const QString& problem);
    [[nodiscard]] int selectedColumn() const;

    Session& session_;
    QWidget& window_;
    QPushButton* button_ = nullptr;
    QDialog* dialog_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace tarvinel
