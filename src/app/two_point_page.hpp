// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Dois pontos": the two-point method from the
// advance times to L/2 and L (L as its box holds it) and the inflow, the
// spacing, the flow area at the head and TIE, or the steady outflow that
// gives TIE; APLICAR writes p, r, k, a and TIE into the boxes. Q0 and w
// start as the inflow inputs are typed; A0 follows Q0 and w, the flow area
// at the head at Manning's normal depth, unless the user types it. The
// method is set up by the model (two_point_setup.hpp), as the batch driver
// sets it up.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "model/field/field_fits.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvinel {

class FieldBoxWriter;
class Session;

class TwoPointPage final : public QWidget {
    Q_OBJECT

public:
    // The session gives the inflow inputs and A0; it must outlive the page.
    TwoPointPage(const Session& session, FieldBoxWriter& writer);

    // Fills Q0 and w, where still empty, with the inflow inputs as typed,
    // and A0 with the area at the head for them, unless the user typed it.
    void takeInflow();

    // Reads the boxes and L again and shows the fit.
    void refit();
    void applyTwoPoint();

private:
    // A0 for the Q0 and w on the page, unless the user typed it.
    void updateHeadArea();

    const Session& session_;
    FieldBoxWriter& writer_;
    bool headAreaComputed_ = false;  // A0 holds the area the page found, not one typed
    QLabel* result_ = nullptr;
    std::vector<QLineEdit*> inputs_;  // T_HALF, T_END, Q0, w, A0, TIE, Qout
    QPushButton* apply_ = nullptr;
    std::optional<TwoPointFit> fit_;
};

}  // namespace tarvinel
