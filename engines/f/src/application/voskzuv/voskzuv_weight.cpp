// The size page's weight comparison on the upper screen: a balance whose
// beam pivots mid-screen, the creature's icon on its left pan and the
// player's figure on its right. As the page opens the balance may wobble,
// tips toward the heavier side, and the figure on the raised side may hop,
// as the row of the tilt table for the weight difference says.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/software_sprite.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_icon.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_size.h"
#include "f/voskzuv_sort.h"
#include "f/window.h"
#include "fx/fx_trig.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: how the balance moves for a weight difference.
QZ_MACHDATA static WeightTiltRow sWeightTiltTable[WEIGHT_TILT_ROWS];
// WeightCheckMain_TiltRow takes the first row that covers a difference, so the rows have to stand
// in rising order of threshold.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_weight_sWeightTiltTable", sWeightTiltTable, "s32,u32,s16*2,u32,s32")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  TEXT_COLOURS = 0x20100,
  MEMBER_CHARS = 33,
  MEMBER_MAP = 73,
  MEMBER_BEAM_CHARS = 36,
  MEMBER_BEAM_PALETTE = 6,
  LAYER_TEXT = 1,
  LAYER_BACK = 3,
  MSG_TITLE = 44,
  // Printed twice, once under the creature's name and once under the player's.
  MSG_WEIGHT = 10,
  // The entry for gender 0; the next one, 98, serves any other value.
  MSG_TRAINER_WEIGHT = 97,
  PRIORITY = 31,
  PLANES_FIRST = 43,
  PLANES_SECOND = 0,
  OBJ_PALETTE_MAIN = 14,
  // The one id under which the icon's tiles, palette, cells and animation are registered.
  ICON_ID = 8000,
};

// Angles count 65536 to a full turn, so SWING_STEP is about 1 degree and SWING about 3, reached in
// 546 / 182 = 3 frames. ARM is the distance in pixels from the pivot to each pan.
constexpr s32 FX32_ONE = 4096, FX_SHIFT = 12, DARK = -16, BLEND_FULL = 16, ARM = 56, PIVOT_X = 128, PANS_Y = 88,
              TOPS_Y = 64, SWING = 546, SWING_STEP = 182, SHAKE = 2;
// In the order tiles, palette, cells, animation, like the resource collections. AddSprites relies
// on entry 1 being the palette.
constexpr u32 kScaleMembers[4] = {93, 14, 91, 92};
constexpr u32 kScaleIds[4] = {7093, 7014, 7091, 7092};
constexpr u32 kIconIds[4] = {ICON_ID, ICON_ID, ICON_ID, ICON_ID};

// A sprite that could not be made is null and is skipped, so the balance still runs without it.
void Put(Sprite *sprite, s32 x, s32 y) {
  if (!sprite) return;
  const VEC_Vec at = {x * FX32_ONE, y * FX32_ONE, 0};
  Sprite_SetPosition(sprite, &at);
}

// Places both sides from one angle, the left mirrored through the pivot. At 0 the right side is at
// x 128 + 56 = 184 and the left at 72. Screen y grows downward, so a positive angle lowers the
// player's side: at 546 the sine part is 2 pixels, which puts the figure at y 66 and the icon at
// 62.
void PlaceScale(WeightCheckMainGraphicState *v, s32 angle) {
  // The cast wraps negative angles into a full turn: -546 becomes 64990, the same direction.
  if (v->beam) SoftwareSprite_SetRotation(v->beam, (u16)angle);
  const s32 c = (ARM * FX_CosIdx((u16)angle)) >> FX_SHIFT, s = (ARM * FX_SinIdx((u16)angle)) >> FX_SHIFT;
  Put(v->sprites[WEIGHT_FIGURE], PIVOT_X + c, TOPS_Y + s);
  Put(v->sprites[WEIGHT_RIGHT_PAN], PIVOT_X + c, PANS_Y + s);
  Put(v->sprites[WEIGHT_ICON], PIVOT_X - c, TOPS_Y - s);
  Put(v->sprites[WEIGHT_LEFT_PAN], PIVOT_X - c, PANS_Y - s);
}

