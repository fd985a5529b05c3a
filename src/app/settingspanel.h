#pragma once

#include "ui/panel.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;

// The colour settings and three check boxes.
class SettingsPanel final : public Panel {
    Q_OBJECT
public:
    enum class ColorKey {
        ControlPanel,
        MediaPlayerText,
        FileManagerText,
        FileManagerBack,
        TextEditorText,
        TextEditorBack,
        FavoritesText,
        FavoritesBack,
    };
    static constexpr int kColorCount = 8;

    explicit SettingsPanel(Workbench& workbench, QWidget* parent = nullptr);

    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;

    quint32 color(ColorKey key) const { return colors_[size_t(key)]; }
    void setColor(ColorKey key, quint32 value);
    bool hideFilesInfo() const { return hideFilesInfo_; }
    bool browserAddressBarTop() const { return browserAddressBarTop_; }
    bool startFullscreen() const { return startFullscreen_; }
    bool globalHotkeys() const { return hotkeysOn_; }
    // The switches as the user ticks them; a change is announced by its signal.
    void setHideFilesInfo(bool hide);
    void setGlobalHotkeys(bool on);
    // What the hotkeys' switch cannot show: keys held by other programs, or no hotkeys on this desktop.
    void setHotkeyStatus(const QString& text);
    QString hotkeyStatus() const { return hotkeyStatusText_; }

    // Opens the colour dialog for one key; a cancelled dialog changes nothing.
    void chooseColor(ColorKey key);

Q_SIGNALS:
    void colorChanged(SettingsPanel::ColorKey key, quint32 value);
    void hideFilesInfoChanged(bool hide);
    void browserAddressBarTopChanged(bool top);
    void globalHotkeysToggled(bool on);

protected:
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showColor(ColorKey key);
    void placeGroup();

    QGroupBox* group_ = nullptr;
    std::array<quint32, kColorCount> colors_{};
    std::array<QToolButton*, kColorCount> buttons_{};
    QCheckBox* noHint_ = nullptr;
    QCheckBox* webBrowserTop_ = nullptr;
    QCheckBox* fullscreen_ = nullptr;
    QCheckBox* globalHotkeys_ = nullptr;
    QLabel* hotkeyStatus_ = nullptr;
    // What the controls show, kept while they are not built.
    bool hideFilesInfo_ = false;
    bool browserAddressBarTop_ = false;
    bool startFullscreen_ = false;
    bool hotkeysOn_ = false;
    QString hotkeyStatusText_;
};
