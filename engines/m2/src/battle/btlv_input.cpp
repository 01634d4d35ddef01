// The battle's lower-screen input: creation, graphics, the pages and the
// animated transitions between them.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btlv_input.h"
#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/btl_main.h"
#include "m2/g2d_io.h"
#include "m2/info_win.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct BgSetup {
  QJL_BGSysHeader header;
  u32 mode;
};
// The asset's field list adds up to the same 36 bytes (32 for the header, 4 for the mode), so this
// check stops the build if the struct and the table's record size drift apart.
static_assert(sizeof(BgSetup) == 36, "background set-up layout");

// One entry for each lower-screen background: CreateBGs uses entry i for layer 4 + i, so the order
// here is the order of layers 4 to 7.
QZ_MACHDATA BgSetup BG_SETUPS[4];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_BG_SETUPS", BG_SETUPS, "s32*2,u32*2,u8*4,u32,u8*4,s32,u32")
QZ_MACHDATA QJL_BGSysLCDConfig LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "btlv_input_LCD_CONFIG", LCD_CONFIG, "s32")
QZ_MACHDATA ClActorSetup ACTOR_SETUP;
// A template rather than a finished set-up: each maker copies it and overwrites the sequence, and
// most also the position, so the shared table itself stays unchanged.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_ACTOR_SETUP", ACTOR_SETUP, "s16*2,u16,u8*2")
QZ_MACHDATA BtlvInputPoint PARTY_ICON_POS[4][BTLVIN_PARTY_ICONS];
// The first index is the battle style and the second the party slot. CreatePartyIcons uses styles
// 1 and 2 and leaves the other rows unread.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_PARTY_ICON_POS", PARTY_ICON_POS, "s16")
QZ_MACHDATA BtlvInputTypeIconPos TYPE_ICON_POS[BTLVIN_TYPE_ICONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TYPE_ICON_POS", TYPE_ICON_POS, "u8")
QZ_MACHDATA u32 MOVE_TYPE_TILE_PALETTES[BTLVIN_MOVE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_MOVE_TYPE_TILE_PALETTES", MOVE_TYPE_TILE_PALETTES, "u32")
QZ_MACHDATA BtlvInputPoint MOVE_TYPE_ICON_POS[BTLVIN_MOVE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_MOVE_TYPE_ICON_POS", MOVE_TYPE_ICON_POS, "s16")
QZ_MACHDATA BtlvInputPoint MOVE_NAME_POS[BTLVIN_MOVE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_MOVE_NAME_POS", MOVE_NAME_POS, "s16")
QZ_MACHDATA BtlvInputPoint PP_LABEL_POS[BTLVIN_MOVE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_PP_LABEL_POS", PP_LABEL_POS, "s16")
QZ_MACHDATA BtlvInputPoint PP_VALUE_POS[BTLVIN_MOVE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_PP_VALUE_POS", PP_VALUE_POS, "s16")
QZ_MACHDATA s32 TARGET_NAME_POS[2][BTLVIN_TARGET_PANELS][2];
// Indexed by triple or not, then by panel, then x and y. The x is the centre of the name, because
// PrintCentred subtracts half the text width from it.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TARGET_NAME_POS", TARGET_NAME_POS, "s32")
QZ_MACHDATA u32 TARGET_MAPS[2][3][BTLVIN_TARGET_VARIANTS];
// Indexed by triple or not, then by the acting creature, then by the target variant. The values
// are file numbers before BtlvInput_FileId, and ToTargetTask takes 0 as no map.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TARGET_MAPS", TARGET_MAPS, "u32")
QZ_MACHDATA BtlvInputPoint TILE_SETS[3][8];
// In each set, entries 0 to 5 are sprite places, with x of -1 for a place not used. Entries 6 and
// 7 are not places: each packs the sequence number for one direction into its x and y halves.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TILE_SETS", TILE_SETS, "s16")
QZ_MACHDATA s32 FIELD_FRAME_SCROLLS[2][2][2];
// Indexed by mode, then by step, then x and y. FieldFramesTask walks the two steps of one mode, so
// the second step is where background 5 comes to rest.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_FIELD_FRAME_SCROLLS", FIELD_FRAME_SCROLLS, "s32")
QZ_MACHDATA s32 PARTY_ICON_SLIDE_Y[2][2];
// The y each row of ball icons glides to, indexed by row and then direction: the move pages slide
// with direction 0 and the return to the command page with 1.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_PARTY_ICON_SLIDE_Y", PARTY_ICON_SLIDE_Y, "s32")
QZ_MACHDATA u32 CURSOR_CORNER_SEQUENCES[BTLVIN_CURSOR_CORNERS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_CURSOR_CORNER_SEQUENCES", CURSOR_CORNER_SEQUENCES, "u32")
QZ_MACHDATA BtlvInputTypeAnim TYPE_ANIMS[BTLVIN_TYPE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TYPE_ANIMS", TYPE_ANIMS, "s16")
QZ_MACHDATA s16 TYPE_ANIM_PALETTES_0[BTLVIN_TYPE_ANIM_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TYPE_ANIM_PALETTES_0", TYPE_ANIM_PALETTES_0, "s16")
QZ_MACHDATA s16 TYPE_ANIM_PALETTES_1[BTLVIN_TYPE_ANIM_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TYPE_ANIM_PALETTES_1", TYPE_ANIM_PALETTES_1, "s16")
QZ_MACHDATA s16 TYPE_ANIM_PALETTES_2[BTLVIN_TYPE_ANIM_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_TYPE_ANIM_PALETTES_2", TYPE_ANIM_PALETTES_2, "s16")
// The program's own pointers to the three animations' frames.
QZ_MACHDATA s16 *TYPE_ANIM_PALETTE_LISTS[BTLVIN_TYPE_ANIMS] = {TYPE_ANIM_PALETTES_0, TYPE_ANIM_PALETTES_1,
                                                               TYPE_ANIM_PALETTES_2};
// Indexed by the front creature. The two columns switch the two rotate buttons on or off in
// BtlvInput_SetupMoveScreen.
QZ_MACHDATA u8 ROTATE_BUTTONS_ENABLED[BTLVIN_CREATURES][2];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_ROTATE_BUTTONS_ENABLED", ROTATE_BUTTONS_ENABLED, "u8")
QZ_MACHDATA s32 BUTTON_RISE_SCROLLS[BTLVIN_CREATURES][2];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_BUTTON_RISE_SCROLLS", BUTTON_RISE_SCROLLS, "s32")
QZ_MACHDATA s16 WEATHER_ICON_OFFSETS_X[BTLVIN_WEATHERS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_WEATHER_ICON_OFFSETS_X", WEATHER_ICON_OFFSETS_X, "s16")
QZ_MACHDATA s16 WEATHER_ICON_OFFSETS_Y[BTLVIN_WEATHERS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_WEATHER_ICON_OFFSETS_Y", WEATHER_ICON_OFFSETS_Y, "s16")
QZ_MACHDATA u8 WEATHER_ICON_PALETTES[BTLVIN_WEATHERS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_WEATHER_ICON_PALETTES", WEATHER_ICON_PALETTES, "u8")

namespace {

// The FILE_ values are plain numbers that still have to pass through BtlvInput_FileId. LoadScreen
// and LoadBgPalette do that themselves, while direct archive calls must convert first. Converting
// twice would add the studio shift twice.
enum : u32 {
  ARC_BATTLE_UI = 11,
  ARC_MESSAGES = 2,
  UI_TEXT_FILE = 21,
  STUDIO_FILE_SHIFT = 134,
  FILE_BG4_CHARS = 358,
  FILE_BG_PALETTES = 360,
  FILE_BUTTONS = 361,
  FILE_BUTTONS_SIDE = 362,
  FILE_BUTTONS_COMPETITION_SIDE = 363,
  FILE_BACK_BUTTONS = 364,
  FILE_BACK_BUTTONS_SIDE = 365,
  FILE_RECORDER_BUTTONS = 366,
  FILE_TWO_CHOICE_BUTTONS = 367,
  FILE_ROTATION_BUTTONS = 368,
  FILE_BUTTONS_COMPETITION = 369,
  FILE_FIELD_COMMAND = 372,
  FILE_FIELD_TARGET = 373,
  FILE_FIELD_TARGET_TRIPLE = 374,
  FILE_FIELD_YESNO = 375,
  FILE_FIELD_MESSAGE = 377,
  FILE_FIELD_STANDBY = 378,
  FILE_FIELD_MOVES = 379,
  FILE_BALL_CHARS = 381,
  FILE_BALL_SCREEN = 382,
  FILE_SPRITE_CHARS = 420,
  FILE_SPRITE_PLTT = 421,
  FILE_SPRITE_CELLS = 422,
  FILE_SPRITE_ANIMS = 423,
  FILE_CURSOR_CHARS = 424,
  FILE_CURSOR_CELLS = 425,
  FILE_CURSOR_ANIMS = 426,
  FILE_TYPE_ICON_CHARS = 567,
  FILE_TYPE_ICON_CELLS = 568,
  FILE_TYPE_ICON_ANIMS = 569,
  FILE_TYPE_BANKS_OBJ = 570,
  FILE_EMPTY_TILE_PALETTE = 463,
  FILE_TARGET_PALETTE_A = 481,
  FILE_TARGET_PALETTE_B = 482,
  FILE_TYPE_PALETTES = 560,
  FILE_TYPE_CHARS = 561,
  FILE_TYPE_SCREEN = 565,
  FILE_ROTATION_BUTTONS_COMPETITION = 571,

  // These two serve both as indexes into the fade's slots and, shifted as 1 << n, as bits in the
  // mask that PaletteFade_StartFade takes.
  PFADE_SUB_BG = 1,
  PFADE_SUB_OBJ = 3,
  PARTY_ICON_PALETTE = 11,  // the icons' three palettes, past the ones the pages dim
  DIM_COLOUR = 0x842,
  MAIN_WIN_BG = 6,
  SEQ_STRUGGLE = 20,
  SEQ_WEATHER_BASE = 14,
  EFFECT_MOVE_SELECT = 580,
  MOVE_STRUGGLE = 165,
  // Some of these are bases to add to. A target panel uses TEXT_TARGET_NAME + (kind & 3), so 3 to
  // 6, and the recorder message uses TEXT_NUMBER + kind, so 9 to 11. The order of the texts in the
  // file therefore matters.
  TEXT_MOVE_NAME = 0,
  TEXT_PP_LABEL = 1,
  TEXT_PP_VALUE = 2,
  TEXT_TARGET_NAME = 3,
  TEXT_RECORDER_NUMBER = 6,
  TEXT_RECORDER_SEPARATOR = 7,
  TEXT_NUMBER = 8,
  TARGET_SCREEN_OFFSET = 1088,
  TARGET_SCREEN_BYTES = 896,
  // Fixed-point scales with 0x1000 as one. Going between 0x3000 and 0x1000 by 0x400 takes 8 calls
  // of BallScaleTask, the same number of steps as the button rise.
  BALL_SCALE_ONE = 0x1000,
  BALL_SCALE_STANDBY = 0x3000,
  BALL_SCALE_STEP = 0x400,
};

// The buttons rise into place from below: from y 448 by 8 for 8 frames.
enum : s32 { RISE_FROM_Y = 448, RISE_STEP = 8, RISE_FRAMES = 8 };

// Scrolling and scaling number their operations separately: 3 means set y for QJL_BGSysMoveBG but
// set x for QJL_BGSysScaleBGReq, so the two groups must not be mixed.
enum : u32 { MOVE_SET_X = 0, MOVE_SET_Y = 3, SCALE_SET_X = 3, SCALE_SET_Y = 6 };
// OFF and ON are handed on as the enable value itself. KEEP is caught in SetLayer and never
// reaches the background system.
enum : u32 { LAYER_OFF = 0, LAYER_ON = 1, LAYER_KEEP = 2 };

// A small counter kept inside the flags word. The Start functions that a page must wait for raise
// it, their end procedures lower it, and the transitions poll AnimsDone before going on to their
// next step.
u32 AnimCount(const BtlvInput *in) { return (u32)((in->flags & BTLVIN_FLAG_ANIM_MASK) >> BTLVIN_FLAG_ANIM_SHIFT); }
BOOL AnimsDone(const BtlvInput *in) { return AnimCount(in) == 0; }
// The count stops at 7, and a further call leaves the flags as they are, so the shifted number
// cannot grow into the neighbouring flag bits.
void AddAnim(BtlvInput *in) {
  const u32 n = AnimCount(in) + 1;
  if (n > 7) return;
  in->flags = (in->flags & ~(u64)BTLVIN_FLAG_ANIM_MASK) | ((u64)n << BTLVIN_FLAG_ANIM_SHIFT);
}
// At zero this does nothing. Subtracting there would wrap the unsigned count and overwrite the
// other flags.
void EndAnim(BtlvInput *in) {
  const u32 n = AnimCount(in);
  if (n == 0) return;
  in->flags = (in->flags & ~(u64)BTLVIN_FLAG_ANIM_MASK) | ((u64)(n - 1) << BTLVIN_FLAG_ANIM_SHIFT);
}

// The value comes straight from the flag bits and is not range-checked, so callers fall back to 0
// when it is not below BTLVIN_CREATURES before they index a table with it.
u32 Front(const BtlvInput *in) { return (u32)((in->flags & BTLVIN_FLAG_FRONT_MASK) >> BTLVIN_FLAG_FRONT_SHIFT); }
u32 FadeState(const BtlvInput *in) { return (u32)((in->flags & BTLVIN_FLAG_FADE_MASK) >> BTLVIN_FLAG_FADE_SHIFT); }
// The states used are 0 for no fade, 1 while fading out and 2 while fading in. BtlvInput_IsFading
// reports anything but 0.
void SetFadeState(BtlvInput *in, u32 s) {
  in->flags = (in->flags & ~(u64)BTLVIN_FLAG_FADE_MASK) | ((u64)(s & 3) << BTLVIN_FLAG_FADE_SHIFT);
}

BOOL IsTriple(const BtlvInput *in) { return in->battleStyle == 2; }

// A file of the lower screen's archive, if the archive holds it.
BOOL HasFile(const BtlvInput *in, u32 file) {
  // The number here must already be converted by BtlvInput_FileId. The range is tested before the
  // length is asked for, and an empty entry counts as missing, so the loaders simply leave the old
  // contents in place.
  return in->archive && file < QJL_ArcToolGetDataMax(in->archive) && QJL_ArcToolGetDataLength(in->archive, file) > 0;
}

// Takes an unconverted file number and a layer from 4 to 7. The number is recorded before the file
// is looked up, so bgScreenFile holds what was asked for even when nothing was loaded.
void LoadScreen(BtlvInput *in, u32 layer, u32 file) {
  const u32 id = BtlvInput_FileId(in, file);
  in->bgScreenFile[layer - 4] = file;
  if (!HasFile(in, id)) return;
  QJL_G2DIOLoadVSCRSync(in->archive, id, layer, 0, 0, 0, FALSE, BtlvInput_TempHeapId(in));
}

// Counts in palettes of 16 colours. The size goes to the fade in bytes (32 a palette) and the
// place in colours (16 a palette): palette 9 with a count of 1 means 32 bytes at colour 144.
void LoadBgPalette(BtlvInput *in, u32 file, u32 firstPalette, u32 count) {
  const u32 id = BtlvInput_FileId(in, file);
  if (!HasFile(in, id) || !in->paletteFade) return;
  PaletteFade_LoadArcVCLR(in->paletteFade, in->archive, id, BtlvInput_TempHeapId(in), PFADE_SUB_BG, count * 32,
                          firstPalette * 16);
}

void SetScroll(u32 layer, s32 x, s32 y) {
  QJL_BGSysMoveBG(layer, MOVE_SET_X, x);
  QJL_BGSysMoveBG(layer, MOVE_SET_Y, y);
}

void SetLayer(u32 layer, u32 how) {
  if (how != LAYER_KEEP) QJL_BGSysSetBGEnabled(layer, how);
}

// Palettes 0-1 of the lower screen: dimmed on standby, lit on the pages.
void FadeBasePalettes(BtlvInput *in, u8 from, u8 to) {
  // The fade runs as a task in the input's own manager. That makes BtlvInput_IsBusy TRUE while it
  // lasts, and it is why BtlvInput_Delete has to stop it before the manager goes away.
  if (!in->paletteFade) return;
  PaletteFade_StartFade(in->paletteFade, 1u << PFADE_SUB_BG, 0x3, 1, from, to, DIM_COLOUR, in->taskMgr);
}

// Blends the chosen palettes toward black, starting from the unfaded copies, so repeated calls do
// not add up and level 0 brings the full colours back. Each mask bit is one palette: 0x3E00 is 9
// to 13, of which DrawMoveTiles fills 9 to 12, and 0x0700 is 8 to 10.
void SetPaletteLevel(BtlvInput *in, u16 bgMask, u16 objMask, u8 level) {
  if (!in->paletteFade) return;
  if (in->paletteFade->slots[PFADE_SUB_BG].unfaded) PaletteFade_BlendPalettes(in->paletteFade, PFADE_SUB_BG, bgMask, level, 0);
  if (in->paletteFade->slots[PFADE_SUB_OBJ].unfaded)
    PaletteFade_BlendPalettes(in->paletteFade, PFADE_SUB_OBJ, objMask, level, 0);
}

// The move tiles and their icons, dimmed to a level toward black.
void DimTiles(BtlvInput *in, u8 level) { SetPaletteLevel(in, 0x3E00, 0x0700, level); }

// Communication battles stay silent, except on the recorder page or with multiMode 2. The test
// reads the current page, which SetScreen changes before any transition task runs, so the opening
// sound goes by the new page.
BOOL SoundsOn(const BtlvInput *in) {
  return in->page == (s32)BTLVIN_SCREEN_RECORDER || in->battleType != BTL_KIND_COMM || in->multiMode == 2;
}

void PlayOpenSE(BtlvInput *in) {
  if (SoundsOn(in)) QJL_SndSEPlay(BTLVIN_SE_OPEN);
}

// ---------------------------------------------------------------- tasks

using TaskBase = BtlvInputTaskBase;

// Run by BtlvInput_EndTask, so the flag is cleared however the task comes to an end, whether it
// finished or was ended from outside. Otherwise BtlvInput_IsBusy would stay TRUE.
void TransitionEnds(BtlvInput *in, void *) { in->flags &= ~(u64)BTLVIN_FLAG_TRANSITION; }
void AnimEnds(BtlvInput *in, void *) { EndAnim(in); }

// W must have TaskBase as its first member, because BtlvInput_AddTask writes the owner and slot
// through that type. Fields the caller does not set, such as seq, wait, placed and call, rely on
// the block being allocated zeroed.
template <typename W>
W *AddTask(BtlvInput *in, QJL_TCBFunc func, BtlvInputEndProc endProc, u32 priority = 0) {
  return (W *)BtlvInput_AddTask(in, func, sizeof(W), endProc, priority);
}

// Frees the work block on the spot. A task must not read its work afterwards, so anything still
// needed has to be copied out first.
void EndSelf(void *work) { BtlvInput_EndOwnTask(work); }

// Ball scale of background 7: the step each frame, y the other way.
struct BallScaleWork {
  TaskBase base;
  FX_fx32 scale, to, step;
  s32 y;
};

// The one place where the ball's scale and y are changed, so ballScale and ballY in the input
// always match what was last sent to background 7. Both axes get the same scale.
void ApplyBallScale(BtlvInput *in, FX_fx32 scale, s32 y) {
  in->ballScale = scale;
  in->ballY = y;
  QJL_BGSysScaleBGReq(7, SCALE_SET_X, scale);
  QJL_BGSysScaleBGReq(7, SCALE_SET_Y, scale);
  QJL_BGSysMoveBG(7, MOVE_SET_Y, y);
}

// Moves the scale one step a call and shifts y by 2 along with it: down from 0x3000 to 0x1000 by
// 0x400 takes 8 calls, and y goes from 152 to 136. Growing back from y 168 ends at 184.
void BallScaleTask(QJL_TCB *, void *work) {
  BallScaleWork *w = (BallScaleWork *)work;
  BtlvInput *in = w->base.input;
  // A zero step would never arrive, so it jumps to the end value at once. The same branch covers a
  // start that already equals the end.
  if (w->step == 0 || w->scale == w->to) {
    ApplyBallScale(in, w->to, w->y);
    EndSelf(work);
    return;
  }
  w->scale += w->step;
  w->y += w->step > 0 ? 2 : -2;
  // Clamping on overshoot makes the equality test below certain to succeed, even if the distance
  // is not a multiple of the step.
  if ((w->step > 0 && w->scale >= w->to) || (w->step < 0 && w->scale <= w->to)) w->scale = w->to;
  ApplyBallScale(in, w->scale, w->y);
  if (w->scale == w->to) EndSelf(work);
}

struct SetLayersWork {
  TaskBase base;
  s32 layer, x, y;
  u8 on[4];
};

// Does its work in a single call, when the manager runs it and not when it is requested. A layer
// of -1 leaves the scrolls alone. It is not counted as an animation, so no transition waits for
// it.
void SetLayersTask(QJL_TCB *, void *work) {
  SetLayersWork *w = (SetLayersWork *)work;
  if (w->layer >= 0) SetScroll((u32)w->layer, w->x, w->y);
  for (u32 i = 0; i < 4; i++) SetLayer(4 + i, w->on[i]);
  EndSelf(work);
}

// y is where the panel stands now, step is added on each move and frames counts the moves still to
// make. BtlvInput_StartButtonRise leaves placed at its zero value so that the first call only
// positions the panel.
struct ButtonRiseWork {
  TaskBase base;
  s32 x, y, step, frames;
  BOOL placed;
};

// The first call places the panel at its start, each later one moves it a
// step; the last step is taken on the call that ends the task.
void ButtonRiseTask(QJL_TCB *, void *work) {
  ButtonRiseWork *w = (ButtonRiseWork *)work;
  if (!w->placed) {
    w->placed = TRUE;
    SetScroll(4, w->x, w->y);
  } else {
    w->y += w->step;
    SetScroll(4, w->x, w->y);
    w->frames--;
  }
  // With y 448, step 8 and 8 frames, the first call sets 448 and the next eight move it to 512, so
  // the task lasts nine calls. With no frames at all it ends right after placing the panel.
  if (w->frames <= 0) EndSelf(work);
}

struct OneFrameWork {
  TaskBase base;
};

// Background 5's frame: a new scroll every second call, two steps.
struct FieldFramesWork {
  TaskBase base;
  u32 mode, call, step;
};

void FieldFramesTask(QJL_TCB *, void *work) {
  FieldFramesWork *w = (FieldFramesWork *)work;
  // Odd calls do nothing, so the two scrolls are set on calls 2 and 4, and the task ends on the
  // fourth.
  if (++w->call % 2) return;
  const s32 *at = FIELD_FRAME_SCROLLS[w->mode][w->step];
  SetScroll(5, at[0], at[1]);
  if (++w->step >= 2) EndSelf(work);
}

// The ball icons glide 4 pixels a call toward their row's place.
struct ActorSlideWork {
  TaskBase base;
  u32 direction;
};

// Positions are read back from the sprites on every call, so nothing about them is stored in the
// work, and an icon that is missing or was deleted meanwhile is just skipped.
void ActorSlideTask(QJL_TCB *, void *work) {
  ActorSlideWork *w = (ActorSlideWork *)work;
  BtlvInput *in = w->base.input;
  BOOL moved = FALSE;
  const u32 rows = in->flags & BTLVIN_FLAG_SECOND_BALL_ROW ? 2 : 1;
  // The second row takes part only when the flag from the command page says it exists.
  for (u32 row = 0; row < rows; row++) {
    const s32 to = PARTY_ICON_SLIDE_Y[row][w->direction];
    for (ClActor *a : in->ballIcons[row]) {
      if (!a) continue;
      s16 x, y;
      ClActor_GetSurfacePos(a, &x, &y, 1);
      if (y == to) continue;
      // The last step is shortened so the icon lands exactly: from 133 toward 136 a full step
      // would give 137, so it is set to 136.
      const s32 ny = y < to ? (y + 4 > to ? to : y + 4) : (y - 4 < to ? to : y - 4);
      ClActor_SetSurfacePos(a, x, (s16)ny, 1);
      moved = TRUE;
    }
  }
  // Ends on the first call in which nothing had to move, one call after the last icon arrived, or
  // at once if there are no icons.
  if (!moved) EndSelf(work);
}

// Tiles pop: up to six animated sprites of their own, gone with the task.
struct TileAnimWork {
  // The unit and its sprites belong to this task alone. They are separate from the units of the
  // input, so ending the task can delete them without touching a page's own sprites.
  TaskBase base;
  ClActUnit *unit;
  ClActor *actors[6];
  FX_fx32 lastTime[6];
  u32 calls;
};

// A sprite whose animation time stood still since the last call is not
// being played (nothing draws it), so it counts as done: the page never
// waits on it.
void TileAnimTask(QJL_TCB *, void *work) {
  TileAnimWork *w = (TileAnimWork *)work;
  BOOL running = FALSE;
  for (u32 i = 0; i < 6; i++) {
    ClActor *a = w->actors[i];
    if (!a || !ClActor_IsAnimActive(a)) continue;
    const FX_fx32 t = ClActor_GetAnimTime(a);
    // On the first call there is no earlier time to compare with, so an active sprite counts as
    // running. A sprite that is not drawn is thus given up on the second call.
    if (w->calls == 0 || t != w->lastTime[i]) running = TRUE;
    w->lastTime[i] = t;
  }
  w->calls++;
  if (!running) EndSelf(work);
}

// The sprites go before the unit that holds them. This end procedure also lowers the animation
// count itself, since it takes the place of AnimEnds.
void TileAnimEnds(BtlvInput *in, void *work) {
  TileAnimWork *w = (TileAnimWork *)work;
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  EndAnim(in);
}

// Undoes what CreatePartyIcons and WindowDarkenTask set up: both windows are hidden, their plane
// settings cleared and the sprite brightness returned to normal.
void WindowClearTask(QJL_TCB *, void *work) {
  GXS_SetVisibleWnd(0);
  G2S_SetWnd0InsidePlane(0, FALSE);
  G2S_SetWnd1InsidePlane(0, FALSE);
  G2S_SetWndOutsidePlane(0, FALSE);
  G2S_SetBlendBrightness(0, 0);
  EndSelf(work);
}

void ClearBlendTask(QJL_TCB *, void *work) {
  G2S_BlendNone();
  EndSelf(work);
}

struct WindowDarkenWork {
  TaskBase base;
  // A bit mask: 1 shows window 0 and 2 shows window 1.
  u32 windows;
};

void WindowDarkenTask(QJL_TCB *, void *work) {
  WindowDarkenWork *w = (WindowDarkenWork *)work;
  GXS_SetVisibleWnd(w->windows);
  // -8 is half of the hardware's range of 16, so the sprites are darkened by half where the effect
  // applies.
  G2S_SetBlendBrightness(PLANE_OBJ, -8);
  EndSelf(work);
}

struct SlideWork {
  TaskBase base;
};

// Brings the weather icons in from the right, 4 pixels a call, each stopping at x 224. An icon
// that starts at 304 needs 20 moves, and the task ends on the call after the last move.
void SlideActorsLeftTask(QJL_TCB *, void *work) {
  SlideWork *w = (SlideWork *)work;
  BtlvInput *in = w->base.input;
  BOOL moving = FALSE;
  for (ClActor *a : in->weatherIcons) {
    if (!a) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, 1);
    if (x > 224) {
      x = (s16)(x - 4 < 224 ? 224 : x - 4);
      ClActor_SetSurfacePos(a, x, y, 1);
      moving = TRUE;
    }
  }
  if (!moving) EndSelf(work);
}

struct ScdStateWork {
  TaskBase base;
  u8 state;
};

void SetScdStateTask(QJL_TCB *, void *work) {
  ScdStateWork *w = (ScdStateWork *)work;
  // The effect system may not be up yet when the input is created, so the task stays and tries
  // again on each update until there is something to set the state on.
  if (!BtlvEffect_GetWork()) return;
  BtlvEffect_SetState(w->state);
  EndSelf(work);
}

struct FadeOutWork {
  TaskBase base;
};

void FadeOutTask(QJL_TCB *, void *work) {
  FadeOutWork *w = (FadeOutWork *)work;
  // Copied out of the work before EndSelf frees it, because the graphics are still to be freed
  // through this pointer afterwards.
  BtlvInput *in = w->base.input;
  // Both the palette fade and the lower screen's brightness change must be over before anything is
  // freed, or graphics would vanish while still partly visible.
  if (in->paletteFade && PaletteFade_GetActiveMask(in->paletteFade)) return;
  if (!BrightnessController_IsTransitionComplete(BRIGHT_SUB)) return;
  SetFadeState(in, 0);
  // The graphics go last: freeing them ends this task too.
  EndSelf(work);
  BtlvInput_FreeGraphics(in);
}

// Waits for the same two conditions as FadeOutTask, but then only clears the fade state, since the
// graphics are now in use.
void FadeInTask(QJL_TCB *, void *work) {
  FadeOutWork *w = (FadeOutWork *)work;
  BtlvInput *in = w->base.input;
  if (in->paletteFade && PaletteFade_GetActiveMask(in->paletteFade)) return;
  if (!BrightnessController_IsTransitionComplete(BRIGHT_SUB)) return;
  SetFadeState(in, 0);
  EndSelf(work);
}

// ---------------------------------------------------------------- transitions

struct TransitionWork {
  TaskBase base;
  // The step of the transition, starting at 0. Each task is called once per update and moves this
  // on itself when a step is finished.
  u32 seq;
  u32 wait;
  s32 from;
  // This and viewPos are copies taken by StartTransition, so a running transition keeps the values
  // it began with.
  u32 buttonScreen;
  u32 viewPos;
};

// Writes a half-black copy of the saved palette into lower-screen palette 2 (colours 32 to 47)
// when the bag is not enabled. It does nothing in the capture demo. BtlvInput_RestoreSavedPalette
// puts the full colours back for the other pages.
void LoadDarkPalette(BtlvInput *in) {
  if (!in->forBattle || !in->paletteFade) return;
  if (in->battleType == BTL_KIND_CAPTURE_DEMO || BtlvEffect_IsBagEnabled()) return;
  u16 *dst = in->paletteFade->slots[PFADE_SUB_BG].unfaded;
  if (!dst) return;
  BlendColors(in->savedPalette, dst + 2 * 16, 16, 8, 0);
}

// Waits `frames` frames in place: TRUE once they have passed.
BOOL Waited(TransitionWork *w, u32 frames) {
  // For 4 frames this returns FALSE on four calls and TRUE on the fifth. The counter is then back
  // at 0, so a later step can wait with the same field.
  if (w->wait < frames) {
    w->wait++;
    return FALSE;
  }
  w->wait = 0;
  return TRUE;
}

// Starts everything in one call and then waits. The Start functions have already raised the
// animation count when step 1 first looks, so the wait cannot be passed too early.
void StandbyToCommandTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, in->buttonScreen);
    LoadScreen(in, 5, FILE_FIELD_COMMAND);
    PlayOpenSE(in);
    // Background 5 stays hidden and the ball layer visible while the ball shrinks; step 1 swaps
    // them once the animations are over.
    BtlvInput_StartSetLayers(in, 5, 0, 0, LAYER_ON, LAYER_OFF, LAYER_KEEP, LAYER_ON);
    BtlvInput_StartBallScale(in, BALL_SCALE_STANDBY, BALL_SCALE_ONE, -BALL_SCALE_STEP, 152);
    BtlvInput_StartButtonRise(in, 0, RISE_FROM_Y, RISE_STEP, RISE_FRAMES);
    LoadDarkPalette(in);
    if (in->mainWindow) BmpWin_FlushChar(in->mainWindow);
    FadeBasePalettes(in, 12, 0);
    w->seq++;
    break;
  case 1:
    if (!AnimsDone(in)) break;
    SetLayer(4, LAYER_ON);
    SetLayer(5, LAYER_ON);
    SetLayer(7, LAYER_OFF);
    EndSelf(work);
    break;
  }
}

void CommandToStandbyTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    BtlvInput_StartBallScale(in, BALL_SCALE_ONE, BALL_SCALE_STANDBY, BALL_SCALE_STEP, 168);
    w->seq++;
    break;
  // The layers are swapped one call after the scaling began. The fall-through lets the same call
  // check for the end, which costs no extra frame.
  case 1:
    SetLayer(4, LAYER_OFF);
    SetLayer(5, LAYER_OFF);
    SetLayer(7, LAYER_ON);
    w->seq++;
    [[fallthrough]];
  case 2:
    if (AnimsDone(in)) EndSelf(work);
    break;
  }
}

void OtherToStandbyTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, FILE_BUTTONS);
    LoadScreen(in, 5, FILE_FIELD_STANDBY);
    BtlvInput_StartSetLayers(in, 5, 0, 192, LAYER_ON, LAYER_ON, LAYER_KEEP, LAYER_OFF);
    // Only the two pages that show move tiles have tiles to take away, so the other pages skip
    // this animation.
    if (w->from == (s32)BTLVIN_SCREEN_MOVE || w->from == (s32)BTLVIN_SCREEN_ROTATION) BtlvInput_StartTileAnim(in, 0, 1);
    w->seq++;
    break;
  case 1:
    // The tile animation gets a head start of four frames before the field begins to move.
    if (!Waited(w, 4)) break;
    BtlvInput_StartFieldFrames(in, 0, 1);
    w->seq++;
    break;
  case 2:
    if (!AnimsDone(in)) break;
    // The ball starts at normal size and the layers change in the same step, so it takes over as
    // the buttons and field disappear.
    BtlvInput_StartBallScale(in, BALL_SCALE_ONE, BALL_SCALE_STANDBY, BALL_SCALE_STEP, 168);
    SetLayer(4, LAYER_OFF);
    SetLayer(5, LAYER_OFF);
    SetLayer(7, LAYER_ON);
    w->seq++;
    break;
  case 3:
    if (AnimsDone(in)) EndSelf(work);
    break;
  }
}

// The last touch of the move pages: DrawMoveTiles switched the type icons off, and they may appear
// only when the tiles have finished popping up. The scroll moves background 5 to its resting view.
void ShowMoveTypeIcons(BtlvInput *in) {
  if (in->moveTypeUnit) ClActUnit_SetActive(in->moveTypeUnit, TRUE);
  SetScroll(5, 256, 192);
}

// The moves' second half shared by the pages that raise move tiles.
BOOL MovesRaised(TransitionWork *w, u32 startSeq) {
  BtlvInput *in = w->base.input;
  switch (w->seq - startSeq) {
  case 0:
    if (!Waited(w, 4)) return FALSE;
    BtlvInput_StartTileAnim(in, 0, 0);
    w->seq++;
    return FALSE;
  case 1:
    // The count also covers the caller's button rise, field frames and ball-icon slide, so the
    // page waits for the slowest of them and not just for the tiles.
    if (!AnimsDone(in)) return FALSE;
    ShowMoveTypeIcons(in);
    return TRUE;
  }
  return TRUE;
}

// Shared by the normal and the rotation move page. Step 0 shrinks the ball with both page layers
// hidden, step 1 raises the real buttons, and MovesRaised does the rest from step 2.
void StandbyToMovesCommon(TransitionWork *w, u32 buttons, s32 riseX, s32 riseY) {
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, FILE_BUTTONS);
    LoadScreen(in, 5, FILE_FIELD_MOVES);
    PlayOpenSE(in);
    BtlvInput_StartSetLayers(in, 5, 0, 0, LAYER_OFF, LAYER_OFF, LAYER_KEEP, LAYER_ON);
    BtlvInput_StartBallScale(in, BALL_SCALE_STANDBY, BALL_SCALE_ONE, -BALL_SCALE_STEP, 152);
    FadeBasePalettes(in, 12, 0);
    w->seq++;
    break;
  case 1:
    if (!AnimsDone(in)) break;
    // The buttons loaded in step 0 were never visible, so the real set can be loaded here just
    // before the rise begins.
    LoadScreen(in, 4, buttons);
    BtlvInput_StartButtonRise(in, riseX, riseY, RISE_STEP, RISE_FRAMES);
    BtlvInput_StartFieldFrames(in, 0, 0);
    BtlvInput_StartActorSlide(in, 0);
    // Layer -1 leaves the scrolls alone, because the button rise and the field frames are driving
    // those of backgrounds 4 and 5.
    BtlvInput_StartSetLayers(in, -1, 0, 0, LAYER_ON, LAYER_ON, LAYER_KEEP, LAYER_OFF);
    w->seq++;
    break;
  default:
    if (MovesRaised(w, 2)) EndSelf(w);
    break;
  }
}

void StandbyToMovesTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  const BtlvInput *in = w->base.input;
  // A triple battle has a wider choice of buttons for the creatures at the sides. View position 4
  // is not one of them and gets the normal buttons.
  const u32 buttons = IsTriple(in) && w->viewPos != 4 ? FILE_BUTTONS_SIDE : FILE_BUTTONS;
  StandbyToMovesCommon(w, buttons, 256, RISE_FROM_Y);
}

// The rotation page raises its buttons from a place that depends on the front creature, so start x
// and y come from a table instead of being fixed.
void StandbyToMovesSlotTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  const BtlvInput *in = w->base.input;
  const u32 f = Front(in) < BTLVIN_CREATURES ? Front(in) : 0;
  StandbyToMovesCommon(w, FILE_ROTATION_BUTTONS, BUTTON_RISE_SCROLLS[f][0], BUTTON_RISE_SCROLLS[f][1]);
}

void CommandToMovesTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, w->buttonScreen);
    BtlvInput_StartButtonRise(in, 256, RISE_FROM_Y, RISE_STEP, RISE_FRAMES);
    BtlvInput_StartFieldFrames(in, 0, 0);
    BtlvInput_StartActorSlide(in, 0);
    // The command page may have darkened palette 2 through LoadDarkPalette, so it is brought back
    // before the moves appear.
    BtlvInput_RestoreSavedPalette(in);
    BtlvInput_StartSetLayers(in, -1, 0, 0, LAYER_ON, LAYER_ON, LAYER_KEEP, LAYER_OFF);
    w->seq++;
    break;
  default:
    if (MovesRaised(w, 1)) EndSelf(work);
    break;
  }
}

void MovesToCommandTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, in->buttonScreen);
    LoadScreen(in, 5, FILE_FIELD_COMMAND);
    LoadDarkPalette(in);
    BtlvInput_StartSetLayers(in, 5, 0, 192, LAYER_ON, LAYER_ON, LAYER_KEEP, LAYER_OFF);
    BtlvInput_StartTileAnim(in, 0, 1);
    w->seq++;
    break;
  case 1:
    // As on the way to standby, the tiles pop away for four frames before the buttons and the
    // field start moving.
    if (!Waited(w, 4)) break;
    BtlvInput_StartButtonRise(in, 0, RISE_FROM_Y, RISE_STEP, RISE_FRAMES);
    BtlvInput_StartFieldFrames(in, 0, 1);
    BtlvInput_StartActorSlide(in, 1);
    w->seq++;
    break;
  case 2: {
    if (!AnimsDone(in)) break;
    BOOL icons = FALSE;
    for (ClActor *a : in->partyIcons) icons |= a != nullptr;
    // SetScreen switched the party icons off and cleared the blend before this task began. They
    // return only now, when the moving parts are at rest, and the darkening is set again only if
    // there is an icon to darken.
    if (in->partyIconUnit) ClActUnit_SetActive(in->partyIconUnit, TRUE);
    if (icons) G2S_SetBlendBrightness(PLANE_OBJ, -8);
    // SetScreen drew the energy number into the bitmap without uploading it, so it becomes visible
    // here together with the rest of the page.
    if (in->pointsWindow) BmpWin_FlushChar(in->pointsWindow);
    EndSelf(work);
    break;
  }
  }
}

