// Both account stores held to one contract; where the two differ by design each keeps its own column.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/stores/StoreFactories.h"
#include "server/support/AuthTestData.h"

using namespace Zelmor;
using namespace Zelmor::Server;
using namespace ZlmTest;

namespace {

// Builds an unsaved account. Each call draws a new UUID and token, so two accounts of the same
// name still differ. The confirmed flag is not set here, which is why a read-back expects it to be
// false.
Networking::AccountInfoData Account(const std::string& p_name, const std::string& p_email) {
  Networking::AccountInfoData account;
  account.SetUserUUID(IO::Guid::NewGuid());
  account.SetUsername(p_name);
  account.SetEmail(p_email);
  account.SetPassword("hash-of-" + p_name);
  account.SetUserToken(IO::Guid::NewGuid());
  account.SetIsGuest(false);
  account.SetIsAdmin(true);
  account.SetStatus("offline");
  account.SetProperties(IO::StringMap{{"fb_salt", "s"}, {"fb_hash", "h"}});
  return account;
}

using Found = ZlmTest::FoundAccount;
using ZlmTest::Into;

// Runs each typed test against one kind of store, which Stores creates and hands out through
// Auth(). Tests work on the interface and branch on k_mongo just where the two kinds are meant to
// differ.
template <class Stores>
class AuthDatabaseContract : public testing::Test {
 protected:
  void SetUp() override {
    // Leaves SetUp before anything is created; a skipped test's body is not run, so it never meets
    // the null m_store.
    if (Stores::Skip()) GTEST_SKIP() << MongoTestServer::k_uriVariable << " is not set";
    m_stores = std::make_unique<Stores>();
    m_store = m_stores->Auth();
  }

