// The musical's creature and prop drawing: up to eight participants as
// front and back creature sprites that record where their equip points lie
// each frame, and the props as billboard actors placed in screen pixels.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/billboard_actor.h"
#include "m2/heap.h"
#include "m2/musical_mcss.h"
#include "m2/musical_system.h"

namespace QZ_NS {

// Keeps two separate drawing systems, one for creatures and one for props. A creature work pairs a
// front and a back multi-cell sprite, and MusVoskDraw_CellCallback receives their marker points
// during drawing and files them as equip positions. Props are billboard actors that the item
// system addresses by index. The two systems share no state here, so the caller carries positions
// from one to the other, reading them after the creatures are drawn. Each system is initialised
// before anything is added to it.
struct QJL_G3DRes;

enum : u32 {
  MUS_VOSK_DRAW_MAX = 8,
  // An equip position is the marker kind minus this value, so kind 9 is position 2 and kind 15 is
  // position 8, the last.
  MUS_VOSK_MARKER_EQUIP = 7,  // marker kinds 7-15 name equip positions 0-8
  MUS_VOSK_MARKER_MARK4 = 4,
  // The same kind number as MUSICAL_MCSS_MARKER_PIVOT in the sprite code, so the two constants
  // must change together.
  MUS_VOSK_MARKER_MARK5 = 5,
  MUS_ITEM_DRAW_TEX_NONE = 100,
  MUS_ITEM_SHADOW_COLOUR = 0x5A56,
};

// Single bits that are combined in MusItemDrawWork::flags, a u8, which leaves three bits free for
// new ones.
enum : u8 {
  MUS_ITEM_IN_USE = 0x01,
  MUS_ITEM_DIRTY = 0x02,
  MUS_ITEM_USE_OFFSET = 0x04,
  MUS_ITEM_SHADOWED = 0x08,
  MUS_ITEM_OWNS_MATERIAL = 0x10,
};

// After valid, the fields repeat MusicalMcssMarkerInfo in the same order, so a field added to one
// needs its partner in the other. The rest of the entry means something only while valid is set.
struct MusVoskEquipPos {
  u32 valid;
  VEC_Vec pos;
  FX_fx32 offsetX, offsetY, depth;
  VEC_Vec scale;
  VEC_Vec pivot;
  u16 rotation;
  u16 angle;
};

struct MusVoskDrawWork {
  u32 inUse;
  u32 facing;  // 1 front, 0 back
  // Refers to the front or the back sprite and is not a third one, so it must not be deleted in
  // addition to them.
  MusicalMcssWork *current;
  MusicalMcssWork *front;
  MusicalMcssWork *back;
  // Indexed by equip position and not by marker kind; subtract MUS_VOSK_MARKER_EQUIP first.
  MusVoskEquipPos equips[MUSICAL_EQUIPS];
  VEC_Vec mark4;
  VEC_Vec mark5;
  // A zero vector is a legal position, so a separate flag has to tell whether the marker turned
  // up.
  u32 mark4Seen;
  u32 mark5Seen;
};

struct MusVoskDrawSys {
  HeapID heapId;
  MusicalMcssSys *mcss;
  // The works lie inside the system, so pointers handed out by MusVoskDraw_AddVosk end with it.
  // With a back sprite for each of the eight, the sprite system needs 16 places.
  MusVoskDrawWork works[MUS_VOSK_DRAW_MAX];
};

struct MusItemDrawWork {
  u8 flags;
  u16 rotation;
  // Material and actor are numbers within the billboard scene, not pointers, which is why the
  // calls that change an item also need the system that holds the scene.
  u16 material;
  u16 actor;
  u32 texFile;
  VEC_Vec pos;  // screen pixels, y downward
  s16 sizeX, sizeY;
  // Held by value, so questions about the item's offset, flags and allowed positions can be
  // answered without the system's table.
  MusItemEntry entry;
};

struct MusItemDrawSys {
  HeapID heapId;
  BillboardActorScene *scene;
  MusItemDrawWork *items;
  MusItemData *itemData;
  u16 count;
  // One palette for the whole system, so shadowed items cannot have different shadow colours.
  u16 shadowPalette[16];
};

MusVoskDrawSys *MusVoskDraw_InitSystem(HeapID heap);
void MusVoskDraw_TermSystem(MusVoskDrawSys *sys);
MusVoskDrawWork *MusVoskDraw_AddVosk(MusVoskDrawSys *sys, const MusicalVoskParam *vosk, BOOL withBack);
void MusVoskDraw_DelVosk(MusVoskDrawSys *sys, MusVoskDrawWork *vosk);
void MusVoskDraw_UpdateSystem(MusVoskDrawSys *sys);
void MusVoskDraw_DrawSystem(MusVoskDrawSys *sys);
void MusVoskDraw_SetPosition(MusVoskDrawWork *vosk, const VEC_Vec *v);
void MusVoskDraw_SetScale(MusVoskDrawWork *vosk, const VEC_Vec *v);
void MusVoskDraw_SetRotation(MusVoskDrawWork *vosk, u16 rotation);
void MusVoskDraw_SetVisible(MusVoskDrawWork *vosk, u32 visible);
BOOL MusVoskDraw_IsVisible(const MusVoskDrawWork *vosk);
void MusVoskDraw_StartAnime(MusVoskDrawWork *vosk);
void MusVoskDraw_StopAnime(MusVoskDrawWork *vosk);
void MusVoskDraw_ChangeAnime(MusVoskDrawWork *vosk, u32 sequence);
void MusVoskDraw_SetFlip(MusVoskDrawWork *vosk, u32 flip);
void MusVoskDraw_TurnAround(MusVoskDrawWork *vosk);
void MusVoskDraw_SetFront(MusVoskDrawWork *vosk, u32 facing);
void MusVoskDraw_SetTexBase(MusVoskDrawSys *sys, u32 address);
void MusVoskDraw_SetPlttBase(MusVoskDrawSys *sys, u32 address);
// Takes a position from 0 to 8 and gives a pointer into the work, whose contents change as later
// draws record new markers. Copy what must last.
MusVoskEquipPos *MusVoskDraw_GetEquipPos(MusVoskDrawWork *vosk, u32 position);
VEC_Vec *MusVoskDraw_GetMarkPos4(MusVoskDrawWork *vosk);
VEC_Vec *MusVoskDraw_GetMarkPos5(MusVoskDrawWork *vosk);
void MusVoskDraw_GetLoadInfo(const MusicalVoskParam *vosk, u32 back, MusicalMcssLoadInfo *out);
// Has the MusicalMcssMarkerFunc signature so that it can be passed to MusicalMcss_DrawSystem;
// context is the untyped pointer given when the sprite was added.
void MusVoskDraw_CellCallback(u32 kind, MusicalMcssMarkerInfo *info, void *context);

MusItemDrawSys *MusItemDraw_InitSystem(BillboardActorScene *scene, u16 count, HeapID heap);
void MusItemDraw_TermSystem(MusItemDrawSys *sys);
QJL_G3DRes *MusItemDraw_LoadTexResource(u16 prop);
void MusItemDraw_FreeTexResource(QJL_G3DRes *resource);
u32 MusItemDraw_GetTexFileId(u16 prop);
// Works from a loaded texture resource, while MusItemDraw_AddItemWithMaterial takes the number of
// a material that already exists, so several items can share one.
MusItemDrawWork *MusItemDraw_AddItem(MusItemDrawSys *sys, u16 prop, QJL_G3DRes *resource, const VEC_Vec *pos);
MusItemDrawWork *MusItemDraw_AddItemWithMaterial(MusItemDrawSys *sys, u16 prop, u16 material, const VEC_Vec *pos);
void MusItemDraw_ChangeItem(MusItemDrawSys *sys, MusItemDrawWork *item, u16 prop, u16 material);
void MusItemDraw_DelItem(MusItemDrawSys *sys, MusItemDrawWork *item);
void MusItemDraw_UpdateSystem(MusItemDrawSys *sys);
void MusItemDraw_DrawSystem(MusItemDrawSys *sys);
void MusItemDraw_SetPosition(MusItemDrawSys *sys, MusItemDrawWork *item, const VEC_Vec *pos);
void MusItemDraw_SetSize(MusItemDrawSys *sys, MusItemDrawWork *item, s16 sizeX, s16 sizeY);
void MusItemDraw_SetRotation(MusItemDrawSys *sys, MusItemDrawWork *item, u16 rotation);
void MusItemDraw_SetVisible(MusItemDrawSys *sys, MusItemDrawWork *item, u32 visible);
void MusItemDraw_SetUseOffset(MusItemDrawSys *sys, MusItemDrawWork *item, u32 use);
void MusItemDraw_GetPosition(const MusItemDrawWork *item, VEC_Vec *out);
void MusItemDraw_GetSize(const MusItemDrawWork *item, s16 *sizeX, s16 *sizeY);
u16 MusItemDraw_GetRotation(const MusItemDrawWork *item);
u32 MusItemDraw_GetUseOffset(const MusItemDrawWork *item);
MusItemOffset *MusItemDraw_GetItemOffset(const MusItemDrawWork *item, MusItemOffset *out);
MusItemData *MusItemDraw_GetItemData(MusItemDrawSys *sys);
BOOL MusItemDraw_CanEquipPos(const MusItemDrawWork *item, u32 position);
// Asks about a prop number through the system's table, so it also works for props that have no
// item on the stage.
BOOL MusItemDraw_ItemCanEquipPos(MusItemDrawSys *sys, u16 prop, u32 group);
BOOL MusItemDraw_IsItemOfPos(MusItemDrawSys *sys, u16 prop, u32 group);
u32 MusItemDraw_GetItemFlag7(const MusItemDrawWork *item);
u32 MusItemDraw_GetItemFlag9(const MusItemDrawWork *item);
void MusItemDraw_SetShadowPalette(MusItemDrawSys *sys, MusItemDrawWork *item, u32 unused);
void MusItemDraw_CopyShadowPos(MusItemDrawSys *sys, const MusItemDrawWork *item, MusItemDrawWork *shadow);

} // namespace QZ_NS
