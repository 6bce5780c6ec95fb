// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Mapa de operação", opened by the button "MAPA DE OPERAÇÃO…"
// at the foot of the inflow window's event column: how the figures of the
// lesson's field change with the inflow and the cut-off
// (model/operations/operations_map.hpp).
//
// The ranges of the inflow (L/s) and of the cut-off (min), each as start,
// end and step; three empty boxes take the default around the lesson's
// inflow and cut-off (the one typed, or the one the engine's search finds),
// and show the values used once the map is computed; PADRÃO empties them.
// CALCULAR computes the map off the window's thread (QtConcurrent calling
// the model's one function, every core through oneTBB), with a progress bar
// redrawn ten times a second and CANCELAR, which stops within an event's
// time step and keeps the points done. The figure chooser picks what the map
// shows; the IRN region is hatched and bordered in white, the best point a
// white circle, the lesson's current inflow and cut-off a red cross. A
// change of the lesson's field or management after the map (anything but
// the inflow and the cut-off, which are the map's axes) greys it as
// "desatualizado"; changed back, it is current again.
//
// A click on the map takes that point's inflow and cut-off into the Q₀ box
// of the inflow window and the cut-off of the management inputs, as typing
// would; DESFAZER puts back what they held. The slice shows the chosen
// figure against the inflow at the clicked (or best) point's cut-off, or
// against the cut-off at its inflow. PNG… and CSV… export the map (the
// picture, and the table of every point); each file is written whole or not
// at all.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "model/lesson/session.hpp"
#include "model/operations/operations_map.hpp"
#include "model/parameters/form_port.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace tarvinel {

class InflowView;
class MapPlotWidget;
class SlicePlotWidget;

// What the computation hands back to the window.
struct MapJob {
    OperationsMap map;
    hydraulics::EventInputs inputs;  // the lesson's, as computed
    MapAxis Q0, cutoff;              // the ranges used
    std::string reason;              // Portuguese: why there is no map; empty when there is one
};

class OperationsMapWindow final : public QObject {
    Q_OBJECT

public:
    // Builds the button at the foot of `inflow`'s event column and the
    // window (hidden). `session`, `form` and `inflow` must outlive it.
    OperationsMapWindow(Session& session, FormPort& form, InflowView& inflow, QWidget& main);
    ~OperationsMapWindow() override;

    [[nodiscard]] QWidget& window() const noexcept { return *window_; }
    [[nodiscard]] QPushButton& openButton() const noexcept { return *openButton_; }

    // CALCULAR, CANCELAR, PADRÃO, DESFAZER.
    void compute();
    void cancel();
    void defaults();
    void undo();
    // Waits for the computation under way, if any, and takes its map.
    void waitForComputation();
    [[nodiscard]] bool computing() const noexcept { return computing_; }
    // The points done of the computation under way (or the last one).
    [[nodiscard]] std::size_t pointsDone() const noexcept;

    // A click on the map's point: its inflow and cut-off into the inputs.
    void applyPoint(MapIndex index);
    // The lesson's inputs may have changed: the map current or out of date,
    // the lesson's point moved.
    void lessonChanged();

    [[nodiscard]] const OperationsMap* map() const noexcept { return job_ ? &job_->map : nullptr; }
    [[nodiscard]] bool stale() const noexcept { return stale_; }
    [[nodiscard]] QString status() const;
    // What the IRN region asks, as chosen.
    [[nodiscard]] RequirementBasis basis() const;

    // The exports; an empty text when written, or why not.
    [[nodiscard]] QString exportPng(const QString& path) const;
    [[nodiscard]] QString exportCsv(const QString& path) const;

signals:
    // The inflow and the cut-off were written into their boxes (a click or
    // DESFAZER): the lesson changed.
    void inputsWritten();

private:
    void buildWindow();
    void take();
    void showMap();
    void showSlice();
    void showProgress();
    void writeInputs(const QString& q0, const QString& cutoff);
    [[nodiscard]] std::optional<std::optional<MapAxis>> readRange(const std::array<QLineEdit*, 3>& boxes,
                                                                  const char* what, QString& problem) const;

    Session& session_;
    FormPort& form_;
    InflowView& inflow_;
    QWidget* window_ = nullptr;
    QPushButton* openButton_ = nullptr;
    std::array<QLineEdit*, 3> q0Boxes_{};
    std::array<QLineEdit*, 3> cutoffBoxes_{};
    QComboBox* figure_ = nullptr;
    QComboBox* basis_ = nullptr;  // what the IRN region asks: the least-watered metre or the low quarter
    QComboBox* sliceAlong_ = nullptr;
    QPushButton* computeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    MapPlotWidget* plot_ = nullptr;
    SlicePlotWidget* slice_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QFutureWatcher<MapJob>* watcher_ = nullptr;
    std::shared_ptr<MapControl> control_;
    std::shared_ptr<std::atomic<std::size_t>> total_;  // the points of the computation, once it knows them
    bool computing_ = false;
    std::optional<MapJob> job_;
    bool stale_ = false;
    QString message_;  // the last thing to tell: a reason, a refused range, an export's outcome
    std::optional<MapIndex> selected_;
    std::optional<std::array<QString, 2>> undo_;  // the Q₀ and the cut-off before the last click
};

}  // namespace tarvinel
