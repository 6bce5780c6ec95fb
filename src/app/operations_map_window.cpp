// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/operations_map_window.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/inflow_view.hpp"
#include "app/management_view.hpp"
#include "app/operations_map_plot.hpp"
#include "app/secondary_window.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "model/lesson/event_run.hpp"
#include "model/water/inflow.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

const char* const kOpenCaption = "MAPA DE OPERAÇÃO…";
const char* const kTitle = "Mapa de operação";
constexpr int kProgressPeriod = 100;  // ms: the window redrawn ten times a second while it computes
constexpr int kAxisDigits = 6;        // significant digits of a range's value in its box

QString typed(double value, int digits = kAxisDigits) { return toQString(typedText(value, digits, numberFormat())); }

// The lesson as the window holds it.
EventLesson lessonOf(const Session& session, const FormPort& form)
{
    return eventLessonOf(form, session.core().state.IrrigationMode, session.inflow(), session.management());
}

// The map's computation, off the window's thread: the default ranges where
// none was given (the cut-off search, when the lesson has no cut-off), then
// every point.
MapJob computeJob(const hydraulics::EventInputs& inputs, std::optional<MapAxis> q0, std::optional<MapAxis> cutoff,
                  const std::shared_ptr<MapControl>& control)
{
    MapJob job;
    job.inputs = inputs;
    if (!q0 || !cutoff) {
        const DefaultGrid defaults = defaultGrid(inputs, &control->cancel);
        if (control->cancel.load()) {
            job.reason = "cálculo cancelado antes do primeiro ponto";
            return job;
        }
        if (!defaults.ok()) {
            job.reason = defaults.reason;
            return job;
        }
        if (!q0) q0 = defaults.Q0;
        if (!cutoff) cutoff = defaults.cutoff;
    }
    job.Q0 = *q0;
    job.cutoff = *cutoff;
    AxisValues q = axisValues(*q0, "a vazão");
    AxisValues c = axisValues(*cutoff, "o tempo de corte");
    if (!q.reason.empty() || !c.reason.empty()) {
        job.reason = !q.reason.empty() ? q.reason : c.reason;
        return job;
    }
    job.map = computeOperationsMap(inputs, {std::move(q.values), std::move(c.values)}, control.get());
    return job;
}

QLineEdit* rangeBox(QWidget* parent, const QString& name, const QString& hint)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setPlaceholderText(QStringLiteral("padrão"));
    box->setToolTip(hint);
    box->setMaximumWidth(90);
    return box;
}

}  // namespace

OperationsMapWindow::OperationsMapWindow(Session& session, FormPort& form, InflowView& inflow, QWidget& main)
    : QObject(&main), session_(session), form_(form), inflow_(inflow)
{
    openButton_ = new QPushButton(QString::fromUtf8(kOpenCaption), &inflow.eventColumn());
    openButton_->setObjectName("OperationsMapButton");
    openButton_->setToolTip(
        QStringLiteral("Abre o mapa de operação: as medidas da irrigação para cada vazão e tempo de corte, cada "
                       "ponto um evento calculado."));
    inflow.eventColumn().layout()->addWidget(openButton_);

    watcher_ = new QFutureWatcher<MapJob>(this);
    connect(watcher_, &QFutureWatcher<MapJob>::finished, this, &OperationsMapWindow::take);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressPeriod);
    connect(progressTimer_, &QTimer::timeout, this, &OperationsMapWindow::showProgress);

    buildWindow();
    connect(openButton_, &QPushButton::clicked, this, [this] {
        lessonChanged();
        showBeside(*window_, *window_->parentWidget());
    });
}

OperationsMapWindow::~OperationsMapWindow()
{
    // The computation reads nothing of the window; it is asked to stop and
    // waited for.
    if (control_) control_->cancel = true;
    watcher_->disconnect(this);
    watcher_->waitForFinished();
}

