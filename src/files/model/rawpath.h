#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// Paths as the file system's own bytes. A name that is not valid text shows with replacement
// characters, so its text cannot find the file again; operations and drags carry these bytes instead.
namespace RawPath {

QByteArray child(const QByteArray& folder, const QByteArray& name);

// The path as text for display (bytes that are not valid text show as replacement characters).
QString text(const QByteArray& path);
// The bytes of a path the user typed or a setting holds.
QByteArray fromText(const QString& path);
// Whether text(path) finds this path again.
bool spellsItself(const QByteArray& path);

// Absolute, without "." and ".." steps, double or trailing slashes.
QByteArray clean(const QByteArray& path);
// The folder holding `path` ("/" for "/" itself) and the last name in it.
QByteArray parent(const QByteArray& path);
QByteArray fileName(const QByteArray& path);
// The nearest of `path` and its ancestors that text finds again: what may be stored as text.
QByteArray nearestTextPath(const QByteArray& path);

bool isReadableFolder(const QByteArray& path);

struct Info {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
};
// Size and last change, through a link; a dangling link counts as existing with its own size.
Info info(const QByteArray& path);

// A file URL that keeps every byte (percent-encoded).
QUrl toUrl(const QByteArray& path);

// The local path of a file URL, byte for byte; empty for other URLs.
QByteArray fromUrl(const QUrl& url);

} // namespace RawPath
