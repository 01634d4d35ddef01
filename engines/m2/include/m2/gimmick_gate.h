// The route gates' news board: the gate's record places a scrolling board
// on the wall and names its news (date, weather, swarm, notices, topics,
// the weekday's word); the choice and the scroll survive rebuilds of the
// field during a visit; a script turns the camera to face the board.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Elboard;
struct Field;
struct GameData;

enum : u32 {
  GIMMICK_GATE = 12,
  GIMMICK_GATE_WORK_TAG = 0,
  GIMMICK_GATE_SLOT = 1,
  GIMMICK_GATE_RECORD_ARC = 172,
  GIMMICK_GATE_ENTRY_ARC = 164,
  GIMMICK_GATE_MSG_FILE = 43,
  GIMMICK_GATE_ITEMS = 7,
  GIMMICK_GATE_KINDS = 7,
  GIMMICK_GATE_TOPICS = 9,
  GIMMICK_GATE_NO_ZONE = 615,
  GIMMICK_GATE_NO_WEATHER = 255,
  GIMMICK_GATE_HOF_FLAG = 2400,
  GIMMICK_GATE_VIEW_SE = 1351,
};

// Message list tags.
enum : u32 {
  GATE_TAG_DATE = 1,
  GATE_TAG_WEATHER = 2,
  GATE_TAG_SWARM = 3,
  GATE_TAG_TOPIC1 = 4,
  GATE_TAG_TOPIC2 = 5,
  GATE_TAG_TOPIC3 = 6,
  GATE_TAG_WEEKDAY = 7,
  GATE_TAG_ENTRY = 8,
  GATE_TAG_HALL_OF_FAME = 9,
};

struct GimmickGateZoneData {
  u32 zone;
  u32 edition;  // 0: both
  s32 x, y, z;
  u32 facing;
  u32 dateMsg;
  u32 unused;
  u32 swarmMsg;
  u32 topics[GIMMICK_GATE_TOPICS];
  u32 weekdays[7];  // Monday first
  u32 weatherZones[4];
  u32 boardAnimation;
  u32 boardOn;
};
static_assert(sizeof(GimmickGateZoneData) == 124 && offsetof(GimmickGateZoneData, boardOn) == 120, "the gate record");

struct GimmickGateBoardEntry {
  u32 edition;
  u32 flag;
  u32 once;
  u32 msgId;
  u32 type;  // 0 single notice, 2 list notice
  u32 zones[4];
};
static_assert(sizeof(GimmickGateBoardEntry) == 36, "a board entry");

struct GimmickGateZoneList {
  u16 zones[4];
  u8 weathers[4];
};
static_assert(sizeof(GimmickGateZoneList) == 12, "a zone list");

struct GimmickGateMessageList {
  u8 count;
  u8 spare[3];
  u32 tags[GIMMICK_GATE_ITEMS];
  u32 values[GIMMICK_GATE_ITEMS];
};
static_assert(sizeof(GimmickGateMessageList) == 60, "the message list");

// Over the gimmick state's user words.
struct GimmickGateSave {
  u32 setUp;
  s32 time;  // whole frames
  u16 countdown;
  u16 spare;
  GimmickGateMessageList list;
};
static_assert(sizeof(GimmickGateSave) == 72 && offsetof(GimmickGateSave, list) == 12, "the gate's saved state");

struct GimmickGateWork {
  u16 heapId;
  Field *field;
  GameData *gameData;
  GameSystem *gameSystem;
  u32 setUp;
  Elboard *board;
  u32 time;
  GimmickGateZoneData *record;
  GimmickGateBoardEntry *entries;
  u32 entryCount;
  GimmickGateMessageList list;
  u16 countdown;
};

void GimmickGate_Setup(Field *field);
void GimmickGate_Delete(Field *field);
void GimmickGate_Update(Field *field);
// The work while a gate board runs, else null.
GimmickGateWork *GimmickGate_GetWork(Field *field);
u8 GimmickGate_GetDirection(Field *field);

BOOL GimmickGateZoneData_Load(GimmickGateZoneData *buffer, u32 arc, u32 index);
BOOL GimmickGateBoardEntry_Load(GimmickGateBoardEntry *buffer, u32 arc, u32 index);
void GimmickGateZoneList_Clear(GimmickGateZoneList *list);
u32 GimmickGateZoneList_Count(const GimmickGateZoneList *list);
BOOL GimmickGateBoardEntry_MatchesZone(const GimmickGateBoardEntry *entry, u32 zone);
BOOL GimmickGateBoardEntry_MatchesVersion(const GimmickGateBoardEntry *entry, u32 edition);
void GimmickGate_GetWeatherZones(GimmickGateWork *work, GimmickGateZoneList *list);
// The set-up's steps over a work made by it: the gate's record for the
// player's zone, the board entries, the news items put on the board.
void GimmickGate_LoadZoneData(GimmickGateWork *work);
void GimmickGate_LoadBoardEntries(GimmickGateWork *work);
void GimmickGate_SetupMessages(GimmickGateWork *work);
// The topic a weekday (0 Sunday) starts from.
u32 GimmickGate_TopicStart(u32 weekday);

struct GimmickGateEventWork {
  GameSystem *gameSystem;
  Field *field;
  u16 duration;
  u16 pitch;
  u16 yaw;
  FX_fx32 zoom;
  VEC_Vec targetOffset;
};

GameEvent *GimmickGateEvent_Create(GameSystem *gameSystem, Field *field, u16 duration);
BOOL GimmickGateEvent_ViewBoard(GameEvent *event, int *seq, void *work);

}  // namespace QZ_NS
