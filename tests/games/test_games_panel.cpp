/*
 * Drives the games panel as a user would, with clicks, keys and a drag on the shown widgets, and
 * checks the game models, labels, timers and message boxes that result. Fixture builds the panel
 * on a fake workbench, shows it and turns every dialog into a recorded text, so tests compare what
 * would have been said. Controls and timers are found by object name, so a test can see when a
 * game ticks and when it stops.
 */
#include "../support/fake_workbench.h"
#include "core/mainsettings.h"
#include "games/fallingblocksboard.h"
#include "games/fallingblockspage.h"
#include "games/gamespanel.h"
#include "games/reactionfield.h"
#include "games/reactiontestpage.h"
#include "games/tictactoepage.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The games panel on screen, with every message box recorded instead of shown.
struct Fixture {
    FakeWorkbench bench;
    GamesPanel panel{bench};
    QStringList boxes;

    Fixture() {
        // Each dialog is accepted at once and its text kept. The lambda captures this, so the
        // destructor clears the responder before the fixture goes away.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r.text);
            return Dialogs::Answer{true, {}};
        });
        panel.resize(900, 700);
        panel.show();
        QApplication::setActiveWindow(&panel);
        // The controls built on the first showing appear once the events have run.
        if (!QTest::qWaitForWindowExposed(&panel))
            qFatal("the games panel did not show");
    }
    ~Fixture() { Dialogs::setResponder({}); }

    // A missing child ends the whole run with qFatal instead of dereferencing null.
    template <typename T> T* child(const char* name) {
        auto* c = panel.findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Chooses a tab the way a user does, on the tab bar.
    void chooseTab(int index) {
        QTabBar* bar = panel.tabs()->tabBar();
        // Clicks the centre of the tab's rectangle; the QCOMPARE below returns only from this
        // helper.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(panel.tabs()->currentIndex(), index);
    }
};

// Tab indices; tic-tac-toe is the tab shown first.
constexpr int kFallingBlocksTab = 1;
constexpr int kReactionTab = 2;

// Cell i becomes character i: X, O or '.' for anything else.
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
    void fallingBlocksByKeysAndTaps();
    void fallingBlocksPlayedToTheEndKeepsTheBestScore();
    void reactionTestByDragAndKeys();
    void timersRunOnlyWhileTheirTabShows();
};

