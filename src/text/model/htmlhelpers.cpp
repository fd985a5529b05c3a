/*
 * Gives the HTML snippets of the editor's tag menu. For each tag, a Wrapping holds a complete
 * sample together with the opening and closing strings, and wrap puts a selection between the
 * latter two. colorText, listTypes, listLines, horizontalRule and newDocument supply the other
 * fixed fragments.
 */
#include "text/model/htmlhelpers.h"

#include <QStringList>

namespace HtmlHelpers {

namespace {

Wrapping around(const QString& open, const QString& close) {
    // The sample is the tags around the word Text, with a space on each side.
    return {open + QStringLiteral(" Text ") + close, open, close};
}

} // namespace

Wrapping wrapping(Tag tag, const QColor& color) {
    switch (tag) {
    case Tag::Break:
        // A break has no closing tag, so wrapping a selection puts the break before it.
        return {QStringLiteral("<br>"), QStringLiteral("<br>"), QString()};
    case Tag::Bold:
        return around(QStringLiteral("<b>"), QStringLiteral("</b>"));
    case Tag::Underline:
        return around(QStringLiteral("<u>"), QStringLiteral("</u>"));
    case Tag::Italic:
        return around(QStringLiteral("<i>"), QStringLiteral("</i>"));
    case Tag::Strikeout:
        return around(QStringLiteral("<del>"), QStringLiteral("</del>"));
    case Tag::AlignLeft:
        return around(QStringLiteral("<div align=left>"), QStringLiteral("</div>"));
    case Tag::AlignRight:
        return around(QStringLiteral("<div align=right>"), QStringLiteral("</div>"));
    case Tag::Center:
        return around(QStringLiteral("<center>"), QStringLiteral("</center>"));
    case Tag::Superscript:
        // Superscript's sample keeps normal text before the raised text.
        return {QStringLiteral("Text <sup> Text </sup>"), QStringLiteral("<sup>"), QStringLiteral("</sup>")};
    case Tag::Image:
        // The opening ends inside the src attribute, so the selection becomes the address and the
        // closing ends the tag.
        return {QStringLiteral("<img src=\"http://\">"), QStringLiteral("<img src=\""),
                QStringLiteral("\">")};
    case Tag::Link:
        return {QStringLiteral("<a href=\"http://\"> this is my link </a>"),
                QStringLiteral("<a href=\"http://\">"), QStringLiteral("</a>")};
    case Tag::EmailLink: {
        // The opening and the sample share the mailto start built from kExampleMail.
        const QString start = QStringLiteral("<a href=\"mailto:") + QString::fromUtf16(kExampleMail);
        return {start + QStringLiteral("\"> My E-mail </a>"), start + QStringLiteral("\">"),
                QStringLiteral("</a>")};
    }
    case Tag::ColoredText: {
        const QString start = QStringLiteral("<span style=\"color:") + colorText(color);
        return {start + QStringLiteral("\"> text </span>"), start + QStringLiteral("\">"),
                QStringLiteral("</span>")};
    }
    }
    // Reached only for a value outside the enum; gives an empty Wrapping.
    return {};
}

QString wrap(const Wrapping& wrapping, const QString& selection) {
    return wrapping.opening + selection + wrapping.closing;
}

QString colorText(const QColor& color) {
    // Converted to RGB first, so colours given in other specs yield their RGB parts; alpha is
    // dropped. Each part is two lowercase hex digits, zero-padded: (255, 8, 0) gives "#ff0800".
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
}

QString horizontalRule() {
    return QStringLiteral("<hr width=\"100%\" />");
}

QStringList listTypes() {
    return {QStringLiteral("square"), QStringLiteral("disc"), QStringLiteral("circle"), QStringLiteral("1"),
            QStringLiteral("A"),      QStringLiteral("a"),    QStringLiteral("I"),      QStringLiteral("i")};
}

QString listLines(int chosenIndex, const QString& typeText) {
    // Indexes below kUnorderedTypes make an unordered list and the rest an ordered one; typeText
    // goes in as TYPE, unquoted.
    const QString kind = chosenIndex < kUnorderedTypes ? QStringLiteral("UL") : QStringLiteral("OL");
    return QStringList{QStringLiteral("<%1 TYPE=%2>").arg(kind, typeText), QStringLiteral("<LI>One"),
                       QStringLiteral("<LI>Two"), QStringLiteral("<LI>Three"),
                       QStringLiteral("</%1>").arg(kind)}
        .join(u'\n');
}

QString newDocument() {
    return QStringList{QStringLiteral("<html>"),
                       QStringLiteral("<title>The title</title>"),
                       QStringLiteral("<body bgcolor=black text=white link=blue vlink=blue>"),
                       QStringLiteral("<body>"),
                       QStringLiteral("The Body!"),
                       QStringLiteral("</body>"),
                       QStringLiteral("</html>")}
        .join(u'\n');
}

} // namespace HtmlHelpers
