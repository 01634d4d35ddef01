// The moves of the player's creatures that work outside battle: which are
// possible where the player stands, their checks and the events that run
// them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct GameEvent;
struct Field;
struct FieldPlayer;
struct FieldActor;
struct FldActSys;
struct FieldFlash;
struct FieldSkillMapEff;

enum : u32 {
  // Eleven matches the number of _Check functions declared here, one per move. There are thirteen
  // event constructors, two more, because strength and flash each have a ruins variant with no
  // check of its own.
  HM_MOVES = 11,
  HM_EVENT_TAG = 0x19740205,
  // Zero is the good answer, so a check's result has to be compared with HM_USABLE; testing it as
  // a truth value would turn the meaning round.
  HM_USABLE = 0,
  HM_NOT_HERE = 1,
  HM_NOT_WITH_PARTNER = 3,
  HM_ALREADY_SURFING = 4,
  HM_OBJ_CUT_TREE = 108,
  HM_FLAG_FLASH_ROCK = 215,
  HM_FLAG_STRENGTH_ROCK = 214,
};

// A snapshot of the player's situation, shared by the checks and the constructors. It holds plain
// pointers to the actor in front and the field, so compute it afresh once the player has moved or
// the map has changed rather than keeping it.
struct FieldMovePossibilities {
  u16 zone;
  u16 flags;
  u32 exState;
  GameSystem *system;
  FieldActor *front;
  Field *field;
};

struct HiddenEventArgs {
  u16 slot;
  u16 target;
  u32 extra;
};
// Two u16 and one u32 fill 8 bytes without padding; widening a field breaks the build here.
static_assert(sizeof(HiddenEventArgs) == 8, "the move arguments");

// The arguments are embedded by value, so the event's data does not depend on the caller's
// HiddenEventArgs staying alive. The actor and the system remain pointers and must outlive their
// use.
struct HiddenEventData {
  u32 tag;
  FieldActor *front;
  GameSystem *system;
  HiddenEventArgs args;
};

// The sizes are halves, so an area spans twice halfWidth by twice halfDepth. The fields are
// unsigned, but arithmetic on them promotes to int: x 2 less halfWidth 5 gives -3 and does not
// wrap.
struct HiddenArea {
  u16 x, z, halfWidth, halfDepth;
};

typedef GameEvent *(*HMEventCtor)(HiddenEventArgs *args, FieldMovePossibilities *p);
// A check sees only the situation, not the party slot or target, so its answer cannot depend on
// which creature would use the move.
typedef u32 (*HMEventCheck)(FieldMovePossibilities *p);

// Has to run before any check or constructor, since they take the structure it fills.
void CalcPlayerActionPossibilities(Field *field, FieldMovePossibilities *out);
u32 CheckAllowHMEvent(u32 n, FieldMovePossibilities *p);
GameEvent *CreateHMEvent(u32 n, HiddenEventArgs *args, FieldMovePossibilities *p);
HMEventCheck GetHMEventCheckFunc(u32 n, FieldMovePossibilities *p);
// Takes the situation as well as the move number, which lets one move lead to different
// constructors by place.
HMEventCtor GetHMEventCtorFunc(u32 n, FieldMovePossibilities *p);
BOOL HMEvent_CheckContextFlag(FieldMovePossibilities *p, u32 n);
BOOL HMEvent_CheckPairFlag(FieldMovePossibilities *p);
BOOL HiddenArea_ContainsUnlessFlag(const HiddenArea *area, s32 x, s32 z, u32 flag, Field *field);
void HiddenEventArgs_Set(HiddenEventArgs *args, u16 slot, u16 target, u32 extra);
void HiddenEventData_Init(HiddenEventData *data, HiddenEventArgs *args, FieldMovePossibilities *p);

GameEvent *EventCutCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventSurfCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventWaterfallCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventStrengthCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventRuinsStrengthCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventFly_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventFlash_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventRuinsFlash_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventTeleportCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventDigCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventSweetScentCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventChatterCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
GameEvent *EventDivingCall_Create(HiddenEventArgs *args, FieldMovePossibilities *p);
u32 EventCutCall_Check(FieldMovePossibilities *p);
u32 EventSurfCall_Check(FieldMovePossibilities *p);
u32 EventWaterfallCall_Check(FieldMovePossibilities *p);
u32 EventStrengthCall_Check(FieldMovePossibilities *p);
u32 EventFly_Check(FieldMovePossibilities *p);
u32 EventFlash_Check(FieldMovePossibilities *p);
u32 EventTeleportCall_Check(FieldMovePossibilities *p);
u32 EventDigCall_Check(FieldMovePossibilities *p);
u32 EventSweetScentCall_Check(FieldMovePossibilities *p);
u32 EventChatterCall_Check(FieldMovePossibilities *p);
u32 EventDivingCall_Check(FieldMovePossibilities *p);

// What this asks of the field, its actors and scripts, the beacon and the
// other field events.
GameSystem *Field_GetGameSystem(Field *field);
FldActSys *Field_GetActorSystem(Field *field);
FieldSkillMapEff *Field_GetSkillMapEff(Field *field);
u32 FieldPlayer_GetExState(FieldPlayer *player);
u32 FieldPlayer_GetFaceDir(FieldPlayer *player);
u32 FieldPlayer_GetTileTypeInDir(FieldPlayer *player, u32 dir);
FieldActor *FieldPlayer_GetActorInFront(FieldPlayer *player);
void FieldPlayer_GetGPos(FieldPlayer *player, s32 *x, s32 *y, s32 *z);
u16 FldAct_GetObjCode(FieldActor *actor);
void CopyActorWPos(FieldActor *actor, VEC_Vec *out);
BOOL IsNPCStrengthRock(u32 code);
BOOL IsSavedStrengthRockAtPos(FldActSys *actors, const VEC_Vec *pos);
BOOL CheckSurfHeightAllow(FieldPlayer *player, u32 dir);
BOOL CheckCanInteractWaterfall(FieldPlayer *player, u32 under, u32 front);
BOOL GetZaredivRuinsDiveZoneID(Field *field, u16 *zone);
BOOL GameData_IsForceSeasonSync(GameData *gd);
void GameBeacon_BroadcastFieldMove(u32 move);
FieldFlash *FieldSkillMapEff_GetFlash(FieldSkillMapEff *effects);
void FieldFlash_RequestState(FieldFlash *flash, u32 state);
u32 FieldFlash_GetState(FieldFlash *flash);
HeapID Field_GetHeapID(Field *field);
// Also declared in field_move_event.h, where the last parameter is called zone. Change the
// parameter types in both headers together: differing lists would declare two overloads instead of
// one function.
GameEvent *EventFly_CreateMapChangeEvent(GameSystem *system, Field *field, u32 location);
GameEvent *EventMapChangeDig_Create(GameSystem *system);
GameEvent *EventMapChangeTeleport_Create(GameSystem *system);
GameEvent *EventSweetScent_CreateFromPartySlot(GameSystem *system, Field *field, u32 slot);

} // namespace QZ_NS
