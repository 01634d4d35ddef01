// The creature index's shared displays: numbers and names, the species
// label, creature sprites by the forms and genders seen, button frames and
// their text, touch rectangles, the loading shutters and the footprints.
#include "f/voskzuv_display.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/voskzuv.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The X values are pixels inside the name window, while the window's 15 by 2 is in tiles, 120 by
// 16 pixels; a name starting at 49 therefore has 71 pixels before it is cut off.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  TEXT_FONT = FONT_SUBSCREEN,
  TEXT_COLOURS = 0x030201,
  NAME_LANGUAGE = 2,
  NUMBER_X = 22,
  NAME_X = 49,
  NUMBER_DIGITS = 3,
  DIGIT_SET = 1,
  NAME_WINDOW_W = 15,
  NAME_WINDOW_H = 2,
  // The value that stands for no form of this one species; the other species in this file use -1.
  FLYBROU_NONE = 15,
  MAP_ROWS = 32,
  MAP_COLUMNS = 32,
  VISIBLE_ROWS = 24,
};

// Sprite positions are fixed point with twelve fraction bits, so one pixel is 4096.
constexpr FX_fx32 FX32_ONE = 4096;
// The caught icon sits left of the name tag.
constexpr s32 CAUGHT_ICON_DX = 54;

// Accepts null text and draws nothing, so callers can pass the result of a failed load straight
// in. The text goes into the window's pixels only, since the speed chosen does no transfer; the
// label code turns the window into sprites later.
void Print(Window *window, const String *text, u32 x) {
  if (text) Text_AddPrinterWithParamsAndColor(window, TEXT_FONT, text, x, 0, TEXT_SPEED_NO_TRANSFER, TEXT_COLOURS,
                                              nullptr);
}

// A form sprite: shown unless the form found is the species' none.
s32 FormSprite(VoskzuvGraphicData *g, u32 species, s32 gender, s32 form, s32 none, u32 facing, s32 x, s32 y,
               u32 spriteSlot) {
  // Returning before the load leaves whatever the sprite slot already shows untouched, so a caller
  // that gets the none value back must hide or reuse the slot itself.
  if (form == none) return none;
  // The form goes in the argument before the personality, which stays 0 here;
  // VoskzuvMain_DisplaySpeciesSprite does the opposite and passes a personality with form 0.
  VoskzuvGraphics_LoadVoskelSprite(g, species, gender, facing, 0, (u32)form, 0, x, y, spriteSlot);
  return form;
}

// The seen form of slot n of a species that keeps a list of them; -1 past
// the forms seen.
s32 ListedForm(const VoskzuvSortData *sort, u32 species, s32 n) {
  // Slots count from 0: with two forms seen, 0 and 1 are valid and 2 gives -1, which FormSprite
  // then treats as nothing to show.
  if (n < 0 || (u32)n >= VoskzuvSort_NumFormsSeen(sort, species)) return -1;
  return (s32)VoskzuvSort_Form(sort, species, n);
}

}  // namespace

// ---------------------------------------------------------------- numbers and names

String *VoskzuvMain_GetMessage(u32 entry, u32 heapId) {
  // The caller owns the returned string and has to free it with String_Free.
  return MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, VOSKZUV_MESSAGE_BANK, entry, heapId);
}

// Draws the number at NUMBER_X and the name at NAME_X of the same window. A number of zero or less
// means the species has none, and a placeholder message takes its place.
void VoskzuvMain_DisplayNameNumberText(Window *window, s32 number, u32 species, u32 heapId) {
  if (number > 0) {
    // One character more than the three digits leaves room for the terminator.
    String *digits = String_Init(NUMBER_DIGITS + 1, heapId);
    if (digits) {
      // Numbers are padded to three digits, so 7 is printed as 007 and the names stay aligned
      // whatever the number.
      String_FormatInt(digits, number, NUMBER_DIGITS, PADDING_ZEROES, DIGIT_SET);
      Print(window, digits, NUMBER_X);
      String_Free(digits);
    }
  } else {
    String *none = VoskzuvMain_GetMessage(VOSKZUV_NO_NUMBER_MESSAGE, heapId);
    Print(window, none, NUMBER_X);
    if (none) String_Free(none);
  }
  // This string comes from the index's own text module and goes back through VoskzuvText_Free, not
  // through String_Free as the number strings do.
  String *name = VoskzuvText_NameNumber(species, NAME_LANGUAGE, heapId);
  Print(window, name, NAME_X);
  VoskzuvText_Free(name);
}

