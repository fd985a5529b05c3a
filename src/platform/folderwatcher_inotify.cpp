#include "platform/folderwatcher.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
// The names of the folder: what a file list shows. Writes into a file do not change them.
constexpr uint32_t kNameEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
} // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent), delay_(new QTimer(this)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    delay_->setSingleShot(true);
    delay_->setInterval(kDelayMs);
    connect(delay_, &QTimer::timeout, this, &FolderWatcher::changed);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
}

FolderWatcher::~FolderWatcher() {
    delete notifier_; // before its descriptor closes
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderWatcher::watch(const QByteArray& folder) {
    if (folder == folder_ && (watch_ >= 0 || folder.isEmpty()))
        return true;
    if (watch_ >= 0)
        inotify_rm_watch(fd_, watch_);
    watch_ = -1;
    folder_ = folder;
    delay_->stop();
    if (fd_ < 0 || folder.isEmpty())
        return folder.isEmpty();
    watch_ = inotify_add_watch(fd_, folder.constData(), kNameEvents);
    return watch_ >= 0;
}

void FolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16384];
    bool ours = false;
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events of a watch given up meanwhile still arrive: they belong to another folder.
            if (event->wd == watch_ || (event->mask & IN_Q_OVERFLOW))
                ours = true;
            if (event->wd == watch_ && (event->mask & IN_IGNORED))
                watch_ = -1; // the folder is gone or moved: the list shows what is left of it once
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (ours && !delay_->isActive())
        delay_->start();
}
