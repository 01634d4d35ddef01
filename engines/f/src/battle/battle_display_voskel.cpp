// Creatures entering and leaving the battlefield: a wild one sliding in
// with its side's ground, one recalled into its ball or drawn into the
// ball that catches it (tinted with the ball's colour, shrinking away, the
// recall's ball flying back meanwhile).
#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/ball_seal_effect.h"
#include "f/battler_data.h"
#include "f/character_sprite.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

// kScaleFull and kScaleStep set the pace of growing and shrinking: 256 / 32 makes eight steps
// between full size and nothing. kBalls bounds the colour table, so a ball number of 17 or more
// gets colour 0 from BallColor.
enum : u32 {
  kBalls = 17,
  kScaleFull = 256,
  kScaleStep = 32,
  kBallSound = 1798,
  kRecallThrowMode = 5,
};
enum : s32 { kPan = 117 };

// The colour a creature is tinted with while it leaves or enters its
// ball, by ball item.
QZ_MACHDATA u16 sFadeColors[kBalls];
QZ_ASSET(QZ_GAME_CODE, "battle_display_voskel_sFadeColors", sFadeColors, "u16")

u16 BallColor(u32 ball) { return ball < kBalls ? sFadeColors[ball] : 0; }
// Payload numbers are put together byte by byte, low byte first, so they need no alignment: the
// bytes 34 12 in hex read as 0x1234.
u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
u32 Word32(const u8 *p) { return Word16(p) | Word16(p + 2) << 16; }

}  // namespace

// Where a creature or trainer is made, by battler type (entries 0 and 1
// also the start of each side's ground); where it stands once entered.
QZ_MACHDATA s16 gEncounterCoords[BATTLE_DISPLAY_TYPES][3];
QZ_ASSET(QZ_GAME_CODE, "battle_display_voskel_gEncounterCoords", gEncounterCoords, "s16")
QZ_MACHDATA s16 gBattlerEncounterX[BATTLE_DISPLAY_TYPES][2];
QZ_ASSET(QZ_GAME_CODE, "battle_display_voskel_gBattlerEncounterX", gBattlerEncounterX, "s16")

VoskelSprite *BattleDisplay_NewVoskelSprite(BattleSystem *sys, VoskelSpriteManager *manager,
                                            const VoskelSpriteTemplate *tmpl, s32 x, s32 y, s32 z, s32 spriteYOffset,
                                            s32 elevation, s32 shadowXOffset, s32 shadowSize, u32 battler,
                                            u32 species, const VoskelSpriteAnimFrame *frames,
                                            VoskelSpriteCallback callback) {
  const u32 type = BattleSystem_GetBattlerType(sys, battler);
  VoskelSpriteData *data = BattleSystem_GetVoskelSpriteData(sys);
  if (u8 *tiles = VoskelSpriteData_GetTiles(data, battler))
    CharacterSprite_LoadVoskelSprite(tmpl->archive, tmpl->character, HEAP_BATTLE, tiles, tmpl->personality, FALSE,
                                     BattleDisplay_Facing(type), species);
  // The record is filled in before the manager is looked at, so archive, palette and offset are
  // noted even when no sprite comes of it and null is returned.
  VoskelSpriteData_SetVarcID(data, battler, tmpl->archive);
  VoskelSpriteData_SetPalette(data, battler, tmpl->palette);
  VoskelSpriteData_SetYOffset(data, battler, spriteYOffset);
  if (!manager) return nullptr;
  VoskelSprite *s =
      VoskelSpriteManager_CreateSpriteAtIndex(manager, tmpl, x, y + spriteYOffset, z, (s32)battler, (s32)battler, frames, callback);
  // Odd types are the enemy's side. The shadow palette set next is the type itself for 1 and half
  // of it above that: 3 gives 1 and 5 gives 2.
  if (!s || !(type & 1)) return s;
  // Only the enemy's side stands on the ground: its shadow and its height.
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_PALETTE, (s32)(type < 2 ? type : type / 2));
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SIZE, shadowSize);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_Y, y + 36);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X, shadowXOffset);
  // Takes the sprite's own offset out again, so that this agrees with the shadow's y above: with y
  // 40 and an offset of 10 the sprite stands at 50, and 50 + 26 is the same 76 as 40 + 36.
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y, 36 - spriteYOffset);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, elevation);
  return s;
}

