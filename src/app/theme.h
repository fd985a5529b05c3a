#pragma once

class QApplication;

// The program's dark look: near-black $000A0C0A backgrounds, large touch-friendly controls.
namespace Theme {
void apply(QApplication& app);
}
