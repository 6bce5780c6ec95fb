// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/evaluation.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvinel {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Profiles that fall in at most this many stretches have their lowest
// quarter found by merging the stretches' ends instead of a selection.
constexpr std::size_t kMaxStretches = 8;

// Every double from 2^53 on is a whole number.
constexpr double kAllWhole = 9007199254740992.0;

std::optional<double> finiteOrEmpty(double v) noexcept
{
    if (std::isfinite(v)) return v;
    return std::nullopt;
}

// Calls f(s, Z_s) for every point that counts as a station, in ascending s:
// x a whole number from 1 to n, beyond the last station that counted.
template <class F>
void forEachStation(std::span<const ChartPoint> points, double n, F&& f)
{
    double last = 0;
    for (const ChartPoint& p : points) {
        const double s = p.x;
        if (!(s > last) || !(s <= n)) continue;  // also leaves out a NaN x
        // s > 0 here, and below 2^53 the integer conversion is exact.
        if (s < kAllWhole && static_cast<double>(static_cast<std::int64_t>(s)) != s) continue;
        last = s;
        f(s, -p.y);
    }
}

// The first double above the binade of x >= 0: the point from which the
// spacing of the doubles doubles. Zero and the subnormals share one spacing
// with the smallest normal binade's, below DBL_MIN.
double binadeEnd(double x) noexcept
{
    if (x < DBL_MIN) return DBL_MIN;
    return std::ldexp(1.0, std::ilogb(x) + 1);
}

// The sums of the second pass. A term that does not count is added as +0,
// which changes no sum: none of them is ever -0. A dry station's depth is 0:
// it adds nothing to the lowest quarter (a zero there is a tie only when the
// limit is 0) nor to the requirement met (min(0, IRN) = 0 for the IRN > 0 it
// is used with). A local object of this type keeps its sums in registers.
struct Sums {
    double mean, irn, limit, tiesLeft;
    double low;
    double spread = 0, met = 0, adequate = 0, excess = 0, missing = 0;
    bool anyDry = false;  // a station that has received no water

    void addStation(double d) noexcept
    {
        anyDry = anyDry || !(d > 0);
        low += d < limit ? d : 0.0;
        if (d == limit && tiesLeft >= 1) [[unlikely]] {
            low += d;
            tiesLeft -= 1;
        }
        spread += std::fabs(d - mean);
        met += std::min(d, irn);
        adequate += d >= irn ? 1.0 : 0.0;
        excess += std::max(d - irn, 0.0);
        missing += std::max(irn - d, 0.0);
    }

    // `count` dry stations in a row, each term added one after the other.
    void addDry(double count) noexcept
    {
        if (!(count >= 1)) return;
        anyDry = true;
        spread = addRepeatedly(spread, std::fabs(0.0 - mean), count);
        if (0.0 >= irn) adequate += count;
        excess = addRepeatedly(excess, std::max(0.0 - irn, 0.0), count);
        missing = addRepeatedly(missing, std::max(irn - 0.0, 0.0), count);
    }
};

}  // namespace

double addRepeatedly(double sum, double term, double times) noexcept
{
    // Inside one binade every sum is a multiple of its spacing u, and adding
    // `term` adds `term` rounded to a multiple of u: the same step every
    // time, except that a tie goes to the even multiple, which can make the
    // first step differ from the next. So once two steps in a row are equal
    // within one binade, every further step in it is that step, as long as
    // the exact sum stays below the binade's end; those are taken at once
    // (a whole number of steps below the binade's end: exact). Near the end
    // and across it the additions are made one by one.
    double previousStep = -1;  // the last step, when taken within one binade
    while (times >= 1) {
        const double next = sum + term;
        if (next == sum || !(next < kInfinity)) return next;  // absorbed for good, or overflowed
        const double step = next - sum;                       // exact within one binade
        const bool sameBinade = binadeEnd(sum) == binadeEnd(next);
        sum = next;
        times -= 1;
        if (sameBinade && step == previousStep) {
            const double end = binadeEnd(sum);
            // Two steps of room are kept for the rounding of this quotient.
            const double steps = std::min(std::floor(((end - sum) - term) / step) - 2, times);
            if (steps >= 1) {
                sum += steps * step;
                times -= steps;
            }
            previousStep = -1;
        } else {
            previousStep = sameBinade ? step : -1;
        }
    }
    return sum;
}

EvaluationInputs evaluationInputs(const SimState& s, bool runEnded) noexcept
{
    return EvaluationInputs{s.L, s.IRN, s.Ti, s.AdvanceTime, runEnded};
}

EvaluationInputs evaluationInputs(const SimState& s) noexcept { return evaluationInputs(s, s.Clock >= s.Tr); }

