// The field-move cut-in in the running game: the kit's saved game continued
// onto map A, the cut-in started by the script command that plays it and by
// the sweet scent's field move, and followed frame by frame through the
// engine's own loop: the band opening and closing, the window registers,
// the wind streaks, the creature's slide and cry, and everything given back.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "f/bg_config.h"
#include "f/field_moves.h"
#include "f/field_system.h"
#include "f/fly_landing.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/hm_cut_in.h"
#include "f/main.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/overworld_anim_manager.h"
#include "f/party.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/script.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sweet_scent.h"
#include "f/sys_task.h"
#include "f/vars_flags.h"

#include "field_fixture.h"
#include "field_road.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_hm_cut_in_test {

using fkit::FieldScript;
using ftest::gAsserts;

constexpr FX_fx32 ONE = 4096;

struct Streak {
  FX_fx32 x, y, speed;
  bool drawn;
};

// What a frame shows once its pass is over.
struct Frame {
  s32 state;
  s32 left, top, right, bottom;  // the band, whole pixels
  u16 win0h, win0v;
  FX_fx32 vrenX, slide;
  bool cry, portraitDrawn, portraitAnimates;
  std::vector<Streak> streaks;
};

Frame Look(const HMCutIn *c) {
  Frame f = {c->state, c->bandLeft / ONE, c->bandTop / ONE, c->bandRight / ONE, c->bandBottom / ONE,
             GXi_Reg16(GX_REG_WIN0H), GXi_Reg16(GX_REG_WIN0V), 0, c->slideSpeed, Sound_IsVoskelCryPlaying() != 0,
             false, false, {}};
  if (c->vrenSprite) f.vrenX = Sprite_GetPosition(c->vrenSprite)->x;
  if (c->playerSprite) {
    f.portraitDrawn = Sprite_GetDrawFlag(c->playerSprite) != 0;
    f.portraitAnimates = Sprite_GetAnimateFlag(c->playerSprite) != 0;
  }
  if (c->animList)
    for (s32 i = 0; i < c->animList->capacity; i++) {
      OverworldAnimManager *m = &c->animList->slots[i];
      if (!OverworldAnimManager_IsActive(m) || m == c->portraitAnim) continue;
      const auto *w = (const WindParticleAnim *)m->funcsContext;
      f.streaks.push_back({w->x, w->y, w->speed, w->sprite && Sprite_GetDrawFlag(w->sprite)});
    }
  return f;
}

class CutIns : public ftest::SavedFieldTest {
 protected:
  // Passes until the cut-in that `task` points at has ended, each frame as
  // its pass left it; the field's task is polled so the caller's own end
  // is seen too.
  static std::vector<Frame> Follow(SysTask *const *task, u32 limit = 400) {
    std::vector<Frame> frames;
    for (u32 f = 0; f < limit && sFieldSystem->task; f++) {
      MainLoopPass();
      if (!sFieldSystem->task || !*task) break;
      frames.push_back(Look((const HMCutIn *)SysTask_GetParam(*task)));
    }
    return frames;
  }
  static size_t First(const std::vector<Frame> &frames, bool (*what)(const Frame &), size_t from = 0) {
    while (from < frames.size() && !what(frames[from])) from++;
    return from;
  }
  static u16 *Var(u16 id) { return VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), id); }
};

