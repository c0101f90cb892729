#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/model/Purchase.h"

namespace Tarvo {

class CardElement;
class CardsPyramid;
class ChainLinkElement;
class Element;
class GameAccessors;
class ObelonElement;
class PlayerSO;
class ProgressElement;

// The order a console seat has to answer.
enum class ConsoleOrder {
  None,
  DraftObelon,
  BuildOrSell,
  BuildFromDiscard,
  PickProgress,
  PickProgressOut,
  DestroyGreyCard,
  DestroyBrownCard,
  ChooseNextPlayer
};

std::string OrderText(ConsoleOrder p_order);

// One move a console seat can make.
struct ConsoleMove {
  enum class Kind { Draft, Build, Sell, BuildObelon, Pick, BuildFromDiscard, Destroy, Choose };
  Kind kind = Kind::Draft;
  CardElement* card = nullptr;
  ObelonElement* obelon = nullptr;
  ProgressElement* progress = nullptr;
  PlayerSO* player = nullptr;
  // How the list shows it, e.g. "build card 17 (Mud Flats, 2 coins)".
  std::string text;
};

// What a seat may choose from for an order, listed as the player controller lists the candidates, and the
// legal moves among them, numbered from 1 in the order of moves.
struct ConsoleChoices {
  ConsoleOrder order = ConsoleOrder::None;
  PlayerSO* seat = nullptr;
  // Playable cards, the discard, or the opponent's cards of the colour to destroy.
  std::vector<CardElement*> cards;
  // The number each card goes by: its place in the age's layout for a card to play, else from 1.
  std::vector<int> cardNumbers;
  // The board's monuments (draft), or the seat's monuments still to build (build or sell).
  std::vector<ObelonElement*> obelons;
  std::vector<ProgressElement*> progress;
  std::vector<ConsoleMove> moves;
  // What "info" can show: the face-up cards of the layout by their numbers, the monuments in the order
  // the board lists them, and every token in play.
  std::vector<std::pair<int, CardElement*>> layoutCards;
  std::vector<ObelonElement*> infoObelons;
  std::vector<ProgressElement*> infoTokens;
};

// The candidates and legal moves of the order for the seat, read from the live match.
ConsoleChoices ListChoices(ConsoleOrder p_order, PlayerSO* p_seat, const GameAccessors* p_accessors);

// What a line of input asks for.
struct ConsoleLine {
  enum class Kind { Blank, Move, Wait, Board, Help, HelpAll, Info, Quit, Error };
  Kind kind = Kind::Blank;
  ConsoleMove move;
  // Wait: game seconds, or below 0 to leave the order to the turn timer.
  double waitSeconds = -1.0;
  // Move: "offturn MOVE", to be sent while the other seat is to move (the funnel must drop it).
  bool offTurn = false;
  // Info: the element to show whole.
  const Element* info = nullptr;
  std::string error;
};

// Longest line read; a longer one is refused whole.
constexpr std::size_t k_maxConsoleLine = 512;

// Reads one line against the open order's choices: a move number, a move command, "offturn" and a move,
// wait, board, info, help, quit. Command words are those of the current language or English.
// A move command names an element the order offers, whether or not the seat can pay for it (the rules
// judge); anything else is an error that says what was wrong.
ConsoleLine ParseConsoleLine(const std::string& p_line, const ConsoleChoices& p_choices);

// The name a person reads: the element's translated name, else its content name.
std::string DisplayName(const Element* p_element);
std::string DisplayName(const PlayerSO* p_player);

// What a card or monument costs the seat now, as the build will take it: nothing through a chain link
// the seat owns (and the card that gave it), else the cost rule's purchase.
struct ShownCost {
  int coins = 0;
  ChainLinkElement* link = nullptr;
  const CardElement* linkCard = nullptr;
  Purchase purchase;
  bool payable = false;
};
ShownCost CardCostFor(PlayerSO* p_seat, CardElement* p_card);
ShownCost ObelonCostFor(PlayerSO* p_seat, ObelonElement* p_obelon);
// "free (chain from Fountain Steps)", "free", or "5 coins: 1 coin + Stone 3 (2 + 1) + Glass 1 (fixed)".
std::string CostText(const ShownCost& p_cost, const PlayerSO* p_seat);
// What an element gives, in a few words ("3 points", "play again, 4 coins").
std::string GivesText(const Element* p_element);

// One slot of an age's layout as the console draws it: its row from the back, its place across in half
// card widths, and its number in reading order, which stays with the slot for the whole age.
struct LayoutCell {
  std::size_t slot = 0;
  int row = 0;
  int halfColumn = 0;
  int number = 0;
};
std::vector<LayoutCell> LayoutCells(const CardsPyramid& p_pyramid);
// The number of the card's slot in its layout; 0 when it is not there.
int LayoutNumber(const CardsPyramid& p_pyramid, const CardElement* p_card);
// The layout drawn as the pyramid it is, each line at most p_width characters.
std::string LayoutText(const CardsPyramid& p_pyramid, std::size_t p_width);

// The whole board as the seat sees it: the age's layout with every face-up card (face-down cards hidden),
// the discard, the tokens on the board, both cities in full and the military track, in p_width columns.
std::string BoardText(const GameAccessors* p_accessors, PlayerSO* p_seat, std::size_t p_width = 80);
// The military track with its zones, points and coin losses.
std::string MilitaryText(const GameAccessors* p_accessors, std::size_t p_width = 80);
// The order's candidates with what each costs the seat now, and the numbered legal moves.
std::string ChoicesText(const ConsoleChoices& p_choices, std::size_t p_width = 80);
// The commands of the order, for help; p_all adds the developer commands.
std::string HelpText(const ConsoleChoices& p_choices, bool p_all = false);
// One element whole: name, colour, cost for the seat, links, effect.
std::string InfoText(const Element* p_element, PlayerSO* p_seat, std::size_t p_width = 80);

}  // namespace Tarvo
