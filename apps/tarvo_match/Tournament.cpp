/*
 * Plays a series between two seat kinds and prints the tally with confidence intervals.
 * RunTournament calls RunMatches once, or twice with the seats swapped, and credits each result to
 * a kind rather than to a seat. PrintTournament then derives shares and Wilson intervals from the
 * counts, with a tie worth half a win to either side.
 */
#include "Tournament.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

namespace Tarvo {

// p_successes is a double because ties add halves. For 5 of 10 at 1.96 the centre is 0.5 and the
// half width about 0.263, giving 0.237 to 0.763. The clamps keep rounding from pushing a bound
// outside 0 to 1 at shares near either end.
WilsonInterval Wilson(double p_successes, int p_trials, double p_z) {
  if (p_trials <= 0) return {};
  const double n = static_cast<double>(p_trials);
  const double share = p_successes / n;
  const double z2 = p_z * p_z;
  const double denominator = 1.0 + z2 / n;
  const double centre = (share + z2 / (2.0 * n)) / denominator;
  const double half = p_z * std::sqrt(share * (1.0 - share) / n + z2 / (4.0 * n * n)) / denominator;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// For example, 6 wins, 2 losses and 2 ties give (6 + 1) / 10 = 0.7. Stalled matches are not in the
// divisor.
double TournamentResult::FirstShare() const {
  const int finished = Finished();
  return finished > 0 ? (firstWins + 0.5 * ties) / finished : 0.0;
}

void PrintTournament(const TournamentResult& p_result, std::ostream& p_out) {
  const WilsonInterval interval = p_result.FirstInterval();
  const WilsonInterval secondInterval = Wilson(p_result.secondWins + 0.5 * p_result.ties, p_result.Finished());
  // The same kind on both sides: tell them apart by the seat each starts in.
  const bool same = p_result.first == p_result.second;
  const std::string first = same ? p_result.first + " (1)" : p_result.first;
  const std::string second = same ? p_result.second + " (2)" : p_result.second;
  const WilsonInterval seatInterval = Wilson(p_result.firstSeatWins + 0.5 * p_result.ties, p_result.Finished());
  p_out << std::fixed << std::setprecision(3);
  p_out << "tournament: " << p_result.first << " vs " << p_result.second << ", " << p_result.matches << " matches, "
        << p_result.Finished() << " finished\n";
  p_out << "  " << first << ": " << p_result.firstWins << " wins, win share " << p_result.FirstShare()
        << " (95% interval " << interval.low << " to " << interval.high << ")\n";
  p_out << "  " << second << ": " << p_result.secondWins << " wins, win share "
        << (p_result.Finished() > 0 ? 1.0 - p_result.FirstShare() : 0.0) << " (95% interval " << secondInterval.low
        << " to " << secondInterval.high << ")\n";
  p_out << "  ties: " << p_result.ties << " (counted half)\n";
  p_out << "  first seat: " << p_result.firstSeatWins << " wins (95% interval " << seatInterval.low << " to "
        << seatInterval.high << ")\n";
  // The three counts follow the columns filled by RunTournament: first kind, second kind, no
  // winner.
  for (const auto& [kind, counts] : p_result.kinds)
    p_out << "  " << kind << ": " << counts[0] << " by " << first << ", " << counts[1] << " by " << second << ", "
          << counts[2] << " without a winner\n";
  p_out << "  stalls: " << p_result.stalls << ", refused moves: " << p_result.refused << "\n";
  p_out << std::defaultfloat;
}

int RunTournament(const MatchOptions& p_options, bool p_swapSeats, std::ostream& p_out, std::ostream& p_err,
                  const std::function<void()>& p_runFrame, TournamentResult* o_result) {
  TournamentResult tally;
  tally.first = p_options.seat1;
  tally.second = p_options.seat2;
  int code = k_exitOk;
  for (int pass = 0; pass < (p_swapSeats ? 2 : 1); ++pass) {
    MatchOptions options = p_options;
    // The matches write to matchLog, which is dropped, so only the tally reaches p_out; errors
    // still go to p_err.
    options.quiet = true;
    options.stopAtStall = false;
    if (pass == 1) std::swap(options.seat1, options.seat2);
    // Two equal kinds on the same seed would only replay each match with the labels swapped (a share
    // of exactly one half), so the swapped pass deals the next seeds instead.
    if (pass == 1 && p_options.seat1 == p_options.seat2)
      options.seed = p_options.seed + static_cast<std::uint32_t>(p_options.games);
    // The first kind's seat in this pass.
    const int firstSeat = pass == 0 ? 0 : 1;
    std::ostringstream matchLog;
    std::vector<MatchResult> results;
    const int passCode = RunMatches(options, matchLog, p_err, p_runFrame, &results);
    // A stall is tolerated here, but any other code ends the series at once, with no tally printed
    // and o_result left unwritten.
    if (passCode != k_exitOk && passCode != k_exitStall) return passCode;
    for (const MatchResult& result : results) {
      ++tally.matches;
      tally.refused += result.refused;
      // Refused tries are added before this test, so they count for stalled matches too. The
      // continue keeps a stall out of wins, ties and kinds, so matches equals Finished() plus
      // stalls.
      if (result.stalled || !result.finished) {
        ++tally.stalls;
        code = k_exitStall;
        continue;
      }
      int column = 2;
      // Counted by seat, whichever kind sat there, so it is separate from the kind's win below.
      if (result.winnerSeat == 0) ++tally.firstSeatWins;
      if (result.winnerSeat < 0) {
        ++tally.ties;
      } else if (result.winnerSeat == firstSeat) {
        ++tally.firstWins;
        column = 0;
      } else {
        ++tally.secondWins;
        column = 1;
      }
      // A victory type seen for the first time starts with three zero counts, since the map
      // value-initializes a new entry.
      ++tally.kinds[result.victoryType][static_cast<std::size_t>(column)];
    }
  }
  PrintTournament(tally, p_out);
  if (o_result != nullptr) *o_result = tally;
  return code;
}

}  // namespace Tarvo
