#include "media/model/playorder.h"

PlayOrder::PlayOrder(PlaylistModel::Random random) : random_(std::move(random)) {}

PlayOrder::Mode PlayOrder::modeFromSetting(int value) {
    switch (value) {
    case 2:
        return Mode::PlayOnce;
    case 3:
        return Mode::PlayChecked;
    default:
        return Mode::PlayAll;
    }
}

void PlayOrder::markPlayed(PlaylistModel& list, int index) {
    list.setChecked(index, true);
    lastPlayedIndex_ = index;
    lastPlayedText_ = list.text(index);
    ++filesPlayed_;
    history_.append(lastPlayedText_);
}

PlayOrder::Result PlayOrder::advance(PlaylistModel& list, int selected) {
    using Outcome = Result::Outcome;
    const int n = list.count();
    if (n < 2)
        return {};
    // The end marker is found by its text: a loaded file may hold it elsewhere than last, or not at all.
    const auto atMarker = [&](int i) { return i >= n || list.isEndMarker(i); };
    int s;
    if (selected < 0 || selected >= n || list.isEndMarker(selected)) {
        s = 0; // the start: nothing was left, so nothing is marked played
    } else {
        markPlayed(list, selected);
        s = selected + 1;
    }
    if (random)
        s = qBound(0, random_(n - 2), n - 2);

    const Result done{Outcome::EndOfPlayback, -1};
    switch (mode) {
    case Mode::PlayAll:
        if (atMarker(s))
            s = 0;
        break;
    case Mode::PlayOnce:
        // Each pass either finds an unchecked entry or reaches the marker, so it ends.
        for (;;) {
            if (atMarker(s)) {
                int found = -1;
                for (int i = 0; !atMarker(i); ++i)
                    if (!list.isChecked(i)) {
                        found = i;
                        break;
                    }
                if (found < 0)
                    return done;
                s = found;
                continue;
            }
            if (list.isChecked(s)) {
                ++s;
                continue;
            }
            break;
        }
        break;
    case Mode::PlayChecked:
        // One full round without a checked entry means there is none (possible only at the start).
        for (int steps = 0;; ++steps) {
            if (!atMarker(s) && list.isChecked(s))
                break;
            if (steps > n)
                return done;
            ++s;
            if (atMarker(s))
                s = 0;
        }
        break;
    }
    if (atMarker(s))
        return {};
    return {Outcome::Play, s};
}

int PlayOrder::previous(const PlaylistModel& list, int selected) {
    if (list.count() > 2 && selected >= 1 && selected < list.count())
        return selected - 1;
    return -1;
}

int PlayOrder::randomEntry(const PlaylistModel& list) const {
    if (list.count() <= 1)
        return -1;
    return qBound(0, random_(list.count() - 2), list.count() - 2);
}

int PlayOrder::firstEntry(const PlaylistModel& list, int selected) {
    return list.count() > 2 && selected > 0 ? 0 : -1;
}
