/*
 * Serves fixed HTTP replies to tests on the loopback interface. Paths registered with add map to a
 * Reply. Each accepted connection buffers its bytes until the blank line that ends the headers.
 * The path from the request line, stripped of any query, then picks the reply or a 404. Every
 * served path is appended to requested in arrival order, and each connection is closed after its
 * one answer.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for the browser tests: each path answers with a fixed reply.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackServer final : public QObject {
public:
    struct Reply {
        QByteArray type = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray headers; // extra header lines, each ending in \r\n
    };

    LoopbackServer() {
        // Port 0 lets the system pick a free port; url reads it back through serverPort, so no
        // test needs a fixed port number.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    void add(const QString& path, const QByteArray& html) {
        replies_[path] = Reply{"text/html; charset=utf-8", html, {}};
    }
    void add(const QString& path, const Reply& reply) { replies_[path] = reply; }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    QStringList requested;

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request can arrive over several readyRead calls, so its bytes pile up per socket in
        // pending_ until the header terminator shows up; the entry is removed once the request is
        // answered.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& buffer = pending_[socket];
            buffer += socket->readAll();
            if (!buffer.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
            pending_.remove(socket);
            // The query is cut off before lookup and recording, so "/p?x=1" is matched and logged
            // as "/p".
            const QString path = QString::fromLatin1(words.value(1)).section(u'?', 0, 0);
            requested.append(path);
            const auto found = replies_.constFind(path);
            QByteArray answer;
            if (found == replies_.constEnd()) {
                answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                answer = "HTTP/1.1 200 OK\r\nContent-Type: " + found->type +
                         "\r\nContent-Length: " + QByteArray::number(found->body.size()) +
                         "\r\nConnection: close\r\n" + found->headers + "\r\n" + found->body;
            }
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QHash<QString, Reply> replies_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
