/*
 * Checks the tag cloud model: TagCloud::build splits text into words, cuts exclusion tokens out of
 * them, counts them and gives each count level a font size. Each entry is compared as {tag, count,
 * size}, ordered by ascending count, with equal counts kept in order of first appearance. build
 * returns an empty result when the text is too short, which is why callers test it before
 * dereferencing. Separately, contrast and readableOn are checked so that returned colours keep at
 * least kMinContrast against a box colour. The app-less main suits code that needs no widgets.
 */
#include "text/model/tagcloud.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using Cloud = QList<TagCloudEntry>;
// Lets Cloud, a QList of these entries, serve as a test data column.
Q_DECLARE_METATYPE(TagCloudEntry)

namespace {
// The words are Text, to, cloud, Text, text, text: folded, "text" counts 4; with case kept, "Text"
// and "text" count 2 each.
const QString kStartText = QStringLiteral("Text to cloud\nText text text");
} // namespace

class TestTagCloudModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
    void fontSizesGrowOnePointPerCountLevel();
    void tooShortTextGivesNothing();
    void defaultExclusionsHaveThirtyTwoTokens();
    void longTextCountsLikeShortOnes();
    void contrastMatchesKnownPairs();
    void coloursStandOutFromAnyBox();
};

void TestTagCloudModel::counts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exclusions");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<Cloud>("cloud");
    const QString def = TagCloud::defaultExclusions();
    // With minimum size 10, count 1 gets 10, and the next higher count level, 4, gets 11.
    QTest::newRow("start text, case folded")
        << kStartText << def << false << Cloud{{"to", 1, 10}, {"cloud", 1, 10}, {"text", 4, 11}};
    QTest::newRow("start text, match case")
        << kStartText << def << true
        << Cloud{{"to", 1, 10}, {"cloud", 1, 10}, {"Text", 2, 11}, {"text", 2, 11}};
    // Removing the apostrophe turns "don't" into "dont"; the default tokens leave nothing of
    // "1999,", so it gives no entry.
    QTest::newRow("apostrophe inside, year with comma")
        << "don't 1999, x" << def << false << Cloud{{"dont", 1, 10}, {"x", 1, 10}};
    QTest::newRow("tabs do not separate") << "a\tb a\tb" << def << false << Cloud{{"a\tb", 2, 10}};
    // Splitting "-  x" on single spaces yields an empty token between the spaces, which removes
    // nothing; "-" turns "a-b" into "ab".
    QTest::newRow("double space in the list removes nothing")
        << "a-b a-b" << QStringLiteral("-  x") << false << Cloud{{"ab", 2, 10}};
    // Removing "cat" from "concatenate" leaves "con" + "enate"; the word "cat" itself becomes
    // empty and is dropped.
    QTest::newRow("longer tokens cut words out of words")
        << "cat concatenate" << QStringLiteral("cat") << false << Cloud{{"conenate", 1, 10}};
    // "b" is removed first, turning "abc" into "ac", which the next token then removes; in the
    // reverse order nothing would match.
    QTest::newRow("tokens apply in order") << "abc" << QStringLiteral("b ac") << false << Cloud{};
    QTest::newRow("all excluded") << "... ,,, 123" << def << false << Cloud{};
    QTest::newRow("Cyrillic folds") << QStringLiteral("Слово слово") << def << false
                                    << Cloud{{QStringLiteral("слово"), 2, 10}};
    // \r\n and U+2029 both separate words; b, with count 1, sorts ahead of a, with count 2.
    QTest::newRow("carriage returns and paragraph separators")
        << QStringLiteral("a\r\nb\u2029a") << def << false << Cloud{{"b", 1, 10}, {"a", 2, 11}};
}

void TestTagCloudModel::counts() {
    QFETCH(QString, text);
    QFETCH(QString, exclusions);
    QFETCH(bool, matchCase);
    QFETCH(Cloud, cloud);
    const auto result = TagCloud::build(text, exclusions, matchCase, 10);
    QVERIFY(result);
    QCOMPARE(*result, cloud);
}

