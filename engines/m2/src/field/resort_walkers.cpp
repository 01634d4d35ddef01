// The avenue street's walkers: six lanes of five members, each lane walking
// one person at a time from one end of the street to the other. The walk
// itself is the person's actor movement code, so it runs in the actor
// system's movement pass.
#include "m2/resort_walkers.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"

namespace QZ_NS {

namespace {

enum : u32 {
  WALK_COMMAND = 12,
  ACMD_BLOCKED = 63,
  ACMD_PAUSE = 190,
  ACMD_FACE_LEFT = 2,
  ACMD_FACE_RIGHT = 3,
  DIR_UP = 0,
  DIR_DOWN = 1,
  FACE_LEFT = 2,
  FACE_RIGHT = 3,
  ATTR_TYPE = 0,
  TYPE_ENTRY = 1,
  TYPE_LIST = 2,
  PARAM_SHOP = 19,
  PARAM_ENTRY_KIND = 31,
  PARAM_WEIGHT = 34,
  PARAM_ON_STREET = 38,
  OFFSET_COL_Z = 2,
  STREET_UP_START = 77,
  STREET_DOWN_START = 9,
  STREET_UP_END = 8,
  STREET_DOWN_END = 78,
  FULL_WALK = 69,
  LOOK_WAIT = 15,
  COUNTDOWN_RANGE = 239,
  NEAR_ABOVE = 20,
  NEAR_BELOW = 7,
  STREET_GIMMICK = 1,
};

}  // namespace

QZ_MACHDATA static ResortWalkerPlace sWalkerPlaces[RESORT_WALKER_PLACES];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sWalkerPlaces", sWalkerPlaces, "u32,u16*2,u32")
QZ_MACHDATA static u16 sGroupXs[RESORT_WALKER_LANES];
QZ_ASSET(QZ_GAME_CODE, "resort_walkers_sGroupXs", sGroupXs, "u16")
QZ_MACHDATA static u16 sGroupDirs[RESORT_WALKER_LANES];
QZ_ASSET(QZ_GAME_CODE, "resort_walkers_sGroupDirs", sGroupDirs, "u16")
QZ_MACHDATA static MoveCodeFuncs sWalkerMoveCode = {0, ResortWalkerMove_Unk4, ResortWalkerMove_Update,
                                                    ResortWalkerMove_Unk0C, ResortWalkerMove_Unk10};
QZ_ASSET(QZ_GAME_CODE, "resort_walkers_sWalkerMoveCode", sWalkerMoveCode, "u32,ptr*4")
QZ_MACHDATA static ResortWalkerState sWalkerStates[RESORT_WALKER_STATES] = {
    ResortWalker_StateCheckSteps, ResortWalker_StateStep, ResortWalker_StateWaitStep, ResortWalker_StateLookAround,
    ResortWalker_StateStopAtShop};

static FieldActor *Actor(const ResortWalker *w) { return w->person ? ResortPerson_GetActor(w->person) : nullptr; }

static s32 PlayerZ(FieldPlayer *player) {
  FieldActor *a = player ? FieldPlayer_GetActor(player) : nullptr;
  return a ? GetGPosZ(a) : 0;
}
static s32 PlayerX(FieldPlayer *player) {
  FieldActor *a = player ? FieldPlayer_GetActor(player) : nullptr;
  return a ? GetGPosX(a) : 0;
}

// ---------------------------------------------------------------- the module

ResortWalkers *ResortWalkers_Create(HeapID heap, FldActSys *actors, FieldPlayer *player, ResortShopData *shopData,
                                    ResortBinary *posOffsets, DideDovuviOccupants *occupants) {
  auto *w = (ResortWalkers *)QJL_HeapAlloc(heap, sizeof(ResortWalkers), TRUE);
  w->player = player;
  w->actors = actors;
  w->shopData = shopData;
  w->posOffsets = posOffsets;
  w->occupants = occupants;
  for (ResortWalker &walker : w->walkers) ResortWalker_Init(&walker);
  for (u32 i = 0; i < RESORT_WALKER_LANES; i++) ResortWalkerGroup_Init(&w->groups[i], i);
  return w;
}

void ResortWalkers_Free(ResortWalkers *walkers) {
  if (!walkers) return;
  for (ResortWalkerGroup &g : walkers->groups) ResortWalkerGroup_Clear(&g);
  for (ResortWalker &walker : walkers->walkers) ResortWalker_Release(&walker);
  QJL_HeapFree(walkers);
}

BOOL ResortField_GetWalkerPlace(ResortPerson *person, u16 *lane, u16 *member) {
  ResortData *data = person ? ResortPerson_GetData(person) : nullptr;
  if (!data) return FALSE;
  const u32 kind = ResortData_GetKind(data), index = ResortData_GetIndex(data);
  for (const ResortWalkerPlace &p : sWalkerPlaces) {
    if (p.kind != kind || p.index != index) continue;
    // A row naming a lane or member past the grid places nobody.
    if (p.lane >= RESORT_WALKER_LANES || (u16)p.member >= RESORT_WALKER_LANE_MEMBERS) return FALSE;
    *lane = p.lane;
    *member = (u16)p.member;
    return TRUE;
  }
  return FALSE;
}

void ResortWalkers_Add(ResortWalkers *walkers, ResortPerson *person) {
  u16 lane, member;
  if (!walkers || !ResortField_GetWalkerPlace(person, &lane, &member)) return;
  for (ResortWalker &w : walkers->walkers) {
    if (ResortWalker_IsAssigned(&w)) continue;
    ResortWalker_Assign(&w, person, walkers->shopData, walkers->posOffsets, walkers->occupants);
    ResortWalkerGroup_Add(&walkers->groups[lane], &w, member);
    return;
  }
}

void ResortWalkers_Remove(ResortWalkers *walkers, ResortPerson *person) {
  u16 lane, member;
  if (!walkers || !ResortField_GetWalkerPlace(person, &lane, &member)) return;
  ResortWalker *w = ResortWalkers_Find(walkers, person);
  if (!w) return;
  ResortWalkerGroup_Remove(&walkers->groups[lane], member);
  ResortWalker_Release(w);
}

ResortWalker *ResortWalkers_Find(ResortWalkers *walkers, ResortPerson *person) {
  u16 lane, member;
  if (!walkers || !ResortField_GetWalkerPlace(person, &lane, &member)) return nullptr;
  for (ResortWalker &w : walkers->walkers)
    if (ResortWalker_IsPerson(&w, person)) return &w;
  return nullptr;
}

void ResortWalkers_MarkObjCodeChanged(ResortWalkers *walkers, ResortPerson *person) {
  if (ResortWalker *w = ResortWalkers_Find(walkers, person)) w->looksChanged = 1;
}

void ResortWalkers_Place(ResortWalkers *walkers, u32 mode) {
  for (ResortWalkerGroup &g : walkers->groups) ResortWalkerGroup_Place(&g, mode);
}

void ResortWalkers_Update(ResortWalkers *walkers, Field *field) {
  if (!walkers) return;
  if (!field || !Field_IsEventRunning(field))
    for (ResortWalkerGroup &g : walkers->groups) ResortWalkerGroup_Update(&g, walkers->player);
  for (ResortWalker &w : walkers->walkers) ResortWalker_Update(&w);
}

// ---------------------------------------------------------------- lanes

static s16 NewCountdown() { return (s16)(1 + QJL_RandomMTRange(COUNTDOWN_RANGE)); }

void ResortWalkerGroup_Init(ResortWalkerGroup *group, u32 lane) {
  ResortWalkerGroup_Clear(group);
  group->x = sGroupXs[lane];
  group->direction = sGroupDirs[lane];
  group->countdown = NewCountdown();
}

void ResortWalkerGroup_Clear(ResortWalkerGroup *group) { std::memset(group, 0, sizeof *group); }

void ResortWalkerGroup_Add(ResortWalkerGroup *group, ResortWalker *walker, u32 member) {
  if (member >= RESORT_WALKER_LANE_MEMBERS) return;
  // Two persons sharing a lane place: the later one takes the slot.
  if (!group->members[member]) group->count++;
  group->members[member] = walker;
}

void ResortWalkerGroup_Remove(ResortWalkerGroup *group, u32 member) {
  if (member >= RESORT_WALKER_LANE_MEMBERS || !group->members[member]) return;
  group->members[member] = nullptr;
  group->count--;
}

static BOOL OnEntryTiles(const ResortWalkerGroup *group, FieldPlayer *player) {
  if (!player || PlayerX(player) != group->x) return FALSE;
  const s32 z = PlayerZ(player);
  return group->direction == DIR_UP ? z == 77 || z == 78 : z == 9 || z == 10;
}

void ResortWalkerGroup_Update(ResortWalkerGroup *group, FieldPlayer *player) {
  if (OnEntryTiles(group, player)) return;
  if (group->count == 0) return;
  for (ResortWalker *m : group->members)
    if (m && !ResortWalker_IsIdle(m)) return;
  while (!group->members[group->cursor]) group->cursor = (u16)((group->cursor + 1) % RESORT_WALKER_LANE_MEMBERS);
  ResortWalker *w = group->members[group->cursor];
  if (ResortWalker_IsFast(w)) group->countdown = 0;
  if (group->countdown-- > 0) return;
  ResortWalker_Start(w, WALK_COMMAND, group->direction, group->x);
  group->countdown = NewCountdown();
  group->cursor = (u16)((group->cursor + 1) % RESORT_WALKER_LANE_MEMBERS);
}

void ResortWalkerGroup_Place(ResortWalkerGroup *group, u32 mode) {
  if (mode != 1) return;
  for (u32 m = 0; m < RESORT_WALKER_LANE_MEMBERS; m++) {
    ResortWalker *w = group->members[m];
    if (!w || !ResortWalker_IsAssigned(w) || ResortWalker_IsAtOrigin(w)) continue;
    ResortWalker_Start(w, WALK_COMMAND, group->direction, group->x);
    group->countdown = NewCountdown();
    group->cursor = (u16)((m + 1) % RESORT_WALKER_LANE_MEMBERS);
  }
}

// ---------------------------------------------------------------- one walker

void ResortWalker_Init(ResortWalker *walker) { std::memset(walker, 0, sizeof *walker); }

void ResortWalker_Assign(ResortWalker *walker, ResortPerson *person, ResortShopData *shopData, ResortBinary *posOffsets,
                         DideDovuviOccupants *occupants) {
  ResortWalker_Init(walker);
  walker->person = person;
  if (FieldActor *a = ResortPerson_GetActor(person)) FldAct_SetMoveCodeFuncs(a, &sWalkerMoveCode);
  ResortPerson_SetVisible(person, FALSE);
  ResortWalker_FindStops(walker, shopData, posOffsets, occupants);
  const u32 type = ResortPerson_GetAttr(person, ATTR_TYPE);
  if (type == TYPE_ENTRY || type == TYPE_LIST) {
    walker->setupWalk = ResortWalker_SetupWalk;
    walker->runStates = ResortWalker_RunStates;
  }
}

void ResortWalker_Release(ResortWalker *walker) {
  if (!ResortWalker_IsAssigned(walker)) return;
  if (FieldActor *a = Actor(walker)) ChangeActorMoveCodeSeq(a, 0);
  ResortWalker_Init(walker);
}

void ResortWalker_FindStops(ResortWalker *walker, ResortShopData *shopData, ResortBinary *posOffsets,
                            DideDovuviOccupants *occupants) {
  walker->stopCount = 0;
  const u16 *own = shopData ? ResortShopData_GetShop(shopData, ResortPerson_GetParam(walker->person, PARAM_SHOP))
                            : nullptr;
  if (own && occupants) {
    const u32 kind = ResortShopData_GetShopParam(own, 0);
    for (u32 i = 0; i < DIDE_PERSONS; i++) {
      DideDovuviPerson *occupant = DideDovuviOccupants_GetPerson(occupants, i);
      if (DideDovuviPerson_IsEmpty(occupant)) continue;
      const u16 *shop = ResortShopData_GetPersonShop(shopData, occupant);
      if (!shop || ResortShopData_GetShopParam(shop, 0) != kind) continue;
      const u32 n = walker->stopCount++;
      walker->stopZ[n] = (u16)(ResortBinary_Get(posOffsets, i, OFFSET_COL_Z) + QJL_RandomMTRange(7));
      walker->stopFacing[n] = (u16)(i % 2 ? FACE_LEFT : FACE_RIGHT);
    }
  }
  walker->lastStop = walker->stopCount;
}

void ResortField_SetActorPos(FieldActor *actor, s32 x, s32 z) {
  const VEC_Vec pos{(FX_fx32)((x << 16) + 0x8000), 0, (FX_fx32)((z << 16) + 0x8000)};
  SetActorWPosValue(actor, &pos);
  SetActorGPosX(actor, x);
  SetActorGPosZ(actor, z);
}

void ResortWalker_Start(ResortWalker *walker, u32 command, u32 direction, u32 x) {
  ResortWalker_StartAt(walker, command, direction, x, 0);
}

void ResortWalker_StartAt(ResortWalker *walker, u32 command, u32 direction, u32 x, u32 startZ) {
  walker->state = 0;
  walker->walking = 1;
  walker->command = (u16)command;
  walker->direction = (u16)direction;
  FieldActor *a = Actor(walker);
  s32 z, steps;
  if (ResortWalker_IsAtOrigin(walker)) {
    if (direction == DIR_UP) {
      z = startZ ? (s32)startZ : (s32)STREET_UP_START;
      steps = z - (s32)STREET_UP_END;
    } else {
      z = startZ ? (s32)startZ : (s32)STREET_DOWN_START;
      steps = (s32)STREET_DOWN_END - z;
    }
  } else {
    const s32 c = a ? GetGPosZ(a) : 0;
    if (direction == DIR_UP) {
      if (c < (s32)STREET_DOWN_START) {
        z = STREET_UP_START;
        steps = FULL_WALK;
      } else {
        z = c;
        steps = c - STREET_UP_END;
      }
    } else if (c > (s32)STREET_UP_START) {
      z = STREET_DOWN_START;
      steps = FULL_WALK;
    } else {
      z = c;
      steps = STREET_DOWN_END - c;
    }
  }
  walker->steps = (s16)(steps < 1 ? 1 : steps);
  if (a) ResortField_SetActorPos(a, (s32)x, z);
  ResortPerson_SetVisible(walker->person, TRUE);
  ResortPerson_SetParam(walker->person, PARAM_ON_STREET, 1);
  if (walker->setupWalk) walker->setupWalk(walker);
}

void ResortWalker_SetupWalk(ResortWalker *walker) {
  const s32 weight = ResortWalker_IsFast(walker) ? 7 : (s32)ResortPerson_GetParam(walker->person, PARAM_WEIGHT);
  const s32 n = walker->steps * weight / FULL_WALK;
  walker->lookStep = 0;
  walker->lookCounter = 0;
  walker->lookWait = LOOK_WAIT;
  walker->lookCount = (s16)n;
  // No look-around fits a walk too short for one: the gap reaches past it.
  const s32 spacing = n > 0 ? walker->steps / n : walker->steps;
  s32 gap = spacing + 2 - (s32)QJL_RandomMTRange(5);
  if (gap <= 0) gap = 1;
  walker->lookGap = (s16)gap;
  walker->nextLookStep = (s16)(n > 0 ? walker->steps - gap : -1);
}

void ResortWalker_RunStates(ResortWalker *walker, FldActSys *actors, FieldPlayer *player) {
  while (walker->state < RESORT_WALKER_STATES && sWalkerStates[walker->state](walker, actors, player)) {
  }
}

BOOL ResortWalker_StateCheckSteps(ResortWalker *walker, FldActSys *, FieldPlayer *) {
  if (walker->steps > 0) {
    walker->state = 1;
    return TRUE;
  }
  walker->walking = 0;
  walker->state = 0;
  ResortPerson_SetVisible(walker->person, FALSE);
  if (FieldActor *a = Actor(walker)) ResortField_SetActorPos(a, 0, 0);
  ResortPerson_SetParam(walker->person, PARAM_ON_STREET, 0);
  return FALSE;
}

BOOL ResortWalker_StateStep(ResortWalker *walker, FldActSys *, FieldPlayer *player) {
  FieldActor *a = Actor(walker);
  if (!a) return FALSE;
  if (ActorRouteCollCheckOneTileInDir(a, walker->direction) & ACTOR_COLL_ACTOR) {
    FldAct_SetLocalAcmd(a, ACMD_BLOCKED);
    FldAct_SetMoving(a);
    walker->state = 2;
  } else if (ResortWalker_CheckStop(walker, player)) {
    walker->state = 4;
  } else if (walker->steps == walker->nextLookStep) {
    walker->lookStep = 0;
    walker->state = 3;
  } else {
    FldAct_SetLocalAcmd(a, (u16)GetAcmdForDir(walker->direction, walker->command));
    SetActorMotionDir(a, walker->direction);
    FldAct_SetMoving(a);
    walker->steps--;
    walker->state = 2;
  }
  return TRUE;
}

BOOL ResortWalker_StateWaitStep(ResortWalker *walker, FldActSys *, FieldPlayer *) {
  FieldActor *a = Actor(walker);
  if (a && FieldAcmdTCB_Update(a)) {
    FldAct_ClearMoving(a);
    walker->state = 0;
  }
  return FALSE;
}

// One wait of the look wait's frames; TRUE once it has passed.
static BOOL LookWaited(ResortWalker *walker) {
  if (walker->lookCounter++ < walker->lookWait) return FALSE;
  walker->lookCounter = 0;
  return TRUE;
}

BOOL ResortWalker_StateLookAround(ResortWalker *walker, FldActSys *, FieldPlayer *) {
  FieldActor *a = Actor(walker);
  if (!a) return FALSE;
  switch (walker->lookStep) {
    case 0:
      walker->lookFacing = (u8)(QJL_RandomMTRange(2) ? ACMD_FACE_RIGHT : ACMD_FACE_LEFT);
      FldAct_SetLocalAcmd(a, walker->lookFacing);
      walker->lookStep = 1;
      [[fallthrough]];
    case 1:
      if (!FieldAcmdTCB_Update(a)) return FALSE;
      walker->lookStep = 2;
      [[fallthrough]];
    case 2:
      if (!LookWaited(walker)) return FALSE;
      walker->lookStep = 3;
      [[fallthrough]];
    case 3:
      walker->lookFacing = (u8)(walker->lookFacing == ACMD_FACE_RIGHT ? ACMD_FACE_LEFT : ACMD_FACE_RIGHT);
      FldAct_SetLocalAcmd(a, walker->lookFacing);
      walker->lookStep = 4;
      [[fallthrough]];
    case 4:
      if (!FieldAcmdTCB_Update(a)) return FALSE;
      walker->lookStep = 5;
      [[fallthrough]];
    case 5:
      if (!LookWaited(walker)) return FALSE;
      walker->lookStep = 0;
      walker->lookCounter = 0;
      walker->nextLookStep = (s16)(walker->steps - walker->lookGap);
      walker->state = 0;
      return TRUE;
    default: return FALSE;
  }
}

BOOL ResortWalker_StateStopAtShop(ResortWalker *walker, FldActSys *, FieldPlayer *) {
  FieldActor *a = Actor(walker);
  if (!a) return FALSE;
  switch (walker->stopStep) {
    case 0:
      FldAct_ClearMoving(a);
      FldAct_ClearMoveEnd(a);
      FldAct_SetLocalAcmd(a, walker->stopFacing[walker->lastStop < RESORT_WALKER_STOPS ? walker->lastStop : 0]);
      walker->stopStep = 1;
      [[fallthrough]];
    case 1:
      if (!FieldAcmdTCB_Update(a)) return FALSE;
      walker->stopStep = 2;
      [[fallthrough]];
    case 2:
      walker->pauseStep = 0;
      walker->pauseRequest = 1;
      walker->pauseDone = 0;
      walker->stopStep = 3;
      [[fallthrough]];
    case 3:
      if (!walker->pauseDone) return FALSE;
      walker->state = 2;
      return TRUE;
    default: return FALSE;
  }
}

BOOL ResortWalker_CheckStop(ResortWalker *walker, FieldPlayer *player) {
  FieldActor *a = Actor(walker);
  if (!a) return FALSE;
  const s32 p = PlayerZ(player), w = GetGPosZ(a);
  if (!(p - (s32)NEAR_ABOVE < w && w < p + (s32)NEAR_BELOW)) return FALSE;
  for (u32 i = 0; i < walker->stopCount; i++) {
    if (walker->stopZ[i] != w || i == walker->lastStop) continue;
    walker->stopStep = 0;
    walker->lastStop = (u16)i;
    return TRUE;
  }
  return FALSE;
}

void ResortWalker_Update(ResortWalker *walker) {
  if (!ResortWalker_IsAssigned(walker)) return;
  FieldActor *a = Actor(walker);
  if (walker->pauseRequest && !walker->pauseDone && a) {
    if (walker->pauseStep == 0) {
      FldAct_SetLocalAcmd(a, ACMD_PAUSE);
      walker->pauseStep = 1;
    }
    if (walker->pauseStep == 1 && FieldAcmdTCB_Update(a)) {
      walker->pauseStep = 0;
      walker->pauseRequest = 0;
      walker->pauseDone = 1;
    }
  }
  if (walker->looksChanged && ResortWalker_IsIdle(walker)) {
    ResortPerson_UpdateObjCode(walker->person);
    walker->looksChanged = 0;
  }
}

BOOL ResortWalker_IsIdle(const ResortWalker *walker) { return walker->walking == 0; }
BOOL ResortWalker_IsAssigned(const ResortWalker *walker) { return walker->person != nullptr; }
BOOL ResortWalker_IsPerson(const ResortWalker *walker, const ResortPerson *person) { return walker->person == person; }
BOOL ResortWalker_IsAtOrigin(const ResortWalker *walker) {
  FieldActor *a = Actor(walker);
  return !a || ((GetGPosX(a) & 0xFFFF) == 0 && (GetGPosZ(a) & 0xFFFF) == 0);
}
BOOL ResortWalker_IsFast(const ResortWalker *walker) {
  if (!walker->person || ResortPerson_GetAttr(walker->person, ATTR_TYPE) != TYPE_ENTRY) return FALSE;
  const u32 kind = ResortPerson_GetParam(walker->person, PARAM_ENTRY_KIND);
  return kind == 2 || kind == 3;
}

// ---------------------------------------------------------------- the movement code

void ResortWalkerMove_Unk4(FieldActor *) {}
void ResortWalkerMove_Unk0C(FieldActor *) {}
void ResortWalkerMove_Unk10(FieldActor *) {}

void ResortWalkerMove_Update(FieldActor *actor) {
  FldActSys *actors = GetActorMModelSystem(actor);
  Field *field = actors ? GetMMSysField(actors) : nullptr;
  if (!field || !Field_CheckGimmickWorkPassword(field, STREET_GIMMICK)) return;
  auto *work = (ResortFieldWork *)Field_GetGimmickWorkBlock(field, STREET_GIMMICK);
  ResortFieldPeople *side = work ? work->people : nullptr;
  ResortWalkers *walkers = side ? ResortFieldPeople_GetWalkers(side) : nullptr;
  ResortPerson *person = side ? ResortPeople_FindByActor(ResortFieldPeople_GetPeople(side), actor) : nullptr;
  ResortWalker *w = person ? ResortWalkers_Find(walkers, person) : nullptr;
  if (w && w->runStates && !ResortWalker_IsIdle(w)) w->runStates(w, actors, walkers->player);
}

}  // namespace QZ_NS
