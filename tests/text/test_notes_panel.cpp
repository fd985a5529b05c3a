/*
 * Drives a NotesPanel inside a FakeWorkbench whose program folder is a fresh temporary directory,
 * then checks three things: the bytes of the notes file on disk, the editor's text and character
 * formats, and every dialog the panel asks for. Buttons are pressed by object name and text is
 * entered with real key events, so the panel's own signal handling runs. The Fixture records each
 * Dialogs::Request and answers with its `answer` flag, so a test sets that flag before a click to
 * pick yes or no. panel.chosen() stands for showing the panel, which loads the file again, and
 * shutDown() stands for program exit. Autosave is awaited with QTRY timeouts of up to 15 s.
 */
#include "../support/fake_workbench.h"
#include "core/textfile.h"
#include "text/notespanel.h"
#include "ui/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <QScopeGuard>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Gives an empty array both for a missing file and for an empty one, so tests that must tell these
// apart also check QFile::exists.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mounts a tmpfs of a few blocks on `dir` with `files` in it, then fills it to the last byte; the
// filler can be removed to free the disk. False when this machine does not let the test mount.
bool mountFullDisk(const QString& dir, const QMap<QString, QString>& files) {
    // Mounting needs privileges that many test machines lack, so a failure here returns false and
    // the caller skips. The 64 KiB size keeps the fill loop below short.
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    for (auto it = files.begin(); it != files.end(); ++it) {
        // The given files are written while there is still room, so they hold real content on the
        // disk that is full afterwards.
        if (!TextFile::write(dir + u'/' + it.key(), it.value()))
            return false;
    }
    QFile filler(dir + QStringLiteral("/filler"));
    // Unbuffered sends each write straight to the file system, so the loop's return value reflects
    // the disk itself and not a buffer that would fail only when flushed.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'f');
    // The body is empty on purpose. The loop stops at the first write that stores nothing (0) or
    // fails (-1), which is when the tmpfs has no space left.
    while (filler.write(block) > 0) {
    }
    return true;
}

// QTextCursor::charFormat reports the format of the character before the cursor, so placing the
// cursor at position + 1 reads the character at `position`. In "Notes cat\nCat dog",
// formatAt(edit, 10) reads the 'C' of "Cat" and formatAt(edit, 14) reads the 'd' of "dog".
QTextCharFormat formatAt(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// A notes panel on screen in its own program folder, with every question answered by `answer`.
struct Fixture {
    // Declaration order matters: bench is built from dir's path and panel from bench. Members are
    // destroyed in reverse order, so the panel goes first and the folder is removed last.
    QTemporaryDir dir;
    FakeWorkbench bench{dir.path()};
    NotesPanel panel{bench};
    // Every request the panel makes, in order, whatever its kind. messages() filters this list.
    QList<Dialogs::Request> boxes;
    // Returned as the accepted flag for every question. Tests set it to false before a click to
    // take the "No" path.
    bool answer = true;

    Fixture() {
        // The responder captures `this`, so the destructor clears it. Without that, a later dialog
        // would call into a destroyed fixture.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r);
            return Dialogs::Answer{answer, {}};
        });
        panel.resize(900, 500);
        panel.show();
        // Shown once here, the way the program does. With no Notes.txt present the editor keeps
        // its initial line "Notes".
        panel.chosen();
    }
    ~Fixture() { Dialogs::setResponder({}); }

    QString notes() const { return dir.filePath("Notes.txt"); }
    QString backup() const { return dir.filePath("NotesBak.txt"); }
    // A QVERIFY failure returns from this helper only. The calling test keeps running, but it is
    // already marked as failed.
    void writeNotes(const QString& text) { QVERIFY(TextFile::write(notes(), text)); }
    void click(const char* button) {
        auto* b = panel.findChild<QPushButton*>(QLatin1String(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types at the end of the document, the way a user does.
    void type(const QString& text) {
        QTextEdit* edit = panel.editor();
        // The click gives the editor focus. Ctrl+End then puts the caret at the very end, wherever
        // the click landed.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {},
                          edit->viewport()->rect().bottomRight() - QPoint(5, 5));
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        // Each newline becomes a Return key press, so the editor splits blocks exactly as it does
        // for a user.
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
    }
    void setFindText(const QString& text) {
        // The box is cleared first and the text is then typed, so the panel sees the edits a user
        // would make and not a programmatic setText.
        panel.findBox()->clear();
        QTest::keyClicks(panel.findBox(), text);
    }
    // Returns the texts of the recorded requests of one kind, in the order they were made, so
    // `.last()` is the most recent box of that kind.
    QStringList messages(Dialogs::Kind kind) const {
        QStringList out;
        for (const Dialogs::Request& r : boxes) {
            if (r.kind == kind)
                out.append(r.text);
        }
        return out;
    }
};

} // namespace

class TestNotesPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstShowingWithoutAFileKeepsTheInitialLine();
    void saveWritesPlainTextAndTheReloadDropsTheMarks();
    void typedNotesReachTheFileWithoutASave();
    void showingAgainKeepsWhatWasTyped();
    void backupCopiesTheNotesFile();
    void backupWithoutNotesDoesNothing();
    void backupNeverReplacesAPipe();
    void failedSavesAreReportedAndKeepTheDocument();
    void notesTypedOnAFullDiskStayUntilASaveSucceeds();
    void anUnreadableNotesFileIsNotSavedOver_data();
    void anUnreadableNotesFileIsNotSavedOver();
    void bookmarksListMarkedLinesAndJump();
    void findBoxFindsOnwardWithoutWrapping();
    void findAllLinksMarksThemBlue();
    void contextMenuHandsTheSelectionOver();
    void pasteWithAnEmptyClipboardKeepsTheNotes();
};

void TestNotesPanel::firstShowingWithoutAFileKeepsTheInitialLine() {
    Fixture f;
    QTextEdit* edit = f.panel.editor();
    // The object names and the 13 px font are part of what is checked: tests find widgets by these
    // names.
    QCOMPARE(edit->objectName(), QStringLiteral("RichEdit2"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("Notes"));
    QCOMPARE(edit->font().pixelSize(), 13);
    QCOMPARE(f.panel.findBox()->text(), QStringLiteral("Find text"));
    QCOMPARE(f.panel.bookmarkBox()->count(), 0);
    // Nothing typed, nothing written.
    f.panel.shutDown();
    // With no edit, exit writes nothing, so no file is created.
    QVERIFY(!QFile::exists(f.notes()));
}

void TestNotesPanel::saveWritesPlainTextAndTheReloadDropsTheMarks() {
    Fixture f;
    // Typing appends to the initial "Notes", giving the text "Notes cat\nCat dog".
    f.type(" cat\nCat dog");
    // "No" to the "Save notes?" question must leave the disk untouched.
    f.answer = false;
    f.click("SpeedButton102");
    QCOMPARE(f.boxes.last().text, QStringLiteral("Save notes?"));
    QVERIFY(!QFile::exists(f.notes()));

    f.answer = true;
    f.click("SpeedButton102");
    // The file gets CRLF line ends and a final line end: "Notes cat\r\nCat dog\r\n" in TextFile's
    // encoding.
    QCOMPARE(fileBytes(f.notes()), TextFile::encode(QStringLiteral("Notes cat\r\nCat dog\r\n")));

    f.setFindText("cat");
    // Marks every match of "cat" without regard to case: index 7 lies in "cat" and index 10 in
    // "Cat", while index 14 ('d' of "dog") stays unmarked.
    f.click("SpeedButton171");
    QTextEdit* edit = f.panel.editor();
    const QTextCharFormat marked = formatAt(edit, 10);
    QCOMPARE(marked.foreground().color(), QColor(Qt::red));
    QCOMPARE(marked.fontWeight(), int(QFont::Bold));
    QVERIFY(marked.fontUnderline());
    QCOMPARE(marked.fontPointSize(), 12.0);
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("Cat")); // the last match stays selected
    QVERIFY(formatAt(edit, 7).fontUnderline());
    QVERIFY(!formatAt(edit, 14).fontUnderline());

    // Marks never reach the file, and a reload (showing the panel) drops them.
    f.panel.chosen();
    // The file still holds only plain text: the marks were formatting in the editor and never part
    // of the saved text.
    QCOMPARE(fileBytes(f.notes()), TextFile::encode(QStringLiteral("Notes cat\r\nCat dog\r\n")));
    QCOMPARE(edit->toPlainText(), QStringLiteral("Notes cat\nCat dog"));
    QVERIFY(!formatAt(edit, 10).fontUnderline());

    // A word that does not occur marks nothing and says nothing.
    const qsizetype boxes = f.boxes.size();
    // The count taken above lets the test prove that a failed search adds no box at all.
    f.setFindText("horse");
    f.click("SpeedButton171");
    QCOMPARE(f.boxes.size(), boxes);
}

