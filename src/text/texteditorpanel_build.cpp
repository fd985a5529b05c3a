// The editor's controls, made on the panel's first showing: the font list alone takes a while to fill.
#include "text/layoutpacer.h"
#include "text/model/editorinserts.h"
#include "text/spelling.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"
#include "ui/flowlayout.h"
#include "ui/textedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed height given to each of the three tool blocks, so blocks that wrap onto separate rows
// in the flow layout stay equally tall.
constexpr int kToolBlockHeight = 122;

// Makes a text-only, auto-raised tool button; toggle makes it checkable, as the style, alignment
// and bullet buttons are. The name becomes the object name, which is separate from the caption
// shown.
QToolButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    bool toggle = false) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setCheckable(toggle);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The hint serves both as tooltip and as accessible name.
QComboBox* comboBox(QWidget* parent, const char* name, const QString& hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->setAccessibleName(hint);
    return box;
}

// Each entry becomes one line of the special-character box; the empty entries leave blank lines
// between groups, and the "\t" entry makes a line holding only a tab.
QString specialCharacters() {
    return QStringList{
        QStringLiteral("™ © ® ¢ € ¥ £ ¤"),
        QString(),
        QStringLiteral("¿ ¡ « » ‹ › \" ‘ ’ “ ” ‚ „ § ¶ † ‡ • — – …"),
        QString(),
        QStringLiteral("√ ∫ ∂ ∑ ∏ &"),
        QStringLiteral("\t"),
        QStringLiteral("− ± × · ∗ ÷ ≅ ≈ ∝ ≡ ≠ ≤ ≥ < > ∈ ∉ ∩ ∪ ⊂ ⊃ ⊆ ⊇ ∅\t¬ ∧ ∨ ∃ ∀"),
        QString(),
        QStringLiteral("⇐ ⇒ ⇑ ⇓ ⇔ ← → ↑ ↓ ↔ ↵ ¹ ² ³  ¼ ½ ¾ ° ∞ ‰ ∇ ℵ ℑ ℘ ℜ ∴"),
        QString(),
        QStringLiteral("♠ ♣ ♥ ♦ ⊕ ⊗ ª º ´ ¨ ˜ ‾ ¦ ◊ ∠ ⊥ ƒ ⁄ ˆ ★ ☭ ☂ ☠ ☛ ⇆ █ ░ ▒ ▓"),
    }
        .join(u'\n');
}

} // namespace

