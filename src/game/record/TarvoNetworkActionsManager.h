#pragma once

#include <cstdint>

namespace Tarvo {

class CardElement;
class ObelonElement;
class ProgressElement;
class TarvoNetworkIDsManager;

// Codec of the 32-bit action code that history, replay and online play share:
// bits 0-6 action, bit 7 own player, bits 8-15 element id, bits 16-23 action order, bits 24-31 data.
// The code is signed, so a data byte of 128 or more makes it negative.
class TarvoNetworkActionsManager {
 public:
  static constexpr const char* k_tag = "TarvoNetworkActionsManager";

  static constexpr std::int32_t INDEX_ACTION = 0;
  static constexpr std::int32_t SIZE_ACTION = 7;
  static constexpr std::int32_t INDEX_PLAYER = 7;
  static constexpr std::int32_t SIZE_PLAYER = 1;
  static constexpr std::int32_t INDEX_ELEMENTID = 8;
  static constexpr std::int32_t SIZE_ELEMENTID = 8;
  static constexpr std::int32_t INDEX_ORDER = 16;
  static constexpr std::int32_t SIZE_ORDER = 8;
  static constexpr std::int32_t INDEX_DATA = 24;
  static constexpr std::int32_t SIZE_DATA = 8;

  enum class TarvoGameAction : std::int32_t {
    Unknow = 0,
    BuildCard = 1,
    SellCard = 2,
    BuildObelon = 3,
    PickProgress = 4,
    BuildFromDiscard = 6,
    Destroy = 7,
    ChooseFirstPlayer = 8,
    DraftObelon = 9,
  };

  TarvoNetworkActionsManager() = delete;

  // Encoders: true with the code in o_code, false when an element has no id in the table or the
  // order does not fit 8 bits (0 to 255).
  static bool EncodeDraftObelon(bool p_ownPlayer, const ObelonElement* p_obelon, std::int32_t p_order,
                                const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeBuildCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                              const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeSellCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                             const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeBuildObelon(bool p_ownPlayer, const CardElement* p_card, const ObelonElement* p_obelon,
                                std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeBuildFromDiscard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                                     const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeDestroyCard(bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                                const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodePickProgress(bool p_ownPlayer, const ProgressElement* p_progress, std::int32_t p_order,
                                 const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  // The element field holds 1 when the own player was chosen, else 0; no lookup.
  static bool EncodeChooseFirstPlayer(bool p_ownPlayer, bool p_ownPlayerChosen, std::int32_t p_order,
                                      std::int32_t& o_code);

  // One element kind each: the code is reset to 0, the element's id looked up, then action, flag,
  // element and order written; the first field that fails ends the encoding with false.
  static bool EncodeAction(TarvoGameAction p_action, bool p_ownPlayer, const CardElement* p_card, std::int32_t p_order,
                           const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeAction(TarvoGameAction p_action, bool p_ownPlayer, const ObelonElement* p_obelon,
                           std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);
  static bool EncodeAction(TarvoGameAction p_action, bool p_ownPlayer, const ProgressElement* p_progress,
                           std::int32_t p_order, const TarvoNetworkIDsManager& p_idsManager, std::int32_t& o_code);

  // Field writers: false, the code unchanged, when the value does not fit the field.
  static bool AddAction(TarvoGameAction p_action, std::int32_t& o_code);
  static bool AddPlayer(bool p_ownPlayer, std::int32_t& o_code);
  static bool AddElement(std::uint8_t p_elementId, std::int32_t& o_code);
  static bool AddOrder(std::int32_t p_order, std::int32_t& o_code);
  static bool AddData(std::int32_t p_data, std::int32_t& o_code);

  // Decoders: any 32-bit value, negative ones included; fields come back unsigned.
  static TarvoGameAction ParseAction(std::int32_t p_code);
  static bool ParsePlayer(std::int32_t p_code);
  static std::int32_t ParseElementID(std::int32_t p_code);
  static std::int32_t ParseOrder(std::int32_t p_code);
  static std::int32_t ParseData(std::int32_t p_code);

 private:
  static bool WriteFields(TarvoGameAction p_action, bool p_ownPlayer, std::uint8_t p_elementId, std::int32_t p_order,
                          std::int32_t& o_code);
};

}  // namespace Tarvo