// In national numbering the species value is itself the number, so it is passed twice. The window
// belongs to the caller; the result is null if none could be made.
Window *VoskzuvMain_DisplayNameNumberNational(VoskzuvTextManager *textManager, u32 heapId, u32 species) {
  Window *window = VoskzuvTextManager_NewWindow(textManager, NAME_WINDOW_W, NAME_WINDOW_H);
  if (window) VoskzuvMain_DisplayNameNumberText(window, (s32)species, species, heapId);
  return window;
}

// Same window as the national version, but with the regional number, where 0 means the species has
// none and makes the text fall back to the placeholder. The assertion does not end the function,
// so the label is still drawn after it.
Window *VoskzuvMain_DisplayNameNumberLocal(VoskzuvTextManager *textManager, u32 heapId, u32 species) {
  const s32 number = Voskel_TarskZuvNumber(species);
  // Only the three wanderers of the region may lack a regional number.
  if (number == 0 && (species < 377 || species > 379)) ErrorHandling_AssertFail();
  Window *window = VoskzuvTextManager_NewWindow(textManager, NAME_WINDOW_W, NAME_WINDOW_H);
  if (window) VoskzuvMain_DisplayNameNumberText(window, number, species, heapId);
  return window;
}

// Follows the numbering mode of the sort data, so the label agrees with the list the player is
// browsing. As with both versions it chooses from, the caller frees the window.
Window *VoskzuvMain_DisplayNameNumber(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 heapId, u32 species) {
  return VoskzuvSort_IsNationalZuv(sort) ? VoskzuvMain_DisplayNameNumberNational(g->textManager, heapId, species)
                                         : VoskzuvMain_DisplayNameNumberLocal(g->textManager, heapId, species);
}

// ---------------------------------------------------------------- species label

void VoskzuvMain_EntryNameNumber(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 heapId, s32 statusIndex,
                                 s32 x, s32 y) {
  // x and y are fixed point here, unlike in VoskzuvMain_SetLabelPos, which takes whole pixels and
  // scales them itself.
  const s32 numbering = VoskzuvSort_IsNationalZuv(sort);
  const VoskzuvStatus *entry = VoskzuvSort_StatusIndexToCaughtStatus(sort, statusIndex);
  Sprite *tag = VoskzuvGraphics_GetNameTag(g), *caught = VoskzuvGraphics_GetCaughtIcon(g);
  // All three are checked before anything moves, so a missing one leaves the old label as it was
  // instead of half updated.
  if (!entry || !tag || !caught) return;
  const VEC_Vec at = {x, y, 0};
  Sprite_SetPosition(tag, &at);
  Sprite_SetDrawFlag(tag, TRUE);
  if (entry->caughtStatus == VOSKZUV_STATUS_CAUGHT) {
    // Only the offset is scaled, because x already is: 54 pixels become 221184, and that is taken
    // from x.
    const VEC_Vec icon = {x - CAUGHT_ICON_DX * FX32_ONE, y, 0};
    Sprite_SetPosition(caught, &icon);
    Sprite_SetDrawFlag(caught, TRUE);
  } else {
    // The icon is shared by all entries, so it has to be hidden explicitly or it would stay from a
    // caught species shown before.
    Sprite_SetDrawFlag(caught, FALSE);
  }
  Window *window = VoskzuvMain_DisplayNameNumber(g, sort, heapId, (u32)entry->species);
  if (!window) return;
  // Index 1 is the label's palette resource; without it the setup carries a null proxy.
  SpriteResource *palette = VoskzuvGraphics_GetSpeciesLabelSpriteResource(g, 1);
  // The tag sprite is given as the text's parent, so -64 and -8 are offsets from the tag rather
  // than screen positions.
  const VoskzuvTextSetup setup = {g->textManager,
                                  window,
                                  palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                  tag,
                                  -64,
                                  -8,
                                  0,
                                  0,
                                  VOSKZUV_SCREEN_UPPER,
                                  (s32)heapId};
  VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(g, &setup, 0, entry->species, numbering);
  // The window is only a drawing surface for the label text, so it is released once the label has
  // been updated from it.
  VoskzuvTextManager_FreeWindow(window);
}

