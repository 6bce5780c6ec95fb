// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/field_fits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <Eigen/LU>
#include <boost/math/tools/minima.hpp>

#include "core/conversions.hpp"

namespace tarvinel {

namespace {

// A number as a message shows it: six significant digits, decimal comma.
std::string num(double value) { return significantText(value, 6, NumberFormat{U',', U'.'}); }

template <class T>
Fitted<T> refuse(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

// The first reading that is negative or not a number, named by its place
// (1 for the first) and the quantity, or nothing.
std::optional<std::string> badReading(std::span<const FieldReading> readings, const char* firstName,
                                      const char* secondName)
{
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const FieldReading& r = readings[i];
        const auto check = [&](double v, const char* name) -> std::optional<std::string> {
            if (!std::isfinite(v))
                return "A leitura " + std::to_string(i + 1) + " tem " + name + " que não é um número.";
            if (v < 0) {
                return "A leitura " + std::to_string(i + 1) + " é negativa (" + name + " = " + num(v) +
                       "): as leituras não podem ser negativas.";
            }
            return std::nullopt;
        };
        if (auto problem = check(r.first, firstName)) return problem;
        if (auto problem = check(r.second, secondName)) return problem;
    }
    return std::nullopt;
}

// Least squares of y on x: slope, intercept and R², on centred sums.
struct LineFit {
    double slope = 0;
    double intercept = 0;
    double r2 = 0;
};
// Needs two points and two distinct x.
LineFit fitLine(std::span<const double> x, std::span<const double> y)
{
    const auto n = static_cast<double>(x.size());
    double mx = 0;
    double my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxx = 0;
    double sxy = 0;
    double syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - mx;
        const double dy = y[i] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    LineFit fit;
    fit.slope = sxy / sxx;
    fit.intercept = my - fit.slope * mx;
    double sse = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double e = y[i] - (fit.intercept + fit.slope * x[i]);
        sse += e * e;
    }
    // All y equal: the horizontal line fits them exactly.
    fit.r2 = syy > 0 ? 1 - sse / syy : 1;
    return fit;
}

bool allSame(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [&](double v) { return v == values.front(); });
}

std::string leftOutNote(std::size_t count, const char* what)
{
    return count == 1 ? std::string("1 leitura ") + what + " ficou de fora dos logaritmos."
                      : std::to_string(count) + " leituras " + what + " ficaram de fora dos logaritmos.";
}

// --- Kostiakov-Lewis -------------------------------------------------------------

struct KLPoint {
    double t;
    double lnT;
    double z;
};

struct KLParameters {
    double k = 0;
    double a = 0;
    double tie = 0;
};

double sumOfSquares(std::span<const KLPoint> points, const KLParameters& q)
{
    double sse = 0;
    for (const KLPoint& p : points) {
        const double e = p.z - (q.k * std::exp(q.a * p.lnT) + q.tie * p.t);
        sse += e * e;
    }
    return sse;
}

// Brent's search for the exponent a: to a relative 2^-(kBrentBits - 1),
// about 3e-8 of a (the best a double's minimum can be told, the square root
// of its precision), in at most kMaxBrentEvaluations sums of squares. The
// Gauss-Newton steps that follow settle all three parameters together, so
// the search only has to land in the basin of the least sum.
constexpr int kBrentBits = std::numeric_limits<double>::digits / 2;
constexpr std::uintmax_t kMaxBrentEvaluations = 200;

// The best k and TIE for one a, and the sum of squares they leave.
struct Trial {
    KLParameters q;
    double sse = 0;
};

