#pragma once

#include <string>
#include <vector>

#include "common/logging/LogLevel.h"
#include "common/logging/TraceFile.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {

struct TraceColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  static void Describe(Engine::FieldList<TraceColor>& p_fields);
};

struct TagColor {
  std::string m_tag;
  TraceColor m_color;
  static void Describe(Engine::FieldList<TagColor>& p_fields);
};

// Settings of Trace, a data asset loaded from "Trace/TraceConfig". The tag characters are one-letter
// texts in the content files.
class TraceConfig : public Engine::DataAsset {
 public:
  static constexpr const char* k_typeName = "Zelmor.TraceConfig";
  // Registers the asset type for content files (harmless when repeated).
  static void RegisterType();

  bool enableLog = true;
  bool enableWhiteList = false;
  std::vector<std::string> whiteList;
  bool enableBlackList = false;
  std::vector<std::string> blackList;
  LogLevel m_maxFiltersLevel = LogLevel::Error;
  bool m_consoleOutput = true;
  bool fileOutput = false;
  std::string logFileName = "output.log";  // not consulted
  bool showTime = false;
  bool showTags = true;
  bool showContext = true;
  bool colorTags = true;  // not consulted
  std::vector<TagColor> tagColors;
  bool disableLogOnBuild = true;  // not consulted
  std::string openTagChar = "<";
  std::string closeTagChar = ">";
  std::string defaultTag = "NoTag";

  TraceFileOptions GetTraceFileOptions() const;

  static void Describe(Engine::FieldList<TraceConfig>& p_fields);
};

}  // namespace Zelmor
