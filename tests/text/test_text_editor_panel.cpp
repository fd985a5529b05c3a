/*
 * Qt Test cases for TextEditorPanel, run over a FakeWorkbench. They cover typing and formatting,
 * loading through the panel's asynchronous path, saving through a hooked SaveFileDialog,
 * large-file behaviour, RTF memory use, find and replace, the HTML buttons, text info and
 * printing. Before each case, init installs a Dialogs responder that records every message and
 * answers yes, or pure green for colour requests; cleanup removes that responder and the save
 * hook. Files go into one temporary directory that lives as long as the test object, so every case
 * shares it. The helpers read and write files, find buttons by name, and read process memory and
 * thread CPU time for the two large-file cases.
 */
#include "../support/fake_workbench.h"
#include "text/documentloader.h"
#include "text/lazytextlayout.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <ctime>

#include <sys/stat.h>

namespace {

// Returns an empty array when the file cannot be opened, which cannot be told apart from an empty
// file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On a failed open, QVERIFY records the failure and returns from this void helper before anything
// is written.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// qFatal stops the whole run when the name is missing, rather than handing a null pointer to a
// click.
QToolButton* button(QWidget& panel, const char* name) {
    auto* b = panel.findChild<QToolButton*>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// Loads through the panel's own asynchronous path and waits for the end.
bool load(TextEditorPanel& panel, const QString& path, bool makeCurrent) {
    // The spy is attached before the call, so the finish is caught even if it is signalled before
    // wait() runs.
    QSignalSpy done(&panel, &TextEditorPanel::loadFinished);
    if (makeCurrent)
        panel.openFile(path);
    else
        panel.loadFile(path);
    // The second argument of loadFinished is the success flag. Because of the short-circuit,
    // first() is only read when a signal came within 20 s.
    return done.wait(20000) && done.first().at(1).toBool();
}

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:").
qint64 statusKb(const QByteArray& key) {
    // Linux only; -1 means the file could not be read or the key was not found.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double threadCpuMs() {
    timespec t{};
    // CLOCK_THREAD_CPUTIME_ID counts only CPU time used by the calling thread, so waiting on other
    // processes is not included.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // For example, 1 s and 500000000 ns give 1500 ms.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

class TestTextEditorPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typeSelectBoldAndSave();
    void openSetsCurrentFileAndStatus();
    void failedOpenKeepsDocumentAndFile();
    void largeFileShowsItsBeginningFirst();
    void largeFileKeepsTheWindowAnswering();
    void failedSaveKeepsDocumentAndSaysWhy();
    void savesALinkedDocumentToItsTarget();
    void htmlSaveWritesTheSourceExactly();
    void rtfSaveAndOpenKeepFormats();
    void longRtfNeedsAboutEightTimesItsSize();
    void findReplaceAndReplaceAll();
    void htmlButtonsWrapOrInsert();
    void insertGoesAboveTheCaretLine();
    void lineBarUndoAndPasteKeys();
    void printsToPdf();

private:
    // Cleared in init; each case reads it to see which messages the panel showed, and in what
    // order.
    QStringList messages_;
    // Created once for the test object, so files written by earlier cases are still there in later
    // ones.
    QTemporaryDir dir_;
};

void TestTextEditorPanel::init() {
    messages_.clear();
    // The lambda captures this, so messages land in the member list until cleanup removes the
    // responder.
    Dialogs::setResponder([this](const Dialogs::Request& r) {
        messages_.append(r.text);
        if (r.kind == Dialogs::Kind::Color)
            return Dialogs::Answer{true, QStringLiteral("#00ff00")};
        return Dialogs::Answer{true, QString()};
    });
}

void TestTextEditorPanel::cleanup() {
    Dialogs::setResponder({});
    SaveFileDialog::setHook({});
}

void TestTextEditorPanel::typeSelectBoldAndSave() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTextEdit* editor = panel.editor();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Text editor."));
    // The click gives the editor focus, so the key events that follow reach it.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("plain bold"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("bold"));
    QTest::mouseClick(button(panel, "SpeedButton128"), Qt::LeftButton);

    const QTextBlock line = editor->document()->findBlockByNumber(1);
    QTextCursor at(line);
    // A cursor's charFormat is that of the character before its position: +2 looks at "l" of
    // "plain" and +8 at "o" of "bold".
    at.setPosition(line.position() + 2);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
    at.setPosition(line.position() + 8);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    // The caret position goes into the status line after the (empty) prefix.
    QCOMPARE(bench.status, QStringLiteral(" Caret at: 1,6"));
    // Another panel chosen hides this one: the caret's place leaves the status line.
    panel.hide();
    QCOMPARE(bench.status, QString());
    panel.show();

    const QString name = dir_.filePath(QStringLiteral("typed"));
    QString offered = QStringLiteral("none");
    // The hook records the name the dialog would offer and answers with a name that has no
    // extension.
    SaveFileDialog::setHook([&](const QString&, const QString& suggestion) {
        offered = suggestion;
        return name;
    });
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    // Nothing has been saved or opened yet, so the suggestion is empty.
    QVERIFY(offered.isEmpty());
    // The output is UTF-16LE with a BOM and CRLF line ends, including one after the last line.
    // "Text editor." plus CRLF is 14 units and "plain bold" plus CRLF is 12, so 26 × 2 = 52 bytes.
    // The explicit length is needed because the literal holds zero bytes.
    QCOMPARE(readAll(name + ".txt"),
             QByteArray("\xFF\xFE") + QByteArray("T\0e\0x\0t\0 \0e\0d\0i\0t\0o\0r\0.\0\r\0\n\0"
                                                 "p\0l\0a\0i\0n\0 \0b\0o\0l\0d\0\r\0\n\0",
                                                 52));
    QVERIFY(messages_.isEmpty());
    // The dialog offers the name last chosen in it while no file is current.
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(offered, name);
}

void TestTextEditorPanel::openSetsCurrentFileAndStatus() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    const QString path = dir_.filePath(QStringLiteral("a.txt"));
    // The file is a BOM plus "one", CRLF, "two": 2 + 8 × 2 = 18 bytes. The CRLF has to come back
    // as a single '\n'.
    writeFile(path, QByteArray("\xFF\xFE"
                               "o\0n\0e\0\r\0\n\0t\0w\0o\0",
                               18));
    QVERIFY(load(panel, path, true));
    QCOMPARE(bench.current, PanelId::TextEditor);
    QCOMPARE(panel.currentFile(), path);
    QCOMPARE(panel.plainText(), QStringLiteral("one\ntwo"));
    QVERIFY2(bench.status.startsWith(path + " [Last change: ") && bench.status.endsWith("] Caret at: 0,0"),
             qPrintable(bench.status));

