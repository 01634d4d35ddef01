// The capsule's preview: the screen dims, the ball is thrown, the capsule's
// unsaved seals burst as the creature grows out of it and plays its
// animation, and after half a second the ball calls it back; then editing
// goes on.
#include <cstring>

#include "f/ball_seal_effect.h"
#include "f/battler_data.h"
#include "f/capsule.h"
#include "f/gx_layers.h"
#include "f/palette.h"
#include "f/sound_effects.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP = HEAP_CAPSULE,
  MSG_PREVIEW = 13,
  MSG_CLEAR = 0xffff,
  SOUND_OPEN = 1734,
  FACE_FRONT = 2,
  FULL_SCALE = 256,
  // Eight steps cover the whole range: 32, 64 and so on up to 256.
  SCALE_STEP = 32,
  RECALL_DELAY = 30,
  THROW_OUT = 0,
  THROW_BACK = 5,
  SUB_STATE_EDITING = 4,
};

// Switched on for each throw, in steps 0 and 6 of the preview, and off again in steps 4 and 8.
constexpr u8 OBJ_LAYER = 16;

PaletteData *Palettes(CapsuleManager *record) { return (PaletteData *)record->paletteData; }

// Sub backgrounds 0, 1, 3 and 11 and every sub sprite palette.
void DimSubScreen(CapsuleManager *record, u8 from, u8 to) {
  if (!Palettes(record)) return;
  // The masks pick the palettes by bit: 0x80b is 0x800 + 8 + 2 + 1, bits 11, 3, 1 and 0. Going
  // from 0 to 10 dims the screen and from 10 to 0 brings it back.
  PaletteData_StartFade(Palettes(record), 2, 0x80b, 0, from, to, 0);
  PaletteData_StartFade(Palettes(record), 8, 0xffff, 0, from, to, 0);
}

// Covers both fades, as the mask is zero only when no buffer is still selected. Without palette
// data no fade was started, so the answer is yes and the preview does not wait for ever.
BOOL FadeDone(CapsuleManager *record) {
  return !Palettes(record) || PaletteData_GetSelectedBuffersMask(Palettes(record)) == 0;
}

VoskelSprite *Creature(CapsuleManager *record) { return (VoskelSprite *)record->previewCreatureSprite; }

// Starts a throw in the creature's own ball, or with item 0 when there is no creature. The caller
// keeps the handle in ballThrow and passes it to ov12_0223783C when the throw is over.
void *Throw(CapsuleManager *record, s32 mode) {
  BallThrowParams p = {};
  p.kind = 1, p.heapId = HEAP, p.mode = mode, p.battler = 255;
  p.ballItem = record->previewCreature ? (s32)Voskel_GetValue(record->previewCreature, VOSKEL_VALUE_BALL, nullptr) : 0;
  p.flag2 = 1;
  p.spriteSystem = record->sprites.system;
  p.paletteData = record->paletteData;
  return ov12_02237728(&p);
}

// Both axes must stay equal, since ScaleStep reads back only the x scale.
void SetScale(VoskelSprite *sprite, s32 scale) {
  VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X, scale);
  VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_Y, scale);
}

// A step of `delta` towards `limit`: FALSE once there.
BOOL ScaleStep(CapsuleManager *record, s32 delta, s32 limit) {
  VoskelSprite *sprite = Creature(record);
  if (!sprite) return FALSE;
  const s32 scale = VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X);
  if (scale == limit) return FALSE;
  // Only a scale that is not a multiple of the step gets here: 240 grows to 272, and the next call
  // pulls it back to 256. From 0 the scale lands on 256 exactly; those eight calls return TRUE and
  // the ninth FALSE.
  if (delta > 0 ? scale > limit : scale < limit) {
    SetScale(sprite, limit);
    return FALSE;
  }
  SetScale(sprite, scale + delta);
  // The vertical offset depends on the scale, so it is worked out anew after each step.
  VoskelSprite_CalcScaledYOffset(sprite, (s32)record->previewCreatureHeight);
  return TRUE;
}

}  // namespace

