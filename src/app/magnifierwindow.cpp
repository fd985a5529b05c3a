#include "app/magnifierwindow.h"

#include "app/model/magnifiergeometry.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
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
}

void MagnifierWindow::stop() {
    const bool wasRunning = timer_->isActive() || isVisible();
    timer_->stop();
    hide();
    if (wasRunning)
        Q_EMIT stopped();
}

bool MagnifierWindow::running() const {
    return timer_->isActive();
}

void MagnifierWindow::follow(QPoint pointer) {
    if (mainWindow_ && mainWindow_->isMinimized())
        return;
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int magnification = MagnifierGeometry::magnification(magnificationText_);
    if (!screen || magnification == 0)
        return;
    const QRect screenRect = screen->geometry();
    const QRect source = MagnifierGeometry::sourceRect(pointer - screenRect.topLeft(), magnification,
                                                       screenRect.size(), size());
    const QPixmap shot = screen->grabWindow(0, source.x(), source.y(), source.width(), source.height());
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

void MagnifierWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        stop();
    else
        QWidget::keyPressEvent(event);
}

void MagnifierWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    stop();
}
