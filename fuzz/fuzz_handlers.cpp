// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers driven by arbitrary input: the window starts up with its
// layout's texts under one of the decimal separators, then the input types
// texts into the parameter boxes, clicks the mode buttons, "INICIAR",
// "PARAR" and "NOVA SIMULAÇÃO", and lets the timer tick. Each handler runs
// inside the handlers' guard, as in the window. Nothing may crash or hang,
// no field of SimState may hold an infinity or a NaN after a handler, and
// every error must be one of the known kinds with its own message. After every handler
// the chart is laid out as the window would paint it, and what the layout
// gives to draw must stay within the rectangle the series are clipped to;
// and the evaluation that the window and the batch driver show, of the last
// tick that ran through, must hold no infinity or NaN.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_support.hpp"
#include "handler_checks.hpp"
#include "numeric/errors.hpp"
#include "model/run/guard.hpp"
#include "model/lesson/session.hpp"
#include "view/core/chart_layout.hpp"
#include "model/judging/evaluation_tracker.hpp"

namespace tarvinel::fuzz {
namespace {

// Texts that lead the model to its edges, with a decimal comma or a point.
constexpr std::array<const char*, 40> kTexts{
    "0",     "1",      "-1",        "2",    "0,5",   "0.5",    "-2,5",   "-2.5",  "-3",     "25",
    "300",   "300,5",  "301.5",     "0,4",  "1e400", "1E4000", "1e-400", "1e5",   "100000", "100001",
    "1e308", "-1e308", "5,5",       "5.5",  "0,2",   "0.2",    "0,348",  "0.348", "29",     "0,87",
    "0.87",  "100",    "100000000", "1e-9", "1000",  "15,35",  "15.4",   "",      "abc",    ",",
};

// Text sizes as a plain font would give them: 7 pixels a byte, 13 high.
class FixedMetrics final : public TextMetrics {
public:
    [[nodiscard]] int textWidth(std::string_view utf8) const override { return 7 * static_cast<int>(utf8.size()); }
    [[nodiscard]] int textHeight() const override { return 13; }
};

class FuzzedRun {
public:
    explicit FuzzedRun(FuzzedDataProvider& input) : input_(input) {}

    void run()
    {
        guarded([&] { session_.session.FormCreate(); });
        int ticks = 0;
        while (input_.remaining_bytes() > 0 && ticks < kMaxTicks) {
            switch (input_.ConsumeIntegralInRange<int>(0, 9)) {
            case 0:
            case 1:
                session_.form.setText(box(), kTexts[input_.ConsumeIntegralInRange<std::size_t>(0, kTexts.size() - 1)]);
                break;
            case 2: session_.form.setText(box(), input_.ConsumeRandomLengthString(24)); break;
            case 3: guarded([&] { session_.form.checkModeButton(Irrigation::Furrow); }); break;
            case 4: guarded([&] { session_.form.checkModeButton(Irrigation::Border); }); break;
            case 5: guarded([&] { session_.simulator.Button1Click(); }); break;
            case 6: guarded([&] { session_.simulator.Button2Click(); }); break;
            case 7: guarded([&] { session_.session.Button3Click(); }); break;
            default: {
                // Timer periods pass; each runs a tick while the timer is on.
                const int periods = input_.ConsumeIntegralInRange<int>(1, 8);
                for (int i = 0; i < periods && ticks < kMaxTicks; ++i, ++ticks) {
                    if (session_.form.timerEnabled() && guarded([&] { session_.session.Timer1Timer(); })) {
                        checkEvaluation();
                    }
                }
            }
            }
        }
    }

private:
    // With a fast v among the texts ("1000", "100000") enough to cross every
    // phase of a run; few enough that an input of the slowest ticks (a search
    // to its bound, a sweep of 100,001 stations) ends within seconds.
    static constexpr int kMaxTicks = 48;

    EditBox box() { return static_cast<EditBox>(input_.ConsumeIntegralInRange<int>(0, 7)); }

    // Runs a handler in the guard and checks what it left; returns whether
    // it ran through.
    template <typename Handler>
    bool guarded(Handler handler)
    {
        const bool ran = runGuarded(handler, [this](const std::exception& error) {
            const auto* own = dynamic_cast<const Error*>(&error);
            if (own == nullptr) fail(std::string("a handler raised ") + error.what());
            if (!bench::isKnownError(*own, session_.form)) {
                fail("unknown error: kind " + std::string(kindName(own->kind())) + " \"" + printable(own->what()) +
                     "\"");
            }
        });
        if (const std::string_view field = bench::nonFiniteField(session_.state); !field.empty()) {
            fail(std::string(field) + " is not finite");
        }
        if (session_.chart.Series3.Count() != 2 || session_.chart.Series4.Count() != 1) {
            fail("the fixed series lost their points");
        }
        checkLayout();
        return ran;
    }

    void checkEvaluation()
    {
        for (const auto& value : session_.evaluation.figures().values()) {
            if (value && !std::isfinite(*value)) fail("a figure of the evaluation is not finite");
        }
    }

    // The chart's usual size in the window.
    void checkLayout()
    {
        layout_.update(session_.chart, 951, 390, metrics_);
        const PixelRect clip = layout_.frame().clip;
        const PixelRect guard{clip.left - chart_look::kLineGuard, clip.top - chart_look::kLineGuard,
                              clip.width + 2 * chart_look::kLineGuard, clip.height + 2 * chart_look::kLineGuard};
        for (const SeriesGeometry& g : layout_.series()) {
            if (g.bars.size() > static_cast<std::size_t>(clip.width)) fail("more bars than columns");
            for (const PixelRect& bar : g.bars) {
                if (bar.width <= 0 || bar.height <= 0 || bar.left < clip.left || bar.right() > clip.right() ||
                    bar.top < clip.top || bar.bottom() > clip.bottom()) {
                    fail("a bar outside the clip rectangle");
                }
            }
            for (const PixelPoint& p : g.line) {
                if (!guard.contains(p.x, p.y)) fail("a line point beyond the guard around the clip rectangle");
            }
        }
    }

    FuzzedDataProvider& input_;
    HeadlessSession session_;
    ChartLayout layout_;
    FixedMetrics metrics_;
};

}  // namespace
}  // namespace tarvinel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvinel::fuzz;
    FuzzedDataProvider input(data, size);
    chooseSeparator(input.ConsumeIntegral<std::uint8_t>());
    FuzzedRun(input).run();
    return 0;
}