void TestNotesPanel::typedNotesReachTheFileWithoutASave() {
    Fixture f;
    f.type(" typed");
    // As if the program were killed now: whatever is on disk is all there is.
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(f.notes()), TextFile::encode(QStringLiteral("Notes typed\r\n")),
                              15000);
    // Autosave makes no backup and asks nothing: the list of boxes stays empty.
    QVERIFY(!QFile::exists(f.backup()));
    QVERIFY(f.boxes.isEmpty());

    // At exit the last seconds are written without waiting.
    f.type(" more");
    // Exit writes the text typed since the last autosave at once, so " more" reaches the file
    // without a wait.
    f.panel.shutDown();
    QCOMPARE(fileBytes(f.notes()), TextFile::encode(QStringLiteral("Notes typed more\r\n")));
}

void TestNotesPanel::showingAgainKeepsWhatWasTyped() {
    Fixture f;
    f.writeNotes("from disk");
    // Showing the panel loads what is on disk when nothing has been typed.
    f.panel.chosen();
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("from disk"));
    f.type(" and typed");
    // Showing the panel again after typing saves the typed text first. The reload then yields the
    // same text, so nothing typed is lost.
    f.panel.chosen();
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("from disk and typed"));
    // TextFile::read hands back the stored text with its CRLF ends, which shows the typed text was
    // written.
    QCOMPARE(TextFile::read(f.notes()).text, QStringLiteral("from disk and typed\r\n"));

    // A change made to the file elsewhere shows on the next showing.
    f.writeNotes("changed elsewhere");
    // With nothing typed since, the new content on disk replaces the editor's text.
    f.panel.chosen();
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("changed elsewhere"));
}

void TestNotesPanel::backupCopiesTheNotesFile() {
    Fixture f;
    f.writeNotes("first");
    f.panel.chosen();
    f.writeNotes("kept\r\nlines"); // changed elsewhere: Backup reloads it
    f.click("SpeedButton135");
    // The question comes first. The "OK." check below shows that nothing else came before the
    // confirmation.
    QCOMPARE(f.boxes.first().text, QStringLiteral("Backup?"));
    QCOMPARE(f.messages(Dialogs::Kind::Information), QStringList{"OK."});
    // The backup holds the file's own content, re-encoded with a final CRLF; the editor shows the
    // same lines with plain newlines.
    QCOMPARE(fileBytes(f.backup()), TextFile::encode(QStringLiteral("kept\r\nlines\r\n")));
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("kept\nlines"));

    // Text typed a moment ago is saved first, so the backup holds it too.
    f.type(" typed");
    f.click("SpeedButton135");
    QCOMPARE(fileBytes(f.backup()), TextFile::encode(QStringLiteral("kept\r\nlines typed\r\n")));
    // After a backup the notes file and the backup are byte-for-byte equal.
    QCOMPARE(fileBytes(f.notes()), fileBytes(f.backup()));

    // "No" leaves the backup alone.
    f.answer = false;
    // The notes file changes, but with the answer "No" the backup keeps the earlier content.
    f.writeNotes("other");
    f.click("SpeedButton135");
    QCOMPARE(fileBytes(f.backup()), TextFile::encode(QStringLiteral("kept\r\nlines typed\r\n")));
}

void TestNotesPanel::backupWithoutNotesDoesNothing() {
    Fixture f;
    f.click("SpeedButton135");
    // Only the question appears, and neither file is created, so a missing notes file gives no
    // empty backup.
    QCOMPARE(f.boxes.size(), 1); // the question, and no "OK."
    QVERIFY(!QFile::exists(f.backup()));
    QVERIFY(!QFile::exists(f.notes()));
}

