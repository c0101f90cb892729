/*
 * Writes console text to the shared stream and takes answers from the shared reader, skipping
 * whichever is not set.
 */
#include "match/control/tutorial/ConsoleStandIn.h"

#include <ostream>

namespace Tarvo {

void ConsoleStandIn::Print(const std::string& p_line) {
  if (s_out != nullptr) *s_out << p_line << "\n" << std::flush;
}

bool ConsoleStandIn::Prompt(const std::string& p_prompt, std::string& o_line) {
  o_line.clear();
  // Returns before the prompt is printed, so a run without a reader shows no question.
  if (!s_reader) return false;
  if (s_out != nullptr) *s_out << p_prompt << std::flush;
  return s_reader(o_line);
}

}  // namespace Tarvo
