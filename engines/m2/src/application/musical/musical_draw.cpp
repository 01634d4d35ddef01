// The musical's creature and prop drawing. Creatures are front and back
// sprites of the musical sprite system whose markers tell, while drawing,
// where each equip position lies; props are billboard actors placed in
// screen pixels from their texture size, rotation and drawing offset.
#include "m2/musical_draw.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/g3d_object.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The draw flag a new prop's actor gets.
QZ_MACHDATA static u32 MUS_ITEM_DRAW_SHOW;
QZ_ASSET(QZ_GAME_CODE, "musical_draw_MUS_ITEM_DRAW_SHOW", MUS_ITEM_DRAW_SHOW, "u32")

// What an equip position past 8 reads: never valid.
QZ_MACHBSS static MusVoskEquipPos sNoEquipPos;

namespace {

enum : s32 {
  ONE = 4096,
  // The sprite code draws a texel 1/16 of a unit wide, so a scale of 16.0 brings it to 1.0.
  CREATURE_SCALE = 16 * ONE,  // one texel a pixel under the orthographic view
  SCREEN_HEIGHT = 192 * ONE,
  FACE_TEXELS = 32,
};

// The work entry goes along as the sprite's context, which is how the marker callback finds its
// creature. The final 0 is the load mode: textures are uploaded at once instead of at the next
// V-blank.
MusicalMcssWork *AddSprite(MusVoskDrawSys *sys, MusVoskDrawWork *w, const MusicalVoskParam *vosk, u32 back) {
  MusicalMcssLoadInfo li;
  MusVoskDraw_GetLoadInfo(vosk, back, &li);
  return MusicalMcss_Add(sys->mcss, 0, 0, 0, &li, w, 0);
}

} // namespace

// ---------------------------------------------------------------- creatures

MusVoskDrawSys *MusVoskDraw_InitSystem(HeapID heap) {
  MusVoskDrawSys *sys = (MusVoskDrawSys *)QJL_HeapAlloc(heap, sizeof(MusVoskDrawSys), TRUE);
  sys->heapId = heap;
  // A creature with a back view takes two of these sprite slots, so the slots can run out before
  // the work entries do.
  sys->mcss = MusicalMcss_InitSystem(MUS_VOSK_DRAW_MAX, heap);
  for (MusVoskDrawWork &w : sys->works) w.inUse = 0;
  MusicalMcss_SetOrthoMode(sys->mcss);
  return sys;
}

void MusVoskDraw_TermSystem(MusVoskDrawSys *sys) {
  // Creatures go first, since deleting one still calls into the sprite system that is ended below.
  for (MusVoskDrawWork &w : sys->works)
    if (w.inUse) MusVoskDraw_DelVosk(sys, &w);
  MusicalMcss_TermSystem(sys->mcss);
  QJL_HeapFree(sys);
}

void MusVoskDraw_GetLoadInfo(const MusicalVoskParam *vosk, u32 back, MusicalMcssLoadInfo *out) {
  const u32 a = MUSICAL_MCSS_ARC, sp = vosk->species;
  // The form is first made valid for the species and then mapped to its sprite form; the file
  // numbers below depend on that order.
  const u32 form = QVL_VskGetSpriteForme(sp, QVL_VskSanitizeForme(sp, vosk->form));
  const u32 sex = vosk->sex, rare = vosk->rare;
  out->archiveId = a;
  // The last argument of each lookup is the egg switch, 0 throughout, so an egg's files are not
  // chosen here.
  out->charFile = MusicalMcss_GetCharacterDataNo(a, sp, form, sex, rare, back, 0);
  out->paletteFile = MusicalMcss_GetPaletteDataNo(a, sp, form, sex, rare, back, 0);
  out->cellFile = MusicalMcss_GetCellsDataNo(a, sp, form, sex, rare, back, 0);
  out->animFile = MusicalMcss_GetCellAnimeDataNo(a, sp, form, sex, rare, back, 0);
  out->mcFile = MusicalMcss_GetMultiCellsDataNo(a, sp, form, sex, rare, back, 0);
  out->mcAnimFile = MusicalMcss_GetMultiCellAnimeDataNo(a, sp, form, sex, rare, back, 0);
  out->quadFile = MusicalMcss_GetBinFileDataNo(a, sp, form, sex, rare, back, 0);
  out->personality = vosk->personality;
}

