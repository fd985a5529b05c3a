/*
 * Builds the now-playing panel and keeps it in step with the MediaPlayer. Read-only tag fields sit
 * on the left, the time, level meters, bitrate and a help button in the middle, the played
 * counters below, and the album art with its size buttons on the right. The player's started,
 * artChanged and playedChanged signals redraw the tags, the art and the counters, while
 * followPlayback() and showStopped() refresh the time and the meters. drawnElapsed_ holds the
 * second last drawn; resetting it to -1 makes the next showPosition() redraw. The last-played line
 * is shortened to the label's width and fitted again on resize through the event filter.
 */
#include "media/nowplayingview.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/albumart.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "platform/mediaengine.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSizePolicy>
#include <QToolButton>
#include <QVBoxLayout>

NowPlayingView::NowPlayingView(MediaPlayer& player, Workbench& workbench, QWidget* parent)
    : PlaybackView(player, workbench, parent) {
    setObjectName(QStringLiteral("NowPlayingView"));
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(1);
    // Adds a caption and a read-only line edit on row r of the fields grid. The caption becomes
    // the edit's buddy, and a right click opens showFieldMenu() for that edit instead of the
    // default menu.
    const auto field = [&](int r, const QString& caption, const char* name) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        label->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setProperty("info", true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint& pos) { showFieldMenu(edit, pos); });
        fields->addWidget(label, r, 0);
        fields->addWidget(edit, r, 1);
        return edit;
    };
    artistField_ = field(0, QStringLiteral("Artist:"), "ArtistField");
    titleField_ = field(1, QStringLiteral("Title:"), "TitleField");
    albumField_ = field(2, QStringLiteral("Album:"), "AlbumField");
    yearField_ = field(3, QStringLiteral("Year:"), "YearField");
    genreField_ = field(4, QStringLiteral("Genre:"), "GenreField");
    commentField_ = field(5, QStringLiteral("Comment:"), "CommentField");
    filesPlayedLabel_ = new QLabel(this);
    filesPlayedLabel_->setObjectName(QStringLiteral("FilesPlayedLabel"));
    lastPlayedLabel_ = new QLabel(lastPlayedText_, this);
    lastPlayedLabel_->setObjectName(QStringLiteral("LastPlayedLabel"));
    lastPlayedLabel_->setCursor(Qt::PointingHandCursor);
    lastPlayedLabel_->installEventFilter(this);
    lastPlayedLabel_->setMinimumWidth(50);
    // The line takes the width it is given and shortens the path to fit (fitLastPlayed()).
    lastPlayedLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fields->setColumnStretch(1, 1);

    auto* middle = new QVBoxLayout;
    timeLabel_ = new QLabel(MediaTime::display(0, 0), this);
    timeLabel_->setObjectName(QStringLiteral("TimeLabel"));
    QFont timeFont = timeLabel_->font();
    timeFont.setPointSize(14);
    timeLabel_->setFont(timeFont);
    timeLabel_->setAlignment(Qt::AlignCenter);
    // The label's minimum width is that of the zero time, taken from its text at this point.
    timeLabel_->setMinimumWidth(timeLabel_->sizeHint().width());
    meters_ = new LevelMeters(this);
    meters_->setObjectName(QStringLiteral("LevelMeters"));
    meters_->setFixedHeight(12);
    meters_->setMinimumWidth(170);
    bitrateLabel_ = new QLabel(this);
    bitrateLabel_->setObjectName(QStringLiteral("BitrateLabel"));
    bitrateLabel_->setAlignment(Qt::AlignCenter);
    auto* help =
        makeMediaButton(this, QStringLiteral("?"), QStringLiteral("Shortcuts"), "ShortcutHelpButton");
    auto* toggleArt = makeMediaButton(this, QStringLiteral("\u25A3"), QStringLiteral("Album art 330 / 210"),
                                      "ArtSizeButton");
    auto* growArt =
        makeMediaButton(this, QStringLiteral("+"), QStringLiteral("Larger album art"), "ArtGrowButton");
    auto* shrinkArt = makeMediaButton(this, QStringLiteral("\u2212"), QStringLiteral("Smaller album art"),
                                      "ArtShrinkButton");
    connect(help, &QToolButton::clicked, this, &NowPlayingView::showShortcutHelp);
    // Switches between the two preset sides: from 330, or any side above 270 or below 205, to 210;
    // from anything in 205..270 to 330. A side of 250 therefore becomes 330, and 400 becomes 210.
    connect(toggleArt, &QToolButton::clicked, this,
            [this] { setArtSide(artSide_ > 270 || artSide_ < 205 ? 210 : 330); });
    // Steps of 20 pixels, which setArtSide() keeps within 50..1000.
    connect(growArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ + 20); });
    connect(shrinkArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ - 20); });
    middle->addWidget(timeLabel_);
    middle->addWidget(meters_);
    middle->addWidget(bitrateLabel_);
    middle->addWidget(help, 0, Qt::AlignHCenter);
    middle->addStretch(1);

    // The art's buttons sit above it at the right edge, which stays put when the art changes size, so
    // repeated clicks land on the same button.
    auto* artColumn = new QVBoxLayout;
    artColumn->setSpacing(2);
    auto* artButtons = new QHBoxLayout;
    artButtons->setSpacing(2);
    artButtons->addStretch(1);
    for (QToolButton* b : {toggleArt, growArt, shrinkArt})
        artButtons->addWidget(b);
    artLabel_ = new QLabel(this);
    artLabel_->setObjectName(QStringLiteral("AlbumArt"));
    artLabel_->setAlignment(Qt::AlignCenter);
    artLabel_->setStyleSheet(QStringLiteral("background: #000000;"));
    artColumn->addLayout(artButtons);
    artColumn->addWidget(artLabel_, 0, Qt::AlignRight | Qt::AlignTop);
    artColumn->addStretch(1);

    // The counters of what was played run below the fields and the time, up to the album art.
    auto* played = new QVBoxLayout;
    played->setSpacing(1);
    played->addWidget(filesPlayedLabel_);
    played->addWidget(lastPlayedLabel_);
    played->addStretch(1);
    // Row 0 holds the fields and the middle column. Row 1 spans both for the played counters.
    // Column 2 holds the art across both rows. Column 0 and row 1 take the spare space.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(fields, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(played, 1, 0, 1, 2);
    grid->addLayout(artColumn, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    connect(&player, &MediaPlayer::started, this, &NowPlayingView::showStarted);
    connect(&player, &MediaPlayer::artChanged, this, &NowPlayingView::showArt);
    connect(&player, &MediaPlayer::playedChanged, this, &NowPlayingView::showPlayed);
    // What happened before the view existed.
    setArtSide(artSide_);
    showPlayed();
    if (player.playingEngine() != MediaKind::Engine::None) {
        showStarted();
        showArt();
    }
}

