/*
 * Builds and updates the viewer's picture record, keeping image, own size and version in step;
 * both factories return None for a null image.
 */
#include "images/model/viewerpicture.h"

ViewerPicture ViewerPicture::fromFile(QImage image, QSize size) {
    ViewerPicture p;
    if (image.isNull())
        return p;
    p.size_ = size.isValid() ? size : image.size();
    // Any mismatch between the decoded image and the given size marks a screen copy, e.g. 800x600
    // decoded for a 4000x3000 file.
    p.version_ = image.size() == p.size_ ? Version::FromFile : Version::ScreenCopy;
    p.image_ = std::move(image);
    return p;
}

ViewerPicture ViewerPicture::edited(QImage image) {
    ViewerPicture p;
    if (image.isNull())
        return p;
    p.size_ = image.size();
    p.version_ = Version::Edited;
    p.image_ = std::move(image);
    return p;
}

QImage ViewerPicture::take() {
    size_ = QSize();
    version_ = Version::None;
    return std::move(image_);
}

// A converted image of another size is ignored, so size_ and the version stay true to the pixels
// held.
void ViewerPicture::convert(QImage image) {
    if (image.size() == image_.size())
        image_ = std::move(image);
}

void ViewerPicture::markEdited() {
    if (image_.isNull())
        return;
    size_ = image_.size();
    version_ = Version::Edited;
}