void OperationsMapWindow::buildWindow()
{
    window_ = new QWidget(qobject_cast<QWidget*>(parent()), Qt::Dialog);
    window_->setObjectName("OperationsMapWindow");
    window_->setWindowTitle(QString::fromUtf8(kTitle));
    auto* layout = new QVBoxLayout(window_);

    // The ranges.
    auto* ranges = new QGroupBox(QStringLiteral("Faixas (vazias: em torno da vazão e do corte da aula)"), window_);
    auto* grid = new QGridLayout(ranges);
    grid->addWidget(new QLabel(QStringLiteral("início"), ranges), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("fim"), ranges), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("passo"), ranges), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("vazão Q₀ (L/s)"), ranges), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("tempo de corte (min)"), ranges), 2, 0);
    const std::array<const char*, 3> parts{"From", "To", "Step"};
    for (std::size_t k = 0; k < 3; ++k) {
        q0Boxes_[k] = rangeBox(ranges, QStringLiteral("MapQ0") + QLatin1String(parts[k]),
                               QStringLiteral("A vazão de cada linha do mapa, L/s."));
        cutoffBoxes_[k] = rangeBox(ranges, QStringLiteral("MapCutoff") + QLatin1String(parts[k]),
                                   QStringLiteral("O tempo de corte de cada coluna do mapa, min."));
        grid->addWidget(q0Boxes_[k], 1, static_cast<int>(k) + 1);
        grid->addWidget(cutoffBoxes_[k], 2, static_cast<int>(k) + 1);
    }
    auto* standard = new QPushButton(QStringLiteral("PADRÃO"), ranges);
    standard->setObjectName("MapDefaults");
    standard->setToolTip(QStringLiteral("Esvazia as faixas: a vazão e o corte de 0,5 a 1,5 vez os da aula."));
    connect(standard, &QPushButton::clicked, this, &OperationsMapWindow::defaults);
    grid->addWidget(standard, 1, 4);
    layout->addWidget(ranges);

    // The computation.
    auto* run = new QHBoxLayout;
    computeButton_ = new QPushButton(QStringLiteral("CALCULAR"), window_);
    computeButton_->setObjectName("MapCompute");
    computeButton_->setToolTip(QStringLiteral("Calcula um evento para cada ponto das faixas, em todos os núcleos."));
    connect(computeButton_, &QPushButton::clicked, this, &OperationsMapWindow::compute);
    cancelButton_ = new QPushButton(QStringLiteral("CANCELAR"), window_);
    cancelButton_->setObjectName("MapCancel");
    cancelButton_->setEnabled(false);
    connect(cancelButton_, &QPushButton::clicked, this, &OperationsMapWindow::cancel);
    progress_ = new QProgressBar(window_);
    progress_->setObjectName("MapProgress");
    progress_->setFormat(QStringLiteral("%v de %m pontos"));
    progress_->setValue(0);
    run->addWidget(computeButton_);
    run->addWidget(cancelButton_);
    run->addWidget(progress_, 1);
    layout->addLayout(run);

    // What the map shows.
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Medida:"), window_));
    figure_ = new QComboBox(window_);
    figure_->setObjectName("MapFigure");
    for (const MapFigure f : kMapFigures) figure_->addItem(toQString(mapFigureLabel(f)));
    connect(figure_, &QComboBox::currentIndexChanged, this, [this] { showMap(); });
    choices->addWidget(figure_, 1);
    basis_ = new QComboBox(window_);
    basis_->setObjectName("MapRequirementBasis");
    basis_->addItem(QStringLiteral("IRN no ponto menos irrigado"));
    basis_->addItem(QStringLiteral("IRN no quarto inferior"));
    basis_->setToolTip(
        QStringLiteral("A região hachurada: onde o metro menos irrigado recebe IRN (o que o corte \"até a lâmina "
                       "requerida no pé\" pede) ou, critério mais brando, onde a média do quarto menos irrigado "
                       "recebe IRN. O melhor ponto é o de maior eficiência de aplicação dentro dela."));
    connect(basis_, &QComboBox::currentIndexChanged, this, [this] { showMap(); });
    choices->addWidget(basis_);
    undoButton_ = new QPushButton(QStringLiteral("DESFAZER"), window_);
    undoButton_->setObjectName("MapUndo");
    undoButton_->setToolTip(QStringLiteral("Devolve a vazão e o tempo de corte que havia antes do clique no mapa."));
    undoButton_->setEnabled(false);
    connect(undoButton_, &QPushButton::clicked, this, &OperationsMapWindow::undo);
    choices->addWidget(undoButton_);
    auto* png = new QPushButton(QStringLiteral("PNG…"), window_);
    png->setObjectName("MapExportPng");
    auto* csv = new QPushButton(QStringLiteral("CSV…"), window_);
    csv->setObjectName("MapExportCsv");
    const auto exportTo = [this](const QString& filter, const QString& suffix, bool picture) {
        if (job_ == std::nullopt || job_->map.points.empty()) {
            message_ = QStringLiteral("Não há mapa para exportar: CALCULAR primeiro.");
            showMap();
            return;
        }
        QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Exportar o mapa"),
                                                    QStringLiteral("mapa-de-operacao") + suffix, filter);
        if (path.isEmpty()) return;
        const QString problem = picture ? exportPng(path) : exportCsv(path);
        message_ = problem.isEmpty() ? QStringLiteral("Gravado em %1.").arg(path) : problem;
        showMap();
    };
    connect(png, &QPushButton::clicked, this,
            [exportTo] { exportTo(QStringLiteral("Imagem PNG (*.png)"), QStringLiteral(".png"), true); });
    connect(csv, &QPushButton::clicked, this,
            [exportTo] { exportTo(QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral(".csv"), false); });
    choices->addWidget(png);
    choices->addWidget(csv);
    layout->addLayout(choices);

    plot_ = new MapPlotWidget(window_);
    plot_->setObjectName("MapPlot");
    connect(plot_, &MapPlotWidget::pointClicked, this, &OperationsMapWindow::applyPoint);
    layout->addWidget(plot_, 3);

    status_ = new QLabel(window_);
    status_->setObjectName("MapStatus");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setMinimumHeight(4 * status_->fontMetrics().lineSpacing());
    layout->addWidget(status_);

    auto* sliceRow = new QHBoxLayout;
    sliceRow->addWidget(new QLabel(QStringLiteral("Corte do mapa:"), window_));
    sliceAlong_ = new QComboBox(window_);
    sliceAlong_->setObjectName("MapSliceAlong");
    sliceAlong_->addItem(QStringLiteral("contra a vazão, no tempo de corte do ponto escolhido"));
    sliceAlong_->addItem(QStringLiteral("contra o tempo de corte, na vazão do ponto escolhido"));
    connect(sliceAlong_, &QComboBox::currentIndexChanged, this, [this] { showSlice(); });
    sliceRow->addWidget(sliceAlong_, 1);
    layout->addLayout(sliceRow);
    slice_ = new SlicePlotWidget(window_);
    slice_->setObjectName("MapSlice");
    layout->addWidget(slice_, 1);

    // The tab order follows the layout: the ranges, the buttons, the choices.
    QWidget* previous = nullptr;
    for (QWidget* w :
         {static_cast<QWidget*>(q0Boxes_[0]), static_cast<QWidget*>(q0Boxes_[1]), static_cast<QWidget*>(q0Boxes_[2]),
          static_cast<QWidget*>(standard), static_cast<QWidget*>(cutoffBoxes_[0]),
          static_cast<QWidget*>(cutoffBoxes_[1]), static_cast<QWidget*>(cutoffBoxes_[2]),
          static_cast<QWidget*>(computeButton_), static_cast<QWidget*>(cancelButton_), static_cast<QWidget*>(figure_),
          static_cast<QWidget*>(undoButton_), static_cast<QWidget*>(png), static_cast<QWidget*>(csv),
          static_cast<QWidget*>(sliceAlong_)}) {
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    window_->resize(760, 820);
    showMap();
}

