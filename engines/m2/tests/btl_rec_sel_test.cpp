// The save question after a recordable battle, run as its process: with
// the recorder in the bag a yes saves the current recording into the own
// slot (after the overwrite question when the slot holds one), a no asked
// twice keeps the old one, without the recorder or when recording is not
// allowed nothing is saved, and a link battle's question closes unanswered
// after its 60 seconds.
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/fade.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "gx/gx_hw.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wm_icon.h"
#include "m2_text.h"

using namespace QZ_NS;

namespace {

class BtlRecSel : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/1/8/5", "a/2/8/7", "a/0/0/7"})
      if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
    ASSERT_TRUE(m2test::WriteWaitIconArchive());
    QJL_OvlManagerInit(0, 20, 4, 4);
    m2test::QuietInput();
    QJL_FadeCreate(0);
    QJL_TextRndInit(0);
    gd_ = GSYS_GetGameData(&sys_);
    BattleRec_Init(0);
  }
  void TearDown() override {
    freeVSPlayerBlkClearPtr();
    CreatureGameSystemTest::TearDown();
  }
  // A stored battle whose input starts with `mark`.
  void StoreBattle(u8 mark) {
    u8 *body = (u8 *)BattleRec_GetBody();
    std::memset(body, 0, BATTLE_REC_BODY_STORED);
    body[52] = 4;
    body[56] = mark;
  }
  // Runs the question with the keys pressed one each `gap` frames from
  // frame 150; the frames it took, or -1 when it never ended.
  int Run(BattleRecSelectCall call, const std::vector<u32> &keys, int limit = 6000, int gap = 100,
          const std::function<void(int)> &watch = nullptr) {
    QJL_Proc *proc = QJL_ProcCreate(BATTLE_REC_SELECT_OVERLAY, &BtlRecSelProcFunctions, &call, 0);
    for (int n = 0; n < limit; n++) {
      const int k = (n - 150) / gap;
      const bool press = n >= 150 && (n - 150) % gap == 0 && k < (int)keys.size();
      m2test::HoldKeys(press ? keys[(size_t)k] : 0u);
      GCTX_HIDUpdate();
      const BOOL done = QJL_ProcUpdate(proc);
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
      if (done) {
        QJL_ProcFree(proc);
        return n;
      }
      if (watch) watch(n);
    }
    QJL_ProcFree(proc);
    return -1;
  }
  bool SlotHolds(u8 mark) {
    u32 result = 0;
    void *video = BattleRec_LoadVideo(GameData_GetSaveControl(gd_), 0, &result, 0);
    const bool holds = result == BATTLE_REC_LOAD_OK && ((u8 *)video)[BATTLE_REC_BODY_AT + 56] == mark;
    BattleRec_FreeVideo(video);
    return holds;
  }
  bool SlotValid() {
    u32 result = 0;
    return BattleRec_IsSlotValid(GameData_GetSaveControl(gd_), 0, &result, 0);
  }
  void GiveRecorder() { BagSave_AddItem(GameData_GetBag(gd_), 465, 1); }
  // {game data, allowed, link, ask, mode, number}
  BattleRecSelectCall Subway() { return {gd_, 1, 0, 1, 0, 12}; }
  // A battle of these teams (species by party) stored by the record tool.
  void StoreTeams(const std::vector<std::vector<u16>> &teams) {
    BtlSetup *b = BtlSetup_Create(0);
    BtlSetup_InitForRecord(b, gd_, 0);
    for (size_t p = 0; p < teams.size(); p++) {
      VoskParty_InitCore(b->parties[p], 6);
      for (u16 species : teams[p]) {
        PartyVsk c;
        VoskParty_CreateVsk(&c, species, 10, 9, 0, 0x100u + species);
        VoskParty_AddVsk(b->parties[p], &c);
      }
    }
    b->recLength = 16;
    BattleRecTool_StoreSetup(b);
    BtlSetup_FreeForRecord(b);
    QJL_HeapFree(b);
  }
  // The places of the main screen's sprites in use.
  static std::set<std::pair<s32, s32>> ShownSprites() {
    std::set<std::pair<s32, s32>> at;
    for (u32 i = 0; i < 128; i++) {
      u16 a0, a1;
      std::memcpy(&a0, s_HW_OAM + i * 8, 2);
      std::memcpy(&a1, s_HW_OAM + i * 8 + 2, 2);
      if ((a0 & 0x300) == 0x200 || (a0 & 0xFF) == 192) continue;
      at.insert({(s32)((u32)a1 << 23) >> 23, (s32)((u32)a0 << 24) >> 24});
    }
    return at;
  }
  // The places relative to the top-left one.
  static std::set<std::pair<s32, s32>> Relative(const std::set<std::pair<s32, s32>> &at) {
    s32 x0 = 1 << 20, y0 = 1 << 20;
    for (const auto &p : at) x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
    std::set<std::pair<s32, s32>> r;
    for (const auto &p : at) r.insert({p.first - x0, p.second - y0});
    return r;
  }
  static u16 ScreenEntry(u32 layer, u32 x, u32 y) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(layer);
    return scr ? scr[y * 32 + x] : 0;
  }
  // The colour numbers drawn in a window's tiles on a layer.
  static std::set<u32> ColoursIn(u32 layer, u32 x, u32 y, u32 w, u32 h) {
    std::set<u32> colours;
    const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(layer);
    for (u32 ty = y; ty < y + h; ty++)
      for (u32 tx = x; tx < x + w; tx++) {
        const u32 tile = ScreenEntry(layer, tx, ty) & 0x3FF;
        if (tile == 0) continue;
        for (u32 b = 0; b < 32; b++) {
          const u8 v = chars[tile * 32 + b];
          if (v & 0xF) colours.insert(v & 0xF);
          if (v >> 4) colours.insert(v >> 4);
        }
      }
    return colours;
  }
  static u16 MainBGColour(u32 line, u32 index) {
    u16 c;
    std::memcpy(&c, s_HW_BG_PLTT + line * 32 + index * 2, 2);
    return c;
  }
  GameData *gd_;
};

