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
#include <QMovie>
#include <QSlider>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QToolButton>

ImageViewerPanel::ImageViewerPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::ImageViewer, workbench, parent), slideTimer_(new QTimer(this)),
      fullDecode_(new QFutureWatcher<PictureLoader::Result>(this)),
      opening_(new QFutureWatcher<PictureLoader::Result>(this)) {
    setAutoFillBackground(false);
    slideTimer_->setObjectName(QStringLiteral("Timer3"));
}

void ImageViewerPanel::build() {
    view_ = new PictureView(this);
    bar_ = new ViewerBottomBar(this);
    zoom_ = new ZoomPanel(this);
    info_ = new InfoPanel(this);
    colorPanel_ = new ColorCorrectionPanel(this);
    // Placed by hand, not by a layout: built while the panel shows, they would stay hidden otherwise.
    for (QWidget* w : std::initializer_list<QWidget*>{view_, bar_, zoom_})
        w->show();
    info_->hide();
    colorPanel_->hide();
    view_->setFrame(QRect(1, 1, 100, 100));
    buildMenu();
    wireControls();
    // Start-up ticks "The best ratio".
    zoomMode_ = ZoomMode::BestRatio;
    bestRatioAction_->setChecked(true);
    layoutChildren();
}

ImageViewerPanel::~ImageViewerPanel() {
    fullDecode_->disconnect(this);
    opening_->disconnect(this);
}

const QImage& ImageViewerPanel::picture() const {
    static const QImage none;
    return view_ ? view_->picture().image() : none;
}

QColor ImageViewerPanel::background() const {
    return view_ ? view_->background() : QColor(Qt::black);
}

void ImageViewerPanel::setBackground(const QColor& color) {
    ensureBuilt();
    view_->setBackground(color);
}

QSize ImageViewerPanel::area() const {
    return size();
}

void ImageViewerPanel::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ViewerMenu"));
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
    zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {actualSizeAction_, fitAction_, bestRatioAction_}) {
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    menu_->addSeparator();
    showPanelAction_ = add(
        tr("Show panel"), [this] { zoom_->setVisible(showPanelAction_->isChecked()); }, "ShowPanel1");
    showPanelAction_->setCheckable(true);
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
    for (QToolButton* t : {bar_->cut, bar_->draw, bar_->text})
        connect(t, &QToolButton::toggled, this, &ImageViewerPanel::applyTool);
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
    connect(bar_->penSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { setPenSizeText(bar_->penSize->currentText()); });
    connect(bar_->slideShow, &QToolButton::clicked, this, [this] { slideShow(SlideMode::Next); });
    connect(bar_->hide, &QToolButton::clicked, this, [this] {
        bar_->setVisible(false);
        layoutChildren();
    });
    connect(bar_->strip, &ColorStrip::colorPicked, this, [this](const QColor& c) {
        setBackground(c);
        Q_EMIT backgroundChosen(c);
    });

    connect(zoom_->bar, &QSlider::valueChanged, this, &ImageViewerPanel::setZoomBar);
    connect(zoom_, &ZoomPanel::actualSizeClicked, this, [this] {
        view_->moveFrame(QPoint(1, 1));
        actualSize();
    });
    connect(zoom_, &ZoomPanel::closeClicked, this, [this] {
        zoom_->hide();
        showPanelAction_->setChecked(false);
    });
    connect(info_, &InfoPanel::closeClicked, this, [this] {
        info_->hide();
        showInfoAction_->setChecked(false);
    });
    connect(colorPanel_, &ColorCorrectionPanel::changed, this, &ImageViewerPanel::applyColorCorrection);
    connect(colorPanel_, &ColorCorrectionPanel::closeClicked, this, [this] {
        colorCorrectionAction_->setChecked(false);
        toggleColorCorrection();
    });
    connect(slideTimer_, &QTimer::timeout, this, &ImageViewerPanel::slideTick);
    connect(fullDecode_, &QFutureWatcher<PictureLoader::Result>::finished, this,
            &ImageViewerPanel::adoptFullDecode);
    connect(opening_, &QFutureWatcher<PictureLoader::Result>::finished, this, &ImageViewerPanel::adoptOpened);
}

void ImageViewerPanel::chosen() {
    bar_->show();
    if (!currentFile_.isEmpty()) {
        const QFileInfo info(currentFile_);
        if (info.exists())
            workbench().setStatusLine(
                PictureInfo::chosenStatusLine(currentFile_, view_->pictureSize(), info.lastModified()));
    }
    layoutChildren();
}

void ImageViewerPanel::showPicture(const QString& path) {
    ensureBuilt();
    // The file list announces the entry the viewer itself moved to; the viewer shows that one anyway.
    if (path.isEmpty() || movingCursor_)
        return;
    if (!isVisible())
        workbench().choosePanel(PanelId::ImageViewer);
    bar_->releaseEditing();
    // "The best ratio" shows a picture no larger than the panel, so a quick small decode is all it needs.
    if (load(path, zoomMode_ != ZoomMode::BestRatio) == Load::Shown)
        finishShow(path);
}

void ImageViewerPanel::finishShow(const QString& path) {
    currentFile_ = path;
    writeStatusLine();
    if (zoomMode_ == ZoomMode::ActualSize)
        actualSize();
    else if (zoomMode_ == ZoomMode::FitToWindow || zoomMode_ == ZoomMode::BestRatio)
        bestRatio();
    else
        layoutChildren();
    closeColorCorrection();
    if (showInfoAction_->isChecked())
        fillInfo();
}

void ImageViewerPanel::showImage(const QImage& image) {
    ensureBuilt();
    if (image.isNull())
        return;
    workbench().choosePanel(PanelId::ImageViewer);
    bar_->releaseEditing();
    stopMovie();
    ++loadGeneration_; // a decode still running for the last file must not replace it
    view_->setPicture(ViewerPicture::edited(image));
    closeColorCorrection();
    bestRatio();
}