// The script's cut-in with the party's lead: the band opens in four frames
// across (254, 190, 126, 62, 0) and then down to 56-136, where the portrait
// starts to move; the creature comes in past 160, is set back to 192,
// slows until it moves 2 pixels a frame, when its cry plays once, and goes
// out; the band closes to 88-104 before the sprites go. The window
// registers show the band; at the end the windows are off, the layers'
// priorities are back, heap 4 has its bytes again and the script goes on.
TEST_F(CutIns, TheScriptsCutInOpensTheBandSlidesTheCreatureThroughAndGivesEverythingBack) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("PlayHMCutIn", {0}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  const u8 layer0 = Bg_GetPriority(fs->bgConfig, 0), layer3 = Bg_GetPriority(fs->bgConfig, 3);
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(HM_CUT_IN_HEAP);
  gAsserts = 0;
  ScriptManager_Set(fs, 2000, nullptr);
  MainLoopPass();  // the script's first command starts the cut-in
  ASSERT_NE(fs->task, nullptr);
  SysTask *const *task = (SysTask *const *)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_FIELD_DATA);
  ASSERT_NE(*task, nullptr);
  const std::vector<Frame> frames = Follow(task);
  ASSERT_FALSE(frames.empty());
  ASSERT_EQ(frames.back().state, 13) << "it ran to its end";

  const size_t across = First(frames, [](const Frame &f) { return f.left == 254; });
  ASSERT_LT(across + 4, frames.size());
  for (s32 k = 0; k < 5; k++) EXPECT_EQ(frames[across + k].left, k < 4 ? 254 - 64 * k : 0) << k;
  EXPECT_EQ(frames[across].top, 95);
  EXPECT_EQ(frames[across].bottom, 97);
  const size_t open = First(frames, [](const Frame &f) { return f.top == 56 && f.bottom == 136; });
  ASSERT_LT(open, frames.size());
  EXPECT_TRUE(frames[open].portraitAnimates);
  EXPECT_FALSE(frames[open - 1].portraitAnimates);
  EXPECT_EQ(frames[open].win0h, 0x00FF) << "the V-blank's window from 0 to 255";
  EXPECT_EQ(frames[open + 1].win0v, 56 << 8 | 136);

  const size_t back = First(frames, [](const Frame &f) { return f.state == 7; });
  ASSERT_LT(back, frames.size());
  EXPECT_EQ(frames[back].vrenX, 192 * ONE);
  EXPECT_GT(frames[back - 1].vrenX, 160 * ONE);
  const size_t slow = First(frames, [](const Frame &f) { return f.state == 8; });
  ASSERT_LT(slow, frames.size());
  // Halved from 64 each frame: 32, 16, 8, 4, 2, and 1 is raised to 2.
  EXPECT_EQ(slow, back + 6);
  EXPECT_EQ(frames[slow].slide, -2 * ONE);
  EXPECT_EQ(frames[slow].vrenX, (192 - 32 - 16 - 8 - 4 - 2 - 2) * ONE);
  u32 cries = 0;
  for (size_t i = 1; i < frames.size(); i++) cries += frames[i].cry && !frames[i - 1].cry;
  EXPECT_EQ(cries, 1u);
  EXPECT_TRUE(frames[slow].cry);
  EXPECT_FALSE(frames[slow - 1].cry);
  const size_t out = First(frames, [](const Frame &f) { return f.state == 10; });
  ASSERT_LT(out, frames.size());
  EXPECT_LE(frames[out].vrenX, -40 * ONE);

  const size_t gone = First(frames, [](const Frame &f) { return f.state == 11; });
  ASSERT_LT(gone, frames.size());
  EXPECT_EQ(frames[gone].top, 88);
  EXPECT_EQ(frames[gone].bottom, 104);
  for (size_t i = out; i < gone; i++) EXPECT_LE(frames[i].top, 88) << i;

  for (u32 f = 0; f < 20 && fs->task; f++) MainLoopPass();
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 1) << "the script went on";
  EXPECT_EQ(GXi_DispCnt(0) & 0xE000, 0u) << "no window on";
  EXPECT_EQ(Bg_GetPriority(fs->bgConfig, 0), layer0);
  EXPECT_EQ(Bg_GetPriority(fs->bgConfig, 3), layer3);
  EXPECT_EQ(Bg_GetPriority(fs->bgConfig, 1), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HM_CUT_IN_HEAP), heap4);
  EXPECT_EQ(gAsserts, 0u);
}

