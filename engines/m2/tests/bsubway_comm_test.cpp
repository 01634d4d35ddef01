// The subway link: what each command carries, what the partner's commands
// do to the work, when a wait for them ends, and the beacon.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "os/os_system.h"
#include "m2/bsubway_comm.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// Tests the subway link with no network behind it. The two wrapped net calls below consult gLink:
// it supplies the console's own id, decides whether a send is accepted and lists the accepted
// commands. The cases act as the wire themselves, handing payloads to the receive handlers with a
// sender id and then polling BSubwayComm_CheckRecv for the answer. Sending runs the other way,
// from BSubwayComm_SetSendData to BSubwayComm_Send. The fixture resets gLink and the work before
// each case and switches gLink off again before it frees the game data.
struct LinkNet {
  bool on = false;
  u8 ownId = 0;
  bool accept = false;
  std::vector<u32> sent;
} gLink;
} // namespace

extern "C" u8 __real__ZN3kav21QJL_NetGetHandleNetIdEPv(void *);
extern "C" u8 __wrap__ZN3kav21QJL_NetGetHandleNetIdEPv(void *h) {
  return gLink.on ? gLink.ownId : __real__ZN3kav21QJL_NetGetHandleNetIdEPv(h);
}
extern "C" BOOL __real__ZN3kav18QJL_NetSendCommandEPvjjPKv(void *, u32, u32, const void *);
// A refused command is not recorded, so sent counts deliveries and not attempts.
extern "C" BOOL __wrap__ZN3kav18QJL_NetSendCommandEPvjjPKv(void *h, u32 command, u32 size, const void *data) {
  if (!gLink.on) return __real__ZN3kav18QJL_NetSendCommandEPvjjPKv(h, command, size, data);
  if (gLink.accept) gLink.sent.push_back(command);
  return gLink.accept;
}

namespace {

class SubwayLink : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    initTableArea(0);
    gd_ = StartGameData();
    gLink = LinkNet{};
    gLink.on = true;
    // The work is zeroed by hand and not made by the game, so a case can rely on nothing but the
    // fields set below.
    std::memset(&w_, 0, sizeof w_);
    w_.gameData = gd_;
    w_.memberSpecies[0] = 25;
    w_.memberSpecies[1] = 30;
  }
  void TearDown() override {
    gLink.on = false;
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Packs 16-bit values low byte first and leaves the rest of the buffer zero: 0x1234 becomes 34
  // 12. The list must fit in BSUBWAY_COMM_SEND_SIZE bytes.
  static std::vector<u8> Values(std::initializer_list<u16> v) {
    std::vector<u8> b(BSUBWAY_COMM_SEND_SIZE, 0);
    u32 i = 0;
    for (u16 x : v) {
      b[i++] = (u8)x;
      b[i++] = (u8)(x >> 8);
    }
    return b;
  }
  GameData *gd_ = nullptr;
  BSubwayScrWork w_{};
};

TEST_F(SubwayLink, MembersTellWhichOfOurSpeciesThePartnerAlsoBrings) {
  // The answer is a bit mask over our own 25 and 30: bit 0 for the first, bit 1 for the second.
  // The partner's order does not matter, so 30 and 25 give 1 + 2 = 3.
  struct Case {
    u16 a, b;
    u16 result;
  } cases[] = {{25, 99, 1}, {99, 30, 2}, {30, 25, 3}, {1, 2, 0}};
  for (const Case &k : cases) {
    // Mode 2 waits for two messages, our own echo and the partner's.
    BSubwayComm_SetRecvMode(&w_, 2);
    const std::vector<u8> echo = Values({0, 25, 30, 1});
    const std::vector<u8> partner = Values({4, k.a, k.b, 3});
    BSubwayComm_RecvMembers(0, BSUBWAY_COMM_SEND_SIZE, echo.data(), &w_, nullptr);
    u16 out = 0xFFFF;
    EXPECT_FALSE(BSubwayComm_CheckRecv(&w_, &out)) << "the own echo alone";
    BSubwayComm_RecvMembers(1, BSUBWAY_COMM_SEND_SIZE, partner.data(), &w_, nullptr);
    ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
    EXPECT_EQ(out, k.result) << k.a << "," << k.b;
    EXPECT_EQ(w_.partnerSpecies[0], k.a);
    EXPECT_EQ(w_.partnerStage, 3);
    EXPECT_EQ(w_.flags >> 5, 1) << "the partner's index from its first value";
    // A successful check uses up the messages it counted, so the next wait cannot end on old ones.
    EXPECT_FALSE(BSubwayComm_CheckRecv(&w_, &out)) << "the count starts again";
  }
}

