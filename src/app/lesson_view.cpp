// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson_view.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "app/lesson_words_dialog.hpp"
#include "core/text.hpp"
#include "model/lesson/lesson_warning.hpp"
#include "view/qt/error_box.hpp"

namespace tarvinel {

namespace {

constexpr const char* kRecentKey = "lessons/recent";
const QString kFilter = QStringLiteral("Aulas do Tarvinel (*.tarvinel)");

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name as written: `chosen`, with ".tarvinel" added when it has none.
QString withExtension(const QString& chosen)
{
    const QString extension =
        QString::fromUtf8(kLessonFileExtension.data(), static_cast<qsizetype>(kLessonFileExtension.size()));
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

}  // namespace

LessonView::LessonView(QWidget& window, QWidget* lastTabStop, Opener opener, Snapshot snapshot)
    : QObject(&window), window_(window), opener_(std::move(opener)), snapshot_(std::move(snapshot))
{
    button_ = new QToolButton(&window);
    button_->setObjectName("LessonMenuButton");
    button_->setText(QStringLiteral("AULA"));
    button_->setToolTip(
        QStringLiteral("Abrir, salvar e escolher aulas: os parâmetros, o modo, um título e uma "
                       "nota para os alunos, num arquivo .tarvinel."));
    button_->setGeometry(kMenuButtonPlace);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setFocusPolicy(Qt::StrongFocus);
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button_);

    title_ = new QLabel(&window);
    title_->setObjectName("LessonTitleLabel");
    title_->setGeometry(kTitlePlace);
    title_->setTextFormat(Qt::PlainText);

    note_ = new QLabel(&window);
    note_->setObjectName("LessonNoteLabel");
    note_->setGeometry(kNotePlace);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    menu_ = new QMenu(button_);
    menu_->setObjectName("LessonMenu");
    const auto addCommand = [this](const char* name, const QString& text, const QKeySequence& keys, auto command) {
        auto* action = new QAction(text, &window_);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        window_.addAction(action);  // the shortcut works with the menu closed
        menu_->addAction(action);
    };
    addCommand("OpenLessonAction", QStringLiteral("Abrir…"), QKeySequence(Qt::CTRL | Qt::Key_O), &LessonView::open);
    addCommand("SaveLessonAction", QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S), &LessonView::save);
    addCommand("SaveLessonAsAction", QStringLiteral("Salvar como…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               &LessonView::saveAs);
    addCommand("LessonWordsAction", QStringLiteral("Título e nota…"), QKeySequence(), &LessonView::editWords);
    menu_->addSeparator();
    recentMenu_ = menu_->addMenu(QStringLiteral("Aulas recentes"));
    recentMenu_->setObjectName("RecentLessonsMenu");
    examplesMenu_ = menu_->addMenu(QStringLiteral("Aulas de exemplo"));
    examplesMenu_->setObjectName("ExampleLessonsMenu");
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        fillRecent();
        fillExamples();
    });
    button_->setMenu(menu_);

    chooser_ = [this](bool saving, const QString& suggestion) {
        return saving ? QFileDialog::getSaveFileName(&window_, QStringLiteral("Salvar aula"), suggestion, kFilter)
                      : QFileDialog::getOpenFileName(&window_, QStringLiteral("Abrir aula"), suggestion, kFilter);
    };
    question_ = [this] { return askAboutUnsavedChanges(&window_); };
    wordsEditor_ = [this](QString& title, QString& note) {
        LessonWordsDialog dialog(&window_, title, note);
        if (dialog.exec() != QDialog::Accepted) return false;
        title = dialog.title();
        note = dialog.note();
        return true;
    };
    reporter_ = [this](const QString& message, bool error) {
        const QString title = boxTitle();
        if (error) {
            showErrorBox(&window_, title, message);
        } else {
            QMessageBox::information(&window_, title, message);
        }
    };

    // Installed beside the program (.../bin/tarvinel, .../share/tarvinel/lessons),
    // then wherever the desktop keeps application data.
    QStringList folders;
    folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/tarvinel/lessons"));
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("tarvinel/lessons"));
#ifdef TARVINEL_SOURCE_LESSONS
    folders << QStringLiteral(TARVINEL_SOURCE_LESSONS);  // a build run from its own folder
