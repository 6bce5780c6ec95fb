// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/infiltration_page.hpp"

#include <QComboBox>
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

InfiltrationPage::InfiltrationPage(FieldBoxWriter& writer)
    : FieldSheetPage(
          {"InfiltrationTable", "OpenInfiltrationButton", "InfiltrationPlot", "InfiltrationResult",
           "UndoInfiltrationButton"},
          {QStringLiteral("tempo (min)"), QStringLiteral("lâmina")}, writer,
          {QStringLiteral("Digite, cole ou abra as leituras do infiltrômetro: tempo (min) e lâmina infiltrada."),
           QStringLiteral("tempo (min)"), QStringLiteral("lâmina infiltrada (mm)")})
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

void InfiltrationPage::forgetFits()
{
    kostiakov_.reset();
    kostiakovLewis_.reset();
}

FieldSheetPage::FitView InfiltrationPage::fitReadings(const std::vector<FieldReading>& readings, double farthest)
{
    FitView view;
    const auto k = fitKostiakov(readings);
    const auto kl = fitKostiakovLewis(readings);
    if (!k.ok()) {
        view.text = refusal(utf8(k.reason));
    } else {
        kostiakov_ = *k.value;
        const KostiakovFit& f = *kostiakov_;
        view.text = QStringLiteral(
                        "<b>Kostiakov</b>, Z = k·t<sup>a</sup> (mínimos quadrados nos logaritmos): k = %1 "
                        "mm/min<sup>a</sup>, a = %2, R² (log) = %3, %4 leituras")
                        .arg(shown(f.k), shown(f.a), shown(f.r2))
                        .arg(f.points) +
                    notes(f.notes);
        const auto vib = basicRate(f, farthest);
        view.text += vib.ok() ? QStringLiteral("<br>VIB = %1 mm/h (em t = %2 min)")
                                    .arg(shown(vib.value->mmPerHour), shown(vib.value->time))
                              : QStringLiteral("<br>VIB: ") + utf8(vib.reason).toHtmlEscaped();
        view.curves.push_back({sampled(farthest, [&f](double t) { return infiltratedDepth(f, t); }),
                               QColor(120, 120, 120), true, QStringLiteral("Kostiakov")});
    }
    if (kl.ok()) {
        kostiakovLewis_ = *kl.value;
        const KostiakovLewisFit& f = *kostiakovLewis_;
        view.text += QStringLiteral(
                         "<br><b>Kostiakov-Lewis</b>, Z = k·t<sup>a</sup> + TIE·t (mínimos quadrados nas "
                         "lâminas): k = %1, a = %2, TIE = %3 mm/min, R² = %4, resíduo RMS = %5 mm")
                         .arg(shown(f.k), shown(f.a), shown(f.TIE), shown(f.r2), shown(f.rmse)) +
                     notes(f.notes);
        const auto curve = [&f](double t) { return infiltratedDepth(f, t); };
        view.curves.push_back(
            {sampled(farthest, curve), QColor(20, 90, 200), false, QStringLiteral("Kostiakov-Lewis")});
        view.residuals = residualsOf(readings, curve);
    } else if (k.ok()) {
        view.text += QStringLiteral("<br>Kostiakov-Lewis: ") + utf8(kl.reason).toHtmlEscaped();
    }
    return view;
}

void InfiltrationPage::enableApply()
{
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
