#include "../support/fake_workbench.h"
#include "games/gamespanel.h"
#include "games/tictactoepage.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The games panel on screen, with every message box recorded instead of shown.
struct Fixture {
    FakeWorkbench bench;
    GamesPanel panel{bench};
    QStringList boxes;

    Fixture() {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r.text);
            return Dialogs::Answer{true, {}};
        });
        panel.resize(900, 700);
        panel.show();
        QApplication::setActiveWindow(&panel);
    }
    ~Fixture() { Dialogs::setResponder({}); }

    template <typename T> T* child(const char* name) {
        auto* c = panel.findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
};

QString marks(const TicTacToe& game) {
    QString s;
    for (int i = 0; i < TicTacToe::kCellCount; ++i)
        s += game.cell(i) == TicTacToe::kX ? u'X' : game.cell(i) == TicTacToe::kO ? u'O' : u'.';
    return s;
}

} // namespace

class TestGamesPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticTacToeByClicksAndKeys();
};

void TestGamesPanel::ticTacToeByClicksAndKeys() {
    Fixture f;
    TicTacToePage* page = f.panel.ticTacToe();
    QCOMPARE(f.panel.tabs()->currentWidget(), page);
    QTest::mouseClick(f.child<QAbstractButton>("CellA1"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("X...O...."));
    QTest::mouseClick(f.child<QAbstractButton>("CellC3"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("XO..O...X"));

    // The arrow keys walk from the clicked cell; Space plays the cell with the focus.
    QWidget* c3 = f.child<QAbstractButton>("CellC3");
    QVERIFY(c3->hasFocus());
    QTest::keyClick(c3, Qt::Key_Left);
    QVERIFY(f.child<QAbstractButton>("CellC2")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(marks(page->game()), QStringLiteral("XO..O.OXX"));
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(f.child<QAbstractButton>("CellA3")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(marks(page->game()), QStringLiteral("XOX.OOOXX"));
    QVERIFY(f.boxes.isEmpty());

    QTest::mouseClick(f.child<QAbstractButton>("CellB1"), Qt::LeftButton);
    QCOMPARE(f.boxes, QStringList{"Draw!"});
    QCOMPARE(f.text("UserWins"), QStringLiteral("1"));
    QCOMPARE(f.text("ComputerWins"), QStringLiteral("1"));

    // A finished game waits for "Begin"; "AI" then opens in the centre.
    QTest::mouseClick(f.child<QPushButton>("AIButton"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), 1);
    QTest::mouseClick(f.child<QPushButton>("SpeedButton71"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("........."));
    QTest::mouseClick(f.child<QPushButton>("AIButton"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("....O...."));
}

QTEST_MAIN(TestGamesPanel)
#include "test_games_panel.moc"
