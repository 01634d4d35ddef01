// The subway's member choice, battle choice and balloons, the scripts'
// creature selections and move replacement.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bsubway_scr.h"
#include "m2/btl_inst_event.h"
#include "m2/btl_setup.h"
#include "m2/event_bsubway.h"
#include "m2/field_events.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/play_time.h"
#include "m2/scrcmd_musical.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"
#include "vstatus_keys.h"

using namespace QZ_NS;

namespace {

// What the party list answers this case.
struct ListAnswer {
  u32 pos;
  VoskListSelection selection;
} gList;
u32 gListMode = 99;
int AnswerList(QJL_Proc *, int *, void *param, void *) {
  VoskListParam *list = (VoskListParam *)param;
  gListMode = list->mode;
  // The selections read the chosen position, or the entry order with how
  // the list was left and its result.
  list->position = gList.selection.endMode ? gList.selection.endMode : gList.pos;
  if (gList.selection.endMode) {
    std::memcpy(list->entryOrder, gList.selection.chosen, sizeof list->entryOrder);
    list->result = gList.selection.second;
  }
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }

class SubwayEvents : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    hid_ = m2test::QuietInput();
    VOSKLIST_PROC_FUNCTIONS = {AnswerList, Ends, Ends};
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    for (const char *a : m2test::kStatusScreenArchives)
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = GSYS_GetGameData(&sys_);
    VoskParty *party = GameData_GetParty(gd_);
    for (u16 species : {1, 4}) {
      PartyVsk *c = VoskParty_NewVsk(species, 30, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  void Frame(u32 keys) {
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(hid_);
    GSYS_Update(&sys_);
  }
  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
};

// A position of 6 or more is no choice: both variables 0 for every kind of
// selection; the parameters are given back either way.
TEST_F(SubwayEvents, SelectionsAnswerTheChosenPositionOrNone) {
  struct Case {
    int kind;  // 0 plain, 1 tutor, 2 musical
    u32 pos;
    u16 result, position;
    u32 mode;
  } cases[] = {
      {0, 1, 1, 1, 3}, {0, 6, 0, 0, 3}, {1, 0, 1, 0, 24}, {1, 7, 0, 0, 24}, {2, 1, 1, 1, 25}, {2, 6, 0, 0, 25},
  };
  for (const Case &c : cases) {
    gList = {c.pos, {}};
    u16 result = 99, position = 99;
    VoskSelectRecord plain{&result, &position, 3};
    MoveTutorSelectRecord tutor{&result, &position, 0x3, 15};
    MusicalVoskSelectArgs musical{&result, &position, nullptr};
    const u32 before = QJL_HeapGetFreeSize(VOSK_SELECT_HEAP);
    GameEvent *event = c.kind == 0   ? EventVoskSelect_Create(&sys_, &plain)
                       : c.kind == 1 ? EventMoveTutorVoskSelect_Create(&sys_, &tutor)
                                     : EventMusicalVoskSelect_Create(&sys_, &musical);
    ASSERT_TRUE(RunEvent(event)) << c.kind;
    EXPECT_EQ(gListMode, c.mode);
    EXPECT_EQ(result, c.result) << c.kind << " " << c.pos;
    EXPECT_EQ(position, c.position) << c.kind << " " << c.pos;
    EXPECT_EQ(QJL_HeapGetFreeSize(VOSK_SELECT_HEAP), before);
  }
}

// The real status screen on party creature 1, which knows four moves:
// with a move on offer it opens the forget form on the new move, and the
// slot picked and confirmed is answered; B leaves it with nothing; without
// a move it lists the four alone from slot 0.
TEST_F(SubwayEvents, MoveReplacementAnswersTheSlotUnlessCancelled) {
  struct Case {
    const char *name;
    u16 move;
    std::vector<u32> keys;
    u16 result, answer;
    u8 mode;
  } cases[] = {
      {"slot 2 for move 33", 33, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_A, KEY_A}, 1, 2, VSTATUS_MODE_FORGET},
      {"cancelled", 33, {KEY_B}, 0, 0, VSTATUS_MODE_FORGET},
      {"slot 3 with no move", 0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_A}, 1, 3, VSTATUS_MODE_FORGET_ANY},
  };
  PartyVsk *c = VoskParty_GetVsk(GameData_GetParty(gd_), 1);
  for (u32 slot = 0; slot < 4; slot++) VoskParty_SetMove(c, (u16)(10 * (slot + 1)), slot);
  for (const Case &t : cases) {
    SCOPED_TRACE(t.name);
    u16 result = 99, slot = 99;
    VoskMoveReplaceRecord r{&result, &slot, 1, t.move, t.move == 0 ? 1u : 0u};
    GSYS_SetNowEvent(&sys_, EventVoskMoveReplace_Create(&sys_, &r));
    std::vector<u32> keys = t.keys;
    u32 mode = 99;
    for (int f = 0; f < 600 && GSYS_CheckNowEvent(&sys_); f++) {
      VStatusWork *s = m2test::StatusScreenReady(&sys_);
      if (s && mode == 99) mode = s->forgetAnyMove ? (u32)VSTATUS_MODE_FORGET_ANY : s->param->mode;
      const u32 key = s && !keys.empty() ? keys.front() : 0u;
      if (key) keys.erase(keys.begin());
      for (u32 k : {key, 0u}) {
        m2test::HoldKeys(k);
        GCTX_HIDUpdate();
        GSYS_Update(&sys_);
        QJL_WipeMain();
        QJL_FadeUpdate();
        QJL_VBlankUpdate();
      }
    }
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_TRUE(keys.empty()) << "the screen took every key";
    EXPECT_EQ(mode, t.mode) << "any move when none is offered";
    EXPECT_EQ(result, t.result);
    EXPECT_EQ(slot, t.answer);
  }
}

