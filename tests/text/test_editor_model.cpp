/*
 * Checks the editor's model functions without any window. It covers search and replace on strings,
 * the inserted separator and date/time texts, the file summary, HTML wrapping and list snippets,
 * and tag-colouring runs. It also covers decoding, naming and encoding files. Most tests are
 * table-driven: a _data slot lists rows, and the matching slot fetches each row and compares one
 * function's result. Only the decoding test writes to disk, in a temporary folder.
 */
#include "text/model/editorfile.h"
#include "text/model/editorinserts.h"
#include "text/model/htmlhelpers.h"
#include "text/model/tagcoloring.h"
#include "text/model/textsearch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestEditorModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findNext_data();
    void findNext();
    void replaceAll_data();
    void replaceAll();
    void insertTexts();
    void textInfo();
    void wrapping_data();
    void wrapping();
    void lists_data();
    void lists();
    void tagColoring();
    void decodingByMark_data();
    void decodingByMark();
    void unreadableFileSaysWhy();
    void saveNames_data();
    void saveNames();
    void savedBytes();
};

// `from` is where the search begins, for example the end of a selection. With "ab ab ab" and 2,
// the match at 0 is skipped and 3 is found. With "ab cd" nothing follows 2, so the result is -1,
// as the search does not wrap round. Whole word counts underscore as a letter, so cat_x is passed
// over. "Привет " is seven characters, so МИР is found at 7.
void TestEditorModel::findNext_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("found");
    QTest::newRow("ignores case") << "Hello World"
                                  << "world" << 0 << false << false << 6;
    QTest::newRow("match case misses") << "Hello World"
                                       << "world" << 0 << true << false << -1;
    QTest::newRow("match case hits") << "world World"
                                     << "World" << 0 << true << false << 6;
    QTest::newRow("whole word skips inner match") << "cats cat"
                                                  << "cat" << 0 << false << true << 5;
    QTest::newRow("whole word at the end") << "scat\ncat"
                                           << "cat" << 0 << false << true << 5;
    QTest::newRow("underscore joins a word") << "cat_x cat"
                                             << "cat" << 0 << false << true << 6;
    QTest::newRow("from the selection end") << "ab ab ab"
                                            << "ab" << 2 << false << false << 3;
    QTest::newRow("no wrap to the start") << "ab cd"
                                          << "ab" << 2 << false << false << -1;
    QTest::newRow("empty needle") << "abc"
                                  << "" << 0 << false << false << -1;
    QTest::newRow("cyrillic case") << "Привет МИР"
                                   << "мир" << 0 << false << true << 7;
}

void TestEditorModel::findNext() {
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, from);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, found);
    // found is cast to qsizetype so QCOMPARE sees the return value's type.
    QCOMPARE(TextSearch::findNext(text, needle, from, {matchCase, wholeWord}), qsizetype(found));
}

// Replacement ignores word boundaries, and an empty needle returns the text unchanged.
void TestEditorModel::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");
    QTest::newRow("every case") << "Cat cat CAT"
                                << "cat" << false << "dog dog dog";
    QTest::newRow("match case") << "Cat cat CAT"
                                << "cat" << true << "Cat dog CAT";
    QTest::newRow("inside words too") << "concat"
                                      << "cat" << false << "condog";
    QTest::newRow("empty needle changes nothing") << "abc"
                                                  << "" << false << "abc";
}

void TestEditorModel::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(QString, result);
    QCOMPARE(TextSearch::replaceAll(text, needle, QStringLiteral("dog"), matchCase), result);
}

// The separator is 47 '=' characters. English dates read weekday, day, 'of', month, year. The
// Russian check only looks for the ' of ' joiner, so localized names are not pinned. Times are
// 24-hour with two digits per field, so 7:04:09 becomes 07:04:09.
void TestEditorModel::insertTexts() {
    QCOMPARE(EditorInserts::separator(), QString(47, u'='));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(EditorInserts::dateText(QDate(2012, 3, 5), english), QStringLiteral("Monday 5 of March 2012"));
    QCOMPARE(EditorInserts::timeText(QTime(7, 4, 9)), QStringLiteral("07:04:09"));
    QCOMPARE(EditorInserts::timeText(QTime(19, 0, 0)), QStringLiteral("19:00:00"));
    QCOMPARE(EditorInserts::dateAndTimeText(QDateTime(QDate(2012, 3, 5), QTime(23, 59, 1)), english),
             QStringLiteral("Monday 5 of March 2012, 23:59:01"));
    const QLocale russian(QLocale::Russian);
    QVERIFY(EditorInserts::dateText(QDate(2012, 3, 5), russian).contains(QStringLiteral(" of ")));
}

