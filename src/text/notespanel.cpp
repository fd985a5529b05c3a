/*
 * Runs the notes panel: a plain-text editor backed by the notes file, with a bar for saving,
 * finding, highlighting, link marking, bookmarks, help and backup. The widgets are created lazily,
 * and the public entry points call ensureBuilt first. savedText_ holds the text last written or
 * loaded, so saveUnsaved writes only real changes. A single-shot timer autosaves after typing
 * pauses, and another refills the bookmarks. unreadable_ records a read error and blocks writes
 * over that file until it is moved away. The Occasion passed to saveUnsaved decides how a failed
 * write is reported.
 */
#include "text/notespanel.h"

#include "text/model/notesfile.h"
#include "text/model/notessearch.h"
#include "text/spelling.h"
#include "ui/captionbutton.h"
#include "ui/dialogs.h"
#include "ui/textedit.h"
#include "ui/webaddress.h"
#include "ui/workbench.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBarHeight = 67;
constexpr int kBookmarkRowHeight = 20;
constexpr int kEdgeMargin = 3;

// The bookmark list's rows have a fixed height that follows the font after scaling.
class FixedRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // rowsFollowFonts changes this value after a font change.
    int rowHeight = kBookmarkRowHeight;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }
};

// The button is parented to the bar, which owns it. Tab focus only means clicking it leaves the
// editor's focus and selection in place.
QPushButton* barButton(QWidget* bar, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new CaptionButton(caption, bar);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void selectRange(QTextEdit* edit, NotesSearch::Range range) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(int(range.start));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

// Passes the selection's start and length, so the search can begin from the selection rather than
// the caret.
qsizetype searchStart(const QTextEdit* edit) {
    const QTextCursor cursor = edit->textCursor();
    return NotesSearch::searchStart(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

// Marks the ranges (display only: the file holds plain text) and leaves the last one selected.
void markRanges(QTextEdit* edit, const QList<NotesSearch::Range>& ranges, const QTextCharFormat& format) {
    if (ranges.isEmpty())
        return;
    // Uses a separate cursor so the caret is not moved while marking. The edit block makes all the
    // marks a single undo step.
    QTextCursor cursor(edit->document());
    cursor.beginEditBlock();
    for (const NotesSearch::Range& r : ranges) {
        cursor.setPosition(int(r.start));
        cursor.setPosition(int(r.end()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    selectRange(edit, ranges.last());
}

} // namespace

NotesPanel::NotesPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::Notes, workbench, parent) {}

void NotesPanel::build() {
    editor_ = new TextEdit(this);
    editor_->setObjectName(QStringLiteral("RichEdit2"));
    editor_->setAccessibleName(QStringLiteral("Notes"));
    editor_->setAcceptRichText(false);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    editor_->setFont(font);
    // The placeholder is set before savedText_ is captured and before the change signal is
    // connected. It therefore starts no timer and does not count as unsaved.
    editor_->setPlainText(QStringLiteral("Notes"));
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    editor_->installEventFilter(this);
    connect(editor_, &QWidget::customContextMenuRequested, this, &NotesPanel::showContextMenu);
    attachSpelling(editor_);

    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setSingleShot(true);
    autosaveTimer_->setInterval(kAutosaveDelayMs);
    connect(autosaveTimer_, &QTimer::timeout, this, &NotesPanel::autosave);
    savedText_ = editor_->toPlainText();
    bookmarkTimer_ = new QTimer(this);
    bookmarkTimer_->setSingleShot(true);
    bookmarkTimer_->setInterval(kBookmarkDelayMs);
    connect(bookmarkTimer_, &QTimer::timeout, this, &NotesPanel::fillBookmarks);
    // Each change restarts both single-shot timers, so they fire only after a pause. Loading a
    // file sets showingFile_ so the load does not schedule an autosave.
    connect(editor_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!showingFile_)
            autosaveTimer_->start();
        bookmarkTimer_->start();
    });

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel29"));
    bar->setFixedHeight(kBarHeight);
    buildBar(bar);
    buildContextMenu();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(editor_, 1);
    column->addWidget(bar);
}

void NotesPanel::buildBar(QWidget* bar) {
    auto* saveButton = barButton(bar, "SpeedButton102", QStringLiteral("Save!"));
    findBox_ = new QLineEdit(QStringLiteral("Find text"), bar);
    findBox_->setObjectName(QStringLiteral("ButtonedEdit7"));
    findBox_->setAccessibleName(QStringLiteral("Find text"));
    findBox_->setMinimumWidth(120);
    auto* findButton = barButton(bar, "SpeedButton118", QStringLiteral("Find"), QStringLiteral("Find"));
    auto* highlightButton =
        barButton(bar, "SpeedButton171", QStringLiteral("H"), QStringLiteral("Highlight"));
    auto* linksButton =
        barButton(bar, "SpeedButton4", QStringLiteral("http://"), QStringLiteral("Find all links"));

    bookmarks_ = new QComboBox(bar);
    bookmarks_->setObjectName(QStringLiteral("ComboBox15"));
    bookmarks_->setEditable(false);
    bookmarks_->setMinimumWidth(160);
    bookmarks_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bookmarks_->setItemDelegate(new FixedRowDelegate(bookmarks_));
    auto* bookmarkLabel = new QLabel(QStringLiteral("Bookmarks:"), bar);
    bookmarkLabel->setBuddy(bookmarks_);
    auto* bookmarkColumn = new QVBoxLayout;
    bookmarkColumn->setSpacing(1);
    bookmarkColumn->addWidget(bookmarkLabel);
    bookmarkColumn->addWidget(bookmarks_);

    auto* helpButton = barButton(bar, "SpeedButton175", QStringLiteral("?"), QStringLiteral("Help"));
    auto* backupButton = barButton(bar, "SpeedButton135", QStringLiteral("Backup"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kEdgeMargin, 0, kEdgeMargin, 0);
    row->setSpacing(4);
    row->addWidget(saveButton);
    row->addWidget(findBox_, 1);
    row->addWidget(findButton);
    row->addWidget(highlightButton);
    row->addWidget(linksButton);
    row->addLayout(bookmarkColumn, 1);
    row->addStretch();
    row->addWidget(helpButton);
    // Brings the gap before the backup button to kEdgeMargin instead of the row's usual spacing.
    row->addSpacing(kEdgeMargin - row->spacing());
    row->addWidget(backupButton);

    connect(saveButton, &QAbstractButton::clicked, this, &NotesPanel::save);
    connect(findButton, &QAbstractButton::clicked, this, &NotesPanel::find);
    connect(findBox_, &QLineEdit::returnPressed, this, &NotesPanel::find);
    connect(highlightButton, &QAbstractButton::clicked, this, &NotesPanel::highlight);
    connect(linksButton, &QAbstractButton::clicked, this, &NotesPanel::findLinks);
    // activated fires only on a user's choice, so refilling the list in fillBookmarks does not
    // jump.
    connect(bookmarks_, &QComboBox::activated, this, &NotesPanel::jumpToBookmark);
    connect(helpButton, &QAbstractButton::clicked, this, &NotesPanel::showHelp);
    connect(backupButton, &QAbstractButton::clicked, this, &NotesPanel::backup);
}

void NotesPanel::buildContextMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu12"));
    menu_->addAction(QStringLiteral("Copy"), editor_, &QTextEdit::copy);
    menu_->addAction(QStringLiteral("Paste"), editor_, &QTextEdit::paste);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Go to URL (with default browser)"), this,
                     &NotesPanel::openSelectionWithDesktop);
    openHere_ = menu_->addAction(QStringLiteral("Go to URL (with this program)"), this,
                                 [this] { handOverSelection(&NotesPanel::openInBrowserRequested); });
    searchHere_ = menu_->addAction(QStringLiteral("Find on Internet"), this,
                                   [this] { handOverSelection(&NotesPanel::webSearchRequested); });
}

void NotesPanel::showContextMenu(const QPoint& viewportPos) {
    // The browser's hand-overs work only once something receives them.
    openHere_->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&NotesPanel::openInBrowserRequested)));
    searchHere_->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&NotesPanel::webSearchRequested)));
    menu_->popup(editor_->viewport()->mapToGlobal(viewportPos));
}

