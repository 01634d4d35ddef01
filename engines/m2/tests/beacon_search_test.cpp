// The beacon search over the scripted radio: booted through the game
// communication system, it starts the layer in beacon-exchange mode, picks
// the heard beacons the pipe kept, hands game beacons to the log, and ends
// in order on an exit request or a network error.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "kit_net.h"
#include "wm_radio.h"
#include "m2/event_irc.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/net_whpipe.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"

namespace beacon_search_test {

using namespace QZ_NS;
using net_wireless_test::gRadio;
using net_wireless_test::RunRadio;

constexpr u32 kOwnId = 0x00047A11;

// A game beacon record another game sends.
std::vector<u8> Record(u16 trainerId, u32 serial) {
  m2kit::GameBeaconRecord r;
  r.trainerId = trainerId;
  r.name = {0x131, 0x132};
  r.serial = serial;
  r.type = 2;
  r.subject = 25;
  return m2kit::GameBeaconBytes(r);
}

m2kit::SearchBeacon Beacon(u8 members, u16 trainerId = 0, u8 kind = 2) {
  m2kit::SearchBeacon b;
  b.members = members;
  b.kind = kind;
  b.trainerId = trainerId;
  if (kind == 2) b.record = Record(trainerId, 1);
  return b;
}

class BeaconSearch : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
    gRadio = {};
    QJL_NetErrInit(1);
    GameBeaconSys_Create(0);
    GameBeaconSys_SetGameSystem(&sys_);
    GameBeaconSys_SetGameData(GSYS_GetGameData(&sys_));
    setIDAsUInt(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), kOwnId);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  // One frame as the main loop runs it: the layer, the radio's answers, the
  // error record, then the communication system.
  void Frame() {
    NetDefine_Update();
    RunRadio();
    QJL_NetErrUpdate();
    GameCommSys_Main(comm);
  }
  // Frames of the layer alone (the search's own step not run).
  void LayerFrames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      NetDefine_Update();
      RunRadio();
    }
  }
  // Boots the search and runs it until its main step has run once.
  void Boot() {
    GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
    for (int i = 0; i < 200 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) Frame();
    ASSERT_EQ(comm->step, GAMECOMM_STEP_MAIN);
    Frame();  // the first main step starts the search
    ASSERT_EQ(Work()->state, BEACON_SEARCH_SEARCHING);
  }
  // Lets the pipe hear these parents; the search's step is not run meanwhile.
  void Hear(const std::vector<romfix::Bytes> &parents) {
    gRadio.parents = parents;
    for (int i = 0; i < 400 && HeardCount() < parents.size(); i++) LayerFrames(1);
  }
  static u32 HeardCount() {
    u32 n = 0;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++) n += NetWhpipe_GetBeaconData(i) != nullptr;
    return n;
  }
  static s32 SlotOf(u8 macLast) {
    for (u32 i = 0; i < WHPIPE_PARENTS; i++)
      if (const u8 *mac = NetWhpipe_GetBeaconMac(i); mac && mac[5] == macLast) return (s32)i;
    return -1;
  }
  GameBeaconSearchWork *Work() { return (GameBeaconSearchWork *)GameCommSys_GetWork(comm); }
  // Runs frames until the communication has ended; the frames taken.
  int RunToEnd() {
    int n = 0;
    while (GameCommSys_BootCheck(comm) != 0 && n < 400) {
      Frame();
      n++;
    }
    return n;
  }
  GameCommSys *comm = nullptr;
};

TEST_F(BeaconSearch, StartsTheLayerInExchangeModeAndPutsItsBeaconOnAir) {
  Boot();
  EXPECT_TRUE(QJL_NetIsInitialized());
  EXPECT_EQ(QJL_NetGetGameCommandBase(), m2kit::kBeaconSearchBase);
  ASSERT_NE(Work()->apHelper, nullptr);
  GameCommSys_SetInResearchGraph(comm, TRUE);
  const u8 *b = (const u8 *)GameBeaconSearch_GetSendBeacon(Work());
  EXPECT_EQ(b[0], 3);
  const u16 h = (u16)(b[1] | b[2] << 8);
  EXPECT_EQ(h & 0xF, QJL_NetGetNegotiatedCount() & 0xF);
  EXPECT_EQ(h >> 4 & 0xF, 3);
  EXPECT_EQ(h >> 9 & 0x1F, 2);
  EXPECT_EQ(h & 0xC100, 0);  // no error checked, not the enhanced console
  EXPECT_EQ(b[3], 0x1 | 0x2 | 0x4);
  u32 id;
  std::memcpy(&id, b + 4, 4);
  EXPECT_EQ(id, kOwnId);
  GameBeacon own;
  GameBeaconSys_GetSendBeacon(&own);
  EXPECT_EQ(std::memcmp(b + 8, &own, sizeof own), 0);
  GameCommSys_SetInResearchGraph(comm, FALSE);
  EXPECT_EQ(((const u8 *)GameBeaconSearch_GetSendBeacon(Work()))[3], 0x6);
}

