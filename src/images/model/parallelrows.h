#pragma once

#include <QImage>
#include <QtGlobal>

#include <functional>

namespace ImageWork {

// Runs fn(first, last) over [0, rows) split into one range per core; small jobs run inline.
// `costPerRow` is a rough byte count so that tiny pictures skip the thread hand-off.
void forRowRanges(int rows, qint64 costPerRow, const std::function<void(int first, int last)>& fn);

// A new 32-bit picture. Large ones are backed by huge pages where the system offers them: faulting in
// a fresh 100 MB buffer 4 KB at a time costs more than the filter that fills it.
QImage newImage(int width, int height);

} // namespace ImageWork
