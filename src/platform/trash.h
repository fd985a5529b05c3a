#pragma once

#include <QByteArray>
#include <QString>

// The desktop's trash by the freedesktop.org Trash standard: the home trash under
// $XDG_DATA_HOME, or a top-directory trash (.Trash/$uid or .Trash-$uid) on other file systems. Paths
// are the raw bytes of the file system, so names that are not valid text are trashed too. Blocking
// file-system calls: keep them off the UI thread when the item may be large or remote.
namespace Trash {

enum class Outcome { Trashed, NoTrash, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    QByteArray trashedAs; // the item's path inside the trash
    QString error;        // names the item and the reason when not trashed
};

// Moves a file, link or folder (with everything in it) into the trash of its file system.
// NoTrash: the item exists but no trash can be used there; the caller may ask before deleting.
Result moveToTrash(const QByteArray& path);

} // namespace Trash