namespace {
// The lowest bit of the type gives the side, so even types sound at -117 and odd ones at 117.
s32 PanOf(u32 battlerType) { return (battlerType & 1) ? kPan : -kPan; }

// One step of shrinking: false once the creature is gone (deleted, and
// the record's pointer cleared).
bool Shrink(BattlerData *data, s32 yOffset) {
  // The sprite is used without a test, so a caller must first see that the pointer is not null.
  // From a full scale of 256, seven calls return true; the eighth reaches 0, deletes the sprite
  // and returns false.
  VoskelSprite *s = data->voskelSprite;
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, -(s32)kScaleStep);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, -(s32)kScaleStep);
  // Has to follow the two scale changes, since the offset is worked out for the size the sprite
  // has now.
  VoskelSprite_CalcScaledYOffset(s, yOffset);
  if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X) > 0) return true;
  VoskelSprite_Delete(s);
  // The record outlives the sprite, and its users take a null pointer to mean that there is no
  // creature to draw.
  data->voskelSprite = nullptr;
  return false;
}

// ---------------------------------------------------------------- wild encounter

enum : s32 {
  kEnemyGroundX = 192,
  kEnemyGroundY = 88,
  kPlayerGroundX = 64,
  kPlayerGroundY = 136,
  kGroundStep = 8,
  // With kFallHeight this sets the length of the fall: 136 / 4 is 34 steps.
  kFallStep = 4,
  kFallHeight = 136,
};
// kSlideWait is counted down from the task's first call on, so 27 calls return waiting and the
// 28th already makes the first step of the slide.
enum : u32 { kSlideWait = 28, kHalfDark = 8, kCryVolume = 127 };

// Everything a creature's sprite is made from, read from its archive and
// the species tables.
struct Looks {
  VoskelSpriteTemplate tmpl;
  u8 yOffset;
  s8 elevation, shadowX;
  u8 shadowSize;
  VoskelSpriteAnimFrame frames[10];
};

// The appearance byte packs three values: gender in bits 0 and 1, shiny in bit 2, form from bit 3
// up. So 0x0E is gender 2, shiny, form 1. The block is cleared first, so a field that a loader
// leaves alone reads 0.
void LoadLooks(BattlerData *data, u32 species, u32 appearance, u32 personality, Looks *l) {
  std::memset(l, 0, sizeof *l);
  const u8 face = (u8)BattleDisplay_Facing(data->battlerType);
  const u8 gender = appearance & 3, shiny = (appearance >> 2) & 1, form = (u8)(appearance >> 3);
  BuildVoskelSpriteTemplate(&l->tmpl, (u16)species, gender, face, shiny, form, personality);
  l->yOffset = LoadVoskelSpriteYOffset((u16)species, gender, face, form, personality);
  VoskelSprite_LoadYOffset(data->archive, &l->elevation, (u16)species);
  VoskelSprite_LoadXOffsetShadow(data->archive, &l->shadowX, (u16)species);
  VoskelSprite_LoadShadowSize(data->archive, &l->shadowSize, (u16)species);
  // The loader is handed the array as plain bytes, so the ten frames must take exactly 4 bytes
  // apiece with no padding.
  static_assert(sizeof l->frames == 40, "the frames as the archive holds them");
  VoskelSprite_LoadAnimFrames(data->archive, (u8 *)l->frames, (u16)species, data->battlerType);
}

// The head comes first because the block from BattleDisplay_NewTask is cast straight to this type.
// The functions here read the system, record and battler from the head without ever setting them,
// so they count on that call for them.
struct EncounterTask {
  BattleDisplayTask head;
  s16 groundX;  // the side's ground, as it slides in
  s16 target;   // an x, or a y for the falling entrance
  s16 y;        // the falling creature's
  u16 species;
  u8 battlerType;
  u8 form;
  u32 wait;
  u32 cryModulation;
};

// Read from the record at every use and not kept in the task. It is null when no sprite could be
// made; the entrance then runs its full course without one.
VoskelSprite *Sprite(EncounterTask *t) { return t->head.battlerData->voskelSprite; }

void SetX(EncounterTask *t, s32 x) {
  if (VoskelSprite *s = Sprite(t)) VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, x);
}
// Without a sprite the caller's own value comes back, so Slide can still tell from the ground's
// position when the creature would have arrived.
s32 GetX(EncounterTask *t, s32 otherwise) {
  VoskelSprite *s = Sprite(t);
  return s ? VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) : otherwise;
}

