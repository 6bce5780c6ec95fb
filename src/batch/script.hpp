// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson script of the batch driver: one command a line, read whole
// before anything runs, so that a mistake on line 40 is found before the
// first 39 lines have printed anything.
//
//   set NAME TEXT   TEXT into the edit box of the parameter NAME
//                   (k a TIE p r L IRN v), or of the inflow input NAME
//                   (Q0 spacing S0 manning bottomWidth sideSlope), or of
//                   the management input NAME (engine cutoff cutbackAt
//                   cutbackRatio surgeOn surgeOff tailEnd intakeWidth); TEXT is
//                   everything after the one space that follows NAME,
//                   spaces included, and may be empty
//   predict-advance the window's button that writes the p and r predicted by
//                   the volume balance into their boxes
//   click CAPTION   INICIAR, PARAR, NOVA SIMULAÇÃO, Sulco, Faixa,
//                   FIXAR PARA COMPARAR or LIMPAR COMPARAÇÃO
//   wait N          N periods of Timer1, each a tick while the timer is on
//   show            the window's state as one JSON line
//   save FILE       the window as it stands into FILE: a picture (.png,
//                   .svg), the report (.pdf) or the depth profile (.csv), by
//                   the extension in any case; FILE is everything after the
//                   one space that follows "save"
//   record DIR      from now on, a PNG of the window after every tick that
//                   runs, DIR/frame-00001.png, DIR/frame-00002.png, ...;
//                   DIR is created if need be
//   record off      no more frames (a folder named "off" is "./off")
//   fit infiltration FILE [apply kostiakov|apply kostiakov-lewis]
//                   the Kostiakov and Kostiakov-Lewis fits of the readings of
//                   FILE (time min, depth mm), one JSON line each; with apply,
//                   the chosen fit's values go into the boxes
//   fit advance FILE [apply]
//                   the advance fit of FILE (distance m, time min)
//   fit two-point T_HALF T_END [Q0=N] [w=N] [A0=N] [TIE=N|Qout=N] [apply]
//                   the two-point method from the advance times to L/2 and L
//                   (L as its box holds it), the inflow Q0 (L/s), the spacing
//                   w (m), the flow area at the head A0 (m²) and TIE (mm/min,
//                   0 when not given), or instead of TIE the steady outflow
//                   Qout (L/s) whose difference from Q0 over w·L gives it;
//                   numbers with a point or a comma
//   fit hydraulic advance=FILE [runoff=VOLUME | outflow=FILE] [fit=k,a | k,a,TIE | k,a,n] [apply]
//                   k and a (and TIE or n) for which the zero-inertia engine,
//                   run with the lesson's inputs, advances as FILE (distance
//                   m, time min) says (batch/hydraulic_fit_command.hpp)
//   save FILE.tarvinel  the lesson the boxes hold into a lesson file
//   open FILE       a lesson file, as the window's Abrir opens it: PARAR,
//                   every parameter typed in, its mode, NOVA SIMULAÇÃO
//   simulate        the lesson's event computed by the zero-inertia engine
//                   from the boxes, the inflow and the management inputs,
//                   as one JSON line (batch/event_command.hpp)
//   operations-map [Q0=FROM:TO:STEP] [cutoff=FROM:TO:STEP]
//                   the lesson's event over a grid of inflows (L/s) by
//                   cut-offs (min), as one JSON line
//                   (batch/operations_map_command.hpp)
//   keep NAME       keeps the current run (the last tick that ran through or
//                   the last event computed, whichever came later) beside the
//                   others under NAME, everything after "keep "
//   forget NAME     forgets the kept run NAME (batch/kept_command.hpp)
//
// Blank lines (nothing but spaces and tabs) and lines that start with "#"
// are skipped. Lines end in LF or CR LF; a byte-order mark before the first
// line is ignored. The text must be UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/operations_map_command.hpp"
#include "batch/hydraulic_fit_command.hpp"
#include "core/export_format.hpp"
#include "model/parameters/form_port.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

