/*
 * Builds the Internet favorites panel: a tree view over the FavoritesTree model above a bar of
 * boxes and buttons, plus a context menu, and wires each control to the panel's action methods.
 * build() must run before paintTree(), buildMenu() and the event filter can work, since they use
 * view_, nodeText_, find_ and filter_; until then applyColors() only stores the colours. The node
 * box follows the view's current node and writes edits back into it. The find and filter boxes
 * show a caption that a click clears.
 */
#include "web/internetfavoritespanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "ui/flowlayout.h"
#include "ui/toolbutton.h"
#include "ui/workbench.h"
#include "web/internetfavoritespanel_treeview.h"
#include "web/model/favoritestree.h"

#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes in pixels for the bar, the tree rows and indent, the tree font and the bar's tool buttons.
constexpr int kBarHeight = 119;
constexpr int kTreeIconSize = 22;
constexpr int kTreeIndent = 23;
constexpr int kTreeFontPixels = 15;
constexpr int kButtonIconSize = 28;

// Captions shown in the find and filter boxes until they are clicked. eventFilter() compares
// against these exact strings, so a box whose typed text equals its caption is also cleared by the
// next click.
const QString kFindText = QStringLiteral("Find");
const QString kFilterText = QStringLiteral("Filter");

// Creates a line edit owned by `parent` with its object and accessible names set; the caller lays
// it out.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text, const QString& accessibleName) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

// Creates only the model, owned by the panel; every widget is made later in build().
InternetFavoritesPanel::InternetFavoritesPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::InternetFavorites, workbench, parent), tree_(new FavoritesTree(this)) {}

InternetFavoritesPanel::~InternetFavoritesPanel() = default;

// The model is given to the view before selectionModel() is connected, because setModel() replaces
// the selection model and a connection made earlier would be lost with it.
void InternetFavoritesPanel::build() {
    // Registers the compiled-in resource set named internetfavoritespanel so the :/favorites/
    // icons below resolve.
    Q_INIT_RESOURCE(internetfavoritespanel);
    tree_->setIcons(QIcon(QStringLiteral(":/favorites/header.svg")),
                    QIcon(QStringLiteral(":/favorites/link.svg")));
    tree_->showExamples();

    view_ = new FavoritesTreeView(this);
    view_->setObjectName(QStringLiteral("TreeView1"));
    view_->setAccessibleName(QStringLiteral("Favorites"));
    view_->setModel(tree_);
    view_->setHeaderHidden(true);
    view_->setRootIsDecorated(false);
    view_->setIndentation(kTreeIndent);
    view_->setIconSize(QSize(kTreeIconSize, kTreeIconSize));
    view_->setUniformRowHeights(true);
    // Entries are edited only through the node box below the tree, never in place.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A right click raises customContextMenuRequested, which is handled below, instead of showing
    // a default menu.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(kTreeFontPixels);
    view_->setFont(font);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    column->addWidget(buildBar());
    // buildMenu() adds the delete action to view_, and paintTree() sets its palette, so both must
    // follow the view's creation.
    buildMenu();
    paintTree();

    // A click shows the node's text, gives the node box the focus and puts the cursor at its end,
    // so typing continues the entry.
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& node) {
        showNodeText(node);
        nodeText_->setFocus();
        nodeText_->end(false);
    });
    // Keyboard moves change the current node too; the box follows them without taking the focus.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& node) { showNodeText(node); });
    connect(view_, &QAbstractItemView::doubleClicked, this, &InternetFavoritesPanel::openWithDefaultBrowser);
    connect(view_, &FavoritesTreeView::droppedOn, this, &InternetFavoritesPanel::dropOn);
    // A right click on a node makes it current first, so the menu's actions work on it; on empty
    // space the menu acts on the node that was already current.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex node = view_->indexAt(pos);
        if (node.isValid())
            select(node);
        menu_->popup(view_->viewport()->mapToGlobal(pos));
    });
    // A new tree (a reload, a filter) has no selection: the node box must not write into any node.
    connect(tree_, &QAbstractItemModel::modelReset, this, [this] { showNodeText({}); });
    // Needs count_, which buildBar() created.
    updateCount();
}

