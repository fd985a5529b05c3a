/*
 * Builds the calculator panel: a draggable body with two operand rows, an operation row, a result
 * row, a clear row and a keypad, and beside it a memory box with a memory list and a history. Both
 * boxes sit outside any layout and are placed by placeBoxes whenever the panel is chosen or
 * resized. Keys and typed operation characters all go to run, which passes both operand texts to
 * the Calculator model and shows its result or error. The memory list and the model's memory are
 * changed together, so a list row and a memory index always refer to the same entry. An event
 * filter on the operand boxes and the memory list handles their keys.
 */
#include "tools/calculatorpanel.h"

#include "tools/draggablebox.h"
#include "ui/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The memory box takes its height from kBodySize, so the two boxes line up top and bottom.
constexpr QSize kBodySize(381, 494);
constexpr int kMemoryBoxWidth = 200;
constexpr int kMemoryBoxGap = 3;
constexpr int kNumberFontPixels = 21;
constexpr int kKeyFontPixels = 18;
constexpr int kRowHeight = 40;
constexpr int kMemoryRowHeight = 24;

using Operation = Calculator::Operation;

// The keys typed into an operand box that run an operation; "-" only where it cannot be a sign.
Operation typedOperation(QChar c, bool* found) {
    *found = true;
    // The default case returns Add with found set to false, so callers must check found rather
    // than the value returned.
    switch (c.unicode()) {
    case u'+':
        return Operation::Add;
    case u'-':
        return Operation::Subtract;
    case u'*':
        return Operation::Multiply;
    case u'/':
        return Operation::Divide;
    case u'%':
        return Operation::Percent;
    case u'^':
        return Operation::Power;
    case u'!':
        return Operation::Factorial;
    default:
        *found = false;
        return Operation::Add;
    }
}

// A minus typed where a number or its exponent begins is the number's sign.
bool minusIsSign(const QLineEdit* operand) {
    const int caret = operand->cursorPosition();
    if (caret == 0 || operand->text() == u"0")
        return true;
    const QChar before = operand->text().at(caret - 1);
    return before == u'e' || before == u'E';
}

QLineEdit* numberBox(QWidget* parent, const char* name, const QString& accessibleName) {
    // "0" is the value that typedIntoOperand treats as empty and replaces on the first digit.
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    QFont font = edit->font();
    font.setPixelSize(kNumberFontPixels);
    edit->setFont(font);
    edit->setFixedHeight(kRowHeight);
    return edit;
}

// A bare row widget with a horizontal layout; callers add children through w->layout().
QWidget* row(QWidget* parent, const char* name = nullptr) {
    auto* w = new QWidget(parent);
    if (name)
        w->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return w;
}

} // namespace

CalculatorPanel::CalculatorPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Calculator, workbench, parent) {}

void CalculatorPanel::build() {
    // The style sheet targets the body and memory box by their object names, Panel25 and Panel35.
    setStyleSheet(QStringLiteral(
        "#Panel25, #Panel35 { background: #151815; border: 1px solid #2a2e2a; border-radius: 6px; }"
        "#Panel25 QPushButton, #Panel35 QPushButton { background: #262a26; color: #e0e0e0;"
        " border: none; border-radius: 4px; }"
        "#Panel25 QPushButton:pressed, #Panel35 QPushButton:pressed { background: #1e3a5a; }"));

    body_ = new DraggableBox(this);
    body_->setObjectName(QStringLiteral("Panel25"));
    body_->setFixedSize(kBodySize);
    // The operand and result boxes start out in the body and are moved into their row widgets by
    // buildOperandRow and buildResultRow.
    a_ = numberBox(body_, "Edit15", QStringLiteral("First number"));
    b_ = numberBox(body_, "Edit16", QStringLiteral("Second number"));
    r_ = numberBox(body_, "Edit17", QStringLiteral("Result"));
    a_->installEventFilter(this);
    b_->installEventFilter(this);

    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(buildOperandRow(a_, "SpeedButton93", QStringLiteral("Result to the first number")));
    column->addWidget(buildOperandRow(b_, "SpeedButton94", QStringLiteral("Result to the second number")));
    column->addWidget(buildOperationRow());
    column->addWidget(buildResultRow());
    column->addWidget(buildClearRow());
    column->addWidget(buildKeypad(), 1);

    buildMemoryBox();
    // Outside any layout, so they are shown here: the panel may be on screen already.
    body_->show();
    memoryBox_->show();
    placeBoxes();
}

