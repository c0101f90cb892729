/*
 * Sends the match statistics requests and hands their answers back through callbacks. Reading
 * methods refuse an empty uuid through AnswerNotLogged before anything is sent; otherwise they
 * fill a payload and leave the reply, its logging and the callback to SendReading. Storing a
 * record bypasses that path and writes straight to the client socket.
 */
#include "client/StatisticsClientModule.h"

#include "networking/ProtocolFamilies.h"

namespace Zelmor::Networking::Client {

namespace {

std::int16_t Code(StatisticsProtocol p_code) { return static_cast<std::int16_t>(p_code); }

}  // namespace

void StatisticsClientModule::NewGameStatsEntry(const std::optional<IO::OrderedStringMap>& p_record) {
  if (!p_record || p_record->empty()) {
    LogLine(LogLevel::Warning, k_tag, "NewGameEntry : No data...");
    return;
  }
  GameEntryData entry;
  entry.StringValues = *p_record;
  LogLine(LogLevel::Trace, k_tag, "NewGameEntry.");
  // The Trace line above is written before this check, so it does not prove a send: without a
  // client or a socket the record is dropped silently.
  auto socket = Client() ? Client()->ClientSocket() : nullptr;
  if (!socket) return;
  socket->SendMessage(Message::Create(Code(StatisticsProtocol::AddGameEntry), entry), ResultCallback());
}

void StatisticsClientModule::GetUserStats(const IO::Guid& p_uuid, const std::string& p_gameMode,
                                          PlayerStatsCallback p_callback) {
  if (p_uuid.IsEmpty()) {
    LogLine(LogLevel::Error, k_tag, "GetUserStats : UUID is empty.");
    AnswerNotLogged(std::move(p_callback));
    return;
  }
  PlayerStatsRequestData request;
  request.uuid = p_uuid;
  request.gameMode = p_gameMode;
  LogLine(LogLevel::Trace, k_tag, "GetUserStats : " + p_uuid.ToString() + "...");
  // Data and Result of SendReading are deduced from the callback's type, so PlayerStatsCallback
  // alone decides that the reply is read as PlayerStatsData.
  SendReading(k_tag, "GetUserStats", "User Statistics",
              Message::Create(Code(StatisticsProtocol::GetPlayerStats), request), std::move(p_callback));
}

void StatisticsClientModule::GetFriendsStats(const IO::Guid& p_uuidA, const IO::Guid& p_uuidB,
                                             FriendsStatsCallback p_callback) {
  // One empty uuid is enough to refuse the pair.
  if (p_uuidA.IsEmpty() || p_uuidB.IsEmpty()) {
    LogLine(LogLevel::Error, k_tag, "GetFriendsStats : UUID is empty.");
    AnswerNotLogged(std::move(p_callback));
    return;
  }
  FriendsVersusStatsRequestData request;
  request.uuidA = p_uuidA;
  request.uuidB = p_uuidB;
  LogLine(LogLevel::Trace, k_tag, "GetFriendsStats : " + p_uuidA.ToString() + " vs " + p_uuidB.ToString() + "...");
  SendReading(k_tag, "GetFriendsStats", "Friends Statistics",
              Message::Create(Code(StatisticsProtocol::GetFriendsVersusStats), request), std::move(p_callback));
}

}  // namespace Zelmor::Networking::Client
