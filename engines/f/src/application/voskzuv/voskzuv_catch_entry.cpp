// The catch registration screen: the battle's upper screen turned into the
// index entry of the species just caught (label, category, types,
// footprint, height and weight, the creature), faded in from darkness,
// the cry once, then the background's first palette line alternating
// until the battle drives the screen out and frees it.
#include "f/voskzuv_catch_entry.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_info.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

// Filled from the ROM: main layers 1-3 and the character transfer.
QZ_MACHDATA static BgTemplate sCatchEntryLayers[3];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_catch_entry_sCatchEntryLayers", sCatchEntryLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static CharTransferTemplate sCatchEntryCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_catch_entry_sCatchEntryCharTransfer", sCatchEntryCharTransfer, "s32,u32*3")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  MSG_REGISTERED = 110,
  OBJ_MAPPING_MAIN = 0x00300010,  // 1D, 128 KB
  OBJ_MAPPING_SUB = 0x00000010,   // 1D, 32 KB
  MEMBER_BG_PALETTE = 6,
  MEMBER_BG_CHARS = 33,
  MEMBER_CURTAIN_MAP = 57,
  MEMBER_CYCLE_LOCAL = 23,
  MEMBER_CYCLE_NATIONAL = 24,
  MEMBER_CYCLE_SECOND = 26,
  TYPE_CHARS = 90,
  TYPE_PALETTE = 13,
  TYPE_CELLS = 88,
  TYPE_ANIMS = 89,
  TYPE_ID = 17000,
  TYPE_PALETTE_LINES = 5,
  FOOTPRINT_ID = 4000,
  CATEGORY_ANIM = 17,
  SPRITE_PRIORITY = 32,
  LABEL_PRIORITY = 2,
  TEXT_PALETTE = 12,
  HEIGHT_COLOURS = 0x020100,
  MESSAGE_COLOURS = 0x030400,
  CRY_TYPE = 14,
  CRY_LEVEL = 511,
  VRAM_TRANSFER_BG_PLTT_MAIN = 15,
  PALETTE_LINE_BYTES = 32,
  MAIN_BG_PALETTE_BYTES = 512,
  // 14 of the 16 object palette lines; the last two are not read into the fade buffer.
  MAIN_OBJ_PALETTE_BYTES = 448,
  ALL_PLANES = 0x3F,
  OBJ_PLANE = 16,
};

constexpr s32 FX32_ONE = 4096;

struct Placed {
  u32 member;
  u8 x, y;
};
// Member, then column and row on layer 3.
constexpr Placed kBackMaps[] = {{50, 0, 0}, {51, 0, 3}, {52, 12, 8}, {54, 0, 16}};

u32 Heap(const VoskzuvCatchEntry *e) { return (u32)e->heapId; }

// The ids stand for characters, palette, cells and animations in that order, and must already be
// loaded into the matching collections of e->resources. Returns null if the list gives no sprite;
// callers store that and test it later.
Sprite *NewSprite(VoskzuvCatchEntry *e, const u32 *ids, s32 x, s32 y, u32 anim) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, (s32)ids[0], (s32)ids[1], (s32)ids[2], (s32)ids[3], -1, -1, FALSE, 0,
                             e->resources[0], e->resources[1], e->resources[2], e->resources[3], nullptr, nullptr);
  const SpriteSetup setup = {e->spriteList, &header, {x * FX32_ONE, y * FX32_ONE, 0}, SPRITE_PRIORITY,
                             G2D_VRAM_TYPE_2DMAIN, e->heapId};
  Sprite *sprite = SpriteList_Add(&setup);
  if (sprite) Sprite_SetAnim(sprite, anim);
  return sprite;
}

// Shares the label's palette with the category text, so BuildLabel has to run before
// BuildTypesAndCategory. Slot 1 is the palette, as in e->resources.
G2dPaletteProxy *LabelPalette(VoskzuvCatchEntry *e) {
  SpriteResource *palette = e->speciesLabel.resources[1];
  return palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
}

