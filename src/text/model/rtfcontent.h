#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextListFormat>

class QTextDocument;

// What the RTF reader collects before it touches a document: paragraphs of text runs with their
// properties in RTF's own terms, and the tables the properties point into.
namespace Rtf {

inline constexpr int kDefaultHalfPoints = 24;
inline constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
inline constexpr int kListIndentTwips = 720;   // the left indent word processors give each list level

struct CharState {
    int font = -1;          // -1: the document's default font
    int eastAsianFont = -1; // `\dbch\af`: the font of Chinese, Japanese and Korean text; -1 when the same
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool hidden = false;
    QFont::Capitalization capitalization = QFont::MixedCase;
    // Complex-script (Hebrew, Arabic, Indic, Thai) text has its own font, size, bold and italic: `\rtlch\af`,
    // `\afs`, `\ab`, `\ai`. -1 (0 for the size) when the file gives none, and the run's own apply.
    int complexFont = -1;
    int complexHalfPoints = 0;
    int complexBold = -1;
    int complexItalic = -1;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    int foreground = 0; // colour table index; 0 is automatic
    int background = 0;
    QString href;

    bool operator==(const CharState&) const = default;
};

// Numbering of the older kind (`\pn`), stated in full on each paragraph.
struct OldNumbering {
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int level = 1;
    bool continuation = false; // `\pnlvlcont`: a paragraph inside a list item, without its own number
    QString before;
    QString after;

    bool operator==(const OldNumbering&) const = default;
};

struct ParaState {
    Qt::Alignment alignment = {};
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;
    int lineSpacing = 0; // `\sl`: twips, negative for exact, or 240ths of a line with `\slmult1`
    bool lineSpacingMultiple = false;
    bool inTable = false;
    bool rightToLeft = false;
    int listOverride = 0; // `\ls`, 0 when none
    int listLevel = 0;    // `\ilvl`
    bool numbered = false;
    OldNumbering oldNumbering; // valid when `numbered`
};

struct Fragment {
    CharState format;
    QString text;
};

struct Paragraph {
    ParaState format;
    CharState mark; // the character format of the paragraph mark, used by an empty paragraph
    QList<Fragment> fragments;
};

struct FontDef {
    QString name;
    int codePage = 0; // 0: the document's code page
};

// One level of a list definition in the list table.
struct ListLevel {
    int numberFormat = 0; // `\levelnfc`
    QString text;         // `\leveltext`: a length character, then text with level placeholders \'00 to \'08
};

struct Content {
    QList<Paragraph> paragraphs;
    QHash<int, FontDef> fonts;
    int defaultFont = 0;
    QList<QColor> colours;              // an invalid colour stands for "automatic"
    QHash<int, QList<ListLevel>> lists; // by `\listid`
    QHash<int, int> listOverrides;      // `\ls` -> `\listid`
};

// What a writer puts down for a list style: the list table's `\levelnfc` number format (23 for
// bullets), the bullet character, and the older numbering's word.
int numberFormat(QTextListFormat::Style style);
QString bulletText(QTextListFormat::Style style);
const char* oldNumberingStyle(QTextListFormat::Style style);

// Replaces the document's content by what was read, letting go of each paragraph once it is in: a long
// document is then never held twice over.
void fill(QTextDocument& document, Content&& content);

} // namespace Rtf
