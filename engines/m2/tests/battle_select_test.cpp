// The link battle's team selection: the list's settings from the
// regulation, the countdown, the team built in the order chosen, the teams
// the machines send, and the selection's run from list to sent team.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/battle_select.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace battle_select_test {
namespace {

class BattleSelectTeam : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    if (QJL_HeapGetSize(BATTLE_SELECT_HEAP) == 0) QJL_HeapCreateChild(1, BATTLE_SELECT_HEAP, 0x20000);
    reg_ = Regulation_Create(0);
    own_ = VoskParty_Create(0);
    VoskParty_InitCore(own_, PARTY_SLOTS);
    for (u16 i = 0; i < 5; i++) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, (u16)(1 + i), 10, 1, 0, 0x300 + i);
      VoskParty_AddVsk(own_, &c);
    }
    out_ = VoskParty_Create(0);
    VoskParty_InitCore(out_, PARTY_SLOTS);
    for (VoskParty *&p : parties_) {
      p = VoskParty_Create(0);
      VoskParty_InitCore(p, PARTY_SLOTS);
    }
    param_ = {};
    param_.regulation = reg_;
    param_.own = own_;
    param_.gameData = gd_;
    param_.partnerParty = parties_[1];
    param_.battleParty = out_;
    param_.parties[0] = parties_[0];
    param_.parties[1] = parties_[1];
    param_.result = 77;
  }
  // The selection's work as its process start makes it.
  BattleSelectWork *Start(QJL_Proc *proc) {
    std::memset(proc, 0, sizeof *proc);
    int seq = 0;
    EXPECT_EQ(BattleSelect_Init(proc, &seq, &param_, nullptr), 1);
    return (BattleSelectWork *)proc->work;
  }
  void Stop(QJL_Proc *proc) {
    int seq = 0;
    BattleSelect_Exit(proc, &seq, &param_, proc->work);
  }
  GameData *gd_ = nullptr;
  Regulation *reg_ = nullptr;
  VoskParty *own_ = nullptr, *out_ = nullptr, *parties_[2] = {};
  BattleSelectParam param_{};
};

