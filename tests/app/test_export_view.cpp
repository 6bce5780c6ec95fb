// SPDX-License-Identifier: GPL-3.0-or-later
// Export from the window: where its buttons stand and what they write, the
// chart's context menu, Ctrl+E, a failure's box, and a picture of the batch
// driver equal, pixel for pixel, to what the window shows of the same run.
#include "app/export_view.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "view/qt/chart_widget.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"
#include "export/lesson_picture.hpp"
#include "app/main_window.hpp"
#include "support/window_test.hpp"
#include "core/number_format.hpp"
#include "model/run/profile_table.hpp"
#include "view/qt/window_font.hpp"
#include "export/window_places.hpp"

namespace tarvinel {
namespace {

class ExportViewTest : public test_support::WindowTest {
protected:
    static void SetUpTestSuite() { QApplication::setFont(windowFont()); }

    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        exporter().setFileChooser([this](ExportView::Kind kind, const QString& suggestion) {
            asked.push_back({kind, suggestion});
            return answer;
        });
        exporter().setFailureReporter([this](const QString& message) { failures.push_back(message); });
    }
    ExportView& exporter() { return window.exportView(); }
    void start() { QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton); }
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    struct Asked {
        ExportView::Kind kind;
        QString suggestion;
    };
    QTemporaryDir folder;
    QString answer;  // what the file dialog answers
    std::vector<Asked> asked;
    std::vector<QString> failures;
};

// The three buttons stand below the button that keeps a run, clear of
// every other control, and take the tab stops after it.
TEST_F(ExportViewTest, ButtonsStandBelowTheKeepButtonAndFollowItsTabStop)
{
    const std::array<std::pair<const char*, QRect>, 3> buttons{{
        {"SaveImageButton", QRect(8, 491, 193, 25)},
        {"ExportDataButton", QRect(8, 522, 193, 25)},
        {"ReportButton", QRect(8, 553, 193, 25)},
    }};
    QWidget* previous = &find<QWidget>("KeepRunButton");
    for (const auto& [name, place] : buttons) {
        SCOPED_TRACE(name);
        QWidget& button = find<QWidget>(name);
        EXPECT_EQ(button.geometry(), place);
        for (const QObject* child : window.children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            if (control == nullptr || control == &button || !control->isVisibleTo(&window)) continue;
            EXPECT_FALSE(control->geometry().intersects(place)) << control->objectName().toStdString();
        }
        QWidget* next = previous->nextInFocusChain();
        while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
        EXPECT_EQ(next, &button);
        previous = &button;
    }
    EXPECT_EQ(find<QPushButton>("SaveImageButton").text(), QString::fromUtf8("SALVAR IMAGEM…"));
    EXPECT_EQ(find<QPushButton>("ExportDataButton").text(), QString::fromUtf8("EXPORTAR DADOS…"));
    EXPECT_EQ(find<QPushButton>("ReportButton").text(), QString::fromUtf8("RELATÓRIO PDF…"));
}

