/*
 * Tests the notes model on plain strings. It covers finding bookmark lines, links, highlights and
 * the next match, and reading and writing the notes file. It also covers splitting text into words
 * to spell-check and picking which Latin-script language to check them in. Results are compared as
 * lists of Range or Word values, with the toString overload below letting QCOMPARE print a
 * differing Range as (start, length).
 */
#include "text/model/notesfile.h"
#include "text/model/notessearch.h"
#include "text/model/spellwords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using NotesSearch::Range;
using Ranges = QList<Range>;

namespace NotesSearch {
// QTest finds this overload by argument-dependent lookup, which is why it sits in Range's
// namespace. QTest::toString returns a new[] string that QtTest frees after printing.
char* toString(const Range& r) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(r.start).arg(r.length));
}
} // namespace NotesSearch

class TestNotesModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookmarks_data();
    void bookmarks();
    void links_data();
    void links();
    void highlights_data();
    void highlights();
    void findStartsAfterTheSelection();
    void notesFileRoundTrip();
    void spellWords_data();
    void spellWords();
    void latinLanguageIsTheOneThatKnowsMost();
};

// A line is listed once when it holds /= anywhere, however many marks it has, and lines keep
// document order. A bare /= on the last line counts.
void TestNotesModel::bookmarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("word and a plain line") << "word /=name\nplain" << QStringList{"word /=name"};
    QTest::newRow("none") << "plain\ntext" << QStringList{};
    QTest::newRow("twice on a line, listed once") << "a /=x /=y\nb" << QStringList{"a /=x /=y"};
    QTest::newRow("in document order") << "/=one\nmiddle\nlast /=two" << QStringList{"/=one", "last /=two"};
    // The next line's mark is not swallowed by the long line before it.
    QTest::newRow("after a long line")
        << "a long line with a mark /=x\n/=y" << QStringList{"a long line with a mark /=x", "/=y"};
    QTest::newRow("at the very end") << "x\n/=" << QStringList{"/="};
}

void TestNotesModel::bookmarks() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(NotesSearch::bookmarkLines(text), lines);
}

void TestNotesModel::links_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<Ranges>("links");
    const QString eighty = QStringLiteral("http://") + QString(73, u'a');
    QTest::newRow("up to a space, then the capital form up to the end")
        << "see http://a.org/x now HTTP://B.ORG" << qsizetype(0) << Ranges{{4, 14}, {23, 12}};
    QTest::newRow("80 characters: the first 51, and the search goes on after them")
        << eighty + QStringLiteral(" http://b") << qsizetype(0) << Ranges{{0, 51}, {81, 8}};
    QTest::newRow("ends at < and at a line break")
        << "<http://a>x<b>\nhttp://c\nd" << qsizetype(0) << Ranges{{1, 10}, {15, 8}};
    QTest::newRow("exactly 51 without an end")
        << QStringLiteral("http://") + QString(44, u'z') << qsizetype(0) << Ranges{{0, 51}};
    QTest::newRow("from the selection's end") << "http://a http://b" << qsizetype(3) << Ranges{{9, 8}};
    QTest::newRow("none") << "no links here" << qsizetype(0) << Ranges{};
}

void TestNotesModel::links() {
    QFETCH(QString, text);
    QFETCH(qsizetype, from);
    QFETCH(Ranges, links);
    QCOMPARE(NotesSearch::links(text, from), links);
}

// Matches ignore case and never overlap: "aa" in "aaaa" gives 0 and 2, not 1. Only matches at or
// after `from` count.
void TestNotesModel::highlights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<Ranges>("ranges");
    QTest::newRow("every occurrence, any case") << "Cat cat CAT"
                                                << "cat" << qsizetype(0) << Ranges{{0, 3}, {4, 3}, {8, 3}};
    QTest::newRow("from the selection on") << "Cat cat CAT"
                                           << "cat" << qsizetype(3) << Ranges{{4, 3}, {8, 3}};
    QTest::newRow("overlaps go on after the match") << "aaaa"
                                                    << "aa" << qsizetype(0) << Ranges{{0, 2}, {2, 2}};
    QTest::newRow("absent") << "some text"
                            << "dog" << qsizetype(0) << Ranges{};
    QTest::newRow("empty find text marks nothing") << "some text"
                                                   << "" << qsizetype(0) << Ranges{};
}

void TestNotesModel::highlights() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(qsizetype, from);
    QFETCH(Ranges, ranges);
    QCOMPARE(NotesSearch::highlights(text, what, from), ranges);
}

// searchStart(start, length) is the selection's end, 5 + 3 = 8, but with no selection it is 0.
// From 3, "ONE" matches case-insensitively at (8, 3). From 11 no match remains, and length 0
// signals it.
void TestNotesModel::findStartsAfterTheSelection() {
    QCOMPARE(NotesSearch::searchStart(5, 0), 0);
    QCOMPARE(NotesSearch::searchStart(5, 3), 8);
    const QString text = QStringLiteral("one two one");
    QCOMPARE(NotesSearch::find(text, "ONE", NotesSearch::searchStart(0, 3)), (Range{8, 3}));
    // No wrap: past the last match nothing is found.
    QCOMPARE(NotesSearch::find(text, "one", NotesSearch::searchStart(8, 3)).length, 0);
}