// The move page was open just before, so no ball or button animation is played: the screens are
// exchanged over two calls and the type icons shown again.
void TargetToMovesTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, in->buttonScreen);
    SetScroll(5, 0, 192);
    w->seq++;
    break;
  case 1:
    LoadScreen(in, 5, FILE_FIELD_COMMAND);
    ShowMoveTypeIcons(in);
    EndSelf(work);
    break;
  }
}

void ToTargetTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  LoadScreen(in, 4, FILE_BUTTONS);
  const u32 map = in->targetMap;
  // A missing map leaves the plain buttons loaded above, so the page still works without its
  // arrows or marks.
  if (map && HasFile(in, BtlvInput_FileId(in, map))) {
    void *data = nullptr;
    void *file = QJL_G2DIOReadVSCRArc(in->archive, BtlvInput_FileId(in, map), FALSE, &data, BtlvInput_TempHeapId(in));
    if (file && data) {
      // The map is written both to video memory and to the background system's own buffer. If just
      // one were updated, a later transfer from the buffer would bring the old picture back.
      QJL_BGSysLoadScrCore(4, data, TARGET_SCREEN_BYTES, TARGET_SCREEN_OFFSET);
      QJL_BGSysBufferScr(4, data, TARGET_SCREEN_BYTES, TARGET_SCREEN_OFFSET);
    }
    // data points into the loaded file, so freeing file releases both. It is freed even when the
    // file held no screen data.
    if (file) QJL_HeapFree(file);
  }
  in->targetMapShown = map;
  LoadScreen(in, 5, IsTriple(in) ? FILE_FIELD_TARGET_TRIPLE : FILE_FIELD_TARGET);
  EndSelf(work);
}

// The field screen was already loaded by SetScreen and there are no buttons to raise, so
// background 4 stays off and only background 5 is animated.
void YesNoTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    PlayOpenSE(in);
    BtlvInput_StartSetLayers(in, 5, 0, 0, LAYER_OFF, LAYER_OFF, LAYER_KEEP, LAYER_ON);
    BtlvInput_StartBallScale(in, BALL_SCALE_STANDBY, BALL_SCALE_ONE, -BALL_SCALE_STEP, 152);
    BtlvInput_RestoreSavedPalette(in);
    FadeBasePalettes(in, 12, 0);
    w->seq++;
    break;
  case 1:
    if (!AnimsDone(in)) break;
    BtlvInput_StartFieldFrames(in, 0, 0);
    SetLayer(5, LAYER_ON);
    SetLayer(7, LAYER_OFF);
    w->seq++;
    break;
  case 2:
    if (!AnimsDone(in)) break;
    // The field frames have finished here, so this scroll is not overwritten by their task.
    SetScroll(5, 256, 192);
    EndSelf(work);
    break;
  }
}

void RotationScreenTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0: {
    const u32 f = Front(in) < BTLVIN_CREATURES ? Front(in) : 0;
    // Effect state 1 selects the competition variant of the buttons.
    LoadScreen(in, 4, BtlvEffect_GetState() == 1 ? FILE_ROTATION_BUTTONS_COMPETITION : FILE_ROTATION_BUTTONS);
    BtlvInput_RestoreSavedPalette(in);
    BtlvInput_StartButtonRise(in, BUTTON_RISE_SCROLLS[f][0], BUTTON_RISE_SCROLLS[f][1], RISE_STEP, RISE_FRAMES);
    BtlvInput_StartFieldFrames(in, 0, 0);
    BtlvInput_StartActorSlide(in, 0);
    BtlvInput_StartSetLayers(in, -1, 0, 0, LAYER_ON, LAYER_ON, LAYER_KEEP, LAYER_OFF);
    w->seq++;
    break;
  }
  default:
    if (MovesRaised(w, 1)) EndSelf(work);
    break;
  }
}

void DrawRecorderText(BtlvInput *in);

void StandbyToMessageTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  // With studioMode 2 the page has no screens or ball of its own. The steps still run, but no
  // animation is counted, so step 1 goes straight on to the text.
  const BOOL full = in->studioMode != 2;
  switch (w->seq) {
  case 0:
    if (full) {
      LoadScreen(in, 4, FILE_RECORDER_BUTTONS);
      LoadScreen(in, 5, FILE_FIELD_MESSAGE);
      PlayOpenSE(in);
      BtlvInput_StartSetLayers(in, 5, 0, 0, LAYER_ON, LAYER_OFF, LAYER_KEEP, LAYER_ON);
      BtlvInput_StartBallScale(in, BALL_SCALE_STANDBY, BALL_SCALE_ONE, -BALL_SCALE_STEP, 152);
      BtlvInput_StartButtonRise(in, 0, RISE_FROM_Y, RISE_STEP, RISE_FRAMES);
      FadeBasePalettes(in, 12, 0);
    }
    w->seq++;
    break;
  case 1:
    if (!AnimsDone(in)) break;
    // The text waits for the animations, so it does not show over the shrinking ball.
    DrawRecorderText(in);
    if (full) {
      const BOOL kind0 = in->recorder.messageKind == 0;
      // The button file holds more than one picture side by side: message kind 0 is seen at scroll
      // 0, 256 and the other kinds at 256, 0.
      SetScroll(4, kind0 ? 0 : 256, kind0 ? 256 : 0);
      SetLayer(4, LAYER_ON);
      SetLayer(5, LAYER_ON);
      SetLayer(7, LAYER_OFF);
    }
    EndSelf(work);
    break;
  }
}

