/*
 * Writes, reads, prints and compares three lists of shared user entries, which both directions
 * handle in the same order: friends, received requests, sent requests. Writing and comparing go
 * list by list through the local helpers, while reading is handed to the header's template with
 * the entry type filled in. Null entries can be printed and compared but not written.
 */
#include "networking/payloads/FriendListData.h"

#include <fmt/format.h>

#include "common/Guard.h"

namespace Zelmor::Networking {

namespace {

void WriteList(IO::EndianBinaryWriter& p_writer, const SocialUserList& p_list) {
  p_writer.Write(static_cast<std::int32_t>(p_list.size()));
  for (const auto& entry : p_list) {
    // The count and the entries before the null one have already gone to the writer when this
    // throws, so the output then holds a partial list.
    if (!entry) throw ArgumentNullException("A friend list entry is null", "p_list");
    entry->ToBinaryWriter(p_writer);
  }
}

std::string EntryText(const std::shared_ptr<ISocialUserData>& p_entry) {
  return p_entry ? p_entry->ToString() : std::string("null");
}

bool SameEntries(const SocialUserList& p_a, const SocialUserList& p_b) {
  if (p_a.size() != p_b.size()) return false;
  for (std::size_t i = 0; i < p_a.size(); ++i) {
    // At least one side is null here, so the pointers are equal only when both are; this check
    // must come before the dereferences below.
    if (!p_a[i] || !p_b[i]) {
      if (p_a[i] != p_b[i]) return false;
      continue;
    }
    const ISocialUserData& a = *p_a[i];
    const ISocialUserData& b = *p_b[i];
    if (a.username() != b.username() || a.uuid() != b.uuid() || a.status() != b.status()) return false;
  }
  return true;
}

}  // namespace

void FriendListData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  WriteList(p_writer, m_friends);
  WriteList(p_writer, m_receivedFriendRequests);
  WriteList(p_writer, m_sentFriendRequests);
}

// The explicit type argument selects the protected template overload, so this is no call to
// itself.
void FriendListData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { FromBinaryReader<SocialUserData>(p_reader); }

std::string FriendListData::ToString() const {
  std::string text = fmt::format("friends count : {}, received requests : {}, sent requests : {}", m_friends.size(),
                                 m_receivedFriendRequests.size(), m_sentFriendRequests.size());
  for (const auto& entry : m_friends) text += "\nFriend : " + EntryText(entry);
  for (const auto& entry : m_receivedFriendRequests) text += "\nReceived request " + EntryText(entry);
  for (const auto& entry : m_sentFriendRequests) text += "\nSent request : " + EntryText(entry);
  return text;
}

bool operator==(const FriendListData& p_a, const FriendListData& p_b) {
  return SameEntries(p_a.m_friends, p_b.m_friends) &&
         SameEntries(p_a.m_receivedFriendRequests, p_b.m_receivedFriendRequests) &&
         SameEntries(p_a.m_sentFriendRequests, p_b.m_sentFriendRequests);
}

}  // namespace Zelmor::Networking