void TestTagCloudModel::fontSizesGrowOnePointPerCountLevel() {
    // Counts 1, 3 and 7 with minimum 10 give 10, 11 and 12; equal counts share a size.
    const auto cloud = TagCloud::build(QStringLiteral("a b b b c c c c c c c d d d"), {}, false, 10);
    QVERIFY(cloud);
    QCOMPARE(*cloud, (Cloud{{"a", 1, 10}, {"b", 3, 11}, {"d", 3, 11}, {"c", 7, 12}}));
    // The cap of 200 applies to the steps above the minimum, not to the minimum itself.
    const auto big = TagCloud::build(QStringLiteral("a b b c c c"), {}, false, 250);
    QCOMPARE(*big, (Cloud{{"a", 1, 250}, {"b", 2, 200}, {"c", 3, 200}}));
    // The painted form is the tag, its count in parentheses, then a comma and a space.
    QCOMPARE(TagCloud::paintedText({"word", 3, 11}), QStringLiteral("word (3), "));
}

void TestTagCloudModel::tooShortTextGivesNothing() {
    // A single character and an empty string give no cloud, while two characters give one.
    QVERIFY(!TagCloud::build(QStringLiteral("a"), {}, false, 10));
    QVERIFY(!TagCloud::build(QString(), {}, false, 10));
    QVERIFY(TagCloud::build(QStringLiteral("ab"), {}, false, 10));
}

void TestTagCloudModel::defaultExclusionsHaveThirtyTwoTokens() {
    // The list splits on single spaces into 32 tokens.
    const QStringList tokens = TagCloud::defaultExclusions().split(' ');
    QCOMPARE(tokens.size(), 32);
    QVERIFY(tokens.contains("\"") && tokens.contains(QStringLiteral("№")) && tokens.contains("0"));
}

void TestTagCloudModel::longTextCountsLikeShortOnes() {
    // Over a megabyte the words are counted in two halves; the result must not show the seam.
    QString text;
    QHash<QString, int> expected;
    QStringList order;
    // 3 << 19 is 1572864 characters, past the one-megabyte split. Words are base-36 numbers of (i
    // * 7919) % 1009, shifted by 5000 after i passes 100000 so the later part adds new words;
    // every fifth word ends a line.
    for (int i = 0; text.size() < (3 << 19); ++i) {
        const QString word = QStringLiteral("w%1").arg((i * 7919) % 1009 + (i > 100000 ? 5000 : 0), 0, 36);
        text += word + (i % 5 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
        if (!expected.contains(word))
            order.append(word);
        ++expected[word];
    }
    // No exclusions and case kept, so each generated word is counted exactly as written.
    const auto cloud = TagCloud::build(text, QString(), true, 10);
    QVERIFY(cloud);
    QCOMPARE(cloud->size(), order.size());
    // Equal counts keep the order of first appearance.
    std::stable_sort(order.begin(), order.end(),
                     [&expected](const QString& a, const QString& b) { return expected[a] < expected[b]; });
    for (qsizetype i = 0; i < order.size(); ++i) {
        QCOMPARE(cloud->at(i).tag, order[i]);
        QCOMPARE(cloud->at(i).incoming, expected[order[i]]);
    }
}

void TestTagCloudModel::contrastMatchesKnownPairs() {
    // contrast gives 21 for black on white and 1 for identical colours, the ends of the usual
    // luminance ratio scale.
    QCOMPARE(TagCloud::contrast(Qt::black, Qt::white), 21.0);
    QCOMPARE(TagCloud::contrast(Qt::white, Qt::white), 1.0);
    // The lightest greys that pass and fail on white.
    QVERIFY(TagCloud::contrast(QColor(0x76, 0x76, 0x76), Qt::white) >= 4.5);
    QVERIFY(TagCloud::contrast(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
}

void TestTagCloudModel::coloursStandOutFromAnyBox() {
    // Seed 3 makes the same 500 colours per box, 3000 in all, on every run.
    QRandomGenerator random(3);
    for (const QColor& box : {QColor(Qt::black), QColor(20, 24, 20), QColor(118, 118, 118), QColor(Qt::white),
                              QColor(Qt::blue), QColor(Qt::yellow)}) {
        for (int i = 0; i < 500; ++i) {
            const QColor wanted(random.bounded(256), random.bounded(256), random.bounded(256));
            const QColor shown = TagCloud::readableOn(wanted, box);
            // As painted: eight bits a channel.
            const QColor painted(shown.red(), shown.green(), shown.blue());
            QVERIFY2(TagCloud::contrast(painted, box) >= TagCloud::kMinContrast,
                     qPrintable(wanted.name() + " on " + box.name() + " gave " + painted.name()));
            // A colour that already has contrast 5 or more against the box is returned unchanged.
            if (TagCloud::contrast(wanted, box) >= 5)
                QCOMPARE(shown, wanted);
        }
    }
}

QTEST_APPLESS_MAIN(TestTagCloudModel)
#include "test_tag_cloud_model.moc"
