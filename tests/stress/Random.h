#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace randomuse {

// The engine's output is fixed by the standard; the distributions are not, so they are made here.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : engine_(seed) {}

    int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool percent(int p) { return below(100) < p; }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }
    // One of several weighted choices: the index of the one drawn.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights)
            total += w;
        int draw = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (draw < weights[i])
                return static_cast<int>(i);
            draw -= weights[i];
        }
        return 0;
    }

private:
    std::mt19937_64 engine_;
};

} // namespace randomuse
