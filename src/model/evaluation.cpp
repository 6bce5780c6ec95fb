#include "evaluation.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvinel {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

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

ProfileFigures ProfileEvaluator::evaluate(std::span<const ChartPoint> depths, const EvaluationInputs& in)
{
    ProfileFigures f;
    f.final = in.runEnded;
    if (!std::isfinite(in.L) || !std::isfinite(in.IRN) || !std::isfinite(in.Ti) || !std::isfinite(in.AdvanceTime))
        return f;
    const double n = std::floor(in.L);
    if (!(n >= 1)) return f;
    const double irn = in.IRN;

    // First pass: the sum of the depths, and the depths for the selection.
    // A station without a point adds 0 to the sum, which changes no double.
    selection_.clear();
    double sumDepth = 0;
    double negatives = 0;
    bool finite = true;
    forEachStation(depths, n, [&](double, double z) {
        finite = finite && std::isfinite(z);
        sumDepth += z;
        if (z < 0) negatives += 1;
        selection_.push_back(z);
    });
    if (!finite) return f;
    const double gaps = n - static_cast<double>(selection_.size());  // stations at depth 0
    const double mean = sumDepth / n;

    // The lowest quarter: q depths, ties taken in ascending s. Its limit is
    // the q-th smallest depth; the zeros of the stations without a point
    // come after the negative depths and before the positive ones.
    const double q = std::max(1.0, std::floor((n + 2) / 4));
    double limit = 0;
    double below = 0;  // depths below the limit, zeros of the gaps included
    const auto select = [&](double index) {
        const auto k = static_cast<std::size_t>(index);
        const auto at = selection_.begin() + static_cast<std::ptrdiff_t>(k);
        std::nth_element(selection_.begin(), at, selection_.end());
        limit = *at;
        below = static_cast<double>(std::count_if(selection_.begin(), at, [&](double z) { return z < limit; }));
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
    double tiesLeft = q - below;

    // Second pass, in ascending s, with the stations without a point added
    // where they fall. Their depth is 0: they add nothing to the lowest
    // quarter (a zero there is a tie only when the limit is 0) nor to the
    // requirement met (min(0, IRN) = 0 for the IRN > 0 it is used with).
    double lowSum = 0, spread = 0, met = 0, adequate = 0, excess = 0, missing = 0;
    const double gapSpread = std::fabs(0.0 - mean);
    const double gapExcess = std::max(0.0 - irn, 0.0);
    const double gapMissing = std::max(irn - 0.0, 0.0);
    const bool gapAdequate = 0.0 >= irn;
    const auto addGaps = [&](double count) {
        if (!(count >= 1)) return;
        spread = addRepeatedly(spread, gapSpread, count);
        if (gapAdequate) adequate += count;
        excess = addRepeatedly(excess, gapExcess, count);
        missing = addRepeatedly(missing, gapMissing, count);
    };
    double previous = 0;
    forEachStation(depths, n, [&](double s, double z) {
        addGaps(s - previous - 1);
        previous = s;
        if (z < limit) {
            lowSum += z;
        } else if (z == limit && tiesLeft >= 1) {
            lowSum += z;
            tiesLeft -= 1;
        }
        spread += std::fabs(z - mean);
        if (irn > 0) met += std::min(z, irn);
        if (z >= irn) adequate += 1;
        excess += std::max(z - irn, 0.0);
        missing += std::max(irn - z, 0.0);
    });
    addGaps(n - previous);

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
        if (std::isfinite(total) && std::isfinite(spread)) f.CUC = finiteOrEmpty(1 - spread / total);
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

}  // namespace tarvinel
