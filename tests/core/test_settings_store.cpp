/*
 * Checks SettingsStore's parsing and rewriting of INI text, ColorValue's colour names and numbers,
 * TextFile's decoding and line splitting, and MainSettings' reading and writing of the Main
 * section through a store. Stores are mostly built from bytes with fromBytes, as UTF-16 text with
 * the byte-order mark TextFile::encode puts first, so only missingFileGivesDefaults touches disk.
 * Section and key lookups ignore case and values are trimmed. A value that does not parse gives
 * the caller's default, as the data rows show case by case.
 */
#include "../support/main_key_order.h"
#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "core/settingsstore.h"
#include "core/textfile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// TextFile::encode's output starts with the two mark bytes FF FE, which rewritesByteExact cuts off
// with mid(2) and adds back by hand.
QByteArray utf16(const QString& text) {
    return TextFile::encode(text);
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsIntegers_data();
    void readsIntegers();
    void readsStringsAndBooleans();
    void rewritesByteExact();
    void colors_data();
    void colors();
    void unknownColorFallsBackToDefault();
    void decodesTextFiles_data();
    void decodesTextFiles();
    void missingFileGivesDefaults();
    void mainKeysRoundTripInOrder();
    void fullscreenTwoIsWrittenAsOne();
};

void TestSettingsStore::readsIntegers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "810" << 810;
    QTest::newRow("negative") << "-5" << -5;
    // Hex is read after a 0x, 0X or $ prefix: "0x1F" gives 31 and "$FF" gives 255.
    QTest::newRow("0x hex") << "0x1F" << 31;
    QTest::newRow("0X hex") << "0X1f" << 31;
    QTest::newRow("dollar hex") << "$FF" << 255;
    // Trailing junk rejects the whole value, so "12abc" gives the default 7, not 12.
    QTest::newRow("junk gives default") << "12abc" << 7;
    QTest::newRow("empty gives default") << "" << 7;
    // A number past the int range gives the default rather than a wrapped value.
    QTest::newRow("too large gives default") << "99999999999" << 7;
    // Spaces around the number are trimmed before parsing.
    QTest::newRow("spaces around") << " 42 " << 42;
}

void TestSettingsStore::readsIntegers() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    const SettingsStore store = SettingsStore::fromBytes(utf16("[Main]\r\nKey=" + value + "\r\n"));
    QCOMPARE(store.readInt(u"Main", u"Key", 7), expected);
}

