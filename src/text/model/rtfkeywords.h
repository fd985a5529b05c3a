#pragma once

#include <string_view>

namespace Rtf {

// The control words the reader acts on. Destinations come first (up to FieldResult), so a range test tells
// them apart; the character and paragraph formats are ranges too.
enum class Kw {
    // destinations
    SkipDestination,
    FontTable,
    ColourTable,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pn,
    PnTextBefore,
    PnTextAfter,
    Shape,
    ShapeText,
    Field,
    FieldInstruction,
    FieldResult,
    // header and tables
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    ListId,
    LevelNumberFormat,
    ListOverrideIndex,
    ListLevelIndex,
    // character formats
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineWave,
    StrikeOut,
    StrikeDouble,
    Foreground,
    Background,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    Caps,
    SmallCaps,
    UnicodeSkip,
    Unicode,
    // which of a run's fonts `\af` sets: the Western, high-ANSI or East Asian (double-byte) one
    LowAnsi,
    HighAnsi,
    DoubleByte,
    AssociatedFont,
    // the complex-script (right-to-left) run and its own size, bold and italic
    RightToLeftRun,
    LeftToRightRun,
    AssociatedSize,
    AssociatedBold,
    AssociatedItalic,
    // paragraph formats
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineSpacingMultiple,
    InTable,
    RightToLeft,
    LeftToRight,
    // old numbering
    PnBullet,
    PnBody,
    PnContinue,
    PnLevel,
    PnDecimal,
    PnUpperRoman,
    PnLowerRoman,
    PnUpperLetter,
    PnLowerLetter,
    // text
    Par,
    Line,
    Tab,
    FootnoteMark,
    Cell,
    Row,
    Binary,
    Character,
};

struct Keyword {
    Kw kw;
    char16_t character = 0; // for Kw::Character
};

// The meaning of a control word, or nullptr for one the reader ignores.
const Keyword* findKeyword(std::string_view word);

} // namespace Rtf
