#include "ConsoleBoard.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/Effect.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"
#include "game/model/ResourceElement.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

namespace {

std::string LastSegment(const std::string& p_name) {
  const auto slash = p_name.rfind('/');
  return slash == std::string::npos ? p_name : p_name.substr(slash + 1);
}

std::string Translated(const std::string& p_nameId, const std::string& p_fallback) {
  if (p_nameId.empty()) return p_fallback;
  std::string text;
  if (Zelmor::Localization::Localizer::Instance().TryTranslate("names/" + p_nameId, text)) return text;
  return p_nameId;
}

std::string CostText(const Purchase& p_purchase) {
  if (p_purchase.ChainLink() != nullptr) return "free by chain (" + DisplayName(p_purchase.ChainLink()) + ")";
  const int coins = p_purchase.GetTotalGoldCost();
  if (coins == 0) return "free";
  return std::to_string(coins) + (coins == 1 ? " coin" : " coins");
}

std::string CardCost(PlayerSO* p_seat, CardElement* p_card) {
  std::string text = CostText(p_seat->ComputeCardCost(p_card));
  if (!p_seat->CanPay(p_card)) text += ", you cannot pay";
  return text;
}

std::string ObelonCost(PlayerSO* p_seat, ObelonElement* p_obelon) {
  std::string text = CostText(p_seat->ComputeObelonCost(p_obelon));
  if (!p_seat->CanPay(p_obelon)) text += ", you cannot pay";
  return text;
}

// What a card or monument does, in a few words: its help text when it has one, else its powers.
std::string GivesText(const Element* p_element, const std::vector<Power*>& p_powers) {
  std::string help = p_element->Help();
  while (!help.empty() && (help.back() == '\n' || help.back() == ' ')) help.pop_back();
  for (char& c : help)
    if (c == '\n') c = ' ';
  if (!help.empty()) return help;
  std::string text;
  for (const Power* power : p_powers) {
    if (power == nullptr) continue;
    const std::string effect = power->m_effect != nullptr ? LastSegment(power->m_effect->Name()) : std::string();
    std::string part;
    if (effect == "get" && power->m_condition == nullptr && power->m_element != nullptr)
      part = "+" + std::to_string(power->m_count) + " " + DisplayName(power->m_element);
    else if (!effect.empty())
      part = effect + (power->m_element != nullptr ? " " + DisplayName(power->m_element) : std::string());
    if (!part.empty()) text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

std::string ColorOf(const CardElement* p_card) {
  return p_card->CardColor() != nullptr ? DisplayName(p_card->CardColor()) : std::string("?");
}

// Row of each slot: a slot that covers nothing lies at the back (row 0); the others one row in front of
// the frontmost slot they cover.
std::vector<int> SlotRows(const std::vector<CardSlot*>& p_slots) {
  std::map<const CardSlot*, int> rows;
  std::function<int(const CardSlot*, int)> rowOf = [&](const CardSlot* p_slot, int p_depth) -> int {
    if (p_slot == nullptr || p_depth > 64) return 0;
    if (auto found = rows.find(p_slot); found != rows.end()) return found->second;
    int row = 0;
    for (const CardSlot* below : p_slot->Recouvre()) row = std::max(row, rowOf(below, p_depth + 1) + 1);
    rows[p_slot] = row;
    return row;
  };
  std::vector<int> result;
  for (const CardSlot* slot : p_slots) result.push_back(rowOf(slot, 0));
  return result;
}

template <class T>
int IndexOf(const std::vector<T*>& p_list, const T* p_item) {
  const auto found = std::find(p_list.begin(), p_list.end(), p_item);
  return found == p_list.end() ? -1 : static_cast<int>(found - p_list.begin());
}

std::string PlayerText(const PlayerSO* p_player, bool p_isSeat) {
  std::ostringstream text;
  text << DisplayName(p_player) << (p_isSeat ? " (you)" : "") << ": " << p_player->Gold() << " coins, "
       << p_player->Shields() << " shields, " << p_player->VictoryPoints() << " points\n";
  text << "  production:";
  bool any = false;
  for (const auto& [resource, count] : p_player->ResourcesList()) {
    if (resource == nullptr || count == 0) continue;
    text << (any ? ", " : " ") << DisplayName(resource) << " " << count;
    any = true;
  }
  if (!any) text << " none";
  text << "\n  symbols:";
  any = false;
  for (const auto& [symbol, count] : p_player->ScientificSymbols()) {
    if (symbol == nullptr || count == 0) continue;
    text << (any ? ", " : " ") << DisplayName(symbol) << (count > 1 ? " x" + std::to_string(count) : "");
    any = true;
  }
  if (!any) text << " none";
  std::map<std::string, int> colors;
  for (const CardElement* card : p_player->Cards())
    if (card != nullptr) ++colors[ColorOf(card)];
  text << "\n  cards:";
  if (colors.empty()) text << " none";
  any = false;
  for (const auto& [color, count] : colors) {
    text << (any ? ", " : " ") << color << " " << count;
    any = true;
  }
  text << "\n  monuments:";
  if (p_player->Obelons().empty()) text << " none";
  any = false;
  for (const ObelonElement* obelon : p_player->Obelons()) {
    if (obelon == nullptr) continue;
    text << (any ? ", " : " ") << DisplayName(obelon) << (obelon->IsBuild() ? " (built)" : " (not built)");
    any = true;
  }
  text << "\n  tokens:";
  if (p_player->Progress().empty()) text << " none";
  any = false;
  for (const ProgressElement* progress : p_player->Progress()) {
    if (progress == nullptr) continue;
    text << (any ? ", " : " ") << DisplayName(progress);
    any = true;
  }
  text << "\n";
  return text.str();
}

std::string MilitaryText(const MilitaryTrack* p_track) {
  if (p_track == nullptr || p_track->Blocks().empty()) return "Military track: none\n";
  const int last = static_cast<int>(p_track->Blocks().size()) - 1;
  const int front = std::clamp(p_track->Frontline(), 0, last);
  std::string line;
  for (int i = 0; i <= last; ++i) line += i == front ? 'X' : (i == p_track->StartFrontline() ? '|' : '.');
  std::ostringstream text;
  text << "Military track: " << (p_track->Player() != nullptr ? DisplayName(p_track->Player()) : "?") << "'s capital ["
       << line << "] " << (p_track->Opponent() != nullptr ? DisplayName(p_track->Opponent()) : "?")
       << "'s capital (X the conflict pawn, | the middle)\n";
  return text.str();
}

std::string Lower(std::string p_text) {
  std::transform(p_text.begin(), p_text.end(), p_text.begin(),
                 [](unsigned char p_char) { return static_cast<char>(std::tolower(p_char)); });
  return p_text;
}

std::vector<std::string> Words(const std::string& p_line) {
  std::istringstream in(p_line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(Lower(word));
  return words;
}

// A whole decimal number from 1 to 999; 0 when the word is none.
int Number(const std::string& p_word) {
  if (p_word.empty() || p_word.size() > 3) return 0;
  for (char c : p_word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return std::stoi(p_word);
}

ConsoleLine Error(std::string p_text) {
  ConsoleLine line;
  line.kind = ConsoleLine::Kind::Error;
  line.error = std::move(p_text);
  return line;
}

ConsoleLine MoveLine(ConsoleMove p_move) {
  ConsoleLine line;
  line.kind = ConsoleLine::Kind::Move;
  line.move = std::move(p_move);
  return line;
}

// The p_number-th item (from 1) of a list of what, or an error naming the range.
template <class T>
bool Pick(const std::vector<T*>& p_list, const std::string& p_word, const char* p_what, T*& o_item,
          ConsoleLine& o_error) {
  const int number = Number(p_word);
  if (p_list.empty()) {
    o_error = Error(std::string("there is no ") + p_what + " to choose");
    return false;
  }
  if (number < 1 || number > static_cast<int>(p_list.size())) {
    o_error = Error(std::string("no ") + p_what + " \"" + p_word + "\": give a number from 1 to " +
                    std::to_string(p_list.size()));
    return false;
  }
  o_item = p_list[static_cast<std::size_t>(number - 1)];
  return true;
}

// The command word each order takes (besides a move number).
const char* CommandOf(ConsoleOrder p_order) {
  switch (p_order) {
    case ConsoleOrder::DraftObelon: return "draft";
    case ConsoleOrder::BuildOrSell: return "build";
    case ConsoleOrder::BuildFromDiscard: return "discard";
    case ConsoleOrder::PickProgress:
    case ConsoleOrder::PickProgressOut: return "pick";
    case ConsoleOrder::DestroyGreyCard:
    case ConsoleOrder::DestroyBrownCard: return "destroy";
    case ConsoleOrder::ChooseNextPlayer: return "choose";
    case ConsoleOrder::None: break;
  }
  return "";
}

}  // namespace

const char* OrderText(ConsoleOrder p_order) {
  switch (p_order) {
    case ConsoleOrder::DraftObelon: return "draft a monument";
    case ConsoleOrder::BuildOrSell: return "play a card: build it, build a monument with it, or sell it";
    case ConsoleOrder::BuildFromDiscard: return "build a card of the discard for free";
    case ConsoleOrder::PickProgress: return "take a progress token from the board";
    case ConsoleOrder::PickProgressOut: return "take one of these progress tokens from the box";
    case ConsoleOrder::DestroyGreyCard: return "destroy a grey card of your opponent";
    case ConsoleOrder::DestroyBrownCard: return "destroy a brown card of your opponent";
    case ConsoleOrder::ChooseNextPlayer: return "choose who starts the next age";
    case ConsoleOrder::None: break;
  }
  return "wait";
}

std::string DisplayName(const Element* p_element) {
  if (p_element == nullptr) return "none";
  if (const auto* card = dynamic_cast<const CardElement*>(p_element))
    return Translated(card->NameID(), LastSegment(card->Name()));
  if (const auto* obelon = dynamic_cast<const ObelonElement*>(p_element))
    return Translated(obelon->NameID(), LastSegment(obelon->Name()));
  if (const auto* progress = dynamic_cast<const ProgressElement*>(p_element))
    return Translated(progress->NameID(), LastSegment(progress->Name()));
  if (const auto* symbol = dynamic_cast<const ScientificSymbol*>(p_element))
    return Translated(symbol->NameID(), LastSegment(symbol->Name()));
  return Translated(LastSegment(p_element->Name()), LastSegment(p_element->Name()));
}

std::string DisplayName(const PlayerSO* p_player) {
  if (p_player == nullptr) return "nobody";
  return p_player->Pseudo().empty() ? LastSegment(p_player->Name()) : p_player->Pseudo();
}

ConsoleChoices ListChoices(ConsoleOrder p_order, PlayerSO* p_seat, const GameAccessors* p_accessors) {
  ConsoleChoices choices;
  choices.order = p_order;
  choices.seat = p_seat;
  if (p_seat == nullptr) return choices;
  PlayerSO* opponent = p_seat->Opponant();
  const ElementManager* kinds = SOManagers::Instance() != nullptr ? SOManagers::Instance()->ElementManager() : nullptr;
  auto add = [&](ConsoleMove p_move) { choices.moves.push_back(std::move(p_move)); };
  auto numbered = [](const char* p_what, std::size_t p_index, const std::string& p_name) {
    return std::string(p_what) + " " + std::to_string(p_index + 1) + " (" + p_name + ")";
  };
  switch (p_order) {
    case ConsoleOrder::DraftObelon:
      if (p_accessors != nullptr && p_accessors->BoardObelons() != nullptr)
        choices.obelons = p_accessors->BoardObelons()->Objects();
      for (std::size_t i = 0; i < choices.obelons.size(); ++i)
        add({ConsoleMove::Kind::Draft, nullptr, choices.obelons[i], nullptr, nullptr,
             numbered("draft", i, DisplayName(choices.obelons[i]) + ": " +
                                      GivesText(choices.obelons[i], choices.obelons[i]->Powers()))});
      break;
    case ConsoleOrder::BuildOrSell: {
      if (p_accessors != nullptr && p_accessors->BoardCards() != nullptr &&
          p_accessors->BoardCards()->CardsPyramid() != nullptr)
        choices.cards = p_accessors->BoardCards()->CardsPyramid()->PlayableCards();
      for (ObelonElement* obelon : p_seat->Obelons())
        if (obelon != nullptr && !obelon->IsBuild()) choices.obelons.push_back(obelon);
      for (std::size_t i = 0; i < choices.cards.size(); ++i)
        if (p_seat->CanPay(choices.cards[i]))
          add({ConsoleMove::Kind::Build, choices.cards[i], nullptr, nullptr, nullptr,
               numbered("build card", i, DisplayName(choices.cards[i]) + ", " +
                                             CostText(p_seat->ComputeCardCost(choices.cards[i])))});
      for (std::size_t m = 0; m < choices.obelons.size(); ++m) {
        if (!p_seat->CanPay(choices.obelons[m])) continue;
        for (std::size_t i = 0; i < choices.cards.size(); ++i)
          add({ConsoleMove::Kind::BuildObelon, choices.cards[i], choices.obelons[m], nullptr, nullptr,
               "monument " + std::to_string(m + 1) + " with " + std::to_string(i + 1) + " (" +
                   DisplayName(choices.obelons[m]) + " with " + DisplayName(choices.cards[i]) + ", " +
                   CostText(p_seat->ComputeObelonCost(choices.obelons[m])) + ")"});
      }
      for (std::size_t i = 0; i < choices.cards.size(); ++i)
        add({ConsoleMove::Kind::Sell, choices.cards[i], nullptr, nullptr, nullptr,
             numbered("sell card", i, DisplayName(choices.cards[i]) + ", +" +
                                          std::to_string(p_seat->GoldSellAmount()) + " coins")});
      break;
    }
    case ConsoleOrder::BuildFromDiscard:
      if (p_accessors != nullptr && p_accessors->Discard() != nullptr) choices.cards = p_accessors->Discard()->Objects();
      for (std::size_t i = 0; i < choices.cards.size(); ++i)
        add({ConsoleMove::Kind::BuildFromDiscard, choices.cards[i], nullptr, nullptr, nullptr,
             numbered("discard", i, DisplayName(choices.cards[i]))});
      break;
    case ConsoleOrder::PickProgress:
    case ConsoleOrder::PickProgressOut: {
      const ProgressContainer* source = nullptr;
      if (p_accessors != nullptr)
        source = p_order == ConsoleOrder::PickProgress ? p_accessors->BoardProgress() : p_accessors->BoxProgress();
      if (source != nullptr) {
        const auto& tokens = source->Objects();
        const std::size_t count = p_order == ConsoleOrder::PickProgress ? tokens.size() : std::min(GameAccessors::k_outProgressChoices, tokens.size());
        choices.progress.assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(count));
      }
      for (std::size_t i = 0; i < choices.progress.size(); ++i)
        add({ConsoleMove::Kind::Pick, nullptr, nullptr, choices.progress[i], nullptr,
             numbered("pick", i, DisplayName(choices.progress[i]) + ": " +
                                     GivesText(choices.progress[i], choices.progress[i]->Powers()))});
      break;
    }
    case ConsoleOrder::DestroyGreyCard:
    case ConsoleOrder::DestroyBrownCard:
      if (opponent != nullptr && kinds != nullptr)
        choices.cards = opponent->GetCardsByColor(p_order == ConsoleOrder::DestroyGreyCard ? kinds->GreyCard()
                                                                                           : kinds->BrownCard());
      for (std::size_t i = 0; i < choices.cards.size(); ++i)
        add({ConsoleMove::Kind::Destroy, choices.cards[i], nullptr, nullptr, nullptr,
             numbered("destroy", i, DisplayName(choices.cards[i]))});
      break;
    case ConsoleOrder::ChooseNextPlayer:
      add({ConsoleMove::Kind::Choose, nullptr, nullptr, nullptr, p_seat, "choose me (" + DisplayName(p_seat) + ")"});
      add({ConsoleMove::Kind::Choose, nullptr, nullptr, nullptr, opponent,
           "choose opponent (" + DisplayName(opponent) + ")"});
      break;
    case ConsoleOrder::None:
      break;
  }
  return choices;
}

ConsoleLine ParseConsoleLine(const std::string& p_line, const ConsoleChoices& p_choices) {
  const std::string text = p_line.substr(0, p_line.find('#'));
  const std::vector<std::string> words = Words(text);
  if (words.empty()) return {};
  const std::string& verb = words[0];
  ConsoleLine line;
  if (verb == "board" && words.size() == 1) {
    line.kind = ConsoleLine::Kind::Board;
    return line;
  }
  if ((verb == "help" || verb == "?") && words.size() == 1) {
    line.kind = ConsoleLine::Kind::Help;
    return line;
  }
  if (verb == "offturn") {
    const auto afterVerb = text.find_first_of(" \t", text.find_first_not_of(" \t"));
    ConsoleLine move = ParseConsoleLine(afterVerb == std::string::npos ? std::string() : text.substr(afterVerb), p_choices);
    if (move.kind != ConsoleLine::Kind::Move) {
      if (move.kind == ConsoleLine::Kind::Error) return move;
      return Error("offturn takes a move: \"offturn build 1\"");
    }
    move.offTurn = true;
    return move;
  }
  if (verb == "wait") {
    line.kind = ConsoleLine::Kind::Wait;
    if (words.size() == 1) return line;
    if (words.size() == 2) {
      try {
        std::size_t used = 0;
        const double seconds = std::stod(words[1], &used);
        if (used == words[1].size() && seconds >= 0.0 && seconds <= 86400.0) {
          line.waitSeconds = seconds;
          return line;
        }
      } catch (const std::exception&) {
      }
    }
    return Error("wait takes nothing or a number of seconds: \"wait\" or \"wait 2.5\"");
  }
  if (Number(verb) > 0 && words.size() == 1) {
    const int number = Number(verb);
    if (number > static_cast<int>(p_choices.moves.size()))
      return Error("there is no move " + verb + ": give a number from 1 to " + std::to_string(p_choices.moves.size()));
    return MoveLine(p_choices.moves[static_cast<std::size_t>(number - 1)]);
  }

  static const char* const k_commands[] = {"draft", "build", "sell", "monument", "pick", "discard", "destroy", "choose"};
  if (std::find(std::begin(k_commands), std::end(k_commands), verb) == std::end(k_commands))
    return Error("unknown move \"" + text.substr(text.find_first_not_of(" \t")) + "\"; type help for the moves");
  const bool playOrder = p_choices.order == ConsoleOrder::BuildOrSell;
  const bool fitsOrder = (verb == "build" || verb == "sell" || verb == "monument") ? playOrder
                                                                                  : verb == CommandOf(p_choices.order);
  if (!fitsOrder)
    return Error("\"" + verb + "\" does not answer this order (" + OrderText(p_choices.order) + "); type help");

  ConsoleMove move;
  ConsoleLine error;
  if (verb == "monument") {
    if (words.size() != 4 || words[2] != "with") return Error("write it \"monument M with N\": monument M, card N");
    if (!Pick(p_choices.obelons, words[1], "monument of yours to build", move.obelon, error)) return error;
    if (!Pick(p_choices.cards, words[3], "playable card", move.card, error)) return error;
    move.kind = ConsoleMove::Kind::BuildObelon;
    move.text = "monument " + words[1] + " with " + words[3];
    return MoveLine(move);
  }
  if (verb == "choose") {
    if (words.size() != 2 || (words[1] != "me" && words[1] != "opponent"))
      return Error("write it \"choose me\" or \"choose opponent\"");
    move.kind = ConsoleMove::Kind::Choose;
    move.player = words[1] == "me" ? p_choices.seat : (p_choices.seat != nullptr ? p_choices.seat->Opponant() : nullptr);
    move.text = "choose " + words[1];
    return MoveLine(move);
  }
  if (words.size() != 2) return Error("write it \"" + verb + " N\" with one number");
  move.text = verb + " " + words[1];
  if (verb == "draft") {
    move.kind = ConsoleMove::Kind::Draft;
    if (!Pick(p_choices.obelons, words[1], "monument", move.obelon, error)) return error;
  } else if (verb == "pick") {
    move.kind = ConsoleMove::Kind::Pick;
    if (!Pick(p_choices.progress, words[1], "token", move.progress, error)) return error;
  } else {
    move.kind = verb == "build"     ? ConsoleMove::Kind::Build
                : verb == "sell"    ? ConsoleMove::Kind::Sell
                : verb == "discard" ? ConsoleMove::Kind::BuildFromDiscard
                                    : ConsoleMove::Kind::Destroy;
    if (!Pick(p_choices.cards, words[1], playOrder ? "playable card" : "card", move.card, error)) return error;
  }
  return MoveLine(move);
}

std::string BoardText(const GameAccessors* p_accessors, PlayerSO* p_seat) {
  std::ostringstream text;
  if (p_accessors == nullptr || p_seat == nullptr) return "(no board)\n";
  const BoardCardsContainer* board = p_accessors->BoardCards();
  const CardsPyramid* pyramid = board != nullptr ? board->CardsPyramid() : nullptr;
  if (pyramid != nullptr) {
    text << "Age " << board->Age() << " layout (back row first; [n] playable card n, ## face down, . taken):\n";
    const std::vector<CardSlot*>& slots = pyramid->Slots();
    const std::vector<int> rows = SlotRows(slots);
    const int lastRow = rows.empty() ? -1 : *std::max_element(rows.begin(), rows.end());
    for (int row = 0; row <= lastRow; ++row) {
      std::string line;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (rows[i] != row || slots[i] == nullptr) continue;
        const CardSlot* slot = slots[i];
        std::string cell;
        if (slot->IsEmpty()) {
          cell = ".";
        } else if (!slot->CardVisible()) {
          cell = "##";
        } else {
          const int playable = IndexOf(pyramid->PlayableCards(), static_cast<const CardElement*>(slot->Card()));
          cell = (playable >= 0 ? "[" + std::to_string(playable + 1) + "] " : "") + DisplayName(slot->Card()) + " (" +
                 ColorOf(slot->Card()) + ")";
        }
        line += (line.empty() ? "" : " | ") + cell;
      }
      text << "  " << line << "\n";
    }
  } else if (p_accessors->BoardObelons() != nullptr) {
    text << "Monument draft: " << p_accessors->BoardObelons()->Objects().size() << " monuments on the board\n";
  }
  if (const CardsContainer* discard = p_accessors->Discard(); discard != nullptr && !discard->Objects().empty())
    text << "Discard: " << discard->Objects().size() << " cards\n";
  if (const ProgressContainer* tokens = p_accessors->BoardProgress(); tokens != nullptr) {
    text << "Progress tokens on the board:";
    if (tokens->Objects().empty()) text << " none";
    for (std::size_t i = 0; i < tokens->Objects().size(); ++i)
      text << (i == 0 ? " " : ", ") << DisplayName(tokens->Objects()[i]);
    text << "\n";
  }
  text << PlayerText(p_seat, true);
  if (p_seat->Opponant() != nullptr) text << PlayerText(p_seat->Opponant(), false);
  text << MilitaryText(p_accessors->MilitaryTrack());
  return text.str();
}

std::string ChoicesText(const ConsoleChoices& p_choices) {
  std::ostringstream text;
  PlayerSO* seat = p_choices.seat;
  if (p_choices.order == ConsoleOrder::BuildOrSell && seat != nullptr) {
    text << "Playable cards (cost for you now):\n";
    for (std::size_t i = 0; i < p_choices.cards.size(); ++i)
      text << "  card " << i + 1 << "  " << DisplayName(p_choices.cards[i]) << " (" << ColorOf(p_choices.cards[i])
           << "; " << GivesText(p_choices.cards[i], p_choices.cards[i]->Powers())
           << "): " << CardCost(seat, p_choices.cards[i]) << "\n";
    if (!p_choices.obelons.empty()) {
      text << "Your monuments to build (cost for you now):\n";
      for (std::size_t i = 0; i < p_choices.obelons.size(); ++i)
        text << "  monument " << i + 1 << "  " << DisplayName(p_choices.obelons[i]) << " ("
             << GivesText(p_choices.obelons[i], p_choices.obelons[i]->Powers())
             << "): " << ObelonCost(seat, p_choices.obelons[i]) << "\n";
    }
  }
  text << "Legal moves:\n";
  if (p_choices.moves.empty()) text << "  none: the order stays open\n";
  for (std::size_t i = 0; i < p_choices.moves.size(); ++i) text << "  " << i + 1 << ") " << p_choices.moves[i].text << "\n";
  return text.str();
}

std::string HelpText(const ConsoleChoices& p_choices) {
  std::ostringstream text;
  text << "Type the number of a legal move, or:\n";
  switch (p_choices.order) {
    case ConsoleOrder::BuildOrSell:
      text << "  build N              build playable card N\n"
              "  sell N               sell playable card N for coins\n"
              "  monument M with N    build your monument M with playable card N\n";
      break;
    case ConsoleOrder::ChooseNextPlayer:
      text << "  choose me | choose opponent\n";
      break;
    case ConsoleOrder::None:
      break;
    default:
      text << "  " << CommandOf(p_choices.order) << " N\n";
      break;
  }
  text << "  offturn MOVE         send MOVE while the other seat is to move (it must be dropped)\n"
          "  wait [SECONDS]       leave the order open (the turn timer may play for you)\n"
          "  board                show the board again\n";
  return text.str();
}

}  // namespace Tarvo
