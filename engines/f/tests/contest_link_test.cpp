// A linked contest's set-up and photo exchange between this console (net
// id 0, the host) and a scripted peer (net id 1) over the test's loopback:
// every message this console sends comes back to its own handlers, and the
// peer answers each "every player sends" step with its own message. Both
// records agree afterwards; bad messages of every command are dropped.
#include "f/contest.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "f/heap.h"
#include "f/image_clips.h"
#include "f/player.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "fkit.h"
#include "contest_loopback.h"
#include "link_fakes.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_contest_link_test {

bool gCommUp = false;

}  // namespace f_contest_link_test

extern "C" {
BOOL __real__ZN3kov21CommSys_IsInitializedEv(void);
BOOL __wrap__ZN3kov21CommSys_IsInitializedEv(void) {
  return f_contest_link_test::gCommUp || __real__ZN3kov21CommSys_IsInitializedEv();
}
BOOL __real__ZN3kov20CommSys_SendDataHugeEiPKvi(int, const void *, int);
BOOL __wrap__ZN3kov20CommSys_SendDataHugeEiPKvi(int cmd, const void *data, int size) {
  if (!ftest::gLinkComm) return __real__ZN3kov20CommSys_SendDataHugeEiPKvi(cmd, data, size);
  if (!ftest::gLinkComm->sendOK) return FALSE;
  const u8 *b = (const u8 *)data;
  ftest::gLinkComm->sent.push_back({cmd, std::vector<u8>(b, b + size)});
  return TRUE;
}
}

namespace f_contest_link_test {

using Bytes = std::vector<u8>;
constexpr u32 kHeapField = 11;
constexpr u32 kPhotoSize = sizeof(ContestPhoto);

class ContestLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    UseKitFile(PathOf(fkit::kKitContestArchive).c_str());
    ASSERT_TRUE(Heap_Create(3, kHeapField, 0x1C000));
    mainTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, mainTasks_.data());
    Make(&entered_, fkit::kSpeciesMixed, 12);
    Make(&peerCreature_, fkit::kSpeciesMale, 20);
    ftest::ConnectContestPlayers();
    comm_.netId = 0;
    ftest::gLinkComm = &comm_;
    gCommUp = true;
  }
  void TearDown() override {
    gCommUp = false;
    ftest::gLinkComm = nullptr;
    ftest::gLink = ftest::LinkFake();
    gSystem.mainTaskMgr = nullptr;
    Heap_Destroy(kHeapField);
    VoskelTest::TearDown();
  }
  Contest *NewContest() {
    ContestCreation a{};
    a.category = (u8)fkit::kKitContestCategory, a.rank = (u8)fkit::kKitContestRank, a.mode = CONTEST_MODE_ALL_STAGES;
    a.voskel = &entered_;
    return Contest_Init(&a);
  }
  void Deliver(int sender, int cmd, const Bytes &m) { ftest::DeliverContestMessage(comm_, sender, cmd, m); }
  static Bytes With(const void *head, size_t size, u8 last) { return ftest::ContestBytesWith(head, size, last); }
  // Frames of the tasks until the contest's link task ends (at most 600),
  // the loopback carrying the messages after each.
  u32 RunLink(Contest *c) {
    u32 frames = 0;
    int awaited = -1;
    size_t syncs = 0;
    for (; c->commTask && frames < 600; frames++) {
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      ftest::CarryContestLink(&comm_, peerCreature_, &awaited, &syncs);
    }
    return frames;
  }
  static std::string Text(const String *s) {
    std::string out;
    for (u32 i = 0; s && i < s->size; i++) out += (char)s->data[i];
    return out;
  }
  ftest::LinkComm comm_;
  Voskel entered_, peerCreature_;
  std::vector<u8> mainTasks_;
};

