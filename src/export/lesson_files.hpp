// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson written to a file: the picture as PNG or SVG, the report as PDF,
// the depth profile as CSV (profile_table.hpp). Every file is written to a
// temporary file beside it and renamed over it only when it is complete, so
// a file is written whole or not at all: a failure (no permission, a full
// disk, a folder gone) leaves what was there before and no partial file,
// and raises ExportError with the file's name and the reason.
#pragma once

#include <QFont>
#include <string>

#include "export/lesson_picture.hpp"
#include "export/lesson_report.hpp"
#include "model/lesson/lesson_source.hpp"

namespace tarvinel {

class LessonFiles final : public LessonWriter {
public:
    // Every text is drawn in `font`, the window's, and every piece of a
    // picture at the size of its place in `places`; the CSV's numbers and
    // the pictures' labels are written with the process-wide number format.
    LessonFiles(QFont font, const PicturePlaces& places) : font_(std::move(font)), picture_(places), report_(places) {}

    void write(const LessonSource& source, const std::string& path, ExportFormat format) override;

private:
    QFont font_;
    LessonPicture picture_;
    LessonReport report_;
};

}  // namespace tarvinel