#endif
    exampleFolders_ = folders;
    updateTitle();
}

LessonView::~LessonView() = default;

LessonView::Answer LessonView::askAboutUnsavedChanges(QWidget* parent)
{
    const auto button =
        QMessageBox::question(parent, QStringLiteral("Tarvinel"),
                              QStringLiteral("A aula tem alterações que não foram salvas. Salvá-las antes?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (button == QMessageBox::Save) return Answer::Save;
    if (button == QMessageBox::Discard) return Answer::Discard;
    return Answer::Cancel;
}

void LessonView::setSettings(std::unique_ptr<QSettings> settings) { settings_ = std::move(settings); }

void LessonView::setExampleFolders(QStringList folders) { exampleFolders_ = std::move(folders); }

QString LessonView::titleFor(const QString& path, const QString& lessonTitle, bool modified)
{
    if (path.isEmpty() && lessonTitle.isEmpty() && !modified) return QStringLiteral("Tarvinel");
    QString name;
    const QString file = QFileInfo(path).fileName();
    if (!lessonTitle.isEmpty() && !file.isEmpty()) {
        name = QStringLiteral("%1 (%2)").arg(lessonTitle, file);
    } else if (!lessonTitle.isEmpty()) {
        name = lessonTitle;
    } else if (!file.isEmpty()) {
        name = file;
    } else {
        name = QStringLiteral("Sem título");
    }
    return (modified ? QStringLiteral("*") : QString()) + name + QStringLiteral(" — Tarvinel");
}

void LessonView::updateTitle()
{
    window_.setWindowTitle(titleFor(path_, fromUtf8(document_.title), modified_));
    // The title as far as it fits; the whole of it and the note in the tooltip.
    const QString title = fromUtf8(document_.title);
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, title_->width()));
    const QString note = fromUtf8(document_.note);
    title_->setToolTip(note.isEmpty() ? title : title + QStringLiteral("\n\n") + note);
    note_->setText(note);
    note_->setToolTip(note);
}

bool LessonView::editWords()
{
    QString title = fromUtf8(document_.title);
    QString note = fromUtf8(document_.note);
    if (!wordsEditor_ || !wordsEditor_(title, note)) return false;
    setWords(title, note);
    return true;
}

void LessonView::setWords(const QString& title, const QString& note)
{
    const std::string newTitle = title.toStdString();
    const std::string newNote = note.toStdString();
    if (newTitle == document_.title && newNote == document_.note) return;
    document_.title = newTitle;
    document_.note = newNote;
    modified_ = true;
    updateTitle();
}

void LessonView::markModified()
{
    if (opening_ || modified_) return;
    modified_ = true;
    updateTitle();
}

bool LessonView::maySwitch()
{
    if (!modified_) return true;
    switch (question_ ? question_() : Answer::Cancel) {
    case Answer::Save: return save();
    case Answer::Discard: return true;
    case Answer::Cancel: break;
    }
    return false;
}

QString LessonView::folderForDialog() const
{
    if (!path_.isEmpty()) return QFileInfo(path_).absolutePath();
    const QStringList recent = recentFiles();
    if (!recent.isEmpty()) return QFileInfo(recent.front()).absolutePath();
    return QDir::homePath();
}

bool LessonView::open()
{
    if (!maySwitch()) return false;
    const QString chosen = chooser_ ? chooser_(false, folderForDialog()) : QString();
    if (chosen.isEmpty()) return false;
    return load(chosen, false);
}

bool LessonView::openFile(const QString& path)
{
    if (!maySwitch()) return false;
    return load(path, false);
}

bool LessonView::openExample(const QString& path)
{
    if (!maySwitch()) return false;
    return load(path, true);
}

