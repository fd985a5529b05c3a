#pragma once

#include <QByteArray>
#include <QUrl>

// Paths as the file system's own bytes. A name that is not valid text shows with replacement
// characters, so its text cannot find the file again; operations and drags carry these bytes instead.
namespace RawPath {

QByteArray child(const QByteArray& folder, const QByteArray& name);

// A file URL that keeps every byte (percent-encoded).
QUrl toUrl(const QByteArray& path);

// The local path of a file URL, byte for byte; empty for other URLs.
QByteArray fromUrl(const QUrl& url);

} // namespace RawPath
