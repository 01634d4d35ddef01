// The hidden groves' script side: the grove data file, the warp events into
// and out of the shared grove map, and the festival mission that can take a
// grove over.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct EventWork;
struct FesGimmick;
struct Field;
struct FldActSys;
struct GameEvent;
struct GameSystem;
struct MiscBlock;

enum : u32 {
  HOLLOW_ARCHIVE = 273,
  HOLLOW_FILE_SIZE = 220,
  HOLLOW_ZONE = 518,
  HOLLOW_MISSION_GROVES = 32,
  HOLLOW_MISSION_ENTRIES = 10,
  HOLLOW_ITEM_FLAG = 2431,
  HOLLOW_ACTOR_ID = 224,
  HOLLOW_BALL_OBJ_CODE = 110,
};

// One entry of the festival grove mission.
struct RivalSelectEntry {
  u8 grove;
  u8 sex;
  u8 picked;
  u8 active;
  u16 species;
  u8 form;
  u8 pad;
};
static_assert(sizeof(RivalSelectEntry) == 8, "a grove mission entry");

struct GroveWarpWork {
  GameSystem *system;
  Field *field;
  FldActSys *actorSys;
  MiscBlock *groves;
  EventWork *eventWork;
  u8 grove;
};

// The festival's grove mission.
BOOL hollowFesMissions(FesGimmick *gimmick, u32 grove);
RivalSelectEntry *RivalSelect_GetEntry(FesGimmick *gimmick, u32 grove);
BOOL RivalSelect_IsSelectedAndActive(FesGimmick *gimmick, u32 grove);
void RivalSelect_SetActive(FesGimmick *gimmick, u32 grove);
void RivalSelect_SelectOtherRandom(FesGimmick *gimmick, u32 grove);

// The creature record of a slot (0-2) of this edition in a grove file, or
// none for a slot without one.
const u8 *getSlotFilePtr(const u8 *file, u32 slot);
// A grove's file whole into a cleared buffer of HOLLOW_FILE_SIZE bytes.
void DazozaDodeve_LoadFile(u32 grove, u8 *file);
// What a file says for parameter selector 0-5 of a slot, group and sex
// value (selector 1: the lowest level), and how many levels above the
// lowest one may be drawn (0: none).
u32 DazozaDodeve_FileValue(const u8 *file, u32 slot, u32 group, u32 sexValue, u32 selector);
u32 DazozaDodeve_LevelSpan(const u8 *file, u32 slot, u32 group);
GameEvent *EventDazozaDodeveWarpIn_Create(GameSystem *system, u32 grove);
GameEvent *EventDazozaDodeveWarpOut_Create(GameSystem *system);
BOOL EventDazozaDodeveWarpIn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventDazozaDodeveWarpOut_Callback(GameEvent *event, int *seq, void *work);
void SetupDazozaDodeveEvents(GameSystem *system, FldActSys *actors);

} // namespace QZ_NS
