// The party list through its process: what its callers get back after the
// field's list and status loop and a facility's entry, its set-up's modes
// and glow, and the link timing's handling of partners' messages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "../port/pending_net_link.h"
#include "m2/services.h"
#include "m2/btl_inst_event.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/play_time.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

namespace vosk_list_test {

using namespace QZ_NS;

// The player's part of the list: run once per opening, inside the list,
// which then ends at once; with gRealList the real frame loop runs instead.
std::function<void(VoskListWork *)> gPlayer;
u32 gOpenings;
bool gRealList;

} // namespace vosk_list_test

extern "C" {
BOOL __real__ZN3kav13VoskList_MainEPNS_12VoskListWorkE(kav::VoskListWork *w);
BOOL __wrap__ZN3kav13VoskList_MainEPNS_12VoskListWorkE(kav::VoskListWork *w) {
  if (vosk_list_test::gRealList) return __real__ZN3kav13VoskList_MainEPNS_12VoskListWorkE(w);
  vosk_list_test::gOpenings++;
  if (vosk_list_test::gPlayer) vosk_list_test::gPlayer(w);
  return TRUE;
}
}

namespace vosk_list_test {

u32 gStatusRuns;
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }

class PartyListApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gPlayer = nullptr;
    gRealList = false;
    gOpenings = gStatusRuns = 0;
    gd_ = GSYS_GetGameData(&sys_);
    // The list's own graphics, the creature icons and what the bag's
    // screens share with it: fonts, frames and the interface archive.
    UseBagScreens();
    for (const char *a : {"a/0/7/5", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    for (u16 species : {1, 4, 7}) {
      PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(GameData_GetParty(gd_), c);
      QJL_HeapFree(c);
    }
  }
  void TearDown() override {
    gPlayer = nullptr;
    gRealList = false;
    CreatureGameSystemTest::TearDown();
  }
  // The status screen while it runs, or null.
  VStatusWork *Status() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work) return (VStatusWork *)p->work;
    return nullptr;
  }
  GameData *gd_ = nullptr;
};

// The field's loop: the list asks for the status screen of creature 1, the
// player pages to creature 2 there with Down and leaves with B, and the
// list opens again on it. The party pointer and the mode stay; the list's
// heap is gone afterwards.
TEST_F(PartyListApp, TheFieldsStatusLoopKeepsThePartyAndHandsBackThePosition) {
  if (!std::filesystem::exists("a/0/7/7")) UseKitArchive("a/0/7/7");
  VoskParty *party = GameData_GetParty(gd_);
  VoskListParam *list = VoskListParam_Create(gd_, VOSK_LIST_MODE_FIELD, party, GAMESYS_EVENT_HEAP);
  VStatusParam status{};
  status.source = party;
  status.gameData = gd_;
  status.sourceKind = VSTATUS_SOURCE_PARTY;
  status.count = (u8)VoskParty_GetVskCount(party);
  std::vector<u32> seenPositions;
  gPlayer = [&](VoskListWork *w) {
    seenPositions.push_back(w->param->position);
    EXPECT_EQ(w->param, list);
    if (gOpenings == 1) {
      w->param->position = 1;
      w->param->result = VOSK_LIST_RESULT_STATUS;
    } else {
      w->param->result = VOSK_LIST_RESULT_NONE;
    }
  };
  const u32 parentFree = QJL_HeapGetFreeSize(1);
  m2test::QuietInput();
  GSYS_SetNowEvent(&sys_, EventVoskList_Create(&sys_, nullptr, list, &status));
  std::vector<u32> keys = {KEY_DOWN, KEY_B};
  for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) {
    u32 k = 0;
    if (VStatusWork *w = Status(); w && w->state == VSTATUS_STATE_RUNNING && !w->redrawing && !keys.empty()) {
      EXPECT_EQ(w->param->source, party);
      k = keys.front();
      keys.erase(keys.begin());
      gStatusRuns += k == KEY_B;
    }
    m2test::HoldKeys(k);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_TRUE(keys.empty()) << "the real screen took both keys";
  EXPECT_EQ(gOpenings, 2u);
  EXPECT_EQ(gStatusRuns, 1u);
  EXPECT_EQ(seenPositions, (std::vector<u32>{0, 2}));
  EXPECT_EQ(list->party, party);
  EXPECT_EQ(list->position, 2u);
  EXPECT_EQ(list->result, (u32)VOSK_LIST_RESULT_NONE);
  EXPECT_EQ(list->mode, (u32)VOSK_LIST_MODE_FIELD);
  EXPECT_EQ(VoskParty_GetVskCount(list->party), 3u);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), parentFree) << "the list's heap is given back";
  QJL_HeapFree(list);
}