bool LessonView::load(const QString& path, bool example)
{
    // Read and checked whole before anything of the window changes.
    LessonDocument document;
    try {
        document = readLessonFile(QFile::encodeName(path).toStdString());
    } catch (const LessonFileError& error) {
        if (reporter_) reporter_(QString::fromUtf8(error.what()), true);
        return false;
    }
    // An example opens as a new lesson: saving it asks where, so that the
    // installed file stays as it is.
    const bool ran = openDocument(document, example ? QString() : QFileInfo(path).absoluteFilePath());
    if (!example) remember(path_);
    // Numbers that read but that the simulation refuses: said now, not at INICIAR.
    if (const auto warning = refusedNumbersWarning(document.lesson, QFileInfo(path).fileName().toStdString());
        warning && reporter_)
        reporter_(fromUtf8(*warning), false);
    return ran;
}

bool LessonView::openDocument(const LessonDocument& document, const QString& path)
{
    opening_ = true;
    const bool ran = opener_ ? opener_(document) : true;
    opening_ = false;
    path_ = path;
    document_ = document;
    modified_ = false;
    updateTitle();
    if (reporter_ && !document.notices.empty()) {
        QStringList lines;
        for (const std::string& notice : document.notices) lines << fromUtf8(notice);
        reporter_(lines.join(QLatin1Char('\n')), false);
    }
    return ran;
}

bool LessonView::save()
{
    if (path_.isEmpty()) return saveAs();
    return saveTo(path_);
}

bool LessonView::saveAs()
{
    QString suggestion = path_;
    if (suggestion.isEmpty()) suggestion = QDir(folderForDialog()).filePath(QStringLiteral("aula.tarvinel"));
    const QString chosen = chooser_ ? chooser_(true, suggestion) : QString();
    if (chosen.isEmpty()) return false;
    return saveTo(withExtension(chosen));
}

bool LessonView::saveTo(const QString& path)
{
    try {
        LessonDocument document = snapshot_();
        // What the window does not show of the lesson is written back as it
        // was read: the title, the note, unknown keys, and the keys of the
        // field readings other than the sheets; the sheets are the field
        // window's, as it holds them now.
        const FieldSheets sheets = fieldSheetsOf(document);
        document.title = document_.title;
        document.note = document_.note;
        document.fieldReadings = document_.fieldReadings;
        setFieldSheets(document, sheets);
        document.unknown = document_.unknown;
        writeLessonFile(QFile::encodeName(path).toStdString(), document);
        document_ = document;
    } catch (const LessonFileError& error) {
        if (reporter_) reporter_(QString::fromUtf8(error.what()), true);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    updateTitle();
    remember(path_);
    return true;
}

QSettings& LessonView::settings() const
{
    // The user's settings, opened when first needed: ~/.config/tarvinel/tarvinel.conf.
    if (!settings_) settings_ = std::make_unique<QSettings>(QStringLiteral("tarvinel"), QStringLiteral("tarvinel"));
    return *settings_;
}

QStringList LessonView::recentFiles() const { return settings().value(QLatin1String(kRecentKey)).toStringList(); }

void LessonView::remember(const QString& path)
{
    if (path.isEmpty()) return;
    QStringList recent = recentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings().setValue(QLatin1String(kRecentKey), recent);
    settings().sync();
}

void LessonView::fillRecent()
{
    recentMenu_->clear();
    const QStringList recent = recentFiles();
    for (const QString& path : recent) {
        QAction* action = recentMenu_->addAction(QFileInfo(path).fileName(), this, [this, path] { openFile(path); });
        action->setToolTip(path);
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

std::vector<std::pair<QString, QString>> LessonView::examples() const
{
    std::vector<std::pair<QString, QString>> found;
    QStringList seen;
    for (const QString& folder : exampleFolders_) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral("*.tarvinel")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name)) continue;  // the first folder wins
            const QString path = dir.filePath(name);
            try {
                const LessonDocument document = readLessonFile(QFile::encodeName(path).toStdString());
                found.emplace_back(document.title.empty() ? name : fromUtf8(document.title), path);
                seen << name;
            } catch (const LessonFileError&) {
                // An example that cannot be read is not offered.
            }
        }
    }
    return found;
}

void LessonView::fillExamples()
{
    examplesMenu_->clear();
    const auto found = examples();
    for (const auto& [title, path] : found) {
        const QString file = path;
        examplesMenu_->addAction(title, this, [this, file] { openExample(file); });
    }
    examplesMenu_->setEnabled(!found.empty());
}

}  // namespace tarvinel
