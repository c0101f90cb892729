#pragma once

// The versions the save probe writes and how a test checks one it reads back.

#include <filesystem>
#include <string>

namespace Tarvo::SaveProbe {

// The file a kind saves to inside the folder.
std::filesystem::path FileOf(const std::string& p_kind, const std::filesystem::path& p_folder);

// Writes version p_version (1 and up) of p_writer through the kind's own save path.
bool Save(const std::string& p_kind, const std::filesystem::path& p_folder, const std::string& p_writer, int p_version,
          std::string& o_error);

// Reads the kind's file back the way the program would: the version and writer of a whole version, or
// false with what is wrong (torn, unreadable, damaged).
bool Check(const std::string& p_kind, const std::filesystem::path& p_folder, int& o_version, std::string& o_writer,
           std::string& o_error);

}  // namespace Tarvo::SaveProbe
