// The beacon search over the scripted radio: booted through the game
// communication system, it starts the layer in beacon-exchange mode, picks
// the heard beacons the pipe kept, hands game beacons to the log, and ends
// in order on an exit request or a network error.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "kit_net.h"
#include "beacon_search_rig.h"
#include "wm_radio.h"
#include "host/asset.h"
#include "hw/sim_hw.h"
#include "m2/key.h"
#include "m2/strbuf.h"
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

// StartOnRadio gives this trainer ID to the player, and the send beacon must carry the same value
// in its bytes 4 to 7.
constexpr u32 kOwnId = 0x00047A11;

// A game beacon record another game sends.
std::vector<u8> Record(u16 trainerId, u32 serial) {
  m2kit::GameBeaconRecord r;
  r.trainerId = trainerId;
  r.name = {0x131, 0x132};
  // The log tells a repeat by this number: Beacon passes 1 for every record, so a second beacon
  // from the same trainer is heard but not logged again.
  r.serial = serial;
  r.type = 2;
  r.subject = 25;
  return m2kit::GameBeaconBytes(r);
}

// Only kind 2, the default, gets a game beacon record. The cases about choosing a partner pass
// kind 1, so nothing in them is handed to the log.
m2kit::SearchBeacon Beacon(u8 members, u16 trainerId = 0, u8 kind = 2) {
  m2kit::SearchBeacon b;
  b.members = members;
  b.kind = kind;
  b.trainerId = trainerId;
  if (kind == 2) b.record = Record(trainerId, 1);
  return b;
}

// The cases decide which side moves. Frame runs the radio and the communication system together,
// while LayerFrames and Hear run the radio alone, so beacons gather in the pipe until a case lets
// the search look at them.
class BeaconSearch : public m2test::ScriptedRadioTest {
 protected:
  void SetUp() override {
    ScriptedRadioTest::SetUp();
    StartOnRadio(kOwnId);
  }
  // Frames of the layer alone (the search's own step not run).
  void LayerFrames(u32 n) {
    // The same order as ScriptedRadioFrame, but without the error record's update and the
    // communication system's step.
    for (u32 i = 0; i < n; i++) {
      NetDefine_Update();
      RunRadio();
    }
  }
  // Boots the search and runs it until its main step has run once.
  void Boot() {
    GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
    // Reaching the main step is not enough: stepChanged must be clear too, so that the Frame below
    // runs the step itself. The limit of 200 frames keeps a stuck boot from hanging the case.
    for (int i = 0; i < 200 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) Frame();
    ASSERT_EQ(comm->step, GAMECOMM_STEP_MAIN);
    Frame();  // the first main step starts the search
    ASSERT_EQ(Work()->state, BEACON_SEARCH_SEARCHING);
  }
  // Lets the pipe hear these parents; the search's step is not run meanwhile.
  void Hear(const std::vector<romfix::Bytes> &parents) {
    // The new list replaces the old one, but slots already filled still count. With two parents
    // held and three listed, the wait ends when the third arrives. After 400 frames it gives up
    // silently, and the case's own checks have to notice.
    gRadio.parents = parents;
    for (int i = 0; i < 400 && HeardCount() < parents.size(); i++) LayerFrames(1);
  }
  static u32 HeardCount() {
    u32 n = 0;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++) n += NetWhpipe_GetBeaconData(i) != nullptr;
    return n;
  }
  // Looks a parent up by the last byte of its address, the number the cases give to
  // SearchParentDesc. The answer -1 means that no slot holds it, either because it was not heard
  // or because it was consumed.
  static s32 SlotOf(u8 macLast) {
    for (u32 i = 0; i < WHPIPE_PARENTS; i++)
      if (const u8 *mac = NetWhpipe_GetBeaconMac(i); mac && mac[5] == macLast) return (s32)i;
    return -1;
  }
  // The cast holds only while the beacon search is the booted kind. The work is null once the
  // communication has ended, and the kind used by CommSys returns something else entirely.
  GameBeaconSearchWork *Work() { return (GameBeaconSearchWork *)GameCommSys_GetWork(comm); }
  // Runs frames until the communication has ended; the frames taken.
  int RunToEnd() {
    // A result of 400 means the end was never reached, which is why callers check for less. With
    // nothing running it returns 0 at once.
    int n = 0;
    while (GameCommSys_BootCheck(comm) != 0 && n < 400) {
      Frame();
      n++;
    }
    return n;
  }
};

