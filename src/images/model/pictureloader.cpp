/*
 * probe() rejects a missing, non-regular or empty file, one Qt cannot read, or a header size above
 * kMaxPixels, all before anything is decoded. load() runs probe() again, opens a second reader,
 * may ask the decoder for a smaller size, decodes, and checks the decoded size too. Errors are
 * returned as text and never thrown.
 */
#include "images/model/pictureloader.h"

#include "core/localpath.h"

#include <QFileInfo>
#include <QImageReader>

namespace PictureLoader {

namespace {

// The limit is given to QImageReader in megabytes; Qt refuses a decode that needs more memory than
// that.
constexpr int kAllocationLimitMb = 512;

void prepare(QImageReader& reader) {
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
}

bool swapsSides(const QImageReader& reader) {
    // In Qt, a 270-degree rotation also sets the Rotate90 bit, so this test covers both quarter
    // turns.
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

QString tooLarge(QSize size) {
    return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height());
}

} // namespace

Probe probe(const QString& path) {
    Probe p;
    const QFileInfo info(path);
    if (!info.exists()) {
        p.error = QStringLiteral("the file does not exist");
        return p;
    }
    if (!info.isFile()) {
        p.error = QStringLiteral("not a regular file");
        return p;
    }
    if (info.size() == 0) {
        p.error = QStringLiteral("the file is empty");
        return p;
    }
    QImageReader reader(path);
    prepare(reader);
    if (!reader.canRead()) {
        p.error = QStringLiteral("not a picture this program can read");
        return p;
    }
    QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        p.error = tooLarge(size);
        return p;
    }
    // The size is transposed after the pixel check, which is unaffected by the swap, so
    // Probe::size is the size as shown.
    if (size.isValid() && swapsSides(reader))
        size.transpose();
    p.size = size;
    // A file with a single frame counts as a still picture even when its format supports
    // animation.
    p.animated = reader.supportsAnimation() && reader.imageCount() > 1;
    p.canScale = reader.supportsOption(QImageIOHandler::ScaledSize) &&
                 (reader.format() == "jpeg" || reader.format() == "jpg");
    return p;
}

Result load(const QString& path, QSize fitInto) {
    Result r;
    const Probe p = probe(path);
    if (!p.error.isEmpty()) {
        r.error = p.error;
        return r;
    }
    QImageReader reader(path);
    prepare(reader);
    r.fullSize = p.size;
    if (p.canScale && p.size.isValid() && fitInto.isValid() && !fitInto.isEmpty() &&
        (p.size.width() > fitInto.width() || p.size.height() > fitInto.height())) {
        // The largest size that fits, which is what "Fit to window" and "The best ratio" show at most;
        // the decoder then skips most of the work.
        QSize scaled = p.size.scaled(fitInto, Qt::KeepAspectRatio);
        // The scaled size is used only if it is smaller on both sides. It is transposed back
        // because the reader scales in the file's stored orientation before auto-transform rotates
        // the result.
        if (scaled.width() < p.size.width() && scaled.height() < p.size.height()) {
            if (swapsSides(reader))
                scaled.transpose();
            reader.setScaledSize(scaled);
            r.reduced = true;
        }
    }
    // On failure the result carries no image and no reduced flag, and its error text is never
    // empty.
    if (!reader.read(&r.image) || r.image.isNull()) {
        r.image = QImage();
        r.reduced = false;
        r.error = reader.errorString();
        if (r.error.isEmpty())
            r.error = QStringLiteral("the picture could not be decoded");
        return r;
    }
    // When the header gave no size, the decoded size stands in; such a picture is never reduced,
    // because scaling needs a valid probe size.
    if (!r.fullSize.isValid())
        r.fullSize = r.image.size();
    // This second check catches pictures whose header gave no size, so probe() could not refuse
    // them.
    if (qint64(r.image.width()) * r.image.height() > kMaxPixels) {
        r.error = tooLarge(r.image.size());
        r.image = QImage();
    }
    return r;
}

QString failureText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot show %1: %2").arg(QFileInfo(LocalPath::shown(path)).fileName(), reason);
}

} // namespace PictureLoader