// The creature in place: its animation and its cry, from its side.
void Land(EncounterTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  BattlerData *data = t->head.battlerData;
  const bool enemy = t->battlerType & 1;
  VoskelSprite *s = Sprite(t);
  if (s && enemy) {
    // Only the enemy's side was given a shadow, so only there do the shadow's two links to the
    // sprite need to be cut before the animation moves it.
    VoskelSprite_InitAnim(s);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y, 0);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SCALES, 0);
  }
  if (VoskelAnimManager *anims = BattleSystem_GetVoskelAnimManager(sys); anims && s)
    VoskelSprite_LoadAnim(data->archive, anims, s, t->species, (u8)BattleDisplay_Facing(t->battlerType), 0, t->head.battler);
  // Starts at 0 so that the cry has a defined delay whatever the loader does.
  u8 delay = 0;
  VoskelSprite_LoadCryDelay(data->archive, &delay, t->species, t->battlerType);
  Species_PlayDelayedCry(BattleSystem_GetTislouthCry(sys, t->head.battler), t->cryModulation, t->species, t->form,
                         (u32)(enemy ? kPan : -kPan), kCryVolume, FALSE, HEAP_BATTLE, delay);
  // Goes from the 8 that BattleDisplay_InitTaskSetEncounter put on the enemy down to 0, which
  // lifts the half shadow it came in with.
  if (s && enemy) VoskelSprite_StartFade(s, kHalfDark, 0, 0, 0);
}

// The side's ground slides in; each creature of the side keeps the same
// count of it, the second keeping its place beside it.
void MoveGround(EncounterTask *t) {
  // The enemy's ground moves right towards 192 and the player's moves left towards 64. The limit
  // is tested before the step, so a start that is not a multiple of 8 away passes it once and is
  // then set right: 188, 196, 192.
  if (t->battlerType & 1)
    t->groundX = t->groundX < kEnemyGroundX ? (s16)(t->groundX + kGroundStep) : (s16)kEnemyGroundX;
  else
    t->groundX = t->groundX > kPlayerGroundX ? (s16)(t->groundX - kGroundStep) : (s16)kPlayerGroundX;
  // The side's first creature moves the patch; the second only follows.
  if (t->battlerType < 4) BattleDisplay_PlaceTerrain(t->head.battleSystem, t->battlerType, t->groundX);
}
// Types 0 and 1 stand on the ground's own x and the others to one side of it. With the enemy's
// ground at rest at 192, type 3 is at 216 and type 5 at 176.
s32 BesideGround(EncounterTask *t) {
  switch (t->battlerType) {
    case 2: return t->groundX - 24;
    case 3: return t->groundX + 24;
    case 4: return t->groundX + 16;
    case 5: return t->groundX - 16;
    default: return t->groundX;
  }
}

// Two things must have ended: the manager's animation for this battler and the sprite's own. A
// missing manager drops the first test, and a missing sprite counts as over, so the task can't
// hang on it.
bool AnimationOver(EncounterTask *t) {
  VoskelAnimManager *anims = BattleSystem_GetVoskelAnimManager(t->head.battleSystem);
  VoskelSprite *s = Sprite(t);
  if (anims && s && !VoskelAnimManager_HasAnimCompleted(anims, t->head.battler)) return false;
  return !s || !VoskelSprite_IsAnimActive(s);
}

// Takes back the setting that BattleDisplay_InitTaskSetEncounter turned on. It comes before the
// task is ended, because the task's data must not be used after that.
void Finish(SysTask *task, EncounterTask *t) {
  Sound_Set2VoskelCriesAllowed(0);
  BattleDisplay_EndTask(task, &t->head);
}

// ENC_START must stay 0: the function that sets the task up writes no state and counts on a new
// task beginning there.
enum EncounterState : u8 { ENC_START, ENC_WAIT, ENC_SLIDE, ENC_SETTLE };

// The states around the slide, alike for both entrances: 28 frames of
// waiting, the slide, the animation's end.
void EncounterStep(SysTask *task, EncounterTask *t, bool (*slide)(EncounterTask *)) {
  switch (t->head.state) {
    case ENC_START: t->wait = kSlideWait, t->head.state = ENC_WAIT; [[fallthrough]];
    case ENC_WAIT:
      if (--t->wait) return;
      t->head.state = ENC_SLIDE;
      [[fallthrough]];
    case ENC_SLIDE:
      // The slide is called once a frame until it returns true, so Land, which it calls at its
      // end, plays the cry just once. The wait for the animation begins on the next call.
      if (slide(t)) t->head.state = ENC_SETTLE;
      return;
    default:
      if (!AnimationOver(t)) return;
      Finish(task, t);
      return;
  }
}

