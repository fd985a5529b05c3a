// The flat OpenDocument side: styles resolved through their parents, lists through their levels.
#include "flatodt.h"
#include "flatodtlines.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace FlatOdt {

namespace {

using namespace Lines;

// A style from style:style or style:default-style. Text and paragraph properties share one map by
// qualified name, e.g. "fo:font-weight"; styles are kept in styles_ under "family:name".
struct Style {
    QString parent;
    QHash<QString, QString> properties; // text and paragraph properties by qualified name
    QString listStyle;
};

// One level of a list style: kind as listStyle names it, e.g. "decimal" or "disc"; prefix and
// suffix are read only for numbered levels.
struct ListLevel {
    QString kind;
    QString prefix;
    QString suffix;
};

// Converts an OpenDocument length to pixels at 96 per inch: "1in" gives 96, "2.54cm" 96, "12pt"
// 16, "1pc" 16, "5px" 5. A value with no unit, a percentage, "normal" or an empty string does not
// match and gives 0.
double pixels(const QString& length) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(-?[\d.]+)(in|cm|mm|pt|pc|px)$)"));
    const auto match = pattern.match(length);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == u"in")
        return value * 96;
    if (unit == u"cm")
        return value * 96 / 2.54;
    if (unit == u"mm")
        return value * 96 / 25.4;
    if (unit == u"pt")
        return value * 96 / 72;
    if (unit == u"pc")
        return value * 16;
    return value;
}

// Reads the document in one pass: font faces and styles fill the lookup tables, and the body is
// turned into paragraphs as it is read, so only styles that come before office:body in the file
// apply.
class Parser {
public:
    // The outermost element must be office:document; anything else is an error. On failure error
    // must point to a string, and it receives the reader's message.
    bool run(const QByteArray& data, QString* error) {
        QXmlStreamReader xml(data);
        if (xml.readNextStartElement() && xml.qualifiedName() == u"office:document")
            document(xml);
        else
            xml.raiseError(QStringLiteral("not a flat OpenDocument file"));
        if (xml.hasError()) {
            *error = xml.errorString();
            return false;
        }
        return true;
    }

    // One entry per text:p or text:h, in document order, each with its format and runs.
    QList<Paragraph> paragraphs;

private:
    // Only these four kinds of child are read; anything else at this level is skipped whole.
    void document(QXmlStreamReader& xml) {
        while (xml.readNextStartElement()) {
            const auto name = xml.qualifiedName();
            if (name == u"office:font-face-decls")
                fontFaces(xml);
            else if (name == u"office:styles" || name == u"office:automatic-styles")
                styles(xml);
            else if (name == u"office:body")
                container(xml, {}, 0);
            else
                xml.skipCurrentElement();
        }
    }

    // Maps each face's style:name to its svg:font-family with quotes removed, e.g. a family
    // written as "'DejaVu Sans'" becomes DejaVu Sans.
    void fontFaces(QXmlStreamReader& xml) {
        while (xml.readNextStartElement()) {
            const auto attributes = xml.attributes();
            QString family = attributes.value(QLatin1String("svg:font-family")).toString();
            family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
            fonts_.insert(attributes.value(QLatin1String("style:name")).toString(), family);
            xml.skipCurrentElement();
        }
    }

