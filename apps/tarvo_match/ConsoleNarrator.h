#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/events/Event.h"
#include "platform/engine/Object.h"

namespace Zelmor::Engine {
class AssetDatabase;
}

namespace Tarvo {

class Element;
class GameAccessors;
class ObelonElement;
class PlayerSO;
class PlayersControllerSO;

// Tells a match as it goes, one line per event: each accepted move, then what it did (payment or chain,
// what was gained and lost, the conflict pawn, looting, play again, a symbol pair, the monuments the 7th
// one sends out of the game, a warning one step from a supremacy), and each age's end. The lines of a
// move are kept until the move is accepted, so they follow its own line.
class ConsoleNarrator : public Zelmor::Engine::Object {
 public:
  ConsoleNarrator(std::ostream& p_out, Zelmor::Engine::AssetDatabase& p_db);
  ~ConsoleNarrator() override;
  ConsoleNarrator(const ConsoleNarrator&) = delete;
  ConsoleNarrator& operator=(const ConsoleNarrator&) = delete;

  // The line of a try ("Player builds Bell Tower"), from its event's id and arguments.
  static std::string MoveText(const std::string& p_tryId, const Zelmor::Args& p_args);

  // A move was tried (its event's id and arguments): the state it starts from.
  void MoveTried(const std::string& p_tryId, const Zelmor::Args& p_args);
  // The move was accepted and its line printed: what it did.
  void MoveDone();

 private:
  struct Side {
    int coins = 0, shields = 0, points = 0, goldPoints = 0, militaryPoints = 0, looted = 0;
    std::vector<ObelonElement*> monuments;
  };
  void Listen(const char* p_id, void (ConsoleNarrator::*p_handler)(Zelmor::Event&, const Zelmor::Args&));
  void Note(const std::string& p_line) { m_notes.push_back(p_line); }
  Side Snapshot(const PlayerSO* p_player) const;
  void Warnings();

  void OnPurchase(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnChained(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnReplay(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnGoldLost(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnSymbol(Zelmor::Event&, const Zelmor::Args& p_args);
  void OnEndAge(Zelmor::Event&, const Zelmor::Args& p_args);

  std::ostream& m_out;
  PlayersControllerSO* m_players = nullptr;
  GameAccessors* m_accessors = nullptr;
  std::vector<std::pair<Zelmor::Event*, Zelmor::OnRaiseDelegate>> m_links;
  std::vector<std::string> m_notes;
  std::map<const PlayerSO*, Side> m_before;
  int m_frontBefore = 0;
  int m_paid = 0;
  const PlayerSO* m_payer = nullptr;
  // The token a pick takes, whose effect the move's lines tell.
  const Element* m_token = nullptr;
  // Warnings already given, so each is said once.
  std::map<std::string, bool> m_warned;
};

}  // namespace Tarvo
