/*
 * Drives an ImageViewerPanel the way a user would, through bar buttons, menu choices, mouse drags
 * and wheel notches, plus direct calls, and checks the picture, the view's frame and displayed
 * rectangle, the workbench's status line and the files written. Before each test, init builds a
 * fresh folder holding a.jpg, b.txt, c.png and d.gif, an 800 × 600 panel on a fake workbench, a
 * file list over the folder and a responder that answers every dialog box. cleanup deletes the
 * panel and clears the dialog and save hooks, so no test sees another's answers.
 */
#include "../support/fake_workbench.h"
#include "images/imageviewerpanel.h"
#include "images/model/imagefilters.h"
#include "images/pictureprinter.h"
#include "images/pictureview.h"
#include "picturefixtures.h"
#include "ui/dialogs.h"
#include "ui/filecursor.h"
#include "ui/savefiledialog.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

namespace {

// Answers every box: inputs with the queued texts, and records what was shown.
struct Boxes {
    // Texts for Input boxes, taken one per box from the front; the entry "<cancel>" answers as if
    // the box was dismissed.
    QStringList inputs;
    // Every request in the order shown, for sawError and for checks of captions, prompts and
    // offered texts.
    QList<Dialogs::Request> seen;
    void install() {
        // The responder captures this, so the Boxes must stay where it is while installed; boxes_
        // lives in the test object, and init installs it again after resetting it. An Input box
        // with nothing queued falls to the else branch and is declined, and among the other kinds
        // only questions are accepted.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            seen << r;
            Dialogs::Answer a;
            if (r.kind == Dialogs::Kind::Input && !inputs.isEmpty()) {
                const QString next = inputs.takeFirst();
                a.accepted = next != QLatin1String("<cancel>");
                a.text = next;
            } else {
                a.accepted = r.kind == Dialogs::Kind::Question;
            }
            return a;
        });
    }
    // Matches a substring of any error box's text, so a test can look for a file name without the
    // rest of the message.
    bool sawError(const QString& part) const {
        for (const Dialogs::Request& r : seen)
            if (r.kind == Dialogs::Kind::Error && r.text.contains(part))
                return true;
        return false;
    }
};

// The file list as the viewer sees it: the folder's files by name; the current entry is where the test
// or the viewer puts it.
struct FakeFileList final : FileCursor {
    QString folder;
    QStringList names;
    // −1 means no current entry, as init leaves it; setCurrent lets the viewer move it, and tests
    // read row back to see where stepping went.
    int row = -1;
    int count() const override { return int(names.size()); }
    int current() const override { return row; }
    QString path(int r) const override { return folder + QLatin1Char('/') + names.at(r); }
    void setCurrent(int r) override { row = r; }
};

} // namespace

class TestImageViewerPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsPictureWithStatusLine();
    void badFilesKeepThePreviousPicture();
    void stepsThroughTheFolder();
    void quarterTurnButtonsAndColorCorrection();
    void rotateButtonsRefitTheFrame();
    void zoomModesFromTheMenu();
    void zoomBarInFitToWindow();
    void savesEditedPicture();
    void failedSaveNamesTheFile();
    void slideShowStartsAndStops();
    void cutNeedsMoreThan20PixelsEachWay();
    void hugePictureOpensWithoutBlocking();
    void largeJpegBestRatioThenActualSize();
    void drawsAndWritesOnThePicture();
    void editsAndSavesAtThePicturesOwnSize();
    void wheelZoomStopsWherePaintingEnds();
    void wheelZoomOutKeepsThePictureAndComesBack();
    void printsTheFileToAPdfPage();
    void picturesFillThePageWithTheirRatio_data();
    void picturesFillThePageWithTheirRatio();

private:
    // One folder for the whole test object; init empties and refills it, so files one test writes
    // do not reach the next.
    QTemporaryDir dir_;
    FakeWorkbench workbench_;
    ImageViewerPanel* panel_ = nullptr;
    Boxes boxes_;
    FakeFileList files_;
    QString file(const QString& name) const { return dir_.filePath(name); }
    // A right click on the picture opens the viewer menu; a click on the item chooses it.
    void chooseFromMenu(const char* item);
    // A click on a button of the bottom bar, which must be on the panel where a user sees it.
    void clickBarButton(const char* name);
};

