#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The searches of the notes panel on the document's plain text, where every line break is one character
// (as in the text control). All of them ignore case.
namespace NotesSearch {

struct Range {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool operator==(const Range&) const = default;
};

// The longest link "Find all links" marks: the characters after "http://" are looked at up to here.
inline constexpr qsizetype kMaxLinkLength = 51;

// Where a search starts: after the selection when there is one, else at the beginning.
qsizetype searchStart(qsizetype selectionStart, qsizetype selectionLength);

// The first match of `what` at or after `from`; length 0 when there is none or `what` is empty.
Range find(const QString& text, const QString& what, qsizetype from);

// Every match of `what` from `from` to the end, each search going on after the previous match.
QList<Range> highlights(const QString& text, const QString& what, qsizetype from);

// Every "http://" link from `from` on: a link ends before a space, "<" or a line break, or at the end
// of the text, and is at most 51 characters long; the next search starts after it.
QList<Range> links(const QString& text, qsizetype from);

// The bookmarks: the full text of every line holding "/=", in document order, each line listed once.
QStringList bookmarkLines(const QString& text);

} // namespace NotesSearch
