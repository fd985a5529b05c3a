// The viewer and the file panel together in the main window, driven as a user does.
#include "app/mainwindow.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "images/imageviewerpanel.h"
#include "picturefixtures.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestViewerFileList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    }
    void cleanup() { Dialogs::setResponder({}); }
    void stepsThroughTheFileListAndMovesItsCursor();

private:
    MpvEngine engine_;
};

void TestViewerFileList::stepsThroughTheFileListAndMovesItsCursor() {
    QTemporaryDir program;
    QTemporaryDir pictures;
    const auto path = [&](const char* name) { return pictures.filePath(QLatin1String(name)); };
    const QByteArray png = Fixtures::encode(Fixtures::gradient(40, 30), "png");
    for (const char* name : {"a.png", "e.png", ".hidden.png"})
        Fixtures::writeFile(path(name), png);
    Fixtures::writeFile(path("b.txt"), "text");
    Fixtures::writeFile(path("c.jpg"), Fixtures::encode(Fixtures::gradient(40, 30), "jpeg"));
    Fixtures::writeFile(path("d.webp"), Fixtures::encode(Fixtures::gradient(40, 30), "webp"));
    Fixtures::writeFile(path("z.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                                       "<rect width='20' height='10' fill='red'/></svg>");

    MainWindow window(program.path(), engine_);
    window.resize(1200, 800);
    window.show();
    auto* files = window.findChild<FilePanel*>();
    auto* viewer = window.findChild<ImageViewerPanel*>();
    FileListView* list = files->fileView();
    QVERIFY(files->openFolder(pictures.path()));
    QTRY_COMPARE(files->fileModel()->rowCount(), 6); // the hidden file is not listed
    list->setFocus();

    // Pictures the user moves to in the list show, WebP and SVG too; a text file leaves the picture.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(viewer->currentFile(), path("z.svg"));
    QCOMPARE(viewer->picture().size(), QSize(20, 10));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(viewer->currentFile(), path("a.png"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(viewer->currentFile(), path("a.png"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(viewer->currentFile(), path("c.jpg"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(viewer->currentFile(), path("d.webp"));
    QCOMPARE(viewer->picture().size(), QSize(40, 30));
    QTest::keyClick(list, Qt::Key_End);

    // The viewer's buttons step through the list and take its cursor along, so Delete, Rename and
    // Properties act on the picture shown.
    auto* next = viewer->findChild<QToolButton*>(QStringLiteral("NextImageButton"));
    auto* previous = viewer->findChild<QToolButton*>(QStringLiteral("PreviousImageButton"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(viewer->currentFile(), path("a.png"));
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(files->selectedPaths(), QStringList{path("a.png")});
    QCOMPARE(files->currentFile(), path("a.png"));
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(viewer->currentFile(), path("e.png"));
    QCOMPARE(files->selectedPaths(), QStringList{path("e.png")});

    // The list's mask holds, and a file added later is reached after the list is read again.
    files->setMask(QStringLiteral("*.png"));
    QTRY_COMPARE(files->fileModel()->rowCount(), 2);
    Fixtures::writeFile(path("b.png"), png);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    QTRY_COMPARE(files->fileModel()->rowCount(), 3);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(viewer->currentFile(), path("a.png"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(viewer->currentFile(), path("b.png"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(viewer->currentFile(), path("e.png"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(viewer->currentFile(), path("a.png"));
    QVERIFY(window.statusLine().startsWith(path("a.png") + QStringLiteral("  (1 of 3)")));
}

QTEST_MAIN(TestViewerFileList)
#include "test_viewer_file_list.moc"
