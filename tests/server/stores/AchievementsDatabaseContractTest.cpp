// Both achievements stores held to one contract.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/mongo/MongoClient.h"
#include "server/mongo/MongoDBAchievementsDatabase.h"
#include "server/roles/AchievementsDatabase.h"
#include "server/stores/StoreFactories.h"

using namespace Zelmor;
using namespace Zelmor::Server;
using namespace ZlmTest;
using E = AchievementsDatabaseError;

namespace {

// The two ends of the 32-bit range, used to show that totals wrap around instead of stopping at a
// limit.
constexpr std::int32_t k_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t k_min = std::numeric_limits<std::int32_t>::min();

// Runs each typed test against one kind of store. Stores says whether the kind must be skipped,
// whether it is MongoDB (k_mongo) and, if so, which connection to use; the tests then see only the
// IAchievementsDatabase interface, apart from their k_mongo branches.
template <class Stores>
class AchievementsDatabaseContract : public testing::Test {
 protected:
  void SetUp() override {
    // Checked before Stores is constructed. GTEST_SKIP returns from SetUp and the test body is not
    // run, so the null m_store is never used.
    if (Stores::Skip()) GTEST_SKIP() << MongoTestServer::k_uriVariable << " is not set";
    m_stores = std::make_unique<Stores>();
    if constexpr (Stores::k_mongo)
      m_store = std::make_shared<MongoDBAchievementsDatabase>(m_stores->Connection());
    else
      m_store = std::make_shared<NoDBAchievementsDatabase>();
  }

  // What one callback delivered. The error starts as NotImplemented, which no test here expects,
  // so a callback that never came cannot pass for a result.
  struct Got {
    int calls = 0;
    E error = E::NotImplemented;
    IO::IntIntMap data;
  };
  // The callback writes to a local by reference, so the store has to call it before
  // GetAchievements returns, and exactly once. Without a record, data stays empty.
  Got Get(const IO::Guid& p_uuid) {
    Got got;
    m_store->GetAchievements(p_uuid, [&](E p_error, const std::shared_ptr<const IPlayerAchievementsData>& p_record) {
      ++got.calls;
      got.error = p_error;
      if (p_record) {
        EXPECT_EQ(p_record->UUID(), p_uuid);
        got.data = p_record->AchievementsData();
      }
    });
    EXPECT_EQ(got.calls, 1);
    return got;
  }
  Got Progress(const IO::Guid& p_uuid, const IO::IntIntMap& p_increments) {
    Got got;
    m_store->ProgressAchievements(p_uuid, p_increments, [&](E p_error, const IO::IntIntMap& p_totals) {
      ++got.calls;
      got.error = p_error;
      got.data = p_totals;
    });
    EXPECT_EQ(got.calls, 1);
    return got;
  }
  // The stored documents, as canonical JSON without their "_id" (MongoDB only).
  std::vector<Mongo::BsonDocument> Documents() {
    Mongo::MongoClient client(m_stores->Connection());
    return client.Collection(MongoDBAchievementsDatabase::k_collection).Find(Mongo::BsonDocument());
  }

  // Declared before m_store and therefore destroyed after it, so the store is released while its
  // backing still exists.
  std::unique_ptr<Stores> m_stores;
  std::shared_ptr<IAchievementsDatabase> m_store;
};

}  // namespace

TYPED_TEST_SUITE(AchievementsDatabaseContract, StoreKinds, StoreNames);

// The steps build on each other, so their order matters. An answer holds the new totals of just
// the keys in that request: after {5: 5, 9: 1}, adding -1 to key 5 answers {5: 4} and leaves out
// 9. Key 7 goes from k_max to k_min by adding 1 and back by adding -1. Key -3 gets k_min twice,
// which sums to -2^32 and wraps to 0.
TYPED_TEST(AchievementsDatabaseContract, TotalsStartEmptyAddUpPerPlayerAndWrapAtThirtyTwoBits) {
  const IO::Guid ann = IO::Guid::NewGuid();
  const IO::Guid bob = IO::Guid::NewGuid();
  const auto first = this->Get(ann);
  EXPECT_EQ(first.error, E::Success);
  EXPECT_EQ(first.data, IO::IntIntMap{});

  // clang-format off
  const struct { IO::IntIntMap increments; IO::IntIntMap answer; } steps[] = {
    {{{5, 2}},           {{5, 2}}},
    {{{5, 3}, {9, 1}},   {{5, 5}, {9, 1}}},
    {{{5, -1}},          {{5, 4}}},
    {{},                 {}},
    {{{7, k_max}},       {{7, k_max}}},
    {{{7, 1}},           {{7, k_min}}},
    {{{7, -1}},          {{7, k_max}}},
    {{{-3, k_min}},      {{-3, k_min}}},
    {{{-3, k_min}},      {{-3, 0}}},
  };
  // clang-format on
  for (const auto& step : steps) {
    const auto progressed = this->Progress(ann, step.increments);
    EXPECT_EQ(progressed.error, E::Success);
    EXPECT_EQ(progressed.data, step.answer);
  }
  // A read gives the whole record, including the 9 that later answers left out and the -3 whose
  // total is 0.
  EXPECT_EQ(this->Get(ann).data, (IO::IntIntMap{{-3, 0}, {5, 4}, {7, k_max}, {9, 1}}));
  EXPECT_EQ(this->Progress(bob, {{5, 1}}).data, (IO::IntIntMap{{5, 1}}));
  // Bob's progress on the same key must leave Ann's total at 4.
  EXPECT_EQ(this->Get(ann).data.at(5), 4);

  if constexpr (TypeParam::k_mongo) {
    const auto documents = this->Documents();
    // One document for each player, however many steps Ann made.
    ASSERT_EQ(documents.size(), 2u);
    const std::string json = documents[0].ToCanonicalJson();
    EXPECT_EQ(documents[0].GetGuid("userid"), ann);
    // Subtype 04 is the standard BSON binary subtype for a UUID.
    EXPECT_NE(json.find(R"("subType" : "04")"), std::string::npos) << json;
    // The totals are an array of k/v pairs in ascending key order, with both parts kept as 32-bit
    // integers.
    EXPECT_NE(json.find(R"("achievements" : [ { "k" : { "$numberInt" : "-3" }, "v" : { "$numberInt" : "0" } }, )"
                        R"({ "k" : { "$numberInt" : "5" }, "v" : { "$numberInt" : "4" } }, )"
                        R"({ "k" : { "$numberInt" : "7" }, "v" : { "$numberInt" : "2147483647" } }, )"
                        R"({ "k" : { "$numberInt" : "9" }, "v" : { "$numberInt" : "1" } } ] })"),
              std::string::npos)
        << json;
  }
}

