/*
 * Names the social protocol's result codes and the friends-list store codes, using one table per
 * enum.
 */
#include "networking/payloads/SocialResults.h"

#include "networking/payloads/EnumText.h"

namespace Zelmor::Networking {

// The table follows this enum's own order and cannot be shared with the other services: code 3 is
// "InvalidData" here but "DatabaseError" there. The last entry is spelled as its enumerator is.
std::string ToString(SocialOperationResult p_value) {
  static constexpr std::array<const char*, 8> k_names = {"UnknownError", "Success",         "NotConnected",
                                                         "InvalidData",  "DatabaseError",   "NotLogged",
                                                         "UserNotFound", "UsetNotConnected"};
  return EnumText(p_value, k_names);
}

// Positions match the enum values from 0, so a new code needs its name at the same index.
std::string ToString(SocialDatabaseError p_value) {
  static constexpr std::array<const char*, 7> k_names = {"Success",
                                                         "Failed",
                                                         "DataBaseException",
                                                         "UserNotFound",
                                                         "FriendReceivedRequestNotFound",
                                                         "FriendSentRequestNotFound",
                                                         "NotImplemented"};
  return EnumText(p_value, k_names);
}

}  // namespace Zelmor::Networking