  // For accounts that are expected to be accepted. A failure is reported but does not stop the
  // test, so callers that go on to use the record assert it first. A test that expects a refusal
  // calls CreateAccount itself.
  std::shared_ptr<IAuthData> Create(const Networking::AccountInfoData& p_account) {
    Found found;
    m_store->CreateAccount(p_account, Into(found));
    EXPECT_EQ(found.calls, 1);
    EXPECT_EQ(found.error, AuthDatabaseError::Success);
    return found.record;
  }
  Found ByName(const std::string& p_name) {
    Found found;
    m_store->GetAccount(p_name, Into(found));
    return found;
  }
  Found ById(const IO::Guid& p_id) {
    Found found;
    m_store->GetAccount(p_id, Into(found));
    return found;
  }
  // Runs an operation that reports only an error code. The code starts as Failed, so a callback
  // that never came cannot look like Success. The callback writes to locals by reference, so it
  // has to arrive, once, before the operation returns.
  AuthDatabaseError Run(const std::function<void(IAuthDatabase::ErrorCallback)>& p_operation) {
    AuthDatabaseError error = AuthDatabaseError::Failed;
    int calls = 0;
    p_operation([&](AuthDatabaseError p_error) {
      error = p_error;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return error;
  }

  // Declared first so that it is destroyed last, after the store that came from it.
  std::unique_ptr<Stores> m_stores;
  std::shared_ptr<IAuthDatabase> m_store;
};

// Each TYPED_TEST below is run once for every type in StoreKinds.
TYPED_TEST_SUITE(AuthDatabaseContract, StoreKinds, StoreNames);

TYPED_TEST(AuthDatabaseContract, CreatedAccountReadsBackByIdNameAndEmailWithEveryField) {
  const auto account = Account("Alice", "alice@example.org");
  const auto created = this->Create(account);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->UUID(), account.UserUUID());

  Found byEmail;
  this->m_store->GetAccountByEmail("alice@example.org", Into(byEmail));
  // The account was stored as "Alice" and is looked up as "alice": the name ignores case, yet the
  // record keeps its original spelling.
  for (const Found& found : {this->ById(account.UserUUID()), this->ByName("alice"), byEmail}) {
    ASSERT_EQ(found.error, AuthDatabaseError::Success);
    ASSERT_TRUE(found.record);
    const IAuthData& r = *found.record;
    EXPECT_EQ(r.UUID(), account.UserUUID());
    EXPECT_EQ(r.Username(), "Alice");
    EXPECT_EQ(r.Email(), "alice@example.org");
    EXPECT_EQ(r.Password(), "hash-of-Alice");
    EXPECT_EQ(r.Token(), account.UserToken());
    EXPECT_TRUE(r.IsAdmin());
    EXPECT_FALSE(r.IsGuest());
    EXPECT_FALSE(r.IsEmailConfirmed());
    EXPECT_EQ(r.Status(), "offline");
    EXPECT_EQ(r.Properties(), (IO::StringMap{{"fb_salt", "s"}, {"fb_hash", "h"}}));
  }

  // A returned record is a copy.
  this->ById(account.UserUUID()).record->SetPassword("changed");
  // Read again from the store, since only a fresh copy shows whether the change above leaked into
  // it.
  EXPECT_EQ(this->ById(account.UserUUID()).record->Password(), "hash-of-Alice");

  Found missing;
  // E-mail addresses, unlike names, are matched with their exact case.
  this->m_store->GetAccountByEmail("ALICE@example.org", Into(missing));
  EXPECT_EQ(missing.error, AuthDatabaseError::UserNotFound);
  EXPECT_FALSE(missing.record);
  EXPECT_EQ(this->ById(IO::Guid::NewGuid()).error, AuthDatabaseError::UserNotFound);
}

// The names are chosen so that a look-up treating the query as a pattern would show. As regular
// expressions, "a.b" also fits "axb", "a*" fits "aaa" and "(x)" fits "x"; ".*" and "b|x" would
// find something although no account has such a name. "bo" and "ob" would be found in "bob" if
// parts of a name counted. "É" finding "é" shows that case is ignored beyond ASCII too.
TYPED_TEST(AuthDatabaseContract, NameLookUpIsWholeNameIgnoringCaseAndLiteral) {
  for (const char* name : {"bob", "a.b", "axb", "a*", "aaa", "(x)", "x", "é"}) {
    this->Create(Account(name, std::string(name) + "@example.org"));
  }
  struct Case {
    const char* query;
    const char* found;  // nullptr: nothing
  };
  const Case cases[] = {
      {"BOB", "bob"},  {"bo", nullptr}, {"ob", nullptr}, {"a.b", "a.b"},  {"a*", "a*"},
      {"a+", nullptr}, {"(x)", "(x)"},  {"É", "é"},      {".*", nullptr}, {"b|x", nullptr},
  };
  for (const Case& c : cases) {
    const Found found = this->ByName(c.query);
    // A miss needs both signs: the error code and no record.
    if (c.found == nullptr) {
      EXPECT_EQ(found.error, AuthDatabaseError::UserNotFound) << c.query;
      EXPECT_FALSE(found.record) << c.query;
    } else {
      ASSERT_EQ(found.error, AuthDatabaseError::Success) << c.query;
      EXPECT_EQ(found.record->Username(), c.found) << c.query;
    }
  }
}

TYPED_TEST(AuthDatabaseContract, GetAccountsGivesTheKnownIdsInEachStoresOrder) {
  const auto first = Account("first", "first@example.org");
  const auto second = Account("second", "second@example.org");
  this->Create(first);
  this->Create(second);

  std::vector<std::string> names;
  AuthDatabaseError error = AuthDatabaseError::Failed;
  // Replaces names on each call, so a list left from an earlier request cannot mix with the new
  // one.
  auto collect = [&](const std::vector<std::shared_ptr<IAuthData>>& p_list, AuthDatabaseError p_error) {
    names.clear();
    for (const auto& r : p_list) names.push_back(r->Username());
    error = p_error;
  };
  // Asks for second, an unknown id, first and second again. The unknown id is passed over without
  // an error, because other ids were found.
  this->m_store->GetAccounts({second.UserUUID(), IO::Guid::NewGuid(), first.UserUUID(), second.UserUUID()}, collect);
  EXPECT_EQ(error, AuthDatabaseError::Success);
  if constexpr (TypeParam::k_mongo) {
    EXPECT_EQ(names, (std::vector<std::string>{"second", "first", "second"}));  // request order, repeats kept
  } else {
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));  // stored order, each once
  }

  // An empty request and one with only unknown ids end alike: no match at all is UserNotFound, not
  // Success with an empty list.
  for (const std::vector<IO::Guid>& ids : {std::vector<IO::Guid>{}, std::vector<IO::Guid>{IO::Guid::NewGuid()}}) {
    // Disappears only if collect is called, so the empty list checked below really came from the
    // store.
    names = {"stale"};
    this->m_store->GetAccounts(ids, collect);
    EXPECT_EQ(error, AuthDatabaseError::UserNotFound);
    EXPECT_TRUE(names.empty());
  }
}

