#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/AssetDatabase.h"

namespace Tarvo {

// Loads a content folder as one load and checks it: the loader refuses dangling and mistyped references;
// the content rules below refuse what the loader cannot see. Each finding names the file, the asset and the
// field.
class GameDataCheck {
 public:
  static constexpr const char* k_tag = "GameDataCheck";

  struct Finding {
    std::string file;
    std::string assetId;
    std::string field;
    std::string text;
  };

  // What a content rule sees: the loaded assets and where each came from.
  class Context {
   public:
    Context(const Zelmor::Engine::AssetDatabase& p_database, std::map<std::string, std::string> p_files)
        : m_database(p_database), m_files(std::move(p_files)) {}
    const Zelmor::Engine::AssetDatabase& Database() const { return m_database; }
    void Error(const Zelmor::Engine::DataAsset& p_asset, std::string p_field, std::string p_text);
    void Warning(const Zelmor::Engine::DataAsset& p_asset, std::string p_field, std::string p_text);
    const std::vector<Finding>& Errors() const { return m_errors; }
    const std::vector<Finding>& Warnings() const { return m_warnings; }

   private:
    Finding Make(const Zelmor::Engine::DataAsset& p_asset, std::string p_field, std::string p_text) const;
    const Zelmor::Engine::AssetDatabase& m_database;
    std::map<std::string, std::string> m_files;  // asset id -> file
    std::vector<Finding> m_errors;
    std::vector<Finding> m_warnings;
  };

  using Rule = std::function<void(Context&)>;

  GameDataCheck();

  // Later areas add their content rules here.
  void AddRule(Rule p_rule) { m_rules.push_back(std::move(p_rule)); }

  // Loads and checks the folder, printing the counts per kind to p_out and the findings to p_err.
  // Returns the process exit code: 0 when the content is sound, 1 otherwise.
  int Run(const std::filesystem::path& p_folder, std::ostream& p_out, std::ostream& p_err);

 private:
  std::vector<Rule> m_rules;
};

// Renders a finding as "<file>: object "<id>" at /<field>: <text>".
std::string ToString(const GameDataCheck::Finding& p_finding);

}  // namespace Tarvo