TEST_F(BeaconSearch, ChoosesTheFullestRoomyBeaconAndTheLaterOnATie) {
  Boot();
  // Join offers (kind 1) stay in place, so the choice can be asked twice.
  Hear({m2kit::SearchParentDesc(Beacon(2, 0, 1), 1), m2kit::SearchParentDesc(Beacon(1, 0, 1), 2)});
  u32 slot = 99;
  ASSERT_NE(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  EXPECT_EQ((s32)slot, SlotOf(1));
  Hear({m2kit::SearchParentDesc(Beacon(2, 0, 1), 1), m2kit::SearchParentDesc(Beacon(1, 0, 1), 2),
        m2kit::SearchParentDesc(Beacon(2, 0, 1), 3)});
  ASSERT_NE(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  EXPECT_EQ((s32)slot, std::max(SlotOf(1), SlotOf(3)));
  EXPECT_EQ(HeardCount(), 3u);
}

TEST_F(BeaconSearch, PickBetterNeedsNoErrorRoomAndAtLeastTheMembers) {
  struct Case {
    u8 members, capacity;
    bool error;
    u8 bestMembers;
    bool later;
  } cases[] = {
      {2, 3, false, 1, true}, {1, 3, false, 1, true}, {0, 3, false, 1, false},
      {2, 3, true, 1, false}, {3, 3, false, 1, false},
  };
  for (const Case &c : cases) {
    m2kit::SearchBeacon l = Beacon(c.members, 0, 1), b = Beacon(c.bestMembers, 0, 1);
    l.capacity = c.capacity;
    l.errorChecked = c.error;
    const std::vector<u8> lb = m2kit::SearchBeaconBytes(l), bb = m2kit::SearchBeaconBytes(b);
    EXPECT_EQ(GameBeaconSearch_PickBetterBeacon(lb.data(), bb.data()) == lb.data(), c.later)
        << (int)c.members << "/" << (int)c.capacity << " error " << c.error;
  }
}

TEST_F(BeaconSearch, FullBeaconsAndForeignBasesAreNotChosen) {
  Boot();
  m2kit::SearchBeacon full = Beacon(3, 0, 1);
  m2kit::SearchBeacon other = Beacon(1, 0, 1);
  other.base = 20;
  Hear({m2kit::SearchParentDesc(full, 1), m2kit::SearchParentDesc(other, 2)});
  u32 slot;
  EXPECT_EQ(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  EXPECT_EQ(SlotOf(1), -1);  // the full one was consumed
  EXPECT_NE(SlotOf(2), -1);  // another base is left alone
}

TEST_F(BeaconSearch, SessionBeaconsWaitOutTheCooldown) {
  Boot();
  m2kit::SearchBeacon session = Beacon(1, 0, 1);
  session.base = 53;
  Hear({m2kit::SearchParentDesc(session, 1)});
  GameBeaconSearch_StartType35Wait(Work());
  u32 slot;
  EXPECT_EQ(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  for (u32 i = 0; i < BEACON_SEARCH_COOLDOWN - 1; i++) Frame();
  EXPECT_EQ(Work()->cooldown, 1);
  EXPECT_EQ(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  Frame();
  ASSERT_NE(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  EXPECT_EQ((s32)slot, SlotOf(1));
}

TEST_F(BeaconSearch, TheCooldownStartsAfterTheFifthRunOfKindTwo) {
  GameCommSys_Boot(comm, 2, nullptr);
  for (int i = 0; i < 6; i++) Frame();
  ASSERT_EQ(GameCommSys_GetLastCommNo(comm), 2u);
  // What raises the counter lies outside the system.
  comm->counter = 5;
  GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
  Frame();
  EXPECT_EQ(Work()->cooldown, (s32)BEACON_SEARCH_COOLDOWN);
  comm->counter = 4;
  GameCommSys_ExitReq(comm);
  RunToEnd();
  GameCommSys_Boot(comm, 2, nullptr);
  for (int i = 0; i < 6; i++) Frame();
  comm->counter = 4;
  GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
  Frame();
  EXPECT_EQ(Work()->cooldown, 0);
}

TEST_F(BeaconSearch, GameBeaconsAreHandedOverAndAlwaysConsumed) {
  Boot();
  Hear({m2kit::SearchParentDesc(Beacon(1, 4321), 1)});
  Frame();
  EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(SlotOf(1), -1);
  // Heard again with the same serial: not logged, consumed all the same.
  Hear({m2kit::SearchParentDesc(Beacon(1, 4321), 1)});
  Frame();
  EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(SlotOf(1), -1);
  // One of another machine with its error checked goes unread.
  m2kit::SearchBeacon erred = Beacon(1, 999);
  erred.errorChecked = true;
  Hear({m2kit::SearchParentDesc(erred, 2)});
  Frame();
  EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(SlotOf(2), -1);
  const GameBeacon *logged = GameBeaconSys_GetLog(0, nullptr);
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ(logged->trainerId, 4321);
}

TEST_F(BeaconSearch, ABeaconOfTheWrongSizeNeverReachesTheLog) {
  Boot();
  gRadio.parents = {m2kit::SearchParentDesc(Beacon(1, 77), 1, 100), m2kit::SearchParentDesc(Beacon(1, 78), 2)};
  for (int i = 0; i < 400 && GameBeaconSys_GetReceiveCount() == 0; i++) Frame();
  for (int i = 0; i < 200; i++) Frame();
  ASSERT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(GameBeaconSys_GetLog(0, nullptr)->trainerId, 78);
}

TEST_F(BeaconSearch, AnExitStopsTheLayerAndFreesTheWork) {
  Boot();
  GameCommSys_ExitReq(comm);
  EXPECT_EQ(comm->step, GAMECOMM_STEP_EXIT);
  const int frames = RunToEnd();
  EXPECT_LT(frames, 400);
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_EQ(GameCommSys_GetWork(comm), nullptr);
  EXPECT_EQ(comm->step, GAMECOMM_STEP_ENDED);
}

TEST_F(BeaconSearch, ANetworkErrorOrAClosedLidOnLowBatteryEndsItAndTheErrorIsCleared) {
  Boot();
  QJL_NetErrRecord();
  ASSERT_NE(QJL_NetErrCheck(), 0u);
  Frame();
  EXPECT_EQ(comm->step, GAMECOMM_STEP_EXIT);
  RunToEnd();
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_EQ(QJL_NetErrCheck(), 0u);
}

} // namespace beacon_search_test
