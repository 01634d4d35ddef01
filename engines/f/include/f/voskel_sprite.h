// Creature sprites: up to four creature pictures drawn as textured quads of
// the 3D engine from one shared texture and palette buffer, driven by their
// attributes and a small frame animation; and the unscrambling and spots of
// the pictures themselves.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

// Keeps four sprite slots in one manager, together with the picture and palette buffers they
// share. A template names the archive members to load, and creating a sprite from it returns the
// pointer that the attribute, fade and animation calls work on.
// VoskelSpriteManager_UpdateCharAndPltt deals with the shared picture and palette data, and
// VoskelSpriteManager_DrawSprites draws the slots. The picture calls and the small task animation
// take no manager, so they can be used apart from it.
enum : u32 {
  VOSKEL_SPRITE_SLOTS = 4,
  VOSKEL_SPRITE_ANIM_FRAMES = 10,
  VOSKEL_PICTURE_BYTES = 6400,
  VOSKEL_SPRITE_PALETTES = 7,  // slots 0-3, shadow palettes 1-3
  VOSKEL_SHADOW_ARCHIVE = 117,
  VOSKEL_SHADOW_PICTURE = 251,
  VOSKEL_SHADOW_PALETTE = 252,
};

// Attribute ids of VoskelSprite_SetAttribute and its siblings.
enum : u32 {
  VOSKEL_SPRITE_ATTR_X = 0,
  VOSKEL_SPRITE_ATTR_Y,
  VOSKEL_SPRITE_ATTR_Z,
  VOSKEL_SPRITE_ATTR_OFFSET_X,
  VOSKEL_SPRITE_ATTR_OFFSET_Y,
  VOSKEL_SPRITE_ATTR_OFFSET_Z,
  VOSKEL_SPRITE_ATTR_HIDE,
  VOSKEL_SPRITE_ATTR_ROTATION_X,
  VOSKEL_SPRITE_ATTR_ROTATION_Y,
  VOSKEL_SPRITE_ATTR_ROTATION_Z,
  VOSKEL_SPRITE_ATTR_ROTATION_CENTER_X,
  VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y,
  VOSKEL_SPRITE_ATTR_SCALE_X,
  VOSKEL_SPRITE_ATTR_SCALE_Y,
  VOSKEL_SPRITE_ATTR_PARTIAL_DRAW,
  VOSKEL_SPRITE_ATTR_PARTIAL_X,
  VOSKEL_SPRITE_ATTR_PARTIAL_Y,
  VOSKEL_SPRITE_ATTR_PARTIAL_W,
  VOSKEL_SPRITE_ATTR_PARTIAL_H,
  VOSKEL_SPRITE_ATTR_SHADOW_X,
  VOSKEL_SPRITE_ATTR_SHADOW_Y,
  VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X,
  VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y,
  VOSKEL_SPRITE_ATTR_ALPHA,
  VOSKEL_SPRITE_ATTR_DIFFUSE_R,
  VOSKEL_SPRITE_ATTR_DIFFUSE_G,
  VOSKEL_SPRITE_ATTR_DIFFUSE_B,
  VOSKEL_SPRITE_ATTR_AMBIENT_R,
  VOSKEL_SPRITE_ATTR_AMBIENT_G,
  VOSKEL_SPRITE_ATTR_AMBIENT_B,
  VOSKEL_SPRITE_ATTR_FADE_ACTIVE,
  VOSKEL_SPRITE_ATTR_FADE_COLOR,
  VOSKEL_SPRITE_ATTR_FADE_CUR,
  VOSKEL_SPRITE_ATTR_FADE_TARGET,
  VOSKEL_SPRITE_ATTR_FADE_WAIT,
  VOSKEL_SPRITE_ATTR_FLIP_H,
  VOSKEL_SPRITE_ATTR_FLIP_V,
  VOSKEL_SPRITE_ATTR_SKIP,
  VOSKEL_SPRITE_ATTR_SHOWN_FRAME,
  // Takes up id 39, so MOSAIC stays 40 and the ids after it keep their numbers.
  VOSKEL_SPRITE_ATTR_NONE,
  VOSKEL_SPRITE_ATTR_MOSAIC,
  VOSKEL_SPRITE_ATTR_HEIGHT_LIFT,
  VOSKEL_SPRITE_ATTR_SHADOW_PALETTE,
  VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_X,
  VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y,
  VOSKEL_SPRITE_ATTR_SHADOW_SCALES,
  VOSKEL_SPRITE_ATTR_SHADOW_SIZE,
  VOSKEL_SPRITE_ATTR_COUNT,
};