void RecorderOpenTask(QJL_TCB *, void *work) {
  TransitionWork *w = (TransitionWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->seq) {
  case 0:
    LoadScreen(in, 4, FILE_TWO_CHOICE_BUTTONS);
    LoadScreen(in, 5, FILE_FIELD_YESNO);
    PlayOpenSE(in);
    BtlvInput_StartSetLayers(in, 5, 0, 0, LAYER_ON, LAYER_OFF, LAYER_KEEP, LAYER_ON);
    BtlvInput_StartBallScale(in, BALL_SCALE_STANDBY, BALL_SCALE_ONE, -BALL_SCALE_STEP, 152);
    BtlvInput_StartButtonRise(in, 0, RISE_FROM_Y, RISE_STEP, RISE_FRAMES);
    FadeBasePalettes(in, 12, 0);
    w->seq++;
    break;
  case 1:
    if (!AnimsDone(in)) break;
    SetLayer(4, LAYER_ON);
    SetLayer(5, LAYER_ON);
    SetLayer(7, LAYER_OFF);
    EndSelf(work);
    break;
  }
}

// The flag is set at once, so BtlvInput_IsBusy is TRUE even before the task's first call. viewPos
// and buttonScreen are copied here, so a page must set them before it starts its transition.
TransitionWork *StartTransition(BtlvInput *in, QJL_TCBFunc func, s32 from) {
  in->flags |= BTLVIN_FLAG_TRANSITION;
  TransitionWork *w = AddTask<TransitionWork>(in, func, TransitionEnds, 1);
  w->from = from;
  w->viewPos = (u32)in->viewPos;
  w->buttonScreen = in->buttonScreen;
  return w;
}

// ---------------------------------------------------------------- drawing

void PrintCentred(BtlvInput *in, BmpWin *win, const QJL_StrBuf *str, s32 x, s32 y, u16 colour) {
  // x is the middle of the text: 40 pixels wide at x 128 starts at 108. Without a window, string
  // or font nothing is drawn, so callers need not check.
  if (!win || !str || !in->font) return;
  const u32 width = QJL_FontGetLineWidth(str->chars, in->font, 0, nullptr);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(win), x - (s32)(width / 2), y, str, in->font, colour);
}

void PrintAt(BtlvInput *in, BmpWin *win, const QJL_StrBuf *str, s32 x, s32 y, u16 colour) {
  if (!win || !str || !in->font) return;
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(win), x, y, str, in->font, colour);
}

// Text `index` of the lower screen's file, its tags filled from `set`.
QJL_StrBuf *Expand(BtlvInput *in, u32 index, QJL_WordSet *set) {
  // The string returned belongs to the caller, who must free it, and it is null when the texts are
  // not loaded. With a word set, the raw text is formatted into a new 128-character buffer and
  // then freed; without one, the raw text itself is returned.
  if (!in->texts) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(in->texts, index);
  if (!set) return raw;
  QJL_StrBuf *out = QJL_StrBufCreate(128, in->heap);
  QJL_WordSetFormatStrbuf(set, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// The number goes into word slot 0, so the text used must have its tag there. The word set lives
// for this one call.
void PrintNumberText(BtlvInput *in, BmpWin *win, u32 text, s32 value, u32 digits, s32 x, s32 y, u16 colour,
                     BOOL centred) {
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(in->heap);
  WordSetNumber(set, 0, value, digits, 0, TRUE);
  if (QJL_StrBuf *s = Expand(in, text, set)) {
    centred ? PrintCentred(in, win, s, x, y, colour) : PrintAt(in, win, s, x, y, colour);
    QJL_StrBufFree(s);
  }
  QJL_WordSetSystemFree(set);
}

u16 Colour(u32 letter, u32 shadow, u32 background) { return QJL_TextRndPackColour(letter, shadow, background); }

void ClearWindows(BtlvInput *in) {
  for (BmpWin *w : {in->mainWindow, in->pointsWindow}) {
    if (!w) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    BmpWin_FlushChar(w);
  }
}

// Takes the pointer by reference and clears it, so deleting twice does nothing and the arrays show
// at once which sprites exist.
void DeleteActor(ClActor *&a) {
  if (a) ClActor_Delete(a);
  a = nullptr;
}

void DeleteBallIcons(BtlvInput *in) {
  for (auto &row : in->ballIcons)
    for (ClActor *&a : row) DeleteActor(a);
}

// The sprites must go before the characters, palette and cells they draw with. Handles go back to
// -1, which means not loaded; 0 is treated as a valid handle.
void DeletePartyIcons(BtlvInput *in) {
  for (ClActor *&a : in->partyIcons) DeleteActor(a);
  for (s32 &c : in->partyIconChars) {
    if (c >= 0) ClActSys_FreeChars((u32)c);
    c = -1;
  }
  if (in->partyIconPltt >= 0) ClActSys_FreePltt((u32)in->partyIconPltt);
  if (in->partyIconCells >= 0) ClActSys_FreeCellAnims((u32)in->partyIconCells);
  in->partyIconPltt = in->partyIconCells = -1;
}

BOOL ArcHas(QJL_ArcTool *arc, u32 file) {
  return file < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, file) > 0;
}

// A party icon from the creature icons' archive (none when it lacks the files).
ClActor *MakePartyIcon(BtlvInput *in, QJL_ArcTool *arc, u32 i, const BtlvInputPartyIcon &d, s16 x, s16 y, u16 seq) {
  const u32 file = VoskParty_GetIconIndex(d.species, d.form, d.extra, 0);
  in->partyIconFile[i] = file;
  if (!in->partyIconUnit || !ArcHas(arc, file)) return nullptr;
  // The palettes and the cells are the same for every party icon, so the first icon loads them and
  // later ones find the handles set. The characters differ and are loaded for each icon.
  if (in->partyIconPltt < 0 && ArcHas(arc, VoskIcon_GetPaletteFile()))
    in->partyIconPltt = ClActSys_LoadPlttRange(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, PARTY_ICON_PALETTE * 32,
                                               0, 3, in->heap);
  if (in->partyIconCells < 0 && ArcHas(arc, VoskIcon_GetCellFile_Sub()) && ArcHas(arc, getOBJTileMapping_SubEng()))
    in->partyIconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), in->heap);
  if (in->partyIconPltt < 0 || in->partyIconCells < 0) return nullptr;
  in->partyIconChars[i] = ClActSys_LoadChars(arc, file, FALSE, CLACT_VRAM_SUB, in->heap);
  ClActorSetup s = ACTOR_SETUP;
  s.x = x;
  s.y = y;
  s.sequence = seq;
  ClActor *a = ClActor_Create(in->partyIconUnit, (u16)in->partyIconChars[i], (u16)in->partyIconPltt,
                              (u16)in->partyIconCells, &s, 1, in->heap);
  if (a) ClActor_SetPalette(a, VoskIcon_GetPalette(d.species, d.form, d.extra, 0), 0);
  return a;
}

// The three handles come from one group of files and are shared by the balls, the weather icons,
// the move type icons, the popping tiles and the struggle label. Without them none of those
// sprites is made.
BOOL SpritesLoaded(const BtlvInput *in) { return in->ballChars >= 0 && in->ballPltt >= 0 && in->ballCells >= 0; }

// Returns null when the unit or the shared graphics are missing. The sprite pointers may therefore
// be null everywhere, and the code that uses them has to check.
ClActor *MakeActor(BtlvInput *in, ClActUnit *unit, s16 x, s16 y, u16 sequence) {
  if (!unit || !SpritesLoaded(in)) return nullptr;
  ClActorSetup s = ACTOR_SETUP;
  s.x = x;
  s.y = y;
  s.sequence = sequence;
  return ClActor_Create(unit, (u16)in->ballChars, (u16)in->ballPltt, (u16)in->ballCells, &s, 1, in->heap);
}

// Row 0 runs left to right in steps of 16 from x 88, and row 1 right to left in steps of 8 from x
// 148: ball 2 is at 120 in the first and 132 in the second. Row 1 uses the sequences 4 places
// after those of row 0.
void CreateVoskListIcons(BtlvInput *in, u32 row) {
  for (u32 i = 0; i < BTLVIN_BALLS; i++) {
    DeleteActor(in->ballIcons[row][i]);
    const u8 state = in->balls[row][i].state;
    const s16 x = row == 0 ? (s16)(88 + 16 * i) : (s16)(148 - 8 * i);
    const s16 y = row == 0 ? 136 : 48;
    in->ballIcons[row][i] = MakeActor(in, in->ballUnit, x, y, (u16)(row == 0 ? state : state + 4));
  }
}

void CreatePartyIcons(BtlvInput *in, const BtlvInputCommandParams *p) {
  DeletePartyIcons(in);
  // The old icons are already gone here, so in the other battle styles none are left over.
  if (in->battleStyle != 1 && in->battleStyle != 2) return;
  const u32 count = in->battleStyle == 2 ? 3 : 2;
  const u32 style = (u32)in->battleStyle < 4 ? (u32)in->battleStyle : 0;
  u32 others = 0, shown = 0;
  s16 otherPos[2][2] = {};
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, BtlvInput_TempHeapId(in));
  for (u32 i = 0; i < count; i++) {
    const BtlvInputPartyIcon &d = p->partyIcons[i];
    if (!d.species) continue;
    const BtlvInputPoint &at = PARTY_ICON_POS[style][i];
    // The creature being commanded gets sequence 1 and its partners sequence 0.
    in->partyIcons[i] = MakePartyIcon(in, arc, i, d, at.x, at.y, (s32)i == in->creatureIndex ? 1 : 0);
    shown++;
    if ((s32)i != in->creatureIndex && others < 2) {
      otherPos[others][0] = at.x;
      otherPos[others][1] = at.y;
      others++;
    }
  }
  // Each window is a 32 by 32 box centred on the icon of a creature that is not being commanded,
  // up to two of them. With three icons and creature 1 in command, the boxes are around slots 0
  // and 2.
  if (others >= 1) G2S_SetWnd0Position((u32)(otherPos[0][0] - 16), (u32)(otherPos[0][1] - 16), (u32)(otherPos[0][0] + 16),
                                       (u32)(otherPos[0][1] + 16));
  if (others >= 2) G2S_SetWnd1Position((u32)(otherPos[1][0] - 16), (u32)(otherPos[1][1] - 16), (u32)(otherPos[1][0] + 16),
                                       (u32)(otherPos[1][1] + 16));
  QJL_ArcToolFree(arc);
  // Everything stays visible outside the windows, but without the colour effect, so the darkening
  // does not apply there.
  G2S_SetWndOutsidePlane(0x1F, FALSE);
  WindowDarkenWork *w = AddTask<WindowDarkenWork>(in, WindowDarkenTask, nullptr);
  // Two icons need one window and three need both. The windows are switched on from a task, after
  // their positions have been set above.
  w->windows = (shown >= 2 ? 1u : 0u) | (shown >= 3 ? 2u : 0u);
}

void CreateWeatherIcons(BtlvInput *in, u32 weather) {
  for (ClActor *&a : in->weatherIcons) DeleteActor(a);
  // Weather runs from 1 and the tables from 0, hence k. With no weather or an unknown one the
  // icons are simply gone.
  if (weather < 1 || weather > BTLVIN_WEATHERS) return;
  const u32 k = weather - 1;
  // The first sprite is a background in the weather's palette, the second the weather's own
  // picture at sequence 14 + weather. Both start near x 304, past the right edge of the 256-pixel
  // screen.
  in->weatherIcons[0] = MakeActor(in, in->weatherUnit, 304, 32, SEQ_WEATHER_BASE);
  in->weatherIcons[1] = MakeActor(in, in->weatherUnit, (s16)(304 + WEATHER_ICON_OFFSETS_X[k]),
                                  (s16)(32 + WEATHER_ICON_OFFSETS_Y[k]), (u16)(weather + SEQ_WEATHER_BASE));
  if (in->weatherIcons[0]) ClActor_SetPalette(in->weatherIcons[0], WEATHER_ICON_PALETTES[k], 0);
  in->weatherShown = weather;
  // The slide is counted, so the command transition that is started afterwards also waits for
  // these icons to arrive.
  AddAnim(in);
  AddTask<SlideWork>(in, SlideActorsLeftTask, AnimEnds);
}

void DrawShooterEnergy(BtlvInput *in, u8 energy) {
  if (!BtlvEffect_IsShooterEnabled()) return;
  in->shooterShown = TRUE;
  // Centred at 12, the middle of the 24-pixel window. This only draws into the bitmap; the upload
  // has to come from a flush.
  PrintNumberText(in, in->pointsWindow, TEXT_NUMBER, energy, 2, 12, 0, Colour(1, 2, 0), TRUE);
}

u32 ChooseButtonMap(const BtlvInput *in) {
  const BOOL competition = BtlvEffect_GetState() == 1;
  const BOOL side = IsTriple(in) && in->viewPos != 4;
  if (in->flags & BTLVIN_FLAG_BACK_MODE) {
    const u32 f = side ? FILE_BACK_BUTTONS_SIDE : FILE_BACK_BUTTONS;
    // The competition files of the back buttons follow 6 places after the normal ones: 364 becomes
    // 370 and 365 becomes 371.
    return competition ? f + 6 : f;
  }
  if (IsTriple(in)) {
    if (side) return competition ? FILE_BUTTONS_COMPETITION_SIDE : FILE_BUTTONS_SIDE;
    return competition ? FILE_BUTTONS_COMPETITION : FILE_BUTTONS;
  }
  return competition ? FILE_BUTTONS_COMPETITION : FILE_BUTTONS;
}

void DeleteMoveTypeIcons(BtlvInput *in) {
  for (ClActor *&a : in->moveTypeIcons) DeleteActor(a);
}