// One frame of the slide: true once the creature is in place.
bool Slide(EncounterTask *t) {
  const bool enemy = t->battlerType & 1;
  MoveGround(t);
  const s32 x = BesideGround(t);
  SetX(t, x);
  // A creature whose place its ground never brings it to stops with the
  // ground (another machine may ask for any battler's entrance).
  const bool reached = enemy ? GetX(t, x) >= t->target : GetX(t, x) <= t->target;
  if (!reached && t->groundX != (enemy ? kEnemyGroundX : kPlayerGroundX)) return false;
  // Steps of 8 may carry the creature past its place, so it is put exactly on the target. When the
  // ground stopped short of that, the creature keeps the x it has.
  if (reached) SetX(t, t->target);
  // The creature can reach its target before the ground has finished its count, so the first
  // creature of a side also puts the patch in its final place.
  if (t->battlerType < 4) {
    t->groundX = (s16)(enemy ? kEnemyGroundX : kPlayerGroundX);
    BattleDisplay_PlaceTerrain(t->head.battleSystem, t->battlerType, t->groundX);
  }
  Land(t);
  return true;
}

// The falling entrance: the creature drops 4 pixels a frame from 136
// above its place, with no shadow.
bool Fall(EncounterTask *t) {
  // Only the enemy's side gets this entrance, so the enemy's resting x is used outright. The
  // ground still slides beneath, but the creature does not follow it: its x was fixed at 192 when
  // the task was made.
  MoveGround(t);
  t->y = (s16)std::min<s32>(t->y + kFallStep, t->target);
  if (VoskelSprite *s = Sprite(t)) VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, t->y);
  if (t->y < t->target) return false;
  t->groundX = kEnemyGroundX;
  BattleDisplay_PlaceTerrain(t->head.battleSystem, t->battlerType, t->groundX);
  Land(t);
  return true;
}

// Both tasks share the wait and the ending and differ only in the step function they pass.
void Task_SetEncounter(SysTask *task, void *param) { EncounterStep(task, (EncounterTask *)param, Slide); }
void Task_SetRikrukouthEncounter(SysTask *task, void *param) { EncounterStep(task, (EncounterTask *)param, Fall); }

// ---------------------------------------------------------------- send-outs

enum : u32 { kOwnBall = 0, kFourthTypeDelay = 12, kBallMotionDone = 0, kAfterCaptureMotion = 1 };

// One record serves both send-outs: the battle's first, where encounter is 1, and later ones. They
// part in the first three states and share the rest through SendOutStep.
struct SendOutTask {
  BattleDisplayTask head;
  void *effect;
  void *ballThrow;  // the send-out's own; the encounter's is the record's
  BattleVrenOBJData *copies;
  Looks looks;
  u8 appearance[36];
  u8 battlerType;
  u8 form;
  u8 encounter;  // the battle's first: the trainer threw the ball
  u8 delay;
  u16 species;
  u16 scale;
  u32 cryModulation;
  u32 partySlot;
  u32 ball;
  u32 afterCapture;
  u32 substitute;
};

// Either source may be null, and the callers test for it. Going through here keeps the shared
// states from caring who made the throw.
void *Throw(SendOutTask *t) { return t->encounter ? t->head.battlerData->ballThrow : t->ballThrow; }
VoskelSprite *Sprite(SendOutTask *t) { return t->head.battlerData->voskelSprite; }

// A slot beyond the party's count gives null instead of reading past the party.
Voskel *PartyCreature(SendOutTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  return t->partySlot < BattleSystem_GetPartyCount(sys, t->head.battler)
             ? BattleSystem_GetPartyVoskel(sys, t->head.battler, t->partySlot)
             : nullptr;
}

// The creature where it stands once entered, still too small to see.
void MakeSprite(SendOutTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  BattlerData *data = t->head.battlerData;
  const s16 *at = gEncounterCoords[t->battlerType];
  const Looks &l = t->looks;
  // The x is the one for a creature that has already entered, while y and z come from the table of
  // starting places, as no slide follows here.
  data->voskelSprite = BattleDisplay_NewVoskelSprite(
      sys, BattleSystem_GetVoskelSpriteManager(sys), &l.tmpl, gBattlerEncounterX[t->battlerType][0], at[1], at[2],
      l.yOffset, l.elevation, l.shadowX, l.shadowSize, t->head.battler, t->species, l.frames, nullptr);
  // The task keeps its own count of the scale beside the sprite's, so Grow runs for the same
  // number of frames even without a sprite.
  t->scale = 0;
  if (VoskelSprite *s = data->voskelSprite) {
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, 0);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, 0);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y, 0);
  }
}

