// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/balance_bar.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>
#include <vector>

#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "view/core/balance_text.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

constexpr int kLabelWidth = 48;  // "atual", "fixada"
constexpr int kBarHeight = 20;
constexpr int kGap = 6;

}  // namespace

BalanceBarWidget::BalanceBarWidget(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Para onde foi a água"));
    setMinimumSize(sizeHint());
}

void BalanceBarWidget::setBalances(const std::optional<WaterBalance>& current, const std::optional<WaterBalance>& kept)
{
    if (current == current_ && kept == kept_) return;
    current_ = current;
    kept_ = kept;
    update();
}

QRect BalanceBarWidget::barRect(int bar) const
{
    return QRect(kLabelWidth, 2 + bar * (kBarHeight + kGap), width() - kLabelWidth - 2, kBarHeight);
}

void BalanceBarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const NumberFormat& format = numberFormat();
    const auto drawBar = [&](int bar, const char* label, const std::optional<WaterBalance>& balance) {
        const QRect area = barRect(bar);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, area.top(), kLabelWidth - 4, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(label));
        const auto shares = balance ? balanceShares(*balance) : std::nullopt;
        if (!shares) {
            p.setPen(QColor(160, 160, 160));
            p.drawRect(area.adjusted(0, 0, -1, -1));
            p.drawText(area, Qt::AlignCenter, toQString(kUndefinedFigure));
            return;
        }
        // Each part from where the last ended; the last reaches the end, so
        // the roundings leave no gap.
        double start = 0;
        for (std::size_t i = 0; i < kBalanceParts.size(); ++i) {
            const double end = i + 1 == kBalanceParts.size() ? 1.0 : start + (*shares)[i];
            const int left = area.left() + static_cast<int>(std::lround(start * area.width()));
            const int right = area.left() + static_cast<int>(std::lround(std::min(end, 1.0) * area.width()));
            const QRect part(left, area.top(), right - left, area.height());
            p.fillRect(part, toQColor(balancePartColour(kBalanceParts[i], balance->final)));
            const QString text = toQString(formatFigure((*shares)[i], FigureUnit::Fraction, format));
            if (p.fontMetrics().horizontalAdvance(text) + 4 < part.width()) {
                p.setPen(kBalanceParts[i] == BalancePart::NotInfiltrated && !balance->final ? Qt::black : Qt::white);
                p.drawText(part, Qt::AlignCenter, text);
            }
            start = end;
        }
    };
    drawBar(0, "atual", current_);
    if (kept_) drawBar(1, "fixada", kept_);

    // The legend, below the bars: the parts drawn, the runoff of a run that
    // ended and the water still on the surface of one that goes on.
    const bool anyFinal = (current_ && current_->final) || (kept_ && kept_->final);
    const bool anyGoingOn = (current_ && !current_->final) || (kept_ && !kept_->final);
    std::vector<std::pair<BalancePart, bool>> entries{{BalancePart::Stored, true},
                                                      {BalancePart::DeepPercolation, true}};
    if (anyFinal) entries.emplace_back(BalancePart::NotInfiltrated, true);
    if (anyGoingOn || !anyFinal) entries.emplace_back(BalancePart::NotInfiltrated, false);
    int x = kLabelWidth;
    const int top = barRect(1).bottom() + kGap;
    for (const auto& [part, final] : entries) {
        p.fillRect(QRect(x, top + 3, 10, 10), toQColor(balancePartColour(part, final)));
        const QString name = toQString(balancePartName(part, final));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x + 14, top, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += 14 + p.fontMetrics().horizontalAdvance(name) + 12;
    }
}

}  // namespace tarvinel
