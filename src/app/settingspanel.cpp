/*
 * Keeps every value in plain members and creates the controls only in build, so applySettings,
 * storeSettings and the setters work whether or not the controls exist yet. Eight colour buttons
 * open the colour dialog, and four check boxes follow, plus a status label shown only when it has
 * text. placeGroup centres the group box by hand. User changes are announced by signals; of the
 * values pushed in through applySettings, only the two switches emit, and only when they change.
 */
#include "app/settingspanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {

// The caption shown beside one colour button and the object name its label gets.
struct ColorRow {
    const char* label;
    const char* labelName;
};

// In the order of the panel's rows.
constexpr ColorRow kRows[SettingsPanel::kColorCount] = {
    {"Control Panel color", "Label81"},     {"Media player text color", "Label80"},
    {"File manager text color", "Label78"}, {"File manager background color", "Label79"},
    {"Text editor text color", "Label21"},  {"Text editor background color", "Label77"},
    {"Favorites text color", "Label82"},    {"Favorites background color", "Label83"},
};

} // namespace

SettingsPanel::SettingsPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Settings, workbench, parent) {}

// The controls are filled from the members, so values applied before the build appear. The
// connections come only after the check states are set, so setting them here calls no slot.
void SettingsPanel::build() {
    group_ = new QGroupBox(QStringLiteral("Settings"), this);
    group_->setObjectName(QStringLiteral("SettingsGroup"));
    auto* grid = new QGridLayout(group_);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < kColorCount; ++i) {
        auto* button = new QToolButton(group_);
        // Names run from ColorButton1 to ColorButton8, one-based, while the grid row and key use
        // the zero-based i.
        button->setObjectName(QStringLiteral("ColorButton%1").arg(i + 1));
        button->setFixedSize(40, 28);
        // The index is cast to ColorKey, so kRows and the enum must list the colours in the same
        // order.
        const auto key = static_cast<ColorKey>(i);
        connect(button, &QToolButton::clicked, this, [this, key] { chooseColor(key); });
        buttons_[size_t(i)] = button;
        auto* label = new QLabel(QLatin1String(kRows[i].label), group_);
        label->setObjectName(QLatin1String(kRows[i].labelName));
        button->setAccessibleName(label->text());
        grid->addWidget(button, i, 0);
        grid->addWidget(label, i, 1);
    }
    noHint_ = new QCheckBox(QStringLiteral("Hide files info"), group_);
    noHint_->setObjectName(QStringLiteral("CheckBox16"));
    webBrowserTop_ = new QCheckBox(QStringLiteral("Browser address bar at top"), group_);
    webBrowserTop_->setObjectName(QStringLiteral("CheckBox18"));
    fullscreen_ = new QCheckBox(QStringLiteral("Start in fullscreen"), group_);
    fullscreen_->setObjectName(QStringLiteral("CheckBox17"));
    // With eight colour rows, the check boxes take rows 8 to 11 and the status label row 12, each
    // spanning both columns.
    grid->addWidget(noHint_, kColorCount, 0, 1, 2);
    grid->addWidget(webBrowserTop_, kColorCount + 1, 0, 1, 2);
    grid->addWidget(fullscreen_, kColorCount + 2, 0, 1, 2);
    globalHotkeys_ = new QCheckBox(QStringLiteral("Global hotkeys"), group_);
    globalHotkeys_->setObjectName(QStringLiteral("GlobalHotkeysBox"));
    globalHotkeys_->setToolTip(QStringLiteral("Ctrl+D, Ctrl+P, Ctrl+S, Ctrl+N, Ctrl+B, Ctrl+1, Ctrl+Num +, "
                                              "Ctrl+Num - and Ctrl+Z work in every program"));
    hotkeyStatus_ = new QLabel(group_);
    hotkeyStatus_->setObjectName(QStringLiteral("HotkeyStatus"));
    hotkeyStatus_->setWordWrap(true);
    hotkeyStatus_->setMaximumWidth(360);
    hotkeyStatus_->hide();
    grid->addWidget(globalHotkeys_, kColorCount + 3, 0, 1, 2);
    grid->addWidget(hotkeyStatus_, kColorCount + 4, 0, 1, 2);
    for (int i = 0; i < kColorCount; ++i)
        showColor(static_cast<ColorKey>(i));
    noHint_->setChecked(hideFilesInfo_);
    webBrowserTop_->setChecked(browserAddressBarTop_);
    fullscreen_->setChecked(startFullscreen_);
    globalHotkeys_->setChecked(hotkeysOn_);
    connect(globalHotkeys_, &QCheckBox::toggled, this, &SettingsPanel::setGlobalHotkeys);
    connect(noHint_, &QCheckBox::toggled, this, &SettingsPanel::setHideFilesInfo);
    connect(fullscreen_, &QCheckBox::toggled, this, [this](bool on) { startFullscreen_ = on; });
    connect(webBrowserTop_, &QCheckBox::clicked, this, [this](bool top) {
        browserAddressBarTop_ = top;
        Q_EMIT browserAddressBarTopChanged(top);
    });
    // Replays status text that arrived before the build, through the same path later updates take.
    setHotkeyStatus(hotkeyStatusText_);
    group_->show(); // placed by hand: built while the panel shows, it would stay hidden otherwise
}

