// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Dois pontos": the two-point method from the
// advance times to L/2 and L (L as its box holds it) and the inflow, the
// spacing, the flow area at the head and TIE, or the steady outflow that
// gives TIE; APLICAR writes p, r, k, a and TIE into the boxes.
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

class TwoPointPage final : public QWidget {
    Q_OBJECT

public:
    explicit TwoPointPage(FieldBoxWriter& writer);

    // The inflow inputs as texts in the boxes' number format: Q0, w and A0
    // (the flow area at the head); an empty text where there is none.
    struct InflowTexts {
        std::string Q0, w, A0;
    };
    // Fills the page's inflow boxes that are still empty.
    void takeInflow(const InflowTexts& inflow);

    // Reads the boxes and L again and shows the fit.
    void refit();
    void applyTwoPoint();

private:
    FieldBoxWriter& writer_;
    QLabel* result_ = nullptr;
    std::vector<QLineEdit*> inputs_;  // T_HALF, T_END, Q0, w, A0, TIE, Qout
    QPushButton* apply_ = nullptr;
    std::optional<TwoPointFit> fit_;
};

}  // namespace tarvinel
