/*
 * Picks screenshot names and writes the files. nextPath counts the folder's files and then probes
 * upward for a free number. save creates the file exclusively, and after a collision it probes
 * again from the number that was taken.
 */
#include "app/model/screenshotfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ScreenshotFile {

namespace {

QString pathFor(const QString& folder, qint64 n) {
    return folder + QStringLiteral("/Screenshot") + QString::number(n) + QStringLiteral(".bmp");
}

// Probes one number at a time, so n itself is returned when it is free.
qint64 firstFreeFrom(const QString& folder, qint64 n) {
    while (QFileInfo::exists(pathFor(folder, n)))
        ++n;
    return n;
}

} // namespace

QString nextPath(const QString& folder) {
    // Hidden and system files count but directories do not. A folder that does not exist lists
    // nothing, so numbering starts at 1.
    const qint64 files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
    // With 3 files present and Screenshot4.bmp taken, the result is Screenshot5.bmp.
    return pathFor(folder, firstFreeFrom(folder, files + 1));
}

// error must not be null; it is written on every failure.
QString save(const QImage& picture, const QString& folder, QString* error) {
    if (picture.isNull()) {
        *error = QStringLiteral("The screen could not be captured.");
        return {};
    }
    QString path = nextPath(folder);
    // Another program may take the name between the check and the creation: then try the next one.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QFile file(path);
        // NewOnly makes the open fail when the name already exists, so an existing file is never
        // overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (picture.save(&file, "BMP") && file.flush()) {
                file.close();
                // close can still fail after a successful flush, so the error is checked once
                // more.
                if (file.error() == QFileDevice::NoError)
                    return path;
            }
            *error = file.errorString();
            // A failed write leaves no partial file behind.
            file.close();
            file.remove();
            return {};
        }
        // The open failed while no file has that name, for example in a missing or read-only
        // folder, so another name would not help.
        if (!QFileInfo::exists(path)) {
            *error = file.errorString();
            return {};
        }
        const QString name = QFileInfo(path).completeBaseName();
        // "Screenshot" is 10 characters, so "Screenshot7" yields 7 and the probe continues from 8.
        path = pathFor(folder, firstFreeFrom(folder, name.mid(10).toLongLong() + 1));
    }
    *error = QStringLiteral("No free file name.");
    return {};
}

} // namespace ScreenshotFile
