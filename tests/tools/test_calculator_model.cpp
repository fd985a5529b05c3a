/*
 * Tests the calculator model on its own, with no window. Each operation is run through `apply`
 * from typed operand texts under an English or a German locale, and the result, the history line
 * and any error text are checked. Data rows feed `operations` and `failures`. The last tests cover
 * the pi text, the entry-key helpers and the memory and history lists that one `Calculator` keeps
 * across calls.
 */
#include "tools/model/calculator.h"

#include <QTest>

using Operation = Calculator::Operation;
// Registers `Operation` with Qt's meta-type system, which `QTest::addColumn<Operation>` and
// `QFETCH` need in order to carry it in data rows.
Q_DECLARE_METATYPE(Operation)

namespace {
// The English locale uses a decimal point and the German one a decimal comma, so the same
// arithmetic yields "3.75" in one and "3,75" in the other.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
} // namespace

class TestCalculatorModel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data();
    void operations();
    void failures_data();
    void failures();
    void piAndEntryKeys();
    void memoryAndHistory();
};

void TestCalculatorModel::operations_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("history");
    // Adds one successful case; rows that give no locale run under `kEnglish`.
    const auto row = [](const char* name, Operation op, const char* a, const char* b, const char* r,
                        const char* line, const QLocale& locale = kEnglish) {
        QTest::newRow(name) << locale << op << QString::fromUtf8(a) << QString::fromUtf8(b)
                            << QString::fromUtf8(r) << QString::fromUtf8(line);
    };
    row("add", Operation::Add, "2", "3", "5", "2 + 3 = 5");
    row("subtract", Operation::Subtract, "2", "3", "-1", "2 - 3 = -1");
    row("multiply", Operation::Multiply, "1.5", "4", "6", "1.5 x 4 = 6");
    // 1/3 shows 15 significant digits, with no further rounding digits.
    row("divide to 15 digits", Operation::Divide, "1", "3", "0.333333333333333", "1 / 3 = 0.333333333333333");
    row("percent", Operation::Percent, "5", "20", "25", "5 is 25% of 20");
    row("percent of", Operation::PercentOf, "10", "50", "5", "10% of 50 = 5");
    // Square root reads only the first operand, so a second text that is not a number raises no
    // error here.
    row("square root ignores b", Operation::SquareRoot, "16", "junk", "4", "SquareRoot(16) = 4");
    // An empty second operand is accepted because reciprocal does not read it.
    row("reciprocal", Operation::Reciprocal, "4", "", "0.25", "1 / 4 = 0.25");
    row("square", Operation::Square, "-3", "0", "9", "-3^2 = 9");
    row("cube", Operation::Cube, "2", "0", "8", "2^3 = 8");
    row("power", Operation::Power, "2", "10", "1024", "2^10 = 1024");
    row("power of 1", Operation::Power, "2", "1", "2", "2^1 = 2");
    row("power of 0 is 1", Operation::Power, "2", "0", "1", "2^0 = 1");
    row("negative power", Operation::Power, "2", "-2", "0.25", "2^-2 = 0.25");
    row("long power", Operation::Power, "1.0001", "100000", "22015.456048528",
        "1.0001^100000 = 22015.456048528");
    row("two to the x", Operation::PowerOfTwo, "3", "0", "8", "2^3 = 8");
    row("natural log", Operation::NaturalLog, "1", "0", "0", "ln(1) = 0");
    row("factorial", Operation::Factorial, "5", "0", "120", "5! = 120");
    row("factorial of 0", Operation::Factorial, "0", "0", "1", "0! = 1");
    // 170! still fits in a double, which is why the next factorial up, 171, is an overflow in
    // `failures_data`. Large results use an upper-case "E+" exponent form.
    row("factorial of 170", Operation::Factorial, "170", "0", "7.25741561530799E+306",
        "170! = 7.25741561530799E+306");
    row("large in exponent form", Operation::Multiply, "1e20", "10", "1E+21", "1e20 x 10 = 1E+21");
    // 0 × -5 is negative zero as a double; the result text must still read "0", not "-0".
    row("no negative zero", Operation::Multiply, "0", "-5", "0", "0 x -5 = 0");
    // The result is normalised to "5.5", while the history line repeats the operands exactly as
    // typed, leading space and trailing zero included.
    row("typed texts kept in the line", Operation::Add, " 2", "3.50", "5.5", " 2 + 3.50 = 5.5");
    row("comma locale", Operation::Add, "1,5", "2,25", "3,75", "1,5 + 2,25 = 3,75", kGerman);
    row("comma locale divides", Operation::Divide, "1", "3", "0,333333333333333", "1 / 3 = 0,333333333333333",
        kGerman);
}

