// SPDX-License-Identifier: GPL-3.0-or-later
// Lesson files in the window: one menu button, "AULA", in the free corner
// above INICIAR, with
//
//   Abrir…            Ctrl+O        a .tarvinel file
//   Salvar            Ctrl+S        into the lesson's file (asks the first time)
//   Salvar como…      Ctrl+Shift+S  under a new name
//   Aulas recentes    the last lessons opened or saved
//   Aulas de exemplo  the lessons installed with the program
//   Título e nota…    the lesson's own words, in a small dialog
//
// Opening a lesson does what typing its values and pressing NOVA SIMULAÇÃO
// would (MainWindow::openLesson). The title bar names the lesson and marks
// unsaved changes with "*"; before a lesson is opened over unsaved changes,
// or the window closed, a question offers to save them. The window's own
// layout does not move: the button stands where the layout has nothing.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "model/lesson/lesson_file.hpp"
#include "export/window_places.hpp"

class QLabel;
class QMenu;
class QSettings;
class QToolButton;
class QWidget;

namespace tarvinel {

class LessonView final : public QObject {
    Q_OBJECT

public:
    // Above INICIAR, left of the output boxes: nothing of the layout is there.
    static constexpr QRect kMenuButtonPlace = window_places::kLessonMenuButton;
    // Beside it, the lesson's title; its note for the students in the tooltip.
    static constexpr QRect kTitlePlace = window_places::kLessonTitle;
    // The note, wrapped, where the class reads it: across the foot of the
    // window, below the program's own note under the diagram, where the
    // layout has nothing.
    static constexpr QRect kNotePlace = window_places::kNote;
    // How many recent lessons the menu keeps.
    static constexpr int kRecentCount = 8;

    // What the window does with a lesson read whole: types it in and starts
    // a new simulation; false when a handler failed (already reported).
    using Opener = std::function<bool(const LessonDocument&)>;
    // The lesson the window holds now: its boxes as numbers, its mode and the
    // kept run. Raises LessonFileError when a box cannot be read.
    using Snapshot = std::function<LessonDocument()>;
    // Asks for a file to open (`save` false) or to save into; empty cancels.
    using FileChooser = std::function<QString(bool save, const QString& suggestion)>;
    // What to do with unsaved changes.
    enum class Answer { Save, Discard, Cancel };
    using UnsavedQuestion = std::function<Answer()>;
    // The question as the window asks it: a modal box, Salvar, Descartar or
    // Cancelar.
    [[nodiscard]] static Answer askAboutUnsavedChanges(QWidget* parent);
    // Shows a message: a refusal (error) or a notice.
    using Reporter = std::function<void(const QString& message, bool error)>;
    // Asks for the lesson's title and note, starting from the present ones;
    // false cancels. The window asks with LessonWordsDialog.
    using WordsEditor = std::function<bool(QString& title, QString& note)>;

    // Builds the menu button as a child of `window`, its tab stop after
    // `lastTabStop`, and the shortcuts. The title is the window's.
    LessonView(QWidget& window, QWidget* lastTabStop, Opener opener, Snapshot snapshot);
    ~LessonView() override;

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setUnsavedQuestion(UnsavedQuestion question) { question_ = std::move(question); }
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    void setWordsEditor(WordsEditor editor) { wordsEditor_ = std::move(editor); }
    // The settings that keep the recent lessons (tests give a file of their own).
    void setSettings(std::unique_ptr<QSettings> settings);
    // The folders searched for example lessons, in order.
    void setExampleFolders(QStringList folders);
    [[nodiscard]] const QStringList& exampleFolders() const noexcept { return exampleFolders_; }

    // The commands. Each asks first when there are unsaved changes; each
    // returns whether it did what it was asked.
    bool open();
    bool openFile(const QString& path);
    bool openExample(const QString& path);
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    // "Título e nota…": asks for them, then setWords.
    bool editWords();
    // Gives the lesson held by the window its title and note: shown at
    // once, saved with it, and the lesson marked changed when they differ.
    void setWords(const QString& title, const QString& note);

    // Whether the window may drop the lesson it holds: no unsaved changes,
    // or the user saved or discarded them. False: stay.
    [[nodiscard]] bool maySwitch();
    // The user changed the lesson (typed into a box, chose a mode, kept a run).
    void markModified();

    [[nodiscard]] bool modified() const noexcept { return modified_; }
    [[nodiscard]] const QString& filePath() const noexcept { return path_; }
    [[nodiscard]] QStringList recentFiles() const;
    // The examples found: (title, path), by file name.
    [[nodiscard]] std::vector<std::pair<QString, QString>> examples() const;
    [[nodiscard]] QMenu& menu() const noexcept { return *menu_; }
    [[nodiscard]] QToolButton& menuButton() const noexcept { return *button_; }
    [[nodiscard]] QLabel& titleLabel() const noexcept { return *title_; }
    [[nodiscard]] QLabel& noteLabel() const noexcept { return *note_; }
    [[nodiscard]] const std::string& lessonTitle() const noexcept { return document_.title; }
    [[nodiscard]] const std::string& lessonNote() const noexcept { return document_.note; }

    // The window's title for a lesson file (empty: none) and its state.
    [[nodiscard]] static QString titleFor(const QString& path, const QString& lessonTitle, bool modified);

private:
    // Reads `path` and opens it; an example as a lesson not saved yet.
    bool load(const QString& path, bool example);
    bool openDocument(const LessonDocument& document, const QString& path);
    void remember(const QString& path);
    void updateTitle();
    void fillRecent();
    void fillExamples();
    [[nodiscard]] QString folderForDialog() const;

    QWidget& window_;
    Opener opener_;
    Snapshot snapshot_;
    FileChooser chooser_;
    UnsavedQuestion question_;
    Reporter reporter_;
    WordsEditor wordsEditor_;
    [[nodiscard]] QSettings& settings() const;

    mutable std::unique_ptr<QSettings> settings_;
    QStringList exampleFolders_;
    QToolButton* button_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* examplesMenu_ = nullptr;
    QString path_;             // the lesson's file; empty for a lesson not saved yet
    LessonDocument document_;  // what was read or saved last: its title, note, readings, unknown keys
    bool modified_ = false;
    bool opening_ = false;  // the boxes are being filled from a file, not typed
};

}  // namespace tarvinel
