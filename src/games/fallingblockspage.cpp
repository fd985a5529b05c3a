/*
 * Builds the falling-blocks tab around one FallingBlocks model. The board and preview read the
 * model; the touch buttons, keys, New, Pause and the speed slider change it through this page. A
 * single-shot timer drives the game: each tick runs one step and refreshes the labels and widgets,
 * and followGame rearms the timer with the model's current interval, so blink and speed timings
 * apply from the next step. The timer runs only while the model ticks and the page is shown, as
 * tracked by the show and hide events.
 */
#include "games/fallingblockspage.h"

#include "games/fallingblocksboard.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(40);
    return b;
}

} // namespace

FallingBlocksPage::FallingBlocksPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FallingBlocksPage"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer6"));
    // The timer is single-shot so each step's delay can differ, because followGame restarts it
    // after every tick. PreciseTimer keeps the short blink delays close to their millisecond
    // values.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &FallingBlocksPage::tick);

    board_ = new FallingBlocksBoard(game_, this);
    // Key and tap signals from the board go through the same guarded slots as the touch buttons.
    connect(board_, &FallingBlocksBoard::moveRequested, this, &FallingBlocksPage::move);
    connect(board_, &FallingBlocksBoard::rotateRequested, this, &FallingBlocksPage::rotate);
    connect(board_, &FallingBlocksBoard::pauseRequested, this, &FallingBlocksPage::togglePause);

    auto* left = new QVBoxLayout;
    left->addWidget(board_);
    // buildTouchPad reads board_->width(), so the board must exist first. Its fixed size is set in
    // its own constructor.
    left->addWidget(buildTouchPad());
    left->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addSpacing(12);
    row->addWidget(buildSide());
    // refresh uses the labels, pause button and preview that buildSide creates, so it has to run
    // last.
    refresh();
}

QWidget* FallingBlocksPage::buildSide() {
    auto* side = new QWidget(this);
    preview_ = new FallingBlocksPreview(game_, side);
    auto* newButton = button(side, "SpeedButton121", QStringLiteral("New"));
    connect(newButton, &QPushButton::clicked, this, &FallingBlocksPage::newGame);
    score_ = namedLabel(side, "ScoreValue", QStringLiteral("0"));
    bestScore_ = namedLabel(side, "BestScoreValue", QStringLiteral("0"));
    pauseButton_ = button(side, "SpeedButton122", QStringLiteral("Pause (P)"));
    pauseButton_->setCheckable(true);
    // The button only shows the state; pressing it asks the game, as P does.
    connect(pauseButton_, &QPushButton::clicked, this, &FallingBlocksPage::togglePause);
    speed_ = new QSlider(Qt::Horizontal, side);
    speed_->setObjectName(QStringLiteral("GameSpeed"));
    speed_->setAccessibleName(QStringLiteral("Game speed"));
    speed_->setRange(FallingBlocks::kSlowest, FallingBlocks::kFastest);
    speed_->setPageStep(1);
    speed_->setTickPosition(QSlider::TicksBelow);
    // The value is set before valueChanged is connected, so building the slider does not call
    // setSpeed.
    speed_->setValue(game_.speed());
    connect(speed_, &QSlider::valueChanged, this, &FallingBlocksPage::setSpeed);
    auto* rules = new QPlainTextEdit(side);
    rules->setObjectName(QStringLiteral("GameRules"));
    rules->setReadOnly(true);
    rules->setFocusPolicy(Qt::NoFocus);
    // The line scores listed match lineScore in the model: 1 × 100, 2 × 120, 3 × 150 and 4 × 180.
    rules->setPlainText(QStringLiteral("Rules:\n1 line = 100 points\n2 lines = 240 points\n3 lines = 450 "
                                       "points\n4 lines = 720 points\nPause = -100 points"));
    rules->setFixedSize(170, 120);

    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(namedLabel(side, "Label31", QStringLiteral("Next:")));
    column->addWidget(preview_);
    column->addWidget(newButton);
    column->addWidget(namedLabel(side, "Label30", QStringLiteral("Your score:")));
    column->addWidget(score_);
    column->addWidget(namedLabel(side, "Label32", QStringLiteral("Best score:")));
    column->addWidget(bestScore_);
    column->addWidget(pauseButton_);
    column->addWidget(namedLabel(side, "Label34", QStringLiteral("Game speed:")));
    column->addWidget(speed_);
    column->addWidget(rules);
    column->addStretch();
    // The keys stay with the board whatever is clicked here.
    for (QWidget* w : {static_cast<QWidget*>(newButton), static_cast<QWidget*>(pauseButton_),
                       static_cast<QWidget*>(speed_)})
        w->setFocusPolicy(Qt::NoFocus);
    return side;
}