    // Loading without making current keeps the current file and the status prefix.
    const QString other = dir_.filePath(QStringLiteral("b.txt"));
    // This file has no BOM; its three bytes must still read as "bee".
    writeFile(other, "bee");
    QVERIFY(load(panel, other, false));
    QCOMPARE(panel.plainText(), QStringLiteral("bee"));
    QCOMPARE(panel.currentFile(), path);
    QVERIFY(bench.status.startsWith(path + " [Last change: "));

    // "New text document" answered Yes clears the text and the current file.
    QTest::mouseClick(button(panel, "SpeedButton56"), Qt::LeftButton);
    // The only message is the confirmation, and the responder's yes lets the clear go ahead.
    QCOMPARE(messages_, QStringList{"Clear all the text?"});
    QVERIFY(panel.plainText().isEmpty());
    QVERIFY(panel.currentFile().isEmpty());
}

void TestTextEditorPanel::failedOpenKeepsDocumentAndFile() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    const QString path = dir_.filePath(QStringLiteral("kept.txt"));
    writeFile(path, "kept text");
    QVERIFY(load(panel, path, true));
    // A missing file and a directory are both opens that must fail.
    for (const QString& bad : {dir_.filePath(QStringLiteral("missing.txt")), dir_.path()}) {
        messages_.clear();
        QVERIFY(!load(panel, bad, true));
        QCOMPARE(messages_.size(), 1);
        // The single error message names both the file that failed and the one still current.
        QVERIFY2(messages_.first().contains(bad) && messages_.first().contains(path),
                 qPrintable(messages_.first()));
        QCOMPARE(panel.plainText(), QStringLiteral("kept text"));
        QCOMPARE(panel.currentFile(), path);
    }
}

