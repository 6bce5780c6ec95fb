// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson file on disk: read whole and checked (lesson_format.hpp), and
// written whole or not at all. The lesson applied to a session
// (lesson_apply.hpp) and a kept run replayed (kept_run_replay.hpp) come with
// it, for the window and the batch driver that open and save lessons.
#pragma once

#include <string>

#include "model/lesson/kept_run_replay.hpp"
#include "model/lesson/lesson_apply.hpp"
#include "model/lesson/lesson_format.hpp"

namespace tarvinel {

// Reads the file at `path`.
[[nodiscard]] LessonDocument readLessonFile(const std::string& path);
// Writes the file at `path` whole or not at all: into a temporary file
// beside it, then renamed over it; what stood there before stays when
// anything fails.
void writeLessonFile(const std::string& path, const LessonDocument& document);

}  // namespace tarvinel
