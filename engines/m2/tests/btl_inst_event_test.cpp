// The facility events: the members chosen in the party list joining the
// facility team, the trial house's team choice, and a facility trainer's line.
#include <cstring>
#include <string>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/battle_box.h"
#include "m2/btl_inst_event.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/qms_data.h"
#include "m2/quirrow.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

// What the party list answers this case, written when it starts.
VoskListSelection gAnswer;
// Nothing sets this back between cases, so it keeps the mode of the last list started; 99 stands
// until the first one runs.
u32 gListMode = 99;
// Stands in for the list's first stage: it writes the prepared answer straight into the caller's
// parameter block. The event tests read position back as the end mode and result as the second
// value.
int AnswerList(QJL_Proc *, int *, void *param, void *) {
  VoskListParam *list = (VoskListParam *)param;
  std::memcpy(list->entryOrder, gAnswer.chosen, sizeof list->entryOrder);
  list->position = gAnswer.endMode;
  list->result = gAnswer.second;
  gListMode = list->mode;
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }

class FacilityEvents : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    hid_ = m2test::QuietInput();
    // With these three in place the list ends without a screen or input, and the event under test
    // goes on with gAnswer. Set gAnswer before running an event.
    VOSKLIST_PROC_FUNCTIONS = {AnswerList, Ends, Ends};
    gd_ = GSYS_GetGameData(&sys_);
    source_ = VoskParty_Create(GAMESYS_EVENT_HEAP);
    // Places count from 1 in a selection, so choosing 3, 1, 2 from this party gives species 7, 1,
    // 4.
    for (u16 species : {1, 4, 7}) {
      PartyVsk *c = VoskParty_NewVsk(species, 30, 1, 0, 0, 0);
      VoskParty_AddVsk(source_, c);
      QJL_HeapFree(c);
    }
    dest_ = VoskParty_Create(GAMESYS_EVENT_HEAP);
    VoskParty_InitCore(dest_, 3);
  }
  void TearDown() override {
    QJL_HeapFree(source_);
    QJL_HeapFree(dest_);
    CreatureGameSystemTest::TearDown();
  }
  bool Run(GameEvent *event) { return RunEvent(event, 200); }
  static u16 Species(VoskParty *p, u32 i) { return (u16)VoskParty_GetParam(VoskParty_GetVsk(p, i), 5, nullptr); }
  // Keys are set before the input update, and that runs before the system update, so an event sees
  // a press in the same frame.
  void Frame(u32 keys) {
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(hid_);
    GSYS_Update(&sys_);
  }
  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  VoskParty *source_ = nullptr;
  VoskParty *dest_ = nullptr;
};

TEST_F(FacilityEvents, TheChosenMembersJoinTheTeamUnlessTheListWasLeft) {
  // End mode 0 lets the members join; 7 and 8 leave the team empty, yet the selection is still
  // reported. In the second row 9 becomes 1, 2 follows and 0 ends the choice, so species 1 and 4
  // join.
  struct Case {
    u32 endMode;
    u8 chosen[6];
    u32 joined;
    u16 species[3];
    u8 first;  // the selection reported back, first slot
  } cases[] = {
      {0, {3, 1, 2}, 3, {7, 1, 4}, 3},
      {0, {9, 2, 0}, 2, {1, 4, 0}, 1},  // a position past six is taken as the first, and reported so
      {7, {3, 1, 2}, 0, {0, 0, 0}, 3},
      {8, {2, 1, 3}, 0, {0, 0, 0}, 2},
  };
  for (const Case &c : cases) {
    // Empties the team left by the previous case, so the count below belongs to this one.
    VoskParty_InitCore(dest_, 3);
    gAnswer = {};
    std::memcpy(gAnswer.chosen, c.chosen, 6);
    gAnswer.endMode = c.endMode;
    gAnswer.second = 5;
    u8 selection[6] = {};
    // Starting at 99 shows that the event really wrote both values.
    u32 endMode = 99, second = 99;
    ASSERT_TRUE(Run(EventBtlInstVoskSelect_Create(&sys_, 1, 23, 20, source_, selection, &endMode, &second, dest_)));
    EXPECT_EQ(gListMode, 23u);
    EXPECT_EQ(endMode, c.endMode);
    EXPECT_EQ(second, 5u);
    EXPECT_EQ(selection[0], c.first) << c.endMode;
    ASSERT_EQ(VoskParty_GetVskCount(dest_), c.joined) << c.endMode;
    for (u32 i = 0; i < c.joined; i++) EXPECT_EQ(Species(dest_, i), c.species[i]) << i;
  }
}