// One frame toward the target; TRUE on the frame that reaches it.
BOOL Turn(WeightCheckMainGraphicState *v) {
  WeightMotion *m = &v->motion;
  const s32 next = m->angle + m->step;
  // The sign of the step tells from which side the target is approached, so step and target must
  // agree. The last move is cut to the target, so a table step that doesn't divide the angle
  // evenly can't overshoot.
  const BOOL reached = m->step > 0 ? next >= m->target : next <= m->target;
  m->angle = reached ? m->target : next;
  PlaceScale(v, m->angle);
  return reached;
}

// Called by the motions themselves and by GraphicsExit. Setting done is what lets GraphicsMain
// leave its waiting states.
void End(WeightCheckMainGraphicState *v) {
  if (v->task) SysTask_Done(v->task);
  v->task = nullptr;
  v->done = 1;
}

// Phases 1 to 3 swing to one side, across to the other and back to level. In units of SWING_STEP
// that is 3, 6 and 3 frames. Direction is 1 or -1 and mirrors target and step together, so they
// keep agreeing as Turn needs.
void SetSwing(WeightCheckMainGraphicState *v, s32 phase) {
  static constexpr s32 kTargets[3] = {-SWING, SWING, 0}, kSteps[3] = {-SWING_STEP, SWING_STEP, -SWING_STEP};
  v->motion.phase = phase;
  v->motion.target = kTargets[phase - 1] * v->direction;
  v->motion.step = kSteps[phase - 1] * v->direction;
}

void WobbleTask(SysTask *, void *param) {
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)param;
  WeightMotion *m = &v->motion;
  // The first call sets up the swing without moving. Two rounds of 12 frames follow, so the wobble
  // takes 25 calls.
  if (m->phase == 0) {
    m->counter = 2;
    SetSwing(v, 1);
    return;
  }
  if (!Turn(v)) return;
  if (m->phase < 3) {
    // Each phase starts from the angle the last one reached; only the target and step change.
    // Phase 3 ends at 0, the angle from which StartTilt sets out.
    SetSwing(v, m->phase + 1);
  } else if (--m->counter > 0) {
    SetSwing(v, 1);
  } else {
    End(v);
  }
}

void TiltTask(SysTask *, void *param) {
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)param;
  if (Turn(v)) End(v);
}

void BounceTask(SysTask *, void *param) {
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)param;
  WeightMotion *m = &v->motion;
  switch (m->phase) {
    case 0:  // the hop
      m->frame++;
      // Height follows speed * frame + frame * frame / 2, where a negative speed goes up. With -4
      // the figure is 8 pixels up at frame 4 and back at its start at frame 8, which is -2 *
      // speed, where the hop ends.
      Put(m->sprite, m->x0, m->y0 + m->speed * m->frame + m->frame * m->frame / 2);
      if (m->frame >= -2 * m->speed) m->phase = 1, m->frame = 0, m->counter = m->speed / 2 + 1;
      return;
    case 1:  // shaken right, then left, for two frames each
    case 2:
      // The sprite is moved on the first frame of a phase and left there for the second.
      if (m->frame++ == 0) Put(m->sprite, m->x0 + (m->phase == 1 ? SHAKE : -SHAKE), m->y0);
      if (m->frame < 2) return;
      m->frame = 0;
      if (m->phase == 1)
        m->phase = 2;
      else
        m->phase = --m->counter > 0 ? 1 : 3;
      return;
    default:
      // Puts the sprite back at its exact starting place, undoing the last shake, before the
      // motion ends.
      Put(m->sprite, m->x0, m->y0);
      End(v);
  }
}

// Clears done before the task can run. If no task can be had, done is set again at once, so
// GraphicsMain skips the motion instead of waiting for it.
void Start(WeightCheckMainGraphicState *v, SysTaskFunc task) {
  v->done = 0;
  v->task = SysTask_Start(task, v, 0);
  if (!v->task) v->done = 1;
}