// For a fixed a: k and TIE by linear least squares, TIE >= 0 and k >= 0.
// The normal equations are summed in long double, whose 64-bit significand
// keeps the near-collinear columns t^a and t (a close to 1) apart. The
// powers t^a are worked out once, into `u`, for the sums and for the sum
// of squares alike.
Trial linearPart(std::span<const KLPoint> points, double a, std::vector<double>& u)
{
    u.resize(points.size());
    long double suu = 0;
    long double sut = 0;
    long double stt = 0;
    long double suz = 0;
    long double stz = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KLPoint& p = points[i];
        u[i] = std::exp(a * p.lnT);
        const long double ui = u[i];
        suu += ui * ui;
        sut += ui * p.t;
        stt += static_cast<long double>(p.t) * p.t;
        suz += ui * p.z;
        stz += static_cast<long double>(p.t) * p.z;
    }
    const auto sse = [&](const KLParameters& q) {
        double sum = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double e = points[i].z - (q.k * u[i] + q.tie * points[i].t);
            sum += e * e;
        }
        return sum;
    };
    const long double det = suu * stt - sut * sut;
    if (det > 1e-15L * suu * stt) {
        const long double k = (suz * stt - stz * sut) / det;
        const long double tie = (suu * stz - sut * suz) / det;
        if (k >= 0 && tie >= 0) {
            const KLParameters q{static_cast<double>(k), a, static_cast<double>(tie)};
            return {q, sse(q)};
        }
    }
    // The constrained optimum lies on an edge: TIE = 0 or k = 0, whichever
    // leaves the smaller sum.
    const KLParameters noTie{static_cast<double>(std::max(suz / suu, 0.0L)), a, 0};
    const KLParameters noK{0, a, static_cast<double>(std::max(stz / stt, 0.0L))};
    const Trial withK{noTie, sse(noTie)};
    const Trial withoutK{noK, sse(noK)};
    return withK.sse <= withoutK.sse ? withK : withoutK;
}

// The normal equations of a Gauss-Newton step: two or three unknowns, in
// long double as the sums that form them.
using NormalMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic, 0, 3, 3>;
using NormalVector = Eigen::Matrix<long double, Eigen::Dynamic, 1, 0, 3, 1>;

// Solves m x = b by Eigen's LU decomposition with partial pivoting; empty
// when a pivot is exactly zero (the system is singular: no step).
std::optional<NormalVector> solveNormal(const NormalMatrix& m, const NormalVector& b)
{
    const Eigen::PartialPivLU<NormalMatrix> lu(m);
    const auto pivots = lu.matrixLU().diagonal();
    for (Eigen::Index i = 0; i < pivots.size(); ++i) {
        if (pivots(i) == 0) return std::nullopt;
    }
    return NormalVector(lu.solve(b));
}

// Gauss-Newton steps from q on (k, a, TIE), or on (k, a) with TIE held at 0.
KLParameters polish(std::span<const KLPoint> points, KLParameters q, bool withTie)
{
    double sse = sumOfSquares(points, q);
    const Eigen::Index n = withTie ? 3 : 2;
    for (int iteration = 0; iteration < 60 && sse > 0; ++iteration) {
        NormalMatrix jtj = NormalMatrix::Zero(n, n);
        NormalVector jtr = NormalVector::Zero(n);
        for (const KLPoint& p : points) {
            const double u = std::exp(q.a * p.lnT);
            const double e = p.z - (q.k * u + q.tie * p.t);
            const std::array<long double, 3> j{u, static_cast<long double>(q.k) * u * p.lnT, p.t};
            for (Eigen::Index r = 0; r < n; ++r) {
                jtr(r) += j[static_cast<std::size_t>(r)] * e;
                for (Eigen::Index c = 0; c < n; ++c)
                    jtj(r, c) += j[static_cast<std::size_t>(r)] * j[static_cast<std::size_t>(c)];
            }
        }
        const std::optional<NormalVector> solved = solveNormal(jtj, jtr);
        if (!solved) break;
        std::array<long double, 3> step{};
        for (Eigen::Index r = 0; r < n; ++r) step[static_cast<std::size_t>(r)] = (*solved)(r);
        // Halve the step until it lowers the sum within the bounds.
        bool moved = false;
        for (int halving = 0; halving < 30; ++halving) {
            const KLParameters next{static_cast<double>(q.k + step[0]), static_cast<double>(q.a + step[1]),
                                    withTie ? static_cast<double>(q.tie + step[2]) : 0.0};
            if (next.k > 0 && next.a > 0 && next.a <= 1 && next.tie >= 0) {
                const double nextSse = sumOfSquares(points, next);
                if (nextSse < sse) {
                    const bool small = std::fabs(next.k - q.k) <= 1e-13 * std::fabs(q.k) &&
                                       std::fabs(next.a - q.a) <= 1e-13 * std::fabs(q.a) &&
                                       std::fabs(next.tie - q.tie) <= 1e-13 * std::fabs(q.tie);
                    q = next;
                    sse = nextSse;
                    moved = !small;
                    break;
                }
            }
            for (long double& s : step) s /= 2;
        }
        if (!moved) break;
    }
    return q;
}

}  // namespace

