// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/series_reduction.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "view/core/chart_look.hpp"

namespace tarvinel {

namespace {

using namespace chart_look;

bool isNaN(double v) noexcept { return v != v; }

// The searches below rely on the columns of the points never falling along
// the list: x ascending (PointOrder::Ascending) and a mapping that grows to
// the right, whose whole pixel is then monotonic in x as well.
bool searchable(PointOrder order, const AxisMapping& x, const AxisMapping& y) noexcept
{
    // A y axis of no width maps an infinite y onto NaN rather than onto
    // its start, which is not monotonic: such an axis takes the point-by-
    // point way.
    return order == PointOrder::Ascending && x.scale() > 0 && y.scale() != 0;
}

// The first point whose column is `column` or to the right of it.
std::size_t firstFromColumn(std::span<const ChartPoint> points, const AxisMapping& x, int column) noexcept
{
    const auto at =
        std::partition_point(points.begin(), points.end(), [&](const ChartPoint& p) { return x.pixel(p.x) < column; });
    return static_cast<std::size_t>(at - points.begin());
}

// One past the last point of the stretch in `column` that starts at `from`,
// searched first at `from + expected`: the stretch is expected to be as
// long as the one before it. On evenly spaced x that guess is right or one
// off, and the search reads two or three neighbouring points where the
// next stretch begins. Reaching across the stretch would instead read a
// far point that is not yet in the cache for every step: on long series
// that costs as much as reading the stretch itself. A wrong guess gallops
// away from it and then bisects, at most about 2 log2 n mappings for a
// stretch of n points.
std::size_t endOfColumn(std::span<const ChartPoint> points, const AxisMapping& x, std::size_t from, int column,
                        std::size_t expected) noexcept
{
    const std::size_t n = points.size();
    const auto inColumn = [&](std::size_t i) { return x.pixel(points[i].x) <= column; };
    std::size_t in = from;                                                       // known to lie in the column
    std::size_t beyond = from + std::clamp<std::size_t>(expected, 1, n - from);  // n, or to be found out
    if (beyond < n && inColumn(beyond)) {
        // Longer than expected: gallop on.
        std::size_t step = 1;
        do {
            in = beyond;
            step *= 2;
            beyond = in + std::min(step, n - in);
        } while (beyond < n && inColumn(beyond));
    } else {
        // As long or shorter: gallop back from the guess.
        std::size_t step = 1;
        while (beyond - in > 1) {
            const std::size_t probe = beyond - std::min(step, beyond - in - 1);
            if (inColumn(probe)) {
                in = probe;
                break;
            }
            beyond = probe;
            step *= 2;
        }
    }
    // Now `in` lies in the column and `beyond` is n or right of it.
    while (beyond - in > 1) {
        const std::size_t mid = in + (beyond - in) / 2;
        if (inColumn(mid))
            in = mid;
        else
            beyond = mid;
    }
    return beyond;
}

struct ValueRange {
    double least;
    double greatest;
};

// The least and greatest y of `count` points (at least one), none of them
// NaN. This loop is where a long series spends its time: it calls nothing
// and tests nothing but the comparisons, on two chains of them so that
// they overlap.
ValueRange yRange(const ChartPoint* p, std::size_t count) noexcept
{
    double least0 = p[0].y, greatest0 = p[0].y;
    double least1 = least0, greatest1 = greatest0;
    std::size_t k = 1;
    for (; k + 1 < count; k += 2) {
        const double a = p[k].y;
        const double b = p[k + 1].y;
        least0 = a < least0 ? a : least0;
        greatest0 = a > greatest0 ? a : greatest0;
        least1 = b < least1 ? b : least1;
        greatest1 = b > greatest1 ? b : greatest1;
    }
    if (k < count) {
        const double a = p[k].y;
        least0 = a < least0 ? a : least0;
        greatest0 = a > greatest0 ? a : greatest0;
    }
    return {std::min(least0, least1), std::max(greatest0, greatest1)};
}

}  // namespace

void BarReducer::cover(int centre, int rowA, int rowB)
{
    const int from = centre - barWidth_ / 2;
    const int l = std::max(from, clip_.left);
    const int r = std::min(from + barWidth_, clip_.right());
    if (l >= r) return;
    // Every bar reaches from the ground row to its own, so the bars of a
    // column together reach from the higher of the ground and their highest
    // row to the lower of the ground and their lowest. A bar of no height
    // adds nothing; if all are such, a == b and the column stays empty.
    const int a = std::min(ground_, std::min(rowA, rowB));
    const int b = std::max(ground_, std::max(rowA, rowB));
    if (a == b) return;
    for (int c = l; c < r; ++c) {
        const auto i = static_cast<std::size_t>(c - clip_.left);
        top_[i] = std::min(top_[i], a);
        bottom_[i] = std::max(bottom_[i], b);
    }
}

void BarReducer::reduce(std::span<const ChartPoint> points, const AxisMapping& x, const AxisMapping& y, int barWidthPx,
                        PixelRect clip, std::vector<PixelRect>& out, PointOrder order)
{
    out.clear();
    if (clip.width <= 0 || clip.height <= 0) return;
    const auto columns = static_cast<std::size_t>(clip.width);
    top_.assign(columns, INT_MAX);
    bottom_.assign(columns, INT_MIN);
    clip_ = clip;
    barWidth_ = barWidthPx;

    const int rowLo = clip.top;
    const int rowHi = clip.bottom();
    const auto row = [&](double value) { return std::clamp(y.pixel(value), rowLo, rowHi); };
    ground_ = row(0.0);
    const int half = barWidthPx / 2;

    if (searchable(order, x, y)) {
        // The bars of one centre column cover the same columns, and the
        // mapping is monotonic: their extreme rows are the rows of their
        // least and greatest y. Only centres whose bars reach into the clip
        // are visited; the points of the others are never touched.
        const int firstCentre = clip.left + half - barWidthPx + 1;
        const int lastCentre = clip.right() + half - 1;
        std::size_t i = firstFromColumn(points, x, firstCentre);
        std::size_t expected = 1;
        while (i < points.size()) {
            const int centre = x.pixel(points[i].x);
            if (centre > lastCentre) break;
            const std::size_t end = endOfColumn(points, x, i, centre, expected);
            const ValueRange v = yRange(points.data() + i, end - i);
            cover(centre, row(v.least), row(v.greatest));
            expected = end - i;
            i = end;
        }
    } else {
        for (const ChartPoint& p : points) {
            if (isNaN(p.x) || isNaN(p.y)) continue;
            const double cx = x.position(p.x);
            // Far beyond the clip no bar shows; this also keeps the
            // arithmetic of `cover` well inside int.
            if (cx < clip.left - barWidthPx - 1.0 || cx > clip.right() + barWidthPx + 1.0) continue;
            const int r = row(p.y);
            cover(wholePixel(cx), r, r);
        }
    }

    for (std::size_t i = 0; i < columns; ++i) {
        if (top_[i] >= bottom_[i]) continue;
        const int c = clip.left + static_cast<int>(i);
        if (!out.empty()) {
            PixelRect& last = out.back();
            if (last.right() == c && last.top == top_[i] && last.bottom() == bottom_[i]) {
                ++last.width;
                continue;
            }
        }
        out.push_back(PixelRect{c, top_[i], 1, bottom_[i] - top_[i]});
    }
}

namespace {

// The box a line is cut to, with inclusive integer edges.
struct GuardBox {
    int left, top, right, bottom;
};

// Liang-Barsky: cuts the segment to the box; false when nothing is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const GuardBox& g) noexcept
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0;
    double t1 = 1;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{x0 - g.left, g.right - x0, y0 - g.top, g.bottom - y0};
    for (std::size_t i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    const double ox = x0;
    const double oy = y0;
    if (t0 > 0) {
        x0 = ox + t0 * dx;
        y0 = oy + t0 * dy;
    }
    if (t1 < 1) {
        x1 = ox + t1 * dx;
        y1 = oy + t1 * dy;
    }
    return true;
}

// The reduction of runs of points in one column to first, extremes, last.
// The order of the two extremes follows from the rows alone, not from
// which came first, so that a stretch of points known only by its first,
// last and extreme rows reduces exactly as its points one by one would.
class ColumnReducer {
public:
    explicit ColumnReducer(std::vector<PixelPoint>& out) : out_(out) {}

