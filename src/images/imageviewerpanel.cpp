/*
 * Builds the Image Viewer panel's children, menu and signal wiring, and carries a picture from a
 * path or an in-memory image to the screen. The constructor makes only the slide timer and the
 * PictureDocument, so currentFile() and document() work before the panel is built; build() later
 * creates the view, bottom bar and popups. showPicture() hands a path to the document, whose
 * stateChanged signal reaches loadingMoved() for the status line and whose opened signal reaches
 * finishShow(), which reapplies the zoom mode. The view and every command share that one document,
 * and its path is the current file.
 */
#include "images/imageviewerpanel.h"

#include "images/model/imagefilters.h"
#include "images/model/pictureinfo.h"
#include "images/model/viewergeometry.h"
#include "images/pictureview.h"
#include "images/viewerbars.h"
#include "images/viewerpopups.h"
#include "ui/filecursor.h"
#include "ui/workbench.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

// The slide timer and the document are parented to the panel, so Qt deletes them with it; every
// child widget stays null until build() runs.
ImageViewerPanel::ImageViewerPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::ImageViewer, workbench, parent), slideTimer_(new QTimer(this)),
      document_(new PictureDocument(this)) {
    setAutoFillBackground(false);
    slideTimer_->setObjectName(QStringLiteral("Timer3"));
}

// The view must exist before wireControls() connects its signals, and buildMenu() must run before
// bestRatioAction_ is ticked below.
void ImageViewerPanel::build() {
    view_ = new PictureView(*document_, this);
    bar_ = new ViewerBottomBar(this);
    zoom_ = new ZoomPanel(this);
    info_ = new InfoPanel(this);
    colorPanel_ = new ColorCorrectionPanel(this);
    // Placed by hand, not by a layout: built while the panel shows, they would stay hidden otherwise.
    for (QWidget* w : std::initializer_list<QWidget*>{view_, bar_, zoom_})
        w->show();
    info_->hide();
    colorPanel_->hide();
    // A placeholder frame; layoutChildren() at the end of build() replaces it with the frame of
    // the zoom mode.
    view_->setFrame(QRect(1, 1, 100, 100));
    buildMenu();
    wireControls();
    // Start-up ticks "The best ratio".
    zoomMode_ = ZoomMode::BestRatio;
    bestRatioAction_->setChecked(true);
    layoutChildren();
}

ImageViewerPanel::~ImageViewerPanel() = default;

// Before build() there is no view, so the panel reports black.
QColor ImageViewerPanel::background() const {
    return view_ ? view_->background() : QColor(Qt::black);
}

// Builds first so that a colour set before the first showing reaches the view and is not lost.
void ImageViewerPanel::setBackground(const QColor& color) {
    ensureBuilt();
    view_->setBackground(color);
}

// The whole panel, not the part left beside the bars: the view covers the panel and the bar and
// popups lie on top of it.
QSize ImageViewerPanel::area() const {
    return size();
}

void ImageViewerPanel::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ViewerMenu"));
    // Each entry gets an object name and a triggered connection; the action is returned so that
    // checkable entries can be kept in members.
    const auto add = [this](const QString& text, auto slot, const char* name) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actualSizeAction_ = add(
        tr("Actual size"), [this] { actualSize(); }, "ActualSize1");
    fitAction_ = add(
        tr("Fit to window"), [this] { fitToWindow(); }, "FitToWindow1");
    bestRatioAction_ = add(
        tr("The best ratio"), [this] { bestRatio(); }, "TheBestRatio1");
    auto* zoomGroup = new QActionGroup(this);
    // At most one zoom entry is ticked, and the ticked one can be unticked, which leaves none
    // ticked.
    zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {actualSizeAction_, fitAction_, bestRatioAction_}) {
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    menu_->addSeparator();
    showPanelAction_ = add(
        tr("Show panel"), [this] { zoom_->setVisible(showPanelAction_->isChecked()); }, "ShowPanel1");
    showPanelAction_->setCheckable(true);
    // Ticked at start because build() shows the zoom panel.
    showPanelAction_->setChecked(true);
    showInfoAction_ = add(
        tr("Show info"),
        [this] {
            // Filled at once too, so the panel never opens empty on a picture already shown.
            if (showInfoAction_->isChecked())
                fillInfo();
            info_->setVisible(showInfoAction_->isChecked());
            info_->raise();
        },
        "ShowInfo1");
    showInfoAction_->setCheckable(true);
    menu_->addSeparator();
    add(
        tr("Negative"), [this] { negative(); }, "Negative1");
    add(
        tr("Grayscale"), [this] { grayscale(); }, "Grayscale1");
    add(
        tr("Reverse"), [this] { reverse(); }, "Reverse1");
    add(
        tr("Rotate"), [this] { rotateAsked(); }, "Rotate1");
    add(
        tr("Blur"), [this] { blur(); }, "Blur1");
    add(
        tr("Smooth (slow)"), [this] { smooth(); }, "Smooth1");
    colorCorrectionAction_ = add(
        tr("Color correction"), [this] { toggleColorCorrection(); }, "ColorCorrection1");
    colorCorrectionAction_->setCheckable(true);
    menu_->addSeparator();
    // The numbers 0, 1 and 2 index the caption and filter tables in saveAs() and are cast to
    // PictureSaver::Kind, so they must keep this order.
    add(
        tr("Save as PNG"), [this] { saveAs(0); }, "SaveAsPNG1");
    add(
        tr("Save as JPG"), [this] { saveAs(1); }, "SaveAsJPG1");
    add(
        tr("Save as BMP"), [this] { saveAs(2); }, "SaveAsBMP1");
    menu_->addSeparator();
    slideRandomAction_ = add(
        tr("Slide show (random)"), [this] { slideShow(SlideMode::Random); }, "SlideShowRandom1");
    slideNextAction_ = add(
        tr("Slide show (next)"), [this] { slideShow(SlideMode::Next); }, "SlideShowNext1");
    slideRandomAction_->setCheckable(true);
    slideNextAction_->setCheckable(true);
    menu_->addSeparator();
    // These arrive with the fullscreen window and the wallpaper service.
    fullscreenAction_ = menu_->addAction(tr("Fullscreen"));
    fullscreenAction_->setObjectName(QStringLiteral("Fullscreen1"));
    fullscreenAction_->setEnabled(false);
    QAction* wallpaper = menu_->addAction(tr("Set as wallpaper"));
    wallpaper->setObjectName(QStringLiteral("SetAsWallpaper1"));
    wallpaper->setEnabled(false);
    add(
        tr("Print"), [this] { print(); }, "Print1");
}