TEST_F(BtlRecSel, WithoutTheRecorderOrPermissionNothingIsSaved) {
  struct Case {
    const char *what;
    bool recorder;
    BattleRecSelectCall call;
    std::vector<u32> keys;
  } cases[] = {
      {"no recorder, no link", false, Subway(), {}},
      {"no recorder, after a link battle", false, {gd_, 1, 1, 1, 0, 0}, {}},
      {"a partner's version above 100", true, {gd_, 0, 0, 1, 0, 0}, {KEY_A, KEY_A}},
      {"the caller doesn't ask", true, {gd_, 1, 0, 0, 0, 0}, {KEY_A, KEY_A}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BagSave_Init(GameData_GetBag(gd_));
    if (c.recorder) GiveRecorder();
    StoreBattle(7);
    EXPECT_GE(Run(c.call, c.keys), 0) << "the process ends";
    EXPECT_FALSE(SlotValid());
  }
}

TEST_F(BtlRecSel, TheWirelessSignalMovesToTheUpperScreen) {
  WmIcon_SetScreen(FALSE, 0);
  StoreBattle(7);
  ASSERT_GE(Run(Subway(), {}), 0);
  WmIcon *icon = WmIcon_Create(0, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->screenChoice, WMICON_UPPER);
  WmIcon_Delete();
}

TEST_F(BtlRecSel, YesSavesTheRecordingAndItStaysPlayable) {
  GiveRecorder();
  StoreBattle(7);
  ASSERT_GE(Run(Subway(), {KEY_A, KEY_A, KEY_A, KEY_A}), 0);
  EXPECT_TRUE(SlotHolds(7));
  // The current recording is descrambled again for a replay.
  EXPECT_EQ(((u8 *)BattleRec_GetBody())[56], 7);
}

TEST_F(BtlRecSel, TheOverwriteQuestionGuardsTheOldRecording) {
  GiveRecorder();
  StoreBattle(7);
  ASSERT_GE(Run(Subway(), {KEY_A}), 0);
  ASSERT_TRUE(SlotHolds(7));
  struct Case {
    const char *what;
    std::vector<u32> keys;
    u8 kept;
  } cases[] = {
      // Yes to the question, no (down, A) to the overwrite.
      {"no to the overwrite", {KEY_A, KEY_DOWN, KEY_A}, 7},
      // No, no at "really not?" goes back to the question; then yes, yes.
      {"no, no, then yes twice", {KEY_DOWN, KEY_A, KEY_DOWN, KEY_A, KEY_A, KEY_A}, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StoreBattle(8);
    EXPECT_GE(Run(Subway(), c.keys), 0);
    EXPECT_TRUE(SlotHolds(c.kept));
  }
}

TEST_F(BtlRecSel, ALinkBattlesQuestionClosesUnansweredAfterSixtySeconds) {
  GiveRecorder();
  StoreBattle(7);
  const int frames = Run({gd_, 1, 1, 1, 0, 0}, {}, 8000);
  EXPECT_GE(frames, 60 * 60) << "not before its minute";
  EXPECT_LT(frames, 62 * 60 + 200);
  EXPECT_FALSE(SlotValid());
  // Without a link the question waits as long as it takes.
  EXPECT_EQ(Run(Subway(), {}, 5000), -1);
}

// A battle stored by the record tool, kept through the question and read
// back from the save, loads into the same replay setup.
TEST_F(BtlRecSel, AStoredBattleSavedByTheQuestionReplaysFromTheSave) {
  GiveRecorder();
  BtlSetup *battle = BtlSetup_Create(0);
  BtlSetup_InitForRecord(battle, gd_, 0);
  VoskParty_InitCore(battle->parties[0], 6);
  PartyVsk c;
  VoskParty_CreateVsk(&c, 4, 20, 9, 0, 0x4321);
  VoskParty_AddVsk(battle->parties[0], &c);
  battle->recLength = 200;
  for (u32 i = 0; i < 200; i++) battle->recBuffer[i] = (u8)(i ^ 0x3C);
  battle->syncValue = 0x1234;
  BattleRecTool_StoreSetup(battle);
  ASSERT_GE(Run(Subway(), {KEY_A}), 0);
  clearVSPlayer();
  u32 loaded = 0;
  BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &loaded, 0);
  ASSERT_EQ(loaded, (u32)BATTLE_REC_LOAD_OK);
  BtlSetup *replay = BtlSetup_Create(0);
  BtlSetup_InitForRecord(replay, gd_, 0);
  ASSERT_TRUE(BattleRecTool_LoadSetup(replay, 0, 0));
  EXPECT_EQ(replay->recLength, 200u);
  EXPECT_EQ(std::memcmp(replay->recBuffer, battle->recBuffer, 200), 0);
  EXPECT_EQ(replay->syncValue, 0x1234);
  ASSERT_EQ(VoskParty_GetVskCount(replay->parties[0]), 1u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(replay->parties[0], 0), 5, nullptr), 4u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(replay->parties[0], 0), 158, nullptr), 20u);
  for (BtlSetup *s : {battle, replay}) {
    BtlSetup_FreeForRecord(s);
    QJL_HeapFree(s);
  }
}

