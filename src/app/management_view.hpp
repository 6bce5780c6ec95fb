// SPDX-License-Identifier: GPL-3.0-or-later
// How the lesson is run, in the inflow window: the choice between the
// advance typed ("Avanço pelos parâmetros p e r", the default, the run of
// the main window as it always was) and the advance computed from the
// inflow ("Avanço pela vazão", the zero-inertia engine's event), and the
// other management inputs of the event: the cut-off, the cutback and its
// share, the surge's on and off times, the tail's end and the width the
// water soaks into. Their labels, units and tooltips come from the lesson
// table; a text that cannot be used is tinted with its reason in the
// tooltip, as the inflow inputs are. Every change goes into the session's
// management texts at once.
#pragma once

#include <QObject>
#include <QPalette>
#include <array>

#include "model/lesson/session.hpp"
#include "model/parameters/parameter_table.hpp"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace tarvinel {

class ManagementView final : public QObject {
    Q_OBJECT

public:
    // Builds the group box as a child of `parent`; `session` must outlive it.
    ManagementView(Session& session, QWidget& parent);

    [[nodiscard]] QGroupBox& box() const noexcept { return *box_; }
    // A lesson was opened: every control shows the session's texts.
    void lessonOpened();
    // Whether the advance is computed from the inflow.
    [[nodiscard]] bool byInflow() const;

    [[nodiscard]] QRadioButton& typedChoice() const noexcept { return *typed_; }
    [[nodiscard]] QRadioButton& inflowChoice() const noexcept { return *inflow_; }
    // The box of cutoff, cutbackAt, cutbackRatio, surgeOn or surgeOff.
    [[nodiscard]] QLineEdit& input(ParameterId id) const;
    // The choice of tailEnd or intakeWidth.
    [[nodiscard]] QComboBox& choice(ParameterId id) const;

signals:
    // The user changed an input (typing, a click, a choice).
    void edited();
    // The way the advance is computed changed (by the user or a lesson).
    void engineChanged();

private:
    void markRefusals();

    Session& session_;
    QGroupBox* box_ = nullptr;
    QRadioButton* typed_ = nullptr;
    QRadioButton* inflow_ = nullptr;
    static constexpr std::size_t kBoxCount = 5;
    std::array<QLineEdit*, kBoxCount> boxes_{};
    std::array<QPalette, kBoxCount> palettes_{};
    std::array<QComboBox*, 2> choices_{};
    QLabel* reason_ = nullptr;
};

}  // namespace tarvinel
