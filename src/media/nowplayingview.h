#pragma once

#include "media/model/levelmeter.h"
#include "media/playbackview.h"

#include <functional>

class LevelMeters;
class QLabel;
class QLineEdit;

// What plays: its tags, the elapsed and remaining time, the level meters, the bit rate, the album art
// with its size buttons, and the counters of what was played. Hosts (the media player panel) place it
// where they show the information area.
class NowPlayingView final : public PlaybackView {
    Q_OBJECT
public:
    NowPlayingView(MediaPlayer& player, Workbench& workbench, QWidget* parent = nullptr);

    int artSide() const { return artSide_; }
    // The album art's width and height, 50 to 1000 pixels.
    void setArtSide(int side);
    // "Find on Internet" on a field is offered only while `available` says something takes the search.
    void setWebSearchAvailable(std::function<bool()> available) {
        webSearchAvailable_ = std::move(available);
    }

Q_SIGNALS:
    // "Find on Internet" on a field.
    void webSearchRequested(const QString& text);

protected:
    void followPlayback() override;
    void showStopped() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFieldMenu(QLineEdit* field, const QPoint& pos);
    void showStarted();
    void showArt();
    void showPlayed();
    void fitLastPlayed();
    void showPosition();
    void showShortcutHelp();

    QLineEdit* artistField_ = nullptr;
    QLineEdit* titleField_ = nullptr;
    QLineEdit* albumField_ = nullptr;
    QLineEdit* yearField_ = nullptr;
    QLineEdit* genreField_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    QLabel* filesPlayedLabel_ = nullptr;
    QLabel* lastPlayedLabel_ = nullptr;
    QString lastPlayedText_ = QStringLiteral("Last played:");
    QLabel* timeLabel_ = nullptr;
    LevelMeters* meters_ = nullptr;
    QLabel* bitrateLabel_ = nullptr;
    QLabel* artLabel_ = nullptr;
    int artSide_ = 210;
    std::function<bool()> webSearchAvailable_;

    // Only what changed is redrawn.
    qint64 drawnElapsed_ = -1;
    LevelMeter levels_;
};
