// The save question after a recordable battle, run as its process: with
// the recorder in the bag a yes saves the current recording into the own
// slot (after the overwrite question when the slot holds one), a no asked
// twice keeps the old one, without the recorder or when recording is not
// allowed nothing is saved, and a link battle's question closes unanswered
// after its 60 seconds.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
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
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/1/8/5", "a/2/8/7"})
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
  int Run(BattleRecSelectCall call, const std::vector<u32> &keys, int limit = 6000, int gap = 100) {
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

} // namespace
