// Both game-user stores held to one contract; where they differ by design each keeps its own column.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/stores/StoreFactories.h"

using namespace Zelmor;
using namespace ZlmTest;
using Tarvo::EloMap;
using Tarvo::ITarvoUserData;
using Tarvo::TarvoUsersDatabaseError;

namespace {

// What a look-up or creation callback delivered. The callbacks fill it from a braced list, so the
// field order matters. The error starts as DataBaseException, which no test here expects, so a
// callback that never ran can't pass for Success or UserNotFound.
struct FoundUser {
  std::shared_ptr<ITarvoUserData> record;
  TarvoUsersDatabaseError error = TarvoUsersDatabaseError::DataBaseException;
  int calls = 0;
};
struct FoundElo {
  std::shared_ptr<EloMap> elo;
  TarvoUsersDatabaseError error = TarvoUsersDatabaseError::DataBaseException;
  int calls = 0;
};

// Wraps the callback interface of the user store in methods that return values, so tests read as
// plain calls. The lambdas write to locals, so each store has to answer before its method returns.
template <class Stores>
class TarvoUsersDatabaseContract : public testing::Test {
 protected:
  void SetUp() override {
    if (Stores::Skip()) GTEST_SKIP() << MongoTestServer::k_uriVariable << " is not set";
    m_stores = std::make_unique<Stores>();
    m_store = m_stores->TarvoUsers();
  }

