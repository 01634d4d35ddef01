// The graphics every page of the creature index shares for the whole run:
// both screens' layers and a full-screen text window, one sprite list with
// its resource collections and text sprites, the creature sprites the 3D
// engine draws, the species label and the touch screen's selection cursor.
#pragma once
#include "base/qz_types.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct SoftwareSpriteManager;
struct Sprite;
struct SpriteList;
struct SysTask;
struct VARC;
struct VoskelSprite;
struct VoskelSpriteManager;
struct VoskzuvPanel;
struct VoskzuvTextData;
struct VoskzuvTextManager;
struct VoskzuvTextSetup;

enum : u32 { VOSKZUV_GRAPHICS_ARCHIVE = 69, VOSKZUV_CREATURE_SPRITES = 4 };
// Where the touch screen's sprites start in the shared sprite space.
enum : s32 { VOSKZUV_TOUCH_Y = 192 };

struct VoskzuvSpeciesLabel {
  Sprite *nameTag;
  Sprite *caughtIcon;
  VoskzuvTextData *text;
  SpriteResource *resources[4];
  s32 lastSpecies;
  s32 lastNumbering;
};

struct VoskzuvCursor {
  Sprite *corners[4];
  SpriteResource *resources[4];
  s32 x;
  s32 y;
  s32 width;
  s32 height;
  s32 fixedSize;
  s32 pulseCounter;
};

struct VoskzuvTransformation {
  s32 currentA;
  s32 currentB;
  s32 startA;
  s32 startB;
  s32 deltaA;
  s32 deltaB;
  s32 step;
  s32 steps;
};

struct VoskzuvCursorMove {
  VoskzuvCursor *cursor;
  VoskzuvTransformation position;
  VoskzuvTransformation size;
  s32 lastX;
  s32 lastY;
  s32 lastWidth;
  s32 lastHeight;
  s32 active;
};

struct VoskzuvBlendTransition {
  s32 screen;  // 0 upper, 1 touch
  s32 firstPlanes;
  s32 secondPlanes;
  s32 brightnessStart;
  s32 brightnessDelta;
  s32 blendStart;
  s32 blendDelta;
  s32 steps;
  s32 step;
};

struct VoskzuvGraphicData {
  BgConfig *bgConfig;
  Window window;
  SpriteRenderer renderer;
  SpriteList *spriteList;
  SpriteResourceCollection *resources[4];
  VoskzuvTextManager *textManager;
  VoskelSpriteManager *spriteManager;
  VoskelSprite *creatureSprites[VOSKZUV_CREATURE_SPRITES];
  SoftwareSpriteManager *softwareSprites;
  VoskzuvSpeciesLabel label;
  VoskzuvCursor cursor;
  VoskzuvCursorMove cursorMove;
  SysTask *pulseTask;
  SysTask *moveTask;
  VARC *archive;
  // The screens' blends the pages of one switch share.
  VoskzuvBlendTransition mainBlend;
  VoskzuvBlendTransition subBlend;
};

void VoskzuvGraphics_Init(VoskzuvGraphicData *graphics, u32 heapId);
void VoskzuvGraphics_Free(VoskzuvGraphicData *graphics);
void VoskelGraphics_UpdateSprites(VoskzuvGraphicData *graphics);
void VoskelGraphics_UpdateCharAndPltt(VoskzuvGraphicData *graphics);

// Creature sprites of slots 0-3 (gender -1: the species' own for
// personality 0).
void VoskzuvGraphics_LoadVoskelSprite(VoskzuvGraphicData *graphics, u32 species, s32 gender, u32 facing, u32 shiny,
                                      u32 form, u32 personality, s32 x, s32 y, u32 slot);
VoskelSprite *VoskzuvGraphics_GetVoskelSprite(VoskzuvGraphicData *graphics, u32 slot);
void VoskzuvGraphics_SetVoskelSpriteHide(VoskzuvGraphicData *graphics, s32 flag, u32 slot);
void VoskzuvGraphics_SetVoskelCharHide(VoskzuvGraphicData *graphics, s32 flag);
void VoskelGraphics_SetSpriteCenterXY(VoskzuvGraphicData *graphics, s32 x, s32 y, u32 slot);
void VoskelGraphics_SetCharCenterXY(VoskzuvGraphicData *graphics, s32 x, s32 y);

// The species label: name tag, caught icon and the number-and-name text.
void VoskzuvGraphics_InitSpeciesLabelGraphics(VoskzuvSpeciesLabel *label, SpriteResourceCollection *const *collections,
                                              u32 heapId, VARC *archive);
void VoskzuvGraphics_NewSpeciesLabel(VoskzuvSpeciesLabel *label, SpriteList *list,
                                     SpriteResourceCollection *const *collections, u32 heapId, u32 priority);
void VoskzuvGraphics_UpdateSpeciesLabel(VoskzuvSpeciesLabel *label, const VoskzuvTextSetup *setup, u32 charSize,
                                        s32 species, s32 numbering);
