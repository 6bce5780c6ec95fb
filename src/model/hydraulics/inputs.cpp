// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/engine.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvinel::hydraulics {

double Volumes::balanceError() const noexcept
{
    if (applied <= 0) return 0;
    return (applied - infiltrated - runoff - surface) / applied;
}

double kostiakovLewis(double k, double a, double TIE, double tau) noexcept
{
    if (tau <= 0) return 0;
    return k * std::pow(tau, a) + TIE * tau;
}

EventInputs defaultFurrow()
{
    EventInputs in;
    in.mode = Mode::Furrow;
    in.Q0 = 2.0;
    in.spacing = 0.75;
    in.S0 = 0.005;
    in.manning = 0.04;
    in.bottomWidth = 0.1;
    in.sideSlope = 1.0;
    in.k = 5.5;
    in.a = 0.2;
    in.TIE = 0.348;
    in.L = 300;
    in.IRN = 25;
    return in;
}

double tableInflow(const std::vector<HydrographPoint>& table, double minutes) noexcept
{
    if (minutes <= table.front().time) return table.front().flow;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (minutes <= table[i].time) {
            const HydrographPoint& p = table[i - 1];
            const HydrographPoint& q = table[i];
            return p.flow + (q.flow - p.flow) * (minutes - p.time) / (q.time - p.time);
        }
    }
    return table.back().flow;
}

double largestInflow(const EventInputs& in) noexcept
{
    if (in.inflow.empty()) return in.Q0;
    double largest = 0;
    for (const HydrographPoint& p : in.inflow) largest = std::max(largest, p.flow);
    return largest;
}

std::string checkInputs(const EventInputs& in)
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    const auto nonNegative = [](double v) { return std::isfinite(v) && v >= 0; };
    if (in.inflow.empty() && !positive(in.Q0)) return "a vazão Q0 deve ser maior que zero";
    if (!in.inflow.empty()) {
        bool flows = false;
        for (std::size_t i = 0; i < in.inflow.size(); ++i) {
            const HydrographPoint& p = in.inflow[i];
            if (!nonNegative(p.time) || !nonNegative(p.flow))
                return "a tabela da vazão de entrada deve ter tempos e vazões finitos, sem negativos";
            if (i > 0 && p.time <= in.inflow[i - 1].time)
                return "os tempos da tabela da vazão de entrada devem crescer de uma linha à outra";
            flows = flows || p.flow > 0;
        }
        if (!flows) return "a tabela da vazão de entrada não tem vazão maior que zero";
        if (in.cutback || in.surge)
            return "a tabela da vazão de entrada já traz a vazão medida: não se combina com redução nem com surto";
    }
    if (!positive(in.spacing)) return "o espaçamento w deve ser maior que zero";
    if (!nonNegative(in.S0)) return "a declividade S0 não pode ser negativa";
    if (!positive(in.manning)) return "o n de Manning deve ser maior que zero";
    if (in.mode == Mode::Furrow) {
        if (!nonNegative(in.bottomWidth) || !nonNegative(in.sideSlope))
            return "a base b e o talude z do sulco não podem ser negativos";
        if (in.bottomWidth <= 0 && in.sideSlope <= 0) return "um sulco com b = 0 e z = 0 não tem seção";
    }
    if (!nonNegative(in.k) || !nonNegative(in.TIE)) return "k e TIE não podem ser negativos";
    if (!std::isfinite(in.a) || in.a < 0 || in.a >= 1) return "o expoente a deve estar em [0, 1)";
    if (!positive(in.L)) return "o comprimento L deve ser maior que zero";
    if (in.resolution.cells < 2) return "a malha precisa de pelo menos duas células";
    if (!positive(in.resolution.maxTimeStep) || !positive(in.resolution.outputInterval) ||
        !positive(in.resolution.stationSpacing))
        return "o passo, o intervalo de saída e o espaçamento das estações devem ser maiores que zero";
    if (in.cutoff && !positive(*in.cutoff)) return "o tempo de corte deve ser maior que zero";
    if (!in.cutoff && !positive(in.IRN)) return "sem tempo de corte, a IRN deve ser maior que zero para buscá-lo";
    if (in.cutback) {
        if (!(in.cutback->ratio > 0 && in.cutback->ratio <= 1)) return "a razão da redução deve estar em (0, 1]";
        if (in.cutback->trigger == CutbackTrigger::AtTime && !positive(in.cutback->time))
            return "o instante da redução deve ser maior que zero";
    }
    if (in.surge) {
        if (!(in.surge->onTime >= kShortestSurge) || !(in.surge->offTime >= kShortestSurge) ||
            !std::isfinite(in.surge->onTime + in.surge->offTime))
            return "os tempos ligado e desligado dos pulsos devem ser de pelo menos 1 min cada";
        if (in.cutoff && *in.cutoff / (in.surge->onTime + in.surge->offTime) > kMaxSurgeCycles)
            return "os pulsos dariam mais de " + std::to_string(static_cast<int>(kMaxSurgeCycles)) +
                   " ciclos até o corte: use tempos ligado e desligado mais longos";
    }
    return {};
}

}  // namespace tarvinel::hydraulics
