// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/script.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace tarvinel {
namespace {

// One line, which must give exactly this command.
TEST(ParseScript, ReadsEachCommand)
{
    struct Case {
        std::string_view line;
        ScriptCommand command;
    };
    const std::array cases{
        Case{"set k 5,5", SetCommand{EditBox::Edit4, "5,5"}},
        Case{"set k", SetCommand{EditBox::Edit4, ""}},
        Case{"set k ", SetCommand{EditBox::Edit4, ""}},
        Case{"set k  25 ", SetCommand{EditBox::Edit4, " 25 "}},
        Case{"set L 1 000,5 m", SetCommand{EditBox::Edit2, "1 000,5 m"}},
        Case{"set TIE #1", SetCommand{EditBox::Edit6, "#1"}},
        Case{"set IRN \xC3\xA7", SetCommand{EditBox::Edit3, "\xC3\xA7"}},
        Case{"click INICIAR", ClickCommand{ClickTarget::Iniciar}},
        Case{"click PARAR", ClickCommand{ClickTarget::Parar}},
        Case{"click NOVA SIMULA\xC3\x87\xC3\x83O", ClickCommand{ClickTarget::NovaSimulacao}},
        Case{"click NOVA SIMULAC\xCC\xA7"
             "A\xCC\x83O",
             ClickCommand{ClickTarget::NovaSimulacao}},
        Case{"click Sulco", ClickCommand{ClickTarget::Sulco}},
        Case{"click Faixa", ClickCommand{ClickTarget::Faixa}},
        Case{"click FIXAR PARA COMPARAR", ClickCommand{ClickTarget::Fixar}},
        Case{"click LIMPAR COMPARA\xC3\x87\xC3\x83O", ClickCommand{ClickTarget::Limpar}},
        Case{"click LIMPAR COMPARAC\xCC\xA7"
             "A\xCC\x83O",
             ClickCommand{ClickTarget::Limpar}},
        Case{"wait 0", WaitCommand{0}},
        Case{"wait 007", WaitCommand{7}},
        Case{"wait 1000000", WaitCommand{1000000}},
        Case{"show", ShowCommand{}},
        Case{"save aula.png", SaveCommand{"aula.png", ExportFormat::Png}},
        Case{"save /tmp/Aula 1.SVG", SaveCommand{"/tmp/Aula 1.SVG", ExportFormat::Svg}},
        Case{"save relat\xC3\xB3rio.Pdf", SaveCommand{"relat\xC3\xB3rio.Pdf", ExportFormat::Pdf}},
        Case{"save dados.csv", SaveCommand{"dados.csv", ExportFormat::Csv}},
        Case{"record quadros", RecordCommand{"quadros"}},
        Case{"record ./off", RecordCommand{"./off"}},
        Case{"record off", RecordCommand{std::nullopt}},
    };
    for (const Case& c : cases) {
        const Script script = parseScript(c.line);
        EXPECT_TRUE(script.problems.empty()) << c.line << ": " << script.problems.front().message;
        ASSERT_EQ(script.commands.size(), 1U) << c.line;
        EXPECT_EQ(script.commands.front(), c.command) << c.line;
    }
}

TEST(ParseScript, NamesTheParametersByTheirBoxes)
{
    struct Case {
        const char* name;
        EditBox box;
    };
    const std::array cases{
        Case{"r", EditBox::Edit1}, Case{"L", EditBox::Edit2},   Case{"IRN", EditBox::Edit3}, Case{"k", EditBox::Edit4},
        Case{"a", EditBox::Edit5}, Case{"TIE", EditBox::Edit6}, Case{"p", EditBox::Edit7},   Case{"v", EditBox::Edit8},
    };
    for (const Case& c : cases) {
        const Script script = parseScript(std::string("set ") + c.name + " 1");
        ASSERT_EQ(script.commands.size(), 1U) << c.name;
        EXPECT_EQ(std::get<SetCommand>(script.commands.front()).box, c.box) << c.name;
    }
}

TEST(ParseScript, ReadsTheFitsOfFieldReadings)
{
    struct Case {
        std::string_view line;
        FitCommand command;
    };
    const std::array cases{
        Case{"fit infiltration dados de campo.csv",
             {FitKind::Infiltration, "dados de campo.csv", 0, 0, {}, {}, {}, {}, {}, FitApply::None}},
        Case{"fit infiltration anel.csv apply kostiakov",
             {FitKind::Infiltration, "anel.csv", 0, 0, {}, {}, {}, {}, {}, FitApply::Kostiakov}},
        Case{"fit infiltration anel.csv apply kostiakov-lewis",
             {FitKind::Infiltration, "anel.csv", 0, 0, {}, {}, {}, {}, {}, FitApply::KostiakovLewis}},
        Case{"fit advance avanco.csv", {FitKind::Advance, "avanco.csv", 0, 0, {}, {}, {}, {}, {}, FitApply::None}},
        Case{"fit advance avanco.csv apply",
             {FitKind::Advance, "avanco.csv", 0, 0, {}, {}, {}, {}, {}, FitApply::Advance}},
        Case{"fit two-point 8 26,5", {FitKind::TwoPoint, "", 8, 26.5, {}, {}, {}, {}, {}, FitApply::None}},
        Case{"fit two-point 8.5 26  Q0=1,5 w=0.8 A0=0.0025 TIE=0,1 apply",
             {FitKind::TwoPoint, "", 8.5, 26, 1.5, 0.8, 0.0025, 0.1, {}, FitApply::TwoPoint}},
        Case{"fit two-point 8 26 Q0=1,5 w=0.8 A0=0.0025 Qout=0,9",
             {FitKind::TwoPoint, "", 8, 26, 1.5, 0.8, 0.0025, {}, 0.9, FitApply::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parseScript(c.line);
        ASSERT_TRUE(script.problems.empty()) << script.problems.front().message;
        ASSERT_EQ(script.commands.size(), 1U);
        EXPECT_EQ(std::get<FitCommand>(script.commands.front()), c.command);
    }
}

// One bad line: no command, one problem on line 1 whose message says this.
TEST(ParseScript, RefusesABadLineAndSaysWhy)
{
    struct Case {
        std::string_view line;
        std::string_view says;
    };
    const std::array cases{
        Case{"sho", "unknown command 'sho'"},
        Case{"Show", "unknown command 'Show'"},
        Case{" show", "unknown command ''"},
        Case{"\tshow", "unknown command '\tshow'"},
        Case{"show ", "'show' takes nothing after it"},
        Case{"show all", "found ' all'"},
        Case{"set", "'set' needs a parameter name"},
        Case{"set K 1", "unknown parameter 'K'"},
        Case{"set  k 1", "unknown parameter ''"},
        Case{"set Edit4 1", "unknown parameter 'Edit4'"},
        Case{"set tempo 1", "unknown parameter 'tempo'"},
        Case{"click", "'click' needs a caption"},
        Case{"click iniciar", "unknown caption 'iniciar'"},
        Case{"click Sulco ", "unknown caption 'Sulco '"},
        Case{"click NOVA SIMULACAO", "unknown caption 'NOVA SIMULACAO'"},
        Case{"click Button1", "unknown caption 'Button1'"},
        Case{"save", "'save' needs a file name ending in .png, .svg, .pdf, .csv or .tarvinel"},
        Case{"save ", "'save' needs a file name"},
        Case{"save aula.jpg", "cannot save 'aula.jpg': the file name must end in .png, .svg, .pdf, .csv or .tarvinel"},
        Case{"open", "'open' needs a lesson file (.tarvinel)"},
        Case{"save aula", "cannot save 'aula'"},
        Case{"save .png", "cannot save '.png'"},
        Case{"record", "'record' needs a folder for the frames, or 'off'"},
        Case{"Save aula.png", "unknown command 'Save'"},
        Case{"wait", "'wait' needs a number"},
        Case{"wait ", "'wait' needs a number"},
        Case{"wait -1", "'-1' is not a whole number"},
        Case{"wait +1", "'+1' is not a whole number"},
        Case{"wait 1.5", "'1.5' is not a whole number"},
        Case{"wait 1e3", "'1e3' is not a whole number"},
        Case{"wait 2 ", "'2 ' is not a whole number"},
        Case{"wait 1000001", "at most 1000000"},
        Case{"wait 1000000000000", "at most 1000000"},
        Case{"wait 99999999999999999999999999", "at most 1000000"},
        Case{"set k \xC3(", "not valid UTF-8"},
        Case{"click NOVA SIMULA\xC7\xC3O", "not valid UTF-8"},
        Case{"show\rwait 1", "carriage return"},
        Case{std::string_view("set k 5\0"
                              "5",
                              9),
             "control character (U+0000)"},
        Case{"set k 5\x1b", "control character (U+001B)"},
        Case{"fit", "'fit' needs 'infiltration FILE'"},
        Case{"fit infiltration", "'fit infiltration' needs the file"},
        Case{"fit advance ", "'fit advance' needs the file"},
        Case{"fit infiltracao dados.csv", "unknown fit 'infiltracao'"},
        Case{"fit infiltration dados.csv apply", "'apply kostiakov' or 'apply kostiakov-lewis'"},
        Case{"fit two-point 10", "the advance times to L/2 and to L"},
        Case{"fit two-point dez 30", "'dez' is not a time in minutes"},
        Case{"fit two-point 10 30 Q=1", "unknown input 'Q=1'"},
        Case{"fit two-point 10 30 Q0", "unknown input 'Q0'"},
        Case{"fit two-point 10 30 Q0=um", "'um' is not a number, in 'Q0=um'"},
        Case{"fit two-point 10 30 TIE=0,1 Qout=0,6", "TIE=N or Qout=N, not both"},
    };
    for (const Case& c : cases) {
        const Script script = parseScript(c.line);
        EXPECT_TRUE(script.commands.empty()) << c.line;
        ASSERT_EQ(script.problems.size(), 1U) << c.line;
        EXPECT_EQ(script.problems.front().line, 1U) << c.line;
        EXPECT_NE(script.problems.front().message.find(c.says), std::string::npos)
            << c.line << " gave: " << script.problems.front().message;
    }
}

TEST(ParseScript, CountsEveryLineAndSkipsBlanksAndComments)
{
    const Script script = parseScript(
        "\xEF\xBB\xBF# a lesson\r\n"  // 1, after the byte-order mark
        "\r\n"                        // 2
        "set k 5\r\n"                 // 3: the CR is no part of the text
        "  \t \n"                     // 4
        "#click bogus\n"              // 5
        "bogus\n"                     // 6
        "wait 2\n"                    // 7
        "  # not a comment\n"         // 8
        "show");                      // 9, no line end
    const std::vector<ScriptCommand> commands{SetCommand{EditBox::Edit4, "5"}, WaitCommand{2}, ShowCommand{}};
    EXPECT_EQ(script.commands, commands);
    ASSERT_EQ(script.problems.size(), 2U);
    EXPECT_EQ(script.problems[0].line, 6U);
    EXPECT_EQ(script.problems[1].line, 8U);
}

TEST(ParseScript, AnEmptyScriptHasNothingToDo)
{
    for (const std::string_view text : {"", "\n\n", "\xEF\xBB\xBF", "# only a comment\r\n"}) {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.commands.empty()) << text;
        EXPECT_TRUE(script.problems.empty()) << text;
    }
}

}  // namespace
}  // namespace tarvinel
