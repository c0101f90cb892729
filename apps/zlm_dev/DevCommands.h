#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The zlm_dev commands beyond the relay one. Each returns the exit code: 0 done, 1 failed, 2 bad
// command line.
int RunEchoServer(const std::vector<std::string>& p_arguments);
int RunEchoClient(const std::vector<std::string>& p_arguments);
int RunFamStatsRole(const std::vector<std::string>& p_arguments);

// A whole decimal 32-bit integer (a sign allowed), or none.
std::optional<std::int32_t> ParseInt32(const std::string& p_text);
