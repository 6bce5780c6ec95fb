// SPDX-License-Identifier: GPL-3.0-or-later
// The one-page report of a lesson, A4 portrait, in Portuguese: a title and
// the date, the mode, the lesson's title and its note for the students
// (when it has them), the eight parameters as typed and the times as the
// boxes show them; the chart with the advance-recession diagram below it on
// the same columns, drawn by the window's painters at three quarters of the
// window's size; the evaluation panel with a kept run's column, and what
// was kept. Everything is vector graphics and text, so the page prints
// sharp and its text can be searched and copied.
#pragma once

#include <QFont>
#include <QString>

#include "export/lesson_picture.hpp"
#include "model/lesson/lesson_source.hpp"

class QPagedPaintDevice;

namespace tarvinel {

class LessonReport {
public:
    // The chart, the diagram and the panel are drawn at the sizes of their
    // places.
    explicit LessonReport(const PicturePlaces& places) : picture_(places) {}

    // Draws the page onto `device` (a QPdfWriter, or a printer), whose
    // page and resolution must be set; `date` as it is printed.
    void paint(QPagedPaintDevice& device, const LessonSource& source, const QFont& font, const QString& date);

private:
    LessonPicture picture_;
};

// The font the report draws the chart and the diagram in: the window's, at
// a size that prints at no less than 7 pt at the page's scale.
[[nodiscard]] QFont reportPictureFont(const QFont& font);

// The date and time now, as the report prints them: "13/12/2026 14:05".
[[nodiscard]] QString reportDate();

}  // namespace tarvinel
