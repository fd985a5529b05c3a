/*
 * Drives a DrawNotesPanel through a FakeWorkbench in a temporary folder and checks three things:
 * the pixels of its picture, the messages it raises, and the file it writes. Each test builds a
 * Pad. The Pad installs a dialog responder, shows the panel and calls chosen() as the main window
 * would. The test then sends mouse, touch and key events to the panel's drawing surface and its
 * named buttons. Pixels are read from the notes' picture rather than the screen, except where a
 * grab checks that the display follows it. The BMP helpers make valid, junk and oversized files
 * for the load tests, and POSIX calls make FIFOs, device nodes and links in the drawing's place.
 */
#include "../support/fake_workbench.h"
#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "core/textfile.h"
#include "text/drawnotespanel.h"
#include "ui/dialogs.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Colour of the plain pad: every check for an untouched or erased pixel compares against it.
const QColor kYellow(255, 255, 128);

// The panel as the main window shows it, in `folder`, with every box answered Yes and recorded.
struct Pad {
    // The responder goes in before show() and chosen(), so boxes raised while the drawing loads
    // are recorded too. It hands back `answer` with the request's own initial value, so a test
    // flips answer to decline a question.
    explicit Pad(const QString& folder) : bench(folder), panel(bench) {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r.text);
            return Dialogs::Answer{answer, r.initial};
        });
        panel.resize(900, 700);
        panel.show();
        panel.chosen();
    }
    // The responder's lambda captures this, so it is removed before the Pad goes away and cannot
    // reach a later test.
    ~Pad() { Dialogs::setResponder({}); }

    QWidget* surface() const { return panel.surface(); }
    // Reads the picture held by the notes, not the screen, so checks do not wait on repainting.
    QColor at(QPoint p) const { return panel.notes().picture().pixelColor(p); }
    // Presses at the first point, moves through each later one with the button held, and releases
    // at the last, so `points` must not be empty.
    void stroke(Qt::MouseButton button, const QList<QPoint>& points) {
        QTest::mousePress(surface(), button, {}, points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            QTest::mouseMove(surface(), points[i]);
        QTest::mouseRelease(surface(), button, {}, points.last());
    }
    // Buttons are found by their object names.
    void click(const char* name) {
        QTest::mouseClick(panel.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Selecting all first makes the typed text replace the old size, and Return commits the entry.
    void typePenSize(const QString& text) {
        QLineEdit* edit = panel.findChild<QComboBox*>("ComboBox16")->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Declared before panel, so it is built first, handed to the panel's constructor, and
    // destroyed after it.
    FakeWorkbench bench;
    DrawNotesPanel panel;
    // Text of every dialog shown, in order; tests count it and index into it.
    QStringList boxes;
    // Answer every dialog receives, Yes unless a test sets it to false.
    bool answer = true;
};

// Encodes a solid red image as BMP bytes in memory, ready to be written as the drawing file.
QByteArray redBmp(int width, int height) {
    QImage red(width, height, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "BMP");
    return bmp;
}

// A BMP of `size` run-length-encoded pixels whose data is only the end marker: a thousand bytes that a
// reader would unpack to size.width() x size.height() pixels.
QByteArray rleBomb(QSize size) {
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Pixel data follows the 14-byte file header, the 40-byte info header and a 256-entry palette
    // of 4 bytes each: 14 + 40 + 1024 = 1078.
    const quint32 dataOffset = 14 + 40 + 256 * 4;
    out.writeRawData("BM", 2);
    // The file size is the offset plus the two data bytes, 1080 in all; the reserved field is
    // zero.
    out << quint32(dataOffset + 2) << quint32(0) << dataOffset;
    // Info header: its own size, the width and height from `size`, one plane, 8 bits per pixel,
    // RLE8 compression, and 2 bytes of image data.
    out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(8)
        << quint32(1) /* BI_RLE8 */ << quint32(2) << qint32(2835) << qint32(2835) << quint32(256)
        << quint32(0);
    // Grey palette: entry i puts i in each colour byte, for example 2 gives 0x020202.
    for (int i = 0; i < 256; ++i)
        out << quint32(i * 0x010101);
    // The RLE escape 0 followed by 1 ends the bitmap, so no pixel is ever given.
    out << quint8(0) << quint8(1);
    return bmp;
}

// Where the panel reads and writes its drawing inside the test folder.
QString drawingIn(const QTemporaryDir& dir) {
    return dir.filePath("DrawNotes.bmp");
}

} // namespace

// Each slot is one test. A slot ending in _data supplies the rows for the slot of the same name
// without that suffix.
class TestDrawNotes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showingLoadsTheFileOrAPlainPad_data();
    void showingLoadsTheFileOrAPlainPad();
    void strokesOfEitherButtonDrawAlongThePointer();
    void savedDrawingComesBackAndUnsavedStrokesSurviveASwitch();
    void eraserPaintsBackgroundWiderAndReleasingRestoresThePen();
    void penSettingsRoundTripAndBadSizesAreRefused();
    void failedSaveKeepsTheDrawingAndSaysWhy_data();
    void failedSaveKeepsTheDrawingAndSaysWhy();
    void drawingFromALargerScreenIsKeptWhole();
    void anUnreadableDrawingIsNeverSavedOver_data();
    void anUnreadableDrawingIsNeverSavedOver();
};

// The three rows cover no file, a valid 50x40 red BMP, and bytes that begin with the BMP signature
// but decode to nothing.
void TestDrawNotes::showingLoadsTheFileOrAPlainPad_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<bool>("reported");
    QTest::newRow("no file") << QByteArray() << kYellow << false;
    QTest::newRow("picture") << redBmp(50, 40) << QColor(Qt::red) << false;
    QTest::newRow("junk") << QByteArray("BMnot a picture") << kYellow << true;
}

