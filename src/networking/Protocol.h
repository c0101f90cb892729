#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "networking/Encryption.h"

namespace Zelmor::Networking {

// The encryptions a family member asks for: one for both directions, or one per direction.
struct EncryptionTypeAttribute {
  Encryption RequestEncryption = Encryption::Default;
  Encryption ResponseEncryption = Encryption::Default;

  constexpr EncryptionTypeAttribute() = default;
  constexpr explicit EncryptionTypeAttribute(Encryption p_both)
      : RequestEncryption(p_both), ResponseEncryption(p_both) {}
  constexpr EncryptionTypeAttribute(Encryption p_request, Encryption p_response)
      : RequestEncryption(p_request), ResponseEncryption(p_response) {}

  friend constexpr bool operator==(const EncryptionTypeAttribute&, const EncryptionTypeAttribute&) = default;
};

// One member of a family: its name, code and, when it has one, its encryption marker.
struct ProtocolMember {
  std::string_view name;
  std::int16_t value;
  std::optional<EncryptionTypeAttribute> encryption;
};

// The table of one family enumeration, made by ZLM_DECLARE_PROTOCOL.
struct ProtocolFamily {
  std::string_view name;
  std::string_view fullName;
  std::span<const ProtocolMember> members;
};

// What the registry keeps per code.
struct MessageDescription {
  const ProtocolFamily* protocolType = nullptr;
  std::string_view memberName;
  Encryption requestEncryption = Encryption::Default;
  Encryption responseEncryption = Encryption::Default;
};

// Flags for naming a code in logs.
enum class OutputLogFormat : std::int32_t {
  MessageName = 1,
  Protocol = 2,
  FullProtocol = 4,
  MessageValue = 8,
  MessageEncryption = 16,
};
constexpr OutputLogFormat operator|(OutputLogFormat p_a, OutputLogFormat p_b) {
  return static_cast<OutputLogFormat>(static_cast<std::int32_t>(p_a) | static_cast<std::int32_t>(p_b));
}
constexpr bool HasFlag(OutputLogFormat p_format, OutputLogFormat p_flag) {
  return (static_cast<std::int32_t>(p_format) & static_cast<std::int32_t>(p_flag)) != 0;
}

// First codes of the family ranges and the protocol version.
struct Protocols {
  static constexpr std::int32_t Version = 1;
  static constexpr std::int16_t MsgTypeHighest = 47;
  static constexpr std::int16_t ProtocolsFirstMsg = 48;
  static constexpr std::int16_t ServerBaseProtocolFirstMsg = 48;
  static constexpr std::int16_t SecurityProtocolFirstMsg = 68;
  static constexpr std::int16_t DiagnosticProtocolFirstMsg = 88;
  static constexpr std::int16_t RelayProtocolFirstMsg = 108;
  static constexpr std::int16_t MatchMakingProtocolFirstMsg = 128;
  static constexpr std::int16_t SpawnerProtocolFirstMsg = 148;
  static constexpr std::int16_t AuthProtocolFirstMsg = 168;
  static constexpr std::int16_t SocialProtocolFirstMsg = 188;
  static constexpr std::int16_t ChatProtocolFirstMsg = 208;
  static constexpr std::int16_t StatisticsProtocolFirstMsg = 228;
  static constexpr std::int16_t SettingsProtocolFirstMsg = 248;
  static constexpr std::int16_t AchievementsProtocolFirstMsg = 268;
  static constexpr std::int16_t TestingUdpProtocolFirstMsg = 288;
  static constexpr std::int16_t GameProtocolFirstMsg = 500;
  static constexpr std::int16_t TarvoProtocolFirstMsg = 550;  // TarvoUserProtocol; the in-match family is at 500
  static constexpr std::int16_t SarnicUserProtocolFirstMsg = 600;
  static constexpr std::int16_t SarnicGameProtocolFirstMsg = 650;
  static constexpr std::int16_t SarnicStatsProtocolFirstMsg = 700;
  static constexpr std::int16_t SarnicGamesHubProtocolFirstMsg = 750;
  static constexpr std::int16_t SarnicGamesSpawnerProtocolFirstMsg = 800;
};

// Registry of message codes: which encryption each direction of a code uses, and how a code is named
// in logs. Families register whole or not at all, and the first family to claim a code keeps it.
// Filled at start-up; lookups from any thread afterwards (a shared lock keeps late registration sound).
class Protocol {
 public:
  static constexpr const char* k_tag = "ZLM-Protocol";

  Protocol() = default;
  Protocol(const Protocol&) = delete;
  Protocol& operator=(const Protocol&) = delete;

  // The process-wide registry every frame reader and writer consults.
  static Protocol& Instance();

