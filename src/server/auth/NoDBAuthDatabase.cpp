#include "server/auth/NoDBAuthDatabase.h"

#include <algorithm>

#include "io/CaseFold.h"

namespace Zelmor::Server {

namespace {

template <class Callback, class... Args>
void Answer(const Callback& p_callback, Args&&... p_args) {
  if (p_callback) p_callback(std::forward<Args>(p_args)...);
}

std::shared_ptr<IAuthData> CopyOf(const AuthDataNoDB* p_record) {
  return p_record ? std::make_shared<AuthDataNoDB>(*p_record) : nullptr;
}

AuthDatabaseError FoundOrNot(const void* p_record) {
  return p_record ? AuthDatabaseError::Success : AuthDatabaseError::UserNotFound;
}

template <class List>
auto* FindByEmail(List& p_list, const std::string& p_email) {
  const auto it = std::find_if(p_list.begin(), p_list.end(), [&](const auto& e) { return e.Email() == p_email; });
  return it == p_list.end() ? nullptr : &*it;
}

}  // namespace

template <class Match>
AuthDataNoDB* NoDBAuthDatabase::FindAccount(Match&& p_match) {
  const auto it = std::find_if(m_accounts.begin(), m_accounts.end(), p_match);
  return it == m_accounts.end() ? nullptr : &*it;
}

std::shared_ptr<IAuthData> NoDBAuthDatabase::CreateAccountData() {
  IO::Guid uuid;
  do {
    uuid = IO::Guid::NewGuid();
  } while (FindAccount([&](const AuthDataNoDB& a) { return a.UUID() == uuid; }) != nullptr);
  auto record = std::make_shared<AuthDataNoDB>(uuid);
  record->SetToken(IO::Guid::NewGuid());
  return record;
}

void NoDBAuthDatabase::GetAccount(const IO::Guid& p_userId, AccountCallback p_callback) {
  const AuthDataNoDB* found = FindAccount([&](const AuthDataNoDB& a) { return a.UUID() == p_userId; });
  Answer(p_callback, CopyOf(found), FoundOrNot(found));
}

void NoDBAuthDatabase::GetAccount(const std::string& p_username, AccountCallback p_callback) {
  const std::string folded = IO::CaseFold::Fold(p_username);
  const AuthDataNoDB* found =
      FindAccount([&](const AuthDataNoDB& a) { return IO::CaseFold::Fold(a.Username()) == folded; });
  Answer(p_callback, CopyOf(found), FoundOrNot(found));
}

void NoDBAuthDatabase::GetAccountByEmail(const std::string& p_email, AccountCallback p_callback) {
  const AuthDataNoDB* found = FindByEmail(m_accounts, p_email);
  Answer(p_callback, CopyOf(found), FoundOrNot(found));
}

void NoDBAuthDatabase::GetAccounts(const std::vector<IO::Guid>& p_userIds, AccountsCallback p_callback) {
  // Friend lists ask for many ids at once: one sorted copy keeps the scan linear in the accounts.
  std::vector<IO::Guid> wanted = p_userIds;
  std::sort(wanted.begin(), wanted.end());
  std::vector<std::shared_ptr<IAuthData>> found;
  for (const AuthDataNoDB& account : m_accounts)
    if (std::binary_search(wanted.begin(), wanted.end(), account.UUID())) found.push_back(CopyOf(&account));
  const AuthDatabaseError error = found.empty() ? AuthDatabaseError::UserNotFound : AuthDatabaseError::Success;
  Answer(p_callback, std::move(found), error);
}

void NoDBAuthDatabase::SetPasswordResetCode(const std::string& p_email, const std::optional<std::string>& p_code,
                                            ErrorCallback p_callback) {
  if (PasswordResetDataNoDB* entry = FindByEmail(m_passwordResetCodes, p_email))
    entry->SetCode(p_code);
  else
    m_passwordResetCodes.emplace_back(p_email, p_code);
  Answer(p_callback, AuthDatabaseError::Success);
}

void NoDBAuthDatabase::GetPasswordResetData(const std::string& p_email, PasswordResetCallback p_callback) {
  const PasswordResetDataNoDB* entry = FindByEmail(m_passwordResetCodes, p_email);
  Answer(p_callback, entry ? std::make_shared<PasswordResetDataNoDB>(*entry) : nullptr, FoundOrNot(entry));
}

void NoDBAuthDatabase::SetEmailConfirmationCode(const Networking::IAccountInfoData& p_account,
                                                const std::string& p_code, ErrorCallback p_callback) {
  const std::string email = p_account.Email().value_or(std::string());
  if (EmailConfirmationDataDB* entry = FindByEmail(m_emailConfirmations, email))
    entry->SetCode(p_code);
  else
    m_emailConfirmations.emplace_back(email, p_code);
  Answer(p_callback, AuthDatabaseError::Success);
}

void NoDBAuthDatabase::GetEmailConfirmationCode(const Networking::IAccountInfoData& p_account,
                                                EmailConfirmationCallback p_callback) {
  const EmailConfirmationDataDB* entry = FindByEmail(m_emailConfirmations, p_account.Email().value_or(std::string()));
  Answer(p_callback, entry ? std::make_shared<EmailConfirmationDataDB>(*entry) : nullptr, FoundOrNot(entry));
}

void NoDBAuthDatabase::CreateAccount(const Networking::IAccountInfoData& p_account, AccountCallback p_callback) {
  m_accounts.push_back(MakeAuthRecord<AuthDataNoDB>(p_account));
  Answer(p_callback, CopyOf(&m_accounts.back()), AuthDatabaseError::Success);
}

void NoDBAuthDatabase::UpdateAccount(const Networking::IAccountInfoData& p_account, ErrorCallback p_callback) {
  AuthDataNoDB* found = FindByEmail(m_accounts, p_account.Email().value_or(std::string()));
  if (found) found->Update(&p_account);
  Answer(p_callback, FoundOrNot(found));
}

void NoDBAuthDatabase::UpdatePassword(const IO::Guid& p_userId, const std::string& p_password,
                                      ErrorCallback p_callback) {
  AuthDataNoDB* found = FindAccount([&](const AuthDataNoDB& a) { return a.UUID() == p_userId; });
  if (found) found->SetPassword(p_password);
  Answer(p_callback, FoundOrNot(found));
}

void NoDBAuthDatabase::UpdatePassword(const std::string& p_email, const std::string& p_password,
                                      ErrorCallback p_callback) {
  AuthDataNoDB* found = FindByEmail(m_accounts, p_email);
  if (found) found->SetPassword(p_password);
  Answer(p_callback, FoundOrNot(found));
}

void NoDBAuthDatabase::UpdateStatus(const IO::Guid& p_userId, const std::string& p_status, ErrorCallback p_callback) {
  AuthDataNoDB* found = FindAccount([&](const AuthDataNoDB& a) { return a.UUID() == p_userId; });
  if (found) found->SetStatus(p_status);
  Answer(p_callback, FoundOrNot(found));
}

void NoDBAuthDatabase::GetForbiddenUsernames(ForbiddenUsernamesCallback p_callback) {
  std::vector<std::shared_ptr<IForbiddenUsernameData>> rules;
  rules.reserve(m_forbiddenUsernames.size());
  for (const ForbiddenUsernameDataNoDB& rule : m_forbiddenUsernames)
    rules.push_back(std::make_shared<ForbiddenUsernameDataNoDB>(rule));
  Answer(p_callback, std::move(rules), AuthDatabaseError::Success);
}

void NoDBAuthDatabase::AddForbiddenUsernames(const std::vector<ForbiddenUsernameDataNoDB>& p_rules,
                                             const ErrorCallback& p_callback) {
  m_forbiddenUsernames.insert(m_forbiddenUsernames.end(), p_rules.begin(), p_rules.end());
  Answer(p_callback, AuthDatabaseError::Success);
}

}  // namespace Zelmor::Server
