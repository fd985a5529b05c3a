#include "tools/thumbnailstrip.h"

#include "tools/model/clipboardlog.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr int kStripHeight = 146;

// One captured picture, shown scaled to fit with its aspect ratio kept and centred.
class Thumbnail final : public QAbstractButton {
public:
    Thumbnail(const QImage& picture, QWidget* parent) : QAbstractButton(parent), picture_(picture) {
        const int side = ClipboardLog::kThumbnailSize;
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        if (!picture.isNull())
            scaled_ =
                QPixmap::fromImage(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!scaled_.isNull())
            painter.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
        if (hasFocus()) {
            painter.setPen(palette().color(QPalette::Highlight));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    QImage picture_;
    QPixmap scaled_;
};

} // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFixedHeight(kStripHeight);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: black; }"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(content_);
}

bool ThumbnailStrip::isFull() const {
    return count() >= ClipboardLog::kMaxPictures;
}

bool ThumbnailStrip::addPicture(const QImage& picture) {
    if (isFull())
        return false;
    const int number = count() + 1;
    auto* thumbnail = new Thumbnail(picture, content_);
    thumbnail->setToolTip(ClipboardLog::thumbnailHint(number, picture.size()));
    thumbnail->move(ClipboardLog::thumbnailPosition(number));
    connect(thumbnail, &QAbstractButton::clicked, this, [this, thumbnail] {
        if (!thumbnail->picture().isNull())
            Q_EMIT pictureClicked(thumbnail->picture());
    });
    thumbnails_.append(thumbnail);
    const int margin = ClipboardLog::thumbnailPosition(1).x();
    content_->resize(thumbnail->geometry().right() + 1 + margin, ClipboardLog::kThumbnailSize + 2 * margin);
    thumbnail->show();
    ensureWidgetVisible(thumbnail);
    return true;
}
