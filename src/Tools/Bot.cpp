// Move choice: a one-move preview of every legal move, with a short look at the best follow-up for
// the few strongest candidates (the refill is unknown, so the follow-up sees only what stays).
#include "Tools/Bot.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Data/MendrelRewards.h"

namespace Match3::Tools {
namespace {

using Grid::CellType;

// The weight of the follow-up's score.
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
    _colours.Read(model);
    LegalMoves(_colours, _moves);
    const std::vector<BotMove>& moves = _moves;
    if (moves.empty()) return std::nullopt;

    // The strongest candidates in the order a stable sort by falling score gives (equal scores keep
    // the move order), each with the board its preview left, so the follow-up look needs no replay.
    struct Scored {
        std::size_t index;
        double score;
        std::size_t board;  // its slot in _candidates
    };
    std::array<Scored, LookaheadWidth> top{};
    std::size_t kept = 0;
    const bool superActive = Data::MendrelRewards::SuperActive();
    TurnPreview& preview = Prepared(_preview, model, superActive);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double score = Score(preview.Play(moves[i]));
        std::size_t at = kept;
        while (at > 0 && top[at - 1].score < score) --at;
        if (at >= LookaheadWidth) continue;
        // The last candidate's board is given to the newcomer when the list is full.
        const std::size_t slot = kept < LookaheadWidth ? kept : top[LookaheadWidth - 1].board;
        if (kept < LookaheadWidth) ++kept;
        for (std::size_t k = kept - 1; k > at; --k) top[k] = top[k - 1];
        top[at] = {i, score, slot};
        Grid::GridModel& board = _candidates[slot];
        if (board.Rows() == model.Rows() && board.Columns() == model.Columns()) {
            TurnPreview::CopyContents(preview.Board(), board);
        } else {
            board = TurnPreview::Copy(preview.Board());
        }
    }

    // A won move needs no follow-up.
    const std::size_t width = top[0].score >= WinScore ? 1 : kept;
    for (std::size_t k = 0; k < width && width > 1; ++k) {
        TurnPreview& next = Prepared(_followUp, _candidates[top[k].board], superActive);
        double best = 0.0;
        _colours.Read(next.Board());
        LegalMoves(_colours, _followMoves);
        for (const BotMove& follow : _followMoves) best = std::max(best, Score(next.Play(follow)));
        top[k].score += FollowUpWeight * best;
    }
    std::stable_sort(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(width),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });

    // Equal scores: a seeded pick among them, so the bot does not always favour the bottom left.
    std::size_t ties = 1;
    while (ties < width && top[ties].score == top[0].score) ++ties;
    const auto pick = static_cast<std::size_t>(_random.Range(0, static_cast<std::int64_t>(ties) - 1));
    return moves[top[pick].index];
}

}  // namespace Match3::Tools