// A call from code whose value differs from the box sets the box, and its toggled signal re-enters
// here. The inner call stores the value and emits; the outer call then finds them equal and
// returns, so the signal fires once.
void SettingsPanel::setHideFilesInfo(bool hide) {
    if (isBuilt() && noHint_->isChecked() != hide)
        noHint_->setChecked(hide); // comes back here through its signal
    if (hide == hideFilesInfo_)
        return;
    hideFilesInfo_ = hide;
    Q_EMIT hideFilesInfoChanged(hide);
}

// Same re-entry as setHideFilesInfo, giving one globalHotkeysToggled per real change.
void SettingsPanel::setGlobalHotkeys(bool on) {
    if (isBuilt() && globalHotkeys_->isChecked() != on)
        globalHotkeys_->setChecked(on);
    if (on == hotkeysOn_)
        return;
    hotkeysOn_ = on;
    Q_EMIT globalHotkeysToggled(on);
}

// The brace list must follow ColorKey order. The colours, address bar and fullscreen values are
// copied without any signal, while the two switches go through their setters so listeners hear of
// a change.
void SettingsPanel::applySettings(const MainSettings& s) {
    colors_ = {s.controlPanelColor,   s.mediaPlayerTextColor, s.fileManagerTextColor, s.fileManagerBackColor,
               s.textEditorTextColor, s.textEditorBackColor,  s.favoritesTextColor,   s.favoritesBackColor};
    browserAddressBarTop_ = s.webBrowserTop;
    startFullscreen_ = s.startFullscreen();
    if (isBuilt()) {
        for (int i = 0; i < kColorCount; ++i)
            showColor(static_cast<ColorKey>(i));
        webBrowserTop_->setChecked(browserAddressBarTop_);
        fullscreen_->setChecked(startFullscreen_);
    }
    setHideFilesInfo(s.noHint);
    setGlobalHotkeys(s.globalHotkeys);
}

void SettingsPanel::storeSettings(MainSettings& s) const {
    s.controlPanelColor = color(ColorKey::ControlPanel);
    s.mediaPlayerTextColor = color(ColorKey::MediaPlayerText);
    s.fileManagerTextColor = color(ColorKey::FileManagerText);
    s.fileManagerBackColor = color(ColorKey::FileManagerBack);
    s.textEditorTextColor = color(ColorKey::TextEditorText);
    s.textEditorBackColor = color(ColorKey::TextEditorBack);
    s.favoritesTextColor = color(ColorKey::FavoritesText);
    s.favoritesBackColor = color(ColorKey::FavoritesBack);
    s.noHint = hideFilesInfo();
    s.webBrowserTop = browserAddressBarTop();
    s.fullscreen = startFullscreen() ? 1 : 0;
    s.globalHotkeys = globalHotkeys();
}

// The text is kept for a later build. Once built, the label shows only non-empty text and the
// group is placed again, since the label changes its size.
void SettingsPanel::setHotkeyStatus(const QString& text) {
    hotkeyStatusText_ = text;
    if (!isBuilt())
        return;
    hotkeyStatus_->setText(text);
    hotkeyStatus_->setVisible(!text.isEmpty());
    placeGroup();
}

// Sets a colour from code without emitting colorChanged; only chooseColor emits it.
void SettingsPanel::setColor(ColorKey key, quint32 value) {
    colors_[size_t(key)] = value;
    showColor(key);
}

void SettingsPanel::chooseColor(ColorKey key) {
    QColor color = ColorValue::toQColor(colors_[size_t(key)]);
    if (!Dialogs::chooseColor(this, color))
        return;
    colors_[size_t(key)] = ColorValue::fromQColor(color);
    showColor(key);
    Q_EMIT colorChanged(key, colors_[size_t(key)]);
}

// Before the build there is no button, and the value waits in colors_ until build calls this
// again.
void SettingsPanel::showColor(ColorKey key) {
    if (!isBuilt())
        return;
    const QColor color = ColorValue::toQColor(colors_[size_t(key)]);
    buttons_[size_t(key)]->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(color.name()));
}

void SettingsPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    if (isBuilt())
        placeGroup();
}

// adjustSize first, so the size matches the contents, for example after the status label appears.
// Each offset is clamped at 0: a group 400 wide in a 300-wide panel sits at x 0, not -50.
void SettingsPanel::placeGroup() {
    group_->adjustSize();
    // The group is placed by hand, so the panel keeps room for all of it; the window scrolls sideways.
    setMinimumWidth(group_->width());
    group_->move(qMax(0, (width() - group_->width()) / 2), qMax(0, (height() - group_->height()) / 2));
}
