// The battlers' copies for the animations: a manager of up to five sprites
// that take a battler's tiles and palette, the battler's picture in layer
// 2, the tasks that keep either on its battler, and the task that draws
// the copies in double battles. Slots named by a script are checked; a
// copy or tracker made into an occupied slot frees the old one first.
#include "f/battle_anim_copies.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "host/asset.h"

#include "f/battle_anim_system.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battle_anim_util.h"
#include "f/battle_sprites.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "f/varc.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

// The copy manager's six resource capacities.
QZ_MACHDATA static s32 sCopyManagerCapacities[SPRITE_RESOURCE_MAX];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_copies_sCopyManagerCapacities", sCopyManagerCapacities, "s32")
// A sprite-memory copy's priority by battler type.
QZ_MACHDATA static s32 sVrenCopyPriorities[6];
// Indexed by battler type 0 to 5; BattleVrenOBJData_New uses entry 0 for a type of 6 or more, so
// that entry doubles as the fallback.
QZ_ASSET(QZ_GAME_CODE, "battle_anim_copies_sVrenCopyPriorities", sVrenCopyPriorities, "s32")

namespace {

// kCopySprites is both the number of sprites the manager is set up for and the bound on a script's
// copy slot, so the two stay equal. It must also match the length of the copies, copyInUse and
// spriteTrackers arrays.
constexpr u32 kTrackPriority = 4097, kDrawPriority = 4096, kCopySprites = 5, kDrawSlots = 2;
constexpr u32 kTilesTransfer = 19, kPictureLayer = 2, kPictureChars = 6400;
constexpr u32 kCharsMember = 76, kPlttMember = 75, kCellsMember = 77, kAnimsMember = 78;
constexpr u32 kPictureMap = 264, kPictureMapMirrored = 265;
constexpr s32 kPictureCentre = 40;
enum : u32 { kAttrX = 0, kAttrY = 1, kAttrHidden = 6, kAttrHeight = 41 };

// Only reports; the caller decides whether to go on. The number is printed last, so each message
// is worded to end just before it.
void Say(BattleAnimSystem *s, const char *what, u32 slot) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: %s %u\n", s->scriptArchive,
               s->scriptMember, what, slot);
}

// Commands call this before BattleAnimScript_Skip and return on FALSE, so a refused command
// touches no slot and leaves the script position where it was.
BOOL SlotOk(BattleAnimSystem *s, u32 slot, u32 count) {
  if (slot < count) return TRUE;
  BattleAnimScript_Refuse(s, "names a copy slot past its table");
  return FALSE;
}

s32 Attr(VoskelSprite *sprite, u32 attribute) { return VoskelSprite_GetAttribute(sprite, attribute); }

// The mask keeps the index within the four battlers whatever number comes in: 5 reads entry 1, 255
// reads entry 3. The entry may be null, so callers test it.
VoskelSpriteData *DataOf(BattleAnimSystem *s, u32 battler) {
  return (VoskelSpriteData *)s->context->battlers.battlerSpriteData[battler & 3];
}

// The load command and the add command both build their id here, so a copy finds its resources
// only when both name the same resource slot with the same attacker. Ids of different attackers
// stay apart as long as the slot is below BATTLE_ANIM_COPY_ID_PER_ATTACKER.
u32 CopyId(BattleAnimSystem *s, u32 resourceSlot) {
  return BATTLE_ANIM_COPY_ID + resourceSlot + BATTLE_ANIM_COPY_ID_PER_ATTACKER * s->context->attacker;
}

// Outside a contest this is FALSE without looking at the species or form.
BOOL Mirrored(BattleAnimSystem *s, u32 battler) {
  return s->isContest && IsFormSymmetrical(BattleAnimSystem_GetBattlerSpecies(s, battler), BattleAnimSystem_GetBattlerForm(s, battler));
}

// A layer's offset scrolls it the opposite way, hence the subtraction from the centre. For a
// battler at x 64 the offset is 40 - 64 = -24, which moves the picture 24 pixels right and puts
// its column 40 at x 64. With y 48 and height 8 the vertical offset is 40 - (48 - 8) = 0.
void PlacePicture(BgConfig *bg, VoskelSprite *sprite) {
  Bg_SetOffset(bg, kPictureLayer, BG_OP_SET_X, kPictureCentre - Attr(sprite, kAttrX));
  Bg_SetOffset(bg, kPictureLayer, BG_OP_SET_Y, kPictureCentre - (Attr(sprite, kAttrY) - Attr(sprite, kAttrHeight)));
}

