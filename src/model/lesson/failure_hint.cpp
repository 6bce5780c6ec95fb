// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/failure_hint.hpp"

#include <cmath>
#include <string_view>

#include "core/conversions.hpp"
#include "numeric/errors.hpp"
#include "model/run/guard.hpp"
#include "core/number_format.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/run/phase_times.hpp"
#include "core/text.hpp"

namespace tarvinel {

namespace {

// A box by the label the window shows beside it, from the parameter table.
std::string quoted(EditBox box) { return "\xE2\x80\x9C" + std::string(boxLabel(box)) + "\xE2\x80\x9D"; }

// A number as the boxes show it, with the user's decimal mark.
std::string number(double value) { return FloatToStr(value); }

bool arithmetic(ErrorKind kind) noexcept
{
    return kind == ErrorKind::EInvalidOp || kind == ErrorKind::EZeroDivide || kind == ErrorKind::EOverflow;
}

FailureHint refusal(ErrorKind kind, EditBox box)
{
    if (kind == ErrorKind::EOverflow) {
        return {"O valor da caixa " + quoted(box) +
                    " é grande demais para o cálculo. Digite nela um número de tamanho usual.",
                box};
    }
    return {"O texto da caixa " + quoted(box) + " não é um número. Digite nela só algarismos, com \"" +
                utf8(numberFormat().DecimalSeparator) +
                "\" como separador decimal e sem letras, unidades ou espaços no meio (por exemplo 0" +
                utf8(numberFormat().DecimalSeparator) + "87).",
            box};
}

// The advance front p t^r needs a positive p and r: p = 0 or r = 0 divides
// by zero, a negative p takes the power of a negative number.
std::optional<FailureHint> advanceParameters(const SimState& s)
{
    if (s.p <= 0) {
        return FailureHint{"p = " + number(s.p) +
                               ": o coeficiente da curva de avanço (a frente está a p·t^r metros após t minutos) "
                               "precisa ser maior que zero. Digite em " +
                               quoted(kBoxP) + " um valor positivo, por exemplo 29.",
                           kBoxP};
    }
    if (s.r <= 0) {
        return FailureHint{
            "r = " + number(s.r) + ": o expoente da curva de avanço precisa ser maior que zero. Digite em " +
                quoted(kBoxR) + " um valor positivo, por exemplo 0" + utf8(numberFormat().DecimalSeparator) + "87.",
            kBoxR};
    }
    return std::nullopt;
}

FailureHint runLength(const SimState& s)
{
    return {"L = " + number(s.L) +
                ": o comprimento do sulco ou da faixa precisa ser maior que zero (o eixo horizontal vai de 0 a L). "
                "Digite em " +
                quoted(kBoxL) + " um comprimento positivo, por exemplo 300.",
            kBoxL};
}

FailureHint verticalAxis(const SimState& s)
{
    return {"IRN = " + number(s.IRN) +
                " mm não cabe no eixo vertical, que vai de −2·IRN até 5 e põe a linha do solo em " +
                "100 − 500 / (2·IRN + 5) %: IRN precisa ser maior que −2" + utf8(numberFormat().DecimalSeparator) +
                "5 e de tamanho usual. Digite em " + quoted(kBoxIRN) + " a lâmina a infiltrar, por exemplo 25.",
            kBoxIRN};
}

FailureHint speed(const SimState& s)
{
    return {"v = " + number(s.v) +
                " %: com esta velocidade o relógio da simulação não anda ou sai do alcance do cálculo. Digite em " +
                quoted(kBoxV) + " uma velocidade positiva, por exemplo 100.",
            kBoxV};
}

FailureHint searchBound(const SimState& s)
{
    if (s.k <= 0 && s.TIE <= 0) {
        return {"Com k e TIE sem valores positivos o solo nunca infiltra a lâmina IRN. Digite em " + quoted(kBoxK) +
                    " e em " + quoted(kBoxTIE) + " os valores do solo, por exemplo 5" +
                    utf8(numberFormat().DecimalSeparator) + "5 e 0" + utf8(numberFormat().DecimalSeparator) + "348.",
                kBoxK};
    }
    return {
        "A busca do tempo em que a lâmina IRN se infiltra deu o número máximo de passos de um passo da "
        "simulação sem chegar a IRN = " +
            number(s.IRN) +
            " mm: o solo infiltra devagar demais para esta lâmina. Ela continua no próximo passo; para "
            "chegar antes, confira k, a e TIE ou diminua a lâmina em " +
            quoted(kBoxIRN) + ".",
        kBoxIRN};
}

FailureHint lightBorderIrrigation(const SimState& s)
{
    const std::optional<double> smallest = smallestBorderRequirement(s);
    if (!smallest) {
        return {
            "A regra da faixa não chega a um tempo de depleção com estes valores, e nenhuma lâmina IRN maior "
            "resolve: confira k, a, TIE, p, r e L, ou escolha \"Sulco\".",
            std::nullopt};
    }
    return {
        "Irrigação leve demais para a regra da faixa: a recessão levaria mais tempo que o necessário para "
        "infiltrar IRN = " +
            number(s.IRN) +
            " mm, e a água deixaria a cabeceira antes do avanço chegar ao fim. Com os outros "
            "valores como estão, o menor IRN que a regra da faixa aceita é " +
            number(*smallest) + " mm: digite em " + quoted(kBoxIRN) + " pelo menos isso, ou escolha \"Sulco\".",
        kBoxIRN};
}

FailureHint explain(const Error& error, const SimState& s, std::optional<EditBox> refused, TickStage stage)
{
    const ErrorKind kind = error.kind();
    if (refused && (kind == ErrorKind::EConvertError || kind == ErrorKind::EOverflow)) return refusal(kind, *refused);
    if (kind == ErrorKind::AxisException) {
        // The horizontal axis starts at 0, the vertical one ends at 5.
        if (error.message().find("Maximum Value must be") != std::string::npos) return runLength(s);
        return verticalAxis(s);
    }
    if (kind == ErrorKind::ELimitExceeded) {
        if (stage != TickStage::PhaseTimes) return {};
        if (error.message().rfind("Required depth", 0) == 0) return searchBound(s);
        return {
            "O tempo de depleção da faixa não se firmou dentro do número máximo de passagens: o avanço é "
            "lento demais para este comprimento. Confira p, r e L, ou escolha \"Sulco\".",
            std::nullopt};
    }
    if (!arithmetic(kind)) return {};
    switch (stage) {
    case TickStage::Clock: return speed(s);
    case TickStage::Axes: return verticalAxis(s);
    case TickStage::Advance:
        if (auto advance = advanceParameters(s)) return *advance;
        if (s.Clock < 0) return speed(s);
        return {};
    case TickStage::PhaseTimes:
        if (auto advance = advanceParameters(s)) return *advance;
        if (s.L <= 0) return runLength(s);
        if (s.IrrigationMode == Irrigation::Border) return lightBorderIrrigation(s);
        return {};
    case TickStage::Sweep:
        if (auto advance = advanceParameters(s)) return *advance;
        if (s.L <= 0) return runLength(s);
        if (s.v <= 0) return speed(s);
        return {};
    case TickStage::Other: return {};
    }
    return {};
}

// Whether the phase times of `state` with `irn` as the requirement run
// through; the search starts afresh, as it does for a changed IRN.
bool phaseTimesRunThrough(const SimState& state, double irn) noexcept
{
    SimState trial = state;
    trial.IRN = irn;
    return runGuarded([&] { UpdatePhaseTimes(trial); }, [](const std::exception&) {});
}

}  // namespace

std::optional<double> smallestBorderRequirement(const SimState& state) noexcept
{
    std::optional<double> found;
    runGuarded(
        [&] {
            SimState border = state;
            border.IrrigationMode = Irrigation::Border;
            // The search's bound also bounds how large an IRN can be tried:
            // a trial that reaches it ends the search for a working IRN.
            const auto searchFits = [&](double irn) {
                SimState trial = border;
                trial.IRN = irn;
                trial.ReqTime = 0.0;
                trial.ReqTimeDepth = 0.0;
                bool bound = false;
                runGuarded([&] { UpdatePhaseTimes(trial); },
                           [&](const std::exception& e) {
                               const auto* own = dynamic_cast<const Error*>(&e);
                               bound = own != nullptr && own->kind() == ErrorKind::ELimitExceeded &&
                                       own->message().rfind("Required depth", 0) == 0;
                           });
                return !bound;
            };
            // A bracket: `low` fails, `high` works, doubling the step up.
            double low = state.IRN;
            double step = 1.0;
            double high = low + step;
            while (!phaseTimesRunThrough(border, high)) {
                if (!searchFits(high) || step > 1e6) return;
                low = high;
                step *= 2.0;
                high = low + step;
            }
            // Halving to a hundredth of a millimetre.
            while (high - low > 0.005) {
                const double middle = low + (high - low) / 2.0;
                (phaseTimesRunThrough(border, middle) ? high : low) = middle;
            }
            // Shown with two decimals, rounded up into the working side, and
            // checked again as it will be typed.
            const double shown = std::ceil(high * 100.0) / 100.0;
            found = phaseTimesRunThrough(border, shown) ? shown : high;
        },
        [](const std::exception&) {});
    return found;
}

FailureHint explainFailure(const std::exception& error, const SimState& state, std::optional<EditBox> refused,
                           TickStage stage) noexcept
{
    FailureHint hint;
    runGuarded(
        [&] {
            if (const auto* own = dynamic_cast<const Error*>(&error)) hint = explain(*own, state, refused, stage);
        },
        [](const std::exception&) {});
    return hint;
}

}  // namespace tarvinel
