#pragma once

namespace Tarvo {

// Registers every element, kind, registry, container and rule class of the model under its content
// type name ("Tarvo.CardElement", "Tarvo.PlayerCardsContainer", ...). Safe to call more than once.
//
// Content files (JSON, one asset per object, loaded by the asset database):
//   { "assets": [
//     { "id": "colors/red", "type": "Tarvo.CardColor" },
//     { "id": "cards/stable", "type": "Tarvo.CardElement", "m_id": 4, "m_nameId": "stable", "m_age": 1,
//       "m_color": { "$ref": "colors/red" }, "m_chainLink": { "$ref": "chains/horseshoe" },
//       "m_ressourcesCost": [ { "$ref": "resources/wood" } ], "m_powers": [ { "$ref": "powers/stable" } ] } ] }
// Keys are the field names of the classes; references are {"$ref": id} and resolve to the one shared
// asset, so kinds compare by identity. Kinds without fields (colours, conditions, targets, victory types,
// the coin, shield and point units as plain "Tarvo.Element") are assets with only an id. Render materials
// and view templates are opaque keys for the presentation. A counted container saves no counts, and an
// ordered container with m_autoClear (the default) starts every load empty.
void RegisterGameModelTypes();

}  // namespace Tarvo
