/*
 * Drives the clipboard panel through the real system clipboard. Copies come from outside
 * processes: xclip for plain text and PNG, and the `CLIPBOARD_OWNER` helper for a text carrying
 * the password-manager hint. The `Fixture` shows the panel over a temporary directory, records
 * each dialog request and answers it with `answer`. It also hands the clipboard back at the end,
 * so that no xclip keeps running. Tests wait with `QTRY_*` because clipboard changes arrive
 * asynchronously.
 */
#include "../support/fake_workbench.h"
#include "core/mainsettings.h"
#include "core/textfile.h"
#include "tools/clipboardpanel.h"
#include "tools/thumbnailstrip.h"
#include "ui/dialogs.h"
#include "ui/savefiledialog.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Puts `input` on the clipboard through xclip, another program, which keeps serving it in the
// background until someone else takes the clipboard.
void xclip(const QByteArray& input, const QString& type = QString()) {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(),
             "xclip is missing; scripts/install-deps installs it");
    // Without `-t`, xclip offers the input as plain text; a type such as "image/png" offers it as
    // that format.
    QStringList args{QStringLiteral("-selection"), QStringLiteral("clipboard")};
    if (!type.isEmpty())
        args << QStringLiteral("-t") << type;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("xclip"), args);
    QVERIFY(p.waitForStarted());
    p.write(input);
    // Closing the input tells xclip it has everything, and only then does it take the clipboard
    // and leave the foreground process.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
}

// Encodes a single-coloured image of the given size as PNG bytes, for xclip to offer as
// "image/png".
QByteArray png(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Fixture {
    QTemporaryDir dir;
    FakeWorkbench bench{dir.path()};
    ClipboardPanel panel{bench};
    QList<Dialogs::Request> boxes;
    bool answer = true;

    Fixture() {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r);
            return Dialogs::Answer{answer, {}};
        });
        panel.resize(900, 600);
        panel.show();
        panel.chosen();
    }
    // Removes the dialog and save hooks so that later tests get the real behaviour again.
    ~Fixture() {
        Dialogs::setResponder({});
        SaveFileDialog::setHook({});
        // Ends the xclip still serving the last copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("done"));
    }
    QString logText() { return panel.log()->toPlainText(); }
    QAbstractButton* button(const char* name) {
        return panel.findChild<QAbstractButton*>(QLatin1String(name));
    }
};

} // namespace

class TestClipboardPanel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void collectsTextsAndPicturesOfOtherPrograms();
    void neverKeepsASecret();
    void savesAndClearsTheLog();
};