// The right click goes to the window handle at the view's point in window coordinates, so it takes
// the same route as a real click. The item is found by object name and must exist and be enabled
// before its row is clicked, and both waits give the menu time to open and close.
void TestImageViewerPanel::chooseFromMenu(const char* item) {
    PictureView* view = panel_->view();
    const QPoint at = view->mapTo(panel_->window(), QPoint(view->width() / 2, view->height() / 3));
    QTest::mouseClick(panel_->window()->windowHandle(), Qt::RightButton, {}, at);
    auto* menu = panel_->findChild<QMenu*>(QStringLiteral("ViewerMenu"));
    QTRY_VERIFY(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(QLatin1String(item));
    QVERIFY2(action && action->isEnabled(), item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

void TestImageViewerPanel::clickBarButton(const char* name) {
    auto* button = panel_->findChild<QToolButton*>(QLatin1String(name));
    // A button that is hidden, or lies partly outside the panel, fails the test even though a
    // programmatic click would still work.
    QVERIFY2(button && button->isVisible(), name);
    const QRect onPanel(button->mapTo(panel_, QPoint(0, 0)), button->size());
    QVERIFY2(panel_->rect().contains(onPanel), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The names sort as a.jpg, b.txt, c.png, d.gif, rows 0 to 3, which the stepping and status tests
// rely on; the list is read once, so files written later in a test are not in it.
void TestImageViewerPanel::init() {
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    Fixtures::writeFile(file(QStringLiteral("a.jpg")),
                        Fixtures::encode(Fixtures::gradient(120, 80), "jpeg", 90));
    Fixtures::writeFile(file(QStringLiteral("b.txt")), "text");
    Fixtures::writeFile(file(QStringLiteral("c.png")), Fixtures::encode(Fixtures::gradient(60, 40), "png"));
    Fixtures::writeFile(file(QStringLiteral("d.gif")), Fixtures::tinyGif(2));
    boxes_ = Boxes();
    boxes_.install();
    files_.folder = dir_.path();
    files_.names = QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
    files_.row = -1;
    panel_ = new ImageViewerPanel(workbench_);
    panel_->setFileCursor(&files_);
    panel_->resize(800, 600);
    panel_->show();
}

// Dialogs and SaveFileDialog keep their hooks globally; clearing them stops lambdas that capture a
// finished test's locals from being called.
void TestImageViewerPanel::cleanup() {
    delete panel_;
    Dialogs::setResponder({});
    SaveFileDialog::setHook({});
}

// Row 2 of four entries makes the status read "3 of 4"; a 60 × 40 picture in the 800 × 600 panel
// is centred at ((800 − 60) / 2, (600 − 40) / 2) = (370, 280).
void TestImageViewerPanel::showsPictureWithStatusLine() {
    // Showing a picture while another panel is up switches to the viewer.
    panel_->hide();
    files_.row = 2;
    panel_->showPicture(file(QStringLiteral("c.png")));
    QCOMPARE(workbench_.current, PanelId::ImageViewer);
    panel_->show();
    QCOMPARE(panel_->picture().size(), QSize(60, 40));
    QVERIFY(
        workbench_.status.startsWith(file(QStringLiteral("c.png")) + QStringLiteral("  (3 of 4)  [60x40]")));
    QVERIFY(workbench_.status.endsWith(QLatin1Char(']')));
    // "The best ratio" is ticked at start: a small picture sits centred at its own size.
    QCOMPARE(panel_->zoomMode(), ImageViewerPanel::ZoomMode::BestRatio);
    QCOMPARE(panel_->view()->frame(), QRect(370, 280, 60, 40));
    panel_->chosen();
    QVERIFY(workbench_.status.contains(QStringLiteral(" [40x60]  [Last change: ")));
}

// A header claiming 30000 × 30000 pixels, an empty JPEG and a text file each leave a status that
// starts with "Cannot show" and the file's name, and neither the picture nor the current file
// changes.
void TestImageViewerPanel::badFilesKeepThePreviousPicture() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    const QImage before = panel_->picture();
    Fixtures::writeFile(file(QStringLiteral("huge.png")), Fixtures::hugePngHeader());
    Fixtures::writeFile(file(QStringLiteral("empty.jpg")), QByteArray());
    for (const QString& bad :
         {QStringLiteral("huge.png"), QStringLiteral("empty.jpg"), QStringLiteral("b.txt")}) {
        panel_->showPicture(file(bad));
        QVERIFY2(workbench_.status.startsWith(QStringLiteral("Cannot show ") + bad),
                 qPrintable(workbench_.status));
        QCOMPARE(panel_->picture(), before);
        QCOMPARE(panel_->currentFile(), file(QStringLiteral("c.png")));
    }
}

// Stepping follows the file list and moves its current row: from d.gif at row 3, next wraps to
// a.jpg at row 0, next skips b.txt to c.png at row 2, and previous goes back and wraps round to
// d.gif.
void TestImageViewerPanel::stepsThroughTheFolder() {
    files_.row = 3;
    panel_->showPicture(file(QStringLiteral("d.gif")));
    QCOMPARE(panel_->picture().size(), QSize(1, 1)); // an animation, shown
    panel_->nextImage();
    QCOMPARE(panel_->currentFile(), file(QStringLiteral("a.jpg")));
    QCOMPARE(files_.row, 0);
    panel_->nextImage();
    QCOMPARE(panel_->currentFile(), file(QStringLiteral("c.png"))); // b.txt skipped
    QCOMPARE(files_.row, 2);
    panel_->previousImage();
    QCOMPARE(panel_->currentFile(), file(QStringLiteral("a.jpg")));
    panel_->previousImage();
    QCOMPARE(panel_->currentFile(), file(QStringLiteral("d.gif")));
}

// After a quarter turn, the 40 × 60 picture is the reference for colour correction. Moving the red
// bar to 255 labels it "R: +255" and saturates red; moving it back to 0 must restore the reference
// pixels, compared in one format because the stored format may differ.
void TestImageViewerPanel::quarterTurnButtonsAndColorCorrection() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    clickBarButton("RotateRightButton");
    QCOMPARE(panel_->picture().size(), QSize(40, 60));
    const QImage reference = panel_->picture();
    panel_->findChild<QAction*>(QStringLiteral("ColorCorrection1"))->trigger();
    auto* red = panel_->findChild<QSlider*>(QStringLiteral("RedBar"));
    red->setValue(255);
    QCOMPARE(panel_->findChild<QLabel*>(QStringLiteral("RedLabel"))->text(), QStringLiteral("R: +255"));
    QCOMPARE(qRed(panel_->picture().pixel(3, 3)), 255);
    red->setValue(0);
    QCOMPARE(panel_->picture().convertToFormat(QImage::Format_RGB32),
             reference.convertToFormat(QImage::Format_RGB32));
    panel_->grayscale(); // switches colour correction off
    QVERIFY(!panel_->findChild<QAction*>(QStringLiteral("ColorCorrection1"))->isChecked());
}

// A quarter turn right of the 60 × 40 picture makes it 40 × 60 and recentres the frame at ((800 −
// 40) / 2, (600 − 60) / 2) = (380, 270). The corner checks fix the direction: the new top-left is
// the old bottom-left (0, 39), and the new bottom-right is the old top-right (59, 0).
void TestImageViewerPanel::rotateButtonsRefitTheFrame() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    const QImage original = panel_->picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(panel_->view()->frame(), QRect(370, 280, 60, 40));
    // A quarter turn to the right: the frame turns with the picture and stays centred.
    clickBarButton("RotateRightButton");
    QCOMPARE(panel_->picture().size(), QSize(40, 60));
    QCOMPARE(panel_->picture().pixel(0, 0), original.pixel(0, 39));
    QCOMPARE(panel_->picture().pixel(39, 59), original.pixel(59, 0));
    QCOMPARE(panel_->view()->frame(), QRect(380, 270, 40, 60));
    QCOMPARE(panel_->view()->displayedRect(), QRect(380, 270, 40, 60));
    // And back: the same pixels where they were.
    clickBarButton("RotateLeftButton");
    QCOMPARE(panel_->picture().convertToFormat(QImage::Format_RGB32), original);
    QCOMPARE(panel_->view()->frame(), QRect(370, 280, 60, 40));

    // A large picture in "Actual size" turns at its own size, and the frame takes the new shape.
    Fixtures::writeFile(file(QStringLiteral("large.jpg")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "jpeg", 90));
    panel_->showPicture(file(QStringLiteral("large.jpg")));
    chooseFromMenu("ActualSize1");
    // In Actual size, a large picture's frame starts at (1, 1) at full size.
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 2400, 1800));
    clickBarButton("RotateRightButton");
    QCOMPARE(panel_->picture().size(), QSize(1800, 2400));
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 1800, 2400));
    // In "The best ratio" it fits the panel, upright, and is still whole.
    chooseFromMenu("TheBestRatio1");
    clickBarButton("RotateLeftButton");
    // Two left turns make a half turn, so the upright 1800 × 2400 shape remains. The shown
    // rectangle must then lie inside the panel, be nearly panel height and keep the 3 : 4 ratio,
    // which width × 4 ≈ height × 3 checks to within 8, centred across to within 2 pixels.
    clickBarButton("RotateLeftButton");
    QCOMPARE(panel_->picture().size(), QSize(1800, 2400));
    const QRect shown = panel_->view()->displayedRect();
    QVERIFY2(panel_->rect().contains(shown) && shown.height() >= 590, qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                     .arg(shown.x())
                                                                                     .arg(shown.y())
                                                                                     .arg(shown.width())
                                                                                     .arg(shown.height())));
    QVERIFY(qAbs(shown.width() * 4 - shown.height() * 3) <= 8);
    QVERIFY(qAbs(shown.center().x() - 400) <= 2);
}

