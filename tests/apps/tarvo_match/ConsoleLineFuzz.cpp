// A console seat's input lines on arbitrary text, against a build-or-sell order with two cards, one
// monument and two listed moves: every line is read as a move, a wait, a board or help request, or an
// error that says what was wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ConsoleBoard.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace Tarvo;
  static CardElement s_cardA, s_cardB;
  static ObelonElement s_obelon;
  static PlayerSO s_seat;
  static const ConsoleChoices s_choices = [] {
    s_cardA.SetName("cards/a");
    s_cardB.SetName("cards/b");
    s_obelon.SetName("monuments/m");
    ConsoleChoices choices;
    choices.order = ConsoleOrder::BuildOrSell;
    choices.seat = &s_seat;
    choices.cards = {&s_cardA, &s_cardB};
    choices.obelons = {&s_obelon};
    choices.moves = {{ConsoleMove::Kind::Build, &s_cardB, nullptr, nullptr, nullptr, "build card 2"},
                     {ConsoleMove::Kind::Sell, &s_cardA, nullptr, nullptr, nullptr, "sell card 1"}};
    return choices;
  }();
  const ConsoleLine line = ParseConsoleLine(std::string(reinterpret_cast<const char*>(p_data), p_size), s_choices);
  if (line.kind == ConsoleLine::Kind::Error && line.error.empty()) std::abort();
  return 0;
}
