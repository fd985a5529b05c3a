#include "tools/model/calculator.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using Operation = Calculator::Operation;

// A computed value or the reason there is none.
struct Value {
    double number = 0.0;
    QString error;
};

Value failure(const QString& error) {
    return {0.0, error};
}

// Infinity from finite operands is an overflow, NaN an invalid operation.
Value checked(double number) {
    if (std::isnan(number))
        return failure(Calculator::invalidOperationError());
    if (std::isinf(number))
        return failure(Calculator::overflowError());
    return {number, {}};
}

Value divide(double dividend, double divisor) {
    if (divisor == 0.0)
        return failure(dividend == 0.0 ? Calculator::invalidOperationError()
                                       : Calculator::divisionByZeroError());
    return checked(dividend / divisor);
}

// Repeated multiplication, as the result of a power is defined; beyond this exponent the rounding of
// so many steps is no better than pow's, and the loop would hold the window for seconds.
constexpr qint64 kLongestMultiplication = 1024;

double positivePower(double base, qint64 exponent) {
    if (exponent > kLongestMultiplication)
        return std::pow(base, double(exponent));
    double r = base;
    for (qint64 i = 2; i <= exponent && std::isfinite(r); ++i)
        r *= base;
    return r;
}

Value power(double base, int exponent) {
    if (exponent == 0)
        return {1.0, {}};
    if (exponent > 0)
        return checked(positivePower(base, exponent));
    if (base == 0.0)
        return failure(Calculator::divisionByZeroError());
    return checked(1.0 / positivePower(base, -qint64(exponent)));
}

Value factorial(int n) {
    if (n < 0)
        return failure(Calculator::invalidOperationError());
    double r = 1.0;
    for (int i = 2; i <= n && std::isfinite(r); ++i)
        r *= i;
    return checked(r);
}

Value naturalLog(double a) {
    if (a == 0.0)
        return failure(Calculator::divisionByZeroError());
    if (a < 0.0)
        return failure(Calculator::invalidOperationError());
    return checked(std::log(a));
}

// The operands as the operation reads them: the first may be an integer, the second only for a power.
struct Operands {
    double a = 0.0;
    double b = 0.0;
    int n = 0; // the integer operand of a power (b) or a factorial (a)
};

QString historyLine(Operation op, const QString& a, const QString& b, const QString& r) {
    switch (op) {
    case Operation::Add:
        return QStringLiteral("%1 + %2 = %3").arg(a, b, r);
    case Operation::Subtract:
        return QStringLiteral("%1 - %2 = %3").arg(a, b, r);
    case Operation::Multiply:
        return QStringLiteral("%1 x %2 = %3").arg(a, b, r);
    case Operation::Divide:
        return QStringLiteral("%1 / %2 = %3").arg(a, b, r);
    case Operation::Percent:
        return QStringLiteral("%1 is %2% of %3").arg(a, r, b);
    case Operation::PercentOf:
        return QStringLiteral("%1% of %2 = %3").arg(a, b, r);
    case Operation::SquareRoot:
        return QStringLiteral("SquareRoot(%1) = %2").arg(a, r);
    case Operation::Reciprocal:
        return QStringLiteral("1 / %1 = %2").arg(a, r);
    case Operation::Square:
        return QStringLiteral("%1^2 = %2").arg(a, r);
    case Operation::Cube:
        return QStringLiteral("%1^3 = %2").arg(a, r);
    case Operation::Power:
        return QStringLiteral("%1^%2 = %3").arg(a, b, r);
    case Operation::PowerOfTwo:
        return QStringLiteral("2^%1 = %2").arg(a, r);
    case Operation::NaturalLog:
        return QStringLiteral("ln(%1) = %2").arg(a, r);
    case Operation::Factorial:
        return QStringLiteral("%1! = %2").arg(a, r);
    }
    return {};
}

} // namespace

