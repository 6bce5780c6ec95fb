// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_data_view.hpp"

#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

#include "app/advance_page.hpp"
#include "app/field_box_writer.hpp"
#include "app/hydraulic_fit_page.hpp"
#include "app/infiltration_page.hpp"
#include "app/reading_sheet.hpp"
#include "app/secondary_window.hpp"
#include "app/two_point_page.hpp"

namespace tarvinel {

// Only the writer and the button are made here. The dialog and its pages wait for the first call
// that needs them, through ensureBuilt.
FieldDataView::FieldDataView(const Session& session, FormPort& form, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), session_(session), window_(window)
{
    writer_ = new FieldBoxWriter(form, this);
    // Both apply and undo emit boxesWritten, so either reaches the change listener.
    connect(writer_, &FieldBoxWriter::boxesWritten, this, [this] { lessonChanged(); });
    button_ = new QPushButton(QStringLiteral("DADOS DE CAMPO…"), &window);
    button_->setObjectName("FieldDataButton");
    button_->setGeometry(kButtonPlace);
    button_->setToolTip(QStringLiteral(
        "Ajusta k, a, TIE, p e r às leituras de campo (infiltrômetro, avanço, método dos dois pontos, simulação do "
        "avanço) e os escreve nas caixas."));
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button_);
    connect(button_, &QPushButton::clicked, this, &FieldDataView::open);
    // The default chooser titles the dialog by sheet; Advance and HydraulicAdvance share "Leituras
    // de avanço" through the fall-through. dialog_ is its parent, and openFile is reached only
    // from signals connected in build, when the dialog exists.
    chooser_ = [this](Sheet sheet) {
        const auto title = [sheet] {
            switch (sheet) {
            case Sheet::Infiltration: return QStringLiteral("Leituras de infiltração");
            case Sheet::HydraulicInflow: return QStringLiteral("Vazão de entrada");
            case Sheet::HydraulicOutflow: return QStringLiteral("Vazão no pé");
            case Sheet::HydraulicRecession: return QStringLiteral("Leituras de recessão");
            case Sheet::Advance:
            case Sheet::HydraulicAdvance: break;
            }
            return QStringLiteral("Leituras de avanço");
        };
        return QFileDialog::getOpenFileName(dialog_, title(), QString(),
                                            QStringLiteral("Planilhas CSV (*.csv *.txt);;Todos (*)"));
    };
}

// dialog() builds the window first, so twoPoint_ exists before it takes the inflow and refits.
void FieldDataView::open()
{
    showBeside(dialog(), window_);
    twoPoint_->takeInflow();
    twoPoint_->refit();  // L may have been typed since
}

QDialog& FieldDataView::dialog()
{
    ensureBuilt();
    return *dialog_;
}

// Every public entry that touches the pages calls this. The dialog and pages are built once, the
// first time; later calls do nothing.
void FieldDataView::ensureBuilt()
{
    if (dialog_ == nullptr) build();
}