// Writing gives UTF-16LE after FF FE with CR LF after every line, the last included: A b CR LF Ж
// CR LF is 7 units, 14 bytes plus 2 = 16. Reading drops that final break and returns the original
// text. A missing file sets the missing flag and is not ok.
void TestNotesModel::notesFileRoundTrip() {
    QTemporaryDir dir;
    const QString path = NotesFile::notesPath(dir.path());
    QVERIFY(path.endsWith("/Notes.txt"));
    QVERIFY(NotesFile::backupPath(dir.path()).endsWith("/NotesBak.txt"));
    QString error;
    QVERIFY(NotesFile::write(path, QStringLiteral("Ab\nЖ"), &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xFF\xFE"
                                        "A\0b\0\r\0\n\0\x16\x04\r\0\n\0",
                                        16));
    file.close();
    QCOMPARE(NotesFile::read(path).text, QStringLiteral("Ab\nЖ"));

    // Other encodings are read by their byte-order mark; CR LF and LF both end lines.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "x\r\ny\xD0\x96\n");
    file.close();
    QCOMPARE(NotesFile::read(path).text, QStringLiteral("x\nyЖ"));

    const TextFile::ReadResult missing = NotesFile::read(dir.filePath("absent.txt"));
    QVERIFY(missing.missing);
    QVERIFY(!missing.ok());
}

using Word = SpellWords::Word;
using Words = QList<Word>;

// A Word is start, length and script. Skipped: all-capital words, single letters such as the
// quoted x, words with digits or underscores, URLs, mail addresses, www names, and words mixing
// Latin and Cyrillic letters. An apostrophe inside keeps don't whole, while a hyphen splits:
// "hyphen" at 7, "ated" at 14.
void TestNotesModel::spellWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Words>("words");
    constexpr auto Latin = SpellWords::Script::Latin;
    constexpr auto Cyrillic = SpellWords::Script::Cyrillic;
    QTest::newRow("latin and cyrillic") << "Helo, мир!" << Words{{0, 4, Latin}, {6, 3, Cyrillic}};
    QTest::newRow("apostrophe inside") << "don't 'x'" << Words{{0, 5, Latin}};
    QTest::newRow("capitals, single letters, digits, underscores skipped")
        << "NASA a abc1 x_y ok" << Words{{16, 2, Latin}};
    QTest::newRow("addresses skipped")
        << "go http://wrld.org me@hst.com www.abc.de now" << Words{{0, 2, Latin}, {41, 3, Latin}};
    QTest::newRow("mixed alphabets skipped") << "pрivet hyphen-ated" << Words{{7, 6, Latin}, {14, 4, Latin}};
}

void TestNotesModel::spellWords() {
    QFETCH(QString, text);
    QFETCH(Words, words);
    QCOMPARE(SpellWords::words(text), words);
}

// knows says a word is known in es exactly when it is in the Spanish list, and known in en
// otherwise. The language knowing the most sampled words wins: 3 to 1 for es, then 2 to 1 for en.
// A Cyrillic-only text still returns the only language listed. With a sample of 2, only "the
// house" is counted, so en wins and sampled reports 2.
void TestNotesModel::latinLanguageIsTheOneThatKnowsMost() {
    const QStringList spanish = {"hola", "casa", "perro"};
    const auto knows = [&](const QString& word, const QString& language) {
        return (language == "es") == spanish.contains(word);
    };
    const QStringList both = {"en", "es"};
    QCOMPARE(SpellWords::latinLanguage(u"hola casa perro the", both, knows).language, QStringLiteral("es"));
    QCOMPARE(SpellWords::latinLanguage(u"the house hola", both, knows).language, QStringLiteral("en"));
    // A tie, or no words at all, keeps the first language.
    QCOMPARE(SpellWords::latinLanguage(u"hola the", both, knows).language, QStringLiteral("en"));
    QCOMPARE(SpellWords::latinLanguage(u"", both, knows).language, QStringLiteral("en"));
    QCOMPARE(SpellWords::latinLanguage(u"мир", {"es"}, knows).language, QStringLiteral("es"));
    // Only the first `sample` words are looked at.
    const SpellWords::LanguageGuess guess =
        SpellWords::latinLanguage(u"the house hola casa perro", both, knows, 2);
    QCOMPARE(guess.language, QStringLiteral("en"));
    QCOMPARE(guess.sampled, 2);
}

// QTEST_APPLESS_MAIN runs the tests with no application object, as none of them needs one.
QTEST_APPLESS_MAIN(TestNotesModel)
#include "test_notes_model.moc"