// Returns null when no entry is free or the front sprite can't be added. The entry is marked in
// use only after the front sprite exists, so a failed call leaves it free.
MusVoskDrawWork *MusVoskDraw_AddVosk(MusVoskDrawSys *sys, const MusicalVoskParam *vosk, BOOL withBack) {
  MusVoskDrawWork *w = nullptr;
  for (MusVoskDrawWork &e : sys->works)
    if (!e.inUse) {
      w = &e;
      break;
    }
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->front = AddSprite(sys, w, vosk, 0);
  // The sprite system is full: the creature is not added.
  if (!w->front) return nullptr;
  w->inUse = 1;
  if (withBack == 1) {
    // A back view that can't be added is tolerated: the pointer stays null and
    // MusVoskDraw_TurnAround then does nothing.
    w->back = AddSprite(sys, w, vosk, 1);
    // Has to come after the add, because the immediate upload clears the sprite's hidden flag.
    if (w->back) MusicalMcss_Hide(w->back);
  }
  w->facing = 1;
  w->current = w->front;
  const VEC_Vec scale = {CREATURE_SCALE, CREATURE_SCALE, ONE};
  // Scale is given to the front view alone; the back view receives it from MusicalMcss_CopyState
  // when the creature turns.
  MusicalMcss_SetScale(w->current, &scale);
  MusicalMcss_StopAnime(w->front);
  return w;
}

// Accepts an entry with one view or none. Clearing inUse hands the entry back to
// MusVoskDraw_AddVosk.
void MusVoskDraw_DelVosk(MusVoskDrawSys *sys, MusVoskDrawWork *vosk) {
  if (vosk->back) MusicalMcss_Del(sys->mcss, vosk->back);
  if (vosk->front) MusicalMcss_Del(sys->mcss, vosk->front);
  vosk->back = vosk->front = vosk->current = nullptr;
  vosk->inUse = 0;
}

void MusVoskDraw_UpdateSystem(MusVoskDrawSys *sys) { MusicalMcss_UpdateSystem(sys->mcss); }
// Equip positions and marks are refreshed by this pass, so what the getters return dates from the
// last drawing.
void MusVoskDraw_DrawSystem(MusVoskDrawSys *sys) { MusicalMcss_DrawSystem(sys->mcss, MusVoskDraw_CellCallback); }

// Position, scale, rotation, flip and visibility go to the view now facing the audience; the other
// view catches up when the creature turns.
void MusVoskDraw_SetPosition(MusVoskDrawWork *vosk, const VEC_Vec *v) { MusicalMcss_SetPosition(vosk->current, v); }
void MusVoskDraw_SetScale(MusVoskDrawWork *vosk, const VEC_Vec *v) { MusicalMcss_SetScale(vosk->current, v); }
void MusVoskDraw_SetRotation(MusVoskDrawWork *vosk, u16 rotation) { MusicalMcss_SetRotation(vosk->current, rotation); }

void MusVoskDraw_SetVisible(MusVoskDrawWork *vosk, u32 visible) {
  // Exactly 1 shows the creature; any other value hides it.
  if (visible == 1) MusicalMcss_Show(vosk->current);
  else MusicalMcss_Hide(vosk->current);
}
BOOL MusVoskDraw_IsVisible(const MusVoskDrawWork *vosk) { return MusicalMcss_IsHidden(vosk->current) ? FALSE : TRUE; }

