#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/record/GameSnapshot.h"

namespace Tarvo {

class GameAccessors;
class GameHistorySO;
class GameSnapshotSO;
class PlayersControllerSO;

// Converts, saves and loads match snapshots, and pushes one back into the match model so that its
// recorded moves can be replayed on top of it.
class GameSnapshotUtils {
 public:
  static constexpr const char* k_tag = "GameSnapshotUtils";
  static constexpr const char* k_defaultFileName = "gameSnapshot";

  GameSnapshotUtils() = delete;

  // The history takes the snapshot's map (the same object; an empty one when it has none), the
  // snapshot's first player becomes the first-age player, then the decks, the box monuments and the
  // board and box tokens receive the snapshot's elements in list order, through ordinary adds: the
  // containers' rules apply and a refused element is left out. Nothing is emptied first.
  static void PushToGameModel(GameSnapshotSO& p_gameSnapshot, GameAccessors& p_gameAccessors,
                              PlayersControllerSO& p_playersControllers, GameHistorySO& p_gameHistory);
  // The model part of PushToGameModel: the history map and the containers, not the players.
  static void PushContainersAndHistory(GameSnapshotSO& p_gameSnapshot, GameAccessors& p_gameAccessors,
                                       GameHistorySO& p_gameHistory);

  // In the application's persistent-data folder.
  static bool SerializeToFile(const GameSnapshot& p_gameSnapshot, const std::string& p_filename);
  static std::optional<GameSnapshot> DeserializeFromFile(const std::string& p_filename, std::string* o_error = nullptr);

  // Writes the record atomically (a temporary file, flushed, then renamed over the old one) into
  // the folder. False, with an Error log line, when it cannot be stored or written.
  static bool SerializeToFile(const GameSnapshot& p_gameSnapshot, const std::string& p_filename,
                              const std::filesystem::path& p_folder);
  // Reads a record back; none, with the reason in o_error and a Warning log line, when the file is
  // missing, too large, damaged or of another format version.
  static std::optional<GameSnapshot> DeserializeFromFile(const std::string& p_filename,
                                                         const std::filesystem::path& p_folder,
                                                         std::string* o_error = nullptr);
};

}  // namespace Tarvo
