// The figures of a level's balance row that are more than a count: medians, the win rate of blocks of
// consecutive seeds, and near misses (losses with only a few goals left).
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Match3::Tools {

double Median(std::vector<int> values);

// A lost game is a near miss when at least one and at most 15 % of the goals it started with are
// left; the allowance is never less than one goal, so a level with few goals has near misses too.
int NearMissAllowance(int goalsAtStart);
bool IsNearMiss(bool won, int goalsLeft, int goalsAtStart);

// The losses of a level's games and how many of them were near misses.
struct NearMisses {
    int losses = 0;
    int nearMisses = 0;
    void Add(bool won, int goalsLeft, int goalsAtStart);
    void Add(const NearMisses& other);
    // Percent of the losses; none without a loss.
    std::optional<double> Share() const;
};

// Wins and games of up to ten blocks of consecutive runs (runs 0 .. n-1 split evenly), so the spread
// of the win rate over seeds shows beside the rate itself.
class SeedBlocks {
public:
    static constexpr int Count = 10;
    // The block of run `run` out of `runs`.
    static int BlockOf(int run, int runs);
    void Add(int run, int runs, bool won);
    void Add(const SeedBlocks& other);
    // The lowest and highest win rate (percent) over the blocks that hold games; {0, 0} when none do.
    std::pair<double, double> Spread() const;

private:
    std::array<int, Count> _games{};
    std::array<int, Count> _wins{};
};

}  // namespace Match3::Tools
