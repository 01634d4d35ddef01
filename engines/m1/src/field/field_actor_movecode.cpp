// The actors' movement codes: each code's Init sets up its family's work in
// the actor's position block, and its Move runs once a frame while nothing
// scripts the actor. Codes without an entry of their own move as code 0.
#include "m1/field_actor_movecode.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/key.h"
#include "m1/main.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CMD_FACE = 0, CMD_WALK = 12, CMD_DASH = 16, CMD_WALK_SPOT = 32, CMD_JUMP_SPOT = 48,
  SPIN_INTERVAL = 24, SWAP_END = 255, SIGHT_END = 255, ROTATION_END = 255, PAD_B = 0x02,
};

// The works, as they lie in the 32-byte position block.
struct TurnWork {
  u16 hold;
  s16 wait;
  u16 set;
};
struct WalkWork {
  s16 state, wait;
  s32 mode, command, set;
};
struct FixedWork {
  u32 dir, done;
};
struct SpinWork {
  u8 sense, pad, step, pad2;
  s32 counter;
};
struct MirrorWork {
  u8 savedFace, side, lockWasSet;
};
struct BackForthWork {
  u8 step, reversed, trigger, pad;
  MirrorWork mirror;
};
struct PatrolWork {
  u8 step, index, leg, axis, set, trigger, pad[2];
  MirrorWork mirror;
};
struct PatrolSwapWork {
  u8 step, index, leg, axis, set, reverse, trigger, pad;
  MirrorWork mirror;
};

template <typename T>
T *Work(FldActor *a) {
  return (T *)(void *)a->posBlock;
}

u32 Face(FldActor *a) { return (u32)GetActorFaceDir(a); }

BOOL NearAndPressed(FldActor *a) { return FldAct_IsNearPlayer(a) && FieldActorMovecode_IsBButtonPressed(); }

u32 InList(const u32 *list, u32 end, u32 v) {
  for (u32 i = 0; i < MOVECODE_DIR_SET_LEN && list[i] != end; i++)
    if (list[i] == v) return TRUE;
  return FALSE;
}

// The command of a walked step: on the spot when blocked, a dash while the
// player holds B nearby for the dashing event types.
u32 WalkCommand(FldActor *a, u32 bits) {
  if (bits) return CMD_WALK_SPOT;
  if (FieldActorMovecode_IsDashEventType(a) && FieldActorMovecode_IsBButtonHeld() && FldAct_IsNearPlayer(a))
    return CMD_DASH;
  return CMD_WALK;
}

void InitMirrorSide(FldActor *a, MirrorWork *m) {
  const u16 type = GetActorEvType(a);
  m->side = type == 7 || type == 17 ? 0 : 1;
}

// Walks one way while facing the mirror row's next direction.
void StartMirrorTurn(FldActor *a, MirrorWork *m) {
  m->savedFace = (u8)Face(a);
  u32 k = 4;
  for (u32 i = 0; i < 4; i++)
    if (MOVECODE_MIRROR_DIRS[m->side & 1][i] == m->savedFace) {
      k = i;
      break;
    }
  SetActorFaceDir(a, (s32)MOVECODE_MIRROR_DIRS[m->side & 1][(k + 1) % 4]);
  m->lockWasSet = CheckActorFlag(a, FLDACT_FACE_LOCKED) ? 1 : 0;
  SetActorFlag(a, FLDACT_FACE_LOCKED);
}

void EndMirrorTurn(FldActor *a, MirrorWork *m) {
  if (!m->lockWasSet) ClearActorFlag(a, FLDACT_FACE_LOCKED);
}

// Motion, and the face too unless mirror walking.
void Head(FldActor *a, u32 dir, BOOL mirror) {
  SetActorMotionDir(a, (s32)dir);
  if (!mirror) CheckSetActorFaceDir(a, (s32)dir);
}

