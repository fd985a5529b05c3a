/*
 * Follows a hand-written M3U8 playlist through to an exported one. A double click in the file
 * panel imports the list's local entries in order and skips its remote one, and opening it again
 * adds none. A dropped PLS list then adds its local entry, and the playlist menu's export writes
 * XSPF and M3U8 files that PlaylistFormats::load must read back unchanged. A collecting responder
 * records every box, and the test ends by requiring that none appeared.
 */
#include "../support/silent_wave.h"
#include "app/fileopener.h"
#include "app/mainwindow.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistformats.h"
#include "media/model/playlistmodel.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Silence, 8 kHz mono 8-bit, a minute long: it still plays when the test looks.
void writeWave(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(silentWave(60 * 8000));
}

// Reads the playlist's file entries by index, from 0 up to fileCount.
QStringList files(const PlaylistModel& list) {
    QStringList out;
    for (int i = 0; i < list.fileCount(); ++i)
        out.append(list.text(i));
    return out;
}

} // namespace

class TestPlaylistFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doubleClickedListFillsThePlaylistAndExportReadsBack();

private:
    MpvEngine engine_;
};

// A user double-clicks an M3U8 written by another player in the file panel: its local entries join the
// playlist in its order, the remote one is counted in the status line, the first plays. Exported from
// the playlist's menu, the list reads back the same in both formats.
void TestPlaylistFiles::doubleClickedListFillsThePlaylistAndExportReadsBack() {
    QTemporaryDir dir;
    // Created before the window is built, so start-up finds them.
    QDir(dir.path()).mkdir("Playlists");
    QDir(dir.path()).mkdir("Screenshots");
    QStringList boxes;
    Dialogs::setResponder([&boxes](const Dialogs::Request& r) {
        boxes.append(r.text);
        return Dialogs::Answer{true, r.initial};
    });
    QTemporaryDir music;
    QDir(music.path()).mkdir("CD 1");
    // The name holds '#', '%' and a non-ASCII letter, which the list's relative entry must carry
    // through literally.
    const QString first = music.filePath("CD 1/01 #1 100% café.wav");
    const QString second = music.filePath("02 two.wav");
    writeWave(first);
    writeWave(second);
    QFile list(music.filePath("mix.m3u8"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Three entries: a path relative to the list's folder, a remote URL, and the second song as an
    // encoded file URL.
    list.write("#EXTM3U\n#EXTINF:60,One\nCD 1/01 #1 100% "
               "caf\xc3\xa9.wav\nhttps://radio.example/live\n#EXTINF:60,Two\n" +
               QUrl::fromLocalFile(second).toEncoded() + "\n");
    list.close();

    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    FilePanel* filePanel = w.filePanel();
    QVERIFY(filePanel->openFolder(music.path()));
    int row = -1;
    // Keeps the matching row and returns true once the folder's listing, which arrives
    // asynchronously, contains the list file.
    const auto findList = [&] {
        for (int i = 0; i < filePanel->fileModel()->rowCount(); ++i)
            if (filePanel->fileModel()->path(i) == list.fileName())
                row = i;
        return row >= 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findList(), 10000);
    FileListView* view = filePanel->fileView();
    const QRect rect = view->visualRect(filePanel->fileModel()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());

    auto* media = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    // Both local entries appear, in the list's order; the remote one is not added.
    QTRY_COMPARE(files(media->playlist()), (QStringList{first, second}));
    QCOMPARE(w.pageIndex(), int(PanelId::MediaPlayer));
    QVERIFY2(w.statusLine().contains("2 file(s) added") && w.statusLine().contains("1 remote entry skipped"),
             qPrintable(w.statusLine()));
    QTRY_COMPARE_WITH_TIMEOUT(media->player().currentFile(), first, 10000);
    QCOMPARE(media->player().currentIndex(), 0);

    // Opened again, nothing is added twice.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // 0 added, because both entries are already in the playlist.
    QTRY_VERIFY(w.statusLine().contains("0 file(s) added"));
    QCOMPARE(media->playlist().fileCount(), 2);

    // Dropped on the window, a PLS list adds its entries as dropped files do.
    QFile pls(music.filePath("radio.pls"));
    QVERIFY(pls.open(QIODevice::WriteOnly));
    // File2 is remote; only File1, relative to the PLS file's folder, names a local song.
    pls.write("[playlist]\nFile2=http://radio.example:8000/\nFile1=02 two.wav\nNumberOfEntries=2\n");
    pls.close();
    w.fileOpener()->drop({pls.fileName()});
    // Checked at once, so the drop adds synchronously. The second song is added again although
    // already listed, unlike the reopened M3U8.
    QCOMPARE(files(media->playlist()), (QStringList{first, second, second}));
    QVERIFY2(w.statusLine().contains("1 file(s) added") && w.statusLine().contains("\"radio.pls\""),
             qPrintable(w.statusLine()));

    auto* menu = media->findChild<QMenu*>("PlaylistMenu");
    QVERIFY(menu);
    QAction* exportAction = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Export playlist...")
            exportAction = a;
    QVERIFY(exportAction);
    for (const QString& name : QStringList{"out.xspf", "out.m3u8"}) {
        const QString target = dir.filePath(name);
        // The hook stands in for the save dialog and returns the target for each export in turn.
        SaveFileDialog::setHook([&target](const QString&, const QString&) { return target; });
        exportAction->trigger();
        // Each written file must load without error and list the same three paths, duplicate
        // included.
        const PlaylistFormats::Import back = PlaylistFormats::load(target);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(back.paths, (QStringList{first, second, second}));
    }
    SaveFileDialog::setHook({});
    Dialogs::setResponder({});
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("; ")));
}

QTEST_MAIN(TestPlaylistFiles)
#include "test_playlist_files.moc"