// Before the overwrite question the own slot's recording shows its teams as
// creature icons in its mode's layout, its title and mode name, and the
// layout's background; the palettes fade out and back in around it, and a
// no leaves nothing of it on the screen.
TEST_F(BtlRecSel, ThePreviousRecordingShowsItsTeamsBeforeTheOverwriteQuestion) {
  GiveRecorder();
  struct Case {
    const char *what;
    u32 mode;
    std::vector<std::vector<u16>> teams;
    std::set<std::pair<s32, s32>> places;  // relative to the top-left icon
  } cases[] = {
      // Party 0 at y 112 from x 36, party 1 at y 64 from x 100, 24 apart.
      {"two sides", 0, {{1, 4, 7}, {4, 1}}, {{0, 48}, {24, 48}, {48, 48}, {64, 0}, {88, 0}}},
      // Parties 0 (x 36, y 88), 1 (x 172, y 64), 2 (x 36, y 112), 3 (x 172, y 88).
      {"four parties", 16, {{1}, {4}, {7}, {1}}, {{0, 24}, {136, 0}, {0, 48}, {136, 24}}},
  };
  std::vector<u16> backs;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StoreTeams(c.teams);
    // Yes (and yes to the overwrite once the slot holds one).
    ASSERT_GE(Run({gd_, 1, 0, 1, c.mode, 12}, {KEY_A, KEY_A}), 0);
    ASSERT_TRUE(SlotValid());
    StoreBattle(8);
    std::set<std::pair<s32, s32>> seen;
    u16 back = 0;
    s32 textY = 0;
    bool titled = false, named = false, black = false;
    const int frames = Run(Subway(), {KEY_A, KEY_DOWN, KEY_A}, 6000, 100, [&](int) {
      const auto at = ShownSprites();
      if (MainBGColour(1, 1) == 0) black = true;
      if (at.size() < c.places.size()) return;
      seen = Relative(at);
      back = ScreenEntry(2, 0, 0);
      textY = QJL_BGSysGetBGOffsetY(3);
      titled |= ScreenEntry(3, 12, 1) != 0;
      named |= ScreenEntry(3, 12, 3) != 0;
    });
    ASSERT_GE(frames, 0);
    EXPECT_EQ(seen, c.places);
    EXPECT_NE(back, 0) << "the layout's background";
    backs.push_back(back);
    EXPECT_EQ(textY, -8);
    EXPECT_TRUE(titled);
    EXPECT_TRUE(named);
    EXPECT_TRUE(black) << "faded out before it";
    EXPECT_EQ(MainBGColour(1, 1), 0x0801) << "faded back in";
    EXPECT_TRUE(ShownSprites().empty());
    EXPECT_EQ(ScreenEntry(2, 0, 0), 0);
    EXPECT_EQ(ScreenEntry(3, 12, 1), 0);
    EXPECT_FALSE(SlotHolds(8)) << "no to the overwrite";
  }
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_EQ(backs[1], backs[0] + 1) << "screen 4 for four parties, 3 for two sides";
}

