// The encounter transitions on the kit's field: which row a number plays,
// the two white flashes before a cut-in, the fade to black when no cut-in
// can be made, the model over the screen with its closing fade, and a wild
// encounter in the kit's grass playing its transition before the battle.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit_field_fixture.h"
#include "kit_field_process.h"
#include "battle_game_fixture.h"
#include "m2_test.h"

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "m2/enc_eff.h"
#include "m2/enc_eff_capture.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/fade.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace m2test {
extern bool gQuietRing;
}

using namespace QZ_NS;

namespace enc_eff_test {

BOOL WaitForever(GameEvent *, int *, void *) { return FALSE; }

// What a frame saw of the transition.
struct Seen {
  GameEventFunc top;  // the current event
  u32 renderMode;
  s32 main, sub;  // master brightness
};

class EncEffTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/1/3/0");
    if (QJL_HeapGetSize(ENC_EFFECT_HEAP) == 0) QJL_HeapCreateChild(1, ENC_EFFECT_HEAP, 0x10000);
    QJL_FadeCreate(0);
    Open(0, 4, 4);
    eff_ = Field_GetEncEff(field_);
    ASSERT_NE(eff_, nullptr);
  }
  // A caller that waits, with the transition chained under it.
  GameEvent *Start(u32 number) {
    caller_ = GameEvent_Create(&sys_, nullptr, WaitForever, 0);
    GSYS_SetNowEvent(&sys_, caller_);
    EncEff_StartEvent(eff_, caller_, number);
    return GSYS_GetNowEvent(&sys_) == caller_ ? nullptr : GSYS_GetNowEvent(&sys_);
  }
  // Frames until the caller is current again.
  std::vector<Seen> Play(int most = 600) {
    std::vector<Seen> frames;
    for (int n = 0; n < most && GSYS_GetNowEvent(&sys_) != caller_; n++) {
      GSYS_UpdateEvents_game(&sys_);
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      frames.push_back({now ? now->callback : nullptr, Field_GetRenderMode(field_), GX_GetMasterBrightness(),
                        GXS_GetMasterBrightness()});
      EncEff_CallRenderFunc(eff_);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    return frames;
  }
  void TearDown() override {
    GSYS_SetNowEvent(&sys_, nullptr);
    if (caller_) GameEvent_Free(caller_);
    KitFieldTest::TearDown();
  }
  // Times the main screen reached white before the model's render mode.
  static int Flashes(const std::vector<Seen> &frames) {
    int n = 0;
    for (size_t i = 1; i < frames.size() && frames[i].renderMode != 2; i++)
      n += frames[i].main == 16 && frames[i - 1].main != 16;
    return n;
  }
  EncEff *eff_ = nullptr;
  GameEvent *caller_ = nullptr;
};

TEST_F(EncEffTest, TheNumberPicksItsRowAndALowHeapOrAPastNumberFallsBack) {
  struct Case {
    u32 number;
    u32 heapLeft;  // 0: heap 21 as made
    GameEventFunc callback;
    EncEffRenderFunc render;
    u32 cutin;  // the cut-in number, for the cut-in rows
  } cases[] = {
      {0, 0, EncEffModel_EventCallback, EncEffModel_Render, 0},
      {38, 0, EncEffModel_EventCallback, EncEffModel_Render, 0},   // past the table: row 0
      {1, 0, EncEffCaptureFlash_Callback, EncEffGrid_ClearAndDraw, 0},  // needs more than heap 21 has: the cells
      {10, 0, EventEncountEffectCutin_Callback, nullptr, 0},
      {22, 0, EventEncountEffectCutin_Callback, nullptr, 12},
      {24, 0, EventEncountEffectCutin_Callback, nullptr, 15},
      {25, 0, EventEncountEffectCutin_Callback, nullptr, 14},
      {3, 0, EventEncountEffectCutin_Callback, nullptr, 25},
      {10, 0x80, EncEffCaptureFlash_Callback, EncEffGrid_ClearAndDraw, 0},  // heap 21 all but full
      {37, 0, EncEffCapture_Callback, EncEffRipple_ClearAndDraw, 0},         // the black ripple: no flashes
  };
  for (const Case &c : cases) {
    void *block = nullptr;
    if (c.heapLeft) block = QJL_HeapAlloc(ENC_EFFECT_HEAP, QJL_HeapGetHighestAllocatableSize(ENC_EFFECT_HEAP) - c.heapLeft, FALSE);
    GameEvent *t = Start(c.number);
    EXPECT_EQ(t ? t->callback : nullptr, c.callback) << c.number;
    EXPECT_EQ(eff_->render, c.render) << c.number;
    if (t && c.callback == EventEncountEffectCutin_Callback) {
      EXPECT_EQ(((EncountCutinWork *)t->work)->number, c.cutin) << c.number;
      EXPECT_EQ(EncEff_GetEventData(eff_), t->work);
    }
    if (t) {
      GSYS_SetNowEvent(&sys_, caller_);
      GameEvent_Free(t);
    }
    GameEvent_Free(caller_);
    caller_ = nullptr;
    if (block) QJL_HeapFree(block);
  }
}

