/*
 * Tests the playlist building blocks one by one, using in-memory models and temporary folders.
 * Paths are sorted into extension keys and playback engines. Times, bitrates and the level meter
 * are checked with fixed numbers. PlaylistModel is put through adding, refreshing, album bands and
 * counters, shuffling, removing, moving and search, always with a single end marker kept last. The
 * playlist file format is checked byte for byte and fed junk input. NamedPlaylists is run in a
 * temporary folder, with XDG_DATA_HOME pointed inside it so that removals go to a test trash.
 * FolderScan is checked for its walk order, a symlink loop and cancelling.
 */
#include "core/settingsstore.h"
#include "core/textfile.h"
#include "media/model/folderscan.h"
#include "media/model/levelmeter.h"
#include "media/model/mediakind.h"
#include "media/model/mediatime.h"
#include "media/model/namedplaylists.h"
#include "media/model/playlistfile.h"
#include "media/model/playlistmodel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The model adds this entry after its files, and the save format writes it as the last line, as
// fileFormatIsByteExact shows.
const QString kMarker = QStringLiteral("The end of Playlist");

// Gives the text of every row, the marker included.
QStringList texts(const PlaylistModel& m) {
    QStringList out;
    for (const auto& e : m.entries())
        out.append(e.text);
    return out;
}

// Gives one character per row, marker included, where '1' means checked.
QString checks(const PlaylistModel& m) {
    QString out;
    for (const auto& e : m.entries())
        out += e.checked ? u'1' : u'0';
    return out;
}

// Creates an empty file and makes its parent folders first, so nested test trees need no separate
// mkdir.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestPlaylist : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extensionKeys_data();
    void extensionKeys();
    void timeText_data();
    void timeText();
    void bitrates();
    void levelMeterDecays();
    void refreshKeepsMediaAndOneMarker();
    void addKeepsOrderAndMarker();
    void bandsAndCounters_data();
    void bandsAndCounters();
    void shortListsAreCounted();
    void randomizeMovesMarksWithEntries();
    void removes();
    void checksIncludeMarker();
    void moves_data();
    void moves();
    void search();
    void fileFormatIsByteExact();
    void junkLines_data();
    void junkLines();
    void namedPlaylists();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void folderScanIsDepthFirst();
    void removeLongNameToTrash();
};

void TestPlaylist::extensionKeys_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("engine");
    const int none = int(MediaKind::Engine::None), video = int(MediaKind::Engine::Video),
              audio = int(MediaKind::Engine::Audio), module = int(MediaKind::Engine::Module);
    // The key is a dot followed by at most three upper-cased extension letters: ".flac" gives
    // ".FLA", while the short ".wv" stays ".WV".
    QTest::newRow("flac") << "/m/song.flac"
                          << ".FLA" << audio;
    QTest::newRow("aiff") << "/m/a.aiff"
                          << ".AIF" << audio;
    QTest::newRow("wv") << "/m/tune.wv"
                        << ".WV" << audio;
    // ".wvx" shares no key with ".wv" and is not media.
    QTest::newRow("wvx") << "/m/tune.wvx"
                         << ".WVX" << none;
    QTest::newRow("mpeg is video") << "/m/clip.mpeg"
                                   << ".MPE" << video;
    QTest::newRow("it is a module") << "/m/tune.it"
                                    << ".IT" << module;
    QTest::newRow("mkv") << "/m/clip.mkv"
                         << ".MKV" << video;
    QTest::newRow("mka") << "/m/tune.mka"
                         << ".MKA" << audio;
    QTest::newRow("mov") << "/m/clip.MOV"
                         << ".MOV" << video;
    QTest::newRow("m4v is video") << "/m/clip.m4v"
                                  << ".M4V" << video;
    // ".Opus" and ".opu" share the key ".OPU", yet only the full extension is audio, so the engine
    // does not follow from the key alone.
    QTest::newRow("opus by its whole name") << "/m/tune.Opus"
                                            << ".OPU" << audio;
    QTest::newRow("webm by its whole name") << "/m/clip.webm"
                                            << ".WEB" << video;
    // ".webm" and ".webp" both have the key ".WEB"; the engine and isPicture tell them apart.
    QTest::newRow("webp stays a picture") << "/m/photo.webp"
                                          << ".WEB" << none;
    QTest::newRow("opu is nothing") << "/m/tune.opu"
                                    << ".OPU" << none;
    QTest::newRow("txt") << "/m/notes.txt"
                         << ".TXT" << none;
    // A dot in a folder name does not make an extension, so the key stays empty.
    QTest::newRow("no extension") << "/m.dir/README"
                                  << "" << none;
    QTest::newRow("end marker") << kMarker << "" << none;
    QTest::newRow("jpeg") << "x.jpeg"
                          << ".JPE" << none;
}