void StartTilt(WeightCheckMainGraphicState *v) {
  // Also resets the angle to 0, so the tilt starts from a level beam.
  std::memset(&v->motion, 0, sizeof v->motion);
  const s32 step = (u16)v->row->tiltStep, angle = (u16)v->row->tiltAngle;
  // A creature at least as heavy as the player gives a negative angle, which lowers the icon's
  // side on the left.
  v->motion.step = v->heavier ? -step : step;
  v->motion.target = v->heavier ? -angle : angle;
  Start(v, TiltTask);
}

void StartBounce(WeightCheckMainGraphicState *v) {
  std::memset(&v->motion, 0, sizeof v->motion);
  WeightMotion *m = &v->motion;
  // The raised side hops: the player's figure when the creature is the heavier, otherwise the
  // icon.
  m->sprite = v->sprites[v->heavier ? WEIGHT_FIGURE : WEIGHT_ICON];
  if (m->sprite) {
    // Read after the tilt has ended, so the hop starts and lands at the tilted height. Dividing
    // turns fixed point back into pixels.
    const VEC_Vec *at = Sprite_GetPosition(m->sprite);
    m->x0 = at->x / FX32_ONE, m->y0 = at->y / FX32_ONE;
  }
  // The signed cast keeps a negative speed, which means upward.
  m->speed = (s16)v->row->bounceSpeed;
  Start(v, BounceTask);
}

// ---------------------------------------------------------------- drawing

void Print(Window *window, String *text, s32 x, u32 y, bool rightEdge) {
  if (!text) return;
  if (rightEdge) x -= (s32)Font_CalcStringWidth(FONT_SYSTEM, text, 0);
  Text_AddPrinterWithParamsAndColor(window, FONT_SYSTEM, text, (u32)(x < 0 ? 0 : x), y, TEXT_SPEED_INSTANT,
                                    TEXT_COLOURS, nullptr);
  String_Free(text);
}

String *Message(u32 bank, u32 entry, u32 heapId) {
  return MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, entry, heapId);
}

void Texts(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 species, u32 heapId) {
  Window *w = &g->window;
  // Tested here because the centring measures the title before Print could check it.
  if (String *title = Message(VOSKZUV_MESSAGE_BANK, MSG_TITLE, heapId))
    Print(w, title, (s32)Font_CalcCenterAlignment(FONT_SYSTEM, title, 0, 256), 24, false);
  for (s32 x : {32, 152}) Print(w, Message(VOSKZUV_MESSAGE_BANK, MSG_WEIGHT, heapId), x, 168, false);
  Print(w, MessageUtil_SpeciesName(species, heapId), 26, 152, false);
  Print(w, Message(Weight_Message_Bank_Index(), species, heapId), 110, 168, true);
  // The name still belongs to the sort data, so it is drawn directly; Print would free it.
  if (const String *name = VoskzuvSort_TrainerName(sort))
    Text_AddPrinterWithParamsAndColor(w, FONT_SYSTEM, name, 146, 152, TEXT_SPEED_INSTANT, TEXT_COLOURS, nullptr);
  const u32 entry = MSG_TRAINER_WEIGHT + (VoskzuvSort_TrainerGender(sort) != 0 ? 1 : 0);
  Print(w, Message(VOSKZUV_MESSAGE_BANK, entry, heapId), 230, 168, true);
  // One transfer after the last text brings the whole window to the screen.
  Window_ScheduleCopyToVRAM(w);
}

// The colours a palette member stores, kept for the fades.
void KeepColours(VARC *varc, u32 member, u16 *out, u32 count, u32 heapId) {
  G2dPaletteData *palette = nullptr;
  void *file = varc ? Graphics_GetPlttDataFromOpenVARC(varc, member, &palette, heapId) : nullptr;
  // Copies only if the member holds at least count colours of 2 bytes; otherwise out is left as it
  // was. The palette points into the loaded file, so the copy has to come before the file is
  // freed.
  if (palette && palette->pRawData && palette->szByte >= count * 2) std::memcpy(out, palette->pRawData, count * 2);
  if (file) Heap_Free(file);
}

