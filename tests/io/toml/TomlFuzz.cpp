// TOML text as a configuration file: parsing either gives a document or a ConfigurationException; a
// document writes back to a text that parses again to the same text, and its sections convert to
// settings (or give a ConfigurationException for a wrong type). Nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/toml/SampleSettings.h"
#include "io/toml/TomlDocument.h"
#include "platform/engine/FieldContext.h"
#include "platform/engine/FieldList.h"

using namespace Zelmor::IO::Toml;

namespace {

template <class T>
void Convert(const TomlDocument& p_document, const char* p_section) {
  const Zelmor::Engine::Json* section = p_document.Section(p_section);
  if (section == nullptr) return;
  T settings{};
  Zelmor::Engine::FieldContext ctx("fuzz.toml", p_section);
  ctx.unknownFields = Zelmor::Engine::UnknownFieldPolicy::Ignore;
  Zelmor::Engine::ReadFields(settings, *section, ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
  TomlDocument document;
  try {
    document = TomlDocument::Parse(text, "fuzz.toml");
  } catch (const ConfigurationException&) {
    return 0;
  }
  const std::string emitted = document.Emit();
  try {
    // What is written is read back as it was: the next start of a server never fails on it.
    if (TomlDocument::Parse(emitted, "emitted.toml").Emit() != emitted) std::abort();
  } catch (const ConfigurationException&) {
    std::abort();
  }
  Convert<ZlmTest::ServerSettings>(document, "ServerSettings");
  Convert<ZlmTest::SpawnerSettings>(document, "SpawnerSettings");
  return 0;
}