void VoskzuvGraphics_SetSpeciesLabelDraw(VoskzuvSpeciesLabel *label, u32 flag);
void VoskzuvGraphics_FreeSpeciesLabel(VoskzuvSpeciesLabel *label);
void VoskzuvGraphics_FreeSpeciesLabelGraphics(VoskzuvSpeciesLabel *label, SpriteResourceCollection *const *collections);
Sprite *VoskzuvGraphics_GetNameTag(VoskzuvGraphicData *graphics);
Sprite *VoskzuvGraphics_GetCaughtIcon(VoskzuvGraphicData *graphics);
SpriteResource *VoskzuvGraphics_GetSpeciesLabelSpriteResource(VoskzuvGraphicData *graphics, u32 index);
void VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(VoskzuvGraphicData *graphics, const VoskzuvTextSetup *setup,
                                               u32 charSize, s32 species, s32 numbering);
void VoskzuvGraphics_SetVoskzuvSpeciesLabelDraw(VoskzuvGraphicData *graphics, u32 flag);
void VoskzuvGraphics_SetSpeciesLabelGXOamMode(VoskzuvGraphicData *graphics, u32 mode);
void VoskzuvGraphics_SetSpeciesLabelPriority(VoskzuvGraphicData *graphics, u32 priority);

// The touch cursor, in touch-screen pixels: put there, or glided there
// over three frames (a glide to the last target restarts nothing).
void VoskzuvGraphics_SetCursorPosAndSize(VoskzuvGraphicData *graphics, s32 x, s32 y, s32 width, s32 height);
void VoskzuvGraphics_TransformCursor(VoskzuvGraphicData *graphics, s32 x, s32 y, s32 width, s32 height);
void VoskzuvGraphics_GoToCurrentButton(const VoskzuvPanel *panel, VoskzuvGraphicData *graphics);
void VoskzuvGraphics_CurrentButtonTransformation(const VoskzuvPanel *panel, VoskzuvGraphicData *graphics);
void VoskzuvGraphics_SetDrawCursor(VoskzuvCursor *cursor, u32 flag);
BOOL VoskzuvGraphics_GetDrawCursor(const VoskzuvCursor *cursor);
void VoskzuvGraphics_SetStaticCursorSize(VoskzuvCursor *cursor, s32 flag);
void VoskzuvGraphics_InitTransformation(VoskzuvTransformation *transformation, s32 startA, s32 endA, s32 startB,
                                        s32 endB, s32 steps);
BOOL VoskzuvGraphics_TakeTransformStep(VoskzuvTransformation *transformation);

// Stepped blend and brightness of a screen (steps + 1 values).
void VoskzuvGraphics_InitBlendTransition(VoskzuvBlendTransition *blend, s32 steps, s32 brightnessStart,
                                         s32 brightnessEnd, s32 blendStart, s32 blendEnd, u32 firstPlanes,
                                         u32 secondPlanes, u32 screen);
BOOL VoskzuvGraphics_TakeBlendTransitionStep(VoskzuvBlendTransition *blend);
BOOL VoskzuvGraphics_BlendTransitionComplete(const VoskzuvBlendTransition *blend);
s32 VoskzuvGraphics_BlendScreen(const VoskzuvBlendTransition *blend);
s32 VoskzuvGraphics_BlendSprites(const VoskzuvBlendTransition *blend);

// A page's four sprite members (characters, palette, cells, animations),
// each under its own id, the characters at the end of the transfer area
// and the palette's lines in free slots; their release. A member of none
// (~0u) is left out.
void VoskzuvGraphics_LoadSpriteResources(SpriteResource **resources, SpriteResourceCollection *const *collections,
                                         VARC *archive, const u32 *members, const u32 *ids, u32 paletteLines,
                                         u32 vramType, u32 heapId);
void VoskzuvGraphics_FreeSpriteResources(SpriteResource **resources, SpriteResourceCollection *const *collections);
// A sprite of the main screen over the graphic data's resources with these
// ids (characters, palette, cells, animations), animation `anim` started.
Sprite *VoskzuvGraphics_AddMainSprite(VoskzuvGraphicData *graphics, const u32 *ids, s32 x, s32 y, u32 anim,
                                      u32 priority, u32 heapId);
// The same on the touch screen, in its own pixels.
Sprite *VoskzuvGraphics_AddTouchSprite(VoskzuvGraphicData *graphics, const u32 *ids, s32 x, s32 y, u32 anim,
                                       u32 priority, u32 heapId);

// The graphics archive's readers. A screen member's tilemap goes to tile
// (x, y) of a layer, as many rows as the member holds.
VARC *VoskzuvGraphics_GetVARC(VoskzuvGraphicData *graphics);
u32 VoskzuvGraphics_LoadGraphicVarcCharacterData(VoskzuvGraphicData *graphics, u32 member, BgConfig *config,
                                                 u32 layer, u32 firstTile, u32 size, BOOL compressed, u32 heapId);
void VoskzuvGraphics_LoadTilemapAt(VoskzuvGraphicData *graphics, u32 member, u8 layer, u8 x, u8 y, BOOL compressed,
                                   u32 heapId);
void VoskzuvGraphics_LoadTilemapFromVARC(VARC *archive, BgConfig *config, u32 member, u8 layer, u8 x, u8 y,
                                         BOOL compressed, u32 heapId);
void VoskzuvGraphics_LoadGraphicVarcPaletteData(VoskzuvGraphicData *graphics, u32 member, u32 area, u32 offset,
                                                u32 size, u32 heapId);

}  // namespace QZ_NS