// Ctrl+F in the editor is consumed and moves focus to the find box. All other events go to the
// base filter.
bool NotesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
            findBox_->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

QString NotesPanel::notesPath() const {
    return NotesFile::notesPath(workbench().programFolder());
}

// A missing file leaves the window's text as it is and clears any earlier read error. A failed
// read shows a dialog only when the error differs from the last one, so reopening the panel does
// not repeat the same message. The recorded error then blocks writeNotes.
void NotesPanel::chosen() {
    ensureBuilt();
    // Typed text reaches the file first, so the reload brings it back instead of dropping it.
    if (!saveUnsaved(Occasion::Showing))
        return;
    const TextFile::ReadResult r = NotesFile::read(notesPath());
    if (r.missing) {
        unreadable_.clear();
        return;
    }
    if (!r.ok()) {
        if (r.error != unreadable_)
            Dialogs::error(this, QStringLiteral("Could not read %1: %2\nIt is left as it is and not saved "
                                                "over; the notes in the window are not saved until it is "
                                                "moved away.")
                                     .arg(notesPath(), r.error));
        unreadable_ = r.error;
        return;
    }
    showText(r.text);
}

// showingFile_ stays set only around setPlainText, which is where the change signal fires.
void NotesPanel::showText(const QString& text) {
    showingFile_ = true;
    // The marks of the last reload must not carry over to the new text through the caret's format.
    editor_->setCurrentCharFormat(QTextCharFormat());
    editor_->setPlainText(text);
    showingFile_ = false;
    // The load replaces any pending edit, so an autosave still queued would write the loaded text
    // back for nothing.
    autosaveTimer_->stop();
    savedText_ = text;
    unreadable_.clear();
    rebuildBookmarks();
}