// A facility's entry: the list writes the entry order, leaves by the
// confirm button, and the caller adds the entrants in that order.
TEST_F(PartyListApp, AnEntryOrderReachesTheFacilitysParty) {
  VoskParty *source = GameData_GetParty(gd_);
  VoskParty *dest = VoskParty_Create(GAMESYS_EVENT_HEAP);
  VoskParty_InitCore(dest, 2);
  gPlayer = [](VoskListWork *w) {
    EXPECT_EQ(w->param->mode, (u32)VOSK_LIST_MODE_ENTRY);
    EXPECT_TRUE(VoskList_IsBattle(w));
    EXPECT_NE(w->param->regulation, nullptr);
    const u8 order[VOSK_LIST_PARTY_MAX] = {3, 1, 0, 0, 0, 0};
    std::memcpy(w->param->entryOrder, order, sizeof order);
    w->param->position = VOSK_LIST_POS_CONFIRM;
    w->param->result = VOSK_LIST_RESULT_NONE;
  };
  u8 chosen[6] = {9, 9, 9, 9, 9, 9};
  u32 endMode = 99, second = 99;
  ASSERT_TRUE(RunEvent(EventBtlInstVoskSelect_Create(&sys_, 0, VOSK_LIST_MODE_ENTRY, 20, source, chosen, &endMode,
                                                     &second, dest)));
  EXPECT_EQ(chosen[0], 3);
  EXPECT_EQ(chosen[1], 1);
  EXPECT_EQ(chosen[2], 0);
  EXPECT_EQ(endMode, (u32)VOSK_LIST_POS_CONFIRM);
  EXPECT_EQ(second, 0u);
  ASSERT_EQ(VoskParty_GetVskCount(dest), 2u);
  auto species = [](VoskParty *p, u32 i) { return VoskParty_GetParam(VoskParty_GetVsk(p, i), 5, nullptr); };
  EXPECT_EQ(species(dest, 0), 7u);
  EXPECT_EQ(species(dest, 1), 1u);
  QJL_HeapFree(dest);
}

// The modes run as another come back as they were opened; the set-up's
// defaults are in place while the list runs.
TEST_F(PartyListApp, ConvertedModesComeBackAsOpened) {
  VSTATUS_PROC_FUNCTIONS = {Ends, Ends, Ends};
  struct Case {
    u32 opened, running;
    bool battle;
  } cases[] = {{VOSK_LIST_MODE_TUTOR, VOSK_LIST_MODE_CHOOSE, false},
               {VOSK_LIST_MODE_LINK, VOSK_LIST_MODE_BATTLE, true},
               {VOSK_LIST_MODE_MUSICAL, VOSK_LIST_MODE_MUSICAL, false},
               {VOSK_LIST_MODE_SCRIPT, VOSK_LIST_MODE_SCRIPT, false},
               {VOSK_LIST_MODE_TRIAL, VOSK_LIST_MODE_TRIAL, true},
               {VOSK_LIST_MODE_FIELD, VOSK_LIST_MODE_FIELD, false}};
  for (const Case &c : cases) {
    VoskListParam *list = VoskListParam_Create(gd_, c.opened, GameData_GetParty(gd_), GAMESYS_EVENT_HEAP);
    list->timeUp = 1;
    VStatusParam status{};
    bool ran = false;
    gPlayer = [&](VoskListWork *w) {
      ran = true;
      EXPECT_EQ(w->param->mode, c.running) << c.opened;
      EXPECT_EQ(VoskList_IsBattle(w), c.battle) << c.opened;
      EXPECT_EQ(w->heapId, VOSK_LIST_HEAP);
      EXPECT_EQ(w->pickedItem, 25u);
      EXPECT_EQ(w->secondCursor, 9);
      EXPECT_EQ(w->shareSource, 9);
      EXPECT_EQ(w->eggsSelectable, 1u);
      EXPECT_EQ(w->param->timeUp, 0) << "the set-up clears the time-up";
      EXPECT_NE(w->cursorActor, nullptr) << "the kit's cursor sprite";
    };
    ASSERT_TRUE(RunEvent(EventVoskList_Create(&sys_, nullptr, list, &status))) << c.opened;
    EXPECT_TRUE(ran);
    EXPECT_EQ(list->mode, c.opened);
    QJL_HeapFree(list);
  }
}

