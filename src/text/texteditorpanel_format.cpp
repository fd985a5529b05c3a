// Character and paragraph formats, the controls that follow the selection, find and replace, printing.
#include "text/model/editorfile.h"
#include "text/model/tagcoloring.h"
#include "text/model/textsearch.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace {

// The bullet style list's entries in order; -1 (nothing chosen yet) gives the plain bullet.
QTextListFormat::Style listStyle(int index) {
    // Index 1 and any index not listed here, -1 included, give ListDisc; index 0 never arrives
    // from applyBullets, which treats it as "no list".
    switch (index) {
    case 2:
        return QTextListFormat::ListDecimal;
    case 3:
        return QTextListFormat::ListLowerAlpha;
    case 4:
        return QTextListFormat::ListUpperAlpha;
    case 5:
        return QTextListFormat::ListLowerRoman;
    case 6:
        return QTextListFormat::ListUpperRoman;
    case 7:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Walks every block from the one holding the selection start to the one holding the selection end,
// takes each out of its list and sets its indent to 0 through a cursor placed on that block, so
// the text does not keep an indent after leaving the list.
void removeFromLists(QTextCursor cursor) {
    const QTextDocument* document = cursor.document();
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (;; block = block.next()) {
        if (QTextList* list = block.textList()) {
            list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            at.setBlockFormat(format);
        }
        // The test comes after the body, so a selection inside one block still gets that block
        // handled once; the validity check stops the walk if it runs past the document's last
        // block.
        if (block == last || !block.isValid())
            break;
    }
}

} // namespace

// With "whole text" ticked the merge covers the entire document rather than the selection; the
// format passed in carries only the properties to change, so the merge leaves the others as they
// are.
void TextEditorPanel::mergeFormat(const QTextCharFormat& format) {
    if (wholeText_->isChecked())
        editor_->selectAll();
    editor_->mergeCurrentCharFormat(format);
}

// The button's checked state decides whether the property is set or cleared; any button other than
// bold, underline and italic is taken as strike-through.
void TextEditorPanel::applyStyle(QToolButton* button) {
    const bool down = button->isChecked();
    QTextCharFormat format;
    if (button == boldButton_)
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
    else if (button == underlineButton_)
        format.setFontUnderline(down);
    else if (button == italicButton_)
        format.setFontItalic(down);
    else
        format.setFontStrikeOut(down);
    mergeFormat(format);
}

void TextEditorPanel::setAlignment(Qt::Alignment alignment) {
    // AlignAbsolute keeps left and right literal in right-to-left text; each button is checked
    // only on an exact match, so justified text leaves all three unchecked.
    editor_->setAlignment(alignment | Qt::AlignAbsolute);
    leftButton_->setChecked(alignment == Qt::AlignLeft);
    centerButton_->setChecked(alignment == Qt::AlignHCenter);
    rightButton_->setChecked(alignment == Qt::AlignRight);
}

// Runs as one edit block, so one Undo takes back both the removal and the new list. Existing lists
// are always removed first; a new list is made only when bullets are on and the style index is not
// 0, so unticking the button or picking entry 0 just strips the lists. The ")" suffix turns
// numbered items into "1)", "a)" and so on.
void TextEditorPanel::applyBullets() {
    QTextCursor cursor = editor_->textCursor();
    cursor.beginEditBlock();
    removeFromLists(cursor);
    if (bulletsButton_->isChecked() && bulletStyle_->currentIndex() != 0) {
        QTextListFormat format;
        format.setStyle(listStyle(bulletStyle_->currentIndex()));
        format.setNumberSuffix(QStringLiteral(")"));
        format.setIndent(1);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void TextEditorPanel::showSelectionFormat() {
    const QTextCharFormat format = editor_->currentCharFormat();
    // Any weight from Bold upward counts as bold; strike-through has no button update here.
    boldButton_->setChecked(format.fontWeight() >= QFont::Bold);
    underlineButton_->setChecked(format.fontUnderline());
    italicButton_->setChecked(format.fontItalic());
    const Qt::Alignment alignment = editor_->alignment() & Qt::AlignHorizontal_Mask;
    // Justified text is shown as left-aligned.
    leftButton_->setChecked(alignment & (Qt::AlignLeft | Qt::AlignJustify));
    centerButton_->setChecked(alignment & Qt::AlignHCenter);
    rightButton_->setChecked(alignment & Qt::AlignRight);
    // A foreground of NoBrush means the editor's default text colour, taken from the palette; the
    // colour box only moves when that colour is one of its entries.
    const QColor color = format.foreground().style() == Qt::NoBrush ? editor_->palette().color(QPalette::Text)
                                                                    : format.foreground().color();
    const int colorIndex = colorBox_->findData(color);
    if (colorIndex >= 0)
        colorBox_->setCurrentIndex(colorIndex);
    bulletsButton_->setChecked(editor_->textCursor().currentList() != nullptr);
    const QFont font = format.font();
    // A font sized in pixels has no point size, so 10 is shown instead; a point size of 10.5 is
    // rounded and shown as 11.
    sizeBox_->setEditText(QString::number(qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10)));
    fontBox_->setEditText(font.families().value(0, font.family()));
}

void TextEditorPanel::chooseEditorColor() {
    // The outcome is not asked: after a cancel the colour last chosen is applied.
    Dialogs::chooseColor(this, lastDialogColor_);
    QTextCharFormat format;
    format.setForeground(lastDialogColor_);
    // The colour goes through mergeFormat, so "whole text" applies here as well.
    mergeFormat(format);
}

void TextEditorPanel::findNext() {
    QTextCursor cursor = editor_->textCursor();
    const QString needle = findBox_->text();
    // Searching from the end of the selection steps past the match just found; with no selection
    // the search starts at the top of the text, not at the caret.
    const qsizetype from = cursor.hasSelection() ? cursor.selectionEnd() : 0;
    const qsizetype at =
        TextSearch::findNext(plainText(), needle, from, {matchCase_->isChecked(), wholeWord_->isChecked()});
    // When nothing is found the cursor and selection stay as they were.
    if (at < 0)
        return;
    editor_->setFocus();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + needle.size()), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
}

// Inserting over the selection puts the replacement text in place of whatever findNext left
// selected.
void TextEditorPanel::replaceText() {
    findNext();
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection())
        cursor.insertText(replaceBox_->text());
    editor_->setTextCursor(cursor);
}