TYPED_TEST(AchievementsDatabaseContract, TheFirstReadCreatesAnEmptyRecordAndTheEmptyUuidGetsNone) {
  const IO::Guid ann = IO::Guid::NewGuid();
  EXPECT_EQ(this->Get(ann).error, E::Success);
  if constexpr (TypeParam::k_mongo) {
    const auto documents = this->Documents();
    ASSERT_EQ(documents.size(), 1u);
    const std::string json = documents[0].ToCanonicalJson();
    EXPECT_NE(json.find(R"("achievements" : [  ] })"), std::string::npos) << json;
  }
  // Reading and progressing are both refused for the empty GUID, with no totals handed out.
  for (const auto& got : {this->Get(IO::Guid()), this->Progress(IO::Guid(), {{1, 1}})}) {
    EXPECT_EQ(got.error, E::Failed);
    EXPECT_EQ(got.data, IO::IntIntMap{});
  }
  if constexpr (TypeParam::k_mongo) {
    // Still the one record made by Ann's read, so the two refused calls created nothing.
    EXPECT_EQ(this->Documents().size(), 1u);
  } else {
    // RecordCount is not reached through the interface, hence the cast to the concrete store.
    EXPECT_EQ(std::dynamic_pointer_cast<NoDBAchievementsDatabase>(this->m_store)->RecordCount(), 1u);
  }
}

// Reading filters entry by entry. The first entry counts although it has an extra field; the
// second has a text key and the third a key of 2^40, which does not fit 32 bits, so both are
// passed over. That leaves {5: 2}, and the unknown "level" field of the document does no harm
// either.
TEST(MongoAchievementsDocuments, ElementsWrittenByOthersAreIgnoredWhenReading) {
  StandinStores stores;
  Mongo::MongoClient client(stores.Connection());
  const IO::Guid ann = IO::Guid::NewGuid();
  std::vector<Mongo::BsonDocument> entries = {
      Mongo::BsonDocument().Append("k", std::int32_t{5}).Append("v", std::int32_t{2}).Append("note", "x"),
      Mongo::BsonDocument().Append("k", "not a number").Append("v", std::int32_t{1}),
      Mongo::BsonDocument().Append("k", std::int64_t{1} << 40).Append("v", std::int32_t{1})};
  client.Collection("achievements")
      .InsertOne(Mongo::BsonDocument()
                     .Append("userid", ann)
                     .Append("level", std::int32_t{3})
                     .AppendArray("achievements", entries));
  MongoDBAchievementsDatabase store(stores.Connection());
  store.GetAchievements(ann, [](E p_error, const std::shared_ptr<const IPlayerAchievementsData>& p_record) {
    EXPECT_EQ(p_error, E::Success);
    EXPECT_EQ(p_record->AchievementsData(), (IO::IntIntMap{{5, 2}}));
  });
}

TEST(MongoAchievementsDocuments, ATotalTheServerRefusesIsAFailureAndNoNewTotal) {
  StandinStores stores;
  Mongo::MongoClient client(stores.Connection());
  MongoDBAchievementsDatabase store(stores.Connection());
  const IO::Guid ann = IO::Guid::NewGuid();
  const IO::Guid bob = IO::Guid::NewGuid();
  // Ann's totals must be stored first, as they are what Bob's write collides with.
  store.ProgressAchievements(ann, {{5, 1}}, [](E p_error, const IO::IntIntMap&) { EXPECT_EQ(p_error, E::Success); });
  // A unique index on the totals makes Bob's equal totals a write the server refuses.
  client.Collection("achievements").CreateUniqueIndex("achievements");
  int calls = 0;
  store.ProgressAchievements(bob, {{5, 1}}, [&](E p_error, const IO::IntIntMap& p_totals) {
    ++calls;
    // The caller is told of the failure and gets an empty map, not the {5: 1} that could not be
    // saved.
    EXPECT_EQ(p_error, E::Failed);
    EXPECT_EQ(p_totals, IO::IntIntMap{});
  });
  EXPECT_EQ(calls, 1);
  // The refused write left no totals behind, and a later read for Bob still succeeds.
  store.GetAchievements(bob, [](E p_error, const std::shared_ptr<const IPlayerAchievementsData>& p_record) {
    EXPECT_EQ(p_error, E::Success);
    EXPECT_EQ(p_record->AchievementsData(), IO::IntIntMap{});
  });
}