// The subway's choice lands in its work as 16-bit answers; the regulation
// loaded for it is given back.
TEST_F(SubwayEvents, TheSubwayChoiceLandsInTheWork) {
  for (u8 mode : {0, 1, 2, 3, 8}) {
    BSubwayScrWork work{};
    work.mode = mode;
    // A result other than 1, which would send the loop to the status screen.
    gList = {0, {{2, 1, 0, 0, 0, 0}, 4, 3}};
    const u32 before = QJL_HeapGetFreeSize(BSUBWAY_EVENT_HEAP);
    ASSERT_TRUE(RunEvent(EventBSubwayVoskSelect_Create(&work, &sys_, 0)));
    EXPECT_EQ(gListMode, (u32)BSUBWAY_LIST_MODE);
    EXPECT_EQ(work.listChosen[0], 2);
    EXPECT_EQ(work.listChosen[1], 1);
    EXPECT_EQ(work.listEndCode, 4);
    EXPECT_EQ(work.listCancel, 3);
    EXPECT_EQ(QJL_HeapGetFreeSize(BSUBWAY_EVENT_HEAP), before) << (int)mode;
  }
}

// Modes 3 and 8 are played by two linked machines; the others call the
// facility battle.
TEST_F(SubwayEvents, LinkedModesTakeTheLinkedBattle) {
  for (u8 mode : {2, 3, 8}) {
    BSubwayScrWork work{};
    work.mode = mode;
    work.heapId = BSUBWAY_EVENT_HEAP;
    work.gameData = gd_;
    GameEvent *event = EventBSubwayBattle_Create(&work, &sys_, GSYS_GetField(&sys_));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(work.setup, nullptr) << "the setup stays in the work";
    EXPECT_EQ(event->callback == EventBSubwayCommBattle_Callback, mode != 2) << (int)mode;
    GameEvent_Free(event);
    BtlSetup_Free(work.setup);
  }
}

std::string Text(QJL_StrBuf *s) {
  std::string out;
  for (const u16 *c = QJL_StrBufGetStringPtr(s); *c != 0xFFFF; c++) out += (char)*c;
  return out;
}

// A sentence starting 0xFFFF names a message; one past the file's count is
// message 0. The balloon waits for A or B.
TEST_F(SubwayEvents, AnOpponentWithoutASentenceSpeaksANumberedMessage) {
  struct Case {
    u16 id;
    const char *text;
  } cases[] = {{2, "Line two"}, {942, "Line zero"}, {3, "Line three"}};
  for (const Case &c : cases) {
    BSubwayScrWork work{};
    work.opponents[1].sentences[0][0] = BSUBWAY_SENTENCE_NONE;
    work.opponents[1].sentences[0][1] = c.id;
    GameEvent *event = EventBSubwayTrainerMsg_Create(&work, &sys_, 1, 3, 5);
    BSubwayMsgWork *w = (BSubwayMsgWork *)GameEvent_GetData(event);
    EXPECT_EQ(Text(w->text), c.text);
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < 5; n++) Frame(0);
    EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "the balloon waits for a key";
    m2test::gSounds.clear();
    Frame(KEY_A);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>({BSUBWAY_SE_NEXT}));
    for (int n = 0; n < 3 && GSYS_CheckNowEvent(&sys_); n++) Frame(0);
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  }
}

// A leader's balloon ends on A or B without a sound; an index past the 30
// leaders reads the first.
TEST_F(SubwayEvents, ALeadersBalloonEndsQuietly) {
  for (u32 index : {3u, 40u}) {
    GameEvent *event = EventBSubwayLeaderMsg_Create(&sys_, index, 3);
    ASSERT_NE(((BSubwayMsgWork *)GameEvent_GetData(event))->text, nullptr);
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < 3; n++) Frame(0);
    EXPECT_TRUE(GSYS_CheckNowEvent(&sys_));
    m2test::gSounds.clear();
    Frame(KEY_B);
    for (int n = 0; n < 3 && GSYS_CheckNowEvent(&sys_); n++) Frame(0);
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_TRUE(m2test::gSounds.empty());
  }
}

} // namespace
