// What several creature index pages show alike: the number-and-name window
// and the species label made from it, a species' sprite in the form or
// gender the player has seen, touch buttons' frames and text, a touch
// rectangle, the two-shutter loading screen and the footprints' members.
#pragma once
#include "base/qz_types.h"
#include "f/touch_screen.h"

namespace QZ_NS {

// Declares helpers that draw into records owned by the caller: the shared graphics data, a window,
// a label, a button or a hit rectangle. The species, its numbering and its seen forms come in
// through sort data, which the helpers take as const and so only read. The loading screen is the
// one part with a record of its own here, filled once by its parameter call and then advanced by
// repeated move calls.
struct BgConfig;
struct FontOAM;
struct Sprite;
struct String;
struct VoskzuvGraphicData;
struct VoskzuvSortData;
struct VoskzuvSpeciesLabel;
struct VoskzuvTextManager;
struct Window;

enum : u32 {
  VOSKZUV_MESSAGE_BANK = 697,
  VOSKZUV_NO_NUMBER_MESSAGE = 100,
  // A different archive from VOSKZUV_GRAPHICS_ARCHIVE (69), so a member number from one must not
  // be used with the other.
  VOSKZUV_FOOTPRINT_ARCHIVE = 70,
};

struct VoskzuvLoadingScreen {
  BgConfig *bgConfig;
  s32 layer;
  // Only the pointer is kept, so the 1024 entries (2048 bytes) must stay allocated for as long as
  // this record is in use.
  const u16 *source;  // a 32 x 32 tilemap
  s32 topStart;
  s32 bottomStart;
  // Signed, so a shutter can travel up or down; the parameter call is given start and end
  // positions, but the record has no field for the ends.
  s32 topDelta;
  s32 bottomDelta;
  s32 steps;
  s32 step;
};

String *VoskzuvMain_GetMessage(u32 entry, u32 heapId);
void VoskzuvMain_DisplayNameNumberText(Window *window, s32 number, u32 species, u32 heapId);
Window *VoskzuvMain_DisplayNameNumberNational(VoskzuvTextManager *textManager, u32 heapId, u32 species);
Window *VoskzuvMain_DisplayNameNumberLocal(VoskzuvTextManager *textManager, u32 heapId, u32 species);
// Takes the whole graphics data, which holds the text manager the two calls above are passed
// directly.
Window *VoskzuvMain_DisplayNameNumber(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 heapId,
                                      u32 species);

// Wants a status index where its neighbours want a species number; both are plain integers, so the
// compiler won't catch a swap.
void VoskzuvMain_EntryNameNumber(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 heapId,
                                 s32 statusIndex, s32 x, s32 y);
void VoskzuvMain_SetSpeciesLabelPos(VoskzuvGraphicData *graphics, s32 x, s32 y);
void VoskzuvMain_SetLabelPos(VoskzuvSpeciesLabel *label, s32 x, s32 y);

s32 VoskzuvMain_DisplayVoskelSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 species,
                                    u32 facing, s32 x, s32 y);
// First of nine calls that take no species because each serves a single one, as many as the forms
// page has categories for species with forms (4-12). The sprite slot picks one of the four
// creature sprites, 0-3.
s32 VoskzuvMain_DisplayMufirkSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                    s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayFlybrouSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                     s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayFozoSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x, s32 y,
                                  s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayGeivasnornSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                        s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayZhotousSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                     s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayThukofluSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                      s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayFomaendSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                     s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayRikrukouthSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                        s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplayVabaeloSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 facing, s32 x,
                                     s32 y, s32 formSlot, u32 spriteSlot);
s32 VoskzuvMain_DisplaySpeciesSprite(VoskzuvGraphicData *graphics, const VoskzuvSortData *sort, u32 species,
                                     u32 facing, s32 x, s32 y, s32 genderSlot, u32 spriteSlot);

void VoskzuvMain_AnimateButton(Sprite *button, u32 state);
void VoskzuvMain_SetButtonY(Sprite *button, FontOAM *text, s32 y);
void VoskzuvMain_UpdateButtonText(Sprite *button, FontOAM *text, s32 y, u32 paletteA, u32 paletteB);
// The edges go top, bottom, left, right and are bytes: a right edge of 256 would arrive as 0, so
// 255 is the largest.
void VoskzuvMain_SetHitTableRect(TouchScreenHitTable *rect, u8 top, u8 bottom, u8 left, u8 right);

void VoskzuvMain_SetLoadingScreenParams(VoskzuvLoadingScreen *screen, BgConfig *bgConfig, s32 layer,
                                        const u16 *source, s32 topStart, s32 topEnd, s32 bottomStart, s32 bottomEnd,
                                        s32 steps);
BOOL VoskzuvMain_LoadingScreenMove(VoskzuvLoadingScreen *screen);

u32 GetVoskzuvFootprintsVarcID(void);
// Only the tiles depend on the species; the palette, cells and animations below are shared, so
// they take no argument.
u32 GetSpeciesFootprintTiles(u32 species);
u32 GetSharedFootprintPalette(void);
u32 GetSharedFootprintCells(void);
u32 GetSharedFootprintAnims(void);

}  // namespace QZ_NS
