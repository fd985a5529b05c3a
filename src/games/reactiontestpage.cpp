/*
 * Builds the reaction test tab around a ReactionTest it owns. On the left, the field paints and
 * moves the model's square; the side column picks the difficulty and holds Start, Reset and the
 * two value labels. start() reads the checked difficulty and starts the model and the timer. Each
 * timeout calls tick(), which steps the model and refreshes labels and field; on the ending tick
 * it stops the timer and reports the final score. followGame() and the show and hide events keep
 * the timer off while the tab is hidden, without touching the model's running state.
 */
#include "games/reactiontestpage.h"

#include "games/reactionfield.h"
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

ReactionTestPage::ReactionTestPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReactionTestPage"));
    // Qt::PreciseTimer asks for millisecond accuracy, which matters at a 16 ms interval.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer8"));
    timer_->setInterval(kTickMs);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ReactionTestPage::tick);

    // game_ is declared before field_, so it is constructed first; the field keeps a reference to
    // it for the page's lifetime.
    field_ = new ReactionField(game_, this);
    connect(field_, &ReactionField::startRequested, this, &ReactionTestPage::start);
    auto* row = new QHBoxLayout(this);
    row->addWidget(field_, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(buildSide());
    // Fills the labels before the first show.
    refresh();
}

QWidget* ReactionTestPage::buildSide() {
    auto* side = new QWidget(this);
    auto* note = new QLabel(QStringLiteral("Right-click the \nblack square to \nstart the game."), side);
    note->setObjectName(QStringLiteral("ReactionNote"));

    difficulty_ = new QButtonGroup(side);
    auto* choices = new QVBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        ReactionTest::Difficulty difficulty;
    } levels[] = {
        {"EasyButton", "Easy", ReactionTest::Difficulty::Easy},
        {"NormalButton", "Normal", ReactionTest::Difficulty::Normal},
        {"HardButton", "Hard", ReactionTest::Difficulty::Hard},
        {"JetPilotsButton", "Jet pilots", ReactionTest::Difficulty::JetPilots},
    };
    for (const auto& level : levels) {
        auto* radio = new QRadioButton(QLatin1String(level.caption), side);
        radio->setObjectName(QLatin1String(level.name));
        radio->setMinimumHeight(32);
        // The button id is the Difficulty value, so start() can cast checkedId() straight back.
        difficulty_->addButton(radio, int(level.difficulty));
        choices->addWidget(radio);
    }
    // With Normal checked from the start, the exclusive group always has a checked button, and
    // checkedId() is never −1.
    difficulty_->button(int(ReactionTest::Difficulty::Normal))->setChecked(true);

    // A finger cannot right-click: "Start" does the same.
    auto* startButton = new QPushButton(QStringLiteral("Start"), side);
    startButton->setObjectName(QStringLiteral("SpeedButton153"));
    auto* resetButton = new QPushButton(QStringLiteral("Reset"), side);
    resetButton->setObjectName(QStringLiteral("ResetButton"));
    for (QPushButton* b : {startButton, resetButton}) {
        b->setMinimumHeight(40);
        // NoFocus keeps the keyboard focus on the field when these buttons are clicked, so the
        // arrow keys keep moving the square.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(startButton, &QPushButton::clicked, this, &ReactionTestPage::start);
    connect(resetButton, &QPushButton::clicked, this, &ReactionTestPage::reset);

    score_ = namedLabel(side, "ReactionScore", QString());
    speedSum_ = namedLabel(side, "ReactionDifficulty", QString());
    auto* values = new QGridLayout;
    values->addWidget(namedLabel(side, "Label40", QStringLiteral("Score:")), 0, 0);
    values->addWidget(score_, 0, 1);
    values->addWidget(namedLabel(side, "Label42", QStringLiteral("Difficulty:")), 1, 0);
    values->addWidget(speedSum_, 1, 1);
    values->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(note);
    column->addSpacing(8);
    column->addLayout(choices);
    column->addSpacing(8);
    column->addWidget(startButton);
    column->addWidget(resetButton);
    column->addSpacing(8);
    column->addLayout(values);
    column->addStretch();
    return side;
}

void ReactionTestPage::start() {
    // Starting again during a game draws new speeds and keeps the score reached so far.
    game_.start(static_cast<ReactionTest::Difficulty>(difficulty_->checkedId()));
    // Focus returns to the field, so the arrow keys act at once.
    field_->setFocus(Qt::OtherFocusReason);
    refresh();
    followGame();
}

void ReactionTestPage::reset() {
    // Only the pieces move back; a running game and its timer go on from the starting places.
    game_.reset();
    field_->update();
}

void ReactionTestPage::tick() {
    const bool ended = game_.step();
    // Refreshed before the dialog, so on the ending tick the labels already show the cleared score
    // and "0/0" while the message carries finalScore().
    refresh();
    if (!ended)
        return;
    // The model has already stopped itself; stopping the timer ends the ticks before the message
    // is shown.
    timer_->stop();
    Dialogs::information(this, QStringLiteral("Game over. Your Score is %1.").arg(game_.finalScore()));
}

void ReactionTestPage::followGame() {
    // Runs the timer only for a running game on a visible tab; called after start() and on each
    // show.
    if (game_.isRunning() && onScreen_)
        timer_->start();
    else
        timer_->stop();
}

void ReactionTestPage::refresh() {
    score_->setText(QString::number(game_.score()));
    speedSum_->setText(game_.difficultyText());
    field_->update();
}

void ReactionTestPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    onScreen_ = true;
    followGame();
}

void ReactionTestPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    onScreen_ = false;
    // The model stays running, so the next show resumes the game where it stopped.
    timer_->stop();
}