// Lays out the editor above the three tool blocks. All widgets are made here and not in the
// constructor, so every widget pointer stays null until this has run.
void TextEditorPanel::build() {
    editor_ = new TextEdit(this);
    // applyEditorColors styles the editor by this object name.
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    editor_->setAccessibleName(QStringLiteral("Text editor"));
    editor_->setAcceptRichText(true);
    // A document of our own: the editor would delete its built-in one when a load replaces it, and a
    // failed load must be able to bring back what was shown before.
    editor_->setDocument(new QTextDocument(editor_));
    // Pacing and spelling are set up here for this first document; swapDocument repeats them for
    // every document swapped in later.
    paceLayout(editor_->document());
    attachSpelling(editor_);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(10);
    editor_->setFont(font);
    // The document's default font is also what startLoad hands the loader, so loaded files start
    // in Verdana 10 too.
    editor_->document()->setDefaultFont(font);
    editor_->setPlainText(QStringLiteral("Text editor."));
    // The editor's built-in menu gives way to contextMenu_, popped up by the connection below.
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse releases on the viewport reach eventFilter, which recolours tags while highlighting is
    // on.
    editor_->viewport()->installEventFilter(this);

    buildSpecialCharacters();
    auto* page = new QWidget(this);
    auto* stack = new QStackedLayout(page);
    // StackOne shows one widget at a time; editor_ is added first, so it shows first. Adding it to
    // this layout makes page its parent, and the special-characters button relies on that to find
    // the stack.
    stack->setStackingMode(QStackedLayout::StackOne);
    stack->addWidget(editor_);
    stack->addWidget(specialBox_);

    // tools_ is what setPreviewing disables while a load's preview shows, so every control in the
    // three blocks waits with it.
    tools_ = new QWidget(this);
    tools_->setObjectName(QStringLiteral("Panel5"));
    QWidget* tools = tools_;
    auto* formatBlock = new QWidget(tools);
    formatBlock->setObjectName(QStringLiteral("Panel34"));
    auto* findBlock = new QWidget(tools);
    auto* htmlBlock = new QWidget(tools);
    htmlBlock->setObjectName(QStringLiteral("Panel17"));
    buildFormatBlock(formatBlock);
    buildFindBlock(findBlock);
    buildHtmlBlock(htmlBlock);
    // Where the three blocks do not fit side by side they wrap below each other, so every caption
    // shows whole without scrolling sideways.
    auto* row = new FlowLayout(tools, 6);
    row->setContentsMargins(2, 2, 2, 2);
    for (QWidget* block : {formatBlock, findBlock, htmlBlock}) {
        block->setFixedHeight(kToolBlockHeight);
        row->addWidget(block);
    }

    // The editor page takes all spare height with stretch 1; the tool row keeps its natural
    // height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(page, 1);
    column->addWidget(tools);

    // The context menu is parented to editor_, so it must come after it. Colours are applied here
    // because applyColors skips the style sheet while editor_ is null.
    buildContextMenu();
    applyEditorColors();

    // Caret moves refresh both the format buttons and the caret status; text changes refresh the
    // status too, as the line count may change.
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] {
        showSelectionFormat();
        showCaret();
    });
    connect(editor_, &QTextEdit::textChanged, this, &TextEditorPanel::showCaret);
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TextEditorPanel::showSelectionFormat);
    // The position arrives in viewport coordinates, hence mapToGlobal on the viewport.
    connect(editor_, &QTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(editor_->viewport()->mapToGlobal(at)); });
    // Sets the format buttons from the initial text before any caret move has happened.
    showSelectionFormat();
}

// Builds the read-only box of special characters that the Ω button shows in place of the editor;
// its text is there to be selected and copied.
void TextEditorPanel::buildSpecialCharacters() {
    specialBox_ = new TextEdit(this);
    specialBox_->setObjectName(QStringLiteral("RichEdit6"));
    specialBox_->setAccessibleName(QStringLiteral("Special characters"));
    specialBox_->setReadOnly(true);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPixelSize(15);
    specialBox_->setFont(font);
    specialBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    specialBox_->setPlainText(specialCharacters());
    specialBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The box has its own small menu: Copy, and a web search for the selection.
    auto* menu = new QMenu(specialBox_);
    menu->addAction(QStringLiteral("Copy"), specialBox_, &QTextEdit::copy);
    QAction* search = menu->addAction(QStringLiteral("Find on Internet"), this, [this] {
        const QString selected = specialBox_->textCursor().selectedText();
        if (!selected.isEmpty())
            Q_EMIT webSearchRequested(selected);
    });
    // Find on Internet is enabled only while something is connected to webSearchRequested, checked
    // each time the menu opens, so a receiver connected after build still counts.
    connect(specialBox_, &QTextEdit::customContextMenuRequested, this,
            [this, menu, search](const QPoint& at) {
                search->setEnabled(
                    isSignalConnected(QMetaMethod::fromSignal(&TextEditorPanel::webSearchRequested)));
                menu->popup(specialBox_->viewport()->mapToGlobal(at));
            });
}

