// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Infiltração": the readings of a double-ring
// infiltrometer (time min, cumulative infiltration in mm or cm), their
// Kostiakov and Kostiakov-Lewis fits, R², the residuals and the VIB; APLICAR
// writes k, a and TIE into the boxes.
#pragma once

#include <optional>

#include "app/field_sheet_page.hpp"
#include "model/field/field_readings.hpp"

class QComboBox;

namespace tarvinel {

class InfiltrationPage final : public FieldSheetPage {
    Q_OBJECT

public:
    explicit InfiltrationPage(FieldBoxWriter& writer);

    // The unit the depths of the table are read in (the choice under it).
    void setDepthUnit(DepthUnit unit);
    [[nodiscard]] DepthUnit depthUnit() const;

    void applyKostiakov();
    void applyKostiakovLewis();

protected:
    [[nodiscard]] std::vector<FieldReading> forTheFits(std::vector<FieldReading> typed) const override;
    void forgetFits() override;
    [[nodiscard]] FitView fitReadings(const std::vector<FieldReading>& readings, double farthest) override;
    void enableApply() override;

private:
    QComboBox* depthUnit_ = nullptr;
    QPushButton* applyKostiakov_ = nullptr;
    QPushButton* applyKostiakovLewis_ = nullptr;
    std::optional<KostiakovFit> kostiakov_;
    std::optional<KostiakovLewisFit> kostiakovLewis_;
};

}  // namespace tarvinel
