// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/evaluation_panel_layout.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/text.hpp"
#include "view/core/chart_look.hpp"

namespace tarvinel {

using namespace panel_look;

namespace {

constexpr std::size_t kRowsPerBlock = kFigureCount / 2;
constexpr int kStatusGap = 4;  // from the title to its status

void measure(PanelText& t, int left, int top, int height, const TextMetrics& metrics)
{
    t.box = PixelRect{left, top, metrics.textWidth(t.text), height};
}

// A text with its right edge at `right`.
void measureRight(PanelText& t, int right, int top, int height, const TextMetrics& metrics)
{
    const int w = metrics.textWidth(t.text);
    t.box = PixelRect{right - w, top, w, height};
}

}  // namespace

std::string keptCaption(const KeptFigures& kept)
{
    std::string out = "fixada: ";
    out.append(kept.mode);
    // Whole minutes, halves away from zero; a clock beyond any run's is
    // not worth a number.
    if (std::isfinite(kept.clock) && std::fabs(kept.clock) < 1e9) {
        out += ", ";
        out += std::to_string(static_cast<long long>(std::floor(kept.clock + 0.5)));
        out += " min";
    }
    out += ", ";
    out.append(evaluationStatus(kept.final));
    return out;
}

std::string keptTimes(const KeptFigures& kept, const NumberFormat& format)
{
    std::string out;
    const std::array<std::pair<std::string_view, double>, 3> times{{{"Ti", kept.Ti}, {"Td", kept.Td}, {"Tr", kept.Tr}}};
    for (const auto& [name, time] : times) {
        if (!out.empty()) out += " \u00B7 ";
        out.append(name);
        out += ' ';
        // A time beyond any run's would run to dozens of digits.
        if (!std::isfinite(time) || std::fabs(time) >= 1e15) {
            out.append(kUndefinedFigure);
            continue;
        }
        std::array<char, 48> buffer{};  // holds any fixed text below 10^15
        const char* end =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), time, std::chars_format::fixed, 1).ptr;
        for (const char* c = buffer.data(); c != end; ++c) {
            if (*c == '.')
                appendUtf8(out, format.DecimalSeparator);
            else
                out.push_back(*c);
        }
    }
    return out;
}

std::optional<Figure> EvaluationPanelGeometry::figureAt(int x, int y) const noexcept
{
    for (const PanelRow& row : rows)
        if (row.area.contains(x, y)) return row.figure;
    return std::nullopt;
}