// Fills the first tool block in three rows: style, alignment and bullet buttons; font, size and
// colour; then New, Cloud and Save with the TXT or RTF choice.
void TextEditorPanel::buildFormatBlock(QWidget* block) {
    boldButton_ = button(block, "SpeedButton128", QStringLiteral("B"), QStringLiteral("Bold"), true);
    underlineButton_ =
        button(block, "SpeedButton129", QStringLiteral("U"), QStringLiteral("Underline"), true);
    italicButton_ = button(block, "SpeedButton130", QStringLiteral("I"), QStringLiteral("Italic"), true);
    strikeButton_ = button(block, "SpeedButton20", QStringLiteral("S"), QStringLiteral("Strikeout"), true);
    // Each style button shows its own style in its caption font, e.g. the "U" button is
    // underlined; the index 0 to 3 picks which flag is set.
    for (auto [b, style] :
         {std::pair{boldButton_, 0}, {underlineButton_, 1}, {italicButton_, 2}, {strikeButton_, 3}}) {
        QFont f = b->font();
        f.setBold(style == 0);
        f.setUnderline(style == 1);
        f.setItalic(style == 2);
        f.setStrikeOut(style == 3);
        b->setFont(f);
        // b is copied by an init-capture because a structured binding cannot be captured directly
        // before C++20.
        connect(b, &QToolButton::clicked, this, [this, b = b] { applyStyle(b); });
    }
    leftButton_ = button(block, "SpeedButton132", QStringLiteral("⇤"), QStringLiteral("Align left"), true);
    centerButton_ = button(block, "SpeedButton131", QStringLiteral("≡"), QStringLiteral("Center"), true);
    rightButton_ = button(block, "SpeedButton133", QStringLiteral("⇥"), QStringLiteral("Align right"), true);
    connect(leftButton_, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(centerButton_, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(rightButton_, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignRight); });
    auto* special =
        button(block, "SpeedButton201", QStringLiteral("Ω"), QStringLiteral("Special characters"));
    // Switches the stack between editor_ and specialBox_; the stack is found as the layout of
    // editor_'s parent, the page made in build.
    connect(special, &QToolButton::clicked, this, [this] {
        auto* stack = static_cast<QStackedLayout*>(editor_->parentWidget()->layout());
        stack->setCurrentWidget(stack->currentWidget() == editor_ ? static_cast<QWidget*>(specialBox_)
                                                                  : editor_);
    });
    bulletsButton_ = button(block, "SpeedButton108", QStringLiteral("•"), QStringLiteral("Bullets"), true);
    connect(bulletsButton_, &QToolButton::clicked, this, &TextEditorPanel::applyBullets);
    bulletStyle_ = comboBox(block, "ComboBox17", QStringLiteral("Bullet style"));
    bulletStyle_->setEditable(true);
    bulletStyle_->addItems({QStringLiteral("None"), QStringLiteral("·), ·), ·)"),
                            QStringLiteral("1), 2), 3)"), QStringLiteral("a), b), c)"),
                            QStringLiteral("A), B), C)"), QStringLiteral("i), ii), iii)"),
                            QStringLiteral("I), II), III)"), QStringLiteral("Funny symbols")});
    // Index -1 with edit text set shows "1), 2), 3)" without any item being current; the read-only
    // line edit keeps that text from being typed over, so a change comes only from the list.
    bulletStyle_->setCurrentIndex(-1);
    bulletStyle_->setEditText(QStringLiteral("1), 2), 3)"));
    bulletStyle_->lineEdit()->setReadOnly(true);
    wholeText_ = new QCheckBox(QStringLiteral("All:"), block);
    wholeText_->setObjectName(QStringLiteral("CheckBox9"));
    wholeText_->setToolTip(QStringLiteral("Change whole text"));

    fontBox_ = comboBox(block, "ComboBox2", QStringLiteral("Font"));
    fontBox_->setEditable(true);
    // NoInsert keeps typed names out of the list; only choosing an entry, through activated,
    // applies a family.
    fontBox_->setInsertPolicy(QComboBox::NoInsert);
    fontBox_->setMaxVisibleItems(24);
    QStringList families = QFontDatabase::families();
    // Sorted without regard to case, so lowercase family names are not pushed after all the
    // capitalised ones.
    families.sort(Qt::CaseInsensitive);
    fontBox_->addItems(families);
    // Shows Verdana to match the editor font set in build, without selecting an item.
    fontBox_->setEditText(QStringLiteral("Verdana"));
    connect(fontBox_, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat f;
        f.setFontFamilies({fontBox_->itemText(index)});
        mergeFormat(f);
    });
    sizeBox_ = comboBox(block, "ComboBox1", QStringLiteral("Font size"));
    sizeBox_->setEditable(true);
    sizeBox_->setInsertPolicy(QComboBox::NoInsert);
    sizeBox_->setMaxVisibleItems(16);
    for (int size : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 36, 72})
        sizeBox_->addItem(QString::number(size));
    sizeBox_->setEditText(QStringLiteral("10"));
    // Reads whatever text the box holds: " 14 " trims to 14 and applies; "abc", "0" or "-3" shows
    // an error and changes nothing. Runs both on a choice from the list and on Enter in the line
    // edit.
    const auto applySize = [this] {
        bool ok = false;
        const int size = sizeBox_->currentText().trimmed().toInt(&ok);
        if (!ok || size <= 0) {
            Dialogs::error(this,
                           QStringLiteral("'%1' is not a valid integer value").arg(sizeBox_->currentText()));
            return;
        }
        QTextCharFormat f;
        f.setFontPointSize(size);
        mergeFormat(f);
    };
    connect(sizeBox_, &QComboBox::textActivated, this, applySize);
    connect(sizeBox_->lineEdit(), &QLineEdit::returnPressed, this, applySize);
    colorBox_ = comboBox(block, "ColorBox1", QStringLiteral("Text colour"));
    // Each colour once, under its first name ("aqua", not "cyan" again; "gray", not "grey").
    for (const QString& name : QColor::colorNames()) {
        const QColor color = QColor::fromString(name);
        // findData compares the stored QColor, so a name whose colour is already listed is
        // skipped.
        if (colorBox_->findData(color) >= 0)
            continue;
        QPixmap swatch(12, 12);
        swatch.fill(color);
        colorBox_->addItem(QIcon(swatch), name, color);
    }
    // The box is not editable, so this selects the item whose text is "black".
    colorBox_->setCurrentText(QStringLiteral("black"));
    connect(colorBox_, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat f;
        // The colour comes from the item's data, not from its name.
        f.setForeground(colorBox_->itemData(index).value<QColor>());
        mergeFormat(f);
    });
    auto* colorDialog =
        button(block, "SpeedButton185", QStringLiteral("…"), QStringLiteral("Choose a colour"));
    connect(colorDialog, &QToolButton::clicked, this, &TextEditorPanel::chooseEditorColor);

    auto* newDocument =
        button(block, "SpeedButton56", QStringLiteral("New"), QStringLiteral("New text document"));
    connect(newDocument, &QToolButton::clicked, this, &TextEditorPanel::newTextDocument);
    auto* cloud = button(block, "SpeedButton188", QStringLiteral("Cloud"), QStringLiteral("Make tag cloud"));
    connect(cloud, &QToolButton::clicked, this, &TextEditorPanel::makeTagCloud);
    auto* save = button(block, "SpeedButton1", QStringLiteral("Save!"), QStringLiteral("Save as TXT or RTF"));
    connect(save, &QToolButton::clicked, this, &TextEditorPanel::saveDocument);
    // The two radio buttons share block as parent, so Qt makes them exclusive; TXT starts checked,
    // and saveDocument reads only rtfButton_.
    auto* txtButton = new QRadioButton(QStringLiteral("TXT"), block);
    txtButton->setObjectName(QStringLiteral("RadioButton5"));
    txtButton->setChecked(true);
    rtfButton_ = new QRadioButton(QStringLiteral("RTF"), block);
    rtfButton_->setObjectName(QStringLiteral("RadioButton4"));

    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* styles = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(boldButton_), static_cast<QWidget*>(underlineButton_),
                       static_cast<QWidget*>(italicButton_), static_cast<QWidget*>(strikeButton_),
                       static_cast<QWidget*>(leftButton_), static_cast<QWidget*>(centerButton_),
                       static_cast<QWidget*>(rightButton_), static_cast<QWidget*>(special),
                       static_cast<QWidget*>(bulletsButton_), static_cast<QWidget*>(bulletStyle_),
                       static_cast<QWidget*>(wholeText_)})
        styles->addWidget(w);
    auto* fonts = new QHBoxLayout;
    fonts->addWidget(fontBox_, 2);
    fonts->addWidget(sizeBox_, 1);
    fonts->addWidget(colorBox_, 2);
    fonts->addWidget(colorDialog);
    auto* files = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(newDocument), static_cast<QWidget*>(cloud), static_cast<QWidget*>(save),
          static_cast<QWidget*>(txtButton), static_cast<QWidget*>(rtfButton_)})
        files->addWidget(w);
    // The stretch keeps the file buttons packed to the left.
    files->addStretch(1);
    grid->addLayout(styles, 0, 0);
    grid->addLayout(fonts, 1, 0);
    grid->addLayout(files, 2, 0);
}