// A tracker of `source` for `target`, its task started; null when either
// can't be had.
BattleAnimTracker *Track(BattleAnimSystem *s, void *target, VoskelSprite *source, SysTaskFunc func) {
  auto *t = (BattleAnimTracker *)BattleAnimUtil_Alloc(s, sizeof(BattleAnimTracker));
  if (!t) return nullptr;
  // Target and source are set before the task is started, since the task reads them through this
  // record.
  t->target = target;
  t->source = source;
  t->task = SysTask_Start(func, t, kTrackPriority);
  // With no task nothing would ever free the record through its slot, so it is released here and
  // the caller stores null.
  if (!t->task) return BattleAnimUtil_Free(t), nullptr;
  return t;
}

// Takes the slot by reference so that it can be emptied, which makes a second call harmless. The
// task ends before the record is freed because the record is the task's data.
void EndTracker(void *&slot) {
  auto *t = (BattleAnimTracker *)slot;
  if (!t) return;
  SysTask_Done(t->task);
  BattleAnimUtil_Free(t);
  slot = nullptr;
}

// True on the frames a tracker moves its target.
BOOL Due(BattleAnimTracker *t) {
  // An interval of 0 moves the target on every run. With an interval of 3 the counter goes 1, 2,
  // 3: two runs are passed over, the third moves the target and the count starts again. The test
  // is for equality, so the counter has to start below the interval.
  if (t->interval == 0) return TRUE;
  if (++t->counter != t->interval) return FALSE;
  t->counter = 0;
  return TRUE;
}

// Clearing the whole record also drops its sprite and manager pointers, so DeleteCopy no longer
// matches it. A null task means it never started or has already ended itself, and is not ended
// again.
void StopDrawTask(BattleAnimDrawTask &d) {
  if (d.task) SysTask_Done(d.task);
  std::memset(&d, 0, sizeof d);
}

// Slot k's copy goes, and its tracker with it: left running, the tracker
// would move a freed sprite.
void DeleteCopy(BattleAnimSystem *s, u32 k) {
  EndTracker(s->spriteTrackers[k]);
  // A draw record keeps its own pointer to the copy, so a record naming this one is stopped before
  // the sprite is deleted. Testing d.sprite first keeps an empty record from matching an empty
  // slot.
  for (BattleAnimDrawTask &d : s->drawTasks)
    if (d.sprite && d.sprite == s->copies[k]) StopDrawTask(d);
  if (s->copies[k]) Sprite_DeleteAndFreeResources(s->copies[k]);
  s->copies[k] = nullptr;
  s->copyInUse[k] = 0;
}

