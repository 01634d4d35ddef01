// The feeding scene: the treat is tossed up in an arc and shrinks away,
// the creature steps forward and back with hops, cries, reacts by its
// liking (hops, a shake or nothing) and a message names the reaction. It
// changes nothing in the save; the summary screen applies the treat later.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/treat_case.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_traits.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the three layers and their ids, the message
// window and the camera's place.
QZ_MACHDATA static BgTemplate sFeedingLayers[3];
QZ_ASSET(QZ_GAME_CODE, "feeding_sLayers", sFeedingLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static u32 sFeedingLayerIds[3];
QZ_ASSET(QZ_GAME_CODE, "feeding_sLayerIds", sFeedingLayerIds, "u32")
QZ_MACHDATA static WindowTemplate sFeedingWindow;
QZ_ASSET(QZ_GAME_CODE, "feeding_sWindowTemplate", sFeedingWindow, "u8*6,u16")
QZ_MACHDATA static VEC_Vec sFeedingCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "feeding_sCameraPosition", sFeedingCameraPosition, "s32*3")

namespace {

// The underlying type is unsigned, so the step divisions further down cast the frame counts to
// s32. Without the cast a negative distance would be converted to unsigned and give a huge step.
enum : u32 {
  GRAPHICS_ARCHIVE = 87,
  MESSAGE_ARCHIVE = 26,
  FEEDING_BANK = 462,
  MESSAGE_TILE = 1,
  MESSAGE_PALETTE = 14,
  // Three values packed a byte each: 1, 2 and 15. The 15 is also the value the message window is
  // filled with before printing.
  COLOUR_MESSAGE = 1 << 16 | 2 << 8 | 15,
  CRY_DISLIKED = 11,
  MESSAGE_FRAMES = 90,
  HOP_FRAMES = 9,
  APPROACH_FRAMES = 24,
  RETREAT_FRAMES = 8,
  SHAKE_FRAMES = 32,
  PLANE_BG0 = 1,
};

// Fixed point with 12 fractional bits: 4096 is 1.0 and 2048 is 0.5.
constexpr s32 ONE = 4096, HALF = ONE / 2;

SkaskandCutscene *Scene(ApplicationManager *manager) { return (SkaskandCutscene *)ApplicationManager_Data(manager); }

// Creating the sprite can fail and leave the pointer null. The write is then skipped while the
// tasks go on counting, so the scene still reaches its end.
void SetVren(FeedAnimation *w, u32 attribute, s32 value) {
  if (w->vrenSprite) VoskelSprite_SetAttribute(w->vrenSprite, attribute, value);
}

// ((n - 4)^2 - 16) x 1.4: a hop of about 22 pixels over nine frames.
s32 HopOffset(u32 n) {
  // n runs from 0 to 8. Both ends give d * d = 16 and so no offset; at n = 4 the product is -22.4,
  // which the shift rounds down to -23. Negative is up.
  const s32 d = (s32)n - 4;
  return FX_Mul((d * d - 16) * ONE, 5734) >> 12;
}

// The shift rounds towards minus infinity, so -0.5 (-2048) becomes -1 and not 0.
s32 Whole(s32 fx) { return fx >> 12; }

s32 SineDegrees(s32 degreesFx) { return CalcSineDegrees_FX32(degreesFx); }

// Takes over a slot without looking at what it held, so the slot must have ended before. The
// approach uses slots 0 to 3 and the retreat reuses 0 and 1, which works because the feeding steps
// wait for running to reach 0 in between.
void StartTask(FeedAnimation *w, u32 slot, u32 frames, SysTaskFunc func) {
  FeedTask *t = &w->tasks[slot];
  std::memset(t, 0, sizeof *t);
  t->framesLeft = frames;
  t->work = w;
  t->task = SysTask_Start(func, t, 0);
  w->running++;
}

// Reads the owner first because the final memset wipes it; a callback must not use its FeedTask
// after this call. The cleared task pointer also tells SkaskandCutscene_Exit that nothing is left
// to stop in the slot.
void EndTask(FeedTask *t) {
  FeedAnimation *w = t->work;
  if (t->task) SysTask_Done(t->task);
  if (w->running) w->running--;
  std::memset(t, 0, sizeof *t);
}

// Counts the frame; TRUE when it was the task's last.
BOOL Tick(FeedTask *t) {
  // Elapsed time grows by 1.0 a frame. The callbacks work out their values before calling Tick, so
  // they see frame 0 first. framesLeft has to be at least 1 on entry, since the test is for
  // reaching exactly 0.
  t->elapsed += ONE;
  return --t->framesLeft == 0;
}

// Gives the value one step behind the elapsed frames: at elapsed 0 it is start - step. The caller
// adds one step back, which makes the first frame land on start.
s32 Step(const FeedTask *t, s32 start, s32 step) { return start + FX_Mul(step, t->elapsed - ONE); }

// ---------------------------------------------------------------- the approach

void Task_UpdateSkaskandSize(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  // The step is 2048 / 24 = 85 after truncation, so the 24th frame computes 4096 - 85 * 23 = 2141,
  // just above half size, and the treat is hidden in that same frame.
  w->treatScaleNow = w->treatScale.start - FX_Mul(w->treatScale.step, t->elapsed);
  if (Tick(t)) {
    w->treatShown = FALSE;
    EndTask(t);
  }
}

void Task_SetSkaskandSizeInitial(FeedAnimation *w) {
  w->treatScale = {ONE, HALF, (ONE - HALF) / (s32)APPROACH_FRAMES};
  w->treatScaleNow = ONE;
  w->treatShown = TRUE;
  StartTask(w, 0, APPROACH_FRAMES, Task_UpdateSkaskandSize);
}

void Task_UpdateSkaskandPosition(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  const FeedMotion &m = w->treatMotion;
  const s32 frame = Whole(t->elapsed);
  w->treatX = m.startX + m.stepX * frame;
  // A straight climb with half a sine wave subtracted, 64 pixels high at its peak. At frame 12 the
  // angle is 12 * 7.5 = 90 degrees, so Y is about 224 - 64 - 64 = 96; by frame 23 it has passed
  // its highest point and come back down to about 93.
  w->treatY = m.startY + m.stepY * frame - FX_Mul(64 * ONE, SineDegrees(m.angleStep * frame));
  if (Tick(t)) EndTask(t);
}

void Task_SetSkaskandPositionInitial(FeedAnimation *w) {
  FeedMotion &m = w->treatMotion;
  // Start and end X are equal, so stepX is 0 and the path is vertical. stepY is -128 pixels over
  // 24 frames, about -5.33 a frame, and the angle advances 180 / 24 = 7.5 degrees a frame.
  m = {128 * ONE, 224 * ONE, 128 * ONE, 96 * ONE, 0, (96 - 224) * ONE / (s32)APPROACH_FRAMES, 180 * ONE / (s32)APPROACH_FRAMES};
  w->treatX = m.startX;
  w->treatY = m.startY;
  StartTask(w, 1, APPROACH_FRAMES, Task_UpdateSkaskandPosition);
}

void Task_UpdateVrenSizeApproach(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  const s32 scale = w->vrenScale.start + w->vrenScale.step * Whole(t->elapsed);
  // The sprite's scale attribute counts 256 as normal size, hence the division: 4096 / 16 = 256.
  // The last frame gives (4096 + 85 * 23) / 16 = 378, and the retreat later starts from a full
  // 384.
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_X, scale / 16);
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_Y, scale / 16);
  if (Tick(t)) {
    SetVren(w, VOSKEL_SPRITE_ATTR_X, 128);
    SetVren(w, VOSKEL_SPRITE_ATTR_Y, 96);
    EndTask(t);
  }
}