TEST_F(EncEffTest, ACutinFlashesTwiceAndWithoutA3DCutinFadesToBlack) {
  // Row 11 is cut-in 1, which names a 3D cut-in past the table's.
  ASSERT_NE(Start(11), nullptr);
  testing::internal::CaptureStderr();
  const std::vector<Seen> frames = Play();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(GSYS_GetNowEvent(&sys_), caller_) << "the transition ended";
  EXPECT_EQ(Flashes(frames), 2);
  EXPECT_EQ(frames.back().main, -16);
  EXPECT_EQ(frames.back().sub, -16) << "both screens dark";
  // With the kit's cut-in 0 (row 10) the field's 3D cut-in plays instead.
  GameEvent_Free(caller_);
  caller_ = nullptr;
  ASSERT_NE(Start(10), nullptr);
  const std::vector<Seen> cutin = Play();
  EXPECT_NE(std::find_if(cutin.begin(), cutin.end(), [](const Seen &f) { return f.top == EventFieldEffect_Callback; }),
            cutin.end());
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), caller_);
}

TEST_F(EncEffTest, TheModelPlaysOverTheScreenAndFadesTwentyFramesBeforeItsEnd) {
  for (bool bankDAlready : {false, true}) {
    SCOPED_TRACE(bankDAlready ? "bank D already textures" : "bank D added");
    const GX_Bank before = GX_GetBankForTex();
    if (bankDAlready) GX_SetBankForTex((GX_Bank)(before | GX_VRAM_D));
    const GX_Bank start = GX_GetBankForTex();
    ASSERT_NE(Start(0), nullptr);
    bool sawD = false;
    std::vector<Seen> frames;
    for (int n = 0; n < 600 && GSYS_GetNowEvent(&sys_) != caller_; n++) {
      GSYS_UpdateEvents_game(&sys_);
      sawD |= (GX_GetBankForTex() & GX_VRAM_D) != 0;
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      frames.push_back({now ? now->callback : nullptr, Field_GetRenderMode(field_), GX_GetMasterBrightness(),
                        GXS_GetMasterBrightness()});
      EncEff_CallRenderFunc(eff_);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    ASSERT_EQ(GSYS_GetNowEvent(&sys_), caller_);
    EXPECT_TRUE(sawD) << "the screen texture's bank";
    EXPECT_EQ(GX_GetBankForTex(), start) << "the banks as they were";
    EXPECT_EQ(Flashes(frames), 2);
    // The model runs in render mode 2 for its 30 frames; the closing fade
    // to white (row 0's flag) starts at its 10th and runs 16 levels with a
    // wait of 3.
    const long modelFrames = std::count_if(frames.begin(), frames.end(), [](const Seen &f) { return f.renderMode == 2; });
    EXPECT_GE(modelFrames, 30);
    auto firstFade = std::find_if(frames.begin(), frames.end(), [](const Seen &f) { return f.renderMode == 2 && f.main > 0; });
    ASSERT_NE(firstFade, frames.end());
    const long fadeAt = firstFade - std::find_if(frames.begin(), frames.end(), [](const Seen &f) { return f.renderMode == 2; });
    // Not at its start, and well before its 30th frame: the fade begins at
    // its 10th frame and shows after the fade's wait.
    EXPECT_GE(fadeAt, 10);
    EXPECT_LE(fadeAt, 15);
    EXPECT_EQ(frames.back().main, 16);
    EXPECT_EQ(frames.back().sub, 16);
    EXPECT_EQ(Field_GetRenderMode(field_), 0u) << "the render mode restored";
    GameEvent_Free(caller_);
    caller_ = nullptr;
    GX_SetBankForTex(before);
  }
}

TEST_F(EncEffTest, AMissingModelEndsTheTransitionWithOneLine) {
  std::filesystem::remove("a/1/3/0");
  ASSERT_NE(Start(6), nullptr);
  testing::internal::CaptureStderr();
  Play();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), caller_);
  EXPECT_NE(err.find("encounter model 3"), std::string::npos) << err;
  EXPECT_EQ(Field_GetRenderMode(field_), 0u);
}

