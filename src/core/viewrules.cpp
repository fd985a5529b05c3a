/*
 * Returns the view modes' size and colour tables as plain values built from fixed numbers.
 */
#include "core/viewrules.h"

namespace ViewRules {

TouchMetrics touchMetrics(bool touch) {
    if (touch)
        return {16, 26, 14, 34, 14, 194, 16, 12, 30};
    return {11, 20, 11, 20, 11, kDefaultFolderAreaHeight, 12, 10, 21};
}

FilePanelStyle style(int number) {
    switch (number) {
    case 2:
        return {0x00000000, 0x0080FFFF};
    case 3:
        return {0x00000000, 0x00008DFF};
    case 4:
        return {0x00AC0204, 0x00FCFE54};
    default:
        return {0x00000000, 0x00C0C0C0};
    }
}

// Integer division truncates, so a round trip can drift: 11 up gives 1375 / 100 = 13, and 13 down
// gives 1040 / 100 = 10.
int scaled(int value, bool up) {
    return up ? value * 125 / 100 : value * 80 / 100;
}

int playlistRowForFont(int s) {
    return 2 * s + 1;
}
int fileListRowForFont(int s) {
    return 2 * s - 2;
}

} // namespace ViewRules
