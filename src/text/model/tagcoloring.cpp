/*
 * Scans the text once, left to right, tracking whether it is inside a tag and inside a quote, and
 * appends each character to the current run or starts a new run when its role differs. An opening
 * bracket sets inTag before the character's role is chosen, and a closing bracket clears it
 * afterwards, so both brackets get Role::Tag. An opening quote is marked through openingQuote, and
 * a closing quote has already cleared inQuote, so both quote marks take the tag colour and only
 * the characters between them are Quoted.
 */
#include "text/model/tagcoloring.h"

namespace TagColoring {

QList<Run> runs(const QString& text) {
    QList<Run> out;
    bool inTag = false;
    bool inQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'<' || c == u'{')
            inTag = true;
        bool openingQuote = false;
        if (inTag && c == u'"') {
            openingQuote = !inQuote;
            inQuote = !inQuote;
        }
        Role role = Role::Normal;
        if (inTag)
            role = inQuote && !openingQuote ? Role::Quoted : Role::Tag;
        if (c == u'>' || c == u'}')
            inTag = false;
        if (!out.isEmpty() && out.last().role == role)
            ++out.last().length;
        else
            out.append({i, 1, role});
    }
    return out;
}

} // namespace TagColoring
