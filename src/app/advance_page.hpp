// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Avanço": the advance readings of a furrow staked
// along its length (distance m, time min) and the fit of p and r; APLICAR
// writes them into the boxes.
#pragma once

#include <optional>

#include "app/field_sheet_page.hpp"

namespace tarvinel {

class AdvancePage final : public FieldSheetPage {
    Q_OBJECT

public:
    explicit AdvancePage(FieldBoxWriter& writer);

    void applyAdvance();

protected:
    void forgetFits() override;
    [[nodiscard]] FitView fitReadings(const std::vector<FieldReading>& readings, double farthest) override;
    void enableApply() override;

private:
    QPushButton* applyAdvance_ = nullptr;
    std::optional<AdvanceFit> advanceFit_;
};

}  // namespace tarvinel
