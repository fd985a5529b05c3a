/*
 * Tests Rtf::read and Rtf::write against QTextDocument. Documents built in code are written and
 * read back, and the copy must match the original in a line-per-block and line-per-run description
 * of every format. Other tests check that the output is seven-bit, that lists survive the older
 * `\pn` numbering alone, that fixture files from word processors give the expected block and run
 * summaries, that small inline RTF snippets decode to the expected text, that junk is refused with
 * an error and the document left as it was, and that damaged input is still read. describe()
 * prints raw values, while blockSummary() and runSummary() print only what a reader of the file
 * would see.
 */
#include "text/model/rtfreader.h"
#include "text/model/rtfwriter.h"

#include "rtfsamples.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

namespace {

using Build = std::function<void(QTextCursor&)>;

// Qt's bullet styles (disc, circle, square) have the values -1 to -3 and the numbered styles lower
// ones, so `>= ListSquare` picks the bullets. Only numbered lists add their item text, such as
// "1)".
QString listText(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list)
        return {};
    const bool bullet = list->format().style() >= QTextListFormat::ListSquare;
    return QStringLiteral(" list=%1/%2 item='%3'")
        .arg(list->format().style())
        .arg(list->format().indent())
        .arg(bullet ? QString() : list->itemText(block));
}

// Where a block's text sits: Qt mirrors left and right in a right-to-left block unless they are absolute.
int visualAlignment(const QTextBlockFormat& format) {
    // Only the horizontal bits are kept, so vertical alignment never affects the comparison.
    Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Absolute alignment is never mirrored. For a right-to-left block, AlignLeft|AlignAbsolute
    // stays left, while a plain AlignLeft shows on the right.
    const bool mirrored = format.layoutDirection() == Qt::RightToLeft && !(alignment & Qt::AlignAbsolute);
    alignment &= ~Qt::Alignment(Qt::AlignAbsolute);
    // An unset alignment counts as left before mirroring, so an unset right-to-left block reports
    // AlignRight, the same as one that sets right-to-left AlignLeft explicitly.
    if (!alignment)
        alignment = Qt::AlignLeft;
    // Centre and justify are the same in either direction; only left and right swap.
    if (mirrored && (alignment & (Qt::AlignLeft | Qt::AlignRight)))
        alignment ^= Qt::AlignLeft | Qt::AlignRight;
    return int(alignment);
}

// One line per block and per run: the text and every format the reader and writer carry.
QStringList describe(const QTextDocument& document) {
    // Runs that set no family or size show the document default, so a run that inherits 10 pt
    // matches one that sets 10 pt.
    const QString defaultFamily = document.defaultFont().family();
    const double defaultSize = document.defaultFont().pointSizeF();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // QString::arg fills the lowest-numbered placeholder left, so %10 and %11 are filled by
        // the tenth and eleventh calls and do not clash with %1.
        lines << QStringLiteral("block align=%1 margins=%2,%3,%4,%5,%6 line=%7/%8 rtl=%9%10")
                     .arg(visualAlignment(b))
                     .arg(b.leftMargin())
                     .arg(b.rightMargin())
                     .arg(b.textIndent())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin())
                     .arg(b.lineHeight())
                     .arg(b.lineHeightType())
                     .arg(b.layoutDirection() == Qt::RightToLeft)
                     .arg(listText(block));
        // A block's iterator yields fragments, each a run of text with one format, so a style
        // change inside a block gives a new line.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            lines << QStringLiteral("  '%1' %2 %3 b%4 i%5 u%6 s%7 v%8 fg=%9 bg=%10 href=%11")
                             .arg(it.fragment().text(), families.isEmpty() ? defaultFamily : families.front())
                             .arg(c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize() : defaultSize)
                             .arg(c.fontWeight() >= QFont::DemiBold)
                             .arg(c.fontItalic())
                             .arg(c.underlineStyle())
                             .arg(c.fontStrikeOut())
                             .arg(c.verticalAlignment())
                             .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name()
                                                                              : QStringLiteral("-"))
                             .arg(c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name()
                                                                              : QStringLiteral("-"))
                             .arg(c.anchorHref()) +
                         QStringLiteral(" caps=%1").arg(c.fontCapitalization());
        }
    }
    return lines;
}

