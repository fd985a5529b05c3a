/*
 * Maps RTF control words to what the reader does with them. A single table, built on first use,
 * holds three kinds of entry: destinations tagged for skipping, words with their own Kw meaning,
 * and words that stand for one Unicode character. Many words share one Kw where their differences
 * are not kept: several underline kinds read as one, section and page breaks as paragraph breaks,
 * nested cells and rows as plain ones. findKeyword is the only way in; it returns a pointer into
 * the table or nullptr for a word not listed.
 */
#include "text/model/rtfkeywords.h"

#include <unordered_map>
#include <utility>

namespace Rtf {

namespace {

// The table is a function-local static, so it is built once on the first lookup, and C++ makes
// that first construction safe across threads. Its keys are string_views over string literals,
// which live for the whole program, so the views never dangle.
const std::unordered_map<std::string_view, Keyword>& keywords() {
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        std::unordered_map<std::string_view, Keyword> t;
        // Each word here is tagged Kw::SkipDestination and nothing more; what is done with its
        // group is decided where the keyword is used.
        for (const char* word : {"info",         "stylesheet", "pict",
                                 "object",       "header",     "headerl",
                                 "headerr",      "headerf",    "footer",
                                 "footerl",      "footerr",    "footerf",
                                 "footnote",     "annotation", "xe",
                                 "tc",           "txe",        "rxe",
                                 "shprslt",      "shppict",    "nonshppict",
                                 "do",           "template",   "private",
                                 "nonesttables", "themedata",  "colorschememapping",
                                 "latentstyles", "datastore",  "xmlnstbl",
                                 "listtext",     "pntext",     "revtbl",
                                 "rsidtbl",      "generator",  "filetbl",
                                 "falt",         "panose",     "listname",
                                 "levelnumbers", "lfolevel",   "pnseclvl",
                                 "upr",          "ud",         "bkmkstart",
                                 "bkmkend",      "ftnsep",     "ftnsepc",
                                 "ftncn",        "aftnsep",    "aftnsepc",
                                 "aftncn",       "fname",      "userprops",
                                 "docvar",       "pgdsctbl",   "mmathPr",
                                 "objdata",      "result",     "listpicture",
                                 "atnid",        "atnauthor",  "atndate",
                                 "atnref",       "atrfstart",  "atrfend",
                                 "background",   "fontemb",    "fontfile",
                                 "wgrffmtfilter"})
            t.emplace(word, Keyword{Kw::SkipDestination});
        // Words naming one meaning each; several words can share a Kw. "ul", "uldb", "ulth" and
        // "ulw" all give a plain underline, so double, thick and word underlines read as single;
        // "highlight", "chcbpat" and "cb" all set the background; "qd" is read like "qj"; "sect"
        // and "page" end a paragraph like "par"; "nestcell" and "nestrow" act like "cell" and
        // "row"; "shp" and "shpinst" share Kw::Shape; "levelnfcn" is read like "levelnfc".
        const std::pair<const char*, Kw> named[] = {{"fonttbl", Kw::FontTable},
                                                    {"colortbl", Kw::ColourTable},
                                                    {"listtable", Kw::ListTable},
                                                    {"list", Kw::List},
                                                    {"listlevel", Kw::ListLevel},
                                                    {"leveltext", Kw::LevelText},
                                                    {"listoverridetable", Kw::ListOverrideTable},
                                                    {"listoverride", Kw::ListOverride},
                                                    {"pn", Kw::Pn},
                                                    {"pntxtb", Kw::PnTextBefore},
                                                    {"pntxta", Kw::PnTextAfter},
                                                    {"shp", Kw::Shape},
                                                    {"shpinst", Kw::Shape},
                                                    {"shptxt", Kw::ShapeText},
                                                    {"field", Kw::Field},
                                                    {"fldinst", Kw::FieldInstruction},
                                                    {"fldrslt", Kw::FieldResult},
                                                    {"ansi", Kw::Ansi},
                                                    {"mac", Kw::Mac},
                                                    {"pc", Kw::Pc},
                                                    {"pca", Kw::Pca},
                                                    {"ansicpg", Kw::AnsiCodePage},
                                                    {"deff", Kw::DefaultFont},
                                                    {"f", Kw::Font},
                                                    {"fcharset", Kw::FontCharset},
                                                    {"cpg", Kw::FontCodePage},
                                                    {"red", Kw::Red},
                                                    {"green", Kw::Green},
                                                    {"blue", Kw::Blue},
                                                    {"listid", Kw::ListId},
                                                    {"levelnfc", Kw::LevelNumberFormat},
                                                    {"levelnfcn", Kw::LevelNumberFormat},
                                                    {"ls", Kw::ListOverrideIndex},
                                                    {"ilvl", Kw::ListLevelIndex},
                                                    {"plain", Kw::Plain},
                                                    {"fs", Kw::FontSize},
                                                    {"b", Kw::Bold},
                                                    {"i", Kw::Italic},
                                                    {"ul", Kw::Underline},
                                                    {"uldb", Kw::Underline},
                                                    {"ulth", Kw::Underline},
                                                    {"ulw", Kw::Underline},
                                                    {"ulnone", Kw::UnderlineNone},
                                                    {"uld", Kw::UnderlineDotted},
                                                    {"ulthd", Kw::UnderlineDotted},
                                                    {"uldash", Kw::UnderlineDashed},
                                                    {"ulthdash", Kw::UnderlineDashed},
                                                    {"ulldash", Kw::UnderlineDashed},
                                                    {"ulwave", Kw::UnderlineWave},
                                                    {"ulhwave", Kw::UnderlineWave},
                                                    {"ululdbwave", Kw::UnderlineWave},
                                                    {"strike", Kw::StrikeOut},
                                                    {"striked", Kw::StrikeDouble},
                                                    {"cf", Kw::Foreground},
                                                    {"cb", Kw::Background},
                                                    {"highlight", Kw::Background},
                                                    {"chcbpat", Kw::Background},
                                                    {"super", Kw::Super},
                                                    {"sub", Kw::Sub},
                                                    {"nosupersub", Kw::NoSuperSub},
                                                    {"v", Kw::Hidden},
                                                    {"caps", Kw::Caps},
                                                    {"scaps", Kw::SmallCaps},
                                                    {"uc", Kw::UnicodeSkip},
                                                    {"u", Kw::Unicode},
                                                    {"loch", Kw::LowAnsi},
                                                    {"hich", Kw::HighAnsi},
                                                    {"dbch", Kw::DoubleByte},
                                                    {"af", Kw::AssociatedFont},
                                                    {"rtlch", Kw::RightToLeftRun},
                                                    {"ltrch", Kw::LeftToRightRun},
                                                    {"afs", Kw::AssociatedSize},
                                                    {"ab", Kw::AssociatedBold},
                                                    {"ai", Kw::AssociatedItalic},
                                                    {"pard", Kw::ParagraphDefault},
                                                    {"ql", Kw::AlignLeft},
                                                    {"qc", Kw::AlignCenter},
                                                    {"qr", Kw::AlignRight},
                                                    {"qj", Kw::AlignJustify},
                                                    {"qd", Kw::AlignJustify},
                                                    {"li", Kw::LeftIndent},
                                                    {"ri", Kw::RightIndent},
                                                    {"fi", Kw::FirstIndent},
                                                    {"sb", Kw::SpaceBefore},
                                                    {"sa", Kw::SpaceAfter},
                                                    {"sl", Kw::LineSpacing},
                                                    {"slmult", Kw::LineSpacingMultiple},
                                                    {"intbl", Kw::InTable},
                                                    {"rtlpar", Kw::RightToLeft},
                                                    {"ltrpar", Kw::LeftToRight},
                                                    {"pnlvlblt", Kw::PnBullet},
                                                    {"pnlvlbody", Kw::PnBody},
                                                    {"pnlvlcont", Kw::PnContinue},
                                                    {"pnlvl", Kw::PnLevel},
                                                    {"pndec", Kw::PnDecimal},
                                                    {"pnucrm", Kw::PnUpperRoman},
                                                    {"pnlcrm", Kw::PnLowerRoman},
                                                    {"pnucltr", Kw::PnUpperLetter},
                                                    {"pnlcltr", Kw::PnLowerLetter},
                                                    {"par", Kw::Par},
                                                    {"sect", Kw::Par},
                                                    {"page", Kw::Par},
                                                    {"line", Kw::Line},
                                                    {"tab", Kw::Tab},
                                                    {"chftn", Kw::FootnoteMark},
                                                    {"cell", Kw::Cell},
                                                    {"nestcell", Kw::Cell},
                                                    {"row", Kw::Row},
                                                    {"nestrow", Kw::Row},
                                                    {"bin", Kw::Binary}};
        // emplace never replaces an entry, so if a word were given twice the first list to name it
        // would win.
        for (const auto& [word, kw] : named)
            t.emplace(word, Keyword{kw});
        // Each word stands for the one character next to it, such as the em dash, quotes, special
        // spaces and the zero-width and direction marks.
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", u'\u2014'},    {"endash", u'\u2013'},  {"emspace", u'\u2003'},
            {"enspace", u'\u2002'},   {"qmspace", u'\u2005'}, {"bullet", u'\u2022'},
            {"lquote", u'\u2018'},    {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'}, {"zwj", u'\u200D'},     {"zwnj", u'\u200C'},
            {"ltrmark", u'\u200E'},   {"rtlmark", u'\u200F'}, {"zwbo", u'\u200B'}};
        // These entries carry the character as well as Kw::Character.
        for (const auto& [word, c] : characters)
            t.emplace(word, Keyword{Kw::Character, c});
        return t;
    }();
    // The same table object is returned on every call.
    return table;
}

} // namespace

// Lookup is exact and case-sensitive, as in "mmathPr". The word is only read during the search, so
// it may point into the input buffer; the returned pointer stays valid for the life of the
// program.
const Keyword* findKeyword(std::string_view word) {
    const auto& table = keywords();
    const auto found = table.find(word);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace Rtf
