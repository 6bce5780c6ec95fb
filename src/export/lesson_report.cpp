// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/lesson_report.hpp"

#include <QDateTime>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "view/core/lesson_text.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

// The page is laid out in the window's pixels, 96 to the inch: an A4 page
// is about 794 x 1123 of them, of which the margins leave the width below.
constexpr double kPixelsPerInch = 96;
constexpr int kMargin = 48;  // half an inch
constexpr double kPictureScale = 0.75;
constexpr int kLine = 16;
constexpr int kSmallLine = 14;  // the definitions of the figures
constexpr int kNoteLine = 12;   // the lesson's note
// The chart's and the diagram's texts are drawn at kPictureScale: a font
// of this many pixels stands at 13 x 0.75 = 9.75 pixels on the page, 7.3 pt,
// readable on paper (the window's 11 would be 6.2 pt).
constexpr int kPictureFontPixels = 13;
static_assert(kPictureFontPixels * kPictureScale * 72 / kPixelsPerInch >= 7.0);

}  // namespace

QString reportDate() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

void LessonReport::paint(QPagedPaintDevice& device, const LessonSource& source, const QFont& font, const QString& date)
{
    QPainter painter(&device);
    // From here on one unit is one pixel of the window.
    const double toDevice = device.logicalDpiX() / kPixelsPerInch;
    painter.scale(toDevice, toDevice);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int width = static_cast<int>(device.width() / toDevice) - 2 * kMargin;

    int y = kMargin;
    const auto text = [&](const std::string& line, const QFont& f) {
        painter.setFont(f);
        painter.drawText(QRect(kMargin, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter, toQString(line));
        y += kLine;
    };
    QFont title = font;
    title.setPixelSize(20);
    title.setBold(true);
    QFont heading = font;
    heading.setPixelSize(13);
    heading.setBold(true);
    QFont body = font;
    body.setPixelSize(12);
    QFont small = font;
    small.setPixelSize(11);
    QFont noteFont = font;
    noteFont.setPixelSize(10);  // 7.5 pt on paper
    const QFont pictureFont = reportPictureFont(font);

    painter.setFont(title);
    painter.drawText(QRect(kMargin, y, width, 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tarvinel \u2014 relatório da simulação"));
    y += 32;
    // The date and the mode on one line, the lesson's title at its right
    // end, and the lesson's note for the students wrapped below: the page
    // keeps room for them.
    const std::string dateAndMode = "Data: " + date.toStdString() +
                                    "      Modo: " + std::string(modeCaption(source.state.IrrigationMode)) + ", " +
                                    std::string(advanceWay(source.computedAdvance));
    if (!source.title.empty()) {
        painter.setFont(heading);
        const QString lessonTitle =
            painter.fontMetrics().elidedText(toQString("Aula: " + source.title), Qt::ElideRight, width * 3 / 5);
        painter.drawText(QRect(kMargin, y, width, kLine), Qt::AlignRight | Qt::AlignVCenter, lessonTitle);
    }
    text(dateAndMode, body);
    if (!source.note.empty()) {
        painter.setFont(noteFont);
        const QRect room(kMargin, y, width, 6 * kNoteLine);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRect used = painter.boundingRect(room, flags, toQString(source.note));
        painter.drawText(room, flags, toQString(source.note));
        y += std::min(used.height(), room.height()) + kLine / 4;
    } else {
        y += kLine / 2;
    }

    // The parameters in two columns, the times in a third.
    text("Parâmetros e tempos", heading);
    const int top = y;
    const int column = width / 3;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        const ParameterSpec& parameter = kParameters[i];
        const int x = kMargin + (i < 4 ? 0 : column);
        const int row = top + static_cast<int>(i % 4) * kLine;
        painter.setFont(body);
        painter.drawText(QRect(x, row, column - 8, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         toQString(parameterLine(parameter, source.form.text(*parameter.box))));
    }
    int row = top;
    for (const std::string& line : timeLines(source.form)) {
        painter.drawText(QRect(kMargin + 2 * column, row, width - 2 * column, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         toQString(line));
        row += kLine;
    }
    y = top + 4 * kLine + kLine / 2;

    // The chart and the diagram below it, on the same columns.
    const PicturePlaces& places = picture_.places();
    text("Gráfico e diagrama de avanço e recessão", heading);
    painter.save();
    painter.translate(kMargin, y);
    painter.scale(kPictureScale, kPictureScale);
    painter.setFont(pictureFont);
    painter.setClipRect(QRect(QPoint(0, 0), places.chart.size()));
    picture_.paintChart(painter, source);
    painter.translate(0, places.diagram.top() - places.chart.top());
    painter.setClipRect(QRect(QPoint(0, 0), places.diagram.size()));
    picture_.paintDiagram(painter, source);
    painter.restore();
    y += static_cast<int>((places.diagram.bottom() + 1 - places.chart.top()) * kPictureScale) + kLine;

    // The figures, with a kept run's column, under the panel's own title.
    painter.save();
    painter.translate(kMargin, y);
    painter.setFont(font);
    painter.setClipRect(QRect(QPoint(0, 0), places.panel.size()));
    picture_.paintPanel(painter, source);
    painter.restore();
    y += places.panel.height() + kLine / 2;
    for (const std::string& line : keptRunLines(source.evaluation)) text(line, body);
    // Where the water went, when an inflow is given.
    const EventRun* event = source.event != nullptr ? source.event->run() : nullptr;
    const std::vector<std::string> water =
        event != nullptr && event->ok ? eventBalanceReportLines(*event) : balanceReportLines(source.evaluation);
    if (!water.empty()) {
        y += kLine / 2;
        text("Vazão e balanço hídrico", heading);
        for (const std::string& line : water) text(line, body);
    }

    // What the figures mean, one line each, down the rest of the page; on a
    // page of their own when a full page (a kept run, the water balance and
    // the lesson's note) leaves them no room above the bottom margin.
    y += kLine / 2;
    const int pageHeight = static_cast<int>(device.height() / toDevice);
    const int definitionsHeight = kLine + static_cast<int>(figureDefinitionLines().size()) * kSmallLine;
    if (y + definitionsHeight > pageHeight - kMargin && device.newPage()) y = kMargin;
    text("Como se forma cada número da avaliação (Z: lâmina infiltrada em cada estação)", heading);
    painter.setFont(small);
    for (const std::string& line : figureDefinitionLines()) {
        painter.drawText(QRect(kMargin, y, width, kSmallLine), Qt::AlignLeft | Qt::AlignVCenter, toQString(line));
        y += kSmallLine;
    }
}

QFont reportPictureFont(const QFont& font)
{
    QFont larger = font;
    larger.setPixelSize(kPictureFontPixels);
    return larger;
}

}  // namespace tarvinel
