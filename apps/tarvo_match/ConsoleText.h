#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/Localization.h"

namespace Tarvo {

using TextParameters = Zelmor::Localization::Parameters;

// Every console text comes from the localisation tables, under "console/": Tr("prompt") reads
// "console/prompt" in the current language, with its "{name}" parameters filled.
std::string Tr(std::string_view p_key, const TextParameters& p_parameters = {});
// A counted text: "console/KEY/one" or "console/KEY/other" by the current language's rule (French
// counts 0 and 1 as one, English only 1), with {n} set to the count.
std::string TrCount(std::string_view p_key, int p_count, TextParameters p_parameters = {});

// Characters a text takes on the terminal (UTF-8 code points).
std::size_t DisplayWidth(std::string_view p_text);
// The terminal's width: COLUMNS when it holds a sensible number, else 80.
std::size_t TerminalWidth();
// Breaks the text at spaces into lines of at most p_width characters (a longer word stands alone); the
// lines after the first start with p_indent spaces.
std::vector<std::string> WrapText(const std::string& p_text, std::size_t p_width, std::size_t p_indent);
// The same, joined, each line ended by a line break.
std::string Wrapped(const std::string& p_text, std::size_t p_width, std::size_t p_indent);
// At most p_max characters of a line, for an error that echoes it.
std::string Echo(std::string_view p_line, std::size_t p_max = 60);

}  // namespace Tarvo