QWidget* FallingBlocksPage::buildTouchPad() {
    auto* pad = new QWidget(this);
    pad->setObjectName(QStringLiteral("TouchPad"));
    pad->setFixedWidth(board_->width());
    auto* row = new QHBoxLayout(pad);
    row->setContentsMargins(0, 0, 0, 0);
    // Each touch key pairs an object name, a symbol caption, a hint used as both tooltip and
    // accessible name, and the action it runs.
    const struct {
        const char* name;
        QString caption;
        QString hint;
        std::function<void()> action;
    } keys[] = {
        {"MoveLeftButton", QStringLiteral("\u25C0"), QStringLiteral("Left"), [this] { move(-1, 0); }},
        {"RotateButton", QStringLiteral("\u21BB"), QStringLiteral("Rotate"), [this] { rotate(); }},
        {"MoveDownButton", QStringLiteral("\u25BC"), QStringLiteral("Down"), [this] { move(0, 1); }},
        {"MoveRightButton", QStringLiteral("\u25B6"), QStringLiteral("Right"), [this] { move(1, 0); }},
    };
    for (const auto& key : keys) {
        auto* b = button(pad, key.name, key.caption);
        b->setToolTip(key.hint);
        b->setAccessibleName(key.hint);
        b->setFocusPolicy(Qt::NoFocus);
        // With auto-repeat, a held button keeps emitting clicked, so holding an arrow keeps moving
        // the piece. NoFocus keeps the keys on the board.
        b->setAutoRepeat(true);
        b->setMinimumWidth(40);
        // Connecting with this as the context ties each lambda, which captures this, to the page's
        // lifetime.
        connect(b, &QPushButton::clicked, this, key.action);
        row->addWidget(b);
    }
    return pad;
}

// Takes a stored best score, for example one from settings, and shows it at once.
void FallingBlocksPage::setBestScore(qint32 score) {
    game_.setBestScore(score);
    refresh();
}

void FallingBlocksPage::newGame() {
    game_.newGame();
    // Focus returns to the board so the arrow keys work right after a button click.
    board_->setFocus(Qt::OtherFocusReason);
    refresh();
    // followGame starts the timer for the new game, but only if the page is on screen.
    followGame();
}

void FallingBlocksPage::togglePause() {
    // Entering pause can lower the score (see scoreAfterPause). refresh shows the new score and
    // the button state, and followGame then stops or restarts the timer.
    game_.togglePause();
    board_->setFocus(Qt::OtherFocusReason);
    refresh();
    followGame();
}

void FallingBlocksPage::setSpeed(int speed) {
    game_.setSpeed(speed);
    board_->setFocus(Qt::OtherFocusReason);
    // Only a running timer is restarted with the new interval, so changing speed on a paused or
    // hidden game does not start it.
    if (timer_->isActive())
        timer_->start(game_.interval());
}

void FallingBlocksPage::move(int dx, int dy) {
    // Nothing changes unless the game accepts moves. Only a successful move repaints, and since
    // the score cannot change here, only the board is updated.
    if (game_.acceptsMoves() && game_.move(dx, dy))
        board_->update();
}

void FallingBlocksPage::rotate() {
    if (game_.acceptsMoves() && game_.rotate())
        board_->update();
}

void FallingBlocksPage::tick() {
    // A step may drop the piece, settle it, clear rows or end the game. refresh shows the result,
    // and followGame then schedules the next tick or stops.
    game_.step();
    refresh();
    followGame();
    // Once a step leaves the game not running, the outcome is shown in a dialog.
    if (!game_.isRunning())
        announceEnd();
}

void FallingBlocksPage::followGame() {
    if (game_.isTicking() && onScreen_)
        timer_->start(game_.interval());
    else
        timer_->stop();
}

void FallingBlocksPage::refresh() {
    score_->setText(QString::number(game_.score()));
    bestScore_->setText(QString::number(game_.bestScore()));
    pauseButton_->setChecked(game_.isPaused());
    board_->update();
    preview_->update();
}

void FallingBlocksPage::announceEnd() {
    // Outcome::None shows no dialog.
    if (game_.outcome() == FallingBlocks::Outcome::NewRecord)
        Dialogs::information(this, QStringLiteral("Your new record is %1 points!").arg(game_.bestScore()));
    else if (game_.outcome() == FallingBlocks::Outcome::GameOver)
        Dialogs::information(this, QStringLiteral("Game over!"));
}

void FallingBlocksPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // onScreen_ is set before followGame, so a ticking game resumes when the tab comes back.
    onScreen_ = true;
    board_->setFocus(Qt::OtherFocusReason);
    followGame();
}

void FallingBlocksPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    onScreen_ = false;
    // The timer stops at once while the game state is kept, so showing the tab again continues
    // from the same step.
    timer_->stop();
}
