#include "core/textfile.h"
#include "web/model/favoritesfile.h"
#include "web/model/favoritestree.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FavoritesFile::Lines read = FavoritesFile::splitCapped(TextFile::decode(bytes));
    if (read.lines.size() > FavoritesFile::kMaxLines)
        __builtin_trap();
    for (const QString& line : read.lines) {
        if (line.size() > FavoritesFile::kMaxLineLength || line.contains(u'\r') || line.contains(u'\n'))
            __builtin_trap();
    }

    // The tree holds exactly the groups of the file, and what it writes reads back the same.
    FavoritesTree tree;
    tree.load(read.lines);
    const QStringList written = tree.lines();
    const QList<FavoritesFile::Group> groups = FavoritesFile::groups(read.lines);
    if (written != FavoritesFile::lines(groups))
        __builtin_trap();
    const QStringList again =
        FavoritesFile::splitCapped(TextFile::decode(TextFile::encode(TextFile::joinLines(written)))).lines;
    if (FavoritesFile::groups(again) != groups)
        __builtin_trap();

    // No tag or script from the file reaches the page.
    const QString page = FavoritesFile::page(read.lines);
    if (page.contains(QStringLiteral("<script"), Qt::CaseInsensitive) ||
        page.contains(QStringLiteral("href=\"javascript"), Qt::CaseInsensitive))
        __builtin_trap();

    // Editing steps on whatever the file gave never break the tree.
    if (tree.rowCount() > 0) {
        const QModelIndex first = tree.index(0, 0);
        const QModelIndex last = tree.index(tree.rowCount() - 1, 0);
        tree.move(first, last);
        tree.move(last, tree.index(0, 0, first));
        tree.nextMatch(first, read.lines.value(1).left(3));
        tree.filter(read.lines.value(0).left(2));
    }
    return 0;
}
