// The field's text palettes: both font palettes into a layer's palette,
// after the text printers when asked; the standard dialog box and the
// signpost's; the small services scripts share with the field.
#include "e/field_message.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/player_data.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/voskel.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 FONT_PALETTE_0_OFFSET = 416, FONT_PALETTE_1_OFFSET = 384;
constexpr u8 BOX_X = 2, BOX_Y = 19, BOX_WIDTH = 27, BOX_HEIGHT = 4, BOX_PALETTE = 12, FRAME_PALETTE = 10;
constexpr u8 LAYER_MAIN_TEXT = 3, LAYER_SUB_TEXT = 7, FONT_DIALOG = 1, BACKGROUND = 15;
// A box of 27 by 4 covers 108 tiles, so the one starting at 567 ends at 674, just before SIGN_TILE
// at 675. Widening the box would run into the signpost's frame tiles.
constexpr u16 BOX_TILE_MAIN = 567, BOX_TILE_SUB = 404, FRAME_TILE = 994;
constexpr u8 SIGN_PALETTE = 9, SIGN_PICTURE_X = 9, SIGN_PICTURE_WIDTH = 20;
constexpr u16 SIGN_TILE = 675;
} // namespace

QZ_MACHDATA u16 sTitans[TITANS];
VAZ_ROM_TABLE("field_message_sTitans", sTitans, "u16")

void FieldMessage_LoadTextPalettes(u32 layer, BOOL resetPrinters) {
  // Only the exact value TRUE resets the printers; another non-zero value does not.
  if (resetPrinters == TRUE) ResetAllTextPrinters();
  LoadFontPal0(layer, FONT_PALETTE_0_OFFSET, HEAP_FIELD_MAP);
  LoadFontPal1(layer, FONT_PALETTE_1_OFFSET, HEAP_FIELD_MAP);
}

void DialogBox_AddWindowToLayer3(BgConfig *bgConfig, Window *window, u32 layer) {
  // Any layer other than 3 counts as the sub screen's: the window then goes to layer 7, whatever
  // number was passed.
  const bool main = layer == LAYER_MAIN_TEXT;
  AddWindowParameterized(bgConfig, window, main ? LAYER_MAIN_TEXT : LAYER_SUB_TEXT, BOX_X, BOX_Y, BOX_WIDTH,
                         BOX_HEIGHT, BOX_PALETTE, main ? BOX_TILE_MAIN : BOX_TILE_SUB);
}

void DialogBox_LoadFrame(Window *window, const Options *options) {
  // The load and the draw below must name the same first tile and palette. The clear comes between
  // them, so the window is drawn with a plain background instead of what its buffer held before.
  LoadUserFrameGfx2(window->bgConfig, window->bgId, FRAME_TILE, FRAME_PALETTE, Options_GetFrame(options),
                    HEAP_FIELD_MAP);
  DialogBox_Clear(window);
  DrawFrameAndWindow2(window, FALSE, FRAME_TILE, FRAME_PALETTE);
}

void DialogBox_Clear(Window *window) { FillWindowPixelBuffer(window, BACKGROUND); }

u8 DialogBox_PrintMessage(Window *window, const String *text, const Options *options, BOOL speedUpAllowed) {
  // These three settings take no window or printer, so they are set before each printer is added;
  // otherwise a message would run with what the previous one left behind.
  TextFlags_SetCanABSpeedUpPrint(speedUpAllowed);
  TextFlags_SetAutoScrollParam(0);
  TextFlags_SetCanTouchSpeedUpPrint(FALSE);
  // The speed follows the player's options. The returned id is what DialogBox_IsPrintFinished
  // takes.
  return AddTextPrinterParameterized(window, FONT_DIALOG, text, 0, 0, Options_GetTextFrameDelay(options), nullptr);
}

u8 DialogBox_PrintMessageEx(Window *window, const String *text, u32 font, u32 speed, BOOL speedUpAllowed,
                            u32 autoScroll) {
  // Font, speed and auto-scroll come from the caller here instead of the options and fixed values;
  // speeding up by touch stays off.
  TextFlags_SetCanABSpeedUpPrint(speedUpAllowed);
  TextFlags_SetAutoScrollParam(autoScroll);
  TextFlags_SetCanTouchSpeedUpPrint(FALSE);
  return AddTextPrinterParameterized(window, font, text, 0, 0, speed, nullptr);
}

BOOL DialogBox_IsPrintFinished(u8 printerId) { return !TextPrinterCheckActive(printerId); }

