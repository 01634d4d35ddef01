// The actors' movement codes: each code's Init sets up its family's work in
// the actor's position block, and its Move runs once a frame while nothing
// scripts the actor. Codes without an entry of their own move as code 0.
#include "m1/field_actor_movecode.h"
#include "m1/field_rail_actor.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_comm_actor.h"
#include "m1/key.h"
#include "m1/main.h"

namespace QZ_NS {

namespace {

// The CMD_ values are action bases that StartDirAcmd pairs with a direction. The three END values
// mark the end of different tables, so each lookup must stop on its own table's marker.
enum : u32 {
  CMD_FACE = 0, CMD_WALK = 12, CMD_DASH = 16, CMD_WALK_SPOT = 32, CMD_JUMP_SPOT = 48,
  SPIN_INTERVAL = 24, SWAP_END = 255, SIGHT_END = 255, ROTATION_END = 255, PAD_B = 0x02,
};

// The works, as they lie in the 32-byte position block.
struct TurnWork {
  // Nonzero freezes the random countdown in MoveTurnRandom, since the test comes before the
  // decrement; turning toward the player still goes on.
  u16 hold;
  s16 wait;
  // Id handed to GetDirSet, which matches it against the sets' ids and does not use it as an
  // index.
  u16 set;
};
// Sixteen bytes, the amount InitWalkRandom claims. A mode of 2 lets the actor walk into anything
// but the walk area's edge; other modes stop it on any collision bit.
struct WalkWork {
  s16 state, wait;
  s32 mode, command, set;
};
// done latches after the first Move, so the direction is applied once for each Init.
struct FixedWork {
  u32 dir, done;
};
// Shared by spin and swing. sense picks the row of the direction sequence, and counter counts
// frames, except under event type 11, where it marks a press already used up.
struct SpinWork {
  u8 sense, pad, step, pad2;
  s32 counter;
};
// reversed is 0 on the way out and 1 on the way home. trigger holds the steps left from the last B
// press.
struct BackForthWork {
  u8 step, reversed, trigger, pad;
  MoveCodeMirrorWork mirror;
};
// index is the leg now walked, and leg is the one that ends on the default line instead of at an
// edge. axis picks which coordinate that line is compared on.
struct PatrolWork {
  u8 step, index, leg, axis, set, trigger, pad[2];
  MoveCodeMirrorWork mirror;
};
using PatrolSwapWork = MoveCodePatrolSwapWork;
// The Inits below clear exactly 8, 12 and 12 bytes for these works, so a field that grew one past
// its limit would start out uncleared.
static_assert(sizeof(BackForthWork) <= 8 && sizeof(PatrolWork) <= 12 && sizeof(PatrolSwapWork) <= 12);

// A step-driven family's steps: each answers whether the frame goes on.
// The step tables live in machine memory like the code table.
template <typename W>
using MoveStep = BOOL (*)(FldActor *, W *);

// Runs the work's steps while they answer 1; a step past the table ends
// the frame.
template <typename W, size_t N>
void RunSteps(FldActor *a, MoveStep<W> (&steps)[N]) {
  // The cast holds only if the Init of the same family laid the block out last; reading another
  // family's work here would take its bytes as a step number.
  auto *w = (W *)(void *)a->posBlock;
  // step is read afresh after each call, so a step that sets the next one and answers 1 chains
  // into it within the same frame. A round through the table therefore needs a step that answers
  // 0, or the loop would not end.
  while (w->step < N && steps[w->step](a, w)) {
  }
}

template <typename T>
T *Work(FldActor *a) {
  return (T *)(void *)a->posBlock;
}

u32 Face(FldActor *a) { return (u32)GetActorFaceDir(a); }

BOOL NearAndPressed(FldActor *a) { return FldAct_IsNearPlayer(a) && FieldActorMovecode_IsBButtonPressed(); }

// The scan stops at the end marker or at the set's full length, so a set that fills its row needs
// no marker. Searching for the marker itself answers FALSE.
u32 InList(const u32 *list, u32 end, u32 v) {
  for (u32 i = 0; i < MOVECODE_DIR_SET_LEN && list[i] != end; i++)
    if (list[i] == v) return TRUE;
  return FALSE;
}

// The command of a walked step: on the spot when blocked, a dash while the
// player holds B nearby for the dashing event types.
u32 WalkCommand(FldActor *a, u32 bits) {
  // Being blocked is tested first, so a blocked actor does not dash. It still plays a command,
  // which keeps the wait steps working the same way whether or not the tile was free.
  if (bits) return CMD_WALK_SPOT;
  if (FieldActorMovecode_IsDashEventType(a) && FieldActorMovecode_IsBButtonHeld() && FldAct_IsNearPlayer(a))
    return CMD_DASH;
  return CMD_WALK;
}

// Motion, and the face too unless mirror walking.
void Head(FldActor *a, u32 dir, BOOL mirror) {
  // The motion direction is set in both cases because the walk steps read it back as the heading;
  // for mirror walking the face is left to StartMirrorTurn.
  SetActorMotionDir(a, (s32)dir);
  if (!mirror) CheckSetActorFaceDir(a, (s32)dir);
}

// The command is started before the mirror turn changes and locks the face. Callers pass the
// collision bits of this same direction, so they must be taken again after a change of heading.
void StartWalk(FldActor *a, u32 dir, u32 bits, BOOL mirror, MoveCodeMirrorWork *m) {
  StartDirAcmd(a, dir, WalkCommand(a, bits));
  if (mirror) FieldActorMovecode_StartMirrorTurn(a, m);
  FldAct_SetMoving(a);
}

// Polls the command started by StartWalk and answers TRUE once it is over. mirror must be the same
// as at the start, or the face lock taken there would stay on.
BOOL WaitWalk(FldActor *a, BOOL mirror, MoveCodeMirrorWork *m) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  FldAct_ClearMoving(a);
  if (mirror) FieldActorMovecode_EndMirrorTurn(a, m);
  return TRUE;
}

// Gives the entry after the current face, wrapping at the marker or after the fourth entry. With a
// row of 0, 2, 1, 3 a face of 3 is found at i = 3 and gives 0. A face that is not in the row
// starts it from the first entry.
u32 NextInSequence(const s32 *seq, u32 face) {
  for (u32 i = 0; i < 4 && seq[i] != (s32)MOVECODE_DIR_END; i++)
    if ((u32)seq[i] == face) return seq[i + 1] == (s32)MOVECODE_DIR_END || i == 3 ? (u32)seq[0] : (u32)seq[i + 1];
  return (u32)seq[0];
}

// Sense 3 takes row 1, and other values take row 0, so the index stays inside the two rows.
const s32 *SenseRow(const s32 (*table)[5], u8 sense) { return table[sense == 3 ? 1 : 0]; }

// Compares X and Z only; a difference in height does not count.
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
  // Sets are found by id, not by position. A row whose id equals the set count ends the search
  // early, and an unknown id gives null, which callers have to test.
  for (u32 i = 0; i < MOVECODE_DIR_SET_COUNT && MOVECODE_DIR_SETS[i].id != MOVECODE_DIR_SET_COUNT; i++)
    if (MOVECODE_DIR_SETS[i].id == set) return MOVECODE_DIR_SETS[i].dirs;
  return nullptr;
}