void AddIconResources(VoskzuvGraphicData *g, WeightCheckMainGraphicState *v, u32 species, u32 form, u32 heapId) {
  VARC *icons = VARC_ctor(VOSK_ICON_ARCHIVE, heapId);
  if (!icons) return;
  // Entries 0 to 3 are tiles, palette, cells and animation, each taken from the collection with
  // the same number.
  SpriteResource **r = v->iconResources;
  // The icons' pictures are stored plain, unlike the index's own.
  r[0] = SpriteResourceCollection_AddTilesFrom(g->resources[0], icons, VoskIconSpriteIndex(species, 0, form), FALSE,
                                               ICON_ID, G2D_VRAM_TYPE_2DMAIN, heapId);
  r[1] = SpriteResourceCollection_AddPaletteFrom(g->resources[1], icons, VoskIconPalettesFileIndex(), FALSE, ICON_ID,
                                                 G2D_VRAM_TYPE_2DMAIN, 3, heapId);
  r[2] = SpriteResourceCollection_AddFrom(g->resources[2], icons, VoskIconCellsFileIndex(), FALSE, ICON_ID,
                                          SPRITE_RESOURCE_CELL, heapId);
  r[3] = SpriteResourceCollection_AddFrom(g->resources[3], icons, VoskIconAnimationFileIndex(), FALSE, ICON_ID,
                                          SPRITE_RESOURCE_ANIM, heapId);
  if (r[0]) SpriteTransfer_RequestCharAtEnd(r[0]), SpriteResource_ReleaseData(r[0]);
  if (r[1]) SpriteTransfer_RequestPlttFreeSpace(r[1]), SpriteResource_ReleaseData(r[1]);
  // 48 colours are the 3 palettes of 16 loaded above. Read again from the archive because the
  // resource's own data has been released.
  KeepColours(icons, VoskIconPalettesFileIndex(), v->iconStored, 48, heapId);
  VARC_dtor(icons);
}