void TestTextEditorPanel::largeFileShowsItsBeginningFirst() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    QTextEdit* editor = panel.editor();
    editor->setPlainText(QStringLiteral("before"));
    QByteArray big;
    // Lines are added until the file is at least three preview sizes, so the preview shows only
    // part of it.
    for (int i = 0; big.size() < 3 * DocumentLoader::kPreviewBytes; ++i)
        big += "line " + QByteArray::number(i) + "\n";
    const QString path = dir_.filePath(QStringLiteral("big.txt"));
    writeFile(path, big);
    auto* tools = panel.findChild<QWidget*>(QStringLiteral("Panel5"));

    // While the beginning shows, nothing can save a part of the file. A load that fails meanwhile
    // brings back the text shown before the preview.
    int previews = 0;
    // textChanged fires for the preview and again for each later change, so the handler needs a
    // way to tell the preview apart.
    const QMetaObject::Connection onPreview = connect(editor, &QTextEdit::textChanged, this, [&] {
        const QString shown = editor->toPlainText();
        // The full text as plain text lacks the final newline, so anything shorter than big.size()
        // - 1 is a partial view. The post-increment test fires the failing open only on the first
        // preview.
        if (shown.startsWith(QStringLiteral("line 0\n")) && shown.size() < big.size() - 1 && previews++ == 0)
            panel.openFile(dir_.filePath(QStringLiteral("missing.txt")));
    });
    // The failed open of the missing file ends this load, so the first loadFinished reports
    // failure.
    QVERIFY(!load(panel, path, true));
    disconnect(onPreview);
    QVERIFY(previews >= 1);
    QCOMPARE(panel.plainText(), QStringLiteral("before"));
    // Brought back, it is laid out again to be seen.
    const QTextDocument* restored = editor->document();
    // A first block with non-zero height shows the restored text was laid out, not just put back.
    QVERIFY(restored->documentLayout()->blockBoundingRect(restored->firstBlock()).height() > 0);
    QVERIFY(tools->isEnabled());
    QVERIFY(!editor->isReadOnly());

    QVERIFY(load(panel, path, true));
    QCOMPARE(panel.plainText(), QString::fromLatin1(big));
    QVERIFY(tools->isEnabled());
    QVERIFY(!editor->isReadOnly());
}

void TestTextEditorPanel::largeFileKeepsTheWindowAnswering() {
    QRandomGenerator random(11);
    QByteArray text;
    // 6 << 20 is 6 MiB. Seed 11 makes the same text on each run: lines of 4–15 words, each word
    // 2–9 letters.
    while (text.size() < (6 << 20)) {
        for (int w = 4 + int(random.bounded(12)); w > 0; --w) {
            for (int c = 2 + int(random.bounded(8)); c > 0; --c)
                text.append(char('a' + random.bounded(26)));
            text.append(' ');
        }
        text.append('\n');
    }
    const QString path = dir_.filePath(QStringLiteral("large.txt"));
    writeFile(path, text);
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTextEdit* editor = panel.editor();

    // The UI thread's own time between two ticks of the event loop: how long the window would not
    // answer on an idle machine (a loaded one stretches the gaps, not this time).
    double lastTickCpu = threadCpuMs();
    double longestGapCpu = 0;
    QTimer tick;
    tick.setInterval(10);
    // Each tick adds the thread CPU time since the previous tick, and the largest such gap is
    // kept.
    connect(&tick, &QTimer::timeout, this, [&] {
        const double now = threadCpuMs();
        longestGapCpu = qMax(longestGapCpu, now - lastTickCpu);
        lastTickCpu = now;
    });
    tick.start();
    // Reset just before the load, so time spent writing the file and showing the window before the
    // timer started is not counted.
    lastTickCpu = threadCpuMs();
    QVERIFY(load(panel, path, true));
    const QTextDocument* document = editor->document();
    // The wait lets the panel's remaining layout steps run while the timer keeps measuring.
    QTest::qWait(300);
    // To the end and back, and a narrower window there: each lays out what shows, not the text before it.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(50);
    // Narrowing the window changes line wrapping, which forces a new layout at the end of the
    // text.
    panel.resize(800, 600);
    QTest::qWait(50);
    QVERIFY(editor->cursorRect().intersects(editor->viewport()->rect()));
    // The end's lines are painted where the caret is.
    const QImage shown = editor->viewport()->grab().toImage();
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            inked += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
    }
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::qWait(50);
    tick.stop();
    // Laying out or swapping the whole 6 MB in one go takes 115 ms or more; the panel's steps about 25,
    // with room for a loaded machine.
    QVERIFY2(longestGapCpu < 80, qPrintable(QStringLiteral("%1 ms without an answer").arg(longestGapCpu)));
    int laidOut = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        laidOut += LazyTextLayout::isLaidOut(block) ? 1 : 0;
    // The text has roughly 100,000 lines, so finding some laid out but fewer than 1000 shows that
    // only the viewed regions were laid out.
    QVERIFY2(laidOut > 0 && laidOut < 1000, qPrintable(QString::number(laidOut)));

    const QString whole = QString::fromLatin1(text);
    // QVERIFY with == keeps a failure from printing both multi-megabyte strings, as QCOMPARE
    // would.
    QVERIFY(panel.plainText() == whole);
    QCOMPARE(panel.currentFile(), path);
    QVERIFY(!editor->isReadOnly());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Typed "));
    // section takes the text up to the first '\n', which is the original first line.
    QCOMPARE(document->firstBlock().text(), QStringLiteral("Typed ") + whole.section(u'\n', 0, 0));
    // Undo takes back the typing, never the load.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // No undo left after one Ctrl+Z means the typing was a single step and the load was never on
    // the undo stack.
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(panel.plainText() == whole);
}