void StartOpening(SendOutTask *t, u32 ball) {
  const BallSealEffectParams p = {(s32)t->battlerType, PartyCreature(t), (s32)ball};
  t->effect = ov12_02236004(HEAP_BATTLE, &p);
  if (t->effect) ov12_02236320(t->effect);
}

// Three gates in order: the ball's motion is done, unless the caller waives that; the opening
// effect is ready; and the ball agrees. A missing ball or effect passes its own gates.
bool OpeningReady(SendOutTask *t, bool motionDone) {
  void *ballThrow = Throw(t);
  if (ballThrow && !motionDone && ov12_02237890(ballThrow) != kBallMotionDone) return false;
  if (t->effect && !ov12_02236374(t->effect)) return false;
  return !ballThrow || ov12_02237810(ballThrow);
}

// Out of the ball: tinted its colour, the opening's particles following.
void Emerge(SendOutTask *t) {
  // The copies were made in the task's first state and are needed until the creature appears; the
  // pointer is cleared so that they are freed once.
  if (t->copies) BattleVrenOBJData_Free(t->copies), t->copies = nullptr;
  if (VoskelSprite *s = Sprite(t)) {
    // Fading from 16 to 16 holds the full ball colour while the creature grows. The fade at the
    // end of Grow runs from 16 to 0 and takes it off.
    VoskelSprite_StartFade(s, 16, 16, 0, BallColor(t->ball));
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE, 0);
  }
  if (t->effect) ov12_022363B4(t->effect);
  Sound_PlayPannedEffect(kBallSound, PanOf(t->battlerType));
}

bool Tracking(SendOutTask *t) { return t->effect && ov12_022363C4(t->effect); }

// The creature grows 32 a frame to full size, then cries and animates.
bool Grow(SendOutTask *t) {
  // From scale 0, eight calls add 32 and return false, and the ninth finds 256 and does the
  // landing. The delay goes to the last fade: 0 if the effect has stopped tracking by then, 1 if
  // it has not.
  s32 delay = 1;
  VoskelSprite *s = Sprite(t);
  if (t->scale == kScaleFull && !Tracking(t)) {
    delay = 0;
  } else if (t->scale < kScaleFull) {
    t->scale = (u16)(t->scale + kScaleStep);
    if (s) {
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, t->scale);
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, t->scale);
      VoskelSprite_CalcScaledYOffset(s, t->looks.elevation);
    }
    return false;
  }
  BattleSystem *sys = t->head.battleSystem;
  BattlerData *data = t->head.battlerData;
  const bool enemy = t->battlerType & 1;
  if (s) {
    VoskelSprite_InitAnim(s);
    if (enemy) VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SCALES, 0);
  }
  u8 cryDelay = 0;
  VoskelSprite_LoadCryDelay(data->archive, &cryDelay, t->species, t->battlerType);
  Species_PlayDelayedCry(BattleSystem_GetTislouthCry(sys, t->head.battler), t->cryModulation, t->species, t->form,
                         (u32)PanOf(t->battlerType), kCryVolume, FALSE, HEAP_BATTLE, cryDelay);
  if (VoskelAnimManager *anims = BattleSystem_GetVoskelAnimManager(sys); anims && s)
    VoskelSprite_LoadAnim(data->archive, anims, s, t->species, (u8)BattleDisplay_Facing(t->battlerType), 0, t->head.battler);
  if (s) VoskelSprite_StartFade(s, 16, 0, (s8)delay, BallColor(t->ball));
  return true;
}

bool Settled(SendOutTask *t) {
  VoskelAnimManager *anims = BattleSystem_GetVoskelAnimManager(t->head.battleSystem);
  VoskelSprite *s = Sprite(t);
  if (anims && s && !VoskelAnimManager_HasAnimCompleted(anims, t->head.battler)) return false;
  return !s || !VoskelSprite_IsAnimActive(s);
}

void FreeBallAndOpening(SendOutTask *t) {
  if (void *ballThrow = Throw(t)) ov12_0223783C(ballThrow);
  // The encounter's throw belongs to the record, so the record must let go of it too or it would
  // keep a pointer to a ball that has been given up. Throw has to be read before this.
  if (t->encounter) t->head.battlerData->ballThrow = nullptr;
  t->ballThrow = nullptr;
  if (t->effect) ov12_02236428(t->effect), t->effect = nullptr;
}