// A fresh calculator per row, so after one successful `apply` the history must hold exactly that
// row's line.
void TestCalculatorModel::operations() {
    QFETCH(QLocale, locale);
    QFETCH(Operation, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    Calculator calculator(locale);
    const Calculator::Outcome outcome = calculator.apply(op, a, b);
    QCOMPARE(outcome.error, QString());
    QTEST(outcome.result, "result");
    QTEST(outcome.history, "history");
    QCOMPARE(calculator.history(), QStringList{outcome.history});
}

void TestCalculatorModel::failures_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("error");
    // Error texts come from the model's own accessors, so these rows do not depend on their
    // wording. Parse errors, by contrast, are spelled out in full below.
    const QString divisionByZero = Calculator::divisionByZeroError();
    const QString invalid = Calculator::invalidOperationError();
    const QString overflow = Calculator::overflowError();
    const auto row = [](const char* name, Operation op, const char* a, const char* b, const QString& error,
                        const QLocale& locale = kEnglish) {
        QTest::newRow(name) << locale << op << QString::fromUtf8(a) << QString::fromUtf8(b) << error;
    };
    // Each of these rows expects an empty result and an unchanged history, as checked in
    // `failures`.
    row("first not a number", Operation::Add, "abc", "1", "'abc' is not a valid floating point value");
    row("empty first", Operation::Add, "", "1", "'' is not a valid floating point value");
    row("second not a number", Operation::Add, "1", "x", "'x' is not a valid floating point value");
    // A comma is not a decimal separator under the English locale, so "1,5" fails to parse rather
    // than being read as 15 or 1.5.
    row("comma under a point locale", Operation::Add, "1,5", "1",
        "'1,5' is not a valid floating point value");
    row("point under a comma locale", Operation::Add, "1.5", "1", "'1.5' is not a valid floating point value",
        kGerman);
    // 1e999 lies outside the range of a double and is reported as an invalid number, not as an
    // overflow.
    row("beyond the number format", Operation::Add, "1e999", "1",
        "'1e999' is not a valid floating point value");
    // When both operands are bad, only the first one's error is reported.
    row("first checked before second", Operation::Multiply, "a", "b",
        "'a' is not a valid floating point value");
    // The exponent of `Power` and the argument of `Factorial` must parse as integers, which gives
    // a different message from the floating-point one.
    row("power of a non-integer", Operation::Power, "2", "2.5", "'2.5' is not a valid integer value");
    row("factorial of a non-integer", Operation::Factorial, "5.5", "0", "'5.5' is not a valid integer value");
    row("divide by zero", Operation::Divide, "1", "0", divisionByZero);
    // 0/0 is reported as an invalid operation, unlike 1/0, which is a division by zero.
    row("zero by zero", Operation::Divide, "0", "0", invalid);
    row("percent of zero", Operation::Percent, "5", "0", divisionByZero);
    row("reciprocal of zero", Operation::Reciprocal, "0", "0", divisionByZero);
    // ln(0) reports division by zero, while ln of a negative number is an invalid operation.
    row("log of zero", Operation::NaturalLog, "0", "0", divisionByZero);
    row("log of a negative", Operation::NaturalLog, "-1", "0", invalid);
    row("root of a negative", Operation::SquareRoot, "-4", "0", invalid);
    row("factorial above 170", Operation::Factorial, "171", "0", overflow);
    row("factorial of a negative", Operation::Factorial, "-3", "0", invalid);
    // An argument of two billion must give the overflow error rather than multiplying term by term
    // up to that count.
    row("huge factorial stops early", Operation::Factorial, "2000000000", "0", overflow);
    row("square too large", Operation::Square, "1e200", "0", overflow);
    row("power too large", Operation::Power, "10", "400", overflow);
    row("zero to a negative power", Operation::Power, "0", "-1", divisionByZero);
    row("two to the x too large", Operation::PowerOfTwo, "2000", "0", overflow);
    row("product too large", Operation::Multiply, "1e200", "1e200", overflow);
}

