/*
 * Translates between match objects and the one-byte ids that stand for them, and checks the table
 * behind the translation. The lookups are thin wrappers around a few templates that scan one entry
 * list, so cards, progress tokens, monuments and the three container kinds follow the same rules.
 * Reading a container takes two steps: its entry is found by id, then its content is turned into
 * ids through the matching element list. Faults walks the same lists for missing objects and
 * clashes, and Validate turns its result into text. Lookups do not run these checks, so a table
 * with clashes still answers.
 */
#include "game/record/TarvoNetworkIDsManager.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>

namespace Tarvo {

namespace {

// Label for fault messages: the id, or the name when the id is empty. Null gives "none", so
// callers need not test the pointer first.
std::string AssetName(const Zelmor::Engine::DataAsset* p_asset) {
  if (p_asset == nullptr) {
    return "none";
  }
  return p_asset->Id().empty() ? p_asset->Name() : p_asset->Id();
}

using Fault = TarvoNetworkIDsManager::TableFault;

// Compares each entry with the first one that used its id or its object, so three entries with id
// 7 give two faults, both naming the first entry. Faults are appended to what o_errors already
// holds.
template <class Entry>
void ValidateKind(const std::vector<Entry>& p_entries, const char* p_kind, const char* p_field,
                  std::vector<Fault>& o_errors) {
  // Both maps store list indexes, so a clash can look the earlier entry up again for its message.
  // emplace leaves an existing key alone, which keeps the index of the first use.
  std::map<std::uint8_t, std::size_t> firstById;
  std::map<const void*, std::size_t> firstByObject;
  for (std::size_t i = 0; i < p_entries.size(); ++i) {
    const Entry& entry = p_entries[i];
    // Such an entry is reported once and its id is not remembered: if entry 0 has id 5 and no
    // object, entry 1 with id 5 raises no duplicate fault.
    if (entry.Object() == nullptr) {
      o_errors.push_back({fmt::format("{}/{}", p_field, i),
                          fmt::format("{} entry {} (id {}) links no object", p_kind, i, entry.NetID())});
      continue;
    }
    const auto [idIt, newId] = firstById.emplace(entry.NetID(), i);
    if (!newId) {
      o_errors.push_back({fmt::format("{}/{}", p_field, i),
                          fmt::format("{} id {} is given to \"{}\" and to \"{}\"", p_kind, entry.NetID(),
                                      AssetName(p_entries[idIt->second].Object()), AssetName(entry.Object()))});
    }
    // Runs even after an id clash, so an entry that repeats both the id and the object of an
    // earlier one yields two faults at the same index.
    const auto [objectIt, newObject] = firstByObject.emplace(entry.Object(), i);
    if (!newObject) {
      o_errors.push_back({fmt::format("{}/{}", p_field, i),
                          fmt::format("{} \"{}\" is listed twice, with ids {} and {}", p_kind,
                                      AssetName(entry.Object()), p_entries[objectIt->second].NetID(), entry.NetID())});
    }
  }
}

// First holder of a container id across the three lists. The kind number only tells the lists
// apart; the name is kept as text because the holder's list is not at hand when another kind
// clashes with it.
struct ContainerOwner {
  int kind;
  std::string name;
};

// Ids shared between two container kinds (duplicates within one kind are ValidateKind's).
template <class Entry>
void CollectContainerIds(const std::vector<Entry>& p_entries, int p_kind, const char* p_field,
                         std::map<std::uint8_t, ContainerOwner>& io_owners, std::vector<Fault>& o_errors) {
  for (std::size_t i = 0; i < p_entries.size(); ++i) {
    const Entry& entry = p_entries[i];
    if (entry.Object() == nullptr) {
      continue;
    }
    // io_owners carries over between calls. With card container 4 recorded, a progress container
    // with id 4 is not inserted, differs in kind and is reported; a second card container with id
    // 4 has the same kind and is passed over.
    const auto [it, added] = io_owners.emplace(entry.NetID(), ContainerOwner{p_kind, AssetName(entry.Object())});
    if (!added && it->second.kind != p_kind) {
      o_errors.push_back(
          {fmt::format("{}/{}", p_field, i), fmt::format("container id {} is given to \"{}\" and to \"{}\"",
                                                         entry.NetID(), it->second.name, AssetName(entry.Object()))});
    }
  }
}

// A null p_object matches nothing, not even an entry whose own object is null. The output is
// overwritten with 0 on a miss, so a caller cannot keep a default in it.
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

// Null means either that no entry has the id or that the first entry with it links no object; a
// later entry with the same id is not tried. The decltype evaluates nothing, so an empty list is
// fine.
template <class Entry>
auto FindObject(const std::vector<Entry>& p_entries, std::uint8_t p_netID) -> decltype(p_entries.front().Object()) {
  for (const Entry& entry : p_entries) {
    if (entry.NetID() == p_netID) {
      return entry.Object();
    }
  }
  return nullptr;
}

// Keeps order and repeats but drops objects without an id, so positions may not line up with the
// input: with A as 3 and C as 9 in the table, {A, B, C} becomes {3, 9}.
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

// Ids that resolve to null are skipped, so the result holds no null pointers but can be shorter
// than p_ids.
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

// The overload chosen by the pointer type fixes the list to search, whereas GetContainerData
// starts from a bare id and has to try all three.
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

std::vector<ProgressElement*> TarvoNetworkIDsManager::GetProgressFromIDs(const std::vector<std::uint8_t>& p_ids) const {
  return FromIds(m_networkProgress, p_ids);
}

bool TarvoNetworkIDsManager::GetContainerData(std::uint8_t p_idContainer, std::vector<std::uint8_t>& o_data) const {
  o_data.clear();
  for (const NetworkCardsContainer& entry : m_networkCardsContainers) {
    if (entry.NetID() == p_idContainer) {
      // A matching entry without a container still ends the search: the result is true with o_data
      // empty, just as for an empty container. False is left for an id that none of the three
      // lists holds.
      if (entry.Cards() != nullptr) {
        o_data = GetCardsIDs(entry.Cards()->Objects());
      }
      return true;
    }
  }
  for (const NetworkProgressContainer& entry : m_networkProgressContainers) {
    if (entry.NetID() == p_idContainer) {
      if (entry.Progress() != nullptr) {
        o_data = GetProgressIDs(entry.Progress()->Objects());
      }
      return true;
    }
  }
  for (const NetworkObelonsContainer& entry : m_networkObelonContainers) {
    if (entry.NetID() == p_idContainer) {
      if (entry.Obelons() != nullptr) {
        o_data = GetObelonIDs(entry.Obelons()->Objects());
      }
      return true;
    }
  }
  return false;
}

std::vector<TarvoNetworkIDsManager::TableFault> TarvoNetworkIDsManager::Faults() const {
  std::vector<TableFault> faults;
  // The third argument starts the fault's field path, so it has to stay equal to the name that
  // Describe registers for the same list.
  ValidateKind(m_networkCards, "card", "m_networkCards", faults);
  ValidateKind(m_networkProgress, "progress token", "m_networkProgress", faults);
  ValidateKind(m_networkObelons, "monument", "m_networkObelons", faults);
  ValidateKind(m_networkCardsContainers, "card container", "m_networkCardsContainers", faults);
  ValidateKind(m_networkProgressContainers, "progress container", "m_networkProgressContainers", faults);
  ValidateKind(m_networkObelonContainers, "monument container", "m_networkObelonContainers", faults);
  // A container id shared across kinds would resolve to the first kind searched.
  std::map<std::uint8_t, ContainerOwner> owners;
  // Same order as the search in GetContainerData, so a clash is reported at the kind searched
  // later: id 4 in both the card and the monument list gives a fault under
  // m_networkObelonContainers.
  CollectContainerIds(m_networkCardsContainers, 0, "m_networkCardsContainers", owners, faults);
  CollectContainerIds(m_networkProgressContainers, 1, "m_networkProgressContainers", owners, faults);
  CollectContainerIds(m_networkObelonContainers, 2, "m_networkObelonContainers", owners, faults);
  return faults;
}

std::vector<std::string> TarvoNetworkIDsManager::Validate() const {
  std::vector<std::string> errors;
  const std::string table = AssetName(this);
  for (const TableFault& fault : Faults()) {
    errors.push_back(fmt::format("{}: {}: {}", table, fault.field, fault.text));
  }
  return errors;
}

void TarvoNetworkIDsManager::Describe(Zelmor::Engine::FieldList<TarvoNetworkIDsManager>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_version", &TarvoNetworkIDsManager::m_version);
  p_fields.Field("m_networkCards", &TarvoNetworkIDsManager::m_networkCards);
  p_fields.Field("m_networkProgress", &TarvoNetworkIDsManager::m_networkProgress);
  p_fields.Field("m_networkObelons", &TarvoNetworkIDsManager::m_networkObelons);
  p_fields.Field("m_networkCardsContainers", &TarvoNetworkIDsManager::m_networkCardsContainers);
  p_fields.Field("m_networkProgressContainers", &TarvoNetworkIDsManager::m_networkProgressContainers);
  p_fields.Field("m_networkObelonContainers", &TarvoNetworkIDsManager::m_networkObelonContainers);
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
    // to_string takes the byte as a number, so id 65 reads "65"; appending the byte itself would
    // add the character 'A'.
    text += std::to_string(id);
    text += ' ';
  }
  return text;
}

}  // namespace Tarvo
