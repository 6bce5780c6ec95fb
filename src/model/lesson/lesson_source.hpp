// SPDX-License-Identifier: GPL-3.0-or-later
// What an export of a lesson shows: the simulation as the window shows it
// at one moment -- the state, the chart, the boxes' texts and the
// evaluation beside them, the lesson's title and note -- and the writer that turns it into a file. The
// window and the batch driver hand the same source to the same writer, so a
// picture saved from either is the same picture. An export reads and never
// changes anything of the simulation.
#pragma once

#include <string>

#include "model/run/chart.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "core/export_format.hpp"
#include "model/parameters/form_port.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

class EventAnimation;

struct LessonSource {
    const SimState& state;
    const Chart& chart;
    const FormPort& form;
    const EvaluationTracker& evaluation;
    // The lesson's own words, as the report prints them: its title and its
    // note for the students; empty when the lesson has none.
    std::string title{};
    std::string note{};
    // Whether the advance is computed from the inflow (the zero-inertia
    // engine's event) rather than typed as p and r: the caption and the
    // report say which.
    bool computedAdvance = false;
    // The computed event animated now, whose snapshot the chart holds: the
    // diagram, the panel and the water balance are then the event's. None
    // for the typed advance's run.
    const EventAnimation* event = nullptr;
};

class LessonWriter {
public:
    LessonWriter() = default;
    LessonWriter(const LessonWriter&) = delete;
    LessonWriter& operator=(const LessonWriter&) = delete;
    virtual ~LessonWriter() = default;

    // Writes `source` into the file `path` in `format`, whole or not at all;
    // raises ExportError, naming the file and the reason, when it cannot.
    virtual void write(const LessonSource& source, const std::string& path, ExportFormat format) = 0;
};

}  // namespace tarvinel