struct VoskelSpriteTemplate {
  u16 archive;
  u16 character;
  u16 palette;
  u16 spotted;
  u8 unused;
  u32 personality;
};

struct VoskelSpriteAnimFrame {
  s8 frame;
  u8 duration;
  s8 xOffset;
  u8 unused;
};
// Byte fields leave no padding, so ten frames take 40 bytes, the VOSKEL_SPRITE_ANIM_FRAMES_SIZE of
// voskel_sprite_data.h. A fifth byte would make the table 50.
static_assert(sizeof(VoskelSpriteAnimFrame) == 4);

struct VoskelSprite;
// x is passed by address, so the callback can change the value its caller goes on to use.
typedef void (*VoskelSpriteCallback)(VoskelSprite *sprite, s16 *x);

struct VoskelSpriteShadow {
  // The shadow's palette, follow and size attributes have no fields of their own here, so setting
  // one in this word must keep the other bits.
  u16 bits;
  s8 heightLift;
  s16 x;
  s16 y;
  s16 offsetX;
  s16 offsetY;
};

struct VoskelSprite {
  u32 flags;
  VoskelSpriteTemplate tmpl;
  // There is one saved copy, here and in savedShadow, so VoskelSprite_Push has room for a single
  // level before VoskelSprite_Pop.
  VoskelSpriteTemplate savedTemplate;
  s16 x, y;
  s32 z;
  s16 offsetX, offsetY;
  s32 offsetZ;
  s16 scaleX, scaleY;
  // Unsigned 16-bit angles wrap: 0 plus -1 is kept as 65535, and 65535 plus 1 as 0.
  u16 rotationX, rotationY, rotationZ;
  s16 rotationCenterX, rotationCenterY;
  u8 partialX, partialY, partialW, partialH;
  u8 fadeCur, fadeTarget, fadeWait, fadeWaitReload;
  u32 fadeColor;
  // Alpha, the diffuse and ambient colours, the flips and mosaic have attribute ids but no named
  // field; they need packed bits.
  u64 renderBits;
  u8 animActive, animIndex, animTimer, shownFrame;
  u8 loopCounters[VOSKEL_SPRITE_ANIM_FRAMES];
  VoskelSpriteCallback callback;
  VoskelSpriteShadow shadow;
  VoskelSpriteShadow savedShadow;
  VoskelSpriteAnimFrame frames[VOSKEL_SPRITE_ANIM_FRAMES];
};

struct VoskelSpriteManager {
  // The sprites are held by value, so a pointer to one is dead after VoskelSpriteManager_Free.
  VoskelSprite sprites[VOSKEL_SPRITE_SLOTS];
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  u32 heapID;
  u32 charBase, charSize;
  u32 plttBase, plttSize;
  u8 *charBuffer;
  u16 *plttShown;
  // Kept apart from plttShown so that a fade can start from the full colours at every step instead
  // of from colours already faded.
  u16 *plttUnfaded;
  G2dCharacterData charData;
  G2dPaletteData plttData;
  u8 unused;
  // These flags stand for the whole shared buffer, not for a single slot.
  u8 charDirty, plttDirty;
  u8 keepMatrix;
  u32 hideShadows;
};

struct VoskelSpriteTaskAnim {
  u8 active;
  u8 shownFrame;
  u8 index;
  u8 timer;
  u8 loopCounters[VOSKEL_SPRITE_ANIM_FRAMES];
  // A pointer, where VoskelSprite has its own array: the table must stay alive as long as the
  // animation is ticked.
  const VoskelSpriteAnimFrame *frames;
};

// ---------------------------------------------------------------- pictures

void VoskelSprite_Decrypt(u8 *picture, u32 archive);
// Works in place and gets no length, so picture must be writable and hold a whole picture.
void VoskelSprite_DecryptKov(u8 *picture);
void VoskelSprite_DecryptQK(u8 *picture);
// Moves the 32-bit state on through the pointer. The 16-bit result can't restore it, so keep one
// state variable for the whole run.
u16 VoskelSprite_LCRNGNext(u32 *state);
void VoskelSprite_DrawTorofeSpots(u8 *picture, u32 personality, BOOL bothFrames);

