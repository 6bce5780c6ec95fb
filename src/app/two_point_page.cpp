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
#include "core/number_format.hpp"
#include "core/reading_table.hpp"
#include "model/lesson/session.hpp"
#include "model/lesson/two_point_setup.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

using field_page::refusal;
using field_page::shown;
using field_page::utf8;

namespace {

constexpr const char* kNames[] = {"TwoPointTHalf", "TwoPointTEnd", "TwoPointQ0",  "TwoPointW",
                                  "TwoPointA0",    "TwoPointTIE",  "TwoPointQout"};
// The boxes' places.
constexpr std::size_t kQ0 = 2, kW = 3, kA0 = 4, kTIE = 5, kQout = 6;
// The inputs that must hold a number: all but the outflow.
constexpr std::size_t kRequired = 6;

// A parameter of the lesson table as the page labels it: "TIE (mm/min)".
QString tableLabel(ParameterId id)
{
    const ParameterSpec& spec = parameter(id);
    return QString::fromUtf8(spec.symbol.data(), static_cast<qsizetype>(spec.symbol.size())) + " (" +
           QString::fromUtf8(spec.unit.data(), static_cast<qsizetype>(spec.unit.size())) + ")";
}

QString tableMeaning(ParameterId id)
{
    const std::string_view meaning = parameter(id).meaning;
    return QString::fromUtf8(meaning.data(), static_cast<qsizetype>(meaning.size()));
}

std::array<QString, std::size(kNames)> labels()
{
    return {QStringLiteral("tempo de avanço até L/2 (min)"),
            QStringLiteral("tempo de avanço até L (min)"),
            tableLabel(ParameterId::Q0),
            tableLabel(ParameterId::spacing),
            QStringLiteral("A0, seção do escoamento na cabeceira (m²)"),
            tableLabel(ParameterId::TIE),
            QStringLiteral("ou a vazão de saída em regime (L/s), que dá a TIE")};
}

std::optional<double> number(const QLineEdit* box)
{
    return readTableNumber(box->text().trimmed().toStdString(), true);
}

}  // namespace

TwoPointPage::TwoPointPage(const Session& session, FieldBoxWriter& writer) : session_(session), writer_(writer)
{
    auto* form = new QFormLayout;
    const auto texts = labels();
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(kNames[i]);
        if (i == kQ0 || i == kW) {
            // A0 follows the inflow before the fit reads it.
            connect(edit, &QLineEdit::textChanged, this, [this] {
                updateHeadArea();
                refit();
            });
        } else {
            connect(edit, &QLineEdit::textChanged, this, &TwoPointPage::refit);
        }
        form->addRow(texts[i], edit);
        inputs_.push_back(edit);
    }
    inputs_[kQ0]->setToolTip(tableMeaning(ParameterId::Q0));
    inputs_[kW]->setToolTip(tableMeaning(ParameterId::spacing));
    inputs_[kTIE]->setToolTip(tableMeaning(ParameterId::TIE));
    // Typed by the user: kept when Q0 or w change.
    connect(inputs_[kA0], &QLineEdit::textEdited, this, [this] { headAreaComputed_ = false; });
    inputs_[kTIE]->setText(QStringLiteral("0"));
    inputs_[kQout]->setToolTip(QStringLiteral(
        "Medida na saída do sulco em regime: TIE = (Q0 − Qsaída)·60 / (w·L) mm/min (FAO 45). Deixe vazia para usar a "
        "TIE digitada acima."));
    inputs_[kA0]->setToolTip(QStringLiteral(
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

void TwoPointPage::takeInflow()
{
    const auto fillEmpty = [](QLineEdit* box, const std::string& text) {
        if (box->text().trimmed().isEmpty() && !text.empty()) box->setText(QString::fromStdString(text));
    };
    fillEmpty(inputs_[kQ0], session_.inflow().text(ParameterId::Q0));
    fillEmpty(inputs_[kW], session_.inflow().text(ParameterId::spacing));
    updateHeadArea();  // the other inflow inputs may have been typed since
}

void TwoPointPage::updateHeadArea()
{
    QLineEdit* box = inputs_[kA0];
    if (!headAreaComputed_ && !box->text().trimmed().isEmpty()) return;
    const std::optional<double> area = session_.headArea(number(inputs_[kQ0]), number(inputs_[kW]));
    // No area for this inflow: a computed one of another inflow goes.
    // As a person would type it, to the digits of the predictions: the page
    // shows an area, not the root finder's last bits.
    const QString text = area ? QString::fromStdString(typedText(*area, kPredictionDigits, numberFormat())) : QString();
    headAreaComputed_ = area.has_value();
    box->setText(text);
}

void TwoPointPage::refit()
{
    fit_.reset();
    if (result_ == nullptr || apply_ == nullptr) return;  // still being built
    std::array<std::optional<double>, std::size(kNames)> values{};
    QString text;
    // An outflow typed gives TIE, which then need not be typed.
    const bool fromOutflow = !inputs_[kQout]->text().trimmed().isEmpty();
    inputs_[kTIE]->setEnabled(!fromOutflow);
    const auto texts = labels();
    for (std::size_t i = 0; i < values.size() && text.isEmpty(); ++i) {
        const QString typed = inputs_[i]->text().trimmed();
        if (typed.isEmpty() && (i >= kRequired || (i == kTIE && fromOutflow))) continue;
        values[i] = number(inputs_[i]);
        if (!values[i]) {
            text = refusal((typed.isEmpty() ? QStringLiteral("Falta: ") : QStringLiteral("Não é um número: ")) +
                           texts[i] + ".");
        }
    }
    TwoPointSetup setup;
    if (text.isEmpty()) {
        const TwoPointEntries entries{*values[0],
                                      *values[1],
                                      values[kQ0],
                                      values[kW],
                                      values[kA0],
                                      fromOutflow ? std::nullopt : values[kTIE],
                                      fromOutflow ? values[kQout] : std::nullopt};
        try {
            setup = twoPointSetup(session_, writer_.form(), entries);
            if (!setup.inputs) text = refusal(utf8(setup.reason));
        } catch (const std::exception& error) {
            text = refusal(QStringLiteral("A caixa L não pode ser lida: ") + QString::fromUtf8(error.what()));
        }
    }
    if (text.isEmpty()) {
        const auto fit = fitTwoPoint(*setup.inputs);
        if (!fit.ok()) {
            text = refusal(utf8(fit.reason));
        } else {
            fit_ = *fit.value;
            const TwoPointFit& f = *fit_;
            text =
                QStringLiteral(
                    "L = %1 m: p = %2, r = %3, a = %4, k = %5 mm/min<sup>a</sup>, TIE = %6 mm/min "
                    "(σz = %7)")
                    .arg(shown(setup.L), shown(f.p), shown(f.r), shown(f.a), shown(f.k), shown(f.TIE), shown(f.sigmaZ));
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