void TestSettingsStore::readsStringsAndBooleans() {
    // Lines before the first section and lines starting with ';' are not keys; the spaces around
    // names and values are trimmed.
    const SettingsStore store = SettingsStore::fromBytes(
        utf16(QStringLiteral("junk before=1\r\n[Main]\r\n; comment=9\r\n  Name  =  Some value \r\nEmpty=\r\n"
                             "Flag=2\r\nOff=0\r\nBad=x\r\n\r\n[Other]\r\nName=two\r\n")));
    QCOMPARE(store.readString(u"main", u"NAME", QStringLiteral("d")), QStringLiteral("Some value"));
    // An empty value is an empty string, not the default.
    QCOMPARE(store.readString(u"Main", u"Empty", QStringLiteral("d")), QString());
    QCOMPARE(store.readString(u"Main", u"Missing", QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(store.readString(u"Main", u"; comment", QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(store.readString(u"Other", u"Name", QString()), QStringLiteral("two"));
    // Flag=2 reads as true and Off=0 as false; Bad=x, not a number, gives the default true.
    QVERIFY(store.readBool(u"Main", u"Flag", false));
    QVERIFY(!store.readBool(u"Main", u"Off", true));
    QVERIFY(store.readBool(u"Main", u"Bad", true));
    QVERIFY(!store.hasSection(u"junk before"));
    // Keys come back in file order, in the file's own spelling, without the comment line.
    QCOMPARE(store.keys(u"MAIN"),
             (QStringList{QStringLiteral("Name"), QStringLiteral("Empty"), QStringLiteral("Flag"),
                          QStringLiteral("Off"), QStringLiteral("Bad")}));
}

void TestSettingsStore::rewritesByteExact() {
    SettingsStore store =
        SettingsStore::fromBytes(utf16(QStringLiteral("[A]\r\n;dropped\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n")));
    store.writeInt(QStringLiteral("A"), QStringLiteral("X"), 5); // replaced in place, keeps its spelling
    // The section matches "A" regardless of case, and a new key goes to the end of that section.
    store.writeString(QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("v"));
    store.writeBool(QStringLiteral("C"), QStringLiteral("flag"), true);
    store.deleteKey(u"B", u"z");
    // The rewrite drops the comment, puts a blank line after each section, keeps B with no keys,
    // appends section C, and writes the boolean as 1.
    const QByteArray expected =
        QByteArray("\xFF\xFE", 2) +
        utf16(QStringLiteral("[A]\r\nx=5\r\ny=2\r\nnew=v\r\n\r\n[B]\r\n\r\n[C]\r\nflag=1\r\n\r\n")).mid(2);
    QCOMPARE(store.toBytes(), expected);
    // eraseSection removes the section under any case of its name.
    store.eraseSection(u"b");
    QVERIFY(!store.hasSection(u"B"));
    // An empty store writes only the two mark bytes.
    QCOMPARE(SettingsStore::fromBytes(QByteArray()).toBytes(), QByteArray("\xFF\xFE", 2));
}

void TestSettingsStore::colors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("written");
    // decode takes names in any case, $ hex and decimal; encode writes the name where the value
    // has one, otherwise $ and eight upper-case hex digits.
    QTest::newRow("name") << "clSkyBlue" << 0x00EBCE87u << "clSkyBlue";
    QTest::newRow("name any case") << "CLSILVER" << 0x00C0C0C0u << "clSilver";
    QTest::newRow("value with a name is written as the name") << "$00C0C0C0" << 0x00C0C0C0u << "clSilver";
    QTest::newRow("plain value") << "$000A0C0A" << 0x000A0C0Au << "$000A0C0A";
    QTest::newRow("lower-case hex written upper") << "$00abcdef" << 0x00ABCDEFu << "$00ABCDEF";
    QTest::newRow("decimal") << "255" << 0xFFu << "clRed";
    QTest::newRow("system colour") << "clBtnFace" << 0xFF00000Fu << "clBtnFace";
    QTest::newRow("system by number") << "$FF000005" << 0xFF000005u << "clWindow";
    QTest::newRow("none") << "clNone" << 0x1FFFFFFFu << "clNone";
    QTest::newRow("default") << "clDefault" << 0x20000000u << "clDefault";
}

void TestSettingsStore::colors() {
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QFETCH(QString, written);
    // decode returns an optional, so an unknown text can be told apart from any value.
    QCOMPARE(ColorValue::decode(text), std::optional<quint32>(value));
    QCOMPARE(ColorValue::encode(value), written);
}

void TestSettingsStore::unknownColorFallsBackToDefault() {
    const SettingsStore store = SettingsStore::fromBytes(
        utf16(QStringLiteral("[Main]\r\nPenColor=clNoSuchColour\r\nControlPanelColor=clRed\r\n")));
    // An unknown name gives PenColor its default, while ControlPanelColor beside it still reads
    // clRed.
    const MainSettings s = MainSettings::read(store, QStringLiteral("/p"));
    QCOMPARE(s.penColor, 0x000000u);
    QCOMPARE(s.controlPanelColor, 0x0000FFu);
}

void TestSettingsStore::decodesTextFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString sample = QStringLiteral("Zoë 日本\r\nx");
    // Big-endian UTF-16 built by hand: the FE FF mark, then the high byte and low byte of each
    // unit.
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : sample) {
        be.append(char(c.unicode() >> 8));
        be.append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("utf-16le with mark") << TextFile::encode(sample) << sample;
    QTest::newRow("utf-16be with mark") << be << sample;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample;
    QTest::newRow("utf-8 without mark") << sample.toUtf8() << sample;
    // Bytes that are not valid UTF-8 and carry no mark fall back to Latin-1.
    QTest::newRow("8-bit without mark falls back to latin-1")
        << QByteArray("caf\xE9") << QStringLiteral("café");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestSettingsStore::decodesTextFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes), text);
    // splitLines accepts CR LF, LF and CR alike, and a final break adds no empty line.
    QCOMPARE(
        TextFile::splitLines(QStringLiteral("a\r\nb\nc\rd\r\n")),
        (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

void TestSettingsStore::missingFileGivesDefaults() {
    QTemporaryDir dir;
    const SettingsStore store = SettingsStore::open(dir.filePath(QStringLiteral("Settings.ini")));
    const MainSettings s = MainSettings::read(store, dir.path());
    QCOMPARE(s.programWidth, 1050);
    QCOMPARE(s.programHeight, 810);
    QCOMPARE(s.filePanelWidth, 220);
    QCOMPARE(s.volume, 21666);
    QCOMPARE(s.playlist, QStringLiteral("Main"));
    QCOMPARE(s.playOrder, 1);
    QCOMPARE(s.language, 1);
    // The default Screenshots folder is built under the folder passed to read.
    QCOMPARE(s.screenshots, dir.path() + QStringLiteral("/Screenshots"));
    QVERIFY(store.save());
    QFile file(store.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Saving a store with no values writes only the mark.
    QCOMPARE(file.readAll(), QByteArray("\xFF\xFE", 2));
    // A file holding only the mark reads as empty too; so does an empty Playlist value.
    const SettingsStore onlyMark = SettingsStore::fromBytes(QByteArray("\xFF\xFE", 2));
    QCOMPARE(MainSettings::read(onlyMark, dir.path()).playlist, QStringLiteral("Main"));
    const SettingsStore emptyPlaylist =
        SettingsStore::fromBytes(utf16(QStringLiteral("[Main]\r\nPlaylist=\r\n")));
    QCOMPARE(MainSettings::read(emptyPlaylist, dir.path()).playlist, QStringLiteral("Main"));
}

void TestSettingsStore::mainKeysRoundTripInOrder() {
    MainSettings s;
    s.programHeight = 700;
    s.programWidth = 900;
    s.pageIndex = 13;
    s.volume = 30000;
    s.directory1 = QStringLiteral("/home/user/Music");
    s.screenshots = QStringLiteral("/shots");
    s.controlPanelColor = 0x00123456;
    s.playlist = QStringLiteral("Rock");
    s.playlistSelectedIndex = 4;
    s.fileIndex = 3;
    s.playOrder = 2;
    s.language = 3;
    s.webBrowserTabs = {QStringLiteral("https://a.example/"), QStringLiteral("https://b.example/")};
    // A section MainSettings does not write must come through untouched.
    SettingsStore store = SettingsStore::fromBytes(utf16(QStringLiteral("[FavDirs]\r\nFavDir1=/\r\n")));
    s.write(store);
    // write must lay the Main keys out in exactly the order mainKeyOrder(true) lists.
    const QStringList expectedOrder = mainKeyOrder(true);
    QCOMPARE(store.keys(u"Main"), expectedOrder);
    QVERIFY(store.hasSection(u"FavDirs"));
    const MainSettings back =
        MainSettings::read(SettingsStore::fromBytes(store.toBytes()), QStringLiteral("/p"));
    QCOMPARE(back.programHeight, 700);
    QCOMPARE(back.pageIndex, 13);
    QCOMPARE(back.volume, 30000);
    QCOMPARE(back.directory1, s.directory1);
    QCOMPARE(back.screenshots, s.screenshots);
    QCOMPARE(back.controlPanelColor, 0x00123456u);
    QCOMPARE(back.playlistSelectedIndex, 4);
    QCOMPARE(back.fileIndex, 3);
    QCOMPARE(back.playOrder, 2);
    QCOMPARE(back.language, 3);
    QCOMPARE(back.webBrowserTabs, s.webBrowserTabs);

    // FileIndex 0 leaves the stored value; no tabs leave the section as it was.
    MainSettings again = back;
    again.fileIndex = 0;
    again.webBrowserTabs.clear();
    again.write(store);
    QCOMPARE(store.readInt(u"Main", u"FileIndex", -1), 3);
    QCOMPARE(store.keys(u"WebBrowserTabs").size(), 2);
}

void TestSettingsStore::fullscreenTwoIsWrittenAsOne() {
    SettingsStore store = SettingsStore::fromBytes(utf16(QStringLiteral("[Main]\r\nFullscreen=2\r\n")));
    const MainSettings s = MainSettings::read(store, QStringLiteral("/p"));
    // Fullscreen=2 reads as starting full screen and is written back as 1.
    QVERIFY(s.startFullscreen());
    s.write(store);
    QCOMPARE(store.readString(u"Main", u"Fullscreen", QString()), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
