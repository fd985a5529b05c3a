/*
 * Carries out the favorites panel's actions. These are loading `fav.txt` through FavoritesFile
 * into the tree, saving the tree back through TextFile, and the selection, editing, opening, find,
 * filter and fold commands called by the bar and the menu. Loading and saving share
 * keepFileReason_: a read error or any problem recorded on load blocks every later save until a
 * clean load empties it. Most actions work on the view's current node, which may be invalid, and
 * changes to the tree are followed by updateCount().
 */
#include "web/internetfavoritespanel.h"

#include "core/textfile.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"
#include "web/internetfavoritespanel_treeview.h"
#include "web/model/favoritesfile.h"
#include "web/model/favoritestree.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {

// Expanding and collapsing only make sense with a header and something under it.
constexpr int kMinNodesToFold = 3;

} // namespace

QString InternetFavoritesPanel::favoritesPath() const {
    return QDir(workbench().programFolder()).filePath(QStringLiteral("fav.txt"));
}

void InternetFavoritesPanel::chosen() {
    loadFavorites();
}

// ensureBuilt() comes first because the tree and the count label must exist. A missing file leaves
// the tree, currentFile_ and keepFileReason_ untouched. A read error keeps the tree as shown but
// marks the file as not to be saved over.
void InternetFavoritesPanel::loadFavorites() {
    ensureBuilt();
    const QString path = favoritesPath();
    const FavoritesFile::ReadResult read = FavoritesFile::read(path);
    if (read.missing)
        return;
    if (!read.error.isEmpty()) {
        keepFileReason_ = read.error;
        Dialogs::error(this,
                       QStringLiteral("Could not read %1: %2\nThe favorites shown are unchanged and the "
                                      "file is not saved over.")
                           .arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    // The tree is replaced, so unsaved edits are lost. The reason is rebuilt from the problems:
    // two problems become "a; b", and none leave it empty, which allows saving again.
    tree_->load(read.lines);
    currentFile_ = path;
    keepFileReason_ = read.problems.join(QStringLiteral("; "));
    updateCount();
    if (!keepFileReason_.isEmpty()) {
        Dialogs::warning(this, QStringLiteral("%1 was not read whole: %2.\nIt is not saved over, so nothing "
                                              "in it is lost.")
                                   .arg(QDir::toNativeSeparators(path), keepFileReason_));
    }
}

// Checks run in order: empty tree, filtered tree, blocked file, user confirmation, then the write.
// Each failure returns false before the next step, so a save refused by a check never asks the
// user anything.
bool InternetFavoritesPanel::save() {
    ensureBuilt();
    const QStringList lines = tree_->lines();
    if (lines.isEmpty())
        return false;
    if (tree_->isFiltered()) {
        // A flat list of matches has lost its headers: written, the file would read back empty.
        Dialogs::warning(this,
                         QStringLiteral("The list is filtered; saving it would drop every entry it hides. "
                                        "Show the panel again to bring back the whole file, then save."));
        return false;
    }
    // Nothing has been loaded yet, so the save targets fav.txt in the program folder.
    if (currentFile_.isEmpty())
        currentFile_ = favoritesPath();
    if (!keepFileReason_.isEmpty()) {
        Dialogs::error(this, QStringLiteral("%1 was not read whole (%2), so it is not saved over.")
                                 .arg(QDir::toNativeSeparators(currentFile_), keepFileReason_));
        return false;
    }
    if (!Dialogs::confirm(this, QStringLiteral("Save this file?\n") + QDir::toNativeSeparators(currentFile_)))
        return false;
    QString error;
    if (!TextFile::writeLines(currentFile_, lines, &error)) {
        Dialogs::error(this, QStringLiteral("Could not save %1: %2\nThe file keeps its earlier contents.")
                                 .arg(QDir::toNativeSeparators(currentFile_), error));
        return false;
    }
    return true;
}

// Reads the file afresh instead of using the tree, so unsaved edits do not show. A missing file is
// not treated as an error; its lines are passed on as read.
void InternetFavoritesPanel::showFavoritesPage() {
    const QString path = favoritesPath();
    const FavoritesFile::ReadResult read = FavoritesFile::read(path);
    if (!read.error.isEmpty() && !read.missing) {
        Dialogs::error(
            this, QStringLiteral("Could not read %1: %2").arg(QDir::toNativeSeparators(path), read.error));
        return;
    }
    Q_EMIT showPageRequested(FavoritesFile::page(read.lines));
}

// simplified() trims and collapses whitespace, so the address "  a  b " becomes "a b". A blank
// comment drops the " - " part.
void InternetFavoritesPanel::offerLink(const QString& address, const QString& comment) {
    ensureBuilt();
    const QString line = address.simplified();
    const QString about = comment.simplified();
    newLink_->setText(about.isEmpty() ? line : line + QStringLiteral(" - ") + about);
    newLink_->setFocus();
    // With nothing current, the first top-level row is selected, so the add button has a place to
    // put the link.
    if (!selected().isValid() && tree_->rowCount() > 0)
        select(tree_->index(0, 0));
}

QModelIndex InternetFavoritesPanel::selected() const {
    return view_->selectionModel()->currentIndex();
}

void InternetFavoritesPanel::select(const QModelIndex& node) {
    view_->setCurrentIndex(node);
    view_->scrollTo(node);
}

void InternetFavoritesPanel::updateCount() {
    count_->setText(QStringLiteral("Total: ") + QString::number(tree_->nodeCount()));
}

// An invalid index yields an empty string; this is how a model reset clears the box.
void InternetFavoritesPanel::showNodeText(const QModelIndex& node) {
    nodeText_->setText(node.data().toString());
}

// Ignored when nothing is current, so typing after a reset or a filter changes no node. The count
// is refreshed after every edit.
void InternetFavoritesPanel::editNodeText(const QString& text) {
    const QModelIndex node = selected();
    if (!node.isValid())
        return;
    tree_->setNodeText(node, text);
    updateCount();
}

QString InternetFavoritesPanel::selectedAddress() const {
    return FavoritesFile::address(selected().data().toString());
}

void InternetFavoritesPanel::openWithDefaultBrowser() {
    const QString address = selectedAddress();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void InternetFavoritesPanel::openWithThisProgram() {
    const QString address = selectedAddress();
    if (!address.isEmpty())
        Q_EMIT openInBrowserRequested(address);
}

void InternetFavoritesPanel::copyAddress() {
    const QString address = selectedAddress();
    if (!address.isEmpty())
        QGuiApplication::clipboard()->setText(address);
}

void InternetFavoritesPanel::askAndAddLink() {
    QString text;
    if (!Dialogs::input(this, QStringLiteral("Adding new link"),
                        QStringLiteral("Enter your link and comments:"), text))
        return;
    // addLink() chooses the place from the current node, which may be invalid. An invalid result
    // means nothing was added, and showAdded() then does nothing.
    showAdded(tree_->addLink(selected(), text));
}

void InternetFavoritesPanel::addLinkFromBox() {
    showAdded(tree_->addLink(selected(), newLink_->text()));
}

void InternetFavoritesPanel::showAdded(const QModelIndex& link) {
    if (!link.isValid())
        return;
    updateCount();
    // The group opens so the new link is seen; the selection stays where the user put it.
    view_->expand(link.parent());
    view_->scrollTo(link);
}

void InternetFavoritesPanel::askAndAddHeader() {
    QString name = QStringLiteral("NEW HEADER");
    if (!Dialogs::input(this, QStringLiteral("Adding header"), QStringLiteral("Header:"), name))
        return;
    tree_->addHeader(name);
    updateCount();
}

void InternetFavoritesPanel::deleteSelected() {
    const QModelIndex node = selected();
    if (!node.isValid() ||
        !Dialogs::confirm(this, QStringLiteral("Are you sure you want to delete this link?")))
        return;
    tree_->remove(node);
    updateCount();
}

// Moves the current node, not the dragged index, into the target's group. On success the group
// opens and the moved node becomes current.
void InternetFavoritesPanel::dropOn(const QModelIndex& target) {
    const QModelIndex moved = tree_->move(selected(), target);
    if (!moved.isValid())
        return;
    view_->expand(tree_->groupOf(moved));
    select(moved);
    updateCount();
}

// Only top-level rows are expanded or collapsed. With fewer than kMinNodesToFold nodes the call
// does nothing.
void InternetFavoritesPanel::expandAll(bool expand) {
    if (tree_->nodeCount() < kMinNodesToFold)
        return;
    for (int row = 0; row < tree_->rowCount(); ++row)
        view_->setExpanded(tree_->index(row, 0), expand);
}

void InternetFavoritesPanel::findFirst(const QString& text) {
    const QModelIndex found = tree_->firstMatch(text);
    if (found.isValid())
        select(found);
}

// Searches from the current node in the given direction, using whatever the find box holds,
// caption included. When nothing matches, the selection stays as it is.
void InternetFavoritesPanel::findNext(bool down) {
    const QString text = find_->text();
    const QModelIndex found =
        down ? tree_->nextMatch(selected(), text) : tree_->previousMatch(selected(), text);
    if (found.isValid())
        select(found);
}

// A filtered tree blocks save() until the panel is shown again and reloads the file.
void InternetFavoritesPanel::filter(const QString& text) {
    tree_->filter(text);
}

// Sets a point size, which replaces the pixel size set in build(). Text like " 14 " is accepted
// after trimming; "0", "-3" or "abc" give an error and leave the font unchanged.
void InternetFavoritesPanel::setFontSize(const QString& text) {
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size <= 0) {
        Dialogs::error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    QFont font = view_->font();
    font.setPointSize(size);
    view_->setFont(font);
}

void InternetFavoritesPanel::showHelp() {
    Dialogs::information(this,
                         QStringLiteral("Favorites file is a txt file (fav.txt) in Unicode, so you can read "
                                        "it on any computer.\nHeaders (folders) begin with =\nDo not "
                                        "forget to save your changes."));
}
