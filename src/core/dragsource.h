#pragma once

// Drags that start in the program carry their source and its selection count beside the files' URLs:
// "files:3" from the file list, "search:2" from the search window.
#include <QMimeData>
#include <QString>

namespace DragSource {

inline const QString kFormat = QStringLiteral("application/x-trevalon-drag-source");

inline QByteArray mark(const char* source, qsizetype selected) {
    return QByteArray(source) + ':' + QByteArray::number(selected);
}

inline QString of(const QMimeData* data) {
    return QString::fromLatin1(data->data(kFormat));
}

inline bool isFileList(const QMimeData* data) {
    return data->hasUrls() && of(data).startsWith(QLatin1String("files:"));
}

inline bool isSearchWindow(const QMimeData* data) {
    return data->hasUrls() && of(data).startsWith(QLatin1String("search:"));
}

} // namespace DragSource
