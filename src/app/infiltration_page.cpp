// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/infiltration_page.hpp"

#include <QComboBox>
#include <QPushButton>
#include <algorithm>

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

InfiltrationPage::InfiltrationPage(FieldBoxWriter& writer)
    : FieldSheetPage({"InfiltrationTable", "OpenInfiltrationButton", "InfiltrationPlot", "InfiltrationResult",
                      "UndoInfiltrationButton"},
                     {QStringLiteral("tempo (min)"), QStringLiteral("lâmina")}, writer)
{
    depthUnit_ = new QComboBox(this);
    depthUnit_->setObjectName("DepthUnit");
    depthUnit_->addItems({QStringLiteral("lâmina em mm"), QStringLiteral("lâmina em cm")});
    connect(depthUnit_, &QComboBox::currentIndexChanged, this, [this] {
        refit();
        emit readingsChanged();
    });
    addBelowTable(depthUnit_);

    applyKostiakov_ = addApplyButton("ApplyKostiakovButton", QStringLiteral("APLICAR KOSTIAKOV"));
    applyKostiakov_->setToolTip(QStringLiteral("Escreve k e a de Kostiakov nas caixas, e TIE = 0."));
    connect(applyKostiakov_, &QPushButton::clicked, this, &InfiltrationPage::applyKostiakov);
    applyKostiakovLewis_ = addApplyButton("ApplyKostiakovLewisButton", QStringLiteral("APLICAR KOSTIAKOV-LEWIS"));
    applyKostiakovLewis_->setToolTip(QStringLiteral("Escreve k, a e TIE de Kostiakov-Lewis nas caixas."));
    connect(applyKostiakovLewis_, &QPushButton::clicked, this, &InfiltrationPage::applyKostiakovLewis);
}

void InfiltrationPage::setDepthUnit(DepthUnit unit) { depthUnit_->setCurrentIndex(unit == DepthUnit::Centimetre); }

DepthUnit InfiltrationPage::depthUnit() const
{
    return depthUnit_->currentIndex() == 1 ? DepthUnit::Centimetre : DepthUnit::Millimetre;
}

std::vector<FieldReading> InfiltrationPage::forTheFits(std::vector<FieldReading> typed) const
{
    return depthsInMillimetres(std::move(typed), depthUnit());
}

void InfiltrationPage::refit()
{
    kostiakov_.reset();
    kostiakovLewis_.reset();
    QString problem;
    const auto read = readings(problem);
    std::vector<QPointF> dots;
    std::vector<FitPlot::Curve> curves;
    std::vector<QPointF> residuals;
    QString text;
    if (!read) {
        text = refusal(problem + ".");
    } else if (read->empty()) {
        text = QStringLiteral("Digite, cole ou abra as leituras do infiltrômetro: tempo (min) e lâmina infiltrada.");
    } else {
        double tMax = 0;
        for (const FieldReading& r : *read) {
            dots.emplace_back(r.first, r.second);
            tMax = std::max(tMax, r.first);
        }
        const auto k = fitKostiakov(*read);
        const auto kl = fitKostiakovLewis(*read);
        if (!k.ok()) {
            text = refusal(utf8(k.reason));
        } else {
            kostiakov_ = *k.value;
            const KostiakovFit& f = *kostiakov_;
            text = QStringLiteral(
                       "<b>Kostiakov</b>, Z = k·t<sup>a</sup> (mínimos quadrados nos logaritmos): k = %1 "
                       "mm/min<sup>a</sup>, a = %2, R² (log) = %3, %4 leituras")
                       .arg(shown(f.k), shown(f.a), shown(f.r2))
                       .arg(f.points) +
                   notes(f.notes);
            const auto vib = basicRate(f, tMax);
            text += vib.ok() ? QStringLiteral("<br>VIB = %1 mm/h (em t = %2 min)")
                                   .arg(shown(vib.value->mmPerHour), shown(vib.value->time))
                             : QStringLiteral("<br>VIB: ") + utf8(vib.reason).toHtmlEscaped();
            curves.push_back({sampled(tMax, [&f](double t) { return infiltratedDepth(f, t); }), QColor(120, 120, 120),
                              true, QStringLiteral("Kostiakov")});
        }
        if (kl.ok()) {
            kostiakovLewis_ = *kl.value;
            const KostiakovLewisFit& f = *kostiakovLewis_;
            text += QStringLiteral(
                        "<br><b>Kostiakov-Lewis</b>, Z = k·t<sup>a</sup> + TIE·t (mínimos quadrados nas "
                        "lâminas): k = %1, a = %2, TIE = %3 mm/min, R² = %4, resíduo RMS = %5 mm")
                        .arg(shown(f.k), shown(f.a), shown(f.TIE), shown(f.r2), shown(f.rmse)) +
                    notes(f.notes);
            const auto curve = [&f](double t) { return infiltratedDepth(f, t); };
            curves.push_back({sampled(tMax, curve), QColor(20, 90, 200), false, QStringLiteral("Kostiakov-Lewis")});
            for (const FieldReading& r : *read) {
                if (r.first > 0) residuals.emplace_back(r.first, r.second - curve(r.first));
            }
        } else if (k.ok()) {
            text += QStringLiteral("<br>Kostiakov-Lewis: ") + utf8(kl.reason).toHtmlEscaped();
        }
    }
    showResult(text);
    plot().setData(QStringLiteral("tempo (min)"), QStringLiteral("lâmina infiltrada (mm)"), std::move(dots),
                   std::move(curves), std::move(residuals));
    applyKostiakov_->setEnabled(kostiakov_.has_value());
    applyKostiakovLewis_->setEnabled(kostiakovLewis_.has_value());
}

void InfiltrationPage::applyKostiakov()
{
    if (kostiakov_) writer().apply(boxTexts(*kostiakov_, numberFormat()));
}

void InfiltrationPage::applyKostiakovLewis()
{
    if (kostiakovLewis_) writer().apply(boxTexts(*kostiakovLewis_, numberFormat()));
}

}  // namespace tarvinel