// The picture and the surface take the screen's size even when the loaded file is smaller. So (60,
// 10), past the 50-pixel-wide red picture, stays yellow. A failed load shows up twice: once in the
// workbench status, naming the file, and once as a dialog. A good load or a missing file raises
// neither. For the tool bar, bottom() is top + height - 1, so a bar ending 20 pixels above the
// 700-pixel panel's bottom gives 679.
void TestDrawNotes::showingLoadsTheFileOrAPlainPad() {
    QFETCH(QByteArray, file);
    QFETCH(QColor, corner);
    QFETCH(bool, reported);
    QTemporaryDir dir;
    if (!file.isEmpty())
        QVERIFY(TextFile::writeBytes(drawingIn(dir), file));
    Pad pad(dir.path());
    QCOMPARE(pad.panel.notes().picture().size(), pad.panel.screen()->size());
    QCOMPARE(pad.surface()->size(), pad.panel.screen()->size());
    QCOMPARE(pad.at({10, 10}), corner);
    QCOMPARE(pad.at({60, 10}), kYellow); // beside a picture smaller than the screen
    QCOMPARE(pad.bench.status.contains("DrawNotes.bmp"), reported);
    QCOMPARE(pad.boxes.isEmpty(), !reported);
    // The tool bar floats 20 pixels above the bottom edge.
    QCOMPARE(pad.panel.findChild<QWidget*>("Panel44")->geometry().bottom(), 700 - 20 - 1);
}

// Drags draw straight segments between the points. (250, 150) lies midway on the segment from
// (200, 100) to (300, 200). (150, 110), ten pixels off the first segment, is left yellow.
void TestDrawNotes::strokesOfEitherButtonDrawAlongThePointer() {
    QTemporaryDir dir;
    Pad pad(dir.path());
    pad.stroke(Qt::LeftButton, {{100, 100}, {200, 100}, {300, 200}});
    for (const QPoint p : {QPoint(100, 100), QPoint(150, 100), QPoint(200, 100), QPoint(250, 150)})
        QCOMPARE(pad.at(p), QColor(Qt::black));
    QCOMPARE(pad.at({150, 110}), kYellow);
    // What the user sees follows the picture.
    QTRY_COMPARE(pad.surface()->grab().toImage().pixelColor(150, 100), QColor(Qt::black));

    // A right-button drag draws the same; moves after the release draw nothing.
    pad.stroke(Qt::RightButton, {{100, 300}, {200, 300}});
    QCOMPARE(pad.at({150, 300}), QColor(Qt::black));
    QTest::mouseMove(pad.surface(), QPoint(150, 400));
    QCOMPARE(pad.at({125, 350}), kYellow);

    // A finger draws as the mouse does.
    QPointingDevice* finger = QTest::createTouchDevice();
    // The finger sends press, move and release for touch point 0, each as its own event, like the
    // mouse strokes.
    QTest::touchEvent(pad.surface(), finger).press(0, {100, 500}, pad.surface());
    QTest::touchEvent(pad.surface(), finger).move(0, {200, 500}, pad.surface());
    QTest::touchEvent(pad.surface(), finger).release(0, {200, 500}, pad.surface());
    QCOMPARE(pad.at({150, 500}), QColor(Qt::black));

    // The pad is cleared with no box raised.
    pad.click("SpeedButton173"); // "CLEAR", without a question
    QCOMPARE(pad.at({150, 100}), kYellow);
    QVERIFY(pad.boxes.isEmpty());
}

