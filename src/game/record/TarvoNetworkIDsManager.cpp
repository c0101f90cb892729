#include "game/record/TarvoNetworkIDsManager.h"

#include <set>
#include <string>

namespace Tarvo {

namespace {

template <class Entry, class T>
bool FindId(const std::vector<Entry>& p_entries, const T* p_object, std::uint8_t& o_netID) {
  for (const Entry& entry : p_entries) {
    if (p_object != nullptr && entry.Object() == p_object) {
      o_netID = entry.NetID();
      return true;
    }
  }
  o_netID = 0;
  return false;
}

template <class Entry>
auto FindObject(const std::vector<Entry>& p_entries, std::uint8_t p_netID) -> decltype(p_entries.front().Object()) {
  for (const Entry& entry : p_entries) {
    if (entry.NetID() == p_netID) {
      return entry.Object();
    }
  }
  return nullptr;
}

template <class Entry, class T>
std::vector<std::uint8_t> ToIds(const std::vector<Entry>& p_entries, const std::vector<T*>& p_objects) {
  std::vector<std::uint8_t> ids;
  ids.reserve(p_objects.size());
  for (const T* object : p_objects) {
    std::uint8_t id = 0;
    if (FindId(p_entries, object, id)) {
      ids.push_back(id);
    }
  }
  return ids;
}

template <class Entry>
auto FromIds(const std::vector<Entry>& p_entries, const std::vector<std::uint8_t>& p_ids)
    -> std::vector<decltype(p_entries.front().Object())> {
  std::vector<decltype(p_entries.front().Object())> objects;
  objects.reserve(p_ids.size());
  for (std::uint8_t id : p_ids) {
    if (auto* object = FindObject(p_entries, id)) {
      objects.push_back(object);
    }
  }
  return objects;
}

}  // namespace

bool TarvoNetworkIDsManager::GetCardID(const CardElement* p_card, std::uint8_t& o_netID) const {
  return FindId(m_networkCards, p_card, o_netID);
}

bool TarvoNetworkIDsManager::GetProgressID(const ProgressElement* p_progress, std::uint8_t& o_netID) const {
  return FindId(m_networkProgress, p_progress, o_netID);
}

bool TarvoNetworkIDsManager::GetObelonID(const ObelonElement* p_obelon, std::uint8_t& o_netID) const {
  return FindId(m_networkObelons, p_obelon, o_netID);
}

CardElement* TarvoNetworkIDsManager::GetCard(std::uint8_t p_netID) const { return FindObject(m_networkCards, p_netID); }

ProgressElement* TarvoNetworkIDsManager::GetProgress(std::uint8_t p_netID) const {
  return FindObject(m_networkProgress, p_netID);
}

ObelonElement* TarvoNetworkIDsManager::GetObelon(std::uint8_t p_netID) const {
  return FindObject(m_networkObelons, p_netID);
}

bool TarvoNetworkIDsManager::GetContainerID(const CardsContainer* p_container, std::uint8_t& o_netID) const {
  return FindId(m_networkCardsContainers, p_container, o_netID);
}

bool TarvoNetworkIDsManager::GetContainerID(const ProgressContainer* p_container, std::uint8_t& o_netID) const {
  return FindId(m_networkProgressContainers, p_container, o_netID);
}

bool TarvoNetworkIDsManager::GetContainerID(const ObelonsContainer* p_container, std::uint8_t& o_netID) const {
  return FindId(m_networkObelonContainers, p_container, o_netID);
}

std::vector<std::uint8_t> TarvoNetworkIDsManager::GetCardsIDs(const std::vector<CardElement*>& p_cards) const {
  return ToIds(m_networkCards, p_cards);
}

std::vector<std::uint8_t> TarvoNetworkIDsManager::GetObelonIDs(const std::vector<ObelonElement*>& p_obelons) const {
  return ToIds(m_networkObelons, p_obelons);
}

std::vector<std::uint8_t> TarvoNetworkIDsManager::GetProgressIDs(
    const std::vector<ProgressElement*>& p_progress) const {
  return ToIds(m_networkProgress, p_progress);
}

std::vector<CardElement*> TarvoNetworkIDsManager::GetCardsFromIDs(const std::vector<std::uint8_t>& p_ids) const {
  return FromIds(m_networkCards, p_ids);
}

std::vector<ObelonElement*> TarvoNetworkIDsManager::GetObelonsFromIDs(const std::vector<std::uint8_t>& p_ids) const {
  return FromIds(m_networkObelons, p_ids);
}

std::vector<ProgressElement*> TarvoNetworkIDsManager::GetProgressFromIDs(
    const std::vector<std::uint8_t>& p_ids) const {
  return FromIds(m_networkProgress, p_ids);
}

std::string TarvoNetworkIDsManager::GetIDsListString(const std::vector<std::uint8_t>* p_ids) {
  if (p_ids == nullptr) {
    return "null";
  }
  if (p_ids->empty()) {
    return "Empty";
  }
  std::string text;
  for (std::uint8_t id : *p_ids) {
    text += std::to_string(id);
    text += ' ';
  }
  return text;
}

}  // namespace Tarvo
