/*
 * Puts a collected Content into a QTextDocument, and maps list styles back to RTF words for a
 * writer. fill clears the document with undo switched off and runs a Filler, which walks the
 * paragraphs in order with one cursor: each paragraph gets a block format from its ParaState, a
 * character format for its mark, then one inserted run per fragment. List membership is decided
 * per paragraph: list-table paragraphs are joined by override and level through tableLists_, older
 * numbering only to an equal numbering on the paragraph just before through previousOld_. The
 * font, colour and list tables are only read.
 */
#include "text/model/rtfcontent.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <optional>

namespace Rtf {

namespace {

// Bounds of `\fs` in half-points, 1 pt to 1638 pt; charFormat clamps any size into them.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;

// At 15 twips per pixel, 720 twips give 48 pixels.
double pixels(int twips) {
    return twips / kTwipsPerPixel;
}

QTextListFormat::Style bulletStyle(const QString& bullet) {
    // Only the last character of the bullet text decides, so text before the symbol does not
    // change the shape; an empty text or any character not named below gives a disc.
    const QChar c = bullet.isEmpty() ? QChar() : bullet.back();
    if (c == u'o' || c == u'\u25CB' || c == u'\u25E6')
        return QTextListFormat::ListCircle;
    if (c == u'\u25A0' || c == u'\u25AA' || c == u'\uF0A7' || c == u'\uF06E' || c == u'\u00A7')
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

std::optional<QTextListFormat::Style> styleForNumberFormat(int numberFormat, const QString& bullet) {
    // 1 to 4 give Roman numerals and letters, 23 a bullet shaped by the level text, 255 no list at
    // all (tableListFormat then returns none), and every other value decimal numbers.
    switch (numberFormat) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return bulletStyle(bullet);
    case 255:
        return std::nullopt;
    default: // decimal, ordinal, leading zero and the East Asian counting systems
        return QTextListFormat::ListDecimal;
    }
}

bool isBullet(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// The list format of a `\listtable` level; its text gives what stands before and after the number.
std::optional<QTextListFormat> tableListFormat(const ListLevel& level, int levelIndex) {
    // The first character of `\leveltext` holds the length of what follows; mid clamps a length
    // past the end, and an empty text gives an empty body.
    const QString body = level.text.mid(1, level.text.isEmpty() ? 0 : level.text.front().unicode());
    const auto style = styleForNumberFormat(level.numberFormat, body);
    if (!style)
        return std::nullopt;
    QTextListFormat format;
    format.setStyle(*style);
    format.setIndent(levelIndex + 1);
    if (!isBullet(*style)) {
        // Characters below 9 are the level placeholders; text before the first is the prefix and
        // text after the last the suffix, and anything between two placeholders is dropped. A
        // length of 3 followed by "(", placeholder 0 and ")" gives prefix "(" and suffix ")". A
        // body with no placeholder keeps Qt's default prefix and suffix.
        const auto isPlaceholder = [](QChar c) { return c.unicode() < 9; };
        const auto first = std::find_if(body.begin(), body.end(), isPlaceholder);
        const auto last = std::find_if(body.rbegin(), body.rend(), isPlaceholder);
        if (first != body.end()) {
            format.setNumberPrefix(QString(body.begin(), first - body.begin()));
            format.setNumberSuffix(QString(last.base(), body.end() - last.base()));
        }
    }
    return format;
}

QTextListFormat oldListFormat(const OldNumbering& numbering) {
    QTextListFormat format;
    // A disc style stands for any bullet here, whose shape then comes from the text before the
    // number.
    format.setStyle(numbering.style == QTextListFormat::ListDisc ? bulletStyle(numbering.before)
                                                                 : numbering.style);
    // The level is clamped to 1 to 9; bullets get no prefix or suffix, as that text is the bullet
    // itself.
    format.setIndent(std::clamp(numbering.level, 1, 9));
    if (!isBullet(format.style())) {
        format.setNumberPrefix(numbering.before);
        format.setNumberSuffix(numbering.after);
    }
    return format;
}

class Filler {
public:
    Filler(QTextDocument& document, Content& content) : content_(content), cursor_(&document) {}

    void run() {
        // One edit block: the document reports one change instead of one per paragraph.
        cursor_.beginEditBlock();
        // The cleared document already holds one empty block; the first paragraph formats it
        // rather than inserting another, so the document does not begin with an empty line.
        bool first = true;
        for (Paragraph& paragraph : content_.paragraphs) {
            const auto list = listFormat(paragraph.format);
            const QTextBlockFormat block = blockFormat(paragraph.format, list.has_value());
            if (first)
                cursor_.setBlockFormat(block);
            else
                cursor_.insertBlock(block);
            // The mark's format keeps the size and font of a paragraph that has no fragments.
            cursor_.setBlockCharFormat(charFormat(paragraph.mark));
            first = false;
            // Older numbering only joins paragraphs directly next to each other, so a paragraph
            // outside any list ends that list and the next one starts anew.
            if (list)
                joinList(paragraph.format, *list);
            else
                previousOld_.reset();
            for (const Fragment& fragment : std::as_const(paragraph.fragments))
                cursor_.insertText(fragment.text, charFormat(fragment.format));
            // Emptying the fragments once inserted frees their text while later paragraphs are
            // still being added.
            paragraph.fragments = {};
        }
        cursor_.endEditBlock();
    }

private:
    std::optional<QTextListFormat> listFormat(const ParaState& para) const {
        // A `\ls` takes precedence over `\pn`. An override the file does not map gives id -1, no
        // levels and so the disc fallback; a level past the defined ones does too.
        if (para.listOverride != 0) {
            const int listId = content_.listOverrides.value(para.listOverride, -1);
            const auto levels = content_.lists.value(listId);
            const int level = std::clamp(para.listLevel, 0, 8);
            if (level < levels.size())
                return tableListFormat(levels.at(level), level);
            QTextListFormat format; // a list the file does not define still shows as one
            format.setStyle(QTextListFormat::ListDisc);
            format.setIndent(level + 1);
            return format;
        }
        // A continuation paragraph gets no list of its own.
        if (para.numbered && !para.oldNumbering.continuation)
            return oldListFormat(para.oldNumbering);
        return std::nullopt;
    }

    // Paragraphs of one `\ls` and level share a list wherever they stand, so numbering runs on as in a
    // word processor; the older numbering joins only neighbouring paragraphs of the same kind.
    void joinList(const ParaState& para, const QTextListFormat& format) {
        if (para.listOverride != 0) {
            // The level, clamped to 0 to 8, fits in the low 8 bits: `\ls2\ilvl1` gives key 2 × 256
            // + 1 = 513. The shift is done on qint64 so a large `\ls` cannot overflow.
            const qint64 key = (qint64(para.listOverride) << 8) | std::clamp(para.listLevel, 0, 8);
            if (QTextList* list = tableLists_.value(key))
                list->add(cursor_.block());
            else
                tableLists_.insert(key, cursor_.createList(format));
            previousOld_.reset();
            return;
        }
        // OldNumbering is compared in full (style, level, continuation, before and after text), so
        // any change starts a new list.
        if (previousOld_ && previousOld_->first == para.oldNumbering)
            previousOld_->second->add(cursor_.block());
        else
            previousOld_.emplace(para.oldNumbering, cursor_.createList(format));
    }

    QTextBlockFormat blockFormat(const ParaState& para, bool inList) const {
        QTextBlockFormat format;
        if (para.alignment)
            format.setAlignment(para.alignment);
        if (inList) {
            // Qt's list already indents by level; only the excess left indent becomes a margin:
            // level 0 with `\li1080` leaves 1080 − 720 = 360 twips, 24 pixels. A first-line indent
            // is not applied in a list.
            const int listIndent = kListIndentTwips * (std::clamp(para.listLevel, 0, 8) + 1);
            if (para.leftTwips > listIndent)
                format.setLeftMargin(pixels(para.leftTwips - listIndent));
        } else {
            if (para.leftTwips != 0)
                format.setLeftMargin(pixels(para.leftTwips));
            if (para.firstLineTwips != 0)
                format.setTextIndent(pixels(para.firstLineTwips));
        }
        if (para.rightTwips != 0)
            format.setRightMargin(pixels(para.rightTwips));
        if (para.spaceBeforeTwips != 0)
            format.setTopMargin(pixels(para.spaceBeforeTwips));
        if (para.spaceAfterTwips != 0)
            format.setBottomMargin(pixels(para.spaceAfterTwips));
        // `\sl360\slmult1` gives 360 × 100 / 240 = 150 % line height; a positive value without the
        // multiple is a minimum in pixels, and `\sl-300` an exact 20 pixels.
        if (para.lineSpacing > 0 && para.lineSpacingMultiple)
            format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(pixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else if (para.lineSpacing < 0)
            format.setLineHeight(pixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
        if (para.rightToLeft)
            format.setLayoutDirection(Qt::RightToLeft);
        return format;
    }

    QColor colour(int index) const {
        // Index 0 (automatic) and an index outside the table both give an invalid colour, which
        // charFormat leaves unset so the default colour shows.
        return index > 0 && index < content_.colours.size() ? content_.colours.at(index) : QColor();
    }

    QTextCharFormat charFormat(const CharState& state) const {
        QTextCharFormat format;
        // -1 selects the document's default font; a font missing from the table or without a name
        // leaves the family unset.
        const auto font = content_.fonts.constFind(state.font < 0 ? content_.defaultFont : state.font);
        if (font != content_.fonts.cend() && !font->name.isEmpty())
            format.setFontFamilies({font->name});
        // `\fs0` or no size gives 24 half-points, 12 pt; `\fs1` is clamped to 2, 1 pt.
        const int halfPoints = state.halfPoints > 0 ? state.halfPoints : kDefaultHalfPoints;
        format.setFontPointSize(std::clamp(halfPoints, kMinHalfPoints, kMaxHalfPoints) / 2.0);
        if (state.bold)
            format.setFontWeight(QFont::Bold);
        if (state.italic)
            format.setFontItalic(true);
        if (state.strikeOut)
            format.setFontStrikeOut(true);
        // Only properties differing from the default are set, so a plain run carries no explicit
        // values.
        if (state.capitalization != QFont::MixedCase)
            format.setFontCapitalization(state.capitalization);
        if (state.underline != QTextCharFormat::NoUnderline)
            format.setUnderlineStyle(state.underline);
        if (state.verticalAlignment != QTextCharFormat::AlignNormal)
            format.setVerticalAlignment(state.verticalAlignment);
        if (const QColor c = colour(state.foreground); c.isValid())
            format.setForeground(c);
        if (const QColor c = colour(state.background); c.isValid())
            format.setBackground(c);
        if (!state.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(state.href);
        }
        return format;
    }

    // A reference into fill's argument, which outlives the Filler.
    Content& content_;
    QTextCursor cursor_;
    // The lists, keyed as in joinList, are owned by the document; these pointers are only used
    // while filling it.
    QHash<qint64, QTextList*> tableLists_;
    // The numbering and list of the paragraph just before, when it belonged to an older-numbering
    // list; empty otherwise.
    std::optional<std::pair<OldNumbering, QTextList*>> previousOld_;
};

} // namespace

int numberFormat(QTextListFormat::Style style) {
    // Reads back as the same style for 1 to 4, and 0 falls to decimal through
    // styleForNumberFormat's default; every other style gives 23.
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

QString bulletText(QTextListFormat::Style style) {
    // Each of these characters gives the same shape again through bulletStyle, so a written bullet
    // list keeps its shape when read back.
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return QStringLiteral("\u2022");
    }
}

const char* oldNumberingStyle(QTextListFormat::Style style) {
    // Styles without a `\pn` word of their own, bullets among them, give the decimal word.
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return "\\pnucrm";
    case QTextListFormat::ListLowerRoman:
        return "\\pnlcrm";
    case QTextListFormat::ListUpperAlpha:
        return "\\pnucltr";
    case QTextListFormat::ListLowerAlpha:
        return "\\pnlcltr";
    default:
        return "\\pndec";
    }
}

void fill(QTextDocument& document, Content&& content) {
    // With undo off, clearing and filling are not recorded as undoable edits; the earlier setting
    // is restored afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Filler(document, content).run();
    document.setUndoRedoEnabled(undo);
}

} // namespace Rtf