// Trackers and draw tasks go first because they hold pointers to the sprites and the manager. The
// copies are not deleted one by one; their slots are emptied and the manager is released in one
// call. The layer 2 tracker is left alone, as it moves a background and no sprite of this manager.
// Works when there is no manager.
void FreeManager(BattleAnimSystem *s) {
  for (u32 k = 0; k < kCopySprites; k++) {
    EndTracker(s->spriteTrackers[k]);
    s->copies[k] = nullptr;
    s->copyInUse[k] = 0;
  }
  for (BattleAnimDrawTask &d : s->drawTasks) StopDrawTask(d);
  if (s->copyManager) SpriteSystem_FreeResourcesAndManager(s->context->spriteSystem, s->copyManager);
  s->copyManager = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- tasks

void BattleAnimSystem_SpriteTrackingTaskFunc(SysTask *, void *data) {
  // The height is taken from y because the battler's sprite keeps it as a separate attribute;
  // CopyTemplate does the same sum, so a tracked copy stays where it was first placed.
  auto *t = (BattleAnimTracker *)data;
  if (!Due(t)) return;
  ManagedSprite_SetPositionXY((ManagedSprite *)t->target, (s16)Attr(t->source, kAttrX),
                              (s16)(Attr(t->source, kAttrY) - Attr(t->source, kAttrHeight)));
}

void BattleAnimSystem_BgTrackingTaskFunc(SysTask *, void *data) {
  auto *t = (BattleAnimTracker *)data;
  if (Due(t)) PlacePicture((BgConfig *)t->target, t->source);
}

void BattleAnimVoskelSprite_DrawTask(SysTask *task, void *data) {
  auto *d = (BattleAnimDrawTask *)data;
  // BattleAnimScriptCmd_StopVoskelSpriteDrawTask only clears the flag, and the task ends itself
  // here on its next run. The record's task pointer is cleared first so that a later StopDrawTask
  // does not end the same task twice. The record is part of the animation system, so there is
  // nothing to free.
  if (!d->active) {
    d->task = nullptr;
    return SysTask_Done(task);
  }
  // A manager made since is not the record's.
  if (d->system->copyManager && d->manager == d->system->copyManager) SpriteSystem_DrawSprites(d->manager);
}

// Numbers below BATTLE_ANIM_BG_TRACKER are copy slots, that number itself is the layer 2 tracker,
// and anything higher is ignored. An empty slot is fine.
void BattleAnimSystem_CancelTrackingTask(BattleAnimSystem *s, u32 n) {
  if (n == BATTLE_ANIM_BG_TRACKER) EndTracker(s->bgTracker);
  else if (n < BATTLE_ANIM_BG_TRACKER) EndTracker(s->spriteTrackers[n]);
}

void BattleAnimSystem_CancelAllTrackingTasks(BattleAnimSystem *s) {
  for (void *&t : s->spriteTrackers) EndTracker(t);
  EndTracker(s->bgTracker);
}

void BattleAnimSystem_FreeCopies(BattleAnimSystem *s) {
  FreeManager(s);
  EndTracker(s->bgTracker);
}

// ---------------------------------------------------------------- sprite-memory copies

namespace {

// The tiles and palette of a battler's picture into its copy.
void TakePicture(ManagedSprite *copy, VoskelSpriteData *data, PaletteData *palettes, u32 heapID) {
  // With no picture the copy keeps the tiles and palette it was made with.
  if (!data || !data->tiles) return;
  // The destination comes from the copy's own image proxy, so the sprite must exist before its
  // tiles can be sent.
  VramTransfer_Request(kTilesTransfer, QVS_G2dGetImageLocation(Sprite_GetImageProxy(copy->sprite), G2D_VRAM_TYPE_2DMAIN),
                       data->tiles, BATTLE_ANIM_COPY_TILES);
  if (palettes)
    PaletteData_LoadBufferFromFileStart(palettes, data->archive, data->palette, heapID, 2, 32,
                                        (u16)(16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1)));
}

// The four resources share one id because tiles, palette, cells and animations are each loaded
// under the same number. Without a battler sprite the position stays 0, 0.
SpriteTemplate CopyTemplate(VoskelSprite *sprite, s32 priority, s32 id) {
  SpriteTemplate t = {};
  if (sprite) t.x = (s16)Attr(sprite, kAttrX), t.y = (s16)(Attr(sprite, kAttrY) - Attr(sprite, kAttrHeight));
  t.priority = priority;
  t.vramType = G2D_VRAM_TYPE_2DMAIN;
  for (u32 i = 0; i < 4; i++) t.resources[i] = id;
  t.bgPriority = 1;
  return t;
}

}  // namespace

