#include "platform/mpvvideowidget.h"

#include "platform/mpvengine.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace {

void* procAddress(void* /*context*/, const char* name) {
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWidget::MpvVideoWidget(MpvEngine& engine, QWidget* parent) : QOpenGLWidget(parent), engine_(&engine) {
    setObjectName(QStringLiteral("PanelVideo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // mpv has drawn a new frame into the back buffer once we swap: tell it when, for its frame timing.
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (render_)
            mpv_render_context_report_swap(render_);
    });
}

MpvVideoWidget::~MpvVideoWidget() {
    releaseRenderer();
}

void MpvVideoWidget::initializeGL() {
    // The context goes away when the widget moves to another window: the renderer must go first.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::releaseRenderer,
            Qt::UniqueConnection);
    createFailed_ = false;
    createRenderer();
}

void MpvVideoWidget::createRenderer() {
    if (render_ || createFailed_ || !engine_ || !engine_->handle_ || engine_->video_ != this)
        return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&render_, engine_->handle_, params) < 0) {
        render_ = nullptr;
        createFailed_ = true; // e.g. an OpenGL too old for mpv: sound only, and no retry on every paint
        return;
    }
    mpv_render_context_set_update_callback(
        render_,
        [](void* widget) {
            // Runs on one of mpv's threads: the drawing happens on the UI thread.
            auto* self = static_cast<MpvVideoWidget*>(widget);
            QMetaObject::invokeMethod(self, qOverload<>(&QWidget::update), Qt::QueuedConnection);
        },
        this);
    engine_->setVideoOutput(this, true);
}

void MpvVideoWidget::releaseRenderer() {
    if (!render_)
        return;
    if (engine_)
        engine_->setVideoOutput(this, false);
    // mpv deletes its OpenGL objects while freeing, so our context must be current.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    mpv_render_context_free(render_);
    render_ = nullptr;
    if (current)
        doneCurrent();
}

void MpvVideoWidget::paintGL() {
    createRenderer();
    const qreal ratio = devicePixelRatioF();
    const int w = qRound(width() * ratio);
    const int h = qRound(height() * ratio);
    if (!render_) {
        QOpenGLFunctions* f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Our framebuffer is upside down for mpv.
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), w, h, 0};
    int flip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render_, params);
}
