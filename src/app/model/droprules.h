#pragma once

#include <QStringView>

// What a drop of files from the desktop does with each dropped path. Unlike opening by type, whole
// extensions count and only ten are known; with two or more paths every file goes to the playlist.
namespace DropRules {

enum class Action {
    LoadText,    // the one dropped path: into the text editor
    OpenPage,    // the one dropped path: a new browser tab
    ShowPicture, // the one dropped path: into the image viewer
    Append,      // appended to the playlist
    AddFolder,   // not an existing file: the playlist's recursive add
};

// `existingFile` says whether the path is an existing file; `count` is how many paths were dropped.
Action forPath(QStringView path, bool existingFile, qsizetype count);

} // namespace DropRules
