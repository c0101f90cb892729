#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Tarvo {

enum class FlowType : std::int32_t {
  Unknow = 0,
  Register = 1,
  LogIn = 2,
  LogOut = 3,
  RequestCode = 4,
  ChangePwd = 5,
  ChangePwdWithCode = 6,
  GetSpecialsAvatar = 7,
  SetAvatar = 8,
};

// Names both the steps of a flow and the idle state (None); Unknow is the state before the facade
// first starts.
enum class NetworkOperationType : std::int32_t {
  Unknow = 0,
  None = 1,
  Connect = 2,
  ValidateProtocol = 3,
  Secure = 4,
  LogIn = 5,
  Register = 6,
  LogOut = 7,
  Disconnect = 8,
  RequestCodeForPassword = 9,
  ChangePasswordWithCode = 10,
  GetAvatar = 11,
  SetAvatar = 12,
  GetSpecialsAvatar = 13,
  ChangePassword = 14,
};

// Bit flags gating the notices of a flow.
enum class FlowVerbosity : std::int32_t { Silent = 0, Error = 1, Success = 2, Result = 3, Info = 4, All = 7 };

inline bool Shows(FlowVerbosity p_verbosity, FlowVerbosity p_kind) {
  return (static_cast<std::int32_t>(p_verbosity) & static_cast<std::int32_t>(p_kind)) != 0;
}

// Member names; a value outside the enumeration gives its number.
std::string FlowTypeName(FlowType p_type);
std::string NetworkOperationTypeName(NetworkOperationType p_type);
std::string FlowVerbosityName(FlowVerbosity p_verbosity);

// The typed payload of an account operation. Texts under Username, Mail, Password, Code and
// OldPassword, a flag under UseToken, a number under AvatarID.
class NetworkOperationData {
 public:
  enum class DataKey : std::int32_t {
    Username = 0,
    Mail = 1,
    Password = 2,
    UseToken = 3,
    Code = 4,
    AvatarID = 5,
    OldPassword = 6,
  };
  using Value = std::variant<std::string, bool, std::int32_t>;

  // False, and nothing changes, when the value's type does not suit the key.
  bool SetData(DataKey p_key, const Value& p_value);
  bool SetData(DataKey p_key, const char* p_text) { return SetData(p_key, Value(std::string(p_text))); }
  // True with the stored value, or the empty text / false / 0 when absent; false for a key of
  // another type.
  bool GetData(DataKey p_key, std::string& o_text) const;
  bool GetData(DataKey p_key, bool& o_flag) const;
  bool GetData(DataKey p_key, std::int32_t& o_number) const;

  // The value's text, flag or number, or the default when absent.
  std::string Text(DataKey p_key) const;
  bool Flag(DataKey p_key) const;
  std::int32_t Number(DataKey p_key) const;

 private:
  std::map<DataKey, Value> m_values;
};

// An ordered list of steps and the payload they share.
class NetworkFlow {
 public:
  using Ptr = std::shared_ptr<NetworkFlow>;

  static Ptr Create(FlowType p_type, FlowVerbosity p_verbosity);
  // The steps of a flow type; none for Unknow or a value outside the enumeration.
  static std::vector<NetworkOperationType> StepsOf(FlowType p_type);

  FlowType Type() const { return m_type; }
  FlowVerbosity Verbosity() const { return m_verbosity; }
  const std::vector<NetworkOperationType>& Steps() const { return m_steps; }

  // The step at the index; None when there is no step or the index has passed the end.
  NetworkOperationType CurrentOperation() const;
  NetworkOperationType NextOperation();

  NetworkOperationData& Data() { return m_data; }
  const NetworkOperationData& Data() const { return m_data; }
  bool SetData(NetworkOperationData::DataKey p_key, const NetworkOperationData::Value& p_value) {
    return m_data.SetData(p_key, p_value);
  }
  bool GetData(NetworkOperationData::DataKey p_key, std::string& o_text) const { return m_data.GetData(p_key, o_text); }
  bool GetData(NetworkOperationData::DataKey p_key, bool& o_flag) const { return m_data.GetData(p_key, o_flag); }

 private:
  NetworkFlow(FlowType p_type, FlowVerbosity p_verbosity);

  FlowType m_type;
  FlowVerbosity m_verbosity;
  std::vector<NetworkOperationType> m_steps;
  std::size_t m_index = 0;
  NetworkOperationData m_data;
};

}  // namespace Tarvo