void TextEditorPanel::replaceAll() {
    // Only the match-case option is passed here; the whole-word box has no effect on Replace All.
    const QString replaced =
        TextSearch::replaceAll(plainText(), findBox_->text(), replaceBox_->text(), matchCase_->isChecked());
    // The whole text becomes plain, as one step that Undo takes back with every format.
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // After the text is removed, the remaining empty block is taken out of any list and its block,
    // block-character and character formats are reset, so the inserted text carries no leftover
    // formatting.
    cursor.removeSelectedText();
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(replaced);
    cursor.endEditBlock();
    // The caret goes back to the start of the document once the edit block is closed.
    cursor.movePosition(QTextCursor::Start);
    editor_->setTextCursor(cursor);
}

void TextEditorPanel::print() {
    QPrinter printer;
    printer.setDocName(QStringLiteral("Printing text"));
    QPrintDialog dialog(&printer, this);
    // Printing happens only when the print dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

// Every run found in the plain text gets a foreground colour by its role: Tag, Quoted, or the
// normal colour for any other role. Updates stay off while the runs are merged, and the edit block
// makes the whole recolouring one Undo step. mergeCharFormat changes only the foreground, so
// weight, size and the like stay as they are.
void TextEditorPanel::colorTags(const QColor& normal, const QColor& tag, const QColor& quoted) {
    const QList<TagColoring::Run> runs = TagColoring::runs(plainText());
    editor_->setUpdatesEnabled(false);
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    for (const TagColoring::Run& run : runs) {
        cursor.setPosition(int(run.start));
        cursor.setPosition(int(run.start + run.length), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(run.role == TagColoring::Role::Tag      ? tag
                             : run.role == TagColoring::Role::Quoted ? quoted
                                                                     : normal);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    editor_->setUpdatesEnabled(true);
}

// Turning highlighting off recolours every run black rather than removing colour, so any colour
// set earlier on that text is lost as well.
void TextEditorPanel::highlightChanged(bool on) {
    if (on)
        colorTags(Qt::black, Qt::blue, QColor(0, 128, 0));
    else
        colorTags(Qt::black, Qt::black, Qt::black);
}
