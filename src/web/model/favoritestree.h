#pragma once

#include <QIcon>
#include <QStandardItemModel>

// The favorites as a tree: headers at the top level, their links as children, each node's text the
// whole line of the file. Every editing step of the favorites panel is an operation here.
class FavoritesTree final : public QStandardItemModel {
    Q_OBJECT
public:
    explicit FavoritesTree(QObject* parent = nullptr);

    // The pictures of headers and links (the tree's images 0 and 1).
    void setIcons(const QIcon& header, const QIcon& link);

    // Three example groups, shown until the file is first loaded.
    void showExamples();
    // Rebuilds the tree from the file's lines: links before the first header and short lines are
    // dropped.
    void load(const QStringList& lines);
    // Every node's text in tree order (a node, then its children): the file as it will be written.
    QStringList lines() const;
    // Headers and links together.
    int nodeCount() const;
    // Every node in tree order.
    QList<QModelIndex> nodes() const;

    // The node's own group: a top-level node is its own group, any other node belongs to its parent.
    QModelIndex groupOf(const QModelIndex& node) const;

    // Appends a link as the last child of the selected node's group; invalid when nothing is selected.
    QModelIndex addLink(const QModelIndex& selected, const QString& text);
    // Appends "=" + name + "=" as the last top-level node.
    QModelIndex addHeader(const QString& name);
    // Removes the node, a header together with its links.
    bool remove(const QModelIndex& node);
    // Moves `node` to the end of the target's group. Returns the target's index after the move, or
    // an invalid index when nothing moved (no target, or a node dropped into its own group tree).
    QModelIndex move(const QModelIndex& node, const QModelIndex& target);
    // Line breaks would split the entry in the file, so they become spaces.
    void setNodeText(const QModelIndex& node, const QString& text);

    // The first node, from the top, whose text contains `text` ignoring case.
    QModelIndex firstMatch(const QString& text) const;
    // The next match after `from` (from the top when `from` is invalid), or invalid.
    QModelIndex nextMatch(const QModelIndex& from, const QString& text) const;
    // The nearest match before `from`; invalid when `from` is invalid or the first node.
    QModelIndex previousMatch(const QModelIndex& from, const QString& text) const;
    // Replaces the tree by a flat list of the nodes containing `text` ignoring case; leaves it as it is
    // (and returns false) when the text is empty, the tree has at most one node or nothing matches.
    bool filter(const QString& text);
    // The tree is a filtered list; a load brings the whole file back.
    bool isFiltered() const { return filtered_; }

private:
    QStandardItem* makeNode(const QString& text, bool header) const;
    void collect(const QModelIndex& parent, QList<QModelIndex>& into) const;

    QIcon headerIcon_;
    QIcon linkIcon_;
    bool filtered_ = false;
};