QAbstractButton* CalculatorPanel::key(QWidget* parent, const char* name, const QString& caption,
                                      const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // The keys type into the operand box that has the focus, so they never take it.
    b->setFocusPolicy(Qt::NoFocus);
    // Expanding lets the keys fill their grid cells and rows.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font = b->font();
    font.setPixelSize(kKeyFontPixels);
    b->setFont(font);
    return b;
}

QAbstractButton* CalculatorPanel::operationKey(QWidget* parent, const char* name, const QString& caption,
                                               Operation op, const QString& hint) {
    QAbstractButton* b = key(parent, name, caption, hint);
    // op is captured by value, so each key runs its own operation.
    connect(b, &QAbstractButton::clicked, this, [this, op] { run(op); });
    return b;
}

QWidget* CalculatorPanel::buildOperandRow(QLineEdit* operand, const char* buttonName, const QString& hint) {
    QWidget* w = row(body_);
    operand->setParent(w);
    QAbstractButton* fromResult = key(w, buttonName, QStringLiteral("R"), hint);
    fromResult->setFixedSize(kRowHeight + 8, kRowHeight);
    // An empty result, as left after a failed run, is not copied, so the operand keeps its value.
    connect(fromResult, &QAbstractButton::clicked, this, [this, operand] {
        if (!r_->text().isEmpty())
            operand->setText(r_->text());
    });
    w->layout()->addWidget(operand);
    w->layout()->addWidget(fromResult);
    return w;
}

QWidget* CalculatorPanel::buildOperationRow() {
    QWidget* w = row(body_, "Panel27");
    w->setFixedHeight(kRowHeight + 8);
    w->layout()->addWidget(operationKey(w, "KeyAdd", QStringLiteral("+"), Operation::Add));
    w->layout()->addWidget(operationKey(w, "KeySubtract", QStringLiteral("−"), Operation::Subtract));
    w->layout()->addWidget(operationKey(w, "KeyMultiply", QStringLiteral("*"), Operation::Multiply));
    w->layout()->addWidget(operationKey(w, "KeyDivide", QStringLiteral("/"), Operation::Divide));
    w->layout()->addWidget(
        operationKey(w, "KeyPercent", QStringLiteral("%"), Operation::Percent, QStringLiteral("a/b = %")));
    w->layout()->addWidget(operationKey(w, "KeyPercentOf", QStringLiteral("% of"), Operation::PercentOf,
                                        QStringLiteral("a% of b = ")));
    return w;
}

QWidget* CalculatorPanel::buildResultRow() {
    QWidget* w = row(body_);
    r_->setParent(w);
    QAbstractButton* toMemory =
        key(w, "SpeedButton139", QStringLiteral("M+"), QStringLiteral("Result to memory"));
    toMemory->setFixedSize(kRowHeight + 8, kRowHeight);
    connect(toMemory, &QAbstractButton::clicked, this, &CalculatorPanel::resultToMemory);
    w->layout()->addWidget(r_);
    w->layout()->addWidget(toMemory);
    return w;
}

QWidget* CalculatorPanel::buildClearRow() {
    QWidget* w = row(body_);
    w->setFixedHeight(kRowHeight + 4);
    QAbstractButton* back =
        key(w, "SpeedButton84", QStringLiteral("⌫"), QStringLiteral("Delete the last character"));
    QAbstractButton* clear = key(w, "SpeedButton86", QStringLiteral("C"));
    QAbstractButton* all = key(w, "SpeedButton161", QStringLiteral("Clear All"));
    connect(back, &QAbstractButton::clicked, this, &CalculatorPanel::deleteLastCharacter);
    connect(clear, &QAbstractButton::clicked, this, &CalculatorPanel::clearOperands);
    connect(all, &QAbstractButton::clicked, this, &CalculatorPanel::clearAll);
    w->layout()->addWidget(back);
    w->layout()->addWidget(clear);
    w->layout()->addWidget(all);
    return w;
}

