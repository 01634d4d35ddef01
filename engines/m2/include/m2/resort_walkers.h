// The avenue street's walkers: visitors walk the street in six lanes, one
// at a time per lane, stop at shops of their kind near the player and look
// around now and then; each walk runs as the person's actor movement code.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/resort.h"

namespace QZ_NS {

// Moves the street's visitors by keeping a fixed pool of walkers, grouped by pointer into lanes.
// Adding a person assigns a walker and its stops; the lane then starts walks one at a time, and
// the walker's state functions carry each walk out. Lane updates and actor movement callbacks are
// separate entry points working on the same walker fields, so a change to one affects the other.
struct Field;
struct FieldActor;
struct FieldPlayer;
struct FldActSys;
struct ResortPerson;

enum : u32 {
  RESORT_WALKER_LANES = 6,
  RESORT_WALKER_LANE_MEMBERS = 5,
  // Six lanes of five members give 6 * 5 = 30, so this must change along with either of the two
  // counts.
  RESORT_WALKERS = 30,
  // Two fewer than the 30 member slots, so if each place has its own slot, at least two slots stay
  // without a walker.
  RESORT_WALKER_PLACES = 28,
  RESORT_WALKER_STOPS = 8,
  RESORT_WALKER_STATES = 5,
};

struct ResortWalker;
typedef void (*ResortWalkerSetupFunc)(ResortWalker *walker);
typedef void (*ResortWalkerRunFunc)(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);

struct ResortWalkerGroup {
  // Add and remove work by slot number, so filled slots need not be adjacent. With slots 0 and 3
  // filled, a scan of the first two would miss the second walker.
  ResortWalker *members[RESORT_WALKER_LANE_MEMBERS];
  u16 cursor;
  s16 countdown;
  u16 count;
  u16 direction;
  u16 x;
};

struct ResortWalker {
  u32 walking;
  ResortPerson *person;
  u16 command;
  u16 direction;
  u16 state;
  // Signed, so a countdown that passes zero turns negative instead of wrapping to 65535.
  s16 steps;
  u8 pauseRequest;
  u8 pauseDone;
  u16 looksChanged;
  ResortWalkerSetupFunc setupWalk;
  ResortWalkerRunFunc runStates;
  s16 lookCounter;
  s16 lookWait;
  s16 lookCount;
  s16 nextLookStep;
  s16 lookGap;
  u8 lookStep;
  u8 lookFacing;
  // stopZ and stopFacing are parallel arrays: entry i of both describes one stop. Collecting stops
  // must end at RESORT_WALKER_STOPS, 8, or it would write past them.
  u16 stopZ[RESORT_WALKER_STOPS];
  u16 stopFacing[RESORT_WALKER_STOPS];
  u16 stopStep;
  u16 stopCount;
  u16 lastStop;
  u32 pauseStep;
};

struct ResortWalkers {
  ResortWalkerGroup groups[RESORT_WALKER_LANES];
  // Stored by value while lanes refer to walkers by address, so this block must stay where it is
  // as long as any lane holds a member.
  ResortWalker walkers[RESORT_WALKERS];
  FieldPlayer *player;
  FldActSys *actors;
  ResortShopData *shopData;
  ResortBinary *posOffsets;
  DideDovuviOccupants *occupants;
};

// One row of the lane places: a data view's kind and index, its lane and
// its member slot there.
struct ResortWalkerPlace {
  u32 kind;
  u16 index;
  // Lane is below 6 and member below 5, so lane 5 with member 4 is the last valid pair.
  u16 lane;
  u32 member;
};

// The five state functions below share this type and match RESORT_WALKER_STATES; a further state
// needs that count raised too.
typedef BOOL (*ResortWalkerState)(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);

ResortWalkers *ResortWalkers_Create(HeapID heap, FldActSys *actors, FieldPlayer *player, ResortShopData *shopData,
                                    ResortBinary *posOffsets, DideDovuviOccupants *occupants);
void ResortWalkers_Free(ResortWalkers *walkers);
void ResortWalkers_Add(ResortWalkers *walkers, ResortPerson *person);
// Walkers are matched by the person's address, so a person should be removed here before being
// freed, or its walker keeps a dangling pointer.
void ResortWalkers_Remove(ResortWalkers *walkers, ResortPerson *person);
ResortWalker *ResortWalkers_Find(ResortWalkers *walkers, ResortPerson *person);
void ResortWalkers_MarkObjCodeChanged(ResortWalkers *walkers, ResortPerson *person);
void ResortWalkers_Place(ResortWalkers *walkers, u32 mode);
void ResortWalkers_Update(ResortWalkers *walkers, Field *field);
// The lane and member outputs are meaningful only when the result is TRUE.
BOOL ResortField_GetWalkerPlace(ResortPerson *person, u16 *lane, u16 *member);

void ResortWalkerGroup_Init(ResortWalkerGroup *group, u32 lane);
void ResortWalkerGroup_Clear(ResortWalkerGroup *group);
void ResortWalkerGroup_Add(ResortWalkerGroup *group, ResortWalker *walker, u32 member);
void ResortWalkerGroup_Remove(ResortWalkerGroup *group, u32 member);
void ResortWalkerGroup_Update(ResortWalkerGroup *group, FieldPlayer *player);
void ResortWalkerGroup_Place(ResortWalkerGroup *group, u32 mode);

void ResortWalker_Init(ResortWalker *walker);
// The shop tables and occupants are not kept in the walker, so later changes to them do not reach
// its stop list until ResortWalker_FindStops runs again.
void ResortWalker_Assign(ResortWalker *walker, ResortPerson *person, ResortShopData *shopData, ResortBinary *posOffsets,
                         DideDovuviOccupants *occupants);
void ResortWalker_Release(ResortWalker *walker);
void ResortWalker_FindStops(ResortWalker *walker, ResortShopData *shopData, ResortBinary *posOffsets,
                            DideDovuviOccupants *occupants);
void ResortWalker_Start(ResortWalker *walker, u32 command, u32 direction, u32 x);
void ResortWalker_StartAt(ResortWalker *walker, u32 command, u32 direction, u32 x, u32 startZ);
void ResortWalker_SetupWalk(ResortWalker *walker);
void ResortWalker_RunStates(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
BOOL ResortWalker_StateCheckSteps(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
BOOL ResortWalker_StateStep(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
BOOL ResortWalker_StateWaitStep(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
BOOL ResortWalker_StateLookAround(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
BOOL ResortWalker_StateStopAtShop(ResortWalker *walker, FldActSys *actors, FieldPlayer *player);
// Receives no shop data, so it depends on the stops already found for the walker.
BOOL ResortWalker_CheckStop(ResortWalker *walker, FieldPlayer *player);
void ResortWalker_Update(ResortWalker *walker);
BOOL ResortWalker_IsIdle(const ResortWalker *walker);
BOOL ResortWalker_IsAssigned(const ResortWalker *walker);
BOOL ResortWalker_IsPerson(const ResortWalker *walker, const ResortPerson *person);
BOOL ResortWalker_IsAtOrigin(const ResortWalker *walker);
BOOL ResortWalker_IsFast(const ResortWalker *walker);
void ResortField_SetActorPos(FieldActor *actor, s32 x, s32 z);

// The movement callbacks receive only the actor, so the walker it belongs to has to be found from
// there.
void ResortWalkerMove_Unk4(FieldActor *actor);
void ResortWalkerMove_Update(FieldActor *actor);
void ResortWalkerMove_Unk0C(FieldActor *actor);
void ResortWalkerMove_Unk10(FieldActor *actor);

}  // namespace QZ_NS
