// The field actor save block's size and defaults, and the object-code and
// rail-direction mappings the field shares with it.
#include "m2/actor_save.h"

#include <cstdio>
#include <cstring>

#include "m2/assert.h"
#include "m2/field_actor.h"

namespace QZ_NS {

// Packs field actors into fixed-size save records and rebuilds them, and converts object codes and
// directions to other numberings. ActorSave_Save zeroes the block and then writes the actors one
// after another, so unused records have status 0. ActorSave_Load takes FLDACT_IN_USE in that
// status as the sign of a filled record and puts each one in the first free actor slot. What the
// record lacks is derived again in LoadOne or stays zero.
enum : u32 {
  OBJ_INDEX_OTHER = 10,
};

u32 ActorSave_GetBlockSize(void) { return ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE; }

void ActorSave_Init(void *block) { std::memset(block, 0, ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE); }

// Closes the gaps between three code ranges: 0 to 376 stay, 4096 to 4715 become 377 to 996, and
// 8192 to 8202 become 997 to 1007. Other codes share index 10.
u32 GetIndexOfObjID(u32 objCode) {
  if (objCode <= 376) return objCode;
  if (objCode >= 4096 && objCode <= 4715) return objCode - 3719;
  if (objCode >= 8192 && objCode <= 8202) return objCode - 7195;
  return OBJ_INDEX_OTHER;
}

u32 ConvDirToRailDir(u32 direction) {
  static constexpr u8 DIR_TO_RAIL_DIR[4] = {1, 3, 4, 2};
  QJL_ASSERT(direction < 4);
  // Valid results are 1 to 4, so 0 stands for a direction out of range.
  return direction < 4 ? DIR_TO_RAIL_DIR[direction] : 0;
}

// One saved actor; the one-byte fields keep the low byte of the actor's.
struct SavedActor {
  u32 status;
  u8 faceDir;
  u8 motionDir;
  u8 pad0[2];
  u8 id;
  u8 moveCode;
  u8 areaW;
  u8 areaH;
  u8 defaultDir;
  u8 collWidth;
  u8 collHeight;
  u8 pad1;
  u16 zoneId;
  u16 objCode;
  u16 eventType;
  u16 spawnFlag;
  u16 scriptId;
  u16 userParam[3];
  u16 defaultGPos[3];
  u16 gpos[3];
  u32 y;
  // Holds moveWork followed directly by moveSubWork; SaveOne and LoadOne must split it at the same
  // place.
  u8 work[32];
};
// The fields add up to 80 bytes. Records are laid end to end in the block, so a changed size would
// shift those after the first.
static_assert(sizeof(SavedActor) == ACTOR_SAVE_RECORD_SIZE, "a saved actor");

static void SaveOne(const FieldActor *a, SavedActor *r) {
  r->status = a->status;
  r->faceDir = (u8)a->faceDir;
  r->motionDir = (u8)a->motionDir;
  r->id = (u8)a->id;
  r->moveCode = (u8)a->moveCode;
  r->areaW = (u8)a->areaW;
  r->areaH = (u8)a->areaH;
  r->defaultDir = (u8)a->defaultDir;
  r->collWidth = a->collWidth;
  r->collHeight = a->collHeight;
  r->zoneId = a->zoneId;
  r->objCode = a->objCode;
  r->eventType = a->eventType;
  r->spawnFlag = a->spawnFlag;
  r->scriptId = a->scriptId;
  for (u32 i = 0; i < 3; i++) {
    r->userParam[i] = (u16)a->userParam[i];
    r->defaultGPos[i] = (u16)a->defaultGPos[i];
    r->gpos[i] = (u16)a->gpos[i];
  }
  r->y = (u32)a->wpos.y;
  std::memcpy(r->work, a->moveWork, sizeof a->moveWork);
  std::memcpy(r->work + sizeof a->moveWork, a->moveSubWork, sizeof a->moveSubWork);
}

// A one-byte field read back into a 16-bit one: 0xFF is the -1 it came from.
static s16 Widen(u8 v) { return (s16)(s8)v; }

static void LoadOne(FldActSys *sys, FieldActor *a, const SavedActor *r) {
  // Clears what a former actor left in the slot; fields not set below start at zero.
  std::memset(a, 0, sizeof *a);
  a->system = sys;
  a->status = r->status;
  a->faceDir = a->lastFaceDir = (s16)r->faceDir;
  a->motionDir = a->lastMotionDir = (s16)r->motionDir;
  a->id = r->id;
  a->moveCode = r->moveCode;
  // The area sizes may be -1, stored as 0xFF. Plain widening would make that 255.
  a->areaW = Widen(r->areaW);
  a->areaH = Widen(r->areaH);
  a->defaultDir = r->defaultDir;
  a->collWidth = r->collWidth;
  a->collHeight = r->collHeight;
  a->zoneId = r->zoneId;
  a->objCode = r->objCode;
  a->eventType = r->eventType;
  a->spawnFlag = r->spawnFlag;
  a->scriptId = r->scriptId;
  for (u32 i = 0; i < 3; i++) {
    a->userParam[i] = (s16)r->userParam[i];
    a->defaultGPos[i] = (s16)r->defaultGPos[i];
    a->gpos[i] = a->initGPos[i] = (s16)r->gpos[i];
  }
  std::memcpy(a->moveWork, r->work, sizeof a->moveWork);
  std::memcpy(a->moveSubWork, r->work + sizeof a->moveWork, sizeof a->moveSubWork);
  a->acmdCode = FLDACT_NO_ACMD;
  // One grid cell is 0x10000 and the added 0x8000 is half of it, so the actor stands in the cell's
  // centre: cell 3 gives 0x38000. Height is not rebuilt this way but taken from the saved y.
  a->wpos.x = ((FX_fx32)a->gpos[0] << 16) + 0x8000;
  a->wpos.y = (FX_fx32)r->y;
  a->wpos.z = ((FX_fx32)a->gpos[2] << 16) + 0x8000;
  // The in-use flag is off while the model data is fetched and set again afterwards. Load's slot
  // search relies on it to pass over this actor.
  a->status &= ~FLDACT_IN_USE;
  GetNPCMdlInfoForOBJCODE(sys, a->objCode, &a->mdlInfo);
  a->status |= FLDACT_IN_USE;
  // The three model bytes from 13 on are signed, so an offset can be negative.
  for (u32 i = 0; i < 3; i++) a->modelOffset[i] = (s8)a->mdlInfo.bytes[13 + i];
  a->moveBits |= FLDACT_MV_ATTR_INVALID;
  if (a->status & FLDACT_MOVE_STARTED) a->moveBits |= FLDACT_MV_RETURN_PENDING;
}

void ActorSave_Save(void *block, FldActSys *sys) {
  // Runs even without an actor system, which leaves a block that loads no actors.
  ActorSave_Init(block);
  if (!sys) return;
  SavedActor *out = (SavedActor *)block;
  u32 n = 0;
  FieldActor *a;
  u32 i = 0;
  // Room is tested before the next actor is fetched, and n grows only for actors that are saved,
  // so the records have no gaps.
  while (n < ACTOR_SAVE_RECORDS && NextActor(sys, &a, &i))
    if (!(a->moveBits & FLDACT_MV_NOT_SAVED)) SaveOne(a, &out[n++]);
}

void ActorSave_Load(void *block, FldActSys *sys) {
  if (!sys) return;
  const SavedActor *in = (const SavedActor *)block;
  for (u32 r = 0; r < ACTOR_SAVE_RECORDS; r++) {
    if (!(in[r].status & FLDACT_IN_USE)) continue;
    FieldActor *slot = nullptr;
    for (u32 i = 0; i < sys->limit && !slot; i++)
      if (!(sys->actors[i].status & FLDACT_IN_USE)) slot = &sys->actors[i];
    if (!slot) {
      std::fprintf(stderr, "qzport: the saved actors fill every slot: record %u and on not loaded\n", (unsigned)r);
      break;
    }
    LoadOne(sys, slot, &in[r]);
  }
  sys->count = ACTOR_SAVE_RECORDS;
}

} // namespace QZ_NS
