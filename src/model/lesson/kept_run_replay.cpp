// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/kept_run_replay.hpp"

#include <exception>

#include "model/lesson/lesson_apply.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

std::optional<KeptRun> keptRunOf(const LessonValues& values)
{
    HeadlessSession run;
    try {
        run.session.FormCreate();
        applyLesson(run.session, run.form, values);
        run.session.Button1Click();
        constexpr int kMaxPeriods = 1'000'000;
        for (int i = 0; i < kMaxPeriods && run.form.timerEnabled(); ++i) run.session.Timer1Timer();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (run.form.timerEnabled()) return std::nullopt;
    run.session.keep();
    if (run.evaluation.kept() == nullptr) return std::nullopt;
    return *run.evaluation.kept();
}

}  // namespace tarvinel