// A 2400 × 1800 picture in The best ratio is shown from a 799 × 599 copy framed at (1, 1), while
// the document keeps the full size. Actual size frames it at 2400 × 1800, and Fit to window at 796
// × 596 with the zoom label at 100%.
void TestImageViewerPanel::zoomModesFromTheMenu() {
    Fixtures::writeFile(file(QStringLiteral("large.jpg")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "jpeg", 90));
    panel_->showPicture(file(QStringLiteral("large.jpg")));
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 799, 599));
    QCOMPARE(panel_->picture().size(), QSize(799, 599));
    auto* actual = panel_->findChild<QAction*>(QStringLiteral("ActualSize1"));
    auto* fit = panel_->findChild<QAction*>(QStringLiteral("FitToWindow1"));
    auto* best = panel_->findChild<QAction*>(QStringLiteral("TheBestRatio1"));
    QVERIFY(best->isChecked());

    chooseFromMenu("ActualSize1");
    QVERIFY(actual->isChecked() && !best->isChecked());
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 2400, 1800));
    // The picture at its own size arrives from the file; the screen copy stands in until then.
    QTRY_COMPARE(panel_->picture().size(), QSize(2400, 1800));

    chooseFromMenu("FitToWindow1");
    QVERIFY(fit->isChecked());
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 796, 596));
    QCOMPARE(panel_->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(), QStringLiteral("100%"));

    // The "100" label is "Actual size" from the frame's corner.
    auto* hundred = panel_->findChild<QLabel*>(QStringLiteral("ActualSizeLabel"));
    // A click on ActualSizeLabel in the frame's corner switches to Actual size, just like the menu
    // item.
    QTest::mouseClick(hundred, Qt::LeftButton, {}, hundred->rect().center());
    QVERIFY(actual->isChecked());
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 2400, 1800));

    chooseFromMenu("TheBestRatio1");
    QVERIFY(best->isChecked());
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 799, 599));
    QCOMPARE(panel_->picture().size(), QSize(799, 599));
    QCOMPARE(panel_->document().size(), QSize(2400, 1800));
}