void AddSprites(VoskzuvGraphicData *g, const VoskzuvSortData *sort, WeightCheckMainGraphicState *v, u32 species,
                u32 heapId) {
  const u32 form = VoskzuvSort_DefaultForm(sort, species);
  AddIconResources(g, v, species, form, heapId);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  // The resources must be in the collections before the sprites below look them up by id. The 80
  // colours kept afterwards are 5 palettes of 16.
  VoskzuvGraphics_LoadSpriteResources(v->scaleResources, g->resources, varc, kScaleMembers, kScaleIds, 5,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  KeepColours(varc, kScaleMembers[1], v->scaleStored, 80, heapId);
  const u32 figure = VoskzuvSort_TrainerGender(sort) != 0 ? 4 : 3;
  // The starting places of the figure, pans and icon are those PlaceScale gives for angle 0, so
  // nothing jumps when the first motion begins. A change to ARM, PANS_Y or TOPS_Y has to be made
  // here as well.
  v->sprites[WEIGHT_FIGURE] = VoskzuvGraphics_AddMainSprite(g, kScaleIds, 184, 64, figure, PRIORITY, heapId);
  v->sprites[WEIGHT_BASE] = VoskzuvGraphics_AddMainSprite(g, kScaleIds, 128, 106, 1, PRIORITY, heapId);
  if (v->sprites[WEIGHT_BASE]) Sprite_SetExplicitPriority(v->sprites[WEIGHT_BASE], 1);
  v->sprites[WEIGHT_RIGHT_PAN] = VoskzuvGraphics_AddMainSprite(g, kScaleIds, 184, 88, 0, PRIORITY, heapId);
  v->sprites[WEIGHT_LEFT_PAN] = VoskzuvGraphics_AddMainSprite(g, kScaleIds, 72, 88, 0, PRIORITY, heapId);
  v->sprites[WEIGHT_ICON] = VoskzuvGraphics_AddMainSprite(g, kIconIds, 72, 64, 0, PRIORITY, heapId);
  if (v->sprites[WEIGHT_ICON])
    Sprite_SetExplicitPaletteOffsetAutoAdjust(v->sprites[WEIGHT_ICON], VoskIconPaletteIndex(species, form, 0));
}

// The sprites' colours darkened toward black by the screen's fade.
void FadeSpritePalettes(WeightCheckMainGraphicState *v, s32 screenValue) {
  // The screen value runs from -16, black, to 0, unchanged. So -16 gives a fraction of 16, and a
  // value above 0 doesn't darken.
  const u8 fraction = (u8)(screenValue < 0 ? -screenValue : 0);
  const struct {
    SpriteResource *resource;
    const u16 *stored;
    u16 *buffer;
    u16 colours;
  } sets[2] = {{v->iconResources[1], v->iconStored, v->iconPalette, 48},
               {v->scaleResources[1], v->scaleStored, v->scalePalette, 80}};
  for (const auto &set : sets) {
    if (!set.resource) continue;
    // Blended from the stored colours each time; starting from the last result would add up the
    // darkening from frame to frame.
    BlendPalette(set.stored, set.buffer, set.colours, fraction, 0);
    // A palette slot is 16 colours of 2 bytes, so slot 3 begins at byte 96.
    const s32 slot = SpriteTransfer_GetPlttOffset(set.resource, G2D_VRAM_TYPE_2DMAIN);
    if (!VramTransfer_Request(OBJ_PALETTE_MAIN, (u32)slot * 32, set.buffer, set.colours * 2u))
      ErrorHandling_AssertFail();
  }
}

// The beam is lent by the screen's parts. It is kept in the state for PlaceScale and GraphicsExit,
// but WeightCheckMain_Free releases it.
void Draw(VoskzuvGraphicData *g, const WeightCheckMainData *d, WeightCheckMainGraphicState *v, SoftwareSprite *beam,
          u32 heapId) {
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  Texts(g, d->sortData, species, heapId);
  AddSprites(g, d->sortData, v, species, heapId);
  v->beam = beam;
  if (beam) SoftwareSprite_SetRotation(beam, 0), SoftwareSprite_SetVisible(beam, 1);
}

// Serves opening and closing alike. On a page switch the blend is stepped from here; otherwise
// this asks only whether it has finished.
BOOL Opened(VoskzuvGraphicData *g, const WeightCheckMainData *d, WeightCheckMainGraphicState *v) {
  const BOOL done = EntryMain_IsPageSwitch(d->entryScreen) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                                                           : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
  if (!done) FadeSpritePalettes(v, VoskzuvGraphics_BlendScreen(&g->mainBlend));
  return done;
}

// Sets up a blend for page switches alone: entering goes from -16 to 0, leaving from 0 to -16.
void StartBlend(VoskzuvGraphicData *g, const WeightCheckMainData *d, WeightCheckMainGraphicState *v, BOOL entering) {
  if (!EntryMain_IsPageSwitch(d->entryScreen)) return;
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, 1, entering ? DARK : 0, entering ? 0 : DARK,
                                      entering ? 0 : BLEND_FULL, entering ? BLEND_FULL : 0, PLANES_FIRST, PLANES_SECOND,
                                      0);
  // Darkens the sprites' colours at once, so they don't stand out at full brightness before the
  // first blend step.
  if (entering) FadeSpritePalettes(v, VoskzuvGraphics_BlendScreen(&g->mainBlend));
}

// ---------------------------------------------------------------- steps

int DataInit(VoskzuvDataMan *man, void *data) {
  const WeightCheckMainData *d = (const WeightCheckMainData *)data;
  WeightCheckMainState *s = (WeightCheckMainState *)Heap_Alloc((u32)man->heapId, sizeof(WeightCheckMainState));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  HeightWeightData *hw = d->sortData->heightWeight;
  // Without the weight data the creature counts as weighing 0, so the player's side comes out
  // heavier.
  const s32 weight = hw ? Voskzuv_HeightWeightData_Weight(hw, species) : 0;
  s->difference = WeightCheckMain_Compare(weight, VoskzuvSort_TrainerGender(d->sortData), &s->heavier);
  man->work = s;
  return 1;
}