TEST_F(BattleSelectTeam, TheRegulationSetsTheListsSelectionModesAndCountdown) {
  struct Case {
    u32 selectMode, timeLimit;
    u32 fields[2];
  };
  const Case cases[] = {{0, 0, {0, 1}}, {1, 90, {1, 1}}, {3, 1, {1, 1}}, {4, 0, {2, 2}}, {5, 0, {0, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selectMode);
    Regulation_SetParam(reg_, 21, c.selectMode);
    Regulation_SetParam(reg_, 20, c.timeLimit);
    Regulation_SetParam(reg_, 19, 1);
    QJL_Proc proc;
    BattleSelectWork *w = Start(&proc);
    EXPECT_EQ(w->list.mode, BATTLE_SELECT_LIST_MODE);
    EXPECT_EQ(w->list.battleWords[0], c.fields[0]);
    EXPECT_EQ(w->list.battleWords[1], c.fields[1]);
    EXPECT_EQ(w->list.showTimer, c.timeLimit ? 1u : 0u);
    EXPECT_EQ(w->list.timerSeconds, c.timeLimit);
    EXPECT_EQ(w->list.battleKind, 1u);
    EXPECT_EQ(w->list.partners[0].party, parties_[1]);
    EXPECT_EQ(w->status.count, 5);
    Stop(&proc);
  }
}

TEST_F(BattleSelectTeam, TheFirstSecondLasts61VBlanksAndEachFurther60) {
  Regulation_SetParam(reg_, 20, 3);
  QJL_Proc proc;
  BattleSelectWork *w = Start(&proc);
  u32 vblank = w->lastVBlank;
  std::vector<u32> secondsAt;  // V-blanks elapsed when each second went
  for (u32 n = 1; n <= 200 && w->list.timerSeconds; n++) {
    const u16 before = w->list.timerSeconds;
    BattleSelect_UpdateCountdown(w, ++vblank);
    if (w->list.timerSeconds != before) secondsAt.push_back(n);
  }
  EXPECT_EQ(secondsAt, (std::vector<u32>{61, 121, 181}));
  // At zero it stays there.
  BattleSelect_UpdateCountdown(w, vblank + 100);
  EXPECT_EQ(w->list.timerSeconds, 0);
  Stop(&proc);

  // With no time limit nothing counts.
  Regulation_SetParam(reg_, 20, 0);
  w = Start(&proc);
  BattleSelect_UpdateCountdown(w, w->lastVBlank + 200);
  EXPECT_EQ(w->list.timerSeconds, 0);
  EXPECT_EQ(w->frames, 0);
  Stop(&proc);
}

TEST_F(BattleSelectTeam, ATeamFromAMachineLandsOnlyWhenItHolds) {
  QJL_Proc proc;
  BattleSelectWork *w = Start(&proc);
  const u32 size = VoskParty_GetSaveDataSize();
  auto deliver = [&](s32 from, const VoskParty *team, u32 bytes) {
    const NetCommandRow &row = sBattleSelectNetCommands[0];
    void *buf = row.getBuffer(from, w, (s32)bytes);
    if (!buf) return;
    std::memcpy(buf, team, bytes < sizeof(VoskParty) ? bytes : sizeof(VoskParty));
    row.recv(from, (s32)bytes, buf, w, nullptr);
  };
  VoskParty team;
  std::memcpy(&team, own_, sizeof team);
  deliver(1, &team, size);
  ASSERT_EQ(VoskParty_GetVskCount(parties_[1]), 5u);
  struct Case {
    const char *what;
    s32 from;
    s32 capacity, count;
    u32 bytes;
  };
  const Case refused[] = {
      {"seven in the team", 1, 7, 7, size},
      {"more than its slots", 1, 6, 7, size},
      {"a short record", 1, 6, 3, size - 1},
      {"a machine past the two", 2, 6, 3, size},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    VoskParty bad = team;
    bad.capacity = c.capacity;
    bad.count = c.count;
    deliver(c.from, &bad, c.bytes);
    EXPECT_EQ(VoskParty_GetVskCount(parties_[1]), 5u);  // the earlier team stays
  }
  // Each machine's own team comes back to it too.
  deliver(0, &team, size);
  EXPECT_EQ(VoskParty_GetVskCount(parties_[0]), 5u);
  Stop(&proc);
}

// The list and the status screen stand in by what they leave in their
// parameters: the list first asks for the status screen, then ends with
// creatures 3, 1 and 5 chosen.
u32 gBattleSelectListRuns;
int BattleSelectListStandIn(QJL_Proc *, int *, void *param, void *) {
  VoskListParam *l = (VoskListParam *)param;
  if (gBattleSelectListRuns++ == 0) {
    l->result = 1;
    l->position = 2;
  } else {
    l->result = 0;
    const u8 order[6] = {3, 1, 5, 0, 0, 0};
    std::memcpy(l->entryOrder, order, sizeof order);
  }
  return 1;
}
int BattleSelectScreenEnds(QJL_Proc *, int *, void *, void *) { return 1; }
int BattleSelectStatusStandIn(QJL_Proc *, int *, void *param, void *) {
  ((VStatusParam *)param)->index = 4;
  return 1;
}

TEST_F(BattleSelectTeam, TheChosenCreaturesFormTheTeamInTheOrderChosen) {
  const PROC_FUNCTIONS list = VOSKLIST_PROC_FUNCTIONS, status = VSTATUS_PROC_FUNCTIONS;
  VOSKLIST_PROC_FUNCTIONS = {BattleSelectScreenEnds, BattleSelectListStandIn, BattleSelectScreenEnds};
  VSTATUS_PROC_FUNCTIONS = {BattleSelectScreenEnds, BattleSelectStatusStandIn, BattleSelectScreenEnds};
  gBattleSelectListRuns = 0;
  QJL_Proc proc;
  BattleSelectWork *w = Start(&proc);
  int seq = 0;
  u32 sawStatusAt = 99, listPosition = 99;
  for (u32 f = 0; f < 40 && w->step != 7; f++) {
    BattleSelect_Main(&proc, &seq, &param_, w);
    if (w->step == 4 && sawStatusAt == 99) sawStatusAt = w->status.index;
    if (gBattleSelectListRuns == 1 && w->step == 0) listPosition = w->list.position;
  }
  VOSKLIST_PROC_FUNCTIONS = list;
  VSTATUS_PROC_FUNCTIONS = status;
  EXPECT_EQ(sawStatusAt, 2u);     // the status screen opens at the list's creature
  EXPECT_EQ(listPosition, 4u);    // and the list comes back at the status screen's
  ASSERT_EQ(w->step, 7u);         // no link here: the team waits to be sent
  EXPECT_EQ(param_.result, 0u);
  ASSERT_EQ(VoskParty_GetVskCount(out_), 3u);
  const u16 species[3] = {3, 1, 5};
  for (u32 i = 0; i < 3; i++)
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(out_, i), 5, nullptr), species[i]) << i;
  Stop(&proc);
}

}  // namespace
}  // namespace battle_select_test
