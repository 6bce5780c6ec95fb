// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/water/volume_balance.hpp"

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <utility>

#include "core/conversions.hpp"

namespace tarvinel {

using namespace volume_balance;

namespace {

// Boost.Math reports a bad bracket or a root not found by its policy; here
// brackets are checked before every solve and the bound on the steps is
// read back, so its errors are ignored rather than thrown.
using Quiet =
    boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::pole_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// The root of `f` in [lo, hi], where f(lo) <= 0 <= f(hi), to the relative
// tolerance of `bits`; empty when the bound on the steps is reached first.
template <class F>
std::optional<double> solve(F f, double lo, double hi, double flo, double fhi, unsigned bits)
{
    if (flo == 0) return lo;
    if (fhi == 0) return hi;
    if (!(flo < 0 && fhi > 0)) return std::nullopt;
    std::uintmax_t iterations = kMaxIterations;
    const auto [a, b] = boost::math::tools::toms748_solve(
        f, lo, hi, flo, fhi, boost::math::tools::eps_tolerance<double>(bits), iterations, Quiet());
    if (iterations >= kMaxIterations) return std::nullopt;
    const double root = a + (b - a) / 2;
    if (!std::isfinite(root)) return std::nullopt;
    return root;
}

// The first of hi, 2 hi, 4 hi, ... at which `f` is above zero (f rises
// without bound beyond its one root); empty when none is within the bound.
template <class F>
std::optional<std::pair<double, double>> rising(F f, double hi)
{
    for (int i = 0; i < kMaxDoublings && std::isfinite(hi); ++i, hi *= 2) {
        const double fhi = f(hi);
        if (fhi > 0) return std::pair{hi, fhi};
    }
    return std::nullopt;
}

double flowArea(const CrossSection& s, double y) noexcept
{
    if (s.shape == Irrigation::Border) return s.width * y;
    return y * (s.bottomWidth + s.sideSlope * y);
}

// A A^(2/3) / P^(2/3) = A R^(2/3), the section factor of Manning's equation.
double sectionFactor(const CrossSection& s, double y) noexcept
{
    const double area = flowArea(s, y);
    if (s.shape == Irrigation::Border) return area * std::cbrt(y * y);  // a wide strip: R = y
    const double perimeter = s.bottomWidth + 2 * y * std::sqrt(1 + s.sideSlope * s.sideSlope);
    const double radius = area / perimeter;
    return area * std::cbrt(radius * radius);
}

std::string number(double value, int decimals, const NumberFormat& format)
{
    return decimalText(value, decimals, format);
}

}  // namespace

std::optional<NormalFlow> normalFlow(const CrossSection& section, double inflow, double slope, double manning) noexcept
{
    if (!(inflow > 0 && slope > 0 && manning > 0) || !std::isfinite(inflow) || !std::isfinite(slope) ||
        !std::isfinite(manning))
        return std::nullopt;
    const double target = inflow * manning / std::sqrt(slope);  // A R^(2/3) at normal depth
    if (!std::isfinite(target)) return std::nullopt;
    if (section.shape == Irrigation::Border) {
        // A wide rectangle: q n / sqrt(S0) = y^(5/3) per metre of width.
        if (!(section.width > 0) || !std::isfinite(section.width)) return std::nullopt;
        const double y = std::pow(target / section.width, 0.6);
        if (!(y > 0) || !std::isfinite(y)) return std::nullopt;
        return NormalFlow{y, section.width * y};
    }
    if (!(section.bottomWidth >= 0 && section.sideSlope >= 0) || !std::isfinite(section.bottomWidth) ||
        !std::isfinite(section.sideSlope) || (section.bottomWidth == 0 && section.sideSlope == 0))
        return std::nullopt;
    // The section factor rises with the depth from 0 at y = 0.
    const auto f = [&](double y) { return sectionFactor(section, y) - target; };
    const auto hi = rising(f, 1e-3);
    if (!hi) return std::nullopt;
    const auto y = solve(f, 0.0, hi->first, -target, hi->second, kRootBits);
    if (!y || !(*y > 0)) return std::nullopt;
    return NormalFlow{*y, flowArea(section, *y)};
}

FieldInputsOrReason fieldInputs(const InflowInputs& inflow, Irrigation mode, std::optional<double> k,
                                std::optional<double> a, std::optional<double> TIE, std::optional<double> L)
{
    FieldInputsOrReason out;
    const auto need = [&](ParameterId id) -> std::optional<double> {
        const InputReading& reading = inflow[id];
        if (reading.value) return reading.value;
        if (out.reason.empty()) {
            out.reason = !reading.problem.empty() ? reading.problem
                                                  : std::string(parameter(id).symbol) + ": informe " +
                                                        std::string(parameter(id).meaning) + " para prever o avanço.";
        }
        return std::nullopt;
    };
    const bool furrow = mode == Irrigation::Furrow;
    const auto Q0 = need(ParameterId::Q0);
    const auto w = need(ParameterId::spacing);
    const auto S0 = need(ParameterId::S0);
    const auto n = need(ParameterId::manning);
    const auto b = furrow ? need(ParameterId::bottomWidth) : std::optional<double>(0.0);
    const auto z = furrow ? need(ParameterId::sideSlope) : std::optional<double>(0.0);
    if (!out.reason.empty()) return out;
    if (*S0 == 0) {
        out.reason =
            "S₀ = 0: numa área em nível a equação de Manning não dá a profundidade normal na cabeceira; a "
            "previsão pede uma declividade maior que zero.";
        return out;
    }
    if (furrow && *b == 0 && *z == 0) {
        out.reason = "b = 0 e z = 0: o sulco não tem seção; dê a largura do fundo, a inclinação dos taludes ou ambas.";
        return out;
    }
    if (!k || !a || !TIE || !L) {
        out.reason = "Os parâmetros k, a, TIE e L precisam ser números para prever o avanço.";
        return out;
    }
    if (!(*L > 0)) {
        out.reason = "L: o comprimento precisa ser maior que zero para prever o avanço.";
        return out;
    }
    if (!(*a >= 0 && *a < 1)) {
        out.reason = "a: o balanço de volume pede um expoente de infiltração entre 0 e 1 (exclusive).";
        return out;
    }
    if (*k < 0 || *TIE < 0) {
        out.reason = "k e TIE não podem ser negativos no balanço de volume.";
        return out;
    }
    out.inputs = FieldInputs{mode, *Q0, *w, *S0, *n, *b, *z, *k, *a, *TIE, *L};
    return out;
}

std::optional<double> advanceTimeTo(const FieldInputs& in, double headArea, double r, double x) noexcept
{
    const double Q = units::cubicMetresPerMinute(in.Q0);          // m3/min
    const double kPrime = units::depthOver(in.spacing, in.k);     // m2/min^a
    const double f0Prime = units::depthOver(in.spacing, in.TIE);  // m2/min
    const double sz = subsurfaceShapeFactor(in.a, r);
    const double surface = surfaceStorage(kSurfaceShapeFactor, headArea, x);  // m3 on the surface
    const double net = Q - steadyIntakeRate(f0Prime, x, r);                   // what the steady intake leaves, m3/min
    if (!(net > 0) || !(surface > 0) || !std::isfinite(surface)) return std::nullopt;
    // g(t) = Q t - sy A0 x - sz k' t^a x - f0' t x / (1 + r): below zero at
    // t = 0, convex for 0 <= a < 1 and rising without bound, so it has one
    // root; at the time the surface storage alone needs it is not above zero.
    const auto g = [&](double t) { return net * t - surface - kostiakovStorage(sz, kPrime, t, in.a, x); };
    const double lo = surface / net;
    const double glo = g(lo);
    if (glo >= 0) return lo;  // nothing infiltrates by the Kostiakov term
    const auto hi = rising(g, 2 * lo);
    if (!hi) return std::nullopt;
    return solve(g, lo, hi->first, glo, hi->second, kRootBits);
}

AdvancePrediction predictAdvance(const FieldInputs& in, const NumberFormat& format)
{
    AdvancePrediction out;
    const auto flow = normalFlow(in.section(), units::cubicMetresPerSecond(in.Q0), in.S0, in.manning);
    if (!flow) {
        out.reason = "A profundidade normal na cabeceira não pôde ser calculada com estes Q₀, S₀, n e seção.";
        return out;
    }
    out.headDepth = flow->depth;
    out.headArea = flow->area;

    const double Q = units::cubicMetresPerMinute(in.Q0);
    const double f0Prime = units::depthOver(in.spacing, in.TIE);
    // Once the whole run is wet it soaks up at least f0' L: an inflow that
    // this takes whole cannot push the front to the tail.
    if (f0Prime * in.L >= Q) {
        const double reach = Q / f0Prime;
        out.reach = reach;
        out.reason = "Com Q₀ = " + number(in.Q0, 2, format) + " L/s a água não chega ao fim " +
                     (in.mode == Irrigation::Furrow ? std::string("do sulco") : std::string("da faixa")) +
                     ": a infiltração básica dos " + number(in.L, 0, format) +
                     " m (w·TIE·L = " + number(units::litresPerSecond(f0Prime * in.L), 2, format) +
                     " L/s) absorveria toda a vazão. A frente de avanço não passa de " + number(reach, 0, format) +
                     " m.";
        return out;
    }

    struct Times {
        double half = 0;
        double whole = 0;
    };
    const auto times = [&](double r) -> std::optional<Times> {
        const auto half = advanceTimeTo(in, flow->area, r, in.L / 2);
        const auto whole = advanceTimeTo(in, flow->area, r, in.L);
        if (!half || !whole || !(*whole > *half)) return std::nullopt;
        return Times{*half, *whole};
    };
    // F(r) - r: the exponent the two times give, less the one they were
    // solved with. Above zero at r = 0; at r = 1 below zero unless nothing
    // infiltrates, when the advance is linear and F(1) = 1.
    bool failed = false;
    const auto h = [&](double r) {
        const auto t = times(r);
        if (!t) {
            failed = true;
            return 0.0;
        }
        return std::log(2.0) / std::log(t->whole / t->half) - r;
    };
    const double h0 = h(0);
    const double h1 = h(1);
    std::optional<double> r;
    if (!failed && h1 >= 0) {
        r = 1.0;
    } else if (!failed) {
        // solve() wants a rising function: -h rises through the root.
        r = solve([&](double x) { return -h(x); }, 0.0, 1.0, -h0, -h1, kExponentBits);
    }
    const auto t = r && !failed ? times(*r) : std::nullopt;
    if (!t || failed) {
        out.reason = "O balanço de volume não convergiu para um avanço com estas entradas.";
        return out;
    }
    out.valid = true;
    out.r = *r;
    out.advanceTime = t->whole;
    out.halfAdvanceTime = t->half;
    out.p = in.L / std::pow(t->whole, *r);
    return out;
}

InflowEstimate inflowForAdvance(const FieldInputs& in, double p, double r)
{
    InflowEstimate out;
    if (!(p > 0 && r > 0) || !std::isfinite(p) || !std::isfinite(r)) {
        out.reason = "p e r precisam ser maiores que zero para estimar a vazão necessária.";
        return out;
    }
    const double tL = std::pow(in.L / p, 1 / r);  // min
    if (!(tL > 0) || !std::isfinite(tL)) {
        out.reason = "O tempo de avanço dado por p e r não é um número finito.";
        return out;
    }
    const double kPrime = units::depthOver(in.spacing, in.k);
    const double f0Prime = units::depthOver(in.spacing, in.TIE);
    const double infiltrated = kostiakovStorage(subsurfaceShapeFactor(in.a, r), kPrime, tL, in.a, in.L) +
                               steadyIntake(f0Prime, tL, in.L, r);  // m3
    const CrossSection section = in.section();
    bool failed = false;
    // H(Q) = Q tL - sy A0(Q) L - infiltrated, Q in m3/min: A0 grows as a power
    // below 1 of Q, so H is below zero for a small inflow and rises without
    // bound.
    const auto H = [&](double Q) {
        const auto flow = normalFlow(section, units::perSecond(Q), in.S0, in.manning);
        if (!flow) {
            failed = true;
            return 0.0;
        }
        return Q * tL - surfaceStorage(kSurfaceShapeFactor, flow->area, in.L) - infiltrated;
    };
    double lo = infiltrated > 0 ? infiltrated / tL : 1e-9;
    double Hlo = H(lo);
    for (int i = 0; i < kMaxDoublings && Hlo > 0 && !failed; ++i) {
        lo /= 2;
        Hlo = H(lo);
    }
    const auto hi = failed || Hlo > 0 ? std::nullopt : rising(H, 2 * lo);
    const auto Q = hi && !failed ? solve(H, lo, hi->first, Hlo, hi->second, kRootBits) : std::nullopt;
    if (!Q || failed) {
        out.reason = "A vazão necessária não pôde ser calculada com estes S₀, n e seção.";
        return out;
    }
    out.Q0 = units::litresPerSecond(*Q);
    return out;
}

}  // namespace tarvinel