std::optional<std::optional<MapAxis>> OperationsMapWindow::readRange(const std::array<QLineEdit*, 3>& boxes,
                                                                     const char* what, QString& problem) const
{
    int empty = 0;
    std::array<double, 3> values{};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string text = boxes[k]->text().trimmed().toStdString();
        if (text.empty()) {
            ++empty;
            continue;
        }
        const std::optional<double> value = readBoxNumber(text, numberFormat());
        if (!value) {
            problem = QStringLiteral("%1: '%2' não é um número.").arg(QString::fromUtf8(what), toQString(text));
            return std::nullopt;
        }
        values[k] = *value;
    }
    if (empty == 3) return std::optional<MapAxis>{};
    if (empty > 0) {
        problem = QStringLiteral("%1: preencha o início, o fim e o passo, ou deixe os três vazios.")
                      .arg(QString::fromUtf8(what));
        return std::nullopt;
    }
    const MapAxis axis{values[0], values[1], values[2]};
    const AxisValues check = axisValues(axis, what);
    if (!check.reason.empty()) {
        problem = toQString(check.reason);
        return std::nullopt;
    }
    return std::optional<MapAxis>{axis};
}

void OperationsMapWindow::compute()
{
    if (computing_) return;
    QString problem;
    const auto q0 = readRange(q0Boxes_, "a vazão", problem);
    const auto cutoff = q0 ? readRange(cutoffBoxes_, "o tempo de corte", problem) : std::nullopt;
    if (!q0 || !cutoff) {
        message_ = problem;
        showMap();
        return;
    }
    const EventInputsReading reading = readEventInputs(lessonOf(session_, form_), numberFormat());
    if (!reading.inputs) {
        message_ = QStringLiteral("O mapa não pode ser calculado: ") + toQString(reading.reason);
        showMap();
        return;
    }
    control_ = std::make_shared<MapControl>();
    // The number of points, for the bar, as the computation knows it (the
    // defaults' only once they are found).
    auto total = std::make_shared<std::atomic<std::size_t>>(0);
    total_ = total;
    control_->onProgress = [total](std::size_t, std::size_t all) { total->store(all, std::memory_order_relaxed); };
    computing_ = true;
    message_.clear();
    computeButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    progress_->setMaximum(0);  // busy until the first point is done
    progress_->setValue(0);
    progressTimer_->start();
    const hydraulics::EventInputs inputs = *reading.inputs;
    const std::shared_ptr<MapControl> control = control_;
    watcher_->setFuture(
        QtConcurrent::run([inputs, q = *q0, c = *cutoff, control] { return computeJob(inputs, q, c, control); }));
    showMap();
}

