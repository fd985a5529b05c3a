#pragma once

#include "ui/panel.h"

class FavoritesTree;
class FavoritesTreeView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

// Internet favorites: `fav.txt` of the program folder as a tree of headers and their links, edited in
// the tree and written back only by "Save!". Showing the panel reloads the file.
class InternetFavoritesPanel final : public Panel {
    Q_OBJECT
public:
    explicit InternetFavoritesPanel(Workbench& workbench, QWidget* parent = nullptr);
    ~InternetFavoritesPanel() override;

    void chosen() override;
    void applyColors(const MainSettings& settings) override;

    // `fav.txt` in the program folder.
    QString favoritesPath() const;
    // The file last loaded or saved; empty before.
    QString currentFile() const { return currentFile_; }

    // Rebuilds the tree from `fav.txt`; unsaved changes go. A missing file leaves the tree as it is.
    void loadFavorites();
    // "Save!": asks, then writes the tree to the current file. False when nothing was written.
    bool save();
    // The file (not the tree) as a page, handed over through showPageRequested().
    void showFavoritesPage();
    // Puts a link line (the address, and " - " and `comment` when there is one) into the new-link box,
    // ready for "Add new link to favorites" under the selected header, the first one unless one is.
    void offerLink(const QString& address, const QString& comment = QString());

    FavoritesTree* tree() const { return tree_; }

Q_SIGNALS:
    // "Go To URL (with this program)": open the address in a new tab of the browser.
    void openInBrowserRequested(const QString& address);
    // Show this page in the browser's Help tab, brought to the front with the favorites icon.
    void showPageRequested(const QString& html);

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBar();
    void buildMenu();
    void paintTree();
    QModelIndex selected() const;
    void select(const QModelIndex& node);
    void updateCount();
    void showNodeText(const QModelIndex& node);
    void editNodeText(const QString& text);
    // The openable address of the selected node; empty for headers, comments and other schemes.
    QString selectedAddress() const;
    void openWithDefaultBrowser();
    void openWithThisProgram();
    void copyAddress();
    void askAndAddLink();
    void addLinkFromBox();
    void showAdded(const QModelIndex& link);
    void askAndAddHeader();
    void deleteSelected();
    void dropOn(const QModelIndex& target);
    void expandAll(bool expand);
    void findFirst(const QString& text);
    void findNext(bool down);
    void filter(const QString& text);
    void setFontSize(const QString& text);
    void showHelp();

    FavoritesTree* tree_;
    // Kept until the controls exist.
    quint32 textColor_ = 0xC0C0C0;
    quint32 backColor_ = 0x000A0C0A;
    QString currentFile_;
    // Why the file on disk must not be saved over (it was not read whole); empty when it may.
    QString keepFileReason_;

    FavoritesTreeView* view_ = nullptr;
    QLineEdit* nodeText_ = nullptr;
    QLineEdit* newLink_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QMenu* menu_ = nullptr;
};
