// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/hydraulic_fit.hpp"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "model/lesson/hydraulic_fit_readings.hpp"

namespace tarvinel {

namespace {

using fit_detail::arrivalAt;
using fit_detail::fitNumber;
using fit_detail::outflowAt;
using fit_detail::recessionAt;

double logistic(double u) { return 1 / (1 + std::exp(-u)); }

// One parameter of the fit: how it reads from u and back.
struct Transform {
    const char* name = "";
    ParameterBounds bounds;
    bool logarithmic = true;

    [[nodiscard]] double share(double q) const
    {
        return logarithmic ? (std::log(q) - std::log(bounds.lo)) / (std::log(bounds.hi) - std::log(bounds.lo))
                           : (q - bounds.lo) / (bounds.hi - bounds.lo);
    }
    [[nodiscard]] double value(double u) const
    {
        const double s = logistic(u);
        return logarithmic ? std::exp(std::log(bounds.lo) + (std::log(bounds.hi) - std::log(bounds.lo)) * s)
                           : bounds.lo + (bounds.hi - bounds.lo) * s;
    }
    // u of q, q first brought inside the bounds by a hair.
    [[nodiscard]] double u(double q) const
    {
        const double s = std::clamp(share(q), 1e-6, 1 - 1e-6);
        return std::log(s / (1 - s));
    }
    // dq/du at u.
    [[nodiscard]] double slope(double u) const
    {
        const double s = logistic(u);
        const double ds = s * (1 - s);
        return logarithmic ? value(u) * (std::log(bounds.hi) - std::log(bounds.lo)) * ds : (bounds.hi - bounds.lo) * ds;
    }
};

enum class Slot { K, A, TIE, Manning };

std::vector<Slot> slotsOf(HydraulicFitParameters which)
{
    switch (which) {
    case HydraulicFitParameters::KA: return {Slot::K, Slot::A};
    case HydraulicFitParameters::KATie: return {Slot::K, Slot::A, Slot::TIE};
    case HydraulicFitParameters::KAManning: return {Slot::K, Slot::A, Slot::Manning};
    }
    return {Slot::K, Slot::A};
}

Transform transformOf(Slot slot)
{
    switch (slot) {
    case Slot::K: return {"k", kBounds.k, true};
    case Slot::A: return {"a", kBounds.a, false};
    case Slot::TIE: return {"TIE", kBounds.TIE, true};
    case Slot::Manning: return {"n", kBounds.manning, true};
    }
    return {};
}

double& field(hydraulics::EventInputs& in, Slot slot)
{
    switch (slot) {
    case Slot::K: return in.k;
    case Slot::A: return in.a;
    case Slot::TIE: return in.TIE;
    case Slot::Manning: return in.manning;
    }
    return in.k;
}

struct Evaluation {
    std::vector<double> u;
    std::vector<double> residuals;
};

// What the solver's callbacks share.
struct Problem {
    const HydraulicFitInputs* inputs = nullptr;
    const HydraulicFitOptions* options = nullptr;
    std::vector<Slot> slots;
    std::vector<Transform> transforms;
    std::vector<FieldReading> stations;   // the advance readings fitted (x > 0)
    std::vector<FieldReading> recession;  // the recession readings, by x
    hydraulics::EventInputs base;         // the event as each run starts from it
    double lastTime = 0;                  // T, min
    double applied = 0;                   // Vin, m3
    int simulations = 0;
    bool cancelled = false;
    std::string failure;            // the engine's reason, when a run failed
    std::deque<Evaluation> recent;  // the last residuals, by u
    [[nodiscard]] std::size_t residualCount() const
    {
        return stations.size() + recession.size() + (inputs->runoffVolume ? 1 : 0) + inputs->outflow.size();
    }

    [[nodiscard]] hydraulics::EventInputs eventAt(const std::vector<double>& u) const
    {
        hydraulics::EventInputs in = base;
        for (std::size_t i = 0; i < slots.size(); ++i) field(in, slots[i]) = transforms[i].value(u[i]);
        return in;
    }

    // Runs the event at u; false when cancelled or when the engine failed.
    bool simulate(const std::vector<double>& u, hydraulics::EventResult& out)
    {
        if (cancelled) return false;
        if (options->progress && !options->progress(simulations)) {
            cancelled = true;
            return false;
        }
        ++simulations;
        out = hydraulics::simulateEvent(eventAt(u));
        if (!out.ok) {
            failure = out.reason;
            return false;
        }
        return true;
    }