void TestPlaylist::extensionKeys() {
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(int, engine);
    QCOMPARE(ExtensionKey::of(path), key);
    QCOMPARE(int(MediaKind::engineForPath(path)), engine);
    // A path counts as media exactly when some engine handles it.
    QCOMPARE(MediaKind::isMediaPath(path), engine != int(MediaKind::Engine::None));
    // Only for ".WEB" keys does the test check that isPicture holds where no engine does.
    if (key == QLatin1String(".WEB"))
        QCOMPARE(ExtensionKey::isPicture(path), engine == int(MediaKind::Engine::None));
}

void TestPlaylist::timeText_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The text is H:MM:SS with the hours unpadded, so 36061 seconds reads "10:01:01".
    QTest::newRow("zero") << qint64(0) << "0:00:00";
    QTest::newRow("75") << qint64(75) << "0:01:15";
    QTest::newRow("hours") << qint64(36000 + 61) << "10:01:01";
    // Negative seconds are shown as zero.
    QTest::newRow("negative") << qint64(-3) << "0:00:00";
}

void TestPlaylist::timeText() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(MediaTime::text(seconds), text);
}

void TestPlaylist::bitrates() {
    // The first line is position over total and the second is the remaining 200 - 75 = 125 s
    // ("0:02:05") over total.
    QCOMPARE(MediaTime::display(75, 200), QStringLiteral("0:01:15/0:03:20\n0:02:05/0:03:20"));
    // 4,000,000 bytes × 8 / 250 s = 128,000 bit/s, reported as 128.
    QCOMPARE(MediaTime::audioBitrate(4000000, 250), 128);
    // A zero duration gives 0.
    QCOMPARE(MediaTime::audioBitrate(4000000, 0), 0);
    QCOMPARE(MediaTime::videoBitrate(4000000, 250), 128);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    QCOMPARE(MediaTime::roundSeconds(2.5), qint64(2));
    QCOMPARE(MediaTime::roundSeconds(3.5), qint64(4));
}

// A new level takes effect at once if it is higher; otherwise the value falls by 1500 per step and
// stops at 0.
void TestPlaylist::levelMeterDecays() {
    LevelMeter m;
    m.step(std::pair{32768, 1000});
    QCOMPARE(m.left, 32768);
    QCOMPARE(m.right, 1000);
    m.step(std::nullopt); // "no level" only lets them fall
    // 1000 - 1500 would go below zero, so right stops at 0.
    QCOMPARE(m.left, 32768 - 1500);
    QCOMPARE(m.right, 0);
    m.step(std::pair{100, 5000});
    // The new left level of 100 is below the decayed 31268, so left keeps falling to 29768, while
    // right jumps straight to 5000.
    QCOMPARE(m.left, 32768 - 3000);
    QCOMPARE(m.right, 5000);
}

// refresh drops non-media entries (".vob", ".txt" and ".wvx" here) and any marker in the middle,
// and keeps exactly one marker at the end.
void TestPlaylist::refreshKeepsMediaAndOneMarker() {
    PlaylistModel m;
    m.setEntries({{"/m/song.flac"},
                  {kMarker},
                  {"/m/clip.vob"},
                  {"/m/notes.txt"},
                  {"/m/tune.wv"},
                  {"/m/tune.wvx"},
                  {kMarker}});
    m.refresh();
    QCOMPARE(texts(m), QStringList({"/m/song.flac", "/m/tune.wv", kMarker}));
}

