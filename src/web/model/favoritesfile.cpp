/*
 * Reads, splits, groups and renders the favorites file. read() loads the bytes within
 * kMaxFileBytes and passes the decoded text to splitCapped(), which applies the line caps.
 * groups() turns the resulting lines into headers with their links, and lines() flattens them back
 * in the same order. address() picks out the openable part of a link line, and page() uses it to
 * build the HTML page with its table of contents.
 */
#include "web/model/favoritesfile.h"

#include "core/textfile.h"

namespace FavoritesFile {

namespace {

constexpr int kMinLineLength = 3;

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

Lines splitCapped(const QString& text) {
    Lines result;
    result.lines = TextFile::splitLines(text);
    // The line count is capped before lengths are checked, so only lines that are kept count as
    // cut. Example: 100,005 lines leave 100,000 and the message "only the first 100000 of 100005
    // lines were read".
    if (result.lines.size() > kMaxLines) {
        result.problems << QStringLiteral("only the first %1 of %2 lines were read")
                               .arg(kMaxLines)
                               .arg(result.lines.size());
        result.lines.resize(kMaxLines);
    }
    int cut = 0;
    for (QString& line : result.lines) {
        if (line.size() > kMaxLineLength) {
            line.truncate(kMaxLineLength);
            ++cut;
        }
    }
    if (cut > 0)
        result.problems
            << QStringLiteral("%1 lines longer than %2 characters were cut").arg(cut).arg(kMaxLineLength);
    return result;
}

ReadResult read(const QString& path) {
    ReadResult result;
    const TextFile::BytesResult bytes = TextFile::readBytes(path, kMaxFileBytes);
    // On failure, lines and problems stay empty, and error and missing are passed on from TextFile
    // unchanged.
    if (!bytes.ok()) {
        result.error = bytes.error;
        result.missing = bytes.missing;
        return result;
    }
    Lines split = splitCapped(TextFile::decode(bytes.bytes));
    result.lines = std::move(split.lines);
    result.problems = std::move(split.problems);
    return result;
}

bool isHeader(const QString& line) {
    return line.size() >= kMinLineLength && line.startsWith(u'=');
}

QList<Group> groups(const QStringList& lines) {
    QList<Group> result;
    for (const QString& line : lines) {
        if (isHeader(line))
            result.append(Group{line, {}});
        else if (line.size() >= kMinLineLength && !result.isEmpty())
            result.last().links.append(line);
    }
    return result;
}

// Each header is followed by its links, group by group, so lines(groups(x)) is x without the lines
// that groups() dropped.
QStringList lines(const QList<Group>& groups) {
    QStringList result;
    for (const Group& group : groups) {
        result.append(group.header);
        result.append(group.links);
    }
    return result;
}

QString address(const QString& line) {
    static const QString prefixes[] = {QStringLiteral("http:"), QStringLiteral("https:"),
                                       QStringLiteral("ftp:")};
    for (const QString& prefix : prefixes) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.left(line.indexOf(u' '));
    }
    return {};
}

QString page(const QStringList& lines) {
    QStringList page{QStringLiteral("<html><title>Favorites</title><body bgcolor=000000 text=\"#FF8D00\" "
                                    "link=808000 vlink=808000><body>")};
    QString contents;
    for (const QString& line : lines) {
        // Any line starting with "=" is treated as a header here, without the 3-character minimum
        // of isHeader().
        if (line.startsWith(u'=')) {
            const QString text = escaped(line);
            page << QStringLiteral("<br><span style=\"font-size:20px\" style=\"color:#FF8D00\"><a name=\"") +
                        text + QStringLiteral("\"><hr width=\"100%\" />") + text +
                        QStringLiteral("<hr width=\"100%\" /></a></span>");
            contents += QStringLiteral("<span style=\"font-size:22px\"><a href=\"#") + text +
                        QStringLiteral("\"> ") + text + QStringLiteral(" </a></span>");
            continue;
        }
        const QString target = address(line);
        // Lines that are neither headers nor start with http:, https: or ftp: are left out of the
        // page.
        if (target.isEmpty())
            continue;
        // The address opens the line, so the anchor takes its place and the comment follows.
        page << QStringLiteral("<span style=\"font-size:18px\"><a href=\"") + escaped(target) +
                    QStringLiteral("\" target=_blank>") + escaped(target) + QStringLiteral("</a>") +
                    escaped(line.mid(target.size())) + QStringLiteral("</span><br>");
    }
    page << QStringLiteral("</body><html>");
    // The table of contents is gathered during the same pass and inserted here, right after the
    // opening tags. One pass therefore yields both the contents and the sections.
    page.insert(1, contents + QStringLiteral("<br>"));
    // The lines are joined with CR LF.
    return page.join(QStringLiteral("\r\n"));
}

} // namespace FavoritesFile