// This is also called directly, so the pending timer is stopped. An unchanged list is not rebuilt,
// which keeps the combo box's current item.
void NotesPanel::fillBookmarks() {
    bookmarkTimer_->stop();
    const QStringList lines = NotesSearch::bookmarkLines(editor_->toPlainText());
    if (lines == bookmarkLines_)
        return;
    bookmarkLines_ = lines;
    bookmarks_->clear();
    bookmarks_->addItems(lines);
}

// Moves the caret to the start. Focus is taken only when the panel is visible and has bookmarks.
void NotesPanel::rebuildBookmarks() {
    fillBookmarks();
    const QStringList& lines = bookmarkLines_;
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(0);
    editor_->setTextCursor(cursor);
    if (!lines.isEmpty() && isVisible())
        editor_->setFocus();
}

// Writes even when nothing changed since the last save, unlike saveUnsaved.
void NotesPanel::save() {
    ensureBuilt();
    if (!Dialogs::confirm(this, QStringLiteral("Save notes?")))
        return;
    QString error;
    if (!writeNotes(editor_->toPlainText(), &error))
        Dialogs::error(this, error + QStringLiteral(".\nThe notes stay in the window."));
}

// Pending edits are written first. The file is then read back and shown, and the file's text is
// what goes to the backup. A missing file ends the backup silently.
void NotesPanel::backup() {
    ensureBuilt();
    if (!Dialogs::confirm(this, QStringLiteral("Backup?")))
        return;
    if (!saveUnsaved(Occasion::Backup))
        return;
    if (!QFileInfo::exists(notesPath()))
        return;
    const TextFile::ReadResult r = NotesFile::read(notesPath());
    if (!r.ok()) {
        Dialogs::error(this, QStringLiteral("Could not read %1: %2").arg(notesPath(), r.error));
        return;
    }
    showText(r.text);
    const QString backupPath = NotesFile::backupPath(workbench().programFolder());
    QString error;
    if (!NotesFile::write(backupPath, r.text, &error)) {
        Dialogs::error(this, QStringLiteral("Could not write the backup %1: %2").arg(backupPath, error));
        return;
    }
    Dialogs::information(this, QStringLiteral("OK."));
}

void NotesPanel::find() {
    ensureBuilt();
    const NotesSearch::Range r =
        NotesSearch::find(editor_->toPlainText(), findBox_->text(), searchStart(editor_));
    // A zero length means no match; the selection is left unchanged.
    if (r.length == 0)
        return;
    editor_->setFocus();
    selectRange(editor_, r);
}

void NotesPanel::highlight() {
    ensureBuilt();
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(true);
    format.setFontPointSize(12);
    format.setForeground(Qt::red);
    // markRanges leaves the last highlight selected; an empty list changes nothing.
    markRanges(editor_,
               NotesSearch::highlights(editor_->toPlainText(), findBox_->text(), searchStart(editor_)),
               format);
}

