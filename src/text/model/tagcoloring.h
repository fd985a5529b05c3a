#pragma once

#include <QList>
#include <QString>

// Colours the tags of an HTML (or brace) source: "<" or "{" opens a tag, ">" or "}" closes it; inside
// a tag, a double quote opens or closes a quoted value. The brackets and quotes take the tag colour,
// the quoted text the quoted colour. A quote left open stays open across the end of its tag.
namespace TagColoring {

enum class Role { Normal, Tag, Quoted };

struct Run {
    qsizetype start = 0;
    qsizetype length = 0;
    Role role = Role::Normal;
    bool operator==(const Run&) const = default;
};

// Adjacent characters of one role form one run; the runs cover the whole text in order.
QList<Run> runs(const QString& text);

} // namespace TagColoring