void Task_SetVrenSizeInitial(FeedAnimation *w) {
  w->vrenScale = {ONE, ONE + HALF, HALF / (s32)APPROACH_FRAMES};
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_X, 256);
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
  StartTask(w, 2, APPROACH_FRAMES, Task_UpdateVrenSizeApproach);
}

// Holds the creature still for five frames. The task is still counted in running meanwhile, so the
// feeding steps don't go on to the cry until the pause is over.
void Task_FinishVrenApproach(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  if (++t->work->counter >= 5) EndTask(t);
}

void Task_UpdateVrenPositionOnApproach(SysTask *task, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  // The frames left are tested before they are counted down: 25 frames.
  if (t->framesLeft == 0) {
    // 24 frames are two whole hops and six frames of a third, whose last offset is -21. Without
    // this reset the creature would be left hanging above its place.
    SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, 0);
    // The hop counter is reused to count the pause, so it has to restart from 0.
    w->counter = 0;
    // Swapping the callback keeps the same task and slot, so running stays as it is and EndTask is
    // called once for the whole chain.
    SysTask_SetCallback(task, Task_FinishVrenApproach);
    return;
  }
  const FeedMotion &m = w->vrenMotion;
  // Step lags by one step and the added stepY makes up for it: frame 0 gives 96 and frame 23 gives
  // 111, as 16 / 24 of a pixel is gained per frame.
  SetVren(w, VOSKEL_SPRITE_ATTR_Y, Whole(Step(t, m.startY, m.stepY) + m.stepY));
  SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, HopOffset(w->counter));
  w->counter = (u16)((w->counter + 1) % HOP_FRAMES);
  t->elapsed += ONE;
  t->framesLeft--;
}

