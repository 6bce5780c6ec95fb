// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_data_view.hpp"

#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/advance_page.hpp"
#include "app/field_box_writer.hpp"
#include "app/infiltration_page.hpp"
#include "app/secondary_window.hpp"
#include "app/two_point_page.hpp"

namespace tarvinel {

FieldDataView::FieldDataView(const Session& session, FormPort& form, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), session_(session), window_(window)
{
    writer_ = new FieldBoxWriter(form, this);
    connect(writer_, &FieldBoxWriter::boxesWritten, this, [this] { lessonChanged(); });
    button_ = new QPushButton(QStringLiteral("DADOS DE CAMPO…"), &window);
    button_->setObjectName("FieldDataButton");
    button_->setGeometry(kButtonPlace);
    button_->setToolTip(QStringLiteral(
        "Ajusta k, a, TIE, p e r às leituras de campo (infiltrômetro, avanço, método dos dois pontos) e os escreve "
        "nas caixas."));
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button_);
    connect(button_, &QPushButton::clicked, this, &FieldDataView::open);
    chooser_ = [this](Sheet sheet) {
        return QFileDialog::getOpenFileName(dialog_,
                                            sheet == Sheet::Infiltration ? QStringLiteral("Leituras de infiltração")
                                                                         : QStringLiteral("Leituras de avanço"),
                                            QString(), QStringLiteral("Planilhas CSV (*.csv *.txt);;Todos (*)"));
    };
}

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

void FieldDataView::ensureBuilt()
{
    if (dialog_ == nullptr) build();
}

void FieldDataView::build()
{
    dialog_ = new QDialog(&window_);
    dialog_->setObjectName("FieldDataWindow");
    dialog_->setWindowTitle(QStringLiteral("Dados de campo"));
    dialog_->setModal(false);
    dialog_->installEventFilter(this);
    infiltration_ = new InfiltrationPage(*writer_);
    advance_ = new AdvancePage(*writer_);
    twoPoint_ = new TwoPointPage(session_, *writer_);
    connect(infiltration_, &FieldSheetPage::openRequested, this, [this] { openFile(Sheet::Infiltration); });
    connect(advance_, &FieldSheetPage::openRequested, this, [this] { openFile(Sheet::Advance); });
    for (FieldSheetPage* page : {static_cast<FieldSheetPage*>(infiltration_), static_cast<FieldSheetPage*>(advance_)})
        connect(page, &FieldSheetPage::readingsChanged, this, [this] { lessonChanged(); });
    // L may have been written.
    connect(writer_, &FieldBoxWriter::applied, twoPoint_, &TwoPointPage::refit);
    auto* tabs = new QTabWidget(dialog_);
    tabs->setObjectName("FieldDataTabs");
    tabs->addTab(infiltration_, QStringLiteral("Infiltração"));
    tabs->addTab(advance_, QStringLiteral("Avanço"));
    tabs->addTab(twoPoint_, QStringLiteral("Dois pontos"));
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(tabs);
    dialog_->resize(900, 560);
    infiltration_->refit();
    advance_->refit();
    twoPoint_->refit();
}

FieldSheetPage& FieldDataView::page(Sheet sheet)
{
    ensureBuilt();
    if (sheet == Sheet::Infiltration) return *infiltration_;
    return *advance_;
}

bool FieldDataView::eventFilter(QObject* watched, QEvent* event)
{
    // Back in the field window after typing L in the main one: the two-point
    // page reads the box again.
    if (watched == dialog_ && event->type() == QEvent::WindowActivate) twoPoint_->refit();
    return QObject::eventFilter(watched, event);
}

FieldSheets FieldDataView::sheets()
{
    FieldSheets sheets;
    if (dialog_ == nullptr) return sheets;
    QString problem;
    if (auto read = infiltration_->readings(problem)) sheets.infiltration = std::move(*read);
    if (auto read = advance_->readings(problem)) sheets.advance = std::move(*read);
    return sheets;
}

void FieldDataView::setSheets(const FieldSheets& sheets)
{
    if (dialog_ == nullptr && sheets.infiltration.empty() && sheets.advance.empty()) return;
    ensureBuilt();
    infiltration_->setDepthUnit(DepthUnit::Millimetre);  // the file's depths are in mm
    infiltration_->fill(sheets.infiltration);
    advance_->fill(sheets.advance);
}

bool FieldDataView::paste(Sheet sheet, const QString& text) { return page(sheet).paste(text); }

bool FieldDataView::load(Sheet sheet, const QString& path) { return page(sheet).load(path); }

void FieldDataView::openFile(Sheet sheet)
{
    const QString path = chooser_ ? chooser_(sheet) : QString();
    if (!path.isEmpty()) load(sheet, path);
}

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

void FieldDataView::undo() { writer_->undo(); }

}  // namespace tarvinel
