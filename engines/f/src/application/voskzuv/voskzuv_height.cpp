// The size page's height comparison on the upper screen: the creature as
// a dark silhouette beside the player's trainer sprite, both scaled and
// placed by the index's comparison data, with their names and heights.
#include "f/bg_config.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_size.h"
#include "f/voskzuv_sort.h"
#include "f/window.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

// The plane masks list layers by bit: 42 is layers 1 and 3 plus the backdrop, 47 is layers 0 to 3
// plus the backdrop. Neither holds the object plane, so the trainer sprite joins the blend through
// its translucent mode.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  TEXT_COLOURS = 0x20100,
  MEMBER_CHARS = 33,
  MEMBER_MAP = 74,
  LAYER_TEXT = 1,
  LAYER_BACK = 3,
  MSG_TITLE = 43,
  MSG_HEIGHT = 9,
  MSG_TRAINER_HEIGHT = 95,
  PRIORITY = 31,
  PLANES_FIRST = 42,
  PLANES_SECOND = 47,
  AFFINE_DOUBLE = 2,
};

// NATURAL is the scale for unchanged size, so 128 means half. DARK and BLEND_FULL are the ends of
// the brightness and blend ranges.
constexpr s32 FX32_ONE = 4096, DARK = -16, BLEND_FULL = 16, NATURAL = 256, CENTRE_Y = 88, CREATURE_X = 88,
              TRAINER_X = 168;
// Characters, palette (five lines), cells, animations.
constexpr u32 kMembers[4] = {93, 14, 91, 92};
// Each id is 7000 plus its member number, which keeps it apart from the label's and the cursor's
// ids in the shared collections.
constexpr u32 kIds[4] = {7093, 7014, 7091, 7092};

// Null text prints nothing. A negative x is raised to 0, since as an unsigned value it would
// become a huge column.
void Print(Window *window, const String *text, s32 x, u32 y) {
  if (text)
    Text_AddPrinterWithParamsAndColor(window, FONT_SYSTEM, text, (u32)(x < 0 ? 0 : x), y, TEXT_SPEED_INSTANT,
                                      TEXT_COLOURS, nullptr);
}

// Printed from `x`, or ending at it; the text is freed.
void PrintOwned(Window *window, String *text, s32 x, u32 y, bool rightEdge) {
  if (!text) return;
  // For a right edge at 110, text 48 pixels wide starts at 62. Text wider than the edge allows
  // gives a negative start, which Print raises to 0.
  Print(window, text, rightEdge ? x - (s32)Font_CalcStringWidth(FONT_SYSTEM, text, 0) : x, y);
  String_Free(text);
}

String *Entry(u32 bank, u32 entry, u32 heapId) {
  return MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, entry, heapId);
}

// Writes the title and two columns, the creature on the left and the trainer on the right, each
// with a name above a height. Strings made here are freed here.
void Texts(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 species, u32 heapId) {
  Window *w = &g->window;
  if (String *title = Entry(VOSKZUV_MESSAGE_BANK, MSG_TITLE, heapId)) {
    Print(w, title, (s32)Font_CalcCenterAlignment(FONT_SYSTEM, title, 0, 256), 24);
    String_Free(title);
  }
  PrintOwned(w, Entry(VOSKZUV_MESSAGE_BANK, MSG_HEIGHT, heapId), 32, 168, false);
  PrintOwned(w, Entry(VOSKZUV_MESSAGE_BANK, MSG_HEIGHT, heapId), 152, 168, false);
  PrintOwned(w, MessageUtil_SpeciesName(species, heapId), 26, 152, false);
  PrintOwned(w, Entry(Height_Message_Bank_Index(), species, heapId), 110, 168, true);
  // The sort data keeps the trainer's name.
  Print(w, VoskzuvSort_TrainerName(sort), 146, 152);
  // The trainer's height has two entries, 95 for gender 0 and 96 for any other value.
  const u32 trainerEntry = MSG_TRAINER_HEIGHT + (VoskzuvSort_TrainerGender(sort) != 0 ? 1 : 0);
  PrintOwned(w, Entry(VOSKZUV_MESSAGE_BANK, trainerEntry, heapId), 230, 168, true);
  Window_ScheduleCopyToVRAM(w);
}

