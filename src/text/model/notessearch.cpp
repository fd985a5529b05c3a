#include "text/model/notessearch.h"

namespace NotesSearch {

namespace {

// A link stops at a space, "<" or any of the four line-break characters.
bool endsLink(QChar c) {
    return c == u' ' || c == u'<' || c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Widens pos to its whole line without the breaks: in "ab\ncd" pos 4 gives start 3, length 2.
Range lineAround(const QString& text, qsizetype pos) {
    qsizetype start = pos;
    while (start > 0 && !isLineBreak(text.at(start - 1)))
        --start;
    qsizetype end = pos;
    while (end < text.size() && !isLineBreak(text.at(end)))
        ++end;
    return {start, end - start};
}

} // namespace

qsizetype searchStart(qsizetype selectionStart, qsizetype selectionLength) {
    // Selection 10 with length 3 gives 13; with no selection the cursor is ignored and the search
    // starts at 0.
    return selectionLength > 0 ? selectionStart + selectionLength : 0;
}

Range find(const QString& text, const QString& what, qsizetype from) {
    // from equal to the size is allowed and finds nothing; beyond it indexOf is not called.
    if (what.isEmpty() || from > text.size())
        return {};
    const qsizetype at = text.indexOf(what, from, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return {at, what.size()};
}

QList<Range> highlights(const QString& text, const QString& what, qsizetype from) {
    QList<Range> out;
    // Going on from the end of each match skips overlaps: "aa" in "aaa" is found once.
    for (Range r = find(text, what, from); r.length > 0; r = find(text, what, r.end()))
        out.append(r);
    return out;
}

QList<Range> links(const QString& text, qsizetype from) {
    static const QString scheme = QStringLiteral("http://");
    QList<Range> out;
    for (Range r = find(text, scheme, from); r.length > 0; r = find(text, scheme, out.last().end())) {
        qsizetype length = kMaxLinkLength;
        // A link with no ending character within 50 places after its start keeps the full length
        // of 51.
        for (qsizetype i = 1; i < kMaxLinkLength; ++i) {
            const qsizetype at = r.start + i;
            if (at >= text.size() || endsLink(text.at(at))) {
                length = i;
                break;
            }
        }
        out.append({r.start, length});
    }
    return out;
}

QStringList bookmarkLines(const QString& text) {
    static const QString marker = QStringLiteral("/=");
    QStringList out;
    // The loop stops when find returns length 0.
    for (Range r = find(text, marker, 0); r.length > 0;) {
        const Range line = lineAround(text, r.start);
        out.append(text.mid(line.start, line.length));
        // Going on from the end of the line lists a line once without skipping a mark on the next one.
        r = find(text, marker, line.end());
    }
    return out;
}

} // namespace NotesSearch
