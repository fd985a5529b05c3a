#pragma once

#include <QString>
#include <QStringView>

// Which panel takes a file that the user opens, by its extension.
namespace OpenByType {

enum class Action {
    None,     // nothing to do (a picture of the file list is already shown; a file without extension in
              // the Search window)
    WebPage,  // the web browser opens it in a new tab
    Media,    // the player plays it from outside the playlist
    Playlist, // a playlist of another player (M3U, M3U8, PLS, XSPF): its entries join the playlist
    Text,     // the text editor loads it
    Picture,  // the image viewer shows it
    Shell,    // the desktop's default application opens it
};

// The file list's table, by extension key (".flac" and ".fla" are both media, ".html" a web page);
// playlists of other players go by their whole extension, since ".m3u" and ".m3u8" share a key.
Action forFileList(QStringView path);
// The Search window's table: whole upper-cased extensions (".jpeg" and ".tiff" are pictures there, ".htm"
// and ".tif" go to the desktop), pictures open in the viewer, and a file without extension is ignored.
Action forSearchWindow(QStringView path);

} // namespace OpenByType
