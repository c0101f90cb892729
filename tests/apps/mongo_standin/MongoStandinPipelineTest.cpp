// The stand-in's aggregation: the expression results and their BSON types, the order in which a stage
// sees its input, $merge into the collection it reads, and the refusal of everything else.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CommandError.h"
#include "Database.h"
#include "Pipeline.h"
#include "Value.h"

using MongoStandin::CommandError;
using MongoStandin::Database;
using MongoStandin::Document;
using MongoStandin::ErrorCode;
using MongoStandin::Expression;
using MongoStandin::Value;

namespace {

Document Parse(const std::string& p_json) {
  bson_error_t error;
  bson_t* bson = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(p_json.data()),
                                    static_cast<ssize_t>(p_json.size()), &error);
  EXPECT_NE(bson, nullptr) << error.message << ": " << p_json;
  if (bson == nullptr) return {};
  Document document = MongoStandin::FromBson(*bson);
  bson_destroy(bson);
  return document;
}

// The canonical JSON of a value, "missing" for none.
std::string Canonical(const std::optional<Value>& p_value) {
  if (!p_value) return "missing";
  const std::string json = MongoStandin::ToCanonicalJson(Document{MongoStandin::Field{"v", *p_value}});
  // { "v" : X } -> X
  return json.substr(8, json.size() - 10);
}

std::optional<Value> Evaluate(const std::string& p_expression, const std::string& p_document) {
  const Document holder = Parse("{\"e\": " + p_expression + "}");
  return Expression(holder.front().value).Evaluate(Parse(p_document));
}

std::string CodeName(const Document& p_reply) {
  const Value* name = MongoStandin::Find(p_reply, "codeName");
  return name != nullptr && name->AsString() ? std::string(*name->AsString()) : std::string("ok");
}