// OUT_COPIES must be 0, the state a new task is taken to begin in. Each task handles the states
// before OUT_BALL itself and hands the rest to SendOutStep.
enum SendOutState : u8 { OUT_COPIES, OUT_OPENING, OUT_IMPACT, OUT_BALL, OUT_GROW, OUT_TRACKING, OUT_SETTLE };

// What both send-outs share from the ball's stop on.
void SendOutStep(SysTask *task, SendOutTask *t) {
  switch (t->head.state) {
    case OUT_BALL:
      // A nonzero answer means that the ball is still busy. Once it is not, the fall through makes
      // the first growth step in the same frame.
      if (Throw(t) && ov12_022377F8(Throw(t))) return;
      t->head.state = OUT_GROW;
      [[fallthrough]];
    case OUT_GROW:
      if (Grow(t)) t->head.state = OUT_TRACKING;
      return;
    case OUT_TRACKING:
      if (!Tracking(t)) t->head.state = OUT_SETTLE;
      return;
    default:
      if (!Settled(t)) return;
      FreeBallAndOpening(t);
      // Sent out behind a substitute: the battler shows the doll from now.
      if (t->substitute) t->head.battlerData->behindSubstitute = 1;
      // Only the encounter turned this on, in BattleDisplay_InitTaskShowEncounter, so only it
      // turns it off.
      if (t->encounter) Sound_Set2VoskelCriesAllowed(0);
      BattleDisplay_EndTask(task, &t->head);
      return;
  }
}

void Task_ShowEncounter(SysTask *task, void *param) {
  auto *t = (SendOutTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  switch (t->head.state) {
    case OUT_COPIES: {
      const u32 type = BattleSystem_GetBattleType(sys);
      // One task makes the copies for the side: type 2 in a battle of four parties, otherwise type
      // 0, or type 2 once the system is initialized. With BST_REMOTE_SIDE set, none are made.
      const bool copies = (type & BT_FOUR_PARTIES) ? t->battlerType == 2
                                                   : t->battlerType == 0 || (t->battlerType == 2 && BattleSystem_IsInitialized(sys));
      if (copies && !(BattleSystem_GetBattleStatusMask(sys) & BST_REMOTE_SIDE))
        t->copies = BattleVrenOBJData_NewAll(sys, HEAP_BATTLE);
      t->head.state = OUT_OPENING;
      return;
    }
    case OUT_OPENING:
      StartOpening(t, kOwnBall);
      t->head.state = OUT_IMPACT;
      return;
    case OUT_IMPACT:
      if (!OpeningReady(t, false)) return;
      // The second creature of the player's side follows its partner's.
      if (t->battlerType == 4 && ++t->delay < kFourthTypeDelay) return;
      // Type 4 gets here on its twelfth ready call: the count gives 1 to 11 and returns, then 12
      // passes. Other types never touch it.
      t->delay = 0;
      // The sprite must exist before Emerge, which tints and shows it.
      MakeSprite(t);
      Emerge(t);
      t->head.state = OUT_BALL;
      return;
    default: SendOutStep(task, t); return;
  }
}

void Task_ShowVoskel(SysTask *task, void *param) {
  auto *t = (SendOutTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  switch (t->head.state) {
    case OUT_COPIES: {
      BallThrowParams p;
      std::memset(&p, 0, sizeof p);
      p.kind = (s32)BattlerData_BallThrowType(t->battlerType);
      p.heapId = HEAP_BATTLE;
      // Only the value 1 picks the special motion, while the later wait in OUT_IMPACT is waived
      // for any value other than 0.
      p.mode = t->afterCapture == 1 ? (s32)kAfterCaptureMotion : 0;
      p.battler = t->head.battler;
      p.ballItem = (s32)t->ball;
      p.flag1 = 1;
      p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
      p.paletteData = BattleSystem_GetPaletteData(sys);
      t->ballThrow = ov12_02237728(&p);
      MakeSprite(t);
      // Made early but hidden until Emerge shows it again when the ball opens.
      if (VoskelSprite *s = Sprite(t)) VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE, 1);
      t->copies = BattleVrenOBJData_NewAll(sys, HEAP_BATTLE);
      t->head.state = OUT_OPENING;
      return;
    }
    case OUT_OPENING:
      StartOpening(t, t->ball);
      t->head.state = OUT_IMPACT;
      return;
    case OUT_IMPACT:
      // Out of a capture that failed, the ball does not wait for its motion.
      if (!OpeningReady(t, t->afterCapture != 0)) return;
      Emerge(t);
      t->head.state = OUT_BALL;
      return;
    default: SendOutStep(task, t); return;
  }
}

// The payload holds the appearance in byte 1, the species at 2, then 32-bit values: personality at
// 4, cry modulation at 8, party slot at 12 and ball at 16.
SendOutTask *NewSendOut(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (SendOutTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(SendOutTask));
  if (!t) return nullptr;
  // The type indexes the coordinate tables, so one beyond their end is treated as 0.
  t->battlerType = (u8)(data->battlerType < BATTLE_DISPLAY_TYPES ? data->battlerType : 0);
  t->species = (u16)Word16(payload + 2);
  t->form = payload[1] >> 3;
  t->cryModulation = Word32(payload + 8);
  t->partySlot = Word32(payload + 12);
  t->ball = Word32(payload + 16);
  LoadLooks(data, t->species, payload[1], Word32(payload + 4), &t->looks);
  BattlerData_ClearSavedCursorPosition(data);
  return t;
}

// ---------------------------------------------------------------- capture ball

struct CaptureBallTask {
  BattleDisplayTask head;
  u8 battlerType;
  u8 rise;
};

// While there is a sprite in state 0 it shrinks by one step a call, eight from full size; the call
// after that ends the task. With no sprite the first call ends it.
void Task_OpenCaptureBall(SysTask *task, void *param) {
  auto *t = (CaptureBallTask *)param;
  BattlerData *data = t->head.battlerData;
  if (t->head.state == 0 && data->voskelSprite) {
    VoskelSprite *s = data->voskelSprite;
    VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, -(s32)kScaleStep);
    VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, -(s32)kScaleStep);
    // The creature's own height above the ground, taken back as it goes.
    if (t->rise > 0) t->rise--, VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_Y, -1);
    if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X) > 0) return;
    VoskelSprite_Delete(s);
    data->voskelSprite = nullptr;
    t->head.state = 1;
    return;
  }
  BattleDisplay_EndTask(task, &t->head);
}