void TestNotesPanel::backupNeverReplacesAPipe() {
    Fixture f;
    f.writeNotes("kept");
    // A FIFO stands where the backup would go. Opening a FIFO for writing blocks until some reader
    // opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(f.backup()).constData(), 0600), 0);
    f.click("SpeedButton135");
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 1);
    QVERIFY2(f.messages(Dialogs::Kind::Error).first().contains("pipe"),
             qPrintable(f.messages(Dialogs::Kind::Error).first()));
    QVERIFY(f.messages(Dialogs::Kind::Information).isEmpty());
    struct stat info {};
    // lstat does not follow links, so this checks the entry at the backup path itself: it is still
    // the pipe.
    QCOMPARE(::lstat(QFile::encodeName(f.backup()).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

void TestNotesPanel::failedSavesAreReportedAndKeepTheDocument() {
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir("Notes.txt")); // nothing can replace a folder
    f.type(" unsaved");
    f.click("SpeedButton102");
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 1);
    // The error text holds the full path of the file that could not be written.
    QVERIFY(f.messages(Dialogs::Kind::Error).first().contains(f.notes()));
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("Notes unsaved"));

    // The automatic save says so once, not every two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages(Dialogs::Kind::Error).size(), 2, 15000);
    // A fresh edit after the failure must not bring a second report from autosave.
    f.type("!");
    // The wait is one autosave delay plus a second of margin, so a repeated report would already
    // have appeared.
    QTest::qWait(NotesPanel::kAutosaveDelayMs + 1000);
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 2);
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("Notes unsaved!"));
}

void TestNotesPanel::notesTypedOnAFullDiskStayUntilASaveSucceeds() {
    Fixture f;
    // The path is encoded once here so the scope guard can unmount even after the fixture's
    // strings are gone.
    const QByteArray folder = QFile::encodeName(f.dir.path());
    // Notes.txt is put on the tmpfs with the content "old" before the disk is filled.
    if (!mountFullDisk(f.dir.path(), {{"Notes.txt", "old"}}))
        QSKIP("this machine does not let the test mount a tmpfs");
    // The guard is declared after `f`, so it runs first: the tmpfs is detached before
    // QTemporaryDir deletes the folder. MNT_DETACH detaches it even if files on it are still open.
    const auto unmount = qScopeGuard([&folder] { ::umount2(folder.constData(), MNT_DETACH); });
    // The bytes on disk before any typing. Every failed save must leave exactly these.
    const QByteArray old = fileBytes(f.notes());
    f.panel.chosen();
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("old"));

    f.type(" typed");
    // Autosave fails on the full disk and says so once; the text must name the file and the
    // reason.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages(Dialogs::Kind::Error).size(), 1, 15000);
    const QString typingBox = f.messages(Dialogs::Kind::Error).last();
    QVERIFY2(typingBox.contains(f.notes()) && typingBox.contains("disk is full"), qPrintable(typingBox));

    // Showing the panel again tries again, says so, and does not load the old file over the text.
    f.panel.chosen();
    // The retry made by showing the panel fails again and adds one more box, the second in all.
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 2);
    QVERIFY(f.messages(Dialogs::Kind::Error).last().contains("not loaded over them"));
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("old typed"));

    // At exit with the disk still full: the failure names the file and says what is on disk.
    f.panel.shutDown();
    const QString exitBox = f.messages(Dialogs::Kind::Error).last();
    QVERIFY2(exitBox.contains(f.notes()) && exitBox.contains("keeps the notes as they were last saved") &&
                 exitBox.contains("are lost"),
             qPrintable(exitBox));
    // The failed exit save left the file as it was.
    QCOMPARE(fileBytes(f.notes()), old);

    // Once there is room, the next occasion saves them.
    QVERIFY(QFile::remove(f.dir.filePath("filler")));
    // With the filler gone there is room, and this showing saves the typed text.
    f.panel.chosen();
    // Still three errors: the successful save adds no box.
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 3);
    QCOMPARE(fileBytes(f.notes()), TextFile::encode(QStringLiteral("old typed\r\n")));
    QCOMPARE(f.panel.editor()->toPlainText(), QStringLiteral("old typed"));
}

void TestNotesPanel::anUnreadableNotesFileIsNotSavedOver_data() {
    // Each row sets up one kind of file that cannot be read and the word its error must contain.
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << true << "pipe";
    QTest::newRow("over the size cap") << false << "larger than";
}