// Counts the entries before the marker, at most the length of a direction set, whichever list is
// passed.
u32 FieldActorMovecode_FindTableEnd(const u32 *list, u32 end) {
  u32 n = 0;
  while (n < MOVECODE_DIR_SET_LEN && list[n] != end) n++;
  return n;
}

u32 FieldActorMovecode_GetRandomTableEntry(const u32 *list, u32 end) {
  const u32 n = FieldActorMovecode_FindTableEnd(list, end);
  // An empty list gives the end marker back, so callers have one value to test, and the random
  // call is not made with a range of 0.
  return n ? list[QJL_RandomLC(n)] : end;
}

u32 FieldActorMovecode_GetRandomDirFromSet(u32 set, u32 end) {
  const u32 *list = FieldActorMovecode_GetDirSet(set);
  // An unknown set looks the same to the caller as an empty one: both give end.
  return list ? FieldActorMovecode_GetRandomTableEntry(list, end) : end;
}

// Each row holds a move code and then up to five directions. The last direction wraps to row[1]:
// with directions 0 and 1 before the marker, a face of 1 gives 0. Unlike NextInSequence, a face
// that is not listed gives MOVECODE_DIR_END, so the actor does not turn.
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
  // The player's current command must lie in one of two runs of four ids, both ends included;
  // without a player the answer is FALSE.
  return (id >= 88 && id <= 91) || (id >= 163 && id <= 166);
}

u32 FieldActorMovecode_GetSightDirToPlayer(FldActor *actor) {
  const u16 type = GetActorEvType(actor);
  // The cheap tests come first: only event types 1 and 2 react, and only while the player runs. A
  // player who walks up does not draw the actor's look.
  if ((type != 1 && type != 2) || !FieldActorMovecode_IsPlayerRunning(actor)) return MOVECODE_DIR_END;
  BOOL listed = FALSE;
  // The actor's own move code must also be on this list, which ends at its marker or at the full
  // length of the array.
  for (u32 code : MOVECODE_SIGHT_CODES) {
    if (code == SIGHT_END) break;
    if (code == GetActorMoveCode(actor)) listed = TRUE;
  }
  FldActor *player = FindPlayerFieldActor(actor->system);
  // The player must stand at the same grid height, so one above or below within range is not
  // noticed.
  if (!listed || !player || FldAct_GetGPosY(player) != FldAct_GetGPosY(actor)) return MOVECODE_DIR_END;
  const s32 r = GetActorUserParam(actor, 0), x = GetGPosX(actor), z = GetGPosZ(actor);
  const s32 px = GetGPosX(player), pz = GetGPosZ(player);
  // The range is a square around the actor with its borders included. With a parameter of 3 and
  // the actor at x = 10, a player from x = 7 to x = 13 is in range, corners as well.
  if (pz < z - r || pz > z + r || px < x - r || px > x + r) return MOVECODE_DIR_END;
  return (u32)GetDirFromPosToPos(x, z, px, pz);
}