void TestEditorModel::textInfo() {
    QCOMPARE(EditorInserts::textInfo({}),
             QStringLiteral("Current File: \nSymbols in file: 0\nLines in File: 0\n"
                            "Current Line: 1\nSymbols Selected: 0"));
    EditorInserts::TextInfo info{QStringLiteral("/d/a.txt"), QStringLiteral("ab\ncd"), 1, 2};
    // The line break counts as CR LF.
    QCOMPARE(EditorInserts::textInfo(info),
             QStringLiteral("Current File: /d/a.txt\nSymbols in file: 6\n"
                            "Lines in File: 2\nCurrent Line: 2\nSymbols Selected: 2"));
}

// insertion is the snippet placed when nothing is selected. wrap() puts the text between the
// opening and closing tags and drops the placeholder. Break puts <br> in front, Superscript loses
// its leading "Text ", and Image places the text in src.
void TestEditorModel::wrapping_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("insertion");
    QTest::addColumn<QString>("wrapped");
    using T = HtmlHelpers::Tag;
    QTest::newRow("br") << int(T::Break) << "<br>"
                        << "<br>x";
    QTest::newRow("bold") << int(T::Bold) << "<b> Text </b>"
                          << "<b>x</b>";
    QTest::newRow("strike") << int(T::Strikeout) << "<del> Text </del>"
                            << "<del>x</del>";
    QTest::newRow("right") << int(T::AlignRight) << "<div align=right> Text </div>"
                           << "<div align=right>x</div>";
    QTest::newRow("center") << int(T::Center) << "<center> Text </center>"
                            << "<center>x</center>";
    QTest::newRow("sup") << int(T::Superscript) << "Text <sup> Text </sup>"
                         << "<sup>x</sup>";
    QTest::newRow("image") << int(T::Image) << "<img src=\"http://\">"
                           << "<img src=\"x\">";
    QTest::newRow("link") << int(T::Link) << "<a href=\"http://\"> this is my link </a>"
                          << "<a href=\"http://\">x</a>";
    QTest::newRow("mail") << int(T::EmailLink) << "<a href=\"mailto:name@example.com\"> My E-mail </a>"
                          << "<a href=\"mailto:name@example.com\">x</a>";
    QTest::newRow("green") << int(T::ColoredText) << "<span style=\"color:#00ff00\"> text </span>"
                           << "<span style=\"color:#00ff00\">x</span>";
}

void TestEditorModel::wrapping() {
    QFETCH(int, tag);
    QFETCH(QString, insertion);
    QFETCH(QString, wrapped);
    // Green (0, 255, 0) appears as #00ff00 in the ColoredText row.
    const auto w = HtmlHelpers::wrapping(HtmlHelpers::Tag(tag), QColor(0, 255, 0));
    QCOMPARE(w.insertion, insertion);
    QCOMPARE(HtmlHelpers::wrap(w, QStringLiteral("x")), wrapped);
}

// chosen indexes listTypes(); -1 stands for nothing chosen, and the test then passes the text "1".
// Every row yields three items and a closing tag that matches the opening UL or OL.
void TestEditorModel::lists_data() {
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("nothing chosen, shown 1") << -1 << "<UL TYPE=1>"
                                             << "</UL>";
    QTest::newRow("disc") << 1 << "<UL TYPE=disc>"
                          << "</UL>";
    QTest::newRow("A") << 4 << "<OL TYPE=A>"
                       << "</OL>";
    QTest::newRow("i") << 7 << "<OL TYPE=i>"
                       << "</OL>";
}

void TestEditorModel::lists() {
    QFETCH(int, chosen);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QString text = chosen < 0 ? QStringLiteral("1") : HtmlHelpers::listTypes().at(chosen);
    const QStringList lines = HtmlHelpers::listLines(chosen, text).split(u'\n');
    QCOMPARE(lines, (QStringList{first, "<LI>One", "<LI>Two", "<LI>Three", last}));
}