  // Registers the family enumeration E (declared with ZLM_DECLARE_PROTOCOL); a family that collides
  // with a registered code is left out without a word.
  template <class E>
  void AddProtocol() {
    static_assert(std::is_enum_v<E>, "Protocols must be enums");
    AddProtocolWithoutConflict<E>();
  }
  // The registration itself: false when a code of E is already registered (nothing of E is then kept).
  // Registering a family again is harmless and answers true.
  template <class E>
  bool AddProtocolWithoutConflict() {
    static_assert(std::is_enum_v<E>, "Protocols must be enums");
    return AddFamily(std::type_index(typeid(E)), DescribeProtocol(E{}));
  }

  // The member's encryption marker; none when it has none or does not exist.
  template <class E>
  static std::optional<EncryptionTypeAttribute> GetEncryptionType(std::string_view p_memberName) {
    static_assert(std::is_enum_v<E>, "Protocols must be enums");
    return FindMarker(DescribeProtocol(E{}), p_memberName);
  }

  template <class E>
  bool IsRegistered() const {
    return IsRegistered(std::type_index(typeid(E)));
  }

  // The stored encryption of that direction; the default encryption for an unregistered code or a
  // stored Default.
  Encryption GetRequestEncryption(std::int16_t p_code) const;
  Encryption GetResponseEncryption(std::int16_t p_code) const;

  // Reading never gives Default: a stored Default reads as Uncrypted, and writing Default stores Uncrypted.
  Encryption DefaultEncryption() const;
  void SetDefaultEncryption(Encryption p_encryption);

  // The code named for logs, or "Unsupported Message Code : {code}." when it is not registered.
  std::string ToLogString(std::int16_t p_code, OutputLogFormat p_format) const;
  // Every registered code so named, one per line, in ascending code order.
  std::string ToLogString(OutputLogFormat p_format) const;

  std::optional<MessageDescription> GetDescription(std::int16_t p_code) const;
  // Registered families, in registration order.
  std::vector<const ProtocolFamily*> RegisteredProtocols() const;
  std::size_t CodeCount() const;

 private:
  bool AddFamily(std::type_index p_type, const ProtocolFamily& p_family);
  bool IsRegistered(std::type_index p_type) const;
  static std::optional<EncryptionTypeAttribute> FindMarker(const ProtocolFamily& p_family,
                                                           std::string_view p_memberName);
  std::string NameLocked(std::int16_t p_code, OutputLogFormat p_format) const;
  Encryption ResolveLocked(Encryption p_stored) const;
  Encryption LookUp(std::int16_t p_code, bool p_response) const;

  mutable std::shared_mutex m_mutex;
  Encryption m_defaultEncryption = Encryption::Uncrypted;
  std::vector<std::pair<std::type_index, const ProtocolFamily*>> _protocols;
  std::map<std::int16_t, MessageDescription> _messageCodes;
};

namespace Detail {
constexpr std::optional<EncryptionTypeAttribute> Marker() { return std::nullopt; }
constexpr std::optional<EncryptionTypeAttribute> Marker(Encryption p_both) { return EncryptionTypeAttribute(p_both); }
constexpr std::optional<EncryptionTypeAttribute> Marker(Encryption p_request, Encryption p_response) {
  return EncryptionTypeAttribute(p_request, p_response);
}
}  // namespace Detail

}  // namespace Zelmor::Networking

// Declares a family once: the enumeration (16-bit) and its table, found by Protocol through
// DescribeProtocol in the enumeration's namespace. MEMBERS(X) lists X(Name, code) or
// X(Name, code, both) or X(Name, code, request, response), the encryptions written as Encryption::...
#define ZLM_PROTOCOL_ENUM_ENTRY(p_name, p_value, ...) p_name = p_value,
#define ZLM_PROTOCOL_ROW_ENTRY(p_name, p_value, ...)                   \
  ::Zelmor::Networking::ProtocolMember{#p_name, std::int16_t{p_value}, \
                                       ::Zelmor::Networking::Detail::Marker(__VA_ARGS__)},
#define ZLM_DECLARE_PROTOCOL(p_enum, p_fullName, p_members)                                                           \
  enum class p_enum : std::int16_t { p_members(ZLM_PROTOCOL_ENUM_ENTRY) };                                            \
  inline constexpr ::Zelmor::Networking::ProtocolMember k_##p_enum##Members[] = {p_members(ZLM_PROTOCOL_ROW_ENTRY)};  \
  inline constexpr ::Zelmor::Networking::ProtocolFamily k_##p_enum##Family{#p_enum, p_fullName, k_##p_enum##Members}; \
  constexpr const ::Zelmor::Networking::ProtocolFamily& DescribeProtocol(p_enum) { return k_##p_enum##Family; }
