#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The byte-id table of the match content: every card, progress token, monument and synchronised
// container with its one-byte id. Both applications of an online match and every snapshot file must
// use the same table; its version goes into each snapshot.
// Lookups are linear, in list order, and take the first match; id 0 is an ordinary id, so a failed
// lookup is told by the result flag. Elements and containers are compared by identity.
class TarvoNetworkIDsManager : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "TarvoNetworkIDsManager";

  class INetworkLinked {
   public:
    virtual ~INetworkLinked() = default;
    virtual void FixId(std::uint8_t p_id) = 0;
  };

  class BaseNetworkLinked : public INetworkLinked {
   public:
    std::uint8_t NetID() const { return m_netID; }
    void FixId(std::uint8_t p_id) override { m_netID = p_id; }

   protected:
    std::uint8_t m_netID = 0;
  };

  template <class T>
  class GenericNetworkLinked : public BaseNetworkLinked {
   public:
    GenericNetworkLinked() = default;
    GenericNetworkLinked(std::uint8_t p_id, T* p_object) : m_object(p_object) { m_netID = p_id; }
    T* Object() const { return m_object; }
    void FixObject(T* p_object) { m_object = p_object; }

    static void Describe(Zelmor::Engine::FieldList<GenericNetworkLinked>& p_fields) {
      p_fields.Field("m_netID", &GenericNetworkLinked::m_netID);
      p_fields.Field("m_object", &GenericNetworkLinked::m_object);
    }

   protected:
    T* m_object = nullptr;
  };

  class NetworkCard : public GenericNetworkLinked<CardElement> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    CardElement* Card() const { return m_object; }
  };
  class NetworkProgres : public GenericNetworkLinked<ProgressElement> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    ProgressElement* Progress() const { return m_object; }
  };
  class NetworkObelon : public GenericNetworkLinked<ObelonElement> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    ObelonElement* Obelon() const { return m_object; }
  };
  class NetworkCardsContainer : public GenericNetworkLinked<CardsContainer> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    CardsContainer* Cards() const { return m_object; }
  };
  class NetworkProgressContainer : public GenericNetworkLinked<ProgressContainer> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    ProgressContainer* Progress() const { return m_object; }
  };
  class NetworkObelonsContainer : public GenericNetworkLinked<ObelonsContainer> {
   public:
    using GenericNetworkLinked::GenericNetworkLinked;
    ObelonsContainer* Obelons() const { return m_object; }
  };

  static void Describe(Zelmor::Engine::FieldList<TarvoNetworkIDsManager>& p_fields);

  std::int32_t Version() const { return m_version; }
  void SetVersion(std::int32_t p_version) { m_version = p_version; }

  std::vector<NetworkCard>& NetworkCards() { return m_networkCards; }
  std::vector<NetworkProgres>& NetworkProgress() { return m_networkProgress; }
  std::vector<NetworkObelon>& NetworkObelons() { return m_networkObelons; }
  std::vector<NetworkCardsContainer>& NetworkCardsContainers() { return m_networkCardsContainers; }
  std::vector<NetworkProgressContainer>& NetworkProgressContainers() { return m_networkProgressContainers; }
  std::vector<NetworkObelonsContainer>& NetworkObelonsContainers() { return m_networkObelonContainers; }
  const std::vector<NetworkCard>& NetworkCards() const { return m_networkCards; }
  const std::vector<NetworkProgres>& NetworkProgress() const { return m_networkProgress; }
  const std::vector<NetworkObelon>& NetworkObelons() const { return m_networkObelons; }
  const std::vector<NetworkCardsContainer>& NetworkCardsContainers() const { return m_networkCardsContainers; }
  const std::vector<NetworkProgressContainer>& NetworkProgressContainers() const { return m_networkProgressContainers; }
  const std::vector<NetworkObelonsContainer>& NetworkObelonsContainers() const { return m_networkObelonContainers; }

  bool GetCardID(const CardElement* p_card, std::uint8_t& o_netID) const;
  bool GetProgressID(const ProgressElement* p_progress, std::uint8_t& o_netID) const;
  bool GetObelonID(const ObelonElement* p_obelon, std::uint8_t& o_netID) const;

  CardElement* GetCard(std::uint8_t p_netID) const;
  ProgressElement* GetProgress(std::uint8_t p_netID) const;
  ObelonElement* GetObelon(std::uint8_t p_netID) const;

  bool GetContainerID(const CardsContainer* p_container, std::uint8_t& o_netID) const;
  bool GetContainerID(const ProgressContainer* p_container, std::uint8_t& o_netID) const;
  bool GetContainerID(const ObelonsContainer* p_container, std::uint8_t& o_netID) const;

  // Ids of the elements of the container with that id, in the container's order (elements without
  // an id are left out). Card containers are searched first, then token, then monument containers.
  bool GetContainerData(std::uint8_t p_idContainer, std::vector<std::uint8_t>& o_data) const;

  std::vector<std::uint8_t> GetCardsIDs(const std::vector<CardElement*>& p_cards) const;
  std::vector<std::uint8_t> GetObelonIDs(const std::vector<ObelonElement*>& p_obelons) const;
  std::vector<std::uint8_t> GetProgressIDs(const std::vector<ProgressElement*>& p_progress) const;

  std::vector<CardElement*> GetCardsFromIDs(const std::vector<std::uint8_t>& p_ids) const;
  std::vector<ObelonElement*> GetObelonsFromIDs(const std::vector<std::uint8_t>& p_ids) const;
  std::vector<ProgressElement*> GetProgressFromIDs(const std::vector<std::uint8_t>& p_ids) const;

  // Developer aid: "null" for no list, "Empty" for an empty one, else each id followed by a blank.
  static std::string GetIDsListString(const std::vector<std::uint8_t>* p_ids);

  // Table checks for the content tools: every problem found (an entry without its object, an id or
  // an object used twice within one kind, a container id used twice across the three container lists).
  struct TableFault {
    std::string field;  // JSON pointer below the table ("m_networkCards/3")
    std::string text;
  };
  std::vector<TableFault> Faults() const;
  // The same as "<table id>: <field>: <text>" lines.
  std::vector<std::string> Validate() const;

 private:
  std::int32_t m_version = 0;
  std::vector<NetworkCard> m_networkCards;
  std::vector<NetworkProgres> m_networkProgress;
  std::vector<NetworkObelon> m_networkObelons;
  std::vector<NetworkCardsContainer> m_networkCardsContainers;
  std::vector<NetworkProgressContainer> m_networkProgressContainers;
  std::vector<NetworkObelonsContainer> m_networkObelonContainers;
};

}  // namespace Tarvo
