// SPDX-License-Identifier: GPL-3.0-or-later
// A kept run replayed: a lesson file keeps the run kept for comparison by
// its mode and parameters alone, and opening the file runs it again, on a
// session of its own, to the end of its recession.
#pragma once

#include <optional>

#include "model/judging/kept_run.hpp"
#include "model/lesson/lesson_format.hpp"

namespace tarvinel {

// The run of `values` from NOVA SIMULAÇÃO to the end of its recession, on a
// session of its own, as FIXAR PARA COMPARAR would keep it at its end; its
// texts are written in the number format in force. Nothing when a tick of
// it fails or it does not end within a million periods.
[[nodiscard]] std::optional<KeptRun> keptRunOf(const LessonValues& values);

}  // namespace tarvinel
