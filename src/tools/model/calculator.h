#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The two-operand calculator: reads the operand texts in the locale's number format, computes one
// operation, formats the result with up to 15 significant digits and keeps the run's history and memory.
class Calculator {
public:
    enum class Operation {
        Add,
        Subtract,
        Multiply,
        Divide,
        Percent,   // a is r% of b
        PercentOf, // a% of b
        SquareRoot,
        Reciprocal,
        Square,
        Cube,
        Power,
        PowerOfTwo,
        NaturalLog,
        Factorial,
    };

    struct Outcome {
        QString result;  // r as shown; empty on failure
        QString history; // the history line; empty on failure
        QString error;   // what failed; empty on success
        bool ok() const { return error.isEmpty(); }
    };

    explicit Calculator(const QLocale& locale = QLocale());

    // Computes `op` from the operand texts; a success appends its line to the history.
    Outcome apply(Operation op, const QString& a, const QString& b);
    static bool usesSecondOperand(Operation op);

    QString format(double value) const;
    QString piText() const;

    // A keypad key typed into an operand box: a box showing exactly "0" is replaced by the key.
    static QString enterKey(const QString& text, QChar key);
    static QString deleteLast(const QString& text);

    const QStringList& history() const { return history_; }
    const QStringList& memory() const { return memory_; }
    void addToMemory(const QString& entry);
    void removeFromMemory(qsizetype index);
    // "Clear All": the memory and the history.
    void clearAll();

    // The error texts, as shown in the error box.
    static QString notANumberError(const QString& text);
    static QString notAnIntegerError(const QString& text);
    static QString divisionByZeroError();
    static QString invalidOperationError();
    static QString overflowError();

private:
    QLocale locale_;
    QStringList history_;
    QStringList memory_;
};