void TestNotesPanel::anUnreadableNotesFileIsNotSavedOver() {
    QFETCH(bool, fifo);
    QFETCH(QString, reason);
    Fixture f;
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(f.notes()).constData(), 0600), 0);
    } else {
        QFile big(f.notes());
        // Resizing without writing makes a file two bytes over TextFile's read cap, most likely
        // stored sparsely, so the test does not write megabytes.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(TextFile::kMaxReadBytes + 2));
    }
    // "Unchanged" means, for the FIFO row, that the entry exists and is still not a regular file;
    // for the size row, that the size is still exactly cap + 2.
    const auto unchanged = [&] {
        const QFileInfo info(f.notes());
        return fifo ? !info.isFile() && info.exists() : info.size() == TextFile::kMaxReadBytes + 2;
    };

    // Reported when the panel is shown, once while the reason stays the same.
    f.panel.chosen();
    // The error comes from the showing itself, before anything is typed.
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 1);
    QVERIFY(f.messages(Dialogs::Kind::Error).first().contains(reason));
    // Showing the panel a second time with the same reason adds no new box.
    f.panel.chosen();
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 1);

    f.type(" typed");
    // The typed text cannot be saved over the unreadable file, so autosave reports once.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages(Dialogs::Kind::Error).size(), 2, 15000);
    f.click("SpeedButton102");
    // An explicit save reports again, even though autosave already did, and says the file is left
    // as it is.
    QCOMPARE(f.messages(Dialogs::Kind::Error).size(), 3);
    QVERIFY(f.messages(Dialogs::Kind::Error).last().contains("left as it is"));
    QVERIFY(unchanged());

    // At exit the typed notes go to a fresh file beside it, and the box says where.
    QVERIFY(TextFile::write(f.dir.filePath("Notes (unsaved).txt"), "taken"));
    // The rescue name "Notes (unsaved).txt" is already taken by a file holding "taken", so exit
    // must pick the next free name.
    f.panel.shutDown();
    QVERIFY(unchanged());
    // The next free name after a taken "Notes (unsaved).txt" is "Notes (unsaved 2).txt"; the file
    // already there keeps "taken".
    const QString rescue = f.dir.filePath("Notes (unsaved 2).txt");
    QCOMPARE(fileBytes(rescue), TextFile::encode(QStringLiteral("Notes typed\r\n")));
    QVERIFY(f.messages(Dialogs::Kind::Error).last().contains(rescue));
    QCOMPARE(TextFile::read(f.dir.filePath("Notes (unsaved).txt")).text, QStringLiteral("taken"));

    // Moved away, the file no longer stands in the way.
    QVERIFY(QFile::remove(f.notes()));
    // With the file gone, the next showing saves the typed text to Notes.txt itself.
    f.panel.chosen();
    QCOMPARE(fileBytes(f.notes()), TextFile::encode(QStringLiteral("Notes typed\r\n")));
}

void TestNotesPanel::bookmarksListMarkedLinesAndJump() {
    Fixture f;
    // Both "word /=name" lines are identical, yet each gets its own entry, as the count of 2 below
    // shows.
    f.writeNotes("intro\r\nword /=name\r\nplain\r\nword /=name");
    f.panel.chosen();
    QComboBox* box = f.panel.bookmarkBox();
    QCOMPARE(box->objectName(), QStringLiteral("ComboBox15"));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("word /=name"));
    // The caret stays at the start after a load, so a jump can be seen as a move.
    QCOMPARE(f.panel.editor()->textCursor().position(), 0);

    // Choosing an entry from the opened list selects the line's first occurrence.
    box->showPopup();
    // The popup opens asynchronously, so the view is awaited before its rows are measured.
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // Row 1 is the second of the two identical entries.
    const QRect row = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTextCursor cursor = f.panel.editor()->textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("word /=name"));
    // Even the second entry selects the first occurrence: "intro\n" is 6 characters, so the
    // selection starts at 6.
    QCOMPARE(cursor.selectionStart(), 6);

    // Typing a bookmark lists it once the typing pauses, without showing the panel again; the caret
    // stays where the user types.
    f.type("\nshop /=list");
    // QTRY_COMPARE polls for Qt Test's default 5 s, long enough for the pause after typing to end.
    QTRY_COMPARE(box->count(), 3);
    QCOMPARE(box->itemText(2), QStringLiteral("shop /=list"));
    // characterCount() includes the final paragraph separator, so count - 1 is the end of the
    // text, where the caret was left by typing.
    QCOMPARE(f.panel.editor()->textCursor().position(), f.panel.editor()->document()->characterCount() - 1);
}

void TestNotesPanel::findBoxFindsOnwardWithoutWrapping() {
    Fixture f;
    QTextEdit* edit = f.panel.editor();
    edit->setPlainText("one two ONE");
    edit->setFocus();
    // Ctrl+F in the editor must move focus to the find box and must not type into the document.
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(f.panel.findBox()->hasFocus());
    QCOMPARE(edit->toPlainText(), QStringLiteral("one two ONE"));

    f.setFindText("one");
    // SpeedButton118 searches onward from the caret without regard to case; the first match starts
    // at 0.
    f.click("SpeedButton118");
    QCOMPARE(edit->textCursor().selectionStart(), 0);
    // Return in the find box acts as the same search: the next match is "ONE" at 8.
    QTest::keyClick(f.panel.findBox(), Qt::Key_Return);
    QCOMPARE(edit->textCursor().selectionStart(), 8);
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("ONE"));
    // No further match lies past 8, and the search does not wrap, so the selection stays there.
    f.click("SpeedButton118");
    QCOMPARE(edit->textCursor().selectionStart(), 8);
}

