// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/two_point_page.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <exception>

#include "app/field_box_writer.hpp"
#include "app/field_page_text.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/parameters/parameter_table.hpp"
#include "numeric/real.hpp"

namespace tarvinel {

using field_page::refusal;
using field_page::shown;
using field_page::utf8;

namespace {

constexpr const char* kNames[] = {"TwoPointTHalf", "TwoPointTEnd", "TwoPointQ0",  "TwoPointW",
                                  "TwoPointA0",    "TwoPointTIE",  "TwoPointQout"};
constexpr const char* kLabels[] = {"tempo de avanço até L/2 (min)",
                                   "tempo de avanço até L (min)",
                                   "Q0, vazão na cabeceira (L/s)",
                                   "w, espaçamento ou largura (m)",
                                   "A0, seção do escoamento na cabeceira (m²)",
                                   "TIE, infiltração básica (mm/min)",
                                   "ou a vazão de saída em regime (L/s), que dá a TIE"};
// The inputs that must hold a number: all but the outflow.
constexpr std::size_t kRequired = 6;

}  // namespace

TwoPointPage::TwoPointPage(FieldBoxWriter& writer) : writer_(writer)
{
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(kNames[i]);
        connect(edit, &QLineEdit::textChanged, this, &TwoPointPage::refit);
        form->addRow(QString::fromUtf8(kLabels[i]), edit);
        inputs_.push_back(edit);
    }
    inputs_[5]->setText(QStringLiteral("0"));
    inputs_[6]->setToolTip(QStringLiteral(
        "Medida na saída do sulco em regime: TIE = (Q0 − Qsaída)·60 / (w·L) mm/min (FAO 45). Deixe vazia para usar a "
        "TIE digitada acima."));
    inputs_[4]->setToolTip(QStringLiteral(
        "A área molhada da seção na cabeceira, pela equação de Manning com Q0, a declividade, a rugosidade e a forma "
        "do sulco."));
    result_ = new QLabel(this);
    result_->setObjectName("TwoPointResult");
    result_->setWordWrap(true);
    result_->setTextFormat(Qt::RichText);
    apply_ = new QPushButton(QStringLiteral("APLICAR p, r, k, a E TIE"), this);
    apply_->setObjectName("ApplyTwoPointButton");
    connect(apply_, &QPushButton::clicked, this, &TwoPointPage::applyTwoPoint);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(writer_.undoButton("UndoTwoPointButton", this));
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        QStringLiteral(
            "Método dos dois pontos (Elliott e Walker, 1982; FAO 45): L é o da caixa L; as estações são L/2 e L."),
        this));
    column->addLayout(form);
    column->addWidget(result_);
    column->addLayout(buttons);
    column->addStretch();
}

void TwoPointPage::takeInflow(const InflowTexts& inflow)
{
    const auto fillEmpty = [](QLineEdit* box, const std::string& text) {
        if (box->text().trimmed().isEmpty() && !text.empty()) box->setText(QString::fromStdString(text));
    };
    fillEmpty(inputs_[2], inflow.Q0);
    fillEmpty(inputs_[3], inflow.w);
    fillEmpty(inputs_[4], inflow.A0);
}

void TwoPointPage::refit()
{
    fit_.reset();
    if (result_ == nullptr || apply_ == nullptr) return;  // still being built
    std::array<double, std::size(kNames)> values{};
    QString text;
    // An outflow typed gives TIE, which then need not be typed.
    const bool fromOutflow = !inputs_[6]->text().trimmed().isEmpty();
    inputs_[5]->setEnabled(!fromOutflow);
    for (std::size_t i = 0; i < values.size() && text.isEmpty(); ++i) {
        const QString typed = inputs_[i]->text().trimmed();
        if (typed.isEmpty() && (i >= kRequired || (i == 5 && fromOutflow))) continue;
        const auto value = readTableNumber(typed.toStdString(), true);
        if (!value) {
            text = refusal((typed.isEmpty() ? QStringLiteral("Falta: ") : QStringLiteral("Não é um número: ")) +
                           QString::fromUtf8(kLabels[i]) + ".");
        }
        values[i] = value.value_or(0);
    }
    double length = 0;
    if (text.isEmpty()) {
        try {
            length = store(StrToFloat(writer_.form().text(*parameter(ParameterId::L).box)));
        } catch (const std::exception& error) {
            text = refusal(QStringLiteral("A caixa L não pode ser lida: ") + QString::fromUtf8(error.what()));
        }
    }
    if (text.isEmpty() && fromOutflow) {
        const auto steady = steadyRateFromInflowOutflow(values[2], values[6], values[3], length);
        if (steady.ok()) {
            values[5] = *steady.value;
        } else {
            text = refusal(utf8(steady.reason));
        }
    }
    if (text.isEmpty()) {
        const auto fit =
            fitTwoPoint({length / 2, values[0], length, values[1], values[2], values[3], values[4], values[5]});
        if (!fit.ok()) {
            text = refusal(utf8(fit.reason));
        } else {
            fit_ = *fit.value;
            const TwoPointFit& f = *fit_;
            text =
                QStringLiteral(
                    "L = %1 m: p = %2, r = %3, a = %4, k = %5 mm/min<sup>a</sup>, TIE = %6 mm/min "
                    "(σz = %7)")
                    .arg(shown(length), shown(f.p), shown(f.r), shown(f.a), shown(f.k), shown(f.TIE), shown(f.sigmaZ));
            for (const std::string& w : f.warnings) {
                text +=
                    QStringLiteral("<br><span style='color:#a05000'>Atenção: ") + utf8(w).toHtmlEscaped() + "</span>";
            }
        }
    }
    result_->setText(text);
    apply_->setEnabled(fit_.has_value());
}

void TwoPointPage::applyTwoPoint()
{
    if (fit_) writer_.apply(boxTexts(*fit_, numberFormat()));
}

}  // namespace tarvinel
