#pragma once

// A stand-in for the main window in tests of one panel: it records what the panel shows and who asks
// for ticks, and ticks all the time.
#include "ui/workbench.h"

#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class FakeWorkbench final : public Workbench {
public:
    explicit FakeWorkbench(const QString& programFolder = QString()) : folder(programFolder) {
        tick.setInterval(16);
        tick.start();
    }
    QString programFolder() const override { return folder; }
    void setStatusLine(const QString& text) override { status = text; }
    QString statusLine() const override { return status; }
    void choosePanel(PanelId id) override { current = id; }
    void showBalloon(const QString& title, const QString& text) override {
        balloons.append(title + "|" + text);
    }
    QTimer* uiTick() override { return &tick; }
    void needTicks(QObject* client, bool needed) override {
        if (needed)
            tickClients.insert(client);
        else
            tickClients.remove(client);
    }
    QWidget* window() override { return &host; }

    QString folder;
    QString status;
    PanelId current = PanelId::MediaPlayer;
    QStringList balloons;             // "title|text"
    QSet<const QObject*> tickClients; // compared only: a client may be gone
    QTimer tick;
    QWidget host;
};