    // Common and automatic styles share one table, and a later style of the same family and name
    // replaces an earlier one. Only the default style of family paragraph is kept, as default_.
    void styles(QXmlStreamReader& xml) {
        while (xml.readNextStartElement()) {
            const auto name = xml.qualifiedName();
            const auto attributes = xml.attributes();
            if (name == u"style:style" || name == u"style:default-style") {
                const QString family = attributes.value(QLatin1String("style:family")).toString();
                Style style;
                style.parent = attributes.value(QLatin1String("style:parent-style-name")).toString();
                style.listStyle = attributes.value(QLatin1String("style:list-style-name")).toString();
                properties(xml, style);
                if (name == u"style:default-style") {
                    if (family == u"paragraph")
                        default_ = style;
                } else {
                    // E.g. a paragraph style named P1 is stored as "paragraph:P1".
                    styles_.insert(family + u':' + attributes.value(QLatin1String("style:name")).toString(),
                                   style);
                }
            } else if (name == u"text:list-style") {
                listStyle(xml, attributes.value(QLatin1String("style:name")).toString());
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    // Every attribute of the text and paragraph property elements goes into the one map, a later
    // element's value winning on a clash; other children are skipped.
    static void properties(QXmlStreamReader& xml, Style& style) {
        while (xml.readNextStartElement()) {
            if (xml.qualifiedName() == u"style:text-properties" ||
                xml.qualifiedName() == u"style:paragraph-properties") {
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    style.properties.insert(attribute.qualifiedName().toString(),
                                            attribute.value().toString());
            }
            xml.skipCurrentElement();
        }
    }

    // Stores one ListLevel per text:level under the list style's name. Bullets map to disc, circle
    // or square, else to "bullet(" and the character; number formats map to decimal, alpha or
    // roman names, else to "number(" and the format. Other level kinds leave kind empty and are
    // not stored, so looking them up gives an empty ListLevel.
    void listStyle(QXmlStreamReader& xml, const QString& name) {
        while (xml.readNextStartElement()) {
            const auto attributes = xml.attributes();
            const int level = attributes.value(QLatin1String("text:level")).toInt();
            ListLevel entry;
            if (xml.qualifiedName() == u"text:list-level-style-bullet") {
                const QString bullet = attributes.value(QLatin1String("text:bullet-char")).toString();
                entry.kind = bullet == u"\u2022"   ? QStringLiteral("disc")
                             : bullet == u"\u25E6" ? QStringLiteral("circle")
                             : bullet == u"\u25AA" ? QStringLiteral("square")
                                                   : QStringLiteral("bullet(") + bullet + u')';
            } else if (xml.qualifiedName() == u"text:list-level-style-number") {
                const QString format = attributes.value(QLatin1String("style:num-format")).toString();
                entry.kind = format == u"1"   ? QStringLiteral("decimal")
                             : format == u"a" ? QStringLiteral("lower-alpha")
                             : format == u"A" ? QStringLiteral("upper-alpha")
                             : format == u"i" ? QStringLiteral("lower-roman")
                             : format == u"I" ? QStringLiteral("upper-roman")
                                              : QStringLiteral("number(") + format + u')';
                entry.prefix = attributes.value(QLatin1String("style:num-prefix")).toString();
                entry.suffix = attributes.value(QLatin1String("style:num-suffix")).toString();
            }
            if (!entry.kind.isEmpty())
                lists_[name].insert(level, entry);
            xml.skipCurrentElement();
        }
    }

    // The value of a property for text in the given spans (innermost first) of a paragraph style.
    QString property(const QString& key, const QStringList& spans, const QString& paragraphStyle) const {
        // Each span is searched with its whole parent chain before the next outer span; then the
        // paragraph style's chain, then the default paragraph style.
        for (const QString& span : spans) {
            if (const auto value = chainValue(QStringLiteral("text:") + span, key); !value.isNull())
                return value;
        }
        if (const auto value = chainValue(QStringLiteral("paragraph:") + paragraphStyle, key);
            !value.isNull())
            return value;
        return default_.properties.value(key);
    }

    // Walks parents within the family of key, e.g. "text:T2" whose parent is Emphasis goes on to
    // "text:Emphasis". A missing style or the end of the chain gives a null string; the limit of
    // 20 steps ends a loop of parents.
    QString chainValue(QString key, const QString& name) const {
        const QString family = key.section(QLatin1Char(':'), 0, 0);
        for (int depth = 0; depth < 20; ++depth) {
            const auto style = styles_.constFind(key);
            if (style == styles_.cend())
                return {};
            if (const auto found = style->properties.constFind(name); found != style->properties.cend())
                return *found;
            if (style->parent.isEmpty())
                return {};
            key = family + u':' + style->parent;
        }
        return {};
    }

    // The same walk over paragraph styles, returning the first list style name found on the way
    // up.
    QString paragraphListStyle(const QString& paragraphStyle) const {
        QString key = QStringLiteral("paragraph:") + paragraphStyle;
        for (int depth = 0; depth < 20; ++depth) {
            const auto style = styles_.constFind(key);
            if (style == styles_.cend())
                return {};
            if (!style->listStyle.isEmpty())
                return style->listStyle;
            key = QStringLiteral("paragraph:") + style->parent;
        }
        return {};
    }

    // depth counts the text:list elements around the current point; a list without its own style
    // name keeps the one from outside. Other elements such as office:text and list items are
    // entered with depth unchanged, so office:text, text:list, text:list-item, text:p gives a
    // paragraph at depth 1.
    void container(QXmlStreamReader& xml, const QString& listStyle, int depth) {
        while (xml.readNextStartElement()) {
            const auto name = xml.qualifiedName();
            if (name == u"text:list") {
                const QString style = xml.attributes().value(QLatin1String("text:style-name")).toString();
                container(xml, style.isEmpty() ? listStyle : style, depth + 1);
            } else if (name == u"text:p" || name == u"text:h") {
                paragraph(xml, listStyle, depth);
            } else if (name == u"text:sequence-decls" || name == u"office:forms" ||
                       name == u"text:tracked-changes") {
                xml.skipCurrentElement();
            } else {
                container(xml, listStyle, depth);
            }
        }
    }

    void paragraph(QXmlStreamReader& xml, const QString& listStyle, int depth) {
        const QString style = xml.attributes().value(QLatin1String("text:style-name")).toString();
        const auto para = [&](const char* key) { return property(QString::fromLatin1(key), {}, style); };
        // A writing mode such as "rl-tb" makes the paragraph right-to-left.
        const bool rtl = para("style:writing-mode").startsWith(u"rl");
        const QString align = para("fo:text-align");
        // "end" is the right in left-to-right text and the left in right-to-left text; start,
        // empty and unknown values take the side the text starts from.
        const QChar alignment = align == u"center"    ? u'c'
                                : align == u"justify" ? u'j'
                                : align == u"right"   ? u'r'
                                : align == u"left"    ? u'l'
                                : align == u"end"     ? (rtl ? u'l' : u'r')
                                                      : (rtl ? u'r' : u'l');
        QString list;
        QString indents = QStringLiteral("indent=list");
        // Paragraphs inside lists report their list level and "indent=list" in place of margins;
        // the list style comes from the enclosing list, else from the paragraph style's chain, and
        // a missing level gives an empty kind and affixes.
        if (depth > 0) {
            const ListLevel level =
                lists_.value(listStyle.isEmpty() ? paragraphListStyle(style) : listStyle).value(depth);
            list = listKind(level.kind, level.prefix, level.suffix, depth);
        } else {
            // Left margin, right margin and first-line indent in whole pixels, e.g. a left margin
            // of "0.5in" gives 48.
            indents = QStringLiteral("indent=%1,%2,%3")
                          .arg(std::lround(pixels(para("fo:margin-left"))))
                          .arg(std::lround(pixels(para("fo:margin-right"))))
                          .arg(std::lround(pixels(para("fo:text-indent"))));
        }
        QStringList spacing;
        // Space before and after appear only when they round to a nonzero number of pixels.
        if (const long before = std::lround(pixels(para("fo:margin-top"))); before != 0)
            spacing << QStringLiteral("before=%1").arg(before);
        if (const long after = std::lround(pixels(para("fo:margin-bottom"))); after != 0)
            spacing << QStringLiteral("after=%1").arg(after);
        const QString height = para("fo:line-height");
        // A percentage other than 100% is kept as a percentage; a length becomes a fixed height,
        // e.g. "0.5cm" rounds to fixed19; failing both, a positive at-least height is used.
        if (height.endsWith(u'%') && height != u"100%")
            spacing << QStringLiteral("line=%1%").arg(number(height.chopped(1).toDouble()));
        else if (!height.isEmpty() && height != u"normal" && !height.endsWith(u'%'))
            spacing << QStringLiteral("line=fixed%1").arg(std::lround(pixels(height)));
        else if (const QString least = para("style:line-height-at-least");
                 !least.isEmpty() && pixels(least) > 0)
            spacing << QStringLiteral("line=least%1").arg(std::lround(pixels(least)));

        // The paragraph is added before its content is read, since addRun appends to
        // paragraphs.back(). Resetting lastWasSpace_ drops white space at the paragraph's start,
        // and each paragraph's script starts as Western.
        paragraphs.append({paragraphFormat(alignment, rtl, indents, spacing.join(u','), list), {}});
        style_ = style;
        lastWasSpace_ = true;
        script_ = Script::Western;
        inlineContent(xml, {}, {});
    }

    // Reads up to the end of the current element. text:span puts its style name in front of spans,
    // so the innermost is searched first, and text:a passes its link to all content inside it.
    void inlineContent(QXmlStreamReader& xml, const QStringList& spans, const QString& href) {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement())
                return;
            if (xml.isCharacters()) {
                QString text;
                for (const QChar c : xml.text()) {
                    // Runs of white space in OpenDocument text are one space, none at a paragraph's start.
                    if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r') {
                        // lastWasSpace_ lives across calls, so a run of white space split by
                        // element boundaries still gives one space; e.g. "a \n  b" gives "a b".
                        if (!lastWasSpace_)
                            text += u' ';
                        lastWasSpace_ = true;
                    } else {
                        text += c;
                        lastWasSpace_ = false;
                    }
                }
                add(text, spans, href);
                continue;
            }
            if (!xml.isStartElement())
                continue;
            const auto name = xml.qualifiedName();
            if (name == u"text:span") {
                QStringList inner = spans;
                inner.prepend(xml.attributes().value(QLatin1String("text:style-name")).toString());
                inlineContent(xml, inner, href);
                continue;
            }
            if (name == u"text:a") {
                inlineContent(xml, spans, xml.attributes().value(QLatin1String("xlink:href")).toString());
                continue;
            }
            if (name == u"text:s") {
                // text:s stands for text:c spaces, one when the attribute is absent; e.g.
                // text:c="3" adds three.
                const int count = xml.attributes().hasAttribute(QLatin1String("text:c"))
                                      ? xml.attributes().value(QLatin1String("text:c")).toInt()
                                      : 1;
                add(QString(count, u' '), spans, href);
            } else if (name == u"text:tab") {
                add(QStringLiteral("\t"), spans, href);
            } else if (name == u"text:line-break") {
                add(QString(QChar::LineSeparator), spans, href);
            } else if (name != u"text:note" && name != u"office:annotation" && name != u"draw:frame" &&
                       !name.startsWith(u"text:bookmark") && name != u"text:soft-page-break") {
                inlineContent(xml, spans, href);
                continue;
            }
            // Spaces, tabs and breaks written as elements count as content, so white space after
            // them still yields one space; skipping then consumes the element's end.
            lastWasSpace_ = false;
            xml.skipCurrentElement();
        }
    }