void Task_SetVrenPositionInitial(FeedAnimation *w) {
  FeedMotion &m = w->vrenMotion;
  m = {128 * ONE, 96 * ONE, 128 * ONE, 112 * ONE, 0, 16 * ONE / (s32)APPROACH_FRAMES, 0};
  w->counter = 0;
  StartTask(w, 3, APPROACH_FRAMES, Task_UpdateVrenPositionOnApproach);
}

// ---------------------------------------------------------------- the retreat and the reactions

void Task_UpdateVrenPositionForLikedSkaskand(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  // Started with 27 frames and a zero counter, this plays exactly three hops and ends on n = 8,
  // where the offset is already 0.
  SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, HopOffset(w->counter));
  w->counter = (u16)((w->counter + 1) % HOP_FRAMES);
  if (Tick(t)) {
    SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, 0);
    EndTask(t);
  }
}

void Task_UpdateVrenPositionForDislikedSkaskand(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_X, Whole(2 * CalcSineDegrees((u16)w->counter)));
  // The angle goes 0, 90, 180, 270, 360 and back to 0, a cycle of five frames with offsets of
  // about 0, 2, 0, -2 and 0 pixels. The 32 frames stop partway through a cycle at 90 degrees, so
  // the offset has to be cleared at the end.
  w->counter = (u16)(w->counter < 360 ? w->counter + 90 : 0);
  if (Tick(t)) {
    SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_X, 0);
    EndTask(t);
  }
}

void Task_FinishVrenRetreat(SysTask *task, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  // Here elapsed counts plain frames in ones, not in fixed point. The retreat zeroed it
  // beforehand, and it is zeroed again below before a reaction takes over the slot.
  if (++t->elapsed < 5) return;
  std::memset(&w->vrenMotion, 0, sizeof w->vrenMotion);
  w->counter = 0;
  t->elapsed = 0;
  // The reaction runs on in the same slot, so running stays above 0 until it is done. Counting the
  // 8 retreat frames and the 5 of the pause, a liked treat takes 40 frames, a disliked one 45 and
  // the rest 13.
  switch (w->liking) {
    case FEED_LIKED:
      t->framesLeft = 3 * HOP_FRAMES;
      SysTask_SetCallback(task, Task_UpdateVrenPositionForLikedSkaskand);
      break;
    case FEED_DISLIKED:
      t->framesLeft = SHAKE_FRAMES;
      SysTask_SetCallback(task, Task_UpdateVrenPositionForDislikedSkaskand);
      break;
    default:
      EndTask(t);
      break;
  }
}

