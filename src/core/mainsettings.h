#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// Every key of section `Main` with its default, plus the pieces of other sections that start-up reads
// and shut-down writes. Start-up fills it from the store and hands it to the panels; shut-down collects
// it from the panels and writes it in the one fixed key order.
struct MainSettings {
    int programHeight = 810;
    int programWidth = 1050;
    int filePanelWidth = 220;
    int directory1Height = 264;
    int albumArt = 210;
    int pageIndex = 0;
    int volume = 65000 / 3;
    QString webHome;
    int fullscreen = 0; // any non-zero value means "Start in fullscreen"; written back as 0 or 1
    QString directory1;
    int bestScore = 0;
    QString tabPos;
    QString screenshots; // empty means "<program folder>/Screenshots"
    bool noHint = false;
    bool clipboard = false;
    QString penSize = QStringLiteral("5");
    quint32 penColor = 0x000000;
    quint32 controlPanelColor = 0x000A0C0A;
    quint32 fileManagerTextColor = 0xC0C0C0;
    quint32 fileManagerBackColor = 0x000A0C0A;
    quint32 textEditorTextColor = 0x000000;
    quint32 textEditorBackColor = 0xFFFFFF;
    quint32 mediaPlayerTextColor = 0xC0C0C0;
    quint32 favoritesTextColor = 0xC0C0C0;
    quint32 favoritesBackColor = 0x000A0C0A;
    bool webBrowserTop = false;
    bool mainPanelTop = false;
    bool moveCopy = false;
    bool displayHiddenFiles = false;
    int fileIndex = 0;
    int playOrder = 1;
    int language = 1;
    QString playlist = QStringLiteral("Main");
    bool globalHotkeys = true;
    bool hotkeysNoticeShown = false; // the first start said once which keys the program holds

    int playlistSelectedIndex = -1;  // written as `Playlists`/<playlist>
    QStringList webBrowserAddresses; // key names of `WebBrowserAddresses`, read only
    QStringList webBrowserTabs;      // `WebBrowserTabs`; written when non-empty or rewritten
    // Set by a browser that was built: its tab set replaces the section even when it is empty.
    bool rewriteWebBrowserTabs = false;

    bool startFullscreen() const { return fullscreen != 0; }
    QString screenshotFolder(const QString& programFolder) const;

    static MainSettings read(const SettingsStore& store, const QString& programFolder);
    // Writes in the shut-down order; FileIndex only when above 0, WebBrowserTabs only when there are tabs
    // or rewriteWebBrowserTabs is set.
    // Returns the keys whose value holds a line break, which were not written (each as `key = "value"`).
    QStringList write(SettingsStore& store) const;
};