// Makes copies for battler b, or for all four with BATTLE_VREN_ALL, in two passes: first the
// resources of every chosen battler that has a sprite, then the sprites that use them. The result
// can be partial, so a null entry in sprites is normal and callers must expect it. The caller owns
// the record and gives it back with BattleVrenOBJData_Free.
BattleVrenOBJData *BattleVrenOBJData_New(BattleSystem *bs, u32 heapID, u32 b) {
  auto *r = (BattleVrenOBJData *)Heap_Alloc(heapID, sizeof(BattleVrenOBJData));
  if (!r) return ErrorHandling_AssertFail(), nullptr;
  // BattleVrenOBJData_Free tells a made copy from a missing one by a null pointer, so the record
  // must start as zeros.
  std::memset(r, 0, sizeof *r);
  r->heapID = heapID;
  r->battler = (s32)b;
  r->spriteSystem = (SpriteSystem *)BattleSystem_GetSpriteSystem(bs);
  r->spriteManager = BattleSystem_GetSpriteManager(bs);
  r->paletteData = (PaletteData *)BattleSystem_GetPaletteData(bs);
  for (u32 i = 0; i < 4; i++) r->spriteData[i] = BattleSystem_GetVoskelSpriteDataByIndex(bs, i);
  BattleSystem_SetBattlerTypes(bs, r->battlerTypes);
  BattleSystem_PopulateVrenSprites(bs, r->battlerSprites);
  // The record returned here has no copies, yet can still be freed and asked for its battler type.
  if (!r->spriteSystem || !r->spriteManager) return r;
  auto chosen = [b](u32 i) { return i == b || b == BATTLE_VREN_ALL; };
  // The id depends on b as well as on i, so sets made for different battlers do not share ids. For
  // b = 2 only i = 2 is chosen, giving BATTLE_VREN_COPY_ID + 2 + 2 *
  // BATTLE_ANIM_COPY_ID_PER_ATTACKER.
  auto idOf = [b](u32 i) { return (s32)(BATTLE_VREN_COPY_ID + i + BATTLE_ANIM_COPY_ID_PER_ATTACKER * b); };
  if (VARC *varc = VARC_ctor(27, heapID)) {
    for (u32 i = 0; i < 4; i++) {
      if (!chosen(i) || !r->battlerSprites[i]) continue;
      SpriteSystem_LoadCharResObjFromOpenVarc(r->spriteSystem, r->spriteManager, varc, kCharsMember, FALSE,
                                              G2D_VRAM_TYPE_2DMAIN, idOf(i));
      SpriteSystem_LoadPaletteBufferFromOpenVarc(r->paletteData, 2, r->spriteSystem, r->spriteManager, varc, kPlttMember,
                                                 FALSE, 1, G2D_VRAM_TYPE_2DMAIN, idOf(i));
      SpriteSystem_LoadCellResObjFromOpenVarc(r->spriteSystem, r->spriteManager, varc, kCellsMember, FALSE, idOf(i));
      SpriteSystem_LoadAnimResObjFromOpenVarc(r->spriteSystem, r->spriteManager, varc, kAnimsMember, FALSE, idOf(i));
    }
    VARC_dtor(varc);
  }
  for (u32 i = 0; i < 4; i++) {
    if (!chosen(i)) continue;
    r->resourceIds[i] = (u32)idOf(i);
    VoskelSprite *sprite = r->battlerSprites[i];
    if (!sprite) continue;
    const u8 type = r->battlerTypes[i];
    const SpriteTemplate t = CopyTemplate(sprite, type < 6 ? sVrenCopyPriorities[type] : sVrenCopyPriorities[0], idOf(i));
    ManagedSprite *copy = KeepMadeSprite(SpriteSystem_NewSprite(r->spriteSystem, r->spriteManager, &t));
    if (!copy) continue;
    ManagedSprite_TickFrame(copy);
    r->sprites[i] = copy;
    // The copy is still painted below when hidden, so it has the right picture if it is shown
    // later.
    if (!VoskelSprite_IsActive(sprite) || Attr(sprite, kAttrHidden) == 1) ManagedSprite_SetDrawFlag(copy, FALSE);
    TakePicture(copy, r->spriteData[i], r->paletteData, heapID);
  }
  return r;
}

BattleVrenOBJData *BattleVrenOBJData_NewAll(BattleSystem *bs, u32 heapID) { return BattleVrenOBJData_New(bs, heapID, BATTLE_VREN_ALL); }

// All four of a copy's resources go with it: the cells and animations left
// loaded would stand in the way of the next copies under the same ids.
void BattleVrenOBJData_Free(BattleVrenOBJData *r) {
  if (!r) return;
  for (u32 i = 0; i < 4; i++) {
    if (!r->sprites[i]) continue;
    // The id was stored when the copy was made, so freeing needs neither the battler number nor
    // the id formula.
    const s32 id = (s32)r->resourceIds[i];
    SpriteManager_UnloadCharObjById(r->spriteManager, id);
    SpriteManager_UnloadPlttObjById(r->spriteManager, id);
    SpriteManager_UnloadCellObjById(r->spriteManager, id);
    SpriteManager_UnloadAnimObjById(r->spriteManager, id);
    Sprite_DeleteAndFreeResources(r->sprites[i]);
  }
  Heap_Free(r);
}

// The battler argument is ignored: the whole record goes, with every copy in it.
void BattleVrenOBJData_FreeForBattler(BattleVrenOBJData *r, u32) { BattleVrenOBJData_Free(r); }