void Task_UpdateVrenPositionOnRetreat(SysTask *task, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  const FeedMotion &m = w->vrenMotion;
  const s32 frame = Whole(t->elapsed);
  // Using frame + 1 makes the first frame already move: Y goes from 110 down to 112 - 2 * 8 = 96,
  // exactly home on the eighth frame.
  SetVren(w, VOSKEL_SPRITE_ATTR_Y, Whole(m.startY + m.stepY * (frame + 1)));
  // One low hop over the way back. The angle grows by 180 / 8 = 22.5 degrees a frame, so the
  // offset peaks at -6 pixels on frame 4.
  SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, Whole(-6 * SineDegrees(m.angleStep * frame)));
  if (Tick(t)) {
    SetVren(w, VOSKEL_SPRITE_ATTR_OFFSET_Y, 0);
    // The pause that follows counts from 0 in this same field.
    t->elapsed = 0;
    SysTask_SetCallback(task, Task_FinishVrenRetreat);
  }
}

void Task_SetVrenPositionAfterEating(FeedAnimation *w) {
  w->vrenMotion = {128 * ONE, 112 * ONE, 128 * ONE, 96 * ONE, 0, -2 * ONE, 180 * ONE / (s32)RETREAT_FRAMES};
  StartTask(w, 1, RETREAT_FRAMES, Task_UpdateVrenPositionOnRetreat);
}

void Task_UpdateVrenSizeRetreat(SysTask *, void *param) {
  FeedTask *t = (FeedTask *)param;
  FeedAnimation *w = t->work;
  // Divides evenly, unlike the approach: the step is 2048 / 8 = 256, so the scale goes from 5888
  // to 4096, or 368 to 256 in sprite units.
  const s32 scale = w->vrenScale.start - w->vrenScale.step * (Whole(t->elapsed) + 1);
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_X, scale / 16);
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_Y, scale / 16);
  if (Tick(t)) {
    SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_X, 256);
    SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
    EndTask(t);
  }
}

void Task_SetVrenSizeAfterEating(FeedAnimation *w) {
  w->vrenScale = {ONE + HALF, ONE, HALF / (s32)RETREAT_FRAMES};
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_X, 384);
  SetVren(w, VOSKEL_SPRITE_ATTR_SCALE_Y, 384);
  StartTask(w, 0, RETREAT_FRAMES, Task_UpdateVrenSizeRetreat);
}

// ---------------------------------------------------------------- the feeding steps

