#include "platform/mpvvideowindow.h"

#include "platform/mpvengine.h"
#include "platform/mpvlibrary.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>

namespace {

void* procAddress(void* /*context*/, const char* name) {
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWindow::MpvVideoWindow(MpvEngine& engine) : lib_(*engine.lib_), engine_(&engine) {
    setObjectName(QStringLiteral("VideoOutput"));
    // mpv times its frames by our buffer swaps.
    connect(this, &QOpenGLWindow::frameSwapped, this, [this] {
        if (render_)
            lib_.mpv_render_context_report_swap(render_);
    });
}

MpvVideoWindow::~MpvVideoWindow() {
    releaseRenderer();
}

void MpvVideoWindow::initializeGL() {
    createFailed_ = false;
    createRenderer();
}

void MpvVideoWindow::createRenderer() {
    if (render_ || createFailed_ || !engine_ || !engine_->handle_ || engine_->video_ != this)
        return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (lib_.mpv_render_context_create(&render_, engine_->handle_, params) < 0) {
        render_ = nullptr;
        createFailed_ = true; // e.g. an OpenGL too old for mpv: sound only, and no retry on every paint
        return;
    }
    lib_.mpv_render_context_set_update_callback(
        render_,
        [](void* window) {
            // Runs on one of mpv's threads: the drawing happens on the UI thread.
            auto* self = static_cast<MpvVideoWindow*>(window);
            QMetaObject::invokeMethod(self, qOverload<>(&QPaintDeviceWindow::update), Qt::QueuedConnection);
        },
        this);
    engine_->setVideoOutput(this, true);
}

void MpvVideoWindow::releaseRenderer() {
    if (!render_)
        return;
    if (engine_)
        engine_->setVideoOutput(this, false);
    // mpv deletes its OpenGL objects while freeing, so our context must be current.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    lib_.mpv_render_context_free(render_);
    render_ = nullptr;
    if (current)
        doneCurrent();
}

void MpvVideoWindow::paintGL() {
    createRenderer();
    if (!render_) {
        QOpenGLFunctions* f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatio();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), qRound(width() * ratio),
                       qRound(height() * ratio), 0};
    int flip = 1; // our framebuffer is upside down for mpv
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    lib_.mpv_render_context_render(render_, params);
}

void MpvVideoWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A native window takes the mouse from its widget: hand the context menu request over.
    if (event->button() == Qt::RightButton && holder_) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
                               event->globalPosition().toPoint(), event->modifiers());
        QCoreApplication::sendEvent(holder_, &menu);
        return;
    }
    QOpenGLWindow::mouseReleaseEvent(event);
}