void StartWalk(FldActor *a, u32 dir, u32 bits, BOOL mirror, MirrorWork *m) {
  StartDirAcmd(a, dir, WalkCommand(a, bits));
  if (mirror) StartMirrorTurn(a, m);
  FldAct_SetMoving(a);
}

BOOL WaitWalk(FldActor *a, BOOL mirror, MirrorWork *m) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  FldAct_ClearMoving(a);
  if (mirror) EndMirrorTurn(a, m);
  return TRUE;
}

u32 NextInSequence(const s32 *seq, u32 face) {
  for (u32 i = 0; i < 4 && seq[i] != (s32)MOVECODE_DIR_END; i++)
    if ((u32)seq[i] == face) return seq[i + 1] == (s32)MOVECODE_DIR_END || i == 3 ? (u32)seq[0] : (u32)seq[i + 1];
  return (u32)seq[0];
}

const s32 *SenseRow(const s32 (*table)[5], u8 sense) { return table[sense == 3 ? 1 : 0]; }

BOOL OnDefaultTile(FldActor *a) { return GetActorDefaultGPosX(a) == GetGPosX(a) && GetActorDefaultGPosZ(a) == GetGPosZ(a); }

}  // namespace

// ---------------------------------------------------------------- the tables
QZ_MACHDATA MoveCodeDirSet MOVECODE_DIR_SETS[MOVECODE_DIR_SET_COUNT + 1];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_DIR_SETS", MOVECODE_DIR_SETS, "u32*9")
QZ_MACHDATA s32 MOVECODE_TURN_WAIT_TABLE[MOVECODE_TURN_WAITS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_TURN_WAIT_TABLE", MOVECODE_TURN_WAIT_TABLE, "u32")
QZ_MACHDATA u16 MOVECODE_ROTATION_TABLE[MOVECODE_ROTATION_ROWS][6];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_ROTATION_TABLE", MOVECODE_ROTATION_TABLE, "u16")
QZ_MACHDATA s32 SPIN_DIR_SEQUENCES[2][5];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_SPIN_DIR_SEQUENCES", SPIN_DIR_SEQUENCES, "u32")
QZ_MACHDATA s32 SWING_DIR_SEQUENCES[2][5];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_SWING_DIR_SEQUENCES", SWING_DIR_SEQUENCES, "u32")
QZ_MACHDATA u32 MOVECODE_MIRROR_DIRS[2][4];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_MIRROR_DIRS", MOVECODE_MIRROR_DIRS, "u32")
QZ_MACHDATA u16 MOVECODE_SWAP_PAIRS[MOVECODE_SWAP_PAIR_COUNT][2];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_SWAP_PAIRS", MOVECODE_SWAP_PAIRS, "u16")
QZ_MACHDATA u32 MOVECODE_SIGHT_CODES[MOVECODE_SIGHT_CODE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVECODE_SIGHT_CODES", MOVECODE_SIGHT_CODES, nullptr)

// ---------------------------------------------------------------- shared selections
const u32 *FieldActorMovecode_GetDirSet(u32 set) {
  for (u32 i = 0; i < MOVECODE_DIR_SET_COUNT && MOVECODE_DIR_SETS[i].id != MOVECODE_DIR_SET_COUNT; i++)
    if (MOVECODE_DIR_SETS[i].id == set) return MOVECODE_DIR_SETS[i].dirs;
  return nullptr;
}

u32 FieldActorMovecode_FindTableEnd(const u32 *list, u32 end) {
  u32 n = 0;
  while (n < MOVECODE_DIR_SET_LEN && list[n] != end) n++;
  return n;
}

u32 FieldActorMovecode_GetRandomTableEntry(const u32 *list, u32 end) {
  const u32 n = FieldActorMovecode_FindTableEnd(list, end);
  return n ? list[QJL_RandomLC(n)] : end;
}

u32 FieldActorMovecode_GetRandomDirFromSet(u32 set, u32 end) {
  const u32 *list = FieldActorMovecode_GetDirSet(set);
  return list ? FieldActorMovecode_GetRandomTableEntry(list, end) : end;
}

u32 FieldActorMovecode_GetNextDirInRotation(u32 code, u32 face) {
  for (const auto &row : MOVECODE_ROTATION_TABLE) {
    if (row[0] == ROTATION_END) break;
    if (row[0] != code) continue;
    for (u32 i = 1; i < 6 && row[i] != MOVECODE_DIR_END; i++)
      if (row[i] == face) return i + 1 < 6 && row[i + 1] != MOVECODE_DIR_END ? row[i + 1] : row[1];
    return MOVECODE_DIR_END;
  }
  return MOVECODE_DIR_END;
}

BOOL FieldActorMovecode_IsPlayerRunning(FldActor *actor) {
  FldActor *player = FindPlayerFieldActor(actor->system);
  if (!player) return FALSE;
  const u32 id = PortAcmd_GetGameAcmd(player);
  return (id >= 88 && id <= 91) || (id >= 163 && id <= 166);
}

u32 FieldActorMovecode_GetSightDirToPlayer(FldActor *actor) {
  const u16 type = GetActorEvType(actor);
  if ((type != 1 && type != 2) || !FieldActorMovecode_IsPlayerRunning(actor)) return MOVECODE_DIR_END;
  BOOL listed = FALSE;
  for (u32 code : MOVECODE_SIGHT_CODES) {
    if (code == SIGHT_END) break;
    if (code == GetActorMoveCode(actor)) listed = TRUE;
  }
  FldActor *player = FindPlayerFieldActor(actor->system);
  if (!listed || !player || FldAct_GetGPosY(player) != FldAct_GetGPosY(actor)) return MOVECODE_DIR_END;
  const s32 r = GetActorUserParam(actor, 0), x = GetGPosX(actor), z = GetGPosZ(actor);
  const s32 px = GetGPosX(player), pz = GetGPosZ(player);
  if (pz < z - r || pz > z + r || px < x - r || px > x + r) return MOVECODE_DIR_END;
  return (u32)GetDirFromPosToPos(x, z, px, pz);
}

u32 FieldActorMovecode_GetDirTowardPlayerInSet(FldActor *actor, u32 set, u32 end) {
  const u32 *list = FieldActorMovecode_GetDirSet(set);
  if (!list || FieldActorMovecode_FindTableEnd(list, end) == 1) return end;
  const u32 s = FieldActorMovecode_GetSightDirToPlayer(actor);
  if (s == end) return end;
  if (InList(list, end, s)) return s;
  FldActor *player = FindPlayerFieldActor(actor->system);
  const s32 x = GetGPosX(actor), z = GetGPosZ(actor), px = GetGPosX(player), pz = GetGPosZ(player);
  const u32 h = px < x ? 2 : px > x ? 3 : end, v = pz < z ? 0 : pz > z ? 1 : end;
  if (h == end) return InList(list, end, v) ? v : end;
  if (v == end) return InList(list, end, h) ? h : end;
  for (u32 i = 0; i < MOVECODE_DIR_SET_LEN && list[i] != end; i++)
    if (list[i] == h || list[i] == v) return list[i];
  return end;
}

BOOL FieldActorMovecode_IsBButtonPressed(void) { return (GCTX_HIDGetPressedKeys() & PAD_B) != 0; }
BOOL FieldActorMovecode_IsBButtonHeld(void) { return (GCTX_HIDGetHeldKeys() & PAD_B) != 0; }

BOOL FieldActorMovecode_IsMirrorEventType(FldActor *actor) {
  const u16 t = GetActorEvType(actor);
  return t == 7 || t == 8 || t == 17 || t == 18;
}

BOOL FieldActorMovecode_IsDashEventType(FldActor *actor) {
  const u16 t = GetActorEvType(actor);
  return t == 13 || (t >= 15 && t <= 19);
}

// Each B press next to the actor buys user parameter 1 steps.
BOOL FieldActorMovecode_UpdateTriggerWait(FldActor *actor, u8 *counter) {
  if (GetActorEvType(actor) != 12) return TRUE;
  if (*counter == 0) {
    if (!NearAndPressed(actor)) return FALSE;
    *counter = (u8)GetActorUserParam(actor, 1);
  }
  if (*counter) (*counter)--;
  return TRUE;
}

void StartDirAcmd(FldActor *actor, u32 dir, u32 command) { FldAct_SetLocalAcmd(actor, GetAcmdForDir(dir, command)); }

// ---------------------------------------------------------------- look around
void FieldActorMovecode_InitTurnRandom(FldActor *actor, u32 set) {
  auto *w = (TurnWork *)ClearActorPositionBlock(actor, 8);
  w->wait = (s16)FieldActorMovecode_GetRandomTableEntry((const u32 *)MOVECODE_TURN_WAIT_TABLE, (u32)-1);
  w->set = (u16)set;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
}

void FieldActorMovecode_MoveTurnRandom(FldActor *actor) {
  auto *w = Work<TurnWork>(actor);
  if (GetActorEvType(actor) != 11) {
    const u32 d = FieldActorMovecode_GetDirTowardPlayerInSet(actor, w->set, MOVECODE_DIR_END);
    if (d != MOVECODE_DIR_END) {
      CheckSetActorFaceDir(actor, (s32)d);
    } else if (w->hold == 0 && --w->wait <= 0) {
      w->wait = (s16)FieldActorMovecode_GetRandomTableEntry((const u32 *)MOVECODE_TURN_WAIT_TABLE, (u32)-1);
      const u32 r = FieldActorMovecode_GetRandomDirFromSet(w->set, MOVECODE_DIR_END);
      if (r != MOVECODE_DIR_END) CheckSetActorFaceDir(actor, (s32)r);
    }
  } else if (NearAndPressed(actor)) {
    const u32 next = FieldActorMovecode_GetNextDirInRotation(GetActorMoveCode(actor), Face(actor));
    if (next != MOVECODE_DIR_END) CheckSetActorFaceDir(actor, (s32)next);
  }
  SetActorInitialGPosToNowGPos(actor);
}

void FieldActorMovecode_DeleteTurnRandom(FldActor *, u32) {}

// ---------------------------------------------------------------- wander
void FieldActorMovecode_InitWalkRandom(FldActor *actor, u32 command, u32 set, u32 mode) {
  auto *w = (WalkWork *)ClearActorPositionBlock(actor, 16);
  w->mode = (s32)mode;
  w->command = (s32)command;
  w->set = (s32)set;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
}

void FieldActorMovecode_MoveWalkRandom(FldActor *actor) {
  auto *w = Work<WalkWork>(actor);
  for (;;) switch (w->state) {
      case 0:
        FldAct_ClearMoving(actor);
        FldAct_ClearMoveEnd(actor);
        StartDirAcmd(actor, Face(actor), CMD_FACE);
        w->state = 1;
        return;
      case 1:
        if (!FieldAcmdTCB_Update(actor)) return;
        w->wait = (s16)FieldActorMovecode_GetRandomTableEntry((const u32 *)MOVECODE_TURN_WAIT_TABLE, (u32)-1);
        w->state = 2;
        break;
      case 2:
        if (--w->wait > 0) return;
        w->state = 3;
        break;
      case 3: {
        const u32 d = FieldActorMovecode_GetRandomDirFromSet((u32)w->set, MOVECODE_DIR_END);
        if (d == MOVECODE_DIR_END) {
          w->state = 0;
          return;
        }
        ChangeActorDirection(actor, (s32)d);
        const u32 bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
        if (w->mode == 2 ? (bits & ROUTE_OUTSIDE_WALK_AREA) != 0 : bits != 0) {
          w->state = 0;
          break;
        }
        StartDirAcmd(actor, d, (u32)w->command);
        FldAct_SetMoving(actor);
        w->state = 4;
        break;
      }
      case 4:
        if (!FieldAcmdTCB_Update(actor)) return;
        FldAct_ClearMoving(actor);
        w->state = 0;
        return;
      default: return;
    }
}

// ---------------------------------------------------------------- fixed direction, spin and swing
void FieldActorMovecode_InitFixedDir(FldActor *actor, u32 dir) {
  auto *w = (FixedWork *)ClearActorPositionBlock(actor, 8);
  w->dir = dir;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
  SetActorInitialGPosToNowGPos(actor);
}

void FieldActorMovecode_MoveFixedDir(FldActor *actor) {
  auto *w = Work<FixedWork>(actor);
  if (w->done) return;
  CheckSetActorFaceDir(actor, (s32)w->dir);
  w->done = 1;
}

void FieldActorMovecode_InitSpin(FldActor *actor, u32 sense) {
  auto *w = (SpinWork *)ClearActorPositionBlock(actor, 8);
  w->sense = (u8)sense;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
  SetActorInitialGPosToNowGPos(actor);
}

// A spinning actor turns a step every 24 frames and snaps to a running
// player its set 38 lets it face; with event type 11 only B presses turn it.
void FieldActorMovecode_MoveSpin(FldActor *actor) {
  auto *w = Work<SpinWork>(actor);
  const BOOL byButton = GetActorEvType(actor) == 11;
  for (int guard = 0; guard < 8; guard++) switch (w->step) {
      case 0: {
        const u32 d = FieldActorMovecode_GetDirTowardPlayerInSet(actor, MOVECODE_SPIN_SET, MOVECODE_DIR_END);
        StartDirAcmd(actor, d != MOVECODE_DIR_END ? d : Face(actor), CMD_FACE);
        w->step = 1;
        break;
      }
      case 1:
        if (!FieldAcmdTCB_Update(actor)) return;
        if (!byButton) w->counter = 0;
        w->step = 2;
        break;
      case 2:
        if (byButton) {
          if (w->counter) {
            w->counter = 0;
            return;
          }
          if (!NearAndPressed(actor)) return;
          w->counter++;
          w->step = 3;
          break;
        }
        if (w->counter &&
            FieldActorMovecode_GetDirTowardPlayerInSet(actor, MOVECODE_SPIN_SET, MOVECODE_DIR_END) != MOVECODE_DIR_END) {
          w->step = 0;
          break;
        }
        if (++w->counter < (s32)SPIN_INTERVAL) return;
        w->step = 3;
        break;
      case 3:
        CheckSetActorFaceDir(actor, (s32)NextInSequence(SenseRow(SPIN_DIR_SEQUENCES, w->sense), Face(actor)));
        w->step = 0;
        break;
      default: return;
    }
}

void FieldActorMovecode_InitSwing(FldActor *actor, u32) { FieldActorMovecode_InitSpin(actor, 3); }

// Swinging turns back at the default direction.
void FieldActorMovecode_MoveSwing(FldActor *actor) {
  auto *w = Work<SpinWork>(actor);
  for (int guard = 0; guard < 8; guard++) switch (w->step) {
      case 0:
        StartDirAcmd(actor, Face(actor), CMD_FACE);
        w->step = 1;
        break;
      case 1:
        if (!FieldAcmdTCB_Update(actor)) return;
        w->counter = 0;
        w->step = 2;
        break;
      case 2:
        if (++w->counter < (s32)SPIN_INTERVAL) return;
        w->step = 3;
        break;
      case 3:
        CheckSetActorFaceDir(actor, (s32)NextInSequence(SenseRow(SWING_DIR_SEQUENCES, w->sense), Face(actor)));
        if (Face(actor) == GetDefaultActorDir(actor)) w->sense = (u8)GetInverseDirection(w->sense);
        w->step = 0;
        break;
      default: return;
    }
}

// ---------------------------------------------------------------- back and forth
void FieldActorMovecode_InitBackForth(FldActor *actor, u32) {
  auto *w = (BackForthWork *)ClearActorPositionBlock(actor, 8);
  if (FieldActorMovecode_IsMirrorEventType(actor)) InitMirrorSide(actor, &w->mirror);
}

// Paces between its default tile and the edge of its walk area.
void FieldActorMovecode_MoveBackForth(FldActor *actor) {
  auto *w = Work<BackForthWork>(actor);
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(actor);
  for (int guard = 0; guard < 4; guard++) switch (w->step) {
      case 0: {
        const u32 d = GetDefaultActorDir(actor);
        Head(actor, w->reversed ? (u32)GetInverseDirection((s32)d) : d, mirror);
        w->step = 1;
        break;
      }
      case 1: {
        if (!FieldActorMovecode_UpdateTriggerWait(actor, &w->trigger)) return;
        if (w->reversed && OnDefaultTile(actor)) {
          Head(actor, (u32)GetInverseDirection(GetActorMotionDir(actor)), mirror);
          w->reversed = 0;
        }
        u32 d = (u32)GetActorMotionDir(actor);
        u32 bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
        if (bits & ROUTE_OUTSIDE_WALK_AREA) {
          w->reversed = 1;
          d = (u32)GetInverseDirection((s32)d);
          Head(actor, d, mirror);
          bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
        }
        StartWalk(actor, d, bits, mirror, &w->mirror);
        w->step = 2;
        break;
      }
      case 2:
        if (WaitWalk(actor, mirror, &w->mirror)) w->step = 0;
        return;
      default: return;
    }
}

// ---------------------------------------------------------------- route patrols
namespace {

// The patrol's walk step, shared by both patrols: legs 0 and 1 to the walk
// area's edges, leg 2 back to the default line, leg 3 home.
template <typename W>
BOOL PatrolWalk(FldActor *actor, W *w, BOOL reverseIndex) {
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(actor);
  if (!FieldActorMovecode_UpdateTriggerWait(actor, &w->trigger)) return FALSE;
  const auto step = [&]() {
    if (reverseIndex) w->index = w->index == 0 ? 3 : (u8)(w->index - 1);
    else w->index = (u8)((w->index + 1) & 3);
  };
  const BOOL onLine = w->axis == 1 ? GetActorDefaultGPosZ(actor) == GetGPosZ(actor)
                                   : GetActorDefaultGPosX(actor) == GetGPosX(actor);
  if (w->index == w->leg && onLine) step();
  if (w->index == 3 && OnDefaultTile(actor)) w->index = 0;
  const u32 *set = FieldActorMovecode_GetDirSet(w->set);
  if (!set) return FALSE;
  u32 d = set[w->index & 3];
  Head(actor, d, mirror);
  u32 bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
  if (bits & ROUTE_OUTSIDE_WALK_AREA) {
    step();
    d = set[w->index & 3];
    Head(actor, d, mirror);
    bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
  }
  StartWalk(actor, d, bits, mirror, &w->mirror);
  return TRUE;
}

template <typename W>
void InitPatrolWork(FldActor *actor, W *w, u32 leg, u32 axis, u32 set) {
  w->leg = (u8)leg;
  w->axis = (u8)axis;
  w->set = (u8)set;
  if (FieldActorMovecode_IsMirrorEventType(actor)) InitMirrorSide(actor, &w->mirror);
}

}  // namespace

void FieldActorMovecode_InitPatrol(FldActor *actor, u32 leg, u32 axis, u32 set) {
  InitPatrolWork(actor, (PatrolWork *)ClearActorPositionBlock(actor, 12), leg, axis, set);
}

void FieldActorMovecode_MoveRoutePatrol(FldActor *actor) {
  auto *w = Work<PatrolWork>(actor);
  if (w->step == 0) {
    if (!PatrolWalk(actor, w, FALSE)) return;
    w->step = 1;
  }
  if (WaitWalk(actor, FieldActorMovecode_IsMirrorEventType(actor), &w->mirror)) w->step = 0;
}

void FieldActorMovecode_InitPatrolSwap(FldActor *actor, u32 leg, u32 axis, u32 set) {
  InitPatrolWork(actor, (PatrolSwapWork *)ClearActorPositionBlock(actor, 12), leg, axis, set);
}

// Seeing the player it hops once, takes its partner code and walks the
// route the other way.
void FieldActorMovecode_MoveRoutePatrolSwap(FldActor *actor) {
  auto *w = Work<PatrolSwapWork>(actor);
  for (int guard = 0; guard < 4; guard++) switch (w->step) {
      case 0:
        w->step = 2;
        if (GetActorEvType(actor) == 10 &&
            EventTrainerEyeSub_GetPlayerDistance(actor, Face(actor), GetActorUserParam(actor, 0), GetMMSysField(actor->system)) != -1) {
          StartDirAcmd(actor, Face(actor), CMD_JUMP_SPOT);
          FldAct_SetMoving(actor);
          w->step = 1;
        }
        break;
      case 1: {
        if (!FieldAcmdTCB_Update(actor)) return;
        u16 partner = SWAP_END;
        for (const auto &pair : MOVECODE_SWAP_PAIRS) {
          if (pair[0] == SWAP_END) break;
          if (pair[0] == GetActorMoveCode(actor)) partner = pair[1];
          else if (pair[1] == GetActorMoveCode(actor)) partner = pair[0];
          if (partner != SWAP_END) break;
        }
        if (partner != SWAP_END) {
          const u8 index = w->index;
          ChangeActorMoveCodeSeq(actor, partner);
          w = Work<PatrolSwapWork>(actor);
          w->index = (u8)(3 - index);
        }
        FldAct_ClearMoving(actor);
        w->step = 2;
        return;
      }
      case 2:
        if (!PatrolWalk(actor, w, w->reverse == 1)) return;
        w->step = 3;
        break;
      case 3:
        if (WaitWalk(actor, FieldActorMovecode_IsMirrorEventType(actor), &w->mirror)) w->step = 0;
        return;
      default: return;
    }
}

// ---------------------------------------------------------------- each code's entry
namespace {

#define QZ_TURN_(n) \
  void InitTurn##n(FldActor *a, u32) { FieldActorMovecode_InitTurnRandom(a, n); }
QZ_TURN_(0)
QZ_TURN_(1)
QZ_TURN_(2)
QZ_TURN_(3)
QZ_TURN_(4)
QZ_TURN_(5)
QZ_TURN_(6)
QZ_TURN_(7)
QZ_TURN_(8)
QZ_TURN_(9)
QZ_TURN_(10)
#undef QZ_TURN_
void InitWalk11(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 11, 0); }
void InitWalk12(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 12, 0); }
void InitWalk13(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 13, 0); }
void InitWalk13Bump(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 13, 2); }
void InitFaceUp(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 0); }
void InitFaceDown(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 1); }
void InitFaceLeft(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 2); }
void InitFaceRight(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 3); }
void InitSpinLeft(FldActor *a, u32) { FieldActorMovecode_InitSpin(a, 2); }
void InitSpinRight(FldActor *a, u32) { FieldActorMovecode_InitSpin(a, 3); }
// Codes 21-44: (axis, set) of each patrol, the leg always 2.
struct PatrolArgs {
  u8 axis, set;
};
constexpr PatrolArgs kPatrols[24] = {{0, 14}, {0, 15}, {1, 16}, {1, 17}, {0, 18}, {0, 19}, {1, 20}, {1, 21},
                                     {1, 22}, {1, 23}, {0, 24}, {0, 25}, {1, 26}, {1, 27}, {0, 28}, {0, 29},
                                     {1, 30}, {1, 31}, {0, 32}, {0, 33}, {1, 34}, {1, 35}, {0, 36}, {0, 37}};