// Creates the bar's controls and connects each one to its action. The node box gets a row of its
// own above a flow layout that holds the rest. The boxes, label and combo are stored in members
// that the other methods use.
QWidget* InternetFavoritesPanel::buildBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel22"));
    // The buttons wrap into more rows on a narrow window; the bar grows with them instead of cutting.
    bar->setMinimumHeight(kBarHeight);

    // Edits here go straight into the current node through editNodeText(); the event filter
    // catches Delete and Ctrl+F in this box.
    nodeText_ = lineEdit(bar, "Edit23", {}, QStringLiteral("Selected entry"));
    nodeText_->installEventFilter(this);
    connect(nodeText_, &QLineEdit::textEdited, this, &InternetFavoritesPanel::editNodeText);

    auto* save = new QPushButton(QStringLiteral("Save!"), bar);
    save->setObjectName(QStringLiteral("SpeedButton63"));
    save->setFlat(true);
    // Calls this->save() because the local `save` button hides the member name inside this
    // function.
    connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });

    newLink_ = lineEdit(bar, "Edit20", QStringLiteral("http://"), QStringLiteral("New link"));
    newLink_->setMinimumWidth(220);
    // A tool button with a resource icon and a hint, sized to kButtonIconSize.
    const auto button = [bar](const char* name, const char* icon, const char* hint) {
        auto* b = makeToolButton(bar, name, QIcon(QLatin1String(icon)), QLatin1String(hint), kButtonIconSize);
        return b;
    };
    QToolButton* add = button("SpeedButton125", ":/favorites/add.svg", "Add new link to favorites");
    connect(add, &QAbstractButton::clicked, this, &InternetFavoritesPanel::addLinkFromBox);

    find_ = lineEdit(bar, "ButtonedEdit5", kFindText, kFindText);
    find_->installEventFilter(this);
    // Every change to the find text jumps at once to the first match; the arrow buttons then step
    // from the current node.
    connect(find_, &QLineEdit::textChanged, this, &InternetFavoritesPanel::findFirst);
    QToolButton* down = button("SpeedButton117", ":/favorites/down.svg", "Search down");
    QToolButton* up = button("SpeedButton62", ":/favorites/up.svg", "Search up");
    connect(down, &QAbstractButton::clicked, this, [this] { findNext(true); });
    connect(up, &QAbstractButton::clicked, this, [this] { findNext(false); });

    filter_ = lineEdit(bar, "ButtonedEdit6", kFilterText, kFilterText);
    filter_->installEventFilter(this);
    // Every change to the filter text refilters the tree, which resets the model and so clears the
    // node box.
    connect(filter_, &QLineEdit::textChanged, this, &InternetFavoritesPanel::filter);

    QToolButton* expand = button("SpeedButton104", ":/favorites/expand.svg", "Expand all");
    QToolButton* collapse = button("SpeedButton106", ":/favorites/collapse.svg", "Collapse all");
    QToolButton* remove = button("SpeedButton103", ":/favorites/delete.svg", "Delete selected link");
    connect(expand, &QAbstractButton::clicked, this, [this] { expandAll(true); });
    connect(collapse, &QAbstractButton::clicked, this, [this] { expandAll(false); });
    connect(remove, &QAbstractButton::clicked, this, &InternetFavoritesPanel::deleteSelected);

    count_ = new QLabel(QStringLiteral("Total: "), bar);
    count_->setObjectName(QStringLiteral("Label36"));

    auto* html = new QPushButton(QStringLiteral(" HTML"), bar);
    html->setObjectName(QStringLiteral("SpeedButton54"));
    html->setToolTip(QStringLiteral("View as HTML"));
    html->setFlat(true);
    // Switches to the web browser panel first, then asks for the favorites file to be shown as a
    // page.
    connect(html, &QAbstractButton::clicked, this, [this] {
        workbench().choosePanel(PanelId::WebBrowser);
        showFavoritesPage();
    });
    QToolButton* help = button("SpeedButton61", ":/favorites/help.svg", "Help");
    connect(help, &QAbstractButton::clicked, this, &InternetFavoritesPanel::showHelp);

    fontSize_ = new QComboBox(bar);
    fontSize_->setObjectName(QStringLiteral("ComboBox7"));
    fontSize_->setAccessibleName(QStringLiteral("Font size"));
    // Editable, so any size can be typed; setFontSize() rejects text that is not a positive
    // integer.
    fontSize_->setEditable(true);
    fontSize_->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
                         QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                         QStringLiteral("20")});
    fontSize_->setCurrentText(QStringLiteral("12"));
    // textActivated fires on a choice or on Enter, not on each keystroke.
    connect(fontSize_, &QComboBox::textActivated, this, &InternetFavoritesPanel::setFontSize);

    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(nodeText_);
    auto* row = new FlowLayout;
    // The order of this list is the order in which the controls appear and wrap.
    for (QWidget* w : std::initializer_list<QWidget*>{save, newLink_, add, find_, down, up, filter_, expand,
                                                      collapse, remove, count_, html, help, fontSize_})
        row->addWidget(w);
    column->addLayout(row, 1);
    return bar;
}

