#pragma once

#include <QString>

// The file panel's file list as another panel steps through it: the entries in list order (its mask
// and the hidden-files setting applied) and its current entry. The main window hands the file panel's
// cursor to the panels that step.
class FileCursor {
public:
    virtual ~FileCursor() = default;

    virtual int count() const = 0;
    // The current entry, or -1 when there is none.
    virtual int current() const = 0;
    virtual QString path(int row) const = 0;
    // Makes `row` the current entry and the only one selected, scrolled into view, so the file
    // operations act on it.
    virtual void setCurrent(int row) = 0;
};