// Stays in this step until an exit is asked for.
int DataMain(VoskzuvDataMan *man, void *) { return man->exit ? 1 : 0; }

int DataExit(VoskzuvDataMan *man, void *) {
  if (man->work) Heap_Free(man->work);
  man->work = nullptr;
  return 1;
}

// Goes one step a call: allocate, draw, wait for the blend, choose the tilt row. Returning 0 means
// it is to be called again.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  WeightCheckMainParts *parts = (WeightCheckMainParts *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const WeightCheckMainData *d = (const WeightCheckMainData *)data;
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)man->work;
  const s32 step = man->state;
  if (step == 0) {
    // A failed allocation leaves the step number alone, so the next call tries again.
    if (!(v = (WeightCheckMainGraphicState *)VoskzuvGraphicsMan_AllocWork(man, sizeof *v))) return 0;
    // No motion is running yet; GraphicsExit would otherwise try to end one.
    v->done = 1;
  }
  if (step == 1) Draw(g, d, v, parts->beam, (u32)man->heapId), StartBlend(g, d, v, TRUE);
  if (step == 2 && !Opened(g, d, v)) return 0;
  if (step >= 3) {
    const WeightCheckMainState *s = (const WeightCheckMainState *)dataMan->work;
    // The row is set last, and GraphicsMain does nothing until it is there, so no motion begins
    // while the page is still opening.
    v->row = WeightCheckMain_TiltRow(s ? s->difference : 0);
    v->heavier = s ? s->heavier : 0;
    v->direction = v->heavier ? 1 : -1;
    return 1;
  }
  man->state++;
  return 0;
}

// Odd states start a motion and the even states after them wait for done: 1 and 2 wobble, 3 and 4
// tilt, 5 and 6 hop. State 7 is the rest, where the balance stays as it is.
int GraphicsMain(void *, VoskzuvGraphicsMan *man, const void *, const VoskzuvDataMan *) {
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)man->work;
  if (!v || !v->row) return 0;
  switch (v->state) {
    case 0:
      // Rows without a wobble go straight to the tilt.
      v->done = 1, v->state = v->row->wobble ? 1 : 3;
      break;
    case 1:
      std::memset(&v->motion, 0, sizeof v->motion);
      Start(v, WobbleTask), v->state = 2;
      break;
    case 3:
      StartTilt(v), v->state = 4;
      break;
    case 5:
      if (!v->row->bounce) {
        v->state = 7;
      } else {
        StartBounce(v);
        v->state = 6;
      }
      break;
    case 2:
    case 4:
    case 6:
      if (v->done) v->state++;
      break;
    default:
      break;
  }
  return 0;
}

// Works in four steps: start the blend, wait for it, take the drawing down, free the state.
// Without a state there is nothing to undo, so it reports the end at once.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((WeightCheckMainParts *)graphics)->graphics;
  const WeightCheckMainData *d = (const WeightCheckMainData *)data;
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)man->work;
  const s32 step = man->state;
  if (!v || step > 3) return 1;
  if (step == 0) StartBlend(g, d, v, FALSE);
  if (step == 1 && !Opened(g, d, v)) return 0;
  if (step == 2) {
    // Sprites go before the resources they were made from.
    for (Sprite *&sprite : v->sprites)
      if (sprite) Sprite_Delete(sprite), sprite = nullptr;
    VoskzuvGraphics_FreeSpriteResources(v->iconResources, g->resources);
    VoskzuvGraphics_FreeSpriteResources(v->scaleResources, g->resources);
    Window_FillTilemap(&g->window, 0);
    Window_CopyToVRAM(&g->window);
    Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
    // The beam is only hidden and levelled here, since it is kept for the next time the page
    // opens.
    if (v->beam) SoftwareSprite_SetVisible(v->beam, 0), SoftwareSprite_SetRotation(v->beam, 0);
  }
  if (step == 3) {
    // A motion still running ends before its state goes.
    if (!v->done) End(v);
    VoskzuvGraphicsMan_FreeWork(man);
  }
  man->state++;
  return 0;
}

}  // namespace