    void residualsOf(const hydraulics::EventResult& r, double* f) const
    {
        std::size_t j = 0;
        for (const FieldReading& s : stations) f[j++] = arrivalAt(r, s.first) - s.second;
        for (const FieldReading& s : recession) f[j++] = recessionAt(r, s.first) - s.second;
        const double m = static_cast<double>(stations.size());
        if (inputs->runoffVolume)
            f[j++] = std::sqrt(m) * lastTime * (r.volumes.runoff - *inputs->runoffVolume) / applied;
        const double outflowWeight = inputs->outflow.empty()
                                         ? 0
                                         : std::sqrt(m / static_cast<double>(inputs->outflow.size())) * lastTime /
                                               hydraulics::largestInflow(base);
        for (const FieldReading& q : inputs->outflow) f[j++] = outflowWeight * (outflowAt(r, q.first) - q.second);
    }

    // The residuals at u, from the last few runs when u was run already.
    bool residuals(const std::vector<double>& u, std::vector<double>& f)
    {
        for (const Evaluation& e : recent) {
            if (e.u == u) {
                f = e.residuals;
                return true;
            }
        }
        hydraulics::EventResult r;
        if (!simulate(u, r)) return false;
        remember(u, r, f);
        return true;
    }

    // The residuals of the run `r` at u into f, kept among the last few.
    void remember(const std::vector<double>& u, const hydraulics::EventResult& r, std::vector<double>& f)
    {
        f.assign(residualCount(), 0);
        residualsOf(r, f.data());
        recent.push_front({u, f});
        if (recent.size() > 4) recent.pop_back();
    }
};

std::vector<double> toVector(const gsl_vector* x)
{
    std::vector<double> u(x->size);
    for (std::size_t i = 0; i < x->size; ++i) u[i] = gsl_vector_get(x, i);
    return u;
}

int residualCallback(const gsl_vector* x, void* data, gsl_vector* f)
{
    auto& problem = *static_cast<Problem*>(data);
    std::vector<double> values;
    if (!problem.residuals(toVector(x), values)) {
        if (problem.cancelled) return GSL_EBADFUNC;
        gsl_vector_set_all(f, std::numeric_limits<double>::infinity());
        return GSL_SUCCESS;
    }
    for (std::size_t i = 0; i < values.size(); ++i) gsl_vector_set(f, i, values[i]);
    return GSL_SUCCESS;
}

// Forward differences of kJacobianStep in each u.
int jacobianCallback(const gsl_vector* x, void* data, gsl_matrix* J)
{
    auto& problem = *static_cast<Problem*>(data);
    const std::vector<double> u = toVector(x);
    std::vector<double> f0;
    if (!problem.residuals(u, f0)) return GSL_EBADFUNC;
    std::vector<double> f1;
    for (std::size_t c = 0; c < u.size(); ++c) {
        std::vector<double> moved = u;
        // Step towards the middle of the range, so that a step never leaves
        // a parameter where the engine refuses it.
        const double h = moved[c] > 0 ? -kJacobianStep : kJacobianStep;
        moved[c] += h;
        if (!problem.residuals(moved, f1)) return GSL_EBADFUNC;
        for (std::size_t r = 0; r < f0.size(); ++r) gsl_matrix_set(J, r, c, (f1[r] - f0[r]) / h);
    }
    return GSL_SUCCESS;
}

struct GslFree {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};

// GSL's default handler aborts the program; its errors come back as
// statuses instead. Set once, for every thread.
void quietGsl()
{
    static std::once_flag once;
    std::call_once(once, [] { gsl_set_error_handler_off(); });
}

// The point of least cost among the start and a coarse grid of k and a
// around it (kScanK times the start's k, kScanA for a), at the start's
// other parameters; empty when no point of the grid runs or betters the
// start. Every point is one event.
std::optional<std::vector<double>> scanStart(Problem& problem, const std::vector<double>& start)
{
    const auto cost = [&problem](const std::vector<double>& u) {
        std::vector<double> f;
        if (!problem.residuals(u, f)) return std::numeric_limits<double>::infinity();
        double sum = 0;
        for (const double v : f) sum += v * v;
        return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
    };
    const double startCost = cost(start);
    double bestCost = startCost;
    std::vector<double> best = start;
    const hydraulics::EventInputs at = problem.eventAt(start);
    for (const double kFactor : kScanK) {
        for (const double a : kScanA) {
            if (problem.cancelled) return std::nullopt;
            std::vector<double> u = start;
            u[0] = problem.transforms[0].u(std::clamp(at.k * kFactor, kBounds.k.lo, kBounds.k.hi));
            u[1] = problem.transforms[1].u(a);
            const double c = cost(u);
            if (c < bestCost) bestCost = c, best = u;
        }
    }
    problem.failure.clear();
    if (!(bestCost < startCost)) return std::nullopt;
    return best;
}

}  // namespace

int fittedParameterCount(HydraulicFitParameters which) noexcept { return which == HydraulicFitParameters::KA ? 2 : 3; }

HydraulicFitResult fitHydraulic(const HydraulicFitInputs& inputs, const HydraulicFitOptions& options)
{
    quietGsl();
    HydraulicFitResult out;
    const auto refuse = [&out](std::string reason) {
        out.reason = std::move(reason);
        return out;
    };

    Problem problem;
    problem.inputs = &inputs;
    problem.options = &options;
    problem.slots = slotsOf(inputs.fitted);
    for (const Slot s : problem.slots) problem.transforms.push_back(transformOf(s));

    hydraulics::EventInputs base = inputs.event;
    base.resolution = options.resolution;
    if (std::isfinite(base.L) && base.L > 0 && base.resolution.stationSpacing > 0 && base.L < 1e7)
        base.resolution.stationSpacing = base.L / std::ceil(base.L / base.resolution.stationSpacing);
    if (std::string problemText = hydraulics::checkInputs(base); !problemText.empty() && base.cutoff)
        return refuse("Não é possível ajustar: " + problemText + ".");

    if (std::string why = fit_detail::readingsProblem(inputs, problem.stations, problem.recession); !why.empty())
        return refuse("Não é possível ajustar: " + why);
    const std::size_t p = problem.slots.size();
    if (problem.stations.size() < p) {
        return refuse("Não é possível ajustar: são precisas ao menos " + std::to_string(p) +
                      " estações com avanço além da cabeceira para ajustar " + std::to_string(p) + " parâmetros.");
    }
    problem.lastTime = problem.stations.back().second;

    // The cut-off of the runs. The advance up to the last reading does not
    // hang on what happens after it, so a fit of the advance alone stops
    // the inflow a little after the last reading; runoff and recession need
    // the event's own cut-off.
    const bool wholeEvent = inputs.runoffVolume || !inputs.outflow.empty() || !inputs.recession.empty();
    const double shortCutoff = problem.lastTime * 1.05 + 1;
    if (wholeEvent) {
        if (!base.cutoff) {
            return refuse(inputs.recession.empty()
                              ? "Não é possível ajustar o escoamento: informe o tempo de corte (cutoff) do evento."
                              : "Não é possível ajustar a recessão: informe o tempo de corte (cutoff) do evento.");
        }
    } else {
        base.cutoff = base.cutoff ? std::min(*base.cutoff, shortCutoff) : shortCutoff;
    }
    // Start and held values inside the bounds and usable by the engine.
    base.k = std::clamp(std::isfinite(base.k) && base.k > 0 ? base.k : 5.0, kBounds.k.lo, kBounds.k.hi);
    base.a = std::clamp(std::isfinite(base.a) ? base.a : 0.4, kBounds.a.lo, kBounds.a.hi);
    if (inputs.fitted == HydraulicFitParameters::KATie && !(base.TIE > kBounds.TIE.lo)) base.TIE = 0.1;
    if (std::string problemText = hydraulics::checkInputs(base); !problemText.empty())
        return refuse("Não é possível ajustar: " + problemText + ".");
    problem.base = base;

    if (const auto start = fit_detail::twoPointStart(base, problem.stations)) {
        problem.base.k = std::clamp(start->first, kBounds.k.lo, kBounds.k.hi);
        problem.base.a = std::clamp(start->second, kBounds.a.lo, kBounds.a.hi);
        out.startFromTwoPoint = true;
    }
    out.startK = problem.base.k;
    out.startA = problem.base.a;

    const std::size_t n = problem.residualCount();
    std::unique_ptr<gsl_vector, GslFree> x(gsl_vector_alloc(p));
    for (std::size_t i = 0; i < p; ++i)
        gsl_vector_set(x.get(), i, problem.transforms[i].u(field(problem.base, problem.slots[i])));
    // A coarse scan of k and a around the start (the other parameters as
    // they start): Levenberg-Marquardt goes from the best of the scan and
    // the start, so that a poor start does not leave it in a far valley.
    if (const auto best = scanStart(problem, toVector(x.get()))) {
        for (std::size_t i = 0; i < p; ++i) gsl_vector_set(x.get(), i, (*best)[i]);
        const hydraulics::EventInputs chosen = problem.eventAt(*best);
        out.startK = chosen.k;
        out.startA = chosen.a;
    }
    if (problem.cancelled) {
        out.cancelled = true;
        out.simulations = problem.simulations;
        return refuse("Ajuste cancelado.");
    }

    // The start must run: a fit that cannot simulate its start has nothing
    // to go from. Its water applied (the same in every run: the inflow does
    // not hang on the soil) weighs the runoff.
    {
        hydraulics::EventResult start;
        if (!problem.simulate(toVector(x.get()), start)) {
            out.simulations = problem.simulations;
            out.cancelled = problem.cancelled;
            return refuse(problem.cancelled ? "Ajuste cancelado."
                                            : "Não é possível ajustar: a simulação do ponto de partida falhou (" +
                                                  problem.failure + ").");
        }
        problem.applied = start.volumes.applied;
        if (!(problem.applied > 0)) return refuse("Não é possível ajustar: a simulação não recebeu água.");
        std::vector<double> f;
        problem.remember(toVector(x.get()), start, f);
    }

    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residualCallback;
    fdf.df = jacobianCallback;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = &problem;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    std::unique_ptr<gsl_multifit_nlinear_workspace, GslFree> work(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));
    if (!work) return refuse("Não é possível ajustar: falta memória.");
    // GSL's own driver goes on after a callback fails; this loop stops at
    // a cancel.
    int status = gsl_multifit_nlinear_init(x.get(), &fdf, work.get());
    bool converged = false;
    const int maxIterations = std::max(options.maxIterations, 1);
    while (status == GSL_SUCCESS && !problem.cancelled && out.iterations < maxIterations) {
        status = gsl_multifit_nlinear_iterate(work.get());
        if (problem.cancelled) break;
        ++out.iterations;
        if (status == GSL_ENOPROG) {
            // No step within the trust region lowers the cost: at the
            // engine's resolution this is the bottom.
            converged = true;
            break;
        }
        if (status != GSL_SUCCESS) break;
        int info = 0;
        if (gsl_multifit_nlinear_test(kXTolerance, kGTolerance, kFTolerance, &info, work.get()) == GSL_SUCCESS) {
            converged = true;
            break;
        }
    }
    if (problem.cancelled) {
        out.cancelled = true;
        out.simulations = problem.simulations;
        return refuse("Ajuste cancelado.");
    }
    if (!converged) {
        out.warnings.push_back("O ajuste parou em " + std::to_string(out.iterations) +
                               " iterações sem convergir: os valores são os melhores encontrados.");
    }

