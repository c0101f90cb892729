/*
 * Defines the field list of BoardCardsContainer and registers the layout, military track and
 * players types by name; RegisterGameModelTypes runs the registration as its last step.
 */
#include "game/model/LayoutTypes.h"

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/TarvoContainerFields.h"
#include "platform/engine/SceneFile.h"

namespace Tarvo {

void BoardCardsContainer::Describe(Zelmor::Engine::FieldList<BoardCardsContainer>& p_fields) {
  p_fields.Base<CardsContainer>();
  p_fields.Field("m_cardsPyramidsPerAge", &BoardCardsContainer::m_cardsPyramidsPerAge);
  p_fields.Field("m_age", &BoardCardsContainer::m_age);
}

void RegisterLayoutTrackAndPlayersTypes() {
  using Zelmor::Engine::TypeRegistry;
  // These strings are the "type" values written in asset data, so a change here has to be matched
  // in the assets.
  TypeRegistry::Register<CardsPyramid>("Tarvo.CardsPyramid");
  TypeRegistry::Register<MilitaryBlock>("Tarvo.MilitaryBlock");
  TypeRegistry::Register<MilitaryGoldBlock>("Tarvo.MilitaryGoldBlock");
  TypeRegistry::Register<MilitaryTrack>("Tarvo.MilitaryTrack");
  TypeRegistry::Register<PlayersControllerSO>("Tarvo.PlayersControllerSO");
}

}  // namespace Tarvo
