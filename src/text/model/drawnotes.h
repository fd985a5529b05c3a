#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The drawing notes' sketch pad: a screen-sized picture drawn on with a round pen, kept in
// `DrawNotes.bmp` in the program folder.
class DrawNotes {
public:
    // Light yellow: the fill of a fresh or cleared pad, and the eraser's colour.
    static QColor background() { return QColor(255, 255, 128); }
    // The eraser is this much wider than the chosen pen.
    static constexpr int kEraserExtra = 20;
    static constexpr int kMaxPenSize = 1000;
    // A stored picture may cover this many screens; a larger one is refused as unreadable, since a
    // picture of a few hundred bytes can unpack to hundreds of megabytes.
    static constexpr int kMaxScreens = 4;

    static QString filePath(const QString& programFolder);
    static QStringList penSizeChoices();
    // A whole number from 1 to kMaxPenSize; nullopt for anything else.
    static std::optional<int> parsePenSize(const QString& text);

    // Sizes the pad to `size` (or the file's picture, when larger) and fills it with the background, then
    // puts the file's picture at its top-left. A missing file leaves the plain pad; returns why an
    // existing file could not be read, else empty. A file that could not be read is never saved over.
    QString load(QSize size, const QString& path);
    // Writes the pad as a BMP file atomically; returns why it failed, else empty (the pad is unchanged).
    QString save(const QString& path);
    // Why the file of the last load is not saved over; empty when it may be.
    const QString& unreadable() const { return unreadable_; }
    void clear();

    const QImage& picture() const { return picture_; }
    // True from the first stroke or clearing until the next load or save.
    bool isModified() const { return modified_; }

    void setPen(int width, const QColor& color);
    int penWidth() const { return penWidth_; }
    QColor penColor() const { return penColor_; }

    // A stroke: press puts a dot, each move draws a line from the last point; both return the area
    // they changed (empty when not drawing).
    QRect press(QPoint at);
    QRect moveTo(QPoint at);
    void release() { drawing_ = false; }
    bool isDrawing() const { return drawing_; }

private:
    QRect strokeBounds(QPoint a, QPoint b) const;

    QImage picture_;
    int penWidth_ = 5;
    QColor penColor_ = Qt::black;
    QPoint last_;
    bool drawing_ = false;
    bool modified_ = false;
    QString unreadable_;
};