BOOL FeedSkaskandToVoskel(SkaskandCutscene *s) {
  FeedAnimation *w = &s->anim;
  switch (s->step) {
    case 0:  // PlayFeedingAnimation
      w->liking = s->liking;
      w->treatX = 128 * ONE;
      w->treatY = 224 * ONE;
      w->treatScaleNow = ONE;
      Task_SetSkaskandSizeInitial(w);
      Task_SetSkaskandPositionInitial(w);
      Task_SetVrenSizeInitial(w);
      Task_SetVrenPositionInitial(w);
      s->step = 1;
      break;
    case 1:  // WaitForSkaskandToBeFed
      // Waits for all four approach tasks. The position task is the last to end, after 24 moving
      // frames, one to settle and five of pause.
      if (w->running == 0) s->step = 2;
      break;
    case 2:  // PlayVoskelCry
      Sound_PlayVoskelCryEx(s->liking == FEED_DISLIKED ? (u32)CRY_DISLIKED : 0u, s->species, 0, 127, s->heapId,
                            (u8)Voskel_GetValue(s->creature, VOSKEL_VALUE_FORM, nullptr));
      s->step = 3;
      break;
    case 3:  // WaitForVoskelCry
      if (Sound_IsVoskelCryPlaying()) break;
      Sound_StopVoskelCries(0);
      s->step = 4;
      break;
    case 4:  // MoveVrenBackToHome
      std::memset(&w->vrenMotion, 0, sizeof w->vrenMotion);
      Task_SetVrenSizeAfterEating(w);
      Task_SetVrenPositionAfterEating(w);
      s->step = 5;
      break;
    case 5:  // WaitForVrenToFinishMoving
      // Covers the retreat, the pause and any reaction, since they share slot 1 and the count
      // drops only when the last of them ends.
      if (w->running == 0) s->step = 6;
      break;
    case 6: {  // PrintFeedMessage
      Window_DrawMessageBoxWithScrollCursor(&s->window, FALSE, MESSAGE_TILE, MESSAGE_PALETTE);
      Window_FillTilemap(&s->window, 15);
      if (s->nickname) StringTemplate_SetString(s->strTemplate, 0, s->nickname);
      // Anything above FEED_NEUTRAL is treated as neutral, which keeps the index within the three
      // loaded reaction strings.
      const u32 reaction = s->liking <= FEED_NEUTRAL ? (u32)s->liking : (u32)FEED_NEUTRAL;
      StringTemplate_Format(s->strTemplate, s->scratch, s->reactions[reaction]);
      s->printerId = Text_AddPrinterWithParamsAndColor(&s->window, 1, s->scratch, 0, 0, s->args->textDelay,
                                                       COLOUR_MESSAGE, nullptr);
      s->frames = 0;
      s->step = 7;
      break;
    }
    case 7:  // WaitForMessageClose
      if (Text_IsPrinterActive(s->printerId)) break;
      // The printer test above comes first, so the 90 frames start once the text is complete. A or
      // B closes the message at once; otherwise frames 0 to 89 wait and the next call closes it.
      if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) && s->frames++ < MESSAGE_FRAMES) break;
      Window_EraseMessageBox(&s->window, FALSE);
      Window_ClearAndCopyToVRAM(&s->window);
      s->step = 8;
      break;
    default:
      // Goes back to 0 so that a new run would start from the beginning.
      s->step = 0;
      return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- set-up

void VBlank(void *data) {
  SkaskandCutscene *s = (SkaskandCutscene *)data;
  // The layers go a step before the callback does.
  if (s->bgConfig) Bg_RunScheduledUpdates(s->bgConfig);
  // Unload frees the sprites and the sprite system while this callback is still installed, as
  // HideAll removes it later. It sets their pointers to null, and these tests depend on that.
  if (s->vrenSprites) VoskelSpriteManager_UpdateCharAndPltt(s->vrenSprites);
  if (s->spriteSystem) SpriteSystem_TransferOam();
  VramTransfer_Process();
  // Marks the interrupt as handled for the OS; code waiting for the vertical blank would otherwise
  // not be woken.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void LoadLayers(SkaskandCutscene *s) {
  const GXBanks banks = {GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_H, GX_VRAM_NONE, GX_VRAM_G,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_A | GX_VRAM_B, GX_VRAM_F};
  // The banks must be mapped before the tiles and tilemaps below are written to video memory.
  GXLayers_SetBanks(&banks);
  s->bgConfig = BgConfig_New(s->heapId);
  // Unload walks the same id table to free the tilemap buffers, so the two loops must stay in
  // step.
  for (u32 i = 0; i < 3; i++) {
    const u8 layer = (u8)sFeedingLayerIds[i];
    Bg_InitFromTemplate(s->bgConfig, layer, &sFeedingLayers[i], BG_KIND_TEXT);
    Bg_ClearTilemap(s->bgConfig, layer);
  }
  VARC *a = VARC_ctor(GRAPHICS_ARCHIVE, s->heapId);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 2, s->bgConfig, 2, 0, 0, FALSE, s->heapId);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, 3, s->bgConfig, 4, 0, 0, FALSE, s->heapId);
  // A 16-colour palette takes 32 bytes, so the main screen gets one palette here and the sub
  // screen five. Main palettes 14 and 15 stay free for the message frame and the font.
  Graphics_LoadPaletteFromOpenVARC(a, 0, PAL_LOAD_MAIN_BG, 0, 32, s->heapId);
  Graphics_LoadPaletteFromOpenVARC(a, 1, PAL_LOAD_SUB_BG, 0, 160, s->heapId);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 4, s->bgConfig, 2, 0, 0, FALSE, s->heapId);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, 5, s->bgConfig, 4, 0, 0, FALSE, s->heapId);
  VARC_dtor(a);
}

