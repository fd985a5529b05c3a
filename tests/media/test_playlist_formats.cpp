/*
 * Checks the playlist reader and writer on in-memory bytes and on real files. formatOf maps a
 * path's suffix to a Format, and parse turns list bytes into an Import holding local paths plus
 * counts of remote and unreadable entries. Relative entries resolve against the folder handed to
 * parse. load and save go through the disk, and toXspf and toM3u8 build the bytes that save
 * writes. Each _data function adds rows, and QTest runs the slot of the same name once per row.
 */
#include "media/model/playlistformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using PlaylistFormats::Format;
// Registering Format as a metatype lets it serve as a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(PlaylistFormats::Format)

class TestPlaylistFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatByExtension_data();
    void formatByExtension();
    void lists_data();
    void lists();
    void junkIsNoList();
    void exportReadsBack_data();
    void exportReadsBack();
    void xspfLocationsArePercentEncoded();
    void failedExportSaysWhy();
};

void TestPlaylistFormats::formatByExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Format>("format");
    QTest::newRow("m3u") << "/a/list.m3u" << Format::M3u;
    // The suffix is matched without regard to case, as ".M3U8" and ".Pls" show, and ".m3u8" gets
    // its own value instead of being taken for ".m3u".
    QTest::newRow("m3u8 is not m3u") << "/a/list.M3U8" << Format::M3u8;
    QTest::newRow("pls") << "/a/radio.Pls" << Format::Pls;
    QTest::newRow("xspf") << "/a/b.xspf" << Format::Xspf;
    QTest::newRow("song") << "/a/song.mp3" << Format::None;
    // Only the file name's own suffix counts, so a folder named like a list does not make its
    // suffixless file a list.
    QTest::newRow("dot in the folder only") << "/a.m3u/list" << Format::None;
}

void TestPlaylistFormats::formatByExtension() {
    QFETCH(QString, path);
    QFETCH(Format, format);
    QCOMPARE(PlaylistFormats::formatOf(path), format);
}

