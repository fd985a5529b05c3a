#pragma once

#include "tools/model/calculator.h"
#include "ui/panel.h"

class DraggableBox;
class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The calculator: two operand boxes, an operation row, the result box and a keypad in a box the user
// can drag around the panel; beside it the memory list and the history. Typing works as well as the
// keys: digits go into the focused operand box, and "+", "-", "*", "/", "%", "^" and "!" there run
// their operation ("-" at the start of a number types its sign); Escape is "C".
class CalculatorPanel final : public Panel {
    Q_OBJECT
public:
    explicit CalculatorPanel(Workbench& workbench, QWidget* parent = nullptr);

    // Places the keypad box near the middle and the memory box beside it.
    void chosen() override;

    void run(Calculator::Operation op);
    // A digit or "," into the focused operand box; nothing when neither has the focus.
    void enterKey(QChar key);
    void deleteLastCharacter();
    // "C": both operands back to "0".
    void clearOperands();
    // "Clear All": the three boxes back to "0", memory and history emptied.
    void clearAll();
    void resultToMemory();
    void memoryTo(QLineEdit* operand);

    const Calculator& calculator() const { return calculator_; }
    QLineEdit* firstOperand() const { return a_; }
    QLineEdit* secondOperand() const { return b_; }
    QLineEdit* result() const { return r_; }
    DraggableBox* body() const { return body_; }
    QWidget* memoryBox() const { return memoryBox_; }

protected:
    void build() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildOperandRow(QLineEdit* operand, const char* buttonName, const QString& hint);
    QWidget* buildOperationRow();
    QWidget* buildResultRow();
    QWidget* buildClearRow();
    QWidget* buildKeypad();
    void buildMemoryBox();
    QAbstractButton* key(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
    QAbstractButton* operationKey(QWidget* parent, const char* name, const QString& caption,
                                  Calculator::Operation op, const QString& hint = {});
    void placeBoxes();
    QLineEdit* focusedOperand() const;
    bool typedIntoOperand(QLineEdit* operand, const QKeyEvent* key);

    Calculator calculator_;
    DraggableBox* body_ = nullptr;
    QWidget* memoryBox_ = nullptr;
    QLineEdit* a_ = nullptr;
    QLineEdit* b_ = nullptr;
    QLineEdit* r_ = nullptr;
    QListWidget* memory_ = nullptr;
    QPlainTextEdit* history_ = nullptr;
};
