#pragma once

#include "core/panels.h"

#include <QScrollArea>

#include <array>

class QButtonGroup;
class QBoxLayout;
class QToolButton;

// `Panel52`: the scrollable strip of the position toggle and the fourteen panel buttons, docked to the
// right edge or the top edge. The panel buttons form one radio group.
class ChooserBar final : public QScrollArea {
    Q_OBJECT
public:
    explicit ChooserBar(QWidget* parent = nullptr);

    bool isTop() const { return top_; }
    // Lines the buttons up for the top edge or stacks them for the right edge; the owner docks the bar.
    void setTop(bool top);
    void setChecked(PanelId id);
    void setBackground(const QColor& color);
    QToolButton* button(PanelId id) const;
    QToolButton* toggleButton() const { return toggle_; }

Q_SIGNALS:
    void panelPressed(PanelId id);
    void toggleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // 60 thick, or 85 while the scroll bar along the bar shows.
    void applyThickness();
    int contentLength() const;

    bool top_ = false;
    QWidget* strip_ = nullptr;
    QBoxLayout* layout_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QButtonGroup* group_ = nullptr;
    std::array<QToolButton*, kPanelCount> buttons_{};
};