// A wild encounter in the kit's grass through the running field.
class GrassTransition : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    for (const char *a : {"a/1/2/7", "a/1/3/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(&sys_));
    QJL_ArcToolFree(ed->encounterArc);
    ed->encounterArc = QJL_ArcSysCreateFileHandle(127, GAMESYS_HEAP);
    PassPower_Init();
    QJL_FadeCreate(0);  // as the program makes it at start; heap 21 is the field process's own
    // The battle view's screens and fonts, and the text renderer it prints with.
    for (const char *a : {"a/0/1/1", "a/0/2/3", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  void Update() {
    GCTX_HIDUpdate();
    PortGame_PinLC();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  bool InChain(GameEventFunc f) {
    for (GameEvent *e = GSYS_GetNowEvent(&sys_); e; e = e->returnEvent)
      if (e->callback == f) return true;
    return false;
  }
  // Zone 0's field open with the player on the grass patch's row.
  void OpenOnThePatch() { ASSERT_NE(Enter(8, 20, 3), nullptr); }
  // Back and forth on the patch's row until the battle call starts.
  void WalkUntilTheBattleCall() {
    for (int frames = 0, key = KEY_RIGHT; frames < 4000 && !InChain(EventWildBattleCall_Callback); frames++) {
      s32 x, y, z;
      FieldPlayer_GetGPos(Field_GetPlayer(GSYS_GetField(&sys_)), &x, &y, &z);
      if (x >= 11) key = KEY_LEFT;
      if (x <= 8) key = KEY_RIGHT;
      m2test::HoldKeys((u32)key);
      Update();
    }
    m2test::HoldKeys(0);
  }
};

TEST_F(GrassTransition, TheWildEncounterPlaysItsTransitionBeforeTheFieldClosesForTheBattle) {
  ASSERT_NO_FATAL_FAILURE(OpenOnThePatch());
  PartyVsk *lead = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  const u32 ability = 3;
  VoskParty_SetParam(lead, 10, &ability);
  VoskParty_AddVsk(GameData_GetParty(GSYS_GetGameData(&sys_)), lead);
  QJL_HeapFree(lead);
  WalkUntilTheBattleCall();
  ASSERT_TRUE(InChain(EventWildBattleCall_Callback)) << "a wild battle within the walk";
  // The kit's tall grass plays transition 0, the model over the screen,
  // under the battle call while the field is still open; the battle call
  // goes on to close the field after it.
  bool model = false;
  int modelFrames = 0;
  s32 white = 0;
  Field *field = GSYS_GetField(&sys_);
  int n = 0;
  for (; n < 1200 && GSYS_GetField(&sys_) == field && field; n++) {
    model |= InChain(EncEffModel_EventCallback);
    modelFrames += Field_GetRenderMode(field) == 2;
    if (Field_GetRenderMode(field) == 2) white = std::max(white, (s32)GXS_GetMasterBrightness());
    Update();
  }
  EXPECT_TRUE(model) << "the grass's transition";
  EXPECT_GE(modelFrames, 30) << "the model's 30 frames drawn in the encounter phase";
  EXPECT_LT(n, 1200) << "the field closes for the battle";
  EXPECT_EQ(white, 16) << "the kit's row 0 closes both screens to white";
}


// The same walk through to the battle's end: the player's choices are made
// on the lower screen as A presses them (the first move each turn), the
// battle ends, and the field comes back on the tile the walk stopped on with
// the encounter's step state cleared and its phenomenon count kept.
TEST_F(GrassTransition, TheWildBattleRunsToItsEndAndTheFieldReturnsWithTheEncounterStateKept) {
  ASSERT_NO_FATAL_FAILURE(OpenOnThePatch());
  GameData *gd = GSYS_GetGameData(&sys_);
  PartyVsk *lead = VoskParty_NewVsk(1, 60, 1, 0, 0, 0);  // strong enough to win
  VoskParty_AddVsk(GameData_GetParty(gd), lead);
  QJL_HeapFree(lead);
  WalkUntilTheBattleCall();
  ASSERT_TRUE(InChain(EventWildBattleCall_Callback)) << "a wild battle within the walk";
  gFadeSet = true;
  gFading = FALSE;
  s32 bx, by, bz;
  FieldPlayer_GetGPos(Field_GetPlayer(GSYS_GetField(&sys_)), &bx, &by, &bz);
  EncountState *enc = GameData_GetEncountState(gd);
  const u32 phenomenon = enc->phenomenonSteps;
  const u32 exp = VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd), 0), 8, nullptr);
  bool closed = false;
  int n = 0;
  for (; n < m2test::kBattleFrames && (!closed || InChain(EventWildBattleCall_Callback)); n++) {
    m2test::HoldKeys(n % 2 ? (u32)KEY_A : 0u);
    Update();
    closed = closed || GSYS_GetField(&sys_) == nullptr;
  }
  m2test::HoldKeys(0);
  gFadeSet = false;
  ASSERT_TRUE(closed) << "the field closed for the battle";
  ASSERT_LT(n, m2test::kBattleFrames) << "the battle ended and its call returned";
  for (int i = 0; i < 200 && GSYS_CheckNowEvent(&sys_); i++) Update();
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(field), &x, &y, &z);
  EXPECT_EQ(std::make_pair(x, z), std::make_pair(bx, bz)) << "on the tile the walk stopped on";
  EXPECT_EQ(enc->steps, 0u) << "the step state is cleared once a battle is decided";
  EXPECT_EQ(enc->phenomenonSteps, phenomenon) << "the phenomena's count is kept";
  EXPECT_EQ(VoskParty_GetVskCount(GameData_GetParty(gd)), 1u);
  EXPECT_GT(VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd), 0), 8, nullptr), exp)
      << "the lead won the battle and kept its experience";
}

} // namespace enc_eff_test