TEST(MongoStandinPipelineTest, ExpressionsGiveTheValuesAndTypesMongoDBGives) {
  const std::string games =
      R"({"n": 2, "s": "x", "g": [{"e": 3, "m": 0, "x": 4}, {"e": 5, "m": 1, "x": 0}, {"e": 2, "m": 0}]})";
  const struct {
    const char* expression;
    std::string document;
    const char* expected;
  } cases[] = {
      {R"({"$size": "$g"})", games, R"({ "$numberInt" : "3" })"},
      {R"({"$size": [[1, 2]]})", games, R"({ "$numberInt" : "2" })"},
      // A path through an array of documents: the elements that have the field.
      {R"("$g.x")", games, R"([ { "$numberInt" : "4" }, { "$numberInt" : "0" } ])"},
      {R"("$g.nothing")", games, "[  ]"},
      {R"("$nothing.x")", games, "missing"},
      {R"("$s.x")", games, "missing"},
      {R"({"$sum": "$g.e"})", games, R"({ "$numberInt" : "10" })"},
      {R"({"$sum": "$nothing"})", games, R"({ "$numberInt" : "0" })"},
      {R"({"$sum": "$s"})", games, R"({ "$numberInt" : "0" })"},
      {R"({"$sum": "$n"})", games, R"({ "$numberInt" : "2" })"},
      {R"({"$sum": "$l"})", R"({"l": [2147483647, 1]})", R"({ "$numberLong" : "2147483648" })"},
      {R"({"$sum": "$l"})", R"({"l": [1, {"$numberLong": "2"}]})", R"({ "$numberLong" : "3" })"},
      {R"({"$sum": "$l"})", R"({"l": [1, 0.5, "a", null]})", R"({ "$numberDouble" : "1.5" })"},
      {R"({"$sum": "$l"})", R"({"l": [9223372036854775807, 1]})", R"({ "$numberDouble" : "9223372036854775808.0" })"},
      {R"({"$sum": [1, 2]})", games, R"({ "$numberInt" : "3" })"},
      {R"({"$divide": [6, 4]})", games, R"({ "$numberDouble" : "1.5" })"},
      {R"({"$divide": [4, "$n"]})", games, R"({ "$numberDouble" : "2.0" })"},
      {R"({"$divide": ["$nothing", 2]})", games, "null"},
      {R"({"$eq": ["$n", 2.0]})", games, "true"},
      {R"({"$eq": ["$n", "2"]})", games, "false"},
      {R"({"$eq": ["$nothing", null]})", games, "false"},
      {R"({"$eq": ["$nothing", "$other"]})", games, "true"},
      {R"({"$or": [{"$eq": ["$n", 1]}, {"$eq": ["$n", 2]}]})", games, "true"},
      {R"({"$or": [0, null, "$nothing", false]})", games, "false"},
      {R"({"$cond": [{"$eq": ["$n", 0.0]}, 0.0, {"$divide": [{"$sum": "$g.e"}, "$n"]}]})", games,
       R"({ "$numberDouble" : "5.0" })"},
      {R"({"$cond": [0, "yes", "no"]})", games, R"("no")"},
      {R"({"$cond": ["", "yes", "no"]})", games, R"("yes")"},
      {R"({"$size": {"$filter": {"input": "$g", "cond": {"$eq": ["$$this.m", 0.0]}}}})", games,
       R"({ "$numberInt" : "2" })"},
      {R"({"$size": {"$filter": {"input": "$g", "cond": {"$or": [{"$eq": ["$$this.e", 3.0]}, {"$eq": ["$$this.e", 7.0]}]}}}})",
       games, R"({ "$numberInt" : "1" })"},
      {R"({"$filter": {"input": "$g", "as": "game", "cond": "$$game.x"}})", games,
       R"([ { "e" : { "$numberInt" : "3" }, "m" : { "$numberInt" : "0" }, "x" : { "$numberInt" : "4" } } ])"},
      {R"({"$filter": {"input": "$nothing", "cond": true}})", games, "null"},
      {R"("text")", games, R"("text")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    std::optional<Value> value;
    ASSERT_NO_THROW(value = Evaluate(c.expression, c.document));
    EXPECT_EQ(Canonical(value), c.expected);
  }
}

TEST(MongoStandinPipelineTest, ExpressionErrorsNameTheirCause) {
  const struct {
    const char* expression;
    ErrorCode code;
  } cases[] = {
      {R"({"$size": "$nothing"})", ErrorCode::Location17124},
      {R"({"$size": "$n"})", ErrorCode::Location17124},
      {R"({"$filter": {"input": "$n", "cond": true}})", ErrorCode::Location28651},
      {R"({"$divide": ["$n", 0]})", ErrorCode::BadValue},
      {R"({"$divide": ["$n", "a"]})", ErrorCode::Location16609},
      {R"({"$avg": "$n"})", ErrorCode::InvalidPipelineOperator},
      {R"({"$literal": 1})", ErrorCode::InvalidPipelineOperator},
      {R"({"$cond": {"if": true, "then": 1, "else": 2}})", ErrorCode::NotImplemented},
      {R"({"$eq": [1]})", ErrorCode::BadValue},
      {R"({"$cond": [1, 2]})", ErrorCode::BadValue},
      {R"({"$sum": "$n", "$size": "$n"})", ErrorCode::FailedToParse},
      {R"({"a": 1})", ErrorCode::NotImplemented},
      {R"("$$this.e")", ErrorCode::FailedToParse},
      {R"({"$filter": {"input": "$g", "cond": true, "limit": 1}})", ErrorCode::FailedToParse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    try {
      Evaluate(c.expression, R"({"n": 2})");
      ADD_FAILURE() << "no error";
    } catch (const CommandError& error) {
      EXPECT_EQ(error.Code(), c.code) << error.what();
    }
  }
}

class MongoStandinAggregateTest : public ::testing::Test {
 protected:
  Document Run(const std::string& p_command) { return database.Run(Parse(p_command), "t", 1); }
  std::string Stats(const std::string& p_filter = "{}") {
    const Document reply = Run(R"({"find": "stats", "filter": )" + p_filter + "}");
    const Value& batch = *MongoStandin::Find(MongoStandin::Find(reply, "cursor")->AsDocument(), "firstBatch");
    return MongoStandin::ToRelaxedJson(Document{MongoStandin::Field{"docs", batch}});
  }
  void SetUp() override {
    ASSERT_EQ(CodeName(Run(R"({"createIndexes": "stats", "indexes": [{"key": {"userid": 1}, "name": "userid_1",
                                                                      "unique": true}]})")),
              "ok");
    ASSERT_EQ(CodeName(Run(R"({"insert": "stats", "documents": [
        {"_id": 1, "_t": "P", "userid": "a", "gameList": [{"g": 1}, {"g": 4}], "stats": {"old": true}},
        {"_id": 2, "_t": "P", "userid": "b", "gameList": [], "stats": {}}]})")),
              "ok");
  }

  Database database;
};