// Each button asks for a file of its kind and writes it; a name without
// the kind's extension gets it; a cancelled dialog writes nothing.
TEST_F(ExportViewTest, EachButtonAsksForItsFileAndWritesIt)
{
    start();
    ticks(300);
    struct Case {
        const char* button;
        ExportView::Kind kind;
        const char* answered;
        const char* written;
        QByteArray magic;
    };
    const std::array<Case, 5> cases{{
        {"SaveImageButton", ExportView::Kind::Image, "aula.png", "aula.png", "\x89PNG"},
        {"SaveImageButton", ExportView::Kind::Image, "aula.SVG", "aula.SVG", "<?xml"},
        {"SaveImageButton", ExportView::Kind::Image, "quadro", "quadro.png", "\x89PNG"},
        {"ExportDataButton", ExportView::Kind::Data, "perfil", "perfil.csv",
         "\xEF\xBB\xBF"
         "esta"},
        {"ReportButton", ExportView::Kind::Report, "relatório.pdf", "relatório.pdf", "%PDF"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        asked.clear();
        answer = file(c.answered);
        QTest::mouseClick(&find<QPushButton>(c.button), Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].kind, c.kind);
        QFile written(file(c.written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(c.magic));
    }
    // The next dialog opens in the folder of the last file written.
    EXPECT_EQ(QFileInfo(asked.back().suggestion).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(failures.empty());

    // The CSV is the profile the chart shows.
    QFile csv(file("perfil.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(), profileCsv(core.state, profileOf(core.chart), numberFormat()));

    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    answer.clear();
    QTest::mouseClick(&find<QPushButton>("SaveImageButton"), Qt::LeftButton);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << "a cancelled dialog writes nothing";
}

// EXPORTAR DADOS writes the data whatever the name: a name with a picture's
// extension gets ".csv" after it, and no picture is written.
TEST_F(ExportViewTest, ExportingDataToAPicturesNameWritesCsv)
{
    start();
    ticks(300);
    answer = file("x.png");
    QTest::mouseClick(&find<QPushButton>("ExportDataButton"), Qt::LeftButton);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(QFile::exists(file("x.png")));
    QFile csv(file("x.png.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(), profileCsv(core.state, profileOf(core.chart), numberFormat()));
}

// Exporting changes nothing of the run: the state, the chart and the boxes
// go on as if nothing had been written.
TEST_F(ExportViewTest, ExportingLeavesTheRunAsItWas)
{
    start();
    ticks(100);
    const SimState before = core.state;
    const std::vector<ChartPoint> depths(core.chart.Series2.points().begin(), core.chart.Series2.points().end());
    const std::string tempo = window.text(kBoxTempo);
    for (const char* name : {"a.png", "a.svg", "a.pdf", "a.csv"}) {
        ASSERT_TRUE(exporter().writeTo(file(name), *exportFormatOf(name)));
    }
    EXPECT_EQ(std::memcmp(&before, &core.state, sizeof before), 0);
    ASSERT_EQ(core.chart.Series2.Count(), depths.size());
    for (std::size_t i = 0; i < depths.size(); ++i) EXPECT_EQ(core.chart.Series2.points()[i].y, depths[i].y);
    EXPECT_EQ(window.text(kBoxTempo), tempo);
    EXPECT_TRUE(window.timerEnabled());
}

// A file that cannot be written is reported in a box naming it and the
// reason, and nothing is left in its place.
TEST_F(ExportViewTest, AFailureIsReportedWithTheFileAndTheReason)
{
    start();
    ticks(12);
    answer = file("sem-pasta/aula.png");
    QTest::mouseClick(&find<QPushButton>("SaveImageButton"), Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") + answer + "\": "))
        << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("No such file or directory"))) << failures[0].toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(reports.empty()) << "the model's errors are not involved";
}

// A right click on the chart that does not move opens its menu; a right
// drag scrolls and opens none. Ctrl+E saves the picture (Ctrl+S saves the
// lesson).
TEST_F(ExportViewTest, TheChartsMenuAndCtrlS)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    start();
    ticks(12);
    ChartWidget& chart = find<ChartWidget>("Chart1");
    QMenu& menu = exporter().chartMenu();
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("Salvar imagem…"));
    EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf8("Exportar dados…"));
    EXPECT_EQ(menu.actions()[2]->text(), QString::fromUtf8("Relatório PDF…"));

    const QPoint at(400, 200);
    QTest::mousePress(&chart, Qt::RightButton, {}, at);
    QTest::mouseMove(&chart, at + QPoint(30, 20));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, at + QPoint(30, 20));
    EXPECT_FALSE(menu.isVisible()) << "a right drag scrolls";
    EXPECT_TRUE(chart.isZoomed());

    QTest::mousePress(&chart, Qt::RightButton, {}, at);
    QTest::mouseRelease(&chart, Qt::RightButton, {}, at);
    EXPECT_TRUE(menu.isVisible());
    menu.actions()[1]->trigger();
    menu.close();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].kind, ExportView::Kind::Data);

    answer = file("atalho.png");
    find<QLineEdit>("Edit4").setFocus();
    QTest::keyClick(&find<QLineEdit>("Edit4"), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].kind, ExportView::Kind::Image);
    EXPECT_TRUE(QFile::exists(file("atalho.png")));
}

