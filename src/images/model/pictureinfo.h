#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

// Texts about the picture shown: the status line and the information panel.
namespace PictureInfo {

// 5 to 13 digits get a space before every group of three from the right; others stay as they are.
QString groupDigits(qint64 value);

// "path  (3 of 12)  [640x480]  [Last change: ...]"; position counts from 1.
QString statusLine(const QString& path, int position, int count, QSize picture, const QDateTime& changed);
// The shorter form shown when the panel is chosen: height before width, no position.
QString chosenStatusLine(const QString& path, QSize picture, const QDateTime& changed);
// The lines of the information panel.
QStringList infoLines(const QString& path, QSize picture, qint64 fileBytes, const QDateTime& changed);

} // namespace PictureInfo
