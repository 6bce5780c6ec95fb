// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation panel's layout as numbers: the figures that judge the
// irrigation, in two blocks of five rows side by side, each row a label and
// two values right-aligned in their columns -- the current run's ("atual")
// and a kept run's ("fixada"). Above them a title with the state of the
// figures, "parcial" while the run goes on and "final" once it has ended,
// and what is kept, if anything.
//
// The kept run's column is laid out whether or not a run is kept, so that
// nothing moves when one is kept or cleared. The label columns take what
// the value columns leave; a label too long for its column is shortened by
// the painter. Pixel coordinates as in chart_layout.hpp: whole pixels in the
// panel's own picture, (0, 0) at its top-left corner.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/lesson/event_animation.hpp"
#include "view/core/chart_layout.hpp"

namespace tarvinel {

namespace panel_look {

inline constexpr int kPadding = 6;     // from the border to the texts
inline constexpr int kTopPadding = 4;  // from the top border to the title row
inline constexpr int kRowGap = 4;      // between two rows of text
inline constexpr int kColumnGap = 8;   // between a label and a value, and between the values
inline constexpr int kBlockGap = 17;   // between the two blocks, a divider in its middle
inline constexpr int kMinValueWidth = 46;
inline constexpr int kMaxValueWidth = 72;  // a wider value (an exponent) overflows to the left

inline constexpr Rgb kText{0, 0, 0};
inline constexpr Rgb kKeptText{90, 90, 90};  // the kept run's column: the grey of its overlay, darker to read
inline constexpr Rgb kPartial{205, 80, 0};   // "parcial": the recession's orange-brown
inline constexpr Rgb kFinal{0, 128, 0};      // "final": the required depth's green
inline constexpr Rgb kDivider{192, 192, 192};

inline constexpr std::string_view kTitle = "Avaliação da irrigação:";
inline constexpr std::string_view kCurrentHeader = "atual";
inline constexpr std::string_view kKeptHeader = "fixada";
// Where the kept run is named, while none is: what the empty column is for.
inline constexpr std::string_view kNothingKept = "nenhuma irrigação fixada para comparar";

}  // namespace panel_look

// The kept run's column and what the panel says of it.
struct KeptFigures {
    FigureValues values{};
    bool final = false;
    std::string_view mode;  // "Sulco" or "Faixa"
    double clock = 0;       // min, when it was kept
    // Its phase times, min: the inflow cut-off, the depletion, the end of
    // the recession.
    double Ti = 0;
    double Td = 0;
    double Tr = 0;
};

// What the panel shows.
struct EvaluationPanelContent {
    FigureValues current{};  // empty where a figure is undefined
    bool final = false;
    // False before the run's first tick: the current column and the state
    // of the figures are blank, for there is no run to judge yet.
    bool hasRun = true;
    std::optional<KeptFigures> kept;
};

// What is said of a kept run: "fixada: Sulco, 54 min, final" (the clock in
// whole minutes, as the time box shows it).
[[nodiscard]] std::string keptCaption(const KeptFigures& kept);
// The kept run's phase times in minutes, to a tenth with `format`'s decimal
// separator: "Ti 29,0 · Td 39,0 · Tr 55,9" (the caption after them names
// the unit); a time that is not finite is an em dash.
[[nodiscard]] std::string keptTimes(const KeptFigures& kept, const NumberFormat& format);

struct PanelText {
    PixelRect box;  // the text's top-left corner and its measured size
    std::string text;
};

struct PanelRow {
    Figure figure = Figure::MeanDepth;
    PixelRect area;   // the whole row of its block, label to the kept column
    PixelRect label;  // the label's column in this row: the painter shortens a longer label to it
    PanelText current;
    PanelText kept;  // empty text when no run is kept
};

struct EvaluationPanelGeometry {
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    PanelText title;
    PanelText status;  // "parcial" or "final"
    bool final = false;
    PanelText keptCaption;                    // right-aligned on the title's row: the kept run, or kNothingKept
    PanelText keptTimes;                      // just before the caption: the kept run's Ti, Td, Tr
    std::array<PanelText, 2> currentHeaders;  // over each block's columns
    std::array<PanelText, 2> keptHeaders;     // empty texts when no run is kept
    std::array<PixelRect, 2> currentColumns;  // each block's value columns, header to last row
    std::array<PixelRect, 2> keptColumns;
    PixelRect divider;  // one pixel wide, between the blocks
    std::array<PanelRow, kFigureCount> rows;
    // The row under a point of the panel, for its tooltip.
    [[nodiscard]] std::optional<Figure> figureAt(int x, int y) const noexcept;
};

// Lays the panel out for a picture of `width` x `height`, the values written
// with `format`'s decimal separator. Reuses the strings of `out`.
void layoutEvaluationPanel(const EvaluationPanelContent& content, int width, int height, const TextMetrics& metrics,
                           const NumberFormat& format, EvaluationPanelGeometry& out);

// The kept run's figures, mode and clock, as the panel's second column and
// the report name them.
[[nodiscard]] KeptFigures keptFigures(const KeptRun& kept) noexcept;

// What the evaluation panel shows of the tracker: the last good tick's
// figures and, when a run is kept, its figures, mode and clock.
[[nodiscard]] EvaluationPanelContent panelContent(const EvaluationTracker& tracker);
// What the panel shows of the event computed from the inflow: its figures
// once the animation has reached its end, blank before (a computed event is
// judged whole, on its final infiltrated profile); beside them the run of
// the typed advance that `tracker` keeps for comparison, if any.
[[nodiscard]] EvaluationPanelContent eventPanelContent(const EventAnimation& animation,
                                                       const EvaluationTracker& tracker);

}  // namespace tarvinel