// A Run is start, length and role. In the first text, 0-8 is Tag including the opening quote, x at
// 9 is Quoted, the quote and > at 10-11 are Tag, y at 12 is Normal, and </a> at 13-16 is Tag. In
// the second, the quote at 2 never closes, so b} is Quoted, c is Normal, and the later {d} is
// Quoted too.
void TestEditorModel::tagColoring() {
    using R = TagColoring::Role;
    using Run = TagColoring::Run;
    // <a href="x">y</a>: brackets, names, "=" and both quotes in the tag colour, x quoted, y normal.
    QCOMPARE(TagColoring::runs(QStringLiteral("<a href=\"x\">y</a>")),
             (QList<Run>{
                 {0, 9, R::Tag}, {9, 1, R::Quoted}, {10, 2, R::Tag}, {12, 1, R::Normal}, {13, 4, R::Tag}}));
    // Braces open tags too; a quote left open stays open past the tag's end but text outside is normal.
    QCOMPARE(
        TagColoring::runs(QStringLiteral("a{\"b}c{d}")),
        (QList<Run>{
            {0, 1, R::Normal}, {1, 2, R::Tag}, {3, 2, R::Quoted}, {5, 1, R::Normal}, {6, 3, R::Quoted}}));
    QVERIFY(TagColoring::runs(QString()).isEmpty());
}

// Byte-order marks for UTF-16 in either order and for UTF-8 are dropped from the text. Unmarked
// bytes that form valid UTF-8 are read as UTF-8, with CR LF kept. "caf" plus 0xE9, which is not
// valid UTF-8, comes out as café.
void TestEditorModel::decodingByMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFEH\0\x16\x04", 6) << QStringLiteral("HЖ");
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0H\x04\x16", 6) << QStringLiteral("HЖ");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFH\xD0\x96") << QStringLiteral("HЖ");
    QTest::newRow("UTF-8 without mark") << QByteArray("H\xD0\x96\r\n") << QStringLiteral("HЖ\r\n");
    QTest::newRow("8-bit without mark") << QByteArray("caf\xE9") << QStringLiteral("café");
    QTest::newRow("empty") << QByteArray() << QString();
}

// The bytes go straight through QFile, so only EditorFile::read interprets them. A plain text file
// leaves rtf empty.
void TestEditorModel::decodingByMark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const EditorFile::Loaded loaded = EditorFile::read(path);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.text, text);
    QVERIFY(loaded.rtf.isEmpty());
}

// A missing file's error carries the system's "No such file" wording, and reading a folder path
// fails too.
void TestEditorModel::unreadableFileSaysWhy() {
    QTemporaryDir dir;
    const EditorFile::Loaded missing = EditorFile::read(dir.filePath(QStringLiteral("gone.txt")));
    QVERIFY(!missing.ok());
    QVERIFY2(missing.error.contains(QStringLiteral("No such file")), qPrintable(missing.error));
    QVERIFY(!EditorFile::read(dir.path()).ok());
}

// Only a dot in the file name's own part counts as an extension: a dot in the folder or the
// leading dot of a hidden name still gets .txt.
void TestEditorModel::saveNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << "/d/letter"
                                  << "/d/letter.txt";
    QTest::newRow("has one") << "/d/letter.log"
                             << "/d/letter.log";
    QTest::newRow("dot in the folder only") << "/d.x/letter"
                                            << "/d.x/letter.txt";
    QTest::newRow("hidden file") << "/d/.notes"
                                 << "/d/.notes.txt";
}

void TestEditorModel::saveNames() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(EditorFile::withDefaultExtension(name, QStringLiteral(".txt")), path);
}

// Saving writes UTF-16LE after FF FE and turns each \n into CR LF. "Hello" gains a final CR LF: 2
// + 5*2 + 4 = 16 bytes. "a\nb\n", which already ends in a break, gets none added: 2 + 6*2 = 14.
// plainFromRaw maps U+2029 and U+2028 to \n and keeps the no-break space.
void TestEditorModel::savedBytes() {
    QCOMPARE(EditorFile::textBytes(QStringLiteral("Hello")),
             QByteArray("\xFF\xFEH\0e\0l\0l\0o\0\r\0\n\0", 16));
    QCOMPARE(EditorFile::textBytes(QStringLiteral("a\nb\n")), QByteArray("\xFF\xFE"
                                                                         "a\0\r\0\n\0b\0\r\0\n\0",
                                                                         14));
    QCOMPARE(EditorFile::plainFromRaw(QStringLiteral("a\u2029b\u2028c\u00A0")),
             QStringLiteral("a\nb\nc\u00A0"));
}

// QTEST_GUILESS_MAIN makes a QCoreApplication; nothing here needs widgets.
QTEST_GUILESS_MAIN(TestEditorModel)
#include "test_editor_model.moc"