// The controls a script can click, by their captions.
enum class ClickTarget {
    Iniciar,        // "INICIAR", Button1
    Parar,          // "PARAR", Button2
    NovaSimulacao,  // "NOVA SIMULAÇÃO", Button3
    Sulco,          // "Sulco", RadioButton1
    Faixa,          // "Faixa", RadioButton2
    Fixar,          // "FIXAR PARA COMPARAR": keeps the run shown for comparison
    Limpar,         // "LIMPAR COMPARAÇÃO": clears the kept run
};

struct SetCommand {
    EditBox box;
    std::string text;
    friend bool operator==(const SetCommand&, const SetCommand&) = default;
};
// A text into the box of an optional inflow input.
struct SetInputCommand {
    ParameterId id;
    std::string text;
    friend bool operator==(const SetInputCommand&, const SetInputCommand&) = default;
};
struct PredictAdvanceCommand {
    friend bool operator==(PredictAdvanceCommand, PredictAdvanceCommand) = default;
};
struct ClickCommand {
    ClickTarget target;
    friend bool operator==(ClickCommand, ClickCommand) = default;
};
struct WaitCommand {
    std::uint32_t periods;
    friend bool operator==(WaitCommand, WaitCommand) = default;
};
struct ShowCommand {
    friend bool operator==(ShowCommand, ShowCommand) = default;
};
struct SaveCommand {
    std::string path;
    ExportFormat format;
    friend bool operator==(const SaveCommand&, const SaveCommand&) = default;
};
struct SaveLessonCommand {
    std::string path;
    friend bool operator==(const SaveLessonCommand&, const SaveLessonCommand&) = default;
};
struct OpenCommand {
    std::string path;
    friend bool operator==(const OpenCommand&, const OpenCommand&) = default;
};
struct SimulateCommand {
    friend bool operator==(SimulateCommand, SimulateCommand) = default;
};
// `keep NAME` and `forget NAME`: the runs kept side by side.
struct KeepCommand {
    std::string name;
    friend bool operator==(const KeepCommand&, const KeepCommand&) = default;
};
struct ForgetCommand {
    std::string name;
    friend bool operator==(const ForgetCommand&, const ForgetCommand&) = default;
};
struct RecordCommand {
    std::optional<std::string> folder;  // none: "record off"
    friend bool operator==(const RecordCommand&, const RecordCommand&) = default;
};
enum class FitKind { Infiltration, Advance, TwoPoint };
// Which fit goes into the boxes after it is printed, if any.
enum class FitApply { None, Kostiakov, KostiakovLewis, Advance, TwoPoint };
struct FitCommand {
    FitKind kind = FitKind::Infiltration;
    std::string file;  // the readings (infiltration, advance)
    double tHalf = 0;  // two-point: advance time to L/2, min
    double tEnd = 0;   // two-point: advance time to L, min
    std::optional<double> Q0, w, A0, TIE;
    std::optional<double> Qout;  // the steady outflow, L/s: TIE from inflow less outflow
    FitApply apply = FitApply::None;
    friend bool operator==(const FitCommand&, const FitCommand&) = default;
};
using ScriptCommand =
    std::variant<SetCommand, ClickCommand, WaitCommand, ShowCommand, SaveCommand, RecordCommand, SetInputCommand,
                 PredictAdvanceCommand, FitCommand, SaveLessonCommand, OpenCommand, SimulateCommand,
                 OperationsMapCommand, HydraulicFitCommand, KeepCommand, ForgetCommand>;

// What `save` writes, as a person reads it.
inline constexpr std::string_view kSaveExtensions = ".png, .svg, .pdf, .csv or .tarvinel";

// The longest wait one line may ask for: at 50 ms a period, about 14 hours
// of the window's time, 83 333 simulated minutes at v = 100. A run that ends
// stops a wait at once, but one that never ends (v = 0, or a tick that fails
// every time) would otherwise keep the driver busy without bound.
inline constexpr std::uint32_t kMaxWaitPeriods = 1'000'000;

struct ScriptProblem {
    std::size_t line;     // 1 for the first line
    std::string message;  // what is wrong with it
    friend bool operator==(const ScriptProblem&, const ScriptProblem&) = default;
};

struct Script {
    std::vector<ScriptCommand> commands;  // in script order
    std::vector<ScriptProblem> problems;  // every bad line; run nothing unless empty
};

[[nodiscard]] Script parseScript(std::string_view text);

}  // namespace tarvinel
