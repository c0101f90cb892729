// The family statistics store on the MongoDB stand-in: an add (find, add-to-set, the six-stage
// rebuild of the aggregate over the player's whole game list) and a read, for players with more and
// more games. The stand-in evaluates the pipeline itself; a real server's figures differ.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "networking/payloads/GameSarnicStatisticsData.h"
#include "server/mongo/MongoDBSarnicStatisticsDatabase.h"
#include "server/support/MongoStandinProcess.h"

namespace {

using Zelmor::Server::MongoDBSarnicStatisticsDatabase;

struct Store {
  std::unique_ptr<ZlmTest::MongoStandinProcess> standin = std::make_unique<ZlmTest::MongoStandinProcess>();
  std::unique_ptr<MongoDBSarnicStatisticsDatabase> stats;
  int databases = 0;

  // A store on a database of its own, the player holding p_games distinct games.
  MongoDBSarnicStatisticsDatabase& Fresh(const Zelmor::IO::Guid& p_player, int p_games) {
    Zelmor::Mongo::ConnectionSettings connection;
    connection.databaseName = "bench" + std::to_string(++databases);
    connection.host = "127.0.0.1";
    connection.port = standin->Port();
    stats = std::make_unique<MongoDBSarnicStatisticsDatabase>(connection, [](Zelmor::LogLevel, const std::string&) {});
    // The player's document written whole, then its aggregate built once.
    Zelmor::Mongo::BsonArray games;
    for (int i = 0; i < p_games; ++i) games.Add(MongoDBSarnicStatisticsDatabase::GameDocument(Game(i)));
    Zelmor::Mongo::MongoClient client(connection);
    auto collection = client.Collection("stats");
    collection.InsertOne(Zelmor::Mongo::BsonDocument()
                             .Append("_t", MongoDBSarnicStatisticsDatabase::k_playerDiscriminator)
                             .Append("userid", p_player)
                             .AppendArray("gameList", games)
                             .Append("stats", Zelmor::Server::PlayerSarnicStatsMongo::EmptyDocument()));
    stats->UpdatePlayerStat(p_player);
    return *stats;
  }

  static Zelmor::Networking::GameSarnicStatisticsData Game(int p_index) {
    Zelmor::Networking::GameSarnicStatisticsData game;
    game.SetClientVersion("1.0");
    game.SetGameID("g" + std::to_string(p_index));
    game.SetExpansions(p_index % 8);
    game.SetGameMode(p_index % 4);
    game.SetPlayerCount(3 + p_index % 5);
    game.SetPosition(1 + p_index % 7);
    game.SetObelon(1 + p_index % 11);
    game.SetObelonFace("A");
    game.SetScoreMilitaire(p_index % 20 - 5);
    game.SetScoreCivil(p_index % 30);
    game.SetGold(p_index % 15);
    game.SetTimestamp(1735000000000.0 + p_index);
    return game;
  }
};

Store& Shared() {
  static Store store;
  return store;
}

const Zelmor::IO::Guid k_player = *Zelmor::IO::Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");

void BM_AddGameEntry(benchmark::State& p_state) {
  const int games = static_cast<int>(p_state.range(0));
  MongoDBSarnicStatisticsDatabase& stats = Shared().Fresh(k_player, games);
  int next = games;
  for (auto _ : p_state) {
    // Every add is one more distinct game: the list grows by the iterations run.
    stats.AddGameEntry(k_player, Store::Game(next++), nullptr);
  }
  p_state.counters["games at start"] = games;
}
BENCHMARK(BM_AddGameEntry)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_GetPlayerStats(benchmark::State& p_state) {
  const int games = static_cast<int>(p_state.range(0));
  MongoDBSarnicStatisticsDatabase& stats = Shared().Fresh(k_player, games);
  for (auto _ : p_state) stats.GetPlayerStats(k_player, nullptr);
}
BENCHMARK(BM_GetPlayerStats)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The rebuild alone: what an add costs beyond its find and its update.
void BM_UpdatePlayerStat(benchmark::State& p_state) {
  MongoDBSarnicStatisticsDatabase& stats = Shared().Fresh(k_player, static_cast<int>(p_state.range(0)));
  for (auto _ : p_state) stats.UpdatePlayerStat(k_player);
}
BENCHMARK(BM_UpdatePlayerStat)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
