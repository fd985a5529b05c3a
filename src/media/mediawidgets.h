#pragma once

#include <QScrollArea>
#include <QWidget>

class QToolButton;

// A button of the media player panel: `text` where there is no `icon` (a name in :/media/icons/NAME.svg).
QToolButton* makeMediaButton(QWidget* parent, const QString& text, const QString& hint,
                             const char* objectName, const char* icon = nullptr);

// A flat horizontal gauge that reports where it was pressed: the progress bar (seek) and the volume
// gauge of the control strip.
class GaugeBar final : public QWidget {
    Q_OBJECT
public:
    explicit GaugeBar(QWidget* parent = nullptr);

    void setMaximum(qint64 maximum);
    qint64 maximum() const { return maximum_; }
    void setValue(qint64 value);
    qint64 value() const { return value_; }
    // Drawn over the bar; "%p" is replaced by the percentage.
    void setText(const QString& text);
    void setBarColor(const QColor& color) { barColor_ = color; }

    QSize sizeHint() const override { return {120, 12}; }

Q_SIGNALS:
    // A left-button press at `x` of `width`.
    void pressedAt(int x, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qint64 maximum_ = 100;
    qint64 value_ = 0;
    QString text_;
    QColor barColor_;
};

// The two level meters, left above right.
class LevelMeters final : public QWidget {
    Q_OBJECT
public:
    explicit LevelMeters(QWidget* parent = nullptr);
    void setLevels(int left, int right); // 0 .. LevelMeter::kMaximum
    int left() const { return left_; }
    int right() const { return right_; }
    QSize sizeHint() const override { return {120, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int left_ = 0;
    int right_ = 0;
};

// Holds a row that can be wider than the panel (the information area with its album art): in a
// narrow window it scrolls sideways instead of squeezing its controls over each other. It is as high
// as the row, plus the scroll bar while that shows, and follows the row when it grows or shrinks.
class SidewaysScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit SidewaysScrollArea(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool needsBar() const;
    bool barShown_ = false;
};