// The 26 streaks, two per start 256 pixels apart, move by their speed with
// the remainder of 512 that keeps a negative x; while the band stands open
// at 56-136 a streak is drawn only when it lies 2 pixels inside it (y 57
// is hidden, y 134 drawn); the portrait is drawn inside the band.
TEST_F(CutIns, WindStreaksWrapWithTheirSignAndShowOnlyInsideTheBand) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("PlayHMCutIn", {0}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  MainLoopPass();
  const std::vector<Frame> frames =
      Follow((SysTask *const *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_FIELD_DATA));
  const size_t made = First(frames, [](const Frame &f) { return !f.streaks.empty(); });
  ASSERT_LT(made, frames.size());
  ASSERT_EQ(frames[made].streaks.size(), 26u);
  bool negative = false;
  for (size_t i = made + 1; i < frames.size() && frames[i].streaks.size() == 26; i++)
    for (size_t s = 0; s < 26; s++) {
      const Streak &was = frames[i - 1].streaks[s], &is = frames[i].streaks[s];
      ASSERT_EQ(is.x, (was.x + was.speed) % (512 * ONE)) << i << " " << s;
      negative |= is.x < 0;
    }
  EXPECT_TRUE(negative);
  const size_t wait = First(frames, [](const Frame &f) { return f.state == 5; });
  ASSERT_LT(wait + 2, frames.size());
  for (const Frame &f : {frames[wait + 1], frames[wait + 2]}) {
    ASSERT_EQ(f.streaks.size(), 26u);
    for (const Streak &s : f.streaks) {
      const s32 y = s.y / ONE;
      EXPECT_EQ(s.drawn, y - 2 >= 56 && y + 2 <= 136) << y;
    }
    EXPECT_TRUE(f.portraitDrawn);
  }
}

// The sweet scent's field move shows the cut-in before its scent: a female
// player's portrait is drawn with her own palette (member 4), and the
// move's task goes on to the scent once the cut-in has ended.
TEST_F(CutIns, TheSweetScentsCutInShowsAFemalePortraitInHerPalette) {
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  TrainerInfo_SetGender((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 1);
  auto *user = (FieldMoveUser *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FieldMoveUser));
  ASSERT_NE(user, nullptr);
  user->creature = Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), 0);
  user->task = nullptr;
  ASSERT_TRUE(FieldSystem_CreateTask(fs, ov5_021F101C, user));
  struct Wrapper {  // the move's record: the cut-in, then the scent's
    SysTask *cutIn;
    void *env;
  };
  const HMCutIn *seen = nullptr;
  bool female = false, scent = false;
  for (u32 f = 0; f < 600 && fs->task; f++) {
    MainLoopPass();
    if (!fs->task || fs->task->func != ov5_021F101C) {
      scent = scent || (fs->task && fs->task->func == ov5_021F0488);
      continue;
    }
    const auto *w = (const Wrapper *)user->task;
    // Step 3 waits for the cut-in: it lives while the task is there.
    if (!w || !w->cutIn || *FieldTask_GetState(fs->task) != 3) continue;
    seen = (const HMCutIn *)SysTask_GetParam(w->cutIn);
    if (!seen->playerSprite || !Sprite_GetDrawFlag(seen->playerSprite)) continue;
    const u32 slot = Sprite_GetExplicitPalette(seen->playerSprite);
    u16 colour;
    std::memcpy(&colour, s_HW_OBJ_PLTT + slot * 32 + 2, 2);
    female = colour == 0x2001;
  }
  ASSERT_NE(seen, nullptr) << "the cut-in ran";
  EXPECT_TRUE(female);
  EXPECT_TRUE(scent) << "the scent after it";
  EXPECT_EQ(fs->task, nullptr);
}

// A heap 4 too full for the creature's picture: the cut-in ends at once
// with one failed check and a line, and the script goes on.
TEST_F(CutIns, ACutInWithoutRoomForThePictureEndsAtOnce) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("PlayHMCutIn", {0}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  // A hole for the record, none for the picture: filled with blocks
  // smaller than the picture, one kept free for the record.
  void *reserve = Heap_Alloc(HM_CUT_IN_HEAP, 1000);
  ASSERT_NE(reserve, nullptr);
  std::vector<void *> filler;
  while (void *b = Heap_AllocAtEnd(HM_CUT_IN_HEAP, 1100)) filler.push_back(b);
  Heap_Free(reserve);
  gAsserts = 0;
  testing::internal::CaptureStderr();
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  for (u32 f = 0; f < 5 && sFieldSystem->task; f++) MainLoopPass();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_NE(err.find("picture could not be allocated"), std::string::npos) << err;
  for (void *b : filler) Heap_Free(b);
}

