/*
 * Tests the file-browsing model classes with Qt Test: mask matching, size text, back history,
 * folder reading, search listing, bulk rename planning and favorite folders. Tests that touch the
 * disk work in a QTemporaryDir. Some create files with raw POSIX calls so that names can hold
 * bytes that are not UTF-8, and those tests remove such names themselves. Folders are handed to
 * the models as byte strings from QFile::encodeName. Results are checked both as shown captions
 * and as the real bytes on disk.
 */
#include "core/settingsstore.h"
#include "files/model/backhistory.h"
#include "files/model/favoritefolders.h"
#include "files/model/filelistmodel.h"
#include "files/model/filemask.h"
#include "files/model/folderreader.h"
#include "files/model/rawpath.h"
#include "files/model/renamepattern.h"
#include "files/model/searchlisting.h"
#include "files/model/searchlistmodel.h"
#include "files/model/sizetext.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers RenamePattern with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(RenamePattern)

class TestFileModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each name_data slot fills a table, and QTest runs the matching slot once per row of it.
    void masks_data();
    void masks();
    void sizeText_data();
    void sizeText();
    void countLine();
    void gaugeHint();
    void backHistory_data();
    void backHistory();
    void backHistoryLimit();
    void folderReader();
    void listFolder();
    void searchRecursive();
    void relativeCaption();
    void searchKeepsRealPaths();
    void updateTakesOverRowByRow_data();
    void updateTakesOverRowByRow();
    void renamePattern_data();
    void renamePattern();
    void renamePlanRefuses_data();
    void renamePlanRefuses();
    void renamePlanOrdersChains();
    void favoriteFolders_data();
    void favoriteFolders();
    void favoriteFoldersKeepOldOnFailedSave();
};

void TestFileModels::masks_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("all") << "*.*"
                         << "readme" << true;
    QTest::newRow("all dotted") << "*.*"
                                << "a.b.c" << true;
    // filterItems() entries are picked by position. The rows call entry 2 audio, which matches
    // extensions regardless of letter case, and entry 3 images, which lists neither tif nor jpeg.
    QTest::newRow("audio case") << FileMask::filterItems().at(2).mask << "Song.FLAC" << true;
    QTest::newRow("audio other") << FileMask::filterItems().at(2).mask << "song.flv" << false;
    QTest::newRow("images tiff not tif") << FileMask::filterItems().at(3).mask << "a.tif" << false;
    QTest::newRow("images jpeg not listed") << FileMask::filterItems().at(3).mask << "a.jpeg" << false;
    // "*." stands for names without an extension. A name whose only dot leads, such as .bashrc,
    // still counts as having none.
    QTest::newRow("no extension") << "*."
                                  << "Makefile" << true;
    QTest::newRow("no extension dotted") << "*."
                                         << "a.txt" << false;
    QTest::newRow("no extension hidden") << "*."
                                         << ".bashrc" << true;
    // Matching ignores letter case, so ab finds AB, while axb has no ab run and fails.
    QTest::newRow("search ab") << "*ab*.*"
                               << "xxABc.txt" << true;
    QTest::newRow("search ab no") << "*ab*.*"
                                  << "axb.txt" << false;
    // An empty search term leaves two stars side by side, and the result must still match
    // everything.
    QTest::newRow("empty search") << "**.*"
                                  << "anything" << true;
    QTest::newRow("question mark") << "?.txt"
                                   << "a.txt" << true;
    QTest::newRow("question mark two") << "?.txt"
                                       << "ab.txt" << false;
    // Regular-expression characters and % must match themselves, and * must also run across a line
    // feed inside a name.
    QTest::newRow("regex chars literal") << "*(1)+[x].txt"
                                         << "a(1)+[x].txt" << true;
    QTest::newRow("percent and newline") << "*%*.*"
                                         << "50%\nname" << true;
}

void TestFileModels::masks() {
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileMask(mask).matches(name), matches);
}

