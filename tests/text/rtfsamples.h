#pragma once

#include <QList>
#include <QString>

#include <functional>

class QTextCursor;
class QTextCharFormat;

// Small documents that exercise every format the RTF writer carries, shared by the round-trip test and
// the check against a word processor. Each is built in a document whose default font is Verdana 10.
struct RtfSample {
    QString name;
    std::function<void(QTextCursor&)> build;
};

QList<RtfSample> rtfSamples();

QTextCharFormat sampleCharFormat(const QString& family, double size);
