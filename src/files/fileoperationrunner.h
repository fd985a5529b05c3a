#pragma once

#include "platform/fileoperations.h"

class QWidget;

// Runs file operations off the UI thread with a progress window (Cancel stops between chunks) and
// reports every failure with the file and the reason, and every special file that was skipped.
// Returns when the batch is done. Paths are raw file-system bytes.
namespace FileOperationRunner {

QList<FileOperations::Result> run(QWidget* parent, const QList<FileOperations::Request>& requests);

// Copies or moves each path into `folder`, keeping its name (a fresh one on collision).
QList<FileOperations::Result> intoFolder(QWidget* parent, FileOperations::Kind kind,
                                         const QList<QByteArray>& paths, const QByteArray& folder);

// Moves each path to the trash. Where a file system has no trash the user is asked once before a
// permanent delete. Failures are reported. Returns the number of items deleted.
int deleteToTrash(QWidget* parent, const QList<QByteArray>& paths);

} // namespace FileOperationRunner