u32 FieldActorMovecode_GetDirTowardPlayerInSet(FldActor *actor, u32 set, u32 end) {
  const u32 *list = FieldActorMovecode_GetDirSet(set);
  // A set with one direction leaves nothing to choose, so the search is skipped and the actor
  // keeps to its usual turning.
  if (!list || FieldActorMovecode_FindTableEnd(list, end) == 1) return end;
  const u32 s = FieldActorMovecode_GetSightDirToPlayer(actor);
  // This test relies on end being MOVECODE_DIR_END, the value GetSightDirToPlayer gives when
  // nobody is noticed. Past it a player is known to exist, which is why the pointer found below is
  // not tested.
  if (s == end) return end;
  if (InList(list, end, s)) return s;
  FldActor *player = FindPlayerFieldActor(actor->system);
  const s32 x = GetGPosX(actor), z = GetGPosZ(actor), px = GetGPosX(player), pz = GetGPosZ(player);
  // The sight direction is not in the set, so the offset is split by axis: smaller x is 2, larger
  // x is 3, smaller z is 0 and larger z is 1. An axis with no offset is left at end.
  const u32 h = px < x ? 2 : px > x ? 3 : end, v = pz < z ? 0 : pz > z ? 1 : end;
  if (h == end) return InList(list, end, v) ? v : end;
  if (v == end) return InList(list, end, h) ? h : end;
  // With both axes offset, the order of the set decides. For an actor at (10, 10), a player at (7,
  // 11) and a set of 0, 1, 3, h is 2 and v is 1; entry 0 matches neither, so 1 is given.
  for (u32 i = 0; i < MOVECODE_DIR_SET_LEN && list[i] != end; i++)
    if (list[i] == h || list[i] == v) return list[i];
  return end;
}

// Pressed keys serve the one-shot triggers, held keys the dash. Using the held state for a trigger
// would fire it again on later frames of one press.
BOOL FieldActorMovecode_IsBButtonPressed(void) { return (GCTX_HIDGetPressedKeys() & PAD_B) != 0; }
BOOL FieldActorMovecode_IsBButtonHeld(void) { return (GCTX_HIDGetHeldKeys() & PAD_B) != 0; }

BOOL FieldActorMovecode_IsMirrorEventType(FldActor *actor) {
  const u16 t = GetActorEvType(actor);
  return t == 7 || t == 8 || t == 17 || t == 18;
}

// Types 17 and 18 are also mirror types, so such an actor can dash while it turns; type 14 is left
// out of the range.
BOOL FieldActorMovecode_IsDashEventType(FldActor *actor) {
  const u16 t = GetActorEvType(actor);
  return t == 13 || (t >= 15 && t <= 19);
}

// Each B press next to the actor buys user parameter 1 steps.
BOOL FieldActorMovecode_UpdateTriggerWait(FldActor *actor, u8 *counter) {
  // Types other than 12 go on without touching the counter. For type 12 a FALSE makes the walk
  // step give up the frame and ask again on the next one.
  if (GetActorEvType(actor) != 12) return TRUE;
  if (*counter == 0) {
    if (!NearAndPressed(actor)) return FALSE;
    *counter = (u8)GetActorUserParam(actor, 1);
  }
  // The step being allowed now is paid for here: a parameter of 3 leaves 2, giving three steps in
  // all. The test keeps a parameter of 0 from wrapping to 255, and such a press still gives one
  // step.
  if (*counter) (*counter)--;
  return TRUE;
}

void StartDirAcmd(FldActor *actor, u32 dir, u32 command) { FldAct_SetLocalAcmd(actor, GetAcmdForDir(dir, command)); }

void FieldActorMovecode_InitMirrorSide(FldActor *actor, MoveCodeMirrorWork *mirror) {
  const u16 type = GetActorEvType(actor);
  // Types 7 and 17 take row 0. Callers ask IsMirrorEventType first, so the remaining types here
  // are 8 and 18.
  mirror->side = type == 7 || type == 17 ? 0 : 1;
}

// Walks one way while facing the mirror row's next direction.
void FieldActorMovecode_StartMirrorTurn(FldActor *actor, MoveCodeMirrorWork *mirror) {
  // The mask keeps the row index at 0 or 1 whatever the work holds.
  const u32 *row = MOVECODE_MIRROR_DIRS[mirror->side & 1];
  mirror->savedFace = (u8)Face(actor);
  u32 k = 0;
  while (k < 4 && row[k] != mirror->savedFace) k++;
  // Takes the entry after the current face, so index 3 wraps to 0. If the face is not in the row,
  // k stops at 4 and row[1] is taken.
  SetActorFaceDir(actor, (s32)row[(k + 1) % 4]);
  // The earlier state of the lock is noted before it is set, so that EndMirrorTurn can leave alone
  // a lock that something else had put on.
  mirror->lockWasSet = CheckActorFlag(actor, FLDACT_FACE_LOCKED) ? 1 : 0;
  SetActorFlag(actor, FLDACT_FACE_LOCKED);
}

void FieldActorMovecode_EndMirrorTurn(FldActor *actor, MoveCodeMirrorWork *mirror) {
  // The face is not put back. The next StartMirrorTurn goes on from it, so the actor turns one
  // entry further with each step it walks.
  if (!mirror->lockWasSet) ClearActorFlag(actor, FLDACT_FACE_LOCKED);
}

void FieldActorMovecode_StepRouteIndex(MoveCodePatrolSwapWork *work) {
  // Going down wraps from 0 to 3, while going up does not wrap; PatrolWalk therefore masks the
  // index with 3 before it reads the set.
  if (work->reverse == 1) work->index = work->index == 0 ? 3 : (u8)(work->index - 1);
  else work->index = (u8)(work->index + 1);
}

// ---------------------------------------------------------------- look around
void FieldActorMovecode_InitTurnRandom(FldActor *actor, u32 set) {
  // Clearing leaves hold at 0, so the countdown runs from the start.
  auto *w = (TurnWork *)ClearActorPositionBlock(actor, 8);
  w->wait = (s16)FieldActorMovecode_GetRandomTableEntry((const u32 *)MOVECODE_TURN_WAIT_TABLE, (u32)-1);
  w->set = (u16)set;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
}

