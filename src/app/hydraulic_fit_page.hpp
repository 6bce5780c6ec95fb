// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Avanço e vazão (simulação)": the advance a class
// watched down a furrow or strip (distance m, time min), optionally the
// volume that ran off its tail (m³), and the k and a (with TIE or Manning's
// n when chosen) for which the zero-inertia engine, run with the lesson's
// field, inflow and management inputs, advances as the water did
// (model/lesson/hydraulic_fit.hpp). The field and the inflow are those of
// the inflow window ("Vazão e balanço hídrico"), read when AJUSTAR is
// clicked.
//
// A fit runs dozens of simulations: it runs off the window's thread, with
// a busy bar that counts them and CANCELAR; editing the readings while it
// runs cancels it. The plot shows the readings, the simulated advance of
// the fitted values and the residuals; APLICAR writes k, a and TIE into
// their boxes (and n into the inflow input) as typing would, DESFAZER puts
// back what it replaced.
#pragma once

#include <QFutureWatcher>
#include <QLineEdit>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/field_sheet_page.hpp"
#include "model/lesson/hydraulic_fit.hpp"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvinel {

class Session;

class HydraulicFitPage final : public FieldSheetPage {
    Q_OBJECT

public:
    HydraulicFitPage(const Session& session, FieldBoxWriter& writer);
    ~HydraulicFitPage() override;

    // The inflow input whose text holds Manning's n: APLICAR writes a
    // fitted n there, as typing would. Without it n is not written.
    void setInflowInput(std::function<QLineEdit*(ParameterId)> input) { inflowInput_ = std::move(input); }

    // The engine's resolution in the fit's runs (the fit's own by default;
    // tests take a coarser one).
    void setResolution(const hydraulics::Resolution& resolution) { resolution_ = resolution; }

    // The readings changed: the last fit no longer stands (a fit under way
    // is cancelled).
    void refit() override;
    // AJUSTAR: starts the fit off the window's thread.
    void startFit();
    // CANCELAR.
    void cancelFit();
    // Waits for the fit under way and shows it (tests).
    void waitForFit();
    [[nodiscard]] bool fitting() const noexcept { return running_; }
    void applyFit();

    // What the lesson file keeps of the page beside the readings.
    [[nodiscard]] std::optional<double> runoffVolume() const;
    [[nodiscard]] HydraulicFitParameters parameters() const;
    void setRunoffVolume(std::optional<double> volume);
    void setParameters(HydraulicFitParameters which);
    [[nodiscard]] const std::optional<HydraulicFitResult>& result() const noexcept { return result_; }

signals:
    // The runoff volume or the parameters chosen changed: the lesson changed.
    void settingsChanged();

private:
    void finished();
    void showPlot(const std::vector<FieldReading>& readings);
    void setRunning(bool running);

    const Session& session_;
    std::function<QLineEdit*(ParameterId)> inflowInput_;
    hydraulics::Resolution resolution_ = fitResolution();
    QComboBox* parameters_ = nullptr;
    QLineEdit* runoff_ = nullptr;
    QPushButton* fit_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QPushButton* apply_ = nullptr;
    QFutureWatcher<HydraulicFitResult>* watcher_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::shared_ptr<std::atomic<int>> simulations_;
    bool running_ = false;
    HydraulicFitParameters runningWhich_ = HydraulicFitParameters::KA;
    std::optional<HydraulicFitResult> result_;
    HydraulicFitParameters resultWhich_ = HydraulicFitParameters::KA;
};

}  // namespace tarvinel
