// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the fits of field readings, at 1,000 readings (far more
// than a field sheet holds; the target is a fit under 1 ms): the Kostiakov
// fit on logarithms, the Kostiakov-Lewis fit on the depths, the advance
// fit, the two-point method, and the reading of a sheet of 1,000 lines
// pasted with decimal commas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/reading_table.hpp"
#include "model/field/field_fits.hpp"

namespace tarvinel::bench {
namespace {

// Readings of an infiltrometer on Z = 5.5·t^0.3 + 0.2·t, read every
// 0.2 min to 200 min, with a scatter of up to ±2 % that repeats (no
// random generator: every run fits the same sheet).
std::vector<FieldReading> infiltrationSheet(std::int64_t n)
{
    std::vector<FieldReading> readings;
    for (std::int64_t i = 1; i <= n; ++i) {
        const double t = 0.2 * static_cast<double>(i);
        const double scatter = 0.02 * std::sin(1.7 * static_cast<double>(i));
        readings.push_back({t, (5.5 * std::pow(t, 0.3) + 0.2 * t) * (1 + scatter)});
    }
    return readings;
}

std::vector<FieldReading> advanceSheet(std::int64_t n)
{
    std::vector<FieldReading> readings{{0, 0}};
    for (std::int64_t i = 1; i < n; ++i) {
        const double x = 0.5 * static_cast<double>(i);
        const double scatter = 0.03 * std::sin(2.3 * static_cast<double>(i));
        readings.push_back({x, std::pow(x / 24, 1 / 0.78) * (1 + scatter)});
    }
    return readings;
}

void BM_KostiakovFit(benchmark::State& state)
{
    const auto readings = infiltrationSheet(state.range(0));
    for (auto _ : state) {
        auto fit = fitKostiakov(readings);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_KostiakovFit)->Arg(13)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_KostiakovLewisFit(benchmark::State& state)
{
    const auto readings = infiltrationSheet(state.range(0));
    for (auto _ : state) {
        auto fit = fitKostiakovLewis(readings);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_KostiakovLewisFit)->Arg(13)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceFit(benchmark::State& state)
{
    const auto readings = advanceSheet(state.range(0));
    for (auto _ : state) {
        auto fit = fitAdvance(readings);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_AdvanceFit)->Arg(11)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TwoPoint(benchmark::State& state)
{
    const TwoPointInputs in{150, 10.1, 300, 26.5, 1.5, 0.8, 0.004, 0.1};
    for (auto _ : state) {
        auto fit = fitTwoPoint(in);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_TwoPoint)->Unit(benchmark::kMicrosecond);

void BM_ReadSheet(benchmark::State& state)
{
    std::string text = "tempo (min)\tlâmina (mm)\n";
    for (const FieldReading& r : infiltrationSheet(state.range(0))) {
        char line[64];
        std::snprintf(line, sizeof line, "%.1f\t%.2f\n", r.first, r.second);
        text += line;
    }
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    for (auto _ : state) {
        auto read = readReadingTable(text);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadSheet)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvinel::bench