TEST_F(MongoStandinAggregateTest, MergeIntoTheSameCollectionReplacesTheMergedFieldsOnly) {
  const Document reply = Run(R"({"aggregate": "stats", "cursor": {}, "allowDiskUse": false, "pipeline": [
      {"$match": {"userid": "a"}},
      {"$project": {"stats": 0}},
      {"$addFields": {"stats.count": {"$size": "$gameList"}, "stats.total": {"$sum": "$gameList.g"}}},
      {"$addFields": {"stats.mean": {"$divide": ["$stats.total", "$stats.count"]}}},
      {"$project": {"stats.total": 0, "_t": 0, "gameList": 0}},
      {"$merge": {"into": {"db": "t", "coll": "stats"}, "on": "userid"}}]})");
  ASSERT_EQ(CodeName(reply), "ok") << MongoStandin::ToRelaxedJson(reply);
  // An empty cursor, whose end the driver reaches at once.
  EXPECT_EQ(MongoStandin::ToRelaxedJson(MongoStandin::Find(reply, "cursor")->AsDocument()),
            R"({ "firstBatch" : [  ], "id" : 0, "ns" : "t.stats" })");
  EXPECT_EQ(Stats(R"({"userid": "a"})"),
            R"({ "docs" : [ { "_id" : 1, "_t" : "P", "userid" : "a", "gameList" : [ { "g" : 1 }, { "g" : 4 } ], )"
            R"("stats" : { "count" : 2, "mean" : 2.5 } } ] })");
  EXPECT_EQ(Stats(R"({"userid": "b"})"),
            R"({ "docs" : [ { "_id" : 2, "_t" : "P", "userid" : "b", "gameList" : [  ], "stats" : {  } } ] })");
}

TEST_F(MongoStandinAggregateTest, AStageSeesTheDocumentAsItEnteredTheStage) {
  ASSERT_EQ(CodeName(Run(R"({"aggregate": "stats", "cursor": {}, "pipeline": [
      {"$match": {"userid": "b"}},
      {"$addFields": {"first": 1, "second": "$first", "stats.x": 1}},
      {"$merge": {"into": "stats", "on": "userid"}}]})")),
            "ok");
  EXPECT_EQ(Stats(R"({"userid": "b"})"),
            R"({ "docs" : [ { "_id" : 2, "_t" : "P", "userid" : "b", "gameList" : [  ], "stats" : { "x" : 1 }, )"
            R"("first" : 1 } ] })");
}

TEST_F(MongoStandinAggregateTest, AResultWithoutAMatchIsInsertedAndWithoutItsKeyRefused) {
  ASSERT_EQ(CodeName(Run(R"({"aggregate": "stats", "cursor": {}, "pipeline": [
      {"$match": {"userid": "a"}}, {"$project": {"_id": 0, "gameList": 0}}, {"$addFields": {"userid": "c"}},
      {"$merge": {"into": "stats", "on": "userid", "whenMatched": "merge", "whenNotMatched": "insert"}}]})")),
            "ok");
  const std::string inserted = Stats(R"({"userid": "c"})");
  EXPECT_NE(inserted.find(R"("_t" : "P", "userid" : "c", "stats" : { "old" : true } } ] })"), std::string::npos)
      << inserted;
  EXPECT_EQ(CodeName(Run(R"({"aggregate": "stats", "cursor": {}, "pipeline": [
      {"$project": {"userid": 0}}, {"$merge": {"into": "stats", "on": "userid"}}]})")),
            "Location51132");
}

