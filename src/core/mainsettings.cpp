/*
 * Loads and stores MainSettings field by field through SettingsStore. read starts from a
 * default-constructed instance and takes each key's default from it, so a missing or unparsable
 * key keeps the struct's initial value. write goes through the same store in a fixed order and
 * collects the string keys the store refused. Colours pass through ColorValue, so they are stored
 * as names or as `$` hex text.
 */
#include "core/mainsettings.h"

#include "core/colorvalue.h"
#include "core/settingsstore.h"

namespace {
// Section names; lookups in the store ignore letter case.
const QString kMain = QStringLiteral("Main");
const QString kPlaylists = QStringLiteral("Playlists");
const QString kTabs = QStringLiteral("WebBrowserTabs");
} // namespace

QString MainSettings::screenshotFolder(const QString& programFolder) const {
    return screenshots.isEmpty() ? programFolder + QStringLiteral("/Screenshots") : screenshots;
}

MainSettings MainSettings::read(const SettingsStore& s, const QString& programFolder) {
    // `d` holds nothing but the member initialisers and serves as the table of defaults.
    const MainSettings d;
    MainSettings m;
    // Short helpers bound to section Main; each returns the default when the key is absent or its
    // text does not parse.
    auto i = [&](const char16_t* key, int def) { return s.readInt(kMain, QStringView(key), def); };
    auto b = [&](const char16_t* key, bool def) { return s.readBool(kMain, QStringView(key), def); };
    auto str = [&](const char16_t* key, const QString& def) {
        return s.readString(kMain, QStringView(key), def);
    };
    auto c = [&](const char16_t* key, quint32 def) {
        return ColorValue::read(s, kMain, QStringView(key), def);
    };

    m.programHeight = i(u"ProgramHeight", d.programHeight);
    m.programWidth = i(u"ProgramWidth", d.programWidth);
    m.filePanelWidth = i(u"FilePanelWidth", d.filePanelWidth);
    m.directory1Height = i(u"Directory1Height", d.directory1Height);
    m.albumArt = i(u"AlbumArt", d.albumArt);
    m.pageIndex = i(u"PageIndex", d.pageIndex);
    m.volume = i(u"Volume", d.volume);
    m.webHome = str(u"WebHome", d.webHome);
    m.fullscreen = i(u"Fullscreen", d.fullscreen);
    m.directory1 = str(u"Directory1", d.directory1);
    m.bestScore = i(u"BestScore", d.bestScore);
    m.tabPos = str(u"TabPos", d.tabPos);
    // The default here is the full program-folder path rather than the empty field default, so
    // after one read and write the path is stored explicitly.
    m.screenshots = str(u"Screenshots", programFolder + QStringLiteral("/Screenshots"));
    m.noHint = b(u"NoHint", d.noHint);
    m.clipboard = b(u"Clipboard", d.clipboard);
    // Read as an integer and kept as text: a non-numeric PenSize falls back to 5, and "$A" becomes
    // "10".
    m.penSize = QString::number(i(u"PenSize", 5));
    m.penColor = c(u"PenColor", d.penColor);
    m.controlPanelColor = c(u"ControlPanelColor", d.controlPanelColor);
    m.fileManagerTextColor = c(u"FileManagerTextColor", d.fileManagerTextColor);
    m.fileManagerBackColor = c(u"FileManagerBackColor", d.fileManagerBackColor);
    m.textEditorTextColor = c(u"TextEditorTextColor", d.textEditorTextColor);
    m.textEditorBackColor = c(u"TextEditorBackColor", d.textEditorBackColor);
    m.mediaPlayerTextColor = c(u"MediaPlayerTextColor", d.mediaPlayerTextColor);
    m.favoritesTextColor = c(u"FavoritesTextColor", d.favoritesTextColor);
    m.favoritesBackColor = c(u"FavoritesBackColor", d.favoritesBackColor);
    m.webBrowserTop = b(u"WebBrowserTop", d.webBrowserTop);
    m.mainPanelTop = b(u"MainPanelTop", d.mainPanelTop);
    m.moveCopy = b(u"MoveCopy", d.moveCopy);
    m.displayHiddenFiles = b(u"DisplayHiddenFiles", d.displayHiddenFiles);
    m.fileIndex = i(u"FileIndex", d.fileIndex);
    m.playOrder = i(u"PlayOrder", d.playOrder);
    m.language = i(u"Language", d.language);
    m.playlist = str(u"Playlist", d.playlist);
    // A key present with an empty value would otherwise leave no playlist name, and the Playlists
    // lookup below needs one.
    if (m.playlist.isEmpty())
        m.playlist = d.playlist;
    m.globalHotkeys = b(u"GlobalHotkeys", d.globalHotkeys);
    m.hotkeysNoticeShown = b(u"HotkeysNoticeShown", d.hotkeysNoticeShown);
    // The selected index is stored under the playlist's own name in section Playlists, so it is
    // read only after that name is settled.
    m.playlistSelectedIndex = s.readInt(kPlaylists, m.playlist, -1);
    // Only the key names are kept; the values in these sections are not read.
    m.webBrowserAddresses = s.keys(u"WebBrowserAddresses");
    m.webBrowserTabs = s.keys(kTabs);
    return m;
}