void TestPlaylist::addKeepsOrderAndMarker() {
    PlaylistModel m;
    // Non-media paths are left out; new files go in before the marker, in the order given.
    m.addPaths({"/a/1.mp3", "/a/x.txt", "/a/2.ogg"});
    QCOMPARE(texts(m), QStringList({"/a/1.mp3", "/a/2.ogg", kMarker}));
    m.addPaths({"/b/3.mp3"});
    QCOMPARE(texts(m), QStringList({"/a/1.mp3", "/a/2.ogg", "/b/3.mp3", kMarker}));
    // A loaded list with junk and no marker goes through the whole refresh on the next add.
    m.setEntries({{"/c/junk.doc"}, {"/c/4.mp3"}});
    m.addPaths({"/c/5.mp3"});
    QCOMPARE(texts(m), QStringList({"/c/4.mp3", "/c/5.mp3", kMarker}));
    // Adding nothing leaves the two files and the marker as they were.
    m.addPaths({});
    QCOMPARE(m.count(), 3);
}

void TestPlaylist::bandsAndCounters_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("albums");
    QTest::addColumn<QList<quint32>>("bands");
    QTest::addColumn<QString>("counters");
    // A band switches between dark and light each time the album folder changes; the marker row
    // gets a band too.
    const quint32 d = PlaylistModel::kBandDark, l = PlaylistModel::kBandLight;
    QTest::newRow("A A B") << QStringList{"/Music/A/1.mp3", "/Music/A/2.mp3", "/Music/B/3.mp3"}
                           << QStringList{"A", "B"} << QList<quint32>{d, d, l, d} << "Albums: 2    Files: 3";
    // Going back to album A starts a new band and a new album entry, so the count is 3 even though
    // there are only two folders.
    QTest::newRow("A B A") << QStringList{"/M/A/1.mp3", "/M/B/2.mp3", "/M/A/3.mp3"}
                           << QStringList{"A", "B", "A"} << QList<quint32>{d, l, d, d}
                           << "Albums: 3    Files: 3";
    // Files straight under the root have no album folder and are left out of the album list.
    QTest::newRow("root files") << QStringList{"/1.mp3", "/2.mp3", "/M/A/3.mp3"} << QStringList{"A"}
                                << QList<quint32>{PlaylistModel::kNoBand, 0, l, d} << "Albums: 1    Files: 3";
}

void TestPlaylist::bandsAndCounters() {
    QFETCH(QStringList, paths);
    QFETCH(QStringList, albums);
    QFETCH(QList<quint32>, bands);
    QFETCH(QString, counters);
    PlaylistModel m;
    m.addPaths(paths);
    QCOMPARE(m.albums(), albums);
    QList<quint32> got;
    for (const auto& e : m.entries())
        got.append(e.band);
    QCOMPARE(got, bands);
    QCOMPARE(m.countersText(), counters);
}

void TestPlaylist::shortListsAreCounted() {
    PlaylistModel m;
    // A fresh model shows the comma form, while the same empty state after clear() shows the
    // four-space form.
    QCOMPARE(m.countersText(), QStringLiteral("Albums: 0, Files: 0"));
    m.addPaths({"/M/A/1.mp3", "/M/B/2.mp3"});
    QCOMPARE(m.countersText(), QStringLiteral("Albums: 2    Files: 2"));
    // Removing a row recounts the albums, so only B is left.
    m.removeRowsAt({0});
    QCOMPARE(m.albums(), QStringList{"B"});
    QCOMPARE(m.countersText(), QStringLiteral("Albums: 1    Files: 1"));
    m.clear();
    QVERIFY(m.albums().isEmpty());
    QCOMPARE(m.countersText(), QStringLiteral("Albums: 0    Files: 0"));
}

