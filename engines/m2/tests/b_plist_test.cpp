// The battle party list run as the battle runs it: one task on a task
// manager, driven by touches and keys, over the kit's party, texts and
// graphics. Back in the modes that may and may not leave, the refusals
// of a switch and their messages, an egg's pages, the move to forget and a
// hidden machine's refusal, and the results each way out writes back.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_vram.h"

#include "m2/b_plist.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {
extern u8 gBPlistReal;
} // namespace QZ_NS

namespace b_plist_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 0;
constexpr int kFrames = 200;  // more than any page change, wipe, swap or message takes
constexpr u16 kHmMove = 192;
constexpr u32 kNicknameParam = 115;  // the nickname into a string buffer
constexpr u32 kNamePlain = 116;      // the nickname from characters  // the kit's first hidden-machine move

// A party member: species, HP (0 fainted), egg.
struct Member {
  u16 species;
  u16 hp;
  bool egg;
};

class PartyList : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();  // the text speed comes from its options
    UseBagScreens();
    for (const char *a : {"a/0/0/3", "a/0/0/5", "a/0/0/7", "a/0/1/1", "a/0/9/9"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    sWork = &frame_;
    VBlankTasks(&frame_);
    GCTX_HIDSetUsingTouch(TRUE);
    taskMem_ = QJL_HeapAlloc(kHeap, QJL_TCBMgrCalcAllocSize(8), FALSE);
    tasks_ = QJL_TCBMgrCreate(8, taskMem_);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(kHeap);
    BmpWin_InitAllocator(kHeap);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 16, 16, 16, 16, 0, 0, 0};
    ClActSys_Create(&s, &banks, kHeap);
    fade_ = PaletteFade_Create(kHeap);
    PaletteFade_AllocBuffer(fade_, 1, 512, kHeap);
    PaletteFade_AllocBuffer(fade_, 3, 512, kHeap);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, kHeap);
    party_ = VoskParty_Create(kHeap);
    ally_ = VoskParty_Create(kHeap);
    gBPlistReal = 1;
  }
  void TearDown() override {
    gBPlistReal = 0;
    QJL_HeapFree(party_);
    QJL_HeapFree(ally_);
    QJL_FontFree(font_);
    PaletteFade_FreeBuffer(fade_, 1);
    PaletteFade_FreeBuffer(fade_, 3);
    PaletteFade_Free(fade_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    GameData_Free(gd_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  static void Fill(VoskParty *party, const std::vector<Member> &members, u16 move0 = 280) {
    VoskParty_InitCore(party, 6);
    for (const Member &m : members) {
      PartyVsk *c = VoskParty_NewVsk(m.species, 20, 1, 0, 0, kHeap);
      const u16 moves[4] = {move0, 281, 282, 0};
      for (u32 slot = 0; slot < 4; slot++) VoskParty_SetMove(c, moves[slot], slot);
      const u32 hp = m.hp, egg = m.egg ? 1 : 0;
      VoskParty_SetParam(c, 160, &hp);
      if (m.egg) VoskParty_SetParam(c, 76, &egg);
      // Each its own name, so a refusal shows whom it names.
      const u16 name[3] = {(u16)('A' + party->count), (u16)('a' + party->count), CHAR_EOM};
      VoskParty_SetParam(c, kNamePlain, name);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  // The setup as the battle's view core fills it.
  void Prepare(const std::vector<Member> &members, u8 mode, u8 front = 1, u16 move0 = 280) {
    Fill(party_, members, move0);
    std::memset(&setup_, 0, sizeof setup_);
    setup_.gameData = gd_;
    setup_.party = party_;
    setup_.font = font_;
    setup_.heap = kHeap;
    setup_.listType = mode;
    setup_.frontCount = front;
    setup_.preselected[0] = setup_.preselected[1] = 6;
    setup_.tasks = tasks_;
    setup_.paletteFade = fade_;
    setup_.soundFlag = 1;
    setup_.keyCursorFlag = &keyFlag_;
    for (u8 &r : setup_.results) r = BPLIST_RESULT_NONE;
  }
  void Start() {
    BPlistMain_Start(&setup_);
    ASSERT_NE(Work(), nullptr);
    Settle();
  }
  BPlistWork *Work() { return tasks_->used ? (BPlistWork *)tasks_->sentinel.next->work : nullptr; }
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    QJL_TCBMgrUpdate(tasks_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  static bool Waits(u32 s) {
    switch (s) {
    case BPLIST_ST_PARTY: case BPLIST_ST_SELECTED: case BPLIST_ST_SUMMARY: case BPLIST_ST_MOVES:
    case BPLIST_ST_MOVE_INFO: case BPLIST_ST_POSITION: case BPLIST_ST_FORGET: case BPLIST_ST_CONFIRM:
    case BPLIST_ST_PP_RESTORE: case BPLIST_ST_MOVE_INFO_ONLY: case BPLIST_ST_WAIT_MSG_KEY: return true;
    default: return false;
    }
  }
  // Frames until the list waits for input (or has ended).
  void Settle() {
    for (int i = 0; i < kFrames && Work(); i++) {
      if (Waits(Work()->state) && !Work()->buttonAnm.running && !PaletteFade_GetActiveMask(fade_)) return;
      Frame();
    }
  }
  // A touch on cursor position `pos` of the page shown (the kit's cursor
  // places are bands of 16 rows).
  void Touch(u32 pos) {
    Frame(0, 64, (int)(16 * pos + 8));
    Frame();
    Settle();
  }
  void Press(u32 keys) {
    Frame(keys);
    Frame();
    Settle();
  }
  void Finish() {
    for (int i = 0; i < kFrames && Work(); i++) Frame();
    ASSERT_EQ(Work(), nullptr);
    EXPECT_EQ(setup_.finished, 1);
  }
  std::string Prepared() {
    const QJL_StrBuf *s = Work()->strBuf;
    return std::string(s->chars, s->chars + s->length);
  }
  // The nickname of party member `i`, as the refusals name it.
  std::string Name(VoskParty *party, u32 i) {
    QJL_StrBuf *b = QJL_StrBufCreate(32, kHeap);
    VoskParty_GetParam(VoskParty_GetVsk(party, i), kNicknameParam, b);
    std::string s(b->chars, b->chars + b->length);
    QJL_StrBufFree(b);
    return s;
  }
  u16 BackCell() { return QJL_BGSysIsScrHeapExists(6)[19 * 32 + 27]; }

  QJL_FrameWork frame_{};
  GameData *gd_ = nullptr;
  void *taskMem_ = nullptr;
  QJL_TCBMgr *tasks_ = nullptr;
  PaletteFade *fade_ = nullptr;
  QJL_Font *font_ = nullptr;
  VoskParty *party_ = nullptr;
  VoskParty *ally_ = nullptr;
  BPlistSetup setup_{};
  u8 keyFlag_ = 0;
};

// Back on the party page: a forced switch can't leave, and its Back is cut
// from the disabled state (cell 39 * 32 + 26 of the kit's button screen);
// the other modes leave with nothing chosen and the key cursor flag
// written back.
TEST_F(PartyList, BackLeavesWithNothingUnlessTheSwitchIsForced) {
  for (u8 mode : {BPLIST_MODE_SELECT, BPLIST_MODE_FORCED, BPLIST_MODE_ITEM}) {
    SCOPED_TRACE((int)mode);
    Prepare({{1, 40, false}, {3, 40, false}}, mode);
    Start();
    ASSERT_EQ(Work()->state, BPLIST_ST_PARTY);
    const bool forced = mode == BPLIST_MODE_FORCED;
    EXPECT_EQ(BackCell(), forced ? 39 * 32 + 26 : 24 * 32 + 26);
    m2test::gSounds.clear();
    Press(KEY_B);  // shows the hidden key cursor only
    keyFlag_ = 0;
    Touch(BPLIST_POS_BACK);
    if (forced) {
      ASSERT_NE(Work(), nullptr);
      EXPECT_EQ(Work()->state, BPLIST_ST_PARTY);
      EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1362), 0);
      Press(KEY_B);
      ASSERT_NE(Work(), nullptr);
      EXPECT_EQ(Work()->state, BPLIST_ST_PARTY);
      setup_.quitRequest = 1;  // only the caller ends it
    }
    Finish();
    for (u8 r : setup_.results) EXPECT_EQ(r, BPLIST_RESULT_NONE);
    if (!forced) {
      EXPECT_EQ(setup_.selectedIndex, BPLIST_POS_NONE);
      EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1362), 1);
    }
  }
}

// A switch writes the party slot into the result of the battle position it
// fills; the plate chosen is the position read back.
TEST_F(PartyList, ASwitchWritesItsSlotIntoItsBattlePosition) {
  Prepare({{1, 40, false}, {3, 40, false}, {1, 40, false}}, BPLIST_MODE_SELECT, 2);
  setup_.firstCursor = 1;
  keyFlag_ = 1;
  Start();
  EXPECT_EQ(Work()->keyCursorShown, 1u);
  Touch(2);
  ASSERT_EQ(Work()->state, BPLIST_ST_SELECTED);
  ASSERT_EQ(Work()->page, BPLIST_PAGE_SELECTED);
  Touch(BPLIST_SEL_SWITCH);
  Finish();
  EXPECT_EQ(setup_.results[0], BPLIST_RESULT_NONE);
  EXPECT_EQ(setup_.results[1], 2);
  EXPECT_EQ(setup_.results[2], BPLIST_RESULT_NONE);
  EXPECT_EQ(setup_.selectedIndex, 2);
  EXPECT_EQ(keyFlag_, 0) << "a touch hid the key cursor";
}

// Refused switches print their message and come back to the selected page
// with nothing chosen: a trapped creature names itself (88), a creature
// chosen for the earlier position (103), a partner's creature (90).
TEST_F(PartyList, RefusedSwitchesShowTheirMessageAndStay) {
  struct Case {
    const char *what;
    u8 front, preselected, blocked, multi, plate;
    const char *prefix;
    int named;  // party member named, -1 none
  };
  const Case cases[] = {
      {"trapped", 1, 6, 1, 0, 1, "Can't leave: ", 0},
      {"chosen before", 2, 2, 0, 0, 2, "Chosen already: ", 2},
      {"the partner's", 1, 6, 0, 1, 1, "That's the partner's.", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Prepare({{1, 40, false}, {3, 40, false}, {1, 40, false}}, BPLIST_MODE_SELECT, c.front);
    setup_.preselected[0] = c.preselected;
    setup_.option = c.blocked;
    if (c.multi) {
      Fill(ally_, {{3, 40, false}, {1, 40, false}});
      setup_.allyParty = ally_;
      setup_.commMulti = 1;
    }
    Start();
    ASSERT_NE(Name(party_, 0), Name(party_, 1)) << "the names tell the creatures apart";
    Touch(c.plate);
    Touch(BPLIST_SEL_SWITCH);
    for (int i = 0; i < kFrames && Work()->state != BPLIST_ST_WAIT_MSG_KEY; i++) Frame(i % 2 ? (u32)KEY_A : 0u);
    ASSERT_EQ(Work()->state, BPLIST_ST_WAIT_MSG_KEY);
    const std::string want = std::string(c.prefix) + (c.named >= 0 ? Name(party_, (u32)c.named) : "");
    EXPECT_EQ(Prepared(), want);
    Press(KEY_A);
    ASSERT_NE(Work(), nullptr);
    EXPECT_EQ(Work()->state, BPLIST_ST_SELECTED);
    for (u8 r : setup_.results) EXPECT_EQ(r, BPLIST_RESULT_NONE);
    setup_.quitRequest = 1;
    Finish();
  }
}

// An egg's Summary and Moves do nothing; the summary's arrows step over it.
TEST_F(PartyList, AnEggHasNoSummaryAndTheArrowsSkipIt) {
  Prepare({{1, 40, false}, {3, 40, true}, {1, 40, false}}, BPLIST_MODE_SELECT);
  Start();
  Touch(1);
  ASSERT_EQ(Work()->page, BPLIST_PAGE_SELECTED);
  for (u32 button : {BPLIST_SEL_SUMMARY, BPLIST_SEL_MOVES}) {
    m2test::gSounds.clear();
    Touch(button);
    EXPECT_EQ(Work()->state, BPLIST_ST_SELECTED);
    EXPECT_EQ(Work()->page, BPLIST_PAGE_SELECTED);
    EXPECT_TRUE(m2test::gSounds.empty());
  }
  Touch(BPLIST_SEL_BACK);
  ASSERT_EQ(Work()->page, BPLIST_PAGE_PARTY);
  Touch(0);
  Touch(BPLIST_SEL_SUMMARY);
  ASSERT_EQ(Work()->page, BPLIST_PAGE_SUMMARY);
  Touch(BPLIST_SUM_NEXT);
  EXPECT_EQ(setup_.selectedIndex, 2);
  Touch(BPLIST_SUM_NEXT);
  EXPECT_EQ(setup_.selectedIndex, 0) << "round past the egg";
  setup_.quitRequest = 1;
  Finish();
  EXPECT_EQ(setup_.selectedIndex, 0);
}

// The move to forget: Back keeps every move (slot 4); a move chosen and
// confirmed is the result; a hidden machine's move can't be forgotten
// (message 70) and the confirm page comes back.
TEST_F(PartyList, TheMoveToForgetBackAndAHiddenMachine) {
  struct Case {
    const char *what;
    u16 move0;
    bool back;
    u8 slot;
  };
  const Case cases[] = {{"back", 280, true, 4}, {"move 1", 280, false, 1}, {"the new move", 280, false, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Prepare({{1, 40, false}}, BPLIST_MODE_FORGET, 1, c.move0);
    setup_.option = 283;
    Start();
    ASSERT_EQ(Work()->state, BPLIST_ST_FORGET);
    if (c.back) {
      Touch(BPLIST_FORGET_BACK);
    } else {
      Touch(c.slot);
      ASSERT_EQ(Work()->state, BPLIST_ST_CONFIRM);
      Touch(BPLIST_CONFIRM_FORGET);
    }
    Finish();
    EXPECT_EQ(setup_.selectedMoveSlot, c.slot);
  }
  Prepare({{1, 40, false}}, BPLIST_MODE_FORGET, 1, kHmMove);
  Start();
  Touch(0);
  ASSERT_EQ(Work()->state, BPLIST_ST_CONFIRM);
  Touch(BPLIST_CONFIRM_FORGET);
  for (int i = 0; i < kFrames && Work()->state != BPLIST_ST_WAIT_MSG_KEY; i++) Frame(i % 2 ? (u32)KEY_A : 0u);
  ASSERT_EQ(Work()->state, BPLIST_ST_WAIT_MSG_KEY);
  EXPECT_EQ(Prepared(), "That move can't be forgotten.");
  Press(KEY_A);
  ASSERT_NE(Work(), nullptr);
  EXPECT_EQ(Work()->state, BPLIST_ST_CONFIRM);
  Touch(BPLIST_CONFIRM_BACK);
  EXPECT_EQ(Work()->state, BPLIST_ST_FORGET);
  Touch(BPLIST_FORGET_BACK);
  Finish();
  EXPECT_EQ(setup_.selectedMoveSlot, BPLIST_MOVE_NEW);
}

// With no task manager nothing would run the list: it ends at once with
// nothing chosen.
TEST_F(PartyList, WithoutATaskManagerItEndsAtOnceWithNothingChosen) {
  for (u8 mode : {BPLIST_MODE_SELECT, BPLIST_MODE_FORGET}) {
    Prepare({{1, 40, false}, {3, 40, false}}, mode);
    setup_.tasks = nullptr;
    setup_.results[0] = 1;
    EXPECT_EQ(BPlistMain_Start(&setup_), nullptr);
    EXPECT_EQ(setup_.finished, 1);
    EXPECT_EQ(setup_.results[0], BPLIST_RESULT_NONE);
    EXPECT_EQ(setup_.selectedIndex, BPLIST_POS_NONE);
    EXPECT_EQ(setup_.selectedMoveSlot, mode == BPLIST_MODE_FORGET ? BPLIST_MOVE_NEW : 0);
    EXPECT_EQ(tasks_->used, 0u);
  }
}

} // namespace b_plist_test