TEST_F(BeaconSearch, StartsTheLayerInExchangeModeAndPutsItsBeaconOnAir) {
  Boot();
  EXPECT_TRUE(QJL_NetIsInitialized());
  EXPECT_EQ(QJL_NetGetGameCommandBase(), m2kit::kBeaconSearchBase);
  ASSERT_NE(Work()->apHelper, nullptr);
  GameCommSys_SetInResearchGraph(comm, TRUE);
  const u8 *b = (const u8 *)GameBeaconSearch_GetSendBeacon(Work());
  EXPECT_EQ(b[0], 3);
  // The checks below cover all sixteen bits: the count in bits 0 to 3, then bits 4 to 7, bits 9 to
  // 13, and the rest through the mask 0xC100. With a count of 1, h would be 1 + 0x30 + 0x400 =
  // 0x431.
  const u16 h = (u16)(b[1] | b[2] << 8);
  EXPECT_EQ(h & 0xF, QJL_NetGetNegotiatedCount() & 0xF);
  EXPECT_EQ(h >> 4 & 0xF, 3);
  EXPECT_EQ(h >> 9 & 0x1F, 2);
  EXPECT_EQ(h & 0xC100, 0);  // no error checked, not the enhanced console
  // Bit 0 follows the research graph flag set above, so the byte is 7 here and 6 after the flag is
  // cleared below.
  EXPECT_EQ(b[3], 0x1 | 0x2 | 0x4);
  u32 id;
  std::memcpy(&id, b + 4, 4);
  EXPECT_EQ(id, kOwnId);
  GameBeacon own;
  GameBeaconSys_GetSendBeacon(&own);
  EXPECT_EQ(std::memcmp(b + 8, &own, sizeof own), 0);
  GameCommSys_SetInResearchGraph(comm, FALSE);
  EXPECT_EQ(((const u8 *)GameBeaconSearch_GetSendBeacon(Work()))[3], 0x6);
  // Between its scans the search stands as a parent with this beacon on air.
  for (int i = 0; i < 400 && gRadio.parentInfo.empty(); i++) Frame();
  ASSERT_EQ(gRadio.parentInfo.size(), (size_t)WHPIPE_BEACON_SIZE);
  EXPECT_EQ(gRadio.parentInfo[4], m2kit::kBeaconSearchBase);
  EXPECT_EQ(gRadio.parentInfo[2] | gRadio.parentInfo[3] << 8, m2kit::kBeaconSearchGgid);
  // Its header and trainer ID (the game beacon after them changes form as
  // the pipe goes parent).
  const u8 *now = (const u8 *)GameBeaconSearch_GetSendBeacon(Work());
  // The search's beacon starts behind the pipe's own header in the parent information, hence the
  // offset on one side only.
  EXPECT_EQ(std::memcmp(gRadio.parentInfo.data() + WHPIPE_HEADER_SIZE, now, BEACON_SEARCH_GAME_BEACON_AT), 0);
}

TEST_F(BeaconSearch, ChoosesTheFullestRoomyBeaconAndTheLaterOnATie) {
  Boot();
  // Join offers (kind 1) stay in place, so the choice can be asked twice.
  Hear({m2kit::SearchParentDesc(Beacon(2, 0, 1), 1), m2kit::SearchParentDesc(Beacon(1, 0, 1), 2)});
  // A value no slot has, so the check below passes only if the call really writes the slot.
  u32 slot = 99;
  ASSERT_NE(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  EXPECT_EQ((s32)slot, SlotOf(1));
  Hear({m2kit::SearchParentDesc(Beacon(2, 0, 1), 1), m2kit::SearchParentDesc(Beacon(1, 0, 1), 2),
        m2kit::SearchParentDesc(Beacon(2, 0, 1), 3)});
  ASSERT_NE(GameBeaconSearch_FindJoinableBeacon(Work(), &slot), nullptr);
  // Parents 1 and 3 both have two members, and an equal count is enough to replace the best so
  // far, so the higher slot wins. Which of them sits higher is up to the pipe, so both are looked
  // up.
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
    // The case's values go into the later beacon and the best so far varies only in its members.
    // No boot is needed, because the choice works on the bytes alone.
    m2kit::SearchBeacon l = Beacon(c.members, 0, 1), b = Beacon(c.bestMembers, 0, 1);
    l.capacity = c.capacity;
    l.errorChecked = c.error;
    const std::vector<u8> lb = m2kit::SearchBeaconBytes(l), bb = m2kit::SearchBeaconBytes(b);
    // The function returns one of its two arguments, so comparing the pointer tells which was
    // picked. An equal count, 1 against 1, goes to the later one; 3 members of 3 leave no room and
    // lose despite being more.
    EXPECT_EQ(GameBeaconSearch_PickBetterBeacon(lb.data(), bb.data()) == lb.data(), c.later)
        << (int)c.members << "/" << (int)c.capacity << " error " << c.error;
  }
}

