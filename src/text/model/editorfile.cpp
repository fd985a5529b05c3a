#include "text/model/editorfile.h"

#include "core/textfile.h"

#include <QFileInfo>

namespace EditorFile {

QString withDefaultExtension(const QString& name, const QString& extension) {
    const QString fileName = QFileInfo(name).fileName();
    // A leading dot names a hidden file, not an extension.
    if (fileName.lastIndexOf(u'.') > 0)
        return name;
    return name + extension;
}

QString plainFromRaw(QString raw) {
    for (QChar& c : raw) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // beginning of a frame (a table)
        case 0xFDD1: // end of a frame
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return raw;
}

QByteArray textBytes(const QString& plainText) {
    return TextFile::encode(TextFile::joinLines(TextFile::splitLines(plainText)));
}

Loaded read(const QString& path, bool (*looksLikeRtf)(const QByteArray&)) {
    TextFile::BytesResult bytes = TextFile::readBytes(path, kMaxOpenBytes);
    if (!bytes.ok())
        return {{}, {}, bytes.error};
    if (looksLikeRtf && looksLikeRtf(bytes.bytes))
        return {std::move(bytes.bytes), {}, {}};
    return {{}, TextFile::decode(bytes.bytes), {}};
}

} // namespace EditorFile
