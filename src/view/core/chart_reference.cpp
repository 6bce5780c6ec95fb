// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/chart_reference.hpp"

#include "view/core/diagram_look.hpp"

namespace tarvinel {

ChartReference chartReference(const KeptRun& kept) noexcept { return {kept.depths, kept.depthsAscending}; }

void layoutReference(const ChartFrame& frame, const ChartReference& reference, const TextMetrics& metrics,
                     ReferenceGeometry& out)
{
    using namespace chart_look;
    reducePolyline(reference.depths, frame.x, frame.y, frame.clip, out.line,
                   reference.ascending ? PointOrder::Ascending : PointOrder::Any);

    const int h = metrics.textHeight();
    const int x = frame.legend.empty() ? frame.legendBox.left + kLegendPadding
                                       : frame.legend.back().text.right() + kLegendEntryGap;
    const int y = kLegendTop + kLegendPadding;
    out.symbol = PixelRect{x, y, kLegendSymbolWidth, h};
    out.text = PixelRect{out.symbol.right() + kLegendSymbolGap, y, metrics.textWidth(diagram_look::kReferenceTitle), h};
    out.legendBox = frame.legendBox;
    out.legendBox.width = out.text.right() + kLegendPadding - frame.legendBox.left;
}

}  // namespace tarvinel
