/*
 * Moves match snapshots between files, memory and the match model. Saving turns the record into
 * bytes and hands them to the file writer; loading bounds the file size, reads the bytes and lets
 * GameSnapshot::FromBytes decide whether they form a record. The overloads without a folder use
 * the persistent-data folder and forward to the others. Pushing works on a GameSnapshotSO instead,
 * so a loaded record must first go through GameSnapshotSO::Parse. File failures are logged and
 * returned as false or an empty optional.
 */
#include "game/record/GameSnapshotUtils.h"

#include <fmt/format.h>

#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshotSO.h"
#include "io/Tools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Tarvo {

namespace {

// Works for the card, monument and token containers alike, since it needs nothing but an Add
// taking an element and a flag. A null container is skipped silently, and its elements are then
// placed nowhere.
template <class Container, class T>
void AddAll(Container* p_container, const std::vector<T*>& p_elements) {
  if (p_container == nullptr) {
    return;
  }
  for (T* element : p_elements) {
    p_container->Add(element, false);
  }
}

// With an empty folder the name stands alone, so a relative one is resolved against the current
// working directory.
std::filesystem::path FilePath(const std::string& p_filename, const std::filesystem::path& p_folder) {
  return p_folder.empty() ? std::filesystem::path(p_filename) : p_folder / p_filename;
}

}  // namespace

void GameSnapshotUtils::PushContainersAndHistory(GameSnapshotSO& p_gameSnapshot, GameAccessors& p_gameAccessors,
                                                 GameHistorySO& p_gameHistory) {
  // The new map is stored in the snapshot before it is handed on, so the snapshot and the history
  // end up with the same object rather than two separate empty maps.
  if (!p_gameSnapshot.Actions()) {
    p_gameSnapshot.SetActions(std::make_shared<ActionsMap>());
  }
  p_gameHistory.FixActionsList(p_gameSnapshot.Actions());
  AddAll(p_gameAccessors.BoxCardsAgeI(), p_gameSnapshot.Cards_AgeI());
  AddAll(p_gameAccessors.BoxCardsAgeII(), p_gameSnapshot.Cards_AgeII());
  AddAll(p_gameAccessors.BoxCardsAgeIII(), p_gameSnapshot.Cards_AgeIII());
  AddAll(p_gameAccessors.BoxObelons(), p_gameSnapshot.Obelons());
  AddAll(p_gameAccessors.BoardProgress(), p_gameSnapshot.Progress_Board());
  AddAll(p_gameAccessors.BoxProgress(), p_gameSnapshot.Progress_Box());
}

void GameSnapshotUtils::PushToGameModel(GameSnapshotSO& p_gameSnapshot, GameAccessors& p_gameAccessors,
                                        PlayersControllerSO& p_playersControllers, GameHistorySO& p_gameHistory) {
  if (!p_gameSnapshot.Actions()) {
    p_gameSnapshot.SetActions(std::make_shared<ActionsMap>());
  }
  p_gameHistory.FixActionsList(p_gameSnapshot.Actions());
  // A missing first player does not stop the push: the containers and the history are still filled
  // below.
  if (p_gameSnapshot.FirstPlayer() != nullptr) {
    p_playersControllers.FixFirstPlayer(p_gameSnapshot.FirstPlayer());
  } else {
    // Without a first player the turn order is left as it is rather than broken.
    Zelmor::Engine::Log::Warning(fmt::format("{}: the snapshot names no first player; turn order unchanged", k_tag));
  }
  PushContainersAndHistory(p_gameSnapshot, p_gameAccessors, p_gameHistory);
}

bool GameSnapshotUtils::SerializeToFile(const GameSnapshot& p_gameSnapshot, const std::string& p_filename) {
  const std::filesystem::path folder = Zelmor::Engine::Application::PersistentDataPath();
  // The error is dropped here because a folder that could not be created makes the write below
  // fail, and that failure is logged with its path.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return SerializeToFile(p_gameSnapshot, p_filename, folder);
}

std::optional<GameSnapshot> GameSnapshotUtils::DeserializeFromFile(const std::string& p_filename,
                                                                   std::string* o_error) {
  return DeserializeFromFile(p_filename, Zelmor::Engine::Application::PersistentDataPath(), o_error);
}

bool GameSnapshotUtils::SerializeToFile(const GameSnapshot& p_gameSnapshot, const std::string& p_filename,
                                        const std::filesystem::path& p_folder) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  const std::filesystem::path path = FilePath(p_filename, p_folder);
  // The record is turned into bytes in full before the file is touched, so one that cannot be
  // stored leaves an earlier snapshot as it was.
  if (!p_gameSnapshot.ToBytes(bytes, error)) {
    Zelmor::Engine::Log::Error(fmt::format("{}: snapshot not saved to {}: {}", k_tag, path.string(), error));
    return false;
  }
  // Written beside the target, flushed and renamed over it, so a failed write keeps the previous snapshot.
  try {
    Zelmor::IO::Tools::WriteFile(path.string(), std::span<const std::uint8_t>(bytes));
  } catch (const std::exception& p_error) {
    Zelmor::Engine::Log::Error(fmt::format("{}: snapshot not saved to {}: {}", k_tag, path.string(), p_error.what()));
    return false;
  }
  return true;
}

std::optional<GameSnapshot> GameSnapshotUtils::DeserializeFromFile(const std::string& p_filename,
                                                                   const std::filesystem::path& p_folder,
                                                                   std::string* o_error) {
  const std::filesystem::path path = FilePath(p_filename, p_folder);
  std::string error;
  std::optional<GameSnapshot> snapshot;
  std::error_code sizeError;
  // The error_code overload reports a missing file without throwing. On failure it returns the
  // largest value of its type, so sizeError has to be tested before size; otherwise a missing file
  // would be reported as too large.
  const auto size = std::filesystem::file_size(path, sizeError);
  if (sizeError) {
    error = std::filesystem::exists(path) ? "the file cannot be read" : "no such file";
  } else if (size > GameSnapshot::k_maxFileSize) {
    error = fmt::format("{} bytes, more than the {} a snapshot may hold", size, GameSnapshot::k_maxFileSize);
  } else {
    std::ifstream in(path, std::ios::binary);
    // One byte more than allowed, so a file that grew since the size test is still refused.
    std::vector<std::uint8_t> bytes(GameSnapshot::k_maxFileSize + 1);
    // Asking for more bytes than the file holds is the normal case. A 500-byte file sets eofbit
    // and failbit but not badbit, and gcount() is 500, so the test below looks at bad() rather
    // than fail().
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || !in.is_open()) {
      error = "the file cannot be read";
    } else {
      // Cut to what was really read; without this the zero-filled rest of the buffer would be
      // parsed as part of the record.
      bytes.resize(static_cast<std::size_t>(in.gcount()));
      snapshot = GameSnapshot::FromBytes(bytes, error);
    }
  }
  // The size, read and format failures all arrive here, so each gets one log line. o_error is
  // written only on failure and keeps its old text after a successful load.
  if (!snapshot) {
    Zelmor::Engine::Log::Warning(fmt::format("{}: no snapshot loaded from {}: {}", k_tag, path.string(), error));
    if (o_error != nullptr) {
      *o_error = error;
    }
  }
  return snapshot;
}

}  // namespace Tarvo
