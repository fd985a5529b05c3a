#pragma once

#include "text/model/rtfcontent.h"

#include <QStringView>

#include <functional>

// Word processors give each run three sets of font properties: for Western text, for Chinese, Japanese
// and Korean text, and for complex-script (right-to-left and Indic) text. Each character shows in the set
// of its script.
namespace Rtf {

enum class Script { Western, EastAsian, Complex };

// The script of a character; one that belongs to none (spaces, digits, punctuation) goes with the text
// before it, `previous`.
Script scriptOf(QChar c, Script previous);

// The run's properties as they apply to text of `script`. A script's font missing from `fonts` (some
// writers name fonts their table lacks) leaves the run's own.
CharState forScript(const CharState& format, Script script, const QHash<int, FontDef>& fonts);

// Splits text into pieces of one script each, starting after text of `script`, which it leaves at the
// script of the last character.
void splitByScript(QStringView text, Script& script, const std::function<void(QStringView, Script)>& piece);

} // namespace Rtf
