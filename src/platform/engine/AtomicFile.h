#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Zelmor::Engine {

// Saves that a crash, a kill or a power cut cannot leave half-written. The bytes go to a temporary file
// of a name of its own beside the target ("<file>.tmp<pid>-<n>"), which is flushed to disk and renamed
// over the target; the folder is then flushed so that the rename itself is on disk. Temporaries that
// earlier saves of the same file left behind (their process is gone) are removed first. A reader sees
// the old or the new file, whole. False with o_error when the save failed; the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& p_path, std::string_view p_bytes, mode_t p_mode,
                         std::string& o_error);

// The temporaries of p_path left by processes that no longer run; returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& p_path);

// An exclusive advisory lock (flock) on "<file>.lock" beside the file, held for the object's lifetime, so
// that processes saving one file take turns. Waits for the lock; Locked() is false when the lock file
// cannot be opened (the save then goes on without it).
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& p_file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace Zelmor::Engine
