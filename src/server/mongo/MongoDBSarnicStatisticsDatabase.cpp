#include "server/mongo/MongoDBSarnicStatisticsDatabase.h"

#include <fmt/format.h>

#include <limits>

#include "common/logging/Trace.h"

namespace Zelmor::Server {

using Mongo::BsonArray;
using Mongo::BsonDocument;
using Networking::SarnicStatisticsDatabaseError;

namespace {

// The aggregate's element names of the eight sums and the nine averages, in stored order.
constexpr const char* k_sumElements[] = {"gold",        "debts",     "obelonStepsBuilt", "shields",
                                         "defeatToken", "warToken1", "warToken3",        "warToken5"};
constexpr const char* k_averageElements[] = {"scoreMilitaireAvg", "scoreTresorAvg",       "scoreObelonAvg",
                                             "scoreCivilAvg",     "scoreScientifiqueAvg", "scoreCommerceAvg",
                                             "scoreGuildesAvg",   "scoreQuorvelAvg",      "scoreDremmaAvg"};

std::int32_t* SumFields(IPlayerGameModeStatisticsData& p_stats, std::size_t p_index) {
  std::int32_t* const sums[] = {&p_stats.SumGold,      &p_stats.SumDebts,          &p_stats.SumObelonStepsBuilt,
                                &p_stats.SumShields,   &p_stats.SumWarDefeatToken, &p_stats.SumWarToken1,
                                &p_stats.SumWarToken3, &p_stats.SumWarToken5};
  return sums[p_index];
}

double* AverageFields(IPlayerGameModeStatisticsData& p_stats, std::size_t p_index) {
  double* const averages[] = {&p_stats.AvgScoreMilitaire, &p_stats.AvgScoreTresorAvg,  &p_stats.AvgScoreObelon,
                              &p_stats.AvgScoreCivil,     &p_stats.AvgScoreScientific, &p_stats.AvgScoreCommerce,
                              &p_stats.AvgScoreGuildes,   &p_stats.AvgScoreQuorvel,    &p_stats.AvgScoreDremma};
  return averages[p_index];
}

std::int32_t ToInt32(std::int64_t p_value) {
  if (p_value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (p_value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(p_value);
}

// A table from its embedded document or its array of {k, v}; none for null; p_default when missing.
std::optional<SarnicCountTable> ReadTable(const BsonDocument& p_stats, const char* p_element,
                                          std::optional<SarnicCountTable> p_default) {
  if (!p_stats.Has(p_element)) return p_default;
  if (p_stats.IsNull(p_element)) return std::nullopt;
  SarnicCountTable table;
  if (const auto embedded = p_stats.GetDocument(p_element)) {
    for (const auto& [key, count] : embedded->NumberElements()) table.emplace_back(key, ToInt32(count));
  } else if (const auto pairs = p_stats.GetArray(p_element)) {
    for (const auto& [index, pair] : pairs->DocumentElements()) {
      const auto key = pair.GetString("k");
      if (key) table.emplace_back(*key, ToInt32(pair.GetInt64("v").value_or(0)));
    }
  }
  return table;
}

void AppendText(BsonDocument& o_document, const char* p_element, const std::optional<std::string>& p_text) {
  if (p_text) {
    o_document.Append(p_element, *p_text);
  } else {
    o_document.AppendNull(p_element);
  }
}

BsonDocument Eq(const std::string& p_path, double p_value) {
  return BsonDocument().AppendArray("$eq", BsonArray().Add(p_path).Add(p_value));
}

// The number of games that meet the condition.
BsonDocument CountGames(const BsonDocument& p_condition) {
  return BsonDocument().Append(
      "$size",
      BsonDocument().Append("$filter", BsonDocument().Append("input", "$gameList").Append("cond", p_condition)));
}

BsonDocument CountGamesWith(const std::string& p_element, double p_value) {
  return CountGames(Eq("$$this." + p_element, p_value));
}

BsonDocument CountGamesWithExpansion(double p_one, double p_other) {
  return CountGames(BsonDocument().AppendArray(
      "$or", BsonArray().Add(Eq("$$this.extensions", p_one)).Add(Eq("$$this.extensions", p_other))));
}

// Zero when there is no game to divide by, else the element's sum over the count.
BsonDocument Average(const std::string& p_element, const std::string& p_count) {
  const BsonDocument sum = BsonDocument().Append("$sum", "$gameList." + p_element);
  return BsonDocument().AppendArray("$cond",
                                    BsonArray()
                                        .Add(Eq(p_count, 0.0))
                                        .Add(0.0)
                                        .Add(BsonDocument().AppendArray("$divide", BsonArray().Add(sum).Add(p_count))));
}

}  // namespace

// ---- PlayerSarnicStatsMongo

PlayerSarnicStatsMongo::PlayerSarnicStatsMongo() {
  Positions.emplace();
  GameMode.emplace();
  Obelons.emplace();
  PlayersCount.emplace();
}

std::string PlayerSarnicStatsMongo::ToString() const {
  std::string text = "Click for details\n";
  const auto table = [&text](const std::optional<SarnicCountTable>& p_table, int p_width, const std::string& p_before,
                             const std::string& p_after) {
    if (!p_table) return;
    for (const auto& [key, count] : *p_table)
      text += fmt::format("\n{:<{}}: {}", p_before + key + p_after, p_width, count);
  };
  table(GameMode, 14, "Game mode ", "");
  text += "\n";
  table(Positions, 14, "Position #", "");
  text += "\n";
  table(Obelons, 12, "Obelon #", "");
  text += "\n";
  table(PlayersCount, 17, "", " players games");
  const std::pair<const char*, std::int32_t> sums[] = {{"Total gold", SumGold},
                                                       {"Total debt", SumDebts},
                                                       {"Total shields", SumShields},
                                                       {"Total obelon's step", SumObelonStepsBuilt},
                                                       {"Total defeat token", SumWarDefeatToken},
                                                       {"Total war token (I)", SumWarToken1},
                                                       {"Total war token (II)", SumWarToken3},
                                                       {"Total war token (III)", SumWarToken5}};
  for (const auto& [label, value] : sums) text += fmt::format("\n{:<22}: {}", label, value);
  const std::pair<const char*, double> averages[] = {
      {"Average Score Military", AvgScoreMilitaire},    {"Average Score Tresor", AvgScoreTresorAvg},
      {"Average Score Obelons", AvgScoreObelon},        {"Average Score Civil", AvgScoreCivil},
      {"Average Score Scientific", AvgScoreScientific}, {"Average Score Commerce", AvgScoreCommerce},
      {"Average Score Guild", AvgScoreGuildes},         {"Average Score Quorvel", AvgScoreQuorvel},
      {"Average Score Dremma", AvgScoreDremma}};
  for (const auto& [label, value] : averages) text += fmt::format("\n{:<30}: {}", label, ShortestText(value));
  return text;
}

BsonDocument PlayerSarnicStatsMongo::EmptyDocument() {
  BsonDocument document;
  document.Append("_t", k_discriminator);
  for (const char* table : {"gamemode", "position", "obelons", "playerCount"}) document.AppendArray(table, BsonArray());
  for (const char* sum : k_sumElements) document.Append(sum, std::int32_t{0});
  for (const char* average : k_averageElements) document.Append(average, 0.0);
  return document;
}

std::shared_ptr<PlayerSarnicStatsMongo> PlayerSarnicStatsMongo::FromDocument(const BsonDocument& p_document) {
  auto stats = std::make_shared<PlayerSarnicStatsMongo>();
  stats->GameMode = ReadTable(p_document, "gamemode", stats->GameMode);
  stats->Positions = ReadTable(p_document, "position", stats->Positions);
  stats->Obelons = ReadTable(p_document, "obelons", stats->Obelons);
  stats->PlayersCount = ReadTable(p_document, "playerCount", stats->PlayersCount);
  for (std::size_t i = 0; i < std::size(k_sumElements); ++i)
    *SumFields(*stats, i) = ToInt32(p_document.GetInt64(k_sumElements[i]).value_or(0));
  for (std::size_t i = 0; i < std::size(k_averageElements); ++i)
    *AverageFields(*stats, i) = p_document.GetDouble(k_averageElements[i]).value_or(0.0);
  return stats;
}

// ---- MongoDBSarnicStatisticsDatabase

MongoDBSarnicStatisticsDatabase::MongoDBSarnicStatisticsDatabase(const Mongo::ConnectionSettings& p_settings,
                                                                 LogFunction p_log)
    : m_log(std::move(p_log)), m_client(p_settings), m_stats(m_client.Collection("stats")) {
  m_stats.CreateUniqueIndex("userid");
}

void MongoDBSarnicStatisticsDatabase::Log(LogLevel p_level, const std::string& p_text) const {
  if (m_log) {
    m_log(p_level, p_text);
  } else {
    Trace::TLog(nullptr, p_level, k_tag, [&p_text] { return p_text; });
  }
}

BsonDocument MongoDBSarnicStatisticsDatabase::GameDocument(const Networking::IGameSarnicStatisticsData& p_record) {
  BsonDocument game;
  game.Append("_t", k_gameDiscriminator);
  AppendText(game, "clientVersion", p_record.ClientVersion());
  game.Append("extensions", p_record.Expansions()).Append("gameMode", p_record.GameMode());
  AppendText(game, "gameID", p_record.GameID());
  game.Append("playerCount", p_record.PlayerCount())
      .Append("position", p_record.Position())
      .Append("obelon", p_record.Obelon());
  AppendText(game, "obelonFace", p_record.ObelonFace());
  game.Append("obelonStepsBuilt", p_record.ObelonStepBuilt())
      .Append("scoreGuildes", p_record.ScoreGuildes())
      .Append("scoreObelon", p_record.ScoreObelon())
      .Append("scoreCivil", p_record.ScoreCivil())
      .Append("scoreCommerce", p_record.ScoreCommerce())
      .Append("scoreMilitaire", p_record.ScoreMilitaire())
      .Append("scoreScientifique", p_record.ScoreScientifique())
      .Append("scoreTresor", p_record.ScoreTresor())
      .Append("scoreQuorvel", p_record.ScoreQuorvel())
      .Append("scoreDremma", p_record.ScoreDremma())
      .Append("shields", p_record.Shields())
      .Append("defeatToken", p_record.DefeatToken())
      .Append("warToken1", p_record.WarToken1())
      .Append("warToken3", p_record.WarToken3())
      .Append("warToken5", p_record.WarToken5())
      .Append("gold", p_record.Gold())
      .Append("timestamp", p_record.Timestamp())
      .Append("debts", p_record.Debts());
  return game;
}

BsonArray MongoDBSarnicStatisticsDatabase::StatsPipeline(const IO::Guid& p_userUuid,
                                                         const std::string& p_databaseName) {
  BsonDocument counts;
  counts.Append("stats.gamecount", BsonDocument().Append("$size", "$gameList"))
      .Append("stats.quorvelgamecount", CountGamesWithExpansion(3, 7))
      .Append("stats.dremmagamecount", CountGamesWithExpansion(5, 7))
      .Append("stats.gamemode.quickmatch", CountGamesWith("gameMode", 0))
      .Append("stats.gamemode.local", CountGamesWith("gameMode", 1))
      .Append("stats.gamemode.custom", CountGamesWith("gameMode", 3));
  for (int place = 1; place <= 7; ++place)
    counts.Append("stats.position." + std::to_string(place), CountGamesWith("position", place));
  for (int obelon = 1; obelon <= 11; ++obelon)
    counts.Append("stats.obelons." + std::to_string(obelon), CountGamesWith("obelon", obelon));
  for (int players = 3; players <= 7; ++players)
    counts.Append("stats.playerCount." + std::to_string(players), CountGamesWith("playerCount", players));

  BsonDocument totals;
  totals.Append("stats._t", PlayerSarnicStatsMongo::k_discriminator);
  for (const char* sum :
       {"gold", "obelonStepsBuilt", "debts", "shields", "defeatToken", "warToken1", "warToken3", "warToken5"}) {
    totals.Append(std::string("stats.") + sum, BsonDocument().Append("$sum", std::string("$gameList.") + sum));
  }
  const std::pair<const char*, const char*> averages[] = {{"scoreMilitaireAvg", "scoreMilitaire"},
                                                          {"scoreTresorAvg", "scoreTresor"},
                                                          {"scoreObelonAvg", "scoreObelon"},
                                                          {"scoreCivilAvg", "scoreCivil"},
                                                          {"scoreScientifiqueAvg", "scoreScientifique"},
                                                          {"scoreCommerceAvg", "scoreCommerce"},
                                                          {"scoreGuildesAvg", "scoreGuildes"}};
  for (const auto& [element, score] : averages)
    totals.Append(std::string("stats.") + element, Average(score, "$stats.gamecount"));
  // The expansion scores are summed over every game and divided by the games with the expansion.
  totals.Append("stats.scoreQuorvelAvg", Average("scoreQuorvel", "$stats.quorvelgamecount"))
      .Append("stats.scoreDremmaAvg", Average("scoreDremma", "$stats.dremmagamecount"));

  BsonArray pipeline;
  pipeline.Add(BsonDocument().Append("$match", BsonDocument().Append("userid", p_userUuid)))
      .Add(BsonDocument().Append("$project", BsonDocument().Append("stats", 0.0)))
      .Add(BsonDocument().Append("$addFields", counts))
      .Add(BsonDocument().Append("$addFields", totals))
      .Add(BsonDocument().Append("$project", BsonDocument()
                                                 .Append("stats.dremmagamecount", 0.0)
                                                 .Append("stats.quorvelgamecount", 0.0)
                                                 .Append("_t", 0.0)
                                                 .Append("gameList", 0.0)))
      .Add(BsonDocument().Append(
          "$merge", BsonDocument()
                        .Append("into", BsonDocument().Append("db", p_databaseName).Append("coll", "stats"))
                        .Append("on", "userid")));
  return pipeline;
}

void MongoDBSarnicStatisticsDatabase::UpdatePlayerStat(const IO::Guid& p_userUuid) {
  // Read to the end: the merge writes only as the cursor is iterated.
  m_stats.Aggregate(StatsPipeline(p_userUuid, m_client.DatabaseName()), BsonDocument().Append("allowDiskUse", false));
}

void MongoDBSarnicStatisticsDatabase::AddGameEntry(const IO::Guid& p_userUuid,
                                                   const Networking::IGameSarnicStatisticsData& p_record,
                                                   AddCallback p_callback) {
  const auto complete = [&p_callback](SarnicStatisticsDatabaseError p_result) {
    if (p_callback) p_callback(p_result);
  };
  const std::string player = p_userUuid.ToString();
  SarnicStatisticsDatabaseError result = SarnicStatisticsDatabaseError::Failed;
  try {
    const BsonDocument filter = BsonDocument().Append("userid", p_userUuid);
    const BsonDocument game = GameDocument(p_record);
    if (!m_stats.FindOne(filter)) {
      BsonDocument document;
      document.Append("_t", k_playerDiscriminator)
          .Append("userid", p_userUuid)
          .AppendArray("gameList", BsonArray().Add(game))
          .Append("stats", PlayerSarnicStatsMongo::EmptyDocument());
      if (m_stats.InsertOne(document).Failed()) {
        Log(LogLevel::Error, "Create fresh stats player document failed...");
        complete(SarnicStatisticsDatabaseError::Failed);
        return;
      }
      Log(LogLevel::Info, "Fresh stats for player " + player + " document created.");
    }
    const Mongo::WriteResult added =
        m_stats.UpdateOne(filter, BsonDocument().Append("$addToSet", BsonDocument().Append("gameList", game)), false);
    if (!added.Failed()) {
      Log(LogLevel::Info, "Game stat added for player " + player + ".");
      UpdatePlayerStat(p_userUuid);
    }
    result = added.Failed() ? SarnicStatisticsDatabaseError::Failed : SarnicStatisticsDatabaseError::Success;
  } catch (const std::exception& e) {
    Log(LogLevel::Error, std::string("Database exception : ") + e.what());
    result = SarnicStatisticsDatabaseError::DataBaseException;
  }
  complete(result);
}

void MongoDBSarnicStatisticsDatabase::GetPlayerStats(const IO::Guid& p_userUuid, StatsCallback p_callback) {
  const std::string player = p_userUuid.ToString();
  std::shared_ptr<IPlayerGameModeStatisticsData> stats;
  SarnicStatisticsDatabaseError result = SarnicStatisticsDatabaseError::Success;
  try {
    const auto found = m_stats.FindOne(BsonDocument().Append("userid", p_userUuid));
    if (!found) {
      Log(LogLevel::Info, "Player " + player + " has no stats recorded.");
    } else if (found->IsNull("gameList")) {
      Log(LogLevel::Error, "Player " + player + " has no games found.");
    } else if (found->IsNull("stats")) {
      Log(LogLevel::Error, "No stats found for player " + player + ".");
    } else {
      const auto stored = found->GetDocument("stats");
      stats = stored ? PlayerSarnicStatsMongo::FromDocument(*stored) : std::make_shared<PlayerSarnicStatsMongo>();
    }
    if (!stats) stats = std::make_shared<PlayerSarnicStatsMongo>();
  } catch (const std::exception& e) {
    Log(LogLevel::Error, std::string("Database exception : ") + e.what());
    stats.reset();
    result = SarnicStatisticsDatabaseError::DataBaseException;
  }
  if (p_callback) p_callback(result, std::move(stats));
}

}  // namespace Zelmor::Server
