#pragma once

#include <QWidget>

class QGridLayout;
class QToolButton;

// `Panel40`: an on-screen keyboard that types into whichever control has the focus. Its keys never take
// the focus themselves. "LANGUAGE" cycles the keyboard's layouts (English, Russian, Spanish).
class OnScreenKeyboard final : public QWidget {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);

    // Shown at 250 pixels high, or hidden with height 0.
    void toggle();
    int layoutIndex() const { return layoutIndex_; }
    void nextLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildKeys();
    void pressKey(int row, int column);
    static void sendKey(int key, const QString& text);

    QWidget* keys_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QToolButton* languageButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    int layoutIndex_ = 0;
    bool shift_ = false;
};