void TestFileModels::sizeText_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // Sizes of exactly 1024 stay in bytes, while 1536 already shows as KB. Up to two decimals are
    // shown with trailing zeros dropped: 1048577 / 1048576 is about 1.000001, so the text is "1
    // MB".
    QTest::newRow("just over a MB") << qint64(1048577) << "C"
                                    << "1 MB";
    QTest::newRow("1.5 KB") << qint64(1536) << "C"
                            << "1.5 KB";
    // The decimal separator follows the given locale. The en_US row shows that digits are never
    // grouped: the text is 1234 GB, not 1,234 GB.
    QTest::newRow("1.5 KB comma") << qint64(1536) << "de_DE"
                                  << "1,5 KB";
    QTest::newRow("zero") << qint64(0) << "C"
                          << " bytes";
    QTest::newRow("minus one") << qint64(-1) << "C"
                               << "-1 bytes";
    QTest::newRow("1024 is bytes") << qint64(1024) << "C"
                                   << "1024 bytes";
    // 2049 / 1024 is about 2.001, which shows as 2 KB; 1792 / 1024 is exactly 1.75.
    QTest::newRow("selection 2049") << qint64(2049) << "C"
                                    << "2 KB";
    QTest::newRow("just over a GB") << qint64(1073741824LL * 1 + 1) << "C"
                                    << "1 GB";
    QTest::newRow("no thousands separator") << qint64(1234) * 1073741824LL << "en_US"
                                            << "1234 GB";
    QTest::newRow("two decimals") << qint64(1024 + 512 + 256) << "C"
                                  << "1.75 KB";
    // The size works out to 3145000 + 5000000 = 8145000 bytes, and 8145000 / 1048576 is about
    // 7.768, shown as 7.77 MB.
    QTest::newRow("round") << qint64(1048576 * 3 / 1000 * 1000 + 5000000) << "C"
                           << "7.77 MB";
}

void TestFileModels::sizeText() {
    QFETCH(qint64, size);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(SizeText::format(size, QLocale(locale)), text);
}

void TestFileModels::countLine() {
    // The size in brackets appears for three files worth 2049 bytes. It does not appear for one
    // file of 100 bytes or when no size is passed.
    QCOMPARE(SizeText::countLine(5, 0), QStringLiteral("Files: 5; Selected: 0"));
    QCOMPARE(SizeText::countLine(5, 1, 100), QStringLiteral("Files: 5; Selected: 1"));
    QCOMPARE(SizeText::countLine(5, 3, 2049), QStringLiteral("Files: 5; Selected: 3 (2 KB)"));
}

void TestFileModels::gaugeHint() {
    // 100 GiB total with 524288000 bytes (500 × 1048576) free must count as nearly full. The free
    // amount is the second line of the hint.
    const qint64 total = 100LL * 1073741824;
    SizeText::Gauge g = SizeText::gauge(total, 524288000);
    QCOMPARE(g.hint.section(QLatin1Char('\n'), 1, 1), QStringLiteral("500 MB free"));
    QVERIFY(g.nearlyFull);
    // With half the space free, the hint lists used, free and total on three lines and percent is
    // 50. A zero total must still yield 0 percent.
    g = SizeText::gauge(total, total / 2);
    QCOMPARE(g.hint, QStringLiteral("50 GB used\n50 GB free\n100 GB total"));
    QCOMPARE(g.percent, 50);
    QVERIFY(!g.nearlyFull);
    QCOMPARE(SizeText::gauge(0, 0).percent, 0);
}

void TestFileModels::backHistory_data() {
    // A script of opens ("+X") and Backs ("<"); after each Back the folder that was opened, or "-".
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("shown");
    // Trace: A, B and C are recorded. Back gives B, which is recorded as current before afterBack;
    // the next Back gives A, and then nothing is left.
    QTest::newRow("walk back") << QStringList{"+A", "+B", "+C", "<", "<", "<"} << QStringList{"B", "A", "-"};
    // Two Backs reach A; after opening D, the next Back is expected to return C.
    QTest::newRow("new folder resets")
        << QStringList{"+A", "+B", "+C", "<", "<", "+D", "<"} << QStringList{"B", "A", "C"};
    QTest::newRow("nothing yet") << QStringList{"+A", "<"} << QStringList{"-"};
}

void TestFileModels::backHistory() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, shown);
    BackHistory h;
    QString current;
    QStringList seen;
    // The loop follows the calling order BackHistory expects. Record each opened folder; on Back,
    // record the target too unless it is already current, then call afterBack.
    for (const QString& step : script) {
        if (step.startsWith(QLatin1Char('+'))) {
            current = step.mid(1);
            h.record(current.toUtf8());
            continue;
        }
        const QString target = QString::fromUtf8(h.back());
        // An empty result from back() means there is nowhere to go back to.
        if (target.isEmpty()) {
            seen << QStringLiteral("-");
            continue;
        }
        if (target != current) { // opening the current folder changes nothing
            current = target;
            h.record(target.toUtf8());
        }
        h.afterBack();
        seen << target;
    }
    QCOMPARE(seen, shown);
}

