#pragma once

#include <QLabel>

// The small window beside the folder list that says what a drag will do ("3 file(s)", "copy to", path).
class DragHintWindow final : public QLabel {
    Q_OBJECT
public:
    explicit DragHintWindow(QWidget* parent = nullptr);

    // Shown at `topLeft` the first time, then only its text changes; 25 pixels wider than the text.
    void showText(const QString& text, const QPoint& topLeft);
};
