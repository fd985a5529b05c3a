#pragma once

#include "core/panels.h"

#include <QWidget>

class Workbench;
struct MainSettings;

// One of the fourteen full-size panels. The main window calls these hooks; a panel overrides the ones
// it needs and keeps all of its own state.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(PanelId id, Workbench& workbench, QWidget* parent = nullptr);

    PanelId id() const { return id_; }

    // The panel's extra steps each time it is chosen, also when it is already the current one.
    virtual void chosen() {}
    // Start-up reads the settings once and hands them over; shut-down collects them back.
    virtual void applySettings(const MainSettings&) {}
    virtual void storeSettings(MainSettings&) const {}
    // The colours of the Settings panel, at start and whenever the user changes one.
    virtual void applyColors(const MainSettings&) {}
    // The deferred start-up step, one second after the window was created.
    virtual void deferredStart() {}
    // The close handler, after the settings were collected: save the panel's own files.
    virtual void shutDown() {}
    // "Touch" on or off: larger fonts and rows for fingers.
    virtual void setTouchMode(bool) {}
    // After "++"/"--" scaled the fonts: fixed row heights follow each list's new font size.
    virtual void rowsFollowFonts() {}

    // Tab moves through the showing controls as they read: by rows from the top, then from the left.
    void orderTabsByReading();

    // Builds the panel's controls once: on its first showing, or earlier when an operation handed to
    // it needs them. Start-up so pays only for the panel on screen.
    void ensureBuilt();
    bool isBuilt() const { return built_; }

protected:
    // A panel that builds lazily creates its controls here instead of in its constructor; the
    // constructor then keeps only cheap state, and the settings handed over before are applied here.
    virtual void build() {}
    void showEvent(QShowEvent* event) override;

    Workbench& workbench() const { return workbench_; }
    // For a panel whose feature has not been built yet: it shows only its name.
    void showPanelName();

private:
    void layOutAfresh();

    PanelId id_;
    Workbench& workbench_;
    bool built_ = false;
    bool builtBehind_ = false; // built while another panel was shown
};