// ---------------------------------------------------------------- the manager

VoskelSpriteManager *VoskelSpriteManager_New(u32 heapID);
void VoskelSpriteManager_Free(VoskelSpriteManager *manager);
VoskelSprite *VoskelSpriteManager_CreateSprite(VoskelSpriteManager *manager, const VoskelSpriteTemplate *tmpl, s32 x,
                                               s32 y, s32 z, s32 polygonID, const VoskelSpriteAnimFrame *frames,
                                               VoskelSpriteCallback callback);
// The caller picks the slot here; the manager has four, so index must be 0 to 3.
VoskelSprite *VoskelSpriteManager_CreateSpriteAtIndex(VoskelSpriteManager *manager, const VoskelSpriteTemplate *tmpl,
                                                      s32 x, s32 y, s32 z, s32 polygonID, s32 index,
                                                      const VoskelSpriteAnimFrame *frames,
                                                      VoskelSpriteCallback callback);
void VoskelSpriteManager_DeleteAll(VoskelSpriteManager *manager);
void VoskelSpriteManager_DrawSprites(VoskelSpriteManager *manager);
void VoskelSpriteManager_UpdateCharAndPltt(VoskelSpriteManager *manager);
void VoskelSpriteManager_SetCharBaseAddrAndSize(VoskelSpriteManager *manager, u32 base, u32 size);
void VoskelSpriteManager_SetPlttBaseAddrAndSize(VoskelSpriteManager *manager, u32 base, u32 size);
void VoskelSpriteManager_StartFadeAll(VoskelSpriteManager *manager, s8 start, s8 target, s8 wait, u32 color);
void VoskelSpriteManager_SetExcludeIdentity(VoskelSpriteManager *manager, u8 flag);
void VoskelSpriteManager_SetHideShadows(VoskelSpriteManager *manager, u32 mask);
void VoskelSpriteManager_ClearHideShadows(VoskelSpriteManager *manager, u32 mask);

// ---------------------------------------------------------------- sprites

void VoskelSprite_Delete(VoskelSprite *sprite);
BOOL VoskelSprite_IsActive(const VoskelSprite *sprite);
// value is s32 but many fields are narrower: 300 stored in the u8 partialW would become 44.
void VoskelSprite_SetAttribute(VoskelSprite *sprite, u32 attribute, s32 value);
s32 VoskelSprite_GetAttribute(const VoskelSprite *sprite, u32 attribute);
void VoskelSprite_AddAttribute(VoskelSprite *sprite, u32 attribute, s32 delta);
void VoskelSprite_SetPartialDraw(VoskelSprite *sprite, u8 x, u8 y, u8 width, u8 height);
// start and target are signed while fadeCur and fadeTarget are u8, so -1 would be kept as 255.
void VoskelSprite_StartFade(VoskelSprite *sprite, s8 start, s8 target, s8 wait, u32 color);
void VoskelSprite_ClearFade(VoskelSprite *sprite);
BOOL VoskelSprite_IsFadeActive(const VoskelSprite *sprite);
void VoskelSprite_CalcScaledYOffset(VoskelSprite *sprite, s32 baseHeight);
void VoskelSprite_ScheduleReloadFromVARC(VoskelSprite *sprite);
void VoskelSprite_Push(VoskelSprite *sprite);
void VoskelSprite_Pop(VoskelSprite *sprite);
// Writing through this pointer changes the fields alone; VoskelSprite_ScheduleReloadFromVARC is
// the call that asks for the picture to be loaded again.
VoskelSpriteTemplate *VoskelSprite_GetTemplate(VoskelSprite *sprite);
void VoskelSprite_SetAnimFrames(VoskelSprite *sprite, const VoskelSpriteAnimFrame *frames);
void VoskelSprite_InitAnim(VoskelSprite *sprite);
BOOL VoskelSprite_IsAnimActive(const VoskelSprite *sprite);

void VoskelSpriteTaskAnim_Init(VoskelSpriteTaskAnim *anim, const VoskelSpriteAnimFrame *frames);
s32 VoskelSpriteTaskAnim_Tick(VoskelSpriteTaskAnim *anim);

} // namespace QZ_NS
