/*
 * Holds the favorites as a two-level QStandardItemModel and carries out every edit, search and
 * filter on it. load() rebuilds the tree from FavoritesFile::groups(). lines() reads it back as
 * file lines through nodes(), which collect() fills depth-first, each node before its children.
 * Searches and filter() walk that same flat order and recompute it on each call. filter() swaps
 * the tree for a flat list and sets filtered_, which only load() clears, so the full tree returns
 * only through a new load.
 */
#include "web/model/favoritestree.h"

#include "web/model/favoritesfile.h"

namespace {

// An empty search text matches nothing, so searching or filtering for "" never finds a node.
bool matches(const QString& node, const QString& text) {
    return !text.isEmpty() && node.contains(text, Qt::CaseInsensitive);
}

} // namespace

FavoritesTree::FavoritesTree(QObject* parent) : QStandardItemModel(parent) {}

void FavoritesTree::setIcons(const QIcon& header, const QIcon& link) {
    headerIcon_ = header;
    linkIcon_ = link;
}

// Nodes cannot be edited in place, since text changes go through setNodeText(), but they can be
// dragged and accept drops. The header flag only chooses the icon.
QStandardItem* FavoritesTree::makeNode(const QString& text, bool header) const {
    auto* item = new QStandardItem(header ? headerIcon_ : linkIcon_, text);
    item->setEditable(false);
    item->setDropEnabled(true);
    item->setDragEnabled(true);
    return item;
}

void FavoritesTree::showExamples() {
    load({QStringLiteral("=HEADER="), QStringLiteral("https://www.wikipedia.org - Comment here"),
          QStringLiteral("https://www.openstreetmap.org - Comment here"),
          QStringLiteral("https://www.gnu.org - Example"), QStringLiteral("https://www.kernel.org - Example"),
          QStringLiteral("=EXAMPLE="), QStringLiteral("https://www.debian.org - Comment here"),
          QStringLiteral("https://www.qt.io - Comment here"), QStringLiteral("https://archive.org - Example"),
          QStringLiteral("https://www.gutenberg.org - Example"), QStringLiteral("=HEADER2="),
          QStringLiteral("https://en.wiktionary.org - Comment here"),
          QStringLiteral("https://www.mozilla.org - Example")});
}

void FavoritesTree::load(const QStringList& lines) {
    // clear() also drops any filter result, so filtered_ is reset with it.
    clear();
    filtered_ = false;
    // Each group is assembled before it joins the model, so a large file costs one insertion a group.
    for (const FavoritesFile::Group& group : FavoritesFile::groups(lines)) {
        QStandardItem* header = makeNode(group.header, true);
        for (const QString& link : group.links)
            header->appendRow(makeNode(link, false));
        appendRow(header);
    }
}

// Pre-order walk. For =A= with links a1 and a2, followed by =B=, the order is =A=, a1, a2, =B=,
// which matches the order of the file's lines.
void FavoritesTree::collect(const QModelIndex& parent, QList<QModelIndex>& into) const {
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex node = index(row, 0, parent);
        into.append(node);
        collect(node, into);
    }
}

QList<QModelIndex> FavoritesTree::nodes() const {
    QList<QModelIndex> result;
    collect({}, result);
    return result;
}

QStringList FavoritesTree::lines() const {
    QStringList result;
    for (const QModelIndex& node : nodes())
        result.append(node.data().toString());
    return result;
}

int FavoritesTree::nodeCount() const {
    return int(nodes().size());
}

QModelIndex FavoritesTree::groupOf(const QModelIndex& node) const {
    if (!node.isValid())
        return {};
    return node.parent().isValid() ? node.parent() : node;
}

QModelIndex FavoritesTree::addLink(const QModelIndex& selected, const QString& text) {
    // A selected link resolves to its header, so the new link goes to the end of that group. With
    // nothing selected, itemFromIndex gives null and nothing is added.
    QStandardItem* group = itemFromIndex(groupOf(selected));
    if (!group)
        return {};
    // Line breaks become spaces so the entry stays on one line of the file. Working on a copy
    // leaves the caller's text untouched.
    QStandardItem* link = makeNode(QString(text).replace(u'\r', u' ').replace(u'\n', u' '), false);
    group->appendRow(link);
    return link->index();
}

QModelIndex FavoritesTree::addHeader(const QString& name) {
    QStandardItem* header =
        makeNode(u'=' + QString(name).replace(u'\r', u' ').replace(u'\n', u' ') + u'=', true);
    appendRow(header);
    return header->index();
}

bool FavoritesTree::remove(const QModelIndex& node) {
    // removeRow removes a header's child rows along with it.
    return node.isValid() && removeRow(node.row(), node.parent());
}

QModelIndex FavoritesTree::move(const QModelIndex& node, const QModelIndex& target) {
    if (!node.isValid() || !target.isValid())
        return {};
    const QModelIndex group = groupOf(target);
    // Refuses a move that would put a node inside itself. This catches the case where the node is
    // the target's own group, such as a header dropped on one of its own links.
    for (QModelIndex up = group; up.isValid(); up = up.parent()) {
        if (up == node)
            return {};
    }
    // The items are fetched before takeRow because removing the row can shift or invalidate the
    // indices passed in. The returned index is read from the item after the move.
    QStandardItem* targetItem = itemFromIndex(target);
    QStandardItem* groupItem = itemFromIndex(group);
    QStandardItem* from = node.parent().isValid() ? itemFromIndex(node.parent()) : invisibleRootItem();
    const QList<QStandardItem*> row = from->takeRow(node.row());
    groupItem->appendRow(row);
    return targetItem->index();
}

void FavoritesTree::setNodeText(const QModelIndex& node, const QString& text) {
    if (QStandardItem* item = itemFromIndex(node))
        item->setText(QString(text).replace(u'\r', u' ').replace(u'\n', u' '));
}

QModelIndex FavoritesTree::firstMatch(const QString& text) const {
    return nextMatch({}, text);
}

QModelIndex FavoritesTree::nextMatch(const QModelIndex& from, const QString& text) const {
    const QList<QModelIndex> all = nodes();
    // A from that is not in the tree gives indexOf -1, so the search starts at the top, just as
    // for an invalid from.
    const qsizetype start = from.isValid() ? all.indexOf(from) + 1 : 0;
    for (qsizetype i = start; i < all.size(); ++i) {
        if (matches(all[i].data().toString(), text))
            return all[i];
    }
    return {};
}

QModelIndex FavoritesTree::previousMatch(const QModelIndex& from, const QString& text) const {
    if (!from.isValid())
        return {};
    const QList<QModelIndex> all = nodes();
    // The search walks back from the node just before from. When from is not found, the start is
    // -2 and nothing is searched.
    for (qsizetype i = all.indexOf(from) - 1; i >= 0; --i) {
        if (matches(all[i].data().toString(), text))
            return all[i];
    }
    return {};
}

bool FavoritesTree::filter(const QString& text) {
    if (text.isEmpty() || nodeCount() <= 1)
        return false;
    // The matching texts are copied out before clear(), because clear() deletes the items that
    // lines() reads from.
    QStringList found;
    for (const QString& line : lines()) {
        if (matches(line, text))
            found.append(line);
    }
    if (found.isEmpty())
        return false;
    clear();
    filtered_ = true;
    // Every match becomes a top-level node with the link icon, headers included. filtered_ stays
    // set until the next load().
    for (const QString& line : std::as_const(found))
        appendRow(makeNode(line, false));
    return true;
}
