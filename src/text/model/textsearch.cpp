/*
 * Finds a needle from a given position and replaces all occurrences, using QString searching with
 * optional case and whole-word rules.
 */
#include "text/model/textsearch.h"

namespace TextSearch {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

// Word characters include combining marks, so a match that ends just before an accent mark does
// not stand alone.
bool standsAlone(const QString& text, qsizetype at, qsizetype length) {
    if (at > 0 && isWordChar(text.at(at - 1)))
        return false;
    const qsizetype end = at + length;
    return end >= text.size() || !isWordChar(text.at(end));
}

} // namespace

qsizetype findNext(const QString& text, const QString& needle, qsizetype from, Options options) {
    if (needle.isEmpty() || from < 0)
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each retry starts one character after the last hit, so overlapping candidates are tried. For
    // example, a whole-word search for "aa" in "aaa aa" rejects positions 0 and 1 and returns 4.
    for (qsizetype at = text.indexOf(needle, from, cs); at >= 0; at = text.indexOf(needle, at + 1, cs)) {
        if (!options.wholeWord || standsAlone(text, at, needle.size()))
            return at;
    }
    return -1;
}

QString replaceAll(const QString& text, const QString& needle, const QString& replacement, bool matchCase) {
    if (needle.isEmpty())
        return text;
    QString out = text;
    return out.replace(needle, replacement, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace TextSearch