void TestFileModels::backHistoryLimit() {
    BackHistory h;
    // All 999 records are kept. The next record clears the whole list instead of dropping only the
    // oldest entry.
    for (int i = 0; i < 999; ++i)
        h.record(QByteArray::number(i));
    QCOMPARE(h.entries().size(), 999);
    h.record("x"); // the 1000th empties it
    QVERIFY(h.entries().isEmpty());
    QVERIFY(h.back().isEmpty());
    // After the clear, a single record gives no Back target; a second one makes the first
    // reachable.
    h.record("a");
    QVERIFY(h.back().isEmpty());
    h.record("b");
    QCOMPARE(h.back(), QByteArray("a"));
}

namespace {
// Creates or truncates the file and fills it with the given number of 'x' bytes. On failure,
// QVERIFY returns only from this helper, but the test is still marked failed.
void touch(const QString& path, int bytes = 0) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}
} // namespace

void TestFileModels::folderReader() {
    QTemporaryDir dir;
    const QString d = dir.path();
    // The names differ in letter case, leading dot and spaces, so the sort order and the
    // hidden-file rule both show in the result.
    for (const char* n : {"b.txt", "A.mp3", "c", ".hidden", "name with space.txt"})
        touch(d + QLatin1Char('/') + QLatin1String(n));
    QDir(d).mkdir(QStringLiteral("sub"));
    // A name that is not valid UTF-8 shows with a replacement character; its bytes come along.
    ::close(::open((QFile::encodeName(d) + "/bad\xff.txt").constData(), O_CREAT | O_WRONLY, 0644));
    QStringList names;
    QList<QByteArray> raw;
    // The last argument receives raw bytes for each listed name. The entry is empty for names that
    // decode as text and holds the actual bytes only where decoding lost information.
    QVERIFY(FolderReader::files(QFile::encodeName(d), FileMask(), {}, names, nullptr, &raw));
    // The hidden file and the folder sub are left out, and sorting ignores letter case.
    QCOMPARE(names,
             (QStringList{"A.mp3", "b.txt", QStringLiteral("bad\uFFFD.txt"), "c", "name with space.txt"}));
    QCOMPARE(raw, (QList<QByteArray>{{}, {}, "bad\xff.txt", {}, {}}));
    FileListModel model;
    // The rows are read right after rereadNow returns, so it must have finished reading the folder
    // by then.
    model.setFolder(QFile::encodeName(d));
    model.rereadNow();
    // Row 2 is the non-UTF-8 file, and its path keeps the original bytes; row 1, b.txt, is spelled
    // from its text name.
    QCOMPARE(model.rawPath(2), QFile::encodeName(d) + "/bad\xff.txt");
    QCOMPARE(model.rawPath(1), QFile::encodeName(d) + "/b.txt");
    // A round trip through a URL must give back exactly the same bytes.
    QCOMPARE(RawPath::fromUrl(RawPath::toUrl(model.rawPath(2))), model.rawPath(2));
    // With {true} as options, hidden files are listed too, so under the no-extension mask only
    // .hidden and c remain.
    QVERIFY(FolderReader::files(QFile::encodeName(d), FileMask(QStringLiteral("*.")), {true}, names));
    QCOMPARE(names, (QStringList{".hidden", "c"}));
    // The folder listing yields only sub, and none of the files.
    QVERIFY(FolderReader::folders(QFile::encodeName(d), false, names));
    QCOMPARE(names, QStringList{"sub"});
    // A folder that does not exist makes files() return false.
    QVERIFY(!FolderReader::files(QFile::encodeName(d) + "/missing", FileMask(), {}, names));
    ::unlink((QFile::encodeName(d) + "/bad\xff.txt").constData());
}

void TestFileModels::listFolder() {
    QTemporaryDir dir;
    const QString d = dir.path();
    // The folders are created out of order and in mixed case to check the sort.
    for (const char* n : {"z", "Y", "x"})
        QDir(d).mkdir(QLatin1String(n));
    touch(d + QStringLiteral("/b.txt"));
    touch(d + QStringLiteral("/A.txt"), 1536);
    QList<SearchListing::Item> items;
    // listFolder fills items with folders and files and returns the counts that countText formats.
    const SearchListing::Counts c =
        SearchListing::listFolder(QFile::encodeName(d), QStringLiteral("*.*"), items);
    QCOMPARE(SearchListing::countText(c), QStringLiteral("Files: 2   Folders: 3   Total: 5"));
    // Folders first, each group sorted by name as the file list sorts (letter case ignored).
    QStringList captions;
    for (const SearchListing::Item& item : items)
        captions << item.caption;
    QCOMPARE(captions, (QStringList{"x", "Y", "z", "A.txt", "b.txt"}));
    // Index 2 is the last folder and index 3 the first file; size carries the file's length in
    // bytes.
    QVERIFY(items.at(2).folder && !items.at(3).folder);
    QCOMPARE(items.at(3).size, 1536);

    // An empty folder and a missing one both give zero counts.
    QTemporaryDir empty;
    items.clear();
    QCOMPARE(SearchListing::countText(
                 SearchListing::listFolder(QFile::encodeName(empty.path()), QStringLiteral("*.*"), items)),
             QStringLiteral("Files: 0   Folders: 0   Total: 0"));
    QCOMPARE(SearchListing::countText(
                 SearchListing::listFolder(QFile::encodeName(d) + "/gone", QStringLiteral("*.*"), items)),
             QStringLiteral("Files: 0   Folders: 0   Total: 0"));
}

