/*
 * Builds the byte-id table file from the assets now in the content while keeping earlier ids.
 * ReadTable loads the previous file, Assign merges it with the current asset ids, and WriteTable
 * or FormatTable produces the new file. The methods share no state; a Table value carries the
 * result from one to the next. Malformed entries cost only themselves and a warning, whereas a
 * file without exactly one table is an error.
 */
#include "game/record/TarvoIDsGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace Tarvo {

namespace {

using Json = nlohmann::ordered_json;

// Relies on the container kinds being the last ones in Kind; an element kind added after them
// would be drawn into the shared id space.
bool IsContainerKind(std::size_t p_kind) { return p_kind >= TarvoIDsGenerator::CardsContainers; }

}  // namespace

const char* TarvoIDsGenerator::FieldName(Kind p_kind) {
  switch (p_kind) {
    case Cards:
      return "m_networkCards";
    case Progress:
      return "m_networkProgress";
    case Obelons:
      return "m_networkObelons";
    case CardsContainers:
      return "m_networkCardsContainers";
    case ProgressContainers:
      return "m_networkProgressContainers";
    case ObelonsContainers:
      return "m_networkObelonContainers";
    case KindCount:
      break;
  }
  return "";
}

bool TarvoIDsGenerator::IsTableAsset(const Json& p_asset) {
  // The string test comes before get<std::string>(), which throws on a value of another type.
  const auto type = p_asset.is_object() ? p_asset.find("type") : p_asset.end();
  return p_asset.is_object() && type != p_asset.end() && type->is_string() && type->get<std::string>() == k_tableType;
}

// o_table is reset at once, so after a false result it holds defaults or a partial read and must
// not be used. A missing m_version leaves the version at 0, and a missing field leaves that kind
// without ids.
bool TarvoIDsGenerator::ReadTable(const Json& p_file, Table& o_table, std::vector<std::string>& o_warnings,
                                  std::string& o_error) {
  o_table = Table();
  const Json* asset = nullptr;
  if (p_file.is_object() && p_file.contains("assets") && p_file["assets"].is_array()) {
    for (const Json& candidate : p_file["assets"]) {
      if (IsTableAsset(candidate)) {
        if (asset != nullptr) {
          o_error = "the file holds more than one id table";
          return false;
        }
        asset = &candidate;
      }
    }
  }
  if (asset == nullptr) {
    o_error = fmt::format("no asset of type {} in the file", k_tableType);
    return false;
  }
  if (!asset->contains("id") || !(*asset)["id"].is_string()) {
    o_error = "the id table has no id";
    return false;
  }
  o_table.id = (*asset)["id"].get<std::string>();
  if (asset->contains("m_version")) {
    const Json& version = (*asset)["m_version"];
    if (!version.is_number_integer()) {
      o_error = "m_version is not an integer";
      return false;
    }
    o_table.version = version.get<std::int32_t>();
  }
  for (std::size_t kind = 0; kind < KindCount; ++kind) {
    const char* field = FieldName(static_cast<Kind>(kind));
    if (!asset->contains(field)) {
      continue;
    }
    const Json& entries = (*asset)[field];
    if (!entries.is_array()) {
      o_warnings.push_back(fmt::format("{} is not a list; its ids are given anew", field));
      continue;
    }
    std::set<std::uint8_t> used;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Json& entry = entries[i];
      const Json* id = entry.is_object() && entry.contains("m_netID") ? &entry["m_netID"] : nullptr;
      const Json* ref = entry.is_object() && entry.contains("m_object") ? &entry["m_object"] : nullptr;
      // Only whole numbers from 0 to 255 pass: -1 is not unsigned, 3.0 is a float and 256 is too
      // large. The checks run left to right, so id and ref are never followed while null.
      if (id == nullptr || !id->is_number_unsigned() || id->get<std::uint64_t>() > 255 || ref == nullptr ||
          !ref->is_object() || !ref->contains("$ref") || !(*ref)["$ref"].is_string()) {
        o_warnings.push_back(fmt::format("{}/{} is malformed and dropped", field, i));
        continue;
      }
      const auto netId = static_cast<std::uint8_t>(id->get<std::uint64_t>());
      const std::string object = (*ref)["$ref"].get<std::string>();
      // The first entry wins. If a and b both have id 3, a keeps it and b is dropped, then gets a
      // new id in Assign. The set covers one kind only; a clash between two container kinds is
      // settled in Assign.
      if (!used.insert(netId).second || !o_table.ids[kind].emplace(object, netId).second) {
        o_warnings.push_back(fmt::format("{}/{} repeats an id or an object and is dropped", field, i));
      }
    }
  }
  return true;
}