void MusVoskDraw_StartAnime(MusVoskDrawWork *vosk) {
  // Both views are started, and likewise stopped below, so the one out of sight does not fall
  // behind.
  MusicalMcss_StartAnime(vosk->front);
  if (vosk->back) MusicalMcss_StartAnime(vosk->back);
}
void MusVoskDraw_StopAnime(MusVoskDrawWork *vosk) {
  MusicalMcss_StopAnime(vosk->front);
  if (vosk->back) MusicalMcss_StopAnime(vosk->back);
}
void MusVoskDraw_ChangeAnime(MusVoskDrawWork *vosk, u32 sequence) { MusicalMcss_ChangeAnime(vosk->current, sequence); }

void MusVoskDraw_SetFlip(MusVoskDrawWork *vosk, u32 flip) {
  if (flip == 1) MusicalMcss_SetFlip(vosk->current);
  else MusicalMcss_ResetFlip(vosk->current);
}

// Needs a back view. Facing is 1 for the front and 0 for the back, and current follows it.
void MusVoskDraw_TurnAround(MusVoskDrawWork *vosk) {
  if (!vosk->back) return;
  MusicalMcssWork *from = vosk->facing == 1 ? vosk->front : vosk->back;
  MusicalMcssWork *to = vosk->facing == 1 ? vosk->back : vosk->front;
  // The copy carries the hidden flag too, so the old view must be hidden after it; the other way
  // round both views would end up hidden.
  MusicalMcss_CopyState(from, to);
  vosk->current = to;
  vosk->facing = vosk->facing == 1 ? 0 : 1;
  MusicalMcss_Hide(from);
}

// Expects 1 for front or 0 for back; another value differs from both and would turn the creature
// at each call.
void MusVoskDraw_SetFront(MusVoskDrawWork *vosk, u32 facing) {
  if (facing != vosk->facing) MusVoskDraw_TurnAround(vosk);
}

// Takes effect for creatures added afterwards; the address of a loaded sprite has already been
// worked out.
void MusVoskDraw_SetTexBase(MusVoskDrawSys *sys, u32 address) { MusicalMcss_SetTexBase(sys->mcss, address); }
void MusVoskDraw_SetPlttBase(MusVoskDrawSys *sys, u32 address) { MusicalMcss_SetPlttBase(sys->mcss, address); }

// In range, the pointer leads into the creature's own entry, which the next drawing overwrites.
// Past the end it leads to one shared entry, cleared at each call, so valid reads 0 and nothing a
// caller wrote there remains.
MusVoskEquipPos *MusVoskDraw_GetEquipPos(MusVoskDrawWork *vosk, u32 position) {
  if (position >= MUSICAL_EQUIPS) {
    std::memset(&sNoEquipPos, 0, sizeof sNoEquipPos);
    return &sNoEquipPos;
  }
  return &vosk->equips[position];
}
VEC_Vec *MusVoskDraw_GetMarkPos4(MusVoskDrawWork *vosk) { return &vosk->mark4; }
VEC_Vec *MusVoskDraw_GetMarkPos5(MusVoskDrawWork *vosk) { return &vosk->mark5; }

// Called by the sprite system once per marker. Kinds from MUS_VOSK_MARKER_EQUIP up map straight to
// equip positions, so that value plus 3 fills entry 3; kinds not tested here are ignored.
void MusVoskDraw_CellCallback(u32 kind, MusicalMcssMarkerInfo *info, void *context) {
  MusVoskDrawWork *w = (MusVoskDrawWork *)context;
  if (kind >= MUS_VOSK_MARKER_EQUIP && kind < (u32)MUS_VOSK_MARKER_EQUIP + (u32)MUSICAL_EQUIPS) {
    MusVoskEquipPos &e = w->equips[kind - MUS_VOSK_MARKER_EQUIP];
    // Set when a marker is seen and not cleared here, so an entry keeps its last position while
    // its marker is absent or the sprite is hidden.
    e.valid = 1;
    e.pos = info->pos;
    e.offsetX = info->offsetX;
    e.offsetY = info->offsetY;
    e.depth = info->depth;
    e.scale = info->scale;
    e.pivot = info->pivot;
    e.rotation = info->rotation;
    e.angle = info->angle;
  } else if (kind == MUS_VOSK_MARKER_MARK4) {
    w->mark4 = {info->offsetX, info->offsetY, 0};
    w->mark4Seen = 1;
  } else if (kind == MUS_VOSK_MARKER_MARK5) {
    w->mark5 = {info->offsetX, info->offsetY, 0};
    w->mark5Seen = 1;
  }
}