void TestPlaylistFormats::lists_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("remote");
    QTest::addColumn<int>("unreadable");

    // Traced against "/lists": "01 One.mp3" becomes "/lists/01 One.mp3", and the padded "sub/../02
    // Two.ogg" is trimmed and cleaned to "/lists/02 Two.ogg". "../../../x.mp3" climbs past the
    // root and stops at "/x.mp3". Header, #EXTINF and blank lines add nothing, and the CR of CR LF
    // is dropped.
    QTest::newRow("m3u: relative, absolute, comments, blank lines, CR LF")
        << Format::M3u
        << QByteArray("#EXTM3U\r\n#EXTINF:123,Artist - One\r\n01 One.mp3\r\n\r\n  sub/../02 Two.ogg  \r\n"
                      "/music/abs.flac\r\n../../../x.mp3\r\n")
        << QStringList{"/lists/01 One.mp3", "/lists/02 Two.ogg", "/music/abs.flac", "/x.mp3"} << 0 << 0;
    QTest::newRow("m3u: remote entries are counted, file URLs decoded")
        << Format::M3u
        << QByteArray(
               "http://radio.example/stream\nHTTPS://x.example/a.mp3\nrtsp://cam/1\n"
               "file:///music/a%20b%23c.mp3\nfile://localhost/music/d.mp3\nfile://server/share/e.mp3\n")
        << QStringList{"/music/a b#c.mp3", "/music/d.mp3"} << 3 << 1;
    // Bytes that are not valid UTF-8 and carry no byte-order mark are read as Latin-1.
    QTest::newRow("m3u: Latin-1 without a mark")
        << Format::M3u << QByteArray("Caf\xe9/D\xe9j\xe0 vu.mp3\n")
        << QStringList{QString::fromUtf8("/lists/Café/Déjà vu.mp3")} << 0 << 0;
    // A last line without a newline is still read.
    QTest::newRow("m3u: valid UTF-8 without a mark")
        << Format::M3u << QByteArray("Caf\xc3\xa9.mp3") << QStringList{QString::fromUtf8("/lists/Café.mp3")}
        << 0 << 0;
    // The mark selects UTF-8, and backslashes in a relative entry become folder separators. The
    // drive path and the \\server path give no local path and count as 2 unreadable.
    QTest::newRow("m3u8: UTF-8 with a mark, Windows separators, drive paths")
        << Format::M3u8
        << QByteArray("\xef\xbb\xbf#EXTM3U\nAlbum\\01 \xe6\x97\xa5\xe6\x9c\xac.mp3\nC:\\Music\\x.mp3\n"
                      "\\\\server\\share\\y.mp3\n")
        << QStringList{QString::fromUtf8("/lists/Album/01 日本.mp3")} << 0 << 2;
    // The length of 18 is passed because the UTF-16 bytes hold NULs that would otherwise end the
    // literal early.
    QTest::newRow("m3u8: UTF-16LE with a mark")
        << Format::M3u8 << QByteArray("\xff\xfe/\0a\0.\0m\0p\0\x33\0\r\0\n\0", 18) << QStringList{"/a.mp3"}
        << 0 << 0;
    // Entries come out in File-number order, not line order, and the lower-case "file1" key is
    // accepted. The later File1 does not replace or add to the first. Title, Length,
    // NumberOfEntries and Version lines add nothing, and File3's http URL counts as remote.
    QTest::newRow("pls: numbered order, titles and lengths ignored")
        << Format::Pls
        << QByteArray("[playlist]\nNumberOfEntries=3\nFile2=/music/second.mp3\nTitle2=Second\n"
                      "file1=first.mp3\nLength1=-1\nFile3=http://radio.example:8000/\nFile1=/dup.mp3\n"
                      "Version=2\n")
        << QStringList{"/lists/first.mp3", "/music/second.mp3"} << 1 << 0;
    // The relative location is percent-decoded too ("a%20b" to "a b") and resolved against
    // "/lists". Only a track's first location is used, and %25 decodes to a literal '%'. A track
    // without a location is neither listed nor counted.
    QTest::newRow("xspf: relative, absolute and remote locations")
        << Format::Xspf
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><title>t</title><trackList>"
                      "<track><location>sub/a%20b.mp3</location><title>A</title></track>"
                      "<track><location>file:///music/100%25%20caf%C3%A9.mp3</location>"
                      "<location>file:///music/alternative.mp3</location></track>"
                      "<track><location>http://example.com/c.mp3</location></track>"
                      "<track><title>no location</title></track>"
                      "</trackList></playlist>")
        << QStringList{"/lists/sub/a b.mp3", QString::fromUtf8("/music/100% café.mp3")} << 1 << 0;
    // The declared encoding is honoured: byte E9 reads as é under ISO-8859-1.
    QTest::newRow("xspf: Latin-1 declared")
        << Format::Xspf
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><playlist><trackList><track>"
                      "<location>file:///m/caf\xe9.mp3</location></track></trackList></playlist>")
        << QStringList{QString::fromUtf8("/m/café.mp3")} << 0 << 0;
    // A cut-off document is no error. Tracks closed before the cut are kept, and the broken one
    // counts as 1 unreadable.
    QTest::newRow("xspf: cut short keeps the tracks before")
        << Format::Xspf
        << QByteArray("<playlist><trackList><track><location>/m/a.mp3</location></track><track><locat")
        << QStringList{"/m/a.mp3"} << 0 << 1;
    // One 40000-byte line counts as unreadable, while the entries on either side of it are still
    // kept.
    QTest::newRow("too long entry") << Format::M3u8
                                    << QByteArray("/a.mp3\n") + QByteArray(40000, 'x') +
                                           QByteArray("\n/b.mp3")
                                    << QStringList{"/a.mp3", "/b.mp3"} << 0 << 1;
}

void TestPlaylistFormats::lists() {
    QFETCH(Format, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, paths);
    QFETCH(int, remote);
    QFETCH(int, unreadable);
    const PlaylistFormats::Import got = PlaylistFormats::parse(bytes, format, "/lists");
    // No row yields an error: partial damage is reported only through the counts.
    QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
    QCOMPARE(got.paths, paths);
    QCOMPARE(got.remote, remote);
    QCOMPARE(got.unreadable, unreadable);
}

