#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSize>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetches a site's icon ("/favicon.ico" at the site root) into memory, never to a file. Only http and
// https are spoken, redirects included; the size, the redirect count and the time are capped so a
// hostile server can neither fill memory nor keep a fetch alive.
class FaviconFetcher final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxRedirects = 5;
        qint64 maxBytes = 512 * 1024;
        int timeoutMs = 10'000;                // the whole fetch, redirects included
        QSize maxIconSize{256, 256};           // larger pictures are scaled down
        qint64 maxDecodedPixels = 2048 * 2048; // a picture claiming more is refused before decoding
    };

    explicit FaviconFetcher(QObject* parent = nullptr);
    ~FaviconFetcher() override;

    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    // Scheme, host and port of the page with the path "/favicon.ico"; empty for anything but http(s).
    static QUrl iconAddress(const QUrl& page);

    // Starts a fetch; exactly one of fetched() or failed() follows, always later (never from inside
    // this call). Several fetches may run at once.
    void fetch(const QUrl& page);
    // Drops every running fetch without a signal.
    void cancelAll();

Q_SIGNALS:
    void fetched(const QUrl& page, const QIcon& icon);
    void failed(const QUrl& page, const QString& reason);

private:
    struct Fetch;
    void request(Fetch* fetch, const QUrl& address);
    void receive(QNetworkReply* reply);
    void finish(QNetworkReply* reply);
    void fail(Fetch* fetch, const QString& reason);
    void succeed(Fetch* fetch, const QIcon& icon);
    void drop(Fetch* fetch);

    Limits limits_;
    QNetworkAccessManager* network_ = nullptr;
    QHash<QNetworkReply*, Fetch*> fetches_;
};

// The icon held in `bytes` (ICO, PNG or any format Qt reads), each picture scaled down to `maxSize`;
// a null icon with *error set when the data is no picture or claims more than `maxPixels`.
QIcon decodeFavicon(const QByteArray& bytes, const QSize& maxSize, qint64 maxPixels, QString* error);