// Without a creature to preview (none attached and none but eggs in the
// party) the ball and the seals play alone.
void CapsuleManager_LoadThrownVrenSprite(CapsuleManager *record) {
  Voskel *creature = record->previewCreature;
  auto *manager = (VoskelSpriteManager *)record->creatureSpriteManager;
  // Returning here makes no sprite, and the other creature helpers do nothing while
  // previewCreatureSprite is null.
  if (!creature || !manager || Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr) == 0) return;
  VoskelSpriteTemplate t;
  Voskel_BuildSpriteTemplate(&t, creature, FACE_FRONT);
  record->previewCreatureHeight = Voskel_SpriteYOffset(creature, FACE_FRONT);
  // Without an archive no frames are loaded, and those of an earlier preview must not be used for
  // this creature.
  std::memset(record->previewFrames, 0, sizeof record->previewFrames);
  if (record->creatureArchive)
    VoskelSprite_LoadAnimFrames(record->creatureArchive, record->previewFrames,
                                (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr), FACE_FRONT);
  record->previewCreatureSprite =
      VoskelSpriteManager_CreateSprite(manager, &t, 192, (s32)record->previewCreatureHeight + 48, -640, 0,
                                       (const VoskelSpriteAnimFrame *)record->previewFrames, nullptr);
}

BOOL CapsuleManager_GrowThrownVren(CapsuleManager *record) { return ScaleStep(record, SCALE_STEP, FULL_SCALE); }

// The step is an unsigned constant, so it is made signed before it is negated.
BOOL CapsuleManager_ShrinkThrownVren(CapsuleManager *record) { return ScaleStep(record, -(s32)SCALE_STEP, 0); }

void CapsuleManager_ZeroThrownVrenScale(CapsuleManager *record) {
  if (Creature(record)) SetScale(Creature(record), 0);
}

void CapsuleManager_LoadThrownVrenAnim(CapsuleManager *record) {
  VoskelSprite *sprite = Creature(record);
  auto *anims = (VoskelAnimManager *)record->creatureAnimManager;
  // A sprite is only made from a preview creature, so past this test the species can be read
  // without checking for one.
  if (!sprite) return;
  VoskelSprite_InitAnim(sprite);
  if (anims && record->creatureArchive)
    VoskelSprite_LoadAnim(record->creatureArchive, anims, sprite,
                          (u16)Voskel_GetValue(record->previewCreature, VOSKEL_VALUE_SPECIES, nullptr), FACE_FRONT, 0,
                          0);
}

void CapsuleManager_SetThrownVrenSpriteHidden(CapsuleManager *record, u32 hidden) {
  if (Creature(record)) VoskelSprite_SetAttribute(Creature(record), VOSKEL_SPRITE_ATTR_HIDE, (s32)hidden);
}

// Nulling the pointer turns later calls of the creature helpers into no-ops.
void CapsuleManager_FreeThrownVrenSprite(CapsuleManager *record) {
  if (Creature(record)) VoskelSprite_Delete(Creature(record));
  record->previewCreatureSprite = nullptr;
}