TEST_F(SubwayLink, EachCommandsEffectFromThePartner) {
  // In mode 1 one message ends the wait, so the partner's alone is enough below.
  BSubwayComm_SetRecvMode(&w_, 1);
  u16 out = 0;
  // Retiring: either side's wish ends the ride.
  const std::vector<u8> zero = Values({0}), one = Values({1});
  BSubwayComm_RecvRetire(1, 70, zero.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
  EXPECT_EQ(out, 0);
  // Sets our own wish, which stays in the flags; the partner's next 0 therefore answers 1.
  BSubwayComm_SetSendData(&w_, 2, 1);
  EXPECT_TRUE(w_.flags & BSUBWAY_FLAG_RETIRE);
  BSubwayComm_RecvRetire(1, 70, zero.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
  EXPECT_EQ(out, 1);
  // Play mode: the same as ours or not.
  w_.mode = 2;
  const std::vector<u8> two = Values({2});
  BSubwayComm_RecvPlayMode(1, 70, two.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
  EXPECT_EQ(out, 1);
  BSubwayComm_RecvPlayMode(1, 70, one.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
  EXPECT_EQ(out, 0);
  // The plain values, and a payload too short for its command.
  const std::vector<u8> v = Values({0x1234});
  BSubwayComm_RecvCommand6(1, 70, v.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
  EXPECT_EQ(out, 0x1234);
  // One byte cannot hold a 16-bit value. Counting it still lets the wait end, and the result keeps
  // the 0x1234 of the command before.
  BSubwayComm_RecvCommand7(1, 1, one.data(), &w_, nullptr);
  ASSERT_TRUE(BSubwayComm_CheckRecv(&w_, &out)) << "counted all the same";
  EXPECT_EQ(out, 0x1234) << "its value is dropped";
  // Player info: the partner's record.
  std::vector<u8> info(70, 0x5A);
  BSubwayComm_RecvPlayerInfo(1, 70, info.data(), &w_, nullptr);
  EXPECT_EQ(w_.partnerInfo[31], 0x5A);
  // Trainers: the parent decides; only the child takes the partner's.
  std::vector<u8> trainers(70, 0x77);
  BSubwayComm_RecvTrainers(1, 70, trainers.data(), &w_, nullptr);
  EXPECT_EQ(w_.trainers[0], 0);
  // From here this console is the child and the sender, 0, the parent.
  gLink.ownId = 1;
  BSubwayComm_RecvTrainers(0, 70, trainers.data(), &w_, nullptr);
  EXPECT_EQ(w_.trainers[27], 0x77);
}

TEST_F(SubwayLink, SendingFillsTheBufferAndRetriesUntilAccepted) {
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  setTrainerGender(me, 1);
  PartyVsk *c = VoskParty_NewVsk(3, 5, 1, 0, 0, 0);
  VoskParty_AddVsk(GameData_GetParty(gd_), c);
  QJL_HeapFree(c);
  c = VoskParty_NewVsk(29, 5, 1, 0, 0, 0);
  VoskParty_AddVsk(GameData_GetParty(gd_), c);
  QJL_HeapFree(c);
  // The members are taken in the chosen order: slot 1 first, so 29 precedes 3 in the buffer.
  w_.memberPos[0] = 1;
  w_.memberPos[1] = 0;
  BSubwayComm_SetSendData(&w_, 0, 0);
  EXPECT_EQ(w_.pendingCommand, 0x2C00);
  EXPECT_EQ(std::vector<u8>(w_.sendBuffer, w_.sendBuffer + 8), (std::vector<u8>{1, 0, 29, 0, 3, 0, 0, 0}));
  // A refusal leaves the command pending, so the same call can be repeated until the link takes
  // it.
  EXPECT_FALSE(BSubwayComm_Send(&w_)) << "not accepted this frame";
  gLink.accept = true;
  EXPECT_TRUE(BSubwayComm_Send(&w_));
  EXPECT_EQ(gLink.sent, (std::vector<u32>{0x2C00}));
  BSubwayComm_SetSendData(&w_, 8, 0);
  // Kind 8 has no command. Sending then reports success, or a caller waiting for it would never go
  // on.
  EXPECT_EQ(w_.pendingCommand, BSUBWAY_COMM_NONE);
  EXPECT_TRUE(BSubwayComm_Send(&w_)) << "nothing to send";
  EXPECT_EQ(gLink.sent.size(), 1u);
  // The beacon: our record and the console's address.
  u8 *beacon = (u8 *)BSubwayComm_GetBeacon(&w_);
  // The 32-byte record and the 6-byte address take up 38 of these bytes.
  EXPECT_EQ(BSubwayComm_GetBeaconSize(&w_), 40u);
  EXPECT_EQ(std::memcmp(beacon, me, 32), 0);
  u8 mac[6];
  OS_GetMacAddress(mac);
  EXPECT_EQ(std::memcmp(beacon + 32, mac, 6), 0);
  EXPECT_EQ(w_.beaconTag, 14859);
  EXPECT_TRUE(BSubwayComm_IsMatchingBeacon(7, 7));
  EXPECT_FALSE(BSubwayComm_IsMatchingBeacon(7, 8));
}

} // namespace