// Without a link nothing changes; with one the record is a linked one of
// two players and two computer opponents, and after the set-up it holds
// the peer's creature, name (seven characters whole), cry and looks, the
// host's opponents for ids 2 and 3, the host's theme and the summary.
TEST_F(ContestLink, TwoPlayersAgreeOnEverythingAfterTheSetUp) {
  Contest *c = NewContest();
  ASSERT_NE(c, nullptr);
  gCommUp = false;
  EXPECT_FALSE(Contest_SetUpLinkContest(c));
  EXPECT_EQ(c->isLink, 0);
  EXPECT_EQ(c->commTask, nullptr);
  gCommUp = true;
  u8 opponents[2][CONTEST_ENTRY_RECORD_SIZE];
  ASSERT_TRUE(Contest_SetUpLinkContest(c));
  const u8 theme = c->theme;  // the peer offers 9
  std::memcpy(opponents, c->entryRecords[2], sizeof opponents);
  EXPECT_EQ(c->playerCount, 2);
  EXPECT_EQ(c->computerCount, 2);
  EXPECT_FALSE(Contest_IsCommTaskDone(c));
  const u32 frames = RunLink(c);
  ASSERT_TRUE(Contest_IsCommTaskDone(c)) << frames;
  EXPECT_EQ(c->hostId, 0);
  EXPECT_EQ(c->theme, theme) << "the host's theme";
  EXPECT_EQ(std::memcmp(&c->voskel[1], &peerCreature_, sizeof(Voskel)), 0);
  const u8 zero[CONTEST_ENTRY_RECORD_SIZE] = {};
  EXPECT_EQ(std::memcmp(c->entryRecords[0], zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(c->entryRecords[1], zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(c->entryRecords[2], opponents, sizeof opponents), 0) << "the host's picks";
  EXPECT_EQ(Text(c->names[0]), "HOSTY");
  EXPECT_EQ(Text(c->names[1]), "SEVENCH");
  EXPECT_EQ(((const u8 *)&c->cries[1])[5], 35);
  EXPECT_EQ(c->playerBytes[CONTEST_BYTE_GENDER][1], 1) << "the profile's gender";
  EXPECT_EQ(c->playerBytes[CONTEST_BYTE_FLASH_PATTERN][1], 2);
  EXPECT_EQ(c->playerBytes[CONTEST_BYTE_FAME][1], 3);
  EXPECT_EQ(c->playerWords[1], 0x1234);
  EXPECT_EQ(c->judgeBlock[0], 0xA0) << "the last judges' packet stands";
  EXPECT_EQ(c->mainJudgeSlot, 2);
  EXPECT_EQ(std::vector<u8>(c->linkSummary, c->linkSummary + 4), (std::vector<u8>{0, 0, 1, 2}));
  EXPECT_EQ(c->commState, 0);
  Contest_Free(c);
}

// The photos: each sends its own, the host all four; the peer's photo
// lands in slot 1 and stays there through the host's set.
TEST_F(ContestLink, ThePhotoExchangeTradesThePlayersPhotos) {
  Contest *c = NewContest();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Contest_SetUpLinkContest(c));
  RunLink(c);
  ASSERT_TRUE(Contest_IsCommTaskDone(c));
  Contest_StartPhotoExchangeTask(c);
  EXPECT_FALSE(Contest_IsCommTaskDone(c));
  testing::internal::CaptureStderr();
  Contest_StartPhotoExchangeTask(c);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("runs already"), std::string::npos);
  RunLink(c);
  ASSERT_TRUE(Contest_IsCommTaskDone(c));
  EXPECT_EQ(((const u8 *)c->photos[1])[3], 0x53);
  bool hostSentAll = false;
  for (int s : comm_.syncsStarted) hostSentAll |= s == 18;
  EXPECT_TRUE(hostSentAll);
  Contest_Free(c);
}