Fitted<KostiakovFit> fitKostiakov(std::span<const FieldReading> readings)
{
    if (auto problem = badReading(readings, "tempo", "lâmina")) return refuse<KostiakovFit>(*problem);
    std::vector<double> lnT;
    std::vector<double> lnZ;
    std::vector<double> times;
    for (const FieldReading& r : readings) {
        if (r.first > 0 && r.second > 0) {
            lnT.push_back(std::log(r.first));
            lnZ.push_back(std::log(r.second));
            times.push_back(r.first);
        }
    }
    if (lnT.size() < 2) {
        return refuse<KostiakovFit>("São necessárias ao menos duas leituras com tempo e lâmina acima de zero; há " +
                                    std::to_string(lnT.size()) + ".");
    }
    if (allSame(times)) {
        return refuse<KostiakovFit>("Todas as leituras são do mesmo tempo (" + num(times.front()) +
                                    " min): a curva não pode ser ajustada.");
    }
    const LineFit line = fitLine(lnT, lnZ);
    KostiakovFit fit;
    fit.k = std::exp(line.intercept);
    fit.a = line.slope;
    fit.r2 = line.r2;
    fit.points = lnT.size();
    fit.leftOut = readings.size() - lnT.size();
    if (fit.leftOut > 0) fit.notes.push_back(leftOutNote(fit.leftOut, "com tempo ou lâmina 0"));
    if (!(fit.a > 0 && fit.a <= 1)) {
        fit.notes.push_back("O expoente a = " + num(fit.a) +
                            " está fora de (0, 1]: a lâmina infiltrada não cresce como num solo.");
    }
    return {std::move(fit), {}};
}

Fitted<KostiakovLewisFit> fitKostiakovLewis(std::span<const FieldReading> readings)
{
    if (auto problem = badReading(readings, "tempo", "lâmina")) return refuse<KostiakovLewisFit>(*problem);
    std::vector<KLPoint> points;
    points.reserve(readings.size());
    for (const FieldReading& r : readings) {
        if (r.first > 0) points.push_back({r.first, std::log(r.first), r.second});
    }
    std::vector<double> times;
    for (const KLPoint& p : points) {
        if (std::find(times.begin(), times.end(), p.t) == times.end()) times.push_back(p.t);
        if (times.size() >= 3) break;
    }
    if (points.size() < 2) {
        return refuse<KostiakovLewisFit>("São necessárias ao menos duas leituras com tempo acima de zero; há " +
                                         std::to_string(points.size()) + ".");
    }
    if (times.size() < 2) {
        return refuse<KostiakovLewisFit>("Todas as leituras são do mesmo tempo (" + num(times.front()) +
                                         " min): a curva não pode ser ajustada.");
    }
    if (times.size() < 3) {
        return refuse<KostiakovLewisFit>(
            "A curva de Kostiakov-Lewis tem três parâmetros: são necessárias leituras em ao menos três tempos "
            "diferentes.");
    }

    // The scan over a, then Brent's minimiser around its best.
    std::vector<double> u;
    Trial best = linearPart(points, 0.1, u);
    for (int i = 2; i <= 10; ++i) {
        const Trial trial = linearPart(points, 0.1 * i, u);
        if (trial.sse < best.sse) best = trial;
    }
    const double lo = std::max(best.q.a - 0.1, 1e-3);
    const double hi = std::min(best.q.a + 0.1, 1.0);
    std::uintmax_t evaluations = kMaxBrentEvaluations;
    const double bestA = boost::math::tools::brent_find_minima([&](double a) { return linearPart(points, a, u).sse; },
                                                               lo, hi, kBrentBits, evaluations)
                             .first;
    if (const Trial found = linearPart(points, bestA, u); found.sse < best.sse) best = found;
    KLParameters bestQ = best.q;
    if (bestQ.k > 0) bestQ = polish(points, bestQ, bestQ.tie > 0);

    KostiakovLewisFit fit;
    fit.k = bestQ.k;
    fit.a = bestQ.a;
    fit.TIE = bestQ.tie;
    fit.sse = sumOfSquares(points, bestQ);
    fit.points = points.size();
    fit.leftOut = readings.size() - points.size();
    fit.rmse = std::sqrt(fit.sse / static_cast<double>(fit.points));
    double mean = 0;
    for (const KLPoint& p : points) mean += p.z;
    mean /= static_cast<double>(points.size());
    double sst = 0;
    for (const KLPoint& p : points) sst += (p.z - mean) * (p.z - mean);
    fit.r2 = sst > 0 ? 1 - fit.sse / sst : 1;
    if (fit.leftOut > 0) {
        fit.notes.push_back(fit.leftOut == 1 ? std::string("1 leitura no tempo 0 ficou de fora.")
                                             : std::to_string(fit.leftOut) + " leituras no tempo 0 ficaram de fora.");
    }
    if (fit.TIE == 0) fit.notes.push_back("O melhor ajuste tem TIE = 0: as leituras não mostram uma taxa estável.");
    if (fit.k == 0) fit.notes.push_back("O melhor ajuste tem k = 0: as leituras crescem em linha reta.");
    return {std::move(fit), {}};
}