// The pages are made without a parent. addTab reparents them into the tab widget, which belongs to
// the dialog, itself a child of the main window.
void FieldDataView::build()
{
    dialog_ = new QDialog(&window_);
    dialog_->setObjectName("FieldDataWindow");
    dialog_->setWindowTitle(QStringLiteral("Dados de campo"));
    dialog_->setModal(false);
    // The filter lets eventFilter see the dialog's activation and refit the two-point page.
    dialog_->installEventFilter(this);
    infiltration_ = new InfiltrationPage(*writer_);
    advance_ = new AdvancePage(*writer_);
    twoPoint_ = new TwoPointPage(session_, *writer_);
    hydraulic_ = new HydraulicFitPage(session_, *writer_);
    // Hands over an input set before the window was built, so a setInflowInput made early is not
    // lost.
    hydraulic_->setInflowInput(inflowInput_);
    // The hydraulic page's own open request reads its advance sheet. The loop below wires its
    // three other sheets. readingSheet calls ensureBuilt here, which does not recurse because
    // dialog_ is already set.
    connect(hydraulic_, &FieldSheetPage::openRequested, this, [this] { openFile(Sheet::HydraulicAdvance); });
    for (const Sheet sheet : {Sheet::HydraulicInflow, Sheet::HydraulicOutflow, Sheet::HydraulicRecession})
        connect(&readingSheet(sheet), &ReadingSheet::openRequested, this, [this, sheet] { openFile(sheet); });
    connect(hydraulic_, &FieldSheetPage::readingsChanged, this, [this] { lessonChanged(); });
    connect(hydraulic_, &HydraulicFitPage::settingsChanged, this, [this] { lessonChanged(); });
    connect(infiltration_, &FieldSheetPage::openRequested, this, [this] { openFile(Sheet::Infiltration); });
    connect(advance_, &FieldSheetPage::openRequested, this, [this] { openFile(Sheet::Advance); });
    for (FieldSheetPage* page : {static_cast<FieldSheetPage*>(infiltration_), static_cast<FieldSheetPage*>(advance_)})
        connect(page, &FieldSheetPage::readingsChanged, this, [this] { lessonChanged(); });
    // L may have been written.
    connect(writer_, &FieldBoxWriter::applied, twoPoint_, &TwoPointPage::refit);
    // The tab order follows the pages' order in the header: infiltration, advance, two points,
    // simulation.
    tabs_ = new QTabWidget(dialog_);
    tabs_->setObjectName("FieldDataTabs");
    tabs_->addTab(infiltration_, QStringLiteral("Infiltração"));
    tabs_->addTab(advance_, QStringLiteral("Avanço"));
    tabs_->addTab(twoPoint_, QStringLiteral("Dois pontos"));
    tabs_->addTab(hydraulic_, QStringLiteral("Avanço e vazão (simulação)"));
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(tabs_);
    dialog_->resize(900, 560);
    // Each page fits once at build, so its result line and plot show from the first opening.
    infiltration_->refit();
    advance_->refit();
    twoPoint_->refit();
    hydraulic_->refit();
}

// Advance breaks to the final return, which also answers any value outside the enumeration with
// the advance sheet.
ReadingSheet& FieldDataView::readingSheet(Sheet sheet)
{
    ensureBuilt();
    switch (sheet) {
    case Sheet::Infiltration: return infiltration_->sheet();
    case Sheet::Advance: break;
    case Sheet::HydraulicAdvance: return hydraulic_->sheet();
    case Sheet::HydraulicInflow: return hydraulic_->inflowSheet();
    case Sheet::HydraulicOutflow: return hydraulic_->outflowSheet();
    case Sheet::HydraulicRecession: return hydraulic_->recessionSheet();
    }
    return advance_->sheet();
}

// The base filter is returned, so the activation still reaches the dialog.
bool FieldDataView::eventFilter(QObject* watched, QEvent* event)
{
    // Back in the field window after typing L in the main one: the two-point
    // page reads the box again.
    if (watched == dialog_ && event->type() == QEvent::WindowActivate) twoPoint_->refit();
    return QObject::eventFilter(watched, event);
}

// An unbuilt window gives a default FieldSheets. problem is shared and discarded, so a sheet with
// a bad cell just leaves its field at the default.
FieldSheets FieldDataView::sheets()
{
    FieldSheets sheets;
    if (dialog_ == nullptr) return sheets;
    QString problem;
    if (auto read = infiltration_->readings(problem)) sheets.infiltration = std::move(*read);
    if (auto read = advance_->readings(problem)) sheets.advance = std::move(*read);
    if (auto read = hydraulic_->readings(problem)) sheets.hydraulicAdvance = std::move(*read);
    if (auto read = hydraulic_->inflowSheet().readings(problem)) sheets.hydraulicInflow = std::move(*read);
    if (auto read = hydraulic_->outflowSheet().readings(problem)) sheets.hydraulicOutflow = std::move(*read);
    if (auto read = hydraulic_->recessionSheet().readings(problem)) sheets.hydraulicRecession = std::move(*read);
    sheets.runoffVolume = hydraulic_->runoffVolume();
    sheets.hydraulicParameters = hydraulic_->parameters();
    return sheets;
}