// Draws the four slots into the main window, sets each tile's palette and decides which buttons
// react. The type icons are made but kept hidden, and ShowMoveTypeIcons brings them out at the end
// of the transition.
void DrawMoveTiles(BtlvInput *in, const u16 *moves, const u8 *pp, const u8 *maxPP) {
  if (in->moveTypeUnit) ClActUnit_SetActive(in->moveTypeUnit, FALSE);
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(in->heap);
  for (u32 i = 0; i < BTLVIN_MOVE_SLOTS; i++) {
    DeleteActor(in->moveTypeIcons[i]);
    u32 palette = FILE_EMPTY_TILE_PALETTE;
    if (moves[i]) {
      const u32 type = QVL_MoveGetType(moves[i]);
      in->moveTypeIcons[i] = MakeActor(in, in->moveTypeUnit, MOVE_TYPE_ICON_POS[i].x, MOVE_TYPE_ICON_POS[i].y, (u16)type);
      loadMoveNameToStrbuf(set, 0, moves[i]);
      if (QJL_StrBuf *s = Expand(in, TEXT_MOVE_NAME, set)) {
        PrintCentred(in, in->mainWindow, s, MOVE_NAME_POS[i].x, MOVE_NAME_POS[i].y, Colour(1, 2, 0));
        QJL_StrBufFree(s);
      }
      const u16 ppColour = BtlvInput_GetPPColor(pp[i], maxPP[i]);
      if (QJL_StrBuf *s = Expand(in, TEXT_PP_LABEL, nullptr)) {
        PrintAt(in, in->mainWindow, s, PP_LABEL_POS[i].x, PP_LABEL_POS[i].y, ppColour);
        QJL_StrBufFree(s);
      }
      // Slot 0 held the move's name until now and is reused for the remaining PP, so the name has
      // to be printed before this.
      WordSetNumber(set, 0, pp[i], 2, 0, TRUE);
      WordSetNumber(set, 1, maxPP[i], 2, 0, TRUE);
      if (QJL_StrBuf *s = Expand(in, TEXT_PP_VALUE, set)) {
        PrintAt(in, in->mainWindow, s, PP_VALUE_POS[i].x, PP_VALUE_POS[i].y, ppColour);
        QJL_StrBufFree(s);
      }
      // An unknown type keeps the palette of an empty tile instead of reading past the table.
      if (type < BTLVIN_MOVE_TYPES) palette = MOVE_TYPE_TILE_PALETTES[type];
    }
    // A move with no PP left is present but not enabled: it is drawn, yet cannot be chosen. An
    // empty slot is neither.
    in->enabled[i] = pp[i] != 0 && moves[i] != 0;
    in->present[i] = moves[i] != 0;
    in->tilePalette[i] = palette;
    // The four tiles own palettes 9 to 12. They are loaded on every draw, which also replaces what
    // the target page left there.
    LoadBgPalette(in, palette, 9 + i, 1);
  }
  QJL_WordSetSystemFree(set);
  if (in->mainWindow) BmpWin_FlushChar(in->mainWindow);
  in->enabled[BTLVIN_BUTTON_MOVE_CANCEL] = 1;
  if (IsTriple(in)) in->enabled[BTLVIN_BUTTON_MOVE_EXTRA] = 1;
}

// A panel's kind holds two things: the low two bits choose the text and bit 4 says whether it can
// be chosen. Kind 5 prints text 4 and is enabled, kind 1 prints the same text and is not.
void DrawTargetPanels(BtlvInput *in, const BtlvInputTargetParams *p) {
  const u32 triple = IsTriple(in) ? 1 : 0;
  const u32 count = triple ? 6 : 4;
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(in->heap);
  for (u32 i = 0; i < count; i++) {
    const BtlvInputTargetPanel &t = p->panels[i];
    // The panel's button stays off because ClearScreen has cleared all of them before this runs.
    if (!t.present) continue;
    if (t.creature) {
      loadVoskelNicknameToStrbuf(set, 0, GetSrcData(t.creature));
      if (QJL_StrBuf *s = Expand(in, TEXT_TARGET_NAME + (t.kind & 3), set)) {
        PrintCentred(in, in->mainWindow, s, TARGET_NAME_POS[triple][i][0], TARGET_NAME_POS[triple][i][1],
                     Colour(1, 2, 0));
        QJL_StrBufFree(s);
      }
    }
    in->enabled[i] = (t.kind & 4) != 0;
  }
  QJL_WordSetSystemFree(set);
  if (in->mainWindow) BmpWin_FlushChar(in->mainWindow);
  // The button just after the panels, 4 or in a triple battle 6, can be used whatever the panels
  // hold.
  in->enabled[count] = 1;
  in->flags = (in->flags & ~(u64)BTLVIN_FLAG_TARGET_VARIANT_MASK) |
              ((u64)p->variant << BTLVIN_FLAG_TARGET_VARIANT_SHIFT);
  // A view position or variant past the map table's rows shows no map.
  const u32 who = p->viewPos >= 2 ? (u32)(p->viewPos - 2) / 2 : 0;
  // View positions 2, 4 and 6 give rows 0, 1 and 2; positions below 2 also use row 0.
  in->targetMap = who < 3 && p->variant < BTLVIN_TARGET_VARIANTS ? TARGET_MAPS[triple][who][p->variant] : 0;
  // Half of the panels take their colours from each file: palettes 7 and 8, then 9 and 10, or in a
  // triple battle 7 to 9, then 10 to 12.
  LoadBgPalette(in, FILE_TARGET_PALETTE_A, 7, count / 2);
  LoadBgPalette(in, FILE_TARGET_PALETTE_B, 7 + count / 2, count / 2);
}

// The bytes of the button character set, 0 when it is not loaded.
u32 ButtonCharBytes(const BtlvInput *in) {
  const ClActSys *sys = ClActSys_Get();
  if (!sys || in->ballChars < 0) return 0;
  // The size sits in the low 31 bits of the state word; the top bit is not part of it and is
  // masked off.
  return sys->resources.chars[in->ballChars].state & 0x7FFFFFFFu;
}

// The struggle label: the name of the move used when none is left, drawn
// into a 14 x 4 cell bitmap whose rows fill the button characters' three
// label areas. A character set too short for them is left as it is.
void CreateStruggleActor(BtlvInput *in) {
  DeleteActor(in->struggleLabel);
  // Set even if no sprite can be made below, so it tells that the label is wanted and not that it
  // can be seen.
  in->struggleShown = TRUE;
  if (!in->struggleUnit || !SpritesLoaded(in)) return;
  // The three areas follow one another without a gap: 7104 + 4 x 256 is 8128, 8128 + 4 x 128 is
  // 8640, and the last ends at 8896. Each takes its part of all four rows.
  enum : u32 { ROW_BYTES = 14 * 32, AREA_A = 7104, AREA_B = 8128, AREA_C = 8640, AREAS_END = AREA_C + 4 * 64 };
  if (in->font && in->texts) {
    QJL_WordSet *set = QJL_WordSetSystemCreateDefault(in->heap);
    loadMoveNameToStrbuf(set, 0, MOVE_STRUGGLE);
    if (QJL_StrBuf *s = Expand(in, TEXT_MOVE_NAME, set)) {
      QJL_Bitmap *bmp = QJL_BitmapCreate(14, 4, 32, in->heap);
      u32 width = 0;
      BtlvInput_GetStringWidth(s, in->font, &width, nullptr);
      // The bitmap is 14 cells, or 112 pixels, wide, so 56 is its middle.
      QJL_TextRendererDrawToBitmapEx(bmp, 56 - (s32)(width / 2), 8, s, in->font, Colour(14, 10, 0));
      const u8 *px = (const u8 *)QJL_BitmapGetPixelData(bmp);
      if (ButtonCharBytes(in) < AREAS_END) {
        std::fprintf(stderr, "qzport: battle button characters hold %u bytes, the struggle label needs %u\n",
                     ButtonCharBytes(in), (u32)AREAS_END);
      } else {
        const u32 c = (u32)in->ballChars;
        // A row of 448 bytes is cut into 256, 128 and 64 bytes, which are 8, 4 and 2 cells. The
        // sprite's parts lie apart in character memory, so a row cannot be copied in one piece.
        for (u32 r = 0; r < 4; r++) {
          const u8 *row = px + ROW_BYTES * r;
          ClActSys_WriteCharData(c, row, 256, AREA_A + 256 * r, CLACT_VRAM_SUB);
          ClActSys_WriteCharData(c, row + 256, 128, AREA_B + 128 * r, CLACT_VRAM_SUB);
          ClActSys_WriteCharData(c, row + 384, 64, AREA_C + 64 * r, CLACT_VRAM_SUB);
        }
      }
      QJL_BitmapFree(bmp);
      QJL_StrBufFree(s);
    }
    QJL_WordSetSystemFree(set);
  }
  ClActorSetup setup = ACTOR_SETUP;
  setup.x = 128;
  setup.y = 80;
  setup.sequence = SEQ_STRUGGLE;
  in->struggleLabel =
      ClActor_Create(in->struggleUnit, (u16)in->ballChars, (u16)in->ballPltt, (u16)in->ballCells, &setup, 1, in->heap);
}

void DeleteStruggleActor(BtlvInput *in) {
  DeleteActor(in->struggleLabel);
  in->struggleShown = FALSE;
}

void DrawRecorderText(BtlvInput *in) {
  const u32 kind = in->recorder.messageKind;
  // Other kinds have no message. The flush below still runs, because it also uploads the chapter
  // numbers that DrawRecorderCount drew without flushing.
  if (kind >= 1 && kind <= 3) {
    if (QJL_StrBuf *s = Expand(in, TEXT_NUMBER + kind, nullptr)) {
      PrintAt(in, in->mainWindow, s, 24, 56, Colour(1, 2, 0));
      QJL_StrBufFree(s);
    }
  }
  if (in->mainWindow) BmpWin_FlushChar(in->mainWindow);
}

void DrawRecorderCount(BtlvInput *in) {
  const BtlvInputRecorderParams &r = in->recorder;
  PrintNumberText(in, in->mainWindow, TEXT_RECORDER_NUMBER, (s32)r.chapterCount, 3, 140, 8, Colour(9, 10, 0), FALSE);
  // The shown number changes colour while it differs from the current chapter, so the player can
  // see that the choice has moved.
  const u16 shown = r.chapterShown != r.chapter ? Colour(7, 8, 0) : Colour(9, 10, 0);
  PrintNumberText(in, in->mainWindow, TEXT_RECORDER_NUMBER, (s32)r.chapterShown, 3, 96, 8, shown, FALSE);
  if (QJL_StrBuf *s = Expand(in, TEXT_RECORDER_SEPARATOR, nullptr)) {
    PrintAt(in, in->mainWindow, s, 124, 8, Colour(1, 2, 0));
    QJL_StrBufFree(s);
  }
  if (in->paletteFade && in->paletteFade->slots[PFADE_SUB_BG].unfaded) {
    u16 *pal = in->paletteFade->slots[PFADE_SUB_BG].unfaded;
    // Palette 7 becomes a copy of palette 2 in the unfaded colours, 32 bytes or 16 colours.
    std::memcpy(pal + 7 * 16, pal + 2 * 16, 32);
  }
}

// ---------------------------------------------------------------- graphics

void LoadGraphics(BtlvInput *in) {
  const HeapID tmp = BtlvInput_TempHeapId(in);
  // With studioMode 2, ShowTypeScreen loads its own background graphics, so the battle's are left
  // out.
  if (in->studioMode != 2) {
    const u32 c4 = BtlvInput_FileId(in, FILE_BG4_CHARS);
    if (HasFile(in, c4)) QJL_BGSysLoadArcVCGRStatic(in->archive, c4, 4, 0, 0, FALSE, tmp);
    const u32 c7 = BtlvInput_FileId(in, FILE_BALL_CHARS);
    if (HasFile(in, c7)) QJL_BGSysLoadArcVCGRStatic(in->archive, c7, 7, 0, 0, FALSE, tmp);
    LoadScreen(in, 7, FILE_BALL_SCREEN);
    LoadBgPalette(in, FILE_BG_PALETTES, 0, 15);
  }
  // Must come after the palettes are loaded above. This is the clean copy of palette 2 that
  // LoadDarkPalette blends from and BtlvInput_RestoreSavedPalette puts back.
  if (in->forBattle && in->paletteFade && in->paletteFade->slots[PFADE_SUB_BG].unfaded)
    std::memcpy(in->savedPalette, in->paletteFade->slots[PFADE_SUB_BG].unfaded + 2 * 16, 32);
  const u32 chars = BtlvInput_FileId(in, FILE_SPRITE_CHARS), pltt = BtlvInput_FileId(in, FILE_SPRITE_PLTT),
            cells = BtlvInput_FileId(in, FILE_SPRITE_CELLS), anims = BtlvInput_FileId(in, FILE_SPRITE_ANIMS);
  // Either all four files are loaded or none, so the three handles become valid together.
  if (HasFile(in, chars) && HasFile(in, pltt) && HasFile(in, cells) && HasFile(in, anims)) {
    in->ballChars = ClActSys_LoadChars(in->archive, chars, FALSE, CLACT_VRAM_SUB, in->heap);
    in->ballPltt = ClActSys_LoadPltt(in->archive, pltt, CLACT_VRAM_SUB, 0, in->heap);
    in->ballCells = ClActSys_LoadCellAnims(in->archive, cells, anims, in->heap);
  }
}

void CreateUnits(BtlvInput *in) {
  // Each unit's capacity is the most sprites its page part creates. The balls get two full rows,
  // since the second row may be shown as well.
  in->ballUnit = ClActUnit_Create(2 * BTLVIN_BALLS, 0, in->heap);
  in->cursorUnit = ClActUnit_Create(BTLVIN_CURSOR_CORNERS, 0, in->heap);
  in->partyIconUnit = ClActUnit_Create(BTLVIN_PARTY_ICONS, 0, in->heap);
  in->moveTypeUnit = ClActUnit_Create(BTLVIN_MOVE_SLOTS, 0, in->heap);
  in->weatherUnit = ClActUnit_Create(BTLVIN_WEATHER_ICONS, 0, in->heap);
  in->struggleUnit = ClActUnit_Create(1, 0, in->heap);
  in->typeIconUnit = ClActUnit_Create(BTLVIN_TYPE_ICONS, 0, in->heap);
}

void CreateBGs(BtlvInput *in) {
  for (u32 i = 0; i < 4; i++) {
    QJL_BGSysCreateBG(4 + i, &BG_SETUPS[i].header, BG_SETUPS[i].mode);
    // Filled before any screen is loaded, so a layer whose file is missing shows a uniform tile
    // and not leftover memory.
    QJL_BGSysFillScr(4 + i, 1023);
    SetScroll(4 + i, 0, 0);
  }
  (void)in;
}

void ReleaseBGs(void) {
  for (u32 i = 0; i < 4; i++) QJL_BGSysReleaseBG(4 + i);
}

// The order matters: the archive must be open and the backgrounds created before graphics are
// loaded into them, and the units must exist before sprites. It runs at creation and again on a
// fade-in, after BtlvInput_FreeGraphics has cleared everything.
void InitGraphics(BtlvInput *in) {
  QJL_BGSysSetLCDConfigForEngine(&LCD_CONFIG, 1);
  in->archive = QJL_ArcSysCreateFileHandle(ARC_BATTLE_UI, in->heap);
  CreateUnits(in);
  CreateBGs(in);
  LoadGraphics(in);
  // Must follow LoadGraphics, because the cursor has no palette of its own and borrows that of the
  // buttons.
  BtlvInput_CreateCursorActors(in);
  in->mainWindow = BmpWin_CreateDynamic(MAIN_WIN_BG, 0, 4, 32, 12, 13, 0);
  in->pointsWindow = BmpWin_CreateDynamic(MAIN_WIN_BG, 3, 22, 3, 2, 13, 0);
  ClearWindows(in);
  BmpWin_FlushMap(in->mainWindow);
  BmpWin_FlushMap(in->pointsWindow);
  InfoWin_Init(MAIN_WIN_BG, 15, in->gameData, in->heap);
  in->infoWinOn = TRUE;
  QJL_BGSysSetBGEnabled(MAIN_WIN_BG, TRUE);
  // Reads back the five plane bits and adds the sprites, so the backgrounds that are already
  // visible stay so.
  GXS_SetVisiblePlane(((GXS_GetDispCnt() >> 8) & 0x1F) | PLANE_OBJ);
  QJL_NetSetIconScreen(0, in->heap);
  // The sprites' last two palettes, 14 and 15, were not loaded through the fade, so its copy is
  // brought in line with video memory.
  if (in->paletteFade && in->paletteFade->slots[PFADE_SUB_OBJ].unfaded)
    PaletteFade_LoadFromVRAM(in->paletteFade, PFADE_SUB_OBJ, 14 * 16, 2 * 32);
  in->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
  // In battle the input hangs its core task on the effect system's manager. From then on
  // BtlvInput_Update does nothing, otherwise the tasks would run twice a frame.
  if (in->forBattle) {
    if (QJL_TCBMgr *mgr = BtlvEffect_GetTCBManager()) in->coreTask = QJL_TCBMgrAddTask(mgr, BtlvInput_CoreTask, in, 0);
  }
  // With the page already on standby, SetScreen sees no change of page and puts the screen in
  // place at once instead of starting a transition.
  in->page = BTLVIN_SCREEN_STANDBY;
  BtlvInput_SetScreen(in, BTLVIN_SCREEN_STANDBY, nullptr);
}