void TestTextEditorPanel::failedSaveKeepsDocumentAndSaysWhy() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    panel.editor()->setPlainText(QStringLiteral("precious"));
    // A folder that cannot be made: its parent is a file (a permission check does not stop root).
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    const QString target = blocker + QStringLiteral("/sub/saved.txt");
    SaveFileDialog::setHook([&](const QString&, const QString&) { return target; });
    // The save has to fail while creating the missing folders.
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().startsWith(QStringLiteral("Could not save \"%1\": ").arg(target)),
             qPrintable(messages_.first()));
    QCOMPARE(panel.plainText(), QStringLiteral("precious"));
    QVERIFY(!QFile::exists(target));
}

void TestTextEditorPanel::savesALinkedDocumentToItsTarget() {
    // The user's document is a link in one folder to a file in another, as a synced folder or a
    // dotfile manager makes them.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("desk")) &&
            QDir(dir_.path()).mkpath(QStringLiteral("store")));
    const QString target = dir_.filePath(QStringLiteral("store/real.txt"));
    const QString link = dir_.filePath(QStringLiteral("desk/todo.txt"));
    writeFile(target, "old");
    // The link is relative to the desk folder, so the panel has to resolve it against the link's
    // own directory.
    QVERIFY(QFile::link(QStringLiteral("../store/real.txt"), link));
    const QString fifo = dir_.filePath(QStringLiteral("store/pipe"));
    // A FIFO is not a regular file, which is what the second half of the case needs.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString fifoLink = dir_.filePath(QStringLiteral("desk/pipe.txt"));
    QVERIFY(QFile::link(fifo, fifoLink));

    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(load(panel, link, true));
    QTextEdit* editor = panel.editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // With Ctrl+End the text " new" follows "old", so the target must end up holding "old new".
    QTest::keyClicks(editor, QStringLiteral(" new"));
    QString saveName = link;
    SaveFileDialog::setHook([&](const QString&, const QString&) { return saveName; });
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QVERIFY(QFileInfo(link).isSymLink());
    // The link must still be a link to the same target, not replaced by a regular file.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    // BOM plus "old new" and CRLF: 2 + 9 × 2 = 20 bytes, written through the link into the target.
    QCOMPARE(readAll(target), QByteArray("\xFF\xFEo\0l\0d\0 \0n\0e\0w\0\r\0\n\0", 20));
    // QDir::System also lists the link to the FIFO. Exactly two entries means no temporary or
    // backup file was left beside the link.
    QCOMPARE(QDir(dir_.filePath(QStringLiteral("desk"))).entryList(QDir::Files | QDir::System).size(), 2);

    // A link to a pipe is refused by name and left alone.
    saveName = fifoLink;
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().contains(QStringLiteral("not a regular file")));
    QVERIFY(QFileInfo(fifoLink).isSymLink());
    // The FIFO must still not be a regular file, so nothing was written over it.
    QVERIFY(!QFileInfo(fifo).isFile());
}

