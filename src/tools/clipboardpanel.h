#pragma once

#include "ui/panel.h"

#include <QImage>

class QAbstractButton;
class QCheckBox;
class QMenu;
class QTextEdit;
class ThumbnailStrip;

// The clipboard monitor: while "Monitor clipboard" is ticked, every text copied anywhere is appended to
// a log under a time line and every picture becomes a thumbnail. It listens to the clipboard's change
// notice from the start, built or not; with the switch off it reads nothing, and texts a password
// manager marks as secret are never kept.
class ClipboardPanel final : public Panel {
    Q_OBJECT
public:
    explicit ClipboardPanel(Workbench& workbench, QWidget* parent = nullptr);

    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;

    bool isMonitoring() const { return monitoring_; }
    void setMonitoring(bool on);
    // Takes what the clipboard now holds, if the switch is on.
    void captureClipboard();

    // "Save": asks for a name and writes the log as a text file.
    void save();
    // "CLEAR": empties the log; the thumbnails stay.
    void clearLog();
    void showHelp();

    QTextEdit* log();
    ThumbnailStrip* thumbnails();

Q_SIGNALS:
    // A thumbnail was clicked: its picture goes to the image viewer.
    void pictureOpened(const QImage& picture);

protected:
    void build() override;

private:
    void buildBar(QWidget* bar);
    void appendLines(const QStringList& lines);
    void addPicture(const QImage& picture);

    bool monitoring_ = false;
    QTextEdit* log_ = nullptr;
    ThumbnailStrip* strip_ = nullptr;
    QAbstractButton* saveButton_ = nullptr;
    QCheckBox* monitorBox_ = nullptr;
    QMenu* menu_ = nullptr;
    bool fullReported_ = false;
};
