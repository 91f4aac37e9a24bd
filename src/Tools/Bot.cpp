// Move choice: a one-move preview of every legal move, with a short look at the best follow-up for
// the few strongest candidates (the refill is unknown, so the follow-up sees only what stays).
#include "Tools/Bot.h"

#include <algorithm>
#include <vector>

#include "Data/MendrelRewards.h"

namespace Match3::Tools {
namespace {

using Grid::CellType;

// Candidates that get the follow-up look, and the weight of the follow-up's score.
constexpr std::size_t LookaheadWidth = 4;
constexpr double FollowUpWeight = 0.5;
constexpr double WinScore = 100000.0;

double MadeValue(const PreviewTally& t) {
    return 14.0 * (t.made[static_cast<std::size_t>(CellType::HorizontalRocket)] +
                   t.made[static_cast<std::size_t>(CellType::VerticalRocket)]) +
           16.0 * t.made[static_cast<std::size_t>(CellType::Lightning)] +
           18.0 * t.made[static_cast<std::size_t>(CellType::TNT)] +
           30.0 * t.made[static_cast<std::size_t>(CellType::LightBall)];
}

// The preview made ready for `board`: built the first time, reset afterwards.
TurnPreview& Prepared(std::optional<TurnPreview>& preview, const Grid::GridModel& board, bool superActive) {
    if (preview && preview->SuperActive() == superActive) {
        preview->Reset(board);
    } else {
        preview.emplace(board, superActive);
    }
    return *preview;
}

}  // namespace

double Bot::Score(const PreviewTally& t) {
    double score = 0.0;
    if (t.goalsMet) score += WinScore;
    score += 60.0 * t.obstacleHits + 30.0 * t.obstaclesCleared;
    score += MadeValue(t);
    score += 1.0 * t.cubesCleared + 4.0 * t.nearGoals + 2.0 * t.cascades;
    if (t.obstacleHits == 0) score -= 20.0 * t.powerUpsUsed;
    return score;
}

std::optional<BotMove> Bot::Choose(const Grid::GridModel& model) {
    const auto moves = LegalMoves(model);
    if (moves.empty()) return std::nullopt;

    struct Scored {
        std::size_t index;
        double score;
    };
    std::vector<Scored> scored;
    scored.reserve(moves.size());
    const bool superActive = Data::MendrelRewards::SuperActive();
    TurnPreview& preview = Prepared(_preview, model, superActive);
    for (std::size_t i = 0; i < moves.size(); ++i) scored.push_back({i, Score(preview.Play(moves[i]))});
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });

    // A won move needs no follow-up.
    const std::size_t width = scored.front().score >= WinScore ? 1 : std::min(LookaheadWidth, scored.size());
    for (std::size_t k = 0; k < width && width > 1; ++k) {
        preview.Play(moves[scored[k].index]);
        TurnPreview& next = Prepared(_followUp, preview.Board(), superActive);
        double best = 0.0;
        for (const BotMove& follow : LegalMoves(next.Board())) best = std::max(best, Score(next.Play(follow)));
        scored[k].score += FollowUpWeight * best;
    }
    scored.resize(width);
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });

    // Equal scores: a seeded pick among them, so the bot does not always favour the bottom left.
    std::size_t ties = 1;
    while (ties < scored.size() && scored[ties].score == scored.front().score) ++ties;
    const auto pick = static_cast<std::size_t>(_random.Range(0, static_cast<std::int64_t>(ties) - 1));
    return moves[scored[pick].index];
}

}  // namespace Match3::Tools
