#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Lists every file below a folder, depth first in the file system's order: a subfolder's files come
// right where the subfolder was met. Safe to run on a worker thread.
namespace FolderScan {

// `sink` receives the paths in batches of up to `batchSize`; the scan stops early when `cancel` is
// set. Symbolic links are followed; a folder already walked (a link loop, a second link to it) is
// skipped. Hidden files are included.
// Returns the number of files found.
qint64 scan(const QString& folder, const std::function<void(QStringList&&)>& sink,
            const std::atomic_bool* cancel = nullptr, int batchSize = 5000);

} // namespace FolderScan