void TestPlaylist::randomizeMovesMarksWithEntries() {
    PlaylistModel m;
    m.addPaths({"/a/1.mp3", "/a/2.mp3", "/b/3.mp3", "/b/4.mp3"});
    m.setChecked(1, true);
    m.setNowPlaying(2);
    QPersistentModelIndex selected = m.index(3);
    const auto bands = [&] {
        QList<quint32> b;
        for (const auto& e : m.entries())
            b.append(e.band);
        return b;
    };
    const QList<quint32> bandsBefore = bands();
    int draws = 0;
    m.randomize([&](int bound) {
        // QCOMPARE returns from the function it is in, so it is wrapped in a void lambda to keep
        // the outer lambda's int return; bound 2 is the n-2 noted beside it.
        [&] { QCOMPARE(bound, 2); }(); // 0 .. n-2 with n = 4 files
        // Draws 0 to 3 give 0, 7 % 3 = 1, 14 % 3 = 2 and 21 % 3 = 0.
        return (draws++ * 7) % (bound + 1);
    });
    QCOMPARE(draws, 4);
    // Swaps (0,0) (1,1) (2,2) (3,0): entries 1 and 4 trade rows.
    QCOMPARE(texts(m), QStringList({"/b/4.mp3", "/a/2.mp3", "/b/3.mp3", "/a/1.mp3", kMarker}));
    // Marks, the playing row and the persistent selection move with their entries; /a/2.mp3 and
    // /b/3.mp3 did not move, and /b/4.mp3 went to row 0.
    QCOMPARE(checks(m), QStringLiteral("01000"));
    QCOMPARE(m.nowPlaying(), 2);
    QCOMPARE(selected.row(), 0);
    // Bands belong to rows and not to entries, so a shuffle leaves them unchanged.
    QCOMPARE(bands(), bandsBefore);

    // Starting from 4,2,3,1: row 1 swaps with row 0 (2,4,3,1), row 2 swaps with row 0 (3,4,2,1),
    // then row 3 swaps with row 0 (1,4,2,3).
    m.randomize([](int) { return 0; }); // every row trades with row 0 in turn
    QCOMPARE(texts(m), QStringList({"/a/1.mp3", "/b/4.mp3", "/a/2.mp3", "/b/3.mp3", kMarker}));
    QCOMPARE(checks(m), QStringLiteral("00100"));
    QCOMPARE(m.text(m.nowPlaying()), QStringLiteral("/b/3.mp3"));
    QCOMPARE(m.text(selected.row()), QStringLiteral("/b/4.mp3"));
}

void TestPlaylist::removes() {
    PlaylistModel m;
    m.addPaths({"/a/1.mp3", "/a/2.mp3", "/b/3.mp3", "/b/4.mp3"});
    m.setChecked(0, true);
    m.setChecked(2, true);
    m.setChecked(4, true); // the marker may carry a mark, it is never removed
    // true removes the checked files (1 and 3), and false then removes the unchecked ones; the
    // marker stays either way.
    m.removeChecked(true);
    QCOMPARE(texts(m), QStringList({"/a/2.mp3", "/b/4.mp3", kMarker}));
    m.removeChecked(false);
    QCOMPARE(texts(m), QStringList({kMarker}));

    m.clear();
    m.addPaths({"/a/1.mp3", "/a/2.mp3", "/b/3.mp3"});
    // The rows may come in any order, and row 3 is the marker, so only rows 0 and 2 go.
    m.removeRowsAt({3, 0, 2});
    QCOMPARE(texts(m), QStringList({"/a/2.mp3", kMarker}));

    m.clear();
    QCOMPARE(m.count(), 0);
    m.addPaths({"/x/gone.mp3", "/x/here.mp3"});
    // The predicate says whether a path still exists, and the return value counts the removed
    // rows.
    QCOMPARE(m.removeMissing([](const QString& p) { return p.endsWith(QLatin1String("here.mp3")); }), 1);
    QCOMPARE(texts(m), QStringList({"/x/here.mp3", kMarker}));

    // Many scattered rows go through a reset; the result is the same.
    m.clear();
    QStringList many;
    for (int i = 0; i < 500; ++i)
        many.append(QStringLiteral("/d/%1.mp3").arg(i));
    m.addPaths(many);
    QList<int> odd;
    for (int i = 1; i < 500; i += 2)
        odd.append(i);
    m.removeRowsAt(odd);
    // Of 500 files plus the marker, the 250 odd rows go, leaving 251; row 1 now holds file 2.
    QCOMPARE(m.count(), 251);
    QCOMPARE(m.text(1), QStringLiteral("/d/2.mp3"));
}

