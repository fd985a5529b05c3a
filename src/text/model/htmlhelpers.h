#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The HTML block of the text editor: tag templates and wrapping pairs, the list, the rule and the new
// document. Everything works on the editor's plain text; lines are joined with "\n".
namespace HtmlHelpers {

enum class Tag {
    Break,
    Bold,
    Underline,
    Italic,
    Strikeout,
    AlignLeft,
    AlignRight,
    Center,
    Superscript,
    Image,
    Link,
    EmailLink,
    ColoredText,
};

// The placeholder mailbox of the "Email link" template, to be edited by hand.
inline constexpr char16_t kExampleMail[] = u"name@example.com";

struct Wrapping {
    QString insertion; // inserted as a new line when nothing is selected
    QString opening;   // with a selection: opening + selection + closing
    QString closing;
};
// `color` is used by ColoredText only.
Wrapping wrapping(Tag tag, const QColor& color = QColor());
QString wrap(const Wrapping& wrapping, const QString& selection);

// "#rrggbb" in lower case.
QString colorText(const QColor& color);

QString horizontalRule();

// The entries of the list type list; the first three make an unordered list.
inline constexpr int kUnorderedTypes = 3;
QStringList listTypes();
// A three-item list of the type `typeText`; ordered unless `chosenIndex` is one of the unordered types
// or no entry was chosen (-1).
QString listLines(int chosenIndex, const QString& typeText);

QString newDocument();

} // namespace HtmlHelpers