// The pieces of a picture, each where its widget stands, compared pixel for
// pixel with what the widget paints.
void expectPiecesAsShown(const QImage& written, MainWindow& window)
{
    const QImage picture = written.convertToFormat(QImage::Format_RGB32);
    const LessonPicture places(window_places::kPicture);
    ASSERT_EQ(picture.size(), places.size());
    for (const char* name : {"Chart1", "AdvanceRecessionDiagram", "EvaluationPanel"}) {
        SCOPED_TRACE(name);
        auto* shown = window.findChild<QWidget*>(name);
        ASSERT_NE(shown, nullptr);
        const QImage grabbed = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inPicture(places.inPicture(shown->geometry()), shown->size());
        ASSERT_TRUE(QRect(QPoint(0, 0), picture.size()).contains(inPicture));
        const QImage part = picture.copy(inPicture);
        int differ = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) differ += part.pixel(x, y) != grabbed.pixel(x, y);
        EXPECT_EQ(differ, 0) << "pixels that differ";
    }
}

// The window's own picture, with a run kept for comparison: its grey
// profile, dashed fronts and second column are in it as the window shows
// them.
TEST_F(ExportViewTest, ThePictureIsWhatTheWindowShowsWithAKeptRun)
{
    find<QRadioButton>("RadioButton2").click();
    start();
    ticks(700);
    QTest::mouseClick(&find<QPushButton>("KeepRunButton"), Qt::LeftButton);
    ASSERT_NE(window.findChild<EvaluationPanelWidget*>("EvaluationPanel")->content().kept, std::nullopt);
    find<QRadioButton>("RadioButton1").click();
    QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
    start();
    ticks(300);
    answer = file("comparação.png");
    QTest::mouseClick(&find<QPushButton>("SaveImageButton"), Qt::LeftButton);
    const QImage written(answer);
    ASSERT_FALSE(written.isNull());
    expectPiecesAsShown(written, window);
}

// The batch driver's picture of a run is what the window shows of the same
// run: its chart, diagram and panel, pixel for pixel, at their places.
TEST_F(ExportViewTest, TheBatchDriversPngIsWhatTheWindowShows)
{
    // A border strip run to its end and kept, then a furrow 40 minutes in.
    const QString png = file("lote.png");
    QProcess batch;
    batch.setProgram(QStringLiteral(TARVINEL_BATCH_EXECUTABLE));
    batch.setArguments({QStringLiteral("--decimal-separator"), QStringLiteral(","),
                        QStringLiteral("--thousand-separator"), QStringLiteral(".")});
    batch.start();
    ASSERT_TRUE(batch.waitForStarted());
    const QString steps = QStringLiteral(
                              "click Faixa\nclick INICIAR\nwait 700\nclick FIXAR PARA COMPARAR\nclick Sulco\n"
                              "click NOVA SIMULAÇÃO\nclick INICIAR\n"
                              "wait 480\nsave ") +
                          png + QStringLiteral("\n");
    batch.write(steps.toUtf8());
    batch.closeWriteChannel();
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QImage written(png);
    ASSERT_FALSE(written.isNull()) << batch.readAllStandardOutput().toStdString();

    // The same in the window.
    find<QRadioButton>("RadioButton2").click();
    start();
    ticks(700);
    ASSERT_FALSE(window.timerEnabled());
    QTest::mouseClick(&find<QPushButton>("KeepRunButton"), Qt::LeftButton);
    find<QRadioButton>("RadioButton1").click();
    QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
    start();
    ticks(480);
    ASSERT_TRUE(window.timerEnabled());
    // The focus frame is the window's own, not the chart's picture.
    window.setFocus();

    expectPiecesAsShown(written, window);
}

}  // namespace
}  // namespace tarvinel
