#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Stepping through the pictures of a file list: next and previous with wrapping, and a random pick.
// Entries are reached by row in list order; `current` is the list's current entry.
class FolderStepper {
public:
    // Returns a random index in [low, high].
    using Random = std::function<int(int low, int high)>;
    using NameAt = std::function<QString(int row)>;

    FolderStepper(int count, int current, NameAt nameAt)
        : count_(count), current_(current), nameAt_(std::move(nameAt)) {}
    FolderStepper(const QStringList& names, int current)
        : FolderStepper(int(names.size()), current, [names](int row) { return names.at(row); }) {}

    int current() const { return current_; }
    int count() const { return count_; }

    // Each returns the index of the picture to show, or -1. The current entry moves even when nothing
    // is found (the last entry looked at stays current).
    int next();
    int previous();
    // Up to three tries among the second to the last entry.
    int random(const Random& pick);

private:
    int step(int direction);
    bool isPicture(int row) const;

    int count_ = 0;
    int current_ = -1;
    NameAt nameAt_;
};