// ---------------------------------------------------------------- props

MusItemDrawSys *MusItemDraw_InitSystem(BillboardActorScene *scene, u16 count, HeapID heap) {
  MusItemDrawSys *sys = (MusItemDrawSys *)QJL_HeapAlloc(heap, sizeof(MusItemDrawSys), TRUE);
  sys->heapId = heap;
  sys->scene = scene;
  sys->count = count;
  // A count of 0 still allocates one entry, so the pointer can be freed like any other.
  sys->items = (MusItemDrawWork *)QJL_HeapAlloc(heap, (count ? count : 1) * sizeof(MusItemDrawWork), TRUE);
  for (u16 i = 0; i < count; i++) sys->items[i].flags &= (u8) ~(MUS_ITEM_IN_USE | MUS_ITEM_DIRTY);
  sys->itemData = MusItemData_Init(heap);
  // With one colour in all entries, whatever texel a shadow's texture holds comes out as a flat
  // silhouette.
  for (u16 &c : sys->shadowPalette) c = MUS_ITEM_SHADOW_COLOUR;
  return sys;
}

void MusItemDraw_TermSystem(MusItemDrawSys *sys) {
  // Comes first because a queued palette transfer reads from sys->shadowPalette, which is freed
  // with sys below.
  QVS_GfdClearVramTransferManagerTask();
  MusItemData_Free(sys->itemData);
  for (u16 i = 0; i < sys->count; i++)
    if (sys->items[i].flags & MUS_ITEM_IN_USE) MusItemDraw_DelItem(sys, &sys->items[i]);
  QJL_HeapFree(sys->items);
  QJL_HeapFree(sys);
}

u32 MusItemDraw_GetTexFileId(u16 prop) {
  const u32 members = QJL_ArcSysGetDataMax(MUS_ITEM_ARC);
  // The archive's last two members are not prop textures. With 102 members, props 0 to 99 map to
  // themselves and 100 gives MUS_ITEM_DRAW_TEX_NONE. Testing for two members first keeps the
  // unsigned subtraction from wrapping.
  return members >= 2 && prop < members - 2 ? prop : (u32)MUS_ITEM_DRAW_TEX_NONE;
}

QJL_G3DRes *MusItemDraw_LoadTexResource(u16 prop) {
  return QJL_G3DSysReadArcSysResource(MUS_ITEM_ARC, MusItemDraw_GetTexFileId(prop));
}
void MusItemDraw_FreeTexResource(QJL_G3DRes *resource) { QJL_G3DResFree(resource); }

// Does not claim the entry; InitActor sets the in-use bit, so the same entry would be returned
// again until then.
static MusItemDrawWork *FreeEntry(MusItemDrawSys *sys) {
  for (u16 i = 0; i < sys->count; i++)
    if (!(sys->items[i].flags & MUS_ITEM_IN_USE)) return &sys->items[i];
  return nullptr;
}

// Measures a texture in 32-texel units: 64 by 32 gives 2 and 1, and a side under 32 gives 0.
static void Faces(const MusItemEntry &e, u16 *w, u16 *h) {
  u16 tw = 0, th = 0;
  BillboardActor_GetTexDimensions((u8)e.texSize, &tw, &th);
  *w = (u16)(tw / FACE_TEXELS);
  *h = (u16)(th / FACE_TEXELS);
}