    void add(PixelPoint p)
    {
        if (active_ && p.x == first_.x) {
            minY_ = std::min(minY_, p.y);
            maxY_ = std::max(maxY_, p.y);
            last_ = p;
            return;
        }
        flush();
        active_ = true;
        first_ = last_ = p;
        minY_ = maxY_ = p.y;
    }

    // Points in one column from `first` to `last`, whose rows reach from
    // `minY` to `maxY`: the same as adding each of them.
    void addStretch(PixelPoint first, int minY, int maxY, PixelPoint last)
    {
        add(first);
        minY_ = std::min(minY_, minY);
        maxY_ = std::max(maxY_, maxY);
        last_ = last;
    }

    void flush()
    {
        if (!active_) return;
        active_ = false;
        put(first_);
        const PixelPoint lo{first_.x, minY_};
        const PixelPoint hi{first_.x, maxY_};
        // A line that enters the column above where it leaves it goes up
        // to the top first, then down to the bottom; one that enters below
        // goes the other way round. Either covers the same pixels; this is
        // the shorter path.
        if (first_.y <= last_.y) {
            put(lo);
            put(hi);
        } else {
            put(hi);
            put(lo);
        }
        put(last_);
    }

private:
    void put(PixelPoint p)
    {
        if (out_.empty() || !(out_.back() == p)) out_.push_back(p);
    }