QStringList MainSettings::write(SettingsStore& s) const {
    // Only the str helper records refusals; integer, bool and colour text written by the other
    // helpers holds no line break.
    QStringList refused;
    auto i = [&](const char* key, int v) { s.writeInt(kMain, QLatin1String(key), v); };
    auto b = [&](const char* key, bool v) { s.writeBool(kMain, QLatin1String(key), v); };
    auto str = [&](const char* key, const QString& v) {
        if (!s.writeString(kMain, QLatin1String(key), v))
            refused.append(QStringLiteral("%1 = \"%2\"").arg(QLatin1String(key), v));
    };
    auto c = [&](const char* key, quint32 v) { ColorValue::write(s, kMain, QLatin1String(key), v); };

    i("ProgramHeight", programHeight);
    i("ProgramWidth", programWidth);
    i("FilePanelWidth", filePanelWidth);
    i("Directory1Height", directory1Height);
    i("AlbumArt", albumArt);
    i("PageIndex", pageIndex);
    i("Volume", volume);
    str("Directory1", directory1);
    i("BestScore", bestScore);
    str("Screenshots", screenshots);
    b("NoHint", noHint);
    // Written as a bool, so any non-zero Fullscreen read earlier comes back as 1.
    b("Fullscreen", startFullscreen());
    b("Clipboard", clipboard);
    str("PenSize", penSize);
    c("PenColor", penColor);
    c("FileManagerTextColor", fileManagerTextColor);
    c("FileManagerBackColor", fileManagerBackColor);
    c("TextEditorTextColor", textEditorTextColor);
    c("TextEditorBackColor", textEditorBackColor);
    c("MediaPlayerTextColor", mediaPlayerTextColor);
    c("ControlPanelColor", controlPanelColor);
    c("FavoritesTextColor", favoritesTextColor);
    c("FavoritesBackColor", favoritesBackColor);
    b("WebBrowserTop", webBrowserTop);
    b("MainPanelTop", mainPanelTop);
    b("MoveCopy", moveCopy);
    b("DisplayHiddenFiles", displayHiddenFiles);
    str("Playlist", playlist);
    // The key is the playlist name, matching how read looks the index up.
    s.writeInt(kPlaylists, playlist, playlistSelectedIndex);
    if (fileIndex > 0)
        i("FileIndex", fileIndex);
    i("PlayOrder", playOrder);
    i("Language", language);
    b("GlobalHotkeys", globalHotkeys);
    b("HotkeysNoticeShown", hotkeysNoticeShown);
    // The section is erased and rebuilt so that tabs closed since start-up disappear. Each address
    // becomes a key with an empty value, and an address holding a line break is refused and
    // recorded.
    if (rewriteWebBrowserTabs || !webBrowserTabs.isEmpty()) {
        s.eraseSection(kTabs);
        for (const QString& address : webBrowserTabs)
            if (!s.writeString(kTabs, address, QString()))
                refused.append(QStringLiteral("%1 \"%2\"").arg(kTabs, address));
    }
    return refused;
}