void TestFileModels::searchRecursive() {
    QTemporaryDir dir;
    // The tree has matches at several depths, a hidden folder that must not be entered and a
    // non-matching b.txt. It also has alpha, a folder whose own name matches *a*.*.
    const QString root = dir.path() + QStringLiteral("/Music");
    QDir().mkpath(root + QStringLiteral("/Rock/Deep"));
    QDir().mkpath(root + QStringLiteral("/.hidden"));
    touch(root + QStringLiteral("/a.mp3"));
    touch(root + QStringLiteral("/Rock/a.mp3"));
    touch(root + QStringLiteral("/Rock/Deep/xa.mp3"));
    touch(root + QStringLiteral("/.hidden/a.mp3"));
    touch(root + QStringLiteral("/b.txt"));
    QDir().mkpath(root + QStringLiteral("/alpha"));
    touch(root + QStringLiteral("/alpha/za.mp3"));
    touch(root + QStringLiteral("/Ba.mp3"));
    QStringList captions;
    // The first path is the folder searched and the third is the base that captions are made
    // relative to; items arrive in batches through the callback.
    const bool done =
        SearchListing::searchRecursive(QFile::encodeName(root), QStringLiteral("*a*.*"),
                                       QFile::encodeName(root), [&](QList<SearchListing::Item>&& batch) {
                                           for (const auto& i : batch)
                                               captions << i.caption;
                                       });
    QVERIFY(done);
    // A folder's matches sorted by name, then its subfolders in name order; hidden ones not entered.
    QCOMPARE(captions,
             (QStringList{"a.mp3", "alpha", "Ba.mp3", "alpha/za.mp3", "Rock/a.mp3", "Rock/Deep/xa.mp3"}));

    // With the cancel flag already set, the search must stop and return false.
    std::atomic_bool cancel{true};
    QVERIFY(!SearchListing::searchRecursive(
        QFile::encodeName(root), QStringLiteral("*.*"), QFile::encodeName(root), [](auto&&) {}, &cancel));
}

void TestFileModels::relativeCaption() {
    // The base and the slash after it are stripped; a base of / leaves no leading slash.
    QCOMPARE(SearchListing::relativeCaption(QStringLiteral("/Music/Rock/a.mp3"), QStringLiteral("/Music")),
             QStringLiteral("Rock/a.mp3"));
    QCOMPARE(SearchListing::relativeCaption(QStringLiteral("/etc/a"), QStringLiteral("/")),
             QStringLiteral("etc/a"));
    // The 300 x's left after stripping /m/ are cut to a 200-character caption.
    QCOMPARE(SearchListing::relativeCaption(QStringLiteral("/m/") + QString(300, QLatin1Char('x')),
                                            QStringLiteral("/m"))
                 .size(),
             200);
}

