// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_shelf_csv.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tarvinel {
namespace {

// Two runs written out by hand: every column, an empty field where a value
// cannot be formed, under both decimal marks.
TEST(KeptShelfCsv, WritesARowARunUnderEitherDecimalMark)
{
    ShelvedRun typed;
    typed.name = "p 29, r \"0,87\"";
    typed.figures.meanDepth = 27.5;
    typed.figures.DUlq = 0.925;
    typed.figures.cutoffRatio = 3;
    ShelvedRun event;
    event.name = "evento";
    event.kind = ShelvedKind::Event;
    event.mode = Irrigation::Border;
    WaterBalance balance;
    balance.applied = 7.56;
    balance.runoff = 0;
    balance.tailwaterRatio = 0.125;
    event.balance = balance;
    const std::vector<ShelvedRun> runs{typed, event};

    const std::string header =
        "name;kind;mode;meanDepth;lowQuarterDepth;DUlq;CUC;requirementEfficiency;adequacy;deepPercolation;"
        "deepPercolationShare;deficit;cutoffRatio;applied;infiltrated;stored;deepPercolation;notInfiltrated;runoff;"
        "applicationEfficiency;deepPercolationRatio;tailwaterRatio;balancingInflow\n";
    EXPECT_EQ(shelfCsv(runs, NumberFormat{U',', U'.'}),
              "\xEF\xBB\xBF" + header +
                  "\"p 29, r \"\"0,87\"\"\";typed;Sulco;27,5;;0,925;;;;;;;3;;;;;;;;;;\n"
                  "\"evento\";event;Faixa;;;;;;;;;;;7,56;;;;;0;;;0,125;\n");
    std::string pointHeader = header;
    for (char& c : pointHeader)
        if (c == ';') c = ',';
    EXPECT_EQ(shelfCsv(runs, NumberFormat{U'.', U','}),
              "\xEF\xBB\xBF" + pointHeader +
                  "\"p 29, r \"\"0,87\"\"\",typed,Sulco,27.5,,0.925,,,,,,,3,,,,,,,,,,\n"
                  "\"evento\",event,Faixa,,,,,,,,,,,7.56,,,,,0,,,0.125,\n");
    // No run: the header alone.
    EXPECT_EQ(shelfCsv({}, NumberFormat{U',', U'.'}), "\xEF\xBB\xBF" + header);
}

}  // namespace
}  // namespace tarvinel