// Updates go by id, by e-mail or by a whole account, and each is read back through ById. Every one
// of them is then repeated for an account that does not exist, which must give UserNotFound.
TYPED_TEST(AuthDatabaseContract, UpdatesChangeTheMatchedAccountAndReportUnknownOnes) {
  auto account = Account("carol", "carol@example.org");
  this->Create(account);
  const IO::Guid id = account.UserUUID();
  auto* store = this->m_store.get();

  EXPECT_EQ(this->Run([&](auto cb) { store->UpdatePassword(id, "p1", cb); }), AuthDatabaseError::Success);
  EXPECT_EQ(this->ById(id).record->Password(), "p1");
  // The explicit std::string picks the overload that looks the account up by e-mail, not by id.
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdatePassword(std::string("carol@example.org"), "p2", cb); }),
            AuthDatabaseError::Success);
  EXPECT_EQ(this->ById(id).record->Password(), "p2");
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdateStatus(id, "online", cb); }), AuthDatabaseError::Success);
  EXPECT_EQ(this->ById(id).record->Status(), "online");

  account.SetIsEmailConfirmed(true);
  account.SetProperties(IO::StringMap{{"k", "v"}});
  // UpdateAccount writes the whole local account, which never learned of the passwords p1 and p2.
  // Its old hash therefore replaces p2, as the last check of this block expects.
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdateAccount(account, cb); }), AuthDatabaseError::Success);
  const auto updated = this->ById(id).record;
  EXPECT_TRUE(updated->IsEmailConfirmed());
  // The properties are replaced, not merged: the two fb_ entries from creation are gone.
  EXPECT_EQ(updated->Properties(), (IO::StringMap{{"k", "v"}}));
  EXPECT_EQ(updated->Password(), "hash-of-carol");

  // Nothing matched: no account changed, on either store.
  const IO::Guid unknown = IO::Guid::NewGuid();
  const auto stranger = Account("stranger", "stranger@example.org");
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdatePassword(unknown, "x", cb); }), AuthDatabaseError::UserNotFound);
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdatePassword(std::string("nobody@example.org"), "x", cb); }),
            AuthDatabaseError::UserNotFound);
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdateStatus(unknown, "online", cb); }), AuthDatabaseError::UserNotFound);
  EXPECT_EQ(this->Run([&](auto cb) { store->UpdateAccount(stranger, cb); }), AuthDatabaseError::UserNotFound);
  // An update of an unknown account must not create it.
  EXPECT_EQ(this->ByName("stranger").error, AuthDatabaseError::UserNotFound);
}

// No account for this address is ever created here, so both kinds of code are kept by e-mail
// alone. Setting a code again overwrites the previous one, and a read before the first code gives
// UserNotFound.
TYPED_TEST(AuthDatabaseContract, ResetAndConfirmationCodesKeepOneEntryPerEmail) {
  auto* store = this->m_store.get();
  std::shared_ptr<IPasswordResetData> reset;
  AuthDatabaseError error = AuthDatabaseError::Failed;
  // Overwrites both reset and error, so each check below sees the latest read.
  auto readReset = [&] {
    store->GetPasswordResetData("dan@example.org",
                                [&](std::shared_ptr<IPasswordResetData> p_data, AuthDatabaseError p_error) {
                                  reset = std::move(p_data);
                                  error = p_error;
                                });
  };
  readReset();
  EXPECT_EQ(error, AuthDatabaseError::UserNotFound);
  EXPECT_FALSE(reset);

  EXPECT_EQ(this->Run([&](auto cb) { store->SetPasswordResetCode("dan@example.org", std::string("111"), cb); }),
            AuthDatabaseError::Success);
  EXPECT_EQ(this->Run([&](auto cb) { store->SetPasswordResetCode("dan@example.org", std::string("222"), cb); }),
            AuthDatabaseError::Success);
  readReset();
  ASSERT_EQ(error, AuthDatabaseError::Success);
  EXPECT_EQ(reset->Email(), "dan@example.org");
  // "222" replaced "111" in the same entry.
  EXPECT_EQ(reset->Code(), std::optional<std::string>("222"));
  // Setting nullopt removes the code but not the entry: the next read still succeeds and hands out
  // data without a code, which differs from the UserNotFound of an address that never had one.
  EXPECT_EQ(this->Run([&](auto cb) { store->SetPasswordResetCode("dan@example.org", std::nullopt, cb); }),
            AuthDatabaseError::Success);
  readReset();
  ASSERT_EQ(error, AuthDatabaseError::Success);
  EXPECT_FALSE(reset->Code().has_value());

  const auto account = Account("dan", "dan@example.org");
  std::shared_ptr<IEmailConfirmationData> confirmation;
  auto readConfirmation = [&] {
    store->GetEmailConfirmationCode(account,
                                    [&](std::shared_ptr<IEmailConfirmationData> p_data, AuthDatabaseError p_error) {
                                      confirmation = std::move(p_data);
                                      error = p_error;
                                    });
  };
  readConfirmation();
  EXPECT_EQ(error, AuthDatabaseError::UserNotFound);
  EXPECT_EQ(this->Run([&](auto cb) { store->SetEmailConfirmationCode(account, "c1", cb); }),
            AuthDatabaseError::Success);
  EXPECT_EQ(this->Run([&](auto cb) { store->SetEmailConfirmationCode(account, "c2", cb); }),
            AuthDatabaseError::Success);
  // ASSERT follows because confirmation is dereferenced next.
  readConfirmation();
  ASSERT_EQ(error, AuthDatabaseError::Success);
  EXPECT_EQ(confirmation->Email(), "dan@example.org");
  EXPECT_EQ(confirmation->Code(), "c2");
}

