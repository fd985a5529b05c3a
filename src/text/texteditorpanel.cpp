/*
 * Drives the text editor panel: loading files into its QTextEdit, saving and printing them, and
 * keeping the status line and caret line bar up to date. A load runs through the DocumentLoader:
 * previewReady swaps a partial document in and makes the editor read-only with its tools disabled,
 * loaded swaps the whole document in and disposes the preview and the document shown before, and
 * failed brings that earlier document back. Every swap goes through swapDocument. The status line
 * is statusPrefix_, taken when the panel is chosen or a file becomes current, plus the caret place
 * that showCaret appends.
 */
#include "text/texteditorpanel.h"

#include "core/colorvalue.h"
#include "core/localpath.h"
#include "core/mainsettings.h"
#include "core/statustext.h"
#include "text/documentloader.h"
#include "text/layoutpacer.h"
#include "text/model/editorfile.h"
#include "text/model/editorinserts.h"
#include "text/model/rtfwriter.h"
#include "text/spelling.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"
#include "ui/webaddress.h"
#include "ui/workbench.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHideEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

TextEditorPanel::TextEditorPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::TextEditor, workbench, parent), loader_(new DocumentLoader(this)) {
    // The path argument is dropped here; a preview is swapped in whatever file it comes from.
    connect(loader_, &DocumentLoader::previewReady, this,
            [this](const QString&, QTextDocument* preview) { showPreview(preview); });
    connect(loader_, &DocumentLoader::loaded, this, &TextEditorPanel::finishLoad);
    connect(loader_, &DocumentLoader::failed, this, &TextEditorPanel::failLoad);
}

TextEditorPanel::~TextEditorPanel() = default;

bool TextEditorPanel::isLoading() const {
    return loader_->isLoading();
}

// editor_ is null until build has run, so ensureBuilt comes before it is handed out.
QTextEdit* TextEditorPanel::editor() {
    ensureBuilt();
    return editor_;
}

// toRawText keeps the document's own separator characters; plainFromRaw turns that raw text into
// the form with "\n" line breaks.
QString TextEditorPanel::plainText() {
    ensureBuilt();
    return EditorFile::plainFromRaw(editor_->document()->toRawText());
}

void TextEditorPanel::openFile(const QString& path) {
    startLoad(path, true);
}

void TextEditorPanel::loadFile(const QString& path) {
    startLoad(path, false);
}

// Shared by openFile and loadFile. The panel is chosen even for an empty path, which then loads
// nothing. makeCurrentOnLoad_ is read back by finishLoad when the loader reports.
void TextEditorPanel::startLoad(const QString& path, bool makeCurrent) {
    ensureBuilt();
    workbench().choosePanel(PanelId::TextEditor);
    if (path.isEmpty())
        return;
    makeCurrentOnLoad_ = makeCurrent;
    // The loader gets the current document's default font, so the loaded document starts in the
    // same font as the one it replaces.
    loader_->load(path, editor_->document()->defaultFont());
}

// The first preview of a load parks the document it replaces in shownBeforeLoad_; each later
// preview of that load replaces an earlier preview, which is disposed at once.
void TextEditorPanel::showPreview(QTextDocument* preview) {
    QTextDocument* previous = swapDocument(preview);
    if (shownBeforeLoad_)
        loader_->dispose(previous);
    else
        shownBeforeLoad_ = previous;
    setPreviewing(true);
}

void TextEditorPanel::finishLoad(const QString& path, QTextDocument* document) {
    // The reader may have scrolled or moved the caret in the preview: the whole text keeps both.
    const bool hadPreview = !tools_->isEnabled();
    const int caret = editor_->textCursor().position();
    const int scroll = editor_->verticalScrollBar()->value();
    // The document swapped out is the last preview or, when the load sent none, the document shown
    // before; the one parked by showPreview is disposed next.
    loader_->dispose(swapDocument(document));
    loader_->dispose(std::exchange(shownBeforeLoad_, nullptr));
    if (hadPreview) {
        QTextCursor cursor = editor_->textCursor();
        // characterCount includes the closing paragraph separator, so the last caret position is
        // one less: a preview caret at 500 in a loaded text "abc" (count 4) lands at 3.
        cursor.setPosition(qMin(caret, document->characterCount() - 1));
        editor_->setTextCursor(cursor);
        // The scroll bar clamps a value beyond the new document's range.
        editor_->verticalScrollBar()->setValue(scroll);
    }
    setPreviewing(false);
    // Only openFile makes the file current. statusPrefix_ is taken from the status line whether or
    // not StatusText had anything, so an empty result keeps the previous line as prefix.
    if (makeCurrentOnLoad_) {
        currentFile_ = path;
        const QString status = StatusText::withLastChange(path);
        if (!status.isEmpty())
            workbench().setStatusLine(status);
        statusPrefix_ = workbench().statusLine();
    }
    showCaret();
    Q_EMIT loadFinished(path, true);
}

