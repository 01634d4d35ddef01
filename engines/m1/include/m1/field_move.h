// The creature moves used on the field: what the surroundings allow when
// the menu opens, the check and the event of each move, and which field
// actions the bag and the shortcut menu may offer.
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"

#include "m1/field_fishing.h"
#include "m1/field_move_event.h"

namespace QZ_NS {

struct EventWork;
struct FldActor;
struct Field;
struct GameData;
struct GameEvent;
struct GSYS;
struct PlayerActionPerms;
struct PlayerState;

enum : u32 {
  FIELD_MOVE_CUT = 0,
  FIELD_MOVE_SURF,
  FIELD_MOVE_WATERFALL,
  FIELD_MOVE_STRENGTH,
  FIELD_MOVE_FLY,
  FIELD_MOVE_FLASH,
  FIELD_MOVE_TELEPORT,
  FIELD_MOVE_DIG,
  FIELD_MOVE_SWEET_SCENT,
  FIELD_MOVE_CHATTER,
  FIELD_MOVE_DIVING,
  FIELD_MOVE_COUNT,
  FIELD_MOVE_OK = 0,
  FIELD_MOVE_NOT_HERE = 1,
  FIELD_MOVE_ALREADY_SURFING = 4,
  FIELD_ACTION_COUNT = 10,
};

// What the player's surroundings allowed when the menu opened.
struct FieldMoveContext {
  u16 zoneId;
  u16 flags;  // bit n: field move n is possible
  s32 exState;
  GSYS *gsys;
  FldActor *front;
  Field *field;
};

// The creature and move the menu chose.
struct FieldMoveUse {
  u16 partySlot;
  u16 move;
  s32 extra;  // fly: the destination
};

// The work of the moves that run a script.
struct HiddenEventData {
  FldActor *front;
  GSYS *gsys;
  FieldMoveUse use;
};

typedef GameEvent *(*HidenEventCtorFunc)(FieldMoveUse *use, const FieldMoveContext *context);
typedef u32 (*HidenEventCheckFunc)(const FieldMoveContext *context);
typedef BOOL (*FieldActionBlockCheckFunc)(GameData *gd, Field *field, PlayerState *state);

void CalcPlayerActionPossibilities(Field *field, FieldMoveContext *out);
u32 CheckAllowHidenEvent(u32 move, const FieldMoveContext *context);
HidenEventCheckFunc GetHidenEventCheckFunc(const FieldMoveContext *context, u32 move);
HidenEventCtorFunc GetHidenEventCtorFunc(const FieldMoveContext *context, u32 move);
GameEvent *CreateHidenEvent(u32 move, FieldMoveUse *use, const FieldMoveContext *context);
BOOL HMEvent_CheckContextFlag(const FieldMoveContext *context, u32 bit);
void HiddenEventArgs_Set(FieldMoveUse *use, u16 partySlot, u16 move, s32 extra);
void HiddenEventData_Init(HiddenEventData *work, FieldMoveUse *use, const FieldMoveContext *context);
// In the ruins: inside the rock's area until its flag is set.
BOOL SunkvaultRuins_IsInRockRadius(const u16 *area, EventWork *work, u32 flag, s32 x, s32 z);
const u16 *SunkvaultRuins_GetFlashRockRadius(void);
const u16 *SunkvaultRuins_GetStrengthRockRadius(void);

void PlayerActionPerms_Create(PlayerActionPerms *out, GSYS *gsys, Field *field);
BOOL CheckFieldActionBlocked(u32 action, GSYS *gsys, Field *field);

// Neighbours: sweet scent, the voice recording and the beacon.
GameEvent *EventTriarRecord_Create(GSYS *gsys, Field *field, u32 partySlot);
void GameBeacon_BroadcastFieldMove(u32 move);

}  // namespace QZ_NS
