/*
 * Looks up the console's texts and fits them to the terminal. Tr puts "console/" before a key and
 * asks the shared Localizer; TrCount picks the key's singular or plural entry, then goes through
 * Tr. WrapText breaks a text using DisplayWidth for each word, and Wrapped joins the lines it
 * returns.
 */
#include "ConsoleText.h"

#include <cstdlib>
#include <sstream>

namespace Tarvo {

std::string Tr(std::string_view p_key, const TextParameters& p_parameters) {
  std::string term = "console/";
  term += p_key;
  return Zelmor::Localization::Localizer::Instance().Translate(term, p_parameters);
}

std::string TrCount(std::string_view p_key, int p_count, TextParameters p_parameters) {
  // The sign plays no part in the choice of form, but {n} keeps it: -1 takes "/one" and shows as
  // -1.
  const int magnitude = p_count < 0 ? -p_count : p_count;
  const bool one =
      Zelmor::Localization::Localizer::Instance().CurrentLanguage() == "fr" ? magnitude <= 1 : magnitude == 1;
  p_parameters["n"] = std::to_string(p_count);
  return Tr(std::string(p_key) + (one ? "/one" : "/other"), p_parameters);
}

std::size_t DisplayWidth(std::string_view p_text) {
  std::size_t width = 0;
  for (const char c : p_text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  return width;
}

std::size_t TerminalWidth() {
  const char* columns = std::getenv("COLUMNS");
  if (columns == nullptr) return 80;
  char* end = nullptr;
  const long value = std::strtol(columns, &end, 10);
  // The whole variable must be a number from 20 to 1000: "80x" fails on *end, and an overflowing
  // value fails the upper bound.
  if (end == columns || *end != '\0' || value < 20 || value > 1000) return 80;
  return static_cast<std::size_t>(value);
}

std::vector<std::string> WrapText(const std::string& p_text, std::size_t p_width, std::size_t p_indent) {
  std::vector<std::string> lines;
  std::istringstream words(p_text);
  std::string line, word;
  std::size_t width = 0;
  // Keep the text's leading spaces on its first line.
  const std::size_t lead = p_text.find_first_not_of(' ');
  if (lead != std::string::npos && lead > 0) {
    line.assign(lead, ' ');
    width = lead;
  }
  const std::size_t start = width;
  while (words >> word) {
    const std::size_t wordWidth = DisplayWidth(word);
    // True while the line holds nothing but its leading spaces; a word too long for the width then
    // goes here instead of leaving a blank line above it.
    const bool empty = width == start || (!lines.empty() && width == p_indent);
    if (!empty && width + 1 + wordWidth > p_width) {
      lines.push_back(line);
      line.assign(p_indent, ' ');
      width = p_indent;
    }
    if (width != start && !(!lines.empty() && width == p_indent)) {
      line += ' ';
      ++width;
    }
    line += word;
    width += wordWidth;
  }
  // An empty text still gives one empty line, so Wrapped ends it with a line break.
  if (width > 0 || lines.empty()) lines.push_back(line);
  return lines;
}

std::string Wrapped(const std::string& p_text, std::size_t p_width, std::size_t p_indent) {
  std::string text;
  for (const std::string& line : WrapText(p_text, p_width, p_indent)) text += line + "\n";
  return text;
}

std::string Echo(std::string_view p_line, std::size_t p_max) {
  std::string text;
  std::size_t count = 0;
  for (std::size_t i = 0; i < p_line.size(); ++i) {
    const bool start = (static_cast<unsigned char>(p_line[i]) & 0xC0) != 0x80;
    // Tested at a character's first byte, so a multi-byte character is not cut; exactly p_max
    // characters get no "...".
    if (start && count == p_max) return text + "...";
    if (start) ++count;
    text += p_line[i];
  }
  return text;
}

}  // namespace Tarvo
