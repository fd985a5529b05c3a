#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;
class QPoint;
class QSize;
class QTime;

// What the clipboard monitor keeps of one clipboard change: the text and the picture it holds. A text a
// password manager marks as secret is never taken.
struct ClipboardContent {
    std::optional<QString> text;
    bool hasPicture = false;
    QImage picture; // null when the picture could not be taken; it still counts as one
};

namespace ClipboardLog {

// The strip holds this many pictures for the run; later ones are not kept.
inline constexpr int kMaxPictures = 1000;
inline constexpr int kThumbnailSize = 120;

// Password managers mark what they copy with this type holding "secret".
inline constexpr char kPasswordHintType[] = "x-kde-passwordManagerHint";
bool isSecret(const QMimeData& data);

// Reads the text and the picture of `data`; nothing at all when it is marked secret.
ClipboardContent read(const QMimeData* data);

// "===== 9:5:3 =========================": the local time without leading zeros.
QString separatorLine(const QTime& time);
// The four lines a captured text adds to the log: the separator, an empty line, the text, an empty line.
QStringList entryLines(const QTime& time, const QString& text);

// The hint of thumbnail `number` (from 1): the number, then the picture's width "x" its height.
QString thumbnailHint(int number, const QSize& pictureSize);
// Where thumbnail `number` (from 1) sits in the strip: 5 from its edges, 15 between two.
QPoint thumbnailPosition(int number);

// The file the log is saved to: the chosen name with ".txt" added unless it already ends so.
QString saveName(const QString& chosen);
// Writes the log's lines, each ended by CR LF, as UTF-16LE with its byte-order mark, atomically.
bool save(const QString& path, const QString& logText, QString* error);

} // namespace ClipboardLog
