#pragma once

#include <QByteArray>
#include <QList>

// The file panel's back history of folders (their real bytes): every folder change is recorded; Back
// walks back from the newest entry.
class BackHistory final {
public:
    // Called on every real change of the current folder.
    void record(const QByteArray& folder);

    // Back: the folder to open, or an empty path when there is nothing to go back to. The caller opens
    // it (which records it again) and then calls afterBack().
    QByteArray back();
    void afterBack();

    const QList<QByteArray>& entries() const { return entries_; }
    int position() const { return position_; }

private:
    QList<QByteArray> entries_;
    int position_ = 0;
    bool goingBack_ = false;
};