// The fitted frame (1, 1, 796, 596) is centred on (399, 299); a zoom bar value of 400 shows 200%
// and doubles the frame about that centre: 399 − 1592 / 2 = −397 and 299 − 1192 / 2 = −297.
void TestImageViewerPanel::zoomBarInFitToWindow() {
    panel_->showPicture(file(QStringLiteral("a.jpg")));
    panel_->fitToWindow();
    const QRect fitted = panel_->view()->frame();
    QCOMPARE(fitted, QRect(1, 1, 796, 596));
    panel_->findChild<QSlider*>(QStringLiteral("ZoomBar"))->setValue(400);
    QCOMPARE(panel_->view()->frame(), QRect(-397, -297, 1592, 1192));
    QCOMPARE(panel_->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(), QStringLiteral("200%"));
    // The wheel keeps the point under the pointer: toward the user enlarges by a tenth.
    panel_->wheelZoom(QPoint(-397 + 10, -297 + 10), -120);
    QCOMPARE(panel_->view()->frame().size(), QSize(1751, 1311));
}

void TestImageViewerPanel::savesEditedPicture() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    chooseFromMenu("Grayscale1");
    const QImage edited = panel_->picture();
    QVERIFY(edited.allGray());
    QStringList asked;
    SaveFileDialog::setHook([&](const QString& caption, const QString&) {
        asked << caption;
        return file(QStringLiteral("saved"));
    });
    chooseFromMenu("SaveAsPNG1");
    chooseFromMenu("SaveAsBMP1");
    boxes_.inputs = {QStringLiteral("<cancel>")}; // cancelled quality: saved at 100
    chooseFromMenu("SaveAsJPG1");
    QCOMPARE(asked, QStringList({QStringLiteral("Save as PNG"), QStringLiteral("Save as BMP"),
                                 QStringLiteral("Save as JPG")}));
    QCOMPARE(QImage(file(QStringLiteral("saved.png"))).convertToFormat(QImage::Format_RGB32), edited);
    QCOMPARE(QImage(file(QStringLiteral("saved.bmp"))).convertToFormat(QImage::Format_RGB32), edited);
    const QImage jpg(file(QStringLiteral("saved.jpg")));
    QCOMPARE(jpg.size(), edited.size());
    QVERIFY(jpg.allGray());
    // A quality that is no number writes nothing.
    boxes_.inputs = {QStringLiteral("best")};
    SaveFileDialog::setHook([&](const QString&, const QString&) { return file(QStringLiteral("never")); });
    chooseFromMenu("SaveAsJPG1");
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("never.jpg"))));
}

