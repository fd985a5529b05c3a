#include "text/model/rtfreader.h"
#include "text/model/rtfwriter.h"

#include "rtfsamples.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

namespace {

using Build = std::function<void(QTextCursor&)>;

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

// One line per block and per run: the text and every format the reader and writer carry.
QStringList describe(const QTextDocument& document) {
    const QString defaultFamily = document.defaultFont().family();
    const double defaultSize = document.defaultFont().pointSizeF();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        const Qt::Alignment align = b.alignment() & Qt::AlignHorizontal_Mask;
        lines << QStringLiteral("block align=%1 margins=%2,%3,%4,%5,%6 line=%7/%8 rtl=%9%10")
                     .arg(align ? int(align) : int(Qt::AlignLeft))
                     .arg(b.leftMargin())
                     .arg(b.rightMargin())
                     .arg(b.textIndent())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin())
                     .arg(b.lineHeight())
                     .arg(b.lineHeightType())
                     .arg(b.layoutDirection() == Qt::RightToLeft)
                     .arg(listText(block));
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
                         .arg(c.anchorHref());
        }
    }
    return lines;
}

QByteArray fixture(const char* name) {
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

QStringList blockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The run of the block holding `text`, starting at it.
QTextCharFormat formatAt(const QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    if (found.isNull())
        return {};
    QTextCursor cursor(found);
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void writesSevenBitText();
    void wordPadFile();
    void libreOfficeFile();
    void decodes_data();
    void decodes();
    void refusesJunkAndKeepsTheDocument_data();
    void refusesJunkAndKeepsTheDocument();
    void toleratesDamage_data();
    void toleratesDamage();
};

void TestRtf::roundTrip_data() {
    QTest::addColumn<Build>("build");
    for (const RtfSample& sample : rtfSamples())
        QTest::newRow(qPrintable(sample.name)) << Build(sample.build);
}

void TestRtf::roundTrip() {
    QFETCH(Build, build);
    QTextDocument original;
    original.setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
    QTextCursor cursor(&original);
    build(cursor);

    const QByteArray rtf = Rtf::write(original);
    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    QString error;
    QVERIFY2(Rtf::read(rtf, copy, &error), qPrintable(error));
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    QCOMPARE(describe(copy), describe(original));
}

void TestRtf::writesSevenBitText() {
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("é\U0001F600Я"));
    const QByteArray rtf = Rtf::write(document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0 && c < 0x7F; }));
    // é keeps its Western byte for old readers; the emoji is a surrogate pair of signed units.
    QVERIFY2(rtf.contains("\\u233\\'e9\\u-10179?\\u-8704?\\u1071?"), rtf.constData());
}

