/*
 * Keeps a view on the workbench's shared UI tick only while it is visible and the engine plays.
 * Engine state changes and show and hide events all recheck this through followTicks; leaving
 * Playing also calls showStopped. Each tick calls followPlayback unless nothing has played or the
 * window is minimized.
 */
#include "media/playbackview.h"

#include "media/mediaplayer.h"
#include "ui/workbench.h"

#include <QTimer>

PlaybackView::PlaybackView(MediaPlayer& player, Workbench& workbench, QWidget* parent)
    : QWidget(parent), player_(player), workbench_(workbench) {
    connect(&player_.engine(), &MediaEngine::stateChanged, this, [this](MediaEngine::State state) {
        followTicks();
        if (state != MediaEngine::State::Playing)
            showStopped();
    });
}

void PlaybackView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followTicks();
}

void PlaybackView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    followTicks();
}

void PlaybackView::followTicks() {
    const bool wanted = isVisible() && player_.engine().state() == MediaEngine::State::Playing;
    // Acting only on a change keeps needTicks calls paired, one request and one release.
    if (wanted == ticking_)
        return;
    ticking_ = wanted;
    workbench_.needTicks(this, wanted);
    if (wanted)
        connect(workbench_.uiTick(), &QTimer::timeout, this, &PlaybackView::onTick, Qt::UniqueConnection);
    else
        disconnect(workbench_.uiTick(), &QTimer::timeout, this, &PlaybackView::onTick);
}

bool PlaybackView::hasPlayed() const {
    return !player_.currentFile().isEmpty() && player_.playingEngine() != MediaKind::Engine::None;
}

void PlaybackView::onTick() {
    if (!hasPlayed())
        return;
    // Nothing is drawn that nobody sees.
    if (window()->isMinimized())
        return;
    followPlayback();
}