// QFINDTESTDATA looks for the file next to the source and the binary. A missing fixture aborts the
// whole run through qFatal instead of failing a single row.
QByteArray fixture(const char* name) {
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// One entry for each block, empty ones included, so trailing empty paragraphs appear as empty
// strings.
QStringList blockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The run of the block holding `text`, starting at it.
QTextCharFormat formatAt(const QTextDocument& document, const QString& text) {
    // QTextDocument::find without flags ignores case, so "bold" also matches "Bold".
    const QTextCursor found = document.find(text);
    // A text that is not found gives a default format; callers that must tell this apart check
    // find() themselves.
    if (found.isNull())
        return {};
    QTextCursor cursor(found);
    // charFormat reads the character before the cursor, so start + 1 reads the match's first
    // character.
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

// A block's text, then what shows of its paragraph format: alignment, indents and list.
QString blockSummary(const QTextBlock& block) {
    // Gives names to the eight list styles the editor offers, so mismatches read as words rather
    // than negative numbers.
    static const QHash<int, QString> listStyles = {
        {QTextListFormat::ListDisc, QStringLiteral("disc")},
        {QTextListFormat::ListCircle, QStringLiteral("circle")},
        {QTextListFormat::ListSquare, QStringLiteral("square")},
        {QTextListFormat::ListDecimal, QStringLiteral("decimal")},
        {QTextListFormat::ListLowerAlpha, QStringLiteral("lower-alpha")},
        {QTextListFormat::ListUpperAlpha, QStringLiteral("upper-alpha")},
        {QTextListFormat::ListLowerRoman, QStringLiteral("lower-roman")},
        {QTextListFormat::ListUpperRoman, QStringLiteral("upper-roman")}};
    const QTextBlockFormat format = block.blockFormat();
    QStringList parts;
    if (format.layoutDirection() == Qt::RightToLeft)
        parts << QStringLiteral("rtl");
    // The alignment is checked as stored, not mirrored, so a right-to-left block reads as it was
    // written. Left alignment adds nothing.
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        parts << QStringLiteral("center");
    else if (alignment & Qt::AlignRight)
        parts << QStringLiteral("right");
    else if (alignment & Qt::AlignJustify)
        parts << QStringLiteral("justify");
    // Margins are rounded to whole units; the fixture rows expect one inch as 96, half an inch as
    // 48 and a quarter as 24.
    if (format.leftMargin() != 0 || format.rightMargin() != 0 || format.textIndent() != 0)
        parts << QStringLiteral("indent %1,%2,%3")
                     .arg(qRound(format.leftMargin()))
                     .arg(qRound(format.rightMargin()))
                     .arg(qRound(format.textIndent()));
    if (const QTextList* list = block.textList()) {
        // Only numbered lists carry their item text, as in "list decimal 1 2)"; bullets read like
        // "list disc 1".
        const bool bullet = list->format().style() >= QTextListFormat::ListSquare;
        parts << QStringLiteral("list %1 %2%3")
                     .arg(listStyles.value(list->format().style()))
                     .arg(list->format().indent())
                     .arg(bullet ? QString() : QLatin1Char(' ') + list->itemText(block));
    }
    return parts.isEmpty() ? block.text()
                           : block.text() + QStringLiteral(" | ") + parts.join(QLatin1Char(' '));
}

// The font, size and every style a run shows.
QString runSummary(const QTextCharFormat& format) {
    // An empty family list gives an empty first part. QString::number prints 12.0 as "12".
    QStringList parts{format.fontFamilies().toStringList().value(0), QString::number(format.fontPointSize())};
    if (format.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("bold");
    if (format.fontItalic())
        parts << QStringLiteral("italic");
    // Dotted and wave underlines are named; any other style, double included, prints as plain
    // "underline".
    if (format.underlineStyle() == QTextCharFormat::DotLine)
        parts << QStringLiteral("dotted");
    else if (format.underlineStyle() == QTextCharFormat::WaveUnderline)
        parts << QStringLiteral("wave");
    else if (format.underlineStyle() != QTextCharFormat::NoUnderline)
        parts << QStringLiteral("underline");
    if (format.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("super");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (format.fontCapitalization() == QFont::AllUppercase)
        parts << QStringLiteral("caps");
    if (format.fontCapitalization() == QFont::SmallCaps)
        parts << QStringLiteral("small-caps");
    // Colours appear only when the run sets them, so an inherited colour does not show.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("fg=") + format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg=") + format.background().color().name();
    if (format.isAnchor())
        parts << QStringLiteral("href=") + format.anchorHref();
    return parts.join(QLatin1Char(' '));
}
} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void writesSevenBitText();
    void olderNumberingCarriesListStyles();
    void wordPadFile();
    void wordProcessorFiles_data();
    void wordProcessorFiles();
    void decodes_data();
    void decodes();
    void refusesJunkAndKeepsTheDocument_data();
    void refusesJunkAndKeepsTheDocument();
    void toleratesDamage_data();
    void toleratesDamage();
};

// One row per built sample, named after it. Build wraps the function that fills a cursor.
void TestRtf::roundTrip_data() {
    QTest::addColumn<Build>("build");
    for (const RtfSample& sample : rtfSamples())
        QTest::newRow(qPrintable(sample.name)) << Build(sample.build);
}

void TestRtf::roundTrip() {
    QFETCH(Build, build);
    QTextDocument original;
    // A default font that differs from Qt's default catches a reader that forgets the font the
    // document brings.
    original.setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
    QTextCursor cursor(&original);
    build(cursor);

    const QByteArray rtf = Rtf::write(original);
    QTextDocument copy;
    // The copy gets the same default font, so runs that inherit it describe the same on both
    // sides.
    copy.setDefaultFont(original.defaultFont());
    QString error;
    QVERIFY2(Rtf::read(rtf, copy, &error), qPrintable(error));
    // The plain text is compared first, so a lost or extra character fails with a short, readable
    // diff before the longer format comparison.
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    QCOMPARE(describe(copy), describe(original));
}

void TestRtf::writesSevenBitText() {
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("é\U0001F600Я"));
    const QByteArray rtf = Rtf::write(document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // `c > 0 && c < 0x7F` rules out NUL, DEL and every byte with the high bit set, whether char is
    // signed or not.
    QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0 && c < 0x7F; }));
    // é keeps its Western byte for old readers; the emoji is a surrogate pair of signed units.
    QVERIFY2(rtf.contains("\\u233\\'e9\\u-10179?\\u-8704?\\u1071?"), rtf.constData());
}

