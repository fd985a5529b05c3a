/*
 * Lists the keys of section Main in the order they are written, for tests that compare a new
 * settings file against it.
 */
#pragma once

#include <QStringList>

// The keys of section `Main` in the order shut-down writes them into a new file. `FileIndex` is written
// only when the selected file index is above 0.
inline QStringList mainKeyOrder(bool withFileIndex) {
    QStringList keys{"ProgramHeight",
                     "ProgramWidth",
                     "FilePanelWidth",
                     "Directory1Height",
                     "AlbumArt",
                     "PageIndex",
                     "Volume",
                     "Directory1",
                     "BestScore",
                     "Screenshots",
                     "NoHint",
                     "Fullscreen",
                     "Clipboard",
                     "PenSize",
                     "PenColor",
                     "FileManagerTextColor",
                     "FileManagerBackColor",
                     "TextEditorTextColor",
                     "TextEditorBackColor",
                     "MediaPlayerTextColor",
                     "ControlPanelColor",
                     "FavoritesTextColor",
                     "FavoritesBackColor",
                     "WebBrowserTop",
                     "MainPanelTop",
                     "MoveCopy",
                     "DisplayHiddenFiles",
                     "Playlist"};
    // FileIndex goes between Playlist and PlayOrder; with it the list has 33 keys, without it 32.
    if (withFileIndex)
        keys.append("FileIndex");
    // These four always close the list.
    keys << "PlayOrder"
         << "Language"
         << "GlobalHotkeys"
         << "HotkeysNoticeShown";
    return keys;
}