    // Word processors keep three fonts per run: Western, East Asian and complex (right-to-left and Indic)
    // text each show in their own; characters of no script go with the text before them.
    enum class Script { Western, Asian, Complex };

    // Neutral characters take the previous script, except CJK symbols and punctuation (U+3000 to
    // U+303F) and halfwidth and fullwidth forms (U+FF00 to U+FFEF), which count as Asian. E.g. two
    // Han characters, a space and then Latin letters give an Asian run ending in the space, then a
    // Western run.
    static Script scriptOf(QChar c, Script previous) {
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Bopomofo:
            return Script::Asian;
        case QChar::Script_Hebrew:
        case QChar::Script_Arabic:
        case QChar::Script_Syriac:
        case QChar::Script_Thaana:
        case QChar::Script_Thai:
        case QChar::Script_Devanagari:
            return Script::Complex;
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Unknown:
            if ((c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
                (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF))
                return Script::Asian;
            return previous;
        default:
            return Script::Western;
        }
    }

    // Cuts text into runs where the script changes; a change at the first character opens no empty
    // run. script_ carries the last script into the next call, so a chunk that begins with neutral
    // characters joins the script before it.
    void add(const QString& text, const QStringList& spans, const QString& href) {
        qsizetype start = 0;
        Script current = script_;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Script next = scriptOf(text.at(i), current);
            if (next != current && i > start) {
                addRun(text.mid(start, i - start), current, spans, href);
                start = i;
            }
            current = next;
        }
        addRun(text.mid(start), current, spans, href);
        script_ = current;
    }

    void addRun(const QString& text, Script script, const QStringList& spans, const QString& href) {
        // Asian and complex runs read the style: properties with -asian or -complex appended;
        // Western runs use the fo: names, except the font name, which is style:font-name for
        // Western text.
        const QString suffix = script == Script::Asian     ? QStringLiteral("-asian")
                               : script == Script::Complex ? QStringLiteral("-complex")
                                                           : QString();
        const auto text_ = [&](const char* key) { return property(QString::fromLatin1(key), spans, style_); };
        const auto scripted = [&](const char* western, const char* other) {
            return suffix.isEmpty() ? text_(western)
                                    : property(QString::fromLatin1(other) + suffix, spans, style_);
        };
        const QString fontName = scripted("style:font-name", "style:font-name");
        // A font name not among the faces is taken as the family itself; with no name at all, the
        // font-family property is used with apostrophes removed.
        QString family = fonts_.value(fontName, fontName);
        if (family.isEmpty())
            family = scripted("fo:font-family", "style:font-family").remove(QLatin1Char('\''));
        const QString weight = scripted("fo:font-weight", "style:font-weight");
        // Numeric weights count from 600, so "700" is bold and "500" is not.
        const bool bold = weight == u"bold" || weight.toInt() >= 600;
        const QString fontStyle = scripted("fo:font-style", "style:font-style");
        QString underline = text_("style:text-underline-style");
        if (underline == u"none")
            underline.clear();
        const QString strike = text_("style:text-line-through-style");
        // Only the first word of text-position counts: "33% 58%" gives a raise of 33 and so super,
        // "-33%" gives sub, and "0%" gives neither.
        const QString position = text_("style:text-position").section(QLatin1Char(' '), 0, 0);
        const double raise = position.endsWith(u'%') ? position.chopped(1).toDouble() : 0;
        const QString raised = position == u"super" || raise > 0 ? QStringLiteral("super")
                               : position == u"sub" || raise < 0 ? QStringLiteral("sub")
                                                                 : QString();
        // Uppercase wins over small capitals when both are set.
        const QString capitals = text_("fo:text-transform") == u"uppercase"  ? QStringLiteral("caps")
                                 : text_("fo:font-variant") == u"small-caps" ? QStringLiteral("small-caps")
                                                                             : QString();
        const QString colour = text_("fo:color");
        QString background = text_("fo:background-color");
        if (background == u"transparent")
            background.clear();
        // The font size goes from pixels back to points, so "12pt" gives 16 pixels and then 12;
        // colours are lower-cased, and a line-through of "none" counts as no strike.
        append(paragraphs.back().runs, text,
               runFormat(family, pixels(scripted("fo:font-size", "style:font-size")) * 72 / 96, bold,
                         fontStyle == u"italic" || fontStyle == u"oblique", underline,
                         !strike.isEmpty() && strike != u"none", raised, capitals, colour.toLower(),
                         background.toLower(), href));
    }

    // Face name to font family, from office:font-face-decls.
    QHash<QString, QString> fonts_;
    // Styles by "family:name".
    QHash<QString, Style> styles_;
    Style default_;
    // Levels by list style name, then by text:level.
    QHash<QString, QHash<int, ListLevel>> lists_;
    // The current paragraph's style, against which addRun resolves properties.
    QString style_;
    // Like script_, carried from one text chunk to the next within a paragraph and reset by
    // paragraph.
    bool lastWasSpace_ = true;
    Script script_ = Script::Western;
};

} // namespace

// Returns lines for every paragraph, or an empty list with error set when the file cannot be read.
QStringList describe(const QByteArray& fodt, QString* error) {
    Parser parser;
    if (!parser.run(fodt, error))
        return {};
    return lines(parser.paragraphs);
}

} // namespace FlatOdt
