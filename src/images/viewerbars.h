#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

// The colour strip: a 160 x 28 picture of colours; a click picks the colour under the pointer.
class ColorStrip final : public QWidget {
    Q_OBJECT
public:
    explicit ColorStrip(QWidget* parent = nullptr);
    QColor colorAt(QPoint point) const;

Q_SIGNALS:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage strip_;
};

// The viewer's bottom bar.
class ViewerBottomBar final : public QFrame {
    Q_OBJECT
public:
    explicit ViewerBottomBar(QWidget* parent = nullptr);

    ColorStrip* strip;
    QToolButton* random;
    QToolButton* previous;
    QToolButton* next;
    QToolButton* cut;
    QToolButton* draw;
    QToolButton* text;
    QComboBox* penSize;
    QToolButton* penColor;
    QToolButton* rotateRight;
    QToolButton* rotateLeft;
    QToolButton* fullscreen;
    QToolButton* slideShow;
    QToolButton* hide;

    // Releases the three editing toggles.
    void releaseEditing();
};

// The zoom panel at the bottom right: "100", "X", the vertical zoom bar and the percentage.
class ZoomPanel final : public QFrame {
    Q_OBJECT
public:
    explicit ZoomPanel(QWidget* parent = nullptr);

    QSlider* bar;
    QLabel* percent;

Q_SIGNALS:
    void actualSizeClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* hundred_;
    QLabel* close_;
};
