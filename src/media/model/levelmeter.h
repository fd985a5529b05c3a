#pragma once

#include <algorithm>
#include <optional>

// The two level meters: each tick they fall by a fixed step and jump up to any louder reading.
struct LevelMeter {
    static constexpr int kDecay = 1500;    // per tick of about 16 ms
    static constexpr int kMaximum = 35000; // so a full-scale 32768 fills about 94 %

    int left = 0;
    int right = 0;

    // `reading` is nullopt when the engine has no level ("no level" only lets the meters fall).
    void step(std::optional<std::pair<int, int>> reading) {
        left = std::max(0, left - kDecay);
        right = std::max(0, right - kDecay);
        if (reading) {
            left = std::max(left, std::clamp(reading->first, 0, 32768));
            right = std::max(right, std::clamp(reading->second, 0, 32768));
        }
    }
    void reset() { left = right = 0; }
};