// Weight 500 against gender 0 gives 500 - 380 = 120 with heavier 1; 300 against another gender
// gives 340 - 300 = 40 with heavier 0. Equal weights give 0 and count the creature as heavier. The
// smaller is taken from the larger, so the unsigned result can't wrap.
u32 WeightCheckMain_Compare(s32 weight, s32 trainerGender, u32 *heavier) {
  const s32 reference = trainerGender == 0 ? 380 : 340;
  *heavier = weight >= reference ? 1 : 0;
  return (u32)(weight < reference ? reference - weight : weight - reference);
}

const WeightTiltRow *WeightCheckMain_TiltRow(u32 difference) {
  // Takes the first row whose threshold reaches the difference; a row with a negative threshold is
  // passed over. A difference beyond the thresholds falls to the last row.
  for (const WeightTiltRow &row : sWeightTiltTable)
    if (row.threshold >= 0 && (u32)row.threshold >= difference) return &row;
  return &sWeightTiltTable[WEIGHT_TILT_ROWS - 1];
}

// Each early return leaves the page usable without its beam, as the drawing code tests for it.
// WeightCheckMain_Free tests every part by itself, so the parts must come cleared from
// VoskzuvScreen_Alloc.
void WeightCheckMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(WeightCheckMainData), sizeof(WeightCheckMainParts), 0, steps,
                           drawing))
    return;
  WeightCheckMainData *d = (WeightCheckMainData *)screen->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  d->entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  WeightCheckMainParts *parts = (WeightCheckMainParts *)screen->graphics;
  VoskzuvGraphicData *g = parts->graphics = VoskzuvMain_GetGraphicData(app);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  if (!varc || !g->softwareSprites) return;
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *palette = nullptr;
  // The files are kept until WeightCheckMain_Free, because chars and palette point into them.
  parts->charFile = Graphics_GetCharDataFromOpenVARC(varc, MEMBER_BEAM_CHARS, TRUE, &chars, heapId);
  parts->paletteFile = Graphics_GetPlttDataFromOpenVARC(varc, MEMBER_BEAM_PALETTE, &palette, heapId);
  if (!chars || !palette) return;
  const SoftwareSpriteCharsTemplate charsTemplate = {g->softwareSprites, chars};
  parts->beamChars = SoftwareSprite_LoadChars(&charsTemplate);
  const SoftwareSpritePaletteTemplate paletteTemplate = {g->softwareSprites, palette, 1};
  parts->beamPalette = SoftwareSprite_LoadPalette(&paletteTemplate);
  if (!parts->beamChars || !parts->beamPalette) return;
  const SoftwareSpriteTemplate beam = {g->softwareSprites, parts->beamChars, parts->beamPalette, 64, 88, 0, 31, 0, 0};
  parts->beam = SoftwareSprite_Load(&beam);
  // Hidden until Draw shows it, since this runs before the page is opened.
  if (parts->beam) SoftwareSprite_SetVisible(parts->beam, 0);
}

// Releases in the reverse order of use: the beam, then its characters and palette, then the files
// behind them. The screen goes last because it holds the parts.
void WeightCheckMain_Free(VoskzuvScreen *screen) {
  if (WeightCheckMainParts *parts = (WeightCheckMainParts *)screen->graphics) {
    if (parts->beam) SoftwareSprite_Reset(parts->beam);
    if (parts->beamChars) SoftwareSprite_FreeChars(parts->beamChars);
    if (parts->beamPalette) SoftwareSprite_FreePalette(parts->beamPalette);
    if (parts->charFile) Heap_Free(parts->charFile);
    if (parts->paletteFile) Heap_Free(parts->paletteFile);
  }
  VoskzuvScreen_Free(screen);
}

}  // namespace QZ_NS
