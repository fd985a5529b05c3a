#pragma once

#include "core/panels.h"

#include <QObject>

class QMenu;
class QSystemTrayIcon;

// The tray icon with its menu and balloons. Where the desktop has no tray, balloons become desktop
// notifications and the menu is simply not reachable.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    void show();
    void hide();
    void showBalloon(const QString& title, const QString& text);
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void panelRequested(PanelId id);
    void restoreRequested();
    void exitRequested();

private:
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
};