    std::vector<PixelPoint>& out_;
    bool active_ = false;
    PixelPoint first_, last_;
    int minY_ = 0, maxY_ = 0;
};

PixelPoint onGuard(double x, double y, const GuardBox& g) noexcept
{
    return PixelPoint{std::clamp(wholePixel(x), g.left, g.right), std::clamp(wholePixel(y), g.top, g.bottom)};
}

// Distance along the guard box's border, clockwise from its top-left corner.
long long borderPosition(PixelPoint p, const GuardBox& g) noexcept
{
    const long long w = g.right - g.left;
    const long long h = g.bottom - g.top;
    if (p.y == g.top) return p.x - g.left;
    if (p.x == g.right) return w + (p.y - g.top);
    if (p.y == g.bottom) return w + h + (g.right - p.x);
    return 2 * w + h + (g.bottom - p.y);
}

// From one point on the border to another along it, the shorter way round,
// so that the path stays out of sight.
void routeAlongBorder(PixelPoint from, PixelPoint to, const GuardBox& g, ColumnReducer& reducer)
{
    const long long w = g.right - g.left;
    const long long h = g.bottom - g.top;
    const long long perimeter = 2 * (w + h);
    if (perimeter == 0) return;
    const std::array<PixelPoint, 4> corners{PixelPoint{g.right, g.top}, PixelPoint{g.right, g.bottom},
                                            PixelPoint{g.left, g.bottom}, PixelPoint{g.left, g.top}};
    const std::array<long long, 4> cornerPos{w, w + h, 2 * w + h, 0};
    const long long a = borderPosition(from, g);
    const long long b = borderPosition(to, g);
    const long long clockwise = ((b - a) % perimeter + perimeter) % perimeter;
    const bool forward = clockwise <= perimeter - clockwise;
    const long long distance = forward ? clockwise : perimeter - clockwise;
    // The corners passed, in order of their distance from `from`.
    std::array<std::pair<long long, std::size_t>, 4> passed{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const long long d = forward ? ((cornerPos[i] - a) % perimeter + perimeter) % perimeter
                                    : ((a - cornerPos[i]) % perimeter + perimeter) % perimeter;
        if (d > 0 && d < distance) passed[n++] = {d, i};
    }
    for (std::size_t i = 1; i < n; ++i)  // at most four: insertion sort
        for (std::size_t j = i; j > 0 && passed[j].first < passed[j - 1].first; --j)
            std::swap(passed[j], passed[j - 1]);
    for (std::size_t i = 0; i < n; ++i) reducer.add(corners[passed[i].second]);
}

// A polyline fed point by point at its exact positions: cuts every segment
// that leaves the guard box and hands the rest to the column reduction.
class LineCutter {
public:
    LineCutter(const GuardBox& g, std::vector<PixelPoint>& out) : g_(g), reducer_(out) {}

    void add(double qx, double qy)
    {
        if (isNaN(qx) || isNaN(qy)) return;
        const bool qInside = qx >= g_.left && qx <= g_.right && qy >= g_.top && qy <= g_.bottom;
        const PixelPoint qPixel = qInside ? PixelPoint{wholePixel(qx), wholePixel(qy)} : PixelPoint{};
        if (havePrev_ && prevInside_ && qInside) {
            // The usual case, a segment within the box, needs no cutting.
            emitPrevious();
            reducer_.add(qPixel);
            lastEmitted_ = qPixel;
        } else if (havePrev_) {
            double ax = px_, ay = py_, bx = qx, by = qy;
            if (clipSegment(ax, ay, bx, by, g_)) {
                const PixelPoint a = onGuard(ax, ay, g_);
                const PixelPoint b = onGuard(bx, by, g_);
                if (!emitted_) {
                    reducer_.add(a);
                    emitted_ = true;
                } else if (!(a == lastEmitted_)) {
                    // The line left the box and comes back here: both ends
                    // lie on its border.
                    routeAlongBorder(lastEmitted_, a, g_, reducer_);
                    reducer_.add(a);
                }
                reducer_.add(b);
                lastEmitted_ = b;
            }
        }
        px_ = qx;
        py_ = qy;
        prevPixel_ = qPixel;
        prevInside_ = qInside;
        havePrev_ = true;
    }