// Declining Save? writes nothing, and the strokes outlive another chosen(). Accepting writes the
// file and leaves the status empty. The inner block destroys the first Pad before a second one
// loads the file, which shows that the stroke at y 20 came back and y 40 stayed plain.
void TestDrawNotes::savedDrawingComesBackAndUnsavedStrokesSurviveASwitch() {
    QTemporaryDir dir;
    {
        Pad pad(dir.path());
        pad.stroke(Qt::LeftButton, {{20, 20}, {120, 20}});
        pad.answer = false;
        pad.click("SpeedButton172");
        QCOMPARE(pad.boxes, QStringList{"Save?"});
        QVERIFY(!QFile::exists(drawingIn(dir)));

        // Coming back to the panel keeps strokes that were not saved.
        pad.panel.chosen();
        QCOMPARE(pad.at({70, 20}), QColor(Qt::black));

        pad.answer = true;
        pad.click("SpeedButton172");
        QVERIFY(pad.bench.status.isEmpty());
    }
    // Only the two-byte BMP signature is checked here; the pixels are checked through a fresh Pad.
    QCOMPARE(TextFile::readBytes(drawingIn(dir)).bytes.left(2), QByteArray("BM"));
    Pad again(dir.path());
    QCOMPARE(again.at({70, 20}), QColor(Qt::black));
    QCOMPARE(again.at({70, 40}), kYellow);

    // Once saved, the pad shows the file again at each showing.
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // A 10x10 blue file written behind the panel's back replaces the whole picture at the next
    // chosen(), so (70, 20), outside the blue square, is yellow again.
    QVERIFY(blue.save(drawingIn(dir), "BMP"));
    again.panel.chosen();
    QCOMPARE(again.at({5, 5}), QColor(Qt::blue));
    QCOMPARE(again.at({70, 20}), kYellow);
}

// Pen size 100 along y 200 paints a band from about y 150 to 250. Size 5 is then set before the
// eraser is used.
void TestDrawNotes::eraserPaintsBackgroundWiderAndReleasingRestoresThePen() {
    QTemporaryDir dir;
    Pad pad(dir.path());
    pad.typePenSize("100");
    pad.stroke(Qt::LeftButton, {{100, 200}, {400, 200}}); // a black band 100 pixels high
    pad.typePenSize("5");

    // The first click turns the eraser on. The strip it clears leaves ±11 yellow, but ±14 still
    // falls on the band.
    pad.click("SpeedButton178");
    pad.stroke(Qt::LeftButton, {{150, 200}, {350, 200}});
    // Pen size 5: the eraser is 25 pixels wide.
    for (const int dy : {-11, 0, 11})
        QCOMPARE(pad.at({250, 200 + dy}), kYellow);
    for (const int dy : {-14, 14})
        QCOMPARE(pad.at({250, 200 + dy}), QColor(Qt::black));

    // The second click turns the eraser off. The stroke at y 400 is black and 5 wide, so ±2 are
    // black and ±4 stay yellow.
    pad.click("SpeedButton178");
    pad.stroke(Qt::LeftButton, {{150, 400}, {350, 400}});
    for (const int dy : {-2, 0, 2})
        QCOMPARE(pad.at({250, 400 + dy}), QColor(Qt::black));
    for (const int dy : {-4, 4})
        QCOMPARE(pad.at({250, 400 + dy}), kYellow);
}