TYPED_TEST(AuthDatabaseContract, SecondAccountWithAStoredEmailFollowsEachStoresColumn) {
  this->Create(Account("erin", "shared@example.org"));
  Found second;
  // Called directly, as Create would report the refusal on MongoDB as a test failure.
  this->m_store->CreateAccount(Account("frank", "shared@example.org"), Into(second));
  EXPECT_EQ(second.calls, 1);
  if constexpr (TypeParam::k_mongo) {
    EXPECT_EQ(second.error, AuthDatabaseError::DataBaseException);
    EXPECT_FALSE(second.record);
    // Exactly one line, so storing the first account logged nothing. ASSERT guards the access to
    // log[0].
    ASSERT_EQ(this->m_stores->log.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a test for the prefix;
    // the rest of the message is left open.
    EXPECT_EQ(this->m_stores->log[0].rfind("Database exception : ", 0), 0u) << this->m_stores->log[0];
    EXPECT_EQ(this->ByName("frank").error, AuthDatabaseError::UserNotFound);
  } else {
    // The in-memory store does not require e-mails to be unique, so both accounts exist.
    EXPECT_EQ(second.error, AuthDatabaseError::Success);
    EXPECT_EQ(this->ByName("frank").error, AuthDatabaseError::Success);
  }
}

TYPED_TEST(AuthDatabaseContract, NewRecordsAndAnEmptyForbiddenList) {
  // Each new record comes with its own UUID and a token, but stays out of the store until it is
  // passed to CreateAccount.
  const auto a = this->m_store->CreateAccountData();
  const auto b = this->m_store->CreateAccountData();
  EXPECT_FALSE(a->UUID().IsEmpty());
  EXPECT_FALSE(a->Token().IsEmpty());
  EXPECT_NE(a->UUID(), b->UUID());
  EXPECT_EQ(this->ById(a->UUID()).error, AuthDatabaseError::UserNotFound);  // not saved

  int calls = 0;
  this->m_store->GetForbiddenUsernames(
      [&](const std::vector<std::shared_ptr<IForbiddenUsernameData>>& p_rules, AuthDatabaseError p_error) {
        EXPECT_TRUE(p_rules.empty());
        // Having no rules is a normal result, whereas GetAccounts reports UserNotFound when its
        // list is empty.
        EXPECT_EQ(p_error, AuthDatabaseError::Success);
        ++calls;
      });
  EXPECT_EQ(calls, 1);
  // An account without a UUID gets one.
  auto anonymous = Account("gina", "gina@example.org");
  anonymous.SetUserUUID(IO::Guid());
  const auto created = this->Create(anonymous);
  ASSERT_TRUE(created);
  EXPECT_FALSE(created->UUID().IsEmpty());
  // The id handed back must be the one that was stored, or the caller could not find the account
  // again.
  EXPECT_EQ(this->ByName("gina").record->UUID(), created->UUID());
}

}  // namespace
