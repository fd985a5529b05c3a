#pragma once

#include "text/model/drawnotes.h"
#include "ui/panel.h"

class QComboBox;
class QPushButton;
class QScrollArea;
class QWidget;

// The Draw Notes panel: a screen-sized sketch pad in a scroll area, drawn on with the mouse, a pen or a
// finger, with a floating tool bar (save, clear, eraser, pen size and colour). The pad comes from
// `DrawNotes.bmp` each time the panel is shown, unless it holds strokes not saved yet.
class DrawNotesPanel final : public Panel {
    Q_OBJECT
public:
    explicit DrawNotesPanel(Workbench& workbench, QWidget* parent = nullptr);

    // Each time it is chosen: the pad is prepared (see above), the pen set and the tool bar placed.
    void chosen() override;
    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;

    // "Save!": asks, then writes the pad to `DrawNotes.bmp`; a failure is reported and the pad kept.
    void saveDrawing();
    // "CLEAR": the plain background, without asking.
    void clearDrawing();
    // The wheel's rule: the scroll area's vertical position moves by minus `delta`.
    void scrollByWheel(int delta);

    const DrawNotes& notes() const { return notes_; }
    QWidget* surface() const { return surface_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString filePath() const;
    void prepareSurface();
    void placeToolBar();
    void applyPen();
    void setPenSizeText(const QString& text);

    DrawNotes notes_;
    quint32 penColor_ = 0x000000;
    int penSize_ = 5;
    // The last load problem shown in a box: the same one is not shown again at every showing.
    QString reportedProblem_;

    QScrollArea* scroll_ = nullptr;
    QWidget* surface_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QPushButton* eraser_ = nullptr;
    QComboBox* penSizeBox_ = nullptr;
    QComboBox* colorBox_ = nullptr;
};
