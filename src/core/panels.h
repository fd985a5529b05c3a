#pragma once

#include <QString>

#include <array>

// The fourteen panels; the index is the value stored in `PageIndex`.
enum class PanelId {
    MediaPlayer = 0,
    ImageViewer,
    Gallery,
    TextEditor,
    Notes,
    DrawNotes,
    WebBrowser,
    InternetFavorites,
    Settings,
    Calculator,
    Clipboard,
    TagCloud,
    Games,
    About,
};

inline constexpr int kPanelCount = 14;

struct PanelInfo {
    PanelId id;
    const char* objectName;  // the panel widget's objectName
    const char* buttonName;  // the chooser button's objectName
    const char* hint;        // the chooser button's hint, which also names the panel
    const char* trayCaption; // the tray-menu item
    const char* icon;        // resource path of the button's glyph
};

const PanelInfo& panelInfo(PanelId id);
// Order of the buttons on the chooser bar, after the position toggle.
const std::array<PanelId, kPanelCount>& chooserOrder();
// Order of the panel items of the tray menu.
const std::array<PanelId, kPanelCount>& trayOrder();
// A stored `PageIndex` names a panel only when it is 0..13.
bool isValidPanelIndex(int index);
