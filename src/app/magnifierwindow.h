#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// The magnifying glass: a small always-on-top tool window that follows the pointer and shows the screen
// around it enlarged. It never resizes; Escape in any of the program's windows or its close box turns it off.
class MagnifierWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MagnifierWindow(QWidget* mainWindow);

    // Shows the window and starts `MagGlassTimer`; `stop` hides it and stops the timer.
    void start();
    void stop();
    bool running() const;
    // The magnification as typed; a text that is not a positive integer keeps the last picture.
    void setMagnificationText(const QString& text) { magnificationText_ = text; }
    const QString& magnificationText() const { return magnificationText_; }

    // One step of the timer: copy the screen around the pointer, enlarged, and follow the pointer.
    void follow(QPoint pointer);

Q_SIGNALS:
    void stopped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mainWindow_;
    QTimer* timer_;
    QImage picture_;
    QString magnificationText_ = QStringLiteral("2");
};
