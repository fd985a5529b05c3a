#pragma once

// A small HTTP server on the loopback address for the fetcher tests: each request is answered by the
// test's own responder, which may also keep writing (an endless body, a slow drip).
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>

class IconServer final : public QObject {
public:
    using Responder = std::function<void(QTcpSocket* socket, const QByteArray& path)>;

    explicit IconServer(Responder responder) : respond_(std::move(responder)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    QList<QByteArray> paths; // every request's path, in order

    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                      const QByteArray& headers = {}) {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n" + headers + "\r\n" + body);
        socket->disconnectFromHost();
    }
    // Headers, then `chunk` every `intervalMs` until the client goes away.
    static void drip(QTcpSocket* socket, const QByteArray& headers, const QByteArray& chunk, int intervalMs) {
        socket->write("HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        QPointer<QTcpSocket> alive(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [alive, chunk] {
            if (alive && alive->state() == QAbstractSocket::ConnectedState)
                alive->write(chunk);
        });
        timer->start(intervalMs);
    }

private:
    void read(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        paths.append(path);
        respond_(socket, path);
    }

    QTcpServer server_;
    Responder respond_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
