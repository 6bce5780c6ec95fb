// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/advance_page.hpp"

#include <QPushButton>

#include "app/field_box_writer.hpp"
#include "app/field_page_text.hpp"
#include "app/fit_plot.hpp"
#include "model/field/fitted_curves.hpp"

namespace tarvinel {

using field_page::notes;
using field_page::refusal;
using field_page::sampled;
using field_page::shown;
using field_page::utf8;

AdvancePage::AdvancePage(FieldBoxWriter& writer)
    : FieldSheetPage({"AdvanceTable", "OpenAdvanceButton", "AdvancePlot", "AdvanceResult", "UndoAdvanceButton"},
                     {QStringLiteral("distância (m)"), QStringLiteral("tempo (min)")}, writer,
                     // Time up, distance across, as the advance-recession
                     // diagram of the main window draws the front.
                     {QStringLiteral("Digite, cole ou abra as leituras do avanço: distância (m) e tempo (min)."),
                      QStringLiteral("distância (m)"), QStringLiteral("tempo (min)")})
{
    applyAdvance_ = addApplyButton("ApplyAdvanceButton", QStringLiteral("APLICAR p E r"));
    connect(applyAdvance_, &QPushButton::clicked, this, &AdvancePage::applyAdvance);
}

void AdvancePage::forgetFits() { advanceFit_.reset(); }

FieldSheetPage::FitView AdvancePage::fitReadings(const std::vector<FieldReading>& readings, double farthest)
{
    FitView view;
    const auto fit = fitAdvance(readings);
    if (!fit.ok()) {
        view.text = refusal(utf8(fit.reason));
        return view;
    }
    advanceFit_ = *fit.value;
    const AdvanceFit& f = *advanceFit_;
    view.text = QStringLiteral(
                    "<b>Avanço</b>, x = p·t<sup>r</sup> (mínimos quadrados nos logaritmos): p = %1 "
                    "m/min<sup>r</sup>, r = %2, R² (log) = %3, %4 leituras")
                    .arg(shown(f.p), shown(f.r), shown(f.r2))
                    .arg(f.points) +
                notes(f.notes);
    // The curve read the other way, t = (x/p)^(1/r); the residuals in time,
    // each reading's time less the curve's at its distance.
    const auto curve = [&f](double x) { return advanceTime(f, x); };
    view.curves.push_back({sampled(farthest, curve), QColor(20, 90, 200), false, QStringLiteral("x = p·t^r")});
    view.residuals = residualsOf(readings, curve);
    return view;
}

void AdvancePage::enableApply() { applyAdvance_->setEnabled(advanceFit_.has_value()); }

void AdvancePage::applyAdvance()
{
    if (advanceFit_) writer().apply(boxTexts(*advanceFit_, numberFormat()));
}

}  // namespace tarvinel