void TestImageViewerPanel::failedSaveNamesTheFile() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    SaveFileDialog::setHook([&](const QString&, const QString&) { return file(QStringLiteral("gone/x")); });
    panel_->saveAs(0);
    QVERIFY(boxes_.sawError(QStringLiteral("Could not save ") +
                            QDir::toNativeSeparators(file(QStringLiteral("gone/x.png")))));
}

// The first Input box offers 3000. "abc" is refused with an error that quotes it, and the timer
// stays off; "30" starts Timer3 at 30 ms, which steps the show on to c.png within the wait. Asking
// for the same mode again stops the show and sets the mode back to None.
void TestImageViewerPanel::slideShowStartsAndStops() {
    panel_->showPicture(file(QStringLiteral("a.jpg")));
    auto* timer = panel_->findChild<QTimer*>(QStringLiteral("Timer3"));
    QVERIFY(timer);
    boxes_.inputs = {QStringLiteral("abc")};
    panel_->slideShow(ImageViewerPanel::SlideMode::Next);
    QVERIFY(!timer->isActive());
    QVERIFY(boxes_.sawError(QStringLiteral("\"abc\"")));
    QCOMPARE(boxes_.seen.first().initial, QStringLiteral("3000"));
    boxes_.inputs = {QStringLiteral("30")};
    panel_->slideShow(ImageViewerPanel::SlideMode::Next);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(panel_->currentFile(), file(QStringLiteral("c.png")), 2000);
    panel_->slideShow(ImageViewerPanel::SlideMode::Next);
    QVERIFY(!timer->isActive());
    QCOMPARE(panel_->slideMode(), ImageViewerPanel::SlideMode::None);
}

// A 200 × 100 picture in Actual size maps view offsets from the frame's corner one to one onto
// picture pixels, so the drag points are picture coordinates.
void TestImageViewerPanel::cutNeedsMoreThan20PixelsEachWay() {
    Fixtures::writeFile(file(QStringLiteral("e.png")), Fixtures::encode(Fixtures::gradient(200, 100), "png"));
    panel_->showPicture(file(QStringLiteral("e.png")));
    panel_->actualSize();
    PictureView* view = panel_->view();
    const QPoint origin = view->frame().topLeft();
    panel_->findChild<QToolButton*>(QStringLiteral("CutButton"))->click();
    QCOMPARE(view->tool(), PictureView::Tool::Cut);
    // Press, one move with the right button held, then release; QTest has no drag call, so the
    // move event is built and sent by hand.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::RightButton, {}, origin + from);
        QMouseEvent move(QEvent::MouseMove, QPointF(origin + to), view->mapToGlobal(QPointF(origin + to)),
                         Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::RightButton, {}, origin + to);
    };
    drag(QPoint(10, 10), QPoint(25, 90)); // 15 x 80: nothing
    QCOMPARE(panel_->picture().size(), QSize(200, 100));
    drag(QPoint(50, 60), QPoint(20, 90)); // dragged to the left: nothing
    QCOMPARE(panel_->picture().size(), QSize(200, 100));
    const QRgb corner = panel_->picture().pixel(40, 20);
    // A drag from (40, 20) to (140, 70) cuts a 100 × 50 piece whose top-left pixel is the old (40,
    // 20); afterwards the rows expect the frame at (3, 3).
    drag(QPoint(40, 20), QPoint(140, 70));
    QCOMPARE(panel_->picture().size(), QSize(100, 50));
    QCOMPARE(panel_->picture().pixel(0, 0), corner);
    QCOMPARE(view->frame().topLeft(), QPoint(3, 3));
}

// A 6500 × 6500 PNG is written and its QImage dropped before loading, so two copies are never held
// at once. showPicture returns at once with the old file still current and an "Opening" status
// that names the size; the test then waits up to 30 seconds for the new file to become current.
void TestImageViewerPanel::hugePictureOpensWithoutBlocking() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    QImage big(6500, 6500, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    Fixtures::writeFile(file(QStringLiteral("big.png")), Fixtures::encode(big, "png"));
    big = QImage();
    panel_->showPicture(file(QStringLiteral("big.png")));
    // At once: the old picture is still shown and the status line says what is happening.
    QCOMPARE(panel_->currentFile(), file(QStringLiteral("c.png")));
    QVERIFY(workbench_.status.startsWith(QStringLiteral("Opening big.png (6500 x 6500)")));
    QTRY_COMPARE_WITH_TIMEOUT(panel_->currentFile(), file(QStringLiteral("big.png")), 30000);
    QVERIFY(workbench_.status.contains(QStringLiteral("[6500x6500]")));
}