void TestTextEditorPanel::htmlSaveWritesTheSourceExactly() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    panel.editor()->setPlainText(QStringLiteral("Hello"));
    const QString name = dir_.filePath(QStringLiteral("page"));
    SaveFileDialog::setHook([&](const QString&, const QString&) { return name; });
    QTest::mouseClick(button(panel, "SpeedButton2"), Qt::LeftButton);
    // With no extension given, ".html" is appended. The bytes are a BOM plus "Hello" and CRLF: 2 +
    // 7 × 2 = 16.
    QCOMPARE(readAll(name + ".html"), QByteArray("\xFF\xFEH\0e\0l\0l\0o\0\r\0\n\0", 16));
    // A name with an extension is used as it stands; Cancel writes nothing.
    SaveFileDialog::setHook([&](const QString&, const QString&) { return name + ".htm"; });
    QTest::mouseClick(button(panel, "SpeedButton2"), Qt::LeftButton);
    QVERIFY(QFile::exists(name + ".htm"));
    SaveFileDialog::setHook([&](const QString&, const QString&) { return QString(); });
    QTest::mouseClick(button(panel, "SpeedButton2"), Qt::LeftButton);
    // Only page.html and page.htm exist, so the cancelled save created nothing.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).filter(QStringLiteral("page")).size(), 2);
}

void TestTextEditorPanel::rtfSaveAndOpenKeepFormats() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    QTextEdit* editor = panel.editor();
    editor->setPlainText(QStringLiteral("plain bold"));
    QTextCursor cursor(editor->document());
    // Positions 6 to 10 cover "bold" in "plain bold".
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QTest::mouseClick(button(panel, "SpeedButton128"), Qt::LeftButton);
    // This radio button makes the save write RTF, with ".rtf" appended to the name.
    panel.findChild<QRadioButton*>(QStringLiteral("RadioButton4"))->click();
    const QString name = dir_.filePath(QStringLiteral("letter"));
    SaveFileDialog::setHook([&](const QString&, const QString&) { return name; });
    QTest::mouseClick(button(panel, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(messages_.isEmpty());
    QVERIFY(readAll(name + ".rtf").startsWith("{\\rtf"));

    editor->setPlainText(QStringLiteral("other"));
    QVERIFY(load(panel, name + ".rtf", true));
    // trimmed() allows for whitespace the RTF round trip may add at either end.
    QCOMPARE(panel.plainText().trimmed(), QStringLiteral("plain bold"));
    QTextCursor at(editor->document());
    at.setPosition(2);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
    at.setPosition(8);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));

    // The format buttons and the format of typed text follow the caret into a newly opened document.
    editor->setTextCursor(at);
    QVERIFY(button(panel, "SpeedButton128")->isChecked());
    QVERIFY(load(panel, name + ".rtf", true));
    // Reopening puts the caret at the start, where the text is not bold.
    QCOMPARE(editor->textCursor().position(), 0);
    QVERIFY(!button(panel, "SpeedButton128")->isChecked());
    QCOMPARE(editor->currentCharFormat().fontWeight(), int(QFont::Normal));
}