// ---------------------------------------------------------------- recall

struct RecallTask {
  BattleDisplayTask head;
  void *ballThrow;
  u8 battlerType;
  u8 yOffset;
  u16 ball;
  u32 substitute;
};

// RECALL_START must be 0, as a new task is taken to begin there. The order is tint, shrink, wait
// for the ball, end.
enum RecallState : u8 { RECALL_START, RECALL_FADE = 5, RECALL_SHRINK, RECALL_BALL, RECALL_DONE };

void StartRecallThrow(RecallTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  BallThrowParams p;
  std::memset(&p, 0, sizeof p);
  // The player's side uses kind 0 whatever the battler, while the enemy's depends on its type.
  p.kind = (t->battlerType & 1) ? (s32)BattlerData_BallThrowType(t->battlerType) : 0;
  p.heapId = HEAP_BATTLE;
  p.mode = kRecallThrowMode;
  p.battler = t->head.battler;
  p.ballItem = t->ball;
  p.flag1 = 1;
  p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
  p.paletteData = BattleSystem_GetPaletteData(sys);
  t->ballThrow = ov12_02237728(&p);
}

void Task_ReturnVoskel(SysTask *task, void *param) {
  auto *t = (RecallTask *)param;
  BattlerData *data = t->head.battlerData;
  switch (t->head.state) {
    case RECALL_START:
      // Behind a substitute the battler shows the doll; it goes as the
      // creature does.
      if (t->substitute) data->behindSubstitute = 0;
      StartRecallThrow(t);
      if (data->voskelSprite) VoskelSprite_StartFade(data->voskelSprite, 0, 16, 0, BallColor(t->ball));
      Sound_PlayPannedEffect(kBallSound, PanOf(t->battlerType));
      t->head.state = RECALL_FADE;
      return;
    case RECALL_FADE:
      // The creature must be wholly in the ball's colour before it shrinks. The first shrinking
      // step comes in the same call that finds the fade over.
      if (data->voskelSprite && VoskelSprite_IsFadeActive(data->voskelSprite)) return;
      t->head.state = RECALL_SHRINK;
      [[fallthrough]];
    case RECALL_SHRINK:
      if (data->voskelSprite && Shrink(data, t->yOffset)) return;
      t->head.state = RECALL_BALL;
      return;
    case RECALL_BALL:
      // The ball is often still flying when the creature is gone; the task holds on until it has
      // stopped and then gives it up, once.
      if (t->ballThrow && ov12_022377F8(t->ballThrow)) return;
      if (t->ballThrow) ov12_0223783C(t->ballThrow), t->ballThrow = nullptr;
      t->head.state = RECALL_DONE;
      return;
    default: BattleDisplay_EndTask(task, &t->head); return;
  }
}

}  // namespace

