/*
 * Fetches a site's /favicon.ico and decodes it within limits_. Each fetch is a Fetch record, found
 * in fetches_ by its current reply, with one single-shot timer bounding the whole fetch, redirects
 * included. receive caps bytes as they arrive; finish either follows a redirect by hand with a new
 * request or checks the status and decodes. Every outcome goes through fail or succeed, which drop
 * the record before emitting one signal; cancelAll drops all records without a signal.
 */
#include "web/faviconfetcher.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// Raster formats only: a site's icon has no business in a vector format's parser.
bool isIconFormat(const QByteArray& format) {
    static const QByteArray formats[] = {"ico", "png", "gif", "jpeg", "jpg", "bmp", "webp"};
    return std::find(std::begin(formats), std::end(formats), format.toLower()) != std::end(formats);
}

// An ICO file may hold many pictures; a few sizes are plenty for tab headers and lists.
constexpr int kMaxPicturesPerIcon = 8;

} // namespace

// Owned by the fetcher from fetch() until drop(); reply and bytes start afresh with each redirect
// hop, while redirects and the timer span the whole fetch.
struct FaviconFetcher::Fetch {
    QUrl page;
    QNetworkReply* reply = nullptr;
    QTimer* timer = nullptr;
    int redirects = 0;
    QByteArray bytes;
};

FaviconFetcher::FaviconFetcher(QObject* parent) : QObject(parent) {}

FaviconFetcher::~FaviconFetcher() {
    cancelAll();
}

QUrl FaviconFetcher::iconAddress(const QUrl& page) {
    // The page's lowercased scheme, host and port stay; path, query and fragment give way to
    // /favicon.ico, and a missing port stays -1, the scheme's default.
    if (!page.isValid() || !isWebScheme(page) || page.host().isEmpty())
        return {};
    QUrl icon;
    icon.setScheme(page.scheme().toLower());
    icon.setHost(page.host());
    icon.setPort(page.port());
    icon.setPath(QStringLiteral("/favicon.ico"));
    return icon;
}

void FaviconFetcher::fetch(const QUrl& page) {
    const QUrl address = iconAddress(page);
    if (address.isEmpty()) {
        // Queued, so even this failure reaches slots after fetch() returns, as network failures
        // do.
        QMetaObject::invokeMethod(
            this, [this, page] { Q_EMIT failed(page, QStringLiteral("not a web address")); },
            Qt::QueuedConnection);
        return;
    }
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    auto* fetch = new Fetch;
    fetch->page = page;
    fetch->timer = new QTimer(this);
    fetch->timer->setSingleShot(true);
    // Started once here and never in request(), so the timeout covers all redirect hops together.
    connect(fetch->timer, &QTimer::timeout, this,
            [this, fetch] { fail(fetch, QStringLiteral("timed out")); });
    fetch->timer->start(limits_.timeoutMs);
    request(fetch, address);
}