// The context-menu entries call the same actions as the buttons and work on the current node.
void InternetFavoritesPanel::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu8"));
    menu_->addAction(QStringLiteral("Go To URL (with default browser)"), this,
                     &InternetFavoritesPanel::openWithDefaultBrowser);
    menu_->addAction(QStringLiteral("Go To URL (with this program)"), this,
                     &InternetFavoritesPanel::openWithThisProgram);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Copy address"), this, &InternetFavoritesPanel::copyAddress);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Add link"), this, &InternetFavoritesPanel::askAndAddLink);
    menu_->addAction(QStringLiteral("Add header"), this, &InternetFavoritesPanel::askAndAddHeader);
    QAction* remove =
        menu_->addAction(QStringLiteral("Delete link (Del)"), this, &InternetFavoritesPanel::deleteSelected);
    // The action belongs to the view with a widget shortcut context, so Del deletes only while the
    // tree has the focus. In the new-link, find and filter boxes, Delete keeps editing text; the
    // node box handles Delete in eventFilter().
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    view_->addAction(remove);
}

// Always stores the colours but paints only once the view exists; build() paints with whatever was
// stored.
void InternetFavoritesPanel::applyColors(const MainSettings& settings) {
    textColor_ = settings.favoritesTextColor;
    backColor_ = settings.favoritesBackColor;
    if (view_)
        paintTree();
}

// Sets the tree's text and background from the stored colours.
void InternetFavoritesPanel::paintTree() {
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Text, ColorValue::toQColor(textColor_));
    palette.setColor(QPalette::Base, ColorValue::toQColor(backColor_));
    // The selection stays visible while another control has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    view_->setPalette(palette);
}

// Delete in the node box deletes the current node, but the event is not consumed, so the box also
// receives the key. Ctrl+F moves to the find box and is consumed. Every event then goes through
// the caption check and on to the base Panel filter.
bool InternetFavoritesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nodeText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteSelected();
        } else if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
            find_->setFocus();
            return true;
        }
    }
    // Clicking into a box that still shows its caption empties it.
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the exact caption is cleared, so a real search or filter text survives later
        // clicks.
        if (watched == find_ && find_->text() == kFindText)
            find_->clear();
        else if (watched == filter_ && filter_->text() == kFilterText)
            filter_->clear();
    }
    return Panel::eventFilter(watched, event);
}
