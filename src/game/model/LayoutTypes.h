#pragma once

namespace Tarvo {

// Registers the card layouts, the military track and its blocks, and the match players asset
// ("Tarvo.CardsPyramid", "Tarvo.MilitaryBlock", "Tarvo.MilitaryGoldBlock", "Tarvo.MilitaryTrack",
// "Tarvo.PlayersControllerSO"). Called by RegisterGameModelTypes.
//
//   { "id": "layouts/ageI", "type": "Tarvo.CardsPyramid",
//     "m_slots": [ { "m_indexRecouvre": [], "m_indexEstRecouvertePar": [5], "m_isHiddenAtInit": true }, ... ] }
//   { "id": "military/track", "type": "Tarvo.MilitaryTrack", "m_startFrontline": 9,
//     "m_shieldsChange": { "$ref": "..." }, "m_eventOnBattlefrontMove": { "$ref": "..." },
//     "m_blocks": [ { "$ref": "military/end.opponent" }, ... ] }
void RegisterLayoutTrackAndPlayersTypes();

}  // namespace Tarvo