void TestFileModels::searchKeepsRealPaths() {
    // Items whose caption cannot spell their path (bytes that are not text, a caption cut at 200
    // characters) carry the real path, so that operations act on them and on nothing else.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // These two bytes are not valid UTF-8, so the folder's caption shows two replacement
    // characters.
    const QByteArray bad = "\xff\xfe";
    QVERIFY(::mkdir((root + '/' + bad).constData(), 0755) == 0);
    ::close(::open((root + '/' + bad + "/a.bin").constData(), O_CREAT | O_WRONLY, 0644));
    // 198 characters plus /abc give a 202-character caption, longer than the 200-character cut.
    const QString longFolder(198, QLatin1Char('f'));
    QVERIFY(QDir(dir.path()).mkpath(longFolder + QStringLiteral("/abc")));

    // setBase sets the root that item paths resolve against. The top level comes from listFolder
    // and everything below it from searchRecursive.
    SearchListModel model;
    model.setBase(root);
    QList<SearchListing::Item> items;
    SearchListing::listFolder(root, QStringLiteral("*.*"), items);
    model.append(items);
    QVERIFY(SearchListing::searchRecursive(root, QStringLiteral("*.*"), root,
                                           [&](QList<SearchListing::Item>&& batch) { model.append(batch); }));
    // The hash is keyed by caption, so each item is found by what the user sees; rawItemPath must
    // still give the bytes on disk.
    QHash<QString, QByteArray> paths;
    for (int row = 0; row < model.rowCount(); ++row)
        paths.insert(model.item(row).caption, model.rawItemPath(row));
    QCOMPARE(paths.value(QStringLiteral("\uFFFD\uFFFD")), root + '/' + bad);
    QCOMPARE(paths.value(QStringLiteral("\uFFFD\uFFFD/a.bin")), root + '/' + bad + "/a.bin");
    QCOMPARE(paths.value(longFolder), QFile::encodeName(dir.path() + QLatin1Char('/') + longFolder));
    // "<198 f>/abc" cut at 200 characters would name the folder "<198 f>/a"; the item is "abc".
    const QString cut = (longFolder + QStringLiteral("/abc")).left(200);
    QCOMPARE(paths.value(cut),
             QFile::encodeName(dir.path() + QLatin1Char('/') + longFolder + QStringLiteral("/abc")));
    // itemPath, the text form, must also name abc, not a path rebuilt from the cut caption.
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.item(row).caption == cut)
            QCOMPARE(model.itemPath(row),
                     dir.path() + QLatin1Char('/') + longFolder + QStringLiteral("/abc"));
    ::unlink((root + '/' + bad + "/a.bin").constData());
    ::rmdir((root + '/' + bad).constData());
}

void TestFileModels::updateTakesOverRowByRow_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("nothing changed") << QStringList{"a", "b"} << QStringList{} << QStringList{};
    QTest::newRow("first and last added") << QStringList{"b", "c"} << QStringList{"a", "d"} << QStringList{};
    // Removing a, c and d leaves b and e, so one update must remove separate rows and an adjacent
    // run.
    QTest::newRow("runs removed") << QStringList{"a", "b", "c", "d", "e"} << QStringList{}
                                  << QStringList{"a", "c", "d"};
    QTest::newRow("all replaced") << QStringList{"a", "b"} << QStringList{"c", "d"} << QStringList{"a", "b"};
    QTest::newRow("emptied") << QStringList{"a"} << QStringList{} << QStringList{"a"};
    QTest::newRow("filled") << QStringList{} << QStringList{"a", "B", "c"} << QStringList{};
    QTest::newRow("renamed across") << QStringList{"a", "m", "z"} << QStringList{"zz", "\\xff"}
                                    << QStringList{"m"};
}

// Rows that stay keep their place in the view's eyes: a persistent index still names them.
void TestFileModels::updateTakesOverRowByRow() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // "\xff" stands for a name that is not valid text.
    const auto bytesOf = [](const QString& name) {
        return name == QLatin1String("\\xff") ? QByteArray("bad\xff") : name.toUtf8();
    };
    // Creates an empty file with a raw open call, so the name's bytes reach the disk unchanged.
    const auto create = [&](const QString& name) {
        ::close(::open((folder + '/' + bytesOf(name)).constData(), O_CREAT | O_WRONLY, 0644));
    };
    for (const QString& name : before)
        create(name);
    FileListModel model;
    model.setFolder(folder);
    model.rereadNow();
    // Persistent indexes and names are taken for the surviving rows before the folder changes on
    // disk.
    QList<QPersistentModelIndex> kept;
    QStringList keptNames;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!removed.contains(model.name(row))) {
            kept.append(model.index(row));
            keptNames.append(model.name(row));
        }
    }
    for (const QString& name : removed)
        QVERIFY(::unlink((folder + '/' + bytesOf(name)).constData()) == 0);
    for (const QString& name : added)
        create(name);
    // modelReset must never fire: the update has to arrive as row insertions and removals.
    int resets = 0;
    connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QSignalSpy updated(&model, &FileListModel::updated);
    model.update();
    // update works in the background and emits updated when done; the test waits up to five
    // seconds for it.
    QVERIFY(updated.wait(5000));

    // A model read from scratch serves as the reference for names and raw paths after the update.
    FileListModel fresh;
    fresh.setFolder(folder);
    fresh.rereadNow();
    QCOMPARE(model.names(), fresh.names());
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.rawPath(row), fresh.rawPath(row));
    QCOMPARE(resets, 0);
    // Each surviving persistent index stays valid, and its row still holds the same name even
    // though rows around it moved.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QVERIFY(kept.at(i).isValid());
        QCOMPARE(model.name(kept.at(i).row()), keptNames.at(i));
    }
    ::unlink((folder + "/bad\xff").constData());
}

using Case = RenamePattern::Case;