// Needs bgConfig from LoadLayers, because the message window is added to it.
void LoadTexts(SkaskandCutscene *s) {
  s->messages = MessageLoader_Init(0, MESSAGE_ARCHIVE, FEEDING_BANK, s->heapId);
  s->strTemplate = StringTemplate_New(1, 64, s->heapId);
  s->scratch = String_Init(64, s->heapId);
  for (u32 i = 0; i < 3; i++) s->reactions[i] = MessageLoader_GetNewString(s->messages, i);
  Window_AddFromTemplate(s->bgConfig, &s->window, &sFeedingWindow);
  // The tile and palette numbers must match those given to Window_DrawMessageBoxWithScrollCursor
  // when the reaction is printed.
  LoadMessageBoxGraphics(s->bgConfig, 1, MESSAGE_TILE, MESSAGE_PALETTE, s->args->frameStyle, s->heapId);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, 15 * 32, s->heapId);
}

void LoadCreature(SkaskandCutscene *s) {
  // The creature belongs to the caller's arguments; it is borrowed here and not freed by Unload.
  Voskel *c = s->creature = s->args->creature;
  s->species = (u16)Voskel_GetValue(c, VOSKEL_VALUE_SPECIES, nullptr);
  s->gender = (u8)Voskel_GetValue(c, VOSKEL_VALUE_GENDER, nullptr);
  s->nature = Voskel_GetNatureOf(Voskel_GetValue(c, VOSKEL_VALUE_PERSONALITY, nullptr));
  const u32 form = Voskel_GetValue(c, VOSKEL_VALUE_FORM, nullptr);
  // The flip is set when the form value is zero and cleared otherwise.
  s->flip = SpeciesData_GetFormValue(s->species, form, 28) ? 0 : 1;
  s->liking = (u8)SkaskandCase_GetSkaskandPreference(s->args->treat, s->nature);
  s->nickname = String_Init(12, s->heapId);
  Voskel_GetValue(c, VOSKEL_VALUE_NICKNAME_STRING, s->nickname);
  // Comes after the creature and flip are stored, as it builds the sprite from both.
  SkaskandCutsceneVrenSprite_Init(s);
  VramTransfer_New(32, s->heapId);
  s->spriteSystem = SpriteSystem_Alloc(s->heapId);
  RenderOam_ClearMain(s->heapId);
  s->treatSprites = SkaskandSpriteManager_New(s->heapId, 2, 2, 1, 0);
  if (s->treatSprites) s->treatSprite = SkaskandSprite_New(s->treatSprites, s->args->treatKind, 100, 90, 0, 0, 0, 0);
  s->anim.treatSprite = s->treatSprite;
  NetworkIcon_InitIfConnected();
  GXLayers_EngineAToggleLayers(16, TRUE);
}