void DialogBox_AddWindowToLayer3WithXOffset(BgConfig *bgConfig, Window *window, u32 signpostKind, u32 layer) {
  // Kinds 0 and 1 get a narrower box that starts further right and ends at the same column: 9 + 20
  // = 29, as 2 + 27 = 29.
  const bool main = layer == LAYER_MAIN_TEXT, picture = signpostKind <= 1;
  AddWindowParameterized(bgConfig, window, main ? LAYER_MAIN_TEXT : LAYER_SUB_TEXT, picture ? SIGN_PICTURE_X : BOX_X,
                         BOX_Y, picture ? SIGN_PICTURE_WIDTH : BOX_WIDTH, BOX_HEIGHT, SIGN_PALETTE,
                         main ? BOX_TILE_MAIN : BOX_TILE_SUB);
}

void DialogBox_DrawFrameWithWayfindingGraphic(Window *window, u32 signpostKind, u32 picture) {
  LoadMapSignpostFrameAndGraphic(window->bgConfig, window->bgId, SIGN_TILE, SIGN_PALETTE, signpostKind, picture,
                                 HEAP_FIELD_MAP);
  DialogBox_Clear(window);
  DrawFrameAndWindow3(window, FALSE, SIGN_TILE, SIGN_PALETTE, signpostKind);
}

// ---------------------------------------------------------------- script utilities

u32 CountDigits(u32 value) {
  u32 digits = 1;
  // For 1234 the bounds 10, 100 and 1000 are passed, giving 4; zero gives 1. The limit on bound
  // stops the count at eight digits and keeps the multiplication within 32 bits.
  for (u32 bound = 10; bound <= 10000000 && value >= bound; bound *= 10) digits++;
  // Nine digits and more were never expected: they read as one.
  return value >= 100000000 ? 1 : digits;
}

BOOL ItemIsTMOrHM(u16 item) { return item >= 328 && item <= 427; }

namespace {
// One row covers the counts above the previous row's upTo, up to and including its own. Rows must
// stay in ascending order, since Rate takes the first that fits.
struct Rating {
  u16 upTo, message;
};
constexpr Rating OLVAR_RATINGS[] = {{9, 28},    {19, 29},  {34, 30},  {49, 31},  {64, 32},  {79, 33},
                                    {94, 34},   {109, 35}, {124, 36}, {139, 37}, {154, 38}, {169, 39},
                                    {184, 40},  {199, 41}, {214, 42}, {229, 43}, {244, 44}, {253, 45}};
constexpr Rating NATIONAL_RATINGS[] = {{100, 46}, {150, 47}, {200, 48}, {250, 49}, {300, 50}, {350, 51},
                                       {400, 52}, {435, 53}, {465, 54}, {475, 55}, {483, 56}};
constexpr u16 RATING_BANK = 1194, RATING_BANK_COMPLETE = 1199;

// A count of 10 in the first table skips the row ending at 9 and takes message 29 from the one
// ending at 19. Past the last row the other bank is used, and only there does complete matter:
// non-zero picks the message after complete0.
template <size_t N>
static u16 Rate(const Rating (&table)[N], u32 count, u32 complete, u16 *bank, u16 complete0) {
  for (const Rating &r : table)
    if ((u16)count <= r.upTo) {
      *bank = RATING_BANK;
      return r.message;
    }
  *bank = RATING_BANK_COMPLETE;
  return complete ? (u16)(complete0 + 1) : complete0;
}
} // namespace

u16 GetKrothaOlvarZuvRating(u32 count, u32 complete, u16 *bank) { return Rate(OLVAR_RATINGS, count, complete, bank, 22); }
u16 GetKrothaNationalZuvRating(u32 count, u32 complete, u16 *bank) {
  return Rate(NATIONAL_RATINGS, count, complete, bank, 24);
}

// Zero is also the answer for an empty party or one of eggs only, so the result alone does not
// prove that slot 0 holds a hatched creature.
u32 Save_GetPartyLead(SaveData *save) {
  Party *party = SaveArray_Party_Get(save);
  for (u32 slot = 0; slot < Party_GetCount(party); slot++)
    if (!GetVrenData(Party_GetVrenByIndex(party, slot), VREN_IS_EGG, nullptr)) return slot;
  return 0;
}

// Falls back to 0 in the same way when no hatched creature has HP left.
u32 Save_GetPartyLeadAlive(SaveData *save) {
  Party *party = SaveArray_Party_Get(save);
  for (u32 slot = 0; slot < Party_GetCount(party); slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    if (!GetVrenData(vren, VREN_IS_EGG, nullptr) && GetVrenData(vren, VREN_HP, nullptr)) return slot;
  }
  return 0;
}