// After a link battle the timer's background and seconds are drawn from the
// start, the seconds turn to the late colours for the last ten, and when the
// question closes unanswered the timer and its background are gone.
TEST_F(BtlRecSel, TheLinkTimerIsDrawnAndTurnsLateForItsLastTenSeconds) {
  GiveRecorder();
  StoreBattle(7);
  u16 back = 0;
  std::set<u32> early, late;
  const int frames = Run({gd_, 1, 1, 1, 0, 0}, {}, 8000, 100, [&](int n) {
    if (n == 60) back = ScreenEntry(2, 0, 0);
    if (n == 600) early = ColoursIn(3, 1, 4, 6, 3);
    if (n == 60 * 58) late = ColoursIn(3, 1, 4, 6, 3);
  });
  ASSERT_GE(frames, 0);
  EXPECT_NE(back, 0) << "the timer's background";
  // 0x0440 draws in colours 1 and 2, 0x0C80 in 3 and 4.
  EXPECT_TRUE(early.count(1)) << "seconds drawn";
  EXPECT_FALSE(early.count(3));
  EXPECT_TRUE(late.count(3)) << "the late colour";
  EXPECT_FALSE(late.count(1));
  EXPECT_TRUE(ColoursIn(3, 1, 4, 6, 3).empty());
  EXPECT_EQ(ScreenEntry(2, 0, 0), 0);
}

// The sub screen's picture takes its colours by the player's sex.
TEST_F(BtlRecSel, TheSubScreenTakesItsColoursByThePlayersSex) {
  GiveRecorder();
  for (u8 sex : {0, 1}) {
    SCOPED_TRACE(sex);
    setTrainerGender(GetGameDataPlayerInfo(gd_), sex);
    u16 colour = 0;
    // No, then yes to "really not": the question ends without saving.
    ASSERT_GE(Run(Subway(), {KEY_DOWN, KEY_A, KEY_A}, 6000, 100, [&](int n) {
                if (n == 20) std::memcpy(&colour, s_HW_DB_BG_PLTT + 2, 2);
              }),
              0);
    EXPECT_EQ(colour, sex ? 0x001F : 0x7C00);
  }
}

} // namespace
