/*
 * Runs a magnifying glass as a tool window. Every 50 ms the timer calls follow with the pointer
 * position, and follow grabs the screen area that MagnifierGeometry picks around it, scales it to
 * the fixed window size and moves the window. paintEvent draws the last picture, or black before
 * the first one. start installs an application-wide filter so Escape turns the glass off; stop
 * removes it, and the close box is turned into stop.
 */
#include "app/magnifierwindow.h"

#include "app/model/magnifiergeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kTickMs = 50;
} // namespace

MagnifierWindow::MagnifierWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), mainWindow_(mainWindow),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("MagnifierForm"));
    setWindowTitle(QStringLiteral("Magnifying Glass"));
    setFixedSize(MagnifierGeometry::kPictureSize);
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_->setObjectName(QStringLiteral("MagGlassTimer"));
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { follow(QCursor::pos()); });
}

void MagnifierWindow::start() {
    follow(QCursor::pos());
    show();
    raise();
    timer_->start();
    // The window runs away from the pointer, so it rarely has the focus: Escape counts in any window.
    qApp->installEventFilter(this);
}

void MagnifierWindow::stop() {
    // stopped is emitted only when something was running, so a second stop or closing a hidden
    // window emits nothing.
    const bool wasRunning = timer_->isActive() || isVisible();
    qApp->removeEventFilter(this);
    timer_->stop();
    hide();
    if (wasRunning)
        Q_EMIT stopped();
}

bool MagnifierWindow::running() const {
    return timer_->isActive();
}

void MagnifierWindow::follow(QPoint pointer) {
    // While the main window is minimized, tracking pauses but the timer keeps firing.
    if (mainWindow_ && mainWindow_->isMinimized())
        return;
    QScreen* screen = QGuiApplication::screenAt(pointer);
    // A pointer between screens falls back to the primary screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int magnification = MagnifierGeometry::magnification(magnificationText_);
    // A magnification of 0 leaves the window and its last picture as they are.
    if (!screen || magnification == 0)
        return;
    const QRect screenRect = screen->geometry();
    // The pointer is made relative to its screen's top-left corner before the source rectangle is
    // worked out.
    const QRect source = MagnifierGeometry::sourceRect(pointer - screenRect.topLeft(), magnification,
                                                       screenRect.size(), size());
    const QPixmap shot = screen->grabWindow(0, source.x(), source.y(), source.width(), source.height());
    // A failed grab keeps the previous picture, but the window still moves with the pointer.
    if (!shot.isNull())
        picture_ = shot.toImage().scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    move(MagnifierGeometry::windowPosition(pointer, frameGeometry().height()));
    update();
}

void MagnifierWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture_);
}

bool MagnifierWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MagnifierWindow::closeEvent(QCloseEvent* event) {
    // The close is ignored so the window is kept; stop hides it instead.
    event->ignore();
    stop();
}
