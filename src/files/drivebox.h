#pragma once

#include <QComboBox>
#include <QWidget>

// The drive box: the machine's mounted volumes (pseudo file systems left out).
class DriveBox final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveBox(QWidget* parent = nullptr);

    // Re-reads the mounted volumes, keeping the current one when it is still there.
    void reload();
    QString currentRoot() const;
    // Moves the box to the volume that holds `path` without announcing a change of drive.
    void showVolumeOf(const QString& path);

    static QStringList volumeRoots();
    static QString rootOf(const QString& path);

Q_SIGNALS:
    void driveChosen(const QString& root);
};

// The free-space gauge beside the drive box: the used share as a bar, blue below 91 %, red above.
class FreeSpaceGauge final : public QWidget {
    Q_OBJECT
public:
    explicit FreeSpaceGauge(QWidget* parent = nullptr);

    // A volume that cannot be read leaves the gauge as it was.
    void showVolume(const QString& root);
    int percent() const { return percent_; }

Q_SIGNALS:
    void clicked(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {60, 22}; }

private:
    int percent_ = 0;
    bool nearlyFull_ = false;
};
