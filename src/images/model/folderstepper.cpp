/*
 * Moves through a row-indexed name list to the next picture: step() scans in one direction and
 * wraps at the ends, while random() tries rows from a caller's generator. Both leave current_ on
 * the last row they examined and return it if its name is a picture, else -1.
 */
#include "images/model/folderstepper.h"

#include "core/extensionkey.h"

int FolderStepper::next() {
    return step(1);
}

int FolderStepper::previous() {
    return step(-1);
}

bool FolderStepper::isPicture(int row) const {
    return ExtensionKey::isPicture(nameAt_(row));
}

int FolderStepper::step(int direction) {
    const int n = count();
    if (n < 2)
        return -1;
    const int end = direction > 0 ? n - 1 : 0;
    const int start = direction > 0 ? 0 : n - 1;
    // An out-of-range current starts one row before start, so the first move lands on row 0 going
    // forward or on n - 1 going backward.
    int at = (current_ >= 0 && current_ < n) ? current_ : start - direction;
    int arrivalsAtEnd = 0;
    for (;;) {
        if (at == end) {
            // Third arrival at the end of the list: the folder holds no picture to move to.
            if (++arrivalsAtEnd >= 3)
                return -1;
            at = start;
        } else {
            at += direction;
        }
        current_ = at;
        if (isPicture(at))
            return at;
    }
}

int FolderStepper::random(const Random& pick) {
    const int n = count();
    if (n < 2)
        return -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int at = pick(1, n - 1);
        if (at < 0 || at >= n)
            continue;
        current_ = at;
        if (isPicture(at))
            return at;
    }
    return -1;
}
