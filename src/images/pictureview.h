#pragma once

#include "images/model/viewerpicture.h"

class PictureDocument;

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

// The picture area of the viewer (`Image1`): draws the document's picture into its frame, pans it, and
// draws, writes and cuts on it. The frame is in this widget's pixels; the picture keeps its own
// resolution, and the displayed rectangle maps between the two. Drawing, writing and cutting expect a
// full version of the picture (the panel asks the document for one when a tool is chosen).
class PictureView final : public QWidget {
    Q_OBJECT
public:
    enum class Tool { None, Cut, Draw, Text };

    // The document must outlive the view.
    explicit PictureView(PictureDocument& document, QWidget* parent = nullptr);

    // A screen copy is drawn as if it had the picture's own size.
    const ViewerPicture& picture() const;
    // The picture's own size, also while a screen copy of it is shown.
    QSize pictureSize() const;

    QRect frame() const { return frame_; }
    void setFrame(const QRect& frame);
    void moveFrame(QPoint topLeft);
    // Stretch, proportional and centre, as one switch: the three are always set together.
    void setFitted(bool fitted);
    bool fitted() const { return fitted_; }
    // The frame takes the picture's size.
    void setAutoSize(bool on);

    void setBackground(const QColor& color);
    QColor background() const { return background_; }

    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    void setPen(const QColor& color, int size);

    // Where the picture is drawn, in widget pixels.
    QRect displayedRect() const;
    // A widget point in picture pixels.
    QPointF toPicture(QPointF widgetPoint) const;
    // Writes `text` with its top-left corner at the picture point, in the pen colour and size.
    void putText(QPointF picturePoint, const QString& text);

Q_SIGNALS:
    void wheelTurned(QPoint widgetPoint, int delta);
    void doubleClicked();
    void textWanted(QPointF picturePoint);
    void stepKey(int key);
    void contextMenuWanted(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Pen width and font size are given in screen pixels; on a scaled picture they grow with the scale.
    double pictureScale() const;
    void drawLine(QPointF from, QPointF to);
    void cutTo(QRect widgetRect);
    void pictureChanged();

    PictureDocument& document_;
    QRect frame_;
    bool fitted_ = true;
    bool autoSize_ = false;
    QColor background_ = Qt::black;

    Tool tool_ = Tool::None;
    QColor penColor_ = Qt::black;
    int penSize_ = 10;

    bool pressed_ = false;
    QPoint anchor_;
    QPointF lastPicturePoint_;
    bool rubberBand_ = false;
    QPoint bandStart_;
    QPoint bandEnd_;
};
