// The town map context: what the town map shows of the field's state,
// filled before the town map item, the fly destination choice or the
// region map script opens the application.
#include "f/town_map_context.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/map_header.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/town_map.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

enum : u32 { MAP_OFFSET_RECORDS = 10, HIDDEN_LOCATIONS = 4, PATH_BYTES = 32 };
enum : u8 { CONDITION_FIRST_ARRIVAL = 1, CONDITION_EVENT_FLAG = 2 };

// Maps whose coordinates are shifted against the region map.
struct MapOffset {
  s32 mapId, x, unused, z;
};

}  // namespace

// From the ROM: the shifted maps, each fly destination's first-arrival
// flag, and the description file's path that follows them.
QZ_MACHDATA static MapOffset sVizuRididMapOffsets[MAP_OFFSET_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "town_map_context_sVizuRididMapOffsets", sVizuRididMapOffsets, "s32*4")
QZ_MACHDATA static u8 sTownMapFlyLocationUnlockFlags[TOWN_MAP_FLY_LOCATIONS];
QZ_ASSET(QZ_GAME_CODE, "town_map_context_sTownMapFlyLocationUnlockFlags", sTownMapFlyLocationUnlockFlags, "u8")
QZ_MACHDATA static char sTownMapDescriptionsPath[PATH_BYTES];
QZ_ASSET(QZ_GAME_CODE, "town_map_context_sTownMapDescriptionsPath", sTownMapDescriptionsPath, "u8")

namespace {

// One condition's two bits of presence and two of result.
u8 Condition(VarsFlags *vars, u8 kind, u8 id) {
  BOOL result;
  if (kind == CONDITION_FIRST_ARRIVAL)
    result = SystemFlag_HandleFirstArrivalToZone(vars, SYSTEM_FLAG_OP_CHECK, id);
  else if (kind == CONDITION_EVENT_FLAG)
    result = VarsFlags_CheckFlag(vars, id);
  else
    return 0;
  return (u8)(1 | (result ? 1 : 0) << 2);
}

void StorePosition(FieldSystem *fs, TownMapContext *context) {
  s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
  for (s32 i = MAP_OFFSET_RECORDS - 1; i >= 0; i--) {
    if (sVizuRididMapOffsets[i].mapId != fs->location->mapId) continue;
    x -= sVizuRididMapOffsets[i].x;
    z -= sVizuRididMapOffsets[i].z;
    break;
  }
  const u16 header = MapMatrix_GetMapHeaderIDAtCoords(fs->mapMatrix, x / 32, z / 32);
  if (MapHeader_IsOnMainMatrix(header)) {
    context->x = x;
    context->z = z;
    return;
  }
  // Inside buildings and caves: where the player went in.
  const Location *exit = FieldOverworldState_GetExitLocation(SaveData_GetFieldOverworldState(fs->saveData));
  context->x = exit->x;
  context->z = exit->z;
}

// The five entries before the newest, newest first.
void StoreHistory(FieldSystem *fs, TownMapContext *context) {
  const OverworldMapHistory *history =
      FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(fs->saveData));
  u32 at = (history->index % MAP_HISTORY_ENTRIES + MAP_HISTORY_ENTRIES - 2) % MAP_HISTORY_ENTRIES;
  for (u32 i = 0; i < TOWN_MAP_HISTORY; i++) {
    const OverworldMapHistoryEntry &e = history->entries[at];
    context->history[i].blockX = e.x;
    context->history[i].blockZ = e.z;
    context->history[i].facing = e.faceDirection > 3 ? 4 : e.faceDirection;
    context->history[i].valid = e.valid;
    at = (at + MAP_HISTORY_ENTRIES - 1) % MAP_HISTORY_ENTRIES;
  }
}

}  // namespace

void TownMapContext_CheckDescriptions(VarsFlags *vars, TownMapContext *context, const char *path) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) {
    ErrorHandling_AssertFail();
    return;
  }
  u8 word[4];
  if (FS_ReadFile(&file, word, 4) != 4) {
    ErrorHandling_AssertFail();
    FS_CloseFile(&file);
    return;
  }
  const u32 stated = (u32)word[0] | (u32)word[1] << 8 | (u32)word[2] << 16 | (u32)word[3] << 24;
  // The count fills the record's 200 bytes and a byte: entries past them,
  // or past the file, are not read.
  u32 count = 0;
  u8 entry[TOWN_MAP_DESCRIPTION_ENTRY];
  while (count < stated && count < TOWN_MAP_MAX_BLOCKS &&
         FS_ReadFile(&file, entry, TOWN_MAP_DESCRIPTION_ENTRY) == (s32)TOWN_MAP_DESCRIPTION_ENTRY) {
    context->descriptionChecks[count++] =
        (u8)(Condition(vars, entry[0], entry[1]) | Condition(vars, entry[2], entry[3]) << 4);
  }
  if (count != stated)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": town map descriptions: %s states %u entries; %u read\n", path,
                 stated, count);
  context->descriptionCheckCount = (u8)count;
  FS_CloseFile(&file);
}

void PerformTownMapDescriptionsChecks(FieldSystem *fieldSystem, TownMapContext *context, const char *path) {
  TownMapContext_CheckDescriptions(SaveData_GetVarsFlags(fieldSystem->saveData), context, path);
}

void TownMapContext_Init(FieldSystem *fieldSystem, TownMapContext *context, u8 mode) {
  std::memset(context, 0, sizeof *context);
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
  StorePosition(fieldSystem, context);
  context->gender = (s32)TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
  StoreHistory(fieldSystem, context);
  for (u32 i = 0; i < HIDDEN_LOCATIONS; i++)
    if (SystemVars_CheckHiddenLocation(vars, i)) context->hiddenLocations |= (u16)(1u << i);
  for (u32 i = 0; i < TOWN_MAP_FLY_LOCATIONS; i++)
    context->flyUnlocked[i] =
        (u8)SystemFlag_HandleFirstArrivalToZone(vars, SYSTEM_FLAG_OP_CHECK, sTownMapFlyLocationUnlockFlags[i]);
  // A path the ROM leaves unended ends at its last byte.
  char path[PATH_BYTES];
  std::memcpy(path, sTownMapDescriptionsPath, PATH_BYTES);
  path[PATH_BYTES - 1] = 0;
  PerformTownMapDescriptionsChecks(fieldSystem, context, path);
  context->mode = mode;
}

}  // namespace QZ_NS