// The first showing scales the 2400 × 1800 file down once, to 799 × 599, while the status names
// the file's own size; Actual size then brings back the full picture. After the negative, a wheel
// notch switches to Fit to window and must keep the edited pixels rather than rereading the file.
void TestImageViewerPanel::largeJpegBestRatioThenActualSize() {
    Fixtures::writeFile(file(QStringLiteral("large.jpg")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "jpeg", 90));
    panel_->showPicture(file(QStringLiteral("large.jpg")));
    // Scaled down once, to the size worked out from the picture in the file.
    QCOMPARE(panel_->picture().size(), QSize(799, 599));
    QVERIFY(workbench_.status.contains(QStringLiteral("[2400x1800]")));
    // "Actual size" brings the full picture back from the file.
    panel_->actualSize();
    QCOMPARE(panel_->view()->frame(), QRect(1, 1, 2400, 1800));
    QCOMPARE(panel_->document().fullPicture().size(), QSize(2400, 1800));
    // After an edit, zooming keeps the edit instead of reloading the file.
    panel_->negative();
    const QImage edited = panel_->picture();
    panel_->wheelZoom(QPoint(100, 100), -120);
    QCOMPARE(panel_->zoomMode(), ImageViewerPanel::ZoomMode::FitToWindow);
    QCOMPARE(panel_->picture(), edited);
}

