// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's results as JSON lines: what `show`, `fit` and the
// errors and notices print, and the writers of the water balance and the
// evaluation that `simulate` prints with the same keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/json_writer.hpp"
#include "model/field/field_fits.hpp"
#include "model/judging/evaluation.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/judging/kept_shelf.hpp"
#include "model/judging/water_balance.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/run/chart.hpp"
#include "model/run/headless_form.hpp"
#include "model/water/volume_balance.hpp"

namespace tarvinel {

// `key`: the number, or null.
void optionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value);
// `show`'s waterBalance: the volumes in m3, the ratios as fractions, the
// balancing inflow in L/s, null where undefined; "stale" and the "reason"
// that `stale` leads (why the balance is not that of the inputs as they
// stand), or null for no balance at all.
void writeBalance(JsonWriter& json, const std::optional<WaterBalance>& balance,
                  const std::optional<std::string>& stale);
// `show`'s evaluation: "final", the "Clock" of the profile judged, then
// every figure by its key, in the panel's order, null where undefined.
void writeEvaluation(JsonWriter& json, const ProfileFigures& figures, std::optional<double> clock);

// {"fit":{"kind":"kostiakov","k":…,"a":…,"r2":…,"points":…,"VIB":…}} and
// the like, without a line end: the fits as `fit` prints them (VIB in mm/h,
// null where the readings do not reach it; rmse in mm; leftOut the readings
// left out of the logarithms).
[[nodiscard]] std::string fitLine(const KostiakovFit& fit, const Fitted<BasicRate>& vib);
[[nodiscard]] std::string fitLine(const KostiakovLewisFit& fit);
[[nodiscard]] std::string fitLine(const AdvanceFit& fit);
[[nodiscard]] std::string fitLine(const TwoPointFit& fit);
// The kind of the error line of a lesson file that cannot be read or written.
inline constexpr std::string_view kLessonFileErrorKind = "ELessonFile";

// {"notice":{"message":MESSAGE}}, without a line end: what the lesson file's
// reader reports without refusing the file (a key it does not know).
[[nodiscard]] std::string noticeLine(std::string_view message);

// {"error":{"kind":KIND,"message":MESSAGE}}, without a line end.
[[nodiscard]] std::string errorLine(std::string_view kind, std::string_view message);

// {"repeated":{"kind":KIND,"message":MESSAGE,"ticks":N}}, without a line
// end: the error printed before ended N consecutive ticks in all.
[[nodiscard]] std::string repeatedLine(std::string_view kind, std::string_view message, std::uint64_t ticks);

// What `show` prints, without a line end: the output boxes, whether Timer1
// runs, the checked mode button (null before start-up checked one), every
// field of SimState, the points of Series1 to Series4, the axis ends; the
// texts of the six inflow inputs ("inflow", by their ids); the water balance of the last good tick ("waterBalance": volumes in m3,
// ratios as fractions, the balancing inflow in L/s, null where undefined)
// and the advance predicted from the inflow inputs ("predictedAdvance": p,
// r, the advance times in min, the head's depth in m and area in m2, or only
// a "reason"), both null while no inflow is given; and last the evaluation:
// "final", the "Clock" of the profile it judged (null before the run's
// first tick), then every figure by its key, in the panel's order,
// fractions as fractions and null where a figure is undefined. With
// `kept`, the runs kept side by side come just before the evaluation, as
// "kept" (batch/kept_command.hpp).
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form,
                                   const EvaluationTracker& evaluation,
                                   const std::optional<AdvancePrediction>& prediction, const KeptShelf* kept = nullptr);
// The same without the evaluation.
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form);

}  // namespace tarvinel