// Takes whole pixels, and each part of the label may be missing. The text is refreshed last
// because its position follows the tag, which must already have moved.
void VoskzuvMain_SetLabelPos(VoskzuvSpeciesLabel *label, s32 x, s32 y) {
  if (label->nameTag) {
    const VEC_Vec at = {x * FX32_ONE, y * FX32_ONE, 0};
    Sprite_SetPosition(label->nameTag, &at);
  }
  if (label->caughtIcon) {
    const VEC_Vec at = {(x - CAUGHT_ICON_DX) * FX32_ONE, y * FX32_ONE, 0};
    Sprite_SetPosition(label->caughtIcon, &at);
  }
  if (label->text && label->text->fontOAM) FontOAM_UpdatePosition(label->text->fontOAM);
}

// Moves the label kept in the shared graphics data; VoskzuvMain_SetLabelPos does the same for a
// label held elsewhere.
void VoskzuvMain_SetSpeciesLabelPos(VoskzuvGraphicData *g, s32 x, s32 y) { VoskzuvMain_SetLabelPos(&g->label, x, y); }

// ---------------------------------------------------------------- creature sprites

s32 VoskzuvMain_DisplayMufirkSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                    s32 formSlot, u32 spriteSlot) {
  // Like the other species with forms, this passes a fixed gender value and lets formSlot pick
  // which of the seen forms to load. The result is the form shown, or -1 if that slot holds none.
  return FormSprite(g, MUFIRK, 2, VoskzuvSort_MufirkForm(s, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayFlybrouSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                     s32 formSlot, u32 spriteSlot) {
  // An empty slot is reported as 15 here, so a caller that tests only for -1 would take it for a
  // form.
  return FormSprite(g, FLYBROU, 1, VoskzuvSort_FlybrouForm(s, formSlot), FLYBROU_NONE, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayFozoSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                  s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, FOZO, 0, VoskzuvSort_FozoForm(s, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayGeivasnornSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                        s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, GEIVASNORN, 1, VoskzuvSort_GeivasnornForm(s, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayZhotousSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                     s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, ZHOTOUS, 0, VoskzuvSort_ZhotousForm(s, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayThukofluSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                      s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, THUKOFLU, 0, VoskzuvSort_ThukofluForm(s, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayFomaendSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                     s32 formSlot, u32 spriteSlot) {
  // This species and the next two keep a list of seen forms, so the slot goes through ListedForm,
  // which checks it against the number seen.
  return FormSprite(g, FOMAEND, 1, ListedForm(s, FOMAEND, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayRikrukouthSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                        s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, RIKRUKOUTH, 1, ListedForm(s, RIKRUKOUTH, formSlot), -1, facing, x, y, spriteSlot);
}
s32 VoskzuvMain_DisplayVabaeloSprite(VoskzuvGraphicData *g, const VoskzuvSortData *s, u32 facing, s32 x, s32 y,
                                     s32 formSlot, u32 spriteSlot) {
  return FormSprite(g, VABAELO, 1, ListedForm(s, VABAELO, formSlot), -1, facing, x, y, spriteSlot);
}

s32 VoskzuvMain_DisplaySpeciesSprite(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 species, u32 facing,
                                     s32 x, s32 y, s32 genderSlot, u32 spriteSlot) {
  // For species without forms of their own the slot selects among the genders seen; -1 means the
  // slot is empty and nothing is loaded.
  const s32 gender = VoskzuvSort_Gender(sort, species, genderSlot);
  if (gender == -1) return -1;
  // This species' look depends on its personality value, so the one recorded in the sort data is
  // used; the rest get 0.
  const u32 personality = species == TOROFE ? VoskzuvSort_TorofeForm(sort, 0) : 0;
  VoskzuvGraphics_LoadVoskelSprite(g, species, gender, facing, 0, 0, personality, x, y, spriteSlot);
  return gender;
}

// Shows the first seen form or gender of a species in sprite slot 0. The result is a form for the
// species listed here and a gender for the rest, and the value for nothing shown is -1 except for
// FLYBROU, where it is 15.
s32 VoskzuvMain_DisplayVoskelSprite(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 species, u32 facing,
                                    s32 x, s32 y) {
  switch (species) {
  case MUFIRK: return VoskzuvMain_DisplayMufirkSprite(g, sort, facing, x, y, 0, 0);
  case FLYBROU: return VoskzuvMain_DisplayFlybrouSprite(g, sort, facing, x, y, 0, 0);
  case FOZO: return VoskzuvMain_DisplayFozoSprite(g, sort, facing, x, y, 0, 0);
  case GEIVASNORN: return VoskzuvMain_DisplayGeivasnornSprite(g, sort, facing, x, y, 0, 0);
  case ZHOTOUS: return VoskzuvMain_DisplayZhotousSprite(g, sort, facing, x, y, 0, 0);
  case THUKOFLU: return VoskzuvMain_DisplayThukofluSprite(g, sort, facing, x, y, 0, 0);
  case FOMAEND: return VoskzuvMain_DisplayFomaendSprite(g, sort, facing, x, y, 0, 0);
  case RIKRUKOUTH: return VoskzuvMain_DisplayRikrukouthSprite(g, sort, facing, x, y, 0, 0);
  case VABAELO: return VoskzuvMain_DisplayVabaeloSprite(g, sort, facing, x, y, 0, 0);
  default: return VoskzuvMain_DisplaySpeciesSprite(g, sort, species, facing, x, y, 0, 0);
  }
}

// ---------------------------------------------------------------- buttons

void VoskzuvMain_AnimateButton(Sprite *button, u32 state) {
  switch (state) {
  case 0: Sprite_SetAnimFrame(button, 1); break;
  case 1: Sprite_SetAnimFrame(button, 3); break;
  case 2: Sprite_SetAnimFrame(button, 2); break;
  case 3:
  case 4:
    // Steps the animation back by two on each call until frame 0 is reached; the test keeps a
    // button at rest from being wound back past its start.
    if (Sprite_GetAnimFrame(button) != 0) Sprite_UpdateAnim(button, -2 * FX32_ONE);
    break;
  default: break;
  }
}

// Keeps the text on the face of the button as it sinks. y is the height at rest: for y = 24 the
// text stands at 24 on frame 0, at 22 on frames 1 and 3, and at 20 on frame 2. The text's own x is
// read first and kept.
void VoskzuvMain_SetButtonY(Sprite *button, FontOAM *text, s32 y) {
  s32 x, oldY;
  FontOAM_GetXY(text, &x, &oldY);
  switch (Sprite_GetAnimFrame(button)) {
  case 0: FontOAM_SetXY(text, x, y); break;
  case 1:
  case 3: FontOAM_SetXY(text, x, y - 2); break;
  case 2: FontOAM_SetXY(text, x, y - 4); break;
  default: break;
  }
}

// Call this after the button's frame has been set, since both the height and the palette are read
// from it. Frames 2 and 3 take paletteB, frames 0 and 1 take paletteA.
void VoskzuvMain_UpdateButtonText(Sprite *button, FontOAM *text, s32 y, u32 paletteA, u32 paletteB) {
  VoskzuvMain_SetButtonY(button, text, y);
  FontOAM_SetExplicitPaletteOffset(text, Sprite_GetAnimFrame(button) > 1 ? paletteB : paletteA);
}

// Note the argument order: top and bottom come before left and right. Edges are bytes, so they
// must lie within 0 to 255.
void VoskzuvMain_SetHitTableRect(TouchScreenHitTable *rect, u8 top, u8 bottom, u8 left, u8 right) {
  rect->rect.top = top, rect->rect.bottom = bottom, rect->rect.left = left, rect->rect.right = right;
}

// ---------------------------------------------------------------- loading screen

void VoskzuvMain_SetLoadingScreenParams(VoskzuvLoadingScreen *screen, BgConfig *bgConfig, s32 layer,
                                        const u16 *source, s32 topStart, s32 topEnd, s32 bottomStart, s32 bottomEnd,
                                        s32 steps) {
  *screen = {bgConfig, layer, source, topStart, bottomStart, topEnd - topStart, bottomEnd - bottomStart, steps, 0};
}

// Draws one step of the shutters per call and returns TRUE once the last has been drawn. Steps 0
// to steps are all drawn, so with steps = 4 there are five drawing calls and the sixth returns
// TRUE.
BOOL VoskzuvMain_LoadingScreenMove(VoskzuvLoadingScreen *s) {
  if (s->step > s->steps) return TRUE;
  const u8 layer = (u8)s->layer;
  // Clears the visible rows first; when the shutters open, each step covers fewer rows than the
  // last and the old edges would otherwise remain.
  Bg_FillTilemapRect(s->bgConfig, layer, 0, 0, 0, MAP_COLUMNS, VISIBLE_ROWS, BG_TILEMAP_FILL_KEEP_PALETTE);
  // Multiplying before dividing keeps the in-between steps: from 0 to 12 in 4 steps gives 0, 3, 6,
  // 9, 12. With steps at 0 the division is avoided and the single draw goes straight to the end
  // position.
  const s32 top = s->steps ? s->topStart + s->topDelta * s->step / s->steps : s->topStart + s->topDelta;
  const s32 bottom = s->steps ? s->bottomStart + s->bottomDelta * s->step / s->steps : s->bottomStart + s->bottomDelta;
  // The shutters never reach past the source's 32 rows.
  const s32 topRows = top < (s32)MAP_ROWS ? top : (s32)MAP_ROWS;
  // The upper shutter shows the last rows of the source so that its lower edge leads: with top =
  // 12, source rows 20 to 31 land on map rows 0 to 11.
  if (s->source && topRows > 0)
    Bg_LoadToTilemapRect(s->bgConfig, layer, s->source + (MAP_ROWS - topRows) * MAP_COLUMNS, 0, 0, MAP_COLUMNS,
                         (u8)topRows);
  // The lower shutter shows the first rows of the source, placed to end at map row 31: with bottom
  // = 20 it starts at row 12. Since 24 rows are visible, it shows only once bottom exceeds 8.
  if (s->source && (s32)MAP_ROWS - bottom > 0 && bottom > 0)
    Bg_LoadToTilemapRect(s->bgConfig, layer, s->source, 0, (u8)(MAP_ROWS - bottom), MAP_COLUMNS, (u8)bottom);
  Bg_ScheduleTilemapTransfer(s->bgConfig, layer);
  s->step++;
  return FALSE;
}

// ---------------------------------------------------------------- footprints

u32 GetVoskzuvFootprintsVarcID(void) { return VOSKZUV_FOOTPRINT_ARCHIVE; }
// Members 0 to 2 of the archive hold the shared palette, animations and cells, so the tiles of
// species 1 are member 4.
u32 GetSpeciesFootprintTiles(u32 species) { return species + 3; }
u32 GetSharedFootprintPalette(void) { return 0; }
u32 GetSharedFootprintCells(void) { return 2; }
u32 GetSharedFootprintAnims(void) { return 1; }

}  // namespace QZ_NS
