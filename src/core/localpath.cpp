#include "core/localpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <unistd.h>

namespace LocalPath {

namespace {

bool spellsItself(const QByteArray& path) {
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

QString descriptorFolder() {
    return QStringLiteral("/proc/%1/fd/").arg(QCoreApplication::applicationPid());
}

// The descriptors opened for reach(), each with the path it stands for; kept open for the run, so the
// paths handed out stay good (they follow the item when it is renamed or moved).
struct Descriptors {
    QMutex mutex;
    QHash<QByteArray, int> byPath;
    QHash<int, QByteArray> byDescriptor;
};

Descriptors& descriptors() {
    static Descriptors d;
    return d;
}

// O_PATH: the item is only named, never read through this descriptor; a folder needs no read right.
int descriptorFor(const QByteArray& path) {
    Descriptors& d = descriptors();
    const QMutexLocker lock(&d.mutex);
    if (const auto found = d.byPath.constFind(path); found != d.byPath.constEnd())
        return *found;
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return -1;
    d.byPath.insert(path, fd);
    d.byDescriptor.insert(fd, path);
    return fd;
}

} // namespace

QString reach(const QByteArray& raw) {
    if (spellsItself(raw))
        return QFile::decodeName(raw);
    const qsizetype slash = raw.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : raw.left(slash);
    const QByteArray name = raw.mid(slash + 1);
    // A name that is valid text stays the last step of the path, so a save beside it works.
    if (spellsItself(name)) {
        const int fd = descriptorFor(folder);
        if (fd >= 0)
            return descriptorFolder() + QString::number(fd) + QLatin1Char('/') + QFile::decodeName(name);
    } else if (const int fd = descriptorFor(raw); fd >= 0) {
        return descriptorFolder() + QString::number(fd);
    }
    return QFile::decodeName(raw);
}

QString shown(const QString& path) {
    const QString prefix = descriptorFolder();
    if (!path.startsWith(prefix))
        return path;
    const qsizetype end = path.indexOf(QLatin1Char('/'), prefix.size());
    bool ok = false;
    const int fd = QStringView(path).mid(prefix.size(), end < 0 ? -1 : end - prefix.size()).toInt(&ok);
    if (!ok)
        return path;
    Descriptors& d = descriptors();
    const QMutexLocker lock(&d.mutex);
    const auto found = d.byDescriptor.constFind(fd);
    if (found == d.byDescriptor.constEnd())
        return path;
    return QFile::decodeName(*found) + (end < 0 ? QString() : path.mid(end));
}

} // namespace LocalPath