void TestTextEditorPanel::longRtfNeedsAboutEightTimesItsSize() {
    // Paragraphs of words with bold and coloured runs, as a word processor writes them.
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\n");
    QRandomGenerator random(9);
    // "caf\'e9" is RTF's hex escape for é, which the final check looks for as "café".
    const QByteArrayList words{"river", "stone", "caf\\'e9", "light", "paper", "window", "table", "a", "of"};
    // 12 << 20 is 12 MiB. Seed 9 makes the same file each run. Each paragraph has 3–7 sentences of
    // 5–13 words; one sentence in eight is bold and one in eight is italic in colour 1.
    while (rtf.size() < (12 << 20)) {
        rtf += "\\pard\\f0\\fs22 ";
        for (int sentence = 3 + int(random.bounded(5)); sentence > 0; --sentence) {
            QByteArrayList picked;
            for (int w = 5 + int(random.bounded(9)); w > 0; --w)
                picked += words.at(random.bounded(words.size()));
            const int style = int(random.bounded(8));
            rtf += style == 0   ? "{\\b " + picked.join(' ') + "}. "
                   : style == 1 ? "{\\i\\cf1 " + picked.join(' ') + "}. "
                                : picked.join(' ') + ". ";
        }
        rtf += "\\par\n";
    }
    rtf += "}";
    const QString path = dir_.filePath(QStringLiteral("long.rtf"));
    writeFile(path, rtf);

    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The process's peak memory counts again from here.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the kernel's peak-RSS mark (VmHWM) to the current RSS.
    QVERIFY(clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1);
    clearRefs.close();
    const qint64 beforeKb = statusKb("VmRSS:");
    QVERIFY(load(panel, path, true));
    QTest::keyClick(panel.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(300);
    // Peak growth in bytes divided by file size. For example, a 12 MiB file whose peak rose 96 MiB
    // above the starting RSS gives 8.
    const double ratio = double(statusKb("VmHWM:") - beforeKb) * 1024 / double(rtf.size());
    QVERIFY2(ratio <= 8, qPrintable(QStringLiteral("peak %1 x the file's size").arg(ratio, 0, 'f', 1)));
    const QString text = panel.plainText();
    // More than 6 Mi characters means the whole file was read, not just a preview of it.
    QVERIFY(text.size() > (6 << 20));
    QVERIFY(text.left(2000).contains(QStringLiteral("café")));
}

void TestTextEditorPanel::findReplaceAndReplaceAll() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    QTextEdit* editor = panel.editor();
    editor->setPlainText(QStringLiteral("cats Cat cat"));
    auto* find = panel.findChild<QLineEdit*>(QStringLiteral("ButtonedEdit8"));
    find->setText(QStringLiteral("cat"));
    // With this box checked, "cats" at 0 is skipped while "Cat" at 5 is still found, so the search
    // ignores case but keeps to whole words.
    panel.findChild<QCheckBox*>(QStringLiteral("CheckBox14"))->click();
    QTest::mouseClick(button(panel, "SpeedButton11"), Qt::LeftButton);
    QCOMPARE(editor->textCursor().selectionStart(), 5);
    QTest::mouseClick(button(panel, "SpeedButton11"), Qt::LeftButton);
    QCOMPARE(editor->textCursor().selectionStart(), 9);
    // Nothing after the selection: no wrap, the selection stays.
    QTest::mouseClick(button(panel, "SpeedButton11"), Qt::LeftButton);
    QCOMPARE(editor->textCursor().selectionStart(), 9);

    // "T > T" replaces the next match; the empty selection then starts the next search at 0.
    editor->moveCursor(QTextCursor::Start);
    // The replacement is "This text". The first press replaces "Cat" at 5, after which the last
    // "cat" starts at 15.
    QTest::mouseClick(button(panel, "SpeedButton186"), Qt::LeftButton);
    QCOMPARE(panel.plainText(), QStringLiteral("cats This text cat"));
    QTest::mouseClick(button(panel, "SpeedButton186"), Qt::LeftButton);
    QCOMPARE(panel.plainText(), QStringLiteral("cats This text This text"));

    // "> All" ignores case and whole word, and leaves plain text.
    editor->setPlainText(QStringLiteral("Cat bold cats"));
    QTextCursor bold(editor->document());
    bold.setPosition(4);
    bold.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(format);
    // "Cat" and the "cat" inside "cats" are both replaced, so whole-word matching is off here.
    QTest::mouseClick(button(panel, "SpeedButton187"), Qt::LeftButton);
    QCOMPARE(panel.plainText(), QStringLiteral("This text bold This texts"));
    QTextCursor after(editor->document());
    // In the new text "bold" spans 10 to 14, so position 12 reads the "o" of bold, which is now
    // plain.
    after.setPosition(12);
    QCOMPARE(after.charFormat().fontWeight(), int(QFont::Normal));
    // One Ctrl+Z brings back the text and its formats; it was one step.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(panel.plainText(), QStringLiteral("Cat bold cats"));
    // Back in "Cat bold cats", position 6 reads the "o" of bold, which is bold again.
    after.setPosition(6);
    QCOMPARE(after.charFormat().fontWeight(), int(QFont::Bold));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(panel.plainText(), QStringLiteral("This text bold This texts"));
}