// Fills the second tool block: find and replace boxes and buttons, case and whole-word options,
// Print, and the caret line bar across the bottom.
void TextEditorPanel::buildFindBlock(QWidget* block) {
    // Both boxes start with sample text as their contents, not as placeholders.
    findBox_ = new QLineEdit(QStringLiteral("Find text"), block);
    findBox_->setObjectName(QStringLiteral("ButtonedEdit8"));
    findBox_->setToolTip(QStringLiteral("Find text"));
    findBox_->setAccessibleName(QStringLiteral("Find text"));
    auto* find = button(block, "SpeedButton11", QStringLiteral("Find"), QStringLiteral("Find next"));
    connect(find, &QToolButton::clicked, this, &TextEditorPanel::findNext);
    connect(findBox_, &QLineEdit::returnPressed, this, &TextEditorPanel::findNext);
    auto* replace = button(block, "SpeedButton186", QStringLiteral("T > T"), QStringLiteral("Replace text"));
    connect(replace, &QToolButton::clicked, this, &TextEditorPanel::replaceText);
    auto* replaceAll =
        button(block, "SpeedButton187", QStringLiteral("> All"), QStringLiteral("Replace all"));
    connect(replaceAll, &QToolButton::clicked, this, &TextEditorPanel::replaceAll);
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), block);
    matchCase_->setObjectName(QStringLiteral("CheckBox13"));
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), block);
    wholeWord_->setObjectName(QStringLiteral("CheckBox14"));
    auto* replaceLabel = new QLabel(QStringLiteral("replace with:"), block);
    replaceLabel->setObjectName(QStringLiteral("Label76"));
    replaceBox_ = new QLineEdit(QStringLiteral("This text"), block);
    replaceBox_->setObjectName(QStringLiteral("Edit24"));
    // The label is the box's buddy, and its text doubles as the box's accessible name.
    replaceLabel->setBuddy(replaceBox_);
    replaceBox_->setAccessibleName(replaceLabel->text());
    auto* print = button(block, "SpeedButton134", QStringLiteral("Print"), QStringLiteral("Print"));
    connect(print, &QToolButton::clicked, this, &TextEditorPanel::print);
    lineBar_ = new QProgressBar(block);
    lineBar_->setObjectName(QStringLiteral("ProgressBar2"));
    lineBar_->setToolTip(QStringLiteral("Caret line: click to go to a line"));
    lineBar_->setAccessibleName(lineBar_->toolTip());
    lineBar_->setTextVisible(false);
    lineBar_->setMaximumHeight(12);
    // Range 0 to 1 until showCaret sets the maximum to the block count.
    lineBar_->setRange(0, 1);
    // Presses on the bar reach eventFilter, which moves the caret to the clicked line.
    lineBar_->installEventFilter(this);

    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Four columns: the find box spans three beside its button, and the line bar spans all four.
    grid->addWidget(findBox_, 0, 0, 1, 3);
    grid->addWidget(find, 0, 3);
    grid->addWidget(replace, 1, 0);
    grid->addWidget(replaceAll, 1, 1);
    grid->addWidget(matchCase_, 1, 2);
    grid->addWidget(wholeWord_, 1, 3);
    grid->addWidget(replaceLabel, 2, 0);
    grid->addWidget(replaceBox_, 2, 1, 1, 2);
    grid->addWidget(print, 2, 3);
    grid->addWidget(lineBar_, 3, 0, 1, 4);
}

