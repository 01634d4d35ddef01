// The field actors kept in the save: copied into block 41 before a save and
// placed back in free slots, at the centre of their tiles, when a saved game
// continues.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/actor_save.h"

namespace QZ_NS {

QZ_MACHDATA char actor_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "actor_save_sFileName", actor_save_sFileName, "u8")

enum : u32 { TILE_CENTRE = 0x8000, DIR_DOWN = 1 };

// A saved direction outside up, down, left and right reads as down.
static u16 SavedDir(u8 dir) { return dir < 4 ? dir : (u16)DIR_DOWN; }

u32 ActorSave_GetBlockSize(void) { return ACTOR_SAVE_BLOCK_SIZE; }
void ActorSave_Init(void *block) { std::memset(block, 0, ACTOR_SAVE_BLOCK_SIZE); }

BOOL ActorSave_IterateSaveActor(FldActSys *system, FldActor **actor, u32 *index) {
  for (u32 i = *index; i < system->capacity; i++) {
    if (system->actors[i].status & ACTOR_STATUS_IN_USE) {
      *actor = &system->actors[i];
      *index = i + 1;
      return TRUE;
    }
  }
  return FALSE;
}

FldActor *ActorSave_IterateLoadActor(FldActSys *system) {
  for (u32 i = 0; i < system->capacity; i++)
    if (!(system->actors[i].status & ACTOR_STATUS_IN_USE)) return &system->actors[i];
  return nullptr;
}

void ActorSave_SaveActor(const FldActor *actor, ActorSaveRecord *record) {
  record->status = actor->status;
  record->collisionWidth = actor->collisionWidth;
  record->collisionHeight = actor->collisionHeight;
  record->uniqueId = (u8)actor->uniqueId;
  record->moveCode = (u8)actor->moveCode;
  record->walkWidth = (u8)actor->walkWidth;
  record->walkHeight = (u8)actor->walkHeight;
  record->defaultDir = (u8)actor->defaultDir;
  record->facingDir = (u8)actor->facingDir;
  record->motionDir = (u8)actor->motionDir;
  record->zero = 0;
  record->zoneId = actor->zoneId;
  record->objCode = actor->objCode;
  record->eventType = actor->eventType;
  record->spawnFlag = actor->spawnFlag;
  record->scriptId = actor->scriptId;
  std::memcpy(record->params, actor->params, sizeof record->params);
  std::memcpy(record->defaultGrid, actor->defaultGrid, sizeof record->defaultGrid);
  std::memcpy(record->currentGrid, actor->currentGrid, sizeof record->currentGrid);
  record->y = actor->wpos.y;
  std::memcpy(record->work0, actor->moveSubProcWork, sizeof record->work0);
  std::memcpy(record->work1, actor->moveCmdWork, sizeof record->work1);
}

// Actors that keep no place in the save (bit 20) are left out; the records
// after them close up.
u32 ActorSave_Save(FldActSys *system, void *block) {
  ActorSave_Init(block);
  auto *records = (ActorSaveRecord *)block;
  u32 index = 0, saved = 0;
  FldActor *actor = nullptr;
  while (saved < ACTOR_SAVE_RECORDS && ActorSave_IterateSaveActor(system, &actor, &index)) {
    if (actor->status & ACTOR_STATUS_NOT_SAVED) continue;
    ActorSave_SaveActor(actor, &records[saved++]);
  }
  return 0;
}

void ActorSave_SetActorPos(FldActor *actor, const ActorSaveRecord *record) {
  std::memcpy(actor->initialGrid, record->currentGrid, sizeof actor->initialGrid);
  actor->wpos.x = ((FX_fx32)actor->currentGrid[0] << 16) + TILE_CENTRE;
  actor->wpos.z = ((FX_fx32)actor->currentGrid[2] << 16) + TILE_CENTRE;
  actor->wpos.y = record->y;
}

void ActorSave_LoadActor(FldActor *actor, const ActorSaveRecord *record, FldActSys *system) {
  std::memset(actor, 0, sizeof *actor);
  actor->status = record->status;
  actor->collisionWidth = record->collisionWidth;
  actor->collisionHeight = record->collisionHeight;
  actor->uniqueId = record->uniqueId;
  actor->moveCode = record->moveCode;
  actor->walkWidth = record->walkWidth;
  actor->walkHeight = record->walkHeight;
  actor->defaultDir = SavedDir(record->defaultDir);
  actor->facingDir = (s16)SavedDir(record->facingDir);
  actor->motionDir = (s16)SavedDir(record->motionDir);
  actor->zoneId = record->zoneId;
  actor->objCode = record->objCode;
  actor->eventType = record->eventType;
  actor->spawnFlag = record->spawnFlag;
  actor->scriptId = record->scriptId;
  std::memcpy(actor->params, record->params, sizeof actor->params);
  std::memcpy(actor->defaultGrid, record->defaultGrid, sizeof actor->defaultGrid);
  std::memcpy(actor->currentGrid, record->currentGrid, sizeof actor->currentGrid);
  std::memcpy(actor->moveSubProcWork, record->work0, sizeof actor->moveSubProcWork);
  std::memcpy(actor->moveCmdWork, record->work1, sizeof actor->moveCmdWork);
  actor->system = system;
  ActorSave_SetActorPos(actor, record);
  actor->status &= ~ACTOR_STATUS_IN_USE;
  // The record keeps no model information: the restored actor takes its
  // appearance's, as a created one does (its draw, shadow and footprints
  // read it).
  GetNPCMdlInfoForOBJCODE(system, actor->objCode, &actor->mdlInfo);
  actor->status |= ACTOR_STATUS_IN_USE;
  std::memcpy(actor->posOffset, actor->mdlInfo.bytes + NPC_MDL_POS_OFFSET, sizeof actor->posOffset);
  actor->moveFlags |= ACTOR_MOVE_POS_OFFSET;
  if (actor->status & ACTOR_STATUS_MOVE_BIT0) actor->moveFlags |= 1;
}

// A system with fewer free slots than saved actors keeps the ones that fit
// and says so once.
void ActorSave_Load(FldActSys *system, void *block) {
  const auto *records = (const ActorSaveRecord *)block;
  for (u32 i = 0; i < ACTOR_SAVE_RECORDS; i++) {
    if (!(records[i].status & ACTOR_STATUS_IN_USE)) continue;
    FldActor *slot = ActorSave_IterateLoadActor(system);
    if (!slot) {
      std::fprintf(stderr, "qzport: actor save: no free actor slot for saved actor %u; the rest stay unplaced\n", i);
      break;
    }
    ActorSave_LoadActor(slot, &records[i], system);
  }
  system->loadedCount = ACTOR_SAVE_RECORDS;
}

} // namespace QZ_NS