void ImageViewerPanel::wireControls() {
    connect(view_, &PictureView::contextMenuWanted, this, [this](QPoint at) { menu_->popup(at); });
    connect(view_, &PictureView::wheelTurned, this, [this](QPoint at, int delta) { wheelZoom(at, delta); });
    // Space picks a random picture, Left or Up the previous one, and any other key the next one.
    connect(view_, &PictureView::stepKey, this, [this](int key) {
        if (key == Qt::Key_Space)
            randomImage();
        else if (key == Qt::Key_Left || key == Qt::Key_Up)
            previousImage();
        else
            nextImage();
    });
    connect(view_, &PictureView::textWanted, this, &ImageViewerPanel::putTextAt);

    connect(bar_->random, &QToolButton::clicked, this, &ImageViewerPanel::randomImage);
    connect(bar_->previous, &QToolButton::clicked, this, &ImageViewerPanel::previousImage);
    connect(bar_->next, &QToolButton::clicked, this, &ImageViewerPanel::nextImage);
    // Each of the three buttons reaches applyTool(), which reads all three states, so unticking
    // one also updates the tool.
    for (QToolButton* t : {bar_->cut, bar_->draw, bar_->text})
        connect(t, &QToolButton::toggled, this, &ImageViewerPanel::applyTool);
    // Right turns 90 degrees and left 270, filling uncovered corners with white; afterRotation()
    // then resizes the frame for the new picture size.
    connect(bar_->rotateRight, &QToolButton::clicked, this, [this] {
        rotateBy(90, Qt::white);
        afterRotation();
    });
    connect(bar_->rotateLeft, &QToolButton::clicked, this, [this] {
        rotateBy(270, Qt::white);
        afterRotation();
    });
    bar_->fullscreen->setEnabled(false);
    connect(bar_->penColor, &QToolButton::clicked, this, &ImageViewerPanel::choosePenColor);
    connect(bar_->penSize, &QComboBox::textActivated, this, &ImageViewerPanel::setPenSizeText);
    // Leaving the line edit also applies the typed size; setPenSizeText() drops the repeat when
    // Enter sends both signals.
    connect(bar_->penSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { setPenSizeText(bar_->penSize->currentText()); });
    connect(bar_->slideShow, &QToolButton::clicked, this, [this] { slideShow(SlideMode::Next); });
    // Laying out again lets the popups drop down to the panel's bottom edge, since popupBottom
    // uses the panel height when the bar is hidden.
    connect(bar_->hide, &QToolButton::clicked, this, [this] {
        bar_->setVisible(false);
        layoutChildren();
    });
    connect(bar_->strip, &ColorStrip::colorPicked, this, [this](const QColor& c) {
        setBackground(c);
        Q_EMIT backgroundChosen(c);
    });

    connect(zoom_->bar, &QSlider::valueChanged, this, &ImageViewerPanel::setZoomBar);
    // The frame is moved to the corner first, so actualSize() starts from the top left.
    connect(zoom_, &ZoomPanel::actualSizeClicked, this, [this] {
        view_->moveFrame(QPoint(1, 1));
        actualSize();
    });
    // Unticking the menu entry keeps it in step with a popup closed by its own button.
    connect(zoom_, &ZoomPanel::closeClicked, this, [this] {
        zoom_->hide();
        showPanelAction_->setChecked(false);
    });
    connect(info_, &InfoPanel::closeClicked, this, [this] {
        info_->hide();
        showInfoAction_->setChecked(false);
    });
    connect(colorPanel_, &ColorCorrectionPanel::changed, this, &ImageViewerPanel::applyColorCorrection);
    // The entry is unticked first, so toggleColorCorrection() takes its closing branch: it hides
    // the panel and drops the reference copy.
    connect(colorPanel_, &ColorCorrectionPanel::closeClicked, this, [this] {
        colorCorrectionAction_->setChecked(false);
        toggleColorCorrection();
    });
    connect(slideTimer_, &QTimer::timeout, this, &ImageViewerPanel::slideTick);
    connect(document_, &PictureDocument::stateChanged, this, &ImageViewerPanel::loadingMoved);
    connect(document_, &PictureDocument::opened, this, &ImageViewerPanel::finishShow);
}