void BattleDisplay_InitTaskSetEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (EncounterTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(EncounterTask));
  if (!t) return;
  const u32 type = data->battlerType < BATTLE_DISPLAY_TYPES ? data->battlerType : 0;
  const bool enemy = type & 1;
  t->battlerType = (u8)type;
  t->species = (u16)Word16(payload + 2);
  t->form = payload[1] >> 3;
  t->cryModulation = Word32(payload + 8);
  t->groundX = gEncounterCoords[enemy ? 1 : 0][0];
  // The ground is put at its start now, since the task waits 27 calls before it first moves it.
  BattleDisplay_PlaceTerrain(sys, type, t->groundX);
  Looks l;
  LoadLooks(data, t->species, payload[1], Word32(payload + 4), &l);
  const s16 *at = gEncounterCoords[type];
  data->voskelSprite = BattleDisplay_NewVoskelSprite(sys, BattleSystem_GetVoskelSpriteManager(sys), &l.tmpl, at[0],
                                                     at[1], at[2], l.yOffset, l.elevation, l.shadowX, l.shadowSize,
                                                     data->battler, t->species, l.frames, nullptr);
  VoskelSprite *s = data->voskelSprite;
  // The foe enters half in shadow.
  if (enemy && s) VoskelSprite_StartFade(s, kHalfDark, kHalfDark, 0, 0);
  SysTaskFunc task = Task_SetEncounter;
  t->target = gBattlerEncounterX[type][0];
  if (enemy && (BattleSystem_GetBattleStatusMask(sys) & BST_FALLING_ENTRANCE)) {
    task = Task_SetRikrukouthEncounter;
    // In a fall the target is a y: the sprite's own, with its offset already in it. Without a
    // sprite the same sum is made from the table. The creature then starts 136 above, so a target
    // of 50 begins at -86.
    t->target = (s16)(s ? VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) : at[1] + l.yOffset);
    t->y = (s16)(t->target - kFallHeight);
    if (s) {
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SIZE, 0);
      // A falling creature comes straight down over the ground's resting place instead of sliding
      // from the table's x.
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, kEnemyGroundX);
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, t->y);
    }
  }
  Sound_Set2VoskelCriesAllowed(1);
  BattleDisplay_StartTask(task, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskShowEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  SendOutTask *t = NewSendOut(sys, data, payload);
  if (!t) return;
  // Makes Throw use the record's ball, which must have been put there before this task reaches its
  // opening.
  t->encounter = 1;
  Sound_Set2VoskelCriesAllowed(1);
  BattleDisplay_StartTask(Task_ShowEncounter, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskShowVoskel(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  SendOutTask *t = NewSendOut(sys, data, payload);
  if (!t) return;
  // This payload is longer than the encounter's: with the 36 bytes copied from 80 on, it must hold
  // at least 116.
  t->afterCapture = Word32(payload + 20);
  t->substitute = Word32(payload + 76);
  std::memcpy(t->appearance, payload + 80, sizeof t->appearance);
  BattleDisplay_StartTask(Task_ShowVoskel, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskOpenCaptureBall(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (CaptureBallTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(CaptureBallTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->rise = payload[1];
  if (VoskelSprite *s = data->voskelSprite) {
    VoskelSprite_StartFade(s, 0, 16, 0, BallColor(Word16(payload + 2)));
    // Landing stopped the shadow from scaling with the sprite; it is turned on again so that the
    // shadow shrinks along with the creature.
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SCALES, 1);
  }
  BattleDisplay_StartTask(Task_OpenCaptureBall, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskReturnVoskel(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (RecallTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(RecallTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  // Handed to Shrink at each step, to place the creature for its smaller size.
  t->yOffset = payload[1];
  t->ball = (u16)Word16(payload + 2);
  t->substitute = Word32(payload + 4);
  BattleDisplay_StartTask(Task_ReturnVoskel, &t->head, BATTLE_DISPLAY_PRIORITY);
}

}  // namespace QZ_NS