    const std::vector<double> u = toVector(gsl_multifit_nlinear_position(work.get()));
    const hydraulics::EventInputs fitted = problem.eventAt(u);
    out.k = fitted.k;
    out.a = fitted.a;
    out.TIE = fitted.TIE;
    out.manning = fitted.manning;

    // The fitted event, run again for its figures and its plot.
    if (!problem.simulate(u, out.event)) {
        out.simulations = problem.simulations;
        out.cancelled = problem.cancelled;
        return refuse(problem.cancelled ? "Ajuste cancelado."
                                        : "Não é possível ajustar: a simulação com os valores ajustados falhou (" +
                                              problem.failure + ").");
    }
    out.simulations = problem.simulations;
    // Each station's simulated less observed time, and their RMSE.
    const auto residuals = [&event = out.event](const std::vector<FieldReading>& readings, auto simulated,
                                                std::vector<FieldReading>& into) {
        double sse = 0;
        for (const FieldReading& s : readings) {
            const double r = simulated(event, s.first) - s.second;
            into.push_back({s.first, r});
            sse += r * r;
        }
        return std::sqrt(sse / static_cast<double>(readings.size()));
    };
    out.rmse = residuals(problem.stations, arrivalAt, out.residuals);
    out.relativeRmse = out.rmse / problem.lastTime;
    if (!problem.recession.empty())
        out.recessionRmse = residuals(problem.recession, recessionAt, out.recessionResiduals);
    if (inputs.runoffVolume || !inputs.outflow.empty()) out.simulatedRunoff = out.event.volumes.runoff;
    if (!std::isfinite(out.rmse))
        return refuse("Não é possível ajustar: a simulação não chega às estações observadas.");