// Editors that know only the older `\pn` numbering (WordPad-class) read our lists from it, and write
// back only it: each of the editor's bullet styles survives that path too.
void TestRtf::olderNumberingCarriesListStyles() {
    // Eight lists, one per style, each with two items and followed by a plain "between" block, so
    // each list ends before the next begins.
    QTextDocument original;
    QTextCursor cursor(&original);
    const QTextListFormat::Style styles[] = {
        QTextListFormat::ListDisc,       QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
        QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
        QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
    for (const auto style : styles) {
        QTextListFormat list;
        list.setStyle(style);
        // Only upper-alpha gets a "(" prefix, while every style gets ")" as a suffix, so prefix
        // and suffix are checked separately.
        list.setNumberPrefix(style == QTextListFormat::ListUpperAlpha ? QStringLiteral("(") : QString());
        list.setNumberSuffix(QStringLiteral(")"));
        cursor.insertBlock(QTextBlockFormat());
        cursor.createList(list);
        cursor.insertText(QStringLiteral("one"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("two"));
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("between"));
    }
    QByteArray rtf = Rtf::write(original);
    // The patterns need the list table to end with a line holding only "}" and the override table
    // to sit on one line. The lazy `.*?` stops at the first such end.
    static const QRegularExpression listTables(
        QStringLiteral(R"(\{\\\*\\listtable.*?\n\}\n|\{\\\*\\listoverridetable.*?\n)"),
        QRegularExpression::DotMatchesEverythingOption);
    // The `\ls` and `\ilvl` words left in paragraphs would point at the removed tables, so they go
    // too.
    static const QRegularExpression listWords(QStringLiteral(R"(\\ls\d+|\\ilvl\d+)"));
    // Latin-1 maps each byte to one character and back, so the seven-bit output comes through
    // unchanged.
    rtf = QString::fromLatin1(rtf).remove(listTables).remove(listWords).toLatin1();
    // Checks that the strip worked and that the older numbering is still there to read from.
    QVERIFY2(!rtf.contains("\\ls") && rtf.contains("\\pn"), rtf.constData());

    QTextDocument copy;
    QString error;
    QVERIFY2(Rtf::read(rtf, copy, &error), qPrintable(error));
    QStringList expected;
    QStringList actual;
    for (QTextBlock block = original.begin(); block.isValid(); block = block.next())
        expected << blockSummary(block);
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next())
        actual << blockSummary(block);
    // The summaries include style, level and item text, so every prefix, suffix and bullet style
    // is compared after the round trip.
    QCOMPARE(actual, expected);
}

