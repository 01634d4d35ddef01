// The field's 3D cut-ins: fly's take-off and arrival through the running
// field, a scene of particles and two actors, the creature and battle
// cut-ins, the heap's refusal and the capture's dimming.
#include "m1/field_3d_cutin.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m1/fade.h"
#include "m1/field_actor.h"
#include "m1/field_fishing.h"
#include "m1/field_g3d.h"
#include "m1/field_move.h"
#include "m1/field_move_event.h"
#include "m1/field_particle.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"
#include "m1/particle.h"

#include "m1_field_run.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_field_3d_cutin_test {

// What one cut-in event showed while it ran.
struct CutinSeen {
  u32 type = 0;
  std::vector<s32> fadeMasks;   // each fade's mask as the cut-in chained it
  std::vector<s32> fadeStarts;  // and its start level
  bool capturedOnLayer2 = false, effectMode = false, frozen = false;
  u32 playbackFrames = 0;
  std::vector<u32> sounds;
};

class CutinRun : public m1test::FieldRunTest {
 protected:
  static GameEvent *CutinEvent(GSYS *gsys) {
    for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = e->returnEvent)
      if (e->callback == EventFieldEffect_Callback) return e;
    return nullptr;
  }
  // Watches every cut-in event of the game system after start(gsys) on the
  // field until no event runs.
  static std::vector<CutinSeen> Watch(const std::function<void(GSYS *)> &start) {
    std::vector<CutinSeen> seen;
    GSYS *system = nullptr;
    GameEvent *current = nullptr, *lastFade = nullptr;
    bool over = false;
    size_t soundsBefore = 0;
    int lastFadeState = -1;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          m1_print_stream_test::g_sounds.clear();
          start(gsys);
        },
        0,
        [&] {
          if (!system || over) return over;
          const auto &sounds = m1_print_stream_test::g_sounds;
          GameEvent *now = GSYS_GetNowEvent(system);
          GameEvent *cutin = now ? CutinEvent(system) : nullptr;
          if (cutin != current && cutin) {
            seen.push_back({});
            seen.back().type = ((Fld3DCiEventWork *)cutin->work)->cutin->type;
            soundsBefore = sounds.size();
          }
          current = cutin;
          if (cutin) {
            CutinSeen &s = seen.back();
            Field *field = (Field *)GSYS_GetField(system);
            Fld3DCi *c = ((Fld3DCiEventWork *)cutin->work)->cutin;
            const bool fading = now->returnEvent == cutin && (now->callback == EventFieldEffectFadeOut_Callback ||
                                                              now->callback == EventFieldEffectFadeIn_Callback ||
                                                              now->callback == EventFieldEffectFadeInArrival_Callback);
            // Fade events may reuse one another's block: a fade is set when one enters its wait.
            if (fading && now->state == 1 && !(lastFade == now && lastFadeState == 1)) {
              s.fadeMasks.push_back(sFadeMgr->mask);
              s.fadeStarts.push_back(sFadeMgr->startLevel);
            }
            lastFade = fading ? now : nullptr;
            lastFadeState = fading ? now->state : -1;
            s.capturedOnLayer2 = s.capturedOnLayer2 || (c->captureDone && (GXi_Reg16(GX_REG_BG0CNT + 4) & 0x4084) == 0x4084);
            s.effectMode = s.effectMode || Field_GetRenderMode(field) == FIELD_RENDER_FIELD_EFFECT;
            s.frozen = s.frozen || field->effectRunning;
            if (now == cutin && (cutin->state == 7 || cutin->state == 8)) s.playbackFrames = c->frame;
            s.sounds.assign(sounds.begin() + (long)soundsBefore, sounds.end());
          }
          if (!now) over = true;
          return over;
        });
    return seen;
  }
};

// Fly's take-off fades to white, hides the player and plays its cues at
// frames 1 and 3; the arrival skips the fade-out, fades in from black on
// both screens, never plays cues at frame 0 or after it, and leaves the
// player shown facing down on a field that draws its map again.
TEST_F(CutinRun, FlyPlaysTheTakeOffAndTheArrivalOverTheCapture) {
  bool female = false;
  u32 zone = 0, mode = 99;
  s32 facing = -1;
  bool shown = false, running = true;
  u16 bg2 = 0;
  const std::vector<CutinSeen> seen = Watch([&](GSYS *gsys) {
    Field *field = (Field *)GSYS_GetField(gsys);
    female = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys))) != 0;
    FieldMoveContext context;
    CalcPlayerActionPossibilities(field, &context);
    FieldMoveUse use;
    HiddenEventArgs_Set(&use, 0, FIELD_MOVE_FLY, m1kit::kZoneB);
    GSYS_SetNowEvent(gsys, CreateHidenEvent(FIELD_MOVE_FLY, &use, &context));
  });
  GSYS *gsys = PortTest_EntryGameSystem;
  if (Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr) {
    zone = Field_GetPlayerStateZoneID(field);
    FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
    facing = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
    shown = !IsActorHidden(a);
    mode = Field_GetRenderMode(field);
    running = field->effectRunning;
    bg2 = GXi_Reg16(GX_REG_BG0CNT + 4);
  }
  RestoreMachine();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, female ? (u32)FLY_CUTIN_FEMALE_OUT : (u32)FLY_CUTIN_MALE_OUT);
  EXPECT_EQ(seen[1].type, female ? (u32)FLY_CUTIN_FEMALE_IN : (u32)FLY_CUTIN_MALE_IN);
  EXPECT_EQ(seen[0].fadeMasks, (std::vector<s32>{FADE_MAIN_WHITE, FADE_MAIN_WHITE}));
  EXPECT_EQ(seen[0].fadeStarts, (std::vector<s32>{0, 16}));
  EXPECT_EQ(seen[1].fadeMasks, (std::vector<s32>{FADE_MAIN_BLACK | FADE_SUB_BLACK}));
  EXPECT_EQ(seen[1].fadeStarts, (std::vector<s32>{16}));
  for (const CutinSeen &s : seen) {
    SCOPED_TRACE(s.type);
    EXPECT_TRUE(s.capturedOnLayer2);
    EXPECT_TRUE(s.effectMode);
    EXPECT_TRUE(s.frozen);
    // The box's animation runs its frames once.
    EXPECT_EQ(s.playbackFrames, m1kit::kG3dAnimFrames);
  }
  // The kit's cues are the boy's.
  ASSERT_FALSE(female);
  EXPECT_EQ(seen[0].sounds, (std::vector<u32>{m1kit::kCutinSe, m1kit::kCutinSe + 1}));
  EXPECT_EQ(seen[1].sounds, (std::vector<u32>{}));
  EXPECT_EQ(zone, m1kit::kZoneB);
  EXPECT_EQ(facing, 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(mode, (u32)FIELD_RENDER_MAP);
  EXPECT_FALSE(running);
  EXPECT_EQ(bg2 & ~0x43, 0x1F18);
}

}  // namespace m1_field_3d_cutin_test
