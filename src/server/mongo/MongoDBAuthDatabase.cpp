#include "server/mongo/MongoDBAuthDatabase.h"

#include "common/logging/Trace.h"

namespace Zelmor::Server {

namespace {

using Mongo::BsonDocument;

template <class Callback, class... Args>
void Answer(const Callback& p_callback, Args&&... p_args) {
  if (p_callback) p_callback(std::forward<Args>(p_args)...);
}

AuthDatabaseError FoundOrNot(bool p_found) {
  return p_found ? AuthDatabaseError::Success : AuthDatabaseError::UserNotFound;
}

BsonDocument By(const char* p_element, const IO::Guid& p_value) { return BsonDocument().Append(p_element, p_value); }
BsonDocument By(const char* p_element, const std::string& p_value) { return BsonDocument().Append(p_element, p_value); }

BsonDocument Set(const BsonDocument& p_fields) { return BsonDocument().Append("$set", p_fields); }

std::string EmailOf(const Networking::IAccountInfoData& p_account) { return p_account.Email().value_or(std::string()); }

}  // namespace

MongoDBAuthDatabase::MongoDBAuthDatabase(const Mongo::ConnectionSettings& p_settings, LogFunction p_log)
    : m_log(std::move(p_log)),
      m_client(p_settings),
      m_accounts(m_client.Collection("accounts")),
      m_forbiddenUsernames(m_client.Collection("forbiddenUsernames")),
      m_passwordResetCodes(m_client.Collection("pwdResetCodes")),
      m_emailConfirmations(m_client.Collection("emailConfirmations")) {
  m_accounts.CreateUniqueIndex("userid");
  m_accounts.CreateUniqueIndex("username");
  m_accounts.CreateUniqueIndex("email");
  m_forbiddenUsernames.CreateUniqueIndex("ForbiddenText");
  m_passwordResetCodes.CreateUniqueIndex("email");
  m_emailConfirmations.CreateUniqueIndex("email");
}

void MongoDBAuthDatabase::Log(LogLevel p_level, const std::string& p_text) const {
  if (m_log) {
    m_log(p_level, p_text);
  } else {
    Trace::TLog(nullptr, p_level, k_tag, [&p_text] { return p_text; });
  }
}

BsonDocument MongoDBAuthDatabase::ToDocument(const IAuthData& p_record) {
  BsonDocument properties;
  for (const auto& [key, value] : p_record.Properties()) properties.Append(key, value);
  BsonDocument document;
  document.Append("userid", p_record.UUID())
      .Append("username", p_record.Username())
      .Append("email", p_record.Email())
      .Append("password", p_record.Password())
      .Append("token", p_record.Token())
      .Append("is_admin", p_record.IsAdmin())
      .Append("is_guest", p_record.IsGuest())
      .Append("is_email_confirmed", p_record.IsEmailConfirmed())
      .Append("status", p_record.Status())
      .Append("properties", properties);
  return document;
}

std::shared_ptr<AuthDataMongo> MongoDBAuthDatabase::FromDocument(const BsonDocument& p_document) {
  auto record = std::make_shared<AuthDataMongo>(p_document.GetGuid("userid").value_or(IO::Guid()));
  record->SetUsername(p_document.GetString("username").value_or(std::string()));
  record->SetEmail(p_document.GetString("email").value_or(std::string()));
  record->SetPassword(p_document.GetString("password").value_or(std::string()));
  record->SetToken(p_document.GetGuid("token").value_or(IO::Guid()));
  record->SetIsAdmin(p_document.GetBool("is_admin").value_or(false));
  record->SetIsGuest(p_document.GetBool("is_guest").value_or(false));
  record->SetIsEmailConfirmed(p_document.GetBool("is_email_confirmed").value_or(false));
  record->SetStatus(p_document.GetString("status").value_or(std::string()));
  for (auto& [key, value] : p_document.GetStringElements("properties")) {
    record->Properties().insert_or_assign(std::move(key), std::move(value));
  }
  return record;
}

AuthDatabaseError MongoDBAuthDatabase::WriteOutcome(const Mongo::WriteResult& p_result, bool p_needsMatch) const {
  if (p_result.Failed()) {
    Log(LogLevel::Error, "Database write error : " + p_result.errorMessage);
    return AuthDatabaseError::Failed;
  }
  // An update that matched nothing changed no account.
  if (p_needsMatch && p_result.matched == 0) return AuthDatabaseError::UserNotFound;
  return AuthDatabaseError::Success;
}

AuthDatabaseError MongoDBAuthDatabase::SetOne(Mongo::MongoCollection& p_collection, const BsonDocument& p_filter,
                                              const BsonDocument& p_fields) {
  return WriteOutcome(p_collection.UpdateOne(p_filter, Set(p_fields), false), true);
}

std::shared_ptr<IAuthData> MongoDBAuthDatabase::CreateAccountData() {
  auto record = std::make_shared<AuthDataMongo>(IO::Guid::NewGuid());
  record->SetToken(IO::Guid::NewGuid());
  return record;
}

void MongoDBAuthDatabase::GetAccount(const IO::Guid& p_userId, AccountCallback p_callback) {
  const auto found = m_accounts.FindOne(By("userid", p_userId));
  Answer(p_callback, found ? FromDocument(*found) : nullptr, FoundOrNot(found.has_value()));
}

void MongoDBAuthDatabase::GetAccount(const std::string& p_username, AccountCallback p_callback) {
  BsonDocument filter;
  filter.AppendRegex("username", Mongo::WholeValuePattern(p_username), "i");
  const auto found = m_accounts.FindOne(filter);
  Answer(p_callback, found ? FromDocument(*found) : nullptr, FoundOrNot(found.has_value()));
}

void MongoDBAuthDatabase::GetAccountByEmail(const std::string& p_email, AccountCallback p_callback) {
  const auto found = m_accounts.FindOne(By("email", p_email));
  Answer(p_callback, found ? FromDocument(*found) : nullptr, FoundOrNot(found.has_value()));
}

void MongoDBAuthDatabase::GetAccounts(const std::vector<IO::Guid>& p_userIds, AccountsCallback p_callback) {
  std::vector<std::shared_ptr<IAuthData>> found;
  for (const IO::Guid& id : p_userIds) {
    if (const auto document = m_accounts.FindOne(By("userid", id))) found.push_back(FromDocument(*document));
  }
  const AuthDatabaseError error = FoundOrNot(!found.empty());
  Answer(p_callback, std::move(found), error);
}

void MongoDBAuthDatabase::SetPasswordResetCode(const std::string& p_email, const std::optional<std::string>& p_code,
                                               ErrorCallback p_callback) {
  BsonDocument fields;
  fields.Append("email", p_email);
  if (p_code) {
    fields.Append("code", *p_code);
  } else {
    fields.AppendNull("code");
  }
  fields.AppendDate("issued", std::chrono::system_clock::now());
  Answer(p_callback, WriteOutcome(m_passwordResetCodes.UpdateOne(By("email", p_email), Set(fields), true), false));
}

void MongoDBAuthDatabase::GetPasswordResetData(const std::string& p_email, PasswordResetCallback p_callback) {
  const auto found = m_passwordResetCodes.FindOne(By("email", p_email));
  std::shared_ptr<IPasswordResetData> data;
  if (found) {
    data = std::make_shared<PasswordResetDataMongo>(found->GetString("email").value_or(std::string()),
                                                    found->GetString("code"), found->GetDate("issued"));
  }
  Answer(p_callback, std::move(data), FoundOrNot(found.has_value()));
}

void MongoDBAuthDatabase::SetEmailConfirmationCode(const Networking::IAccountInfoData& p_account,
                                                   const std::string& p_code, ErrorCallback p_callback) {
  const std::string email = EmailOf(p_account);
  BsonDocument fields;
  fields.Append("email", email).Append("code", p_code).AppendDate("issued", std::chrono::system_clock::now());
  Answer(p_callback, WriteOutcome(m_emailConfirmations.UpdateOne(By("email", email), Set(fields), true), false));
}

void MongoDBAuthDatabase::GetEmailConfirmationCode(const Networking::IAccountInfoData& p_account,
                                                   EmailConfirmationCallback p_callback) {
  const auto found = m_emailConfirmations.FindOne(By("email", EmailOf(p_account)));
  std::shared_ptr<IEmailConfirmationData> data;
  if (found) {
    data = std::make_shared<EmailConfirmationDataMongo>(found->GetString("email").value_or(std::string()),
                                                        found->GetString("code").value_or(std::string()),
                                                        found->GetDate("issued"));
  }
  Answer(p_callback, std::move(data), FoundOrNot(found.has_value()));
}

void MongoDBAuthDatabase::CreateAccount(const Networking::IAccountInfoData& p_account, AccountCallback p_callback) {
  auto record = std::make_shared<AuthDataMongo>(MakeAuthRecord<AuthDataMongo>(p_account));
  Mongo::WriteResult result;
  try {
    result = m_accounts.InsertOne(ToDocument(*record));
  } catch (const std::exception& e) {
    Log(LogLevel::Error, std::string("Database exception : ") + e.what());
    Answer(p_callback, nullptr, AuthDatabaseError::DataBaseException);
    return;
  }
  if (result.Failed()) {
    // A duplicate "userid", "username" or "email".
    Log(LogLevel::Error, "Database exception : " + result.errorMessage);
    Answer(p_callback, nullptr, AuthDatabaseError::DataBaseException);
    return;
  }
  Answer(p_callback, std::move(record), AuthDatabaseError::Success);
}

void MongoDBAuthDatabase::UpdateAccount(const Networking::IAccountInfoData& p_account, ErrorCallback p_callback) {
  const AuthDataMongo record = MakeAuthRecord<AuthDataMongo>(p_account);
  Answer(p_callback, SetOne(m_accounts, By("userid", record.UUID()), ToDocument(record)));
}

void MongoDBAuthDatabase::UpdatePassword(const IO::Guid& p_userId, const std::string& p_password,
                                         ErrorCallback p_callback) {
  Answer(p_callback, SetOne(m_accounts, By("userid", p_userId), By("password", p_password)));
}

void MongoDBAuthDatabase::UpdatePassword(const std::string& p_email, const std::string& p_password,
                                         ErrorCallback p_callback) {
  Answer(p_callback, SetOne(m_accounts, By("email", p_email), By("password", p_password)));
}

void MongoDBAuthDatabase::UpdateStatus(const IO::Guid& p_userId, const std::string& p_status,
                                       ErrorCallback p_callback) {
  Answer(p_callback, SetOne(m_accounts, By("userid", p_userId), By("status", p_status)));
}

void MongoDBAuthDatabase::GetForbiddenUsernames(ForbiddenUsernamesCallback p_callback) {
  std::vector<std::shared_ptr<IForbiddenUsernameData>> rules;
  for (const BsonDocument& document : m_forbiddenUsernames.Find(BsonDocument())) {
    rules.push_back(std::make_shared<ForbiddenUsernameDataMongo>(
        document.GetString("ForbiddenText").value_or(std::string()), document.GetBool("AsUsername").value_or(false),
        document.GetBool("AsPrefix").value_or(false), document.GetBool("AsSuffix").value_or(false)));
  }
  Answer(p_callback, std::move(rules), AuthDatabaseError::Success);
}

void MongoDBAuthDatabase::AddForbiddenUsernames(const std::vector<std::shared_ptr<IForbiddenUsernameData>>& p_rules,
                                                const ErrorCallback& p_callback) {
  for (const auto& rule : p_rules) {
    try {
      if (!dynamic_cast<const ForbiddenUsernameDataMongo*>(rule.get())) {
        throw std::invalid_argument("not a rule of this store");
      }
      BsonDocument document;
      document.Append("ForbiddenText", rule->ForbiddenText())
          .Append("AsUsername", rule->AsUsername())
          .Append("AsPrefix", rule->AsPrefix())
          .Append("AsSuffix", rule->AsSuffix());
      const Mongo::WriteResult result = m_forbiddenUsernames.InsertOne(document);
      if (result.Failed()) throw std::runtime_error(result.errorMessage);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, std::string("Database exception : ") + e.what());
    }
  }
  Answer(p_callback, AuthDatabaseError::Success);
}

}  // namespace Zelmor::Server