void OperationsMapWindow::cancel()
{
    if (computing_ && control_) control_->cancel = true;
}

void OperationsMapWindow::defaults()
{
    for (QLineEdit* box : q0Boxes_) box->clear();
    for (QLineEdit* box : cutoffBoxes_) box->clear();
}

void OperationsMapWindow::waitForComputation()
{
    if (!computing_) return;
    watcher_->waitForFinished();
    take();
}

std::size_t OperationsMapWindow::pointsDone() const noexcept { return control_ ? control_->done.load() : 0; }

void OperationsMapWindow::take()
{
    if (!computing_) return;
    computing_ = false;
    progressTimer_->stop();
    computeButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    MapJob job = watcher_->result();
    if (!job.reason.empty()) {
        message_ = QStringLiteral("O mapa não pôde ser calculado: ") + toQString(job.reason);
        progress_->setMaximum(1);
        progress_->setValue(0);
        showMap();
        return;
    }
    // The ranges used, into their boxes.
    const std::array<double, 3> q{job.Q0.from, job.Q0.to, job.Q0.step};
    const std::array<double, 3> c{job.cutoff.from, job.cutoff.to, job.cutoff.step};
    for (std::size_t k = 0; k < 3; ++k) {
        q0Boxes_[k]->setText(typed(q[k]));
        cutoffBoxes_[k]->setText(typed(c[k]));
    }
    progress_->setMaximum(static_cast<int>(job.map.points.size()));
    progress_->setValue(static_cast<int>(control_->done.load()));
    job_ = std::move(job);
    selected_ = bestPoint(job_->map, basis());
    if (!selected_ && !job_->map.points.empty()) selected_ = MapIndex{job_->map.rows() / 2, job_->map.columns() / 2};
    lessonChanged();
}