Calculator::Calculator(const QLocale& locale) : locale_(locale) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator |
                             QLocale::OmitLeadingZeroInExponent);
}

bool Calculator::usesSecondOperand(Operation op) {
    switch (op) {
    case Operation::Add:
    case Operation::Subtract:
    case Operation::Multiply:
    case Operation::Divide:
    case Operation::Percent:
    case Operation::PercentOf:
    case Operation::Power:
        return true;
    default:
        return false;
    }
}

Calculator::Outcome Calculator::apply(Operation op, const QString& a, const QString& b) {
    Operands in;
    bool ok = false;
    if (op == Operation::Factorial) {
        in.n = locale_.toInt(a, &ok);
        if (!ok)
            return {{}, {}, notAnIntegerError(a)};
    } else {
        in.a = locale_.toDouble(a, &ok);
        if (!ok || !std::isfinite(in.a))
            return {{}, {}, notANumberError(a)};
    }
    if (op == Operation::Power) {
        in.n = locale_.toInt(b, &ok);
        if (!ok)
            return {{}, {}, notAnIntegerError(b)};
    } else if (usesSecondOperand(op)) {
        in.b = locale_.toDouble(b, &ok);
        if (!ok || !std::isfinite(in.b))
            return {{}, {}, notANumberError(b)};
    }

    Value v;
    switch (op) {
    case Operation::Add:
        v = checked(in.a + in.b);
        break;
    case Operation::Subtract:
        v = checked(in.a - in.b);
        break;
    case Operation::Multiply:
        v = checked(in.a * in.b);
        break;
    case Operation::Divide:
        v = divide(in.a, in.b);
        break;
    case Operation::Percent:
        v = divide(in.a * 100.0, in.b);
        break;
    case Operation::PercentOf:
        v = checked(in.a * (in.b / 100.0));
        break;
    case Operation::SquareRoot:
        v = in.a < 0.0 ? failure(invalidOperationError()) : checked(std::sqrt(in.a));
        break;
    case Operation::Reciprocal:
        v = divide(1.0, in.a);
        break;
    case Operation::Square:
        v = checked(in.a * in.a);
        break;
    case Operation::Cube:
        v = checked(in.a * in.a * in.a);
        break;
    case Operation::Power:
        v = power(in.a, in.n);
        break;
    case Operation::PowerOfTwo:
        v = checked(std::exp(std::numbers::ln2 * in.a));
        break;
    case Operation::NaturalLog:
        v = naturalLog(in.a);
        break;
    case Operation::Factorial:
        v = factorial(in.n);
        break;
    }
    if (!v.error.isEmpty())
        return {{}, {}, v.error};

    const QString r = format(v.number);
    const QString line = historyLine(op, a, b, r);
    history_.append(line);
    return {r, line, {}};
}

QString Calculator::format(double value) const {
    // Adding zero turns -0 into 0: "-0" is no answer a user expects.
    return locale_.toString(value + 0.0, 'g', 15);
}

QString Calculator::piText() const {
    return format(std::numbers::pi);
}

QString Calculator::enterKey(const QString& text, QChar key) {
    return text == u"0" ? QString(key) : text + key;
}

QString Calculator::deleteLast(const QString& text) {
    return text.left(text.size() - 1);
}

void Calculator::addToMemory(const QString& entry) {
    memory_.append(entry);
}

void Calculator::removeFromMemory(qsizetype index) {
    if (index >= 0 && index < memory_.size())
        memory_.removeAt(index);
}

void Calculator::clearAll() {
    memory_.clear();
    history_.clear();
}

QString Calculator::notANumberError(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString Calculator::notAnIntegerError(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString Calculator::divisionByZeroError() {
    return QStringLiteral("Floating point division by zero");
}

QString Calculator::invalidOperationError() {
    return QStringLiteral("Invalid floating point operation");
}

QString Calculator::overflowError() {
    return QStringLiteral("Floating point overflow");
}