ImageViewerPanel::Load ImageViewerPanel::load(const QString& path, bool wantFull) {
    const PictureLoader::Probe probe = PictureLoader::probe(path);
    if (!probe.error.isEmpty()) {
        workbench().setStatusLine(PictureLoader::failureText(path, probe.error));
        return Load::Failed;
    }
    ++loadGeneration_;
    if (probe.animated) {
        auto* movie = new QMovie(path, QByteArray(), this);
        if (movie->isValid() && movie->jumpToFrame(0) && !movie->currentImage().isNull()) {
            stopMovie();
            movie_ = movie;
            view_->setPicture(ViewerPicture::fromFile(movie_->currentImage()));
            fileSize_ = movie_->currentImage().size();
            connect(movie_, &QMovie::frameChanged, this, [this] {
                if (movie_)
                    view_->setPicture(ViewerPicture::fromFile(movie_->currentImage(), view_->pictureSize()));
            });
            movie_->start();
            return Load::Shown;
        }
        delete movie;
    }
    const QSize a = area();
    const bool large =
        probe.size.isValid() && (probe.size.width() > a.width() || probe.size.height() > a.height());
    const bool preview = probe.canScale && large;
    if (!preview && probe.size.isValid() &&
        qint64(probe.size.width()) * probe.size.height() > kOpenInBackground) {
        // Too big to decode without freezing the window: the previous picture stays until it is ready.
        openingPath_ = path;
        openGeneration_ = loadGeneration_;
        opening_->setFuture(QtConcurrent::run([path] { return PictureLoader::load(path); }));
        workbench().setStatusLine(QStringLiteral("Opening %1 (%2 x %3)...")
                                      .arg(QFileInfo(path).fileName())
                                      .arg(probe.size.width())
                                      .arg(probe.size.height()));
        return Load::Opening;
    }
    // A large JPEG is first decoded at about the size shown; "The best ratio" needs no more, the other
    // modes get the full picture from a background decode.
    const PictureLoader::Result r = PictureLoader::load(path, preview ? a : QSize());
    if (r.image.isNull()) {
        workbench().setStatusLine(PictureLoader::failureText(path, r.error));
        return Load::Failed;
    }
    stopMovie();
    view_->setPicture(ViewerPicture::fromFile(r.image, r.fullSize));
    fileSize_ = r.fullSize;
    if (r.reduced && wantFull)
        startFullDecode(path);
    return Load::Shown;
}

void ImageViewerPanel::adoptOpened() {
    if (openGeneration_ != loadGeneration_ || opening_->isRunning())
        return;
    openGeneration_ = -1;
    const PictureLoader::Result r = opening_->result();
    if (r.image.isNull()) {
        workbench().setStatusLine(PictureLoader::failureText(openingPath_, r.error));
        return;
    }
    stopMovie();
    view_->setPicture(ViewerPicture::fromFile(r.image, r.fullSize));
    fileSize_ = r.fullSize;
    finishShow(openingPath_);
}

void ImageViewerPanel::startFullDecode(const QString& path) {
    decodeGeneration_ = loadGeneration_;
    fullDecode_->setFuture(QtConcurrent::run([path] { return PictureLoader::load(path); }));
}

void ImageViewerPanel::adoptFullDecode() {
    if (decodeGeneration_ != loadGeneration_ || !fullDecode_->future().isValid() || fullDecode_->isRunning())
        return;
    decodeGeneration_ = -1;
    const PictureLoader::Result r = fullDecode_->result();
    // The preview stays when the decode failed or the picture changed meanwhile.
    if (!r.image.isNull() && !view_->picture().isFull() && r.image.size() == view_->pictureSize())
        view_->setPicture(ViewerPicture::fromFile(r.image));
}

QImage ImageViewerPanel::editablePicture() {
    ensureBuilt();
    stopMovie();
    if (view_->picture().isFull())
        return view_->picture().image();
    if (decodeGeneration_ == loadGeneration_ && fullDecode_->isRunning()) {
        fullDecode_->waitForFinished();
        adoptFullDecode();
    }
    // The first edit of a screen copy decodes the file's picture at its own size, so the edit and a
    // save keep that size.
    if (!view_->picture().isFull() && !currentFile_.isEmpty()) {
        const PictureLoader::Result r = PictureLoader::load(currentFile_);
        if (!r.image.isNull() && r.image.size() == view_->pictureSize())
            view_->setPicture(ViewerPicture::fromFile(r.image));
    }
    return view_->picture().image();
}

void ImageViewerPanel::stopMovie() {
    if (!movie_)
        return;
    QMovie* movie = movie_;
    movie_ = nullptr;
    movie->stop();
    movie->deleteLater();
}

bool ImageViewerPanel::reloadFromFile() {
    // Unsaved edits are worth more than the sharper picture a reload would give.
    if (currentFile_.isEmpty() || view_->picture().isEdited())
        return false;
    return load(currentFile_, true) == Load::Shown;
}

void ImageViewerPanel::writeStatusLine() {
    const QFileInfo info(currentFile_);
    if (!info.exists())
        return;
    const int position = files_ ? files_->current() + 1 : 0;
    const int count = files_ ? files_->count() : 0;
    workbench().setStatusLine(
        PictureInfo::statusLine(currentFile_, position, count, fileSize_, info.lastModified()));
}

void ImageViewerPanel::fillInfo() {
    const QFileInfo info(currentFile_);
    if (!info.exists())
        return;
    info_->setInfo(info.fileName(),
                   PictureInfo::infoLines(currentFile_, fileSize_, info.size(), info.lastModified()));
}