void TestTextEditorPanel::htmlButtonsWrapOrInsert() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    QTextEdit* editor = panel.editor();
    editor->setPlainText(QStringLiteral("one word\ntwo"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // The colour request is answered with green by the responder, and the button wraps the
    // selected "word" in a span of that colour.
    QTest::mouseClick(button(panel, "SpeedButton51"), Qt::LeftButton);
    QCOMPARE(panel.plainText(), QStringLiteral("one <span style=\"color:#00ff00\">word</span>\ntwo"));

    // Without a selection the template goes in as a new line above the caret's line.
    cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    QTest::mouseClick(button(panel, "SpeedButton45"), Qt::LeftButton);
    // After the first insert the caret is still on "two", so the list goes in between the bold
    // line and "two".
    QTest::mouseClick(button(panel, "SpeedButton191"), Qt::LeftButton);
    // mid(1) skips the first line, "one ... word", which the inserts leave alone.
    QCOMPARE(panel.plainText().split(u'\n').mid(1), (QStringList{"<b> Text </b>", "<UL TYPE=1>", "<LI>One",
                                                                 "<LI>Two", "<LI>Three", "</UL>", "two"}));

    // "New HTML document" replaces the text but keeps the current file.
    messages_.clear();
    QTest::mouseClick(button(panel, "SpeedButton53"), Qt::LeftButton);
    QCOMPARE(messages_, QStringList{"Clear all the text?"});
    QCOMPARE(panel.plainText().split(u'\n').size(), 7);
    QVERIFY(panel.plainText().startsWith(QStringLiteral("<html>\n<title>The title</title>\n")));
    // Highlight colours the tags in one pass.
    editor->setPlainText(QStringLiteral("<a href=\"x\">y</a>"));
    panel.findChild<QCheckBox*>(QStringLiteral("CheckBox7"))->click();
    const auto colorAt = [&](int position) {
        QTextCursor c(editor->document());
        // Reading the format at position + 1 gives the colour of the character at position, since
        // a cursor reports the character before it.
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    };
    QCOMPARE(colorAt(0), QColor(Qt::blue));
    // Position 9 is the x inside the quotes, the attribute value; position 12 is the text y
    // between the tags.
    QCOMPARE(colorAt(9), QColor(0, 128, 0));
    QCOMPARE(colorAt(12), QColor(Qt::black));
}

void TestTextEditorPanel::insertGoesAboveTheCaretLine() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.show();
    QTextEdit* editor = panel.editor();
    editor->setPlainText(QStringLiteral("first\nsecond"));
    editor->moveCursor(QTextCursor::Start);
    // The action inserts two lines of 47 '=' above the caret's line, the first line here.
    panel.findChild<QAction*>(QStringLiteral("Separator2"))->trigger();
    QCOMPARE(panel.plainText(),
             QString(47, u'=') + u'\n' + QString(47, u'=') + QStringLiteral("\nfirst\nsecond"));
    panel.findChild<QAction*>(QStringLiteral("TextInfo1"))->trigger();
    QCOMPARE(messages_.last(), QStringLiteral("Current File: \nSymbols in file: 111\nLines in File: 4\n"
                                              "Current Line: 3\nSymbols Selected: 0"));
    auto* lock = panel.findChild<QAction*>(QStringLiteral("Lock1"));
    // Lock1 toggles read-only; two triggers must bring the editor back to editable.
    lock->trigger();
    QVERIFY(editor->isReadOnly());
    lock->trigger();
    QVERIFY(!editor->isReadOnly());
}

void TestTextEditorPanel::lineBarUndoAndPasteKeys() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTextEdit* editor = panel.editor();
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("line %1").arg(i);
    editor->setPlainText(lines.join(u'\n'));
    auto* bar = panel.findChild<QWidget*>(QStringLiteral("ProgressBar2"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    // A click at the bar's middle maps to block 10 × (width / 2) / width. For a width of 200 that
    // is 10 × 100 / 200 = 5.
    QCOMPARE(editor->textCursor().blockNumber(), 10 * (bar->width() / 2) / bar->width());
    QCOMPARE(editor->textCursor().positionInBlock(), 0);
    QVERIFY(bench.status.endsWith(QStringLiteral(" Caret at: 5,0")));

    QTest::keyClicks(editor, QStringLiteral("xy"));
    QVERIFY(panel.plainText().contains(QStringLiteral("xyline 5")));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!panel.plainText().contains(QStringLiteral("xy")));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(panel.plainText().contains(QStringLiteral("xyline 5")));

    // Ctrl+V while nobody owns the clipboard (data without a single format) pastes nothing.
    const QString before = panel.plainText();
    // The clipboard takes ownership of the mime data, which carries no format at all.
    QApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(panel.plainText(), before);
}

void TestTextEditorPanel::printsToPdf() {
    FakeWorkbench bench;
    TextEditorPanel panel(bench);
    // The panel is never shown; printing must work from the document alone.
    panel.editor()->setPlainText(QStringLiteral("Printed page"));
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    panel.printTo(printer);
    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // More than 500 bytes shows a page with content was written, not just a header.
    QVERIFY(bytes.size() > 500);
}

QTEST_MAIN(TestTextEditorPanel)
#include "test_text_editor_panel.moc"