// penColor holds 0x00BBGGRR, so 0x00123456 gives red 0x56, green 0x34 and blue 0x12. Qt's red is
// stored back as 0x0000FF.
void TestDrawNotes::penSettingsRoundTripAndBadSizesAreRefused() {
    QTemporaryDir dir;
    FakeWorkbench bench(dir.path());
    MainSettings given;
    given.penSize = "20";
    given.penColor = 0x00123456; // no name in the list: it gets an entry of its own
    {
        // A panel that was never shown or chosen must still return exactly the settings it was
        // given.
        DrawNotesPanel unbuilt(bench);
        unbuilt.applySettings(given);
        MainSettings back;
        unbuilt.storeSettings(back);
        QCOMPARE(back.penSize, given.penSize);
        QCOMPARE(back.penColor, given.penColor);
    }
    Pad pad(dir.path());
    pad.panel.applySettings(given);
    QCOMPARE(pad.panel.notes().penWidth(), 20);
    QCOMPARE(pad.panel.notes().penColor(), QColor(0x56, 0x34, 0x12));
    auto* colors = pad.panel.findChild<QComboBox*>("ColorBox2");
    QCOMPARE(colors->currentText(), QStringLiteral("$00123456"));
    QCOMPARE(colors->count(), ColorValue::boxColors().size() + 1); // handed over again: no entry twice
    QVERIFY(colors->findText("MoneyGreen") >= 0);
    // System colour names are not offered in the box.
    for (const char* system : {"BtnFace", "ActiveCaption", "WindowText", "MenuBar"})
        QCOMPARE(colors->findText(QLatin1String(system)), -1);

    // A size that is not a number raises one box quoting it and leaves the width at 20.
    pad.typePenSize("abc");
    QCOMPARE(pad.boxes.size(), 1);
    QVERIFY(pad.boxes.first().contains("'abc'"));
    QCOMPARE(pad.panel.notes().penWidth(), 20);

    // Valid changes take effect at once, and storeSettings writes them back as text and as the
    // 0x00BBGGRR value.
    pad.typePenSize("12");
    colors->setCurrentIndex(colors->findText("Red"));
    QCOMPARE(pad.panel.notes().penWidth(), 12);
    QCOMPARE(pad.panel.notes().penColor(), QColor(Qt::red));
    MainSettings stored;
    pad.panel.storeSettings(stored);
    QCOMPARE(stored.penSize, QStringLiteral("12"));
    QCOMPARE(stored.penColor, 0x0000FFu);
}

void TestDrawNotes::failedSaveKeepsTheDrawingAndSaysWhy_data() {
    QTest::addColumn<QString>("setUp");
    QTest::newRow("folder nobody can write") << "proc";
    QTest::newRow("name taken by a folder") << "folder";
    QTest::newRow("link to a file elsewhere") << "link";
}

// There are three targets that cannot be written. The first is /proc. The second is a folder
// bearing the drawing's name. The third is a link to a file in another temporary folder, whose
// bytes must survive. The strokes must outlive both the failed save and another chosen().
void TestDrawNotes::failedSaveKeepsTheDrawingAndSaysWhy() {
    QFETCH(QString, setUp);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("picture.bmp");
    QString folder = dir.path();
    if (setUp == "proc")
        folder = "/proc"; // not even root can create files there
    else if (setUp == "folder")
        QVERIFY(QDir(dir.path()).mkdir("DrawNotes.bmp"));
    else {
        QVERIFY(TextFile::writeBytes(outside, "keep me"));
        QVERIFY(QFile::link(outside, drawingIn(dir)));
    }
    Pad pad(folder);
    // A folder or a link to something else in the drawing's place is reported when the panel shows.
    const qsizetype loadBoxes = setUp == "proc" ? 0 : 1;
    // loadBoxes is where the save's own boxes start: Save? at that index, then the failure, which
    // names the full path and says the drawing was kept.
    QCOMPARE(pad.boxes.size(), loadBoxes);
    pad.stroke(Qt::LeftButton, {{20, 20}, {120, 20}});
    pad.click("SpeedButton172");
    QCOMPARE(pad.boxes.size(), loadBoxes + 2);
    QCOMPARE(pad.boxes[loadBoxes], QStringLiteral("Save?"));
    const QString& failure = pad.boxes.last();
    QVERIFY2(failure.contains(QDir(folder).filePath("DrawNotes.bmp")), qPrintable(failure));
    QVERIFY2(failure.contains("kept"), qPrintable(failure));
    QCOMPARE(pad.at({70, 20}), QColor(Qt::black));
    pad.panel.chosen();
    QCOMPARE(pad.at({70, 20}), QColor(Qt::black));
    if (setUp == "link")
        QCOMPARE(TextFile::readBytes(outside).bytes, QByteArray("keep me"));
}