FigureValues ProfileFigures::values() const noexcept
{
    FigureValues all;
    for (std::size_t i = 0; i < kFigureCount; ++i) all[i] = value(kFigures[i]);
    return all;
}

std::optional<double> ProfileFigures::value(Figure figure) const noexcept
{
    switch (figure) {
    case Figure::MeanDepth: return meanDepth;
    case Figure::LowQuarterDepth: return lowQuarterDepth;
    case Figure::DUlq: return DUlq;
    case Figure::CUC: return CUC;
    case Figure::RequirementEfficiency: return requirementEfficiency;
    case Figure::Adequacy: return adequacy;
    case Figure::DeepPercolation: return deepPercolation;
    case Figure::DeepPercolationShare: return deepPercolationShare;
    case Figure::Deficit: return deficit;
    case Figure::CutoffRatio: return cutoffRatio;
    }
    return std::nullopt;
}

ProfileFigures ProfileEvaluator::evaluate(std::span<const ChartPoint> points, const EvaluationInputs& in)
{
    ProfileFigures f;
    f.final = in.runEnded;
    if (!std::isfinite(in.L) || !std::isfinite(in.IRN) || !std::isfinite(in.Ti) || !std::isfinite(in.AdvanceTime))
        return f;
    const double n = std::floor(in.L);
    if (!(n >= 1)) return f;
    const double irn = in.IRN;

    // First pass: the stations that count, with their depths in station
    // order (the buffers only grow, so that a call allocates nothing once
    // they have reached the usual length); the sum of the depths (a dry
    // station adds 0, which changes no double); and what the lowest quarter
    // needs to know of them: how many are negative, and the stretches in
    // which they fall (a new one starts at every depth above the one before
    // it; the starts of the first few are kept).
    if (depths_.size() < points.size()) {
        stations_.resize(points.size());
        depths_.resize(points.size());
    }
    std::size_t m = 0;
    bool contiguous = true;  // the stations are 1, 2, ..., m: dry ones only after the last
    std::array<std::size_t, kMaxStretches> stretchStart{};
    std::size_t stretches = 0;
    bool finite = true;
    double lastStation = 0;
    double previousDepth = kInfinity;
    double sumDepth = 0;
    double negatives = 0;
    forEachStation(points, n, [&](double s, double d) {
        contiguous &= s == lastStation + 1;
        if (d > previousDepth || m == 0) {
            if (stretches < kMaxStretches) stretchStart[stretches] = m;
            ++stretches;
        }
        finite &= std::isfinite(d);
        lastStation = s;
        previousDepth = d;
        sumDepth += d;
        negatives += d < 0 ? 1.0 : 0.0;
        stations_[m] = s;
        depths_[m] = d;
        ++m;
    });
    const std::span<const double> z(depths_.data(), m);
    if (!finite) return f;
    const double reached = static_cast<double>(m);
    const double gaps = n - reached;  // stations at depth 0
    const double mean = sumDepth / n;

    // The lowest quarter: the q smallest depths, ties taken in ascending s,
    // summed in ascending s. Adding a zero changes no sum, so only the
    // points' depths are added.
    const double q = std::max(1.0, std::floor((n + 2) / 4));
    double lowSum = 0;
    double limit = -kInfinity;  // the q-th smallest depth, when the second pass needs it
    double tiesLeft = 0;        // how many depths equal to the limit belong to the quarter
    if (contiguous && stretches <= 1 && (gaps == 0 || reached == 0 || z.back() >= 0)) {
        // Depths that never rise along the run, then the dry stations: the
        // quarter is the last q stations. (Where the q-th smallest has equal
        // neighbours, the earlier ones are taken instead; they stand in one
        // stretch, so the addends come in the same order all the same.)
        const double fromPoints = std::min(q - gaps, reached);
        for (auto i = static_cast<std::size_t>(reached - std::max(fromPoints, 0.0)); i < m; ++i) lowSum += z[i];
    } else {
        // Otherwise the q-th smallest depth is found among the points. The
        // dry stations' zeros come after the negative depths and before the
        // positive ones.
        double below = 0;  // depths below the limit, the dry stations' included
        const auto select = [&](double index) {
            const auto k = static_cast<std::size_t>(index);
            if (stretches <= kMaxStretches) {
                // A few falling stretches, as a sweep leaves them during the
                // recession (the receded stations, then the others): their
                // smallest depths stand at their ends, and taking the least
                // of those ends k + 1 times gives the depths in rising order.
                std::array<std::size_t, kMaxStretches> end{};  // one past each stretch's untaken depths
                for (std::size_t r = 0; r < stretches; ++r) end[r] = r + 1 < stretches ? stretchStart[r + 1] : m;
                std::size_t equal = 0;  // depths taken equal to the last one
                for (std::size_t taken = 0; taken <= k; ++taken) {
                    std::size_t least = kMaxStretches;
                    for (std::size_t r = 0; r < stretches; ++r)
                        if (end[r] > stretchStart[r] && (least == kMaxStretches || z[end[r] - 1] < z[end[least] - 1]))
                            least = r;
                    const double d = z[--end[least]];
                    equal = taken > 0 && d == limit ? equal + 1 : 1;
                    limit = d;
                }
                below = static_cast<double>(k + 1 - equal);
                return;
            }
            selection_.assign(z.begin(), z.end());
            const auto at = selection_.begin() + static_cast<std::ptrdiff_t>(k);
            std::nth_element(selection_.begin(), at, selection_.end());
            limit = *at;
            below = static_cast<double>(std::count_if(selection_.begin(), at, [&](double d) { return d < limit; }));
        };
        if (q <= negatives) {
            select(q - 1);
        } else if (q <= negatives + gaps) {
            limit = 0;
            below = negatives;
        } else {
            select(q - gaps - 1);
            if (limit > 0) below += gaps;
        }
        tiesLeft = q - below;
    }

    // Second pass, in ascending s, with the dry stations added where they
    // fall.
    Sums sums{mean, irn, limit, tiesLeft, lowSum};
    if (contiguous) {
        for (const double d : z) sums.addStation(d);
    } else {
        double previous = 0;
        for (std::size_t i = 0; i < m; ++i) {
            sums.addDry(stations_[i] - previous - 1);
            previous = stations_[i];
            sums.addStation(z[i]);
        }
    }
    sums.addDry(n - lastStation);
    const double spread = sums.spread, met = sums.met, adequate = sums.adequate, excess = sums.excess,
                 missing = sums.missing;
    lowSum = sums.low;

    f.stations = n;
    f.meanDepth = finiteOrEmpty(mean);
    f.lowQuarterDepth = finiteOrEmpty(lowSum / q);
    f.adequacy = finiteOrEmpty(adequate / n);
    f.deepPercolation = finiteOrEmpty(excess / n);
    f.deficit = finiteOrEmpty(missing / n);
    // A denominator that overflowed would make a figure look sound: 1 for
    // the CUC, 0 for the efficiency. Such figures stay empty.
    if (f.meanDepth && mean != 0) {
        if (f.lowQuarterDepth) f.DUlq = finiteOrEmpty(*f.lowQuarterDepth / mean);
        const double total = n * mean;
        // Over a run still partly dry the mean deviation can exceed the mean
        // and the coefficient means nothing (-17,5 %): it waits until every
        // station has water.
        if (std::isfinite(total) && std::isfinite(spread) && !sums.anyDry) f.CUC = finiteOrEmpty(1 - spread / total);
        if (f.deepPercolation) f.deepPercolationShare = finiteOrEmpty(*f.deepPercolation / mean);
    }
    const double required = n * irn;
    if (irn > 0 && std::isfinite(required)) f.requirementEfficiency = finiteOrEmpty(met / required);
    if (in.AdvanceTime != 0) f.cutoffRatio = finiteOrEmpty(in.Ti / in.AdvanceTime);
    return f;
}

