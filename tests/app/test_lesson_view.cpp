// SPDX-License-Identifier: GPL-3.0-or-later
// Lesson files in the window: the menu button in its free corner, Abrir,
// Salvar, Salvar como, the recent lessons, the examples, the title bar, the
// question about unsaved changes (the real box, closed by a single-shot
// closer), a dropped file, the lesson's title and note written in their
// dialog and shown at the foot of the window, and the warning for numbers
// the simulation refuses.
#include "app/lesson_view.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/field_data_view.hpp"
#include "app/inflow_view.hpp"
#include "app/lesson_words_dialog.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

class LessonViewTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        window.timer().stop();
        lessons().setSettings(std::make_unique<QSettings>(file("settings.ini"), QSettings::IniFormat));
        lessons().setFileChooser([this](bool save, const QString&) {
            asked.push_back(save);
            return answer;
        });
        lessons().setUnsavedQuestion([this] {
            ++questions;
            return reply;
        });
        lessons().setReporter([this](const QString& message, bool error) {
            (error ? errors : notices).push_back(message.toStdString());
        });
    }

    LessonView& lessons() { return window.lessonView(); }
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QLineEdit& box(const char* name) { return find<QLineEdit>(name); }
    // Types into a box as the user does.
    void type(const char* name, const char* text)
    {
        QLineEdit& edit = box(name);
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(text));
    }
    void writeLesson(const char* name, const LessonValues& values, const char* title = "")
    {
        LessonDocument document;
        document.title = title;
        document.lesson = values;
        writeLessonFile(file(name).toStdString(), document);
    }

    QTemporaryDir folder;
    QString answer;           // what the file dialog answers
    std::vector<bool> asked;  // each dialog: true to save
    LessonView::Answer reply = LessonView::Answer::Cancel;
    int questions = 0;
    std::vector<std::string> errors;
    std::vector<std::string> notices;
};

// The button stands where the layout has nothing, the window keeps its size,
// and its tab stop comes after every other.
TEST_F(LessonViewTest, TheMenuButtonTakesAFreeCornerAndTheLastTabStop)
{
    QToolButton& button = lessons().menuButton();
    EXPECT_EQ(button.geometry(), QRect(8, 20, 98, 25));
    EXPECT_EQ(lessons().titleLabel().geometry(), QRect(112, 20, 228, 25));
    EXPECT_EQ(button.text(), "AULA");
    for (const QWidget* added : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&lessons().titleLabel())}) {
        for (QWidget* other : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == &button || other == &lessons().titleLabel() || !other->isVisibleTo(&window)) continue;
            EXPECT_FALSE(added->geometry().intersects(other->geometry())) << other->objectName().toStdString();
        }
    }
    EXPECT_EQ(window.size(), QSize(1234, 786));
    EXPECT_EQ(window.findChild<QWidget*>("FieldDataButton")->nextInFocusChain(), &button);
    EXPECT_EQ(window.windowTitle(), "Tarvinel");
    QStringList items;
    for (QAction* action : lessons().menu().actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("Abrir…"), "Salvar", QString::fromUtf8("Salvar como…"),
                                  QString::fromUtf8("Título e nota…"), "", "Aulas recentes", "Aulas de exemplo"}));
}

TEST_F(LessonViewTest, TheTitleNamesTheLessonAndMarksChanges)
{
    struct Case {
        const char* path;
        const char* title;
        bool modified;
        const char* shown;
    };
    const std::array cases{
        Case{"", "", false, "Tarvinel"},
        Case{"", "", true, "*Sem título — Tarvinel"},
        Case{"/a/aula.tarvinel", "", false, "aula.tarvinel — Tarvinel"},
        Case{"/a/aula.tarvinel", "Solo arenoso", true, "*Solo arenoso (aula.tarvinel) — Tarvinel"},
        Case{"", "Faixa", false, "Faixa — Tarvinel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LessonView::titleFor(QString::fromUtf8(c.path), QString::fromUtf8(c.title), c.modified).toStdString(),
                  c.shown);
    }
}