// item->entry must be filled before the call, since the size is taken from it. The raw pixel
// position given to the new actor is replaced at the next update, which the dirty bit brings
// about.
static void InitActor(MusItemDrawSys *sys, MusItemDrawWork *item, u16 material, const VEC_Vec *pos) {
  item->material = material;
  item->actor = BillboardActorScene_AddNewActor(sys->scene, material, ONE, ONE, pos, 31, 0, 0);
  BillboardActorScene_SetActorHidden(sys->scene, item->actor, &MUS_ITEM_DRAW_SHOW);
  // Keeps the ownership bit that the caller has just set or cleared.
  item->flags = (u8)((item->flags | MUS_ITEM_IN_USE | MUS_ITEM_DIRTY | MUS_ITEM_USE_OFFSET) & ~MUS_ITEM_SHADOWED);
  item->pos = *pos;
  u16 w, h;
  Faces(item->entry, &w, &h);
  item->sizeX = (s16)w;
  item->sizeY = (s16)h;
  item->rotation = 0;
}

MusItemDrawWork *MusItemDraw_AddItem(MusItemDrawSys *sys, u16 prop, QJL_G3DRes *resource, const VEC_Vec *pos) {
  MusItemDrawWork *item = FreeEntry(sys);
  if (!item) return nullptr;
  item->texFile = MusItemDraw_GetTexFileId(prop);
  item->entry = *MusItemData_GetItem(sys->itemData, prop);
  u16 w, h;
  Faces(item->entry, &w, &h);
  // The texture gets a material of its own, which MusItemDraw_DelItem or MusItemDraw_ChangeItem
  // later frees.
  const u16 material = BillboardActorScene_AddMaterialNewTex(sys->scene, resource, 0, (u8)item->entry.texSize,
                                                             (u8)(FACE_TEXELS * w), (u8)(FACE_TEXELS * h));
  // A plain assignment, so flags left from the entry's previous use are gone before InitActor adds
  // its own.
  item->flags = MUS_ITEM_OWNS_MATERIAL;
  InitActor(sys, item, material, pos);
  return item;
}

// Uses a material the caller keeps: with the ownership bit clear, deleting the prop does not free
// it, and several props can share it.
MusItemDrawWork *MusItemDraw_AddItemWithMaterial(MusItemDrawSys *sys, u16 prop, u16 material, const VEC_Vec *pos) {
  MusItemDrawWork *item = FreeEntry(sys);
  if (!item) return nullptr;
  item->texFile = MusItemDraw_GetTexFileId(prop);
  item->entry = *MusItemData_GetItem(sys->itemData, prop);
  item->flags = 0;
  InitActor(sys, item, material, pos);
  return item;
}

void MusItemDraw_ChangeItem(MusItemDrawSys *sys, MusItemDrawWork *item, u16 prop, u16 material) {
  item->texFile = MusItemDraw_GetTexFileId(prop);
  item->entry = *MusItemData_GetItem(sys->itemData, prop);
  item->flags &= (u8)~MUS_ITEM_SHADOWED;
  // The actor moves to the new material before the old one is freed, so it does not point at
  // released texture memory in between.
  BillboardActorScene_SetActorMaterial(sys->scene, item->actor, &material);
  if (item->flags & MUS_ITEM_OWNS_MATERIAL) BillboardActorScene_FreeMaterialVramIfTex(sys->scene, item->material);
  item->flags &= (u8)~MUS_ITEM_OWNS_MATERIAL;
  item->material = material;
  item->flags |= MUS_ITEM_IN_USE | MUS_ITEM_DIRTY;
}

// The actor lets go of its material before that material's memory may be freed. Shared materials
// are left to their owner.
void MusItemDraw_DelItem(MusItemDrawSys *sys, MusItemDrawWork *item) {
  BillboardActorScene_ClearActorMaterial(sys->scene, item->actor);
  if (item->flags & MUS_ITEM_OWNS_MATERIAL) BillboardActorScene_FreeMaterialVramIfTex(sys->scene, item->material);
  item->flags &= (u8) ~(MUS_ITEM_IN_USE | MUS_ITEM_DIRTY);
}