void layoutEvaluationPanel(const EvaluationPanelContent& content, int width, int height, const TextMetrics& metrics,
                           const NumberFormat& format, EvaluationPanelGeometry& g)
{
    g.width = width;
    g.height = height;
    const int h = std::max(metrics.textHeight(), chart_look::kTextHeight);
    // Seven rows of text (the title's, the headers', five of figures),
    // spread over the panel's height, at least kRowGap apart.
    const int pitch = std::max(h + kRowGap, (height - 2 * kTopPadding + kRowGap) / 7);
    g.lineHeight = h;

    // The title's row: the title, the state of the figures, and what is kept.
    const int titleTop = kTopPadding;
    g.title.text = kTitle;
    measure(g.title, kPadding, titleTop, h, metrics);
    g.final = content.final;
    if (content.hasRun)
        g.status.text = evaluationStatus(content.final);
    else
        g.status.text.clear();
    measure(g.status, g.title.box.right() + kStatusGap, titleTop, h, metrics);
    // The caption closes the row, where it stands whether or not a run is
    // kept; the kept run's times stand just before it.
    g.keptCaption.text = content.kept ? keptCaption(*content.kept) : std::string(kNothingKept);
    measureRight(g.keptCaption, width - kPadding, titleTop, h, metrics);
    if (content.kept)
        g.keptTimes.text = keptTimes(*content.kept, format);
    else
        g.keptTimes.text.clear();
    measureRight(g.keptTimes, g.keptCaption.box.left - kColumnGap, titleTop, h, metrics);

    // The values' texts first: the value columns are as wide as the widest.
    int valueWidth = kMinValueWidth;
    for (const std::string_view header : {kCurrentHeader, kKeptHeader})
        valueWidth = std::max(valueWidth, metrics.textWidth(header));
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        PanelRow& row = g.rows[i];
        row.figure = kFigures[i];
        const FigureUnit unit = figureUnit(row.figure);
        if (content.hasRun)
            formatFigure(content.current[i], unit, format, row.current.text);
        else
            row.current.text.clear();
        if (content.kept)
            formatFigure(content.kept->values[i], unit, format, row.kept.text);
        else
            row.kept.text.clear();
        valueWidth = std::max({valueWidth, metrics.textWidth(row.current.text), metrics.textWidth(row.kept.text)});
    }
    valueWidth = std::min(valueWidth, kMaxValueWidth);

    // Two blocks of five rows, side by side; in each the label's column
    // takes what the two value columns leave.
    const int headerTop = titleTop + pitch;
    const int firstRowTop = headerTop + pitch;
    const int rowsBottom = firstRowTop + static_cast<int>(kRowsPerBlock - 1) * pitch + h;
    const int blockWidth = std::max((width - 2 * kPadding - kBlockGap) / 2, 0);
    const int labelWidth = std::max(blockWidth - 2 * (kColumnGap + valueWidth), 0);
    for (std::size_t b = 0; b < 2; ++b) {
        const int left = kPadding + static_cast<int>(b) * (blockWidth + kBlockGap);
        const PixelRect current{left + labelWidth + kColumnGap, headerTop, valueWidth, rowsBottom - headerTop};
        const PixelRect kept{current.right() + kColumnGap, headerTop, valueWidth, rowsBottom - headerTop};
        g.currentColumns[b] = current;
        g.keptColumns[b] = kept;
        g.currentHeaders[b].text = kCurrentHeader;
        measureRight(g.currentHeaders[b], current.right(), headerTop, h, metrics);
        if (content.kept)
            g.keptHeaders[b].text = kKeptHeader;
        else
            g.keptHeaders[b].text.clear();
        measureRight(g.keptHeaders[b], kept.right(), headerTop, h, metrics);
        for (std::size_t r = 0; r < kRowsPerBlock; ++r) {
            PanelRow& row = g.rows[b * kRowsPerBlock + r];
            const int top = firstRowTop + static_cast<int>(r) * pitch;
            row.area = PixelRect{left, top - kRowGap / 2, kept.right() - left, pitch};
            row.label = PixelRect{left, top, labelWidth, h};
            measureRight(row.current, current.right(), top, h, metrics);
            measureRight(row.kept, kept.right(), top, h, metrics);
        }
    }
    g.divider = PixelRect{kPadding + blockWidth + kBlockGap / 2, headerTop, 1, rowsBottom - headerTop};
}

KeptFigures keptFigures(const KeptRun& kept) noexcept
{
    return {kept.figures.values(), kept.figures.final, modeCaption(kept.mode), kept.Clock,
            kept.fronts.Ti,        kept.fronts.Td,     kept.fronts.Tr};
}

EvaluationPanelContent panelContent(const EvaluationTracker& tracker)
{
    EvaluationPanelContent content;
    const ProfileFigures& figures = tracker.figures();
    content.current = figures.values();
    content.final = figures.final;
    content.hasRun = tracker.canKeep();
    if (const KeptRun* kept = tracker.kept()) content.kept = keptFigures(*kept);
    return content;
}

EvaluationPanelContent eventPanelContent(const EventAnimation& animation, const EvaluationTracker& tracker)
{
    EvaluationPanelContent content;
    if (const KeptRun* kept = tracker.kept()) content.kept = keptFigures(*kept);
    const EventRun* run = animation.run();
    content.hasRun = run != nullptr && run->ok && animation.ended();
    if (content.hasRun) {
        content.current = run->evaluation.values();
        content.final = true;
    }
    return content;
}

}  // namespace tarvinel
