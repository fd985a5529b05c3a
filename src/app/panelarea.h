#pragma once

#include <QScrollArea>

class QStackedWidget;

// The area beside the file panel that holds the panel stack. The chosen panel fills it; when the area
// is narrower than that panel's minimum width (a narrow window with the file panel shown) it scrolls
// sideways instead of cutting the panel off. Heights are never scrolled: the window has no minimum
// height, and panels below their own height are cut off at the bottom.
class PanelArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit PanelArea(QStackedWidget* stack, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followChosenPanel();
    // The width the panel is laid out at in an area of `room`.
    int widthFor(const QWidget& panel, const QSize& room) const;

    QStackedWidget* stack_;
};
