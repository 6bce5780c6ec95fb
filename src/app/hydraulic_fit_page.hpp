// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Avanço e vazão (simulação)": the advance a class
// watched down a furrow or strip (distance m, time min), and the k and a
// (with TIE or Manning's n when chosen) for which the zero-inertia engine,
// run with the lesson's field, inflow and management inputs, advances as
// the water did (model/lesson/hydraulic_fit.hpp). The field and the inflow
// are those of the inflow window ("Vazão e balanço hídrico"), read when
// AJUSTAR is clicked.
//
// What else the class measured goes into sheets of their own, under the
// advance, each optional: the inflow measured at the head (min, L/s: it
// replaces Q0, the cutback and the surge), the outflow at the tail (min,
// L/s) and the recession (m, min: when the water left each station). The
// runoff volume (m³) and the outflow sheet are two measures of the same
// water: the page takes one or the other. A recession, an outflow or a
// runoff volume needs the event's cut-off, typed in the inflow window.
//
// A fit runs dozens of simulations: it runs off the window's thread, with
// a busy bar that counts them and CANCELAR; editing the readings while it
// runs cancels it. The plot shows the readings, the simulated advance of
// the fitted values and the residuals, the recession observed and
// simulated on the same axes, and the outflow observed and simulated in a
// second plot under it when there is an outflow sheet; APLICAR writes k, a
// and TIE into their boxes (and n into the inflow input) as typing would,
// DESFAZER puts back what it replaced.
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
class QTabWidget;
class QTimer;

namespace tarvinel {

class ReadingSheet;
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

    // The optional sheets.
    [[nodiscard]] ReadingSheet& inflowSheet() const noexcept { return *inflow_; }
    [[nodiscard]] ReadingSheet& outflowSheet() const noexcept { return *outflow_; }
    [[nodiscard]] ReadingSheet& recessionSheet() const noexcept { return *recession_; }

    // The recession's colours in the plot: the readings' dots and the
    // simulated curve.
    static constexpr QColor kRecessionReadingColor{40, 160, 70};
    static constexpr QColor kRecessionCurveColor{0, 105, 45};

signals:
    // The runoff volume or the parameters chosen changed: the lesson changed.
    void settingsChanged();

private:
    // The readings of every sheet and the runoff volume as AJUSTAR takes
    // them into `given`; false, with the first that cannot be taken said in
    // Portuguese and `given` holding those read before it, when one cannot.
    bool gather(HydraulicFitReadings& given, QString& problem) const;
    // A sheet of the tabs under the advance: its changes are the page's.
    ReadingSheet* addSheet(const char* tableName, const char* openButtonName, const QString& name,
                           const QStringList& columns, const QString& tip);
    void finished();
    void showPlot(const HydraulicFitReadings& given);
    void setRunning(bool running);

    const Session& session_;
    std::function<QLineEdit*(ParameterId)> inflowInput_;
    hydraulics::Resolution resolution_ = fitResolution();
    QTabWidget* sheets_ = nullptr;
    ReadingSheet* inflow_ = nullptr;
    ReadingSheet* outflow_ = nullptr;
    ReadingSheet* recession_ = nullptr;
    FitPlot* outflowPlot_ = nullptr;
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
