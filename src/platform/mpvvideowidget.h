#pragma once

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;
class MpvEngine;

// The picture of the engine's video items, drawn by mpv's render API into this widget's framebuffer.
// Without an OpenGL context (headless, offscreen) it stays black and video items play their sound only.
class MpvVideoWidget final : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvVideoWidget(MpvEngine& engine, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // True while mpv can draw into this widget.
    bool isRendering() const { return render_ != nullptr; }
    // Frees the render context (with our OpenGL context current); the engine calls it before it goes down.
    void releaseRenderer();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void createRenderer();

    QPointer<MpvEngine> engine_;
    mpv_render_context* render_ = nullptr;
    bool createFailed_ = false;
};