void TestNotesPanel::findAllLinksMarksThemBlue() {
    Fixture f;
    QTextEdit* edit = f.panel.editor();
    // The links take characters 4–15 and 21–32; "now" lies between them.
    edit->setPlainText("see http://a.org now HTTP://B.ORG");
    // SpeedButton4 marks every link, whatever its case.
    f.click("SpeedButton4");
    // These are the first and last characters of each link, so each link is marked over its whole
    // length.
    for (const int at : {4, 15, 21, 32}) {
        const QTextCharFormat format = formatAt(edit, at);
        QCOMPARE(format.foreground().color(), QColor(Qt::blue));
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
    }
    // Index 17 is the 'o' of "now", between the links: it stays unmarked.
    QVERIFY(!formatAt(edit, 17).fontUnderline());
    // As with the word search, the last match is left selected.
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("HTTP://B.ORG"));
}

void TestNotesPanel::pasteWithAnEmptyClipboardKeepsTheNotes() {
    Fixture f;
    QTextEdit* edit = f.panel.editor();
    edit->setPlainText("kept");
    edit->moveCursor(QTextCursor::End);
    // What an X clipboard that nobody owns hands over: data without a single format.
    QApplication::clipboard()->setMimeData(new QMimeData);
    // A paste of data that holds no format must leave the text as it is.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->toPlainText(), QStringLiteral("kept"));

    // The same key then pastes real text at the caret, which is still at the end.
    QApplication::clipboard()->setText(QStringLiteral(" and pasted"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->toPlainText(), QStringLiteral("kept and pasted"));
}

void TestNotesPanel::contextMenuHandsTheSelectionOver() {
    Fixture f;
    QTextEdit* edit = f.panel.editor();
    edit->setPlainText("visit example.org today");
    QTextCursor cursor(edit->document());
    // The selection runs from 6 to 17, exactly "example.org".
    cursor.setPosition(6);
    cursor.setPosition(17, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    // Sends the context-menu event to the viewport, as a right click does, and picks up the popup
    // that this shows.
    const auto openMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu;
    };
    QMenu* menu = openMenu();
    QVERIFY(menu);
    // The menu and its entry order are fixed: separators are listed as "-", so index 4 is the
    // first URL entry.
    QCOMPARE(menu->objectName(), QStringLiteral("PopupMenu12"));
    QStringList texts;
    QList<bool> enabled;
    for (QAction* a : menu->actions()) {
        texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        enabled.append(a->isEnabled());
    }
    QCOMPARE(texts, (QStringList{"Copy", "Paste", "-", "Go to URL (with default browser)",
                                 "Go to URL (with this program)", "Find on Internet"}));
    // Until the browser takes them, its two hand-overs are off.
    QCOMPARE(enabled.mid(4), (QList<bool>{false, false}));
    // Each opening builds its menu afresh, so the spies created below change what the next menu
    // enables.
    menu->hide();

    // A QSignalSpy connects to the signal, so after this both signals have a receiver, and the
    // menu enables their entries.
    QSignalSpy open(&f.panel, &NotesPanel::openInBrowserRequested);
    QSignalSpy search(&f.panel, &NotesPanel::webSearchRequested);
    menu = openMenu();
    // Entry 4 was disabled before the spies existed and is enabled now.
    QVERIFY(menu->actions().at(4)->isEnabled());
    menu->actions().at(4)->trigger();
    menu->hide();
    QCOMPARE(open.size(), 1);
    // The signal carries the selected text as it stands.
    QCOMPARE(open.first().first().toString(), QStringLiteral("example.org"));
    menu = openMenu();
    // Entry 5, "Find on Internet", emits webSearchRequested once.
    menu->actions().at(5)->trigger();
    menu->hide();
    QCOMPARE(search.size(), 1);
}

// QTEST_MAIN builds a QApplication, which this widget test needs. The moc include supplies the
// meta-object for the slots above.
QTEST_MAIN(TestNotesPanel)
#include "test_notes_panel.moc"
