#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// What "CPU info" shows, read from /proc and sysfs below `root` ("/" outside tests). Reading takes a
// few milliseconds and never raises a priority; call it off the UI thread all the same.
struct SystemInfo {
    double cpuMhz = 0;   // the mean current speed of the logical processors; 0 when unknown
    int processors = 0;  // logical processors
    qint64 ramTotal = 0; // bytes
    qint64 ramAvailable = 0;
    QString videoCard; // empty when no display controller is found
    QSize screen;

    static SystemInfo read(const QString& root = QStringLiteral("/"));
    // The message box text, one fact per line.
    QString message() const;
};

// The paths "Pseudo console" lists; empty ones leave the text after the colon empty.
struct PseudoConsolePaths {
    QString textFile;
    QString htmlFile;
    QString imageFile;
    QString mediaFile;
    QString favoritesFile;
    QString programPath;
    QString screenshots;

    QString message() const;
};
