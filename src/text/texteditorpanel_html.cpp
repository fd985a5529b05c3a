// The HTML block: tag templates and wrapping, the list, a new HTML document, tag colouring, the preview.
#include "text/model/editorfile.h"
#include "text/model/htmlhelpers.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <span>

using HtmlHelpers::Tag;

namespace {

// An auto-raised tool button parented to the block; the caller adds it to a row.
QToolButton* htmlButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Lays out three rows in a grid. Each entry in the two wrapper tables becomes a button whose click
// calls wrapSelection with its tag. The list button and list-type box end the top row, the rule
// button ends the second, and the bottom row holds the document, save, highlight and preview
// controls.
void TextEditorPanel::buildHtmlBlock(QWidget* block) {
    struct Wrapper {
        const char* name;
        const char* caption;
        const char* hint;
        Tag tag;
    };
    static constexpr Wrapper topRow[] = {
        {"SpeedButton52", "<br>", "<BR> tag", Tag::Break},
        {"SpeedButton45", "<b>", "Bold", Tag::Bold},
        {"SpeedButton46", "<u>", "Underline", Tag::Underline},
        {"SpeedButton47", "<i>", "Italic", Tag::Italic},
        {"SpeedButton193", "<del>", "Strike-through", Tag::Strikeout},
        {"SpeedButton189", "<left", "Align left", Tag::AlignLeft},
        {"SpeedButton190", "right>", "Align right", Tag::AlignRight},
        {"SpeedButton48", "<center>", "Center", Tag::Center},
    };
    static constexpr Wrapper secondRow[] = {
        {"SpeedButton51", "color", "Colored text", Tag::ColoredText},
        {"SpeedButton49", "<img>", "Image", Tag::Image},
        {"SpeedButton50", "http", "Link", Tag::Link},
        {"SpeedButton192", "@", "Email link", Tag::EmailLink},
        {"SpeedButton194", "<sup>", "Superscript text", Tag::Superscript},
    };
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    // Each pair couples a row layout with a span over one of the static tables, so one loop builds
    // both rows.
    for (auto [row, wrappers] : {std::pair{top, std::span<const Wrapper>(topRow)},
                                 std::pair{second, std::span<const Wrapper>(secondRow)}}) {
        for (const Wrapper& w : wrappers) {
            auto* b = htmlButton(block, w.name, QLatin1String(w.caption), QLatin1String(w.hint));
            // The tag is captured by value, so each button keeps its own tag after the loop moves
            // on.
            connect(b, &QToolButton::clicked, this, [this, tag = w.tag] { wrapSelection(tag); });
            row->addWidget(b);
        }
    }
    auto* list = htmlButton(block, "SpeedButton191", QStringLiteral("<ul>"), QStringLiteral("List"));
    connect(list, &QToolButton::clicked, this, &TextEditorPanel::insertList);
    listType_ = new QComboBox(block);
    listType_->setObjectName(QStringLiteral("ComboBox18"));
    listType_->setToolTip(QStringLiteral("List type"));
    listType_->setAccessibleName(listType_->toolTip());
    listType_->setEditable(true);
    // NoInsert stops text typed into the box from being added as a new entry.
    listType_->setInsertPolicy(QComboBox::NoInsert);
    listType_->addItems(HtmlHelpers::listTypes());
    // No entry is chosen at first and the edit text reads "1"; insertList passes both the index
    // and the text, so a typed value is used while the index stays -1.
    listType_->setCurrentIndex(-1);
    listType_->setEditText(QStringLiteral("1"));
    top->addWidget(list);
    top->addWidget(listType_);
    auto* rule =
        htmlButton(block, "SpeedButton195", QStringLiteral("<hr>"), QStringLiteral("Horizontal rule"));
    connect(rule, &QToolButton::clicked, this, [this] { insertLine(HtmlHelpers::horizontalRule()); });
    second->addWidget(rule);
    second->addStretch(1);

    auto* newDocument =
        htmlButton(block, "SpeedButton53", QStringLiteral("New HTML"), QStringLiteral("New HTML document"));
    connect(newDocument, &QToolButton::clicked, this, &TextEditorPanel::newHtmlDocument);
    auto* save = htmlButton(block, "SpeedButton2", QStringLiteral("Save!"), QStringLiteral("Save as HTML"));
    connect(save, &QToolButton::clicked, this, &TextEditorPanel::saveHtml);
    highlight_ = new QCheckBox(block);
    highlight_->setObjectName(QStringLiteral("CheckBox7"));
    highlight_->setToolTip(QStringLiteral("Highlight HTML tags"));
    auto* highlightLabel = new QLabel(QStringLiteral("Highlight"), block);
    highlightLabel->setObjectName(QStringLiteral("Label100"));
    highlightLabel->setBuddy(highlight_);
    highlight_->setAccessibleName(highlightLabel->text());
    // Ticking or unticking the box recolours the text at once.
    connect(highlight_, &QCheckBox::toggled, this, &TextEditorPanel::highlightChanged);
    previewButton_ = htmlButton(block, "SpeedButton44", QStringLiteral(">> HTML"),
                                QStringLiteral("View all text as HTML"));
    // The plain text is handed over through a signal; whether the button is enabled is decided in
    // showEvent.
    connect(previewButton_, &QToolButton::clicked, this,
            [this] { Q_EMIT htmlPreviewRequested(plainText()); });
    for (QWidget* w :
         {static_cast<QWidget*>(newDocument), static_cast<QWidget*>(save), static_cast<QWidget*>(highlight_),
          static_cast<QWidget*>(highlightLabel), static_cast<QWidget*>(previewButton_)})
        bottom->addWidget(w);
    bottom->addStretch(1);
    grid->addLayout(top, 0, 0);
    grid->addLayout(second, 1, 0);
    grid->addLayout(bottom, 2, 0);
}

// With a selection, the selected text is converted by plainFromRaw and wrapped in the tag; with
// none, the tag's insertion text is put in as a line. The last dialog colour is passed for every
// tag, and only "Colored text" opens the dialog.
void TextEditorPanel::wrapSelection(Tag tag) {
    // "Colored text" uses the dialog's colour whatever its outcome: after a cancel, the last one chosen.
    if (tag == Tag::ColoredText)
        Dialogs::chooseColor(this, lastDialogColor_);
    const HtmlHelpers::Wrapping wrapping = HtmlHelpers::wrapping(tag, lastDialogColor_);
    const QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection())
        replaceSelection(HtmlHelpers::wrap(wrapping, EditorFile::plainFromRaw(cursor.selectedText())));
    else
        insertLine(wrapping.insertion);
}

void TextEditorPanel::insertList() {
    // The index is -1 while the box holds typed text rather than a chosen entry.
    insertLine(HtmlHelpers::listLines(listType_->currentIndex(), listType_->currentText()));
}

void TextEditorPanel::newHtmlDocument() {
    if (!Dialogs::confirm(this, QStringLiteral("Clear all the text?")))
        return;
    // setPlainText replaces all the text and, as QTextEdit does, clears the undo history, so the
    // clearing cannot be undone.
    editor_->setPlainText(HtmlHelpers::newDocument());
}

void TextEditorPanel::showEvent(QShowEvent* event) {
    Panel::showEvent(event);
    // The preview needs the browser: the button works once something takes the hand-over.
    previewButton_->setEnabled(
        isSignalConnected(QMetaMethod::fromSignal(&TextEditorPanel::htmlPreviewRequested)));
}
