#pragma once

#include "media/model/mediakind.h"
#include "media/model/playorder.h"
#include "platform/mediaengine.h"
#include "platform/playercontrol.h"
#include "platform/tagreader.h"
#include "ui/dialogs.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QString>

class PlaylistModel;
class QWidget;
class Workbench;

// The player: plays `CurrentFile`, runs the transport operations and the play order, and announces
// what plays. Buttons, hotkeys and the desktop's media controls all call these same operations.
// Lives on the UI thread.
class MediaPlayer final : public PlayerControl {
    Q_OBJECT
public:
    static constexpr int kMaxVolume = 65000;

    MediaPlayer(MediaEngine& engine, PlaylistModel& list, Workbench& workbench, QObject* parent = nullptr);

    MediaEngine& engine() const { return engine_; }
    PlaylistModel& playlist() const { return list_; }
    // The playlist's selection; the view shows it.
    QItemSelectionModel* selection() const { return selection_; }
    int selectedIndex() const;
    void select(int index);
    PlayOrder& order() { return order_; }
    const PlayOrder& order() const { return order_; }

    const QString& currentFile() const { return currentFile_; }
    int currentIndex() const { return currentIndex_; }
    // The engine of the item that was last started successfully (None before any).
    MediaKind::Engine playingEngine() const { return playingEngine_; }
    qint64 totalSeconds() const { return totalSeconds_; }
    // Where the item plays, in the whole seconds that the time displays and the caption show.
    qint64 elapsedSeconds() const;
    const MediaTags& tags() const { return tags_; }
    const QString& bitrateText() const { return bitrateText_; }
    const QImage& art() const { return art_; }

    // The options of the control strip ("Tray info", "Show art").
    bool trayInfo = true;
    bool showArt = true;

    // Sets `CurrentFile` and `CurrentIndex` (-1 = not from the playlist) and plays it. A file whose name
    // is not valid text comes as its file:// address, which keeps every byte; the engine opens that.
    void playFile(const QString& path, int index);
    void playCurrentFile();

    // The transport of the control strip.
    void togglePause();
    void playRandomFile();
    void playFirstEntry();
    void seekToSeconds(double seconds);

    int volumeLevel() const { return volume_; }
    void setVolumeLevel(int volume);
    bool soundOn() const { return soundOn_; }
    void setSoundOn(bool on);
    // Play order, "Play random" and "Repeat track" together; optionsChanged() follows a change.
    void setOptions(PlayOrder::Mode mode, bool random, bool repeat);

    // The volume to keep in the settings: the one that mute will give back.
    int storedVolume() const { return soundOn_ ? volume_ : savedVolume_; }

    // PlayerControl
    Status status() const override;
    Track track() const override;
    qint64 positionUs() const override;
    double volume() const override;
    void setVolume(double volume) override;
    Loop loop() const override;
    void setLoop(Loop loop) override;
    bool shuffle() const override;
    void setShuffle(bool on) override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seekBy(qint64 offsetUs) override;
    void setPositionUs(qint64 positionUs) override;
    QString openUri(const QString& uri) override;

    // Where message boxes are shown; the main window in the program.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

Q_SIGNALS:
    // A new item started: tags, bit rate and length are known.
    void started();
    void artChanged();
    // An entry was marked played (history, counters).
    void playedChanged();
    void volumeLevelChanged(int volume);
    void soundOnChanged(bool on);
    void optionsChanged(); // play order, random, repeat
    // An item starts: true shows the video panel in place of the playlist area, false the playlist area.
    void videoShown(bool video);

private:
    void onLoaded();
    void onLoadFailed(int code, const QString& text);
    void onEndOfFile();
    void announce();
    // A message box, or for what another program asked for the status line and a notification.
    void report(Dialogs::Kind kind, const QString& text, bool remote);
    void loadArt();
    void playIndex(int index);
    void applyVolume();

    MediaEngine& engine_;
    PlaylistModel& list_;
    Workbench& workbench_;
    QItemSelectionModel* selection_;
    PlayOrder order_;
    QWidget* dialogParent_ = nullptr;

    QString currentFile_;
    int currentIndex_ = -1;
    QString loadingFile_;
    // Whether the load under way was asked for by another program.
    bool loadingRemote_ = false;
    // The file the engine holds: what the desktop's media controls see.
    QString loadedFile_;
    MediaKind::Engine loadingEngine_ = MediaKind::Engine::None;
    MediaKind::Engine playingEngine_ = MediaKind::Engine::None;
    qint64 totalSeconds_ = 0;
    MediaTags tags_;
    QString bitrateText_;
    QImage art_;
    QString artPath_;
    int volume_ = kMaxVolume / 3;
    int savedVolume_ = kMaxVolume / 3;
    bool soundOn_ = true;
};
