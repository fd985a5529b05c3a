#pragma once

#include "media/model/playlistmodel.h"

#include <QString>
#include <QStringList>

// Chooses which playlist entry plays next, and keeps the record of what was played.
//
// The start entry: with no entry selected (or the end marker selected) the advance starts before the
// first entry, marks nothing played and picks entry 0 (or the first fitting one of the play order), so
// the first press of Play or Next on a fresh list plays the first file.
class PlayOrder final {
public:
    enum class Mode { PlayAll = 1, PlayOnce = 2, PlayChecked = 3 };

    struct Result {
        enum class Outcome { Nothing, Play, EndOfPlayback };
        Outcome outcome = Outcome::Nothing;
        int index = -1; // the entry to select and play
    };

    explicit PlayOrder(PlaylistModel::Random random);

    Mode mode = Mode::PlayAll;
    bool random = false; // "Play random"
    bool repeat = false; // "Repeat track"

    // `PlayOrder` of the settings: 1, 2 or 3; anything else is "Play all".
    static Mode modeFromSetting(int value);

    // Next: marks `selected` played (check mark, history, counters) and picks the next entry.
    Result advance(PlaylistModel& list, int selected);
    // The entry before `selected`, or -1 (only with more than two entries, from index 1 on).
    static int previous(const PlaylistModel& list, int selected);
    // A random entry, never the end marker; -1 with one entry or none.
    int randomEntry(const PlaylistModel& list) const;
    // Entry 0 when there are more than two entries and the selection is past it; else -1.
    static int firstEntry(const PlaylistModel& list, int selected);

    int filesPlayed() const { return filesPlayed_; }
    int lastPlayedIndex() const { return lastPlayedIndex_; }
    const QString& lastPlayedText() const { return lastPlayedText_; }
    const QStringList& history() const { return history_; }

private:
    void markPlayed(PlaylistModel& list, int index);

    PlaylistModel::Random random_;
    int filesPlayed_ = 0;
    int lastPlayedIndex_ = -1;
    QString lastPlayedText_;
    QStringList history_;
};