Fitted<BasicRate> basicRate(const KostiakovFit& fit, double lastTime)
{
    if (!(fit.a > 0 && fit.a < 1) || !(fit.k > 0)) {
        return refuse<BasicRate>("A VIB pede 0 < a < 1 e k > 0 na curva de Kostiakov.");
    }
    BasicRate rate;
    rate.time = 600 * (1 - fit.a);
    if (!(lastTime >= rate.time)) {
        return refuse<BasicRate>("As leituras terminam em " + num(lastTime) + " min, antes de 600·(1 − a) = " +
                                 num(rate.time) + " min, quando a taxa se estabilizaria: prolongue o ensaio.");
    }
    rate.mmPerHour = 60 * fit.k * fit.a * std::pow(rate.time, fit.a - 1);
    return {rate, {}};
}

Fitted<AdvanceFit> fitAdvance(std::span<const FieldReading> readings)
{
    if (auto problem = badReading(readings, "distância", "tempo")) return refuse<AdvanceFit>(*problem);
    std::vector<double> lnT;
    std::vector<double> lnX;
    std::vector<double> times;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const FieldReading& r = readings[i];
        if (r.first == 0) continue;
        if (r.second == 0) {
            return refuse<AdvanceFit>("A leitura " + std::to_string(i + 1) + " põe a frente a " + num(r.first) +
                                      " m no tempo 0: só a cabeceira (distância 0) é molhada no tempo 0.");
        }
        lnX.push_back(std::log(r.first));
        lnT.push_back(std::log(r.second));
        times.push_back(r.second);
    }
    if (lnT.size() < 2) {
        return refuse<AdvanceFit>("São necessárias ao menos duas leituras com distância acima de zero; há " +
                                  std::to_string(lnT.size()) + ".");
    }
    if (allSame(times)) {
        return refuse<AdvanceFit>("Todas as leituras são do mesmo tempo (" + num(times.front()) +
                                  " min): a curva não pode ser ajustada.");
    }
    const LineFit line = fitLine(lnT, lnX);
    AdvanceFit fit;
    fit.p = std::exp(line.intercept);
    fit.r = line.slope;
    fit.r2 = line.r2;
    fit.points = lnT.size();
    fit.leftOut = readings.size() - lnT.size();
    if (fit.leftOut > 0) fit.notes.push_back(leftOutNote(fit.leftOut, "na distância 0"));
    if (!(fit.r > 0 && fit.r <= 1)) {
        fit.notes.push_back("O expoente r = " + num(fit.r) +
                            " está fora de (0, 1]: a frente não avança como num sulco.");
    }
    return {std::move(fit), {}};
}

