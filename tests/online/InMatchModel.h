/*
 * Builds a match model in memory and hands it to a module. The constructor makes the elements,
 * enters their addresses in the id table and points the accessors and players at the containers;
 * Wire then gives a module pointers to all of it. The constructor puts no element in a container,
 * so a test deals them itself. The model must stay at its address for as long as a wired module
 * uses it.
 */
#pragma once

// A small match model for the in-match module: the seven copied containers, the players' containers,
// the two players and an id table. Card i has byte id 10 + i; tokens 100 + i; monuments 150 + i;
// the last card has no id. The three boxes are containers 1 to 3, the token box and board 4 and 5,
// the monument board and box 6 and 7.

#include <cstdint>
#include <deque>
#include <string>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "online/TarvoGameModule.h"

namespace Tarvo::Testing {

struct InMatchModel {
  // The byte ranges of the kinds stay apart up to 91 cards and 50 tokens. Monuments fit up to 106,
  // the last getting 255; one more would wrap to 0.
  explicit InMatchModel(int p_cards = 4, int p_tokens = 1, int p_monuments = 1) {
    for (int i = 0; i < p_cards; ++i) {
      CardElement& card = cards.emplace_back();
      card.SetId("card" + std::to_string(i));
      // With 4 cards, cards 0 to 2 get 10, 11 and 12 and card 3 gets none. A single card therefore
      // has no id at all.
      if (i + 1 < p_cards) ids.NetworkCards().emplace_back(static_cast<std::uint8_t>(10 + i), &card);
    }
    for (int i = 0; i < p_tokens; ++i) {
      ProgressElement& token = tokens.emplace_back();
      token.SetId("token" + std::to_string(i));
      ids.NetworkProgress().emplace_back(static_cast<std::uint8_t>(100 + i), &token);
    }
    for (int i = 0; i < p_monuments; ++i) {
      ObelonElement& monument = monuments.emplace_back();
      monument.SetId("monument" + std::to_string(i));
      ids.NetworkObelons().emplace_back(static_cast<std::uint8_t>(150 + i), &monument);
    }
    // The order here sets both ids: ageI becomes "box/age1" with byte 1, ageIII "box/age3" with
    // byte 3.
    CardsContainer* boxes[] = {&ageI, &ageII, &ageIII};
    for (int i = 0; i < 3; ++i) {
      boxes[i]->SetId("box/age" + std::to_string(i + 1));
      ids.NetworkCardsContainers().emplace_back(static_cast<std::uint8_t>(1 + i), boxes[i]);
    }
    // The discard and the players' own containers are given no byte id.
    ids.NetworkProgressContainers().emplace_back(4, &tokenBox);
    ids.NetworkProgressContainers().emplace_back(5, &tokenBoard);
    ids.NetworkObelonsContainers().emplace_back(6, &monumentBoard);
    ids.NetworkObelonsContainers().emplace_back(7, &monumentBox);
    // From here on the pointers lead to this object's own members, so a copy of the model would
    // still point into the one it was copied from.
    model.m_gameConfig = &config;
    model.m_boxCardsAgeI = &ageI;
    model.m_boxCardsAgeII = &ageII;
    model.m_boxCardsAgeIII = &ageIII;
    model.m_boxProgress = &tokenBox;
    model.m_boardProgress = &tokenBoard;
    model.m_boardObelons = &monumentBoard;
    model.m_boxObelons = &monumentBox;
    model.m_discard = &discard;
    model.m_playerCards = &playerCards;
    model.m_opponantCards = &opponentCards;
    model.m_playerProgress = &playerTokens;
    model.m_opponantProgress = &opponentTokens;
    model.m_playerObelons = &playerMonuments;
    model.m_opponantObelons = &opponentMonuments;
    player.m_opponant = &opponent;
    opponent.m_opponant = &player;
    // The portrait is set for the opponent alone; the player's m_portraitID is left as PlayerSO
    // made it.
    opponent.m_portraitID = &opponentPortrait;
    players.m_player = &player;
    players.m_opponent = &opponent;
  }

  // The module's references to this model.
  void Wire(TarvoGameModule& p_module) {
    // The module shares these objects, so a change a test makes in the model is seen by the
    // module. The opponent's portrait is not passed here, but is reached through the players.
    p_module.m_netIDs = &ids;
    p_module.m_gameAccessors = &model;
    p_module.m_playersCtrl = &players;
    p_module.m_accountElo = &accountElo;
    p_module.m_accountPortrait = &accountPortrait;
    p_module.m_opponantEloIG = &opponentElo;
  }

  TarvoNetworkIDsManager ids;
  GameConfigSO config;
  GameAccessors model;
  // Deques, because the id table holds element addresses: adding at the end does not move the
  // elements already there, as a growing vector would.
  std::deque<CardElement> cards;
  std::deque<ProgressElement> tokens;
  std::deque<ObelonElement> monuments;
  CardsContainer ageI, ageII, ageIII, discard, playerCards, opponentCards;
  ProgressContainer tokenBox, tokenBoard, playerTokens, opponentTokens;
  ObelonsContainer monumentBoard, monumentBox, playerMonuments, opponentMonuments;
  PlayerSO player, opponent;
  PlayersControllerSO players;
  Zelmor::IntVariable accountElo, accountPortrait, opponentElo, opponentPortrait;
};

}  // namespace Tarvo::Testing