// The visual stage's two values: alone they are kept; linked the host's
// value goes out from the host only and a player's byte from everyone,
// each landing through the table; a refused send is reported.
TEST_F(ContestLink, TheVisualStagesValuesGoOutAsTheirCommandsAndLand) {
  Contest *c = NewContest();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Contest_SetUpLinkContest(c));
  ContestVisualLink alone{};
  EXPECT_TRUE(Contest_SendHostValue(&alone, 0x11223344));
  EXPECT_EQ(alone.storedValue, 0x11223344u);
  EXPECT_TRUE(Contest_SendPlayerByte(&alone, 9));
  EXPECT_EQ(alone.storedValue, 9u);
  EXPECT_TRUE(comm_.sent.empty());

  ContestVisualLink host{}, client{};
  host.linked = client.linked = 1, client.netId = 1;
  EXPECT_FALSE(Contest_SendHostValue(&client, 5)) << "only the host sends its value";
  EXPECT_TRUE(comm_.sent.empty());
  ASSERT_TRUE(Contest_SendHostValue(&host, 0xA1B2C3D4));
  ASSERT_TRUE(Contest_SendPlayerByte(&client, 7));
  ASSERT_EQ(comm_.sent.size(), 2u);
  EXPECT_EQ(comm_.sent[0].first, 34);
  EXPECT_EQ(comm_.sent[0].second, (Bytes{0, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_EQ(comm_.sent[1].first, 35);
  EXPECT_EQ(comm_.sent[1].second, (Bytes{0, 0, 0, 0, 7, 0, 0, 0}));
  Deliver(0, 34, comm_.sent[0].second);
  Deliver(1, 35, comm_.sent[1].second);
  EXPECT_EQ(Bytes(c->hostValue, c->hostValue + 8), comm_.sent[0].second);
  EXPECT_EQ(c->sentBytes[1], 7);
  comm_.sendOK = false;
  EXPECT_FALSE(Contest_SendPlayerByte(&client, 8));
  comm_.sendOK = true;
  comm_.sent.clear();
  while (c->commTask) RunLink(c);
  Contest_Free(c);
}

// Every command's bad messages: a wrong size, a sender past the players, a
// contestant past the four; each is dropped whole with one line.
TEST_F(ContestLink, BadMessagesOfEveryCommandAreDroppedWhole) {
  Contest *c = NewContest();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Contest_SetUpLinkContest(c));
  const u32 cry = TislouthCry_SaveSize();
  const struct {
    const char *what;
    int cmd, sender;
    Bytes m;
  } cases[] = {
      {"short entry info", 26, 1, {110, 1, 0}},
      {"entry info from player 2 of 2", 26, 2, {110, 2, 0, 0}},
      {"creature for contestant 4", 27, 1, Bytes(sizeof(Voskel) + 1, 4)},
      {"short creature set", 28, 0, Bytes(4 * sizeof(Voskel) - 1)},
      {"opponent from player 5", 29, 5, Bytes(CONTEST_ENTRY_RECORD_SIZE + 1)},
      {"long judges", 30, 1, Bytes(CONTEST_JUDGE_BLOCK_SIZE + 2)},
      {"name for contestant 4", 31, 1, Bytes(20, 4)},
      {"photo for contestant 4", 32, 1, Bytes(kPhotoSize + 1, 4)},
      {"short photo set", 33, 0, Bytes(4 * kPhotoSize - 1)},
      {"short host value", 34, 0, Bytes(7)},
      {"player byte from player 3", 35, 3, Bytes(8)},
      {"cry too large for its buffer", 36, 1, Bytes(CONTEST_LINK_BUFFER + 1)},
      {"short cry", 36, 1, Bytes(cry)},
      {"empty looks", 37, 1, {}},
  };
  std::vector<u8> before((const u8 *)c, (const u8 *)c + sizeof(Contest));
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    testing::internal::CaptureStderr();
    Deliver(k.sender, k.cmd, k.m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(before.data(), c, offsetof(Contest, receiveBuffers)), 0) << "the record is untouched";
    EXPECT_NE(err.find("command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)), std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // A well-formed computer opponent's creature (id 3 of 2 players) is taken.
  Deliver(0, 27, With(&peerCreature_, sizeof(Voskel), 3));
  EXPECT_EQ(std::memcmp(&c->voskel[3], &peerCreature_, sizeof(Voskel)), 0);
  while (c->commTask) RunLink(c);
  Contest_Free(c);
}

}  // namespace f_contest_link_test
