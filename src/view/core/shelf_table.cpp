// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/shelf_table.hpp"

#include "core/evaluation_text.hpp"
#include "model/parameters/parameter_table.hpp"
#include "view/core/balance_text.hpp"

namespace tarvinel {

ShelfTable shelfTable(std::span<const ShelvedRun> runs, const NumberFormat& format)
{
    ShelfTable table;
    table.rows.emplace_back("cálculo do avanço");
    table.rows.emplace_back("modo");
    for (const Figure figure : kFigures) table.rows.emplace_back(figureLabel(figure));
    // The balance's labels, as for a run that has ended: a kept run has.
    WaterBalance ended;
    ended.final = true;
    // The balance's line of the requirement efficiency is the figure's own
    // value: it is shown once, among the figures. (The balance's deep
    // percolation, in m3, is another number than the figure's, in mm.)
    const auto isFigure = [](const std::string& label) { return label == figureLabel(Figure::RequirementEfficiency); };
    for (const BalanceRow& row : balanceRows(BalanceColumn{ended, {}}, std::nullopt, format))
        if (!isFigure(row.label)) table.rows.push_back(row.label);
    table.cells.assign(table.rows.size(), std::vector<std::string>(runs.size()));
    for (std::size_t c = 0; c < runs.size(); ++c) {
        const ShelvedRun& run = runs[c];
        table.columns.push_back(run.name);
        std::size_t r = 0;
        table.cells[r++][c] = shelvedKindLabel(run.kind);
        table.cells[r++][c] = modeCaption(run.mode);
        for (const Figure figure : kFigures)
            table.cells[r++][c] = formatFigure(run.figures.value(figure), figureUnit(figure), format);
        const std::vector<BalanceRow> balance =
            balanceRows(BalanceColumn{run.balance ? run.balance : std::optional(WaterBalance{}), run.figures},
                        std::nullopt, format);
        for (const BalanceRow& row : balance) {
            if (!isFigure(row.label) && r < table.rows.size()) table.cells[r++][c] = row.current;
        }
    }
    return table;
}

}  // namespace tarvinel