// Each titan is searched for through the whole party, and the first one missing ends the check.
BOOL Save_PlayerHasAllTitansInParty(SaveData *save) {
  Party *party = SaveArray_Party_Get(save);
  // By the species itself: an egg of a titan counts.
  for (u16 titan : sTitans) {
    bool found = false;
    for (u32 slot = 0; slot < Party_GetCount(party) && !found; slot++)
      found = GetVrenData(Party_GetVrenByIndex(party, slot), BOX_VREN_SPECIES, nullptr) == titan;
    if (!found) return FALSE;
  }
  return TRUE;
}

// Modes 0 to 4 give twice their number and 6 stands apart. Any other mode asserts and then shares
// mode 0's index.
u32 BattleTower_GetRecordStreakStatIndex(u32 mode) {
  switch (mode) {
  case 0: return 0;
  case 1: return 2;
  case 2: return 4;
  case 3: return 6;
  case 4: return 8;
  case 6: return 112;
  default: QJX_AssertFail(); return 0;
  }
}

// ---------------------------------------------------------------- shaking and blinking a map object

namespace {
struct ShakeEnv {
  MapObject *object;
  s32 angle;
  FX_fx32 xAmplitude, zAmplitude;
  s32 cycles, step;
};

struct BlinkEnv {
  MapObject *object;
  s16 toggles;
  u16 framesPerPhase;
  u8 counter, hidden;
};

constexpr u32 HEAP_FIELD_TASKS = 11;
constexpr FX_fx32 FX_UNIT = 1 << 12;

// The product is taken in 64 bits so it cannot overflow, and half a unit (2048) is added before
// the 12 fraction bits go: 1 times 2048 gives 1, not 0.
FX_fx32 RoundedProduct(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

BOOL Task_ObjectShake(TaskManager *task) {
  auto *env = static_cast<ShakeEnv *>(TaskManager_GetEnvironment(task));
  // Zeroing the vector puts the object back in place before the task frees its own environment and
  // ends.
  if (env->cycles <= 0) {
    const VEC_Vec zero = {0, 0, 0};
    MapObject_SetFacingVector(env->object, &zero);
    Heap_Free(env);
    return TRUE;
  }
  const FX_fx32 sine = QJX_SinDeg((u16)env->angle);
  const VEC_Vec offset = {RoundedProduct(sine, env->xAmplitude), 0, RoundedProduct(sine, env->zAmplitude)};
  MapObject_SetFacingVector(env->object, &offset);
  env->angle += env->step;
  // The angle restarts from 0 and drops the excess: with a step of 100 the frames use 0, 100, 200
  // and 300, then a cycle is counted off.
  if (env->angle >= 360) env->angle = 0, env->cycles--;
  return FALSE;
}

BOOL Task_ObjectBlink(TaskManager *task) {
  auto *env = static_cast<BlinkEnv *>(TaskManager_GetEnvironment(task));
  MapObject_SetVisible(env->object, env->hidden);
  // The counter is compared before it rises, so a phase lasts framesPerPhase + 1 calls, and there
  // are toggles + 1 phases: 1 toggle with 2 frames takes 6 calls. The last flip is never applied,
  // as the task ends first.
  if (env->counter++ >= env->framesPerPhase) {
    env->hidden ^= 1;
    env->counter = 0;
    if (env->toggles-- == 0) {
      Heap_Free(env);
      return TRUE;
    }
  }
  return FALSE;
}

template <typename T> static T *TaskEnv() {
  auto *env = static_cast<T *>(Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(T)));
  std::memset(env, 0, sizeof(T));
  return env;
}
} // namespace

// The step must be above zero, or the angle never reaches 360 and no cycle is counted off.
// Amplitudes are whole numbers, turned into fixed point here.
void FieldSystem_StartObjectShake(TaskManager *task, MapObject *object, s32 cycles, s32 degreesPerFrame,
                                  s32 xAmplitude, s32 zAmplitude) {
  auto *env = TaskEnv<ShakeEnv>();
  env->object = object, env->cycles = cycles, env->step = degreesPerFrame;
  env->xAmplitude = xAmplitude * FX_UNIT, env->zAmplitude = zAmplitude * FX_UNIT;
  TaskManager_Call(task, Task_ObjectShake, env);
}

void FieldSystem_StartObjectBlink(TaskManager *task, MapObject *object, s16 toggles, u16 framesPerPhase) {
  auto *env = TaskEnv<BlinkEnv>();
  env->object = object, env->toggles = toggles, env->framesPerPhase = framesPerPhase;
  TaskManager_Call(task, Task_ObjectBlink, env);
}

} // namespace QZ_NS
