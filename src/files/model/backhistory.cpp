/*
 * Keeps every visited folder in a list that is cleared at 1000 entries. back() walks an offset
 * from the newest entry; for example, [A,B,C] yields B, then A. afterBack() drops the copy that
 * reopening appended.
 */
#include "files/model/backhistory.h"

namespace {
constexpr int kLimit = 1000;
}

void BackHistory::record(const QByteArray& folder) {
    entries_.append(folder);
    if (goingBack_)
        goingBack_ = false;
    else
        position_ = 0;
    if (entries_.size() >= kLimit)
        entries_.clear();
}

QByteArray BackHistory::back() {
    const int n = int(entries_.size());
    if (n - position_ - 2 < 0)
        return QByteArray();
    ++position_;
    goingBack_ = true;
    return entries_.at(n - position_ - 1);
}

void BackHistory::afterBack() {
    if (!entries_.isEmpty())
        entries_.removeLast();
}
