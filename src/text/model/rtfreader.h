#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads Rich Text Format into a QTextDocument: fonts, sizes, character styles, colours, alignment,
// indents and spacing, bullet and numbered lists, tables as tab-separated text, Unicode and code pages.
// Pictures, fields' instructions, document info, style sheets and unknown destinations are skipped.
namespace Rtf {

// Limits that keep hostile input from exhausting memory or the stack.
inline constexpr qsizetype kMaxFileSize = 64 * 1024 * 1024;
inline constexpr int kMaxGroupDepth = 512;

// True when the data starts (after optional white space or a UTF-8 byte order mark) with "{\rtf".
bool looksLikeRtf(const QByteArray& data);

// Fills `document`, which should be fresh: on failure it is left as it was, and *error (when given)
// says why. Returns true on success. Data handed over with std::move is freed before the document is
// built.
bool read(QByteArray data, QTextDocument& document, QString* error);

} // namespace Rtf