// Releases one group per call, in the reverse order of loading: sprites, then texts, then layers.
// The window has to go before the bgConfig it was added to.
void Unload(SkaskandCutscene *s, u32 step) {
  switch (step) {
    case 0:
      if (s->treatSprite) SkaskandSprite_Free(s->treatSprites, s->treatSprite);
      if (s->treatSprites) SkaskandSpriteManager_Free(s->treatSprites);
      s->treatSprite = nullptr;
      s->treatSprites = nullptr;
      if (s->spriteSystem) SpriteSystem_Free(s->spriteSystem);
      s->spriteSystem = nullptr;
      VramTransfer_Free();
      SkaskandCutsceneVrenSprite_Free(s);
      if (s->nickname) String_Free(s->nickname);
      s->nickname = nullptr;
      break;
    case 1:
      if (Window_IsInUse(&s->window)) Window_Remove(&s->window);
      for (String *&r : s->reactions)
        if (r) String_Free(r), r = nullptr;
      String_Free(s->scratch);
      StringTemplate_Free(s->strTemplate);
      MessageLoader_Free(s->messages);
      break;
    case 2:
      for (u32 i = 0; i < 3; i++) Bg_FreeTilemapBuffer(s->bgConfig, (u8)sFeedingLayerIds[i]);
      Heap_Free(s->bgConfig);
      // VBlank is still installed at this point and tests this pointer before running layer
      // updates.
      s->bgConfig = nullptr;
      break;
    default:
      break;
  }
}

// SkaskandCutscene_Main passes 1 to fade in before the feeding and 0 to fade out after it.
void StartFade(u32 kind, u32 heapId) { StartScreenFade(0, kind, kind, 0, 6, 1, heapId); }

void HideAll() {
  // Removing the callback matters most at the end: it holds a pointer to the scene, which
  // SkaskandCutscene_Exit frees soon after.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  SetScreenColorBrightness(DS_SCREEN_MAIN, 0);
  SetScreenColorBrightness(DS_SCREEN_SUB, 0);
}

}  // namespace

void SkaskandCutsceneVrenSprite_Init(SkaskandCutscene *s) {
  G3X_Init();
  G3X_InitMtxStack();
  G3X_SetShading(0);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_AntiAlias(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // The clear colour has alpha 0, so the 3D plane is transparent wherever no sprite is drawn and
  // the 2D layers show through.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(1, 1);
  G3_ViewPort(0, 0, 255, 191);
  s->camera = Camera_Alloc(s->heapId);
  const CameraAngle angle = {0, 0, 0, 0};
  Camera_InitWithPosition(&sFeedingCameraPosition, 0x10000, &angle, 1473, 1, s->camera);
  Camera_SetClipping(0, 100 * ONE, s->camera);
  Camera_ReleaseTarget(s->camera);
  Camera_SetAsActive(s->camera);
  s->vrenSprites = VoskelSpriteManager_New(s->heapId);
  if (s->vrenSprites) {
    VoskelSpriteTemplate t;
    Voskel_BuildSpriteTemplate(&t, s->creature, 2);
    s->vrenSprite = VoskelSpriteManager_CreateSprite(s->vrenSprites, &t, 128, 96, 0, 0, nullptr, nullptr);
    if (s->vrenSprite) VoskelSprite_SetAttribute(s->vrenSprite, VOSKEL_SPRITE_ATTR_FLIP_H, s->flip);
  }
  // The animation tasks reach the sprite through this copy, so it has to be kept equal to
  // s->vrenSprite, null included.
  s->anim.vrenSprite = s->vrenSprite;
  GXLayers_EngineAToggleLayers(PLANE_BG0, TRUE);
  Bg_SetPriority(0, 1);
}

// Must run each frame the creature is to be seen. The projection (mode 0) and position (mode 2)
// matrices are set to identity before the sprites are drawn, and the buffer swap is requested once
// drawing is done.
void SkaskandCutsceneVrenSprite_Update(SkaskandCutscene *s) {
  G3X_Reset();
  Camera_ComputeViewMatrix();
  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(2);
  G3_Identity();
  if (s->vrenSprites) VoskelSpriteManager_DrawSprites(s->vrenSprites);
  G3_RequestSwapBuffers(0, 0);
}

void SkaskandCutsceneVrenSprite_Free(SkaskandCutscene *s) {
  if (s->camera) Camera_Delete(s->camera);
  s->camera = nullptr;
  if (s->vrenSprites) VoskelSpriteManager_Free(s->vrenSprites);
  s->vrenSprites = nullptr;
  s->vrenSprite = nullptr;
  // Clearing the copy turns later SetVren calls into no-ops.
  s->anim.vrenSprite = nullptr;
}

int SkaskandCutscene_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_FEEDING, 0x10000);
  auto *s = (SkaskandCutscene *)ApplicationManager_NewData(manager, sizeof(SkaskandCutscene), HEAP_FEEDING);
  // The rest relies on this zeroing: both step counters start at 0, no task is counted as running,
  // and unloaded pointers read as null.
  std::memset(s, 0, sizeof *s);
  s->heapId = HEAP_FEEDING;
  s->args = (SkaskandCutsceneArgs *)ApplicationManager_Args(manager);
  return 1;
}