BtlvInput *Create(GameData *gameData, s32 style, s32 type, PaletteFade *fade, QJL_Font *font, u8 *keyCursorFlag,
                  u8 state, BOOL forBattle, u8 multiMode, u8 studioMode, u8 typeCount, u32 typeMask, u32 recorderFlag,
                  HeapID heap) {
  BtlvInput *in = (BtlvInput *)QJL_HeapAlloc(heap, sizeof(BtlvInput), TRUE);
  // The task manager comes first, since building the graphics already starts tasks in it.
  in->taskMgrMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(BTLVIN_TASK_CAPACITY), TRUE);
  in->taskMgr = QJL_TCBMgrCreate(BTLVIN_TASK_CAPACITY, in->taskMgrMemory);
  in->gameData = gameData;
  in->battleStyle = style;
  in->battleType = type;
  in->paletteFade = fade;
  in->font = font;
  in->keyCursorFlag = keyCursorFlag;
  in->forBattle = forBattle;
  in->heap = heap;
  in->multiMode = multiMode;
  in->studioMode = studioMode;
  in->typeCount = typeCount;
  in->typeMask = typeMask;
  in->flags |= (u64)BTLVIN_CURSOR_NONE << BTLVIN_FLAG_PREV_CURSOR_SHIFT;
  if (recorderFlag & 1) in->flags |= BTLVIN_FLAG_RECORDER_NO_B;
  // The handles must read -1 before any loading, because the loaders take 0 and up as already
  // loaded.
  BtlvInput_ResetResources(in);
  in->texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, UI_TEXT_FILE, heap);
  in->pendingDecision = -1;
  in->page = -1;
  // By now every field that the pages read has to be set, for this shows the standby page before
  // it returns.
  InitGraphics(in);
  ScdStateWork *w = AddTask<ScdStateWork>(in, SetScdStateTask, nullptr);
  w->state = state;
  return in;
}

}  // namespace

// ---------------------------------------------------------------- the 0.18 helpers

HeapID BtlvInput_TempHeapId(const BtlvInput *in) { return (HeapID)(in->heap | HEAPID_TAIL); }

// Any studioMode other than 0 uses a second set of files with the same order: 361 becomes 495.
u32 BtlvInput_FileId(const BtlvInput *in, u32 file) { return in->studioMode ? file + STUDIO_FILE_SHIFT : file; }

void BtlvInput_ResetResources(BtlvInput *in) {
  in->ballChars = in->ballPltt = in->ballCells = -1;
  in->cursorChars = in->cursorPltt = in->cursorCells = -1;
  for (s32 &h : in->partyIconChars) h = -1;
  in->partyIconPltt = in->partyIconCells = -1;
  for (s32 &h : in->moveTypeChars) h = -1;
  in->moveTypePltt = in->moveTypeCells = -1;
  for (s32 &h : in->typeIconChars) h = -1;
  in->typeIconPltt = in->typeIconCells = -1;
}

// Gives the task a slot and a work block, which the slot then owns until BtlvInput_EndTask frees
// it. Callers fill in the rest of the work after this returns.
void *BtlvInput_AddTask(BtlvInput *in, QJL_TCBFunc func, u32 workSize, BtlvInputEndProc endProc, u32 priority) {
  const s32 slot = BtlvInput_FreeTaskSlot(in);
  BtlvInputTaskBase *w = (BtlvInputTaskBase *)QJL_HeapAlloc(in->heap, workSize, TRUE);
  w->input = in;
  w->slot = slot;
  in->tasks[slot] = QJL_TCBMgrAddTask(in->taskMgr, func, w, priority);
  in->endProcs[slot] = endProc;
  return w;
}

void BtlvInput_EndOwnTask(void *work) {
  BtlvInputTaskBase *b = (BtlvInputTaskBase *)work;
  BtlvInput_EndTask(b->input, b->input->tasks[b->slot]);
}

s32 BtlvInput_FreeTaskSlot(BtlvInput *in) {
  for (u32 i = 0; i < BTLVIN_TASKS; i++)
    if (!in->tasks[i]) return (s32)i;
  // With no slot free, the task in slot 0 is ended to make room. Its end procedure runs as usual,
  // so flags and counts stay right, but what it was doing stops halfway.
  BtlvInput_EndTask(in, in->tasks[0]);
  return 0;
}

s32 BtlvInput_FindTask(const BtlvInput *in, const QJL_TCB *task) {
  for (u32 i = 0; i < BTLVIN_TASKS; i++)
    if (in->tasks[i] == task) return (s32)i;
  // One past the last slot stands for not found, so the result must be compared before it is used
  // as an index.
  return BTLVIN_TASKS;
}

void BtlvInput_EndTask(BtlvInput *in, QJL_TCB *task) {
  if (!task) return;
  for (u32 i = 0; i < BTLVIN_TASKS; i++) {
    if (in->tasks[i] != task) continue;
    void *work = QJL_TCBGetData(task);
    BtlvInputEndProc proc = in->endProcs[i];
    // The slot is emptied before the end procedure runs, so a procedure that ends or starts tasks
    // cannot meet this one again. The work is freed last, because TileAnimEnds still reads its
    // sprites from it.
    in->tasks[i] = nullptr;
    in->endProcs[i] = nullptr;
    QJL_TCBRemove(task);
    if (proc) proc(in, work);
    QJL_HeapFree(work);
    return;
  }
}

// The start values are applied immediately, so the ball is right even before the task's first
// call. y is the starting value and moves with the scale.
void BtlvInput_StartBallScale(BtlvInput *in, FX_fx32 from, FX_fx32 to, FX_fx32 step, s32 y) {
  AddAnim(in);
  BallScaleWork *w = AddTask<BallScaleWork>(in, BallScaleTask, AnimEnds);
  w->scale = from;
  w->to = to;
  w->step = step;
  w->y = y;
  ApplyBallScale(in, from, y);
}

// b4 to b7 are LAYER_ values for backgrounds 4 to 7. A layer of 0 or more is also scrolled to x,
// y, and -1 asks for no scroll.
void BtlvInput_StartSetLayers(BtlvInput *in, s32 layer, s32 x, s32 y, u32 b4, u32 b5, u32 b6, u32 b7) {
  SetLayersWork *w = AddTask<SetLayersWork>(in, SetLayersTask, nullptr);
  w->layer = layer;
  w->x = x;
  w->y = y;
  w->on[0] = (u8)b4;
  w->on[1] = (u8)b5;
  w->on[2] = (u8)b6;
  w->on[3] = (u8)b7;
}

void BtlvInput_StartClearBlend(BtlvInput *in) { AddTask<OneFrameWork>(in, ClearBlendTask, nullptr); }

// The panel is put at its start at once, before the layer can become visible in its old place. The
// start is also kept in riseX and riseY.
void BtlvInput_StartButtonRise(BtlvInput *in, s32 x, s32 y, s32 step, s32 frames) {
  SetScroll(4, x, y);
  in->riseX = x;
  in->riseY = y;
  AddAnim(in);
  ButtonRiseWork *w = AddTask<ButtonRiseWork>(in, ButtonRiseTask, AnimEnds);
  w->x = x;
  w->y = y;
  w->step = step;
  w->frames = frames;
}

void BtlvInput_StartFieldFrames(BtlvInput *in, u32 mode, u32) {
  AddAnim(in);
  FieldFramesWork *w = AddTask<FieldFramesWork>(in, FieldFramesTask, AnimEnds);
  w->mode = mode & 1;
}

void BtlvInput_StartActorSlide(BtlvInput *in, u32 direction) {
  AddAnim(in);
  ActorSlideWork *w = AddTask<ActorSlideWork>(in, ActorSlideTask, AnimEnds);
  w->direction = direction & 1;
}

// Plays one set of tiles popping up (direction 0) or away (direction 1).
void BtlvInput_StartTileAnim(BtlvInput *in, u32 set, u32 direction) {
  AddAnim(in);
  TileAnimWork *w = AddTask<TileAnimWork>(in, TileAnimTask, TileAnimEnds);
  // The task exists by now and has no sprites, so it ends on its first call and lowers the count
  // again. A page without graphics is not held up.
  if (set >= 3 || !SpritesLoaded(in)) return;
  const BtlvInputPoint *points = TILE_SETS[set];
  // The set's two sequences follow its six places.
  const s32 seq = (s32)((u32)(u16)points[6 + (direction & 1)].x | (u32)(u16)points[6 + (direction & 1)].y << 16);
  w->unit = ClActUnit_Create(6, 0, in->heap);
  for (u32 i = 0; i < 6; i++) {
    if (points[i].x == -1) continue;
    ClActor *a = MakeActor(in, w->unit, points[i].x, points[i].y, (u16)seq);
    if (!a) continue;
    ClActor_SetAffineMode(a, 1);
    ClActor_SetAutoAnim(a, TRUE);
    w->actors[i] = a;
  }
}

void BtlvInput_StartWindowClear(BtlvInput *in) { AddTask<OneFrameWork>(in, WindowClearTask, nullptr); }

void BtlvInput_RestoreSavedPalette(BtlvInput *in) {
  if (!in->forBattle || !in->paletteFade || !in->paletteFade->slots[PFADE_SUB_BG].unfaded) return;
  std::memcpy(in->paletteFade->slots[PFADE_SUB_BG].unfaded + 2 * 16, in->savedPalette, 32);
}

// The order of a battle frame: the tasks first, then the info window, then the type colours. The
// colour animation is driven only from here, so it does not run for an input without a core task.
void BtlvInput_CoreTask(QJL_TCB *, void *work) {
  BtlvInput *in = (BtlvInput *)work;
  QJL_TCBMgrUpdate(in->taskMgr);
  if (in->infoWinOn) InfoWin_Update();
  BtlvInput_UpdateTypePaletteAnim(in);
}

void BtlvInput_CreateCursorActors(BtlvInput *in) {
  const u32 chars = BtlvInput_FileId(in, FILE_CURSOR_CHARS), cells = BtlvInput_FileId(in, FILE_CURSOR_CELLS),
            anims = BtlvInput_FileId(in, FILE_CURSOR_ANIMS);
  // The files are loaded only if they are not there yet, so calling this again makes new sprites
  // from the same graphics.
  if (in->cursorChars < 0 && HasFile(in, chars)) in->cursorChars = ClActSys_LoadChars(in->archive, chars, FALSE, CLACT_VRAM_SUB, in->heap);
  if (in->cursorCells < 0 && HasFile(in, cells) && HasFile(in, anims))
    in->cursorCells = ClActSys_LoadCellAnims(in->archive, cells, anims, in->heap);
  if (!in->cursorUnit || in->cursorChars < 0 || in->cursorCells < 0 || in->ballPltt < 0) return;
  for (u32 i = 0; i < BTLVIN_CURSOR_CORNERS; i++) {
    DeleteActor(in->cursorCorners[i]);
    ClActorSetup s = ACTOR_SETUP;
    s.sequence = (u16)CURSOR_CORNER_SEQUENCES[i];
    ClActor *a = ClActor_Create(in->cursorUnit, (u16)in->cursorChars, (u16)in->ballPltt, (u16)in->cursorCells, &s, 1,
                                in->heap);
    if (!a) continue;
    ClActor_SetAutoAnim(a, TRUE);
    // The corners start out hidden and are shown when a key cursor is placed.
    ClActor_SetVisible(a, FALSE);
    in->cursorCorners[i] = a;
  }
}

// The palette is not freed here, because it belongs to the buttons.
void BtlvInput_DeleteCursorActors(BtlvInput *in) {
  for (ClActor *&a : in->cursorCorners) DeleteActor(a);
  if (in->cursorChars >= 0) ClActSys_FreeChars((u32)in->cursorChars);
  if (in->cursorCells >= 0) ClActSys_FreeCellAnims((u32)in->cursorCells);
  in->cursorChars = in->cursorCells = -1;
}

// The two banks' files: three banks each, for the sprites and the layers.
void BtlvInput_LoadTypePalettes(BtlvInput *in) {
  const u32 files[2] = {FILE_TYPE_BANKS_OBJ, FILE_TYPE_PALETTES};
  // A bank is 128 bytes, or 4 palettes, for the sprites and 160 bytes, or 5 palettes, for the
  // backgrounds.
  const u32 sizes[2] = {BTLVIN_TYPE_BANKS * 128, BTLVIN_TYPE_BANKS * 160};
  for (u32 k = 0; k < 2; k++) {
    if (!in->typePalettes[k]) in->typePalettes[k] = QJL_HeapAlloc(in->heap, sizes[k], TRUE);
    const u32 id = BtlvInput_FileId(in, files[k]);
    if (!HasFile(in, id)) continue;
    G2dPaletteData *pal = nullptr;
    void *file = QJL_G2DIOReadVCLRArc(in->archive, id, &pal, BtlvInput_TempHeapId(in));
    // A short file fills what it has; the rest stays black.
    if (pal && pal->pRawData) std::memcpy(in->typePalettes[k], pal->pRawData, pal->szByte < sizes[k] ? pal->szByte : sizes[k]);
    if (file) QJL_HeapFree(file);
  }
  // One repeat is left, so animation 0 plays once before another is picked at random.
  in->typeAnimIndex = 0;
  in->typeAnimRepeats = 1;
  in->typePaletteFrame = in->typePaletteCounter = 0;
  in->typePaletteAnimOn = TRUE;
}

u32 BtlvInput_PickTypeAnimIndex(BtlvInput *in) {
  // Draws up to ten times for an animation other than the current one, and then takes the next in
  // order, going back to 0 after the last. This bounds the loop even with unlucky numbers.
  for (u32 i = 0; i < 10; i++) {
    const u32 r = BtlvInput_Random(BTLVIN_TYPE_ANIMS);
    if (r != in->typeAnimIndex) return r;
  }
  return in->typeAnimIndex >= BTLVIN_TYPE_ANIMS - 1 ? 0 : in->typeAnimIndex + 1;
}

