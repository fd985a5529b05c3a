/*
 * Serialises a QTextDocument as RTF in two passes inside Writer. run() first writes every block
 * into body_, and while doing so collects fonts, colours and lists, handing out each one's index
 * on first use. Only then does it emit the header, the three tables and the body, since the tables
 * are known only once the body is done. Each block becomes a \pard\plain paragraph with its font,
 * paragraph format, an optional list number and one braced group per fragment; table cells are
 * flattened into tab-separated text. Writer is a one-shot object: run() appends to its members, so
 * a second call would repeat the body.
 */
#include "text/model/rtfwriter.h"

#include "text/model/rtfcodepages.h"
#include "text/model/rtfcontent.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace Rtf {

namespace {

// Negative, so the number hangs left of the text by this much on each list paragraph and list
// level.
constexpr int kHangingListIndentTwips = -360;
// Levels run from 0 to 8: listLevel clamps to them and each list definition writes all of them.
constexpr int kListLevels = 9;

// Rounds half away from zero, so negative margins round the same way as positive ones.
int twips(double pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// No delimiter is written after the number; callers follow it with a backslash, brace, space or
// '?' so the number ends cleanly.
void appendWord(QByteArray& out, const char* word, int value) {
    out += '\\';
    out += word;
    out += QByteArray::number(value);
}

// Text as 7-bit RTF: the three specials escaped, other characters as `\uN` (a signed 16-bit unit) with a
// Western byte or "?" for readers that know no Unicode.
void appendEscaped(QByteArray& out, QStringView text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += static_cast<char>(c);
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
            out += "\\line ";
            continue;
        case QChar::Nbsp:
            out += "\\~";
            continue;
        case QChar::SoftHyphen:
            out += "\\-";
            continue;
        case u'\u2011':
            out += "\\_";
            continue;
        case u'\uFFFC':
        case u'\uFDD0':
        case u'\uFDD1':
            continue;
        default:
            break;
        }
        // Other control characters, CR and LF among them, are dropped; line breaks come only from
        // \line and \par.
        if (c < 0x20)
            continue;
        if (c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        appendWord(out, "u", static_cast<qint16>(c));
        const int fallback = westernByteFor(c);
        if (fallback >= 0x80) {
            out += "\\'";
            out += QByteArray::number(fallback, 16).rightJustified(2, '0');
        } else {
            out += '?';
        }
    }
}

// Qt puts "." after the number when the list names no suffix.
QString numberSuffix(const QTextListFormat& format) {
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
}

// Qt's list indent starts at 1: indent 1 is level 0, and indent 12 is clamped to level 8.
int listLevel(const QTextList& list) {
    return std::clamp(list.format().indent() - 1, 0, kListLevels - 1);
}

class Writer {
public:
    // The size comes from the point size, else the pixel size at 0.75 points per pixel, else half
    // of kDefaultHalfPoints. The default family goes in as font 0 to match \deff0 in the header.
    explicit Writer(const QTextDocument& document) : document_(document) {
        const QFont font = document.defaultFont();
        defaultFamily_ = font.family();
        if (font.pointSizeF() > 0)
            defaultPointSize_ = font.pointSizeF();
        else if (font.pixelSize() > 0)
            defaultPointSize_ = font.pixelSize() * 0.75;
        fonts_.append(defaultFamily_);
    }

    QByteArray run() {
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
            writeBlock(block);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        writeFontTable(out);
        writeColourTable(out);
        writeListTables(out);
        out += "{\\*\\generator Trevalon Player;}\\viewkind4\n";
        out += body_;
        out += "}\n";
        return out;
    }

private:
    // A linear search; indexes are positions in fonts_, so they start at 0 with the default
    // family.
    int fontIndex(const QString& family) {
        const qsizetype index = fonts_.indexOf(family);
        if (index >= 0)
            return static_cast<int>(index);
        fonts_.append(family);
        return static_cast<int>(fonts_.size() - 1);
    }

    // Colour indexes start at 1 because entry 0 of the colour table is the empty one. rgb() drops
    // alpha, so colours that differ only in alpha share one entry.
    int colourIndex(const QColor& colour) {
        const QRgb rgb = colour.rgb();
        const qsizetype index = colours_.indexOf(rgb);
        if (index >= 0)
            return static_cast<int>(index + 1);
        colours_.append(rgb);
        return static_cast<int>(colours_.size());
    }

    // Lists are keyed by pointer, so each QTextList gets its own number from 1, the same number
    // writeListTables uses for listid and ls.
    int listIndex(const QTextList* list) {
        const qsizetype index = lists_.indexOf(list);
        if (index >= 0)
            return static_cast<int>(index + 1);
        lists_.append(list);
        return static_cast<int>(lists_.size());
    }

