/*
 * Writes and checks numbered versions of three kinds of file, so that a mix of two versions can be
 * recognised. Save derives the bulk of the content from the version number; Check reads the number
 * back, derives the same content again and compares. Both find the file through FileOf and share
 * the payload rule and section name, so a change to what is written needs the matching change in
 * what is checked. Preferences and configuration carry a text payload, while the snapshot carries
 * three equal byte lists.
 */
#include "SaveProbeFormat.h"

#include <cstdint>
#include <vector>

#include "game/record/GameSnapshotUtils.h"
#include "io/Tools.h"
#include "io/toml/TomlConfiguration.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/Prefs.h"

namespace Tarvo::SaveProbe {

namespace {

// Large enough that a write takes more than one system call's worth of page cache work.
constexpr std::size_t k_payloadSize = 6000;

// One letter repeated, picked by the version: 1 gives 'b', 25 gives 'z', 26 gives 'a' again.
// Neighbouring versions always differ, but versions 26 apart share a payload.
std::string Payload(int p_version) { return std::string(k_payloadSize, static_cast<char>('a' + p_version % 26)); }

// The configuration section as saved. Save fills it by position, so the order of the members
// matters.
struct ProbeSettings {
  std::string Writer;
  std::int32_t Version{};
  std::string Payload;

  static void Describe(Zelmor::Engine::FieldList<ProbeSettings>& f) {
    f.Field("Writer", &ProbeSettings::Writer).Comment("Who saved");
    f.Field("Version", &ProbeSettings::Version).TrailingComment(" save number");
    f.Field("Payload", &ProbeSettings::Payload);
  }
};

// Used for both writing and reading; if the two differed, Check would report "no section".
constexpr const char* k_section = "ProbeSettings";

// Versions start at 1, so 0 or less is refused before a payload is built for it. o_error is left
// alone on success.
bool Consistent(int p_version, const std::string& p_payload, std::string& o_error) {
  if (p_version < 1 || p_payload != Payload(p_version)) {
    o_error = "version " + std::to_string(p_version) + " with a payload of another version";
    return false;
  }
  return true;
}

}  // namespace

// Any kind other than the first two maps to the configuration file; an unknown name is not
// reported here but at the end of Save.
std::filesystem::path FileOf(const std::string& p_kind, const std::filesystem::path& p_folder) {
  if (p_kind == "prefs") return p_folder / "prefs.json";
  if (p_kind == "snapshot") return p_folder / GameSnapshotUtils::k_defaultFileName;
  return p_folder / "Config.toml";
}

// o_error must be empty on entry: success is judged by it still being empty, so a message left
// from an earlier call would turn a good save into a failure.
bool Save(const std::string& p_kind, const std::filesystem::path& p_folder, const std::string& p_writer, int p_version,
          std::string& o_error) {
  if (p_kind == "prefs") {
    Zelmor::Engine::PrefsStore store(FileOf(p_kind, p_folder));
    store.SetString("writer", p_writer);
    store.SetInt("version", p_version);
    store.SetString("payload", Payload(p_version));
    if (!store.Save()) o_error = "the preferences were not saved";
    return o_error.empty();
  }
  if (p_kind == "snapshot") {
    // The writer is the id table version's sign; the lists carry the save number.
    GameSnapshot snapshot;
    snapshot.SetVersion(p_version);
    // A snapshot has no field for a name here, so the writer is reduced to a flag: "a" is true,
    // and anything else reads back as "b".
    snapshot.SetHostStarts(p_writer == "a");
    // The version wraps to fit a byte: 255 stays 255, 256 gives 0 and 300 gives 44. Check wraps
    // the same way.
    std::vector<std::uint8_t> ids(200, static_cast<std::uint8_t>(p_version % 256));
    snapshot.SetCardsAgeI(ids);
    snapshot.SetCardsAgeII(ids);
    snapshot.SetCardsAgeIII(ids);
    if (!GameSnapshotUtils::SerializeToFile(snapshot, GameSnapshotUtils::k_defaultFileName, p_folder))
      o_error = "the snapshot was not saved";
    return o_error.empty();
  }
  if (p_kind == "config") {
    try {
      // The file is set through a static call, so it has to be named before the section is written
      // or read.
      Zelmor::IO::Toml::TomlConfiguration::SetConfigFile(FileOf(p_kind, p_folder).string());
      Zelmor::IO::Toml::TomlConfiguration::SetConfig(k_section, ProbeSettings{p_writer, p_version, Payload(p_version)},
                                                     true);
    } catch (const std::exception& p_error) {
      o_error = p_error.what();
    }
    return o_error.empty();
  }
  o_error = "unknown kind " + p_kind;
  return false;
}

// o_version and o_writer are filled before the content is compared, so they mean something only
// when the result is true.
bool Check(const std::string& p_kind, const std::filesystem::path& p_folder, int& o_version, std::string& o_writer,
           std::string& o_error) {
  const std::filesystem::path file = FileOf(p_kind, p_folder);
  if (p_kind == "prefs") {
    Zelmor::Engine::PrefsStore store(file);
    // Asking for the key as well keeps a file that loads without a version from passing as one
    // that has it.
    if (!store.Load() || !store.HasKey("version")) {
      o_error = "the preferences do not load";
      return false;
    }
    o_version = store.GetInt("version");
    o_writer = store.GetString("writer");
    return Consistent(o_version, store.GetString("payload"), o_error);
  }
  if (p_kind == "snapshot") {
    const auto snapshot =
        GameSnapshotUtils::DeserializeFromFile(GameSnapshotUtils::k_defaultFileName, p_folder, &o_error);
    if (!snapshot) return false;
    o_version = snapshot->Version();
    o_writer = snapshot->HostStarts() ? "a" : "b";
    const std::vector<std::uint8_t> ids(200, static_cast<std::uint8_t>(o_version % 256));
    // All three lists must match the version, so a file with even one list from another save is
    // refused.
    if (snapshot->CardsAgeI() != ids || snapshot->CardsAgeII() != ids || snapshot->CardsAgeIII() != ids) {
      o_error = "lists of another version";
      return false;
    }
    return true;
  }
  try {
    Zelmor::IO::Toml::TomlConfiguration::SetConfigFile(file.string());
    const auto settings = Zelmor::IO::Toml::TomlConfiguration::GetConfig<ProbeSettings>(k_section);
    if (!settings) {
      o_error = "no section";
      return false;
    }
    o_version = settings->Version;
    o_writer = settings->Writer;
    return Consistent(o_version, settings->Payload, o_error);
  } catch (const std::exception& p_error) {
    o_error = p_error.what();
    return false;
  }
}

}  // namespace Tarvo::SaveProbe