    // Bounds reached.
    for (std::size_t i = 0; i < p; ++i) {
        const double s = logistic(u[i]);
        const Transform& t = problem.transforms[i];
        if (s < kBoundMargin || s > 1 - kBoundMargin) {
            out.warnings.push_back(std::string(t.name) + " chegou ao limite " + (s < 0.5 ? "inferior" : "superior") +
                                   " do ajuste (" + fitNumber(s < 0.5 ? t.bounds.lo : t.bounds.hi) +
                                   "): as leituras pedem um valor fora da faixa física.");
        }
    }

    // Directions the readings do not pin down.
    gsl_matrix* J = gsl_multifit_nlinear_jac(work.get());
    std::vector<bool> flagged(p, false);
    if (n >= p) {
        std::unique_ptr<gsl_matrix, GslFree> A(gsl_matrix_alloc(n, p));
        std::unique_ptr<gsl_matrix, GslFree> V(gsl_matrix_alloc(p, p));
        std::unique_ptr<gsl_vector, GslFree> S(gsl_vector_alloc(p));
        std::unique_ptr<gsl_vector, GslFree> scratch(gsl_vector_alloc(p));
        gsl_matrix_memcpy(A.get(), J);
        if (gsl_linalg_SV_decomp(A.get(), V.get(), S.get(), scratch.get()) == GSL_SUCCESS) {
            const double largest = gsl_vector_get(S.get(), 0);
            const double smallest = gsl_vector_get(S.get(), p - 1);
            if (!(smallest > kFlatDirection * largest)) {
                std::size_t worst = 0;
                for (std::size_t i = 1; i < p; ++i) {
                    if (std::abs(gsl_matrix_get(V.get(), i, p - 1)) > std::abs(gsl_matrix_get(V.get(), worst, p - 1)))
                        worst = i;
                }
                flagged[worst] = true;
                out.warnings.push_back("As leituras não determinam " + std::string(problem.transforms[worst].name) +
                                       ": uma direção do ajuste quase não muda o avanço (JᵀJ quase singular).");
            }
        }
    }
    if (n > p) {
        std::unique_ptr<gsl_matrix, GslFree> covariance(gsl_matrix_alloc(p, p));
        const gsl_vector* f = gsl_multifit_nlinear_residual(work.get());
        double cost = 0;
        gsl_blas_ddot(f, f, &cost);
        const double s2 = cost / static_cast<double>(n - p);
        if (gsl_multifit_nlinear_covar(J, 0.0, covariance.get()) == GSL_SUCCESS) {
            for (std::size_t i = 0; i < p; ++i) {
                if (flagged[i]) continue;
                const double value = problem.transforms[i].value(u[i]);
                const double error = std::abs(problem.transforms[i].slope(u[i])) *
                                     std::sqrt(s2 * gsl_matrix_get(covariance.get(), i, i));
                if (!(error <= 0.5 * value)) {
                    out.warnings.push_back("O erro padrão de " + std::string(problem.transforms[i].name) + " (" +
                                           fitNumber(error) +
                                           ") passa da metade do valor ajustado: as leituras mal o "
                                           "determinam.");
                }
            }
        }
    }
    out.ok = true;
    return out;
}