u8 BattleVrenOBJData_GetBattlerType(BattleVrenOBJData *r) {
  if (!r) return ErrorHandling_AssertFail(), 0;
  // The mask keeps the index inside the four types even when the record was made with
  // BATTLE_VREN_ALL, in which case the answer is not about one chosen battler.
  return r->battlerTypes[r->battler & 3];
}

// ---------------------------------------------------------------- commands

void BattleAnimScriptCmd_InitVoskelSpriteManager(BattleAnimSystem *s) {
  BattleAnimScript_Skip(s, 0);
  SpriteSystem *system = s->context->spriteSystem;
  // A second manager would overwrite the only pointer to the first, so the old one goes first,
  // along with its copies, trackers and draw tasks.
  if (s->copyManager) {
    Say(s, "the copy manager freed for a new one, slot", 0);
    FreeManager(s);
  }
  // On failure copyManager is null, and the commands that load or add copies test for that, so the
  // script can carry on without them.
  s->copyManager = system ? SpriteManager_New(system) : nullptr;
  if (!s->copyManager) return Say(s, "no copy manager, slot", 0);
  SpriteSystem_InitSprites(system, s->copyManager, kCopySprites);
  SetSubScreenViewRect(SpriteSystem_GetRenderer(system), 0, 0x110000);
  SpriteResourceCapacities caps;
  std::memcpy(caps.asArray, sCopyManagerCapacities, sizeof caps.asArray);
  SpriteSystem_InitManagerWithCapacities(system, s->copyManager, &caps);
}

void BattleAnimScriptCmd_LoadVoskelSpriteDummyResources(BattleAnimSystem *s) {
  // Has is asked for one more than the number of arguments, while Skip is given just the
  // arguments. The arguments are read before Skip moves past them; the other commands follow the
  // same pattern.
  if (!BattleAnimScript_Has(s, 2)) return;
  const s32 id = (s32)CopyId(s, BattleAnimScript_Arg(s, 0));
  BattleAnimScript_Skip(s, 1);
  SpriteSystem *system = s->context->spriteSystem;
  SpriteManager *m = s->copyManager;
  // Tested after the skip, so without a manager the command does nothing but the script still
  // moves on to the next one.
  if (!m || !system) return;
  VARC *varc = s->archives[1];
  SpriteSystem_LoadCharResObjFromOpenVarc(system, m, varc, kCharsMember, FALSE, G2D_VRAM_TYPE_2DMAIN, id);
  SpriteSystem_LoadPaletteBufferFromOpenVarc(s->paletteData, 2, system, m, varc, kPlttMember, FALSE, 1,
                                             G2D_VRAM_TYPE_2DMAIN, id);
  SpriteSystem_LoadCellResObjFromOpenVarc(system, m, varc, kCellsMember, FALSE, id);
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, m, varc, kAnimsMember, FALSE, id);
}

// Arguments are the battler's role, whether to track, the copy slot and the resource slot. The
// resource slot must be one already loaded by BattleAnimScriptCmd_LoadVoskelSpriteDummyResources,
// whose tiles and palette are then replaced with the battler's own.
void BattleAnimScriptCmd_AddVoskelSprite(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 5)) return;
  const u32 role = BattleAnimScript_Arg(s, 0), track = BattleAnimScript_Arg(s, 1);
  const u32 k = BattleAnimScript_Arg(s, 2), id = CopyId(s, BattleAnimScript_Arg(s, 3));
  if (!SlotOk(s, k, kCopySprites)) return;
  BattleAnimScript_Skip(s, 4);
  if (!s->copyManager) return Say(s, "no copy manager for copy", k);
  if (s->copies[k]) {
    Say(s, "copy freed for a new one in slot", k);
    DeleteCopy(s, k);
  }
  const u32 b = BattleAnimSystem_GetBattlerWithRole(s, role);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(s, b);
  SpriteTemplate t = {};
  if (sprite) t.x = (s16)Attr(sprite, kAttrX), t.y = (s16)(Attr(sprite, kAttrY) - Attr(sprite, kAttrHeight));
  t.priority = 100;
  t.vramType = G2D_VRAM_TYPE_2DMAIN;
  for (u32 i = 0; i < 4; i++) t.resources[i] = (s32)id;
  t.bgPriority = 1;
  ManagedSprite *copy = KeepMadeSprite(SpriteSystem_NewSprite(s->context->spriteSystem, s->copyManager, &t));
  if (!copy) return Say(s, "no sprite for copy", k);
  // A battler that is hidden or has no sprite gets a copy that exists but is not drawn, so later
  // commands on the slot still work.
  if (!sprite || Attr(sprite, kAttrHidden) == 1) ManagedSprite_SetDrawFlag(copy, FALSE);
  if (Mirrored(s, b)) ManagedSprite_SetFlipMode(copy, 1);
  VoskelSpriteData *data = DataOf(s, b);
  if (sprite && data && data->tiles) {
    VramTransfer_Request(kTilesTransfer, QVS_G2dGetImageLocation(Sprite_GetImageProxy(copy->sprite), G2D_VRAM_TYPE_2DMAIN),
                         data->tiles, BATTLE_ANIM_COPY_TILES);
    if (s->paletteData)
      PaletteData_LoadBufferFromFileStart(s->paletteData, data->archive, data->palette, s->heapID, 2, 32,
                                          (u16)(16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(copy->sprite), 1)));
  }
  s->copies[k] = copy;
  s->copyInUse[k] = 1;
  // The tracker slot is empty by now, since an old copy's tracker was ended with it in DeleteCopy.
  // If no tracker can be had, the copy simply stays where it was placed.
  if (track == 1 && sprite) s->spriteTrackers[k] = Track(s, copy, sprite, BattleAnimSystem_SpriteTrackingTaskFunc);
}