void TestPlaylistFormats::junkIsNoList() {
    // Bytes that are not XML at all fail the whole parse and give no paths, unlike the cut-off
    // row.
    const auto xml = PlaylistFormats::parse("\x01\x02 not xml at all", Format::Xspf, "/lists");
    QVERIFY(!xml.error.isEmpty());
    QVERIFY(xml.paths.isEmpty());
    // A list one byte over kMaxBytes is refused even though it holds only newlines.
    const auto big =
        PlaylistFormats::parse(QByteArray(PlaylistFormats::kMaxBytes + 1, '\n'), Format::M3u, "/l");
    QVERIFY(!big.error.isEmpty());
    QTemporaryDir dir;
    // The temporary folder is empty, so this file does not exist.
    const auto missing = PlaylistFormats::load(dir.filePath("gone.m3u8"));
    QVERIFY(!missing.error.isEmpty());
    PlaylistFormats::Import skipped;
    skipped.remote = 2;
    skipped.unreadable = 1;
    // The text uses the plural for 2 and the singular for 1.
    QCOMPARE(skipped.skippedText(), QStringLiteral("2 remote entries skipped, 1 entry could not be read"));
}

void TestPlaylistFormats::exportReadsBack_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("m3u8") << Format::M3u8;
    QTest::newRow("xspf") << Format::Xspf;
}

// Names with spaces, "#", "%", "?", non-ASCII letters and a trailing space come back as they went out,
// also from another folder than the list's.
void TestPlaylistFormats::exportReadsBack() {
    QFETCH(Format, format);
    QTemporaryDir dir;
    // The music folder's name itself holds a non-ASCII letter, a space and '#', so both the
    // written form and its decoding must cope with them.
    const QString music = dir.filePath(QString::fromUtf8("Mü sic #1"));
    const QStringList paths{
        music + "/a b.mp3",           music + "/#1 hit.mp3",
        music + "/100% pure.ogg",     music + QString::fromUtf8("/Ærøskøbing – café 日本.flac"),
        music + "/what?.mp3",         music + "/ends in a space.mp3 ",
        "/elsewhere/file%20name.mp3",
    };
    QDir().mkpath(dir.filePath("lists"));
    // The list sits in "lists", a sibling of the music folder, so no entry lies inside the list's
    // own folder.
    const QString list = dir.filePath(format == Format::Xspf ? "lists/out.xspf" : "lists/out.m3u8");
    QString error;
    QVERIFY2(PlaylistFormats::save(list, format, paths, &error), qPrintable(error));
    const PlaylistFormats::Import back = PlaylistFormats::load(list);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.paths, paths);
    // Every entry must come back as a readable local path.
    QCOMPARE(back.remote + back.unreadable, 0);
}

void TestPlaylistFormats::xspfLocationsArePercentEncoded() {
    const QByteArray xspf = PlaylistFormats::toXspf({QString::fromUtf8("/m/a b#1 100%é.mp3")});
    // Expected encoding: space to %20, '#' to %23, '%' to %25 and é to its UTF-8 bytes %C3%A9,
    // while '/' stays as it is.
    QVERIFY2(xspf.contains("<location>file:///m/a%20b%231%20100%25%C3%A9.mp3</location>"), xspf.constData());
    QVERIFY(xspf.contains("xmlns=\"http://xspf.org/ns/0/\""));
    const QByteArray m3u8 = PlaylistFormats::toM3u8({QString::fromUtf8("/m/é #1.mp3")});
    // M3U8 writes the path as raw UTF-8 with no escaping. The '#' is not at the start of a line,
    // so it does not make the entry a comment.
    QCOMPARE(m3u8, QString::fromUtf8("#EXTM3U\n/m/é #1.mp3\n").toUtf8());
}

void TestPlaylistFormats::failedExportSaysWhy() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(
        !PlaylistFormats::save(dir.filePath("no such folder/out.m3u8"), Format::M3u8, {"/m/a.mp3"}, &error));
    QVERIFY(!error.isEmpty());
    // A folder in the way is left as it is.
    QVERIFY(QDir(dir.path()).mkdir("taken.xspf"));
    error.clear();
    QVERIFY(!PlaylistFormats::save(dir.filePath("taken.xspf"), Format::Xspf, {"/m/a.mp3"}, &error));
    QVERIFY(!error.isEmpty());
    // The failed save leaves the folder standing in place of the file.
    QVERIFY(QFileInfo(dir.filePath("taken.xspf")).isDir());
}

// QTEST_GUILESS_MAIN runs these checks without a GUI application.
QTEST_GUILESS_MAIN(TestPlaylistFormats)
#include "test_playlist_formats.moc"
