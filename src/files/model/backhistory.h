#pragma once

#include <QString>
#include <QStringList>

// The file panel's back history: every folder change is recorded; Back walks back from the newest entry.
class BackHistory final {
public:
    // Called on every real change of the current folder.
    void record(const QString& folder);

    // Back: the folder to open, or an empty string when there is nothing to go back to. The caller opens
    // it (which records it again) and then calls afterBack().
    QString back();
    void afterBack();

    const QStringList& entries() const { return entries_; }
    int position() const { return position_; }

private:
    QStringList entries_;
    int position_ = 0;
    bool goingBack_ = false;
};
