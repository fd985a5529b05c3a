/*
 * Builds the Help page as one HTML string. A fixed introduction is followed by one bordered
 * two-column table of keys and actions for each area of the program, each table produced by
 * table() from a list of rows. The whole page is built in memory on every call, and no state is
 * kept between calls.
 */
#include "web/helppage.h"

#include <QStringList>

namespace {

// One line of a shortcut table. Both fields point at string literals that are read as Latin-1, so
// their text must stay within that range to show correctly.
struct Row {
    const char* key;
    const char* action;
};

// Appends a heading and a complete table to `lines`, header row first and closing tag last, so
// each call leaves the HTML balanced. An empty `rows` still yields the heading and an empty table.
// The heading is inserted unescaped, so it must hold no markup characters.
void table(QStringList& lines, const char* heading, std::initializer_list<Row> rows) {
    lines << QStringLiteral("<h4>%1</h4>").arg(QLatin1String(heading))
          << QStringLiteral("<table border=\"1\" cellpadding=\"4\" width=\"100%\">")
          << QStringLiteral("<tr><th width=\"20%\">Key</th><th>Action</th></tr>");
    // Key and action text is HTML-escaped, so a row containing < or & shows literally instead of
    // being read as markup.
    for (const Row& row : rows)
        lines << QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                     .arg(QString::fromLatin1(row.key).toHtmlEscaped(),
                          QString::fromLatin1(row.action).toHtmlEscaped());
    lines << QStringLiteral("</table>");
}

} // namespace

// Collects the page one line at a time in `lines` and joins them at the end. The shortcut sections
// appear on the page in the order of the table() calls below.
QString helpPageHtml() {
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Help</title></head>")
          << QStringLiteral("<body style=\"font-family: sans-serif; background: white; color: black;\">")
          << QStringLiteral("<center><h3>HELP</h3></center>")
          << QStringLiteral("<p>Hi. Trevalon Player is a program for quick and comfortable work with many "
                            "different files.</p>")
          << QStringLiteral(
                 "<p>The file manager stays on the left; the bar of large buttons chooses the panel "
                 "beside it: Media Player, Image Viewer, Gallery, Text Editor, Notes, Draw Notes, "
                 "Web Browser, Internet Favorites, Settings, Calculator, Clipboard, Tag Cloud, "
                 "Games and About. A double click on a file opens it in the panel for its type.</p>")
          << QStringLiteral("<center><h4>Shortcuts</h4></center>");
    table(
        lines, "File manager",
        {{"Del", "Delete file (or all selected files) or directory (to the trash)"},
         {"Ctrl+R or F2", "Rename file (or all selected files with the built-in file renamer) or directory"},
         {"Ctrl+A", "Select all files"},
         {"Ctrl+F", "Search"},
         {"F5", "Refresh"},
         {"Backspace", "Up one folder"},
         {"Space", "Select a random file"}});
    // The heading says these keys work globally; this table only describes them and registers no
    // shortcut.
    table(lines, "Media player (global: these work even while other programs are in front)",
          {{"Ctrl+P", "Pause/Resume playback"},
           {"Ctrl+N", "Play next file in playlist"},
           {"Ctrl+B", "Play previous file in playlist"},
           {"Ctrl+1", "Play first file in playlist"},
           {"Ctrl+S", "Stop playback"},
           {"Ctrl+D", "Start playback"},
           {"Ctrl+Num +", "Volume up"},
           {"Ctrl+Num -", "Volume down"},
           {"Album art", "Place a picture in your music folder"}});
    table(lines, "Web browser",
          {{"Ctrl+T or Ctrl+Insert", "New tab"},
           {"Ctrl+W or Ctrl+Delete", "Close current tab"},
           {"Ctrl+H", "Home page"},
           {"Ctrl+Right", "Go to next tab"},
           {"Ctrl+Left", "Go to previous tab"},
           {"Ctrl+F", "Find in page"},
           {"Ctrl+G", "Search on the web"},
           {"Ctrl+Shift+D", "Add the page to the Internet favorites"},
           {"Middle click on a link", "Open the link in a new tab"}});
    table(lines, "Image viewer",
          {{"Right or Down", "Next image"},
           {"Left or Up", "Previous image"},
           {"Space", "Random image"},
           {"Mouse wheel", "Zoom around the pointer"}});
    table(lines, "Taking screenshots (global)",
          {{"Ctrl+Z", "Take a screenshot (saved in your Screenshots folder)"}});
    lines << QStringLiteral("</body></html>");
    // Lines are joined with CR LF, so the returned string has no line break after the closing tag.
    return lines.join(QStringLiteral("\r\n"));
}