// Meant to be called again and again: each call does at most one step, and a step that must wait
// breaks without advancing. ballThrow and ballSealEffect are each set in one step and given up in
// a later one, so the steps cannot be reordered freely.
void CapsuleManager_Preview(CapsuleManager *record) {
  switch (record->step) {
  case 0:
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
    DimSubScreen(record, 0, 10);
    record->inputEnabled = 0;
    record->counter = 0;
    CapsuleManager_LoadLeadingVoskel(record);
    CapsuleManager_LoadThrownVrenSprite(record);
    // The creature is created up front but must stay unseen until step 3 shows it.
    CapsuleManager_SetThrownVrenSpriteHidden(record, 1);
    CapsuleGraphics_PrintMessage(&record->windows[0], MSG_PREVIEW);
    record->step++;
    break;
  case 1:
    if (!FadeDone(record)) break;
    record->ballThrow = Throw(record, THROW_OUT);
    record->step++;
    break;
  case 2: {
    // The effect shows the seals as they are now, saved or not.
    Voskel *creature = record->previewCreature;
    if (creature) {
      // Capsules are numbered from 1 on the creature, while the cursor counts from 0.
      const u8 number = (u8)(record->cursorCapsules[0] + 1);
      BallCapsule seals;
      SealPlacement_GetCapsuleSeals(&seals, record);
      Voskel_SetValue(creature, VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
      Voskel_SetValue(creature, VOSKEL_VALUE_BALL_CAPSULE, &seals);
    }
    const BallSealEffectParams params = {1, creature, 0};
    // The effect is given the creature and not the seals, so the capsule has to be on it before
    // this call.
    record->ballSealEffect = ov12_02236004(HEAP, &params);
    ov12_02236320(record->ballSealEffect);
    record->step++;
    record->counter = 0;
    break;
  }
  case 3:
    // The throw is not asked until the seal effect has answered nonzero; both must agree before
    // the creature appears.
    if (!ov12_02236374(record->ballSealEffect) || !ov12_02237810(record->ballThrow)) break;
    CapsuleManager_GrowThrownVren(record);
    ov12_022363B4(record->ballSealEffect);
    CapsuleManager_SetThrownVrenSpriteHidden(record, 0);
    // Step 4 grows the creature from this zero. It is set in the same call that unhides the
    // sprite, so the creature does not appear at full size first.
    CapsuleManager_ZeroThrownVrenScale(record);
    Sound_PlayEffect(SOUND_OPEN);
    record->step++;
    break;
  case 4: {
    // Called outside the condition on purpose: behind the || it would be skipped while the throw
    // is still busy, and the creature would not grow during it. With a creature this step takes at
    // least nine calls, eight that grow and one that finds the scale at its limit.
    const BOOL growing = CapsuleManager_GrowThrownVren(record);
    if (ov12_022377F8(record->ballThrow) || growing) break;
    ov12_0223783C(record->ballThrow);
    // The field is used again for the throw back in step 6.
    record->ballThrow = nullptr;
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 0);
    CapsuleManager_LoadThrownVrenAnim(record);
    record->counter = 0;
    record->step++;
    break;
  }
  case 5: {
    VoskelSprite *sprite = Creature(record);
    auto *anims = (VoskelAnimManager *)record->creatureAnimManager;
    // The seals must have finished before the creature's animation is looked at; the step ends
    // when both are through.
    if (ov12_022363C4(record->ballSealEffect)) break;
    // A sprite the manager could not make is never drawn, so its frames
    // never run: it does not hold the preview up.
    if (sprite && VoskelSprite_IsActive(sprite) &&
        ((anims && !VoskelAnimManager_HasAnimCompleted(anims, 0)) || VoskelSprite_IsAnimActive(sprite)))
      break;
    ov12_02236428(record->ballSealEffect);
    record->ballSealEffect = nullptr;
    record->step++;
    break;
  }
  case 6:
    // The counter was zeroed in step 4 and step 5 leaves it alone, so 29 calls wait here and the
    // 30th throws the ball back.
    if (++record->counter < RECALL_DELAY) break;
    record->counter = 0;
    record->ballThrow = Throw(record, THROW_BACK);
    CapsuleManager_SetNormalAlpha();
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
    record->step++;
    break;
  case 7: {
    // As in step 4, the scale moves on each call whether or not the throw is done, here from 256
    // down to 0.
    const BOOL shrinking = CapsuleManager_ShrinkThrownVren(record);
    if (ov12_022377F8(record->ballThrow) || shrinking) break;
    // The screen starts to brighten here, and step 8 waits for it to finish.
    DimSubScreen(record, 10, 0);
    CapsuleManager_SetThrownVrenSpriteHidden(record, 1);
    CapsuleManager_FreeThrownVrenSprite(record);
    ov12_0223783C(record->ballThrow);
    record->ballThrow = nullptr;
    record->step++;
    break;
  }
  case 8:
    if (!FadeDone(record)) break;
    GXLayers_EngineAToggleLayers(OBJ_LAYER, 0);
    // Input comes back only once the screen is bright again. The step returns to 0 so that the
    // next preview starts from the beginning.
    record->inputEnabled = 1;
    record->step = 0;
    record->subState = SUB_STATE_EDITING;
    CapsuleGraphics_PrintMessage(&record->windows[0], MSG_CLEAR);
    break;
  }
}

}  // namespace QZ_NS
