#pragma once

#include "platform/fileoperations.h"

#include <QStringList>

class QWidget;

// Runs file operations off the UI thread with a progress window (Cancel stops between chunks) and
// reports every failure with the file and the reason. Returns when the batch is done.
namespace FileOperationRunner {

QList<FileOperations::Result> run(QWidget* parent, const QList<FileOperations::Request>& requests);

// Copies or moves each path into `folder`, keeping its name (a fresh one on collision).
QList<FileOperations::Result> intoFolder(QWidget* parent, FileOperations::Kind kind, const QStringList& paths,
                                         const QString& folder);

// Moves each path to the trash. Where a file system has no trash the user is asked once before a
// permanent delete. Failures are reported. Returns the number of items deleted.
int deleteToTrash(QWidget* parent, const QStringList& paths);

} // namespace FileOperationRunner