    // The first of FontFamilies wins, then FontFamily, then the document default; an empty first
    // family falls through to the next.
    QString family(const QTextCharFormat& format) const {
        const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty() && !families.front().isEmpty())
            return families.front();
        const QString family = format.stringProperty(QTextFormat::FontFamily);
        return family.isEmpty() ? defaultFamily_ : family;
    }

    // Pixel sizes convert at 0.75 points per pixel, so 16 px is 12 pt.
    double pointSize(const QTextCharFormat& format) const {
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            return format.fontPointSize();
        if (format.hasProperty(QTextFormat::FontPixelSize) &&
            format.intProperty(QTextFormat::FontPixelSize) > 0)
            return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        return defaultPointSize_;
    }

    // The font and size every run states, so a reader never falls back to its own defaults. Word processors
    // keep a font for Western, one for East Asian and one for complex-script (Hebrew, Arabic) text: each gets
    // the run's, or Chinese or Hebrew text would show in the reader's default font and size.
    void appendFont(const QTextCharFormat& format) {
        const int font = fontIndex(family(format));
        // E.g. 10.5 pt is 21 half-points; the clamp keeps sizes between 1 and 1638 pt.
        const int halfPoints = std::clamp(static_cast<int>(std::lround(pointSize(format) * 2)), 2, 3276);
        body_ += "\\rtlch";
        appendWord(body_, "af", font);
        appendWord(body_, "afs", halfPoints);
        body_ += "\\ltrch\\hich";
        appendWord(body_, "af", font);
        body_ += "\\dbch";
        appendWord(body_, "af", font);
        body_ += "\\loch";
        appendWord(body_, "f", font);
        appendWord(body_, "fs", halfPoints);
    }