void OperationsMapWindow::showProgress()
{
    if (!control_) return;
    if (progress_->maximum() == 0 && control_->done.load() > 0)
        progress_->setMaximum(1);  // the defaults' count comes with the map
    if (progress_->maximum() > 1) progress_->setValue(static_cast<int>(control_->done.load()));
    progress_->repaint();
    plot_->update();
}

void OperationsMapWindow::lessonChanged()
{
    // The lesson's point, as its boxes read.
    const NumberFormat& format = numberFormat();
    MapPicture picture = plot_->picture();
    picture.lessonQ0 = readBoxNumber(session_.inflow().text(ParameterId::Q0), format);
    picture.lessonCutoff = readBoxNumber(session_.management().text(ParameterId::cutoff), format);
    plot_->setPicture(picture);
    if (job_) {
        const EventInputsReading reading = readEventInputs(lessonOf(session_, form_), format);
        stale_ = !reading.inputs || !sameMapField(*reading.inputs, job_->inputs);
    }
    showMap();
}

void OperationsMapWindow::writeInputs(const QString& q0, const QString& cutoff)
{
    inflow_.input(ParameterId::Q0).setText(q0);
    inflow_.management().input(ParameterId::cutoff).setText(cutoff);
    emit inputsWritten();
    lessonChanged();
}

void OperationsMapWindow::applyPoint(MapIndex index)
{
    if (!job_ || index.row >= job_->map.rows() || index.column >= job_->map.columns()) return;
    undo_ = std::array<QString, 2>{inflow_.input(ParameterId::Q0).text(),
                                   inflow_.management().input(ParameterId::cutoff).text()};
    undoButton_->setEnabled(true);
    selected_ = index;
    writeInputs(typed(job_->map.Q0[index.row]), typed(job_->map.cutoff[index.column]));
    message_ = QStringLiteral("Vazão %1 L/s e corte em %2 min levados às entradas da aula.")
                   .arg(typed(job_->map.Q0[index.row]), typed(job_->map.cutoff[index.column]));
    showMap();
}

void OperationsMapWindow::undo()
{
    if (!undo_) return;
    const std::array<QString, 2> before = *undo_;
    undo_.reset();
    undoButton_->setEnabled(false);
    writeInputs(before[0], before[1]);
    message_ = QStringLiteral("Vazão e tempo de corte devolvidos.");
    showMap();
}

QString OperationsMapWindow::status() const { return status_->text(); }

RequirementBasis OperationsMapWindow::basis() const
{
    return basis_ != nullptr && basis_->currentIndex() == 1 ? RequirementBasis::LowQuarter
                                                            : RequirementBasis::LeastWatered;
}

