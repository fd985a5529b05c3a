// The viewer's layout and its zoom modes: where the frame sits and how large it is.
#include "images/imageviewerpanel.h"
#include "images/model/imagefilters.h"
#include "images/model/viewergeometry.h"
#include "images/pictureview.h"
#include "images/viewerbars.h"
#include "images/viewerpopups.h"

#include <QAction>
#include <QLabel>
#include <QSlider>

// Lays out only after build(), because the children do not exist before it.
void ImageViewerPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    if (isBuilt())
        layoutChildren();
}

// The view covers the whole panel. The bar sits at the bottom left and the zoom panel at the
// bottom right, each 3 pixels above the bottom edge.
void ImageViewerPanel::layoutChildren() {
    const int w = width();
    const int h = height();
    view_->setGeometry(0, 0, w, h);
    // The bar ends before the zoom panel, so the panel never covers its last buttons.
    zoom_->adjustSize();
    const QSize zoomSize = zoom_->size();
    // Room for the widest bar item beside the zoom panel; a narrower window scrolls sideways.
    setMinimumWidth(bar_->minimumSizeHint().width() + zoomSize.width() + 10);
    // The bar gets the lesser of its preferred width and the room left after two 3-pixel margins,
    // the zoom panel and a 4-pixel gap. A panel 800 wide with a zoom panel 200 wide leaves 590, so
    // a preferred width of 700 gives 590.
    const int barWidth = std::min(bar_->sizeHint().width(), std::max(0, w - 6 - zoomSize.width() - 4));
    const int barHeight = bar_->heightForWidth(barWidth);
    bar_->setGeometry(3, h - barHeight - 3, barWidth, barHeight);
    zoom_->setGeometry(w - zoomSize.width() - 2, h - zoomSize.height() - 3, zoomSize.width(),
                       zoomSize.height());
    // The info and colour popups sit 10 pixels above the bar, or above the panel's bottom edge
    // when the bar is hidden; the colour popup also stays 10 pixels left of the zoom panel.
    const int popupBottom = (bar_->isHidden() ? h : bar_->y()) - 10;
    info_->move(3, popupBottom - info_->height());
    colorPanel_->move(zoom_->x() - 10 - colorPanel_->width(), popupBottom - colorPanel_->height());

    // The frame follows the new size in the current zoom mode; the picture itself is not reloaded.
    const QSize a = area();
    const QSize logical = view_->pictureSize();
    switch (zoomMode_) {
    case ZoomMode::ActualSize:
        view_->setFrame(ViewerGeometry::actualSizeFrame(logical, a));
        baseSize_ = view_->frame().size();
        break;
    case ZoomMode::FitToWindow:
        fitToWindow();
        break;
    case ZoomMode::BestRatio:
        // A picture strictly smaller than the area in both directions is shown at its own size. A
        // picture that is larger or equal in either direction, or an empty one, is fitted.
        if (!logical.isEmpty() && logical.width() < a.width() && logical.height() < a.height()) {
            view_->setFitted(false);
            view_->setFrame(ViewerGeometry::actualSizeFrame(logical, a));
        } else {
            view_->setFitted(true);
            view_->setFrame(ViewerGeometry::fitFrame(a));
        }
        baseSize_ = view_->frame().size();
        break;
    case ZoomMode::None:
        view_->setFrame(QRect(1, 1, w - 2, h - 2));
        baseSize_ = view_->frame().size();
        break;
    }
}

// Leaving "The best ratio" loads the full picture, because that mode may hold only a screen-sized
// copy.
void ImageViewerPanel::actualSize() {
    ensureBuilt();
    const bool wasBestRatio = zoomMode_ == ZoomMode::BestRatio;
    zoomMode_ = ZoomMode::ActualSize;
    actualSizeAction_->setChecked(true);
    if (wasBestRatio)
        document_->loadFullPicture();
    view_->setFitted(false);
    view_->setFrame(ViewerGeometry::actualSizeFrame(view_->pictureSize(), area()));
    view_->setAutoSize(true);
    baseSize_ = view_->frame().size();
}