    void appendCharFormat(const QTextCharFormat& format) {
        appendFont(format);
        // DemiBold and heavier count as bold.
        const bool bold = format.fontWeight() >= QFont::DemiBold;
        const bool italic = format.fontItalic();
        // Complex-script text takes bold and italic from `\ab` and `\ai`, which count only after `\rtlch`.
        if (bold || italic) {
            body_ += "\\rtlch";
            if (bold)
                body_ += "\\ab";
            if (italic)
                body_ += "\\ai";
            body_ += "\\ltrch";
        }
        if (bold)
            body_ += "\\b";
        if (italic)
            body_ += "\\i";
        switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DotLine:
            body_ += "\\uld";
            break;
        case QTextCharFormat::DashUnderline:
        case QTextCharFormat::DashDotLine:
        case QTextCharFormat::DashDotDotLine:
            body_ += "\\uldash";
            break;
        case QTextCharFormat::WaveUnderline:
            body_ += "\\ulwave";
            break;
        default:
            body_ += "\\ul";
            break;
        }
        if (format.fontStrikeOut())
            body_ += "\\strike";
        if (format.fontCapitalization() == QFont::AllUppercase)
            body_ += "\\caps";
        else if (format.fontCapitalization() == QFont::SmallCaps)
            body_ += "\\scaps";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            body_ += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            body_ += "\\sub";
        const QBrush foreground = format.foreground();
        // Only an explicitly set brush is written; otherwise format.foreground() still returns a
        // default brush, which would add a colour entry.
        if (format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush)
            appendWord(body_, "cf", colourIndex(foreground.color()));
        const QBrush background = format.background();
        if (format.hasProperty(QTextFormat::BackgroundBrush) && background.style() != Qt::NoBrush)
            appendWord(body_, "highlight", colourIndex(background.color()));
    }

    void writeFragment(const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        if (!href.isEmpty()) {
            // A link becomes a HYPERLINK field whose shown result is the fragment. A target
            // starting with '#' is a bookmark: it is written with the \l switch and without the
            // '#'.
            body_ += "{\\field{\\*\\fldinst HYPERLINK ";
            if (href.startsWith(QLatin1Char('#')))
                body_ += "\\\\l ";
            body_ += '"';
            QString target = href.startsWith(QLatin1Char('#')) ? href.mid(1) : href;
            // Quotes become %22 so the target cannot close the quoted argument; a"b is written as
            // a%22b.
            appendEscaped(body_, target.replace(QLatin1Char('"'), QStringLiteral("%22")));
            body_ += "\"}{\\fldrslt";
        }
        body_ += '{';
        appendCharFormat(format);
        // The space ends the last control word, so fragment text starting with a letter or digit
        // is not read as part of it.
        body_ += ' ';
        appendEscaped(body_, fragment.text());
        body_ += '}';
        if (!href.isEmpty())
            body_ += "}}";
    }

    void writeParagraphFormat(const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        // Qt's block indent counts in indentWidth units; indent 2 with a 40 px width plus a 10 px
        // margin gives 90 px before the twips conversion.
        const int left = twips(format.leftMargin() + format.indent() * document_.indentWidth());
        if (const QTextList* list = block.textList()) {
            // Before `\ls`: LibreOffice mixes the two up when the older numbering comes after.
            appendOldNumbering(list->format());
            appendWord(body_, "ls", listIndex(list));
            appendWord(body_, "ilvl", listLevel(*list));
            // The paragraph indents one list step per level plus its own left offset, which
            // matches the level's \li in the list table when that offset is 0.
            appendWord(body_, "li", kListIndentTwips * (listLevel(*list) + 1) + left);
            appendWord(body_, "fi", kHangingListIndentTwips);
        } else {
            if (left != 0)
                appendWord(body_, "li", left);
            if (const int first = twips(format.textIndent()); first != 0)
                appendWord(body_, "fi", first);
        }
        if (const int right = twips(format.rightMargin()); right != 0)
            appendWord(body_, "ri", right);
        // Negative spacing before or after a paragraph is not written.
        if (const int before = twips(format.topMargin()); before > 0)
            appendWord(body_, "sb", before);
        if (const int after = twips(format.bottomMargin()); after > 0)
            appendWord(body_, "sa", after);
        const double height = format.lineHeight();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (height > 0) {
                // Qt's percentage becomes 240ths of a line: 150% is \sl360 with \slmult1.
                appendWord(body_, "sl", static_cast<int>(std::lround(height * 240 / 100)));
                body_ += "\\slmult1";
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            if (height > 0) {
                appendWord(body_, "sl", twips(height));
                body_ += "\\slmult0";
            }
            break;
        // A negative \sl asks for exactly this height, while the positive one under MinimumHeight
        // asks for at least it.
        case QTextBlockFormat::FixedHeight:
            if (height > 0) {
                appendWord(body_, "sl", -twips(height));
                body_ += "\\slmult0";
            }
            break;
        default:
            break;
        }
        const Qt::Alignment alignment = format.alignment();
        // `\ql` and `\qr` are a paragraph's start and end; an absolute left or right in a right-to-left
        // paragraph is the other one.
        const bool swapped = format.layoutDirection() == Qt::RightToLeft && (alignment & Qt::AlignAbsolute);
        // Centre wins over justify and justify over right; with no horizontal bit the paragraph is
        // \ql.
        if (alignment & Qt::AlignHCenter)
            body_ += "\\qc";
        else if (alignment & Qt::AlignJustify)
            body_ += "\\qj";
        else if (alignment & Qt::AlignRight)
            body_ += swapped ? "\\ql" : "\\qr";
        else
            body_ += swapped && (alignment & Qt::AlignLeft) ? "\\qr" : "\\ql";
        if (format.layoutDirection() == Qt::RightToLeft)
            body_ += "\\rtlpar";
    }

    // The list once more in the older numbering, for editors that know no list table (WordPad-class); those
    // that do let the list table win.
    void appendOldNumbering(const QTextListFormat& format) {
        // Number format 23 writes only the bullet text before the paragraph; any other format
        // writes the style's numbering form from 1 with optional prefix and suffix, each cut to
        // 100 characters as in the list table.
        const QTextListFormat::Style style = format.style();
        if (numberFormat(style) == 23) {
            body_ += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb ";
            appendEscaped(body_, bulletText(style));
            body_ += "}}";
            return;
        }
        body_ += "{\\*\\pn\\pnlvlbody";
        body_ += oldNumberingStyle(style);
        body_ += "\\pnstart1\\pnindent0";
        if (const QString prefix = format.numberPrefix().left(100); !prefix.isEmpty()) {
            body_ += "{\\pntxtb ";
            appendEscaped(body_, prefix);
            body_ += '}';
        }
        if (const QString suffix = numberSuffix(format).left(100); !suffix.isEmpty()) {
            body_ += "{\\pntxta ";
            appendEscaped(body_, suffix);
            body_ += '}';
        }
        body_ += '}';
    }

    // The number as text, for readers that know no lists (word processors that do skip it).
    void writeListText(const QTextBlock& block, const QTextList& list) {
        const QTextListFormat::Style style = list.format().style();
        // itemText is Qt's rendering of this item's number within the list.
        const QString number = numberFormat(style) == 23 ? bulletText(style) : list.itemText(block);
        // \pard\plain inside the group resets formatting, so the number carries only the block's
        // font.
        body_ += "{\\listtext\\pard\\plain";
        appendFont(block.charFormat());
        body_ += ' ';
        appendEscaped(body_, number);
        body_ += "\\tab}";
    }

    // Tables become text: cells end with a tab, rows with the paragraph.
    const char* blockEnd(const QTextBlock& block) const {
        // Inside a table, a cell's inner paragraphs end with \line and its last paragraph with
        // \tab, unless the cell reaches the last column, where \par ends the row. E.g. in a
        // 3-column table a cell at column 1 spanning 2 ends the row.
        QTextCursor cursor(block);
        const QTextTable* table = cursor.currentTable();
        if (!table)
            return "\\par\n";
        const QTextTableCell cell = table->cellAt(block.position());
        if (cell.lastCursorPosition().block() != block)
            return "\\line ";
        return cell.column() + cell.columnSpan() < table->columns() ? "\\tab " : "\\par\n";
    }

    void writeBlock(const QTextBlock& block) {
        // Each paragraph resets to defaults and restates the block's font, so nothing carries over
        // from the paragraph before.
        body_ += "\\pard\\plain";
        appendFont(block.charFormat());
        writeParagraphFormat(block);
        body_ += ' ';
        if (const QTextList* list = block.textList())
            writeListText(block, *list);
        // Each fragment is its own braced group, so its formatting ends with it.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                writeFragment(it.fragment());
        }
        body_ += blockEnd(block);
    }

    void writeFontTable(QByteArray& out) const {
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += "{";
            appendWord(out, "f", static_cast<int>(i));
            out += "\\fnil\\fcharset0 ";
            // A semicolon ends a font entry, so it is stripped from family names.
            appendEscaped(out, QString(fonts_.at(i)).remove(QLatin1Char(';')));
            out += ";}";
        }
        out += "}\n";
    }

    void writeColourTable(QByteArray& out) const {
        // The ';' straight after \colortbl is empty entry 0, which is why colourIndex counts from
        // 1.
        out += "{\\colortbl;";
        for (const QRgb rgb : colours_) {
            appendWord(out, "red", qRed(rgb));
            appendWord(out, "green", qGreen(rgb));
            appendWord(out, "blue", qBlue(rgb));
            out += ';';
        }
        out += "}\n";
    }

    // One list definition per list of the document, each level in the list's own style.
    void writeListTables(QByteArray& out) const {
        if (lists_.isEmpty())
            return;
        out += "{\\*\\listtable\n";
        // Every level of a list uses the list's one number format; level n shows its number
        // through placeholder n and indents n+1 list steps.
        for (qsizetype i = 0; i < lists_.size(); ++i) {
            const QTextListFormat format = lists_.at(i)->format();
            const int nfc = numberFormat(format.style());
            out += "{\\list";
            appendWord(out, "listtemplateid", static_cast<int>(i + 1));
            for (int level = 0; level < kListLevels; ++level) {
                out += "{\\listlevel";
                appendWord(out, "levelnfc", nfc);
                appendWord(out, "levelnfcn", nfc);
                out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0";
                out += "{\\leveltext";
                if (nfc == 23) {
                    out += "\\'01";
                    appendEscaped(out, bulletText(format.style()));
                    out += ";}{\\levelnumbers;}";
                } else {
                    const QString prefix = format.numberPrefix().left(100);
                    const QString suffix = numberSuffix(format).left(100);
                    const auto hex = [](qsizetype v) {
                        return QByteArray::number(v, 16).rightJustified(2, '0');
                    };
                    // \leveltext starts with its length as a hex byte, followed by the prefix, the
                    // level placeholder byte and the suffix; \levelnumbers gives the 1-based
                    // offset of the placeholder. With no prefix, suffix "." and level 0 this
                    // writes \'02\'00. and \levelnumbers\'01.
                    out += "\\'" + hex(prefix.size() + 1 + suffix.size());
                    appendEscaped(out, prefix);
                    out += "\\'" + hex(level);
                    appendEscaped(out, suffix);
                    out += ";}{\\levelnumbers\\'" + hex(prefix.size() + 1) + ";}";
                }
                appendWord(out, "fi", kHangingListIndentTwips);
                appendWord(out, "li", kListIndentTwips * (level + 1));
                out += "}";
            }
            appendWord(out, "listid", static_cast<int>(i + 1));
            out += "}\n";
        }
        out += "}\n{\\*\\listoverridetable";
        // Each override maps ls N to list N with nothing overridden; that N is what
        // writeParagraphFormat puts in \ls.
        for (qsizetype i = 1; i <= lists_.size(); ++i) {
            out += "{\\listoverride";
            appendWord(out, "listid", static_cast<int>(i));
            out += "\\listoverridecount0";
            appendWord(out, "ls", static_cast<int>(i));
            out += "}";
        }
        out += "}\n";
    }

    // The document is held by reference and must outlive the Writer; write() keeps both within one
    // call.
    const QTextDocument& document_;
    QString defaultFamily_;
    // Used only when the default font has neither a point nor a pixel size.
    double defaultPointSize_ = kDefaultHalfPoints / 2.0;
    QStringList fonts_;
    QList<QRgb> colours_;
    QList<const QTextList*> lists_;
    QByteArray body_;
};

} // namespace

QByteArray write(const QTextDocument& document) {
    return Writer(document).run();
}

} // namespace Rtf