// Applies what the setters stored. Both bits are required, so unused entries and unchanged props
// cost one test each.
void MusItemDraw_UpdateSystem(MusItemDrawSys *sys) {
  for (u16 i = 0; i < sys->count; i++) {
    MusItemDrawWork &it = sys->items[i];
    if ((it.flags & (MUS_ITEM_IN_USE | MUS_ITEM_DIRTY)) != (MUS_ITEM_IN_USE | MUS_ITEM_DIRTY)) continue;
    FX_fx32 rx = 0, ry = 0;
    if (it.flags & MUS_ITEM_USE_OFFSET) {
      MusItemOffset o;
      MusItemData_GetOffset(&it.entry, &o);
      // A negative width means a mirrored prop, so the offset's x is mirrored with it.
      if (it.sizeX < 0) o.x = -o.x;
      const FX_fx32 s = FX_SinIdx(it.rotation), c = FX_CosIdx(it.rotation);
      // Turns the whole-number offset by the prop's angle; multiplying by a fixed-point sine gives
      // fixed-point pixels. An offset of (4, 0) at rotation 0x4000, a quarter turn, gives rx 0 and
      // ry 16384, which is 4 pixels.
      rx = o.x * c - o.y * s;
      ry = o.x * s + o.y * c;
    }
    // Converts pixels counted down from the top into view units counted up from the bottom, 16
    // pixels a unit. A y of 155 with no offset gives 37 pixels from the bottom, or 2.3125 units.
    const VEC_Vec p = {(it.pos.x - rx) / 16, (SCREEN_HEIGHT - (it.pos.y - ry)) / 16, it.pos.z};
    BillboardActorScene_SetActorPos(sys->scene, it.actor, &p);
    u16 w, h;
    Faces(it.entry, &w, &h);
    // The size is multiplied by the texture's 32-texel count, so 4096 on a 64-texel side gives
    // 8192. The product has to fit 16 signed bits.
    const FX_fx16 sx = (FX_fx16)(it.sizeX * w), sy = (FX_fx16)(it.sizeY * h);
    BillboardActorScene_SetActorScale(sys->scene, it.actor, &sx, &sy);
    BillboardActorScene_SetActorRotation(sys->scene, it.actor, &it.rotation);
    it.flags &= (u8)~MUS_ITEM_DIRTY;
  }
}

// Nothing to submit: the props are actors of the billboard scene and appear when that is drawn, as
// MusShotPhoto_Main does.
void MusItemDraw_DrawSystem(MusItemDrawSys *) {}

// Stores the value and marks the entry; like size and rotation, it reaches the actor in the next
// MusItemDraw_UpdateSystem.
void MusItemDraw_SetPosition(MusItemDrawSys *, MusItemDrawWork *item, const VEC_Vec *pos) {
  item->pos = *pos;
  item->flags |= MUS_ITEM_DIRTY;
}
void MusItemDraw_SetSize(MusItemDrawSys *, MusItemDrawWork *item, s16 sizeX, s16 sizeY) {
  item->sizeX = sizeX;
  item->sizeY = sizeY;
  item->flags |= MUS_ITEM_DIRTY;
}
void MusItemDraw_SetRotation(MusItemDrawSys *, MusItemDrawWork *item, u16 rotation) {
  item->rotation = rotation;
  item->flags |= MUS_ITEM_DIRTY;
}
void MusItemDraw_SetVisible(MusItemDrawSys *sys, MusItemDrawWork *item, u32 visible) {
  const u32 drawn = visible == 1 ? 1 : 0;
  // Despite the function's name, the value passed is 1 for a drawn actor and 0 for a hidden one.
  // It goes to the scene at once, without waiting for an update.
  BillboardActorScene_SetActorHidden(sys->scene, item->actor, &drawn);
  item->flags |= MUS_ITEM_DIRTY;
}
// Leaves the dirty bit alone; the offset is applied in an update that finds that bit set, so
// choose this before calling a setter that marks the entry.
void MusItemDraw_SetUseOffset(MusItemDrawSys *, MusItemDrawWork *item, u32 use) {
  if (use) item->flags |= MUS_ITEM_USE_OFFSET;
  else item->flags &= (u8)~MUS_ITEM_USE_OFFSET;
}

