#include "text/texteditorpanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "core/statustext.h"
#include "core/textfile.h"
#include "text/model/editorfile.h"
#include "text/model/editorinserts.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"
#include "ui/workbench.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QtConcurrent/QtConcurrentRun>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QUrl>

#include <memory>

// A file's document, read, decoded and built off the UI thread; it lives in the UI thread when handed back.
struct TextEditorPanel::Loaded {
    QString error;
    std::unique_ptr<QTextDocument> document;
};

namespace {

// Addresses the desktop may open in the user's browser; anything else (a local program, a script) is
// not run from selected text.
bool isWebAddress(const QUrl& url) {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("mailto")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace

std::shared_ptr<TextEditorPanel::Loaded> TextEditorPanel::readDocument(const QString& path, const QFont& font,
                                                                       QThread* uiThread) {
    auto out = std::make_shared<TextEditorPanel::Loaded>();
    EditorFile::Loaded file = EditorFile::read(path);
    if (!file.ok()) {
        out->error = file.error;
        return out;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setUndoRedoEnabled(false);
    document->setPlainText(file.text);
    document->setUndoRedoEnabled(true);
    document->moveToThread(uiThread);
    out->document = std::move(document);
    return out;
}

TextEditorPanel::TextEditorPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::TextEditor, workbench, parent) {}

TextEditorPanel::~TextEditorPanel() {
    // A load still running hands its document to nobody; wait so that it is not left mid-build.
    for (auto* watcher : findChildren<QFutureWatcher<std::shared_ptr<Loaded>>*>())
        watcher->waitForFinished();
}

QTextEdit* TextEditorPanel::editor() {
    ensureBuilt();
    return editor_;
}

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

void TextEditorPanel::startLoad(const QString& path, bool makeCurrent) {
    ensureBuilt();
    workbench().choosePanel(PanelId::TextEditor);
    if (path.isEmpty())
        return;
    const quint64 generation = ++loadGeneration_;
    using Watcher = QFutureWatcher<std::shared_ptr<Loaded>>;
    auto* watcher = new Watcher(this);
    connect(watcher, &Watcher::finished, this, [this, watcher, path, makeCurrent, generation] {
        watcher->deleteLater();
        // Only the last load asked for lands in the editor.
        if (generation != loadGeneration_)
            return;
        finishedGeneration_ = generation;
        finishLoad(path, makeCurrent, *watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(readDocument, path, editor_->font(), thread()));
}

void TextEditorPanel::finishLoad(const QString& path, bool makeCurrent, Loaded& loaded) {
    if (!loaded.document) {
        const QString kept = currentFile_.isEmpty()
                                 ? QStringLiteral("The editor keeps its text.")
                                 : QStringLiteral("The editor keeps its text and \"%1\" as its file.")
                                       .arg(QDir::toNativeSeparators(currentFile_));
        Dialogs::error(this, QStringLiteral("Could not open \"%1\": %2.\n%3")
                                 .arg(QDir::toNativeSeparators(path), loaded.error, kept));
        Q_EMIT loadFinished(path, false);
        return;
    }
    adoptDocument(loaded.document.release());
    if (makeCurrent) {
        currentFile_ = path;
        const QString status = StatusText::withLastChange(path);
        if (!status.isEmpty())
            workbench().setStatusLine(status);
        statusPrefix_ = workbench().statusLine();
    }
    showCaret();
    Q_EMIT loadFinished(path, true);
}

void TextEditorPanel::adoptDocument(QTextDocument* document) {
    const QPointer<QTextDocument> old = editor_->document();
    document->setParent(editor_);
    editor_->setDocument(document);
    if (old && old->parent() == editor_)
        old->deleteLater();
    if (highlight_->isChecked())
        highlightChanged(true);
}

void TextEditorPanel::chosen() {
    setStatusForCurrentFile();
    showCaret();
}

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

void TextEditorPanel::showCaret() {
    if (!editor_ || !isVisible())
        return;
    const QTextCursor cursor = editor_->textCursor();
    lineBar_->setMaximum(editor_->document()->blockCount());
    lineBar_->setValue(cursor.blockNumber());
    workbench().setStatusLine(
        statusPrefix_ +
        QStringLiteral(" Caret at: %1,%2").arg(cursor.blockNumber()).arg(cursor.positionInBlock()));
}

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

void TextEditorPanel::applyColors(const MainSettings& s) {
    textColor_ = ColorValue::toQColor(s.textEditorTextColor);
    backColor_ = ColorValue::toQColor(s.textEditorBackColor);
    if (editor_)
        applyEditorColors();
}

void TextEditorPanel::applyEditorColors() {
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, textColor_);
    palette.setColor(QPalette::Base, backColor_);
    editor_->setPalette(palette);
}

QString TextEditorPanel::askSaveName() {
    const QString suggestion = currentFile_.isEmpty() ? lastSaveName_ : currentFile_;
    const QString name = SaveFileDialog::saveFileName(this, QString(), suggestion, QString());
    if (!name.isEmpty())
        lastSaveName_ = name;
    return name;
}

bool TextEditorPanel::writeFile(const QString& path, const QByteArray& bytes) {
    QString error;
    if (TextFile::writeBytes(path, bytes, &error))
        return true;
    Dialogs::error(this, QStringLiteral("Could not save \"%1\": %2.\nThe text stays in the editor.")
                             .arg(QDir::toNativeSeparators(path), error));
    return false;
}

void TextEditorPanel::saveDocument() {
    const QString name = askSaveName();
    if (name.isEmpty())
        return;
    writeFile(EditorFile::withDefaultExtension(name, QStringLiteral(".txt")),
              EditorFile::textBytes(plainText()));
}

void TextEditorPanel::saveHtml() {
    const QString name = askSaveName();
    if (name.isEmpty())
        return;
    writeFile(EditorFile::withDefaultExtension(name, QStringLiteral(".html")),
              EditorFile::textBytes(plainText()));
}

void TextEditorPanel::printTo(QPrinter& printer) {
    ensureBuilt();
    printer.setDocName(QStringLiteral("Printing text"));
    editor_->document()->print(&printer);
}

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

void TextEditorPanel::replaceSelection(const QString& text) {
    editor_->textCursor().insertText(text);
}

void TextEditorPanel::showTextInfo() {
    const QTextCursor cursor = editor_->textCursor();
    EditorInserts::TextInfo info;
    info.currentFile = QDir::toNativeSeparators(currentFile_);
    info.plainText = plainText();
    info.caretLine = editor_->document()->findBlock(cursor.selectionEnd()).blockNumber();
    info.selectionLength = int(cursor.selectionEnd() - cursor.selectionStart());
    Dialogs::information(this, EditorInserts::textInfo(info));
}

void TextEditorPanel::openSelectionWithDesktop() {
    const QString selected = editor_->textCursor().selectedText().trimmed();
    if (selected.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(selected);
    if (!isWebAddress(url)) {
        Dialogs::warning(this, QStringLiteral("\"%1\" is not a web address.").arg(selected));
        return;
    }
    QDesktopServices::openUrl(url);
}