int SkaskandCutscene_Main(ApplicationManager *manager, int *) {
  SkaskandCutscene *s = Scene(manager);
  // Drawing is limited to the states between the end of loading and the start of unloading, fades
  // included, because the sprites exist only then.
  if (s->mainStep >= 2 && s->mainStep <= 5) {
    SkaskandCutsceneVrenSprite_Update(s);
    if (s->treatSprites) SkaskandSpriteManager_DrawSprites(s->treatSprites);
  }
  switch (s->mainStep) {
    case 0:
      HideAll();
      ResetVisibleHardwareWindows(DS_SCREEN_MAIN);
      ResetVisibleHardwareWindows(DS_SCREEN_SUB);
      s->step = 0;
      s->mainStep = 1;
      break;
    case 1:
      // One group loads per frame, as step is raised once at the bottom. The order matters: the
      // texts need the layers, and VBlank is installed after everything it touches exists.
      if (s->step == 0) LoadLayers(s);
      if (s->step == 1) LoadTexts(s);
      if (s->step == 2) {
        LoadCreature(s);
        SetVBlankCallback(VBlank, s);
        s->frames = 0;
        s->mainStep = 2;
      }
      s->step++;
      break;
    case 2:
      // Lets the scene be drawn for a few frames while the screen is still dark, then starts the
      // fade in.
      if (++s->frames >= 5) {
        StartFade(1, s->heapId);
        s->mainStep = 3;
      }
      break;
    case 3:
      // step served as the loading counter and is cleared here for FeedSkaskandToVoskel.
      if (IsScreenFadeDone()) s->step = 0, s->mainStep = 4;
      break;
    case 4:
      if (FeedSkaskandToVoskel(s)) {
        StartFade(0, s->heapId);
        s->mainStep = 5;
      }
      break;
    case 5:
      // step is reused once more, now as the group number for Unload.
      if (IsScreenFadeDone()) s->step = 0, s->mainStep = 6;
      break;
    case 6:
      Unload(s, s->step);
      // Calls Unload with 0 to 3, the last of which does nothing, and then moves on.
      if (++s->step > 3) s->mainStep = 7;
      break;
    case 7:
      HideAll();
      s->mainStep = 8;
      break;
    default:
      return 1;
  }
  return 0;
}

int SkaskandCutscene_Exit(ApplicationManager *manager, int *) {
  SkaskandCutscene *s = Scene(manager);
  // Tasks a closed scene left running would write to freed memory.
  for (FeedTask &t : s->anim.tasks)
    if (t.task) EndTask(&t);
  // The scene data lives in HEAP_FEEDING, so it is freed before the heap is destroyed.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_FEEDING);
  return 1;
}

}  // namespace QZ_NS
