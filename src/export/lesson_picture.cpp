// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/lesson_picture.hpp"

#include <QColor>
#include <QPainter>
#include <QString>
#include <string>

#include "model/lesson/event_animation.hpp"
#include "view/core/lesson_text.hpp"

namespace tarvinel {

namespace {

// The window's face, behind the pieces.
constexpr QColor kFace{240, 240, 240};

// Whether `source` shows a computed event rather than the typed run.
bool showsEvent(const LessonSource& source)
{
    return source.event != nullptr && source.event->run() != nullptr && source.event->run()->ok;
}

}  // namespace

void LessonPicture::paintChart(QPainter& painter, const LessonSource& source)
{
    const KeptRun* kept = source.evaluation.kept();
    const std::optional<ChartReference> reference =
        kept != nullptr ? std::optional(chartReference(*kept)) : std::nullopt;
    chart_.setIrrigation(source.state.IrrigationMode);
    chart_.setComputedAdvance(source.computedAdvance);
    chart_.paint(painter, source.chart, places_.chart.size(), reference ? &*reference : nullptr, source.shelf);
}

void LessonPicture::paintDiagram(QPainter& painter, const LessonSource& source)
{
    // On the columns of the chart as just painted, as in the window.
    DiagramInput input = source.evaluation.diagram();
    if (showsEvent(source)) {
        // The event's fronts, beside the typed advance's run kept, if any.
        std::optional<IrrigationFronts> kept = std::move(input.kept);
        input = eventDiagram(*source.event);
        input.kept = std::move(kept);
    }
    diagram_.paint(painter, input, chart_.layout().frame(), places_.diagram.size(), source.shelf);
}

void LessonPicture::paintPanel(QPainter& painter, const LessonSource& source)
{
    panel_.paint(
        painter,
        showsEvent(source) ? eventPanelContent(*source.event, source.evaluation) : panelContent(source.evaluation),
        places_.panel.size());
}

void LessonPicture::paint(QPainter& painter, const LessonSource& source, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    painter.fillRect(QRect(QPoint(0, 0), size()), kFace);

    // Each piece is drawn as its widget draws itself: clipped to its place,
    // with the painter's state of a fresh paint.
    const auto piece = [&](const QRect& place, auto draw) {
        painter.save();
        painter.translate(inPicture(place));
        painter.setClipRect(QRect(QPoint(0, 0), place.size()));
        draw();
        painter.restore();
    };
    piece(places_.chart, [&] { paintChart(painter, source); });
    piece(places_.diagram, [&] { paintDiagram(painter, source); });
    piece(places_.panel, [&] { paintPanel(painter, source); });

    // The caption, in the corner left of the panel and above the chart.
    painter.setPen(Qt::black);
    const std::vector<std::string> caption = pictureCaption(source);
    // Seven lines at 16 pixels; the inflow's three more fit at 13, a line
    // of text, above the chart.
    const int lineHeight = caption.size() > 7 ? 13 : 16;
    int y = 4;
    for (const std::string& line : caption) {
        painter.drawText(QRect(6, y, inPicture(places_.panel).x() - 12, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(line));
        y += lineHeight;
    }
    painter.restore();
}

QImage LessonPicture::image(const LessonSource& source, const QFont& font)
{
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(kFace);
    QPainter painter(&picture);
    paint(painter, source, font);
    return picture;
}

}  // namespace tarvinel