void InitPatrolByCode(FldActor *a, u32) {
  const PatrolArgs &p = kPatrols[GetActorMoveCode(a) - 21];
  if (GetActorMoveCode(a) < 37) FieldActorMovecode_InitPatrol(a, 2, p.axis, p.set);
  else FieldActorMovecode_InitPatrolSwap(a, 2, p.axis, p.set);
}

#define QZ_ENTRY_(init, move) {0, init, move, MoveCodeNone_Delete, MoveCodeNone_Return}
#define QZ_NONE_ {0, MoveCodeNone_Init, MoveCodeNone_Move, MoveCodeNone_Delete, MoveCodeNone_Return}
#define QZ_LOOK_(n) {0, InitTurn##n, FieldActorMovecode_MoveTurnRandom, FieldActorMovecode_DeleteTurnRandom, MoveCodeNone_Return}
#define QZ_PATROL_ QZ_ENTRY_(InitPatrolByCode, FieldActorMovecode_MoveRoutePatrol)
#define QZ_SWAP_ QZ_ENTRY_(InitPatrolByCode, FieldActorMovecode_MoveRoutePatrolSwap)

}  // namespace

// The rail system's codes (48, 50-66, 69-84) and the communication actors'
// (68) are not built here: they move as code 0.
QZ_MACHDATA MoveCodeFuncs MOVE_CODE_TABLE[MOVE_CODE_SLOTS] = {
    QZ_NONE_, QZ_NONE_, QZ_LOOK_(0),
    QZ_ENTRY_(InitWalk11, FieldActorMovecode_MoveWalkRandom), QZ_ENTRY_(InitWalk12, FieldActorMovecode_MoveWalkRandom),
    QZ_ENTRY_(InitWalk13, FieldActorMovecode_MoveWalkRandom),
    QZ_LOOK_(1), QZ_LOOK_(2), QZ_LOOK_(3), QZ_LOOK_(4), QZ_LOOK_(5), QZ_LOOK_(6), QZ_LOOK_(7), QZ_LOOK_(8),
    QZ_ENTRY_(InitFaceUp, FieldActorMovecode_MoveFixedDir), QZ_ENTRY_(InitFaceDown, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(InitFaceLeft, FieldActorMovecode_MoveFixedDir), QZ_ENTRY_(InitFaceRight, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(InitSpinLeft, FieldActorMovecode_MoveSpin), QZ_ENTRY_(InitSpinRight, FieldActorMovecode_MoveSpin),
    QZ_ENTRY_(FieldActorMovecode_InitBackForth, FieldActorMovecode_MoveBackForth),
    QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_,
    QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_, QZ_PATROL_,
    QZ_SWAP_, QZ_SWAP_, QZ_SWAP_, QZ_SWAP_, QZ_SWAP_, QZ_SWAP_, QZ_SWAP_, QZ_SWAP_,
    QZ_LOOK_(9), QZ_LOOK_(10), QZ_NONE_, QZ_NONE_,
    QZ_ENTRY_(FieldActorMovecode_InitSwing, FieldActorMovecode_MoveSwing),
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
    QZ_ENTRY_(InitWalk13Bump, FieldActorMovecode_MoveWalkRandom),
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
};
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVE_CODE_TABLE", MOVE_CODE_TABLE, "u32,ptr*4")
#undef QZ_ENTRY_
#undef QZ_NONE_
#undef QZ_LOOK_
#undef QZ_PATROL_
#undef QZ_SWAP_

// A code past the table, or the empty slot 47, moves as code 0.
const MoveCodeFuncs *GetMoveCodeExecutorFunction(u32 code) {
  return code < MOVE_CODE_SLOTS && code != 47 ? &MOVE_CODE_TABLE[code] : &MOVE_CODE_TABLE[0];
}

}  // namespace QZ_NS