QWidget* CalculatorPanel::buildKeypad() {
    auto* pad = new QWidget(body_);
    pad->setObjectName(QStringLiteral("Panel26"));
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    static constexpr const char* kDigitNames[] = {"Key0", "Key1", "Key2", "Key3", "Key4",
                                                  "Key5", "Key6", "Key7", "Key8", "Key9"};
    const auto entry = [this, pad](const char* name, QChar c) {
        QAbstractButton* b = key(pad, name, QString(c));
        connect(b, &QAbstractButton::clicked, this, [this, c] { enterKey(c); });
        return b;
    };
    // Digit d goes to row (d-1)/3, column (d-1)%3: 1 lands at row 0, column 0 and 9 at row 2,
    // column 2, giving 1 2 3 on the top row. kDigitNames is indexed by the digit itself.
    for (int digit = 1; digit <= 9; ++digit)
        grid->addWidget(entry(kDigitNames[digit], QChar(char16_t(u'0' + digit))), (digit - 1) / 3,
                        (digit - 1) % 3);
    // 0 spans the first two columns of row 3, and the comma fills the third.
    grid->addWidget(entry(kDigitNames[0], u'0'), 3, 0, 1, 2);
    grid->addWidget(entry("KeyComma", u','), 3, 2);

    struct Function {
        const char* name;
        const char* caption;
        Operation op;
        int row;
        int column;
    };
    static constexpr Function kFunctions[] = {
        {"KeySquareRoot", "√x", Operation::SquareRoot, 0, 3},
        {"KeySquare", "x^2", Operation::Square, 0, 4},
        {"KeyCube", "x^3", Operation::Cube, 0, 5},
        {"KeyPower", "x^y", Operation::Power, 1, 3},
        {"KeyReciprocal", "1/x", Operation::Reciprocal, 1, 4},
        {"KeyPowerOfTwo", "2^x", Operation::PowerOfTwo, 2, 3},
        {"KeyFactorial", "X!", Operation::Factorial, 2, 4},
        {"KeyNaturalLog", "ln(x)", Operation::NaturalLog, 2, 5},
    };
    for (const Function& f : kFunctions)
        grid->addWidget(operationKey(pad, f.name, QString::fromUtf8(f.caption), f.op), f.row, f.column);
    QAbstractButton* pi = key(pad, "KeyPi", QStringLiteral("Pi"));
    // Pi always goes into the first operand, whichever box has the focus.
    connect(pi, &QAbstractButton::clicked, this, [this] { a_->setText(calculator_.piText()); });
    grid->addWidget(pi, 1, 5);
    return pad;
}

void CalculatorPanel::buildMemoryBox() {
    memoryBox_ = new QFrame(this);
    memoryBox_->setObjectName(QStringLiteral("Panel35"));
    memoryBox_->setFixedSize(kMemoryBoxWidth, kBodySize.height());
    auto* column = new QVBoxLayout(memoryBox_);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* label = new QLabel(QStringLiteral("Memory: "), memoryBox_);
    memory_ = new QListWidget(memoryBox_);
    memory_->setObjectName(QStringLiteral("ListBox6"));
    memory_->setAccessibleName(QStringLiteral("Memory"));
    memory_->setUniformItemSizes(true);
    memory_->installEventFilter(this);
    label->setBuddy(memory_);

    QWidget* buttons = row(memoryBox_);
    buttons->setFixedHeight(kRowHeight);
    QAbstractButton* toFirst =
        key(buttons, "SpeedButton137", QStringLiteral("M → 1"), QStringLiteral("Memory to the first number"));
    QAbstractButton* toSecond = key(buttons, "SpeedButton138", QStringLiteral("M → 2"),
                                    QStringLiteral("Memory to the second number"));
    connect(toFirst, &QAbstractButton::clicked, this, [this] { memoryTo(a_); });
    connect(toSecond, &QAbstractButton::clicked, this, [this] { memoryTo(b_); });
    buttons->layout()->addWidget(toFirst);
    buttons->layout()->addWidget(toSecond);

    history_ = new QPlainTextEdit(memoryBox_);
    history_->setObjectName(QStringLiteral("Memo9"));
    history_->setAccessibleName(QStringLiteral("History"));
    history_->setReadOnly(true);
    history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    column->addWidget(label);
    column->addWidget(memory_, 1);
    column->addWidget(buttons);
    // The history gets twice the memory list's share of the spare height.
    column->addWidget(history_, 2);
}

void CalculatorPanel::placeBoxes() {
    // The boxes are placed by hand, so the panel keeps room for both; the window scrolls sideways.
    const int both = body_->width() + kMemoryBoxGap + memoryBox_->width();
    setMinimumWidth(both);
    // The body is centred vertically, never above the top edge. Horizontally the body plus 100
    // pixels is centred, then clamped so the memory box stays inside. With a width of 1000: both
    // is 381+3+200 = 584, left is 500-240 = 260 (below the limit 1000-584 = 416), so the body sits
    // at 260 and the memory box at 644.
    const int top = qMax(0, height() / 2 - body_->height() / 2);
    const int left = qBound(0, width() / 2 - (body_->width() + 100) / 2, qMax(0, width() - both));
    body_->move(left, top);
    memoryBox_->move(left + body_->width() + kMemoryBoxGap, top);
}

