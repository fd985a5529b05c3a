/*
 * Sorts characters into the three script classes of an RTF run and picks the matching set of a
 * run's font properties. splitByScript walks text with scriptOf and carries the current script
 * across calls through its reference argument, so neutral characters join whatever came before,
 * even text from an earlier call. forScript then gives the properties for each piece.
 */
#include "text/model/rtfscripts.h"

namespace Rtf {

Script scriptOf(QChar c, Script previous) {
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return Script::EastAsian;
    case QChar::Script_Hebrew:
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Thaana:
    case QChar::Script_Nko:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
        return Script::Complex;
    // Shared characters, combining marks and unassigned ones take no class of their own, apart
    // from the two CJK ranges below; a space after Hebrew stays Complex, a space after Latin stays
    // Western.
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Unknown: {
        const char16_t u = c.unicode();
        // CJK symbols and punctuation, and full-width forms
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF))
            return Script::EastAsian;
        return previous;
    }
    // Any script not listed above, Latin, Greek or Cyrillic for instance, counts as Western.
    default:
        return Script::Western;
    }
}

// East Asian text takes only the font; its size, bold and italic stay the run's. Complex text
// overrides each property on its own.
CharState forScript(const CharState& format, Script script, const QHash<int, FontDef>& fonts) {
    CharState result = format;
    if (script == Script::EastAsian && fonts.contains(format.eastAsianFont)) {
        result.font = format.eastAsianFont;
    } else if (script == Script::Complex) {
        if (fonts.contains(format.complexFont))
            result.font = format.complexFont;
        // Zero or less for size, and a negative bold or italic, mean the run set none, so the
        // Western value stays; e.g. complexHalfPoints 0 keeps halfPoints 24, while 28 replaces it.
        if (format.complexHalfPoints > 0)
            result.halfPoints = format.complexHalfPoints;
        if (format.complexBold >= 0)
            result.bold = format.complexBold != 0;
        if (format.complexItalic >= 0)
            result.italic = format.complexItalic != 0;
    }
    return result;
}

void splitByScript(QStringView text, Script& script, const std::function<void(QStringView, Script)>& piece) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Script next = scriptOf(text.at(i), script);
        // A piece ends only when the script changes after at least one character, so no empty
        // piece is sent. E.g. with script Western and text of two Hebrew letters, a space and "c":
        // the letters switch to Complex without a call, the space stays Complex, and "c" emits the
        // first three characters as Complex.
        if (next != script && i > start) {
            piece(text.sliced(start, i - start), script);
            start = i;
        }
        script = next;
    }
    // The tail is sent with the last script; empty text calls piece zero times and leaves script
    // unchanged.
    if (start < text.size())
        piece(text.sliced(start), script);
}

} // namespace Rtf
