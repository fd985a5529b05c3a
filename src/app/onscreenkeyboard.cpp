/*
 * A keyboard strip that is built on demand and turns button clicks into key events. Keys are
 * created on the first showing and rebuilt whenever the layout or the shift state changes. A click
 * sends a press and a release to the widget that has focus. Every button created here refuses
 * focus, so focus stays on the widget being typed into.
 */
#include "app/onscreenkeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace {

// Four rows of character keys per layout; the special keys are added around them.
struct KeyboardLayout {
    // Exactly four rows per layout; buildKeys and pressKey index them directly.
    const char16_t* rows[4];
};

constexpr KeyboardLayout kLayouts[] = {
    {{u"`1234567890-=", u"qwertyuiop[]\\", u"asdfghjkl;'", u"zxcvbnm,./"}},
    {{u"ё1234567890-=", u"йцукенгшщзхъ\\", u"фывапролджэ", u"ячсмитьбю."}},
    {{u"º1234567890'¡", u"qwertyuiop`+ç", u"asdfghjklñ´", u"zxcvbnm,.-"}},
};
// Counts the layouts so nextLayout can wrap around.
constexpr int kLayoutCount = sizeof(kLayouts) / sizeof(kLayouts[0]);

constexpr int kAreaHeight = 250;

} // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel40"));
    setAttribute(Qt::WA_StyledBackground);
    // keys_ holds the grid; resizeEvent places it below the language and close buttons.
    keys_ = new QWidget(this);
    QFont keyFont = keys_->font();
    keyFont.setPointSize(13);
    keys_->setFont(keyFont);
    grid_ = new QGridLayout(keys_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(2);

    languageButton_ = new QToolButton(this);
    languageButton_->setObjectName(QStringLiteral("SpeedButton159"));
    languageButton_->setText(QStringLiteral("LANGUAGE"));
    // Refusing focus keeps keyboard focus on the widget that receives the keys.
    languageButton_->setFocusPolicy(Qt::NoFocus);
    languageButton_->move(5, 2);
    connect(languageButton_, &QToolButton::clicked, this, &OnScreenKeyboard::nextLayout);

    closeButton_ = new QToolButton(this);
    closeButton_->setText(QStringLiteral("X"));
    closeButton_->setFocusPolicy(Qt::NoFocus);
    connect(closeButton_, &QToolButton::clicked, this, &OnScreenKeyboard::toggle);

    // The keys are built on the first showing: most starts never show the keyboard.
    setFixedHeight(0);
    hide();
}

void OnScreenKeyboard::toggle() {
    if (isVisible()) {
        setFixedHeight(0);
        hide();
    } else {
        // An empty grid means the keys have not been built yet.
        if (grid_->count() == 0)
            buildKeys();
        setFixedHeight(kAreaHeight);
        show();
    }
}

void OnScreenKeyboard::nextLayout() {
    // With three layouts the index runs 0, 1, 2 and back to 0.
    layoutIndex_ = (layoutIndex_ + 1) % kLayoutCount;
    buildKeys();
}

void OnScreenKeyboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The 25 px top margin leaves room for the language and close buttons.
    keys_->setGeometry(5, 25, qMax(0, width() - 10), qMax(0, height() - 30));
    closeButton_->move(width() - 36, 1);
}

void OnScreenKeyboard::buildKeys() {
    // takeAt(0) until it returns null empties the grid completely.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        // A key may be rebuilding the keyboard from its own click, so it is deleted later.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const KeyboardLayout& layout = kLayouts[layoutIndex_];
    auto addKey = [this](const QString& caption, int row, int column, int span, auto onClick) {
        auto* key = new QToolButton(keys_);
        key->setText(caption);
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(key, &QToolButton::clicked, this, onClick);
        grid_->addWidget(key, row, column, 1, span);
    };
    for (int row = 0; row < 4; ++row) {
        const QString chars = QString::fromUtf16(layout.rows[row]);
        // Every character spans two grid columns. Rows 1 to 3 start at column 2, leaving columns 0
        // and 1 for Tab and Shift; row 0's 13 keys fill columns 0 to 25, and Backspace takes 26 to
        // 29.
        const int offset = row == 0 ? 0 : 2;
        for (int column = 0; column < chars.size(); ++column) {
            const QString caption = shift_ ? chars.at(column).toUpper() : QString(chars.at(column));
            addKey(caption, row, offset + column * 2, 2, [this, row, column] { pressKey(row, column); });
        }
    }
    addKey(QStringLiteral("Backspace"), 0, 26, 4, [] { sendKey(Qt::Key_Backspace, QString()); });
    addKey(QStringLiteral("Tab"), 1, 0, 2, [] { sendKey(Qt::Key_Tab, QStringLiteral("\t")); });
    addKey(QStringLiteral("Enter"), 2, 24, 6, [] { sendKey(Qt::Key_Return, QStringLiteral("\r")); });
    // Shift only flips the state and rebuilds, so the captions change case.
    addKey(QStringLiteral("Shift"), 3, 0, 2, [this] {
        shift_ = !shift_;
        buildKeys();
    });
    addKey(QStringLiteral("\u2190"), 4, 0, 3, [] { sendKey(Qt::Key_Left, QString()); });
    addKey(QStringLiteral("\u2192"), 4, 3, 3, [] { sendKey(Qt::Key_Right, QString()); });
    addKey(QStringLiteral("Space"), 4, 6, 18, [] { sendKey(Qt::Key_Space, QStringLiteral(" ")); });
    addKey(QStringLiteral("Del"), 4, 24, 6, [] { sendKey(Qt::Key_Delete, QString()); });
}

// Rereads the character rather than the caption, so a click arriving after a rebuild still types
// from the current layout. Shift is one-shot and is cleared after a single character.
void OnScreenKeyboard::pressKey(int row, int column) {
    const QString chars = QString::fromUtf16(kLayouts[layoutIndex_].rows[row]);
    const QString text = shift_ ? chars.at(column).toUpper() : QString(chars.at(column));
    // Key code 0 means the event carries only the text.
    sendKey(0, text);
    if (shift_) {
        shift_ = false;
        buildKeys();
    }
}

void OnScreenKeyboard::sendKey(int key, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    // With no focus widget the key is dropped.
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // sendEvent delivers synchronously, so the event objects on the stack stay valid throughout.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
