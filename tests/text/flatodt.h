#pragma once

#include <QByteArray>
#include <QStringList>

class QTextDocument;

// A word processor's flat OpenDocument text (.fodt) and a QTextDocument described in the same terms, one
// line per paragraph and one per run of equal formatting, so the two can be compared line by line:
//   paragraph: alignment, left/right/first-line indents in pixels (outside lists), list kind and level
//   run: text, font family, size in points, bold, italic, underline, strikeout, raised or lowered,
//        colour, background colour and link target
// Styles are resolved through their parents and the paragraph's style, as the word processor shows them.
namespace FlatOdt {

QStringList describe(const QByteArray& fodt, QString* error);
QStringList describe(const QTextDocument& document);

} // namespace FlatOdt
