/*
 * Checks the conversions of integer codes to NetworkError against tables, then the conversions
 * between enum values and their names by round trip. The tables hold both ends of the accepted
 * ranges and the values just past them, so a range that grows or shrinks by one shows up. The
 * tests are pure calls with no shared state and can run in any order.
 */
#include "networking/NetworkErrorHelper.h"

#include <gtest/gtest.h>

#include "networking/NetworkTypes.h"

using namespace Zelmor::Networking;

TEST(NetworkErrorHelperTest, LegacyCodesShiftByOneAndOthersAreUndefined) {
  const struct {
    int code;
    NetworkError expected;
  } cases[] = {
      {0, NetworkError::NoError},       {1, NetworkError::HostUnavailable}, {6, NetworkError::Timeout},
      {7, NetworkError::MessageToLong}, {12, NetworkError::UsageError},     {13, NetworkError::Undefined},
      {-1, NetworkError::Undefined},    {1000, NetworkError::Undefined},
  };
  // The input is streamed into the assertion, so a failure names the row of the table that broke.
  for (const auto& c : cases) EXPECT_EQ(NetworkErrorHelper::FromLegacyError(c.code), c.expected) << c.code;
}

// The accepted statuses run from -1 down to -9. Zero and positive values also give Undefined, so a
// status of 0 must not be taken for NoError.
TEST(NetworkErrorHelperTest, UdpStatusesMapByNameAndOthersAreUndefined) {
  const struct {
    int status;
    NetworkError expected;
  } cases[] = {
      {-1, NetworkError::NetworkIdMismatch},
      {-2, NetworkError::NetworkVersionMismatch},
      {-3, NetworkError::NetworkStateMismatch},
      {-4, NetworkError::NetworkPacketOverflow},
      {-5, NetworkError::NetworkSendQueueFull},
      {-6, NetworkError::NetworkHeaderInvalid},
      {-7, NetworkError::NetworkDriverParallelForErr},
      {-8, NetworkError::NetworkSendHandleInvalid},
      {-9, NetworkError::NetworkArgumentMismatch},
      {-10, NetworkError::Undefined},
      {0, NetworkError::Undefined},
      {1, NetworkError::Undefined},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkErrorHelper::FromUdpStatusCode(c.status), c.expected) << c.status;
}

TEST(NetworkErrorHelperTest, EveryMemberHasItsNameAndOutsideValuesPrintAsNumbers) {
  EXPECT_EQ(NetworkErrorName(NetworkError::Undefined), "Undefined");
  EXPECT_EQ(NetworkErrorName(NetworkError::NetworkDriverParallelForErr), "NetworkDriverParallelForErr");
  EXPECT_EQ(NetworkErrorName(NetworkError::BindImpossible), "BindImpossible");
  // 27 is one past the highest value the loop below covers; a number without a name is printed in
  // decimal.
  EXPECT_EQ(NetworkErrorName(static_cast<NetworkError>(27)), "27");
  EXPECT_EQ(ResponseStatusName(ResponseStatus::NotSecure), "NotSecure");
  EXPECT_EQ(ResponseStatusName(static_cast<ResponseStatus>(200)), "200");
  EXPECT_EQ(DeliveryTypeName(DeliveryType::UnreliableSequenced), "UnreliableSequenced");
  EXPECT_EQ(DeliveryTypeName(DeliveryType::AllCostDelivery), "AllCostDelivery");
  // Names and values agree in both directions.
  for (int v = 0; v <= 26; ++v)
    EXPECT_EQ(ParseNetworkError(NetworkErrorName(static_cast<NetworkError>(v))), static_cast<NetworkError>(v));
  for (int v = 0; v <= 7; ++v)
    EXPECT_EQ(ParseResponseStatus(ResponseStatusName(static_cast<ResponseStatus>(v))), static_cast<ResponseStatus>(v));
  for (int v = 0; v <= 10; ++v)
    EXPECT_EQ(ParseDeliveryType(DeliveryTypeName(static_cast<DeliveryType>(v))), static_cast<DeliveryType>(v));
  // Parsing is case-sensitive, and an unknown name gives an empty optional rather than Undefined.
  EXPECT_FALSE(ParseNetworkError("noerror").has_value());
}