// Takes layers 1 to 3 over from the battle. Their old tilemap buffers are freed before the new
// setup, which would otherwise replace them.
void BuildLayers(VoskzuvCatchEntry *e) {
  for (u8 i = 0; i < 3; i++) {
    const u8 layer = (u8)(1 + i);
    Bg_FreeTilemapBuffer(e->bgConfig, layer);
    Bg_InitFromTemplate(e->bgConfig, layer, &sCatchEntryLayers[i], BG_KIND_TEXT);
    // 32 bytes are one 16-colour tile: tile 0 becomes blank, and the cleared tilemap points at it.
    Bg_ClearTilesRange(layer, 32, 0, Heap(e));
    Bg_ClearTilemap(e->bgConfig, layer);
  }
  // Priority 0 is the front. Layer 0 stays visible but gives up its tilemap buffer.
  Bg_SetPriority(0, 0);
  Bg_ToggleLayer(0, 1);
  Bg_FreeTilemapBuffer(e->bgConfig, 0);
}

// Loads the label's graphics, then makes its sprites, then attaches the text, each step using the
// one before. Without a window the label still appears, just without name and number.
void BuildLabel(VoskzuvCatchEntry *e, VARC *archive, u32 species, s32 national) {
  VoskzuvGraphics_InitSpeciesLabelGraphics(&e->speciesLabel, e->resources, Heap(e), archive);
  VoskzuvGraphics_NewSpeciesLabel(&e->speciesLabel, e->spriteList, e->resources, Heap(e), LABEL_PRIORITY);
  Window *window = national ? VoskzuvMain_DisplayNameNumberNational(e->textManager, Heap(e), species)
                            : VoskzuvMain_DisplayNameNumberLocal(e->textManager, Heap(e), species);
  if (window) {
    // The text is placed relative to the name tag sprite, 64 pixels left and 8 up. The window is a
    // temporary source and is freed right after the update.
    const VoskzuvTextSetup setup = {e->textManager, window, LabelPalette(e), e->speciesLabel.nameTag, -64, -8, 0, 0,
                                    VOSKZUV_SCREEN_UPPER, e->heapId};
    VoskzuvGraphics_UpdateSpeciesLabel(&e->speciesLabel, &setup, 0, (s32)species, national);
    VoskzuvTextManager_FreeWindow(window);
  }
  VoskzuvMain_SetLabelPos(&e->speciesLabel, 172 * FX32_ONE, 32 * FX32_ONE);
  VoskzuvGraphics_SetSpeciesLabelDraw(&e->speciesLabel, 1);
}

void BuildFootprint(VoskzuvCatchEntry *e, u32 species, u32 form) {
  // The dragon's other forms step with the plain footprint of species 11.
  if (species == RIKRUKOUTH && form > 0) species = 11;
  // Footprints live in an archive of their own, closed again once the resources are loaded. If it
  // does not open, e->footprint stays null.
  VARC *archive = VARC_ctor(GetVoskzuvFootprintsVarcID(), Heap(e));
  if (!archive) return;
  const u32 members[4] = {GetSpeciesFootprintTiles(species), GetSharedFootprintPalette(), GetSharedFootprintCells(),
                          GetSharedFootprintAnims()};
  // One id can serve all four kinds because each kind has its own collection.
  const u32 ids[4] = {FOOTPRINT_ID, FOOTPRINT_ID, FOOTPRINT_ID, FOOTPRINT_ID};
  VoskzuvGraphics_LoadSpriteResources(e->footprintResources, e->resources, archive, members, ids, 1,
                                      G2D_VRAM_TYPE_2DMAIN, Heap(e));
  VARC_dtor(archive);
  e->footprint = NewSprite(e, ids, 120, 88, 0);
}

// The type icons and the category plate share one set of resources and differ in their animation.
void BuildTypesAndCategory(VoskzuvCatchEntry *e, VARC *archive, u32 species, u32 form) {
  const u32 members[4] = {TYPE_CHARS, TYPE_PALETTE, TYPE_CELLS, TYPE_ANIMS};
  const u32 ids[4] = {TYPE_ID, TYPE_ID, TYPE_ID, TYPE_ID};
  VoskzuvGraphics_LoadSpriteResources(e->typeResources, e->resources, archive, members, ids, TYPE_PALETTE_LINES,
                                      G2D_VRAM_TYPE_2DMAIN, Heap(e));
  const u32 first = SpeciesData_GetFormValue(species, form, 6), second = SpeciesData_GetFormValue(species, form, 7);
  e->typeIcons[0] = NewSprite(e, ids, 170, 72, VoskzuvGraphics_GetAnimIDfromType(first));
  // A species with a single type carries it in both values. The second icon then stays null, which
  // VoskzuvCatchEntry_Free allows for.
  if (second != first) e->typeIcons[1] = NewSprite(e, ids, 220, 72, VoskzuvGraphics_GetAnimIDfromType(second));
  e->category = NewSprite(e, ids, 192, 52, CATEGORY_ANIM);
  if (Window *window = InfoMain_CreateCategoryWindow(e->textManager, species, Heap(e))) {
    const VoskzuvTextSetup setup = {e->textManager, window, LabelPalette(e), e->category, -78, -8, 0, 0,
                                    VOSKZUV_SCREEN_UPPER, e->heapId};
    // The text hangs on the category sprite, so it is made only if that exists; the window is
    // freed either way.
    if (e->category) e->categoryText = VoskzuvTextManager_NextTextData(&setup);
    VoskzuvTextManager_FreeWindow(window);
  }
}

