/*
 * Gathers the parts of a match in one asset, so that code holding it can reach any container
 * without knowing who set it up. Containers are grouped by place: the box, the board, the discard,
 * the player and the opponent. The class only stores and returns pointers; it moves no element
 * between containers and checks nothing, so keeping them consistent is up to its users.
 */
#pragma once

#include <cstddef>

#include "platform/engine/DataAsset.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class BoardCardsContainer;
class CardsContainer;
class GameConfigSO;
class MilitaryTrack;
class ObelonsContainer;
class ProgressContainer;

// The match registry: every container of a match, the military track and the age counter.
class GameAccessors : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameAccessors";
  // A token taken out of the game is one of the first this many of the box.
  static constexpr std::size_t k_outProgressChoices = 3;

  // The pointers start null and are not deleted here, as the class declares no destructor.
  GameConfigSO* m_gameConfig = nullptr;
  ProgressContainer* m_boxProgress = nullptr;
  // The three ages and the guilds have a box each, so code working by age must pick the matching
  // accessor itself.
  CardsContainer* m_boxCardsAgeI = nullptr;
  CardsContainer* m_boxCardsAgeII = nullptr;
  CardsContainer* m_boxCardsAgeIII = nullptr;
  CardsContainer* m_boxCardsGuilds = nullptr;
  ObelonsContainer* m_boxObelons = nullptr;
  ProgressContainer* m_boardProgress = nullptr;
  BoardCardsContainer* m_boardsCards = nullptr;
  CardsContainer* m_discard = nullptr;
  ObelonsContainer* m_boardObelons = nullptr;
  // From here on, the containers come as two matching sets of three, one per side; a change to one
  // set usually needs its twin.
  ProgressContainer* m_playerProgress = nullptr;
  CardsContainer* m_playerCards = nullptr;
  ObelonsContainer* m_playerObelons = nullptr;
  ProgressContainer* m_opponantProgress = nullptr;
  CardsContainer* m_opponantCards = nullptr;
  ObelonsContainer* m_opponantObelons = nullptr;
  // The namespace is spelled out because the accessor MilitaryTrack() below takes over the plain
  // name within this class.
  Tarvo::MilitaryTrack* m_militaryTrack = nullptr;
  // 0 before the first age, then 1 to 3.
  Zelmor::IntVariable* m_ageCounter = nullptr;

  static void Describe(Zelmor::Engine::FieldList<GameAccessors>& p_fields);

  GameConfigSO* GameConfig() const { return m_gameConfig; }
  ProgressContainer* BoxProgress() const { return m_boxProgress; }
  CardsContainer* BoxCardsAgeI() const { return m_boxCardsAgeI; }
  CardsContainer* BoxCardsAgeII() const { return m_boxCardsAgeII; }
  CardsContainer* BoxCardsAgeIII() const { return m_boxCardsAgeIII; }
  CardsContainer* BoxCardsGuilds() const { return m_boxCardsGuilds; }
  ObelonsContainer* BoxObelons() const { return m_boxObelons; }
  ProgressContainer* BoardProgress() const { return m_boardProgress; }
  BoardCardsContainer* BoardCards() const { return m_boardsCards; }
  CardsContainer* Discard() const { return m_discard; }
  ObelonsContainer* BoardObelons() const { return m_boardObelons; }
  ProgressContainer* PlayerProgress() const { return m_playerProgress; }
  CardsContainer* PlayerCards() const { return m_playerCards; }
  ObelonsContainer* PlayerObelons() const { return m_playerObelons; }
  ProgressContainer* OpponantProgress() const { return m_opponantProgress; }
  CardsContainer* OpponantCards() const { return m_opponantCards; }
  ObelonsContainer* OpponantObelons() const { return m_opponantObelons; }
  Tarvo::MilitaryTrack* MilitaryTrack() const { return m_militaryTrack; }
  // Returns the shared variable, not the number, so the age has to be read through it and a later
  // change is seen by holders of the pointer.
  Zelmor::IntVariable* AgeCounter() const { return m_ageCounter; }
};

}  // namespace Tarvo