ProfileFigures evaluateProfile(std::span<const ChartPoint> depths, const EvaluationInputs& inputs)
{
    ProfileEvaluator evaluator;
    return evaluator.evaluate(depths, inputs);
}

ProfileFigures evaluateStations(std::span<const double> stations, std::span<const double> depths,
                                const EvaluationInputs& inputs)
{
    ProfileFigures empty;
    empty.final = inputs.runEnded;
    if (stations.size() != depths.size()) return empty;
    for (std::size_t i = 1; i < stations.size(); ++i) {
        if (!(stations[i] > stations[i - 1])) return empty;
    }
    const double n = std::isfinite(inputs.L) ? std::floor(inputs.L) : 0;
    std::vector<ChartPoint> points;
    if (n >= 1 && n < 1e7) points.reserve(static_cast<std::size_t>(n));
    std::size_t i = 0;  // the first station at or beyond s
    for (double s = 1; s <= n && s < 1e7; s += 1) {
        while (i < stations.size() && stations[i] < s) ++i;
        double z = 0;
        if (i < stations.size() && stations[i] == s) {
            z = depths[i];
        } else if (i > 0 && i < stations.size()) {
            const double x0 = stations[i - 1], x1 = stations[i];
            const double w = (s - x0) / (x1 - x0);
            z = depths[i - 1] + w * (depths[i] - depths[i - 1]);
        }
        points.push_back(ChartPoint{s, -z});
    }
    return evaluateProfile(points, inputs);
}

}  // namespace tarvinel
