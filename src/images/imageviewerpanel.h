#pragma once

#include "images/model/folderstepper.h"
#include "images/model/pictureloader.h"
#include "ui/panel.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>

class ColorCorrectionPanel;
class FileCursor;
class InfoPanel;
class PictureView;
class QAction;
class QActionGroup;
class QMenu;
class QMovie;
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

    QString currentFile() const { return currentFile_; }
    const QImage& picture() const;
    // The picture at full resolution with every edit, waiting for a background decode if one runs.
    QImage editablePicture();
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

    // Loading.
    enum class Load { Failed, Shown, Opening };
    // Pictures above this many pixels that cannot be decoded small are opened in the background.
    static constexpr qint64 kOpenInBackground = 40'000'000;
    // `wantFull`: after a quick small decode, also decode the full picture in the background.
    Load load(const QString& path, bool wantFull);
    void finishShow(const QString& path);
    void adoptOpened();
    void startFullDecode(const QString& path);
    void adoptFullDecode();
    void stopMovie();
    bool reloadFromFile();

    void step(const std::function<int(FolderStepper&)>& how);
    void writeStatusLine();
    void fillInfo();
    void replacePicture(QImage edited);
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

    QString currentFile_;
    ZoomMode zoomMode_ = ZoomMode::None;
    QSize baseSize_;
    QSize fileSize_; // the picture's size in its file
    bool zoomBusy_ = false;
    QMovie* movie_ = nullptr;
    QImage reference_; // colour-correction reference copy
    QColor penColor_ = Qt::black;
    int penSize_ = 10;
    QString lastText_;
    SlideMode slideMode_ = SlideMode::None;
    QString intervalText_ = QStringLiteral("3000");
    FileCursor* files_ = nullptr;
    bool movingCursor_ = false;
    QString lastSaveName_;

    // The full-resolution decode that follows a quick preview.
    QFutureWatcher<PictureLoader::Result>* fullDecode_;
    int loadGeneration_ = 0;
    int decodeGeneration_ = -1;
    // A large picture being opened in the background.
    QFutureWatcher<PictureLoader::Result>* opening_;
    QString openingPath_;
    int openGeneration_ = -1;
};
