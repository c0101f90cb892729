// ids_gen: derives the byte-id table of the content (cards, progress tokens, monuments and their
// containers) and writes it as a content file, keeping the ids of a previous table stable and
// bumping its version on any change.
//
//   ids_gen <content-folder> [--table <file>] [--check]
//
// The table file defaults to <content-folder>/ids.json; it is loaded without its entries, so that
// a table naming removed elements does not stop the run. --check writes nothing and exits 1
// when the table is not up to date. Exit codes: 0 done, 1 failure or out of date, 2 bad usage.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/CommonTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ModelTypes.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/PowerTypes.h"
#include "game/record/RecordTypes.h"
#include "game/record/TarvoIDsGenerator.h"
#include "io/Tools.h"
#include "platform/engine/AssetDatabase.h"
#include "ui/events/UIEventsTypes.h"
#include "match/ai/BrainIA.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::TarvoIDsGenerator;
using Json = nlohmann::ordered_json;

constexpr const char* k_defaultTableId = "record/NetworkIDs";

int Usage(const std::string& p_message) {
  std::cerr << "ids_gen: " << p_message << "\nusage: ids_gen <content-folder> [--table <file>] [--check]\n";
  return 2;
}

template <class T>
std::vector<std::string> IdsOf(const Zelmor::Engine::AssetDatabase& p_database) {
  std::vector<std::string> ids;
  for (const T* asset : p_database.All<T>()) {
    if (!asset->Id().empty()) {
      ids.push_back(asset->Id());
    }
  }
  return ids;
}