// Salvar asks for a name the first time (Ctrl+S), then writes there; typing
// marks the lesson changed; opening another over changes asks first.
TEST_F(LessonViewTest, SaveOpenAndTheQuestionAboutUnsavedChanges)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    type("Edit3", "40");  // IRN
    find<QRadioButton>("RadioButton2").click();
    EXPECT_TRUE(lessons().modified());
    EXPECT_EQ(window.windowTitle().toStdString(), "*Sem título — Tarvinel");

    answer = file("primeira");
    QTest::keyClick(&box("Edit4"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(asked, std::vector<bool>{true});
    EXPECT_TRUE(QFile::exists(file("primeira.tarvinel")));
    EXPECT_FALSE(lessons().modified());
    EXPECT_EQ(window.windowTitle().toStdString(), "primeira.tarvinel — Tarvinel");
    const LessonDocument saved = readLessonFile(file("primeira.tarvinel").toStdString());
    EXPECT_EQ(saved.lesson.mode, Irrigation::Border);
    EXPECT_EQ(saved.lesson[ParameterId::IRN], 40.0);
    EXPECT_EQ(saved.lesson[ParameterId::TIE], 0.348);
    EXPECT_FALSE(saved.kept);

    // Ctrl+S again writes the same file without asking.
    type("Edit2", "250");
    QTest::keyClick(&box("Edit4"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 1U);
    EXPECT_EQ(readLessonFile(file("primeira.tarvinel").toStdString()).lesson[ParameterId::L], 250.0);

    // A lesson to open, then changes over which it is opened.
    LessonValues other = defaultLesson();
    other[ParameterId::k] = 3.25;
    other[ParameterId::IRN] = 30;
    writeLesson("outra.tarvinel", other, "Outra");
    window.simulator().Button1Click();
    for (int i = 0; i < 10; ++i) window.runTick();
    window.timer().stop();
    window.simulator().Button1Click();  // running
    type("Edit8", "50");
    answer = file("outra.tarvinel");
    reply = LessonView::Answer::Cancel;
    EXPECT_FALSE(lessons().open());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(box("Edit8").text(), "50") << "cancelled: nothing changed";

    reply = LessonView::Answer::Discard;
    EXPECT_TRUE(lessons().open());
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(box("Edit4").text(), "3,25");
    EXPECT_EQ(box("Edit3").text(), "30");
    EXPECT_EQ(box("Edit8").text(), "100");
    EXPECT_TRUE(find<QRadioButton>("RadioButton1").isChecked());
    EXPECT_FALSE(window.timerEnabled()) << "opening stops the run";
    EXPECT_EQ(core.state.Clock, 0.0) << "and starts a new simulation";
    EXPECT_FALSE(lessons().modified());
    EXPECT_EQ(window.windowTitle().toStdString(), "Outra (outra.tarvinel) — Tarvinel");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(lessons().recentFiles(), (QStringList{file("outra.tarvinel"), file("primeira.tarvinel")}));
    // The recent lessons live in the settings given, not the user's.
    QSettings check(file("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(check.value("lessons/recent").toStringList().size(), 2);
}

// The box or input a row of the lesson table is typed into.
QLineEdit& rowBox(MainWindow& window, const ParameterSpec& spec)
{
    if (spec.box)
        return test_support::namedChild<QLineEdit>(
            window, QStringLiteral("Edit%1").arg(static_cast<int>(*spec.box) + 1).toUtf8().constData());
    return window.inflowView().input(spec.id);
}

// The rows that hold numbers: the simulation's and the inflow inputs, the
// first rows of the table.
constexpr std::size_t kValueRows = kParameterCount + kInflowParameterCount;

// A row's value in two rounds of typing, each a plausible lesson, exact in
// binary; and the text that types it with a decimal comma.
double rowValue(std::size_t row, int round)
{
    struct Row {
        std::string_view key;
        double first, second;
    };
    constexpr std::array<Row, 14> rows{{{"k", 4.5, 6.5},
                                        {"a", 0.25, 0.375},
                                        {"TIE", 0.375, 0.25},
                                        {"p", 24, 32},
                                        {"r", 0.75, 0.625},
                                        {"L", 250, 200},
                                        {"IRN", 30, 20},
                                        {"v", 50, 75},
                                        {"Q0", 2.5, 3.5},
                                        {"spacing", 0.75, 0.875},
                                        {"S0", 0.0078125, 0.00390625},
                                        {"manning", 0.03125, 0.046875},
                                        {"bottomWidth", 0.125, 0.25},
                                        {"sideSlope", 1.5, 1}}};
    for (const Row& r : rows) {
        if (r.key == kLessonParameters.at(row).key) return round == 0 ? r.first : r.second;
    }
    ADD_FAILURE() << "no values for the row " << kLessonParameters.at(row).key;
    return 0;
}

QString rowText(std::size_t row, int round) { return QString::number(rowValue(row, round), 'g', 12).replace('.', ','); }

// Everything the window holds comes back from its file after a sequence of
// operations: every row of the lesson table typed, readings pasted into
// every sheet of the field window, another lesson opened over them, every
// row typed again and the sheets pasted again; saved, changed, and opened.
// Typing an inflow input alone marks the lesson changed.
TEST_F(LessonViewTest, SavingKeepsEveryRowAndEverySheetTheWindowHolds)
{
    using Sheet = FieldDataView::Sheet;
    const auto typeRows = [this](int round) {
        for (std::size_t i = 0; i < kValueRows; ++i) {
            QLineEdit& edit = rowBox(window, kLessonParameters[i]);
            edit.selectAll();
            QTest::keyClicks(&edit, rowText(i, round));
        }
    };
    const std::array<FieldSheets, 2> pasted{
        FieldSheets{{{1, 5.5}, {2, 7.5}, {10, 12}}, {{0, 0}, {100, 12.5}, {200, 30.25}}},
        FieldSheets{{{1, 4.25}, {3, 8}, {12, 13.5}, {30, 20}}, {{0, 0}, {50, 4.5}, {150, 20.5}}},
    };
    const auto paste = [this, &pasted](int round) {
        for (const Sheet sheet : {Sheet::Infiltration, Sheet::Advance}) {
            const auto& readings = sheet == Sheet::Infiltration
                                       ? pasted.at(static_cast<std::size_t>(round)).infiltration
                                       : pasted.at(static_cast<std::size_t>(round)).advance;
            QString text;
            for (const auto& [x, y] : readings) text += QStringLiteral("%1\t%2\n").arg(x).arg(y).replace('.', ',');
            ASSERT_TRUE(window.fieldDataView().paste(sheet, text));
        }
    };
    typeRows(0);
    paste(0);
    EXPECT_TRUE(lessons().modified());

    LessonDocument another;
    another.title = "Outra";
    another.lesson = defaultLesson();
    another.lesson[ParameterId::Q0] = 2;
    another.lesson[ParameterId::spacing] = 0.75;
    setFieldSheets(another, FieldSheets{{{5, 9}}, {}});
    writeLessonFile(file("outra.tarvinel").toStdString(), another);
    reply = LessonView::Answer::Discard;
    ASSERT_TRUE(lessons().openFile(file("outra.tarvinel")));
    EXPECT_FALSE(lessons().modified());
    // An inflow input typed alone is a change to save.
    rowBox(window, parameter(ParameterId::S0)).setFocus();
    QTest::keyClicks(&rowBox(window, parameter(ParameterId::S0)), "0,002");
    EXPECT_TRUE(lessons().modified());

    typeRows(1);
    paste(1);
    ASSERT_TRUE(lessons().saveTo(file("tudo.tarvinel")));
    EXPECT_FALSE(lessons().modified());
    const LessonDocument saved = readLessonFile(file("tudo.tarvinel").toStdString());
    for (std::size_t i = 0; i < kValueRows; ++i)
        EXPECT_EQ(saved.lesson[kLessonParameters[i].id], rowValue(i, 1)) << kLessonParameters[i].key;
    EXPECT_EQ(fieldSheetsOf(saved), pasted[1]);
    EXPECT_EQ(saved.title, "Outra");

    // Changed again, then opened: the window holds what was saved.
    typeRows(0);
    paste(0);
    reply = LessonView::Answer::Discard;
    ASSERT_TRUE(lessons().openFile(file("tudo.tarvinel")));
    for (std::size_t i = 0; i < kValueRows; ++i)
        EXPECT_EQ(rowBox(window, kLessonParameters[i]).text(), rowText(i, 1)) << kLessonParameters[i].key;
    EXPECT_EQ(window.fieldDataView().sheets(), pasted[1]);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A kept run goes into the file by its parameters, and comes back beside
// the lesson, run to its end, when the file is opened; keeping marks the
// lesson changed.
TEST_F(LessonViewTest, TheKeptRunGoesIntoTheFileAndComesBack)
{
    find<QRadioButton>("RadioButton2").click();
    window.simulator().Button1Click();
    for (int i = 0; i < 12; ++i) window.runTick();
    window.timer().stop();
    find<QPushButton>("KeepRunButton").click();
    ASSERT_NE(core.evaluation.kept(), nullptr);
    find<QRadioButton>("RadioButton1").click();
    EXPECT_TRUE(lessons().modified());
    EXPECT_TRUE(lessons().saveTo(file("comparar.tarvinel")));
    const LessonDocument saved = readLessonFile(file("comparar.tarvinel").toStdString());
    ASSERT_TRUE(saved.kept);
    EXPECT_EQ(saved.kept->mode, Irrigation::Border);
    EXPECT_EQ(saved.lesson.mode, Irrigation::Furrow);

    find<QPushButton>("KeepRunButton").click();  // now LIMPAR COMPARAÇÃO
    EXPECT_EQ(core.evaluation.kept(), nullptr);
    reply = LessonView::Answer::Discard;
    EXPECT_TRUE(lessons().openFile(file("comparar.tarvinel")));
    ASSERT_NE(core.evaluation.kept(), nullptr);
    EXPECT_EQ(core.evaluation.kept()->mode, Irrigation::Border);
    EXPECT_TRUE(core.evaluation.kept()->figures.final) << "run to its end";
    EXPECT_TRUE(reports.empty());
}

// A box that cannot be read refuses the save, naming it, and writes nothing;
// the recent lessons are offered in their menu, the newest first.
TEST_F(LessonViewTest, AnUnreadableBoxRefusesTheSaveAndTheRecentMenuOpens)
{
    type("Edit4", "5,5x");
    EXPECT_FALSE(lessons().saveTo(file("nunca.tarvinel")));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], "O texto '5,5x' de k não é um número: corrija-o antes de salvar a aula.");
    EXPECT_FALSE(QFile::exists(file("nunca.tarvinel")));
    EXPECT_TRUE(lessons().modified());

    type("Edit4", "5,5");
    EXPECT_TRUE(lessons().saveTo(file("a.tarvinel")));
    type("Edit3", "31");
    EXPECT_TRUE(lessons().saveTo(file("b.tarvinel")));
    emit lessons().menu().aboutToShow();
    auto* recent = window.findChild<QMenu*>("RecentLessonsMenu");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text(), "b.tarvinel");
    EXPECT_EQ(recent->actions()[1]->text(), "a.tarvinel");
    recent->actions()[1]->trigger();
    EXPECT_EQ(lessons().filePath(), file("a.tarvinel"));
    EXPECT_EQ(box("Edit3").text(), "25");
}

// The recent lessons' menu keeps the eight newest, the newest first: a
// ninth saved drops the first.
TEST_F(LessonViewTest, TheRecentMenuKeepsTheEightNewest)
{
    for (int i = 1; i <= 9; ++i) {
        type("Edit3", std::to_string(20 + i).c_str());
        ASSERT_TRUE(lessons().saveTo(file(("aula" + std::to_string(i) + ".tarvinel").c_str())));
    }
    emit lessons().menu().aboutToShow();
    auto* recent = window.findChild<QMenu*>("RecentLessonsMenu");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 8);
    EXPECT_EQ(recent->actions().front()->text(), "aula9.tarvinel");
    EXPECT_EQ(recent->actions().back()->text(), "aula2.tarvinel");
}

// A file that cannot be read changes nothing of the window.
TEST_F(LessonViewTest, ARefusedFileLeavesTheWindowAsItWas)
{
    type("Edit4", "4,5");
    QFile bad(file("ruim.tarvinel"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format":"tarvinel-lesson","version":1,"mode":"Sulco","parameters":{"k":"x"}})");
    bad.close();
    reply = LessonView::Answer::Discard;
    struct Case {
        const char* name;
        const char* inMessage;
    };
    const std::array cases{
        Case{"ruim.tarvinel", "'/parameters/k'"},
        Case{"nenhuma.tarvinel", "não existe"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(lessons().openFile(file(c.name)));
        ASSERT_EQ(errors.size(), 1U) << c.name;
        EXPECT_NE(errors[0].find(c.inMessage), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file(c.name).toStdString()), std::string::npos) << errors[0];
        EXPECT_EQ(box("Edit4").text(), "4,5");
        EXPECT_TRUE(lessons().modified());
    }
}

// Closing over unsaved changes asks with the real box; Cancel keeps the
// window open, Discard closes it.
TEST_F(LessonViewTest, ClosingOverChangesAsksWithTheRealBox)
{
    lessons().setUnsavedQuestion([this] { return LessonView::askAboutUnsavedChanges(&window); });
    window.show();
    type("Edit3", "35");
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(lessons().maySwitch());
    EXPECT_EQ(text.toStdString(), "A aula tem alterações que não foram salvas. Salvá-las antes?");

    lessons().setUnsavedQuestion([] { return LessonView::Answer::Cancel; });
    QCloseEvent refused;
    QApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    lessons().setUnsavedQuestion([] { return LessonView::Answer::Discard; });
    QCloseEvent accepted;
    QApplication::sendEvent(&window, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

// A lesson dropped on the window opens; the examples open as new lessons
// and run; an unknown key is kept and reported.
TEST_F(LessonViewTest, DropExamplesAndUnknownKeys)
{
    LessonValues values = defaultLesson();
    values.mode = Irrigation::Border;
    writeLesson("largada.tarvinel", values);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("largada.tarvinel"))});
    QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(find<QRadioButton>("RadioButton2").isChecked());
    EXPECT_EQ(lessons().filePath(), file("largada.tarvinel"));
    // Dropped on an edit box, it is the window's to open, not a text for the box.
    values.mode = Irrigation::Furrow;
    writeLesson("na-caixa.tarvinel", values);
    QMimeData onBox;
    onBox.setUrls({QUrl::fromLocalFile(file("na-caixa.tarvinel"))});
    onBox.setText(file("na-caixa.tarvinel"));
    QDragEnterEvent enterBox(QPoint(5, 5), Qt::CopyAction, &onBox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box("Edit4"), &enterBox);
    EXPECT_TRUE(enterBox.isAccepted());
    QDropEvent dropOnBox(QPointF(5, 5), Qt::CopyAction, &onBox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box("Edit4"), &dropOnBox);
    EXPECT_EQ(lessons().filePath(), file("na-caixa.tarvinel"));
    EXPECT_EQ(box("Edit4").text(), "5,5");
    EXPECT_TRUE(find<QRadioButton>("RadioButton1").isChecked());

    lessons().setExampleFolders({QStringLiteral(TARVINEL_EXAMPLE_LESSONS)});
    const auto examples = lessons().examples();
    ASSERT_EQ(examples.size(), 11U);
    EXPECT_EQ(examples[0].first.toStdString(), "Sulco de referência");
    for (const auto& [title, path] : examples) {
        EXPECT_TRUE(lessons().openExample(path)) << title.toStdString();
        EXPECT_TRUE(lessons().filePath().isEmpty()) << "an example opens as a new lesson";
        EXPECT_EQ(window.windowTitle(), title + QStringLiteral(" — Tarvinel"));
        // The title beside the menu button, the note for the students in its tooltip.
        EXPECT_TRUE(lessons().titleLabel().toolTip().startsWith(title + QStringLiteral("\n\n")));
        EXPECT_EQ(lessons().titleLabel().toolTip().count(QLatin1Char('\n')), 3);
        window.simulator().Button1Click();
        for (int i = 0; i < 40 && window.timerEnabled(); ++i) window.runTick();
        window.timer().stop();
    }
    EXPECT_TRUE(reports.empty());

    QFile extra(file("extra.tarvinel"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write(R"({"format":"tarvinel-lesson","version":1,"mode":"Sulco","novidade":1,)"
                R"("parameters":{"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})");
    extra.close();
    EXPECT_TRUE(lessons().openFile(file("extra.tarvinel")));
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find("'/novidade'"), std::string::npos) << notices[0];
    // Saved again, the unknown key is written back.
    EXPECT_TRUE(lessons().save());
    EXPECT_EQ(readLessonFile(file("extra.tarvinel").toStdString()).unknown.size(), 1U);
}

// "Título e nota…" opens the real dialog (filled and accepted by a
// single-shot closer): the title beside AULA and in the title bar, the note
// wrapped at the foot of the window, clear of every control; both saved
// with the lesson and back when it is opened again.
TEST_F(LessonViewTest, TheTitleAndTheNoteAreWrittenSavedAndOpenedAgain)
{
    window.show();
    QLabel& note = lessons().noteLabel();
    EXPECT_EQ(note.geometry(), LessonView::kNotePlace);
    EXPECT_TRUE(note.wordWrap());
    for (QWidget* other : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == &note || !other->isVisibleTo(&window)) continue;
        EXPECT_FALSE(note.geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(note.geometry()));

    const QString title = QString::fromUtf8("Solo arenoso, 4 L/s");
    const QString words = QString::fromUtf8("A cabeceira recebe mais que o pé.\nCompare com o solo argiloso.");
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LessonWordsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownTitle = dialog->windowTitle();
        QTest::keyClicks(&dialog->titleEdit(), title);
        dialog->noteEdit().setPlainText(words);
        dialog->accept();
    });
    window.findChild<QAction*>("LessonWordsAction")->trigger();
    EXPECT_EQ(shownTitle.toStdString(), "Título e nota da aula");
    EXPECT_TRUE(lessons().modified());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("*Solo arenoso, 4 L/s — Tarvinel"));
    EXPECT_EQ(lessons().titleLabel().text(), title);
    EXPECT_EQ(note.text(), words);
    EXPECT_TRUE(note.isVisible());

    // Cancelled, the dialog changes nothing.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LessonWordsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleEdit().text(), title) << "it starts from the lesson's words";
        dialog->titleEdit().setText(QStringLiteral("outro"));
        dialog->reject();
    });
    EXPECT_FALSE(lessons().editWords());
    EXPECT_EQ(lessons().titleLabel().text(), title);

    answer = file("palavras");
    ASSERT_TRUE(lessons().save());
    EXPECT_FALSE(lessons().modified());
    const LessonDocument saved = readLessonFile(file("palavras.tarvinel").toStdString());
    EXPECT_EQ(saved.title, title.toStdString());
    EXPECT_EQ(saved.note, words.toStdString());

    // Another lesson over it, then the saved one again: both words back.
    writeLesson("outra.tarvinel", defaultLesson(), "Outra");
    ASSERT_TRUE(lessons().openFile(file("outra.tarvinel")));
    EXPECT_EQ(lessons().titleLabel().text(), "Outra");
    EXPECT_TRUE(note.text().isEmpty());
    ASSERT_TRUE(lessons().openFile(file("palavras.tarvinel")));
    EXPECT_EQ(lessons().titleLabel().text(), title);
    EXPECT_EQ(note.text(), words);
    EXPECT_FALSE(lessons().modified());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(notices.empty());
}

