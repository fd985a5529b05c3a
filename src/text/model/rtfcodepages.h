#pragma once

#include <QByteArray>
#include <QString>

// The Windows code pages that RTF names through `\ansicpg`, `\cpg` and a font's `\fcharset`.
namespace Rtf {

inline constexpr int kWesternCodePage = 1252;

// The code page of a font character set, or 0 when the set names none (the document's code page applies).
int codePageForCharset(int charset);

// Decodes bytes of a code page. Single-byte pages come from built-in tables; the East Asian double-byte
// pages go through Qt's converters when it has them. Unknown pages decode as Western.
QString decodeBytes(const QByteArray& bytes, int codePage);

// The Western (1252) byte for a character, or -1 when that page has none.
int westernByteFor(char16_t c);

} // namespace Rtf