// What the fly shows in a frame: the cut-in's step and bird, or the
// arrival's.
struct FlyFrame {
  s32 cutInState = -1, landingStep = -1;
  u8 subState = 0;
  FX_fx32 birdY = 0, birdScale = 0, portraitScale = 0;
  bool birdDrawn = false, portraitDrawn = false, playerHidden = false, swoosh = false, fading = false;
  u32 portraitSequence = 0;
  s32 top = 0, bottom = 0;
};

// The fly map change's record, as the arrival's caller keeps it.
struct FlyEnvView {
  u32 state;
  SysTask *landing;
};

// The fly from the party's lead to the kit's spawn point, as the town map
// hands it over: the flying cut-in's band and slide, then the bird rises
// off the top, comes down 20 frames after the portrait is back at its
// first sequence, grows to 1.5 and carries the portrait (1.25, then 2.0)
// off the bottom; the swoosh plays as it lifts off, with the band starting
// to close, and the fade to white waits for the bird to leave the screen.
// On the spawn's map the arrival hides the player from its first frame,
// shows him 8 frames after the bird went into the ball and hides the
// portrait 2 frames later; it ends with the camera back.
TEST_F(CutIns, TheFlyCarriesThePortraitOffAndTheBirdLandsThePlayerAtTheSpawnPoint) {
  ASSERT_TRUE(Continue());
  FieldSystem *fs = sFieldSystem;
  Location spot;
  Location_InitFly(FieldOverworldState_GetBlackOutWarpId(SaveData_GetFieldOverworldState(fs->saveData)), &spot);
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), 0);
  FlyContext *fly = FlyContext_New(HEAP_FIELD, fs, lead, (u16)spot.mapId, (s16)spot.x, (s16)spot.z);
  ASSERT_TRUE(FieldSystem_CreateTask(fs, FieldMoves_FlyTask, fly));
  std::vector<FlyFrame> frames;
  for (u32 f = 0; f < 1500 && fs->task; f++) {
    MainLoopPass();
    FlyFrame v;
    v.fading = !IsScreenFadeDone();
    v.swoosh = Sound_IsEffectPlaying(1609) != 0;
    if (fs->playerAvatar) v.playerHidden = MapObject_IsHidden(PlayerAvatar_GetMapObject(fs->playerAvatar)) != 0;
    FieldTask *top = fs->task, *bottom = top;
    while (bottom && bottom->prev) bottom = bottom->prev;
    if (top && top->func == FieldMoves_FlyTask && fly->cutIn) {
      const HMCutIn *c = (const HMCutIn *)SysTask_GetParam(fly->cutIn);
      v.cutInState = c->state;
      v.top = c->bandTop / ONE, v.bottom = c->bandBottom / ONE;
      if (c->playerSprite) {
        v.portraitDrawn = Sprite_GetDrawFlag(c->playerSprite) != 0;
        v.portraitSequence = Sprite_GetActiveAnim(c->playerSprite);
        v.portraitScale = Sprite_GetAffineScale(c->playerSprite)->x;
      }
      if (c->birdAnim) {
        const auto *b = (const HMCutInFlyAway *)c->birdAnim->funcsContext;
        v.subState = b->motion.subState;
        v.birdScale = b->motion.scale.x;
        if (b->bird) v.birdY = Sprite_GetPosition(b->bird)->y, v.birdDrawn = Sprite_GetDrawFlag(b->bird) != 0;
      }
    } else if (top && top != bottom && *FieldTask_GetState(top) == 2 &&
               ((const FlyEnvView *)FieldTask_GetEnv(bottom))->state == 3) {
      const FlyLanding *l = (const FlyLanding *)SysTask_GetParam(((const FlyEnvView *)FieldTask_GetEnv(bottom))->landing);
      if (l->landing) {
        const auto *a = (const FlyLandingAnim *)l->landing->funcsContext;
        v.landingStep = a->motion.step;
        v.subState = a->motion.subState;
        v.birdDrawn = a->bird && Sprite_GetDrawFlag(a->bird);
      }
      v.portraitDrawn = l->portrait && Sprite_GetDrawFlag(l->portrait);
    }
    frames.push_back(v);
  }
  ASSERT_EQ(fs->task, nullptr) << "the fly never ended";
  auto first = [&](auto what, size_t from = 0) {
    while (from < frames.size() && !what(frames[from])) from++;
    return from;
  };
  // The take-off.
  const size_t risen = first([](const FlyFrame &f) { return f.cutInState == 15; });
  ASSERT_LT(risen, frames.size());
  EXPECT_EQ(frames[risen].portraitSequence, 1u);
  const size_t descent = first([](const FlyFrame &f) { return f.cutInState == 16; }, risen);
  EXPECT_EQ(descent, risen + 20);
  EXPECT_EQ(frames[descent].subState, FLY_ANIM_DESCENDING);
  const size_t lifted = first([](const FlyFrame &f) { return f.cutInState == 17; }, descent);
  ASSERT_LT(lifted, frames.size());
  EXPECT_TRUE(frames[lifted].swoosh);
  EXPECT_FALSE(frames[lifted - 1].swoosh);
  EXPECT_EQ(frames[lifted].subState, FLY_ANIM_LIFTED_OFF);
  EXPECT_EQ(frames[lifted - 1].birdScale, ONE + ONE / 2) << "grown to 1.5 coming down";
  EXPECT_EQ(frames[lifted - 1].portraitScale, ONE + ONE / 4);
  EXPECT_GT(frames[lifted + 1].top, frames[lifted].top) << "the band closes";
  const size_t closed = first([](const FlyFrame &f) { return f.cutInState == 18; }, lifted);
  const size_t faded = first([](const FlyFrame &f) { return f.fading; }, lifted);
  ASSERT_LT(faded, frames.size());
  EXPECT_LT(closed, faded) << "the band closed before the bird left";
  // The bird leaves in the frame the fade starts: the frame before, it
  // and the portrait were still on the screen at twice their size.
  const FlyFrame &last = frames[faded - 1];
  EXPECT_EQ(last.subState, FLY_ANIM_LIFTED_OFF);
  EXPECT_LT(last.birdY, 240 * ONE);
  EXPECT_GT(last.birdY, 200 * ONE);
  EXPECT_EQ(last.birdScale, 2 * ONE);
  EXPECT_EQ(last.portraitScale, 2 * ONE);
  EXPECT_EQ(frames[faded].cutInState, 19);
  EXPECT_LT(closed + 1, faded);
  // The arrival.
  const size_t landing = first([](const FlyFrame &f) { return f.landingStep >= 0; }, faded);
  ASSERT_LT(landing, frames.size());
  const size_t inBall = first([](const FlyFrame &f) { return f.landingStep == 6; }, landing);
  ASSERT_LT(inBall, frames.size());
  ASSERT_LT(inBall + 10, frames.size());
  for (size_t i = landing; i < inBall + 8; i++) EXPECT_TRUE(frames[i].playerHidden) << i;
  EXPECT_FALSE(frames[inBall + 8].playerHidden) << "8 frames after the bird went into the ball";
  EXPECT_TRUE(frames[inBall + 9].portraitDrawn);
  EXPECT_FALSE(frames[inBall + 10].portraitDrawn);
  const size_t over = first([](const FlyFrame &f) { return f.landingStep == 7; }, inBall);
  EXPECT_GE(over, inBall + 16);
  EXPECT_EQ(fs->location->mapId, spot.mapId);
  EXPECT_EQ(fs->location->x, spot.x);
  EXPECT_EQ(fs->location->z, spot.z);
  EXPECT_FALSE(MapObject_IsHidden(PlayerAvatar_GetMapObject(fs->playerAvatar)));
}

}  // namespace f_hm_cut_in_test
