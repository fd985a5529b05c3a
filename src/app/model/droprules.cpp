/*
 * Chooses what a drop does with one path. A path that is not an existing file is added as a
 * folder, a lone file with one of the listed extensions goes to its viewer, and everything else is
 * appended to the playlist.
 */
#include "app/model/droprules.h"

#include <QString>

#include <initializer_list>

namespace DropRules {

namespace {

// Takes the last dot after the last '/', keeps the dot and uppercases it: "/m/Song.Txt" gives
// ".TXT", and "/m/README" gives an empty string. Only '/' counts as a separator.
QString wholeExtension(QStringView path) {
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toString().toUpper();
}

// The comparison is exact, so the caller must uppercase first.
bool among(const QString& extension, std::initializer_list<const char*> list) {
    for (const char* entry : list) {
        if (extension == QLatin1String(entry))
            return true;
    }
    return false;
}

} // namespace

Action forPath(QStringView path, bool existingFile, qsizetype count) {
    // Checked before the count, so a folder counts as AddFolder whether dropped alone or among
    // many.
    if (!existingFile)
        return Action::AddFolder;
    // Only a lone file is matched, and ".JPEG" is not in the lists, so it gives Append.
    if (count == 1) {
        const QString extension = wholeExtension(path);
        if (among(extension, {".TXT", ".RTF"}))
            return Action::LoadText;
        if (among(extension, {".HTM", ".MHT"}))
            return Action::OpenPage;
        if (among(extension, {".JPG", ".PNG", ".BMP", ".TIF"}))
            return Action::ShowPicture;
    }
    return Action::Append;
}

} // namespace DropRules
