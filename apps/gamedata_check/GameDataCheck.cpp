/*
 * Loads a content folder into one asset database, runs a list of rules over it and turns the
 * outcome into printed text and an exit code. The constructor registers the asset types and then
 * the rules, so both are in place before Run loads anything. Run hands the same Context to each
 * rule in turn; rules only append findings to it and never stop one another. Warnings are printed
 * but leave the exit code at 0, while a single error makes it 1.
 */
#include "GameDataCheck.h"

#include "ContentRules.h"
#include "LayoutTrackRules.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/CommonTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/ModelTypes.h"
#include "game/model/ObelonElement.h"
#include "game/model/PowerTypes.h"
#include "game/record/RecordChecks.h"
#include "game/record/RecordTypes.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/FieldList.h"
#include "ui/events/UIEventsTypes.h"
#include "match/ai/BrainIA.h"

namespace Tarvo {

namespace {

// Asset id -> file (relative to the folder), read straight from the files for the messages of the rules.
std::map<std::string, std::string> AssetFiles(const std::filesystem::path& p_folder) {
  // Independent of the database load and tolerant of bad input: a file that cannot be used is
  // skipped, and its assets then have no entry in the map.
  std::map<std::string, std::string> files;
  std::error_code error;
  // The error_code overloads keep the walk from throwing. A failure to open the folder or to
  // advance ends the loop, and the files gathered so far are still returned.
  for (auto it = std::filesystem::recursive_directory_iterator(p_folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Kept apart from the walk's own error, so that one entry whose status cannot be read is
    // skipped instead of ending the whole loop.
    std::error_code entryError;
    if (it->path().extension() != ".json" || !it->is_regular_file(entryError)) {
      continue;
    }
    std::ifstream in(it->path());
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("assets") || !document["assets"].is_array()) {
      continue;
    }
    // The generic form uses forward slashes on every platform, so messages look the same
    // everywhere.
    const std::string relative = std::filesystem::relative(it->path(), p_folder).generic_string();
    for (const auto& asset : document["assets"]) {
      if (asset.is_object() && asset.contains("id") && asset["id"].is_string()) {
        // emplace keeps the first file seen for an id; a later duplicate does not replace it.
        files.emplace(asset["id"].get<std::string>(), relative);
      }
    }
  }
  return files;
}

// The model's own content rules.
void CheckCards(GameDataCheck::Context& p_context) {
  const auto managers = p_context.Database().All<ElementManager>();
  for (const CardElement* card : p_context.Database().All<CardElement>()) {
    if (card->m_age < 1 || card->m_age > 3) {
      p_context.Error(*card, "m_age", "a card belongs to age 1, 2 or 3, found " + std::to_string(card->m_age));
    }
    if (card->m_color == nullptr) {
      p_context.Error(*card, "m_color", "a card needs its colour");
    }
    for (const ElementManager* manager : managers) {
      // Colours are compared by address. Without the null test, a card with no colour would also
      // match a registry whose m_resourceCard is null and get a second, misleading finding.
      if (card->m_color != nullptr && card->m_color == manager->m_resourceCard) {
        p_context.Error(*card, "m_color", "the resource-card pseudo colour is never the colour of a card");
      }
    }
    if (card->m_goldCost < 0) {
      p_context.Error(*card, "m_goldCost", "a gold cost is never negative");
    }
    // The index becomes part of the field path: an empty third entry is reported at
    // m_ressourcesCost/2.
    for (std::size_t i = 0; i < card->m_ressourcesCost.size(); ++i) {
      if (card->m_ressourcesCost[i] == nullptr) {
        p_context.Error(*card, "m_ressourcesCost/" + std::to_string(i), "an empty resource entry");
      }
    }
  }
}

void CheckMonuments(GameDataCheck::Context& p_context) {
  for (const ObelonElement* monument : p_context.Database().All<ObelonElement>()) {
    if (monument->m_obelonCardContainerSO == nullptr) {
      p_context.Error(*monument, "m_obelonCardContainerSO",
                      "a monument without its tucked-card container can never be built");
    }
    if (monument->m_goldCost < 0) {
      p_context.Error(*monument, "m_goldCost", "a gold cost is never negative");
    }
  }
}

void CheckRegistries(GameDataCheck::Context& p_context) {
  const auto managers = p_context.Database().All<ElementManager>();
  if (managers.size() > 1) {
    // Reported once, on the second registry, however many there are. The loop below still checks
    // every one of them.
    p_context.Warning(*managers[1], "", "more than one element registry");
  }
  for (const ElementManager* manager : managers) {
    // Only null matters here, so the pointers are held as const void* and one table can pair each
    // with the field name to report.
    const std::pair<const char*, const void*> required[] = {
        {"m_coin", manager->m_coin},
        {"m_shield", manager->m_shield},
        {"m_victoryPoints", manager->m_victoryPoints},
        {"m_primaryResource", manager->m_primaryResource},
        {"m_manufacturedResource", manager->m_manufacturedResource},
        {"m_redCard", manager->m_redCard},
        {"m_yellowCard", manager->m_yellowCard},
        {"m_blueCard", manager->m_blueCard},
        {"m_greenCard", manager->m_greenCard},
        {"m_greyCard", manager->m_greyCard},
        {"m_brownCard", manager->m_brownCard},
        {"m_purpleCard", manager->m_purpleCard},
    };
    for (const auto& [field, value] : required) {
      if (value == nullptr) {
        p_context.Error(*manager, field, "the registry needs this kind");
      }
    }
  }
}

// The byte-id tables: unique ids per kind, unique container ids, every element numbered.
void CheckNetworkIds(GameDataCheck::Context& p_context) {
  // The checking itself is done by CheckIdTables; each of its findings becomes an error on the
  // table it points to.
  for (const IdTableFinding& finding : CheckIdTables(p_context.Database())) {
    p_context.Error(*finding.table, finding.field, finding.text);
  }
}

}  // namespace

// An empty field, as in the warning about several registries, leaves a bare "/" before the colon.
std::string ToString(const GameDataCheck::Finding& p_finding) {
  return p_finding.file + ": object \"" + p_finding.assetId + "\" at /" + p_finding.field + ": " + p_finding.text;
}

GameDataCheck::Finding GameDataCheck::Context::Make(const Zelmor::Engine::DataAsset& p_asset, std::string p_field,
                                                    std::string p_text) const {
  // An id with no known file still gives a usable finding, with "?" in place of the path.
  auto it = m_files.find(p_asset.Id());
  return Finding{it != m_files.end() ? it->second : std::string("?"), p_asset.Id(), std::move(p_field),
                 std::move(p_text)};
}

void GameDataCheck::Context::Error(const Zelmor::Engine::DataAsset& p_asset, std::string p_field, std::string p_text) {
  m_errors.push_back(Make(p_asset, std::move(p_field), std::move(p_text)));
}

void GameDataCheck::Context::Warning(const Zelmor::Engine::DataAsset& p_asset, std::string p_field,
                                     std::string p_text) {
  m_warnings.push_back(Make(p_asset, std::move(p_field), std::move(p_text)));
}

GameDataCheck::GameDataCheck() {
  Zelmor::RegisterCommonTypes();
  RegisterGameModelTypes();
  RegisterPowerAndPlayerTypes();
  RegisterGameFlowTypes();
  RegisterUIEventsTypes();
  RegisterRecordTypes();
  // The brain presets of the content.
  RegisterScoringBrainTypes();
  // Rules run in the order added here, which is also the order of their findings within the
  // warnings and within the errors.
  AddRule(CheckCards);
  AddRule(CheckMonuments);
  AddRule(CheckRegistries);
  AddLayoutAndTrackRules(*this);
  AddRule(CheckNetworkIds);
  AddContentRules(*this);
}

int GameDataCheck::Run(const std::filesystem::path& p_folder, std::ostream& p_out, std::ostream& p_err) {
  // The error_code overload returns false for a missing or unreadable path instead of throwing, so
  // both end in the message below.
  std::error_code folderError;
  if (!std::filesystem::is_directory(p_folder, folderError)) {
    p_err << "gamedata_check: no content folder at " << p_folder.string() << "\n";
    return 1;
  }
  Zelmor::Engine::AssetDatabase database;
  const auto result = database.LoadAssetFolder(p_folder);
  for (const std::string& warning : result.warnings) {
    p_err << "warning: " << warning << "\n";
  }
  // Rules run only over a load that succeeded. The loader's warnings have been printed by now in
  // either case.
  if (!result.ok) {
    for (const std::string& error : result.errors) {
      p_err << "error: " << error << "\n";
    }
    p_err << "gamedata_check: " << p_folder.string() << " refused (" << result.errors.size() << " errors)\n";
    return 1;
  }

  // Context keeps a reference to the database, so the database must outlive it. Being local, it
  // also starts each Run with no findings.
  Context context(database, AssetFiles(p_folder));
  for (const Rule& rule : m_rules) {
    rule(context);
  }
  for (const Finding& warning : context.Warnings()) {
    p_err << "warning: " << ToString(warning) << "\n";
  }
  for (const Finding& error : context.Errors()) {
    p_err << "error: " << ToString(error) << "\n";
  }

  std::map<std::string, int> counts;
  // Asking for the base type visits the assets of every kind. The map sorts the kinds by name, so
  // the listing keeps a stable order.
  for (const Zelmor::Engine::DataAsset* asset : database.All<Zelmor::Engine::DataAsset>()) {
    ++counts[Zelmor::Engine::TypeRegistry::NameOf(*asset)];
  }
  p_out << "content " << p_folder.string() << "\n";
  for (const auto& [type, count] : counts) {
    p_out << "  " << type << " " << count << "\n";
  }
  p_out << "  total " << database.Count() << "\n";

  // Tested last, so the counts are printed even for content that is refused.
  if (!context.Errors().empty()) {
    p_err << "gamedata_check: " << p_folder.string() << " refused (" << context.Errors().size() << " errors)\n";
    return 1;
  }
  return 0;
}

}  // namespace Tarvo
