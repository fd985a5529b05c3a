/*
 * Helpers that keep paths as the file system's own bytes: joining, splitting, cleaning, stat-based
 * checks and file URL conversion. Text conversion goes through QFile's locale codec, and
 * spellsItself tells whether a path survives that round trip. clean maps bytes one-to-one through
 * Latin-1, so QDir's string functions can run without decoding.
 */
#include "files/model/rawpath.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace RawPath {

QByteArray child(const QByteArray& folder, const QByteArray& name) {
    // No slash is added when the folder already ends in one: "/" and "a" give "/a".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString text(const QByteArray& path) {
    return QFile::decodeName(path);
}

QByteArray fromText(const QString& path) {
    return QFile::encodeName(path);
}

bool spellsItself(const QByteArray& path) {
    return fromText(text(path)) == path;
}

QByteArray clean(const QByteArray& path) {
    // Latin-1 keeps every byte as one character, so the cleaning never sees decoded text.
    QString latin = QString::fromLatin1(path);
    if (QDir::isRelativePath(latin))
        latin = QString::fromLatin1(fromText(QDir::currentPath())) + QLatin1Char('/') + latin;
    // toLatin1 reverses fromLatin1 exactly, because every character is below 256.
    return QDir::cleanPath(latin).toLatin1();
}

QByteArray parent(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "/a" (slash at 0) and "a" (no slash) both give "/", while "/a/b" gives "/a".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray fileName(const QByteArray& path) {
    // With no slash, lastIndexOf gives -1 and the whole path is returned.
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray nearestTextPath(const QByteArray& path) {
    QByteArray p = path;
    // The "/" test ends the loop, since parent("/") is "/" again.
    while (!spellsItself(p) && p != "/")
        p = parent(p);
    return p;
}

bool isReadableFolder(const QByteArray& path) {
    struct stat st {};
    // A folder must be both readable and searchable, so it can be listed and entered.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.constData(), R_OK | X_OK) == 0;
}

Info info(const QByteArray& path) {
    struct stat st {};
    // stat follows links; when it fails, as for a dangling link, lstat reports the link itself.
    if (::stat(path.constData(), &st) != 0 && ::lstat(path.constData(), &st) != 0)
        return {};
    // The modification time is kept to whole seconds.
    return {true, qint64(st.st_size), QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec)};
}

QUrl toUrl(const QByteArray& path) {
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QByteArray fromUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // Taking the fully encoded path and decoding it gives back the original bytes, even those that
    // are not valid text.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace RawPath
