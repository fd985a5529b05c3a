#pragma once

#include <QImage>
#include <QScrollArea>

class QAbstractButton;

// The strip of captured pictures: 120-pixel thumbnails side by side in capture order, each opening its
// picture when clicked. It holds at most ClipboardLog::kMaxPictures.
class ThumbnailStrip final : public QScrollArea {
    Q_OBJECT
public:
    explicit ThumbnailStrip(QWidget* parent = nullptr);

    // Adds the next thumbnail (a null picture gives an empty one); false when the strip is full.
    bool addPicture(const QImage& picture);
    int count() const { return int(thumbnails_.size()); }
    bool isFull() const;
    QAbstractButton* thumbnail(int index) const { return thumbnails_.value(index); }

Q_SIGNALS:
    void pictureClicked(const QImage& picture);

private:
    QWidget* content_;
    QList<QAbstractButton*> thumbnails_;
};