// Shows the bar again, because its hide button may have hidden it. The status line is set only
// when the current file still exists on disk.
void ImageViewerPanel::chosen() {
    bar_->show();
    if (!currentFile().isEmpty()) {
        const QFileInfo info(currentFile());
        if (info.exists())
            workbench().setStatusLine(
                PictureInfo::chosenStatusLine(currentFile(), view_->pictureSize(), info.lastModified()));
    }
    layoutChildren();
}

// Builds first, because a picture can arrive before the panel has ever been shown.
void ImageViewerPanel::showPicture(const QString& path) {
    ensureBuilt();
    // The file list announces the entry the viewer itself moved to; the viewer shows that one anyway.
    if (path.isEmpty() || movingCursor_)
        return;
    // Choosing the panel is skipped when it is already visible.
    if (!isVisible())
        workbench().choosePanel(PanelId::ImageViewer);
    bar_->releaseEditing();
    // "The best ratio" shows a picture no larger than the panel, so a quick small decode is all it needs.
    document_->open(path, area(),
                    zoomMode_ == ZoomMode::BestRatio ? PictureDocument::Need::ScreenSize
                                                     : PictureDocument::Need::OwnSize);
}

// Failed writes the loader's failure text; Probed writes, for example, "Opening a.png (800 x
// 600)...". Any other state leaves the status line as it is.
void ImageViewerPanel::loadingMoved(PictureDocument::State state) {
    const PictureDocument::Request& request = document_->request();
    if (state == PictureDocument::State::Failed)
        workbench().setStatusLine(PictureLoader::failureText(request.path, request.error));
    else if (state == PictureDocument::State::Probed)
        workbench().setStatusLine(QStringLiteral("Opening %1 (%2 x %3)...")
                                      .arg(QFileInfo(request.path).fileName())
                                      .arg(request.size.width())
                                      .arg(request.size.height()));
}

// FitToWindow also goes through bestRatio(), which sets the mode to BestRatio, so a new picture
// leaves fit-to-window. With no mode, the children are only laid out again.
void ImageViewerPanel::finishShow() {
    writeStatusLine();
    if (zoomMode_ == ZoomMode::ActualSize)
        actualSize();
    else if (zoomMode_ == ZoomMode::FitToWindow || zoomMode_ == ZoomMode::BestRatio)
        bestRatio();
    else
        layoutChildren();
    // Closes colour correction, whose reference copy belongs to the previous picture.
    closeColorCorrection();
    if (showInfoAction_->isChecked())
        fillInfo();
}

// A null image is ignored. Otherwise the panel is chosen even when it is already visible, and the
// picture is shown in "The best ratio".
void ImageViewerPanel::showImage(const QImage& image) {
    ensureBuilt();
    if (image.isNull())
        return;
    workbench().choosePanel(PanelId::ImageViewer);
    bar_->releaseEditing();
    document_->showImage(image);
    closeColorCorrection();
    bestRatio();
}

void ImageViewerPanel::writeStatusLine() {
    const QString path = currentFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    // The position is counted from 1: row 4 of 10 gives 5 of 10. Without a file list both numbers
    // are 0.
    const int position = files_ ? files_->current() + 1 : 0;
    const int count = files_ ? files_->count() : 0;
    workbench().setStatusLine(
        PictureInfo::statusLine(path, position, count, document_->fileSize(), info.lastModified()));
}

// Nothing is filled when there is no current file or it is gone from disk. Both sizes are passed:
// the document's own size and the size on disk.
void ImageViewerPanel::fillInfo() {
    const QString path = currentFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    info_->setInfo(info.fileName(),
                   PictureInfo::infoLines(path, document_->fileSize(), info.size(), info.lastModified()));
}
