#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Stepping through the pictures of a folder listing: next and previous with wrapping, and a random
// pick. Entries are file names in list order; `current` is the list's current entry.
class FolderStepper {
public:
    // Returns a random index in [low, high].
    using Random = std::function<int(int low, int high)>;

    FolderStepper() = default;
    FolderStepper(QStringList entries, int current) : entries_(std::move(entries)), current_(current) {}

    const QStringList& entries() const { return entries_; }
    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }
    int count() const { return int(entries_.size()); }

    // Each returns the index of the picture to show, or -1. The current entry moves even when nothing
    // is found (the last entry looked at stays current).
    int next();
    int previous();
    // Up to three tries among the second to the last entry.
    int random(const Random& pick);

private:
    int step(int direction);

    QStringList entries_;
    int current_ = -1;
};
