#pragma once

#include "images/model/folderstepper.h"
#include "images/model/picturedocument.h"
#include "ui/panel.h"

#include <QImage>

class ColorCorrectionPanel;
class FileCursor;
class InfoPanel;
class PictureView;
class QAction;
class QActionGroup;
class QMenu;
class QPrinter;
class QTimer;
class ViewerBottomBar;
class ZoomPanel;

// The Image Viewer panel: one picture at a time, zoomed, panned, stepped through its folder, edited
// and saved. Editing works on the picture in memory; nothing is written unless the user saves.
class ImageViewerPanel final : public Panel {
    Q_OBJECT
public:
    enum class ZoomMode { None, ActualSize, FitToWindow, BestRatio };
    enum class SlideMode { None, Random, Next };

    explicit ImageViewerPanel(Workbench& workbench, QWidget* parent = nullptr);
    ~ImageViewerPanel() override;

    // Makes `path` the current image file and shows it (also chooses this panel).
    void showPicture(const QString& path);
    // Shows a picture that has no file yet (a snip of the screen) in "The best ratio"; it counts as an
    // edit, so it can be saved.
    void showImage(const QImage& image);
    // The file list that stepping goes through and the status line counts in; it must outlive the panel.
    void setFileCursor(FileCursor* files) { files_ = files; }

    QString currentFile() const { return document_->path(); }
    const QImage& picture() const { return document_->picture().image(); }
    // The picture shown and its loading; edits ask it for the full picture first.
    PictureDocument& document() { return *document_; }
    ZoomMode zoomMode() const { return zoomMode_; }
    // Null until the panel is built (its first showing or the first picture handed to it).
    PictureView* view() const { return view_; }
    SlideMode slideMode() const { return slideMode_; }
    QColor background() const;

    void chosen() override;

    // Viewer commands, also reached from the menu and the bottom bar.
    void actualSize();
    void fitToWindow();
    void bestRatio();
    void smooth();
    void setZoomBar(int position);
    void wheelZoom(QPoint pointInFrame, int delta);
    void nextImage();
    void previousImage();
    void randomImage();
    void negative();
    void grayscale();
    void reverse();
    void rotateAsked();
    void rotateBy(double degrees, const QColor& background);
    void blur();
    void toggleColorCorrection();
    void applyColorCorrection(int red, int green, int blue);
    void saveAs(int kind); // PictureSaver::Kind
    // "Print": the current image file as it is on disk (not the edits), through the print dialog;
    // nothing without a current file.
    void print();
    // The same after the dialog: prints on `printer`, reporting a failure in a message box.
    void printOn(QPrinter& printer);
    void slideShow(SlideMode mode);
    void setBackground(const QColor& color);

Q_SIGNALS:
    // The colour strip also colours the gallery.
    void backgroundChosen(const QColor& color);

protected:
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void wireControls();
    void layoutChildren();
    QSize area() const;

    // What the document's loading means for the panel: the status line, and the zoom mode applied to
    // a new picture.
    void loadingMoved(PictureDocument::State state);
    void finishShow();

    void step(const std::function<int(FolderStepper&)>& how);
    void writeStatusLine();
    void fillInfo();
    // "The best ratio": the frame fits the panel and an unedited picture is kept as a smoothed screen copy.
    void scaleDownForScreen();
    void afterRotation();
    void closeColorCorrection();
    void applyTool();
    void putTextAt(QPointF picturePoint);
    void choosePenColor();
    void setPenSizeText(const QString& text);
    void slideTick();

    PictureView* view_ = nullptr;
    ViewerBottomBar* bar_ = nullptr;
    ZoomPanel* zoom_ = nullptr;
    InfoPanel* info_ = nullptr;
    ColorCorrectionPanel* colorPanel_ = nullptr;
    QMenu* menu_ = nullptr;
    QTimer* slideTimer_;

    QAction* actualSizeAction_ = nullptr;
    QAction* fitAction_ = nullptr;
    QAction* bestRatioAction_ = nullptr;
    QAction* showPanelAction_ = nullptr;
    QAction* showInfoAction_ = nullptr;
    QAction* colorCorrectionAction_ = nullptr;
    QAction* slideRandomAction_ = nullptr;
    QAction* slideNextAction_ = nullptr;
    QAction* fullscreenAction_ = nullptr;

    PictureDocument* document_;
    ZoomMode zoomMode_ = ZoomMode::None;
    QSize baseSize_;
    bool zoomBusy_ = false;
    QImage reference_; // colour-correction reference copy
    QColor penColor_ = Qt::black;
    int penSize_ = 10;
    QString lastText_;
    SlideMode slideMode_ = SlideMode::None;
    QString intervalText_ = QStringLiteral("3000");
    FileCursor* files_ = nullptr;
    bool movingCursor_ = false;
    QString lastSaveName_;
};
