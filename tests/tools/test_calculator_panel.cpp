#include "../support/fake_workbench.h"
#include "tools/calculatorpanel.h"
#include "tools/draggablebox.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A calculator on screen and active, with every error box recorded instead of shown.
struct Fixture {
    FakeWorkbench bench;
    CalculatorPanel panel{bench};
    QStringList errors;

    Fixture() {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            errors.append(r.text);
            return Dialogs::Answer{true, {}};
        });
        panel.resize(900, 600);
        panel.show();
        panel.activateWindow();
        panel.chosen();
    }
    ~Fixture() { Dialogs::setResponder({}); }

    void click(const char* name) {
        auto* b = panel.findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void focus(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    QListWidget* memory() const { return panel.findChild<QListWidget*>(QStringLiteral("ListBox6")); }
    QString history() const {
        return panel.findChild<QPlainTextEdit*>(QStringLiteral("Memo9"))->toPlainText();
    }
};

} // namespace

class TestCalculatorPanel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void calculatesWithKeysButtonsAndMemory();
    void keypadBoxIsPlacedAndDragged();
};

void TestCalculatorPanel::calculatesWithKeysButtonsAndMemory() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.panel));
    QLineEdit* a = f.panel.firstOperand();
    QLineEdit* b = f.panel.secondOperand();
    QLineEdit* r = f.panel.result();

    // Keypad keys type into the focused box and leave the focus there.
    f.focus(f.panel.findChild<QPlainTextEdit*>(QStringLiteral("Memo9"))->viewport());
    f.click("Key1");
    QCOMPARE(a->text(), QStringLiteral("0")); // no operand box has the focus
    QCOMPARE(b->text(), QStringLiteral("0"));
    f.focus(a);
    f.click("Key7");
    f.click("Key5");
    QCOMPARE(a->text(), QStringLiteral("75"));
    QVERIFY(a->hasFocus());

    // The keyboard: a digit replaces the "0", "+" runs the addition.
    f.focus(b);
    QTest::keyClick(b, Qt::Key_3);
    QCOMPARE(b->text(), QStringLiteral("3"));
    QTest::keyClick(b, '+');
    QCOMPARE(r->text(), QStringLiteral("78"));
    QCOMPARE(b->text(), QStringLiteral("3"));
    f.click("KeyMultiply");
    QCOMPARE(r->text(), QStringLiteral("225"));
    QCOMPARE(f.history(), QStringLiteral("75 + 3 = 78\n75 x 3 = 225"));

    // Result to memory, memory back into the first operand, Delete removes the entry.
    f.click("SpeedButton139");
    QCOMPARE(f.memory()->count(), 1);
    f.click("SpeedButton137");
    QCOMPARE(a->text(), QStringLiteral("75")); // no entry selected
    QListWidget* memory = f.memory();
    QTest::mouseClick(memory->viewport(), Qt::LeftButton, {},
                      memory->visualItemRect(memory->item(0)).center());
    f.click("SpeedButton137");
    QCOMPARE(a->text(), QStringLiteral("225"));
    QTest::keyClick(memory, Qt::Key_Delete);
    QCOMPARE(memory->count(), 0);
    QVERIFY(f.panel.calculator().memory().isEmpty());

    // A failure shows its error, keeps the history and leaves no answer to put into memory.
    f.focus(b);
    QTest::keyClick(b, Qt::Key_End);
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClick(b, Qt::Key_0);
    QCOMPARE(b->text(), QStringLiteral("0"));
    f.click("KeyDivide");
    QCOMPARE(f.errors, QStringList{QStringLiteral("Floating point division by zero")});
    QCOMPARE(r->text(), QString());
    f.click("SpeedButton139");
    QCOMPARE(memory->count(), 0);
    QCOMPARE(f.history().count(u'\n'), 1);

    // A typed minus in a fresh box is a sign; one after a digit subtracts.
    QTest::keyClick(b, '-');
    QTest::keyClick(b, Qt::Key_5);
    QCOMPARE(b->text(), QStringLiteral("-5"));
    QTest::keyClick(b, '-');
    QCOMPARE(r->text(), QStringLiteral("230"));
    f.click("KeyPi");
    QCOMPARE(a->text(), QStringLiteral("3.14159265358979"));
    f.click("SpeedButton84");
    QCOMPARE(b->text(), QStringLiteral("-"));

    // "C" keeps the history, "Clear All" empties it with the memory.
    f.click("SpeedButton139");
    f.click("SpeedButton86");
    QCOMPARE(a->text(), QStringLiteral("0"));
    QCOMPARE(b->text(), QStringLiteral("0"));
    QCOMPARE(r->text(), QStringLiteral("230"));
    QCOMPARE(f.history().count(u'\n'), 2);
    f.click("SpeedButton161");
    QCOMPARE(r->text(), QStringLiteral("0"));
    QCOMPARE(f.history(), QString());
    QCOMPARE(memory->count(), 0);
}

void TestCalculatorPanel::keypadBoxIsPlacedAndDragged() {
    Fixture f;
    DraggableBox* body = f.panel.body();
    QVERIFY(body->isVisible());
    QVERIFY(f.panel.memoryBox()->isVisible());
    QCOMPARE(body->pos(), QPoint(900 / 2 - (381 + 100) / 2, 600 / 2 - 494 / 2));
    QCOMPARE(f.panel.memoryBox()->pos(), body->pos() + QPoint(381 + 3, 0));

    // Pressing a key does not drag.
    auto* key = f.panel.findChild<QAbstractButton*>(QStringLiteral("Key5"));
    QTest::mousePress(key, Qt::LeftButton);
    QTest::mouseMove(key, QPoint(40, 40));
    QTest::mouseRelease(key, Qt::LeftButton);
    QCOMPARE(body->pos(), QPoint(210, 53));

    // The free corner beside "0" and "," drags the box; the memory box stays.
    QWidget* pad = f.panel.findChild<QWidget*>(QStringLiteral("Panel26"));
    const QPoint grip = pad->mapTo(body, pad->rect().bottomRight() - QPoint(20, 10));
    QTest::mousePress(body, Qt::LeftButton, {}, grip);
    QVERIFY(body->isDragging());
    QCOMPARE(body->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(body, grip + QPoint(30, -20));
    QTest::mouseRelease(body, Qt::LeftButton, {}, grip);
    QCOMPARE(body->pos(), QPoint(240, 33));
    QVERIFY(!body->isDragging());
    QCOMPARE(body->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.panel.memoryBox()->pos(), QPoint(210 + 384, 53));

    // Showing the panel again puts it back.
    f.panel.chosen();
    QCOMPARE(body->pos(), QPoint(210, 53));
}

QTEST_MAIN(TestCalculatorPanel)
#include "test_calculator_panel.moc"
