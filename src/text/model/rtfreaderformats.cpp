// The reader's character, paragraph and table words.
#include "text/model/rtfreading.h"

#include <algorithm>

namespace Rtf::Reading {

// Toggles are on without a parameter or with a non-zero one, so `\i` and `\i1` set italic while
// `\i0` clears it; a missing parameter otherwise reads as 0.
void Reader::characterFormat(Kw kw, const Token& token) {
    CharState& f = top().format;
    const bool on = !token.hasParameter || token.parameter != 0;
    const int value = token.hasParameter ? token.parameter : 0;
    switch (kw) {
    case Kw::Plain:
        // `\plain` resets every character property except the link, so text in a field's result
        // keeps its hyperlink.
        f = {.href = f.href};
        break;
    case Kw::FontSize:
        // Sizes are in half-points, e.g. `\fs24` gives 12 points; a bare `\fs` falls back to the
        // default.
        f.halfPoints = token.hasParameter ? value : kDefaultHalfPoints;
        break;
    case Kw::Bold:
        f.bold = on;
        break;
    case Kw::Italic:
        f.italic = on;
        break;
    case Kw::Underline:
        f.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineNone:
        f.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDotted:
        f.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDashed:
        f.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineWave:
        f.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::StrikeOut:
    case Kw::StrikeDouble:
        // A double strike-out is shown as a single one.
        f.strikeOut = on;
        break;
    case Kw::Foreground:
        // An index into the colour table; a bare `\cf` or `\cb` selects index 0.
        f.foreground = value;
        break;
    case Kw::Background:
        f.background = value;
        break;
    case Kw::Super:
        f.verticalAlignment = QTextCharFormat::AlignSuperScript;
        break;
    case Kw::Sub:
        f.verticalAlignment = QTextCharFormat::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        f.verticalAlignment = QTextCharFormat::AlignNormal;
        break;
    case Kw::Hidden:
        f.hidden = on;
        break;
    case Kw::Caps:
    case Kw::SmallCaps:
        // A zero parameter returns either word to mixed case; otherwise `\caps` gives all capitals
        // and `\scaps` small capitals.
        f.capitalization = !on ? QFont::MixedCase : kw == Kw::Caps ? QFont::AllUppercase : QFont::SmallCaps;
        break;
    default:
        break;
    }
}

// value arrives with word's default of 1 for a bare word; distances are clamped, e.g. `\li99999`
// becomes 31680 twips.
void Reader::paragraphFormat(Kw kw, int value) {
    ParaState& p = top().para;
    const int twips = std::clamp(value, -kMaxTwips, kMaxTwips);
    OldNumbering& numbering = p.oldNumbering;
    switch (kw) {
    case Kw::ParagraphDefault:
        // `\pard` resets everything, including the table flag and any numbering.
        p = {};
        break;
    case Kw::AlignLeft:
        p.alignment = {};
        break;
    case Kw::AlignCenter:
        p.alignment = Qt::AlignHCenter;
        break;
    case Kw::AlignRight:
        p.alignment = Qt::AlignRight;
        break;
    case Kw::AlignJustify:
        p.alignment = Qt::AlignJustify;
        break;
    case Kw::LeftIndent:
        p.leftTwips = twips;
        break;
    case Kw::RightIndent:
        p.rightTwips = twips;
        break;
    case Kw::FirstIndent:
        p.firstLineTwips = twips;
        break;
    case Kw::SpaceBefore:
        // Negative space before or after a paragraph becomes 0.
        p.spaceBeforeTwips = std::max(twips, 0);
        break;
    case Kw::SpaceAfter:
        p.spaceAfterTwips = std::max(twips, 0);
        break;
    case Kw::LineSpacing:
        p.lineSpacing = twips;
        break;
    case Kw::LineSpacingMultiple:
        // A bare `\slmult` reads as 1 and so turns the multiple on.
        p.lineSpacingMultiple = value != 0;
        break;
    case Kw::InTable:
        p.inTable = true;
        break;
    case Kw::RightToLeft:
        p.rightToLeft = true;
        break;
    case Kw::LeftToRight:
        p.rightToLeft = false;
        break;
    case Kw::PnBullet:
        numbering.style = QTextListFormat::ListDisc;
        break;
    case Kw::PnBody:
        break;
    case Kw::PnContinue:
        numbering.continuation = true;
        break;
    case Kw::PnLevel:
        // `\pnlvl0` or anything above 9 is clamped into levels 1 to 9.
        numbering.level = std::clamp(value, 1, 9);
        break;
    case Kw::PnDecimal:
        numbering.style = QTextListFormat::ListDecimal;
        break;
    case Kw::PnUpperRoman:
        numbering.style = QTextListFormat::ListUpperRoman;
        break;
    case Kw::PnLowerRoman:
        numbering.style = QTextListFormat::ListLowerRoman;
        break;
    case Kw::PnUpperLetter:
        numbering.style = QTextListFormat::ListUpperAlpha;
        break;
    case Kw::PnLowerLetter:
        numbering.style = QTextListFormat::ListLowerAlpha;
        break;
    default:
        break;
    }
}

// Words whose meaning depends on the table being read: the font, colour and list tables, or the body.
void Reader::tableWord(Kw kw, const Token& token) {
    // Unlike the formats, a word without a parameter reads as 0 here.
    const int value = token.hasParameter ? token.parameter : 0;
    Group& group = top();
    switch (kw) {
    case Kw::Font:
        if (group.dest == Dest::FontTable) {
            // A new `\f` in the font table first stores the previous entry, for tables whose
            // entries have no ';'.
            if (font_.id >= 0 && !font_.name.isEmpty())
                content_.fonts.insert(font_.id, {font_.name.trimmed(), font_.codePage});
            // The new entry has no code page yet: 0 means none was given.
            font_ = {value, 0, {}};
        } else {
            group.format.font = value;
        }
        break;
    case Kw::FontCharset:
        if (group.dest == Dest::FontTable && font_.codePage == 0)
            font_.codePage = codePageForCharset(value);
        break;
    case Kw::FontCodePage:
        if (group.dest == Dest::FontTable)
            font_.codePage = value;
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (group.dest == Dest::ColourTable) {
            const int c = std::clamp(value, 0, 255);
            // The first component of an entry starts from black, so components left out are 0; an
            // entry with none stays an invalid QColor.
            if (!colourSet_)
                colour_ = QColor(0, 0, 0);
            colourSet_ = true;
            if (kw == Kw::Red)
                colour_.setRed(c);
            else if (kw == Kw::Green)
                colour_.setGreen(c);
            else
                colour_.setBlue(c);
        }
        break;
    case Kw::ListId:
        // `\listid` names the list in a list definition, or the list that an override points to.
        if (group.dest == Dest::List)
            listId_ = value;
        else if (group.dest == Dest::ListOverride)
            overrideList_ = value;
        break;
    case Kw::LevelNumberFormat:
        if (group.dest == Dest::ListLevel)
            level_.numberFormat = value;
        break;
    case Kw::ListOverrideIndex:
        if (group.dest == Dest::ListOverride)
            overrideIndex_ = value;
        else if (group.dest == Dest::Body)
            group.para.listOverride = std::max(value, 0);
        break;
    case Kw::ListLevelIndex:
        // `\ilvl` applies in any destination and is clamped to levels 0 to 8.
        group.para.listLevel = std::clamp(value, 0, 8);
        break;
    default:
        break;
    }
}

} // namespace Rtf::Reading