void FaviconFetcher::request(Fetch* fetch, const QUrl& address) {
    QNetworkRequest request(address);
    // Redirects are vetted in finish(); every load goes to the network, and cookies are neither
    // attached nor stored automatically.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setMaximumRedirectsAllowed(0);
    QNetworkReply* reply = network_->get(request);
    fetch->reply = reply;
    fetch->bytes.clear();
    // The lambdas look the fetch up by reply, so a reply already removed from fetches_ finds
    // nothing and is ignored.
    fetches_.insert(reply, fetch);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { receive(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void FaviconFetcher::receive(QNetworkReply* reply) {
    Fetch* fetch = fetches_.value(reply);
    if (!fetch)
        return;
    // Read what arrived at once so the cap counts real bytes, whatever Content-Length claims.
    const qint64 room = limits_.maxBytes - fetch->bytes.size();
    // Asking one byte more than the room reveals an overflow: with maxBytes 1000 and 990 held, up
    // to 11 are read, and 1001 fails.
    fetch->bytes += reply->read(room + 1);
    if (fetch->bytes.size() > limits_.maxBytes)
        fail(fetch, QStringLiteral("the icon is larger than %1 bytes").arg(limits_.maxBytes));
}

void FaviconFetcher::finish(QNetworkReply* reply) {
    Fetch* fetch = fetches_.value(reply);
    if (!fetch)
        return;
    receive(reply);
    // receive() may have failed and dropped, and so deleted, the fetch.
    if (!fetches_.contains(reply))
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        // A relative Location is resolved against the address just fetched; a malformed one turns
        // invalid in strict mode and is refused below.
        const QUrl target = reply->url().resolved(
            QUrl::fromEncoded(reply->rawHeader("Location").trimmed(), QUrl::StrictMode));
        if (!target.isValid() || !isWebScheme(target) || target.host().isEmpty())
            return fail(fetch, QStringLiteral("redirected to an address that is not http(s)"));
        if (++fetch->redirects > limits_.maxRedirects)
            return fail(fetch, QStringLiteral("more than %1 redirects").arg(limits_.maxRedirects));
        fetches_.remove(reply);
        reply->deleteLater();
        return request(fetch, target);
    }
    // Status 0 means no HTTP status was received; a transport error then shows in the error check
    // next.
    if (status != 0 && status != 200)
        return fail(fetch, QStringLiteral("the server answered %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return fail(fetch, reply->errorString());
    QString error;
    const QIcon icon = decodeFavicon(fetch->bytes, limits_.maxIconSize, limits_.maxDecodedPixels, &error);
    if (icon.isNull())
        return fail(fetch, error);
    succeed(fetch, icon);
}

void FaviconFetcher::fail(Fetch* fetch, const QString& reason) {
    // The page is copied and the record dropped before the signal, so a slot that starts or
    // cancels fetches never meets this record again.
    const QUrl page = fetch->page;
    drop(fetch);
    Q_EMIT failed(page, reason);
}

void FaviconFetcher::succeed(Fetch* fetch, const QIcon& icon) {
    const QUrl page = fetch->page;
    drop(fetch);
    Q_EMIT fetched(page, icon);
}

void FaviconFetcher::drop(Fetch* fetch) {
    if (QNetworkReply* reply = fetch->reply) {
        fetches_.remove(reply);
        // Disconnected first so abort()'s finished signal does not re-enter finish().
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // The timer may be the one signalling right now.
    fetch->timer->stop();
    fetch->timer->deleteLater();
    delete fetch;
}

void FaviconFetcher::cancelAll() {
    const auto running = fetches_.values();
    for (Fetch* fetch : running)
        drop(fetch);
}

// Decodes up to kMaxPicturesPerIcon pictures into one QIcon, writing the reason to error whenever
// it returns a null icon.
QIcon decodeFavicon(const QByteArray& bytes, const QSize& maxSize, qint64 maxPixels, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!isIconFormat(reader.format())) {
        *error = QStringLiteral("not a picture");
        return {};
    }
    QIcon icon;
    for (int i = 0; i < kMaxPicturesPerIcon; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QSize size = reader.size();
        // Checked from the header before decoding, in 64 bits: 50000 x 50000 is 2.5 billion
        // pixels, beyond int.
        if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels) {
            *error = size.isValid() ? QStringLiteral("the picture is %1 x %2 pixels, too large")
                                          .arg(size.width())
                                          .arg(size.height())
                                    : QStringLiteral("not a picture");
            return {};
        }
        // Shrunk with its aspect kept: 256 x 128 within 64 x 64 becomes 64 x 32; a smaller picture
        // is reset to its own size so an earlier picture's scaling does not carry over.
        if (size.width() > maxSize.width() || size.height() > maxSize.height())
            reader.setScaledSize(size.scaled(maxSize, Qt::KeepAspectRatio));
        else
            reader.setScaledSize({});
        const QImage image = reader.read();
        // A later picture that fails to read ends the loop but keeps those already added.
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull())
        *error = QStringLiteral("not a picture: %1").arg(reader.errorString());
    return icon;
}