// The highlight rows as loaded, the flash after a cursor move (2, 4, ... 12
// and back over 12 frames, colours 2-4 aside) and the pulse held at its
// first colours while a menu is open.
TEST_F(PartyListApp, TheHighlightRowsFlashAndPulse) {
  VoskListParam *list = VoskListParam_Create(gd_, VOSK_LIST_MODE_FIELD, GameData_GetParty(gd_), GAMESYS_EVENT_HEAP);
  VStatusParam status{};
  bool ran = false;
  gPlayer = [&](VoskListWork *w) {
    ran = true;
    for (u32 row = 0; row < 3; row++)
      for (u32 k = 0; k < 16; k++)
        // The kit gives row r colour k the value 0x0421 * (r - 5) + k.
        ASSERT_EQ(w->basePalette[row * 16 + k], (u16)(0x0421 * (row + 1) + k)) << row << " " << k;
    w->glowTimer = 12;
    w->menuDimmed = 1;
    std::vector<u32> steps;
    for (int frame = 0; frame < 13; frame++) {
      VoskList_UpdateGlow(w);
      const u16 base = w->basePalette[16 + 7], now = w->glowPalette[16 + 7];
      steps.push_back((u32)(now & 31) - (base & 31));
      EXPECT_EQ(w->glowPalette[16 + 2], 0x7FF4) << "held at the pulse's first colour";
      EXPECT_EQ(w->glowPalette[32 + 4], 0x7BE9);
    }
    EXPECT_EQ(steps, (std::vector<u32>{2, 4, 6, 8, 10, 12, 10, 8, 6, 4, 2, 0, 0}));
    w->menuDimmed = 0;
    VoskList_UpdateGlow(w);
    EXPECT_NE(w->glowPalette[16 + 2], 0x7FF4) << "the pulse moves again";
  };
  ASSERT_TRUE(RunEvent(EventVoskList_Create(&sys_, nullptr, list, &status)));
  EXPECT_TRUE(ran);
  QJL_HeapFree(list);
}

// ---------------------------------------------------------------- link timing

class LinkTiming : public m2test::M2Test {
 protected:
  void TearDown() override {
    gNetLink = {};
    M2Test::TearDown();
  }
  static std::vector<u8> Done(u8 kind = 0) { return {0, 0, kind, 0}; }
};

// Partners' messages are outside input: each sender counts once, only
// "done" (kind 0) counts, short ones and senders past the link are dropped.
TEST_F(LinkTiming, DoneMessagesCountEachMachineOnce) {
  struct Message {
    s32 sender;
    std::vector<u8> payload;
  };
  struct Case {
    const char *what;
    u32 machines;
    std::vector<Message> messages;
    u8 count;
  } cases[] = {
      {"two partners", 3, {{1, Done()}, {2, Done()}}, 2},
      {"a repeated sender", 3, {{1, Done()}, {1, Done()}, {1, Done()}}, 1},
      {"another kind", 3, {{1, Done(1)}, {2, Done(7)}}, 0},
      {"short payloads", 3, {{1, {0, 0, 0}}, {2, {}}}, 0},
      {"senders past the link", 2, {{2, Done()}, {-1, Done()}, {200, Done()}, {1, Done()}}, 1},
      {"never above the machines", 2, {{0, Done()}, {1, Done()}, {0, Done()}, {1, Done()}}, 2},
  };
  for (const Case &c : cases) {
    gNetLink.machines = c.machines;
    VoskListParam param{};
    NetSync_Init(&param);
    for (const Message &m : c.messages)
      NetSync_RecvCallback(m.sender, (s32)m.payload.size(), m.payload.data(), &param, nullptr);
    EXPECT_EQ(param.syncDoneCount, c.count) << c.what;
  }
}

// Nothing is sent before the partners reached the first timing; a network
// error lets every timing wait pass at once.
TEST_F(LinkTiming, SendingWaitsForTheTableAndAnErrorEndsTheWaits) {
  VoskListParam param{};
  NetSync_Init(&param);
  EXPECT_FALSE(NetSync_Send(&param, 0, 0)) << "before the timing";
  EXPECT_EQ(gNetLink.count, 0u);
  NetSync_Update(&param);
  EXPECT_EQ(param.syncState, 1);
  NetSync_Update(&param);  // with no handle every timing has come back
  EXPECT_EQ(param.syncState, 2);
  EXPECT_EQ(param.syncFailed, 0);
  gQJLNetErr.state = 1;  // a recorded network error
  gQJLNetErr.result = 2;
  NetSync_Update(&param);
  EXPECT_EQ(param.syncFailed, 1);
  EXPECT_TRUE(NetSync_IsTimingDone(&param, 2));
  NetSync_Init(&param);
  EXPECT_EQ(param.syncState, 0);
  EXPECT_EQ(param.syncFailed, 1) << "the error stays known";
  NetSync_Exit();
}

} // namespace vosk_list_test