void BtlvInput_UpdateTypePaletteAnim(BtlvInput *in) {
  if (!in->typePaletteAnimOn || !in->typePalettes[0] || !in->typePalettes[1]) return;
  // The colours change on every fifth call.
  if (++in->typePaletteCounter < 5) return;
  in->typePaletteCounter = 0;
  // An entry without frames counts as one frame, so the animation can still move on to the next.
  const u32 frames = TYPE_ANIMS[in->typeAnimIndex].frames > 0 ? (u32)TYPE_ANIMS[in->typeAnimIndex].frames : 1;
  if (++in->typePaletteFrame >= frames) {
    in->typePaletteFrame = 0;
    if (in->typeAnimRepeats) in->typeAnimRepeats--;
    if (in->typeAnimRepeats == 0) {
      in->typeAnimIndex = BtlvInput_PickTypeAnimIndex(in);
      const s16 range = TYPE_ANIMS[in->typeAnimIndex].repeatRange;
      // A range of 3 gives 1 to 3 plays; a range of 0 or less gives one.
      in->typeAnimRepeats = (range > 0 ? BtlvInput_Random((u32)range) : 0) + 1;
    }
  }
  // A frame past the list or a bank past the three loads nothing.
  if (in->typePaletteFrame >= BTLVIN_TYPE_ANIM_FRAMES) return;
  const s16 bank = TYPE_ANIM_PALETTE_LISTS[in->typeAnimIndex][in->typePaletteFrame];
  if (bank < 0 || bank >= (s16)BTLVIN_TYPE_BANKS) return;
  // Each bank follows the one before: bank 2 starts at byte 256 for the sprites and 320 for the
  // backgrounds. The colours go straight to palette memory and not through the fade's copies.
  GXS_LoadOBJPltt((const u8 *)in->typePalettes[0] + 128 * bank, 0, 128);
  GXS_LoadBGPltt((const u8 *)in->typePalettes[1] + 160 * bank, 0, 160);
}

// The icons' characters are not freed here, as they were written over part of the button
// characters and have no handle. Clearing typeIconsLoaded lets them be loaded again.
void BtlvInput_FreeTypeIcons(BtlvInput *in) {
  for (ClActor *&a : in->typeIcons) DeleteActor(a);
  if (in->typeIconCells >= 0) ClActSys_FreeCellAnims((u32)in->typeIconCells);
  if (in->typeIconPltt >= 0) ClActSys_FreePltt((u32)in->typeIconPltt);
  in->typeIconCells = in->typeIconPltt = -1;
  in->typeIconsLoaded = 0;
  in->typePaletteAnimOn = FALSE;
}

BOOL BtlvInput_SoundsEnabled(const BtlvInput *in) { return SoundsOn(in); }
void BtlvInput_PlayOpenSE(const BtlvInput *in) {
  if (SoundsOn(in)) QJL_SndSEPlay(BTLVIN_SE_OPEN);
}
void BtlvInput_PlayCursorSE(const BtlvInput *in) {
  if (SoundsOn(in)) QJL_SndSEPlay(BTLVIN_SE_CURSOR);
}
// A text colour packs three 5-bit numbers: letter 1, shadow 2 and background 0 make 1 x 1024 + 2 x
// 32 = 1088.
u32 BtlvInput_ColorLetter(u16 colour) { return (colour >> 10) & 0x1F; }
u32 BtlvInput_ColorShadow(u16 colour) { return (colour >> 5) & 0x1F; }
u32 BtlvInput_ColorBackground(u16 colour) { return colour & 0x1F; }

void BtlvInput_GetStringWidth(const QJL_StrBuf *string, const QJL_Font *font, u32 *width, u32 *tiles) {
  const u32 w = string && font ? QJL_FontGetLineWidth(string->chars, font, 0, nullptr) : 0;
  if (width) *width = w;
  // Rounded up to whole tiles: 41 pixels need 6, 40 need 5. A missing string or font counts as no
  // width.
  if (tiles) *tiles = (w + 7) / 8;
}

u32 BtlvInput_Random(u32 n) { return n ? QJL_RandomLC(n) : 0; }

void BtlvInput_SetTypeBit(u32 *mask, u32 type) {
  // Shifting by 32 or more is undefined, so types past the mask are ignored here and read as not
  // set below.
  if (mask && type < 32) *mask |= 1u << type;
}
BOOL BtlvInput_TestTypeBit(u32 mask, u32 type) { return type < 32 && (mask & (1u << type)) != 0; }

// Sprites go first, then the units that hold them, then the graphics they draw with. Everything is
// cleared as it is freed, so a second call finds nothing to do: BtlvInput_Delete relies on this
// after a fade-out.
void BtlvInput_FreeGraphics(BtlvInput *in) {
  DeleteBallIcons(in);
  DeletePartyIcons(in);
  DeleteMoveTypeIcons(in);
  BtlvInput_DeleteCursorActors(in);
  for (ClActor *&a : in->weatherIcons) DeleteActor(a);
  BtlvInput_FreeTypeIcons(in);
  DeleteStruggleActor(in);
  for (ClActUnit **u : {&in->ballUnit, &in->cursorUnit, &in->partyIconUnit, &in->moveTypeUnit, &in->weatherUnit,
                        &in->struggleUnit, &in->typeIconUnit}) {
    if (*u) ClActUnit_Delete(*u);
    *u = nullptr;
  }
  if (in->ballChars >= 0) ClActSys_FreeChars((u32)in->ballChars);
  if (in->ballPltt >= 0) ClActSys_FreePltt((u32)in->ballPltt);
  if (in->ballCells >= 0) ClActSys_FreeCellAnims((u32)in->ballCells);
  BtlvInput_ResetResources(in);
  for (void *&p : in->typePalettes) {
    if (p) QJL_HeapFree(p);
    p = nullptr;
  }
  for (BmpWin **w : {&in->mainWindow, &in->pointsWindow}) {
    if (*w) BmpWin_Free(*w);
    *w = nullptr;
  }
  if (in->infoWinOn) InfoWin_Exit();
  in->infoWinOn = FALSE;
  // The backgrounds are created along with the archive, so an open archive also tells that there
  // are backgrounds to release.
  if (in->archive) {
    ReleaseBGs();
    QJL_ArcToolFree(in->archive);
  }
  in->archive = nullptr;
  // Without the core task, BtlvInput_Update runs the tasks itself again. The manager stays, which
  // lets a later fade-in start tasks in it.
  if (in->coreTask) QJL_TCBRemove(in->coreTask);
  in->coreTask = nullptr;
  // Set directly and not through SetScreen, which would draw on graphics that are gone. It also
  // makes a later InitGraphics start from standby.
  in->page = BTLVIN_SCREEN_STANDBY;
}

// ---------------------------------------------------------------- operations

BtlvInput *BtlvInput_CreateForBattle(GameData *gameData, s32 battleStyle, s32 battleType, PaletteFade *fade,
                                     QJL_Font *font, u8 *keyCursorFlag, u32 competition, u8 multiMode,
                                     u8 studioMode, u8 typeCount, u32 typeMask, u32 recorderFlag, HeapID heap) {
  return Create(gameData, battleStyle, battleType, fade, font, keyCursorFlag, (u8)competition, TRUE, multiMode,
                studioMode, typeCount, typeMask, recorderFlag, heap);
}

BtlvInput *BtlvInput_CreateSimple(GameData *gameData, s32 battleStyle, PaletteFade *fade, QJL_Font *font,
                                  u8 *keyCursorFlag, HeapID heap) {
  return Create(gameData, battleStyle, 0, fade, font, keyCursorFlag, 0, FALSE, 0, 0, 0, 0, 0, heap);
}

void BtlvInput_Delete(BtlvInput *in) {
  if (!in) return;
  // The tasks end first, while the sprites, units and flags that their end procedures touch still
  // exist.
  for (QJL_TCB *t : in->tasks) BtlvInput_EndTask(in, t);
  // The shared fade may be running in the input's own tasks: stop it there,
  // or it would stay marked running with its task gone.
  if (in->paletteFade && in->paletteFade->task && in->paletteFade->task->mgr == in->taskMgr) {
    // The stop is just a request; the update after it gives the fade's own task the call it needs
    // to finish. The input's other tasks have ended already, so nothing else of it runs here.
    PaletteFade_RequestStop(in->paletteFade);
    QJL_TCBMgrUpdate(in->taskMgr);
  }
  BtlvInput_FreeGraphics(in);
  if (in->texts) QJL_MsgDataFree(in->texts);
  if (in->fingerCursor) BtlvFingerCursor_Delete(in->fingerCursor);
  // The manager lives in the memory freed on the next line, so it has to be deleted first.
  QJL_TCBMgrDelete(in->taskMgr);
  QJL_HeapFree(in->taskMgrMemory);
  QJL_HeapFree(in);
}

void BtlvInput_Update(BtlvInput *in) {
  // In battle the core task runs this from the effect system's tasks.
  if (in->coreTask) return;
  QJL_TCBMgrUpdate(in->taskMgr);
  if (in->infoWinOn) InfoWin_Update();
}

BOOL BtlvInput_IsFading(const BtlvInput *in) { return FadeState(in) != 0; }

BOOL BtlvInput_IsBusy(const BtlvInput *in) {
  // Input should wait while a transition or a flash runs, and also while the shared palette fade
  // is active, whoever started it.
  if (in->flags & (BTLVIN_FLAG_TRANSITION | BTLVIN_FLAG_FLASH)) return TRUE;
  return in->paletteFade && PaletteFade_GetActiveMask(in->paletteFade) != 0;
}

s32 BtlvInput_GetScreen(const BtlvInput *in) { return in->page; }

u32 BtlvInput_GetTypeMask(const BtlvInput *in) { return in->typeMask; }

// Fades all palettes of the lower screen to black and then frees the graphics through FadeOutTask.
// It starts from level 0 when fromFull is 1 and otherwise from 12, the level at which standby
// keeps its dimmed palettes.
void BtlvInput_StartPaletteFade(BtlvInput *in, BOOL fromFull) {
  if (in->paletteFade)
    PaletteFade_StartFade(in->paletteFade, (1u << PFADE_SUB_BG) | (1u << PFADE_SUB_OBJ), 0xFFFF, 1,
                          fromFull == 1 ? 0 : 12, 16, 0, in->taskMgr);
  SetFadeState(in, 1);
  AddTask<FadeOutWork>(in, FadeOutTask, nullptr);
}

void BtlvInput_StartFadeInWithGraphics(BtlvInput *in) {
  // The sign says which way the screen was faded: a positive brightness means it is white and
  // comes back from 16, any other from black at -16.
  const s32 from = GXS_GetMasterBrightness() > 0 ? 16 : -16;
  BrightnessController_StartTransition(1, 0, from, 0x3F, BRIGHT_SUB);
  // The graphics are rebuilt while the screen is still fully faded, so none of the loading can be
  // seen.
  InitGraphics(in);
  SetFadeState(in, 2);
  AddTask<FadeOutWork>(in, FadeInTask, nullptr);
}

u16 BtlvInput_GetPPColor(u32 pp, u32 maxPP) {
  u32 letter = 1, shadow = 2;
  if (pp == 0) {
    letter = 7, shadow = 8;
  } else if (pp < maxPP && maxPP > 7) {
    // With a maximum of 20, 1 to 5 PP give letter 5, 6 to 10 give letter 3, and 11 to 19 keep
    // letter 1 like a full move.
    if (pp <= maxPP / 4) letter = 5, shadow = 6;
    else if (pp <= maxPP / 2) letter = 3, shadow = 4;
  } else if (pp < maxPP && maxPP >= 3) {
    // Quarters are too coarse for a maximum of 3 to 7, so the last two points have fixed colours:
    // 1 gives letter 5 and 2 gives letter 3.
    if (pp == 1) letter = 5, shadow = 6;
    else if (pp == 2) letter = 3, shadow = 4;
  } else if (pp == 1 && pp < maxPP) {
    letter = 5, shadow = 6;
  }
  return (u16)(letter << 10 | shadow << 5);
}

void BtlvInput_SetTypeIconVisible(BtlvInput *in, BOOL visible, u32 index, u32 sequence) {
  if (index >= BTLVIN_TYPE_ICONS || !in->typeIcons[index]) return;
  ClActor_SetVisible(in->typeIcons[index], visible);
  if (!visible) return;
  ClActor_ChangeSequence(in->typeIcons[index], (u16)sequence);
  ClActor_SetPalette(in->typeIcons[index], TYPE_ICON_POS[index].palette, 0);
}

void BtlvInput_StartTypeIconAnim(BtlvInput *in, u32 index) {
  if (index >= BTLVIN_TYPE_ICONS || !in->typeIcons[index]) return;
  ClActor_RestartAnim(in->typeIcons[index]);
}

// The type icons' own cells and four palette rows; their characters
// replace the button characters' first bytes, as much as the set holds.
void BtlvInput_LoadTypeIcons(BtlvInput *in) {
  // The flag is set before loading, so a missing file is not tried again until
  // BtlvInput_FreeTypeIcons clears it.
  if (in->typeIconsLoaded) return;
  in->typeIconsLoaded = 1;
  const u32 chars = BtlvInput_FileId(in, FILE_TYPE_ICON_CHARS), cells = BtlvInput_FileId(in, FILE_TYPE_ICON_CELLS),
            anims = BtlvInput_FileId(in, FILE_TYPE_ICON_ANIMS), pltt = BtlvInput_FileId(in, FILE_TYPE_BANKS_OBJ);
  if (in->typeIconCells < 0 && HasFile(in, cells) && HasFile(in, anims))
    in->typeIconCells = ClActSys_LoadCellAnims(in->archive, cells, anims, in->heap);
  if (in->typeIconPltt < 0 && HasFile(in, pltt))
    in->typeIconPltt = ClActSys_LoadPlttRange(in->archive, pltt, CLACT_VRAM_SUB, 0, 0, 4, in->heap);
  if (in->ballChars >= 0 && HasFile(in, chars)) {
    G2dCharacterData *cd = nullptr;
    if (void *file = QJL_G2DIOReadOBJVCGRArc(in->archive, chars, FALSE, &cd, BtlvInput_TempHeapId(in))) {
      // The size of the set already in memory limits the copy, so a larger file cannot overwrite
      // what lies behind it.
      const u32 room = ButtonCharBytes(in);
      if (cd && cd->pRawData)
        ClActSys_WriteCharData((u32)in->ballChars, cd->pRawData, cd->szByte < room ? cd->szByte : room, 0,
                               CLACT_VRAM_SUB);
      QJL_HeapFree(file);
    }
  }
  // The palettes above went straight to video memory. The fade's copy has to follow, or its next
  // blend would bring the old colours back. 480 bytes are 15 palettes.
  if (in->paletteFade && in->paletteFade->slots[PFADE_SUB_OBJ].unfaded)
    PaletteFade_LoadFromVRAM(in->paletteFade, PFADE_SUB_OBJ, 0, 480);
  if (in->typeIconUnit && in->ballChars >= 0 && in->typeIconPltt >= 0 && in->typeIconCells >= 0)
    for (u32 i = 0; i < BTLVIN_TYPE_ICONS; i++) {
      ClActorSetup s = ACTOR_SETUP;
      s.x = TYPE_ICON_POS[i].x;
      s.y = TYPE_ICON_POS[i].y;
      s.sequence = 0;
      // Every icon gets a different priority, from 128 downward, so their order is fixed where
      // they overlap.
      s.priority = (u8)(128 - i);
      ClActor *a = ClActor_Create(in->typeIconUnit, (u16)in->ballChars, (u16)in->typeIconPltt, (u16)in->typeIconCells,
                                  &s, 1, in->heap);
      in->typeIcons[i] = a;
      if (!a) continue;
      ClActor_SetAutoAnim(a, FALSE);
      ClActor_SetVisible(a, TRUE);
      ClActor_SetPalette(a, TYPE_ICON_POS[i].palette, 0);
    }
  BtlvInput_LoadTypePalettes(in);
}

