#pragma once

#include "app/model/aboutanimation.h"
#include "ui/panel.h"

#include <array>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;

// A black panel that animates on the UI tick, with a centred box naming the program and its links.
class AboutPanel final : public Panel {
    Q_OBJECT
public:
    static constexpr const char* kWebAddress = "https://trevalon-player.org";
    static constexpr const char* kContactAddress = "mailto:team@trevalon-player.org";

    explicit AboutPanel(Workbench& workbench, QWidget* parent = nullptr);

    void chosen() override;
    void showInfoBox();
    AboutAnimation::Choice tickedChoice() const;
    QActionGroup* choices() const { return choiceGroup_; }

    // The "Terms" message, lines separated by single carriage returns.
    static QString termsText();
    void showTerms();
    // The "Help" link works only while Help > "Help and shortcuts" does; otherwise it is grey text.
    void setHelpAvailable(bool available);

Q_SIGNALS:
    void helpRequested();

protected:
    void build() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void centreInfoBox();

    AboutAnimation animation_;
    QFrame* infoBox_ = nullptr;
    QLabel* helpLink_ = nullptr;
    bool helpAvailable_ = false;
    QActionGroup* choiceGroup_ = nullptr;
    std::array<QAction*, AboutAnimation::kChoiceCount> choiceActions_{};
};