    // Whether the next segment starts inside the box.
    [[nodiscard]] bool fromInside() const noexcept { return havePrev_ && prevInside_; }

    // The next points, all inside the box and in one column, when the
    // point before them is inside too (`fromInside`): the first and last
    // of them and the extremes of their rows, with the last one's exact
    // position. The same as adding each of them, which would find every
    // segment inside the box.
    void addInsideStretch(PixelPoint first, int minY, int maxY, PixelPoint last, double lastX, double lastY)
    {
        emitPrevious();
        reducer_.addStretch(first, minY, maxY, last);
        lastEmitted_ = last;
        px_ = lastX;
        py_ = lastY;
        prevPixel_ = last;
    }

    // Whether the rows from `top` down to `bottom` lie inside the box.
    [[nodiscard]] bool rowsInside(double top, double bottom) const noexcept
    {
        return top >= g_.top && bottom <= g_.bottom;
    }

    void finish() { reducer_.flush(); }

private:
    void emitPrevious()
    {
        if (emitted_) return;
        reducer_.add(prevPixel_);
        emitted_ = true;
    }

    GuardBox g_;
    ColumnReducer reducer_;
    bool havePrev_ = false;
    bool prevInside_ = false;
    bool emitted_ = false;
    double px_ = 0, py_ = 0;
    PixelPoint prevPixel_;
    PixelPoint lastEmitted_;
};

}  // namespace

void reducePolyline(std::span<const ChartPoint> points, const AxisMapping& x, const AxisMapping& y, PixelRect clip,
                    std::vector<PixelPoint>& out, PointOrder order)
{
    out.clear();
    const GuardBox g{clip.left - kLineGuard, clip.top - kLineGuard, clip.right() - 1 + kLineGuard,
                     clip.bottom() - 1 + kLineGuard};
    LineCutter line(g, out);
    const auto addPoint = [&](const ChartPoint& p) { line.add(x.position(p.x), y.position(p.y)); };

    std::size_t i = 0;
    if (searchable(order, x, y)) {
        // A point whose column lies strictly between the box's sides lies
        // inside the box across. A stretch of such points in one column
        // whose least and greatest y map inside the box lies wholly inside
        // it (the mapping is monotonic), and if the line comes into the
        // stretch from inside, none of its segments needs cutting: its
        // first, last and extreme rows are all the reduction keeps. Every
        // other point goes through the cutter one by one.
        const int innerLeft = g.left + 1;
        const int innerRight = g.right - 1;
        for (const std::size_t start = firstFromColumn(points, x, innerLeft); i < start; ++i) addPoint(points[i]);
        std::size_t expected = 1;
        while (i < points.size()) {
            const int column = x.pixel(points[i].x);
            if (column > innerRight) break;
            const std::size_t end = endOfColumn(points, x, i, column, expected);
            expected = end - i;
            if (!line.fromInside()) {
                addPoint(points[i]);
                if (++i == end) continue;
            }
            const ValueRange v = yRange(points.data() + i, end - i);
            const double a = y.position(v.least);
            const double b = y.position(v.greatest);
            if (line.fromInside() && line.rowsInside(std::min(a, b), std::max(a, b))) {
                const ChartPoint& last = points[end - 1];
                const double lastY = y.position(last.y);
                const int rowA = wholePixel(a);
                const int rowB = wholePixel(b);
                line.addInsideStretch(PixelPoint{column, wholePixel(y.position(points[i].y))}, std::min(rowA, rowB),
                                      std::max(rowA, rowB), PixelPoint{column, wholePixel(lastY)}, x.position(last.x),
                                      lastY);
                i = end;
            } else {
                for (; i < end; ++i) addPoint(points[i]);
            }
        }
    }
    for (; i < points.size(); ++i) addPoint(points[i]);
    line.finish();
}

}  // namespace tarvinel
