#pragma once

#include <QByteArray>

class QTextDocument;

namespace Rtf {

// The document as Rich Text Format: 7-bit ASCII, `\ansi\ansicpg1252`, other characters as `\uN?`,
// a font table, a colour table, one `\par` per block and lists in the form word processors read back.
QByteArray write(const QTextDocument& document);

} // namespace Rtf
