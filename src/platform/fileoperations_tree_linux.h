#pragma once

// The byte-path helpers and the tree walks behind the Linux file operations.
#include "platform/fileoperations.h"

namespace FileOperations::Tree {

QString reason(int err);
QString quoted(const QByteArray& path);
bool exists(const QByteArray& path);
QByteArray child(const QByteArray& folder, const QByteArray& name);
QByteArray parentOf(const QByteArray& path);
QByteArray lastName(const QByteArray& path);
// Resolves "." and ".." and doubled slashes of an absolute path, byte by byte.
QByteArray cleanPath(const QByteArray& path);
// "name (n).ext" beside `target`.
QByteArray numbered(const QByteArray& target, int n);
// Rename that refuses to replace an existing target (EEXIST), also where renameat2 is missing.
int renameNoReplace(const QByteArray& from, const QByteArray& to);
// The same with both names relative to the open folder `dirFd`.
int renameNoReplaceAt(int dirFd, const QByteArray& from, const QByteArray& to);

// Copies a file or a whole folder, never over an existing item; special files are skipped and listed.
struct Copier {
    const ProgressFn& progress;
    const std::atomic_bool* cancel;
    qint64 total = 0;
    qint64 done = 0;
    QString error;
    bool cancelled = false;
    QList<QByteArray> skipped;

    bool stop();
    bool fail(const QString& what, const QByteArray& path, int err);
    // Copies one regular file into a target that must not exist yet (O_EXCL).
    bool copyFile(const QByteArray& source, const QByteArray& target, int& existsErr);
    // Copies `source` (file, link or folder tree) to `target`; `target` must be free. Special files
    // are skipped by name.
    bool copyItem(const QByteArray& source, const QByteArray& target, int& existsErr);
};

// Bytes of the regular files below `path` (links not followed).
qint64 sizeBelow(const QByteArray& path, const std::atomic_bool* cancel);
// Deletes a tree except the items in `keep` and the folders that hold them.
bool removeTree(const QByteArray& path, QString* error, const QList<QByteArray>& keep = {});

} // namespace FileOperations::Tree
