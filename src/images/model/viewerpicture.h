#pragma once

#include <QImage>
#include <QSize>

// The picture the viewer holds, and which version of it: a copy made for the screen (decoded smaller,
// or scaled down to fit) that stands for a larger picture in its file, the file's picture at its own
// size, or that picture edited. Frames and texts use size(), the picture's own size; an edit or a save
// needs a full version, so the document decodes the file once more when it holds a screen copy.
class ViewerPicture {
public:
    enum class Version { None, ScreenCopy, FromFile, Edited };

    ViewerPicture() = default;
    // `size` is the picture's own size; an image smaller than that is a screen copy of it.
    static ViewerPicture fromFile(QImage image, QSize size = QSize());
    static ViewerPicture edited(QImage image);

    Version version() const { return version_; }
    bool isNull() const { return version_ == Version::None; }
    bool isFull() const { return version_ == Version::FromFile || version_ == Version::Edited; }
    bool isEdited() const { return version_ == Version::Edited; }

    const QImage& image() const { return image_; }
    QSize size() const { return size_; }

    // Hands the pixels over without a copy, so a filter can work on them in place; leaves None.
    QImage take();
    // The same picture in another pixel layout; the version stays.
    void convert(QImage image);
    // The pixels for drawing on in place; call markEdited() after.
    QImage& pixels() { return image_; }
    // The pixels changed in place: the picture is now what they hold, at their size.
    void markEdited();

private:
    QImage image_;
    QSize size_;
    Version version_ = Version::None;
};