TEST_F(BeaconSearch, FullBeaconsAndForeignBasesAreNotChosen) {
  Boot();
  m2kit::SearchBeacon full = Beacon(3, 0, 1);
  m2kit::SearchBeacon other = Beacon(1, 0, 1);
  other.base = 20;
  // SlotOf also gives -1 for a parent never heard, so the check for consumption below relies on
  // this wait for both.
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
  // Each frame takes one off the cooldown. One frame short of the full time leaves 1, which still
  // holds the beacon back, and the next frame brings it to 0.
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
  // The work exists only after this first frame. The cooldown is still at its full value then, as
  // no main step has counted it down yet.
  Frame();
  EXPECT_EQ(Work()->cooldown, (s32)BEACON_SEARCH_COOLDOWN);
  comm->counter = 4;
  GameCommSys_ExitReq(comm);
  RunToEnd();
  GameCommSys_Boot(comm, 2, nullptr);
  for (int i = 0; i < 6; i++) Frame();
  // Set again right before the boot, so that the value is 4 there whatever the run of kind 2 did
  // to it. One below the threshold leaves the cooldown at 0.
  comm->counter = 4;
  GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
  Frame();
  EXPECT_EQ(Work()->cooldown, 0);
}

TEST_F(BeaconSearch, GameBeaconsAreHandedOverAndAlwaysConsumed) {
  Boot();
  // The search's step stays still while the pipe hears this, so the single Frame that follows does
  // both the handing over and the consuming.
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
  // The first parent's beacon is given the odd size 100. The second is well formed and shows that
  // the radio was working; the 200 further frames give the first one time to turn up in the log if
  // it could.
  gRadio.parents = {m2kit::SearchParentDesc(Beacon(1, 77), 1, 100), m2kit::SearchParentDesc(Beacon(1, 78), 2)};
  for (int i = 0; i < 400 && GameBeaconSys_GetReceiveCount() == 0; i++) Frame();
  for (int i = 0; i < 200; i++) Frame();
  ASSERT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(GameBeaconSys_GetLog(0, nullptr)->trainerId, 78);
}

TEST_F(BeaconSearch, AnExitAtAnyStepStopsTheLayerAndFreesTheWork) {
  // Asked before the init, during the init wait and while searching.
  for (int frames : {0, 1, -1}) {
    SCOPED_TRACE(frames);
    if (frames < 0) {
      Boot();
    } else {
      GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
      for (int i = 0; i < frames; i++) Frame();
    }
    GameCommSys_ExitReq(comm);
    // Only a request made in the main step moves to the exit step at once. An earlier one is kept
    // until the main step is reached.
    EXPECT_EQ(comm->step == GAMECOMM_STEP_EXIT, frames < 0);
    EXPECT_LT(RunToEnd(), 400);
    EXPECT_TRUE(QJL_NetIsEnded());
    EXPECT_EQ(GameCommSys_GetWork(comm), nullptr);
    EXPECT_EQ(comm->step, GAMECOMM_STEP_ENDED);
  }
}

TEST_F(BeaconSearch, SettingsTheLayerRefusesLeaveItIdleAndItStillEnds) {
  u32 size = 0;
  QJL_NetInitData *init =
      (QJL_NetInitData *)PORT_AssetTestFind("KXCO", "game_beacon_search_sGameBeaconSearchNetInit", &size);
  ASSERT_NE(init, nullptr);
  ASSERT_EQ(size, sizeof *init);
  // Changes the settings in place, so it has to come before the boot that reads them. The steps
  // still advance to main, but the search's state stays at no network, and the exit has no layer
  // to wait for.
  init->netHeap = 0;
  GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, &sys_);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(comm->step, GAMECOMM_STEP_MAIN);
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_EQ(Work()->state, BEACON_SEARCH_NET_NONE);
  GameCommSys_ExitReq(comm);
  EXPECT_LT(RunToEnd(), 5);
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u);
}

