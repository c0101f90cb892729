/*
 * Checks how a relay allocation is turned into relay server data for the transport, and how the
 * controller component requests allocations, join codes and regions. A fake service stands in for
 * the network and runs each callback before the call returns, so the tests assert straight after a
 * request without stepping frames. Setting the fake's failure makes later calls fail until it is
 * cleared. Reason 15000 is what a successful request reports here, and 15999 is what a failure
 * without a reason of its own becomes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "networking/relay/EngineRelayCtrl.h"
#include "networking/relay/RelayUtils.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using Services::RelayAllocation;
using Services::RelayJoinAllocation;
using Services::RelayServiceException;

namespace {

// The byte fields are filled so that a mix-up shows after conversion: the key is 64 sevens, the id
// bytes are 16 nines and the connection data is 3 bytes long. Only the endpoints vary between the
// tests.
RelayAllocation Allocation(std::vector<Services::RelayServerEndpoint> p_endpoints) {
  RelayAllocation allocation;
  allocation.allocationId = *IO::Guid::TryParse("00112233-4455-6677-8899-aabbccddeeff");
  allocation.region = "local-1";
  allocation.serverEndpoints = std::move(p_endpoints);
  allocation.key = Services::ByteArray(64, 7);
  allocation.connectionData = {1, 2, 3};
  allocation.allocationIdBytes = Services::ByteArray(16, 9);
  return allocation;
}

// Completes every call at once with what the test set.
class FakeRelayService final : public Services::IRelayService {
 public:
  // Null means success. While it is set, a call completes with this error and its value is not
  // passed on.
  std::exception_ptr failure;
  RelayAllocation allocation = Allocation({{"udp", "127.0.0.1", 4000, false}});
  std::string joinCode = "ABCDEF";

  // The connection count is ignored, and repeated calls hand out equal allocations with the same
  // id.
  void CreateAllocation(std::int32_t, Services::ServiceCompletion<RelayAllocation> p_done) override {
    Complete<RelayAllocation>(p_done, allocation);
  }
  void GetJoinCode(const IO::Guid&, Services::ServiceCompletion<std::string> p_done) override {
    // Counted before the outcome is chosen, so a request that reached the service and failed
    // differs from one that never got here.
    ++joinCodeCalls;
    Complete<std::string>(p_done, joinCode);
  }
  void JoinAllocation(const std::string&, Services::ServiceCompletion<RelayJoinAllocation> p_done) override {
    RelayJoinAllocation joined;
    // One assignment copies all the base fields. The host's connection data is then set to 2
    // bytes, a different length from the 3 bytes of connectionData.
    static_cast<RelayAllocation&>(joined) = allocation;
    joined.hostConnectionData = {4, 5};
    Complete<RelayJoinAllocation>(p_done, joined);
  }
  void ListRegions(Services::ServiceCompletion<std::vector<Services::RelayRegion>> p_done) override {
    Complete<std::vector<Services::RelayRegion>>(p_done, {{"local-1", "Local"}});
  }
  int joinCodeCalls = 0;

 private:
  // Fills either the error or the value, never both, and calls back on the caller's own stack.
  template <class T>
  void Complete(const Services::ServiceCompletion<T>& p_done, T p_value) {
    Services::ServiceResult<T> result;
    if (failure)
      result.error = failure;
    else
      result.value = std::move(p_value);
    p_done(std::move(result));
  }
};

class EngineRelayCtrlTest : public ::testing::Test {
 protected:
  EngineRelayCtrlTest() {
    // Member initialisers run before this body, so the harness and the fake service both exist
    // when the component is created and given its service.
    ctrl = Engine::SceneObject::Create("Relay")->AddComponent<EngineRelayCtrl>();
    ctrl->SetService(service);
  }
  Engine::EngineHarness harness;
  std::shared_ptr<FakeRelayService> service = std::make_shared<FakeRelayService>();
  EngineRelayCtrl* ctrl = nullptr;
};

}  // namespace

TEST(RelayUtilsTest, RelayDataFromTheEndpointOfTheTypeWithTheSecureFlagForDtlsOnly) {
  const RelayAllocation host = Allocation(
      {{"dtls", "127.0.0.2", 4001, true}, {"udp", "127.0.0.1", 4000, false}, {"udp", "127.0.0.3", 4002, false}});
  const Transport::RelayServerData udp = RelayUtils::HostRelayData(host, "udp");
  EXPECT_EQ(udp.endpoint.ToString(), "127.0.0.1:4000");  // the first of its type
  EXPECT_FALSE(udp.isSecure);
  EXPECT_EQ(udp.connectionData, udp.hostConnectionData);  // a host names itself
  // One element is enough to tell the arrays apart, since the id holds nines and the key sevens.
  // Index 63 also shows that the key was copied to its end.
  EXPECT_EQ(udp.allocationId.value[0], 9);
  EXPECT_EQ(udp.hmacKey.value[63], 7);
  EXPECT_GT(udp.nonce, 0u);
  const Transport::RelayServerData dtls = RelayUtils::HostRelayData(host, "dtls");
  EXPECT_TRUE(dtls.isSecure);
  EXPECT_EQ(dtls.endpoint.ToString(), "127.0.0.2:4001");

  RelayJoinAllocation guest;
  static_cast<RelayAllocation&>(guest) = host;
  // Two bytes against the guest's own three: the lengths alone show below that the two fields were
  // not swapped.
  guest.hostConnectionData = {8, 8};
  const Transport::RelayServerData player = RelayUtils::PlayerRelayData(guest, "udp");
  EXPECT_EQ(player.hostConnectionData.length, 2);
  EXPECT_EQ(player.connectionData.length, 3);
}

TEST(RelayUtilsTest, MissingEndpointTextsAndBadForms) {
  const RelayAllocation host = Allocation({{"udp", "127.0.0.1", 4000, false}});
  RelayJoinAllocation guest;
  static_cast<RelayAllocation&>(guest) = host;
  try {
    RelayUtils::HostRelayData(host, "dtls");
    // Reached only when nothing was thrown; without it, a call that returned normally would pass.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "endpoint for connectionType dtls not found");
  }
  try {
    RelayUtils::PlayerRelayData(guest, "dtls");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The player text starts with a capital and the host text does not; both are compared exactly.
    EXPECT_STREQ(e.what(), "Endpoint for connectionType dtls not found");
  }
  // The type matches here, so it is the address that fails: a name in place of a numeric address
  // gives invalid_argument, which a handler for runtime_error does not catch.
  EXPECT_THROW(RelayUtils::HostRelayData(Allocation({{"udp", "relay.example", 4000, false}}), "udp"),
               std::invalid_argument);
  EXPECT_THROW(RelayUtils::ConvertFromHMAC(Services::ByteArray(63)), std::invalid_argument);
  // The limit is 255 bytes: 256 is refused, while 255 passes below and keeps its length.
  EXPECT_THROW(RelayUtils::ConvertConnectionData(Services::ByteArray(256)), std::invalid_argument);
  EXPECT_THROW(RelayUtils::ConvertFromAllocationIdBytes(Services::ByteArray(15)), std::invalid_argument);
  EXPECT_EQ(RelayUtils::ConvertConnectionData(Services::ByteArray(255, 1)).length, 255);
  // Empty id bytes are accepted, unlike 15 of them, and give the default id.
  EXPECT_EQ(RelayUtils::ConvertFromAllocationIdBytes({}), Transport::RelayAllocationId{});
  EXPECT_FALSE(RelayUtils::GetEndpointForConnectionType({}, "udp"));
}

TEST_F(EngineRelayCtrlTest, NothingBeforeTheFirstAllocationThenItsIdAndRegion) {
  EXPECT_TRUE(ctrl->AllocationID().IsEmpty());
  EXPECT_EQ(ctrl->AllocationRegion(), "");
  std::vector<std::int32_t> reasons;
  ctrl->RequestAllocation(2, [&](std::int32_t p_reason) { reasons.push_back(p_reason); });
  // Comparing the whole vector also catches a callback that runs twice, as it would then hold two
  // entries.
  EXPECT_EQ(reasons, std::vector<std::int32_t>{15000});
  EXPECT_EQ(ctrl->AllocationID().ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(ctrl->AllocationRegion(), "local-1");
  ctrl->Reset();
  EXPECT_TRUE(ctrl->AllocationID().IsEmpty());
}

TEST_F(EngineRelayCtrlTest, FailuresGiveTheServiceReasonOr15999AndLeaveStoredValues) {
  ctrl->RequestAllocation(2, {});
  ctrl->JoinAllocation("ABCDEF", {});
  ctrl->RequestJoinCode({});
  ASSERT_EQ(ctrl->JoinCode(), "ABCDEF");
  // Kept for comparison: a failed join must leave the earlier joined allocation in place.
  const auto joined = ctrl->JoinedAllocation();

  struct Case {
    std::exception_ptr failure;
    std::int32_t reason;
  };
  // A service exception passes its own reason through, here 15404, while an exception of another
  // type becomes 15999.
  const std::vector<Case> cases = {{std::make_exception_ptr(RelayServiceException(15404, "gone")), 15404},
                                   {std::make_exception_ptr(std::runtime_error("not the service's")), 15999}};
  for (const Case& c : cases) {
    service->failure = c.failure;
    std::vector<std::int32_t> reasons;
    ctrl->JoinAllocation("NOPE22", [&](std::int32_t p_reason) { reasons.push_back(p_reason); });
    ctrl->RequestAllocation(2, [&](std::int32_t p_reason) { reasons.push_back(p_reason); });
    ctrl->RequestRegions([&](const std::vector<Services::RelayRegion>& p_regions, std::int32_t p_reason) {
      EXPECT_TRUE(p_regions.empty());
      reasons.push_back(p_reason);
    });
    EXPECT_EQ(reasons, std::vector<std::int32_t>(3, c.reason));
    EXPECT_EQ(ctrl->JoinedAllocation(), joined);
    EXPECT_FALSE(ctrl->AllocationID().IsEmpty());

    // Set again on each pass because a failed code request clears it. The join code is the
    // exception among the stored values: the allocations survive a failure, the code does not.
    ctrl->SetJoinCode("KEPT22");
    // Starts non-empty, so the empty string expected below proves that the callback ran.
    std::string code = "x";
    ctrl->RequestJoinCode([&](const std::string& p_code, std::int32_t p_reason) {
      code = p_code;
      EXPECT_EQ(p_reason, c.reason);
    });
    EXPECT_EQ(code, "");
    EXPECT_EQ(ctrl->JoinCode(), "");
  }

  // Without a host allocation the service is not asked.
  service->failure = nullptr;
  ctrl->Reset();
  // Read at this point because earlier requests have already raised the count; only its change
  // across the next call matters.
  const int asked = service->joinCodeCalls;
  std::int32_t reason = 0;
  ctrl->RequestJoinCode([&](const std::string&, std::int32_t p_reason) { reason = p_reason; });
  EXPECT_EQ(reason, 15999);
  EXPECT_EQ(service->joinCodeCalls, asked);
}

TEST(EngineRelayCtrlParseTest, OnlyTheServiceExceptionIsRecognised) {
  std::shared_ptr<const RelayServiceException> relay;
  EXPECT_TRUE(
      EngineRelayCtrl::TryParseRelayException(std::make_exception_ptr(RelayServiceException(15409, "full")), relay));
  ASSERT_TRUE(relay);
  EXPECT_EQ(relay->Reason(), 15409);
  EXPECT_FALSE(EngineRelayCtrl::TryParseRelayException(std::make_exception_ptr(std::logic_error("x")), relay));
  // A failed parse also clears the output, which still held the 15409 exception from the first
  // call.
  EXPECT_FALSE(relay);
  EXPECT_FALSE(EngineRelayCtrl::TryParseRelayException(nullptr, relay));
}
