#pragma once

#include <QWidget>

class Workbench;
struct MainSettings;

// The file manager on the left of the main window (`Panel1`).
class FilePanel final : public QWidget {
    Q_OBJECT
public:
    explicit FilePanel(Workbench& workbench, QWidget* parent = nullptr);

    void applySettings(const MainSettings& settings);
    void storeSettings(MainSettings& settings) const;
    void deferredStart();
    void setTouchMode(bool touch);
    // "ChangeStyle": the lists take these colours ($00BBGGRR) and rows 20 pixels high.
    void applyStyle(quint32 background, quint32 text);

private:
    Workbench& workbench_;
};
