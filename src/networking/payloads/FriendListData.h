#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "networking/SerializableData.h"
#include "networking/payloads/SocialUserData.h"

namespace Zelmor::Networking {

using SocialUserList = std::vector<std::shared_ptr<ISocialUserData>>;

class IFriendListData {
 public:
  virtual ~IFriendListData() = default;

  virtual void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const = 0;
  virtual void FromBinaryReader(IO::EndianBinaryReader& p_reader) = 0;
  virtual std::string ToString() const = 0;

  virtual const SocialUserList& friends() const = 0;
  virtual SocialUserList& friends() = 0;
  virtual void SetFriends(SocialUserList p_value) = 0;
  virtual const SocialUserList& receivedFriendRequests() const = 0;
  virtual SocialUserList& receivedFriendRequests() = 0;
  virtual void SetReceivedFriendRequests(SocialUserList p_value) = 0;
  virtual const SocialUserList& sentFriendRequests() const = 0;
  virtual SocialUserList& sentFriendRequests() = 0;
  virtual void SetSentFriendRequests(SocialUserList p_value) = 0;
};

// Friends, received requests, sent requests: each an int32 count, then the entries through their
// own writer. Reading appends to the lists. The writer and the reader must agree on the entry type:
// a derived list (the game's) reads its richer entries with the generic reader.
class FriendListData : public SerializableData, public IFriendListData {
 public:
  FriendListData() = default;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  // Entries read as SocialUserData.
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const override;

  const SocialUserList& friends() const override { return m_friends; }
  SocialUserList& friends() override { return m_friends; }
  void SetFriends(SocialUserList p_value) override { m_friends = std::move(p_value); }
  const SocialUserList& receivedFriendRequests() const override { return m_receivedFriendRequests; }
  SocialUserList& receivedFriendRequests() override { return m_receivedFriendRequests; }
  void SetReceivedFriendRequests(SocialUserList p_value) override { m_receivedFriendRequests = std::move(p_value); }
  const SocialUserList& sentFriendRequests() const override { return m_sentFriendRequests; }
  SocialUserList& sentFriendRequests() override { return m_sentFriendRequests; }
  void SetSentFriendRequests(SocialUserList p_value) override { m_sentFriendRequests = std::move(p_value); }

  // Same entries in the same order, compared by user name, UUID and status.
  friend bool operator==(const FriendListData& p_a, const FriendListData& p_b);

 protected:
  // Each entry is created empty as a T and filled by its own reader. Nothing is reserved from a count
  // off the wire: entries are read one by one until the count or the input ends.
  template <class T>
  requires std::derived_from<T, ISocialUserData> && std::default_initializable<T>
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) {
    for (SocialUserList* list : {&m_friends, &m_receivedFriendRequests, &m_sentFriendRequests}) {
      const std::int32_t count = p_reader.ReadInt32();
      for (std::int32_t i = 0; i < count; ++i) {
        auto entry = std::make_shared<T>();
        entry->FromBinaryReader(p_reader);
        list->push_back(std::move(entry));
      }
    }
  }

 private:
  SocialUserList m_friends;
  SocialUserList m_receivedFriendRequests;
  SocialUserList m_sentFriendRequests;
};

}  // namespace Zelmor::Networking