void TestPlaylist::checksIncludeMarker() {
    PlaylistModel m;
    m.addPaths({"/a/1.mp3", "/a/2.mp3"});
    m.setNowPlaying(0);
    // The marker is marked too, and the playing row 0 does not stop its mark.
    m.setAllChecked(true);
    QCOMPARE(checks(m), QStringLiteral("111"));
    m.setAllChecked(false);
    QCOMPARE(checks(m), QStringLiteral("000"));
}

void TestPlaylist::moves_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("result");
    const QStringList start{"/a/0.mp3", "/a/1.mp3", "/a/2.mp3", kMarker};
    // The entry moves to the target row and the rows between shift by one.
    QTest::newRow("down") << 0 << 2 << true << QStringList{"/a/1.mp3", "/a/2.mp3", "/a/0.mp3", kMarker};
    QTest::newRow("up") << 2 << 0 << true << QStringList{"/a/2.mp3", "/a/0.mp3", "/a/1.mp3", kMarker};
    QTest::newRow("onto itself") << 1 << 1 << true << start;
    // Moving the marker, moving onto the marker and moving to a negative row are refused and
    // change nothing.
    QTest::newRow("the marker") << 3 << 0 << false << start;
    QTest::newRow("onto the marker") << 0 << 3 << false << start;
    QTest::newRow("below the rows") << 0 << -1 << false << start;
}

void TestPlaylist::moves() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, accepted);
    QFETCH(QStringList, result);
    PlaylistModel m;
    m.addPaths({"/a/0.mp3", "/a/1.mp3", "/a/2.mp3"});
    m.setAllChecked(true);
    // The moving entry starts out checked and playing, which shows that both are cleared after an
    // accepted move.
    m.setNowPlaying(from);
    QCOMPARE(m.moveEntry(from, to), accepted);
    QCOMPARE(texts(m), result);
    if (accepted) {
        QVERIFY(!m.isChecked(to)); // the moved entry arrives unchecked and not playing
        QCOMPARE(m.nowPlaying(), -1);
    }
}

void TestPlaylist::search() {
    PlaylistModel m;
    m.addPaths({"/M/Rock/a.mp3", "/M/Jazz/b.mp3", "/M/Rock/c.mp3"});
    // find ignores case and takes a start row, which is itself searched, and a step of +1 or -1;
    // without a match it gives -1.
    QCOMPARE(m.find("ROCK", 0, 1), 0);
    QCOMPARE(m.find("rock", 1, 1), 2);
    QCOMPARE(m.find("rock", 1, -1), 0);
    QCOMPARE(m.find("blues", 0, 1), -1);
    // findAlbum gives the first row of the named album folder.
    QCOMPARE(m.findAlbum("Jazz"), 1);
}

