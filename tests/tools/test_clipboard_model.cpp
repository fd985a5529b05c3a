/*
 * Tests the clipboard log's static helpers without any real clipboard. `read` turns `QMimeData`
 * into optional text and picture, dropping everything when the password-manager hint says
 * "secret". The other helpers build the dated entry lines, the thumbnail placement and tooltip,
 * and the save name. `save` writes the joined lines to disk and reports a failure through an error
 * string.
 */
#include "core/textfile.h"
#include "tools/model/clipboardlog.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

class TestClipboardModel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatIsNotSecret_data();
    void readsWhatIsNotSecret();
    void entryAndThumbnailPlaces();
    void savesTheLog();
};

void TestClipboardModel::readsWhatIsNotSecret_data() {
    // A null `QString` means "leave the format off", which differs from an empty text placed on
    // the data.
    QTest::addColumn<QString>("text");    // null: no text on the clipboard
    QTest::addColumn<QByteArray>("hint"); // null: no password-manager hint
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("keepsText");
    QTest::addColumn<bool>("keepsPicture");
    QTest::newRow("text") << QStringLiteral("copied") << QByteArray() << false << true << false;
    QTest::newRow("secret text") << QStringLiteral("hunter2") << QByteArray("secret") << false << false
                                 << false;
    // A trailing line end on the hint still counts as secret, so the hint is compared after
    // trimming or by prefix.
    QTest::newRow("secret with line end")
        << QStringLiteral("hunter2") << QByteArray("secret\n") << false << false << false;
    // A secret hint suppresses the picture as well as the text.
    QTest::newRow("secret text and picture")
        << QStringLiteral("hunter2") << QByteArray("secret") << true << false << false;
    // A hint with any other value is ignored, and the text is kept.
    QTest::newRow("hint that is not secret")
        << QStringLiteral("copied") << QByteArray("public") << false << true << false;
    QTest::newRow("picture") << QString() << QByteArray() << true << false << true;
    QTest::newRow("text and picture") << QStringLiteral("caption") << QByteArray() << true << true << true;
    QTest::newRow("nothing") << QString() << QByteArray() << false << false << false;
}

void TestClipboardModel::readsWhatIsNotSecret() {
    QFETCH(QString, text);
    QFETCH(QByteArray, hint);
    QFETCH(bool, picture);
    QMimeData data;
    if (!text.isNull())
        data.setText(text);
    if (!hint.isNull())
        data.setData(QLatin1String(ClipboardLog::kPasswordHintType), hint);
    // The image is always built so that it can be compared, but it is put on the data only for
    // picture rows.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (picture)
        data.setImageData(image);

    const ClipboardContent content = ClipboardLog::read(&data);
    QFETCH(bool, keepsText);
    QFETCH(bool, keepsPicture);
    QCOMPARE(content.text.has_value(), keepsText);
    if (keepsText)
        QCOMPARE(*content.text, text);
    QCOMPARE(content.hasPicture, keepsPicture);
    if (keepsPicture)
        QCOMPARE(content.picture, image);
    // A null data pointer is accepted and gives no text.
    QVERIFY(!ClipboardLog::read(nullptr).text);
}

void TestClipboardModel::entryAndThumbnailPlaces() {
    // Time fields are not zero-padded. Both "\r\n" and a lone "\r" become "\n", and the text sits
    // between blank lines after the separator.
    QCOMPARE(ClipboardLog::entryLines(QTime(9, 5, 3), QStringLiteral("one\r\ntwo\rthree")),
             (QStringList{QStringLiteral("===== 9:5:3 ========================="), QString(),
                          QStringLiteral("one\ntwo\nthree"), QString()}));
    QCOMPARE(ClipboardLog::separatorLine(QTime(23, 59, 10)),
             QStringLiteral("===== 23:59:10 ========================="));

    // Thumbnail numbers start at 1. Each one sits 120 + 15 = 135 pixels right of the previous, so
    // number 2 is at x = 140.
    QCOMPARE(ClipboardLog::thumbnailPosition(1), QPoint(5, 5));
    QCOMPARE(ClipboardLog::thumbnailPosition(2), QPoint(5 + 120 + 15, 5));
    QCOMPARE(ClipboardLog::thumbnailHint(2, QSize(640, 480)), QStringLiteral("2\n640x480"));

    // ".txt" is added unless the name already ends in it, in any case. "a.txt.bak" therefore gets
    // the suffix.
    QCOMPARE(ClipboardLog::saveName(QStringLiteral("/tmp/log")), QStringLiteral("/tmp/log.txt"));
    QCOMPARE(ClipboardLog::saveName(QStringLiteral("/tmp/log.txt")), QStringLiteral("/tmp/log.txt"));
    QCOMPARE(ClipboardLog::saveName(QStringLiteral("/tmp/LOG.TXT")), QStringLiteral("/tmp/LOG.TXT"));
    QCOMPARE(ClipboardLog::saveName(QStringLiteral("/tmp/a.txt.bak")), QStringLiteral("/tmp/a.txt.bak.txt"));
}

// The four entry lines joined by "\n" must be written as UTF-16 with a FF FE byte-order mark,
// "\r\n" line ends and one extra "\r\n" after the last line.
void TestClipboardModel::savesTheLog() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QStringList lines = ClipboardLog::entryLines(QTime(9, 5, 3), QStringLiteral("Grüße"));
    QString error;
    QVERIFY(ClipboardLog::save(path, lines.join(u'\n'), &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral("===== 9:5:3 =========================\r\n\r\nGrüße\r\n\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2);
    QCOMPARE(file.readAll(), bytes);

    // A path whose directory does not exist makes `save` return false and fill the error text.
    QVERIFY(
        !ClipboardLog::save(dir.filePath(QStringLiteral("missing/log.txt")), QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestClipboardModel)
#include "test_clipboard_model.moc"