// A white 200 × 100 picture is shown at its own size, so view offsets from the frame's corner are
// picture pixels. The stroke along row 50 from x 20 to x 180 must blacken (100, 50) and leave
// (100, 10) white.
void TestImageViewerPanel::drawsAndWritesOnThePicture() {
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    Fixtures::writeFile(file(QStringLiteral("white.png")), Fixtures::encode(white, "png"));
    panel_->showPicture(file(QStringLiteral("white.png")));
    PictureView* view = panel_->view();
    const QPoint origin = view->frame().topLeft();
    panel_->findChild<QToolButton*>(QStringLiteral("DrawButton"))->click();
    QTest::mousePress(view, Qt::LeftButton, {}, origin + QPoint(20, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(origin + QPoint(180, 50)),
                     view->mapToGlobal(QPointF(origin + QPoint(180, 50))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, origin + QPoint(180, 50));
    QCOMPARE(panel_->picture().pixel(100, 50), qRgb(0, 0, 0)); // the default pen is black
    QCOMPARE(panel_->picture().pixel(100, 10), qRgb(255, 255, 255));

    // Choosing the text tool unchecks the draw tool. A click opens an Input box captioned "Text"
    // with the prompt "Text is:", and the entered text changes the picture; the next box offers
    // the last text again and is cancelled.
    panel_->findChild<QToolButton*>(QStringLiteral("TextButton"))->click();
    QVERIFY(!panel_->findChild<QToolButton*>(QStringLiteral("DrawButton"))->isChecked());
    boxes_.inputs = {QStringLiteral("Hello")};
    const QImage before = panel_->picture();
    QTest::mouseClick(view, Qt::LeftButton, {}, origin + QPoint(10, 5));
    QCOMPARE(boxes_.seen.last().caption, QStringLiteral("Text"));
    QCOMPARE(boxes_.seen.last().text, QStringLiteral("Text is:"));
    QVERIFY(panel_->picture() != before);
    boxes_.inputs = {QStringLiteral("<cancel>")};
    QTest::mouseClick(view, Qt::LeftButton, {}, origin + QPoint(10, 60));
    QCOMPARE(boxes_.seen.last().initial, QStringLiteral("Hello")); // the last text is offered again
}

void TestImageViewerPanel::editsAndSavesAtThePicturesOwnSize() {
    // "The best ratio" shows a large picture from a copy the size of the screen; edits and saves must
    // work on the picture itself.
    Fixtures::writeFile(file(QStringLiteral("large.jpg")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "jpeg", 90));
    panel_->showPicture(file(QStringLiteral("large.jpg")));
    QVERIFY(panel_->picture().width() < 2400);
    // Grayscale must turn the picture into the full 2400 × 1800 one before editing it.
    panel_->findChild<QAction*>(QStringLiteral("Grayscale1"))->trigger();
    QCOMPARE(panel_->picture().size(), QSize(2400, 1800));
    QVERIFY(panel_->picture().allGray());

    // A stroke across the middle of the screen lands across the middle of the full picture.
    PictureView* view = panel_->view();
    const QRect shown = view->displayedRect();
    panel_->findChild<QToolButton*>(QStringLiteral("DrawButton"))->click();
    // A stroke from a quarter to three quarters of the shown width, along its middle row, must
    // cross the full picture's centre at row 900 but leave row 300 alone.
    const QPoint from(shown.left() + shown.width() / 4, shown.center().y());
    const QPoint to(shown.left() + shown.width() * 3 / 4, shown.center().y());
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QCOMPARE(panel_->picture().pixel(1200, 900), qRgb(0, 0, 0));
    QVERIFY(panel_->picture().pixel(1200, 300) != qRgb(0, 0, 0));

    // The saved PNG must have the full size and carry the stroke.
    SaveFileDialog::setHook([&](const QString&, const QString&) { return file(QStringLiteral("saved")); });
    panel_->findChild<QAction*>(QStringLiteral("SaveAsPNG1"))->trigger();
    const QImage saved(file(QStringLiteral("saved.png")));
    QCOMPARE(saved.size(), QSize(2400, 1800));
    QCOMPARE(saved.pixel(1200, 900), qRgb(0, 0, 0));

    // A cut dragged on the screen takes the same part of the full picture.
    panel_->findChild<QToolButton*>(QStringLiteral("CutButton"))->click();
    const QPoint corner = view->displayedRect().topLeft();
    QTest::mousePress(view, Qt::RightButton, {}, corner + QPoint(100, 50));
    QMouseEvent band(QEvent::MouseMove, QPointF(corner + QPoint(300, 150)),
                     view->mapToGlobal(QPointF(corner + QPoint(300, 150))), Qt::NoButton, Qt::RightButton,
                     {});
    QApplication::sendEvent(view, &band);
    QTest::mouseRelease(view, Qt::RightButton, {}, corner + QPoint(300, 150));
    // Screen pixels scale to picture pixels by 2400 over the shown width, so a 200 × 100 band must
    // cut about 200 × scale by 100 × scale pixels, allowing one scale step plus a pixel for
    // rounding.
    const double scale = 2400.0 / shown.width();
    QVERIFY2(qAbs(panel_->picture().width() - 200 * scale) <= scale + 1,
             qPrintable(QString::number(panel_->picture().width())));
    QVERIFY(qAbs(panel_->picture().height() - 100 * scale) <= scale + 1);
}

// Each of 400 notches toward the user must leave the pixel grabbed from the view under the pointer
// equal to the picture pixel that toPicture maps it to, so painting and point mapping agree even
// deep into the zoom.
void TestImageViewerPanel::wheelZoomStopsWherePaintingEnds() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    PictureView* view = panel_->view();
    const QPoint at = view->displayedRect().topLeft() + QPoint(37, 13);
    // The colour under the pointer is the picture's pixel there: the picture was painted where it is.
    const auto shownRight = [&] {
        // Adding half a pixel maps the centre of the screen pixel, so truncating with int gives
        // the picture pixel it covers.
        const QPointF p = view->toPicture(QPointF(at) + QPointF(0.5, 0.5));
        return view->grab().toImage().pixel(at) == panel_->picture().pixel(int(p.x()), int(p.y()));
    };
    const auto notch = [&](int delta) {
        QWheelEvent wheel(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    };
    for (int i = 0; i < 400; ++i) {
        notch(-120);
        QVERIFY2(shownRight(), qPrintable(QString::number(view->frame().width())));
    }
    const QRect zoomed = view->frame();
    // After the notches, the frame must be wider than 5000 pixels and still contain the pointer.
    QVERIFY2(zoomed.width() > 5000 && zoomed.contains(at), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(zoomed.x())
                                                                          .arg(zoomed.y())
                                                                          .arg(zoomed.width())
                                                                          .arg(zoomed.height())));
    // The wheel still works both ways.
    notch(120);
    QVERIFY(view->frame().width() < zoomed.width());
    QVERIFY(view->frame().contains(at));
    QVERIFY(shownRight());
}

// A 6000 × 4000 flat green JPEG is zoomed far out and back in. At the far end the shown picture
// stays between 16 and 39 pixels wide, under the pointer and still green; every notch back
// enlarges it, and 70 notches in all bring it past the 800-pixel panel.
void TestImageViewerPanel::wheelZoomOutKeepsThePictureAndComesBack() {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    photo.fill(qRgb(20, 160, 40));
    Fixtures::writeFile(file(QStringLiteral("photo.jpg")), Fixtures::encode(photo, "jpeg", 80));
    photo = QImage();
    panel_->showPicture(file(QStringLiteral("photo.jpg")));
    PictureView* view = panel_->view();
    const QPoint at(400, 300);
    const auto notches = [&](int count, int delta) {
        for (int i = 0; i < count; ++i) {
            QWheelEvent wheel(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
    };
    const auto describe = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Away from the user as far as the wheel goes: the picture stays a few pixels large, on screen,
    // under the pointer.
    notches(300, 120);
    const QRect smallest = view->displayedRect();
    QVERIFY2(smallest.width() >= 16 && smallest.height() >= 16, qPrintable(describe(smallest)));
    QVERIFY2(smallest.width() < 40, qPrintable(describe(smallest)));
    QVERIFY(view->frame().contains(at));
    // JPEG shifts the colours slightly, so the green channel is only checked to be above 120
    // rather than equal to 160.
    QCOMPARE(view->grab().toImage().pixelColor(smallest.center()).green() > 120, true);
    // Every notch back enlarges it again, and it comes back past the panel's size.
    for (int i = 0; i < 30; ++i) {
        const int before = view->displayedRect().width();
        notches(1, -120);
        QVERIFY2(view->displayedRect().width() > before, qPrintable(describe(view->displayedRect())));
    }
    notches(40, -120);
    QVERIFY2(view->displayedRect().width() > 800, qPrintable(describe(view->displayedRect())));
    // The other end: as close as the wheel goes, then back away again.
    notches(300, -120);
    const QRect largest = view->displayedRect();
    notches(1, 120);
    QVERIFY(view->displayedRect().width() < largest.width());
    notches(300, 120);
    // Zooming all the way out again returns to exactly the smallest size, so the limit does not
    // drift.
    QCOMPARE(view->displayedRect().size(), smallest.size());
}

// The grey edit comes before printing to show that printing reads the file: the PDF's single page
// holds an image that decodes to 60 × 40 and is not all grey. No box may appear when printing
// works; after c.png is overwritten with text, printing reports "Could not print".
void TestImageViewerPanel::printsTheFileToAPdfPage() {
    panel_->showPicture(file(QStringLiteral("c.png")));
    panel_->grayscale();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file(QStringLiteral("out.pdf")));
    panel_->printOn(printer);
    QVERIFY(boxes_.seen.isEmpty());
    QFile pdf(file(QStringLiteral("out.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QCOMPARE(bytes.count("/Type /Page\n"), 1);
    // The page holds the file's picture in its colours, not the grey edit (Qt embeds it as a JPEG).
    const qsizetype image = bytes.indexOf("/Subtype /Image");
    QVERIFY(image > 0);
    // Seven bytes skip the "stream" keyword and its line break to reach the embedded data.
    const qsizetype start = bytes.indexOf("stream\n", image) + 7;
    const QImage printed = QImage::fromData(bytes.mid(start, bytes.indexOf("endstream", start) - start));
    QCOMPARE(printed.size(), QSize(60, 40));
    QVERIFY(!printed.allGray());

    // A file that can no longer be read is reported.
    Fixtures::writeFile(file(QStringLiteral("c.png")), "no picture");
    panel_->printOn(printer);
    QVERIFY(boxes_.sawError(QStringLiteral("Could not print")));
}

// On a 200 × 400 page, a 30 × 10 picture grows to the page width: 200 × 10 / 30 ≈ 66.7, taken as
// 67 rows centred at (400 − 67) / 2 ≈ 167. A 1000 × 4000 picture shrinks to the page height, 100 ×
// 400, centred at x 50.
void TestImageViewerPanel::picturesFillThePageWithTheirRatio_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    // On a 200 x 400 page.
    QTest::newRow("wide, enlarged") << QSize(30, 10) << QRect(0, 167, 200, 67);
    QTest::newRow("tall, reduced") << QSize(1000, 4000) << QRect(50, 0, 100, 400);
}

void TestImageViewerPanel::picturesFillThePageWithTheirRatio() {
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    QImage red(picture, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage page(200, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    // An empty string from paint means no error.
    QCOMPARE(PicturePrinter::paint(red, page), QString());
    const auto isRed = [&](QPoint p) { return page.pixelColor(p) == QColor(Qt::red); };
    // Corners are checked one pixel inside the expected rectangle and edge midpoints two pixels
    // outside it, so rounding at the edges does not matter; points off the page count as not red.
    const QRect inner = expected.adjusted(1, 1, -1, -1);
    for (const QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        QVERIFY2(isRed(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    const QRect outer = expected.adjusted(-2, -2, 2, 2);
    for (const QPoint p : {QPoint(outer.center().x(), outer.top()), QPoint(outer.left(), outer.center().y())})
        QVERIFY(!page.rect().contains(p) || !isRed(p));
}

QTEST_MAIN(TestImageViewerPanel)
#include "test_image_viewer_panel.moc"