void TestRtf::wordPadFile() {
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(fixture("wordpad.rtf"), document, &error), qPrintable(error));
    // The final empty string is the last empty block of the document.
    QCOMPARE(blockTexts(document),
             QStringList({QStringLiteral("Hello bold and italic, under gone."),
                          QStringLiteral("Привет, wörld € 5."), QStringLiteral("First item"),
                          QStringLiteral("Second item"), QStringLiteral("Number one"),
                          QStringLiteral("Number two"), QStringLiteral("Centered Arial 14"), QString()}));
    const QTextCharFormat hello = formatAt(document, QStringLiteral("Hello"));
    QCOMPARE(hello.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    QCOMPARE(hello.fontPointSize(), 11.0);
    QCOMPARE(formatAt(document, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(document, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatAt(document, QStringLiteral("under")).fontUnderline());
    QVERIFY(formatAt(document, QStringLiteral("gone")).fontStrikeOut());
    // The colour applies to the Cyrillic run, so decoding and formatting are checked together.
    QCOMPARE(formatAt(document, QStringLiteral("Привет")).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat arial = formatAt(document, QStringLiteral("Centered"));
    QCOMPARE(arial.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(arial.fontPointSize(), 14.0);
    QCOMPARE(arial.foreground().color(), QColor(0, 77, 187));

    const QTextBlock first = document.findBlockByNumber(2);
    const QTextBlock number = document.findBlockByNumber(4);
    QVERIFY(first.textList() && number.textList());
    // Consecutive items share one QTextList object. Block 4 starting a second list shows that the
    // bullet list ended at block 3.
    QCOMPARE(first.textList(), document.findBlockByNumber(3).textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(number.textList(), document.findBlockByNumber(5).textList());
    QCOMPARE(number.textList()->format().style(), QTextListFormat::ListDecimal);
    // Block 5 is the second numbered item, so its item text is "2)".
    QCOMPARE(number.textList()->itemText(document.findBlockByNumber(5)), QStringLiteral("2)"));
    QCOMPARE(document.findBlockByNumber(6).blockFormat().alignment(), Qt::AlignHCenter);
    // The centred paragraph after the lists is outside any list.
    QVERIFY(!document.findBlockByNumber(6).textList());
}

// Files written by word processors themselves: LibreOffice Writer, and AbiWord for the older `\\pn`
// numbering that WordPad-class editors write (see fixtures/README.md). Each block is given with its
// paragraph format, and runs by a piece of their text.
void TestRtf::wordProcessorFiles_data() {
    // Blocks are listed in document order, each as "text | format" or just the text. Each run is
    // "piece of text => runSummary", and the piece is used to find the run.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QStringList>("runs");

    QTest::newRow("LibreOffice: fonts, styles, colours, paragraphs, link")
        << QStringLiteral("lo-formats.rtf")
        << QStringList{QStringLiteral("Plain serif 12, bold, italic, underlined, struck and all three."),
                       QStringLiteral("Sans 16 Mono 9 DejaVu 20"),
                       QStringLiteral("Red text blue text highlighted green on grey"),
                       QStringLiteral("Centred paragraph | center"),
                       QStringLiteral("Right paragraph | right"),
                       QStringLiteral(
                           "Justified paragraph with enough words to wrap around the line at least once "
                           "when it is laid out on a page of ordinary width, so the justification shows. "
                           "| justify"),
                       QStringLiteral("Indented one inch | indent 96,0,0"),
                       QStringLiteral("Both sides half an inch, first line a quarter more | indent 48,48,24"),
                       QStringLiteral("Hanging indent | indent 48,0,-24"),
                       QStringLiteral("A link to the example site in a sentence.")}
        << QStringList{QStringLiteral("Plain => Liberation Serif 12"),
                       QStringLiteral("bold => DejaVu Serif 12 bold"),
                       QStringLiteral("italic => DejaVu Serif 12 italic"),
                       QStringLiteral("underlined => DejaVu Serif 12 underline"),
                       QStringLiteral("struck => DejaVu Serif 12 strike"),
                       QStringLiteral("all three => DejaVu Serif 12 bold italic underline"),
                       QStringLiteral("Sans 16 => Liberation Sans 16"),
                       QStringLiteral("Mono 9 => Liberation Mono 9"),
                       QStringLiteral("DejaVu 20 => DejaVu Sans 20"),
                       QStringLiteral("Red text => DejaVu Serif 12 fg=#c9211e"),
                       QStringLiteral("blue text => DejaVu Serif 12 fg=#2a6099"),
                       QStringLiteral("highlighted => DejaVu Serif 12 bg=#ffff00"),
                       QStringLiteral("green on grey => DejaVu Serif 12 fg=#00a933 bg=#dddddd"),
                       QStringLiteral("the example site => DejaVu Serif 12 underline fg=#000080 "
                                      "href=https://example.org/path?q=1&r=2")};

    QTest::newRow("LibreOffice: styles resolved in place")
        << QStringLiteral("lo-styles.rtf")
        << QStringList{QStringLiteral("Styled heading"),
                       QStringLiteral("Body with strong words and code() and marked."),
                       QStringLiteral("A centred blue quote | center indent 48,48,0"),
                       QStringLiteral("Right by automatic style | right"),
                       QStringLiteral("Apple | list disc 1"),
                       QStringLiteral("Green apple | list circle 2"),
                       QStringLiteral("Pear | list disc 1"),
                       QStringLiteral("First | list decimal 1 1)"),
                       QStringLiteral("Inner one | list lower-roman 2 (i)"),
                       QStringLiteral("Inner two | list lower-roman 2 (ii)"),
                       QStringLiteral("Second | list decimal 1 2)"),
                       QStringLiteral("Tail")}
        << QStringList{QStringLiteral("Styled heading => Liberation Sans 18 bold"),
                       QStringLiteral("strong words => Liberation Serif 12 bold"),
                       QStringLiteral("code() => Liberation Mono 10 fg=#c9211e"),
                       QStringLiteral("marked => Liberation Serif 12 underline strike bg=#ffff00"),
                       QStringLiteral("centred blue => Liberation Serif 14 italic fg=#2a6099")};

    QTest::newRow("LibreOffice: lists, a table and a picture")
        << QStringLiteral("lo-lists.rtf")
        << QStringList{QStringLiteral("Before the lists"),
                       QStringLiteral("First bullet | list disc 1"),
                       QStringLiteral("Second bullet | list disc 1"),
                       QStringLiteral("Nested bullet | list disc 2"),
                       QStringLiteral("Third bullet | list disc 1"),
                       QStringLiteral("Between"),
                       QStringLiteral("Step one | list decimal 1 1."),
                       QStringLiteral("Step two | list decimal 1 2."),
                       QStringLiteral("Sub a | list lower-alpha 2 a."),
                       QStringLiteral("Sub b | list lower-alpha 2 b."),
                       QStringLiteral("Step three | list decimal 1 3."),
                       QStringLiteral("Roman one | list upper-roman 1 I."),
                       QStringLiteral("Roman two | list upper-roman 1 II."),
                       QStringLiteral("Name\tValue"),
                       QStringLiteral("Alpha\t1"),
                       QStringLiteral("Beta\t2"),
                       QStringLiteral("Picture:  after it."),
                       QStringLiteral("The end")}
        << QStringList{QStringLiteral("Sub a => DejaVu Serif 12")};

    QTest::newRow("LibreOffice: Cyrillic, Western accents, East Asian")
        << QStringLiteral("lo-scripts.rtf")
        << QStringList{QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю."),
                       QStringLiteral(
                           "Ça a été très agréable: naïve façade, Straße, Ångström, señor, œuvre."),
                       QStringLiteral("中文测试：你好，世界。日本語のテキスト。"),
                       QStringLiteral("Mixed: Привет, café €5 — “quotes” and ‘single’ … done.")}
        << QStringList{QStringLiteral("Съешь => DejaVu Serif 12"), QStringLiteral("Ça a => DejaVu Serif 12"),
                       QStringLiteral("中文测试 => Noto Sans CJK SC 12"),
                       QStringLiteral("Привет => DejaVu Serif 12")};

    QTest::newRow("LibreOffice: pictures, footnote, comment, text box")
        << QStringLiteral("lo-objects.rtf")
        << QStringList{QStringLiteral("Inline  picture."),
                       QStringLiteral("Anchored picture beside this."),
                       QStringLiteral("Note here1 and a comment end."),
                       QStringLiteral("Bookmark and tab\tstop and\u2028break."),
                       QStringLiteral("Go to the bookmark or mail."),
                       QStringLiteral("After frame."),
                       QStringLiteral("Frame text")}
        << QStringList{QStringLiteral("1 and => Liberation Serif 12 super"),
                       QStringLiteral("the bookmark => Liberation Serif 12 underline fg=#000080 href=#mark1"),
                       QStringLiteral("mail => Liberation Serif 12 underline fg=#000080 "
                                      "href=mailto:someone@example.org"),
                       QStringLiteral("Frame text => Liberation Serif 12")};

    QTest::newRow("LibreOffice: raised and lowered, underlines, capitals, right-to-left, spacing")
        << QStringLiteral("lo-more.rtf")
        << QStringList{QStringLiteral("E = mc2 and H2O, double, dotted, wavy, shouted, Small Caps."),
                       QStringLiteral("שלום עולם מודגש مرحبا | rtl"),
                       QStringLiteral("Double spaced with space above and below"),
                       QStringLiteral("After a page break\ttab")}
        << QStringList{QStringLiteral("2 and => Liberation Serif 12 super"),
                       QStringLiteral("2O => Liberation Serif 12 sub"),
                       QStringLiteral("double => Liberation Serif 12 underline"),
                       QStringLiteral("dotted => Liberation Serif 12 dotted"),
                       QStringLiteral("wavy => Liberation Serif 12 wave"),
                       QStringLiteral("shouted => Liberation Serif 12 caps"),
                       QStringLiteral("Small Caps => Liberation Serif 12 small-caps"),
                       QStringLiteral("שלום => DejaVu Sans 12"),
                       QStringLiteral("מודגש => DejaVu Sans 14 bold"),
                       QStringLiteral("مرحبا => DejaVu Sans 12")};

    QTest::newRow("AbiWord: lists with the older numbering beside the list table")
        << QStringLiteral("abiword-lists.rtf")
        << QStringList{QStringLiteral("Before the lists"),
                       QStringLiteral("First bullet | list disc 1"),
                       QStringLiteral("Second bullet | list disc 1"),
                       QStringLiteral("Nested bullet | list disc 2"),
                       QStringLiteral("Third bullet | list disc 1"),
                       QStringLiteral("Between"),
                       QStringLiteral("Step one | list decimal 1 1."),
                       QStringLiteral("Step two | list decimal 1 2."),
                       QStringLiteral("Sub a | list decimal 2 1."),
                       QStringLiteral("Sub b | list decimal 2 2."),
                       QStringLiteral("Step three | list decimal 1 3."),
                       QStringLiteral("Roman one | list decimal 1 1."),
                       QStringLiteral("Roman two | list decimal 1 2."),
                       QStringLiteral("Name\tValue"),
                       QStringLiteral("Alpha\t1"),
                       QStringLiteral("Beta\t2"),
                       QString(),
                       QStringLiteral("Picture: after it."),
                       QStringLiteral("The end"),
                       QString(),
                       QString(),
                       QString()}
        << QStringList{QStringLiteral("First bullet => Nimbus Roman 12")};
}

void TestRtf::wordProcessorFiles() {
    QFETCH(QString, file);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, runs);
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(fixture(qPrintable(file)), document, &error), qPrintable(error));
    QStringList actual;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        actual << blockSummary(block);
    // Compares block by block up to the longer list. value(i) yields an empty string past the end,
    // so a missing or extra block fails at its index.
    for (qsizetype i = 0; i < std::max(actual.size(), blocks.size()); ++i)
        QCOMPARE(actual.value(i), blocks.value(i));
    for (const QString& run : runs) {
        // The text before " => " is searched for and must be present, because formatAt would hand
        // back a default format for a missing text.
        const QString text = run.section(QStringLiteral(" => "), 0, 0);
        QVERIFY2(!document.find(text).isNull(), qPrintable(text));
        QCOMPARE(text + QStringLiteral(" => ") + runSummary(formatAt(document, text)), run);
    }
}

void TestRtf::decodes_data() {
    // Each row is a small RTF source and the block texts it must give, joined with newlines.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The font's charset picks the code page even though the document states another one.
    QTest::newRow("cp1251 by font charset")
        << QByteArray(
               R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})")
        << QStringLiteral("Привет");
    QTest::newRow("cp1251 by document code page")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\'e4\'e0})") << QStringLiteral("да");
    QTest::newRow("cp1252 accents")
        << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}}\f0 Caf\'e9 na\'efve \'80\'96})")
        << QStringLiteral("Café naïve €–");
    QTest::newRow("Central European")
        << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'9club \'b3\'f3d\'9f})")
        << QStringLiteral("ślub łódź");
    QTest::newRow("Greek") << QByteArray(R"({\rtf1\ansi{\fonttbl{\f1\fcharset161 Arial;}}\f1 \'e1\'e2\'e3})")
                           << QStringLiteral("αβγ");
    QTest::newRow("Turkish") << QByteArray(
                                    R"({\rtf1\ansi{\fonttbl{\f1\fcharset162 Arial;}}\f1 \'fe\'f0\'fd})")
                             << QStringLiteral("şğı");
    QTest::newRow("font name in its code page")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}}\f0 x})")
        << QStringLiteral("x");
    QTest::newRow("unicode with one fallback byte")
        << QByteArray(R"({\rtf1\uc1 \u1071\'df\u1099?!})") << QStringLiteral("Яы!");
    QTest::newRow("unicode without fallback")
        << QByteArray(R"({\rtf1\uc0 \u1071\u1099 ok})") << QStringLiteral("Яыok");
    QTest::newRow("two fallback characters, group ends the skip")
        << QByteArray(R"({\rtf1\uc2 \u8364EUx{\u8364E}y})") << QStringLiteral("€x€y");
    QTest::newRow("negative units make a surrogate pair")
        << QByteArray(R"({\rtf1\u-10179?\u-8704?})") << QStringLiteral("\U0001F600");
    QTest::newRow("control symbols and words")
        << QByteArray(R"({\rtf1 a\tab b\~c\{\}\\\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})")
        << QStringLiteral("a\tb\u00A0c{}\\—–•‘’“”");
    QTest::newRow("skipped destinations")
        << QByteArray(
               R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\*\unknown junk}{\header H}A{\pict 414243}B{\*\fldinst X}C{\v hidden}D})")
        << QStringLiteral("ABCD");
    QTest::newRow("field keeps its result")
        << QByteArray(R"({\rtf1{\field{\fldinst {HYPERLINK "u"}}{\fldrslt {link}}}})")
        << QStringLiteral("link");
    // The text box's paragraphs follow the paragraph that holds the box, so "B" stays with "A".
    // The \shprslt fallback is dropped.
    QTest::newRow("text box after its paragraph, drawing fallback skipped")
        << QByteArray(
               R"({\rtf1 A{\shp{\*\shpinst{\sp{\sn t}{\sv 1}}{\shptxt Box\par Two}}{\shprslt Fallback}}B\par C})")
        << QStringLiteral("AB\nBox\nTwo\nC");
    // After `\bin4 ` the four bytes "}{}}" are binary data. Taken as braces they would change the
    // nesting; skipped, the next "}" closes the picture group and "b" survives.
    QTest::newRow("binary data is skipped")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{}}}b}") << QStringLiteral("ab");
    // \cell gives a tab between cells, with none after the row's last cell. A \par inside a cell
    // becomes a space, which gives "three more" in one block.
    QTest::newRow("table cells as tabs")
        << QByteArray(
               R"({\rtf1\trowd\cellx1\cellx2\cellx3\pard\intbl one\cell\cell three\par more\cell\row\pard after})")
        << QStringLiteral("one\t\tthree more\nafter");
    // \line gives U+2028, and a backslash before a newline ends the paragraph like \par.
    QTest::newRow("paragraph ends") << QByteArray("{\\rtf1 a\\par b\\line c\\\nd\\par\\par }")
                                    << QStringLiteral("a\nb\u2028c\nd\n");
}

