#pragma once

#include <string>
#include <vector>

namespace Tarvo {

class CardElement;
class Element;
class GameAccessors;
class ObelonElement;
class PlayerSO;
class ProgressElement;

// The order a console seat has to answer.
enum class ConsoleOrder { None, DraftObelon, BuildOrSell, BuildFromDiscard, PickProgress, PickProgressOut,
                          DestroyGreyCard, DestroyBrownCard, ChooseNextPlayer };

const char* OrderText(ConsoleOrder p_order);

// One move a console seat can make.
struct ConsoleMove {
  enum class Kind { Draft, Build, Sell, BuildObelon, Pick, BuildFromDiscard, Destroy, Choose };
  Kind kind = Kind::Draft;
  CardElement* card = nullptr;
  ObelonElement* obelon = nullptr;
  ProgressElement* progress = nullptr;
  PlayerSO* player = nullptr;
  // How the list shows it, e.g. "build card 2 (Mud Flats, 2 coins)".
  std::string text;
};

// What a seat may choose from for an order, listed as the player controller lists the candidates, and the
// legal moves among them, numbered from 1 in the order of moves.
struct ConsoleChoices {
  ConsoleOrder order = ConsoleOrder::None;
  PlayerSO* seat = nullptr;
  // Playable cards, the discard, or the opponent's cards of the colour to destroy.
  std::vector<CardElement*> cards;
  // The board's monuments (draft), or the seat's monuments still to build (build or sell).
  std::vector<ObelonElement*> obelons;
  std::vector<ProgressElement*> progress;
  std::vector<ConsoleMove> moves;
};

// The candidates and legal moves of the order for the seat, read from the live match.
ConsoleChoices ListChoices(ConsoleOrder p_order, PlayerSO* p_seat, const GameAccessors* p_accessors);

// What a line of input asks for.
struct ConsoleLine {
  enum class Kind { Blank, Move, Wait, Board, Help, Error };
  Kind kind = Kind::Blank;
  ConsoleMove move;
  // Wait: game seconds, or below 0 to leave the order to the turn timer.
  double waitSeconds = -1.0;
  // Move: "offturn MOVE", to be sent while the other seat is to move (the funnel must drop it).
  bool offTurn = false;
  std::string error;
};

// Reads one line against the open order's choices: a move number, a move command, "offturn" and a move,
// wait, board or help.
// A move command names an element the order offers, whether or not the seat can pay for it (the rules
// judge); anything else is an error that says what was wrong.
ConsoleLine ParseConsoleLine(const std::string& p_line, const ConsoleChoices& p_choices);

// The name a person reads: the element's translated name, else its content name.
std::string DisplayName(const Element* p_element);
std::string DisplayName(const PlayerSO* p_player);

// The whole board as the seat sees it: the age's layout (face-down cards hidden), both players' coins,
// production, shields, points, symbols, cards, monuments and tokens, and the military track.
std::string BoardText(const GameAccessors* p_accessors, PlayerSO* p_seat);
// The order's candidates with what each costs the seat now, and the numbered legal moves.
std::string ChoicesText(const ConsoleChoices& p_choices);
// The commands of the order, for help.
std::string HelpText(const ConsoleChoices& p_choices);

}  // namespace Tarvo