void OperationsMapWindow::showMap()
{
    MapPicture picture = plot_->picture();
    picture.map = job_ ? &job_->map : nullptr;
    picture.figure = kMapFigures.at(static_cast<std::size_t>(std::max(0, figure_->currentIndex())));
    picture.basis = basis();
    picture.best = job_ ? bestPoint(job_->map, picture.basis) : std::nullopt;
    picture.stale = job_ && stale_;
    plot_->setPicture(picture);

    QStringList lines;
    if (computing_) lines << QStringLiteral("Calculando o mapa…");
    if (job_) {
        const OperationsMap& map = job_->map;
        std::size_t failed = 0, pending = 0;
        for (const MapPoint& p : map.points) {
            failed += p.state == PointState::Failed ? 1 : 0;
            pending += p.state == PointState::Pending ? 1 : 0;
        }
        if (stale_) {
            lines << QStringLiteral(
                "Mapa desatualizado: as entradas da aula mudaram depois do cálculo. CALCULAR o refaz.");
        }
        if (map.cancelled)
            lines << QStringLiteral("Cálculo cancelado: %1 pontos ficaram sem calcular (em cinza).").arg(pending);
        if (failed > 0) {
            QString reason;
            for (const MapPoint& p : map.points) {
                if (p.state == PointState::Failed) {
                    reason = toQString(p.reason);
                    break;
                }
            }
            lines << QStringLiteral("%1 pontos não puderam ser calculados (em cinza), por exemplo: %2.")
                         .arg(failed)
                         .arg(reason);
        }
        if (picture.best) {
            const MapIndex b = *picture.best;
            lines << QStringLiteral(
                         "Melhor ponto (círculo branco): vazão %1 L/s, corte em %2 min, eficiência de "
                         "aplicação %3 %; %4")
                         .arg(typed(map.Q0[b.row]), typed(map.cutoff[b.column]),
                              typed(100 * map.figure(b.row, b.column, MapFigure::ApplicationEfficiency).value_or(0), 3),
                              picture.basis == RequirementBasis::LowQuarter
                                  ? QStringLiteral(
                                        "na região hachurada o quarto menos irrigado recebe, em média, a IRN.")
                                  : QStringLiteral("a região hachurada recebe a IRN em todo o comprimento."));
        } else if (!map.points.empty()) {
            lines << (picture.basis == RequirementBasis::LowQuarter
                          ? QStringLiteral(
                                "Em nenhum ponto calculado o quarto inferior recebe a IRN: não há melhor ponto.")
                          : QStringLiteral(
                                "Nenhum ponto calculado dá a IRN em todo o comprimento: não há melhor ponto."));
        }
    }
    if (!message_.isEmpty()) lines << message_;
    status_->setText(lines.join(QLatin1Char('\n')));
    showSlice();
}

void OperationsMapWindow::showSlice()
{
    SlicePicture picture;
    picture.figure = kMapFigures.at(static_cast<std::size_t>(std::max(0, figure_->currentIndex())));
    picture.along = sliceAlong_->currentIndex() == 1 ? SliceAlong::Cutoff : SliceAlong::Inflow;
    if (job_ && selected_) {
        const OperationsMap& map = job_->map;
        if (picture.along == SliceAlong::Inflow) {
            picture.slice = mapSlice(map, picture.figure, SliceAlong::Inflow, selected_->column);
            if (selected_->column < map.columns())
                picture.caption = QStringLiteral("no corte em %1 min").arg(typed(map.cutoff[selected_->column]));
        } else {
            picture.slice = mapSlice(map, picture.figure, SliceAlong::Cutoff, selected_->row);
            if (selected_->row < map.rows())
                picture.caption = QStringLiteral("na vazão de %1 L/s").arg(typed(map.Q0[selected_->row]));
        }
    }
    slice_->setPicture(std::move(picture));
}

QString OperationsMapWindow::exportPng(const QString& path) const
{
    if (!job_) return QStringLiteral("Não há mapa para exportar.");
    QImage image(900, 640, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintMapPicture(painter, image.rect(), plot_->picture());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Não foi possível gravar %1: %2").arg(path, reason);
    }
    return {};
}

QString OperationsMapWindow::exportCsv(const QString& path) const
{
    if (!job_) return QStringLiteral("Não há mapa para exportar.");
    const std::string text = operationsMapCsv(job_->map, numberFormat());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Não foi possível gravar %1: %2").arg(path, reason);
    }
    return {};
}

}  // namespace tarvinel