TEST_F(MongoStandinAggregateTest, WithoutAMergeTheResultsComeInTheFirstBatch) {
  const Document reply = Run(R"({"aggregate": "stats", "cursor": {"batchSize": 10}, "pipeline": [
      {"$match": {"gameList.g": 4}}, {"$project": {"gameList": 0, "stats": 0, "_t": 0}}]})");
  EXPECT_EQ(MongoStandin::ToRelaxedJson(reply),
            R"({ "cursor" : { "firstBatch" : [ { "_id" : 1, "userid" : "a" } ], "id" : 0, "ns" : "t.stats" }, )"
            R"("ok" : 1.0 })");
}

TEST_F(MongoStandinAggregateTest, EverythingElseIsRefusedByName) {
  const struct {
    const char* pipeline;
    const char* codeName;
  } cases[] = {
      {R"([{"$group": {"_id": null}}])", "Location40324"},
      {R"([{"$unwind": "$gameList"}])", "Location40324"},
      {R"([{"$set": {"a": 1}}])", "Location40324"},
      {R"([{"$match": {}, "$project": {"a": 0}}])", "Location40323"},
      {R"([{"$match": {"$expr": true}}])", "BadValue"},
      {R"([{"$match": {"a": {"$gt": 1}}}])", "BadValue"},
      {R"([{"$project": {"a": 1}}])", "NotImplemented"},
      {R"([{"$project": {"a": "$b"}}])", "NotImplemented"},
      {R"([{"$project": {}}])", "Location51272"},
      {R"([{"$addFields": {"a": {"$avg": "$b"}}}])", "InvalidPipelineOperator"},
      {R"([{"$addFields": {"$a": 1}}])", "BadValue"},
      {R"([{"$addFields": {"gameList.x": 1}}])", "NotImplemented"},
      {R"([{"$merge": {"into": "stats", "on": "userid"}}, {"$match": {}}])", "Location40601"},
      {R"([{"$merge": {"into": "stats", "on": "userid", "whenMatched": "replace"}}])", "NotImplemented"},
      {R"([{"$merge": {"into": "stats", "on": "userid", "whenNotMatched": "discard"}}])", "NotImplemented"},
      {R"([{"$merge": {"into": "stats", "on": "userid", "let": {}}}])", "UnknownField"},
      {R"([{"$merge": {"into": "stats", "on": "_t"}}])", "Location51183"},
      {R"([{"$merge": {"into": "elsewhere", "on": "userid"}}])", "Location51183"},
      {R"([{"$merge": {"on": "userid"}}])", "FailedToParse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pipeline);
    EXPECT_EQ(CodeName(Run(std::string(R"({"aggregate": "stats", "cursor": {}, "pipeline": )") + c.pipeline + "}")),
              c.codeName);
  }
  EXPECT_EQ(CodeName(Run(R"({"aggregate": "stats", "pipeline": []})")), "FailedToParse");
  EXPECT_EQ(CodeName(Run(R"({"aggregate": "stats", "cursor": {}, "pipeline": [], "explain": true})")), "UnknownField");
  // A refused pipeline wrote nothing, not even its stages before the refusal.
  EXPECT_EQ(CodeName(Run(R"({"aggregate": "stats", "cursor": {}, "pipeline": [
      {"$addFields": {"stats": 1}}, {"$merge": {"into": "stats", "on": "userid", "whenMatched": "keepExisting"}}]})")),
            "NotImplemented");
  EXPECT_NE(Stats(R"({"userid": "a"})").find(R"("stats" : { "old" : true })"), std::string::npos);
}

}  // namespace