void TextEditorPanel::failLoad(const QString& path, const QString& error) {
    // A preview of an abandoned load gives way to the document shown before it.
    if (shownBeforeLoad_)
        loader_->dispose(swapDocument(std::exchange(shownBeforeLoad_, nullptr)));
    // Also lifts the read-only state a preview set; a load that failed before any preview leaves
    // nothing to undo here.
    setPreviewing(false);
    // currentFile_ is untouched by a failed load: opening "b.txt" over a current "a.txt" ends with
    // "a.txt" still current and named in the message.
    const QString kept = currentFile_.isEmpty()
                             ? QStringLiteral("The editor keeps its text.")
                             : QStringLiteral("The editor keeps its text and \"%1\" as its file.")
                                   .arg(QDir::toNativeSeparators(LocalPath::shown(currentFile_)));
    Dialogs::error(this, QStringLiteral("Could not open \"%1\": %2.\n%3")
                             .arg(QDir::toNativeSeparators(LocalPath::shown(path)), error, kept));
    Q_EMIT loadFinished(path, false);
}

// Leaving a preview returns the editor to what the Lock menu item says, not always to editable.
void TextEditorPanel::setPreviewing(bool on) {
    tools_->setEnabled(!on);
    editor_->setReadOnly(on || lockAction_->isChecked());
}

// The new document gets editor_ as parent, so the editor owns it; the previous one is returned
// still in place as a child, and the caller disposes or keeps it.
QTextDocument* TextEditorPanel::swapDocument(QTextDocument* document) {
    QTextDocument* previous = editor_->document();
    document->setParent(editor_);
    editor_->setDocument(document);
    // The text box hands the old caret's character format on to the new document; a fresh caret
    // types in the format of the text it stands in.
    editor_->setTextCursor(QTextCursor(document));
    // Layout pacing, spelling and, when the highlight box is ticked, tag colouring are applied to
    // the new document, and the format buttons are refreshed from its fresh caret.
    paceLayout(document);
    spellingFollowsDocument(editor_);
    if (highlight_->isChecked())
        highlightChanged(true);
    showSelectionFormat();
    return previous;
}

// Runs when the workbench chooses this panel: the status line is rebuilt for the current file
// before the caret place is appended to it.
void TextEditorPanel::chosen() {
    setStatusForCurrentFile();
    showCaret();
}

// With no current file the status line is cleared; with one whose StatusText comes back empty the
// line is left as it was. Either way statusPrefix_ takes the resulting line, which showCaret
// extends.
void TextEditorPanel::setStatusForCurrentFile() {
    if (currentFile_.isEmpty()) {
        workbench().setStatusLine(QString());
    } else {
        const QString status = StatusText::withLastChange(currentFile_);
        if (!status.isEmpty())
            workbench().setStatusLine(status);
    }
    statusPrefix_ = workbench().statusLine();
}

// Does nothing before build or while hidden, so a hidden panel never writes the status line. Both
// numbers count from zero: the caret at the start of the third line shows "Caret at: 2,0", and the
// line bar shows that block number against a maximum of the block count.
void TextEditorPanel::showCaret() {
    if (!editor_ || !isVisible())
        return;
    const QTextCursor cursor = editor_->textCursor();
    lineBar_->setMaximum(editor_->document()->blockCount());
    lineBar_->setValue(cursor.blockNumber());
    caretStatus_ = statusPrefix_ +
                   QStringLiteral(" Caret at: %1,%2").arg(cursor.blockNumber()).arg(cursor.positionInBlock());
    workbench().setStatusLine(caretStatus_);
}

// Spontaneous hide events come from the window system, such as minimizing, and leave the status
// line alone; the line goes back to the prefix only if nothing else has written it since
// showCaret.
void TextEditorPanel::hideEvent(QHideEvent* event) {
    // The caret's place is news only while the editor shows: the panel chosen next starts without it.
    if (!event->spontaneous() && !caretStatus_.isEmpty() && workbench().statusLine() == caretStatus_)
        workbench().setStatusLine(statusPrefix_);
    Panel::hideEvent(event);
}

// Maps a click's x on the line bar to a block, in 64 bits so x times a large block count cannot
// overflow. With a bar 200 pixels wide and 50 blocks, x = 100 gives 100 * 50 / 200 = 25; x = 200
// gives 50, which qBound brings down to the last block, 49. A zero width would divide by zero and
// is skipped.
void TextEditorPanel::scrubTo(int x) {
    if (lineBar_->width() <= 0)
        return;
    const int line = int(qint64(x) * lineBar_->maximum() / lineBar_->width());
    const QTextBlock block = editor_->document()->findBlockByNumber(qBound(0, line, lineBar_->maximum() - 1));
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(block.position());
    editor_->setTextCursor(cursor);
    editor_->setFocus();
}