// One good addition is run first, so the final check proves that a failed `apply` neither adds a
// history line nor removes the earlier one.
void TestCalculatorModel::failures() {
    QFETCH(QLocale, locale);
    QFETCH(Operation, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    Calculator calculator(locale);
    calculator.apply(Operation::Add, QStringLiteral("1"), QStringLiteral("1"));
    const Calculator::Outcome outcome = calculator.apply(op, a, b);
    QTEST(outcome.error, "error");
    QVERIFY(outcome.result.isEmpty());
    QCOMPARE(calculator.history(), QStringList{QStringLiteral("1 + 1 = 2")});
}

// Pi is given to 15 significant digits in the locale's decimal separator. `enterKey` replaces a
// lone "0" with the key, even a separator, and appends otherwise, as with "0.0". `deleteLast` on
// an empty text gives an empty text.
void TestCalculatorModel::piAndEntryKeys() {
    QCOMPARE(Calculator(kEnglish).piText(), QStringLiteral("3.14159265358979"));
    QCOMPARE(Calculator(kGerman).piText(), QStringLiteral("3,14159265358979"));

    QCOMPARE(Calculator::enterKey(QStringLiteral("0"), u'7'), QStringLiteral("7"));
    QCOMPARE(Calculator::enterKey(QStringLiteral("7"), u'5'), QStringLiteral("75"));
    QCOMPARE(Calculator::enterKey(QStringLiteral("0"), u','), QStringLiteral(","));
    QCOMPARE(Calculator::enterKey(QStringLiteral("0.0"), u'1'), QStringLiteral("0.01"));
    QCOMPARE(Calculator::deleteLast(QStringLiteral("75")), QStringLiteral("7"));
    QCOMPARE(Calculator::deleteLast(QString()), QString());
}

// History and memory are separate lists on one calculator. Memory indices start at zero, so index
// 1 removes "9", and index 7, out of range, leaves the list as it was.
void TestCalculatorModel::memoryAndHistory() {
    Calculator calculator(kEnglish);
    calculator.apply(Operation::Add, QStringLiteral("1"), QStringLiteral("2"));
    // A null second operand is fine for `Square`, which reads only the first.
    calculator.apply(Operation::Square, QStringLiteral("3"), QString());
    QCOMPARE(calculator.history(), (QStringList{QStringLiteral("1 + 2 = 3"), QStringLiteral("3^2 = 9")}));
    calculator.addToMemory(QStringLiteral("3"));
    calculator.addToMemory(QStringLiteral("9"));
    calculator.addToMemory(QStringLiteral("27"));
    calculator.removeFromMemory(1);
    calculator.removeFromMemory(7);
    QCOMPARE(calculator.memory(), (QStringList{QStringLiteral("3"), QStringLiteral("27")}));
    calculator.clearAll();
    QVERIFY(calculator.memory().isEmpty());
    QVERIFY(calculator.history().isEmpty());
}

// The model needs no GUI application object, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestCalculatorModel)
#include "test_calculator_model.moc"
