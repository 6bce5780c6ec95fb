// SPDX-License-Identifier: GPL-3.0-or-later
// Where the water goes, in the window: the optional inflow inputs, the
// water balance of the run and the advance predicted by the volume balance.
//
// In the main window, two additions in its empty areas: the button
// "VAZÃO E BALANÇO…" below the export buttons, its tab stop after theirs,
// which opens the non-modal window "Vazão e balanço hídrico"; and, while an
// inflow is given, two lines right of the radio buttons, below the output
// boxes, with the application efficiency and the runoff's share.
//
// The window holds the six inputs (their labels, units and tooltips from the
// lesson table, a refused text tinted as the parameter boxes are), the whole
// balance in the current run's column and the kept run's, with one stacked
// bar each, and the predicted advance, with a button that types p and r
// into their boxes and an option to keep them following the inflow as it is
// edited; and the inflow that the p and r typed need. Nothing of it feeds
// the simulation but the texts that button types.
#pragma once

#include <QObject>
#include <QPalette>
#include <QRect>
#include <array>
#include <vector>

#include "model/parameters/parameter_table.hpp"
#include "model/lesson/session.hpp"
#include "export/window_places.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvinel {

class BalanceBarWidget;
class ManagementView;

class InflowView final : public QObject {
    Q_OBJECT

public:
    static constexpr QRect kButtonPlace =
        window_places::columnButton(window_places::ColumnButton::Inflow);  // below RELATÓRIO PDF…
    static constexpr QRect kSummaryPlace = window_places::kInflowSummary;  // below the output boxes, above the chart

    // Builds the button and the summary as children of `window`, the
    // button's tab stop after `lastTabStop`, and the inflow window (hidden).
    // `session` must outlive it.
    InflowView(Session& session, QWidget& window, QWidget* lastTabStop);

    // After every handler that ran through: the balance, live with the
    // clock, and the mode's inputs.
    void show();
    // A parameter box or the mode changed: the prediction and the inflow
    // the typed advance needs follow, and the balance says whether it is
    // still that of the p and r typed.
    void parametersChanged();
    // The button of the prediction: p and r into their boxes.
    void applyPrediction();
    // A lesson was opened: the six inputs show the texts it typed (empty
    // where it gives none), the option to follow the inflow is off (the
    // lesson's p and r stand as it gives them), and the balance, the summary
    // and the prediction are those of the lesson.
    void lessonOpened();

    [[nodiscard]] QWidget& inflowWindow() const noexcept { return *window_; }
    [[nodiscard]] QPushButton& openButton() const noexcept { return *openButton_; }
    [[nodiscard]] QLineEdit& input(ParameterId id) const { return *inputs_.at(inflowIndex(id)); }
    // How the advance is computed and the event's other inputs, in a
    // column of their own beside the inflow's.
    [[nodiscard]] ManagementView& management() const noexcept { return *management_; }
    // The column of the computed event, for what shows it.
    [[nodiscard]] QWidget& eventColumn() const noexcept { return *eventColumn_; }

private:
    void buildWindow();
    void inputEdited(ParameterId id);
    void markRefusals();
    void showPrediction();

    Session& session_;
    QWidget* window_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QLabel* summary_ = nullptr;
    std::array<QLineEdit*, kInflowParameterCount> inputs_{};
    std::array<QPalette, kInflowParameterCount> palettes_{};
    std::vector<std::array<QLabel*, 3>> rows_;
    QLabel* status_ = nullptr;
    QLabel* reason_ = nullptr;
    BalanceBarWidget* bar_ = nullptr;
    QLabel* prediction_ = nullptr;
    QLabel* needed_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QCheckBox* follow_ = nullptr;
    ManagementView* management_ = nullptr;
    QWidget* eventColumn_ = nullptr;
    bool greyed_ = false;  // the balance shown is not that of the inputs shown
};

}  // namespace tarvinel