TEST_F(BeaconSearch, ANetworkErrorOrAClosedLidOnLowBatteryEndsItAndTheErrorIsCleared) {
  struct Case {
    bool error, lidClosed;
    u8 battery;
    bool ends;
  } cases[] = {{true, false, 5, true}, {false, true, 2, true}, {false, true, 5, false}, {false, false, 2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.error << " lid " << c.lidClosed << " battery " << (int)c.battery);
    Boot();
    // Set after Boot, so the boot itself runs undisturbed. The table shows that a closed lid and a
    // low battery end the search only together.
    GCTX_HIDGetInstance()->batteryLevel = c.battery;
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, c.lidClosed ? 0xFC00 : 0);
    if (c.error) QJL_NetErrRecord();
    ASSERT_EQ(GCTX_HIDIsLidClosed(), (BOOL)c.lidClosed);
    Frame();
    EXPECT_EQ(comm->step, c.ends ? GAMECOMM_STEP_EXIT : GAMECOMM_STEP_MAIN);
    // A search that survived is ended by request, because the next pass boots again on the same
    // system.
    if (!c.ends) GameCommSys_ExitReq(comm);
    EXPECT_LT(RunToEnd(), 400);
    EXPECT_TRUE(QJL_NetIsEnded());
    EXPECT_EQ(QJL_NetErrCheck(), 0u);
    // Only the lid is put back. The battery level stays for the next pass, which still boots,
    // since a low battery with the lid open does not end the search.
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0);
  }
}

// ---------------------------------------------------------------- the system's steps with a kind of the case

std::vector<std::string> gCalls;
// The answer of both waits, for the init and for the exit: while it is FALSE, the system stays in
// that step and asks again each frame.
BOOL gWaitDone;
void *KindInit(u32 *, void *) {
  gCalls.push_back("init");
  // Any address that is not null would serve as the work; this one lets a case recognise it in
  // GameCommSys_GetWork.
  return &gCalls;
}
BOOL KindInitWait(u32 *sub, void *, void *) {
  // The number recorded is the sub-state the system keeps between frames, so wait0, wait1 and so
  // on show that it is neither reset nor advanced by anyone else.
  gCalls.push_back("wait" + std::to_string(*sub));
  ++*sub;
  return gWaitDone;
}
void KindMain(u32 *, void *, void *) { gCalls.push_back("main"); }
BOOL KindExit(u32 *, void *, void *) {
  gCalls.push_back("exit");
  return TRUE;
}
BOOL KindExitWait(u32 *, void *, void *) {
  gCalls.push_back("exitwait");
  return gWaitDone;
}
void KindFieldIn(void *, void *, Field *) { gCalls.push_back("in"); }
std::vector<std::pair<int, BOOL>> gEnded;
// The argument is a plain number carried in a pointer and is never followed.
void OnEnded(void *arg, BOOL again) { gEnded.push_back({(int)(intptr_t)arg, again}); }

class CommSys : public BeaconSearch {
 protected:
  void SetUp() override {
    BeaconSearch::SetUp();
    gCalls.clear();
    gEnded.clear();
    gWaitDone = FALSE;
    // Kind 2's row is empty: the case's kind takes it.
    sGameCommFuncs[2] = {KindInit, KindInitWait, KindMain, KindExit, KindExitWait, KindFieldIn, nullptr};
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) GameCommSys_Main(comm);
  }
};

TEST_F(CommSys, AKindWithoutInitWaitReachesItsMainInTheThirdFrame) {
  sGameCommFuncs[2].initWait = nullptr;
  GameCommSys_Boot(comm, 2, nullptr);
  EXPECT_TRUE(GameCommSys_IsTransitioning(comm));
  Frames(1);
  EXPECT_EQ(gCalls, std::vector<std::string>{"init"});
  EXPECT_EQ(GameCommSys_GetWork(comm), &gCalls);
  EXPECT_EQ(GameCommSys_GetLastCommNo(comm), 2u);
  // The missing wait counts as finished, but the change of step uses up this frame, so main is not
  // called until the one after.
  Frames(1);
  EXPECT_EQ(comm->step, GAMECOMM_STEP_MAIN);
  EXPECT_FALSE(GameCommSys_IsTransitioning(comm));
  EXPECT_EQ(gCalls.size(), 1u);
  Frames(1);
  EXPECT_EQ(gCalls.back(), "main");
}