void CalculatorPanel::chosen() {
    // Builds on first choice, then places the boxes for the panel's current size.
    ensureBuilt();
    placeBoxes();
}

void CalculatorPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    // Before build the boxes do not exist, so a resize then places nothing.
    if (isBuilt())
        placeBoxes();
}

// The keypad keys never take the focus, so the operand box that was typed in still has it when a
// key is clicked.
QLineEdit* CalculatorPanel::focusedOperand() const {
    if (a_->hasFocus())
        return a_;
    if (b_->hasFocus())
        return b_;
    return nullptr;
}

void CalculatorPanel::run(Operation op) {
    // ensureBuilt is needed because run can be called before the panel has been built.
    ensureBuilt();
    const Calculator::Outcome outcome = calculator_.apply(op, a_->text(), b_->text());
    if (!outcome.ok()) {
        // The last answer must not stay on show as if it were this one's, ready to go into memory.
        r_->clear();
        Dialogs::error(this, outcome.error);
        return;
    }
    r_->setText(outcome.result);
    // Only successful operations reach the history.
    history_->appendPlainText(outcome.history);
}

void CalculatorPanel::enterKey(QChar key) {
    if (QLineEdit* operand = focusedOperand())
        operand->setText(Calculator::enterKey(operand->text(), key));
}

void CalculatorPanel::deleteLastCharacter() {
    if (QLineEdit* operand = focusedOperand())
        operand->setText(Calculator::deleteLast(operand->text()));
}

void CalculatorPanel::clearOperands() {
    a_->setText(QStringLiteral("0"));
    b_->setText(QStringLiteral("0"));
}

void CalculatorPanel::clearAll() {
    clearOperands();
    r_->setText(QStringLiteral("0"));
    // Clearing the model's memory along with the list keeps their entries in step.
    calculator_.clearAll();
    memory_->clear();
    history_->clear();
}

void CalculatorPanel::resultToMemory() {
    const QString result = r_->text();
    // An empty result, as left after an error, is not stored.
    if (result.isEmpty())
        return;
    calculator_.addToMemory(result);
    // The model and the list get the entry together, so its list row matches its index in the
    // model for removeFromMemory.
    auto* item = new QListWidgetItem(result, memory_);
    item->setSizeHint(QSize(0, kMemoryRowHeight));
}

void CalculatorPanel::memoryTo(QLineEdit* operand) {
    const QList<QListWidgetItem*> selected = memory_->selectedItems();
    // Takes the first selected entry; with nothing selected the operand is left alone.
    if (!selected.isEmpty())
        operand->setText(selected.first()->text());
}

// Returns true when the key is handled here and must not reach the box. Keys with Ctrl, Alt or
// Meta pass through, so shortcuts keep working.
bool CalculatorPanel::typedIntoOperand(QLineEdit* operand, const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Escape) {
        clearOperands();
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    const bool numberPart = (c >= u'0' && c <= u'9') || c == u',' || text == QLocale().decimalPoint() ||
                            (c == u'-' && minusIsSign(operand));
    // A box showing only "0" with no selection has its text replaced by the character: "0" then
    // "5" gives "5", and "0" then "-" gives "-". Otherwise the box inserts the character at the
    // caret itself.
    if (numberPart) {
        if (operand->text() != u"0" || operand->hasSelectedText())
            return false; // the box types it where the caret is
        operand->setText(c);
        return true;
    }
    bool found = false;
    const Operation op = typedOperation(c, &found);
    if (found)
        run(op);
    // Characters that are neither part of a number nor an operation, such as "e", return false, so
    // the box types them normally.
    return found;
}

bool CalculatorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return Panel::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == a_ || watched == b_)
        return typedIntoOperand(static_cast<QLineEdit*>(watched), key);
    // Delete removes the current row from both the model and the list only when that row is
    // selected; the key is consumed either way.
    if (watched == memory_ && key->key() == Qt::Key_Delete) {
        const int current = memory_->currentRow();
        if (current >= 0 && memory_->currentItem()->isSelected()) {
            calculator_.removeFromMemory(current);
            delete memory_->takeItem(current);
        }
        return true;
    }
    return Panel::eventFilter(watched, event);
}