void FieldActorMovecode_MoveTurnRandom(FldActor *actor) {
  auto *w = Work<TurnWork>(actor);
  if (GetActorEvType(actor) != 11) {
    // A noticed player comes before the random turn. While one is in view the countdown is not
    // reached, and it resumes from the same value afterwards.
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
  // Done each frame, turned or not, so the initial position keeps up with where the actor stands
  // now.
  SetActorInitialGPosToNowGPos(actor);
}

void FieldActorMovecode_DeleteTurnRandom(FldActor *, u32) {}

// ---------------------------------------------------------------- wander
void FieldActorMovecode_InitWalkRandom(FldActor *actor, u32 command, u32 set, u32 mode) {
  // The clear leaves state at 0, so the first Move begins with the facing command.
  auto *w = (WalkWork *)ClearActorPositionBlock(actor, 16);
  w->mode = (s32)mode;
  w->command = (s32)command;
  w->set = (s32)set;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
}

void FieldActorMovecode_MoveWalkRandom(FldActor *actor) {
  auto *w = Work<WalkWork>(actor);
  // A break leaves only the switch, so the next state runs in the same frame; a return ends the
  // frame. Each new state must use the right one of the two.
  for (;;) switch (w->state) {
      case 0:
        FldAct_ClearMoving(actor);
        FldAct_ClearMoveEnd(actor);
        StartDirAcmd(actor, Face(actor), CMD_FACE);
        w->state = 1;
        return;
      case 1:
        // The wait is drawn only after the facing command has finished, so its length does not eat
        // into the pause.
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
        // An empty or unknown set has nowhere to walk; returning here gives up the frame, and the
        // cycle starts again from state 0.
        if (d == MOVECODE_DIR_END) {
          w->state = 0;
          return;
        }
        // The actor turns before the tile is tested, so a blocked way still shows as a look in
        // that direction.
        ChangeActorDirection(actor, (s32)d);
        const u32 bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
        // Mode 2 looks at the walk area bit alone, so the actor also walks toward tiles with other
        // collision bits. When blocked, state 0 runs at once, and its return ends the frame.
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
      // Without this return an unknown state would loop within the frame for good.
      default: return;
    }
}

// ---------------------------------------------------------------- fixed direction, spin and swing
void FieldActorMovecode_InitFixedDir(FldActor *actor, u32 dir) {
  auto *w = (FixedWork *)ClearActorPositionBlock(actor, 8);
  w->dir = dir;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
  // Set once here because MoveFixedDir, unlike MoveTurnRandom, does not refresh the initial
  // position.
  SetActorInitialGPosToNowGPos(actor);
}

void FieldActorMovecode_MoveFixedDir(FldActor *actor) {
  auto *w = Work<FixedWork>(actor);
  // After the first turn the face is left alone, so a direction given to the actor later is not
  // overridden until Init runs again.
  if (w->done) return;
  CheckSetActorFaceDir(actor, (s32)w->dir);
  w->done = 1;
}

void FieldActorMovecode_InitSpin(FldActor *actor, u32 sense) {
  // Also serves the swing, which reads the same work. The clear sets step and counter to 0, so the
  // first frame starts with the facing step.
  auto *w = (SpinWork *)ClearActorPositionBlock(actor, 8);
  w->sense = (u8)sense;
  FldAct_SetAnmStatus(actor, 0);
  FldAct_ClearMoving(actor);
  SetActorInitialGPosToNowGPos(actor);
}

namespace {

// Faces the next direction of the sense's sequence.
void TurnInSequence(FldActor *a, const s32 (*table)[5], u8 sense) {
  // Goes by the actor's present face and keeps no position of its own, so a turn made from outside
  // is simply carried on from.
  CheckSetActorFaceDir(a, (s32)NextInSequence(SenseRow(table, sense), Face(a)));
}

u32 SpinTarget(FldActor *a) {
  return FieldActorMovecode_GetDirTowardPlayerInSet(a, MOVECODE_SPIN_SET, MOVECODE_DIR_END);
}

BOOL SpinTurn(FldActor *a, SpinWork *w) {
  const u32 d = SpinTarget(a);
  // Without a player to face, the command repeats the current face, which SpinRotate has already
  // moved on in the round before.
  StartDirAcmd(a, d != MOVECODE_DIR_END ? d : Face(a), CMD_FACE);
  w->step = 1;
  return TRUE;
}

BOOL SpinWaitTurn(FldActor *a, SpinWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  // Under event type 11 the counter is kept, because it still says that a press caused this turn;
  // SpinWaitInterval clears it.
  if (GetActorEvType(a) != 11) w->counter = 0;
  w->step = 2;
  return TRUE;
}

// With event type 11 only a B press next to the actor turns it, one step
// a press; otherwise a step every 24 frames, or at once toward a player
// its set lets it face.
BOOL SpinWaitInterval(FldActor *a, SpinWork *w) {
  if (GetActorEvType(a) == 11) {
    // After a turn the counter is still 1. Clearing it and ending the frame keeps the press that
    // caused the turn from being read a second time.
    if (w->counter) {
      w->counter = 0;
      return FALSE;
    }
    if (!NearAndPressed(a)) return FALSE;
    w->counter++;
    w->step = 3;
    return TRUE;
  }
  // The counter is 0 on the first pass after a turn, so at least one frame is counted before the
  // actor faces the player again. Without that the steps could chain round in one frame.
  if (w->counter && SpinTarget(a) != MOVECODE_DIR_END) {
    w->step = 0;
    return TRUE;
  }
  // The first count falls in the frame in which the facing command ends, and the 24th call goes on
  // to the turn.
  if (++w->counter < (s32)SPIN_INTERVAL) return FALSE;
  w->step = 3;
  return TRUE;
}

BOOL SpinRotate(FldActor *a, SpinWork *w) {
  TurnInSequence(a, SPIN_DIR_SEQUENCES, w->sense);
  // Answering 1 lets SpinTurn start the facing command for the new direction in this same frame.
  w->step = 0;
  return TRUE;
}

BOOL SwingFace(FldActor *a, SpinWork *w) {
  // The swing does not look for the player; it goes by its sequence alone.
  StartDirAcmd(a, Face(a), CMD_FACE);
  w->step = 1;
  return TRUE;
}

BOOL SwingWaitFace(FldActor *a, SpinWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  // The reset holds for all event types here, since the swing has no press to remember.
  w->counter = 0;
  w->step = 2;
  return TRUE;
}

BOOL SwingWaitInterval(FldActor *a, SpinWork *w) {
  if (++w->counter < (s32)SPIN_INTERVAL) return FALSE;
  w->step = 3;
  return TRUE;
}

// Back at the default direction the swing takes the other sense.
BOOL SwingRotate(FldActor *a, SpinWork *w) {
  TurnInSequence(a, SWING_DIR_SEQUENCES, w->sense);
  // The test comes after the turn, so it sees the new face. Senses 2 and 3 are each other's
  // inverse, which makes SenseRow switch between its two rows.
  if (Face(a) == GetDefaultActorDir(a)) w->sense = (u8)GetInverseDirection(w->sense);
  w->step = 0;
  return TRUE;
}

// The position in the array is the step number that the functions write to step, so reordering it
// means changing those numbers too.
QZ_MACHDATA MoveStep<SpinWork> SPIN_STEPS[] = {SpinTurn, SpinWaitTurn, SpinWaitInterval, SpinRotate};
QZ_MACHDATA MoveStep<SpinWork> SWING_STEPS[] = {SwingFace, SwingWaitFace, SwingWaitInterval, SwingRotate};

}  // namespace

void FieldActorMovecode_MoveSpin(FldActor *actor) { RunSteps(actor, SPIN_STEPS); }

// Starts with sense 3, that is row 1 of the swing sequences.
void FieldActorMovecode_InitSwing(FldActor *actor, u32) { FieldActorMovecode_InitSpin(actor, 3); }

void FieldActorMovecode_MoveSwing(FldActor *actor) { RunSteps(actor, SWING_STEPS); }

// ---------------------------------------------------------------- back and forth
void FieldActorMovecode_InitBackForth(FldActor *actor, u32) {
  auto *w = (BackForthWork *)ClearActorPositionBlock(actor, 8);
  // The side matters only to mirror types; for others it stays as the clear left it and is not
  // read.
  if (FieldActorMovecode_IsMirrorEventType(actor)) FieldActorMovecode_InitMirrorSide(actor, &w->mirror);
}

namespace {

BOOL BackForthFace(FldActor *a, BackForthWork *w) {
  const u32 d = GetDefaultActorDir(a);
  // The heading is built anew before each walked step from the default direction and the reversed
  // flag, so a turn made in between does not bend the route. A default of 3 gives 2 on the way
  // back.
  Head(a, w->reversed ? (u32)GetInverseDirection((s32)d) : d, FieldActorMovecode_IsMirrorEventType(a));
  w->step = 1;
  return TRUE;
}

// Out to the walk area's edge in the default direction, back to the
// default tile, and round again.
BOOL BackForthWalk(FldActor *a, BackForthWork *w) {
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(a);
  // Asked before any turning, so an actor waiting for a press keeps its heading. The step number
  // stays the same, and the question is put again next frame.
  if (!FieldActorMovecode_UpdateTriggerWait(a, &w->trigger)) return FALSE;
  // Arriving home is tested only on the way back; on the way out the actor also starts from this
  // tile and must not turn there.
  if (w->reversed && OnDefaultTile(a)) {
    Head(a, (u32)GetInverseDirection(GetActorMotionDir(a)), mirror);
    w->reversed = 0;
  }
  // The motion direction is used because the face of a mirror walker points elsewhere.
  u32 d = (u32)GetActorMotionDir(a);
  u32 bits = ActorRouteCollCheckOneTileInDir(a, (s32)d);
  // Only the walk area's edge turns the actor round. Any other collision bit makes it step on the
  // spot and try the same way again.
  if (bits & ROUTE_OUTSIDE_WALK_AREA) {
    w->reversed = 1;
    d = (u32)GetInverseDirection((s32)d);
    Head(a, d, mirror);
    // The old bits belong to the other direction, so the tile is tested again. If that way is
    // closed too, the actor steps on the spot.
    bits = ActorRouteCollCheckOneTileInDir(a, (s32)d);
  }
  StartWalk(a, d, bits, mirror, &w->mirror);
  w->step = 2;
  return TRUE;
}

BOOL BackForthWaitWalk(FldActor *a, BackForthWork *w) {
  // Answers 0 even when the walk is over, so the next walked step begins in the following frame.
  if (WaitWalk(a, FieldActorMovecode_IsMirrorEventType(a), &w->mirror)) w->step = 0;
  return FALSE;
}

QZ_MACHDATA MoveStep<BackForthWork> BACK_FORTH_STEPS[] = {BackForthFace, BackForthWalk, BackForthWaitWalk};

}  // namespace

void FieldActorMovecode_MoveBackForth(FldActor *actor) { RunSteps(actor, BACK_FORTH_STEPS); }

// ---------------------------------------------------------------- route patrols
namespace {

// The overloads let the shared PatrolWalk advance either work: this one only counts up, while the
// swap version also heeds the reverse flag.
void StepPatrolIndex(PatrolWork *w) { w->index = (u8)(w->index + 1); }
void StepPatrolIndex(PatrolSwapWork *w) { FieldActorMovecode_StepRouteIndex(w); }

// The patrol's walk step, shared by both patrols: legs 0 and 1 to the walk
// area's edges, leg 2 back to the default line, leg 3 home.
template <typename W>
BOOL PatrolWalk(FldActor *actor, W *w) {
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(actor);
  if (!FieldActorMovecode_UpdateTriggerWait(actor, &w->trigger)) return FALSE;
  // Axis 1 compares Z and any other value compares X, against the default position.
  const BOOL onLine = w->axis == 1 ? GetActorDefaultGPosZ(actor) == GetGPosZ(actor)
                                   : GetActorDefaultGPosX(actor) == GetGPosX(actor);
  // This leg has no edge to stop it, so reaching the default line ends it. It runs before the home
  // test because it can bring the index to 3 within the same call.
  if (w->index == w->leg && onLine) StepPatrolIndex(w);
  if (w->index == 3 && OnDefaultTile(actor)) w->index = 0;
  const u32 *set = FieldActorMovecode_GetDirSet(w->set);
  // An unknown set ends the frame with the step unchanged, so the actor stands still.
  if (!set) return FALSE;
  u32 d = set[w->index & 3];
  Head(actor, d, mirror);
  u32 bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
  // At the edge the next leg begins at once, and its own tile has to be tested. From index 0 the
  // direction becomes set[1]; if that is closed as well, the actor steps on the spot, as only one
  // leg is skipped in a call.
  if (bits & ROUTE_OUTSIDE_WALK_AREA) {
    StepPatrolIndex(w);
    d = set[w->index & 3];
    Head(actor, d, mirror);
    bits = ActorRouteCollCheckOneTileInDir(actor, (s32)d);
  }
  StartWalk(actor, d, bits, mirror, &w->mirror);
  return TRUE;
}

template <typename W>
void InitPatrolWork(FldActor *actor, W *w, u32 leg, u32 axis, u32 set) {
  // Only the fixed settings are written; step, index and trigger rely on the caller having cleared
  // the block.
  w->leg = (u8)leg;
  w->axis = (u8)axis;
  w->set = (u8)set;
  if (FieldActorMovecode_IsMirrorEventType(actor)) FieldActorMovecode_InitMirrorSide(actor, &w->mirror);
}

// Walking ends the frame; the step after waits for the walk.
template <typename W, u8 Next>
BOOL PatrolWalkStep(FldActor *a, W *w) {
  // A refused walk leaves the step as it is. After a started one, answering 1 runs the wait step
  // in the same frame, and Next lets both tables number their steps differently.
  if (!PatrolWalk(a, w)) return FALSE;
  w->step = Next;
  return TRUE;
}

template <typename W, u8 Next>
BOOL PatrolWaitWalk(FldActor *a, W *w) {
  if (WaitWalk(a, FieldActorMovecode_IsMirrorEventType(a), &w->mirror)) w->step = Next;
  return FALSE;
}

// Event type 10 looks down its line of sight; a player seen there gets a
// hop in place before the route turns round.
BOOL PatrolSwapLook(FldActor *a, PatrolSwapWork *w) {
  // Walking on is the default outcome; step 1 is chosen only once a hop has been started, because
  // that step waits for a command to finish.
  w->step = 2;
  if (GetActorEvType(a) == 10 &&
      EventTrainerEyeSub_GetPlayerDistance(a, Face(a), GetActorUserParam(a, 0), nullptr) != -1) {
    StartDirAcmd(a, Face(a), CMD_JUMP_SPOT);
    FldAct_SetMoving(a);
    w->step = 1;
  }
  return TRUE;
}

// Each pair is searched from both sides, so turning round twice leads back to the first code. A
// code without a pair gives SWAP_END.
u32 SwapPartner(u32 code) {
  for (const auto &pair : MOVECODE_SWAP_PAIRS) {
    if (pair[0] == SWAP_END) break;
    if (pair[0] == code) return pair[1];
    if (pair[1] == code) return pair[0];
  }
  return SWAP_END;
}

// The partner code walks the same route the other way round.
BOOL PatrolSwapTurnRound(FldActor *a, PatrolSwapWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  const u32 partner = SwapPartner(GetActorMoveCode(a));
  if (partner != SWAP_END) {
    // The index is saved before the change of code and the work fetched again after it, because
    // the new code's Init clears the block.
    const u8 index = w->index;
    ChangeActorMoveCodeSeq(a, (u16)partner);
    w = Work<PatrolSwapWork>(a);
    // The leg is counted from the other end: 0 becomes 3, and 1 becomes 2.
    w->index = (u8)(3 - index);
  }
  FldAct_ClearMoving(a);
  // Step 2 skips the look. Starting from step 0 would let the actor see the same player again and
  // hop before it had walked.
  w->step = 2;
  // Ending the frame here leaves the next step to the Move of the code now set.
  return FALSE;
}

QZ_MACHDATA MoveStep<PatrolWork> ROUTE_PATROL_STEPS[] = {PatrolWalkStep<PatrolWork, 1>, PatrolWaitWalk<PatrolWork, 0>};
QZ_MACHDATA MoveStep<PatrolSwapWork> ROUTE_PATROL_SWAP_STEPS[] = {PatrolSwapLook, PatrolSwapTurnRound,
                                                            PatrolWalkStep<PatrolSwapWork, 3>,
                                                            PatrolWaitWalk<PatrolSwapWork, 0>};

}  // namespace

void FieldActorMovecode_InitPatrol(FldActor *actor, u32 leg, u32 axis, u32 set) {
  // The clear must come before InitPatrolWork, which leaves the running fields untouched.
  InitPatrolWork(actor, (PatrolWork *)ClearActorPositionBlock(actor, 12), leg, axis, set);
}

void FieldActorMovecode_MoveRoutePatrol(FldActor *actor) { RunSteps(actor, ROUTE_PATROL_STEPS); }

void FieldActorMovecode_InitPatrolSwap(FldActor *actor, u32 leg, u32 axis, u32 set) {
  InitPatrolWork(actor, (PatrolSwapWork *)ClearActorPositionBlock(actor, 12), leg, axis, set);
}

void FieldActorMovecode_MoveRoutePatrolSwap(FldActor *actor) { RunSteps(actor, ROUTE_PATROL_SWAP_STEPS); }

// ---------------------------------------------------------------- each code's entry
namespace {

// One function for each set, because a table entry stores only a function pointer and has no place
// for the set number.
#define QZ_TURN_(n) \
  void FieldActorMovecode_InitTurnRandomSet##n(FldActor *a, u32) { FieldActorMovecode_InitTurnRandom(a, n); }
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
void FieldActorMovecode_InitWalkRandomSet11(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 11, 0); }
// Mode 0 here and in its neighbours makes any collision bit stop the walk; the set decides which
// directions are drawn.
void FieldActorMovecode_InitWalkRandomSet12(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 12, 0); }
void FieldActorMovecode_InitWalkRandomSet13(FldActor *a, u32) { FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 13, 0); }
// Blocked only by the walk area's edge.
void FieldActorMovecode_InitWalkRandomSet13Bump(FldActor *a, u32) {
  FieldActorMovecode_InitWalkRandom(a, CMD_WALK, 13, 2);
}
void FieldActorMovecode_InitFixedFaceUp(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 0); }
void FieldActorMovecode_InitFixedFaceDown(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 1); }
void FieldActorMovecode_InitFixedFaceLeft(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 2); }
void FieldActorMovecode_InitFixedFaceRight(FldActor *a, u32) { FieldActorMovecode_InitFixedDir(a, 3); }
void FieldActorMovecode_InitSpinLeft(FldActor *a, u32) { FieldActorMovecode_InitSpin(a, 2); }
void FieldActorMovecode_InitSpinRight(FldActor *a, u32) { FieldActorMovecode_InitSpin(a, 3); }
// Codes 21-44 by set: the leg always 2, the axis (0 X, 1 Z) of each.
#define QZ_PATROL_INIT_(family, n, axis) \
  void FieldActorMovecode_Init##family##Set##n(FldActor *a, u32) { FieldActorMovecode_Init##family(a, 2, axis, n); }