// Draws the background and text, then both figures. Without comparison data both stand at row 88
// in natural size.
void Build(VoskzuvGraphicData *g, const HeightCheckMainData *d, HeightCheckMainGraphics *v, u32 heapId) {
  const VoskzuvSortData *sort = d->sortData;
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(sort);
  HeightWeightData *hw = sort->heightWeight;
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  Texts(g, sort, species, heapId);
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds, 5,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  const s32 trainerY = CENTRE_Y + (hw ? Voskzuv_HeightWeightData_TrainerPos(hw, species) : 0);
  const u32 anim = VoskzuvSort_TrainerGender(sort) != 0 ? 6 : 5;
  v->trainer = VoskzuvGraphics_AddMainSprite(g, kIds, TRAINER_X, trainerY, anim, PRIORITY, heapId);
  if (v->trainer) {
    const s32 scale = HeightCheckMain_Scale(hw ? Voskzuv_HeightWeightData_TrainerScale(hw, species) : NATURAL);
    // Turns the scale into fixed point: 128 becomes 128 * 4096 / 256 = 2048, which is one half.
    const VEC_Vec affine = {scale * FX32_ONE / NATURAL, scale * FX32_ONE / NATURAL, FX32_ONE};
    // Double-size affine mode gives the sprite a drawing area twice as wide and high, so an
    // enlarged trainer isn't cut off at its edges.
    Sprite_SetAffineScaleEx(v->trainer, &affine, AFFINE_DOUBLE);
  }
  // The silhouette: the creature faded to black.
  const s32 creatureY = CENTRE_Y + (hw ? Voskzuv_HeightWeightData_VoskelPos(hw, species) : 0);
  VoskzuvMain_DisplayVoskelSprite(g, sort, species, 2, CREATURE_X, creatureY);
  if (VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(g, 0)) {
    // Start and end level are equal, so the creature is dark at once instead of fading.
    // GraphicsExit undoes this with level 0.
    VoskelSprite_StartFade(creature, 15, 15, 0, 0);
    const s32 scale = HeightCheckMain_Scale(hw ? Voskzuv_HeightWeightData_VoskelScale(hw, species) : NATURAL);
    VoskelSprite_SetAttribute(creature, VOSKEL_SPRITE_ATTR_SCALE_X, scale);
    VoskelSprite_SetAttribute(creature, VOSKEL_SPRITE_ATTR_SCALE_Y, scale);
    // Sets the row once more, so the creature ends at creatureY whatever offset was applied while
    // it was created.
    VoskelSprite_SetAttribute(creature, VOSKEL_SPRITE_ATTR_Y, creatureY);
  }
}

// Entering goes from dark to normal while the blend weight rises from 0 to 16; leaving runs both
// backwards. The trainer is made translucent even when this page doesn't own the blend.
void StartBlend(VoskzuvGraphicData *g, const HeightCheckMainData *d, HeightCheckMainGraphics *v, BOOL entering) {
  if (v->trainer) Sprite_SetExplicitOAMMode(v->trainer, GX_OAM_MODE_XLU);
  if (!EntryMain_IsPageSwitch(d->entryScreen)) return;
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, 1, entering ? DARK : 0, entering ? 0 : DARK,
                                      entering ? 0 : BLEND_FULL, entering ? BLEND_FULL : 0, PLANES_FIRST, PLANES_SECOND,
                                      0);
}

// On a page switch this page advances the blend itself. Otherwise it only looks, because stepping
// a blend driven elsewhere would run it too fast.
BOOL BlendDone(VoskzuvGraphicData *g, const HeightCheckMainData *d) {
  return EntryMain_IsPageSwitch(d->entryScreen) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                                                : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
}

