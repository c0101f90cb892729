#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarvo {

// Derives the byte-id table from the content, keeping ids stable across runs: an element or a
// container keeps the id it had in the previous table, a new one takes the lowest id free in its
// kind, and the version goes up by one whenever any id changes, appears or disappears.
// Container ids are kept unique across the three container kinds, so an id names one container.
class TarvoIDsGenerator {
 public:
  static constexpr const char* k_tag = "TarvoIDsGenerator";
  static constexpr const char* k_tableType = "Tarvo.TarvoNetworkIDsManager";

  enum Kind : std::size_t {
    Cards = 0,
    Progress = 1,
    Obelons = 2,
    CardsContainers = 3,
    ProgressContainers = 4,
    ObelonsContainers = 5,
    KindCount = 6,
  };
  // Table field of each kind, in the table's field order.
  static const char* FieldName(Kind p_kind);

  struct Table {
    std::string id;  // asset id of the table
    std::int32_t version = 0;
    std::array<std::map<std::string, std::uint8_t>, KindCount> ids;  // asset id -> byte id, per kind
  };

  // Reads a table file written by WriteTable (or by hand). Entries whose reference or id is
  // malformed are reported in o_warnings and dropped, so they get a fresh id.
  // An asset object of the table's type (a file's "type" may be anything: a number is no table).
  static bool IsTableAsset(const nlohmann::ordered_json& p_asset);
  static bool ReadTable(const nlohmann::ordered_json& p_file, Table& o_table, std::vector<std::string>& o_warnings,
                        std::string& o_error);

  // The new table for the assets found now (asset ids per kind). False when a kind holds more
  // than 256 assets, or the containers together more than 256.
  static bool Assign(const Table* p_previous, const std::array<std::vector<std::string>, KindCount>& p_current,
                     const std::string& p_tableId, Table& o_table, std::string& o_error);

  // The content file of the table, entries in id order.
  static nlohmann::ordered_json WriteTable(const Table& p_table);
  // The same as text, one entry per line, as the tool writes it.
  static std::string FormatTable(const Table& p_table);
};

}  // namespace Tarvo
