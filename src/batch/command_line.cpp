// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line.hpp"

#include "core/text.hpp"

namespace tarvinel {

namespace {

// One character of the user's choosing. A decimal mark that is a digit, a
// sign, an exponent letter or a space would make the boxes' numbers
// ambiguous, so it is refused; the grouping mark never reaches the output
// and may be anything printable.
char32_t separator(std::string_view option, std::string_view value, bool decimal)
{
    const auto code = singleCodePoint(value);
    if (!code) {
        throw UsageError("the value of " + std::string(option) + " must be exactly one character, not '" +
                         std::string(value) + "'");
    }
    if (*code < 0x20 || *code == 0x7F)
        throw UsageError("the value of " + std::string(option) + " is a control character");
    if (decimal && ((*code >= U'0' && *code <= U'9') || *code == U'+' || *code == U'-' || *code == U'e' ||
                    *code == U'E' || *code == U' ')) {
        throw UsageError("the decimal separator cannot be a digit, a sign, 'e', 'E' or a space");
    }
    return *code;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args)
{
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            line.help = true;
            return line;
        }
        if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            line.version = true;
            return line;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            const auto equals = arg.find('=');
            const std::string_view name = arg.substr(0, equals);
            if (name == "--lesson") {
                if (equals != std::string_view::npos) {
                    line.lessonPath = std::string(arg.substr(equals + 1));
                } else if (i + 1 < args.size()) {
                    line.lessonPath = std::string(args[++i]);
                } else {
                    throw UsageError("--lesson needs a lesson file");
                }
                if (line.lessonPath->empty()) throw UsageError("--lesson needs a lesson file");
                continue;
            }
            const bool decimal = name == "--decimal-separator";
            if (!decimal && name != "--thousand-separator")
                throw UsageError("unknown option '" + std::string(arg) + "'");
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw UsageError(std::string(name) + " needs a character");
            }
            (decimal ? line.decimalSeparator : line.thousandSeparator) = separator(name, value, decimal);
            continue;
        }
        if (line.scriptPath) throw UsageError("only one script can be named, found '" + std::string(arg) + "' as well");
        line.scriptPath = std::string(arg);
    }
    if (line.scriptPath == "-") line.scriptPath.reset();
    return line;
}