void NotesPanel::findLinks() {
    ensureBuilt();
    const QList<NotesSearch::Range> links = NotesSearch::links(editor_->toPlainText(), searchStart(editor_));
    if (links.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(true);
    format.setForeground(Qt::blue);
    editor_->setFocus();
    markRanges(editor_, links, format);
}

// Bookmarks are found by searching the whole text from position 0 for the line shown in the list.
void NotesPanel::jumpToBookmark(int index) {
    ensureBuilt();
    const NotesSearch::Range r = NotesSearch::find(editor_->toPlainText(), bookmarks_->itemText(index), 0);
    if (r.length == 0)
        return;
    editor_->setFocus();
    selectRange(editor_, r);
}

void NotesPanel::showHelp() {
    Dialogs::information(this,
                         QStringLiteral("Notes file is a simple txt file in Unicode, so you can read it on "
                                        "any computer.\rTo make a bookmark, add /=YourBookmark in your "
                                        "text. "));
}

void NotesPanel::openSelectionWithDesktop() {
    const QString selection = editor_->textCursor().selectedText().trimmed();
    if (selection.isEmpty())
        return;
    openWebAddressWithDesktop(this, selection);
}

// Takes a pointer to one of the panel's signals, so both hand-over menu items share the selection
// handling. An empty or blank selection emits nothing.
void NotesPanel::handOverSelection(void (NotesPanel::*signal)(const QString&)) {
    const QString selection = editor_->textCursor().selectedText().trimmed();
    if (!selection.isEmpty())
        Q_EMIT(this->*signal)(selection);
}

void NotesPanel::autosave() {
    saveUnsaved(Occasion::Typing);
}

// While a read error is recorded, a file or a symlink at the path stops the write. A dangling link
// counts too, since exists follows links and the extra check does not. Only when the path is free
// does the error clear. A successful write records the text, cancels a pending autosave and lets a
// later autosave failure be shown again.
bool NotesPanel::writeNotes(const QString& text, QString* error) {
    const QString path = notesPath();
    if (!unreadable_.isEmpty()) {
        // Once the user has moved the unreadable file away, nothing stands in the way.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            *error = QStringLiteral("The notes are not saved: %1 could not be read (%2), so it is left as it "
                                    "is; move it away and the notes are saved to a new file of that name")
                         .arg(path, unreadable_);
            return false;
        }
        unreadable_.clear();
    }
    QString reason;
    if (!NotesFile::write(path, text, &reason)) {
        *error = QStringLiteral("Could not save the notes to %1: %2").arg(path, reason);
        return false;
    }
    savedText_ = text;
    autosaveTimer_->stop();
    autosaveFailureShown_ = false;
    return true;
}

// The timer is stopped first, so a queued autosave cannot repeat this write. Text equal to
// savedText_ returns true without touching the file. Typing failures show one dialog until a write
// succeeds. Exit also tries to rescue the text through keepElsewhere.
bool NotesPanel::saveUnsaved(Occasion occasion) {
    autosaveTimer_->stop();
    const QString text = editor_->toPlainText();
    if (text == savedText_)
        return true;
    QString error;
    if (writeNotes(text, &error))
        return true;
    switch (occasion) {
    case Occasion::Typing:
        if (!autosaveFailureShown_)
            Dialogs::error(this, error + QStringLiteral(". The notes stay in the window."));
        autosaveFailureShown_ = true;
        break;
    case Occasion::Showing:
        Dialogs::error(this, error + QStringLiteral(".\nThe notes stay in the window; the file was not "
                                                    "loaded over them."));
        break;
    case Occasion::Backup:
        Dialogs::error(this, error + QStringLiteral(".\nThe notes stay in the window; no backup was made."));
        break;
    case Occasion::Exit:
        Dialogs::error(this, error + QStringLiteral(".\n") + keepElsewhere(text));
        break;
    }
    return false;
}

// The message depends on whether the file was left untouched because it was unreadable or still
// holds the last save. Either way the text is written to the rescue path, and the message says
// whether that worked.
QString NotesPanel::keepElsewhere(const QString& text) {
    const QString kept = unreadable_.isEmpty() ? QStringLiteral("%1 keeps the notes as they were last saved")
                                               : QStringLiteral("%1 is left as it is");
    const QString rescue = NotesFile::rescuePath(workbench().programFolder());
    QString error;
    if (NotesFile::write(rescue, text, &error))
        return kept.arg(notesPath()) +
               QStringLiteral("; the notes of this session are kept in %1.").arg(rescue);
    return kept.arg(notesPath()) +
           QStringLiteral("; the notes in the window could not be kept in %1 either (%2) and are lost.")
               .arg(rescue, error);
}

// A panel that was never built has no editor and no unsaved text, so shutting down does not create
// its widgets.
void NotesPanel::shutDown() {
    if (isBuilt())
        saveUnsaved(Occasion::Exit);
}

// Returns early when the bar has not been built yet.
void NotesPanel::rowsFollowFonts() {
    if (!bookmarks_)
        return;
    // The bookmark rows are 2s - 6 pixels for a font of s points.
    static_cast<FixedRowDelegate*>(bookmarks_->itemDelegate())->rowHeight =
        qMax(1, 2 * bookmarks_->font().pointSize() - 6);
}

// The accessors build the panel on demand, so callers always get a live widget.
QTextEdit* NotesPanel::editor() {
    ensureBuilt();
    return editor_;
}

QLineEdit* NotesPanel::findBox() {
    ensureBuilt();
    return findBox_;
}

QComboBox* NotesPanel::bookmarkBox() {
    ensureBuilt();
    return bookmarks_;
}
