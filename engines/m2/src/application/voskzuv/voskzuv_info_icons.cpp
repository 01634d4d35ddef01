// The entry display's small sprites: the type icons (in another language
// with that language's type names drawn into them), the footprint with its
// form pictures, and the registration's pulsing glow of the frame colours.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/voskzuv_info.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

// Where a type's name stands in a language's type-name picture: the pair of
// tile rows and the column of four tiles.
struct VoskzuvTypeIconTile {
  // The two fields are counts of blocks, not byte offsets. VoskzuvInfo_ShowTypesInLanguage
  // multiplies them by NAME_ROW_PAIR and NAME_PIECE.
  u8 row, column;
};

QZ_MACHDATA static VoskzuvTypeIconTile sTypeIconTiles[VOSKZUV_TYPE_COUNT + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_icons_sTypeIconTiles", sTypeIconTiles, "u8")
QZ_MACHDATA static u16 sTypeIconFiles[VOSKZUV_INFO_LANGUAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_icons_sTypeIconFiles", sTypeIconFiles, "u16")

namespace {

// Sizes and offsets here are in bytes. A palette of sixteen colours takes 32 bytes and a tile of
// the name picture also takes 32, so NAME_PIECE is four tiles and NAME_LOWER_ROW is one picture
// row of 32 tiles. The icons' three palettes fill bytes 64 to 159, and the footprint's palette
// follows directly at 160.
enum : u32 {
  ARC_GRAPHICS = 0,
  ARC_UI = 3,
  ARC_FOOTPRINT = 5,
  ARC_FOOTPRINT_FORM = 6,
  ICON_MAPPING = 2,
  ICON_PALETTE_OFFSET = 2 * 32,
  ICON_PALETTES = 3,
  ICON_PRIORITY = 2,
  TYPE1_X = 168,
  TYPE2_X = 208,
  TYPE_Y = 84,
  NAME_PIECE = 128,
  NAME_ROW_PAIR = 2048,
  NAME_LOWER_ROW = 1024,
  FOOTPRINT_PALETTE_OFFSET = 5 * 32,
  FOOTPRINT_X = 120,
  FOOTPRINT_Y = 88,
  FOOTPRINT_PRIORITY = 1,
  // The angle is a 16-bit index with 65536 steps to the full turn, so a step of 0x400 gives one
  // complete pulse in 64 calls.
  GLOW_STEP = 0x400,
  GLOW_OFFSET = 34,
  LAST_OLD_SPECIES = 493,
};

HeapID Heap(const VoskzuvInfo *info) { return (HeapID)info->heapId; }

// Yields type numbers that are ready to use as indexes, or VOSKZUV_TYPE_NONE. Without personal
// data both stay at none.
void Types(const VoskzuvInfo *info, u32 *type1, u32 *type2) {
  *type1 = *type2 = VOSKZUV_TYPE_NONE;
  if (!info->personal) return;
  *type1 = QVL_PersonalGetParam(info->personal, PERSONAL_TYPE_1);
  *type2 = QVL_PersonalGetParam(info->personal, PERSONAL_TYPE_2);
  if (*type1 >= VOSKZUV_TYPE_COUNT) *type1 = VOSKZUV_TYPE_NONE;
  // A creature with a single type carries it in both fields. Clearing the repeat gives one icon
  // instead of two: 5 and 5 become 5 and none, while 5 and 9 stay as they are.
  if (*type2 >= VOSKZUV_TYPE_COUNT || *type2 == *type1) *type2 = VOSKZUV_TYPE_NONE;
}

// Returns null when a resource is missing, so a caller can pass on the result of a failed load
// unchecked. The character data stays the caller's to free, also when no actor comes out.
ClActor *CreateIcon(VoskzuvInfo *info, s32 chars, u32 type, s32 x) {
  if (chars < 0 || info->typePalette < 0 || info->typeCells < 0 || !info->actorUnit) return nullptr;
  const ClActorSetup setup = {(s16)x, (s16)(TYPE_Y + info->yOffset), 0, ICON_PRIORITY, 0};
  ClActor *a = ClActor_Create(info->actorUnit, (u16)chars, (u16)info->typePalette, (u16)info->typeCells, &setup,
                              (u16)info->screen, Heap(info));
  if (!a) return nullptr;
  // The icons share one loaded range of palettes, and the type decides which of them this actor
  // uses.
  ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
  ClActor_SetPriority(a, ICON_PRIORITY);
  ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  return a;
}

// The -1 for a missing archive is the same "nothing loaded" value that CreateIcon and the freeing
// code test for with a sign check.
s32 LoadIconChars(VoskzuvInfo *info, u32 type) {
  QJL_ArcTool *ui = info->archives[ARC_UI];
  return ui ? ClActSys_LoadChars(ui, AppMenuCommon_GetTypeIconCharFile(type), FALSE, info->screen, Heap(info)) : -1;
}

void SetVisible(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

// The type is used as an index at once, so callers must have ruled out VOSKZUV_TYPE_NONE. An icon
// whose actor could not be created is passed over.
void MoveIcon(VoskzuvInfo *info, u32 type, s32 x) {
  if (ClActor *a = info->allTypeActors[type]) {
    ClActor_SetSurfacePos(a, (s16)x, (s16)(TYPE_Y + info->yOffset), (u16)info->screen);
    ClActor_SetVisible(a, TRUE);
  }
}

// A shown preloaded icon stays when the new creature has its type (moving
// to that type's place), else it goes.
void KeepOrHide(VoskzuvInfo *info, u8 *shown, u32 type1, u32 type2) {
  // An empty place has no icon to settle, and its value must not reach the actor array as an
  // index.
  if (*shown == VOSKZUV_TYPE_NONE) return;
  if (*shown == type1) MoveIcon(info, type1, TYPE1_X);
  else if (*shown == type2) MoveIcon(info, type2, TYPE2_X);
  else {
    SetVisible(info->allTypeActors[*shown], FALSE);
    *shown = VOSKZUV_TYPE_NONE;
  }
}

// Old icons are settled before the new pair is recorded, so a type common to both creatures never
// goes dark. From 3 and 7 to 7 alone: 3 is hidden, 7 moves from x 208 to x 168, and the record
// becomes 7 and none. The moves at the end bring in types that were not on show before.
void ShowPreloaded(VoskzuvInfo *info, u32 type1, u32 type2) {
  KeepOrHide(info, &info->shownType1, type1, type2);
  KeepOrHide(info, &info->shownType2, type1, type2);
  info->shownType1 = (u8)type1;
  info->shownType2 = (u8)type2;
  if (type1 != VOSKZUV_TYPE_NONE) MoveIcon(info, type1, TYPE1_X);
  if (type2 != VOSKZUV_TYPE_NONE) MoveIcon(info, type2, TYPE2_X);
}

// The actor goes before the character data it draws from. Both fields return to their empty
// values, so releasing a slot twice does nothing more. The slot must be 0 or 1, which the callers
// see to.
void ReleaseFootprint(VoskzuvInfo *info, u32 slot) {
  if (info->footprints[slot]) ClActor_Delete(info->footprints[slot]);
  info->footprints[slot] = nullptr;
  if (info->footprintChars[slot] >= 0) ClActSys_FreeChars((u32)info->footprintChars[slot]);
  info->footprintChars[slot] = -1;
}

// Mixes two 15-bit colours channel by channel, with w running from 0 (all from) to 4096 (all to).
// A channel going from 10 to 20 at w 2048 gives 10 + (10 * 2048 >> 12) = 15. Channels are handled
// apart so that none carries into its neighbour.
u16 Blend(u16 from, u16 to, s32 w) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 a = from >> shift & 31, b = to >> shift & 31;
    out |= (u16)(((a + ((b - a) * w >> 12)) & 31) << shift);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- type icons

void VoskzuvInfo_InitTypeIcons(VoskzuvInfo *info) {
  // Zero can be a valid resource number, so -1 marks an entry with nothing loaded. Setting these
  // before any load lets the freeing functions run after a partial set-up.
  for (auto &set : info->typeIconChars) set[0] = set[1] = -1;
  for (s32 &c : info->allIconChars) c = -1;
  info->typeSet = 0;
  info->typePalette = info->typeCells = -1;
  info->shownType1 = info->shownType2 = VOSKZUV_TYPE_NONE;
  if (QJL_ArcTool *ui = info->archives[ARC_UI]) {
    info->typePalette = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTypeIconPaletteFile(), info->screen,
                                               ICON_PALETTE_OFFSET, 0, ICON_PALETTES, Heap(info));
    info->typeCells = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTypeIconCellFile(ICON_MAPPING),
                                             AppMenuCommon_GetTypeIconAnimFile(ICON_MAPPING), Heap(info));
  }
  // Only the detail display on the main screen keeps all type icons in memory. Other displays load
  // up to two at a time into one of the two sets in typeActors.
  if (info->kind != VOSKZUV_INFO_KIND_DETAIL || info->screen != VOSKZUV_INFO_SCREEN_MAIN) return;
  // From here on this flag steers the other type functions to allTypeActors and makes
  // VoskzuvInfo_FreeTypeActors do nothing.
  info->typesPreloaded = TRUE;
  for (u32 t = 0; t < VOSKZUV_TYPE_COUNT; t++) {
    info->allIconChars[t] = LoadIconChars(info, t);
    // All icons start at the first place and hidden. MoveIcon gives them their real position when
    // their type is shown.
    info->allTypeActors[t] = CreateIcon(info, info->allIconChars[t], t, TYPE1_X);
    SetVisible(info->allTypeActors[t], FALSE);
  }
}

// Empties one set so that it can be filled again. The show functions overwrite the handles in a
// set without freeing them, so a used set has to pass through here first.
void VoskzuvInfo_FreeTypeActors(VoskzuvInfo *info, u32 set) {
  if (info->typesPreloaded || set > 1) return;
  for (u32 i = 0; i < 2; i++) {
    if (info->typeActors[set][i]) ClActor_Delete(info->typeActors[set][i]);
    info->typeActors[set][i] = nullptr;
    if (info->typeIconChars[set][i] >= 0) ClActSys_FreeChars((u32)info->typeIconChars[set][i]);
    info->typeIconChars[set][i] = -1;
  }
}

void VoskzuvInfo_FreeTypeIcons(VoskzuvInfo *info) {
  VoskzuvInfo_FreeTypeActors(info, 0);
  VoskzuvInfo_FreeTypeActors(info, 1);
  // The flag is still set during the two calls above, so they return early in preloaded mode, and
  // the icons are released here instead.
  if (info->typesPreloaded) {
    for (u32 t = 0; t < VOSKZUV_TYPE_COUNT; t++) {
      if (info->allTypeActors[t]) ClActor_Delete(info->allTypeActors[t]);
      info->allTypeActors[t] = nullptr;
      if (info->allIconChars[t] >= 0) ClActSys_FreeChars((u32)info->allIconChars[t]);
      info->allIconChars[t] = -1;
    }
    info->typesPreloaded = FALSE;
  }
  // Cells and palettes are shared by the icons, so they go after the last actor that refers to
  // them.
  if (info->typeCells >= 0) ClActSys_FreeCellAnims((u32)info->typeCells);
  if (info->typePalette >= 0) ClActSys_FreePltt((u32)info->typePalette);
  info->typeCells = info->typePalette = -1;
}

// In preloaded mode the set number plays no part, as there is just one group of actors. Otherwise
// the icons are loaded into the given set, and a type out of range, such as the missing second
// type, leaves its entry untouched.
void VoskzuvInfo_ShowTypesInGameLanguage(VoskzuvInfo *info, u32 type1, u32 type2, u32 set) {
  if (info->typesPreloaded) {
    ShowPreloaded(info, type1, type2);
    return;
  }
  if (set > 1) return;
  const u32 types[2] = {type1, type2};
  for (u32 i = 0; i < 2; i++) {
    if (types[i] >= VOSKZUV_TYPE_COUNT) continue;
    info->typeIconChars[set][i] = LoadIconChars(info, types[i]);
    info->typeActors[set][i] = CreateIcon(info, info->typeIconChars[set][i], types[i], i ? TYPE2_X : TYPE1_X);
  }
}

// Loads the ordinary icon and then writes the other language's name over its pixels, so frame,
// colours and cells stay those of the game's own icon. If the name picture cannot be read, the
// ordinary icon is shown.
void VoskzuvInfo_ShowTypesInLanguage(VoskzuvInfo *info, u32 type1, u32 type2, u32 language, u32 set) {
  if (language >= VOSKZUV_INFO_LANGUAGES || set > 1) return;
  G2dCharacterData *names = nullptr;
  void *file = info->archives[ARC_GRAPHICS]
                   ? QJL_G2DIOReadBGVCGRArc(info->archives[ARC_GRAPHICS], sTypeIconFiles[language], FALSE, &names,
                                            Heap(info))
                   : nullptr;
  const u32 types[2] = {type1, type2};
  for (u32 i = 0; i < 2; i++) {
    const u32 t = types[i];
    if (t >= VOSKZUV_TYPE_COUNT) continue;
    s32 chars = LoadIconChars(info, t);
    info->typeIconChars[set][i] = chars;
    // Row 1, column 2 gives 1 * 2048 + 2 * 128 = 2304. The bounds test below adds the lower row
    // and one piece, because that is the last byte to be read.
    const u32 at = sTypeIconTiles[t].row * NAME_ROW_PAIR + sTypeIconTiles[t].column * NAME_PIECE;
    // A name outside the picture leaves the game language's icon.
    if (chars >= 0 && names && at + NAME_LOWER_ROW + NAME_PIECE <= names->szByte) {
      const u8 *pixels = (const u8 *)names->pRawData;
      ClActSys_WriteCharData((u32)chars, pixels + at, NAME_PIECE, 0, info->screen);
      // The two halves of a name lie 1024 bytes apart in the wide picture but directly behind each
      // other in the icon, hence the target offset of 128.
      ClActSys_WriteCharData((u32)chars, pixels + at + NAME_LOWER_ROW, NAME_PIECE, NAME_PIECE, info->screen);
    }
    info->typeActors[set][i] = CreateIcon(info, chars, t, i ? TYPE2_X : TYPE1_X);
  }
  // The pixels are read through names during the loop, so the file buffer has to last until both
  // icons are done.
  if (file) QJL_HeapFree(file);
}

// typeSet is 0 or 1, and the exclusive or picks the other one. Preloaded icons have no second set
// to hide.
void VoskzuvInfo_HideOtherTypes(VoskzuvInfo *info) {
  if (info->typesPreloaded) return;
  for (ClActor *a : info->typeActors[info->typeSet ^ 1]) SetVisible(a, FALSE);
}

// A language number of VOSKZUV_INFO_LANGUAGES or more asks for the game's own icons. Preloaded
// icons exist in that language alone, so they take the same path.
void VoskzuvInfo_ShowTypes(VoskzuvInfo *info, u32 language, u32 set) {
  u32 type1, type2;
  Types(info, &type1, &type2);
  if (language >= VOSKZUV_INFO_LANGUAGES || info->typesPreloaded)
    VoskzuvInfo_ShowTypesInGameLanguage(info, type1, type2, set);
  else VoskzuvInfo_ShowTypesInLanguage(info, type1, type2, language, set);
  // What gets hidden depends on typeSet, not on the set just filled. If icons were made in the set
  // that is not current, they are the ones hidden, and so can be prepared out of sight.
  VoskzuvInfo_HideOtherTypes(info);
}

// ---------------------------------------------------------------- footprints

u32 VoskzuvInfo_GetFootprintArcId(void) { return VOSKZUV_FOOTPRINT_ARC; }
u32 VoskzuvInfo_GetFootprintFormArcId(void) { return VOSKZUV_FOOTPRINT_FORM_ARC; }
u32 VoskzuvInfo_GetFootprintPaletteFile(void) { return 0; }
u32 VoskzuvInfo_GetFootprintCellFile(u32 species) { return species > LAST_OLD_SPECIES ? 4 : 2; }
u32 VoskzuvInfo_GetFootprintAnimFile(u32 species) { return species > LAST_OLD_SPECIES ? 3 : 1; }
// Members 0 to 4 hold the palette, animations and cells, so the pictures start behind them:
// species 1 is member 6 and species 493 is member 498.
u32 VoskzuvInfo_GetFootprintFile(u32 species) { return species + 5; }

// The position in the table is also the member number in the form archive, so entries must not be
// reordered. Species 646 with form 2 gives 3. A result of -1 means that the pair has no picture of
// its own.
s32 VoskzuvInfo_GetFootprintFormFile(u32 species, u32 form) {
  static const struct {
    u16 species, form;
  } kForms[] = {{487, 1}, {492, 1}, {646, 1}, {646, 2}, {647, 1}, {641, 1}, {642, 1}, {645, 1}};
  for (u32 i = 0; i < sizeof kForms / sizeof kForms[0]; i++)
    if (kForms[i].species == species && kForms[i].form == form) return (s32)i;
  return -1;
}

void VoskzuvInfo_InitFootprints(VoskzuvInfo *info) {
  info->footprintChars[0] = info->footprintChars[1] = -1;
  info->footprintPalette = info->footprintCellsA = info->footprintCellsB = -1;
  info->footprintSlot = 0;
  QJL_ArcTool *arc = info->archives[ARC_FOOTPRINT];
  if (!arc) return;
  info->footprintPalette = ClActSys_LoadPlttRange(arc, VoskzuvInfo_GetFootprintPaletteFile(), info->screen,
                                                  FOOTPRINT_PALETTE_OFFSET, 0, 1, Heap(info));
  // Species 1 and 494 merely stand for the two sides of LAST_OLD_SPECIES, which loads files 2 and
  // 1 here and files 4 and 3 below.
  info->footprintCellsA = ClActSys_LoadCellAnims(arc, VoskzuvInfo_GetFootprintCellFile(1),
                                                 VoskzuvInfo_GetFootprintAnimFile(1), Heap(info));
  info->footprintCellsB = ClActSys_LoadCellAnims(arc, VoskzuvInfo_GetFootprintCellFile(LAST_OLD_SPECIES + 1),
                                                 VoskzuvInfo_GetFootprintAnimFile(LAST_OLD_SPECIES + 1), Heap(info));
}

void VoskzuvInfo_LoadFootprint(VoskzuvInfo *info, u32 species, u32 form, u32 slot) {
  if (slot > 1) return;
  // Species outside the index have no footprint member to read.
  if (species >= 1 && species <= 649) {
    const s32 formFile = VoskzuvInfo_GetFootprintFormFile(species, form);
    QJL_ArcTool *arc = formFile >= 0 ? info->archives[ARC_FOOTPRINT_FORM] : info->archives[ARC_FOOTPRINT];
    const u32 member = formFile >= 0 ? (u32)formFile : VoskzuvInfo_GetFootprintFile(species);
    info->footprintChars[slot] = arc ? ClActSys_LoadChars(arc, member, TRUE, info->screen, Heap(info)) : -1;
    const s32 cells = species <= LAST_OLD_SPECIES && formFile >= 0 ? info->footprintCellsA : info->footprintCellsB;
    // The character data may be loaded while another resource is missing. No actor is made then,
    // but the handle is already stored in the slot, so ReleaseFootprint still frees it.
    if (info->footprintChars[slot] >= 0 && info->footprintPalette >= 0 && cells >= 0 && info->actorUnit) {
      const ClActorSetup setup = {FOOTPRINT_X, (s16)(FOOTPRINT_Y + info->yOffset), 0, FOOTPRINT_PRIORITY, 0};
      ClActor *a = ClActor_Create(info->actorUnit, (u16)info->footprintChars[slot], (u16)info->footprintPalette,
                                  (u16)cells, &setup, (u16)info->screen, Heap(info));
      info->footprints[slot] = a;
      if (a) {
        ClActor_SetPriority(a, FOOTPRINT_PRIORITY);
        ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
      }
    }
  }
  // This runs for species out of range too, so the slot that is not current ends up hidden in
  // either case.
  VoskzuvInfo_HideOtherFootprints(info);
}

void VoskzuvInfo_UnloadFootprint(VoskzuvInfo *info, u32 slot) {
  if (slot <= 1) ReleaseFootprint(info, slot);
}

void VoskzuvInfo_HideOtherFootprints(VoskzuvInfo *info) { SetVisible(info->footprints[info->footprintSlot ^ 1], FALSE); }

void VoskzuvInfo_FreeFootprints(VoskzuvInfo *info) {
  ReleaseFootprint(info, 0);
  ReleaseFootprint(info, 1);
  if (info->footprintCellsA >= 0) ClActSys_FreeCellAnims((u32)info->footprintCellsA);
  if (info->footprintCellsB >= 0) ClActSys_FreeCellAnims((u32)info->footprintCellsB);
  if (info->footprintPalette >= 0) ClActSys_FreePltt((u32)info->footprintPalette);
  info->footprintCellsA = info->footprintCellsB = info->footprintPalette = -1;
}

// Switches the type icons along with the footprint. In preloaded mode just the recorded pair is
// touched, as the remaining icons have to stay hidden.
void VoskzuvInfo_SetFootprintsVisible(VoskzuvInfo *info, BOOL visible) {
  SetVisible(info->footprints[info->footprintSlot], visible);
  if (info->typesPreloaded) {
    for (u8 t : {info->shownType1, info->shownType2})
      if (t < VOSKZUV_TYPE_COUNT) SetVisible(info->allTypeActors[t], visible);
    return;
  }
  for (ClActor *a : info->typeActors[info->typeSet]) SetVisible(a, visible);
}

// Cosine runs from 4096 to -4096, so w runs from 4096 to 0: at angle 0 the colours equal glowTo,
// at 0x4000 they are halfway, and at 0x8000 they equal glowFrom. The cast lets the angle wrap and
// the pulse go on without a jump.
void VoskzuvInfo_UpdateFootprintGlow(VoskzuvInfo *info) {
  info->glowAngle = (u16)(info->glowAngle + GLOW_STEP);
  const s32 w = (FX_CosIdx(info->glowAngle) + 4096) / 2;
  for (u32 i = 0; i < VOSKZUV_INFO_GLOW_COLOURS; i++) info->glowColours[i] = Blend(info->glowFrom[i], info->glowTo[i], w);
  // The copy is queued rather than done here, so its source must outlive this call. That is why
  // the mixed colours are kept in info and not in a local array.
  QVS_GfdRegisterNewVramTransferTask(
      info->screen == VOSKZUV_INFO_SCREEN_SUB ? QVS_GFD_DST_2D_BG_PLTT_SUB : QVS_GFD_DST_2D_BG_PLTT_MAIN, GLOW_OFFSET,
      info->glowColours, sizeof info->glowColours);
}

}  // namespace QZ_NS