void ImageViewerPanel::fitToWindow() {
    ensureBuilt();
    zoomMode_ = ZoomMode::FitToWindow;
    fitAction_->setChecked(true);
    view_->setAutoSize(false);
    view_->setFrame(ViewerGeometry::fitFrame(area()));
    baseSize_ = view_->frame().size();
    // zoomBusy_ makes the valueChanged caused by resetting the bar return early in setZoomBar(),
    // instead of zooming.
    zoomBusy_ = true;
    zoom_->bar->setValue(ViewerGeometry::kZoomBarNeutral);
    zoomBusy_ = false;
    zoom_->percent->setText(ViewerGeometry::zoomPercentText(ViewerGeometry::kZoomBarNeutral));
    view_->setFitted(true);
}

// A picture larger in either direction is fitted and scaled down for the screen. One strictly
// smaller in both is shown at its own size. A picture that equals the area in one direction and is
// smaller in the other, such as 800 x 400 in an 800 x 600 area, matches neither case and keeps its
// frame.
void ImageViewerPanel::bestRatio() {
    ensureBuilt();
    zoomMode_ = ZoomMode::BestRatio;
    bestRatioAction_->setChecked(true);
    const QSize a = area();
    const QSize size = view_->pictureSize();
    if (size.width() > a.width() || size.height() > a.height()) {
        view_->setFitted(true);
        view_->setAutoSize(false);
        view_->setFrame(ViewerGeometry::fitFrame(a));
        baseSize_ = view_->frame().size();
        scaleDownForScreen();
    } else if (size.width() < a.width() && size.height() < a.height()) {
        view_->setFitted(false);
        view_->setFrame(ViewerGeometry::actualSizeFrame(size, a));
        view_->setAutoSize(true);
        baseSize_ = view_->frame().size();
    }
}

// Does nothing when smoothTarget() gives no valid size or the scaling fails. The result becomes
// the edited picture in a frame centred in the area.
void ImageViewerPanel::smooth() {
    ensureBuilt();
    const QSize a = area();
    const QSize target = ImageFilters::smoothTarget(view_->pictureSize(), a);
    if (!target.isValid())
        return;
    // A screen copy at least as large as `target` serves as well as the full picture.
    const QSize shown = document_->picture().image().size();
    const QImage& source = shown.width() >= target.width() && shown.height() >= target.height()
                               ? document_->picture().image()
                               : document_->fullPicture();
    QImage scaled = ImageFilters::smooth(source, target);
    if (scaled.isNull())
        return;
    view_->setFrame(ViewerGeometry::centredFrame(target, a));
    document_->setEdited(std::move(scaled));
}

// Does nothing when no valid target size comes out; otherwise the frame is centred in the area at
// the target size.
void ImageViewerPanel::scaleDownForScreen() {
    const QSize a = area();
    const QSize target = ImageFilters::smoothTarget(view_->pictureSize(), a);
    if (!target.isValid())
        return;
    view_->setFrame(ViewerGeometry::centredFrame(target, a));
    // An edited picture lives only in memory: it stays whole and is drawn scaled into the frame; an
    // animation keeps playing, shown scaled.
    document_->keepScreenCopy(target);
}

// Outside fit-to-window, a move of the bar loads the full picture and switches to fit-to-window;
// the bar goes back to neutral and the position moved to is dropped. Position 0 and an empty frame
// are ignored. The new frame is worked out from baseSize_, not from the current frame size.
void ImageViewerPanel::setZoomBar(int position) {
    ensureBuilt();
    if (zoomBusy_)
        return;
    if (zoomMode_ != ZoomMode::FitToWindow) {
        document_->loadFullPicture();
        fitToWindow();
        return;
    }
    const QRect frame = view_->frame();
    if (position == 0 || frame.width() == 0 || frame.height() == 0)
        return;
    view_->setFrame(ViewerGeometry::zoomBarFrame(frame, baseSize_, position));
    zoom_->percent->setText(ViewerGeometry::zoomPercentText(position));
}

// Zooming with the wheel switches to fit-to-window first, just as the bar does. The point is
// turned into frame coordinates before the new frame is worked out, and the percent label shows
// the bar's value.
void ImageViewerPanel::wheelZoom(QPoint widgetPoint, int delta) {
    ensureBuilt();
    if (zoomMode_ != ZoomMode::FitToWindow) {
        document_->loadFullPicture();
        fitToWindow();
    }
    const QRect frame = view_->frame();
    if (frame.isEmpty())
        return;
    view_->setFrame(ViewerGeometry::wheelZoomFrame(frame, widgetPoint - frame.topLeft(), delta,
                                                   document_->picture().image().size()));
    zoom_->percent->setText(ViewerGeometry::zoomPercentText(zoom_->bar->value()));
}