// The result is 1 when end mode and second value are both 0, with or without the battle box; 0
// with 3 gives 0.
TEST_F(FacilityEvents, TheTrialHouseStoresWhetherATeamWasChosen) {
  QuirrowWork work{};
  work.team = dest_;
  struct Case {
    u32 endMode, second;
    BOOL battleBox;
    u16 result;
  } cases[] = {{0, 0, FALSE, 1}, {7, 0, FALSE, 0}, {8, 0, TRUE, 0}, {0, 3, TRUE, 0}, {0, 0, TRUE, 1}};
  for (const Case &c : cases) {
    VoskParty_InitCore(dest_, 3);
    gAnswer = {{1, 2, 3}, c.endMode, c.second};
    u16 result = 99;
    // Taken before the event is created and compared after it has ended, so memory still held from
    // that heap by the event would show too.
    const u32 before = QJL_HeapGetFreeSize(5);
    ASSERT_TRUE(Run(CallQuirrowTeamSelect(&sys_, &work, 21, c.battleBox, &result)));
    EXPECT_EQ(result, c.result) << c.endMode << " " << c.second;
    EXPECT_EQ(QJL_HeapGetFreeSize(5), before) << "the battle box's party is freed";
    EXPECT_EQ(gListMode, 23u);
  }
  // From the game's party the chosen members join the work's team.
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk *c = VoskParty_NewVsk(25, 10, 1, 0, 0, 0);
  VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
  VoskParty_InitCore(dest_, 3);
  gAnswer = {{1}, 0, 0};
  u16 result = 0;
  ASSERT_TRUE(Run(CallQuirrowTeamSelect(&sys_, &work, 20, FALSE, &result)));
  ASSERT_GE(VoskParty_GetVskCount(dest_), 1u);
  EXPECT_EQ(Species(dest_, 0), 25);
}

// Narrows each 16-bit character to a char up to the 0xFFFF terminator, which suits plain ASCII
// lines only.
std::string Text(QJL_StrBuf *s) {
  std::string out;
  for (const u16 *c = QJL_StrBufGetStringPtr(s); *c != 0xFFFF; c++) out += (char)*c;
  return out;
}

TEST_F(FacilityEvents, ARomTrainersLineComesFromItsMessageFile) {
  BtlInstTrainer records[2]{};
  // The marker in word 0 sends the event to the message file, and word 1 picks the line: 2 gives
  // "Line two". The text is ready on creation, before any frame runs.
  records[1].sentences[0][0] = BTL_INST_ROM_MARKER;
  records[1].sentences[0][1] = 2;
  records[1].sentences[1][0] = 1;  // another sentence does not matter
  GameEvent *event = EventBtlInstTrainerMsg_Create(&sys_, records, 1, 3);
  BtlInstTrainerMsgWork *w = (BtlInstTrainerMsgWork *)GameEvent_GetData(event);
  EXPECT_EQ(Text(w->text), "Line two");
  GSYS_SetNowEvent(&sys_, event);
  for (int n = 0; n < 5; n++) Frame(0);
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "the line waits for A or B";
  Frame(KEY_B);
  // The key is released here; the event gets up to three more frames to finish.
  for (int n = 0; n < 3 && GSYS_CheckNowEvent(&sys_); n++) Frame(0);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
}

} // namespace
