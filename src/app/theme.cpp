/*
 * apply sets three layers in turn. First a Fusion-based proxy style that takes one icon from the
 * resources, then a dark palette, then one application style sheet. The sheet covers menus,
 * indicators, scroll bars and the widgets named Panel23, Panel52 and Panel40.
 */
#include "app/theme.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>

namespace {

// Fusion with the menu bar's "more" arrow drawn from our own icons: the style's picture of it is the
// first image file of a start, and reading one loads every image format plug-in before the first
// picture.
class ThemeStyle final : public QProxyStyle {
public:
    // Fusion is chosen by name, so the look does not follow the desktop's own style.
    ThemeStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Every other icon comes from Fusion unchanged.
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return QIcon(QStringLiteral(":/icons/more.svg"));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

namespace Theme {

void apply(QApplication& app) {
    // QApplication takes ownership of the style passed to setStyle.
    app.setStyle(new ThemeStyle);
    const QColor window(10, 12, 10);
    const QColor base(18, 21, 18);
    const QColor text(200, 200, 200);
    const QColor accent(44, 120, 200);
    // A default-constructed palette is the base, so roles not set here keep Qt's defaults.
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(26, 30, 26));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(30, 34, 30));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(40, 44, 40));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
    p.setColor(QPalette::Link, QColor(127, 196, 255));
    // These come after the general entries on purpose: setColor without a group sets every group
    // and would overwrite the disabled colours.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(100, 100, 100));
    app.setPalette(p);
    // Rules on #Panel23, #Panel52 and #Panel40 match by object name, so renaming those widgets
    // drops their look. Zero-size add-line and sub-line remove the scroll bar arrows, and the
    // pages have no background, so only the handle stands out.
    app.setStyleSheet(QStringLiteral(
        "QMenuBar { background: #0a0c0a; color: #c8c8c8; }"
        "QMenuBar::item:selected { background: #1e3a5a; }"
        "QMenu { background: #151815; color: #c8c8c8; border: 1px solid #2a2e2a; }"
        "QMenu::item:selected { background: #1e3a5a; }"
        "QMenu::item:disabled { color: #5a5e5a; }"
        "QSplitter::handle { background: #202420; }"
        // The style's own clear button would look through the desktop's icon theme, whose index is
        // read on first use: a cost before the first picture for one small cross.
        "QLineEdit { lineedit-clear-button-icon: url(:/icons/clear-text.svg); }"
        "QCheckBox::indicator, QRadioButton::indicator { width: 16px; height: 16px; border: 1px solid "
        "#6a706a;"
        " background: #121512; }"
        "QCheckBox::indicator { border-radius: 3px; } QRadioButton::indicator { border-radius: 8px; }"
        "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: #2c78c8; border-color: "
        "#5fb0ff; }"
        "QScrollBar:vertical { background: #0a0c0a; width: 12px; margin: 0; }"
        "QScrollBar:horizontal { background: #0a0c0a; height: 12px; margin: 0; }"
        "QScrollBar::handle { background: #2e342e; border-radius: 5px; min-height: 24px; min-width: 24px; }"
        "QScrollBar::handle:hover { background: #3e463e; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
        "#Panel23 QLineEdit { background: #0a0c0a; color: #a8a8a8; }"
        "#Panel23 QToolButton { color: #a8a8a8; padding: 0 8px; }"
        "#Panel52 QToolButton { border: none; border-radius: 6px; margin: 2px; }"
        "#Panel52 QToolButton:hover { background: #1c221c; }"
        "#Panel52 QToolButton:checked { background: #1e3a5a; }"
        "#Panel40 { background: #151815; }"
        "#Panel40 QToolButton { background: #262a26; color: #e0e0e0; border-radius: 4px; }"
        "#Panel40 QToolButton:pressed { background: #1e3a5a; }"));
}

} // namespace Theme