void NowPlayingView::showFieldMenu(QLineEdit* field, const QPoint& pos) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    QAction* find = menu.addAction(QStringLiteral("Find on Internet"));
    // Alive only once something (the browser) takes the search.
    find->setEnabled(webSearchAvailable_ && webSearchAvailable_());
    QAction* chosen = menu.exec(field->mapToGlobal(pos));
    // Without a selection the whole field is meant.
    const QString text = field->hasSelectedText() ? field->selectedText() : field->text();
    if (chosen == copy && !text.isEmpty())
        QApplication::clipboard()->setText(text);
    else if (chosen == find && !text.isEmpty())
        Q_EMIT webSearchRequested(text);
}

void NowPlayingView::showStarted() {
    // Forces the next showPosition() to redraw even if the elapsed second equals the one last
    // drawn.
    drawnElapsed_ = -1;
    timeLabel_->setText(MediaTime::display(0, player().totalSeconds()));
    bitrateLabel_->setText(player().bitrateText());
    // Tags are filled only for the audio engine; with any other engine the fields keep their
    // previous text.
    if (player().playingEngine() == MediaKind::Engine::Audio) {
        const MediaTags& t = player().tags();
        artistField_->setText(t.artist);
        titleField_->setText(t.title);
        albumField_->setText(t.album);
        yearField_->setText(t.year);
        genreField_->setText(t.genre);
        commentField_->setText(t.comment);
        for (QLineEdit* e : {artistField_, titleField_, albumField_, yearField_, genreField_, commentField_})
            e->setCursorPosition(0);
    }
}

void NowPlayingView::followPlayback() {
    showPosition();
    if (player().playingEngine() != MediaKind::Engine::Video) {
        const auto level = player().engine().levels();
        // The engine reports no levels as nullopt, and levels_.step() receives that as is; meters_
        // then shows levels_'s current left and right values. Video playback leaves the meters
        // untouched.
        levels_.step(level ? std::optional(std::pair{level->left, level->right}) : std::nullopt);
        meters_->setLevels(levels_.left, levels_.right);
    }
}