// The first types up to the type count stand for an empty mask.
void BtlvInput_ApplyTypeMask(BtlvInput *in) {
  u32 mask = in->typeMask;
  // A count of 17 gives 0x1FFFF. From 32 on the shift would be undefined, so all bits are set
  // directly.
  if (!mask) mask = in->typeCount >= 32 ? 0xFFFFFFFFu : (1u << in->typeCount) - 1;
  // This can hide icons but not show them, so it has to come after BtlvInput_LoadTypeIcons, which
  // makes them visible.
  for (u32 i = 0; i < BTLVIN_TYPE_ICONS; i++)
    if (in->typeIcons[i] && !(mask & (1u << i))) ClActor_SetVisible(in->typeIcons[i], FALSE);
}

// Replaces the ball of standby when studioMode is 2: the icons are loaded and masked first, then
// background 5 gets its own characters, screen and all 16 palettes before the layers are switched.
static void ShowTypeScreen(BtlvInput *in) {
  BtlvInput_LoadTypeIcons(in);
  BtlvInput_ApplyTypeMask(in);
  const u32 chars = BtlvInput_FileId(in, FILE_TYPE_CHARS);
  if (HasFile(in, chars)) QJL_BGSysLoadArcVCGRStatic(in->archive, chars, 5, 0, 0, FALSE, BtlvInput_TempHeapId(in));
  LoadScreen(in, 5, FILE_TYPE_SCREEN);
  LoadBgPalette(in, FILE_TYPE_PALETTES, 0, 16);
  SetLayer(4, LAYER_OFF);
  SetLayer(7, LAYER_OFF);
  SetLayer(5, LAYER_ON);
  SetLayer(6, LAYER_ON);
  in->typeScreenShown = TRUE;
}

void BtlvInput_SetupMoveScreen(BtlvInput *in) {
  // The page shows the moves of the front creature. Without a creature the arrays stay zero, and
  // all four tiles are drawn as empty.
  const u32 f = Front(in) < BTLVIN_CREATURES ? Front(in) : 0;
  const BattleVren *c = in->rotationCreatures[f];
  u16 moves[BTLVIN_MOVE_SLOTS] = {};
  u8 pp[BTLVIN_MOVE_SLOTS] = {}, maxPP[BTLVIN_MOVE_SLOTS] = {};
  if (c)
    for (u32 i = 0; i < BTLVIN_MOVE_SLOTS; i++) {
      moves[i] = c->moves[i].move;
      pp[i] = c->moves[i].pp;
      maxPP[i] = c->moves[i].maxPP;
    }
  std::memcpy(in->pageMoves, moves, sizeof moves);
  DrawMoveTiles(in, moves, pp, maxPP);
  // The buttons are adjusted after DrawMoveTiles, which sets them from the PP alone; the cases
  // below may overrule it.
  in->enabled[BTLVIN_BUTTON_ROTATE_0] = ROTATE_BUTTONS_ENABLED[f][0];
  in->enabled[BTLVIN_BUTTON_ROTATE_1] = ROTATE_BUTTONS_ENABLED[f][1];
  in->noMoveMode = 1;
  // One usable move is enough to turn the mode off. A move may be unusable although it has PP,
  // which is why rotationUsable is asked.
  for (u32 i = 0; i < BTLVIN_MOVE_SLOTS; i++)
    if (in->rotationUsable[f][i]) in->noMoveMode = 0;
  // A fainted or missing creature can be looked at but not used: the moves are dimmed and off, and
  // no struggle label is shown. The rotate and cancel buttons keep their state.
  if (!c || IsFainted(c)) {
    for (u32 i = 0; i < BTLVIN_MOVE_SLOTS; i++) in->enabled[i] = 0;
    in->noMoveMode = 0;
    DimTiles(in, 8);
  } else if (in->noMoveMode) {
    // Button 0 stands for the struggle label, although the move in slot 0 cannot be used itself.
    in->enabled[0] = 1;
    CreateStruggleActor(in);
    DimTiles(in, 8);
  } else {
    DimTiles(in, 0);
  }
}

static void ClearScreen(BtlvInput *in) {
  in->flags &= ~(u64)BTLVIN_FLAG_KEY_DECISION;
  // Pages only switch on the buttons they have, so anything left from the page before must be
  // cleared here.
  std::memset(in->enabled, 0, sizeof in->enabled);
  std::memset(in->present, 0, sizeof in->present);
  ClearWindows(in);
  DeleteMoveTypeIcons(in);
  DeleteStruggleActor(in);
  for (ClActor *&a : in->weatherIcons) DeleteActor(a);
  in->weatherShown = 0;
  in->shooterShown = FALSE;
  if (in->archive) QJL_BGSysFillScrArea(4, 0, 32, 2, 32, 32, 0);
  // Takes back the dimming that the rotation page may have set with DimTiles.
  SetPaletteLevel(in, 0x3E00, 0x0700, 0);
}

void BtlvInput_SetScreen(BtlvInput *in, s32 page, const void *params) {
  // Kept before the page is overwritten, since the choice of transition depends on where the
  // screen comes from.
  const s32 from = in->page;
  ClearScreen(in);
  in->flags &= ~(u64)(BTLVIN_FLAG_FINGER_STATE_MASK | BTLVIN_FLAG_FINGER_STEP_MASK);
  // Cancelling with B is the default for every page; the yes/no page takes it away when its
  // parameters say so.
  in->flags |= BTLVIN_FLAG_B_CANCELS;
  in->page = page;
  switch (page) {
  case BTLVIN_SCREEN_STANDBY:
    in->pendingDecision = -1;
    if (from != (s32)BTLVIN_SCREEN_STANDBY) {
      // The command and yes/no pages have no move tiles to take away, so they use the short way
      // back.
      StartTransition(in, from == (s32)BTLVIN_SCREEN_COMMAND || from == (s32)BTLVIN_SCREEN_YESNO ? CommandToStandbyTask
                                                                                                 : OtherToStandbyTask,
                      from);
      if (in->forBattle) BtlvEffect_StopIdleEffect();
      DeleteBallIcons(in);
      DeletePartyIcons(in);
      BtlvInput_StartWindowClear(in);
      FadeBasePalettes(in, 0, 12);
      // With the key cursor in use, its corners are hidden on standby, and the flag notes that it
      // should come back on the next page.
      if (in->keyCursorFlag && *in->keyCursorFlag) {
        for (ClActor *a : in->cursorCorners)
          if (a) ClActor_SetVisible(a, FALSE);
        in->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
      }
    } else {
      ApplyBallScale(in, BALL_SCALE_STANDBY, 152);
      SetLayer(4, LAYER_OFF);
      SetLayer(5, LAYER_OFF);
      SetLayer(7, LAYER_ON);
      if (in->studioMode == 2) {
        ShowTypeScreen(in);
      } else if (in->paletteFade && in->paletteFade->slots[PFADE_SUB_BG].unfaded) {
        // The same palettes, level and colour at which FadeBasePalettes ends on standby, set here
        // without the animation.
        PaletteFade_BlendPalettes(in->paletteFade, PFADE_SUB_BG, 0x3, 12, DIM_COLOUR);
      }
    }
    break;
  case BTLVIN_SCREEN_COMMAND: {
    // The caller's parameters must be writable: viewPos is replaced below by the creature's index.
    BtlvInputCommandParams *p = (BtlvInputCommandParams *)params;
    in->viewPos = (s32)p->viewPos;
    if (in->forBattle) {
      BtlvEffect_SetIdleEffectMode(2);
      BtlvEffect_ZoomCamera((u32)in->viewPos, 1, 10, 0, 8);
    }
    // Positions 0 and 1 are the index itself; from 2 on every second position is on the player's
    // side, so 2, 4 and 6 become 0, 1 and 2.
    in->creatureIndex = in->viewPos <= 1 ? in->viewPos : (in->viewPos - 2) / 2;
    if ((u32)in->creatureIndex >= BTLVIN_CREATURES) in->creatureIndex = 0;
    p->viewPos = (u32)in->creatureIndex;
    if (p->backMode) in->flags |= BTLVIN_FLAG_BACK_MODE;
    else in->flags &= ~(u64)BTLVIN_FLAG_BACK_MODE;
    // If a different creature now stands at this position, the cursor places remembered for the
    // old one no longer fit and are forgotten.
    if (from == (s32)BTLVIN_SCREEN_STANDBY && in->forBattle &&
        (BtlvGauge_CheckChanged(BtlvEffect_GetGauge(), (u32)in->viewPos) ||
         BtlvMcss_CheckChanged(BtlvEffect_GetMcss(), (u32)in->viewPos))) {
      std::memset(in->rememberedCursors[in->creatureIndex], 0, BTLVIN_SCREEN_COUNT);
      in->memory[in->creatureIndex] = {};
    }
    std::memcpy(in->balls, p->balls, sizeof in->balls);
    for (u32 i = 0; i < 4; i++) in->enabled[i] = 1;
    in->enabled[BTLVIN_BUTTON_BAG] = BtlvEffect_IsBagEnabled() ? 1 : 0;
    CreatePartyIcons(in, p);
    CreateWeatherIcons(in, p->weather);
    // Needs the view position and the back-mode flag set above, and must come before
    // StartTransition, which copies the result.
    in->buttonScreen = ChooseButtonMap(in);
    DrawShooterEnergy(in, p->shooterEnergy);
    if (from == (s32)BTLVIN_SCREEN_MOVE || from == (s32)BTLVIN_SCREEN_ROTATION) {
      // The new party icons stay hidden until MovesToCommandTask has finished its animations and
      // switches them on again. The ball icons are still there from before and just slide back.
      if (in->partyIconUnit) ClActUnit_SetActive(in->partyIconUnit, FALSE);
      BOOL icons = FALSE;
      for (ClActor *a : in->partyIcons) icons |= a != nullptr;
      if (icons) BtlvInput_StartClearBlend(in);
      StartTransition(in, MovesToCommandTask, from);
    } else {
      CreateVoskListIcons(in, 0);
      if (p->secondRow) {
        // The flag outlasts this page: the move pages read it to rebuild the second row, and
        // ActorSlideTask to move it.
        in->flags |= BTLVIN_FLAG_SECOND_BALL_ROW;
        CreateVoskListIcons(in, 1);
      } else {
        in->flags &= ~(u64)BTLVIN_FLAG_SECOND_BALL_ROW;
      }
      StartTransition(in, StandbyToCommandTask, from);
    }
    break;
  }
  case BTLVIN_SCREEN_MOVE: {
    const BtlvInputMoveParams *p = (const BtlvInputMoveParams *)params;
    DrawMoveTiles(in, p->moves, p->pp, p->maxPP);
    in->viewPos = (s32)p->viewPos;
    in->infoLock = (s32)p->transformed;
    std::memcpy(in->pageMoves, p->moves, sizeof in->pageMoves);
    if (in->forBattle && (in->battleStyle == 1 || in->battleStyle == 2)) {
      BtlvEffect_RestartIdleEffect(2);
      BtlvEffect_Start(EFFECT_MOVE_SELECT);
    }
    if (from == (s32)BTLVIN_SCREEN_TARGET) {
      StartTransition(in, TargetToMovesTask, from);
    } else if (from == (s32)BTLVIN_SCREEN_STANDBY) {
      // Standby deleted the ball icons, so they are made again from the states stored by the last
      // command page.
      CreateVoskListIcons(in, 0);
      if (in->flags & BTLVIN_FLAG_SECOND_BALL_ROW) CreateVoskListIcons(in, 1);
      StartTransition(in, StandbyToMovesTask, from);
    } else {
      DeletePartyIcons(in);
      StartTransition(in, CommandToMovesTask, from);
    }
    break;
  }
  case BTLVIN_SCREEN_TARGET:
    DrawTargetPanels(in, (const BtlvInputTargetParams *)params);
    StartTransition(in, ToTargetTask, from);
    break;
  case BTLVIN_SCREEN_YESNO: {
    const BtlvInputYesNoParams *p = (const BtlvInputYesNoParams *)params;
    PrintCentred(in, in->mainWindow, p->yes, 128, 16, Colour(1, 2, 0));
    PrintCentred(in, in->mainWindow, p->no, 128, 64, Colour(1, 2, 0));
    if (in->mainWindow) BmpWin_FlushChar(in->mainWindow);
    in->enabled[BTLVIN_BUTTON_YES] = in->enabled[BTLVIN_BUTTON_NO] = 1;
    LoadScreen(in, 5, FILE_FIELD_YESNO);
    if (!p->canCancel) in->flags &= ~(u64)BTLVIN_FLAG_B_CANCELS;
    StartTransition(in, YesNoTask, from);
    break;
  }
  case BTLVIN_SCREEN_ROTATION: {
    const BtlvInputRotationParams *p = (const BtlvInputRotationParams *)params;
    if (from != (s32)BTLVIN_SCREEN_STANDBY) in->flags &= ~(u64)BTLVIN_FLAG_ROTATION_CLEAR_MASK;
    std::memcpy(in->rotationCreatures, p->creatures, sizeof in->rotationCreatures);
    std::memcpy(in->rotationUsable, p->usable, sizeof in->rotationUsable);
    // Must follow the two copies above, because it reads the creatures and their usable moves from
    // the input.
    BtlvInput_SetupMoveScreen(in);
    if (from == (s32)BTLVIN_SCREEN_STANDBY) {
      CreateVoskListIcons(in, 0);
      if (in->flags & BTLVIN_FLAG_SECOND_BALL_ROW) CreateVoskListIcons(in, 1);
      StartTransition(in, StandbyToMovesSlotTask, from);
    } else {
      StartTransition(in, RotationScreenTask, from);
    }
    break;
  }
  case BTLVIN_SCREEN_RECORDER: {
    // Copied whole, since the transition task draws the text some frames later, when the caller's
    // parameters may be gone.
    in->recorder = *(const BtlvInputRecorderParams *)params;
    for (u32 i = 0; i < 3; i++) in->enabled[i] = 1;
    if (in->studioMode != 2) DrawRecorderCount(in);
    if (from == (s32)BTLVIN_SCREEN_STANDBY) {
      StartTransition(in, StandbyToMessageTask, from);
    } else {
      // The page is already open, so only the button picture and the text are renewed, without a
      // transition.
      if (in->studioMode != 2) {
        const BOOL kind0 = in->recorder.messageKind == 0;
        SetScroll(4, kind0 ? 0 : 256, kind0 ? 256 : 0);
      }
      DrawRecorderText(in);
    }
    break;
  }
  case BTLVIN_SCREEN_TWO_CHOICE:
    StartTransition(in, RecorderOpenTask, from);
    in->enabled[0] = in->enabled[1] = 1;
    break;
  default:
    // An unknown page keeps the old page number, though its buttons and windows were already
    // cleared above.
    in->page = from;
    break;
  }
}

}  // namespace QZ_NS
