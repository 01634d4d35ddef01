// Fishing with one of the three rods: the encounter layer decides at the
// cast whether a creature will bite; a system task plays the cast, the
// wait, the bite and the hook window, then the field task starts the wild
// battle or puts the rod away.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct FieldSystem;
struct FieldTask;
struct MapObject;
struct MessageLoader;
struct OverworldAnimManager;
struct PlayerAvatar;
struct String;
struct StringTemplate;
struct SysTask;

enum : u32 {
  ROD_TYPES = 3,
  FISHING_STATES = 18,
  FISHING_TASK_PRIORITY = 128,
  ITEM_OLD_ROD = 445,
  FISHING_MSG_NO_BITE = 54,
  FISHING_MSG_GOT_AWAY = 55,
  FISHING_MSG_TOO_EARLY = 56,
  FISHING_MSG_HOOKED = 57,
};

struct FishingContext {
  u32 step;
  u16 rodItem;
  u32 bite;
  u32 rodType;
  FieldBattleDTO *dto;
  SysTask *fishing;
};

struct FishingTask {
  u32 bite;
  u32 done;
  u32 caught;
  u32 state;
  s32 timer;
  s32 wait;
  s32 hookWindow;
  u32 rodType;
  FieldSystem *fieldSystem;
  OverworldAnimManager *emote;
  u8 printer;
  String *formatted;
  String *raw;
  StringTemplate *strTemplate;
  Window window;
  MessageLoader *loader;
};

u16 ConvertRodTypeToRodItem(u32 rodType);
FishingContext *FishingContext_Init(FieldSystem *fieldSystem, u32 heapId, u32 rodType);
BOOL FieldTask_Fishing(FieldTask *task);
SysTask *StartFishingTask(FieldSystem *fieldSystem, u32 rodType, u32 bite);
BOOL IsDoneFishing(SysTask *task);
BOOL HasCaughtFish(SysTask *task);
void FishingSysTask_Free(SysTask *task);
void GoFish(SysTask *task, void *record);

// The emote bubble over a map object, and its hiding.
OverworldAnimManager *ov5_021F5D8C(MapObject *object, u32 kind, u32 sound, u32 delayed);
void ov5_021F5C58(OverworldAnimManager *bubble);
// The map object's special animation step, read by the player renderer.
void sub_02062A0C(MapObject *object, u32 step);

}  // namespace QZ_NS
