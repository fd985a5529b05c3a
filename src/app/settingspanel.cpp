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
    : Panel(PanelId::Settings, workbench, parent) {
    group_ = new QGroupBox(QStringLiteral("Settings"), this);
    group_->setObjectName(QStringLiteral("SettingsGroup"));
    auto* grid = new QGridLayout(group_);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < kColorCount; ++i) {
        auto* button = new QToolButton(group_);
        button->setObjectName(QStringLiteral("ColorButton%1").arg(i + 1));
        button->setFixedSize(40, 28);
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
    connect(globalHotkeys_, &QCheckBox::toggled, this, &SettingsPanel::globalHotkeysToggled);
    connect(noHint_, &QCheckBox::toggled, this, &SettingsPanel::hideFilesInfoChanged);
    connect(webBrowserTop_, &QCheckBox::clicked, this, &SettingsPanel::browserAddressBarTopChanged);
    group_->adjustSize();
}

void SettingsPanel::applySettings(const MainSettings& s) {
    colors_ = {s.controlPanelColor,   s.mediaPlayerTextColor, s.fileManagerTextColor, s.fileManagerBackColor,
               s.textEditorTextColor, s.textEditorBackColor,  s.favoritesTextColor,   s.favoritesBackColor};
    for (int i = 0; i < kColorCount; ++i)
        showColor(static_cast<ColorKey>(i));
    noHint_->setChecked(s.noHint);
    webBrowserTop_->setChecked(s.webBrowserTop);
    fullscreen_->setChecked(s.startFullscreen());
    globalHotkeys_->setChecked(s.globalHotkeys);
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

bool SettingsPanel::hideFilesInfo() const {
    return noHint_->isChecked();
}

bool SettingsPanel::browserAddressBarTop() const {
    return webBrowserTop_->isChecked();
}

bool SettingsPanel::startFullscreen() const {
    return fullscreen_->isChecked();
}

bool SettingsPanel::globalHotkeys() const {
    return globalHotkeys_->isChecked();
}

void SettingsPanel::setHotkeyStatus(const QString& text) {
    hotkeyStatus_->setText(text);
    hotkeyStatus_->setVisible(!text.isEmpty());
    placeGroup();
}

QString SettingsPanel::hotkeyStatus() const {
    return hotkeyStatus_->text();
}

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

void SettingsPanel::showColor(ColorKey key) {
    const QColor color = ColorValue::toQColor(colors_[size_t(key)]);
    buttons_[size_t(key)]->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(color.name()));
}

void SettingsPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    placeGroup();
}

void SettingsPanel::placeGroup() {
    group_->adjustSize();
    group_->move((width() - group_->width()) / 2, (height() - group_->height()) / 2);
}