void TestFileModels::renamePattern_data() {
    QTest::addColumn<RenamePattern>("pattern");
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QString>("example");
    const QByteArrayList abc{"a.txt", "b.txt", "c.txt"};
    RenamePattern photo;
    photo.newName = QStringLiteral("Photo");
    // By default, the extension is kept and the second counter counts 1, 2, 3 after the new name.
    // example() shows the placeholder extension qwe.
    QTest::newRow("second counter") << photo << abc
                                    << QByteArrayList{"Photo1.txt", "Photo2.txt", "Photo3.txt"}
                                    << "Example: Photo1.qwe";
    RenamePattern both = photo;
    both.prefix = QStringLiteral("x_");
    // Counters take on, start and step. The first counts 9, 10, 11 before the name and the second
    // 0, 5, 10 after it, without padding. example() shows both as 1 whatever their start.
    both.first = {true, 9, 1};
    both.second = {true, 0, 5};
    both.suffix = QStringLiteral("_y");
    QTest::newRow("prefix counters suffix, no leading zeros")
        << both << abc << QByteArrayList{"x_9Photo0_y.txt", "x_10Photo5_y.txt", "x_11Photo10_y.txt"}
        << "Example: x_1Photo1_y.qwe";
    RenamePattern upper;
    upper.newName = QStringLiteral("holiday pic");
    // The letter case applies to the generated names, while example() shows newName as typed.
    upper.letterCase = Case::Upper;
    QTest::newRow("upper case") << upper << QByteArrayList{"a.jpg", "b"}
                                << QByteArrayList{"HOLIDAY PIC1.jpg", "HOLIDAY PIC2"}
                                << "Example: holiday pic1.qwe";
    RenamePattern first = upper;
    first.letterCase = Case::FirstUpper;
    QTest::newRow("first letter") << first << QByteArrayList{"a.jpg"} << QByteArrayList{"Holiday pic1.jpg"}
                                  << "Example: holiday pic1.qwe";
    RenamePattern lower = upper;
    // Lower case must also handle non-ASCII letters: Ä becomes ä.
    lower.newName = QStringLiteral("ÄBC");
    lower.letterCase = Case::Lower;
    QTest::newRow("lower case") << lower << QByteArrayList{"a.jpg"} << QByteArrayList{"äbc1.jpg"}
                                << "Example: ÄBC1.qwe";
    RenamePattern keepName = upper;
    keepName.keepFileName = true;
    keepName.prefix = QStringLiteral("p-");
    // With keepFileName, the old name keeps its letter case. The extension is only the part after
    // the last dot: MiXed.tar.gz keeps .gz, and the counter follows MiXed.tar, while .bashrc has
    // no extension.
    QTest::newRow("keep filename ignores case")
        << keepName << QByteArrayList{"MiXed.tar.gz", ".bashrc"}
        << QByteArrayList{"p-MiXed.tar1.gz", "p-.bashrc2"} << "Example: p-holiday pic1.qwe";
    RenamePattern newExt = photo;
    // With keepExtension off, every file gets jpg, even one without an extension. Only the first
    // counter is on, so the number comes before the name.
    newExt.keepExtension = false;
    newExt.extension = QStringLiteral("jpg");
    newExt.second.on = false;
    newExt.first.on = true;
    QTest::newRow("new extension") << newExt << QByteArrayList{"a.png", "b"}
                                   << QByteArrayList{"1Photo.jpg", "2Photo.jpg"} << "Example: 1Photo.jpg";
    RenamePattern raw;
    raw.keepFileName = true;
    raw.suffix = QStringLiteral("-old");
    raw.second.on = false;
    // The old name's bytes are not valid UTF-8 and contain a line feed, yet nameFor keeps them.
    // example() uses NewFileName in place of the kept name.
    QTest::newRow("name that is not text keeps its bytes")
        << raw << QByteArrayList{"caf\xe9\nline.txt"} << QByteArrayList{"caf\xe9\nline-old.txt"}
        << "Example: NewFileName-old.qwe";
}

void TestFileModels::renamePattern() {
    QFETCH(RenamePattern, pattern);
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, names);
    QFETCH(QString, example);
    QCOMPARE(pattern.example(), example);
    // nameFor takes the raw old name and its index in the selection, and the index drives the
    // counters.
    QCOMPARE(files.size(), names.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(pattern.nameFor(files[i], i), names[i]);
}

