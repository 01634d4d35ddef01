// The field's screen transitions: the zone-pair tables, which event each
// effect makes, and how the fade events end.
#include "game_system_fixture.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/field_transition.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

class FieldTransition : public m2test::GameSystemTest {
 protected:
  GameEventFunc Callback(GameEvent *event) {
    GameEventFunc f = event ? event->callback : nullptr;
    if (event) GameEvent_Free(event);
    return f;
  }
  GameEventFunc Exit(u32 effect) { return Callback(CallFieldMapEntranceOutTransitionDefault(&sys_, nullptr, effect, 0)); }
  GameEventFunc Entrance(u32 effect) {
    return Callback(CallFieldMapEntranceInTransition(&sys_, nullptr, effect, 0, 1, 0, 0));
  }
  GameTransitionWork Work(GameEvent *event) {
    GameTransitionWork w = *(GameTransitionWork *)GameEvent_GetData(event);
    GameEvent_Free(event);
    return w;
  }
};

// The kit's tables hold (source * 6 + destination) % 11 for the exits and
// one more for the entrances; types past the tables read the plain fade.
TEST_F(FieldTransition, TablesAreReadByTypePair) {
  EXPECT_EQ(EventGameTransition_LookupExitEffect(0, 0), 0u);
  EXPECT_EQ(EventGameTransition_LookupExitEffect(1, 4), 10u);
  EXPECT_EQ(EventGameTransition_LookupExitEffect(5, 5), 2u);
  EXPECT_EQ(EventGameTransition_LookupEntranceEffect(1, 4), 0u);
  EXPECT_EQ(EventGameTransition_LookupEntranceEffect(0, 3), 4u);
  for (u32 bad : {6u, 7u, 31u}) {
    EXPECT_EQ(EventGameTransition_LookupExitEffect(bad, 1), 0u) << bad;
    EXPECT_EQ(EventGameTransition_LookupExitEffect(1, bad), 0u) << bad;
    EXPECT_EQ(EventGameTransition_LookupEntranceEffect(bad, 0), 0u) << bad;
  }
  const u32 a = 0, b = 1;
  EXPECT_EQ(GetOutTransitionTypeBetweenZones(a, b),
            EventGameTransition_LookupExitEffect(GetMapTransitionEffectType(a), GetMapTransitionEffectType(b)));
  EXPECT_EQ(GetInTransitionTypeBetweenZones(a, b),
            EventGameTransition_LookupEntranceEffect(GetMapTransitionEffectType(a), GetMapTransitionEffectType(b)));
}

TEST_F(FieldTransition, EachEffectMakesItsEvent) {
  struct Row {
    u32 effect;
    GameEventFunc exit, entrance;
  } rows[] = {
      {0, EventGameTransition_RunFadeOut, EventGameTransition_RunFadeIn},
      {1, EventGameTransition_RunFadeOut, EventGameTransition_RunFadeIn},
      {2, EventGameTransition_RunBuildingEntry, EventGameTransition_RunDefaultFadeIn},
      {4, EventGameTransition_RunWipeOut, EventGameTransition_RunDefaultFadeIn},
      {5, EventGameTransition_RunWipeOutUp, EventGameTransition_RunWipeInUp},
      {6, EventGameTransition_RunWipeOutDown, EventGameTransition_RunWipeInDown},
      {7, EventGameTransition_RunWipeOutLeft, EventGameTransition_RunWipeInLeft},
      {8, EventGameTransition_RunWipeOutRight, EventGameTransition_RunWipeInRight},
      // No player: any facing other than up, down and right wipes left.
      {9, EventGameTransition_RunWipeOutLeft, EventGameTransition_RunWipeInLeft},
      {10, EventGameTransition_RunBuildingEntry, EventGameTransition_RunDefaultFadeIn},
      {40, EventGameTransition_RunBuildingEntry, EventGameTransition_RunDefaultFadeIn},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(Exit(r.effect), r.exit) << r.effect;
    EXPECT_EQ(Entrance(r.effect), r.entrance) << r.effect;
  }
  EXPECT_EQ(Exit(3), EventGameTransition_RunFadeOut);
  EXPECT_EQ(Entrance(3), EventGameTransition_SeasonBanner_Callback);
}