// Builds the editor's right-click menu: clipboard items, three ways to use the selection as an
// address or a search, an Insert submenu, text info and Lock.
void TextEditorPanel::buildContextMenu() {
    contextMenu_ = new QMenu(editor_);
    contextMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    // Adds an action that calls slot with this as context, names it, and returns it so callers can
    // keep the action.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
        QAction* a = menu->addAction(caption, this, slot);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    add(contextMenu_, "Copy1", QStringLiteral("Copy"), [this] { editor_->copy(); });
    add(contextMenu_, "Paste1", QStringLiteral("Paste"), [this] { editor_->paste(); });
    add(contextMenu_, "Cut1", QStringLiteral("Cut"), [this] { editor_->cut(); });
    contextMenu_->addSeparator();
    add(contextMenu_, "GoToURL1", QStringLiteral("Go To URL (with default browser)"),
        [this] { openSelectionWithDesktop(); });
    QAction* inBrowser =
        add(contextMenu_, "GoToURL2", QStringLiteral("Go To URL (with this program)"), [this] {
            // The address is trimmed, while the search below sends the selection as it is, spaces
            // included.
            const QString selected = editor_->textCursor().selectedText().trimmed();
            if (!selected.isEmpty())
                Q_EMIT openInBrowserRequested(selected);
        });
    QAction* search = add(contextMenu_, "GoToURL3", QStringLiteral("Find on Internet"), [this] {
        const QString selected = editor_->textCursor().selectedText();
        if (!selected.isEmpty())
            Q_EMIT webSearchRequested(selected);
    });
    contextMenu_->addSeparator();
    QMenu* insert = contextMenu_->addMenu(QStringLiteral("Insert"));
    insert->menuAction()->setObjectName(QStringLiteral("Insert1"));
    // Each insert goes above the caret's line through insertLine; the x2 item puts two separators
    // on two lines in one insert.
    add(insert, "Separator1", QStringLiteral("====="), [this] { insertLine(EditorInserts::separator()); });
    add(insert, "Separator2", QStringLiteral("===== x2"),
        [this] { insertLine(EditorInserts::separator() + u'\n' + EditorInserts::separator()); });
    add(insert, "AddDateAndTime1", QStringLiteral("Add Date and Time"),
        [this] { insertLine(EditorInserts::dateAndTimeText(QDateTime::currentDateTime())); });
    add(insert, "AddDate1", QStringLiteral("Add Date"),
        [this] { insertLine(EditorInserts::dateText(QDate::currentDate())); });
    add(insert, "AddTime1", QStringLiteral("Add Time"),
        [this] { insertLine(EditorInserts::timeText(QTime::currentTime())); });
    contextMenu_->addSeparator();
    add(contextMenu_, "TextInfo1", QStringLiteral("Text info"), [this] { showTextInfo(); });
    // Lock is checkable; toggling it sets the editor read-only directly, and setPreviewing also
    // reads it when a preview ends.
    lockAction_ = contextMenu_->addAction(QStringLiteral("Lock"));
    lockAction_->setObjectName(QStringLiteral("Lock1"));
    lockAction_->setCheckable(true);
    connect(lockAction_, &QAction::toggled, editor_, &QTextEdit::setReadOnly);
    // The browser items work once something takes the hand-over.
    connect(contextMenu_, &QMenu::aboutToShow, this, [this, inBrowser, search] {
        // Both items are checked each time the menu opens, so receivers connected after build
        // count.
        inBrowser->setEnabled(
            isSignalConnected(QMetaMethod::fromSignal(&TextEditorPanel::openInBrowserRequested)));
        search->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&TextEditorPanel::webSearchRequested)));
    });
}
