#pragma once

#include <QtGlobal>

// Size and colour tables of the main window's view modes, kept apart from the widgets they size.
namespace ViewRules {

// Font point sizes and row heights of the lists that follow "Touch".
struct TouchMetrics {
    int folderTreeFont;
    int folderTreeRow;
    int fileListFont;
    int fileListRow;
    int searchListFont;
    int folderAreaHeight;
    int favoritesFont;
    int playlistFont;
    int playlistRow;
};
TouchMetrics touchMetrics(bool touch);

// The folder-tree area's height in the default view and with "Touch" off.
inline constexpr int kDefaultFolderAreaHeight = 264;

// Row height of the folder tree and file list after "ChangeStyle".
inline constexpr int kStyleRowHeight = 20;

struct FilePanelStyle {
    quint32 background;
    quint32 text;
};
// Styles "One".."Four" are 1..4.
FilePanelStyle style(int number);

// The chooser bar is 60 thick, or 85 while its scroll bar shows.
inline int chooserBarThickness(bool scrollBarShowing) {
    return scrollBarShowing ? 85 : 60;
}
inline constexpr int kChooserToggleSize = 30;
inline constexpr int kChooserButtonWidthTop = 70;
inline constexpr int kChooserButtonHeightRight = 66;

// Below this width the menus "Style", "Magnifying Glass", "Take Screenshot", "Snipping Tool" and "Help" hide.
inline constexpr int kMenuWidthThreshold = 700;
inline bool fullMenuVisible(int windowWidth) {
    return windowWidth >= kMenuWidthThreshold;
}
inline constexpr int kMinimumWindowWidth = 395;

// "++" scales by 125/100 and "--" by 80/100; fixed row heights then follow each list's font size s.
int scaled(int value, bool up);
int playlistRowForFont(int pointSize); // 2s + 1
int fileListRowForFont(int pointSize); // 2s - 2, also the folder tree

} // namespace ViewRules