TEST_F(FieldTransition, FadeKindsAndSpeeds) {
  for (u32 e = 0; e < 12; e++) {
    const u32 want = e == 1 ? 12u : (e >= 2 && e <= 9) ? 2u : 3u;
    EXPECT_EQ(EventGameTransition_GetFadeKind(e), want) << e;
  }
  EXPECT_EQ(Work(CallFieldMapEntranceOutTransitionDefault(&sys_, nullptr, 1, 0)).fadeSpeed, -1);
  EXPECT_EQ(Work(EventGameTransition_CreateFadeOutEvent(&sys_, nullptr, 0, 0)).fadeSpeed, 0);  // fly
  GameTransitionWork w = Work(CallFieldMapEntranceOutTransition(&sys_, nullptr, 1, 0, 4));
  EXPECT_EQ(w.fadeSpeed, 4);
  EXPECT_EQ(w.fadeKind, 12u);
}

// With no-wait the fade event ends the frame after it started the fade;
// without, only when the fade has stopped.
TEST_F(FieldTransition, NoWaitEndsTheFrameAfter) {
  QJL_FadeCreate(0);
  for (u32 noWait : {1u, 0u}) {
    GameEvent *event = CallFieldMapEntranceOutTransitionDefault(&sys_, nullptr, 0, noWait);
    GSYS_SetNowEvent(&sys_, event);
    GSYS_UpdateEvents_game(&sys_);
    EXPECT_TRUE(QJL_FadeIsRunning());
    GSYS_UpdateEvents_game(&sys_);
    EXPECT_EQ(GSYS_GetNowEvent(&sys_) == nullptr, noWait == 1) << noWait;
    for (int n = 0; n < 200 && GSYS_GetNowEvent(&sys_); n++) {
      QJL_FadeUpdate();
      GSYS_UpdateEvents_game(&sys_);
    }
    EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
    QJL_FadeFlush();
  }
}

}  // namespace

namespace {

// The building entry freezes the main screen's last picture on background
// 2 from bank D; the default fade-in dissolves it over 16 frames, then gives
// the bank back cleared and removes the picture.
TEST_F(FieldTransition, TheBuildingEntryFreezesThePictureAndTheFadeInDissolvesIt) {
  QJL_FadeCreate(0);
  GameEvent *out = CallFieldMapEntranceOutTransitionDefault(&sys_, &standInField_, 2, 0);
  GSYS_SetNowEvent(&sys_, out);
  GSYS_UpdateEvents_game(&sys_);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "all in its first run";
  EXPECT_EQ(GXi_Reg32(GX_REG_DISPCAPCNT), 0x80330010u);
  EXPECT_EQ(G2_GetBG2ControlDCBmp() & ~0x43u, 0x4084u);
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsA() & PLANE_BG2);
  s_HW_LCDC_VRAM[0x60000 + 5] = 0xAB;  // what the capture left in bank D

  GameEvent *in = CallFieldMapEntranceInTransition(&sys_, &standInField_, 2, 0, 1, 0, 0);
  EXPECT_EQ(in->callback, EventGameTransition_RunDefaultFadeIn);
  GSYS_SetNowEvent(&sys_, in);
  int frames = 0;
  bool bg2Gone = false;
  while (GSYS_GetNowEvent(&sys_) && frames < 40) {
    GSYS_UpdateEvents_game(&sys_);
    frames++;
    if (!bg2Gone && !(QJL_BGSysGetEnabledBGsA() & PLANE_BG2)) {
      bg2Gone = true;
      EXPECT_EQ(frames, 18) << "set-up, 16 blend steps, then the clean-up";
    }
  }
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  EXPECT_TRUE(bg2Gone);
  EXPECT_EQ(s_HW_LCDC_VRAM[0x60000 + 5], 0) << "bank D cleared";
  EXPECT_EQ(standInField_.effectRunning, 0u) << "the effect flag is down again";
  QJL_FadeFlush();
}

}  // namespace