TEST_F(CommSys, AnExitDuringInitWaitLetsItFinishThenSkipsMain) {
  GameCommSys_Boot(comm, 2, nullptr);
  Frames(2);
  GameCommSys_ExitReqCallback(comm, OnEnded, (void *)7);
  Frames(2);  // the wait goes on, its sub-state its own
  gWaitDone = TRUE;
  Frames(1);
  EXPECT_EQ(comm->step, GAMECOMM_STEP_MAIN);
  Frames(1);  // the main step sees the early request
  EXPECT_EQ(comm->step, GAMECOMM_STEP_EXIT);
  Frames(3);
  // Nine frames give seven calls: one init, four waits, a main step that only turns to the exit,
  // then exit and its wait. The last frame adds nothing.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"init", "wait0", "wait1", "wait2", "wait3", "exit", "exitwait"}));
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u);
  EXPECT_EQ(GameCommSys_GetWork(comm), nullptr);
  ASSERT_EQ(gEnded.size(), 1u);
  EXPECT_EQ(gEnded[0], std::make_pair(7, FALSE));
}

TEST_F(CommSys, TwoRequestsWhileEndingCallOnlyTheFirstWithTheRepeatFlag) {
  gWaitDone = TRUE;
  GameCommSys_Boot(comm, 2, nullptr);
  Frames(3);
  gWaitDone = FALSE;
  GameCommSys_ExitReq(comm);  // in main: exit at once, no callback
  Frames(2);
  ASSERT_EQ(comm->step, GAMECOMM_STEP_EXIT_WAIT);
  // The exit is already under way, so the first callback is kept and the second request only
  // raises the repeat flag. The single call therefore gets 1 and TRUE.
  GameCommSys_ExitReqCallback(comm, OnEnded, (void *)1);
  GameCommSys_ExitReqCallback(comm, OnEnded, (void *)2);
  gWaitDone = TRUE;
  Frames(1);
  ASSERT_EQ(gEnded.size(), 1u);
  EXPECT_EQ(gEnded[0], std::make_pair(1, TRUE));
  EXPECT_EQ(comm->flags & GAMECOMM_FLAG_EXIT_AGAIN, 0);
  // Ended: the field hooks are no longer called, and a new boot starts over.
  GameCommSys_FieldCreate(comm, nullptr);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "in"), 0);
  GameCommSys_Boot(comm, 2, nullptr);
  // The field hook is called as soon as a kind is booted, even though its init has not run yet.
  GameCommSys_FieldCreate(comm, nullptr);
  EXPECT_EQ(gCalls.back(), "in");
  EXPECT_EQ(comm->step, GAMECOMM_STEP_INIT);
}

TEST_F(CommSys, TheLogNamesBothPlayersAndWrapsAfterSix) {
  GameData *gd = GSYS_GetGameData(&sys_);
  const u16 own[] = {0x141, 0x142, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd), own);
  const u16 other[] = {0x151, 0xFFFF};
  PlayerInfo *peer = GameData_GetPlayerInfoByNetID(gd, 2);
  ASSERT_NE(peer, nullptr);
  copyTrainerName(peer, other);
  setTrainerGender(peer, 1);
  // Makes 3 the player's own number, so a record for 3 takes the player's name and one for 2 the
  // peer's.
  GameData_SetNetID(gd, 3);
  struct Case {
    u32 a, b, code;
  } cases[] = {{3, 3, 39}, {2, 3, 38}};
  for (const Case &c : cases) {
    GameCommSys_LogPassPowerReceived(comm, c.a, c.b);
    // logPos is the next place to write, so the newest record is one before it, modulo six: after
    // the first entry, (1 + 5) % 6 = 0.
    const GameCommLogRecord &r = comm->playerLog[(comm->logPos + 5) % 6];
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.netId, c.a);
    EXPECT_EQ(r.flags, GAMECOMM_LOG_USED | (c.a == 2 ? GAMECOMM_LOG_GENDER_A : 0));
    EXPECT_EQ(QJL_StrBufGetStringPtr(r.nameA)[0], c.a == 2 ? 0x151 : 0x141);
    EXPECT_EQ(QJL_StrBufGetStringPtr(r.nameB)[0], 0x141);
  }
  GameCommSys_LogMissionJoined(comm);
  EXPECT_EQ(comm->playerLog[2].code, GAMECOMM_LOG_MISSION_JOINED);
  EXPECT_EQ(comm->playerLog[2].netId, 3);
  // A player record without a name is not logged.
  std::memset(peer->name, 0, sizeof peer->name);
  GameCommSys_LogPassPowerReceived(comm, 2, 3);
  EXPECT_EQ(comm->logPos, 3);
  // From 3, five more entries reach 8, and 8 % 6 = 2. The last two land on places 0 and 1, which
  // were in use, so two count as overwritten.
  for (int i = 0; i < 5; i++) GameCommSys_LogMissionJoined(comm);
  EXPECT_EQ(comm->logPos, 2);
  EXPECT_EQ(comm->overwritten, 2);
}

} // namespace beacon_search_test
