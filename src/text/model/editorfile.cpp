#include "text/model/editorfile.h"

#include "core/textfile.h"

#include <QDir>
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

bool write(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo link(path);
    if (!link.isSymLink())
        return TextFile::writeBytes(path, bytes, error);
    // The program's own files may be written only through links within their folder; a user's document
    // goes where its link leads, as in every editor.
    const QString target = link.canonicalFilePath(); // empty when the link leads nowhere
    if (target.isEmpty() || !QFileInfo(target).isFile()) {
        if (error)
            *error = QStringLiteral("\"%1\" is a link to \"%2\", which is not a regular file; nothing was "
                                    "written through the link")
                         .arg(QDir::toNativeSeparators(link.absoluteFilePath()),
                              QDir::toNativeSeparators(link.symLinkTarget()));
        return false;
    }
    return TextFile::writeBytes(target, bytes, error);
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
