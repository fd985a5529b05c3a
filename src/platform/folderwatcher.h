#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QTimer;

// Tells when the names in one folder change: a file created, deleted or renamed there, by this program
// or another. The folder is given by its raw bytes, so a name that is not valid text is watched too.
// The kernel wakes the program only when something changes. A change is told `kDelayMs` after it
// happened, together with all that followed meanwhile: a save through a temporary file is one change,
// and a folder being filled is told at most every `kDelayMs`.
class FolderWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 150;

    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `folder` instead of the one before; an empty path watches nothing. False when the folder
    // cannot be watched (it is gone, or the system's limit of watches is reached).
    bool watch(const QByteArray& folder);
    const QByteArray& folder() const { return folder_; }

Q_SIGNALS:
    void changed();

private:
    void readEvents();

    int fd_ = -1;
    int watch_ = -1;
    QByteArray folder_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* delay_ = nullptr;
};