HydraulicFitInputs hydraulicFitInputs(const hydraulics::EventInputs& event, const HydraulicFitReadings& readings)
{
    HydraulicFitInputs in;
    in.event = event;
    in.advance = readings.advance;
    in.runoffVolume = readings.runoffVolume;
    in.outflow = readings.outflow;
    in.recession = readings.recession;
    in.fitted = readings.fitted;
    if (!readings.inflow.empty()) {
        in.event.inflow.clear();
        for (const FieldReading& q : readings.inflow) in.event.inflow.push_back({q.first, q.second});
        in.event.cutback.reset();
        in.event.surge.reset();
    }
    return in;
}

HydraulicFitSetup hydraulicFitSetup(const EventLesson& lesson, const NumberFormat& format,
                                    const HydraulicFitReadings& readings)
{
    HydraulicFitSetup setup;
    EventInputsReading reading = readEventInputs(lesson, format);
    if (!reading.inputs) {
        setup.reason = std::move(reading.reason);
        return setup;
    }
    setup.inputs = hydraulicFitInputs(*reading.inputs, readings);
    return setup;
}

std::vector<BoxText> boxTexts(const HydraulicFitResult& fit, const NumberFormat& format)
{
    const auto text = [&format](ParameterId id, double value) {
        return BoxText{*parameter(id).box, fittedText(value, format)};
    };
    return {text(ParameterId::k, fit.k), text(ParameterId::a, fit.a), text(ParameterId::TIE, fit.TIE)};
}

std::optional<std::string> manningText(const HydraulicFitResult& fit, HydraulicFitParameters fitted,
                                       const NumberFormat& format)
{
    if (fitted != HydraulicFitParameters::KAManning) return std::nullopt;
    return fittedText(fit.manning, format);
}

}  // namespace tarvinel