void BattleAnimScriptCmd_FreeVoskelSpriteManager(BattleAnimSystem *s) {
  BattleAnimScript_Skip(s, 0);
  FreeManager(s);
}

void BattleAnimScriptCmd_RemoveVoskelSprite(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 k = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, k, kCopySprites)) return;
  BattleAnimScript_Skip(s, 1);
  DeleteCopy(s, k);
}

void BattleAnimScriptCmd_CancelTrackingTask(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 n = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, n, BATTLE_ANIM_BG_TRACKER + 1)) return;
  BattleAnimScript_Skip(s, 1);
  BattleAnimSystem_CancelTrackingTask(s, n);
}

void BattleAnimScriptCmd_SetVoskelSpriteVisible(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 k = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, k, kCopySprites)) return;
  // An empty slot is passed over, and the script still moves on below.
  if (s->copies[k]) ManagedSprite_SetDrawFlag(s->copies[k], BattleAnimScript_Arg(s, 1) != 0);
  BattleAnimScript_Skip(s, 2);
}

// Hides the copy, then in double battles sets its visibility and priority from the role and the
// battler types and starts the task that draws it. In a single battle, or with an empty slot, no
// task is started.
void BattleAnimScriptCmd_StartVoskelSpriteDrawTask(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u32 role = BattleAnimScript_Arg(s, 0), d = BattleAnimScript_Arg(s, 1), k = BattleAnimScript_Arg(s, 2);
  if (!SlotOk(s, d, kDrawSlots) || !SlotOk(s, k, kCopySprites)) return;
  BattleAnimScript_Skip(s, 3);
  BattleAnimDrawTask &rec = s->drawTasks[d];
  // A task still drawing this record would draw it twice.
  StopDrawTask(rec);
  ManagedSprite *copy = s->copies[k];
  // Filled before the task starts, as the task reads it. The manager is noted so that the task can
  // tell when it has been replaced and then draw nothing.
  rec = {s, s->copyManager, copy, 1, nullptr};
  if (!copy) return;
  ManagedSprite_SetDrawFlag(copy, FALSE);
  if (!BattleAnimSystem_IsDoubleBattle(s)) return;
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(s, BattleAnimSystem_GetBattlerWithRole(s, role));
  // Sets the flag to match the battler itself; the role rules below can hide the copy further but
  // never show one hidden here.
  ManagedSprite_SetDrawFlag(copy, !(sprite && Attr(sprite, kAttrHidden) == 1));
  const u32 tA = BattleAnimUtil_GetBattlerType(s, s->context->attacker);
  const u32 tD = BattleAnimUtil_GetBattlerType(s, s->context->defender);
  auto front = [](u32 type) { return type == 3 || type == 4; };
  auto back = [](u32 type) { return type == 2 || type == 5; };
  // Used for the attacker's side, roles 0 and 2, where the copy that does not fit is hidden as
  // well as given priority 255. Roles 1 and 3 change the priority alone.
  auto shown = [copy](BOOL on) {
    ManagedSprite_SetPriority(copy, on ? 1 : 255);
    if (!on) ManagedSprite_SetDrawFlag(copy, FALSE);
  };
  // With an attacker of type 3, role 0 gets priority 1 and role 2 gets 255 and is hidden. With a
  // defender of type 5, role 1 gets 255 and role 3 gets 1. For types 0 and 1 roles 0 and 2 are
  // both hidden, while roles 1 and 3 keep the priority they had.
  switch (role) {
  case 0: shown(front(tA)); break;
  case 2: shown(back(tA)); break;
  case 1:
    if (front(tD)) ManagedSprite_SetPriority(copy, 1);
    else if (back(tD)) ManagedSprite_SetPriority(copy, 255);
    break;
  case 3:
    if (back(tD)) ManagedSprite_SetPriority(copy, 1);
    else if (front(tD)) ManagedSprite_SetPriority(copy, 255);
    break;
  default: break;
  }
  // The task is given the record's address inside the animation system, so it must be stopped
  // before that memory goes.
  rec.task = SysTask_Start(BattleAnimVoskelSprite_DrawTask, &rec, kDrawPriority);
}

