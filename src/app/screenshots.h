#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Workbench;

// Screenshots into the screenshot folder, of the full screen or of the active window.
class Screenshots final : public QObject {
    Q_OBJECT
public:
    enum class Mode { FullScreen, ActiveWindow };

    // `folder` gives the current screenshot folder each time a picture is taken.
    Screenshots(Workbench& workbench, std::function<QString()> folder, QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }

    // Captures and saves; the status line names the new file or says what failed. Returns the path.
    QString take();

private:
    Workbench& workbench_;
    std::function<QString()> folder_;
    Mode mode_ = Mode::FullScreen;
};
