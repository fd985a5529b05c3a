/*
 * Maps a file's extension to the panel that should open it, with one table for the file list and
 * one for the Search window. Both functions first compare the whole upper-cased extension against
 * other players' playlists and extra media types. forFileList then compares ExtensionKey::of keys,
 * while forSearchWindow keeps using whole extensions and ignores names without any. The order of
 * checks matters, since a playlist or extra media extension must be caught before any key
 * comparison.
 */
#include "files/model/openbytype.h"

#include "core/extensionkey.h"

#include <array>

namespace OpenByType {

namespace {

// An exact, case-sensitive comparison, so callers pass upper-cased extensions that include the
// dot.
template <size_t N> bool listed(const QString& extension, const std::array<const char*, N>& list) {
    for (const char* entry : list)
        if (extension == QLatin1String(entry))
            return true;
    return false;
}

// Shared by both tables; entries are upper-case and include the dot.
const std::array kMediaExtensions{".MPG", ".MPE", ".AVI", ".WMV", ".WMA", ".ASF", ".MP3", ".WAV",
                                  ".OGG", ".APE", ".WV",  ".AIF", ".AAC", ".MP4", ".M4A", ".M4B",
                                  ".M4V", ".XM",  ".MOD", ".S3M", ".IT",  ".MTM"};

// The extension from the last dot of the file name, dot included, upper-cased; empty without a dot.
QString wholeExtension(QStringView path) {
    // Only the last path element is searched, so a dot in a folder name does not count:
    // "/a.b/file" gives no extension. A leading dot counts, and ".bashrc" gives ".BASHRC".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toString().toUpper();
}

// Media types the player knows besides the tables, matched by their whole extension since ".WEBM" shares
// its key with ".webp".
bool isExtraMedia(const QString& extension) {
    return listed(extension, std::array{".OPUS", ".MKA", ".MKV", ".WEBM", ".MOV"});
}

bool isOtherPlaylist(const QString& extension) {
    return listed(extension, std::array{".M3U", ".M3U8", ".PLS", ".XSPF"});
}

} // namespace

Action forFileList(QStringView path) {
    const QString extension = wholeExtension(path);
    if (isOtherPlaylist(extension))
        return Action::Playlist;
    if (isExtraMedia(extension))
        return Action::Media;
    const QString key = ExtensionKey::of(path);
    if (key == QLatin1String(".HTM") || key == QLatin1String(".MHT"))
        return Action::WebPage;
    if (key == QLatin1String(".FLA") || listed(key, kMediaExtensions))
        return Action::Media;
    if (key == QLatin1String(".TXT") || key == QLatin1String(".RTF"))
        return Action::Text;
    // Pictures map to None in the file list.
    if (listed(key, std::array{".BMP", ".ICO", ".WMF", ".EMF", ".JPG", ".JPE", ".PNG", ".TIF", ".GIF"}))
        return Action::None;
    return Action::Shell;
}

Action forSearchWindow(QStringView path) {
    const QString extension = wholeExtension(path);
    // A name without a dot is ignored in the Search window.
    if (extension.isEmpty())
        return Action::None;
    if (isOtherPlaylist(extension))
        return Action::Playlist;
    if (isExtraMedia(extension))
        return Action::Media;
    if (listed(extension,
               std::array{".BMP", ".ICO", ".WMF", ".EMF", ".JPG", ".JPEG", ".PNG", ".TIFF", ".GIF"}))
        return Action::Picture;
    if (extension == QLatin1String(".FLAC") || listed(extension, kMediaExtensions))
        return Action::Media;
    if (extension == QLatin1String(".TXT") || extension == QLatin1String(".RTF"))
        return Action::Text;
    if (extension == QLatin1String(".HTML") || extension == QLatin1String(".MHT"))
        return Action::WebPage;
    return Action::Shell;
}

} // namespace OpenByType
