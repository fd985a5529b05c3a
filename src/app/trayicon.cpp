/*
 * Builds the tray menu with one action per panel in trayOrder, followed by Open and Exit. Actions,
 * icon clicks and balloon clicks become signals. showBalloon falls back to Notifier when the icon
 * is hidden or messages are unsupported.
 */
#include "app/trayicon.h"

#include "platform/notifier.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    // The menu has no parent, because a QWidget cannot have this QObject as parent; the destructor
    // deletes it.
    menu_ = new QMenu();
    menu_->setObjectName(QStringLiteral("TrayMenu"));
    for (PanelId id : trayOrder()) {
        QAction* action = menu_->addAction(QLatin1String(panelInfo(id).trayCaption));
        connect(action, &QAction::triggered, this, [this, id] { Q_EMIT panelRequested(id); });
    }
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Open")), &QAction::triggered, this, &TrayIcon::restoreRequested);
    connect(menu_->addAction(QStringLiteral("Exit")), &QAction::triggered, this, &TrayIcon::exitRequested);

    icon_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/app.svg")), this);
    icon_->setToolTip(QStringLiteral("Trevalon Player"));
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single click (Trigger) restores the window just as a double click does.
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            Q_EMIT restoreRequested();
    });
    connect(icon_, &QSystemTrayIcon::messageClicked, this, &TrayIcon::restoreRequested);
}

TrayIcon::~TrayIcon() {
    delete menu_;
}

void TrayIcon::show() {
    // Without a tray the icon stays hidden, which also sends every balloon to Notifier.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->show();
}

void TrayIcon::hide() {
    icon_->hide();
}

void TrayIcon::showBalloon(const QString& title, const QString& text) {
    if (icon_->isVisible() && QSystemTrayIcon::supportsMessages()) {
        icon_->showMessage(title, text, QSystemTrayIcon::Information);
        return;
    }
    Notifier::notify(QApplication::applicationDisplayName(), title, text);
}