void FieldDataView::setSheets(const FieldSheets& sheets)
{
    // An unbuilt window with an empty lesson stays unbuilt; anything else builds it before
    // filling.
    if (dialog_ == nullptr && sheets == FieldSheets{}) return;
    ensureBuilt();
    // The unit is set before the fill, so the depths, which are in mm, are read as such.
    infiltration_->setDepthUnit(DepthUnit::Millimetre);  // the file's depths are in mm
    infiltration_->fill(sheets.infiltration);
    advance_->fill(sheets.advance);
    hydraulic_->setRunoffVolume(sheets.runoffVolume);
    hydraulic_->setParameters(sheets.hydraulicParameters);
    hydraulic_->fill(sheets.hydraulicAdvance);
    hydraulic_->inflowSheet().fill(sheets.hydraulicInflow);
    hydraulic_->outflowSheet().fill(sheets.hydraulicOutflow);
    hydraulic_->recessionSheet().fill(sheets.hydraulicRecession);
    // A lesson's readings are shown where they are: when the page on show
    // has none, the window turns to the first page that has.
    const bool hydraulic = !sheets.hydraulicAdvance.empty() || !sheets.hydraulicInflow.empty() ||
                           !sheets.hydraulicOutflow.empty() || !sheets.hydraulicRecession.empty();
    // For example, with Dois pontos on show, which holds no readings, shown is end; the window
    // then turns to the first page that holds any. With Infiltração on show and holding readings,
    // it stays. When no page holds any, the tab does not change.
    const std::array<std::pair<QWidget*, bool>, 3> holding{
        {{infiltration_, !sheets.infiltration.empty()}, {advance_, !sheets.advance.empty()}, {hydraulic_, hydraulic}}};
    const auto shown = std::find_if(holding.begin(), holding.end(),
                                    [this](const auto& page) { return page.first == tabs_->currentWidget(); });
    if (shown != holding.end() && shown->second) return;
    for (const auto& [page, holds] : holding) {
        if (holds) {
            tabs_->setCurrentWidget(page);
            return;
        }
    }
}

bool FieldDataView::paste(Sheet sheet, const QString& text) { return readingSheet(sheet).paste(text); }

bool FieldDataView::load(Sheet sheet, const QString& path) { return readingSheet(sheet).load(path); }

// An empty name from the chooser, or a chooser set to an empty function, leaves the sheet as it
// was.
void FieldDataView::openFile(Sheet sheet)
{
    const QString path = chooser_ ? chooser_(sheet) : QString();
    if (!path.isEmpty()) load(sheet, path);
}

// Each command builds the window if needed, so the commands work before it was ever opened.
void FieldDataView::applyKostiakov()
{
    ensureBuilt();
    infiltration_->applyKostiakov();
}

void FieldDataView::applyKostiakovLewis()
{
    ensureBuilt();
    infiltration_->applyKostiakovLewis();
}

void FieldDataView::applyAdvance()
{
    ensureBuilt();
    advance_->applyAdvance();
}

void FieldDataView::applyTwoPoint()
{
    ensureBuilt();
    twoPoint_->applyTwoPoint();
}

void FieldDataView::applyHydraulicFit()
{
    ensureBuilt();
    hydraulic_->applyFit();
}

// Kept for a later build, and passed on at once when the page already exists.
void FieldDataView::setInflowInput(std::function<QLineEdit*(ParameterId)> input)
{
    inflowInput_ = std::move(input);
    if (hydraulic_ != nullptr) hydraulic_->setInflowInput(inflowInput_);
}

HydraulicFitPage& FieldDataView::hydraulicFitPage()
{
    ensureBuilt();
    return *hydraulic_;
}

// Delegates to the shared writer, so it undoes the last APLICAR of any page.
void FieldDataView::undo() { writer_->undo(); }

}  // namespace tarvinel