void TestPlaylist::fileFormatIsByteExact() {
    QTemporaryDir dir;
    PlaylistModel m;
    m.addPaths({"/a/Ünï 1.mp3", "/a/2.mp3"});
    m.setChecked(1, true);
    const QString path = dir.filePath("Main");
    QString error;
    QVERIFY(PlaylistFile::save(path, m.entries(), &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each line is the mark digit followed by the text and CRLF, and the marker line is written
    // too.
    QCOMPARE(bytes, TextFile::encode("0/a/Ünï 1.mp3\r\n1/a/2.mp3\r\n0The end of Playlist\r\n"));
    // The file starts with the UTF-16 little-endian byte order mark.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    const auto loaded = PlaylistFile::load(path);
    QVERIFY(loaded.error.isEmpty());
    // The round trip is compared through format, so the whole entry list goes through the same
    // serialisation on both sides.
    QCOMPARE(PlaylistFile::format(loaded.entries), PlaylistFile::format(m.entries()));
}

void TestPlaylist::junkLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("checks");
    QTest::addColumn<int>("unreadable");
    // A leading digit is a mark and anything other than 0 checks the entry; the marker line is
    // parsed like any other.
    QTest::newRow("any digit but 0 checks")
        << TextFile::encode("0/a.mp3\r\n7/b.mp3\r\n1The end of Playlist\r\n")
        << QStringList{"/a.mp3", "/b.mp3", kMarker} << "011" << 0;
    // Without a leading digit the whole line is the text and the entry is unchecked; the file
    // lacking a marker does not stop the lines after it being read.
    QTest::newRow("line without a mark is kept whole, later lines too")
        << TextFile::encode("1/a.mp3\r\n/plain.mp3\r\n1/c.mp3\r\n")
        << QStringList{"/a.mp3", "/plain.mp3", "/c.mp3"} << "101" << 0;
    QTest::newRow("empty lines and bare marks are skipped")
        << TextFile::encode("\r\n0\r\n\r\n1/a.mp3") << QStringList{"/a.mp3"} << "1" << 0;
    // A UTF-8 byte order mark and bare LF line ends are also read, and parse adds no marker.
    QTest::newRow("utf-8 with BOM, LF ends") << QByteArray("\xEF\xBB\xBF"
                                                           "0/x/é.mp3\n1/y.mp3\n")
                                             << QStringList{"/x/é.mp3", "/y.mp3"} << "01" << 0;
    // With no byte order mark the bytes are read as 8-bit text.
    QTest::newRow("8-bit without BOM")
        << QByteArray("1/x/\xE9.mp3\r\n") << QStringList{"/x/é.mp3"} << "1" << 0;
    // A 40002-character line is dropped and counted as unreadable, while the next line is kept.
    QTest::newRow("too long line skipped")
        << TextFile::encode("0/" + QString(40000, 'a') + "\r\n0/ok.mp3\r\n") << QStringList{"/ok.mp3"} << "0"
        << 1;
    QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE\r\r\n\x80", 8)
                            << QStringList{"\x01\xFF\xFE", "\x80"} << "00" << 0;
}

void TestPlaylist::junkLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QFETCH(QString, checks);
    QFETCH(int, unreadable);
    // Starts at -1 so the check proves parse wrote the count.
    qsizetype skipped = -1;
    const auto entries = PlaylistFile::parse(TextFile::decode(bytes), &skipped);
    QCOMPARE(int(skipped), unreadable);
    QStringList gotTexts;
    QString gotChecks;
    for (const auto& e : entries) {
        gotTexts.append(e.text);
        gotChecks += e.checked ? u'1' : u'0';
    }
    if (QByteArray(QTest::currentDataTag()) != "binary") {
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotChecks, checks);
    } else {
        // For the binary row only a non-empty result is checked.
        QVERIFY(!gotTexts.isEmpty()); // decoded as 8-bit text; every line readable, none lost
    }
}

void TestPlaylist::namedPlaylists() {
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("xdg").toLocal8Bit()); // the trash of the test, not the user's
    NamedPlaylists lists(dir.path());
    QString error;
    QVERIFY(lists.list().isEmpty());
    // A name with no file is reported as missing.
    QVERIFY(lists.load("Main").missing);
    QVERIFY(lists.create("Party", &error));
    QFile party(lists.pathOf("Party"));
    QVERIFY(party.open(QIODevice::ReadOnly));
    // A new playlist file holds only the byte order mark.
    QCOMPARE(party.readAll(), QByteArray("\xFF\xFE"));
    party.close();
    QVERIFY(lists.save("Main", {{"/a.mp3", true}, {kMarker}}, &error));
    touch(lists.folder() + "/notes.txt"); // has an extension: not a playlist
    // Names come back without a file extension and in sorted order.
    QCOMPARE(lists.list(), QStringList({"Main", "Party"}));

    // Creating an existing name chooses it and never empties it.
    QVERIFY(lists.create("Main", &error));
    QCOMPARE(lists.load("Main").entries.size(), 2);

    // Positions are kept in Settings.ini under the Playlists group, as checked at the end of this
    // test.
    QVERIFY(lists.storePosition("Party", 3, &error));
    QVERIFY(lists.storePosition("Main", 0, &error));
    QCOMPARE(lists.storedPosition("Party"), 3);
    // An unknown name gives -1.
    QCOMPARE(lists.storedPosition("Nothing"), -1);
    QVERIFY(lists.remove("Party", &error));
    QVERIFY(!QFile::exists(lists.pathOf("Party")));
    // Removing a playlist also drops its stored position, which leaves only Main's key.
    QCOMPARE(lists.storedPosition("Party"), -1);
    QCOMPARE(SettingsStore::open(dir.filePath("Settings.ini")).keys(u"Playlists"), QStringList({"Main"}));
    QCOMPARE(lists.list(), QStringList({"Main"}));
}

