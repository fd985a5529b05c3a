// The QTextDocument side, in the terms a word processor shows.
#include "flatodt.h"
#include "flatodtlines.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace FlatOdt {

namespace {

using namespace Lines;

// Maps the list's Qt style onto the kind names of the line format, describing any style other than
// the eight named ones as "none". The list's indent is passed as the level.
QString listKind(const QTextList& list) {
    const QTextListFormat format = list.format();
    QString kind;
    switch (format.style()) {
    case QTextListFormat::ListDisc:
        kind = QStringLiteral("disc");
        break;
    case QTextListFormat::ListCircle:
        kind = QStringLiteral("circle");
        break;
    case QTextListFormat::ListSquare:
        kind = QStringLiteral("square");
        break;
    case QTextListFormat::ListDecimal:
        kind = QStringLiteral("decimal");
        break;
    case QTextListFormat::ListLowerAlpha:
        kind = QStringLiteral("lower-alpha");
        break;
    case QTextListFormat::ListUpperAlpha:
        kind = QStringLiteral("upper-alpha");
        break;
    case QTextListFormat::ListLowerRoman:
        kind = QStringLiteral("lower-roman");
        break;
    case QTextListFormat::ListUpperRoman:
        kind = QStringLiteral("upper-roman");
        break;
    default:
        kind = QStringLiteral("none");
        break;
    }
    // Qt puts "." after the number when the list names no suffix.
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    // Lines::listKind drops the prefix and suffix for bullet kinds, so only numbered lists show
    // them. For example, a decimal list with suffix ")", no prefix and indent 1 gives
    // "list:decimal(|)):1".
    return Lines::listKind(kind, format.numberPrefix(), suffix, format.indent());
}

// Collapses Qt's underline styles into the kinds both sides compare. Every dash variant is "dash",
// NoUnderline gives an empty string that runFormat prints as "-", and any other style, single
// underline included, counts as "solid".
QString underlineKind(QTextCharFormat::UnderlineStyle style) {
    switch (style) {
    case QTextCharFormat::NoUnderline:
        return {};
    case QTextCharFormat::DotLine:
        return QStringLiteral("dotted");
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DashDotLine:
    case QTextCharFormat::DashDotDotLine:
        return QStringLiteral("dash");
    case QTextCharFormat::WaveUnderline:
        return QStringLiteral("wave");
    default:
        return QStringLiteral("solid");
    }
}

} // namespace

// Walks the blocks in document order and builds one Paragraph per block: a format line plus the
// merged runs of its fragments. Lines::lines then flattens them into the same shape the fodt side
// produces.
QStringList describe(const QTextDocument& document) {
    const QFont defaultFont = document.defaultFont();
    QList<Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        const bool rtl = b.layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment align = b.alignment();
        const bool absolute = align & Qt::AlignAbsolute;
        // Centre and justify are tested first, so they win over left and right. In a right-to-left
        // paragraph without AlignAbsolute, the letter names the visual edge: AlignRight becomes
        // 'l', and a paragraph with no alignment set becomes 'r'.
        const QChar alignment = align & Qt::AlignHCenter   ? u'c'
                                : align & Qt::AlignJustify ? u'j'
                                : align & Qt::AlignRight   ? (rtl && !absolute ? u'l' : u'r')
                                                           : (rtl && !absolute ? u'r' : u'l');
        const QTextList* list = block.textList();
        // Paragraphs in a list report "indent=list" because their indent comes from the list.
        // Other paragraphs add the indent steps times indentWidth to the left margin and round
        // each value, so a left margin of 48 with text indent -24 gives "indent=48,0,-24".
        const QString indents =
            list ? QStringLiteral("indent=list")
                 : QStringLiteral("indent=%1,%2,%3")
                       .arg(std::lround(b.leftMargin() + b.indent() * document.indentWidth()))
                       .arg(std::lround(b.rightMargin()))
                       .arg(std::lround(b.textIndent()));
        // Zero margins are left out, and single spacing (proportional 100) adds nothing. So a
        // paragraph with only default spacing ends up with "-" in its spacing field.
        QStringList spacing;
        if (const long before = std::lround(b.topMargin()); before != 0)
            spacing << QStringLiteral("before=%1").arg(before);
        if (const long after = std::lround(b.bottomMargin()); after != 0)
            spacing << QStringLiteral("after=%1").arg(after);
        // number() prints 150.0 as "150", so a paragraph with margins 8 and 12 and proportional
        // height 150 gives "before=8,after=12,line=150%".
        if (b.lineHeightType() == QTextBlockFormat::ProportionalHeight && b.lineHeight() != 100)
            spacing << QStringLiteral("line=%1%").arg(number(b.lineHeight()));
        else if (b.lineHeightType() == QTextBlockFormat::FixedHeight)
            spacing << QStringLiteral("line=fixed%1").arg(std::lround(b.lineHeight()));
        else if (b.lineHeightType() == QTextBlockFormat::MinimumHeight)
            spacing << QStringLiteral("line=least%1").arg(std::lround(b.lineHeight()));
        Paragraph paragraph{
            paragraphFormat(alignment, rtl, indents, spacing.join(u','), list ? listKind(*list) : QString()),
            {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            const QString position =
                c.verticalAlignment() == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                : c.verticalAlignment() == QTextCharFormat::AlignSubScript ? QStringLiteral("sub")
                                                                           : QString();
            // Yields QColor::name(), such as "#c80a14" for QColor(200, 10, 20). A missing property
            // or a NoBrush brush gives an empty string, which prints as "-".
            const auto brush = [&c](QTextFormat::Property property) {
                return c.hasProperty(property) && c.brushProperty(property).style() != Qt::NoBrush
                           ? c.brushProperty(property).color().name()
                           : QString();
            };
            // A fragment that names no family or size falls back to the document's default font.
            // Weights from DemiBold up count as bold. append skips empty text and joins this
            // fragment to the previous run when the format string is identical.
            append(paragraph.runs, it.fragment().text(),
                   runFormat(families.isEmpty() ? defaultFont.family() : families.front(),
                             c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize()
                                                                       : defaultFont.pointSizeF(),
                             c.fontWeight() >= QFont::DemiBold, c.fontItalic(),
                             underlineKind(c.underlineStyle()), c.fontStrikeOut(), position,
                             c.fontCapitalization() == QFont::AllUppercase ? QStringLiteral("caps")
                             : c.fontCapitalization() == QFont::SmallCaps  ? QStringLiteral("small-caps")
                                                                           : QString(),
                             brush(QTextFormat::ForegroundBrush), brush(QTextFormat::BackgroundBrush),
                             c.isAnchor() ? c.anchorHref() : QString()));
        }
        paragraphs.append(paragraph);
    }
    return lines(paragraphs);
}

} // namespace FlatOdt
