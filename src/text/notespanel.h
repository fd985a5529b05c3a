#pragma once

#include "ui/panel.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;

// The notes: a scratch pad kept in `Notes.txt` in the program folder, plain text on disk, with a find
// box, highlight and link marks shown only on screen, and "/=" bookmarks. Besides "Save!", the notes
// are written about two seconds after typing stops and at exit, so a killed program loses at most
// those seconds; `NotesBak.txt` is written only by "Backup". Typed text that could not be written stays
// unsaved: every later occasion (showing the panel, "Backup", exit) tries again and says why it failed,
// and the file is never loaded over it.
class NotesPanel final : public Panel {
    Q_OBJECT
public:
    explicit NotesPanel(Workbench& workbench, QWidget* parent = nullptr);

    // Showing the panel reloads the notes from `Notes.txt` when it exists and nothing typed is unsaved.
    void chosen() override;
    // Writes typed text not saved yet; when `Notes.txt` cannot take it, into a fresh file beside it.
    void shutDown() override;
    void rowsFollowFonts() override;

    // "Save!": asks "Save notes?" and writes the document to `Notes.txt`.
    void save();
    // "Backup": asks "Backup?", reloads the notes from `Notes.txt` and copies them to `NotesBak.txt`.
    void backup();
    void find();
    void highlight();
    void findLinks();
    void jumpToBookmark(int index);
    void showHelp();

    QTextEdit* editor();
    QLineEdit* findBox();
    QComboBox* bookmarkBox();

    // How long after the last change the notes are written by themselves.
    static constexpr int kAutosaveDelayMs = 2000;
    static constexpr int kBookmarkDelayMs = 300;

Q_SIGNALS:
    // "Go to URL (with this program)" and "Find on Internet": hand-overs to the web browser.
    void openInBrowserRequested(const QString& address);
    void webSearchRequested(const QString& text);

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar(QWidget* bar);
    void buildContextMenu();
    void showContextMenu(const QPoint& viewportPos);
    // Replaces the document with the notes file's text and rebuilds the bookmarks.
    void showText(const QString& text);
    void rebuildBookmarks();
    // The bookmark list as the text now stands; the caret stays where it is.
    void fillBookmarks();
    void openSelectionWithDesktop();
    void handOverSelection(void (NotesPanel::*signal)(const QString&));
    // The occasions that write typed text by themselves; each says differently what a failure means.
    enum class Occasion { Typing, Showing, Backup, Exit };
    // Writes the document when it differs from the file. On failure the text stays unsaved and the
    // failure is reported (while typing only once until a save succeeds).
    bool saveUnsaved(Occasion occasion);
    void autosave();
    // Writes `text` to `Notes.txt`, unless that file could not be read; false with *error saying why.
    bool writeNotes(const QString& text, QString* error);
    // At exit, notes that could not reach `Notes.txt` go to a fresh file: what was kept, in words.
    QString keepElsewhere(const QString& text);
    QString notesPath() const;

    QTextEdit* editor_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QComboBox* bookmarks_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* openHere_ = nullptr;
    QAction* searchHere_ = nullptr;
    QTimer* autosaveTimer_ = nullptr;
    // Typing refreshes the bookmark list once it pauses.
    QTimer* bookmarkTimer_ = nullptr;
    QStringList bookmarkLines_;
    // The text as it is in `Notes.txt` (after the last load or save): autosave writes only a change.
    QString savedText_;
    // Why the last load failed (not for a missing file): the file is then never saved over.
    QString unreadable_;
    bool autosaveFailureShown_ = false;
    bool showingFile_ = false;
};
