#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/Guid.h"
#include "networking/payloads/AccountInfoData.h"
#include "server/auth/AuthData.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// The account store behind the authentication roles. Called on the main thread only. Each operation
// takes its callback last, may be given none, and calls it exactly once before it returns (unless an
// exception leaves the operation first). A missing record is reported as UserNotFound. Records passed
// to a callback are the caller's own copies.
class IAuthDatabase : public IDatabaseProvider {
 public:
  using AccountCallback = std::function<void(std::shared_ptr<IAuthData>, AuthDatabaseError)>;
  using AccountsCallback = std::function<void(std::vector<std::shared_ptr<IAuthData>>, AuthDatabaseError)>;
  using ErrorCallback = std::function<void(AuthDatabaseError)>;
  using PasswordResetCallback = std::function<void(std::shared_ptr<IPasswordResetData>, AuthDatabaseError)>;
  using EmailConfirmationCallback = std::function<void(std::shared_ptr<IEmailConfirmationData>, AuthDatabaseError)>;
  using ForbiddenUsernamesCallback =
      std::function<void(std::vector<std::shared_ptr<IForbiddenUsernameData>>, AuthDatabaseError)>;

  // A new unsaved record with a random UUID and token.
  virtual std::shared_ptr<IAuthData> CreateAccountData() = 0;
  virtual void GetAccount(const IO::Guid& p_userId, AccountCallback p_callback) = 0;
  // The whole name, ignoring case.
  virtual void GetAccount(const std::string& p_username, AccountCallback p_callback) = 0;
  // The e-mail exactly as given.
  virtual void GetAccountByEmail(const std::string& p_email, AccountCallback p_callback) = 0;
  // UserNotFound when the list is empty; the list is given either way.
  virtual void GetAccounts(const std::vector<IO::Guid>& p_userIds, AccountsCallback p_callback) = 0;
  // Replaces the e-mail's code or adds one; none leaves the entry without a code.
  virtual void SetPasswordResetCode(const std::string& p_email, const std::optional<std::string>& p_code,
                                    ErrorCallback p_callback) = 0;
  virtual void GetPasswordResetData(const std::string& p_email, PasswordResetCallback p_callback) = 0;
  virtual void SetEmailConfirmationCode(const Networking::IAccountInfoData& p_account, const std::string& p_code,
                                        ErrorCallback p_callback) = 0;
  virtual void GetEmailConfirmationCode(const Networking::IAccountInfoData& p_account,
                                        EmailConfirmationCallback p_callback) = 0;
  // Stores the record built from the account (its UUID, or a new one when it has the empty UUID).
  virtual void CreateAccount(const Networking::IAccountInfoData& p_account, AccountCallback p_callback) = 0;
  virtual void UpdateAccount(const Networking::IAccountInfoData& p_account, ErrorCallback p_callback) = 0;
  virtual void UpdatePassword(const IO::Guid& p_userId, const std::string& p_password, ErrorCallback p_callback) = 0;
  virtual void UpdatePassword(const std::string& p_email, const std::string& p_password, ErrorCallback p_callback) = 0;
  virtual void UpdateStatus(const IO::Guid& p_userId, const std::string& p_status, ErrorCallback p_callback) = 0;
  // The rules in store order.
  virtual void GetForbiddenUsernames(ForbiddenUsernamesCallback p_callback) = 0;
};

// The record a store makes of account information: its UUID (a new random one when it has none),
// then every other field from the account.
template <class Record>
Record MakeAuthRecord(const Networking::IAccountInfoData& p_account) {
  Record record(p_account.UserUUID().IsEmpty() ? IO::Guid::NewGuid() : p_account.UserUUID());
  record.Update(&p_account);
  return record;
}

}  // namespace Zelmor::Server
