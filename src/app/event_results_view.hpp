// SPDX-License-Identifier: GPL-3.0-or-later
// What the computed event gives, in the inflow window's event column: the
// phase times, the evaluation of its final infiltrated profile and its
// water balance with the runoff the engine measured, the outflow
// hydrograph at the tail (a table, minute by minute), and the power law
// x = p t^r fitted to the computed advance, with a button that writes p
// and r into their boxes, as typing would, and DESFAZER, which puts back
// what it replaced.
#pragma once

#include <QObject>

#include "model/lesson/event_run.hpp"
#include "model/parameters/form_port.hpp"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvinel {

class FieldBoxWriter;

class EventResultsView final : public QObject {
    Q_OBJECT

public:
    // Builds the group box as a child of `parent`; the boxes are written
    // through `form`, which must outlive it.
    EventResultsView(FormPort& form, QWidget& parent);

    [[nodiscard]] QGroupBox& box() const noexcept { return *box_; }
    // Shows `run`, or that no event has been computed.
    void show(const EventRun* run);
    // ESCREVER p E r: the fitted p and r into their boxes.
    void applyFit();
    [[nodiscard]] FieldBoxWriter& writer() const noexcept { return *writer_; }

private:
    QGroupBox* box_ = nullptr;
    QLabel* times_ = nullptr;
    QLabel* judging_ = nullptr;
    QLabel* fit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QTableWidget* outflow_ = nullptr;
    FieldBoxWriter* writer_ = nullptr;
    std::optional<hydraulics::PowerLawFit> fitted_;
};

}  // namespace tarvinel