// The axis has to suit the set: the third direction must change the coordinate compared, or leg 2
// would not reach the default line by walking.
QZ_PATROL_INIT_(Patrol, 14, 0)
QZ_PATROL_INIT_(Patrol, 15, 0)
QZ_PATROL_INIT_(Patrol, 16, 1)
QZ_PATROL_INIT_(Patrol, 17, 1)
QZ_PATROL_INIT_(Patrol, 18, 0)
QZ_PATROL_INIT_(Patrol, 19, 0)
QZ_PATROL_INIT_(Patrol, 20, 1)
QZ_PATROL_INIT_(Patrol, 21, 1)
QZ_PATROL_INIT_(Patrol, 22, 1)
QZ_PATROL_INIT_(Patrol, 23, 1)
QZ_PATROL_INIT_(Patrol, 24, 0)
QZ_PATROL_INIT_(Patrol, 25, 0)
QZ_PATROL_INIT_(Patrol, 26, 1)
QZ_PATROL_INIT_(Patrol, 27, 1)
QZ_PATROL_INIT_(Patrol, 28, 0)
QZ_PATROL_INIT_(Patrol, 29, 0)
QZ_PATROL_INIT_(PatrolSwap, 30, 1)
QZ_PATROL_INIT_(PatrolSwap, 31, 1)
QZ_PATROL_INIT_(PatrolSwap, 32, 0)
QZ_PATROL_INIT_(PatrolSwap, 33, 0)
QZ_PATROL_INIT_(PatrolSwap, 34, 1)
QZ_PATROL_INIT_(PatrolSwap, 35, 1)
QZ_PATROL_INIT_(PatrolSwap, 36, 0)
QZ_PATROL_INIT_(PatrolSwap, 37, 0)
#undef QZ_PATROL_INIT_

