// Balance figures over a level's games.
#include "Tools/BalanceStats.h"

#include <algorithm>

namespace Match3::Tools {

// Takes the list by value, so sorting leaves the caller's order alone.
double Median(std::vector<int> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Dividing by 2.0 keeps the half: 1, 2, 3, 4 gives 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Whole-number division rounds down: 40 goals allow 6, while 5 give 0 and are raised to 1.
int NearMissAllowance(int goalsAtStart) { return std::max(1, goalsAtStart * 15 / 100); }

bool IsNearMiss(bool won, int goalsLeft, int goalsAtStart) {
    return !won && goalsLeft >= 1 && goalsLeft <= NearMissAllowance(goalsAtStart);
}

void NearMisses::Add(bool won, int goalsLeft, int goalsAtStart) {
    if (won) return;
    ++losses;
    if (IsNearMiss(won, goalsLeft, goalsAtStart)) ++nearMisses;
}

// Adds counts, not percentages, so Share weighs every loss equally after a merge.
void NearMisses::Add(const NearMisses& other) {
    losses += other.losses;
    nearMisses += other.nearMisses;
}

std::optional<double> NearMisses::Share() const {
    if (losses == 0) return std::nullopt;
    return 100.0 * nearMisses / losses;
}

int SeedBlocks::BlockOf(int run, int runs) {
    if (runs <= 0 || run < 0) return 0;
    // The product is taken in 64 bits so a large run cannot overflow it. Run 7 of 25 lands in
    // block 2; four runs fill blocks 0, 2, 5 and 7.
    return static_cast<int>(static_cast<long long>(std::min(run, runs - 1)) * Count / runs);
}

void SeedBlocks::Add(int run, int runs, bool won) {
    const auto block = static_cast<std::size_t>(BlockOf(run, runs));
    ++_games[block];
    if (won) ++_wins[block];
}

// Blocks are added by index, so both sides should have used the same number of runs.
void SeedBlocks::Add(const SeedBlocks& other) {
    for (std::size_t b = 0; b < Count; ++b) {
        _games[b] += other._games[b];
        _wins[b] += other._wins[b];
    }
}

std::pair<double, double> SeedBlocks::Spread() const {
    bool any = false;
    double low = 0.0;
    double high = 0.0;
    for (std::size_t b = 0; b < Count; ++b) {
        if (_games[b] == 0) continue;
        const double rate = 100.0 * _wins[b] / _games[b];
        // The first block with games sets both ends; otherwise low would stay at 0.
        low = any ? std::min(low, rate) : rate;
        high = any ? std::max(high, rate) : rate;
        any = true;
    }
    return {low, high};
}

}  // namespace Match3::Tools
