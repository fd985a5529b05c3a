/*
 * Parses a ";"-separated wildcard mask into patterns and tests file names against them. The
 * constructor turns each trimmed part into a catch-all, a no-extension check, or a
 * case-insensitive anchored regular expression built by wildcardToRegex. matches returns at the
 * first pattern that accepts the name, so a mask with no patterns accepts nothing. filterItems
 * supplies the fixed captions and masks of the filter box.
 */
#include "files/model/filemask.h"

namespace {

// "*.*" keeps its classic meaning of "every name", with or without a dot.
QString wildcardToRegex(QString pattern) {
    // A trailing ".*" becomes a marker that the loop turns into an optional group. "readme.*"
    // yields "readme(\..*)?", which matches both "readme" and "readme.txt".
    if (pattern.endsWith(QLatin1String(".*"))) {
        pattern.chop(2);
        pattern += QLatin1Char('\x01');
    }
    QString re;
    re.reserve(pattern.size() * 2);
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else if (c == QLatin1Char('\x01'))
            re += QLatin1String("(\\..*)?");
        else
            re += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the whole name match: "*.txt" accepts "a.txt" but not "a.txt.bak".
    return QRegularExpression::anchoredPattern(re);
}

} // namespace

FileMask::FileMask(const QString& mask) : text_(mask) {
    // Empty and whitespace-only parts give no pattern, so an empty mask matches no name at all.
    const QStringList parts = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        Pattern p;
        // "**.*" counts as a catch-all too.
        if (part == QLatin1String("*") || part == QLatin1String("*.*") || part == QLatin1String("**.*")) {
            p.all = true;
        } else if (part == QLatin1String("*.")) {
            p.noExtension = true;
        } else {
            p.re =
                QRegularExpression(wildcardToRegex(part), QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::DotMatchesEverythingOption);
            p.re.optimize();
        }
        patterns_.append(p);
    }
}

bool FileMask::matches(const QString& name) const {
    for (const Pattern& p : patterns_) {
        if (p.all)
            return true;
        if (p.noExtension) {
            // A leading dot (a hidden file's mark) is not an extension.
            if (name.lastIndexOf(QLatin1Char('.')) <= 0)
                return true;
            continue;
        }
        if (p.re.match(name).hasMatch())
            return true;
    }
    return false;
}

const QList<FileMask::FilterItem>& FileMask::filterItems() {
    // Built once on first use and shared by every caller.
    static const QList<FilterItem> items{
        {QStringLiteral("Filter"), QString()},
        {QStringLiteral("All Files"), QStringLiteral("*.*")},
        {QStringLiteral("Music and audio"),
         QStringLiteral("*.mp3;*.wma;*.wav;*.flac;*.ape;*.ogg;*.aac;*.mp4;*.wv")},
        {QStringLiteral("Images"), QStringLiteral("*.jpg;*.bmp;*.gif;*.png;*.tiff;*.ico")},
        {QStringLiteral("Text files"), QStringLiteral("*.txt;*.rtf")},
        {QStringLiteral("Video"), QStringLiteral("*.mpg;*.mpeg;*.wmv;*.avi")},
        {QStringLiteral("HTML files"), QStringLiteral("*.html;*.mht")},
        {QStringLiteral("Module music"), QStringLiteral("*.mod;*.xm;*.it;*.s3m;*.mtm")},
        {QStringLiteral("No extension files"), QStringLiteral("*.")},
    };
    return items;
}