// The same characters are loaded for layers 3 and 2, since each layer's tilemap draws on its own
// layer's tiles. The transfers are scheduled after all pieces are in the buffers.
void BuildBackground(VoskzuvCatchEntry *e, VARC *archive) {
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_BG_PALETTE, PAL_LOAD_MAIN_BG, 0, 0, Heap(e));
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_BG_CHARS, e->bgConfig, 3, 0, 0, TRUE, Heap(e));
  for (const Placed &m : kBackMaps)
    VoskzuvGraphics_LoadTilemapFromVARC(archive, e->bgConfig, m.member, 3, m.x, m.y, FALSE, Heap(e));
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_BG_CHARS, e->bgConfig, 2, 0, 0, TRUE, Heap(e));
  VoskzuvGraphics_LoadTilemapFromVARC(archive, e->bgConfig, MEMBER_CURTAIN_MAP, 2, 0, 0, FALSE, Heap(e));
  Bg_ScheduleTilemapTransfer(e->bgConfig, 2);
  Bg_ScheduleTilemapTransfer(e->bgConfig, 3);
}

// Writes to the full-screen window on layer 1, whose single copy to VRAM at the end sends both
// texts. It needs no graphics archive, so it also runs when that failed to open.
void PrintTexts(VoskzuvCatchEntry *e) {
  InfoMain_RenderHeightWeightEntry(&e->window, (u32)e->species, Heap(e), 0, HEIGHT_COLOURS);
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, VOSKZUV_MESSAGE_BANK, MSG_REGISTERED, Heap(e));
  if (text) {
    // Instant speed draws the whole text before returning, which is why the string can be freed on
    // the next line.
    Text_AddPrinterWithParamsAndColor(&e->window, 0, text, 32, 0, TEXT_SPEED_INSTANT, MESSAGE_COLOURS, nullptr);
    String_Free(text);
  }
  Window_CopyToVRAM(&e->window);
}

// Loads the two palettes that StepCycle alternates. The files stay allocated as long as the
// screen, because the lines point into them.
void StartCycle(VoskzuvCatchEntry *e, VARC *archive, s32 national) {
  VoskzuvCatchPaletteCycle &c = e->cycle;
  const u32 members[2] = {national ? (u32)MEMBER_CYCLE_NATIONAL : (u32)MEMBER_CYCLE_LOCAL, MEMBER_CYCLE_SECOND};
  for (u32 i = 0; i < 2; i++) c.files[i] = Graphics_GetPlttDataFromOpenVARC(archive, members[i], &c.lines[i], Heap(e));
  // These are marks on one running count, not separate lengths: the first line ends at 16, the
  // second at 32.
  c.durations[0] = 16, c.durations[1] = 32;
  c.index = 0, c.count = 0;
  // Written straight to the hardware, because VoskzuvCatchEntry_New reads the palette back for the
  // fade right after Build.
  if (c.lines[0] && c.lines[0]->pRawData && c.lines[0]->szByte >= PALETTE_LINE_BYTES)
    GX_LoadBGPltt(c.lines[0]->pRawData, 0, PALETTE_LINE_BYTES);
}

void StepCycle(VoskzuvCatchPaletteCycle *c) {
  if (c->count < c->durations[c->index]) {
    c->count++;
    return;
  }
  // The count is cleared only when the index wraps, so the second line carries on from 16.
  if (++c->index > 1) c->index = 0, c->count = 0;
  const G2dPaletteData *line = c->lines[c->index];
  // A file shorter than a line is not sent.
  if (line && line->pRawData && line->szByte >= PALETTE_LINE_BYTES)
    VramTransfer_Request(VRAM_TRANSFER_BG_PLTT_MAIN, 0, line->pRawData, PALETTE_LINE_BYTES);
}

