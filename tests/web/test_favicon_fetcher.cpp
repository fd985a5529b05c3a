/*
 * Runs FaviconFetcher against IconServer instances on loopback. It checks how a page address maps
 * to its site's favicon address and that a plain fetch yields a decoded icon. It also checks that
 * redirects are followed and large pictures shrunk, and that each misbehaving server ends in
 * exactly one failed signal whose text names the cause. Results are watched through QSignalSpy on
 * fetched and failed, whose first argument is the page address that was asked for.
 */
#include "support/iconserver.h"
#include "web/faviconfetcher.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Encodes a red image of the given size in the named format; an empty result means the writer
// could not produce it, which callers check before serving it.
QByteArray picture(const QSize& size, const char* format, QImage::Format pixels = QImage::Format_ARGB32) {
    QImage image(size, pixels);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// Each value selects one way the server in hostileServerFails misbehaves; its data row pairs it
// with a fragment the failure message must contain.
enum class Hostile {
    NotFound,
    EndlessBody,
    SlowDrip,
    RedirectLoop,
    RedirectToFile,
    HugePicture,
    NotAPicture,
};

} // namespace

Q_DECLARE_METATYPE(Hostile)

class TestFaviconFetcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteRootGivesTheIconAddress();
    void iconIsFetchedFromTheSiteRoot();
    void redirectsAreFollowedAndLargePicturesScaledDown();
    void hostileServerFails_data();
    void hostileServerFails();
    void onlyWebAddressesAreFetched();
};

void TestFaviconFetcher::siteRootGivesTheIconAddress() {
    // User, password, path, query and fragment are dropped while the non-default port is kept; the
    // next case shows scheme and host come back in lower case.
    QCOMPARE(FaviconFetcher::iconAddress(QUrl("https://user:pw@example.org:8443/a/b/c.html?q=1#x")),
             QUrl("https://example.org:8443/favicon.ico"));
    QCOMPARE(FaviconFetcher::iconAddress(QUrl("HTTP://Example.org")), QUrl("http://example.org/favicon.ico"));
    QVERIFY(FaviconFetcher::iconAddress(QUrl("file:///etc/passwd")).isEmpty());
    QVERIFY(FaviconFetcher::iconAddress(QUrl("ftp://example.org/x")).isEmpty());
}

