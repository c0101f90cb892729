#pragma once

#include <filesystem>
#include <ostream>

namespace Tarvo {

// Prints what a content folder holds for the match and what it exercises: colour counts and shields per
// age list against the counts the computer brains assume, the effect classes, gain branches, conditions
// and targets used, the triggered powers, and the cost curves per age. Ends with the coverage list;
// returns 0 when everything is covered, 1 when something is missing, 2 when the folder does not load.
int RunContentReport(const std::filesystem::path& p_folder, std::ostream& p_out, std::ostream& p_err);

}  // namespace Tarvo
