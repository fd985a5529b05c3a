#pragma once

#include <QObject>

class DrawNotesPanel;
class ImageViewerPanel;
class QWidget;

// Application-wide: while the pointer rests on the viewer's picture, the arrow keys and Space step
// through its folder even when another control has the focus (except the file list, whose arrows move
// its selection, and text boxes being typed in). The picture itself handles these keys when focused.
class ViewerKeys final : public QObject {
    Q_OBJECT
public:
    ViewerKeys(ImageViewerPanel& viewer, QWidget& fileList, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pointerOnPicture() const;

    ImageViewerPanel& viewer_;
    QWidget& fileList_;
};

// Application-wide: the wheel over the drawing notes' pad scrolls it vertically by the wheel's own delta
// (one notch, 120, is 120 pixels), whatever the scroll area's step.
class DrawingWheel final : public QObject {
    Q_OBJECT
public:
    explicit DrawingWheel(DrawNotesPanel& panel, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DrawNotesPanel& panel_;
};