void TestGamesPanel::ticTacToeByClicksAndKeys() {
    Fixture f;
    TicTacToePage* page = f.panel.ticTacToe();
    QCOMPARE(f.panel.tabs()->currentWidget(), page);
    // A1 is cell 0, and the computer answers in the centre, cell 4. C3 is cell 8, and the answer
    // lands on cell 1. The letter picks the row and the digit the column, so C2 is cell 7 and A3
    // is cell 2.
    QTest::mouseClick(f.child<QAbstractButton>("CellA1"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("X...O...."));
    QTest::mouseClick(f.child<QAbstractButton>("CellC3"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("XO..O...X"));

    // The arrow keys walk from the clicked cell; Space plays the cell with the focus.
    QWidget* c3 = f.child<QAbstractButton>("CellC3");
    QVERIFY(c3->hasFocus());
    QTest::keyClick(c3, Qt::Key_Left);
    QVERIFY(f.child<QAbstractButton>("CellC2")->hasFocus());
    // Space plays C2, cell 7, and the computer takes cell 6. Up, Up, Right then walks C2, B2, A2,
    // A3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(marks(page->game()), QStringLiteral("XO..O.OXX"));
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(f.child<QAbstractButton>("CellA3")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(marks(page->game()), QStringLiteral("XOX.OOOXX"));
    QVERIFY(f.boxes.isEmpty());

    // B1, cell 3, fills the last empty cell: one box reports a draw, and both win labels then read
    // 1.
    QTest::mouseClick(f.child<QAbstractButton>("CellB1"), Qt::LeftButton);
    QCOMPARE(f.boxes, QStringList{"Draw!"});
    QCOMPARE(f.text("UserWins"), QStringLiteral("1"));
    QCOMPARE(f.text("ComputerWins"), QStringLiteral("1"));

    // A finished game waits for "Begin"; "AI" then opens in the centre.
    QTest::mouseClick(f.child<QPushButton>("AIButton"), Qt::LeftButton);
    // AI on a finished game raises no new box.
    QCOMPARE(f.boxes.size(), 1);
    QTest::mouseClick(f.child<QPushButton>("SpeedButton71"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("........."));
    QTest::mouseClick(f.child<QPushButton>("AIButton"), Qt::LeftButton);
    QCOMPARE(marks(page->game()), QStringLiteral("....O...."));
}

void TestGamesPanel::fallingBlocksByKeysAndTaps() {
    Fixture f;
    f.chooseTab(kFallingBlocksTab);
    FallingBlocksPage* page = f.panel.fallingBlocks();
    const FallingBlocks& game = page->game();
    // Timer6 drives the pieces. It idles until SpeedButton121 is clicked, then runs at 350, the
    // slowest speed's interval.
    auto* timer = page->findChild<QTimer*>("Timer6");
    QVERIFY(!timer->isActive());
    f.click("SpeedButton121");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 350);
    FallingBlocksBoard* board = page->board();
    QVERIFY(board->hasFocus());
    // The new piece spawns at box column 4, whatever its type.
    QCOMPARE(game.pieceColumn(), 4);
    // The piece may fall a row meanwhile: its column and cells are what the keys change.
    QTest::keyClick(board, Qt::Key_Left);
    QCOMPARE(game.pieceColumn(), 3);
    QTest::keyClick(board, Qt::Key_Right);
    QTest::keyClick(board, Qt::Key_Right);
    QCOMPARE(game.pieceColumn(), 5);
    QTest::keyClick(board, Qt::Key_Up);
    QCOMPARE(game.pieceCells(), FallingBlocks::mask(game.pieceType(), 1));
    const int row = game.pieceRow();
    QTest::keyClick(board, Qt::Key_Down);
    QVERIFY(game.pieceRow() > row);

    // Taps: beside the piece moves it, on it rotates it.
    QTest::mouseClick(board, Qt::LeftButton, {}, FallingBlocksBoard::cellCentre(1, game.pieceRow() + 1));
    QCOMPARE(game.pieceColumn(), 4);
    QTest::mouseClick(board, Qt::LeftButton, {}, FallingBlocksBoard::cellCentre(10, game.pieceRow() + 1));
    QCOMPARE(game.pieceColumn(), 5);
    QTest::mouseClick(f.child<QPushButton>("MoveLeftButton"), Qt::LeftButton);
    QCOMPARE(game.pieceColumn(), 4);

    // P pauses and resumes; the pause button shows it and the arrows wait.
    QTest::keyClick(board, Qt::Key_P);
    QVERIFY(game.isPaused());
    QVERIFY(!timer->isActive());
    // SpeedButton122 shows the pause as checked. Clicking it resumes the game and returns focus to
    // the board.
    QVERIFY(f.child<QPushButton>("SpeedButton122")->isChecked());
    QTest::keyClick(board, Qt::Key_Left);
    QCOMPARE(game.pieceColumn(), 4);
    f.click("SpeedButton122");
    QVERIFY(!game.isPaused());
    QVERIFY(timer->isActive());
    QVERIFY(board->hasFocus());

    // Speed 5 gives an interval of 50, and moving the slider leaves the focus on the board.
    f.child<QSlider>("GameSpeed")->setValue(5);
    QCOMPARE(timer->interval(), 50);
    QVERIFY(board->hasFocus());
}

void TestGamesPanel::fallingBlocksPlayedToTheEndKeepsTheBestScore() {
    Fixture f;
    MainSettings settings;
    settings.bestScore = 1234;
    // The best score comes in through applySettings and must show on the label.
    f.panel.applySettings(settings);
    f.chooseTab(kFallingBlocksTab);
    QCOMPARE(f.text("BestScoreValue"), QStringLiteral("1234"));
    f.child<QSlider>("GameSpeed")->setValue(5);
    f.click("SpeedButton121");
    // Untouched, the pieces pile up in the middle until one cannot leave the top.
    QTRY_VERIFY_WITH_TIMEOUT(!f.boxes.isEmpty(), 60000);
    QCOMPARE(f.boxes, QStringList{"Game over!"});
    QVERIFY(!f.panel.fallingBlocks()->findChild<QTimer*>("Timer6")->isActive());
    // Zeroed first, so the compare shows that storeSettings writes the kept best score back.
    settings.bestScore = 0;
    f.panel.storeSettings(settings);
    QCOMPARE(settings.bestScore, 1234);
}

void TestGamesPanel::reactionTestByDragAndKeys() {
    Fixture f;
    f.chooseTab(kReactionTab);
    ReactionTestPage* page = f.panel.reactionTest();
    const ReactionTest& game = page->game();
    ReactionField* field = page->field();
    auto* timer = page->findChild<QTimer*>("Timer8");
    QCOMPARE(game.player().topLeft(), QPoint(150, 360));

    // The arrow keys move the square; a right click on it starts the game.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(game.player().topLeft(), QPoint(150 - ReactionField::kKeyStep, 360 - ReactionField::kKeyStep));
    // A right click at the square's centre starts the game. At the starting difficulty speedSum
    // lies in 24..48, against 8..32 after Easy.
    QTest::mouseClick(field, Qt::RightButton, {}, game.player().center());
    QVERIFY(game.isRunning());
    QVERIFY(timer->isActive());
    QVERIFY(game.speedSum() >= 24 && game.speedSum() <= 48);
    QCOMPARE(f.text("ReactionDifficulty"), game.difficultyText());
    // QTRY_VERIFY keeps processing events until a tick raises the score.
    QTRY_VERIFY(game.score() > 0);

    // Dragged onto the top edge: the next tick ends the game.
    const QPoint grip = game.player().center();
    // From a top of 360 - kKeyStep, a 400-pixel drag up would pass the edge; the square stops at
    // top 0.
    QTest::mousePress(field, Qt::LeftButton, {}, grip);
    QTest::mouseMove(field, grip - QPoint(0, 200));
    QTest::mouseMove(field, grip - QPoint(0, 400));
    QTest::mouseRelease(field, Qt::LeftButton, {}, grip - QPoint(0, 400));
    QCOMPARE(game.player().top(), 0);
    QTRY_COMPARE(f.boxes.size(), 1);
    QVERIFY(f.boxes[0].startsWith("Game over. Your Score is "));
    // The box names the final score, and the score label then reads 0.
    QCOMPARE(f.boxes[0], QStringLiteral("Game over. Your Score is %1.").arg(game.finalScore()));
    QVERIFY(!timer->isActive());
    QCOMPARE(f.text("ReactionScore"), QStringLiteral("0"));

    // "Reset" and "Easy", then Enter starts the next game.
    f.click("ResetButton");
    QCOMPARE(game.player().topLeft(), QPoint(150, 360));
    QTest::mouseClick(f.child<QAbstractButton>("EasyButton"), Qt::LeftButton);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(game.isRunning());
    QVERIFY(game.speedSum() >= 8 && game.speedSum() <= 32);
}

void TestGamesPanel::timersRunOnlyWhileTheirTabShows() {
    Fixture f;
    f.chooseTab(kReactionTab);
    f.click("SpeedButton153");
    auto* reactionTimer = f.panel.findChild<QTimer*>("Timer8");
    QVERIFY(reactionTimer->isActive());
    f.chooseTab(kFallingBlocksTab);
    QVERIFY(!reactionTimer->isActive());
    f.click("SpeedButton121");
    auto* blocksTimer = f.panel.findChild<QTimer*>("Timer6");
    QVERIFY(blocksTimer->isActive());

    // Another panel chosen: nothing runs; back again, the game on the showing tab goes on.
    f.panel.hide();
    QVERIFY(!blocksTimer->isActive());
    QVERIFY(!reactionTimer->isActive());
    const int row = f.panel.fallingBlocks()->game().pieceRow();
    QTest::qWait(400);
    QCOMPARE(f.panel.fallingBlocks()->game().pieceRow(), row);
    // Showing the panel again restarts only the timer of the tab on show.
    f.panel.show();
    QVERIFY(blocksTimer->isActive());
    QVERIFY(!reactionTimer->isActive());
    f.chooseTab(kReactionTab);
    QVERIFY(!blocksTimer->isActive());
    QVERIFY(reactionTimer->isActive());
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestGamesPanel)
#include "test_games_panel.moc"