void TestRtf::wordPadFile() {
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(fixture("wordpad.rtf"), document, &error), qPrintable(error));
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
    QCOMPARE(formatAt(document, QStringLiteral("Привет")).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat arial = formatAt(document, QStringLiteral("Centered"));
    QCOMPARE(arial.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(arial.fontPointSize(), 14.0);
    QCOMPARE(arial.foreground().color(), QColor(0, 77, 187));

    const QTextBlock first = document.findBlockByNumber(2);
    const QTextBlock number = document.findBlockByNumber(4);
    QVERIFY(first.textList() && number.textList());
    QCOMPARE(first.textList(), document.findBlockByNumber(3).textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(number.textList(), document.findBlockByNumber(5).textList());
    QCOMPARE(number.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(number.textList()->itemText(document.findBlockByNumber(5)), QStringLiteral("2)"));
    QCOMPARE(document.findBlockByNumber(6).blockFormat().alignment(), Qt::AlignHCenter);
    QVERIFY(!document.findBlockByNumber(6).textList());
}

void TestRtf::libreOfficeFile() {
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(fixture("libreoffice.rtf"), document, &error), qPrintable(error));
    QCOMPARE(blockTexts(document),
             QStringList({QStringLiteral("Plain text, bold, italic and underlined."),
                          QStringLiteral("Centred red heading"), QStringLiteral("Привет — café"),
                          QStringLiteral("First bullet"), QStringLiteral("Second bullet"),
                          QStringLiteral("Step one"), QStringLiteral("Sub step"), QStringLiteral("Step two"),
                          QStringLiteral("See example here."), QStringLiteral("Cell A1\tCell B1"),
                          QStringLiteral("Cell A2\tCell B2"), QStringLiteral("After picture")}));
    const QTextCharFormat plain = formatAt(document, QStringLiteral("Plain"));
    QCOMPARE(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Serif")});
    QCOMPARE(plain.fontPointSize(), 12.0);
    QCOMPARE(formatAt(document, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(document, QStringLiteral("underlined")).fontUnderline());
    const QTextCharFormat heading = formatAt(document, QStringLiteral("Centred"));
    QCOMPARE(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Sans")});
    QCOMPARE(heading.fontPointSize(), 16.0);
    QCOMPARE(heading.foreground().color(), QColor(201, 33, 30));
    QCOMPARE(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(formatAt(document, QStringLiteral("example")).anchorHref(),
             QStringLiteral("https://example.org/a"));

    const auto list = [&](int block) { return document.findBlockByNumber(block).textList(); };
    QVERIFY(list(3) && list(3) == list(4));
    QCOMPARE(list(3)->format().style(), QTextListFormat::ListDisc);
    QVERIFY(list(5) && list(5) == list(7));
    QCOMPARE(list(5)->itemText(document.findBlockByNumber(7)), QStringLiteral("2."));
    QCOMPARE(list(6)->format().style(), QTextListFormat::ListLowerAlpha);
    QCOMPARE(list(6)->format().indent(), 2);
    QCOMPARE(list(6)->itemText(document.findBlockByNumber(6)), QStringLiteral("a)"));
    QVERIFY(!list(8));
}

void TestRtf::decodes_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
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
    QTest::newRow("binary data is skipped")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{}}}b}") << QStringLiteral("ab");
    QTest::newRow("table cells as tabs")
        << QByteArray(
               R"({\rtf1\trowd\cellx1\cellx2\cellx3\pard\intbl one\cell\cell three\par more\cell\row\pard after})")
        << QStringLiteral("one\t\tthree more\nafter");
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
    QTest::newRow("not RTF") << QByteArray("plain text {\\rtf1 later}");
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x";
    QTest::newRow("huge number") << QByteArray("{\\rtf1 \\fs123456789012 x}");
    QTest::newRow("endless control word") << QByteArray("{\\rtf1 \\") + QByteArray(40, 'a') + " x}";
    QByteArray huge("{\\rtf1 ");
    huge.resize(Rtf::kMaxFileSize + 1, 'x');
    QTest::newRow("too large") << huge;
}

void TestRtf::refusesJunkAndKeepsTheDocument() {
    QFETCH(QByteArray, data);
    QTextDocument document;
    document.setPlainText(QStringLiteral("keep me"));
    QString error;
    QVERIFY(!Rtf::read(data, document, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(document.toPlainText(), QStringLiteral("keep me"));
}

void TestRtf::toleratesDamage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("cut short") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par Wor")
                               << QStringLiteral("Hello\nWor");
    QTest::newRow("deep but allowed")
        << QByteArray("{\\rtf1 ") + QByteArray(400, '{') + "deep" + QByteArray(400, '}') + "}"
        << QStringLiteral("deep");
    QTest::newRow("broken escapes and stray braces")
        << QByteArray("{\\rtf1 a\\'zz\\u99999 cd}}}}") << QStringLiteral("azz\uFFFDd");
    QTest::newRow("binary longer than the file")
        << QByteArray("{\\rtf1 a\\bin999999999 xyz") << QStringLiteral("a");
    QTest::newRow("references to missing tables")
        << QByteArray("{\\rtf1 \\f9\\cf7\\highlight3\\ls4\\ilvl12 x\\par}") << QStringLiteral("x");
}

void TestRtf::toleratesDamage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QTextDocument document;
    QString error;
    QVERIFY2(Rtf::read(data, document, &error), qPrintable(error));
    QCOMPARE(document.toPlainText(), text);
}

QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