void TestFaviconFetcher::iconIsFetchedFromTheSiteRoot() {
    const QByteArray ico = picture({32, 32}, "ico");
    QVERIFY(!ico.isEmpty());
    IconServer server(
        [&](QTcpSocket* socket, const QByteArray&) { IconServer::reply(socket, "200 OK", ico); });
    FaviconFetcher fetcher;
    QSignalSpy fetched(&fetcher, &FaviconFetcher::fetched);
    QSignalSpy failed(&fetcher, &FaviconFetcher::failed);
    const QUrl page = server.url("/deep/path/page.html?x=1");
    fetcher.fetch(page);
    // The spy is still empty right after fetch returns, so the result can only arrive later
    // through the event loop, which wait() runs.
    QVERIFY(fetched.isEmpty()); // never from inside fetch()
    QVERIFY(fetched.wait(20'000));
    QCOMPARE(server.paths, QList<QByteArray>{"/favicon.ico"});
    QCOMPARE(fetched[0][0].toUrl(), page);
    const QIcon icon = fetched[0][1].value<QIcon>();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(icon.pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(failed.isEmpty());
}

void TestFaviconFetcher::redirectsAreFollowedAndLargePicturesScaledDown() {
    // A 600x300 picture is expected back as 256x128: the larger side is brought down to 256 and
    // the 2:1 shape is kept.
    const QByteArray png = picture({600, 300}, "png");
    IconServer target(
        [&](QTcpSocket* socket, const QByteArray&) { IconServer::reply(socket, "200 OK", png); });
    int hops = 0;
    IconServer first([&](QTcpSocket* socket, const QByteArray&) {
        // Four relative hops, then one to the other server: five redirects in all.
        const QByteArray location = ++hops < 5 ? QByteArray("/hop") : target.url("/icon.png").toEncoded();
        IconServer::reply(socket, "302 Found", {}, "Location: " + location + "\r\n");
    });
    FaviconFetcher fetcher;
    QSignalSpy fetched(&fetcher, &FaviconFetcher::fetched);
    QSignalSpy failed(&fetcher, &FaviconFetcher::failed);
    fetcher.fetch(first.url("/"));
    // Waiting on either outcome lets a failure show its message in the next check instead of
    // ending as a bare timeout.
    QVERIFY(fetched.wait(20'000) || !failed.isEmpty());
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][1].toString()));
    QCOMPARE(target.paths, QList<QByteArray>{"/icon.png"});
    QCOMPARE(fetched[0][1].value<QIcon>().availableSizes(), QList<QSize>{QSize(256, 128)});
}

void TestFaviconFetcher::hostileServerFails_data() {
    QTest::addColumn<Hostile>("hostile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not found") << Hostile::NotFound << "404";
    QTest::newRow("endless body") << Hostile::EndlessBody << "larger than";
    QTest::newRow("slow drip") << Hostile::SlowDrip << "timed out";
    QTest::newRow("redirect loop") << Hostile::RedirectLoop << "redirects";
    QTest::newRow("redirect to file:") << Hostile::RedirectToFile << "not http(s)";
    QTest::newRow("huge picture") << Hostile::HugePicture << "too large";
    QTest::newRow("not a picture") << Hostile::NotAPicture << "not a picture";
}

void TestFaviconFetcher::hostileServerFails() {
    QFETCH(Hostile, hostile);
    QFETCH(QString, reason);
    // 64 KiB written every 5 ms keeps the endless body growing until the fetcher's size limit ends
    // it.
    const QByteArray chunk(64 * 1024, 'x');
    IconServer server([&](QTcpSocket* socket, const QByteArray&) {
        switch (hostile) {
        case Hostile::NotFound:
            return IconServer::reply(socket, "404 Not Found", "no icon here");
        case Hostile::EndlessBody:
            return IconServer::drip(socket, {}, chunk, 5);
        case Hostile::SlowDrip:
            // The header promises 5000 bytes but one byte comes every 100 ms, about 500 seconds in
            // all, far beyond the 1500 ms timeout set below.
            return IconServer::drip(socket, "Content-Length: 5000\r\n", "x", 100);
        case Hostile::RedirectLoop:
            return IconServer::reply(socket, "301 Moved", {}, "Location: /favicon.ico\r\n");
        case Hostile::RedirectToFile:
            return IconServer::reply(socket, "302 Found", {}, "Location: file:///etc/passwd\r\n");
        case Hostile::HugePicture:
            // One bit per pixel keeps the encoded file compact while its 3000x3000 size stays
            // large, so the refusal expected here is about the picture's dimensions.
            return IconServer::reply(socket, "200 OK", picture({3000, 3000}, "png", QImage::Format_Mono));
        case Hostile::NotAPicture:
            return IconServer::reply(socket, "200 OK", "<html>not an icon</html>");
        }
    });
    FaviconFetcher fetcher;
    FaviconFetcher::Limits limits;
    // The short timeout lets the slow-drip row fail well inside the 20-second wait.
    limits.timeoutMs = 1500;
    fetcher.setLimits(limits);
    QSignalSpy fetched(&fetcher, &FaviconFetcher::fetched);
    QSignalSpy failed(&fetcher, &FaviconFetcher::failed);
    fetcher.fetch(server.url("/"));
    QVERIFY(failed.wait(20'000));
    QVERIFY2(failed[0][1].toString().contains(reason), qPrintable(failed[0][1].toString()));
    // Each 301 points back at /favicon.ico and is a fresh request, so the first request plus
    // maxRedirects followed ones give maxRedirects + 1 recorded paths.
    if (hostile == Hostile::RedirectLoop)
        QCOMPARE(server.paths.size(), limits.maxRedirects + 1);
    // Nothing more arrives later, whatever the server keeps sending.
    QTest::qWait(300);
    QCOMPARE(failed.size(), 1);
    QVERIFY(fetched.isEmpty());
}

void TestFaviconFetcher::onlyWebAddressesAreFetched() {
    FaviconFetcher fetcher;
    QSignalSpy failed(&fetcher, &FaviconFetcher::failed);
    fetcher.fetch(QUrl("file:///etc/passwd"));
    QVERIFY(failed.isEmpty());
    // Even an address that is refused outright is reported later, not from inside fetch, and
    // carries the page address as its first argument.
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed[0][0].toUrl(), QUrl("file:///etc/passwd"));
}

QTEST_MAIN(TestFaviconFetcher)
#include "test_favicon_fetcher.moc"