std::string_view usageText() noexcept
{
    return "Usage: tarvinel-batch [--decimal-separator C] [--thousand-separator C] [--lesson FILE] [SCRIPT]\n"
           "\n"
           "Runs a lesson script through the simulator's own handlers, without a window,\n"
           "and prints what the window would show as JSON lines on standard output.\n"
           "The script is read from SCRIPT, or from standard input when SCRIPT is \"-\"\n"
           "or not given.\n"
           "\n"
           "Options:\n"
           "  --decimal-separator C   the decimal mark of the edit boxes, one character;\n"
           "                          by default that of your regional settings\n"
           "  --thousand-separator C  the grouping mark, one character; by default that\n"
           "                          of your regional settings\n"
           "  --lesson FILE           open the lesson file FILE (.tarvinel) after the\n"
           "                          start-up, as the script's \"open FILE\" would\n"
           "  -h, --help              print this help and exit\n"
           "  -v, --version           print the version and exit\n"
           "\n"
           "The boxes start with the window's default texts, written with the decimal\n"
           "separator in force (\"5,5\" under \",\", \"5.5\" under \".\"), and the window's\n"
           "start-up runs.\n"
           "\n"
           "The script has one command a line; blank lines and lines that start with \"#\"\n"
           "are skipped:\n"
           "  set NAME TEXT   put TEXT into the box of parameter NAME: k a TIE p r L IRN v,\n"
           "                  or of the optional inflow input NAME: Q0 (L/s) spacing (m)\n"
           "                  S0 (m/m) manning bottomWidth (m) sideSlope, or of the\n"
           "                  management input NAME: engine (power-law|zero-inertia)\n"
           "                  cutoff (min) cutbackAt (min|tail) cutbackRatio surgeOn\n"
           "                  surgeOff (min) tailEnd (open|blocked) intakeWidth\n"
           "                  (spacing|perimeter); TEXT is everything after the space\n"
           "                  after NAME, and may be empty (\"set k\")\n"
           "  click CAPTION   click INICIAR, PARAR, NOVA SIMULAÇÃO, Sulco or Faixa, or\n"
           "                  FIXAR PARA COMPARAR (keep the run shown for comparison in\n"
           "                  the pictures and the report) or LIMPAR COMPARAÇÃO\n"
           "  wait N          let N periods of the timer pass, 0 to 1000000; each runs\n"
           "                  one tick while the timer is on\n"
           "  show            print the output boxes, \"running\", \"mode\", \"state\" (every\n"
           "                  field of the simulation), \"series\", \"axes\", \"inflow\" (the\n"
           "                  texts of the inflow inputs), \"waterBalance\"\n"
           "                  and \"predictedAdvance\" (null while Q0 and spacing are not\n"
           "                  given) and \"evaluation\" (the figures of the last tick that\n"
           "                  ran through, with its \"Clock\") as one line\n"
           "  predict-advance write the p and r that the volume balance predicts from\n"
           "                  the inflow inputs into their boxes, or print why not\n"
           "                  (an error of kind EPredictAdvance)\n"
           "  save FILE       write what the window shows into FILE, by its extension:\n"
           "                  .png or .svg the picture, .pdf a one-page report, .csv the\n"
           "                  depth profile, .tarvinel the lesson (a lesson file)\n"
           "  open FILE       open the lesson file FILE as the window's Abrir does: stop,\n"
           "                  type its values, choose its mode, NOVA SIMULAÇÃO\n"
           "  simulate        compute the lesson's event with the zero-inertia engine and\n"
           "                  print it as one line {\"event\": {...}}: the cut-off, the\n"
           "                  advance, recession and infiltrated profile, the outflow,\n"
           "                  the volumes, \"waterBalance\", \"evaluation\" and\n"
           "                  \"fittedAdvance\", or only a \"reason\"\n"
           "  record DIR      from now on write DIR/frame-00001.png, ... after every tick\n"
           "                  that runs, creating DIR; \"record off\" stops\n"
           "  fit infiltration FILE [apply kostiakov|apply kostiakov-lewis]\n"
           "                  fit the infiltrometer readings of FILE (time min, depth mm;\n"
           "                  CSV or tab-separated, decimal comma or point, a header\n"
           "                  skipped) and print the Kostiakov and Kostiakov-Lewis fits;\n"
           "                  apply writes the chosen fit into the boxes k, a, TIE\n"
           "  fit advance FILE [apply]\n"
           "                  fit the advance readings of FILE (distance m, time min)\n"
           "                  and print p, r; apply writes them into the boxes\n"
           "  fit two-point T_HALF T_END Q0=N w=N A0=N [TIE=N|Qout=N] [apply]\n"
           "                  the two-point method from the advance times (min) to L/2\n"
           "                  and L, the inflow Q0 (L/s), the spacing w (m), the flow\n"
           "                  area at the head A0 (m2) and TIE (mm/min, 0 if not given)\n"
           "                  or the steady outflow Qout (L/s) that gives TIE\n"
           "\n"
           "An error in a handler prints {\"error\":{\"kind\":...,\"message\":...}} with the\n"
           "message the window's error box would show, and the script goes on; a file\n"
           "that cannot be written prints an error of kind EWriteError; a file of\n"
           "readings that cannot be read, or a bad cell in it (named by its line and\n"
           "column), EReadError; readings that cannot be fitted, EFitError. No box\n"
           "changes then.\n"
           "\n"
           "Exit status: 0 when the script ran; 1 when the output could not be written;\n"
           "2 for a bad command line, an unreadable script or a bad script line, in which\n"
           "case nothing of the script is run.\n";
}

}  // namespace tarvinel
