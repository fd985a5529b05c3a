/*
 * Derives a short upper-case extension key from a path and uses it to tell picture files apart.
 */
#include "core/extensionkey.h"

#include <algorithm>
#include <array>

namespace ExtensionKey {

namespace {

// The extension starts at the last dot of the file name; a name without a dot has none.
QStringView extensionOf(QStringView path) {
    // Scans from the end and stops at the first '/', so a dot in a folder name ("/a.b/readme")
    // gives no extension, while "/m/a.flac" gives ".flac".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u'/')
            break;
        if (c == u'.')
            return path.mid(i);
    }
    return {};
}

} // namespace

qsizetype into(QStringView path, char16_t (&out)[4]) {
    const QStringView ext = extensionOf(path);
    // At most four characters: ".flac" fills all four as ".FLA", and ".js" fills only three.
    const qsizetype n = qMin<qsizetype>(ext.size(), 4);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = ext.at(i).toUpper().unicode();
    return n;
}

bool isPictureKey(QStringView key) {
    static constexpr std::array<QStringView, 11> keys{u".BMP", u".ICO", u".WMF", u".EMF", u".JPG", u".JPE",
                                                      u".PNG", u".TIF", u".GIF", u".WEB", u".SVG"};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool isPicture(QStringView path) {
    char16_t key[4];
    // The key test alone would accept "clip.webm"; the second test compares the whole extension to
    // reject it.
    return isPictureKey(QStringView(key, into(path, key))) &&
           extensionOf(path).compare(u".WEBM", Qt::CaseInsensitive) != 0;
}

QString of(QStringView path) {
    char16_t key[4];
    const qsizetype n = into(path, key);
    return QString(reinterpret_cast<const QChar*>(key), n);
}

} // namespace ExtensionKey