// A rail code's Init over its direction list: 0 every way, 1-8 the pairs
// and threes of up/down with left/right, 9 up and down, 10 left and right.
template <void (*INIT)(FldActor *, u32), u32 LIST> void RailInitWithList(FldActor *a, u32) { INIT(a, LIST); }

#define QZ_ENTRY_(init, move) {0, init, move, MoveCodeNone_Delete, MoveCodeNone_Return}
#define QZ_NONE_ {0, MoveCodeNone_Init, MoveCodeNone_Move, MoveCodeNone_Delete, MoveCodeNone_Return}
// Unlike the plain entries, these name the family's own Delete.
#define QZ_LOOK_(n) \
  {0, FieldActorMovecode_InitTurnRandomSet##n, FieldActorMovecode_MoveTurnRandom, FieldActorMovecode_DeleteTurnRandom, MoveCodeNone_Return}
#define QZ_PATROL_(n) QZ_ENTRY_(FieldActorMovecode_InitPatrolSet##n, FieldActorMovecode_MoveRoutePatrol)
#define QZ_SWAP_(n) QZ_ENTRY_(FieldActorMovecode_InitPatrolSwapSet##n, FieldActorMovecode_MoveRoutePatrolSwap)
#define QZ_RAIL_(init, move) {0, init, move, RailActor_StayDelete, RailActor_Recover}
// The parentheses keep the comma between the template arguments from splitting the macro's first
// argument in two.
#define QZ_RAIL_TURN_(list) QZ_RAIL_((RailInitWithList<RailActor_WaitInit, list>), RailActor_WaitMove)
#define QZ_RAIL_WALK_(list) QZ_RAIL_((RailInitWithList<RailActor_WalkInit, list>), RailActor_WalkMove)

}  // namespace