int DataDone(VoskzuvDataMan *, void *) { return 1; }
int DataMain(VoskzuvDataMan *man, void *) { return man->exit ? 1 : 0; }

// Runs one stage per call and returns 1 when finished: allocate, build and start the blend, wait
// for the blend, done. A failed allocation keeps the stage at 0, so it is tried again on the next
// call.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((HeightCheckMainParts *)graphics)->graphics;
  const HeightCheckMainData *d = (const HeightCheckMainData *)data;
  HeightCheckMainGraphics *v = (HeightCheckMainGraphics *)man->work;
  const s32 step = man->state;
  if (step == 0 && !VoskzuvGraphicsMan_AllocWork(man, sizeof(HeightCheckMainGraphics))) return 0;
  // Build comes first because StartBlend changes the trainer sprite that Build creates. The work
  // pointer, read at the top, is valid from this stage on.
  if (step == 1) Build(g, d, v, (u32)man->heapId), StartBlend(g, d, v, TRUE);
  if (step == 2) {
    if (!BlendDone(g, d)) return 0;
    if (v->trainer) Sprite_SetExplicitOAMMode(v->trainer, GX_OAM_MODE_NORMAL);
  }
  if (step >= 3) return 1;
  man->state++;
  return 0;
}

int GraphicsMain(void *, VoskzuvGraphicsMan *, const void *, const VoskzuvDataMan *) { return 0; }

// Fades out, frees what Build made and then the work memory, one stage per call. Missing work
// means there is nothing to undo.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((HeightCheckMainParts *)graphics)->graphics;
  const HeightCheckMainData *d = (const HeightCheckMainData *)data;
  HeightCheckMainGraphics *v = (HeightCheckMainGraphics *)man->work;
  const s32 step = man->state;
  if (!v || step > 3) return 1;
  if (step == 0) StartBlend(g, d, v, FALSE);
  if (step == 1 && !BlendDone(g, d)) return 0;
  if (step == 2) {
    // The sprite goes before the resources it draws with.
    if (v->trainer) Sprite_Delete(v->trainer), v->trainer = nullptr;
    VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
    Window_FillTilemap(&g->window, 0);
    Window_CopyToVRAM(&g->window);
    Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
    if (VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(g, 0)) {
      // The creature stays in slot 0, which belongs to the shared graphics, so it is hidden and
      // its dark fade removed instead of being deleted.
      VoskelSprite_SetAttribute(creature, VOSKEL_SPRITE_ATTR_HIDE, 1);
      VoskelSprite_StartFade(creature, 0, 0, 0, 0);
    }
  }
  // The work memory goes last, since the stage before still reads the trainer and the resources
  // from it.
  if (step == 3) VoskzuvGraphicsMan_FreeWork(man);
  man->state++;
  return 0;
}

}  // namespace

// The comparison data holds the inverse of the scale: 512 gives 65536 / 512 = 128, half size, and
// 128 gives 512, double size. Zero or less falls back to natural size, which also avoids dividing
// by zero.
s32 HeightCheckMain_Scale(s32 value) { return value > 0 ? NATURAL * NATURAL / value : NATURAL; }

// Connects the page to the application's shared data, which HeightCheckMain_Free doesn't free
// separately. If the allocation fails, the data pointers are not touched.
void HeightCheckMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  // The three entries are the start, running and leaving phases. The data side has work only in
  // the middle one, where it waits for the exit flag.
  const VoskzuvDataFunc steps[3] = {DataDone, DataMain, DataDone};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(HeightCheckMainData), sizeof(HeightCheckMainParts), 0, steps,
                           drawing))
    return;
  HeightCheckMainData *d = (HeightCheckMainData *)screen->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  d->entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  ((HeightCheckMainParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void HeightCheckMain_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
