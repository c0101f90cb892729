#pragma once

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "MatchRunner.h"

namespace Tarvo {

// A two-sided 95% score interval of a share.
struct WilsonInterval {
  double low = 0.0;
  double high = 1.0;
  bool Contains(double p_share) const { return low <= p_share && p_share <= high; }
};

// The Wilson score interval of p_successes out of p_trials at the normal quantile p_z (1.96 for 95%);
// [0, 1] without trials.
WilsonInterval Wilson(double p_successes, int p_trials, double p_z = 1.96);

// What a series of matches between two seat kinds came to, from the first kind's side.
struct TournamentResult {
  std::string first, second;
  int matches = 0;
  int firstWins = 0;
  int secondWins = 0;
  int ties = 0;
  int stalls = 0;
  int refused = 0;
  // Matches won by whichever kind sat in the first seat: the seat's own advantage.
  int firstSeatWins = 0;
  // Victory kind -> wins of the first kind, wins of the second, matches without a winner.
  std::map<std::string, std::array<int, 3>> kinds;

  // The first kind's share of the finished matches, a tie counting half.
  double FirstShare() const;
  WilsonInterval FirstInterval() const { return Wilson(firstWins + 0.5 * ties, Finished()); }
  int Finished() const { return firstWins + secondWins + ties; }
};

// Plays p_options.games seeded matches of seat1 against seat2 and, with p_swapSeats, the same seeds once
// more with the seats swapped; stalled matches are counted, not fatal. Prints the tally to p_out and
// returns k_exitOk, k_exitStall when a match stalled, or RunMatches' own fault code.
int RunTournament(const MatchOptions& p_options, bool p_swapSeats, std::ostream& p_out, std::ostream& p_err,
                  const std::function<void()>& p_runFrame, TournamentResult* o_result = nullptr);

// The tally as RunTournament prints it.
void PrintTournament(const TournamentResult& p_result, std::ostream& p_out);

}  // namespace Tarvo