// Takes two passes so that all kept ids are reserved before any new one is given out. With a=0,
// b=1, c=2 at version 4 and the assets now a, c, d, the first pass keeps 0 and 2, the second gives
// d the freed 1, and the version becomes 5. o_table is cleared first, so it must not be the table
// p_previous points to, and after a false result it may be half filled.
bool TarvoIDsGenerator::Assign(const Table* p_previous,
                               const std::array<std::vector<std::string>, KindCount>& p_current,
                               const std::string& p_tableId, Table& o_table, std::string& o_error) {
  o_table = Table();
  o_table.id = p_previous != nullptr && !p_previous->id.empty() ? p_previous->id : p_tableId;
  // Container ids share one space: taken ids are tracked across the three container kinds.
  std::set<std::uint8_t> containerIds;
  std::array<std::set<std::uint8_t>, KindCount> taken;
  // First pass: every asset still present keeps its previous id (unless a container id clashes
  // with another container kind's, which the previous table should never hold).
  for (std::size_t kind = 0; kind < KindCount; ++kind) {
    std::vector<std::string> current = p_current[kind];
    // Sorting and removing repeats makes the result independent of the order in which the caller
    // found the assets, and a repeated asset counts once towards the limit.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    if (current.size() > 256) {
      o_error = fmt::format("{} assets for {}: byte ids allow at most 256", current.size(),
                            FieldName(static_cast<Kind>(kind)));
      return false;
    }
    if (p_previous == nullptr) {
      continue;
    }
    for (const std::string& asset : current) {
      const auto it = p_previous->ids[kind].find(asset);
      if (it == p_previous->ids[kind].end()) {
        continue;
      }
      std::set<std::uint8_t>& space = IsContainerKind(kind) ? containerIds : taken[kind];
      // When two container kinds claim the same id, the kind that comes first in Kind keeps it;
      // the other asset is left for the second pass.
      if (space.insert(it->second).second) {
        o_table.ids[kind].emplace(asset, it->second);
      }
    }
  }
  // Second pass: new assets, in asset-id order, take the lowest free id.
  for (std::size_t kind = 0; kind < KindCount; ++kind) {
    std::vector<std::string> current = p_current[kind];
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    std::set<std::uint8_t>& space = IsContainerKind(kind) ? containerIds : taken[kind];
    // An int, so that it can reach 256 and signal "none left" where a byte would wrap to 0. It
    // need not go back for a later asset, because this pass only adds ids to the space.
    int next = 0;
    for (const std::string& asset : current) {
      if (o_table.ids[kind].count(asset) != 0) {
        continue;
      }
      while (next < 256 && space.count(static_cast<std::uint8_t>(next)) != 0) {
        ++next;
      }
      // Only containers can get here: an element kind has its own 256 ids and at most 256 assets,
      // as checked in the first pass.
      if (next == 256) {
        o_error = "more than 256 containers in all: container ids are one byte across the three kinds";
        return false;
      }
      space.insert(static_cast<std::uint8_t>(next));
      o_table.ids[kind].emplace(asset, static_cast<std::uint8_t>(next));
    }
  }
  if (p_previous == nullptr) {
    o_table.version = 1;
  } else {
    // Whole maps are compared, so an unchanged content keeps its version and records made with it
    // stay readable.
    o_table.version = o_table.ids == p_previous->ids ? p_previous->version : p_previous->version + 1;
  }
  return true;
}

Json TarvoIDsGenerator::WriteTable(const Table& p_table) {
  Json asset = Json::object();
  asset["id"] = p_table.id;
  asset["type"] = k_tableType;
  asset["m_version"] = p_table.version;
  for (std::size_t kind = 0; kind < KindCount; ++kind) {
    std::vector<std::pair<std::uint8_t, std::string>> entries;
    for (const auto& [object, id] : p_table.ids[kind]) {
      entries.emplace_back(id, object);
    }
    // The map is ordered by asset id; pairs with the byte id first sort by that id instead.
    std::sort(entries.begin(), entries.end());
    Json list = Json::array();
    for (const auto& [id, object] : entries) {
      list.push_back(Json{{"m_netID", id}, {"m_object", Json{{"$ref", object}}}});
    }
    asset[FieldName(static_cast<Kind>(kind))] = std::move(list);
  }
  Json file = Json::object();
  file["assets"] = Json::array({asset});
  return file;
}

// Lays out the text by hand because dump() gives either a single line or an indented line for each
// nested member. Here an entry stays on one line, as in {"m_netID":3,"m_object":{"$ref":"a"}}, so
// a changed id shows as one changed line. The fields come in the order WriteTable added them,
// since ordered_json keeps insertion order.
std::string TarvoIDsGenerator::FormatTable(const Table& p_table) {
  const Json file = WriteTable(p_table);
  const Json& asset = file["assets"][0];
  std::string text = "{\n  \"assets\": [\n    {\n";
  bool first = true;
  for (auto it = asset.begin(); it != asset.end(); ++it) {
    text += first ? "" : ",\n";
    first = false;
    text += "      " + Json(it.key()).dump() + ": ";
    if (!it.value().is_array()) {
      text += it.value().dump();
      continue;
    }
    if (it.value().empty()) {
      text += "[]";
      continue;
    }
    text += "[\n";
    for (std::size_t i = 0; i < it.value().size(); ++i) {
      // The last entry gets no comma, which JSON would not accept.
      text += "        " + it.value()[i].dump() + (i + 1 < it.value().size() ? ",\n" : "\n");
    }
    text += "      ]";
  }
  text += "\n    }\n  ]\n}\n";
  return text;
}

}  // namespace Tarvo