// A lesson whose numbers read but that the simulation refuses opens, with a
// warning that names them in the decimal mark in force; one it takes opens
// without a word.
TEST_F(LessonViewTest, NumbersTheSimulationRefusesAreNamedWhenTheLessonOpens)
{
    struct Case {
        ParameterId id;
        double value;
        const char* named;  // empty: no warning
    };
    for (const Case& c :
         {Case{ParameterId::L, -300, "L = -300"}, Case{ParameterId::L, 250.5, ""}, Case{ParameterId::IRN, 32.5, ""}}) {
        SCOPED_TRACE(c.value);
        notices.clear();
        LessonValues values = defaultLesson();
        values[c.id] = c.value;
        writeLesson("numeros.tarvinel", values, "Números");
        lessons().setUnsavedQuestion([] { return LessonView::Answer::Discard; });
        ASSERT_TRUE(lessons().openFile(file("numeros.tarvinel")) || *c.named != '\0');
        EXPECT_EQ(lessons().titleLabel().text(), QString::fromUtf8("Números")) << "the lesson opened";
        EXPECT_EQ(box(c.id == ParameterId::L ? "Edit2" : "Edit3").text().toStdString(), boxText(c.value));
        if (*c.named == '\0') {
            EXPECT_TRUE(notices.empty()) << (notices.empty() ? "" : notices[0]);
            continue;
        }
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_NE(notices[0].find("'numeros.tarvinel'"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(std::string("recusa o número ") + c.named), std::string::npos) << notices[0];
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tarvinel