// Of the rail system's codes (48, 50-66, 69-84) the rail people's (69-84)
// are built; the others move as code 0. 68 is the link players' copy.
QZ_MACHDATA MoveCodeFuncs MOVE_CODE_TABLE[MOVE_CODE_SLOTS] = {
    QZ_NONE_, QZ_NONE_, QZ_LOOK_(0),
    QZ_ENTRY_(FieldActorMovecode_InitWalkRandomSet11, FieldActorMovecode_MoveWalkRandom),
    QZ_ENTRY_(FieldActorMovecode_InitWalkRandomSet12, FieldActorMovecode_MoveWalkRandom),
    QZ_ENTRY_(FieldActorMovecode_InitWalkRandomSet13, FieldActorMovecode_MoveWalkRandom),
    QZ_LOOK_(1), QZ_LOOK_(2), QZ_LOOK_(3), QZ_LOOK_(4), QZ_LOOK_(5), QZ_LOOK_(6), QZ_LOOK_(7), QZ_LOOK_(8),
    QZ_ENTRY_(FieldActorMovecode_InitFixedFaceUp, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(FieldActorMovecode_InitFixedFaceDown, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(FieldActorMovecode_InitFixedFaceLeft, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(FieldActorMovecode_InitFixedFaceRight, FieldActorMovecode_MoveFixedDir),
    QZ_ENTRY_(FieldActorMovecode_InitSpinLeft, FieldActorMovecode_MoveSpin),
    QZ_ENTRY_(FieldActorMovecode_InitSpinRight, FieldActorMovecode_MoveSpin),
    QZ_ENTRY_(FieldActorMovecode_InitBackForth, FieldActorMovecode_MoveBackForth),
    QZ_PATROL_(14), QZ_PATROL_(15), QZ_PATROL_(16), QZ_PATROL_(17), QZ_PATROL_(18), QZ_PATROL_(19),
    QZ_PATROL_(20), QZ_PATROL_(21), QZ_PATROL_(22), QZ_PATROL_(23), QZ_PATROL_(24), QZ_PATROL_(25),
    QZ_PATROL_(26), QZ_PATROL_(27), QZ_PATROL_(28), QZ_PATROL_(29),
    QZ_SWAP_(30), QZ_SWAP_(31), QZ_SWAP_(32), QZ_SWAP_(33), QZ_SWAP_(34), QZ_SWAP_(35), QZ_SWAP_(36), QZ_SWAP_(37),
    QZ_LOOK_(9), QZ_LOOK_(10), QZ_NONE_, QZ_NONE_,
    QZ_ENTRY_(FieldActorMovecode_InitSwing, FieldActorMovecode_MoveSwing),
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
    QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_, QZ_NONE_,
    QZ_ENTRY_(FieldActorMovecode_InitWalkRandomSet13Bump, FieldActorMovecode_MoveWalkRandom),
    {0, FieldCommActor_MoveInit, FieldCommActor_Move, FieldCommActor_MoveDelete, MoveCodeNone_Return},
    QZ_RAIL_(RailActor_StayInit, RailActor_StayMove),
    QZ_RAIL_TURN_(0), QZ_RAIL_TURN_(1), QZ_RAIL_TURN_(2), QZ_RAIL_TURN_(3), QZ_RAIL_TURN_(4), QZ_RAIL_TURN_(5),
    QZ_RAIL_TURN_(6), QZ_RAIL_TURN_(7), QZ_RAIL_TURN_(8), QZ_RAIL_TURN_(9), QZ_RAIL_TURN_(10),
    QZ_RAIL_WALK_(0), QZ_RAIL_WALK_(9), QZ_RAIL_WALK_(9),
    QZ_RAIL_(RailActor_PatrolInit, RailActor_PatrolMove),
};
// The position in the table is the move code, so the back and forth entry must stay at index 20;
// an entry added or removed before it would shift the codes behind it.
QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_MOVE_CODE_TABLE", MOVE_CODE_TABLE, "u32,ptr*4")
#undef QZ_ENTRY_
#undef QZ_NONE_
#undef QZ_LOOK_
#undef QZ_PATROL_
#undef QZ_SWAP_
#undef QZ_RAIL_
#undef QZ_RAIL_TURN_
#undef QZ_RAIL_WALK_

// A code past the table, or the empty slot 47, moves as code 0.
const MoveCodeFuncs *GetMoveCodeExecutorFunction(u32 code) {
  // The code is unsigned, so a negative value converted to it lands past the table and also gets
  // entry 0. The result is not null for any code.
  return code < MOVE_CODE_SLOTS && code != 47 ? &MOVE_CODE_TABLE[code] : &MOVE_CODE_TABLE[0];
}

}  // namespace QZ_NS
