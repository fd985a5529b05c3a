/*
 * Defines the text format both sides of the comparison produce: one "P" line per paragraph,
 * followed by one indented line per run holding the quoted text and its format. runFormat and
 * paragraphFormat fix the order of the fields and print every empty or false field as "-", so
 * equal formatting yields equal strings. Callers gather runs with append and then flatten all
 * paragraphs with lines.
 */
#include "flatodtlines.h"

#include <cmath>

namespace FlatOdt::Lines {

QString number(double value) {
    return QString::number(std::round(value * 100) / 100, 'g', 6);
}

// Merging compares only with the last run, so two runs of the same format split by a different one
// stay separate. Empty text never creates a run.
void append(QList<Run>& runs, const QString& text, const QString& format) {
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.append({text, format});
}

QStringList lines(const QList<Paragraph>& paragraphs) {
    QStringList out;
    for (const Paragraph& paragraph : paragraphs) {
        out << paragraph.format;
        for (const Run& run : paragraph.runs)
            out << QStringLiteral("  '%1' %2").arg(run.text, run.format);
    }
    return out;
}

QString runFormat(const QString& family, double size, bool bold, bool italic, const QString& underline,
                  bool strike, const QString& position, const QString& capitals, const QString& colour,
                  const QString& background, const QString& href) {
    // The eleven fields always appear in this fixed order, with "-" for each one that is off or
    // empty. Underline, colours and link carry a prefix so a value can't be mistaken for another
    // field.
    return QStringList{family,
                       number(size),
                       bold ? QStringLiteral("bold") : QStringLiteral("-"),
                       italic ? QStringLiteral("italic") : QStringLiteral("-"),
                       underline.isEmpty() ? QStringLiteral("-") : QStringLiteral("u:") + underline,
                       strike ? QStringLiteral("strike") : QStringLiteral("-"),
                       position.isEmpty() ? QStringLiteral("-") : position,
                       capitals.isEmpty() ? QStringLiteral("-") : capitals,
                       colour.isEmpty() ? QStringLiteral("-") : QStringLiteral("fg:") + colour,
                       background.isEmpty() ? QStringLiteral("-") : QStringLiteral("bg:") + background,
                       href.isEmpty() ? QStringLiteral("-") : QStringLiteral("href:") + href}
        .join(QLatin1Char(' '));
}

QString paragraphFormat(QChar alignment, bool rtl, const QString& indents, const QString& spacing,
                        const QString& list) {
    return QStringLiteral("P %1%2 %3 %4 %5")
        .arg(alignment)
        .arg(rtl ? QStringLiteral(" rtl") : QString(), indents,
             spacing.isEmpty() ? QStringLiteral("-") : spacing, list.isEmpty() ? QStringLiteral("-") : list);
}

// Any kind starting with "bullet" counts as a bullet as well as the three named ones; for bullets
// the "(prefix|suffix)" part is omitted.
QString listKind(const QString& kind, const QString& prefix, const QString& suffix, int level) {
    const bool bullet =
        kind == u"disc" || kind == u"circle" || kind == u"square" || kind.startsWith(u"bullet");
    return QStringLiteral("list:%1%2:%3")
        .arg(kind, bullet ? QString() : u'(' + prefix + u'|' + suffix + u')')
        .arg(level);
}

} // namespace FlatOdt::Lines
