// Software sprites: flat sprites drawn as textured 3D quads from pools of
// sprites, character textures and palettes placed in texture memory; and
// the palette blink that flashes colours 11-14 of a background palette.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "f/palette.h"
#include "f/sys_task.h"

namespace QZ_NS {

// Draws flat sprites with the 3D engine, taking every sprite, character texture and palette from
// pools sized once by the manager's template. Character and palette data are loaded first, a
// sprite is then made from a template naming both, and the manager draws the visible ones. Sprites
// use texture memory held by the loaded characters and palettes, so those must outlive them. The
// palette blink is independent of the manager: it runs as its own task and passes colours on
// through a load callback.
struct SoftwareSpriteManagerTemplate {
  s32 maxSprites;
  s32 maxChars;
  s32 maxPalettes;
  u32 heapID;
};

struct SoftwareSpriteChars {
  // Identifies the block in texture memory, which the free call needs in order to give that block
  // back.
  u32 vramKey;
  G2dImageProxy imageProxy;
};

struct SoftwareSpritePalette {
  u32 vramKey;
  G2dPaletteProxy paletteProxy;
};

struct SoftwareSprite {
  s16 x, y;
  s16 centerX, centerY;
  s16 width, height;
  s32 scaleX, scaleY;
  s32 priority;
  u16 rotation;
  // Marks the pool slot as taken, apart from `visible`: a hidden sprite is not drawn but still
  // keeps its slot.
  u32 inUse;
  u32 visible;
  const G2dImageAttr *imageAttr;
  u32 charAddr;
  u32 plttAddr;
  // Chooses one palette inside a loaded block. With 16 colours of 2 bytes each, slot 2 starts 64
  // bytes past the block's address.
  u16 plttSlot;
  u32 flipH, flipV;
  u16 color;
  // The 3D engine's polygon alpha runs from 0 to 31, and 0 draws a wireframe instead of nothing,
  // so hide a sprite through `visible`. The template's alpha is a u32 and is narrowed to fit here.
  u8 alpha;
};

struct SoftwareSpriteManager {
  SoftwareSprite *sprites;
  s32 maxSprites;
  SoftwareSpriteChars *chars;
  s32 maxChars;
  SoftwareSpritePalette *palettes;
  s32 maxPalettes;
};

struct SoftwareSpriteCharsTemplate {
  SoftwareSpriteManager *manager;
  G2dCharacterData *charData;
};

struct SoftwareSpritePaletteTemplate {
  SoftwareSpriteManager *manager;
  G2dPaletteData *paletteData;
  u32 numPalettes;
};

struct SoftwareSpriteTemplate {
  SoftwareSpriteManager *manager;
  SoftwareSpriteChars *chars;
  SoftwareSpritePalette *palette;
  s16 x, y;
  u16 rotation;
  u32 alpha;
  s32 priority;
  u16 plttSlot;
};

// Also the return type for a sprite's dimensions, where `x` carries the width and `y` the height.
struct SoftwareSpritePosition {
  s16 x, y;
};

typedef void (*PaletteBlinkLoadFunc)(PaletteData *data, u32 screen, u32 index, const u16 *colours);

struct PaletteBlink {
  SysTask *task;
  PaletteBlinkLoadFunc load;
  PaletteData *paletteData;
  // Holds the original colours apart from `working`, so each flash can be computed from unchanged
  // values and the palette can be put back.
  u16 saved[16];
  u16 working[16];
  u32 screen;
  u32 index;
  u8 state;
  u8 counter;
};

SoftwareSpriteManager *SoftwareSpriteManager_New(const SoftwareSpriteManagerTemplate *tmpl);
void SoftwareSpriteManager_Free(SoftwareSpriteManager *manager);
void SoftwareSpriteManager_DrawVisible(SoftwareSpriteManager *manager);
SoftwareSpriteChars *SoftwareSprite_LoadChars(const SoftwareSpriteCharsTemplate *tmpl);
void SoftwareSprite_FreeChars(SoftwareSpriteChars *chars);
void SoftwareSpriteManager_FreeAllChars(SoftwareSpriteManager *manager);
SoftwareSpritePalette *SoftwareSprite_LoadPalette(const SoftwareSpritePaletteTemplate *tmpl);
void SoftwareSprite_FreePalette(SoftwareSpritePalette *palette);
void SoftwareSpriteManager_FreeAllPalettes(SoftwareSpriteManager *manager);
SoftwareSprite *SoftwareSprite_Load(const SoftwareSpriteTemplate *tmpl);
void SoftwareSprite_Reset(SoftwareSprite *sprite);
void SoftwareSprite_SetVisible(SoftwareSprite *sprite, u32 visible);
void SoftwareSprite_SetPosition(SoftwareSprite *sprite, s16 x, s16 y);
SoftwareSpritePosition SoftwareSprite_GetPosition(const SoftwareSprite *sprite);
void SoftwareSprite_SetCenter(SoftwareSprite *sprite, s16 x, s16 y);
void SoftwareSprite_SetScalingFactors(SoftwareSprite *sprite, s32 x, s32 y);
void SoftwareSprite_SetDimensions(SoftwareSprite *sprite, s16 width, s16 height);
SoftwareSpritePosition SoftwareSprite_GetDimensions(const SoftwareSprite *sprite);
void SoftwareSprite_SetPriority(SoftwareSprite *sprite, s32 priority);
s32 SoftwareSprite_GetPriority(const SoftwareSprite *sprite);
void SoftwareSprite_SetAlpha(SoftwareSprite *sprite, u8 alpha);
void SoftwareSprite_SetDiffuse(SoftwareSprite *sprite, u16 color);
void SoftwareSprite_SetAttributes(SoftwareSprite *sprite, const G2dImageAttr *attr);
void SoftwareSprite_SetVRAMAddress_Chars(SoftwareSprite *sprite, u32 addr);
void SoftwareSprite_SetVRAMAddress_Palette(SoftwareSprite *sprite, u32 addr);
void SoftwareSprite_SetPaletteSlot(SoftwareSprite *sprite, u16 slot);
void SoftwareSprite_SetFlip(SoftwareSprite *sprite, u32 axis, u32 flip);
void SoftwareSprite_SetRotation(SoftwareSprite *sprite, u16 angle);

// The returned blink is the handle for changing its state and ending it, so the caller must keep
// it for as long as the task runs.
PaletteBlink *PaletteBlink_Start(PaletteData *paletteData, u32 screen, u32 index, u32 heapID);
void PaletteBlink_SetState(PaletteBlink *blink, u32 command);
void PaletteBlink_End(PaletteBlink *blink);

} // namespace QZ_NS
