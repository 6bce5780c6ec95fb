// SPDX-License-Identifier: GPL-3.0-or-later
// Where the water went, as a picture: one stacked bar for the current run
// and one for the kept run, each split into what stayed in the root zone,
// what went below it and what did not soak in (the runoff once the run has
// ended, on the surface or run off before), as shares of the water applied,
// with a legend below.
#pragma once

#include <QWidget>
#include <optional>

#include "model/judging/water_balance.hpp"

namespace tarvinel {

class BalanceBarWidget final : public QWidget {
public:
    explicit BalanceBarWidget(QWidget* parent = nullptr);

    // The balances to draw; a bar without shares (no volume applied yet, or
    // more infiltrated than applied) is drawn empty with a dash.
    void setBalances(const std::optional<WaterBalance>& current, const std::optional<WaterBalance>& kept);

    [[nodiscard]] QSize sizeHint() const override { return {460, 92}; }

    // Where a bar is drawn in the widget: 0 the current run's, 1 the kept
    // run's.
    [[nodiscard]] QRect barRect(int bar) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<WaterBalance> current_;
    std::optional<WaterBalance> kept_;
};

}  // namespace tarvinel