  FoundUser Create(const IO::Guid& p_id) {
    FoundUser found;
    m_store->CreateUserData(p_id, [&](std::shared_ptr<ITarvoUserData> p_record, TarvoUsersDatabaseError p_error) {
      // The old call count is read while the new value is being built, before the assignment
      // replaces it, so a second callback would leave 2. The count is returned and not checked
      // here; tests that care compare it with 1.
      found = {std::move(p_record), p_error, found.calls + 1};
    });
    return found;
  }
  FoundUser Get(const IO::Guid& p_id) {
    FoundUser found;
    m_store->GetUserData(p_id, [&](std::shared_ptr<ITarvoUserData> p_record, TarvoUsersDatabaseError p_error) {
      found = {std::move(p_record), p_error, found.calls + 1};
    });
    return found;
  }
  // Goes through GetUserElo, a separate path from the Elo map inside the full record, so both ways
  // of reading the ratings get tested.
  FoundElo Elo(const IO::Guid& p_id) {
    FoundElo found;
    m_store->GetUserElo(p_id, [&](std::shared_ptr<EloMap> p_elo, TarvoUsersDatabaseError p_error) {
      found = {std::move(p_elo), p_error, found.calls + 1};
    });
    return found;
  }
  // Only the error is returned, so the check for exactly one callback has to happen here and not
  // in the tests.
  TarvoUsersDatabaseError SetAvatar(const IO::Guid& p_id, int p_avatar) {
    TarvoUsersDatabaseError error = TarvoUsersDatabaseError::DataBaseException;
    int calls = 0;
    m_store->SetUserAvatar(p_id, p_avatar, [&](TarvoUsersDatabaseError p_error) {
      error = p_error;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return error;
  }
  TarvoUsersDatabaseError SetElo(const IO::Guid& p_id, const EloMap& p_elo) {
    TarvoUsersDatabaseError error = TarvoUsersDatabaseError::DataBaseException;
    int calls = 0;
    m_store->SetUserElo(p_id, p_elo, [&](TarvoUsersDatabaseError p_error) {
      error = p_error;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return error;
  }

  // Declared before the store so that it's destroyed after it; for the Mongo kinds this object
  // owns the server the store talks to.
  std::unique_ptr<Stores> m_stores;
  std::shared_ptr<Tarvo::ITarvoUsersDatabase> m_store;
};

TYPED_TEST_SUITE(TarvoUsersDatabaseContract, StoreKinds, StoreNames);

TYPED_TEST(TarvoUsersDatabaseContract, NewRecordIsEmptyAndReadsBack) {
  const IO::Guid id = IO::Guid::NewGuid();
  const FoundUser created = this->Create(id);
  EXPECT_EQ(created.calls, 1);
  EXPECT_EQ(created.error, TarvoUsersDatabaseError::Success);
  // An assertion that stops the test, since the next line dereferences the record.
  ASSERT_TRUE(created.record);
  EXPECT_EQ(created.record->UUID(), id);

  const FoundUser found = this->Get(id);
  EXPECT_EQ(found.calls, 1);
  EXPECT_EQ(found.error, TarvoUsersDatabaseError::Success);
  ASSERT_TRUE(found.record);
  EXPECT_EQ(found.record->UUID(), id);
  EXPECT_EQ(found.record->Avatar(), 0);
  EXPECT_TRUE(found.record->AvailableAvatars().empty());
  EXPECT_TRUE(found.record->Elo().empty());

  // A known user without ratings gives Success and an empty map. An unknown user gives
  // UserNotFound and a null pointer, so callers can tell the two apart.
  const FoundElo elo = this->Elo(id);
  EXPECT_EQ(elo.calls, 1);
  EXPECT_EQ(elo.error, TarvoUsersDatabaseError::Success);
  ASSERT_TRUE(elo.elo);
  EXPECT_TRUE(elo.elo->empty());

  // The out-value forms give the same.
  std::shared_ptr<ITarvoUserData> record;
  EXPECT_EQ(this->m_store->GetUserData(id, record), TarvoUsersDatabaseError::Success);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->UUID(), id);
}

TYPED_TEST(TarvoUsersDatabaseContract, UnknownUserIsNotFoundAndCannotBeChanged) {
  const IO::Guid id = IO::Guid::NewGuid();
  // Some other user exists, so the look-ups below have to fail on the id and not merely because
  // the store is empty.
  this->Create(IO::Guid::NewGuid());
  // Covers an id that was never created as well as a default-constructed one, which must be
  // treated as just another unknown user.
  for (const IO::Guid& unknown : {id, IO::Guid()}) {
    const FoundUser found = this->Get(unknown);
    EXPECT_EQ(found.calls, 1);
    EXPECT_EQ(found.error, TarvoUsersDatabaseError::UserNotFound);
    EXPECT_FALSE(found.record);
    const FoundElo elo = this->Elo(unknown);
    EXPECT_EQ(elo.calls, 1);
    EXPECT_EQ(elo.error, TarvoUsersDatabaseError::UserNotFound);
    EXPECT_FALSE(elo.elo);
    // Nothing was changed, so neither store reports success.
    EXPECT_EQ(this->SetAvatar(unknown, 7), TarvoUsersDatabaseError::Failed);
    EXPECT_EQ(this->SetElo(unknown, EloMap{{"elo", 1320}}), TarvoUsersDatabaseError::Failed);
  }
  std::shared_ptr<ITarvoUserData> record;
  EXPECT_EQ(this->m_store->GetUserData(id, record), TarvoUsersDatabaseError::UserNotFound);
  EXPECT_FALSE(record);
  // Operations without a callback still run.
  this->m_store->SetUserAvatar(id, 3, nullptr);
  // Nothing can be observed without a callback, so these two calls only require that the store
  // doesn't throw or crash on an empty one, even for an unknown user.
  this->m_store->GetUserElo(id, nullptr);
}

TYPED_TEST(TarvoUsersDatabaseContract, AvatarAndEloAreSetApartAndHandedOutAsCopies) {
  const IO::Guid id = IO::Guid::NewGuid();
  const IO::Guid other = IO::Guid::NewGuid();
  this->Create(id);
  this->Create(other);

  // The ratings are written before the avatar, so the read that follows shows that setting the
  // avatar kept the map. The later SetElo tests the opposite direction.
  EXPECT_EQ(this->SetElo(id, EloMap{{"elo", 1320}, {"elomax", 1320}, {"elocount", 1}}),
            TarvoUsersDatabaseError::Success);
  EXPECT_EQ(this->SetAvatar(id, -4), TarvoUsersDatabaseError::Success);
  FoundUser found = this->Get(id);
  ASSERT_TRUE(found.record);
  EXPECT_EQ(found.record->Avatar(), -4);
  EXPECT_EQ(found.record->Elo(), (EloMap{{"elo", 1320}, {"elomax", 1320}, {"elocount", 1}}));

  // A later map replaces the whole map; the avatar stays.
  EXPECT_EQ(this->SetElo(id, EloMap{{"elo", 1280}}), TarvoUsersDatabaseError::Success);
  FoundElo elo = this->Elo(id);
  ASSERT_TRUE(elo.elo);
  // The first map had three keys. Comparing the whole map shows that "elomax" and "elocount" are
  // gone and weren't merged with the new value.
  EXPECT_EQ(*elo.elo, (EloMap{{"elo", 1280}}));
  EXPECT_EQ(this->Get(id).record->Avatar(), -4);

  // Changing what a store handed out changes nothing stored.
  (*elo.elo)["elo"] = 9999;
  // This record was read before the second SetElo. Its changes to 55 and 1 stay local: a new read
  // still gives avatar -4 and rating 1280.
  found.record->SetAvatar(55);
  found.record->SetEloValue("elo", 1);
  EXPECT_EQ(this->Get(id).record->Avatar(), -4);
  EXPECT_EQ(this->Elo(id).elo->at("elo"), 1280);

  // The other user is untouched.
  const FoundUser untouched = this->Get(other);
  EXPECT_EQ(untouched.record->Avatar(), 0);
  EXPECT_TRUE(untouched.record->Elo().empty());
}

// Avatar 12 marks the first record. The second creation hands back a record with avatar 0, so a
// look-up that then returns 12 proves the first one is still the one found.
TYPED_TEST(TarvoUsersDatabaseContract, SecondRecordForOneUser) {
  const IO::Guid id = IO::Guid::NewGuid();
  this->Create(id);
  EXPECT_EQ(this->SetAvatar(id, 12), TarvoUsersDatabaseError::Success);
  const FoundUser second = this->Create(id);
  EXPECT_EQ(second.calls, 1);
  // The record is handed over on both kinds, even where the error is Failed, so a non-null record
  // alone doesn't mean it was stored.
  ASSERT_TRUE(second.record);
  EXPECT_EQ(second.record->Avatar(), 0);
  // MongoDB's unique index refuses it; the in-memory store appends it, and look-ups see the first.
  EXPECT_EQ(second.error, TypeParam::k_mongo ? TarvoUsersDatabaseError::Failed : TarvoUsersDatabaseError::Success);
  EXPECT_EQ(this->Get(id).record->Avatar(), 12);
}

// Tests the record class by itself, without a store, so it runs once and not per store kind.
TEST(TarvoUserDataTest, RecordOperations) {
  Tarvo::TarvoUserData user(IO::Guid::NewGuid());
  user.AddAvailableAvatar(1001);
  user.AddAvailableAvatar(1002);
  // Adding 1001 again changes nothing: the list keeps one entry per avatar, in the order they were
  // first added.
  user.AddAvailableAvatar(1001);
  EXPECT_EQ(user.AvailableAvatars(), (std::vector<std::int32_t>{1001, 1002}));
  // The return value tells whether the avatar was in the list; removing one that isn't there
  // leaves the list alone.
  EXPECT_FALSE(user.RemoveAvailableAvatar(1005));
  EXPECT_TRUE(user.RemoveAvailableAvatar(1001));
  EXPECT_EQ(user.AvailableAvatars(), (std::vector<std::int32_t>{1002}));

  // Starts at -1 to show that a failed look-up still writes to the output, setting it to 0.
  // Callers can't rely on a preset default surviving.
  std::int32_t value = -1;
  EXPECT_FALSE(user.TryGetEloValue("elo", value));
  EXPECT_EQ(value, 0);
  user.SetEloValue("elo", 1300);
  // Setting the same key again overwrites it, so the value read is 1310 and the map still has one
  // entry.
  user.SetEloValue("elo", 1310);
  EXPECT_TRUE(user.TryGetEloValue("elo", value));
  EXPECT_EQ(value, 1310);
  EXPECT_EQ(user.Elo().size(), 1u);
}

}  // namespace