// Lifts the darkness, waits for the fades, plays the cry and waits for its end. Palette cycle and
// sprites keep running in every state, also after the end, until the screen is freed.
void Task(SysTask *, void *param) {
  VoskzuvCatchEntry *e = (VoskzuvCatchEntry *)param;
  switch (e->state) {
    case 0:
      // Removes the full darkening set in Build. The palette fade has been started by now and
      // takes over the dark picture.
      G2_BlendNone();
      e->state = 1;
      break;
    case 1: {
      // A creature whose picture could not be shown has no fade to wait for.
      const BOOL spriteFading = e->sprite && VoskelSprite_IsActive(e->sprite) && VoskelSprite_IsFadeActive(e->sprite);
      // Without palette data there is no palette fade, so only the creature's own fade counts.
      if ((!e->paletteData || PaletteData_GetSelectedBuffersMask(e->paletteData) == 0) && !spriteFading) e->state = 2;
      break;
    }
    case 2:
      // A refused cry counts as ended: the battle polls until it is done.
      if (!Sound_PlayVoskelCryEx(CRY_TYPE, (u16)e->species, CRY_LEVEL, CRY_LEVEL, CRY_LEVEL, 0))
        ErrorHandling_AssertFail();
      e->state = 3;
      break;
    case 3:
      if (!Sound_IsVoskelCryPlaying()) e->state = VOSKZUV_CATCH_ENTRY_DONE;
      break;
    default:
      break;
  }
  if (e->cycleOn == 1) StepCycle(&e->cycle);
  SpriteList_Update(e->spriteList);
}

// The order matters: the sprite list comes before the text manager, the collections before the
// label, footprint and type sprites, and the label before the category text that borrows its
// palette.
void Build(VoskzuvCatchEntry *e, const VoskzuvCatchEntryArgs *args, u32 species, u32 form) {
  VARC *archive = VARC_ctor(VOSKZUV_GRAPHICS_ARCHIVE, Heap(e));
  e->species = (s32)species;
  e->bgConfig = args->bgConfig;
  e->spriteList = SpriteList_InitRendering(VOSKZUV_CATCH_ENTRY_SPRITES, &e->renderer, Heap(e));
  Utility_Clear2DMainOAM(Heap(e));
  // Works on a copy, so the heap id does not end up in the shared template.
  CharTransferTemplate chars = sCatchEntryCharTransfer;
  chars.heapID = Heap(e);
  CharTransfer_InitWithVramModes(&chars, OBJ_MAPPING_MAIN, OBJ_MAPPING_SUB);
  VoskelSpriteTemplate tmpl;
  Voskel_BuildSpriteTemplate(&tmpl, args->creature, VOSKEL_SPRITE_FACE_FRONT);
  if (args->spriteManager)
    e->sprite = VoskelSpriteManager_CreateSprite(args->spriteManager, &tmpl, 48, 72, 0, 0, nullptr, nullptr);
  e->paletteData = args->paletteData;
  e->textManager = VoskzuvTextManager_New(e->spriteList, e->bgConfig, VOSKZUV_CATCH_ENTRY_TEXTS, Heap(e));
  BuildLayers(e);
  // Blacks out every plane while tiles, maps and palettes are replaced; Task lifts it in its first
  // state.
  G2_SetBlendBrightness(ALL_PLANES, -16);
  Window_Init(&e->window);
  Window_Add(e->bgConfig, &e->window, 1, 0, 0, 32, 32, TEXT_PALETTE, 0);
  Window_FillTilemap(&e->window, 0);
  Window_CopyToVRAM(&e->window);
  // The index equals the resource kind, an order NewSprite and LabelPalette rely on.
  for (u32 kind = 0; kind < 4; kind++)
    e->resources[kind] = SpriteResourceCollection_New(VOSKZUV_CATCH_ENTRY_RESOURCES, kind, Heap(e));
  GXLayers_EngineAToggleLayers(OBJ_PLANE, 1);
  if (archive) {
    BuildLabel(e, archive, species, args->nationalIndex);
    BuildFootprint(e, species, form);
    BuildTypesAndCategory(e, archive, species, form);
    BuildBackground(e, archive);
  } else {
    ErrorHandling_AssertFail();
  }
  PrintTexts(e);
  if (archive) StartCycle(e, archive, args->nationalIndex);
  // Set even without an archive; the cycle's lines are then null and StepCycle sends nothing.
  e->cycleOn = 1;
  if (archive) VARC_dtor(archive);
}

}  // namespace