void BattleAnimScriptCmd_StopVoskelSpriteDrawTask(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 d = BattleAnimScript_Arg(s, 0);
  if (!SlotOk(s, d, kDrawSlots)) return;
  BattleAnimScript_Skip(s, 1);
  // The task is not ended here but on its own next run, when it sees the flag cleared. The record
  // keeps its other fields until the slot is started again or its copy is deleted.
  s->drawTasks[d].active = 0;
}

void BattleAnimScriptCmd_LoadVoskelSpriteIntoBg(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 b = BattleAnimSystem_GetBattlerWithRole(s, BattleAnimScript_Arg(s, 0));
  const u32 track = BattleAnimScript_Arg(s, 1);
  BattleAnimScript_Skip(s, 2);
  VoskelSprite *sprite = BattleAnimSystem_GetBattlerSprite(s, b);
  VoskelSpriteData *data = DataOf(s, b);
  // Without the battler's picture there is nothing to show.
  if (!sprite || !data || !data->tiles || !s->bgConfig) return Say(s, "no picture for layer 2 of battler", b);
  BgConfig *bg = s->bgConfig;
  if (void *chars = Bg_GetCharPtr(kPictureLayer)) std::memset(chars, 0, kPictureChars);
  // The layer is switched off while tiles, palette and map are replaced, and on again only once
  // the picture is in place, so no half-loaded picture shows.
  Bg_ToggleLayer(kPictureLayer, 0);
  Bg_LoadTiles(bg, kPictureLayer, data->tiles, BATTLE_ANIM_COPY_TILES, 0);
  // Goes to palette buffer 0 at colour 128, which is 8 * 16, the start of the ninth row of 16
  // colours.
  if (s->paletteData) PaletteData_LoadBufferFromFileStart(s->paletteData, data->archive, data->palette, s->heapID, 0, 0, 128);
  // A sprite copy is mirrored by its flip mode; the layer gets the same effect from a different
  // tilemap over the same tiles.
  Graphics_LoadTilemapToBgLayerFromOpenVARC(s->archives[0], Mirrored(s, b) ? kPictureMapMirrored : kPictureMap, bg,
                                            kPictureLayer, 0, 0, FALSE, s->heapID);
  if (track == 1) {
    if (s->bgTracker) Say(s, "the layer-2 tracker freed for a new one, slot", BATTLE_ANIM_BG_TRACKER);
    EndTracker(s->bgTracker);
    s->bgTracker = Track(s, bg, sprite, BattleAnimSystem_BgTrackingTaskFunc);
  }
  // Placed at once, so the picture is right before the tracker first runs and also when there is
  // no tracker.
  PlacePicture(bg, sprite);
  Bg_ToggleLayer(kPictureLayer, 1);
  Bg_SetPriority(kPictureLayer, (u8)BattleAnimSystem_GetVoskelSpritePriority(s));
}

void BattleAnimScriptCmd_RemoveVoskelSpriteFromBg(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  BattleAnimScript_Skip(s, 1);
  // Zeroed tiles leave the layer blank; its map, palette and on or off state are not touched.
  if (void *chars = Bg_GetCharPtr(kPictureLayer)) std::memset(chars, 0, kPictureChars);
  BattleAnimSystem_CancelTrackingTask(s, BATTLE_ANIM_BG_TRACKER);
}

}  // namespace QZ_NS
