// Fuzz entry of the field actors' saved records and model caches: the input
// is the actor save block (padded to its size) and, whole, member 0 of the
// model archives; the actors are loaded, looked at, moved against each other
// and saved again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/actor_save.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x4000) size = 0x4000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[NPC_MDL_CACHE_ARCHIVE + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, NPC_MDL_CACHE_ARCHIVE + 1);
  std::vector<uint8_t> block(ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE, 0);
  if (size) std::memcpy(block.data(), data, size < block.size() ? size : block.size());
  std::vector<s16> rocks(240, 0x7FFF);
  FldActSys *sys = FldActSys_Create(0, FLDACT_LIMIT, rocks.data());
  LoadMModelSystemInfoCache(sys, 0);
  NPCMdlInfo info;
  for (u32 i = 0; i < 32; i++) GetMMSysMdlInfoCacheEntry(sys, i, &info);
  ActorSave_Load(block.data(), sys);
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    GetNPCMdlInfoForOBJCODE(sys, FldAct_GetObjCode(a), &info);
    FldAct_IsNearPlayer(a);
    IsGPosOutsideActorWalkArea(a, GetGPosX(a) + 1, GetGPosZ(a) - 1);
    CheckActorNewPosOtherActorCollision(a, GetGPosX(a), FldAct_GetGPosY(a), GetGPosZ(a) + 1);
    ActorRouteCollCheckOneTileInDir(a, (u32)GetActorFaceDir(a));
    VEC_Vec pos;
    CopyActorWPos(a, &pos);
    IsSavedStrengthRockAtPos(sys, &pos);
  }
  ActorsOverGPos list;
  GetAllActorsOverGPos(sys, 0, 0, TRUE, &list);
  ActorSave_Save(block.data(), sys);
  FldActSys_DeleteAllActors(sys);
  FldActSys_Free(sys);
  return 0;
}