// The probe Pad only reads the screen size, and it is destroyed before the file exists so that the
// second Pad loads it fresh. A picture 100 wider and 50 taller keeps its size in memory, on the
// surface and when saved, with the bottom-right pixel still red.
void TestDrawNotes::drawingFromALargerScreenIsKeptWhole() {
    QTemporaryDir dir;
    QSize screen;
    {
        Pad probe(dir.path());
        screen = probe.panel.screen()->size();
    }
    const QSize larger = screen + QSize(100, 50);
    QVERIFY(TextFile::writeBytes(drawingIn(dir), redBmp(larger.width(), larger.height())));
    Pad pad(dir.path());
    QCOMPARE(pad.panel.notes().picture().size(), larger);
    QCOMPARE(pad.surface()->size(), larger);
    pad.click("SpeedButton172");
    QImage saved(drawingIn(dir));
    QCOMPARE(saved.size(), larger);
    QCOMPARE(saved.pixelColor(larger.width() - 1, larger.height() - 1), QColor(Qt::red));
}

// Each row names what sits in the drawing's place and a phrase the single load box must contain.
// The bomb row is the rleBomb file: 1080 bytes declaring 8000 x 8000 pixels.
void TestDrawNotes::anUnreadableDrawingIsNeverSavedOver_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("corrupt") << "corrupt"
                             << "not a readable BMP";
    QTest::newRow("FIFO") << "fifo"
                          << "pipe";
    QTest::newRow("device node") << "device"
                                 << "device";
    QTest::newRow("8000 x 8000 in 1080 bytes") << "bomb"
                                               << "8000 x 8000 pixels is larger than 4 screens";
}

// The entry is made before the Pad loads: bytes for corrupt and bomb, mkfifo for the FIFO, and
// mknod for a character device, skipped where the system refuses. The panel falls back to a
// screen-sized pad and reports only once. Its save asks Save? and then refuses, and once the entry
// is removed the same button writes the drawing.
void TestDrawNotes::anUnreadableDrawingIsNeverSavedOver() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // encodeName gives the local 8-bit path bytes that the POSIX calls take.
    const QByteArray path = QFile::encodeName(drawingIn(dir));
    QByteArray before;
    if (kind == "corrupt" || kind == "bomb") {
        before = kind == "bomb" ? rleBomb({8000, 8000}) : QByteArray("BMnot a picture");
        QVERIFY(TextFile::writeBytes(drawingIn(dir), before));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        QSKIP("this machine does not let the test make a device node");
    }
    // lstat describes the entry itself, not what a link leads to. Mode and inode taken here show
    // later that the same entry is still in place.
    struct stat was {};
    QCOMPARE(::lstat(path.constData(), &was), 0);

    Pad pad(dir.path());
    QCOMPARE(pad.boxes.size(), 1);
    QVERIFY2(pad.boxes[0].contains(reason), qPrintable(pad.boxes[0]));
    QCOMPARE(pad.panel.notes().picture().size(), pad.panel.screen()->size());
    pad.panel.chosen(); // once, not at every showing
    QCOMPARE(pad.boxes.size(), 1);

    pad.stroke(Qt::LeftButton, {{20, 20}, {120, 20}});
    pad.click("SpeedButton172");
    // Three boxes: the load report, Save?, and the refusal.
    QCOMPARE(pad.boxes.size(), 3);
    QVERIFY2(pad.boxes[2].contains("not saved over"), qPrintable(pad.boxes[2]));
    struct stat now {};
    QCOMPARE(::lstat(path.constData(), &now), 0);
    QCOMPARE(now.st_mode, was.st_mode);
    QCOMPARE(now.st_ino, was.st_ino);
    // before stays empty for the FIFO and device rows, so their content is not read.
    if (!before.isEmpty())
        QCOMPARE(TextFile::readBytes(drawingIn(dir)).bytes, before);

    // Moved away, the file no longer stands in the way.
    QVERIFY(QFile::remove(drawingIn(dir)));
    pad.click("SpeedButton172");
    QCOMPARE(QImage(drawingIn(dir)).pixelColor(70, 20), QColor(Qt::black));
}

// QTEST_MAIN creates the application object that the panel's widgets need.
QTEST_MAIN(TestDrawNotes)
#include "test_draw_notes.moc"
