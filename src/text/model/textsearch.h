#pragma once

#include <QString>

// Find and replace of the text editor, on the editor's plain text (one character per document position).
namespace TextSearch {

struct Options {
    bool matchCase = false;
    // A match must not touch a letter, digit or underscore on either side.
    bool wholeWord = false;
};

// The position of the first match at or after `from`, or -1. Never wraps to the beginning; an empty
// needle finds nothing.
qsizetype findNext(const QString& text, const QString& needle, qsizetype from, Options options);

// Every occurrence replaced, ignoring case unless `matchCase`; an empty needle changes nothing.
QString replaceAll(const QString& text, const QString& needle, const QString& replacement, bool matchCase);

} // namespace TextSearch