Fitted<TwoPointFit> fitTwoPoint(const TwoPointInputs& in)
{
    struct Named {
        double value;
        const char* name;
        bool zeroAllowed;
    };
    const Named inputs[] = {{in.x1, "a primeira distância", false},
                            {in.t1, "o primeiro tempo", false},
                            {in.x2, "a segunda distância", false},
                            {in.t2, "o segundo tempo", false},
                            {in.Q0, "a vazão Q0", false},
                            {in.w, "o espaçamento w", false},
                            {in.A0, "a área da seção A0", false},
                            {in.TIE, "a TIE", true},
                            {in.sigmaY, "o fator de forma σy", false}};
    for (const Named& i : inputs) {
        if (!std::isfinite(i.value)) return refuse<TwoPointFit>(std::string("Falta ") + i.name + ".");
        if (i.value < 0 || (i.value == 0 && !i.zeroAllowed)) {
            std::string reason = std::string(i.name) +
                                 (i.zeroAllowed ? " não pode ser negativa" : " deve ser maior que 0") + ", não " +
                                 num(i.value) + ".";
            reason[0] = static_cast<char>(reason[0] - 'a' + 'A');  // every name starts with "a" or "o"
            return refuse<TwoPointFit>(std::move(reason));
        }
    }
    if (!(in.x2 > in.x1)) return refuse<TwoPointFit>("A segunda distância deve ser maior que a primeira.");
    if (!(in.t2 > in.t1)) return refuse<TwoPointFit>("O segundo tempo de avanço deve ser maior que o primeiro.");

    TwoPointFit fit;
    fit.TIE = in.TIE;
    const double lnTimes = std::log(in.t2 / in.t1);
    fit.r = std::log(in.x2 / in.x1) / lnTimes;
    fit.p = in.x2 / std::pow(in.t2, fit.r);
    const double f0 = units::depthOver(in.w, in.TIE);  // m³ per metre of run per minute
    // The infiltrated volume per metre of run at each station: what came in,
    // less the surface store and the steady infiltration.
    const auto term = [&](double x, double t) {
        return (units::cubicMetresPerMinuteStepwise(in.Q0) * t - volume_balance::surfaceStorage(in.sigmaY, in.A0, x) -
                volume_balance::steadyIntake(f0, t, x, fit.r)) /
               x;
    };
    fit.term1 = term(in.x1, in.t1);
    fit.term2 = term(in.x2, in.t2);
    if (!(fit.term1 > 0 && fit.term2 > 0)) {
        return refuse<TwoPointFit>(
            "O volume que sobra para a infiltração é nulo ou negativo numa das estações: a vazão não basta para "
            "encher a seção A0 e a infiltração básica (confira Q0, A0, w e TIE).");
    }
    fit.a = std::log(fit.term2 / fit.term1) / lnTimes;
    fit.sigmaZ = subsurfaceShapeFactor(fit.a, fit.r);
    fit.k = units::kMillimetresPerMetre * fit.term2 / (in.w * fit.sigmaZ * std::pow(in.t2, fit.a));
    if (fit.r >= 1) {
        fit.warnings.push_back("r = " + num(fit.r) +
                               " ≥ 1: a frente acelera, o que o método dos dois pontos não supõe.");
    }
    if (!(fit.term2 > fit.term1)) {
        fit.warnings.push_back(
            "O volume infiltrado por metro não cresce da primeira estação para a segunda: a "
            "infiltração acumulada não pode diminuir.");
    }
    if (!(fit.a > 0 && fit.a <= 1)) fit.warnings.push_back("a = " + num(fit.a) + " está fora de (0, 1].");
    if (!(fit.sigmaZ > 0 && fit.sigmaZ < 1)) {
        fit.warnings.push_back("σz = " + num(fit.sigmaZ) + " está fora de (0, 1).");
    }
    return {std::move(fit), {}};
}

Fitted<double> steadyRateFromInflowOutflow(double qIn, double qOut, double w, double L)
{
    if (!(std::isfinite(qIn) && std::isfinite(qOut) && std::isfinite(w) && std::isfinite(L))) {
        return refuse<double>("Falta a vazão de entrada, a de saída, o espaçamento ou o comprimento.");
    }
    if (!(w > 0 && L > 0)) return refuse<double>("O espaçamento w e o comprimento L devem ser maiores que 0.");
    if (qIn < 0 || qOut < 0) return refuse<double>("As vazões não podem ser negativas.");
    if (qOut > qIn) return refuse<double>("A vazão de saída não pode passar a de entrada.");
    return {(qIn - qOut) * units::kSecondsPerMinute / (w * L), {}};
}

}  // namespace tarvinel