void TestRtf::decodes() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(rtf, document, &error), qPrintable(error));
    QCOMPARE(blockTexts(document).join(QLatin1Char('\n')), text);
}

void TestRtf::refusesJunkAndKeepsTheDocument_data() {
    QTest::addColumn<QByteArray>("data");
    // The data does not start with the RTF header, even though one appears later.
    QTest::newRow("not RTF") << QByteArray("plain text {\\rtf1 later}");
    // 100000 open groups with no closing, far deeper than the 400 accepted in toleratesDamage.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x";
    QTest::newRow("huge number") << QByteArray("{\\rtf1 \\fs123456789012 x}");
    // A 40-letter control word; the row expects read() to refuse it.
    QTest::newRow("endless control word") << QByteArray("{\\rtf1 \\") + QByteArray(40, 'a') + " x}";
    QByteArray huge("{\\rtf1 ");
    // resize pads with 'x' after the header, up to one byte over the limit.
    huge.resize(Rtf::kMaxFileSize + 1, 'x');
    QTest::newRow("too large") << huge;
}

void TestRtf::refusesJunkAndKeepsTheDocument() {
    QFETCH(QByteArray, data);
    QTextDocument document;
    // Every row starts from the same text, so a failed read can be shown to change nothing.
    document.setPlainText(QStringLiteral("keep me"));
    QString error;
    QVERIFY(!Rtf::read(data, document, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(document.toPlainText(), QStringLiteral("keep me"));
}

void TestRtf::toleratesDamage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    // The open groups are closed where the data ends, and the text read so far is kept.
    QTest::newRow("cut short") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par Wor")
                               << QStringLiteral("Hello\nWor");
    // 400 nested groups must be accepted; the refused row above uses 100000.
    QTest::newRow("deep but allowed")
        << QByteArray("{\\rtf1 ") + QByteArray(400, '{') + "deep" + QByteArray(400, '}') + "}"
        << QStringLiteral("deep");
    QTest::newRow("broken escapes and stray braces")
        << QByteArray("{\\rtf1 a\\'zz\\u99999 cd}}}}") << QStringLiteral("azz\uFFFDd");
    QTest::newRow("cut short in a text box")
        << QByteArray("{\\rtf1 A{\\shp{\\*\\shpinst{\\shptxt Box") << QStringLiteral("A\nBox");
    // The \bin count runs past the end of the data, so the skip ends there and only "a" remains.
    QTest::newRow("binary longer than the file")
        << QByteArray("{\\rtf1 a\\bin999999999 xyz") << QStringLiteral("a");
    // Font, colour, highlight and list numbers that point at tables never defined are ignored, and
    // the text stays.
    QTest::newRow("references to missing tables")
        << QByteArray("{\\rtf1 \\f9\\cf7\\highlight3\\ls4\\ilvl12 x\\par}") << QStringLiteral("x");
}

void TestRtf::toleratesDamage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(data, document, &error), qPrintable(error));
    // Plain text is compared, not blockTexts, so how the cut-short data ends its last block does
    // not matter.
    QCOMPARE(document.toPlainText(), text);
}

// A separate test program with its own QTEST_MAIN; the moc include supplies the meta-object for
// the slots.
QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