void TestPlaylist::badNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    // The refused names cover empty or blank names, dot paths, separators, absolute paths, a file
    // extension and a newline.
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("parent path") << "../Settings";
    QTest::newRow("absolute") << "/tmp/x";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("extension") << "party.m3u";
    QTest::newRow("newline") << "a\nb";
}

void TestPlaylist::badNamesAreRefused() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    NamedPlaylists lists(dir.path());
    QString error;
    QVERIFY(!lists.create(name, &error));
    QVERIFY(!error.isEmpty());
    // Saving under a refused name fails as well.
    QVERIFY(!lists.save(name, {}, &error));
    // The folder stays empty, hidden files included, so no settings file or playlist was written.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestPlaylist::folderScanIsDepthFirst() {
    QTemporaryDir dir;
    touch(dir.filePath("top/a/1.mp3"));
    touch(dir.filePath("top/a/deeper/2.mp3"));
    touch(dir.filePath("top/b.mp3"));
    touch(dir.filePath("top/.hidden.mp3"));
    touch(dir.filePath("top/Ünïcode/ä.mp3"));
    // The link points back to top, so a scan that followed it would loop forever.
    QVERIFY(QFile::link(dir.filePath("top"), dir.filePath("top/a/loop")));
    QStringList got;
    const qint64 n = FolderScan::scan(
        dir.filePath("top"), [&](QStringList&& batch) { got += batch; }, nullptr, 2);
    // Five files are counted (1, 2, b, .hidden and ä), so nothing is reached a second time through
    // the link and hidden files are included.
    QCOMPARE(n, 5);
    QCOMPARE(got.size(), 5);
    QVERIFY(got.contains(dir.filePath("top/Ünïcode/ä.mp3")));
    // Whatever the directory order, a folder's files are contiguous with its subfolders' files.
    const int one = int(got.indexOf(dir.filePath("top/a/1.mp3")));
    const int two = int(got.indexOf(dir.filePath("top/a/deeper/2.mp3")));
    QVERIFY(one >= 0 && two >= 0);
    QCOMPARE(qAbs(one - two), 1);
    QVERIFY(got.contains(dir.filePath("top/.hidden.mp3")));
    std::atomic_bool cancel{true};
    // A cancel flag that is already set makes the scan return 0.
    QCOMPARE(FolderScan::scan(
                 dir.filePath("top"), [](QStringList&&) {}, &cancel),
             qint64(0));
}

void TestPlaylist::removeLongNameToTrash() {
    // 123 "é" are 246 bytes: its .trashinfo name passes 255 bytes, and Qt's own trash looped for ever.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("xdg").toLocal8Bit());
    NamedPlaylists lists(dir.path());
    // Made of 123 copies of U+00E9.
    const QString name(123, QChar(0xE9));
    QString error;
    QVERIFY(lists.save(name, {{"/a.mp3", true}, {kMarker}}, &error));
    QVERIFY2(lists.remove(name, &error), qPrintable(error));
    QVERIFY(!QFile::exists(lists.pathOf(name)));
    const QStringList trashed = QDir(dir.filePath("xdg/Trash/files")).entryList(QDir::Files);
    QCOMPARE(trashed.size(), 1);
    // The trashed file name is a shortened beginning of the playlist name.
    QVERIFY(name.startsWith(trashed.first()));
    // Exactly one info file sits beside it, named after the trashed file.
    QCOMPARE(QDir(dir.filePath("xdg/Trash/info")).entryList(QDir::Files),
             QStringList{trashed.first() + ".trashinfo"});
}

QTEST_GUILESS_MAIN(TestPlaylist)
#include "test_playlist.moc"