void TestClipboardPanel::collectsTextsAndPicturesOfOtherPrograms() {
    Fixture f;
    // Spies on the clipboard's change signal, so the test knows a copy has arrived before
    // asserting that nothing was logged.
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    // With the switch off a copy changes nothing.
    QVERIFY(!f.panel.isMonitoring());
    xclip("copied before the switch");
    // Waits for the change to arrive; without this, the empty-log check below could pass only
    // because the copy had not been seen yet.
    QTRY_VERIFY(changes.count() > 0);
    QCOMPARE(f.logText(), QString());

    auto* monitor = f.panel.findChild<QCheckBox*>(QStringLiteral("CheckBox11"));
    // Clicks near the left edge, where the check indicator sits, rather than on the label's
    // centre.
    QTest::mouseClick(monitor, Qt::LeftButton, {}, QPoint(8, monitor->height() / 2));
    QVERIFY(f.panel.isMonitoring());

    xclip("hello from another program\nsecond line");
    QTRY_VERIFY(f.logText().contains(QStringLiteral("second line")));
    // Five lines: separator, blank, the two copied lines, and a closing blank, as
    // `ClipboardLog::entryLines` builds them.
    const QStringList lines = f.logText().split(u'\n');
    QCOMPARE(lines.size(), 5);
    // The time is unpadded, from one to two digits per field, and 25 "=" follow it.
    QVERIFY2(QRegularExpression(QStringLiteral("^===== \\d{1,2}:\\d{1,2}:\\d{1,2} ={25}$"))
                 .match(lines[0])
                 .hasMatch(),
             qPrintable(lines[0]));
    QCOMPARE(lines.mid(1), (QStringList{QString(), QStringLiteral("hello from another program"),
                                        QStringLiteral("second line"), QString()}));

    // Pictures become thumbnails side by side, and "Save" counts them.
    ThumbnailStrip* strip = f.panel.thumbnails();
    xclip(png(QSize(64, 48), Qt::red), QStringLiteral("image/png"));
    QTRY_COMPARE(strip->count(), 1);
    xclip(png(QSize(30, 200), Qt::blue), QStringLiteral("image/png"));
    QTRY_COMPARE(strip->count(), 2);
    QCOMPARE(strip->thumbnail(0)->toolTip(), QStringLiteral("1\n64x48"));
    QCOMPARE(strip->thumbnail(1)->toolTip(), QStringLiteral("2\n30x200"));
    // Thumbnails sit side by side, 120 pixels of width plus a 15-pixel gap apart.
    QCOMPARE(strip->thumbnail(1)->pos(), strip->thumbnail(0)->pos() + QPoint(120 + 15, 0));
    // The "Save" button's caption shows the number of pictures collected.
    QCOMPARE(f.button("SpeedButton169")->text(), QStringLiteral("2"));
    QCOMPARE(lines.size(), f.logText().split(u'\n').size()); // a picture adds no text

    // A click on a thumbnail hands its picture on.
    QSignalSpy opened(&f.panel, &ClipboardPanel::pictureOpened);
    QTest::mouseClick(strip->thumbnail(0), Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    // The signal carries the full picture, not the thumbnail: size and colour match the first PNG.
    const QImage picture = opened.at(0).at(0).value<QImage>();
    QCOMPARE(picture.size(), QSize(64, 48));
    QCOMPARE(picture.pixelColor(10, 10), QColor(Qt::red));

    MainSettings settings;
    // `storeSettings` writes the monitor switch into `settings.clipboard`.
    f.panel.storeSettings(settings);
    QVERIFY(settings.clipboard);
}

void TestClipboardPanel::neverKeepsASecret() {
    Fixture f;
    MainSettings settings;
    settings.clipboard = true;
    // Turning monitoring on through settings also ticks the check box.
    f.panel.applySettings(settings);
    QVERIFY(f.panel.findChild<QCheckBox*>(QStringLiteral("CheckBox11"))->isChecked());

    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QProcess manager;
    // The helper takes the clipboard with the hinted text and prints "ready" once it owns it.
    manager.start(QStringLiteral(CLIPBOARD_OWNER), {QStringLiteral("hunter2-password")});
    QVERIFY(manager.waitForReadyRead(10000));
    QCOMPARE(manager.readLine().trimmed(), QByteArray("ready"));
    QTRY_VERIFY(changes.count() > 0);
    // The panel was told while the secret was there to be read, and kept nothing.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(offered->text(), QStringLiteral("hunter2-password"));
    QVERIFY(offered->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    QCOMPARE(f.logText(), QString());

    // An ordinary copy afterwards is logged, which shows monitoring was on all along.
    xclip("an ordinary text");
    QTRY_VERIFY(f.logText().contains(QStringLiteral("an ordinary text")));
    QVERIFY(!f.logText().contains(QStringLiteral("hunter2")));
}

void TestClipboardPanel::savesAndClearsTheLog() {
    Fixture f;
    f.panel.setMonitoring(true);
    // A text set by this process itself is also logged.
    QGuiApplication::clipboard()->setText(QStringLiteral("first copy"));
    QTRY_VERIFY(f.logText().contains(QStringLiteral("first copy")));

    const QString chosen = f.dir.filePath(QStringLiteral("texts"));
    // The hook returns a name without an extension, and the panel saves to that name with ".txt"
    // added.
    SaveFileDialog::setHook([&](const QString&, const QString&) { return chosen; });
    QTest::mouseClick(f.button("SpeedButton169"), Qt::LeftButton);
    const TextFile::ReadResult saved = TextFile::read(chosen + QStringLiteral(".txt"));
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    // On disk every "\n" is "\r\n" and the file ends with one more "\r\n".
    QCOMPARE(saved.text, f.logText().replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // Saving to the same name again asks before the file behind the added ".txt" is replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("second copy"));
    QTRY_VERIFY(f.logText().contains(QStringLiteral("second copy")));
    // Declines the overwrite question, so the file must keep its first contents.
    f.answer = false;
    QTest::mouseClick(f.button("SpeedButton169"), Qt::LeftButton);
    // The only dialog is that question, and no error box appears.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].kind, Dialogs::Kind::Question);
    QCOMPARE(TextFile::read(chosen + QStringLiteral(".txt")).text, saved.text);

    // "CLEAR" empties the log; the help explains the switch.
    QTest::mouseClick(f.button("SpeedButton168"), Qt::LeftButton);
    QCOMPARE(f.logText(), QString());
    // The help button's text is checked as the last dialog recorded.
    QTest::mouseClick(f.button("SpeedButton203"), Qt::LeftButton);
    QCOMPARE(f.boxes.last().text,
             QStringLiteral("Here you may store text and images from your clipboard. To do this, check "
                            "\"Monitor clipboard\" and copy some image or text."));
}

QTEST_MAIN(TestClipboardPanel)
#include "test_clipboard_panel.moc"