void NowPlayingView::showStopped() {
    drawnElapsed_ = -1;
    // The time is redrawn only when hasPlayed() holds; the meters drop to zero in every case.
    if (hasPlayed())
        showPosition();
    levels_.reset();
    meters_->setLevels(0, 0);
}

void NowPlayingView::showPosition() {
    const qint64 elapsed = player().elapsedSeconds();
    // Redraws only when the whole second has changed, so repeated calls within one second leave
    // the label alone.
    if (elapsed == drawnElapsed_)
        return;
    drawnElapsed_ = elapsed;
    timeLabel_->setText(MediaTime::display(elapsed, player().totalSeconds()));
}

void NowPlayingView::showArt() {
    // The art is fitted into a square of artSide_ pixels.
    const QImage art = AlbumArt::fitted(player().art(), QSize(artSide_, artSide_));
    artLabel_->setPixmap(QPixmap::fromImage(art));
}

void NowPlayingView::setArtSide(int side) {
    // Any side is kept within 50..1000 pixels, so the label never collapses or grows without
    // bound.
    artSide_ = qBound(50, side, 1000);
    artLabel_->setFixedSize(artSide_, artSide_);
    artLabel_->setToolTip(QStringLiteral("%1x%2").arg(artSide_).arg(artSide_));
    // Without art there is nothing to rescale; the black label just takes the new size.
    if (!player().art().isNull())
        showArt();
}

void NowPlayingView::showPlayed() {
    const PlayOrder& order = player().order();
    // Until something has played, both labels keep their current text.
    if (order.lastPlayedIndex() < 0)
        return;
    // The index shown is the zero-based row, e.g. "Last played: /m/a.mp3 (№3)" for the fourth row.
    lastPlayedText_ =
        QStringLiteral("Last played: %1 (\u2116%2)").arg(order.lastPlayedText()).arg(order.lastPlayedIndex());
    fitLastPlayed();
    filesPlayedLabel_->setText(QStringLiteral("Total files played: %1").arg(order.filesPlayed()));
}

// The tooltip is set only when the text was shortened, and cleared otherwise.
void NowPlayingView::fitLastPlayed() {
    // A path longer than the line loses its middle, so the file's name stays; the tooltip has it whole.
    const QString shown = lastPlayedLabel_->fontMetrics().elidedText(
        lastPlayedText_, Qt::ElideMiddle, lastPlayedLabel_->contentsRect().width());
    lastPlayedLabel_->setText(shown);
    lastPlayedLabel_->setToolTip(shown == lastPlayedText_ ? QString() : lastPlayedText_);
}

bool NowPlayingView::eventFilter(QObject* watched, QEvent* event) {
    // The label's width follows the layout, not its text, so a new size or font is the moment to
    // fit the text again.
    if (watched == lastPlayedLabel_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitLastPlayed();
    // A click on "Last played:" selects the entry that was played last.
    if (watched == lastPlayedLabel_ && event->type() == QEvent::MouseButtonRelease) {
        // The stored index is checked against the current list, which may have shrunk since that
        // entry played.
        const int last = player().order().lastPlayedIndex();
        if (last >= 0 && last < player().playlist().count())
            player().select(last);
    }
    // Events are never consumed here; every one goes on to the base class's filter.
    return PlaybackView::eventFilter(watched, event);
}

void NowPlayingView::showShortcutHelp() {
    // The lines are joined with line breaks into one message.
    Dialogs::information(
        workbench().window(),
        QStringList{QStringLiteral("Media Player Shortcuts:"),
                    QStringLiteral("Ctrl+P             -     PAUSE/RESUME playback"),
                    QStringLiteral("Ctrl+N             -     Play NEXT file in playlist"),
                    QStringLiteral("Ctrl+B             -     Play PREVIOUS file in playlist"),
                    QStringLiteral("Ctrl+1             -     Play FIRST file in playlist"),
                    QStringLiteral("Ctrl+S             -     STOP playback"),
                    QStringLiteral("Ctrl+D             -     START playback"),
                    QStringLiteral("Ctrl+Plus        -     Volume UP"),
                    QStringLiteral("Ctrl+Minus    -     Volume DOWN"),
                    QStringLiteral("Album Art      -     Place an image to your music folder")}
            .join(u'\n'));
}
