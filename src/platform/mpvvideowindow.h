#pragma once

#include <QOpenGLWindow>
#include <QPointer>
#include <QWidget>

struct mpv_render_context;
struct MpvLibrary;
class MpvEngine;

// The picture of the engine's video items, drawn by mpv's render API. A native child window rather
// than an OpenGL widget: a widget would make the whole main window composite through OpenGL for good,
// which costs CPU on every repaint even while audio plays. Without OpenGL it is never created.
class MpvVideoWindow final : public QOpenGLWindow {
    Q_OBJECT
public:
    explicit MpvVideoWindow(MpvEngine& engine);
    ~MpvVideoWindow() override;

    // True while mpv can draw into this window.
    bool isRendering() const { return render_ != nullptr; }
    // mpv could not draw with our OpenGL: video items play their sound only.
    bool renderFailed() const { return createFailed_; }
    // Frees the render context (with our OpenGL context current); the engine calls it before it goes down.
    void releaseRenderer();
    // The widget that holds us in a widget layout; right clicks go to it as context menu requests.
    void setHolder(QWidget* holder) { holder_ = holder; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createRenderer();

    const MpvLibrary& lib_;
    QPointer<MpvEngine> engine_;
    QPointer<QWidget> holder_;
    mpv_render_context* render_ = nullptr;
    bool createFailed_ = false;
};