// Returns a screen the caller must release with VoskzuvCatchEntry_Free, or null if there is no
// memory for it.
VoskzuvCatchEntry *VoskzuvCatchEntry_New(const VoskzuvCatchEntryArgs *args) {
  VoskzuvCatchEntry *e = (VoskzuvCatchEntry *)Heap_Alloc((u32)args->heapId, sizeof(VoskzuvCatchEntry));
  if (!e) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Zeroing matters beyond tidiness: state 0 is Task's first step, and null marks whatever Build
  // could not make.
  std::memset(e, 0, sizeof *e);
  e->heapId = args->heapId;
  const u32 species = Voskel_GetValue(args->creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(args->creature, VOSKEL_VALUE_FORM, nullptr);
  Voskzuv_SetupRikrukouth(species == RIKRUKOUTH ? form : 1);
  Build(e, args, species, form);
  if (e->paletteData) {
    // The fade works from these buffers, so they have to take in the palettes Build has just put
    // into the hardware.
    PaletteData_LoadBufferFromHardware(e->paletteData, PLTTBUF_MAIN_BG, 0, MAIN_BG_PALETTE_BYTES);
    PaletteData_LoadBufferFromHardware(e->paletteData, PLTTBUF_MAIN_OBJ, 0, MAIN_OBJ_PALETTE_BYTES);
  }
  // The creature fades by itself; the palette fade below covers the main background and object
  // buffers.
  if (e->sprite) VoskelSprite_StartFade(e->sprite, 10, 0, 0, 0);
  if (e->paletteData) {
    PaletteData_StartFade(e->paletteData, (1 << PLTTBUF_MAIN_BG) | (1 << PLTTBUF_MAIN_OBJ), 0xFFFF, 0, 15, 0, 0);
    PaletteData_SetAutoTransparent(e->paletteData, FALSE);
  }
  // Started last, so the first run of Task finds both fades under way.
  e->task = SysTask_Start(Task, e, 0);
  return e;
}

// Stays true once reached, as Task has no step that leaves the final state.
BOOL VoskzuvCatchEntry_IsDone(const VoskzuvCatchEntry *e) { return e->state == VOSKZUV_CATCH_ENTRY_DONE; }

// Task compares the flag with 1, so any other value halts the cycle on the line now shown.
void VoskzuvCatchEntry_SetPaletteCycle(VoskzuvCatchEntry *e, s32 flag) { e->cycleOn = flag; }

// The sprite is lent, not handed over, and VoskzuvCatchEntry_Free does not delete it.
VoskelSprite *VoskzuvCatchEntry_GetSprite(VoskzuvCatchEntry *e) { return e->sprite; }

// Takes a screen that is not null. Afterwards layers 0 to 3 have no tilemap buffers, so the caller
// must set up the ones it wants to use again.
void VoskzuvCatchEntry_Free(VoskzuvCatchEntry *e) {
  for (void *&file : e->cycle.files)
    if (file) Heap_Free(file), file = nullptr;
  for (Sprite *&icon : e->typeIcons)
    if (icon) Sprite_Delete(icon), icon = nullptr;
  VoskzuvGraphics_FreeSpriteResources(e->typeResources, e->resources);
  if (e->categoryText) VoskzuvTextManager_FreeTextData(e->categoryText), e->categoryText = nullptr;
  if (e->category) Sprite_Delete(e->category), e->category = nullptr;
  if (e->footprint) Sprite_Delete(e->footprint), e->footprint = nullptr;
  VoskzuvGraphics_FreeSpriteResources(e->footprintResources, e->resources);
  // The label object goes before the graphics it was made from.
  VoskzuvGraphics_FreeSpeciesLabel(&e->speciesLabel);
  VoskzuvGraphics_FreeSpeciesLabelGraphics(&e->speciesLabel, e->resources);
  for (SpriteResourceCollection *&c : e->resources)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (e->spriteList) SpriteList_Delete(e->spriteList);
  // Blanks the text in VRAM while the window and its layer still exist; the buffers go after it is
  // removed.
  Window_FillTilemap(&e->window, 0);
  Window_CopyToVRAM(&e->window);
  Window_Remove(&e->window);
  for (u8 layer = 1; layer <= 3; layer++) Bg_FreeTilemapBuffer(e->bgConfig, layer);
  VoskzuvTextManager_Free(e->textManager);
  CharTransfer_Free();
  // The task holds this pointer as its parameter, so it must end before the memory is freed.
  if (e->task) SysTask_Done(e->task);
  Heap_Free(e);
}

}  // namespace QZ_NS