void TestFileModels::renamePlanRefuses_data() {
    QTest::addColumn<RenamePattern>("pattern");
    QTest::addColumn<QString>("refusal");
    RenamePattern overwrite; // a.txt, b.txt, c.txt -> x1.txt, x2.txt, x3.txt; x2.txt is someone else's
    overwrite.newName = QStringLiteral("x");
    QTest::newRow("overwrite") << overwrite
                               << "Nothing was renamed: \"x2.txt\" already exists, renaming \"b.txt\" "
                                  "would overwrite it.";
    RenamePattern sameName = overwrite;
    sameName.newName = QStringLiteral("y");
    // A step of 0 gives every file the same counter value, so all three would become y1.txt; the
    // first clash is the one reported.
    sameName.second.step = 0;
    QTest::newRow("same name twice")
        << sameName << "Nothing was renamed: \"a.txt\" and \"b.txt\" would both be named \"y1.txt\".";
    RenamePattern escape = overwrite;
    // A slash in the new name would place the file outside its folder, so the plan is refused.
    escape.prefix = QStringLiteral("../");
    QTest::newRow("slash leaves the folder")
        << escape
        << "Nothing was renamed: for \"a.txt\" the new name \"../x1.txt\" would move it out of its folder.";
    RenamePattern dots; // "." and an empty extension
    dots.newName = QStringLiteral(".");
    dots.second.on = false;
    // With the counter and extension off, the name . yields ".." in the expected message, and an
    // empty name yields "."; both are refused.
    dots.keepExtension = false;
    dots.extension.clear();
    QTest::newRow("dot dot")
        << dots
        << "Nothing was renamed: for \"a.txt\" the new name \"..\" would move it out of its "
           "folder.";
    RenamePattern dot = dots;
    dot.newName.clear();
    QTest::newRow("dot") << dot
                         << "Nothing was renamed: for \"a.txt\" the new name \".\" would move it out of its "
                            "folder.";
}

void TestFileModels::renamePlanRefuses() {
    QFETCH(RenamePattern, pattern);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    // x2.txt exists but is outside the selection, which the overwrite row relies on.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "x2.txt"})
        touch(dir.path() + QLatin1Char('/') + QLatin1String(name), 3);
    const QList<QByteArray> paths{d + "/a.txt", d + "/b.txt", d + "/c.txt"};
    // A refused plan must carry no steps, so nothing gets renamed partway.
    const RenamePlan plan = RenamePlan::make(paths, pattern);
    QCOMPARE(plan.refusal, refusal);
    QVERIFY(plan.steps.isEmpty());
}

void TestFileModels::renamePlanOrdersChains() {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    for (const char* name : {"f1", "f2", "f3", "g1", "g2"})
        touch(dir.path() + QLatin1Char('/') + QLatin1String(name));
    RenamePattern shift;
    shift.newName = QStringLiteral("f");
    // Counting from 2 with step 1 maps f1, f2 and f3 to f2, f3 and f4.
    shift.second = {true, 2, 1};
    // f1 -> f2 -> f3 -> f4: each target is freed first, so f3 goes first.
    RenamePlan plan = RenamePlan::make({d + "/f1", d + "/f2", d + "/f3"}, shift);
    QVERIFY2(plan.refusal.isEmpty(), qPrintable(plan.refusal));
    QStringList order;
    for (const RenamePlan::Step& step : plan.steps)
        order << QString::fromUtf8(step.from + ">" + step.to);
    QCOMPARE(order, (QStringList{"f3>f4", "f2>f3", "f1>f2"}));

    // g1 and g2 counted from 2 with step -1 would trade names; f1 keeps its own name.
    RenamePattern swap;
    swap.newName = QStringLiteral("g");
    swap.second = {true, 2, -1};
    plan = RenamePlan::make({d + "/g1", d + "/g2"}, swap);
    QCOMPARE(plan.refusal, QStringLiteral("Nothing was renamed: \"g1\" and \"g2\" would swap names."));
    RenamePattern same;
    same.newName = QStringLiteral("f");
    // The default counter (start 1, step 1) gives f1 and f2 their own names again: no steps, and
    // two files counted as unchanged.
    plan = RenamePlan::make({d + "/f1", d + "/f2"}, same);
    QVERIFY(plan.refusal.isEmpty());
    QCOMPARE(plan.unchanged, 2);
    QVERIFY(plan.steps.isEmpty());
}

