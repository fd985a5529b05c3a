#include "app/fileopener.h"
#include "app/mainwindow.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "files/model/openbytype.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "platform/mpvengine.h"
#include "text/tagcloudpanel.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using Action = OpenByType::Action;
Q_DECLARE_METATYPE(OpenByType::Action)

namespace {

// A quarter second of silence, 8 kHz mono 8-bit.
QByteArray silentWave() {
    const quint32 samples = 2000;
    QByteArray wave("RIFF");
    auto le32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&wave](quint16 v) {
        wave.append(char(v & 0xff));
        wave.append(char(v >> 8));
    };
    le32(36 + samples);
    wave.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(8000);
    le16(1);
    le16(8);
    wave.append("data");
    le32(samples);
    wave.append(QByteArray(int(samples), char(0x80)));
    return wave;
}

} // namespace

class TestOpenByType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileListTable_data();
    void fileListTable();
    void searchWindowTable_data();
    void searchWindowTable();
    void doubleClickPlaysMediaFromOutsideThePlaylist();
    void textFilesReachTheEditor();

private:
    MpvEngine engine_;
};

void TestOpenByType::fileListTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Action>("action");
    QTest::newRow("flac") << "/m/song.flac" << Action::Media;
    QTest::newRow("fla") << "/m/song.fla" << Action::Media;
    QTest::newRow("mp3x starts with a media key") << "/m/a.mp3x" << Action::Media;
    QTest::newRow("tracker module") << "/m/tune.xm" << Action::Media;
    QTest::newRow("html") << "/w/page.html" << Action::WebPage;
    QTest::newRow("htm") << "/w/page.htm" << Action::WebPage;
    QTest::newRow("text") << "/t/notes.txt" << Action::Text;
    QTest::newRow("rtf upper case") << "/t/LETTER.RTF" << Action::Text;
    QTest::newRow("picture already shown") << "/p/photo.jpg" << Action::None;
    QTest::newRow("jpeg") << "/p/photo.jpeg" << Action::None;
    QTest::newRow("archive") << "/a/archive.zip" << Action::Shell;
    QTest::newRow("no extension") << "/a/README" << Action::Shell;
    QTest::newRow("dot in folder only") << "/a.mp3/README" << Action::Shell;
}

void TestOpenByType::fileListTable() {
    QFETCH(QString, path);
    QFETCH(Action, action);
    QCOMPARE(OpenByType::forFileList(path), action);
}

void TestOpenByType::searchWindowTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Action>("action");
    QTest::newRow("README does nothing") << "/a/README" << Action::None;
    QTest::newRow("htm goes to the desktop") << "/w/page.htm" << Action::Shell;
    QTest::newRow("html") << "/w/page.html" << Action::WebPage;
    QTest::newRow("tiff opens in the viewer") << "/p/photo.tiff" << Action::Picture;
    QTest::newRow("tif goes to the desktop") << "/p/photo.tif" << Action::Shell;
    QTest::newRow("flac") << "/m/song.flac" << Action::Media;
    QTest::newRow("fla goes to the desktop") << "/m/song.fla" << Action::Shell;
    QTest::newRow("mpeg goes to the desktop") << "/v/film.mpeg" << Action::Shell;
    QTest::newRow("text") << "/t/notes.TXT" << Action::Text;
}

void TestOpenByType::searchWindowTable() {
    QFETCH(QString, path);
    QFETCH(Action, action);
    QCOMPARE(OpenByType::forSearchWindow(path), action);
}

void TestOpenByType::doubleClickPlaysMediaFromOutsideThePlaylist() {
    QTemporaryDir dir;
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    QTemporaryDir music;
    {
        QFile wave(music.filePath("song.wav"));
        QVERIFY(wave.open(QIODevice::WriteOnly));
        wave.write(silentWave());
    }
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The deferred start-up step re-reads the file panel's stored folder: let it pass first.
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    w.choosePanel(PanelId::About);
    FilePanel* files = w.filePanel();
    QVERIFY(files->openFolder(music.path()));
    // The program folder's list also has one file (Settings.ini) until the new folder's listing arrives.
    QTRY_COMPARE_WITH_TIMEOUT(files->fileModel()->path(0), music.filePath("song.wav"), 10000);
    QCOMPARE(files->fileModel()->rowCount(), 1);
    FileListView* view = files->fileView();
    const QRect row = view->visualRect(files->fileModel()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());

    MediaPlayerPanel* player = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    QTRY_COMPARE(player->player().currentFile(), music.filePath("song.wav"));
    QCOMPARE(w.pageIndex(), int(PanelId::MediaPlayer));
    QCOMPARE(player->player().currentIndex(), -1);
    QCOMPARE(player->playlist().fileCount(), 0);
    Dialogs::setResponder({});
}

void TestOpenByType::textFilesReachTheEditor() {
    QTemporaryDir dir;
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    QTemporaryDir texts;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QFile f(texts.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("words of ") + name);
    }
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    TextEditorPanel* editor = w.textEditor();
    FilePanel* files = w.filePanel();
    QVERIFY(files->openFolder(texts.path()));
    QTRY_COMPARE(files->fileModel()->rowCount(), 3);
    FileListView* view = files->fileView();
    const auto rowCentre = [&](int row) {
        return view->visualRect(files->fileModel()->index(row, 0)).center();
    };

    // A double click opens the file and makes it the editor's current file.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTRY_COMPARE_WITH_TIMEOUT(editor->currentFile(), texts.filePath("a.txt"), 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    QCOMPARE(editor->plainText(), QStringLiteral("words of a.txt"));

    // "Open as text" and a dropped text file load without changing the current file.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QAction* openAsText = nullptr;
    for (QAction* a : files->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions()) {
        if (a->text() == QStringLiteral("Open as text"))
            openAsText = a;
    }
    QVERIFY(openAsText && openAsText->isEnabled());
    openAsText->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(editor->plainText(), QStringLiteral("words of b.txt"), 10000);
    w.choosePanel(PanelId::About);
    w.fileOpener()->drop({texts.filePath("c.txt")});
    QTRY_COMPARE_WITH_TIMEOUT(editor->plainText(), QStringLiteral("words of c.txt"), 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    QCOMPARE(editor->currentFile(), texts.filePath("a.txt"));

    // "Make tag cloud" hands the text over to the tag cloud.
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("SpeedButton188")), Qt::LeftButton);
    QCOMPARE(w.pageIndex(), int(PanelId::TagCloud));
    auto* cloud = static_cast<TagCloudPanel*>(w.panel(PanelId::TagCloud));
    QCOMPARE(cloud->sourceBox()->toPlainText(), QStringLiteral("words of c.txt"));
    Dialogs::setResponder({});
}

QTEST_MAIN(TestOpenByType)
#include "test_open_by_type.moc"