void MusItemDraw_GetPosition(const MusItemDrawWork *item, VEC_Vec *out) { *out = item->pos; }
void MusItemDraw_GetSize(const MusItemDrawWork *item, s16 *sizeX, s16 *sizeY) {
  *sizeX = item->sizeX;
  *sizeY = item->sizeY;
}
u16 MusItemDraw_GetRotation(const MusItemDrawWork *item) { return item->rotation; }
u32 MusItemDraw_GetUseOffset(const MusItemDrawWork *item) { return (item->flags & MUS_ITEM_USE_OFFSET) ? 1 : 0; }
MusItemOffset *MusItemDraw_GetItemOffset(const MusItemDrawWork *item, MusItemOffset *out) {
  return MusItemData_GetOffset(&item->entry, out);
}
MusItemData *MusItemDraw_GetItemData(MusItemDrawSys *sys) { return sys->itemData; }

BOOL MusItemDraw_CanEquipPos(const MusItemDrawWork *item, u32 position) {
  return MusItemData_CanEquipAtPos(&item->entry, position);
}
// Asks by prop number, so no prop has to be on screen, unlike MusItemDraw_CanEquipPos, which needs
// a live entry.
BOOL MusItemDraw_ItemCanEquipPos(MusItemDrawSys *sys, u16 prop, u32 group) {
  return MusItemData_CanEquipInGroup(MusItemData_GetItem(sys->itemData, prop), group);
}
BOOL MusItemDraw_IsItemOfPos(MusItemDrawSys *sys, u16 prop, u32 group) {
  return MusItemData_IsCategoryOfGroup(MusItemData_GetItem(sys->itemData, prop), group);
}
u32 MusItemDraw_GetItemFlag7(const MusItemDrawWork *item) { return MusItemData_GetFlag7(&item->entry); }
u32 MusItemDraw_GetItemFlag9(const MusItemDrawWork *item) { return MusItemData_GetFlag9(&item->entry); }

void MusItemDraw_SetShadowPalette(MusItemDrawSys *sys, MusItemDrawWork *item, u32) {
  // One overwrite per texture is enough; MusItemDraw_ChangeItem clears the flag because the new
  // material brings its own palette.
  if (item->flags & MUS_ITEM_SHADOWED) return;
  u32 addr = 0, key = 0;
  BillboardActorScene_GetMaterialPlttAddr(sys->scene, item->material, &addr);
  BillboardActorScene_GetMaterialPlttKey(sys->scene, item->material, &key);
  // The key's upper half counts 8-byte units: 0x00040000 gives 4 * 8 = 32 bytes, or 16 colours.
  // The palette belongs to the material, so props sharing that material turn into silhouettes too.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, addr, sys->shadowPalette, (key >> 16) * 8);
  item->flags |= MUS_ITEM_SHADOWED;
}

void MusItemDraw_CopyShadowPos(MusItemDrawSys *, const MusItemDrawWork *item, MusItemDrawWork *shadow) {
  // Two pixels right, two down and half a unit back in depth, so the shadow lies just behind its
  // prop.
  shadow->pos = {item->pos.x + 2 * ONE, item->pos.y + 2 * ONE, item->pos.z - ONE / 2};
  shadow->sizeX = item->sizeX;
  shadow->sizeY = item->sizeY;
  shadow->rotation = item->rotation;
  shadow->flags = (u8)((shadow->flags & ~MUS_ITEM_USE_OFFSET) | (item->flags & MUS_ITEM_USE_OFFSET));
}

} // namespace QZ_NS
