// The frontier facilities' and the double battles' entries: one cut-in
// fades in over the field and shrinks away under the fade, or four copies
// fly from the centre to the four edges.
#include "gx/gx_g2.h"

#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_system.h"
#include "f/screen_fade.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Two task callbacks that move a state machine, held in the EncounterEffect, at most one phase per
// call: load, flash, entrance, exit and clean-up. Their working data is allocated on the first
// call and stays attached to the effect between calls. Both go through EncounterCutIn for the
// sprite set and its release. Each phase but the last falls out of the switch to update the sprite
// list, while the last one has just deleted that list and so returns at once. Positions are fixed
// point with 12 fraction bits: 128 * 4096 is pixel 128.
constexpr FX_fx32 ONE = 4096;

struct Frontier {
  LinearInterpolationTaskS32 blend;
  QuadraticInterpolationTaskFX32 scale;
  EncounterCutIn c;
  Sprite *sprite;
};

struct Double {
  EncounterCutIn c;
  Sprite *sprites[4];
  QuadraticInterpolationTaskFX32 vertical, horizontal;
};

}  // namespace

void EncounterEffect_Frontier(SysTask *task, void *param) {
  static constexpr EncounterSetMembers kSet = {0, 5, 7, 6};
  auto *e = (EncounterEffect *)param;
  auto *d = (Frontier *)EncounterEffect_DataOrEnd(e, task, sizeof(Frontier));
  if (!d) return;
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, 1, &kSet);
    d->sprite = EncounterCutIn_Add(&d->c, 128 * ONE, 96 * ONE);
    // Mode 1 makes the sprite translucent, which the blend of phases 3 and 4 needs;
    // EncounterEffect_BlendIn sets it back to 0 when the blend is over.
    EncounterSprite_OamMode(d->sprite, 1);
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, 16, -16, 2);
    break;
  case 3:
    EncounterEffect_StartBlendIn(&d->blend, d->sprite, 12);
    e->state++;
    break;
  case 4:
    if (EncounterEffect_BlendIn(&d->blend, d->sprite)) e->state++;
    break;
  case 5:
    // From full size to 410 / 4096, about a tenth, in six steps.
    QuadraticInterpolationTaskFX32_Init(&d->scale, ONE, 410, 1, 6);
    EncounterSprite_Affine(d->sprite);
    EncounterSprite_Scale(d->sprite, d->scale.current, d->scale.current, d->scale.current);
    EncounterEffect_HoldHBlank(e, TRUE);
    StartScreenFade(3, 16, 0, 0, 6, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  case 6: {
    const BOOL shrunk = QuadraticInterpolationTaskFX32_Update(&d->scale);
    EncounterSprite_Scale(d->sprite, d->scale.current, d->scale.current, d->scale.current);
    // The shrink and the fade run side by side and either may end last, so both must be over
    // before the sprite is released.
    if (shrunk && IsScreenFadeDone()) e->state++;
    break;
  }
  default:
    EncounterCutIn_EndFaded(e, task, &d->c, &d->sprite, 1);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

void EncounterEffect_Double(SysTask *task, void *param) {
  static constexpr EncounterSetMembers kSet = {0, 2, 4, 3};
  auto *e = (EncounterEffect *)param;
  auto *d = (Double *)EncounterEffect_DataOrEnd(e, task, sizeof(Double));
  if (!d) return;
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, 4, &kSet);
    for (Sprite *&s : d->sprites) s = EncounterCutIn_Add(&d->c, 128 * ONE, 96 * ONE);
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, 16, -16, 2);
    break;
  case 3:
    // The ends lie 32 pixels outside the 256 by 192 screen: y goes from 96 to -32 or 224, x from
    // 128 to -32 or 288.
    QuadraticInterpolationTaskFX32_Init(&d->vertical, 0, 128 * ONE, 410, 4);
    QuadraticInterpolationTaskFX32_Init(&d->horizontal, 0, 160 * ONE, 410, 4);
    for (Sprite *s : d->sprites) EncounterSprite_Show(s, 1);
    e->state++;
    break;
  case 4: {
    QuadraticInterpolationTaskFX32_Update(&d->vertical);
    // Both interpolations were started with four steps, so the horizontal result stands for the
    // vertical one too.
    const BOOL out = QuadraticInterpolationTaskFX32_Update(&d->horizontal);
    const FX_fx32 v = d->vertical.current, h = d->horizontal.current;
    EncounterSprite_Place(d->sprites[0], 128 * ONE, 96 * ONE - v);
    EncounterSprite_Place(d->sprites[1], 128 * ONE, 96 * ONE + v);
    EncounterSprite_Place(d->sprites[2], 128 * ONE - h, 96 * ONE);
    EncounterSprite_Place(d->sprites[3], 128 * ONE + h, 96 * ONE);
    if (out) e->state++;
    break;
  }
  case 5:
    EncounterEffect_HoldHBlank(e, TRUE);
    StartScreenFade(3, 34, 0, 0, 8, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  case 6:
    if (IsScreenFadeDone()) e->state++;
    break;
  default:
    EncounterCutIn_EndFaded(e, task, &d->c, d->sprites, 4);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

}  // namespace QZ_NS
