#pragma once

// A screen reader announces a control by its accessible name, which Qt takes from the caption or a
// buddy label. Controls without either (icon-only buttons, search boxes, bare check boxes) are named
// after their hint: the tooltip, else the placeholder text. Installed once for the whole program.
namespace HintNames {
void install();
}
