#pragma once

#include <QImage>
#include <QPoint>
#include <QRandomGenerator>

// The About panel's drawing: one step per UI tick onto a surface that is never cleared.
class AboutAnimation final {
public:
    enum class Choice { Shapes = 0, Lines, Dots, Names };
    static constexpr int kChoiceCount = 4;

    explicit AboutAnimation(quint32 seed = QRandomGenerator::global()->generate());

    // Resizing keeps what was drawn where it still fits.
    void resize(const QSize& size);
    const QImage& surface() const { return surface_; }
    void step(Choice choice);

private:
    int random(int bound); // 0 .. bound - 1; 0 when bound <= 0
    QColor randomColor();

    QImage surface_;
    QPoint penPosition_;
    QRandomGenerator random_;
};
