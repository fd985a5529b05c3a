/*
 * Holds the fixed table of panel facts and the one display order. panelInfo indexes the table by
 * PanelId value, so the rows must stay in enum order. The chooser bar and the tray menu share one
 * order, which differs from the enum.
 */
#include "core/panels.h"

namespace {

// Row n belongs to the PanelId with value n; reordering the rows without the enum would make
// panelInfo return another panel's names.
constexpr std::array<PanelInfo, kPanelCount> kPanels{{
    {PanelId::MediaPlayer, "PanelMediaPlayer", "ChooseMediaPlayer", "Media Player", "Media Player",
     ":/icons/media-player.svg"},
    {PanelId::ImageViewer, "PanelImageViewer", "ChooseImageViewer", "Image Viewer", "Image viewer",
     ":/icons/image-viewer.svg"},
    {PanelId::Gallery, "PanelGallery", "ChooseGallery", "Gallery", "Gallery", ":/icons/gallery.svg"},
    {PanelId::TextEditor, "PanelTextEditor", "ChooseTextEditor", "Text Editor", "Text editor",
     ":/icons/text-editor.svg"},
    {PanelId::Notes, "PanelNotes", "ChooseNotes", "Notes", "Notes", ":/icons/notes.svg"},
    {PanelId::DrawNotes, "PanelDrawNotes", "ChooseDrawNotes", "Draw Notes", "Draw notes",
     ":/icons/draw-notes.svg"},
    {PanelId::WebBrowser, "PanelWebBrowser", "ChooseWebBrowser", "Web Browser", "Browser",
     ":/icons/web-browser.svg"},
    {PanelId::InternetFavorites, "PanelInternetFavorites", "ChooseInternetFavorites", "Internet Favorites",
     "Internet Favorites", ":/icons/favorites.svg"},
    {PanelId::Settings, "PanelSettings", "ChooseSettings", "Settings", "Settings", ":/icons/settings.svg"},
    {PanelId::Calculator, "PanelCalculator", "ChooseCalculator", "Calculator", "Calculator",
     ":/icons/calculator.svg"},
    {PanelId::Clipboard, "PanelClipboard", "ChooseClipboard", "Clipboard", "Clipboard",
     ":/icons/clipboard.svg"},
    {PanelId::TagCloud, "PanelTagCloud", "ChooseTagCloud", "Tag Cloud", "Tag cloud", ":/icons/tag-cloud.svg"},
    {PanelId::Games, "PanelGames", "ChooseGames", "Games", "Games", ":/icons/games.svg"},
    {PanelId::About, "PanelAbout", "ChooseAbout", "About", "About", ":/icons/about.svg"},
}};

// Every panel appears once, in display order; Notes comes before TextEditor here although it
// follows it in the enum.
constexpr std::array<PanelId, kPanelCount> kChooserOrder{
    PanelId::MediaPlayer,
    PanelId::ImageViewer,
    PanelId::Gallery,
    PanelId::Notes,
    PanelId::TextEditor,
    PanelId::WebBrowser,
    PanelId::InternetFavorites,
    PanelId::Calculator,
    PanelId::DrawNotes,
    PanelId::Settings,
    PanelId::About,
    PanelId::Clipboard,
    PanelId::TagCloud,
    PanelId::Games,
};

} // namespace

// Casts the id straight to a row index; an id outside 0..13 has no row.
const PanelInfo& panelInfo(PanelId id) {
    return kPanels[static_cast<size_t>(id)];
}

const std::array<PanelId, kPanelCount>& chooserOrder() {
    return kChooserOrder;
}

const std::array<PanelId, kPanelCount>& trayOrder() {
    // The tray menu lists the panels in the same order as the chooser bar.
    return kChooserOrder;
}

// With kPanelCount at 14, -1 and 14 are rejected, while 0 and 13 are accepted.
bool isValidPanelIndex(int index) {
    return index >= 0 && index < kPanelCount;
}