void TestFileModels::favoriteFolders_data() {
    // Steps: "n=path" puts path into slot n, "n-" sets slot n back to the default; a refused step is
    // counted and changes nothing.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("refused");
    // There are seven slots, and each defaults to /.
    const QString r = QStringLiteral("/");
    QTest::newRow("defaults") << QStringList() << QStringList{r, r, r, r, r, r, r} << 0;
    QTest::newRow("slots keep their places") << QStringList{"3=/srv/b", "1=/srv/a", "7=/srv/g"}
                                             << QStringList{"/srv/a", r, "/srv/b", r, r, r, "/srv/g"} << 0;
    QTest::newRow("replace") << QStringList{"2=/x", "2=/y"} << QStringList{r, "/y", r, r, r, r, r} << 0;
    QTest::newRow("remove") << QStringList{"5=/x", "4=/w", "5-"} << QStringList{r, r, r, "/w", r, r, r} << 0;
    // Spaces, accented letters, = and ; must survive the round trip through the settings file.
    QTest::newRow("spaces, accents, = and ;")
        << QStringList{QStringLiteral("6=/home/me/Música y fotos=1;2")}
        << QStringList{r, r, r, r, r, QStringLiteral("/home/me/Música y fotos=1;2"), r} << 0;
    // A line break in a path is refused, and the slot keeps its earlier value.
    QTest::newRow("line feed refused")
        << QStringList{"1=/ok", "1=/bad\nname"} << QStringList{"/ok", r, r, r, r, r, r} << 1;
    QTest::newRow("carriage return refused")
        << QStringList{"2=/bad\rname"} << QStringList{r, r, r, r, r, r, r} << 1;
}

void TestFileModels::favoriteFolders() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(int, refused);
    QTemporaryDir dir;
    const QString settings = dir.path() + QStringLiteral("/Settings.ini");
    {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is seeded with another section and a FavDir key outside the slot range, and
        // both must survive saving; lines end in CRLF.
        f.write("[Main]\r\nPageIndex=4\r\n[FavDirs]\r\nFavDir9=/not/a/slot\r\n");
    }
    FavoriteFolders favorites = FavoriteFolders::load(dir.path());
    int refusals = 0;
    for (const QString& step : std::as_const(steps)) {
        // The slot is the step's first character, and the path starts after the = at index 1.
        const int slot = step.left(1).toInt();
        QString error;
        const bool ok = step.at(1) == u'-' ? favorites.clearFolder(slot, &error)
                                           : favorites.setFolder(slot, step.mid(2), &error);
        // An error message is set exactly when the call fails.
        QCOMPARE(error.isEmpty(), ok);
        if (!ok) {
            QVERIFY2(error.contains(QStringLiteral("line break")), qPrintable(error));
            ++refusals;
        }
    }
    QCOMPARE(refusals, refused);
    QCOMPARE(favorites.folders(), expected);
    // Every change is in the file at once; the rest of the settings file is kept.
    QCOMPARE(FavoriteFolders::load(dir.path()).folders(), expected);
    // Reading the file directly confirms that the unrelated keys were kept.
    const SettingsStore store = SettingsStore::open(settings);
    QCOMPARE(store.readInt(u"Main", u"PageIndex", 0), 4);
    QCOMPARE(store.readString(u"FavDirs", u"FavDir9", QString()), QStringLiteral("/not/a/slot"));
}

void TestFileModels::favoriteFoldersKeepOldOnFailedSave() {
    QTemporaryDir dir;
    FavoriteFolders favorites = FavoriteFolders::load(dir.path());
    QString error;
    // This first save creates Settings.ini, which the rename below needs in order to succeed.
    QVERIFY(favorites.setFolder(1, QStringLiteral("/srv/old"), &error));
    // A settings file that cannot be read whole is never saved over: here it is a folder.
    const QString settings = dir.path() + QStringLiteral("/Settings.ini");
    QVERIFY(QFile::rename(settings, settings + QStringLiteral(".kept")));
    // A folder with the file's name makes the settings file impossible to read.
    QVERIFY(QDir().mkdir(settings));
    const bool saved = favorites.setFolder(1, QStringLiteral("/srv/new"), &error);
    // The real file is put back before any check, so the reload at the end reads the original
    // content.
    QVERIFY(QDir().rmdir(settings));
    QVERIFY(QFile::rename(settings + QStringLiteral(".kept"), settings));
    QVERIFY(!saved);
    // The error must name the settings file and the folder that stays in effect.
    QVERIFY2(error.contains(QStringLiteral("Settings.ini")) && error.contains(QStringLiteral("/srv/old")),
             qPrintable(error));
    // Both the in-memory value and a fresh load keep the old folder.
    QCOMPARE(favorites.folder(1), QStringLiteral("/srv/old"));
    QCOMPARE(FavoriteFolders::load(dir.path()).folder(1), QStringLiteral("/srv/old"));
}

// Creates a QCoreApplication without a GUI, whose event loop the wait for updated depends on, and
// runs the private slots.
QTEST_GUILESS_MAIN(TestFileModels)
#include "test_file_models.moc"
