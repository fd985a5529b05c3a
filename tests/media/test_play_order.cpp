/*
 * Tests PlayOrder against a PlaylistModel that holds files A, B and C followed by the end marker.
 * The table-driven advance test covers the three modes with an injected number source that always
 * returns 0, so results do not vary. The other tests check that random picks never land on the
 * marker, that finished entries are recorded, how the previous and first helpers behave, and what
 * happens on lists that are too short. Each test builds its own model with fill and reads marks
 * back with checks.
 */
#include "media/model/playorder.h"

#include <QTest>

namespace {

const QString kMarker = QStringLiteral("The end of Playlist");

// Entries A, B, C and the marker; `checked` holds the letters that start checked.
void fill(PlaylistModel& list, const QString& checked) {
    list.addPaths({"/m/A.mp3", "/m/B.mp3", "/m/C.mp3"});
    // Only rows 0 to 2 get a mark set, so the marker row keeps whatever addPaths gave it.
    for (int i = 0; i < 3; ++i)
        list.setChecked(i, checked.contains(QChar(u'A' + i)));
}

// Lists the checked letters among rows 0 to 2 in row order, so rows 0 and 2 give "AC"; the marker
// row is never read.
QString checks(const PlaylistModel& list) {
    QString out;
    for (int i = 0; i < 3; ++i)
        if (list.isChecked(i))
            out += QChar(u'A' + i);
    return out;
}

} // namespace

class TestPlayOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void advance_data();
    void advance();
    void randomNeverPicksTheMarker();
    void recordsWhatWasPlayed();
    void previousAndFirst();
    void tooShortListDoesNothing();
};

void TestPlayOrder::advance_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("plays");
    QTest::addColumn<QString>("checkedAfter");
    // These are setting integers passed through modeFromSetting, and the row names match them to
    // all, once and checked; recordsWhatWasPlayed shows that 7 falls back to PlayAll.
    const int all = 1, once = 2, checked = 3;
    const int play = int(PlayOrder::Result::Outcome::Play);
    const int end = int(PlayOrder::Result::Outcome::EndOfPlayback);
    // The entry that ended is marked checked, so with "" and row 2 selected the marks after
    // advance are "C".
    QTest::newRow("all: C ends, A plays") << all << "" << 2 << play << 0 << "C";
    QTest::newRow("all: A ends, B plays") << all << "" << 0 << play << 1 << "A";
    // Under once, marks "AB" plus the finished C leave nothing unchecked, so the outcome is
    // EndOfPlayback with index -1.
    QTest::newRow("once: A B checked, C ends") << once << "AB" << 2 << end << -1 << "ABC";
    QTest::newRow("once: A C checked, A ends, B plays") << once << "AC" << 0 << play << 1 << "AC";
    QTest::newRow("once: C ends, wraps to first unchecked") << once << "" << 2 << play << 0 << "C";
    // Under checked, the finished A gets marked and the next checked entry after it is C (row 2),
    // so the marks end as "AC".
    QTest::newRow("checked: only C, A ends, C plays") << checked << "C" << 0 << play << 2 << "AC";
    QTest::newRow("checked: C ends, wraps to A") << checked << "AC" << 2 << play << 0 << "AC";
    // A selection of -1, or the marker row 3, means a fresh start: A plays and no entry counts as
    // finished, so no mark is added.
    QTest::newRow("start: nothing selected plays A") << all << "" << -1 << play << 0 << "";
    QTest::newRow("start: marker selected plays A") << all << "" << 3 << play << 0 << "";
    QTest::newRow("start under once skips checked") << once << "A" << -1 << play << 1 << "A";
    QTest::newRow("start under once, all played") << once << "ABC" << -1 << end << -1 << "ABC";
    QTest::newRow("start under checked finds C") << checked << "C" << -1 << play << 2 << "C";
    QTest::newRow("start under checked, none checked") << checked << "" << -1 << end << -1 << "";
}

void TestPlayOrder::advance() {
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(int, selected);
    QFETCH(int, outcome);
    QFETCH(int, plays);
    QFETCH(QString, checkedAfter);
    PlaylistModel list;
    fill(list, checked);
    PlayOrder order([](int) { return 0; });
    order.mode = PlayOrder::modeFromSetting(mode);
    const PlayOrder::Result r = order.advance(list, selected);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.index, plays);
    QCOMPARE(checks(list), checkedAfter);
}

void TestPlayOrder::randomNeverPicksTheMarker() {
    PlaylistModel list;
    fill(list, "");
    int lastBound = -1;
    // The bound is the last file row, 2 here, and the source returns 7, which lies past the
    // marker, so every pick must still be brought back onto a file row.
    PlayOrder order([&](int bound) {
        lastBound = bound;
        return bound + 5; // a misbehaving source is clamped too
    });
    order.random = true;
    // Tries -1 (nothing selected), each of the three files and the marker row 3.
    for (int selected = -1; selected < 4; ++selected) {
        const auto r = order.advance(list, selected);
        QCOMPARE(int(r.outcome), int(PlayOrder::Result::Outcome::Play));
        QVERIFY(!list.isEndMarker(r.index));
    }
    QCOMPARE(lastBound, 2);
    // Here the source returns 2 + 5 = 7, and randomEntry brings it back to the last file row, 2.
    QCOMPARE(order.randomEntry(list), 2);
}

void TestPlayOrder::recordsWhatWasPlayed() {
    PlaylistModel list;
    fill(list, "");
    PlayOrder order([](int) { return 0; });
    // The history holds the entries passed in as selected, which are the ones that finished (A,
    // then B), so lastPlayedIndex is 1 and not the row that plays next.
    QCOMPARE(order.advance(list, 0).index, 1);
    QCOMPARE(order.advance(list, 1).index, 2);
    QCOMPARE(order.filesPlayed(), 2);
    QCOMPARE(order.lastPlayedIndex(), 1);
    QCOMPARE(order.lastPlayedText(), QStringLiteral("/m/B.mp3"));
    QCOMPARE(order.history(), QStringList({"/m/A.mp3", "/m/B.mp3"}));
    QCOMPARE(PlayOrder::modeFromSetting(7), PlayOrder::Mode::PlayAll);
}

void TestPlayOrder::previousAndFirst() {
    PlaylistModel list;
    fill(list, "");
    // previous steps back one row and gives -1 from row 0 or when nothing is selected; firstEntry
    // gives row 0 unless the current row is already 0.
    QCOMPARE(PlayOrder::previous(list, 2), 1);
    QCOMPARE(PlayOrder::previous(list, 1), 0);
    QCOMPARE(PlayOrder::previous(list, 0), -1);
    QCOMPARE(PlayOrder::previous(list, -1), -1);
    QCOMPARE(PlayOrder::firstEntry(list, 2), 0);
    QCOMPARE(PlayOrder::firstEntry(list, 0), -1);
}

void TestPlayOrder::tooShortListDoesNothing() {
    PlaylistModel list;
    PlayOrder order([](int) { return 0; });
    // On an empty model advance reports Nothing and randomEntry returns -1.
    QCOMPARE(int(order.advance(list, -1).outcome), int(PlayOrder::Result::Outcome::Nothing));
    QCOMPARE(order.randomEntry(list), -1);
    // This leaves two rows: A and the marker.
    list.addPaths({"/m/A.mp3"});
    QCOMPARE(order.advance(list, 0).index, 0); // one file and the marker: it plays again
}

QTEST_GUILESS_MAIN(TestPlayOrder)
#include "test_play_order.moc"