// Presses on the line bar are consumed after scrubbing, so the bar never handles them itself. A
// mouse release in the text recolours the tags while highlighting is on, and that event still
// passes on.
bool TextEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (lineBar_ && watched == lineBar_ && event->type() == QEvent::MouseButtonPress) {
        scrubTo(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        return true;
    }
    if (editor_ && watched == editor_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        highlight_->isChecked()) {
        highlightChanged(true);
    }
    return Panel::eventFilter(watched, event);
}

// The colours are kept in fields so that build can apply them if the panel has not been built yet.
void TextEditorPanel::applyColors(const MainSettings& s) {
    textColor_ = ColorValue::toQColor(s.textEditorTextColor);
    backColor_ = ColorValue::toQColor(s.textEditorBackColor);
    if (editor_)
        applyEditorColors();
}

// The selector matches the object name "RichEdit1" that build gives editor_; renaming one without
// the other drops the colours.
void TextEditorPanel::applyEditorColors() {
    // A style sheet, as the window's style sheets would otherwise override a palette.
    editor_->setStyleSheet(QStringLiteral("#RichEdit1 { color: %1; background-color: %2; }")
                               .arg(textColor_.name(), backColor_.name()));
}

// Suggests the current file or, with none, the name last chosen here; a cancelled dialog returns
// empty and leaves lastSaveName_ as it was.
QString TextEditorPanel::askSaveName() {
    const QString suggestion = currentFile_.isEmpty() ? lastSaveName_ : currentFile_;
    const QString name = SaveFileDialog::saveFileName(this, QString(), suggestion, QString());
    if (!name.isEmpty())
        lastSaveName_ = name;
    return name;
}

// Shows its own error dialog, so callers only need the result; saveDocument and saveHtml do not
// use it.
bool TextEditorPanel::writeFile(const QString& path, const QByteArray& bytes) {
    QString error;
    if (EditorFile::write(path, bytes, &error))
        return true;
    Dialogs::error(this, QStringLiteral("Could not save \"%1\": %2.\nThe text stays in the editor.")
                             .arg(QDir::toNativeSeparators(LocalPath::shown(path)), error));
    return false;
}

// The RTF radio button decides the format: unchecked means TXT, the only other choice. Each branch
// passes its own extension to withDefaultExtension.
void TextEditorPanel::saveDocument() {
    const QString name = askSaveName();
    if (name.isEmpty())
        return;
    if (rtfButton_->isChecked())
        writeFile(EditorFile::withDefaultExtension(name, QStringLiteral(".rtf")),
                  Rtf::write(*editor_->document()));
    else
        writeFile(EditorFile::withDefaultExtension(name, QStringLiteral(".txt")),
                  EditorFile::textBytes(plainText()));
}

// Writes the plain text as it stands, so the file holds whatever HTML markup the text itself
// contains.
void TextEditorPanel::saveHtml() {
    const QString name = askSaveName();
    if (name.isEmpty())
        return;
    writeFile(EditorFile::withDefaultExtension(name, QStringLiteral(".html")),
              EditorFile::textBytes(plainText()));
}

// ensureBuilt comes first because editor_ stays null until build has run.
void TextEditorPanel::printTo(QPrinter& printer) {
    ensureBuilt();
    printer.setDocName(QStringLiteral("Printing text"));
    editor_->document()->print(&printer);
}

// Asks first; a refusal changes nothing. Clearing currentFile_ makes the next save suggest the
// last saved name instead.
void TextEditorPanel::newTextDocument() {
    if (!Dialogs::confirm(this, QStringLiteral("Clear all the text?")))
        return;
    editor_->clear();
    currentFile_.clear();
}

void TextEditorPanel::makeTagCloud() {
    Q_EMIT tagCloudRequested(plainText());
}

void TextEditorPanel::insertLine(const QString& text) {
    QTextCursor cursor(editor_->document());
    cursor.setPosition(editor_->document()->findBlock(editor_->textCursor().selectionEnd()).position());
    cursor.insertText(text + u'\n');
}

// Replaces the selection, or inserts at the caret when nothing is selected.
void TextEditorPanel::replaceSelection(const QString& text) {
    editor_->textCursor().insertText(text);
}

// caretLine is the zero-based block of the selection's end; selectionLength is zero when nothing
// is selected.
void TextEditorPanel::showTextInfo() {
    const QTextCursor cursor = editor_->textCursor();
    EditorInserts::TextInfo info;
    info.currentFile = QDir::toNativeSeparators(LocalPath::shown(currentFile_));
    info.plainText = plainText();
    info.caretLine = editor_->document()->findBlock(cursor.selectionEnd()).blockNumber();
    info.selectionLength = int(cursor.selectionEnd() - cursor.selectionStart());
    Dialogs::information(this, EditorInserts::textInfo(info));
}

// Surrounding whitespace is trimmed, so a selection of only spaces opens nothing.
void TextEditorPanel::openSelectionWithDesktop() {
    const QString selected = editor_->textCursor().selectedText().trimmed();
    if (selected.isEmpty())
        return;
    openWebAddressWithDesktop(this, selected);
}
