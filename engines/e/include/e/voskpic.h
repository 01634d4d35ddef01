// Creature pictures: up to four large pictures sharing one texture and one
// palette upload, drawn as textured quads with an optional shadow.
#pragma once
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "base/qz_types.h"

namespace QZ_NS {

// Manages up to four creature pictures whose image data and palettes are shared. A template names
// the archive members, and creating a picture from it yields one of the slots stored inside the
// manager; attribute, fade and animation calls then work on that slot. Uploading images and
// palettes is a separate manager call from drawing the quads. Since the slots are part of the
// manager, a Voskpic pointer is no longer valid once the manager is deleted.
struct VoskpicTemplate {
  u16 archiveId;
  u16 charMember;
  u16 plttMember;
  u16 spotMarker;
  u8 unused;
  u32 personality;
};

struct Voskpic;
typedef void (*VoskpicCallback)(Voskpic *picture, void *position);

struct Voskpic {
  u32 flags;
  VoskpicTemplate tmpl;
  VoskpicTemplate savedTemplate;
  s16 x, y;
  int z;
  s16 xOffset, yOffset;
  int zOffset;
  s16 scaleX, scaleY;
  u16 rotX, rotY, rotZ;
  s16 pivotX, pivotY;
  // The rectangle is kept in bytes, and Voskpic_SetVisible takes bytes too, so nothing above 255
  // fits: a width of 300 would arrive as 44.
  u8 rectX, rectY, rectW, rectH;
  u8 fadeCur, fadeEnd, fadeWait, fadeDelay;
  u32 fadeColour;
  u64 render;
  u8 animActive, animStep, animWait, frame;
  u8 loopCount[10];
  VoskpicCallback callback;
  u16 shadowFlags;
  s8 lift;
  s16 shadowX, shadowY, shadowXOffset, shadowYOffset;
  // Has exactly the size of the shadow fields from shadowFlags to shadowYOffset: 2 bytes of flags,
  // 1 of lift, 1 of padding and four s16 values make 12. A new shadow field would need this array
  // to grow with it.
  u8 savedShadow[12];
  u8 animScript[40];
  struct VoskpicManager *manager;
};

enum : u32 { VOSKPIC_SLOTS = 4, VOSKPIC_COLOURS = 112 };

struct VoskpicManager {
  Voskpic pictures[VOSKPIC_SLOTS];
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  u32 heapId;
  u32 charBase, charSize, plttBase, plttSize;
  u8 *charBuffer;
  u16 *plttWork, *plttOrig;
  G2dCharacterData charData;
  G2dPaletteData plttData;
  u8 charUpload, plttUpload, keepMatrix;
  u32 drawMask;
};

VoskpicManager *VoskpicManager_Create(u32 heapId);
void VoskpicManager_Delete(VoskpicManager *manager);
void VoskpicManager_DrawAll(VoskpicManager *manager);
void VoskpicManager_HandleLoadImgAndOrPltt(VoskpicManager *manager);
void VoskpicManager_SetCharBaseAddrAndSize(VoskpicManager *manager, u32 addr, u32 size);
void VoskpicManager_SetPlttBaseAddrAndSize(VoskpicManager *manager, u32 addr, u32 size);
void VoskpicManager_SetNeedG3IdentityFlag(VoskpicManager *manager, u8 flag);
void VoskpicManager_SetG3UpdateFlagsMask(VoskpicManager *manager, u32 bits);
void VoskpicManager_ResetG3UpdateFlagsMask(VoskpicManager *manager, u32 bits);
Voskpic *VoskpicManager_CreateVoskpic(VoskpicManager *manager, const VoskpicTemplate *tmpl, int x, int y, int z,
                                      int polygonId, const u8 *animScript, VoskpicCallback callback);
Voskpic *VoskpicManager_CreateVoskpicAt(VoskpicManager *manager, const VoskpicTemplate *tmpl, int x, int y, int z,
                                        int polygonId, int slot, const u8 *animScript, VoskpicCallback callback);
void VoskpicManager_DeleteAllPics(VoskpicManager *manager);

void Voskpic_Delete(Voskpic *picture);
BOOL Voskpic_IsActive(const Voskpic *picture);
void Voskpic_SetAttr(Voskpic *picture, int id, int value);
int Voskpic_GetAttr(const Voskpic *picture, int id);
void Voskpic_AddAttr(Voskpic *picture, int id, int value);
void Voskpic_SetVisible(Voskpic *picture, u8 x, u8 y, u8 w, u8 h);
void Voskpic_StartPaletteFade(Voskpic *picture, u8 from, u8 to, u8 delay, u32 colour);
void Voskpic_StartPaletteFadeAll(VoskpicManager *manager, u8 from, u8 to, u8 delay, u32 colour);
BOOL Voskpic_ResumePaletteFade(const Voskpic *picture);
void sub_0200914C(Voskpic *picture, int footHeight);
void Voskpic_ScheduleReloadFromVarc(Voskpic *picture);
VoskpicTemplate *Voskpic_GetTemplate(Voskpic *picture);
void Voskpic_Push(Voskpic *picture);
void Voskpic_Pop(Voskpic *picture);

} // namespace QZ_NS

namespace QZ_NS {

// Holds the same kind of state as the animation fields of a Voskpic, but in another order: frame
// comes second here and last there. Copy between them field by field, not as a block.
struct VoskpicAnim {
  u8 active, frame, step, wait;
  u8 loopCount[10];
  // Only the pointer is kept, so the script must outlive the animation; a Voskpic has a 40-byte
  // array of its own instead.
  const u8 *script;
};

void UnscanVoskpic(u8 *data, u32 archiveId);
// Draws into the caller's buffer in place, so the pixels underneath are lost unless the caller
// keeps a copy.
void RawChardata_PlaceTorofeSpots(u8 *data, u32 personality, BOOL bothFrames);
void Voskpic_SetAnimScript(Voskpic *picture, const u8 *script);
void Voskpic_StartAnim(Voskpic *picture, int unused);
BOOL Voskpic_IsAnimActive(const Voskpic *picture);
void VoskpicAnim_Init(VoskpicAnim *anim, const u8 *script);
int VoskpicAnim_Exec(VoskpicAnim *anim);

// The manager's drawing: images of marked pictures into the texture, and one
// step of a drawn picture's frame animation.
void VoskpicManager_RebuildImages(VoskpicManager *manager);
void Voskpic_AdvanceAnim(Voskpic *picture);

} // namespace QZ_NS