bool ReadText(const fs::path& p_path, std::string& o_text) {
  std::ifstream in(p_path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  o_text = text.str();
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content;
  fs::path tablePath;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--table") {
      if (i + 1 >= argc) {
        return Usage("--table needs a file");
      }
      tablePath = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (content.empty()) {
      content = arg;
    } else {
      return Usage("more than one content folder");
    }
  }
  if (content.empty()) {
    return Usage("no content folder");
  }
  std::error_code error;
  if (!fs::is_directory(content, error)) {
    std::cerr << "ids_gen: " << content.string() << " is not a folder\n";
    return 1;
  }
  if (tablePath.empty()) {
    tablePath = content / "ids.json";
  }

  Zelmor::RegisterCommonTypes();
  Tarvo::RegisterGameModelTypes();
  Tarvo::RegisterPowerAndPlayerTypes();
  Tarvo::RegisterRecordTypes();
  // The brain presets of the content.
  Tarvo::RegisterScoringBrainTypes();
  // Every content type, so that a whole content folder loads.
  Tarvo::RegisterGameFlowTypes();
  Tarvo::RegisterUIEventsTypes();

  std::vector<fs::path> files;
  const fs::path tableCanonical = fs::weakly_canonical(tablePath, error);
  for (const fs::path& file : Zelmor::Engine::AssetDatabase::AssetFiles(content)) {
    if (fs::weakly_canonical(file, error) != tableCanonical) {
      files.push_back(file);
    }
  }

  std::string previousText;
  TarvoIDsGenerator::Table previous;
  const bool hasPrevious = fs::exists(tablePath, error);
  if (hasPrevious) {
    std::string message;
    std::vector<std::string> warnings;
    const Json file = Json::parse(ReadText(tablePath, previousText) ? previousText : std::string(), nullptr, false);
    if (file.is_discarded() || !TarvoIDsGenerator::ReadTable(file, previous, warnings, message)) {
      // A table that cannot be read is not replaced: its version would be lost.
      std::cerr << "ids_gen: " << tablePath.string() << " is not a readable id table"
                << (message.empty() ? std::string() : ": " + message) << "\n";
      return 1;
    }
    for (const std::string& warning : warnings) {
      std::cerr << "ids_gen: warning: " << tablePath.string() << ": " << warning << "\n";
    }
  }

  // The table itself is loaded with its entries left out: other assets may refer to it, and its
  // entries may name elements that no longer exist.
  Json stripped =
      Json{{"assets", Json::array({Json{{"id", k_defaultTableId}, {"type", TarvoIDsGenerator::k_tableType}}})}};
  if (hasPrevious) {
    stripped = Json::parse(previousText);
    for (Json& asset : stripped["assets"]) {
      if (TarvoIDsGenerator::IsTableAsset(asset)) {
        Json bare = Json::object();
        bare["id"] = asset["id"];
        bare["type"] = asset["type"];
        asset = std::move(bare);
      }
    }
  }
  const fs::path strippedTable =
      fs::temp_directory_path() / fmt::format("ids_gen_{}_table.json", static_cast<long>(getpid()));
  std::ofstream(strippedTable, std::ios::trunc) << stripped.dump();
  files.push_back(strippedTable);
  Zelmor::Engine::AssetDatabase database;
  const auto loaded = database.LoadFiles(files);
  fs::remove(strippedTable, error);
  if (!loaded.ok) {
    std::cerr << "ids_gen: the content does not load:\n" << loaded.ErrorText() << "\n";
    return 1;
  }

  std::array<std::vector<std::string>, TarvoIDsGenerator::KindCount> current;
  current[TarvoIDsGenerator::Cards] = IdsOf<Tarvo::CardElement>(database);
  current[TarvoIDsGenerator::Progress] = IdsOf<Tarvo::ProgressElement>(database);
  current[TarvoIDsGenerator::Obelons] = IdsOf<Tarvo::ObelonElement>(database);
  current[TarvoIDsGenerator::CardsContainers] = IdsOf<Tarvo::CardsContainer>(database);
  current[TarvoIDsGenerator::ProgressContainers] = IdsOf<Tarvo::ProgressContainer>(database);
  current[TarvoIDsGenerator::ObelonsContainers] = IdsOf<Tarvo::ObelonsContainer>(database);

  TarvoIDsGenerator::Table table;
  std::string message;
  if (!TarvoIDsGenerator::Assign(hasPrevious ? &previous : nullptr, current, k_defaultTableId, table, message)) {
    std::cerr << "ids_gen: " << message << "\n";
    return 1;
  }
  const std::string text = TarvoIDsGenerator::FormatTable(table);
  const bool upToDate = hasPrevious && text == previousText;
  const std::string summary = fmt::format(
      "{} cards, {} progress tokens, {} monuments, {} containers; version {}",
      table.ids[TarvoIDsGenerator::Cards].size(), table.ids[TarvoIDsGenerator::Progress].size(),
      table.ids[TarvoIDsGenerator::Obelons].size(),
      table.ids[TarvoIDsGenerator::CardsContainers].size() + table.ids[TarvoIDsGenerator::ProgressContainers].size() +
          table.ids[TarvoIDsGenerator::ObelonsContainers].size(),
      table.version);
  if (check) {
    if (!upToDate) {
      std::cerr << "ids_gen: " << tablePath.string() << " is out of date (" << summary << "); run ids_gen "
                << content.string() << "\n";
      return 1;
    }
    std::cout << "ids_gen: " << tablePath.string() << " is up to date: " << summary << "\n";
    return 0;
  }
  if (upToDate) {
    std::cout << "ids_gen: " << tablePath.string() << " unchanged: " << summary << "\n";
    return 0;
  }
  try {
    Zelmor::IO::Tools::WriteFile(tablePath.string(), text);
  } catch (const std::exception& p_error) {
    std::cerr << "ids_gen: cannot write " << tablePath.string() << ": " << p_error.what() << "\n";
    return 1;
  }
  std::cout << "ids_gen: wrote " << tablePath.string() << ": " << summary
            << (hasPrevious && table.version != previous.version ? fmt::format(" (was {})", previous.version) : "")
            << "\n";
  return 0;
}
