/*
 * A floating tool window with one row per favorite slot: a + button that picks a folder and a
 * label that shows it. openFor records the caller and how to ask for its current folder; a left
 * click on a label then emits folderClicked with that caller and the slot's folder, and a right
 * click offers removal. Changes go through favorites_, then labels and width refresh.
 */
#include "files/favoritefolderswindow.h"

#include "files/filepanel.h"
#include "ui/dialogs.h"
#include "ui/toolbutton.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Slot n's row starts at kTop + (n - 1) * kRowSpacing, so slot 3 starts at 8 + 56 = 64.
constexpr int kRowSpacing = 28;
constexpr int kTop = 8;
constexpr int kButtonSize = 30;
constexpr int kLabelLeft = 40;
constexpr int kNarrowWidth = 200;

} // namespace

FavoriteFoldersWindow::FavoriteFoldersWindow(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      favorites_(FavoriteFolders::load(programFolder)) {
    setObjectName(QStringLiteral("FavoriteFolders"));
    setWindowTitle(QStringLiteral("Your favorite folders"));
    // Slots are 1-based; slot n's button and label sit at index n - 1 in their lists, which
    // eventFilter relies on.
    for (int slot = 1; slot <= FavoriteFolders::kSlotCount; ++slot) {
        const int top = kTop + (slot - 1) * kRowSpacing;
        auto* add = new QToolButton(this);
        add->setObjectName(QStringLiteral("FavDirButton%1").arg(slot));
        add->setText(QStringLiteral("+"));
        add->setToolTip(QStringLiteral("Choose a folder for this place"));
        add->setGeometry(4, top - 2, kButtonSize, kButtonSize);
        connect(add, &QToolButton::clicked, this, [this, slot] { chooseFolder(slot); });
        addButtons_.append(add);

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("FavDirLabel%1").arg(slot));
        label->setCursor(Qt::PointingHandCursor);
        label->setContextMenuPolicy(Qt::DefaultContextMenu);
        label->move(kLabelLeft, top + 4);
        label->installEventFilter(this);
        labels_.append(label);
    }
    closeButton_ = makeToolButton(this, "FavDirsClose", QIcon(QStringLiteral(":/files/close.svg")),
                                  QStringLiteral("Close"), 16);
    closeButton_->resize(24, 24);
    connect(closeButton_, &QToolButton::clicked, this, &QWidget::hide);
    showSlots();
    resize(kNarrowWidth, kTop + FavoriteFolders::kSlotCount * kRowSpacing + 6);
}

void FavoriteFoldersWindow::openFor(Caller caller, const QPoint& topLeft,
                                    std::function<QString()> callerFolder) {
    caller_ = caller;
    callerFolder_ = std::move(callerFolder);
    move(topLeft);
    show();
    raise();
    activateWindow();
}

void FavoriteFoldersWindow::chooseFolder(int slot) {
    // An empty result means no folder was chosen and the slot stays as it is; a refused store
    // shows the error and keeps the old labels.
    const QString folder = FilePanel::chooseFolderFor(this, callerFolder_ ? callerFolder_() : QString());
    if (folder.isEmpty())
        return;
    QString error;
    if (!favorites_.setFolder(slot, folder, &error)) {
        Dialogs::error(this, error);
        return;
    }
    showSlots();
}

void FavoriteFoldersWindow::clearSlot(int slot) {
    QString error;
    if (!favorites_.clearFolder(slot, &error))
        Dialogs::error(this, error);
    // Refreshed even after a failure so the labels match what favorites_ now holds.
    showSlots();
}

void FavoriteFoldersWindow::showSlots() {
    for (int slot = 1; slot <= FavoriteFolders::kSlotCount; ++slot) {
        QLabel* label = labels_.at(slot - 1);
        label->setText(favorites_.folder(slot));
        label->adjustSize();
    }
    // A hidden window is fitted by showEvent when it next appears.
    if (isVisible())
        fitWidth();
}

void FavoriteFoldersWindow::fitWidth() {
    int widest = 0;
    for (QLabel* label : std::as_const(labels_))
        widest = qMax(widest, label->sizeHint().width());
    // Labels narrower than 50 keep the default width; otherwise label start plus text plus 20, so
    // a 300-pixel label gives 360.
    resize(widest < 50 ? kNarrowWidth : kLabelLeft + widest + 20, height());
}

void FavoriteFoldersWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitWidth();
}

void FavoriteFoldersWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the close button in the top-right corner at every width.
    closeButton_->move(width() - closeButton_->width(), 0);
}

bool FavoriteFoldersWindow::eventFilter(QObject* watched, QEvent* event) {
    // Any watched object that is not a slot label gives index -1, hence slot 0, and passes
    // through.
    const int slot = int(labels_.indexOf(qobject_cast<QLabel*>(watched))) + 1;
    if (slot < 1)
        return QWidget::eventFilter(watched, event);
    // The label takes its own presses, so pressing a folder never starts moving the window.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = labels_.at(slot - 1)->rect().contains(mouse->position().toPoint());
        // The click counts only when released over the same label and after openFor has set a
        // caller.
        if (mouse->button() == Qt::LeftButton && inside && caller_ != Caller::None)
            Q_EMIT folderClicked(caller_, favorites_.folder(slot));
        return mouse->button() == Qt::LeftButton;
    }
    if (event->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        // The slot is captured by value, so the action clears the row that was right-clicked.
        menu.addAction(QStringLiteral("Remove from favorites"), this, [this, slot] { clearSlot(slot); });
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FavoriteFoldersWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The press point is kept in window coordinates; each move shifts the window by how far
        // the pointer has moved from it.
        dragging_ = true;
        dragStart_ = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void FavoriteFoldersWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        move(pos() + event->position().toPoint() - dragStart_);
    QWidget::mouseMoveEvent(event);
}

void FavoriteFoldersWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void FavoriteFoldersWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only double clicks on the background reach here, since left double clicks on a label are
    // consumed by the filter.
    dragging_ = false;
    hide();
    QWidget::mouseDoubleClickEvent(event);
}
