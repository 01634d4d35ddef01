// People moving on their own by their movement codes: random turning and
// walking, fixed facing, spinning and swinging; the helpers all codes share;
// and the event types that take a code over for a while.
#include "m2/field_actor_movecode.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_acmd.h"
#include "m2/field_actor_grid.h"
#include "m2/key.h"
#include "m2/main.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the ROM's tables

#define MOVECODE_TABLE(name, type, size, layout) \
  QZ_MACHDATA type name size;                    \
  QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_" #name, name, layout)
// Each set's directions and its end 9 (the record names tell the count).
MOVECODE_TABLE(sDirSet00, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet01, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet02, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet03, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet04, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet05, static u32, [4], "u32")
MOVECODE_TABLE(sDirSet06, static u32, [4], "u32")
MOVECODE_TABLE(sDirSet07, static u32, [4], "u32")
MOVECODE_TABLE(sDirSet08, static u32, [4], "u32")
MOVECODE_TABLE(sDirSet09, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet10, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet11, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet12, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet13, static u32, [3], "u32")
MOVECODE_TABLE(sDirSet14, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet15, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet16, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet17, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet18, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet19, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet20, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet21, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet22, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet23, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet24, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet25, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet26, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet27, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet28, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet29, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet30, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet31, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet32, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet33, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet34, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet35, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet36, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet37, static u32, [5], "u32")
MOVECODE_TABLE(sDirSet38, static u32, [5], "u32")
MOVECODE_TABLE(sTurnWaitTimes, static u32, [8], "u32")
MOVECODE_TABLE(sMoveCodeTurnDirs, static u16, [12][6], "u16*6")
MOVECODE_TABLE(sSpinOrderLeft, static u32, [5], "u32")
MOVECODE_TABLE(sSpinOrderRight, static u32, [5], "u32")
MOVECODE_TABLE(sMirrorTurnOrders, static u32, [2][4], "u32*4")
MOVECODE_TABLE(sPlayerSightMoveCodes, static u32, [16], "u32")
MOVECODE_TABLE(sLookAroundRows, static u32, [4], "u32")
MOVECODE_TABLE(sLookAroundDirs, static u32, [2][2], "u32*2")
MOVECODE_TABLE(sSpinTurnOrders, static u32, [2][4], "u32*4")
#undef MOVECODE_TABLE

QZ_MACHDATA MoveCodeDirSet sDirSets[MOVECODE_DIR_SETS + 1] = {
    {0, sDirSet00},  {1, sDirSet01},  {2, sDirSet02},  {3, sDirSet03},  {4, sDirSet04},  {5, sDirSet05},
    {6, sDirSet06},  {7, sDirSet07},  {8, sDirSet08},  {9, sDirSet09},  {10, sDirSet10}, {11, sDirSet11},
    {12, sDirSet12}, {13, sDirSet13}, {14, sDirSet14}, {15, sDirSet15}, {16, sDirSet16}, {17, sDirSet17},
    {18, sDirSet18}, {19, sDirSet19}, {20, sDirSet20}, {21, sDirSet21}, {22, sDirSet22}, {23, sDirSet23},
    {24, sDirSet24}, {25, sDirSet25}, {26, sDirSet26}, {27, sDirSet27}, {28, sDirSet28}, {29, sDirSet29},
    {30, sDirSet30}, {31, sDirSet31}, {32, sDirSet32}, {33, sDirSet33}, {34, sDirSet34}, {35, sDirSet35},
    {36, sDirSet36}, {37, sDirSet37}, {38, sDirSet38}, {MOVECODE_DIR_SETS, nullptr}};

// ---------------------------------------------------------------- shared helpers

enum : u32 { WAIT_TIMES_END = 0xFFFFFFFF, SPIN_STEP_FRAMES = 24, LOOK_STEP_FRAMES = 8, EVTYPE_TURNS = 4 };


// Searches sDirSets row by row for the set number. The closing row carries MOVECODE_DIR_SETS and a
// null list, so an unknown number gives nullptr. Callers may pass that null on, because
// CountBefore counts a null list as empty.
u32 *FieldActorMovecode_GetDirSet(u32 set) {
  for (u32 i = 0; i < MOVECODE_DIR_SETS && sDirSets[i].set != MOVECODE_DIR_SETS; i++)
    if (sDirSets[i].set == set) return sDirSets[i].dirs;
  return nullptr;
}

// Counts the entries before `end`. There is no upper bound here, so a non-null list must hold
// `end`; a null list counts as 0.
u32 FieldActorMovecode_FindTableEnd(const u32 *list, u32 end) {
  u32 n = 0;
  if (list)
    while (list[n] != end) n++;
  return n;
}

// The lists end within their tables; the longest is a set of four.
static u32 CountBefore(const u32 *list, u32 end, u32 size) {
  // The bound is tested before the entry is read, so a list without `end` in its first `size`
  // entries counts as `size` and nothing past them is touched.
  u32 n = 0;
  if (list)
    while (n < size && list[n] != end) n++;
  return n;
}

// Counts the real entries, then draws an index among them. An empty or null list gives `end`
// itself, so callers compare the result with `end` before they use it. Eight is the length of the
// longest list passed here, sTurnWaitTimes.
u32 FieldActorMovecode_GetRandomTableEntry(const u32 *list, u32 end) {
  const u32 n = CountBefore(list, end, 8);
  return n ? list[QJL_RandomLC(n)] : end;
}

u32 FieldActorMovecode_GetRandomDirFromSet(const u32 *set, u32 end) {
  return FieldActorMovecode_GetRandomTableEntry(set, end);
}

// Four is enough because the largest set tables have five slots, the last one kept for the end
// value.
static u32 SetSize(const u32 *set) { return CountBefore(set, MOVECODE_DIR_NONE, 4); }

// A null set has size 0 and holds nothing. MOVECODE_DIR_NONE is never found either, since the
// count stops before it.
static BOOL SetHas(const u32 *set, u32 dir) {
  for (u32 i = 0, n = SetSize(set); i < n; i++)
    if (set[i] == dir) return TRUE;
  return FALSE;
}

// An actor without a system has no player to look up. Callers test the result for null.
static FieldActor *Player(FieldActor *a) { return a->system ? FindPlayerFieldActor(a->system) : nullptr; }

// Judges by the command the player is running now: only 88 to 91 and 163 to 166 count, both ends
// included. A player who stands still or runs some other command is not noticed.
BOOL FieldActorMovecode_IsPlayerWalking(FieldActor *a) {
  FieldActor *p = Player(a);
  if (!p) return FALSE;
  const u32 c = PortAcmd_GetGameAcmd(p);
  return (c >= 88 && c <= 91) || (c >= 163 && c <= 166);
}

// The table may use all 16 slots or stop sooner with MOVECODE_END.
static BOOL IsSightCode(u32 code) {
  for (u32 i = 0; i < 16 && sPlayerSightMoveCodes[i] != MOVECODE_END; i++)
    if (sPlayerSightMoveCodes[i] == code) return TRUE;
  return FALSE;
}

// Gives the direction to the player, or MOVECODE_DIR_NONE unless every test passes: event type 1
// or 2, a walking player, a move code from the sight table, the same height and a position within
// range.
u32 FieldActorMovecode_GetSightDirToPlayer(FieldActor *a) {
  const u32 type = GetActorEvType(a);
  if (type != 1 && type != 2) return MOVECODE_DIR_NONE;
  if (!FieldActorMovecode_IsPlayerWalking(a) || !IsSightCode(GetActorMoveCode(a))) return MOVECODE_DIR_NONE;
  FieldActor *p = Player(a);
  if (!p || FldAct_GetGPosY(p) != FldAct_GetGPosY(a)) return MOVECODE_DIR_NONE;
  // The range r comes from user parameter 0 and spans a square whose edges count. With r = 3 and
  // the actor at x 10, z 10, a player at 13, 7 is noticed and one at 14, 10 is not.
  const s32 r = GetActorUserParam(a, 0), x = GetGPosX(a), z = GetGPosZ(a), px = GetGPosX(p), pz = GetGPosZ(p);
  if (pz < z - r || pz > z + r || px < x - r || px > x + r) return MOVECODE_DIR_NONE;
  return GetDirFromPosToPos(x, z, px, pz);
}

// Turns the sight direction into one that the set allows. `end` must be MOVECODE_DIR_NONE, because
// SetHas and SetSize stop at that value whatever is passed here.
u32 FieldActorMovecode_GetDirTowardPlayerInSet(FieldActor *a, const u32 *set, u32 end) {
  // With a single direction there is nothing to choose between, so the player is not looked for at
  // all.
  if (CountBefore(set, end, 4) == 1) return MOVECODE_DIR_NONE;
  const u32 d = FieldActorMovecode_GetSightDirToPlayer(a);
  if (d == MOVECODE_DIR_NONE) return d;
  if (SetHas(set, d)) return d;
  FieldActor *p = Player(a);
  if (!p) return MOVECODE_DIR_NONE;
  const s32 x = GetGPosX(a), z = GetGPosZ(a), px = GetGPosX(p), pz = GetGPosZ(p);
  // The direct direction is not in the set, so the offset is split into a sideways and an up or
  // down part. With the actor at 5, 5 and the player at 7, 4 these are right and up; a set of up
  // and left then gives up.
  const u32 h = px < x ? (u32)DIR_LEFT : px > x ? (u32)DIR_RIGHT : (u32)MOVECODE_DIR_NONE;
  const u32 v = pz < z ? (u32)DIR_UP : pz > z ? (u32)DIR_DOWN : (u32)MOVECODE_DIR_NONE;
  // With the same x only the vertical part is left. On the very same tile that part is
  // MOVECODE_DIR_NONE too, which SetHas rejects.
  if (h == MOVECODE_DIR_NONE) return SetHas(set, v) ? v : MOVECODE_DIR_NONE;
  if (v == MOVECODE_DIR_NONE) return SetHas(set, h) ? h : MOVECODE_DIR_NONE;
  // Both parts are possible here, and the order of the set decides: whichever part it lists first
  // wins.
  for (u32 i = 0, n = SetSize(set); i < n; i++) {
    if (set[i] == h) return h;
    if (set[i] == v) return v;
  }
  return MOVECODE_DIR_NONE;
}

// Each row starts with a move code, followed by its directions up to MOVECODE_DIR_NONE or the
// row's end. A row of code, A, B, C gives C after B and wraps from C to A. A code without a row,
// or a direction outside its row, gives MOVECODE_DIR_NONE.
u32 FieldActorMovecode_GetNextDirInRotation(u32 code, u32 direction) {
  for (u32 r = 0; r < 12 && sMoveCodeTurnDirs[r][0] != MOVECODE_END; r++) {
    const u16 *row = sMoveCodeTurnDirs[r];
    if (row[0] != code) continue;
    for (u32 i = 1; i < 6 && row[i] != MOVECODE_DIR_NONE; i++) {
      if (row[i] != direction) continue;
      // The index is checked before the next slot is read, as a full row has no end value after
      // its fifth direction.
      return i + 1 < 6 && row[i + 1] != MOVECODE_DIR_NONE ? row[i + 1] : row[1];
    }
    return MOVECODE_DIR_NONE;
  }
  return MOVECODE_DIR_NONE;
}

BOOL FieldActorMovecode_IsBButtonPressed(void) { return (GCTX_HIDGetPressedKeys() & KEY_B) != 0; }
BOOL FieldActorMovecode_IsBButtonHeld(void) { return (GCTX_HIDGetHeldKeys() & KEY_B) != 0; }

// This is true only when B goes down, while HeldBBeside stays true for as long as it is kept down.
static BOOL PressedBBeside(FieldActor *a) { return FldAct_IsNearPlayer(a) && FieldActorMovecode_IsBButtonPressed(); }
static BOOL HeldBBeside(FieldActor *a) { return FldAct_IsNearPlayer(a) && FieldActorMovecode_IsBButtonHeld(); }

// Event types other than 12 may go on at once. Type 12 stands still until B is pressed beside it,
// and then may go on for as many calls as user parameter 1 says. With 3, the press call leaves 2
// in the counter, the next two leave 1 and 0, and then a new press is needed.
BOOL FieldActorMovecode_UpdateTriggerWait(FieldActor *a, u8 *counter) {
  if (GetActorEvType(a) != 12) return TRUE;
  if (*counter == 0) {
    if (!PressedBBeside(a)) return FALSE;
    *counter = (u8)GetActorUserParam(a, 1);
  }
  // With a parameter of 0 the counter is still 0 here. The test keeps it from wrapping to 255, and
  // the press is worth just this one call.
  if (*counter) (*counter)--;
  return TRUE;
}

// Type 14 is left out although its neighbours are in. Its hurrying concerns only the turning,
// which FieldActorMove_TurnLookAround handles itself.
BOOL FieldActorMovecode_IsDashEventType(FieldActor *a) {
  const u32 t = GetActorEvType(a);
  return t == 13 || (t >= 15 && t <= 19);
}

// B is looked at only when this is asked, which MoveWalkRandom does at the start of a step.
// Pressing or letting go in mid-step therefore changes the next step, not the present one.
u32 FieldActorMovecode_WalkFamily(FieldActor *a) {
  return FieldActorMovecode_IsDashEventType(a) && HeldBBeside(a) ? ACMD_FAMILY_WALK_4F : ACMD_FAMILY_WALK_8F;
}

BOOL FieldActorMovecode_IsMirrorEventType(FieldActor *a) {
  const u32 t = GetActorEvType(a);
  return t == 7 || t == 8 || t == 17 || t == 18;
}

// The side picks the row of sMirrorTurnOrders: row 1 for types 8 and 18, row 0 for all others.
void FieldActorMovecode_InitMirrorSide(FieldActor *a, MoveCodeMirrorWork *m) {
  const u32 t = GetActorEvType(a);
  m->side = (t == 8 || t == 18) ? 1 : 0;
}

// Turns the actor to the direction after its present one in the side's row, wrapping from the
// fourth slot to the first, and locks the facing. InitMirrorSide must have set the side before.
void FieldActorMovecode_StartMirrorTurn(FieldActor *a, MoveCodeMirrorWork *m) {
  const u32 *row = sMirrorTurnOrders[m->side & 1];
  const u32 facing = (u32)GetActorFaceDir(a);
  // If the row lacks the present facing, the actor keeps it and is still locked.
  u32 next = facing;
  for (u32 i = 0; i < 4; i++)
    if (row[i] == facing) {
      next = row[(i + 1) % 4];
      break;
    }
  m->savedFacing = (u8)facing;
  // Remembers whether the lock was already on, so that EndMirrorTurn does not take off a lock that
  // someone else had set.
  m->lockWasSet = CheckActorFlag(a, FLDACT_FACE_LOCKED) ? 1 : 0;
  SetActorFaceDir(a, (s32)next);
  SetActorFlag(a, FLDACT_FACE_LOCKED);
}

// Must follow StartMirrorTurn on the same work, which filled in lockWasSet. Only the lock is
// undone; the actor is not turned back, and savedFacing stays in the work.
void FieldActorMovecode_EndMirrorTurn(FieldActor *a, MoveCodeMirrorWork *m) {
  if (!m->lockWasSet) ClearActorFlag(a, FLDACT_FACE_LOCKED);
}

// This only starts the command. The caller then has to call FieldAcmdTCB_Update on each frame
// until it reports the end.
void StartDirAcmd(FieldActor *a, u32 direction, u32 family) {
  FldAct_SetLocalAcmd(a, (u16)GetAcmdForDir(direction, family));
}

// Compares x and z only, so a change of height alone does not count as leaving.
BOOL FieldActorMovecode_HasLeftOldGrid(FieldActor *a) {
  return GetGPosX(a) != FldAct_GetInitGPosX(a) || GetGPosZ(a) != FldAct_GetInitGPosZ(a);
}
BOOL FieldActorMovecode_IsAtOldGrid(FieldActor *a) {
  return GetGPosX(a) == FldAct_GetInitGPosX(a) && GetGPosZ(a) == FldAct_GetInitGPosZ(a);
}


// ---------------------------------------------------------------- random turning

struct TurnRandomWork {
  s16 timer;
  // The number of the set, not its list; the list is looked up again on each call.
  u32 set;
};

void FieldActorMovecode_InitTurnRandom(FieldActor *a, u32 set) {
  TurnRandomWork *w = MoveCodeClearWork<TurnRandomWork>(a, sizeof(TurnRandomWork));
  // The wait is drawn before the first turn, so the actor keeps its starting direction for a
  // while.
  w->timer = (s16)FieldActorMovecode_GetRandomTableEntry(sTurnWaitTimes, WAIT_TIMES_END);
  w->set = set;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
}

// Two ways of turning: event type 11 turns once for each press of B beside it, while the others
// turn to a noticed player or else at random times.
void FieldActorMovecode_MoveTurnRandom(FieldActor *a) {
  TurnRandomWork *w = MoveCodeWork<TurnRandomWork>(a);
  const u32 *set = FieldActorMovecode_GetDirSet(w->set);
  if (GetActorEvType(a) != 11) {
    const u32 d = FieldActorMovecode_GetDirTowardPlayerInSet(a, set, MOVECODE_DIR_NONE);
    // The timer stands still while the player is noticed, and what was left of the wait runs on
    // afterwards.
    if (d != MOVECODE_DIR_NONE) {
      CheckSetActorFaceDir(a, (s32)d);
    } else if (--w->timer <= 0) {
      w->timer = (s16)FieldActorMovecode_GetRandomTableEntry(sTurnWaitTimes, WAIT_TIMES_END);
      const u32 r = FieldActorMovecode_GetRandomDirFromSet(set, MOVECODE_DIR_NONE);
      // The draw may give the present direction again, and then no turn is seen. An empty set
      // leaves the facing alone.
      if (r != MOVECODE_DIR_NONE) CheckSetActorFaceDir(a, (s32)r);
    }
  } else if (PressedBBeside(a)) {
    // The next direction comes from the turn row of the move code, not from the set, so presses go
    // round in a fixed order.
    const u32 d = FieldActorMovecode_GetNextDirInRotation(GetActorMoveCode(a), (u32)GetActorFaceDir(a));
    if (d != MOVECODE_DIR_NONE) CheckSetActorFaceDir(a, (s32)d);
  }
  // The tile the actor stands on becomes its old one on each call, so HasLeftOldGrid stays false
  // for an actor that only turns.
  SetActorInitialGPosToNowGPos(a);
}

// The number goes into both the function name and the argument. The TURN records at the end build
// the same names from their set numbers.
#define TURN_RANDOM_INIT(n) \
  static void FieldActorMovecode_InitTurnRandomSet##n(FieldActor *a) { FieldActorMovecode_InitTurnRandom(a, n); }
TURN_RANDOM_INIT(0)
TURN_RANDOM_INIT(1)
TURN_RANDOM_INIT(2)
TURN_RANDOM_INIT(3)
TURN_RANDOM_INIT(4)
TURN_RANDOM_INIT(5)
TURN_RANDOM_INIT(6)
TURN_RANDOM_INIT(7)
TURN_RANDOM_INIT(8)
TURN_RANDOM_INIT(9)
TURN_RANDOM_INIT(10)
#undef TURN_RANDOM_INIT

// ---------------------------------------------------------------- random walking

struct WalkRandomWork {
  // 0 starts facing, 1 waits for that command, 2 counts the pause, 3 picks a direction and starts
  // the step, 4 waits for the step to end.
  s16 state;
  s16 timer;
  u32 mode;
  u32 family;
  u32 set;
};

// The cleared work starts in state 0. The old grid position is left as it is, unlike in the
// turning and facing codes; CheckWalkRepeat compares with it to count returns.
void FieldActorMovecode_InitWalkRandom(FieldActor *a, u32 family, u32 set, u32 mode) {
  WalkRandomWork *w = MoveCodeClearWork<WalkRandomWork>(a, sizeof(WalkRandomWork));
  w->mode = mode;
  w->family = family;
  w->set = set;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
}

// The states fall through, so one call can go from the end of a command straight to the next wait
// or step. A return ends the work for this frame.
void FieldActorMovecode_MoveWalkRandom(FieldActor *a) {
  WalkRandomWork *w = MoveCodeWork<WalkRandomWork>(a);
  for (;;) {
    switch (w->state) {
      case 0:
        FldAct_ClearMoving(a);
        FldAct_ClearMoveEnd(a);
        StartDirAcmd(a, (u32)GetActorFaceDir(a), ACMD_FAMILY_FACE);
        w->state = 1;
        [[fallthrough]];
      case 1:
        if (!FieldAcmdTCB_Update(a)) return;
        w->timer = (s16)FieldActorMovecode_GetRandomTableEntry(sTurnWaitTimes, WAIT_TIMES_END);
        w->state = 2;
        [[fallthrough]];
      case 2:
        // Counts down first and tests afterwards. The call that draws the time already takes one
        // off: a time of 3 leaves 2, 1 and 0, so the step is picked on the third call.
        if (--w->timer > 0) return;
        w->state = 3;
        [[fallthrough]];
      case 3: {
        const u32 d = FieldActorMovecode_GetRandomDirFromSet(FieldActorMovecode_GetDirSet(w->set), MOVECODE_DIR_NONE);
        // Without a usable direction the actor faces and pauses again rather than trying on every
        // frame.
        if (d == MOVECODE_DIR_NONE) {
          w->state = 0;
          return;
        }
        // The actor turns before the tile is tested, so one that is blocked still looks the new
        // way.
        ChangeActorDirection(a, (s32)d);
        const u32 hit = ActorRouteCollCheckOneTileInDir(a, d);
        // In normal mode any collision bit stops the step. In bump mode only the edge of the walk
        // area does, and the walk command is started against other obstacles as well.
        if (w->mode == WALK_RANDOM_BUMP ? (hit & ACTOR_COLL_WALK_AREA) != 0 : hit != 0) {
          w->state = 0;
          return;
        }
        // Only the 8-frame family can be hurried by B; any other family given at Init is kept.
        const u32 family =
            w->family == ACMD_FAMILY_WALK_8F ? FieldActorMovecode_WalkFamily(a) : w->family;
        StartDirAcmd(a, d, family);
        FldAct_SetMoving(a);
        w->state = 4;
        [[fallthrough]];
      }
      case 4:
        if (!FieldAcmdTCB_Update(a)) return;
        // The moving mark was set when the step began and must come off before the next pause.
        FldAct_ClearMoving(a);
        w->state = 0;
        return;
      default: w->state = 0; return;
    }
  }
}

static void FieldActorMovecode_InitWalkRandomSet11(FieldActor *a) {
  FieldActorMovecode_InitWalkRandom(a, ACMD_FAMILY_WALK_8F, 11, WALK_RANDOM_NORMAL);
}
static void FieldActorMovecode_InitWalkRandomSet12(FieldActor *a) {
  FieldActorMovecode_InitWalkRandom(a, ACMD_FAMILY_WALK_8F, 12, WALK_RANDOM_NORMAL);
}
static void FieldActorMovecode_InitWalkRandomSet13(FieldActor *a) {
  FieldActorMovecode_InitWalkRandom(a, ACMD_FAMILY_WALK_8F, 13, WALK_RANDOM_NORMAL);
}
// Uses the same set 13 as the plain left-right code; only the mode differs.
static void FieldActorMovecode_InitWalkRandomSet13Bump(FieldActor *a) {
  FieldActorMovecode_InitWalkRandom(a, ACMD_FAMILY_WALK_8F, 13, WALK_RANDOM_BUMP);
}

// ---------------------------------------------------------------- fixed facing

struct FixedDirWork {
  u32 direction;
  // Set after the first turn. It makes the move function a one-time action until Init clears the
  // work.
  u32 done;
};

void FieldActorMovecode_InitFixedDir(FieldActor *a, u32 direction) {
  FixedDirWork *w = MoveCodeClearWork<FixedDirWork>(a, sizeof(FixedDirWork));
  w->direction = direction;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
  SetActorInitialGPosToNowGPos(a);
}

// The facing is set on the first move call, not in Init. Afterwards the direction is not forced
// again, so an actor turned by something else stays that way.
void FieldActorMovecode_MoveFixedDir(FieldActor *a) {
  FixedDirWork *w = MoveCodeWork<FixedDirWork>(a);
  if (w->done) return;
  CheckSetActorFaceDir(a, (s32)w->direction);
  w->done = 1;
}

static void FieldActorMovecode_InitFixedDirUp(FieldActor *a) { FieldActorMovecode_InitFixedDir(a, DIR_UP); }
static void FieldActorMovecode_InitFixedDirDown(FieldActor *a) { FieldActorMovecode_InitFixedDir(a, DIR_DOWN); }
static void FieldActorMovecode_InitFixedDirLeft(FieldActor *a) { FieldActorMovecode_InitFixedDir(a, DIR_LEFT); }
static void FieldActorMovecode_InitFixedDirRight(FieldActor *a) { FieldActorMovecode_InitFixedDir(a, DIR_RIGHT); }

// ---------------------------------------------------------------- spinning and swinging

struct SpinWork {
  u8 order;
  // The index into sSpinSteps or sSwingSteps.
  u8 state;
  // Frames waited so far. For event type 11 while spinning, it is a mark that the last press has
  // just been used.
  s32 counter;
};

// Used by both spinning and swinging. The order is where a spin stays and a swing begins.
void FieldActorMovecode_InitSpin(FieldActor *a, u32 order) {
  SpinWork *w = MoveCodeClearWork<SpinWork>(a, sizeof(SpinWork));
  w->order = (u8)order;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
  SetActorInitialGPosToNowGPos(a);
}

// The direction after `facing` in a turn order, wrapping at its end.
static u32 NextInOrder(u32 order, u32 facing) {
  // Any order other than SPIN_ORDER_LEFT takes the right-hand list.
  const u32 *list = order == SPIN_ORDER_LEFT ? sSpinOrderLeft : sSpinOrderRight;
  const u32 n = CountBefore(list, MOVECODE_DIR_NONE, 5);
  // In a list of four, the last entry has i = 3, and (3 + 1) % 4 leads back to the first.
  for (u32 i = 0; i < n; i++)
    if (list[i] == facing) return list[(i + 1) % n];
  // A facing missing from the list joins at its first entry. An empty list keeps the facing, and
  // the modulo above is never reached with 0.
  return n ? list[0] : facing;
}

// Looks for the player with a set of its own, so the direction found does not depend on the turn
// order.
static u32 SpinSightDir(FieldActor *a) {
  return FieldActorMovecode_GetDirTowardPlayerInSet(a, FieldActorMovecode_GetDirSet(MOVECODE_SET_SPIN_SIGHT),
                                                    MOVECODE_DIR_NONE);
}

// Faces a noticed player, otherwise holds the present direction. Here and in the other steps, TRUE
// follows a change to a state that can run at once, and FALSE ends the frame.
static BOOL SpinFace(FieldActor *a, SpinWork *w) {
  const u32 d = SpinSightDir(a);
  StartDirAcmd(a, d != MOVECODE_DIR_NONE ? d : (u32)GetActorFaceDir(a), ACMD_FAMILY_FACE);
  w->state = 1;
  return TRUE;
}
static BOOL SpinFaceWait(FieldActor *a, SpinWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  // For type 11 the counter still holds the mark of the last press, which SpinWait needs; clearing
  // it here would lose it.
  if (GetActorEvType(a) != 11) w->counter = 0;
  w->state = 2;
  return TRUE;
}
static BOOL SpinWait(FieldActor *a, SpinWork *w) {
  if (GetActorEvType(a) == 11) {
    // The first wait after a pressed turn only takes the mark away. One call thus passes before B
    // is looked at again, and a single press cannot turn the actor twice.
    if (w->counter) {
      w->counter = 0;
      return FALSE;
    }
    if (!PressedBBeside(a)) return FALSE;
    w->counter = 1;
    w->state = 3;
    return TRUE;
  }
  // Sight is tested only once the count is above 0. Otherwise a noticed player could send the
  // actor through facing and waiting again and again without a frame in between.
  if (w->counter > 0 && SpinSightDir(a) != MOVECODE_DIR_NONE) {
    w->state = 0;
    return TRUE;
  }
  // The turn comes on the 24th counted call. While the player stays noticed, the count keeps
  // starting anew and the spin stands still.
  if (++w->counter < (s32)SPIN_STEP_FRAMES) return FALSE;
  w->state = 3;
  return TRUE;
}
static BOOL SpinTurn(FieldActor *a, SpinWork *w) {
  // Goes on from whatever direction the actor has now, so after looking at the player the spin
  // continues from there.
  CheckSetActorFaceDir(a, (s32)NextInOrder(w->order, (u32)GetActorFaceDir(a)));
  w->state = 0;
  return FALSE;
}
// The position in the table is the state number, so the steps must keep this order: 0 face, 1 wait
// for the command, 2 pause, 3 turn.
QZ_MACHDATA static BOOL (*sSpinSteps[])(FieldActor *, SpinWork *) = {SpinFace, SpinFaceWait, SpinWait, SpinTurn};

void FieldActorMovecode_MoveSpin(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<SpinWork>(a), sSpinSteps, sizeof sSpinSteps / sizeof sSpinSteps[0]);
}

// Swinging has steps of its own because it looks neither at the player nor at the event type.
static BOOL SwingFace(FieldActor *a, SpinWork *w) {
  StartDirAcmd(a, (u32)GetActorFaceDir(a), ACMD_FAMILY_FACE);
  w->state = 1;
  return TRUE;
}
static BOOL SwingFaceWait(FieldActor *a, SpinWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  w->counter = 0;
  w->state = 2;
  return TRUE;
}
static BOOL SwingWait(FieldActor *, SpinWork *w) {
  if (++w->counter < (s32)SPIN_STEP_FRAMES) return FALSE;
  w->state = 3;
  return TRUE;
}
// Turns one place along the current order and changes to the other order on reaching the actor's
// default direction. The actor thus goes round one way until it is back there, then round the
// other way.
static BOOL SwingTurn(FieldActor *a, SpinWork *w) {
  const u32 d = NextInOrder(w->order, (u32)GetActorFaceDir(a));
  CheckSetActorFaceDir(a, (s32)d);
  if (d == GetDefaultActorDir(a)) w->order = w->order == SPIN_ORDER_LEFT ? SPIN_ORDER_RIGHT : SPIN_ORDER_LEFT;
  w->state = 0;
  return FALSE;
}
QZ_MACHDATA static BOOL (*sSwingSteps[])(FieldActor *, SpinWork *) = {SwingFace, SwingFaceWait, SwingWait, SwingTurn};

void FieldActorMovecode_MoveSwing(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<SpinWork>(a), sSwingSteps, sizeof sSwingSteps / sizeof sSwingSteps[0]);
}

static void FieldActorMovecode_InitSpinLeft(FieldActor *a) { FieldActorMovecode_InitSpin(a, SPIN_ORDER_LEFT); }
static void FieldActorMovecode_InitSpinRight(FieldActor *a) { FieldActorMovecode_InitSpin(a, SPIN_ORDER_RIGHT); }
// Only the first order is chosen here; SwingTurn changes it later.
static void FieldActorMovecode_InitSwing(FieldActor *a) { FieldActorMovecode_InitSpin(a, SPIN_ORDER_RIGHT); }

// ---------------------------------------------------------------- event types

// The sub-process work: check state, update state, returns counted, repeat
// count, turns made, turn-order or look row, turn index or look toggle,
// remembered facing, wait frames.
enum : u32 { EV_CHECK, EV_UPDATE, EV_RETURNS, EV_REPEAT, EV_TURNS, EV_ROW, EV_INDEX, EV_FACING, EV_WAIT };

void FieldActorMove_InitEvTypeNone(FieldActor *) {}
// FALSE means nothing is taken over, so the update handler is not asked.
BOOL FieldActorMove_CheckEvTypeNone(FieldActor *) { return FALSE; }
BOOL FieldActorMove_UpdateEvTypeNone(FieldActor *) { return FALSE; }

static u8 *InitWalkRepeat(FieldActor *a) {
  u8 *s = FldAct_InitMoveSubProcWork(a, MOVECODE_SUBWORK_SIZE);
  // The count is cut to a byte, so only parameters up to 255 are kept whole.
  s[EV_REPEAT] = (u8)GetActorUserParam(a, 1);
  return s;
}

void FieldActorMove_InitWalkRepeatLookAround(FieldActor *a) { InitWalkRepeat(a); }

void FieldActorMove_InitWalkRepeatSpin(FieldActor *a) {
  u8 *s = InitWalkRepeat(a);
  const u32 t = GetActorEvType(a);
  // Types 6 and 16 use the second turn order, the other types with this handler (5, 15 and 20) the
  // first.
  s[EV_ROW] = (t == 6 || t == 16) ? 1 : 0;
}

// Counts how often the actor leaves its old tile and comes back. With a repeat of 2 the check
// state goes 0, 1, 0, 1, 2; with 0 or 1 the first return is enough. It gives TRUE only in state 3,
// once the turning may run.
static BOOL CheckWalkRepeat(FieldActor *a) {
  u8 *s = FldAct_GetMoveSubProcWork(a);
  switch (s[EV_CHECK]) {
    case 0:
      if (FieldActorMovecode_HasLeftOldGrid(a)) s[EV_CHECK] = 1;
      return FALSE;
    case 1:
      if (!FieldActorMovecode_IsAtOldGrid(a)) return FALSE;
      s[EV_RETURNS]++;
      s[EV_CHECK] = s[EV_RETURNS] < s[EV_REPEAT] ? 0 : 2;
      return FALSE;
    case 2:
      // The return is already counted; the turning is held back until this flag is off.
      if (IsActorFlag16(a)) return FALSE;
      // The turning must begin at its state 0, and the returns must start from zero for the next
      // spell.
      s[EV_UPDATE] = s[EV_RETURNS] = 0;
      s[EV_CHECK] = 3;
      [[fallthrough]];
    // Stays TRUE on each call until EndTurns puts the check state back to 0.
    case 3: return TRUE;
    default: return FALSE;
  }
}
BOOL FieldActorMove_CheckWalkRepeatLookAround(FieldActor *a) { return CheckWalkRepeat(a); }
BOOL FieldActorMove_CheckWalkRepeatSpin(FieldActor *a) { return CheckWalkRepeat(a); }

// Ends a turning spell: back to the remembered facing and to watching.
static BOOL EndTurns(FieldActor *a, u8 *s) {
  // The FALSE returned below passes through UpdateEventTypeProc, so the event type lets go in this
  // same call.
  CheckSetActorFaceDir(a, s[EV_FACING]);
  s[EV_CHECK] = s[EV_UPDATE] = s[EV_TURNS] = 0;
  return FALSE;
}

// One turn's wait; TRUE when its frames are done.
static BOOL TurnWaitDone(FieldActor *a, u8 *s, BOOL fast) {
  // A wait is 8 frames, or 4 while B is held beside a type that can be hurried. The limit is
  // worked out on each call, so pressing B when 5 frames have passed ends the wait at once.
  const u32 frames = fast && HeldBBeside(a) ? LOOK_STEP_FRAMES / 2 : LOOK_STEP_FRAMES;
  if (++s[EV_WAIT] < frames) return FALSE;
  s[EV_WAIT] = 0;
  return TRUE;
}

// Looks to two sides in turn, four looks in all, and then turns back. TRUE means the spell is
// still going on.
BOOL FieldActorMove_TurnLookAround(FieldActor *a) {
  u8 *s = FldAct_GetMoveSubProcWork(a);
  for (;;) {
    switch (s[EV_UPDATE]) {
      case 0:
        s[EV_FACING] = (u8)GetActorFaceDir(a);
        // The row depends on where the actor faced at the start. The masks keep both indexes
        // inside their tables of 4 and 2.
        s[EV_ROW] = (u8)(sLookAroundRows[s[EV_FACING] & 3] & 1);
        s[EV_INDEX] = s[EV_TURNS] = s[EV_WAIT] = 0;
        s[EV_UPDATE] = 1;
        [[fallthrough]];
      case 1:
        StartDirAcmd(a, sLookAroundDirs[s[EV_ROW]][s[EV_INDEX] & 1], ACMD_FAMILY_FACE);
        s[EV_UPDATE] = 2;
        [[fallthrough]];
      case 2:
        if (!FieldAcmdTCB_Update(a)) return TRUE;
        s[EV_UPDATE] = 3;
        // The wait starts counting on the next call, not on the one in which the command ended.
        return TRUE;
      case 3:
        if (!TurnWaitDone(a, s, GetActorEvType(a) == 14)) return TRUE;
        if (++s[EV_TURNS] >= EVTYPE_TURNS) return EndTurns(a, s);
        // Flips between 0 and 1, so the four looks use entries 0, 1, 0, 1.
        s[EV_INDEX] ^= 1;
        s[EV_UPDATE] = 1;
        // Starts the next look in this same call, so no frame is lost between two looks.
        continue;
      default: return EndTurns(a, s);
    }
  }
}

// Goes once round the row that InitWalkRepeatSpin chose. TRUE means the spell is still going on.
BOOL FieldActorMove_TurnSpin(FieldActor *a) {
  u8 *s = FldAct_GetMoveSubProcWork(a);
  const u32 *row = sSpinTurnOrders[s[EV_ROW] & 1];
  for (;;) {
    switch (s[EV_UPDATE]) {
      case 0: {
        s[EV_FACING] = (u8)GetActorFaceDir(a);
        u32 i = 0;
        while (i < 4 && row[i] != s[EV_FACING]) i++;
        // Starts one place after the present facing. From place 1 the turns are 2, 3, 0, 1, so the
        // fourth already ends on the remembered facing. A facing not in the row leaves i at 4 and
        // starts at place 1.
        s[EV_INDEX] = (u8)((i + 1) % 4);
        s[EV_TURNS] = s[EV_WAIT] = 0;
        s[EV_UPDATE] = 1;
        [[fallthrough]];
      }
      case 1:
        StartDirAcmd(a, row[s[EV_INDEX] & 3], ACMD_FAMILY_FACE);
        s[EV_UPDATE] = 2;
        [[fallthrough]];
      case 2:
        if (!FieldAcmdTCB_Update(a)) return TRUE;
        s[EV_UPDATE] = 3;
        return TRUE;
      case 3: {
        const u32 t = GetActorEvType(a);
        // Only types 15 and 16 can be hurried with B; types 5, 6 and 20 keep the full wait.
        if (!TurnWaitDone(a, s, t == 15 || t == 16)) return TRUE;
        if (++s[EV_TURNS] >= EVTYPE_TURNS) return EndTurns(a, s);
        s[EV_INDEX] = (u8)((s[EV_INDEX] + 1) % 4);
        s[EV_UPDATE] = 1;
        continue;
      }
      default: return EndTurns(a, s);
    }
  }
}

// Which handler each event type takes: none, look-around or turn-round.
#define EVTYPE_ROWS(N, L, S) \
  {N, N, N, N, L, S, S, N, N, N, N, N, N, N, L, S, S, N, N, N, S, nullptr}
// Indexed by event type. Types 4 and 14 look around, types 5, 6, 15, 16 and 20 turn round, and the
// others below the closing null do nothing. All three tables come from the same rows, so a type's
// init, check and update handlers belong together.
QZ_MACHDATA void (*ACTOR_EVENTTYPE_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *) = EVTYPE_ROWS(
    FieldActorMove_InitEvTypeNone, FieldActorMove_InitWalkRepeatLookAround, FieldActorMove_InitWalkRepeatSpin);
QZ_MACHDATA BOOL (*ACTOR_EVENTTYPE_CHECK_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *) = EVTYPE_ROWS(
    FieldActorMove_CheckEvTypeNone, FieldActorMove_CheckWalkRepeatLookAround, FieldActorMove_CheckWalkRepeatSpin);
QZ_MACHDATA BOOL (*ACTOR_EVENTTYPE_UPDATE_FUNCS[MOVECODE_EVTYPES + 1])(FieldActor *) =
    EVTYPE_ROWS(FieldActorMove_UpdateEvTypeNone, FieldActorMove_TurnLookAround, FieldActorMove_TurnSpin);
#undef EVTYPE_ROWS

// Types past the table take nothing over.
static void ExecActorEvTypeFunction(FieldActor *a) {
  // The bound is tested before the table is read, as the type comes from the actor's data.
  const u32 t = GetActorEvType(a);
  if (t < MOVECODE_EVTYPES && ACTOR_EVENTTYPE_FUNCS[t]) ACTOR_EVENTTYPE_FUNCS[t](a);
}

void FieldActorMovecode_InitEventTypeProcThunk(FieldActor *a) { ExecActorEvTypeFunction(a); }

// The check runs first, and the update runs only when it gives TRUE. The result is TRUE while the
// turning has the actor, and FALSE when the check is still watching, the spell has just ended or
// the type is past the table.
BOOL FieldActorMovecode_UpdateEventTypeProc(FieldActor *a) {
  const u32 t = GetActorEvType(a);
  if (t >= MOVECODE_EVTYPES) return FALSE;
  return ACTOR_EVENTTYPE_CHECK_FUNCS[t](a) && ACTOR_EVENTTYPE_UPDATE_FUNCS[t](a) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- the records and the table

#define MC(name, code, init, move, del) \
  QZ_MACHDATA MoveCodeFuncs name = {code, init, move, del, MoveCodeNone_Return};
// The last argument is the set number, pasted into the name of an Init made by TURN_RANDOM_INIT,
// so it must be one of 0 to 10.
#define TURN(name, code, n) \
  MC(name, code, FieldActorMovecode_InitTurnRandomSet##n, FieldActorMovecode_MoveTurnRandom, MoveCodeNone_Delete)
// The code number in a record must equal its place in ACTOR_MOVE_CODE_FUNCTION_TABLES below: 18
// and 19 for the spins, 49 for the swing, 67 for the bumping walk. Place 47 there is null, so code
// 47 has no record to run.
MC(sMoveCode1, 1, MoveCodeNone_Init, MoveCodeNone_Move, MoveCodeNone_Delete)
TURN(sMoveCodeTurnRandom, 2, 0)
TURN(sMoveCodeTurnRandomUpLeft, 6, 1)
TURN(sMoveCodeTurnRandomUpRight, 7, 2)
TURN(sMoveCodeTurnRandomDownLeft, 8, 3)
TURN(sMoveCodeTurnRandomDownRight, 9, 4)
TURN(sMoveCodeTurnRandomUpDownLeft, 10, 5)
TURN(sMoveCodeTurnRandomUpDownRight, 11, 6)
TURN(sMoveCodeTurnRandomUpLeftRight, 12, 7)
TURN(sMoveCodeTurnRandomDownLeftRight, 13, 8)
TURN(sMoveCodeTurnRandomUpDown, 45, 9)
TURN(sMoveCodeTurnRandomLeftRight, 46, 10)
#undef TURN
#define WALK(name, code, init) MC(name, code, init, FieldActorMovecode_MoveWalkRandom, MoveCodeNone_Delete)
WALK(sMoveCodeWalkRandom, 3, FieldActorMovecode_InitWalkRandomSet11)
WALK(sMoveCodeWalkRandomUpDown, 4, FieldActorMovecode_InitWalkRandomSet12)
WALK(sMoveCodeWalkRandomLeftRight, 5, FieldActorMovecode_InitWalkRandomSet13)
WALK(sMoveCodeWalkRandomLeftRightBump, 67, FieldActorMovecode_InitWalkRandomSet13Bump)
#undef WALK
#define FACE(name, code, init) MC(name, code, init, FieldActorMovecode_MoveFixedDir, MoveCodeNone_Delete)
FACE(sMoveCodeFaceUp, 14, FieldActorMovecode_InitFixedDirUp)
FACE(sMoveCodeFaceDown, 15, FieldActorMovecode_InitFixedDirDown)
FACE(sMoveCodeFaceLeft, 16, FieldActorMovecode_InitFixedDirLeft)
FACE(sMoveCodeFaceRight, 17, FieldActorMovecode_InitFixedDirRight)
#undef FACE
MC(sMoveCodeSpinCounterclockwise, 18, FieldActorMovecode_InitSpinLeft, FieldActorMovecode_MoveSpin, MoveCodeNone_Delete)
MC(sMoveCodeSpinClockwise, 19, FieldActorMovecode_InitSpinRight, FieldActorMovecode_MoveSpin, MoveCodeNone_Delete)
MC(sMoveCodeSwing, 49, FieldActorMovecode_InitSwing, FieldActorMovecode_MoveSwing, MoveCodeNone_Delete)
#undef MC

QZ_MACHDATA const MoveCodeFuncs *ACTOR_MOVE_CODE_FUNCTION_TABLES[FLDACT_MOVE_CODES] = {
    &sMoveCodeNone,
    &sMoveCode1,
    &sMoveCodeTurnRandom,
    &sMoveCodeWalkRandom,
    &sMoveCodeWalkRandomUpDown,
    &sMoveCodeWalkRandomLeftRight,
    &sMoveCodeTurnRandomUpLeft,
    &sMoveCodeTurnRandomUpRight,
    &sMoveCodeTurnRandomDownLeft,
    &sMoveCodeTurnRandomDownRight,
    &sMoveCodeTurnRandomUpDownLeft,
    &sMoveCodeTurnRandomUpDownRight,
    &sMoveCodeTurnRandomUpLeftRight,
    &sMoveCodeTurnRandomDownLeftRight,
    &sMoveCodeFaceUp,
    &sMoveCodeFaceDown,
    &sMoveCodeFaceLeft,
    &sMoveCodeFaceRight,
    &sMoveCodeSpinCounterclockwise,
    &sMoveCodeSpinClockwise,
    &sMoveCodeWalkBackAndForth,
    &sMoveCodeRouteUpRightLeftDown,
    &sMoveCodeRouteRightLeftDownUp,
    &sMoveCodeRouteDownUpRightLeft,
    &sMoveCodeRouteLeftDownUpRight,
    &sMoveCodeRouteLeftRightDownUp,
    &sMoveCodeRouteLeftRightDownUp2,
    &sMoveCodeRouteDownUpLeftRight,
    &sMoveCodeRouteRightDownUpLeft,
    &sMoveCodeRouteLeftUpDownRight,
    &sMoveCodeRouteUpDownRightLeft,
    &sMoveCodeRouteRightLeftUpDown,
    &sMoveCodeRouteDownRightLeftUp,
    &sMoveCodeRouteRightUpDownLeft,
    &sMoveCodeRouteUpDownLeftRight,
    &sMoveCodeRouteLeftRightUpDown,
    &sMoveCodeRouteDownLeftRightUp,
    &sMoveCodeLoopUpLeftDownRight,
    &sMoveCodeLoopDownRightUpLeft,
    &sMoveCodeLoopLeftDownRightUp,
    &sMoveCodeLoopRightUpLeftDown,
    &sMoveCodeLoopUpRightDownLeft,
    &sMoveCodeLoopDownLeftUpRight,
    &sMoveCodeLoopLeftUpRightDown,
    &sMoveCodeLoopRightDownLeftUp,
    &sMoveCodeTurnRandomUpDown,
    &sMoveCodeTurnRandomLeftRight,
    nullptr,
    &sMoveCodeFollowPlayer,
    &sMoveCodeSwing,
    &sMoveCodeFollowPairedTrainer,
    &sMoveCodeHide33,
    &sMoveCodeHide34,
    &sMoveCodeHide35,
    &sMoveCodeHide36,
    &sMoveCodeTurnWithPlayer0,
    &sMoveCodeTurnWithPlayer1,
    &sMoveCodeTurnWithPlayer2,
    &sMoveCodeTurnWithPlayer3,
    &sMoveCodeTurnWithPlayerFlag0,
    &sMoveCodeTurnWithPlayerFlag1,
    &sMoveCodeTurnWithPlayerFlag2,
    &sMoveCodeTurnWithPlayerFlag3,
    &sMoveCodeWallWalkLeftHand,
    &sMoveCodeWallWalkRightHand,
    &sMoveCodeWallWalkLeftHandReversing,
    &sMoveCodeWallWalkRightHandReversing,
    &sMoveCodeWalkRandomLeftRightBump,
    &sMoveCodeCommActor,
    &sMoveCodeRailStay,
    &sMoveCodeRailTurnRandom,
    &sMoveCodeRailTurnRandomUpLeft,
    &sMoveCodeRailTurnRandomUpRight,
    &sMoveCodeRailTurnRandomDownLeft,
    &sMoveCodeRailTurnRandomDownRight,
    &sMoveCodeRailTurnRandomUpDownLeft,
    &sMoveCodeRailTurnRandomUpDownRight,
    &sMoveCodeRailTurnRandomUpLeftRight,
    &sMoveCodeRailTurnRandomDownLeftRight,
    &sMoveCodeRailTurnRandomUpDown,
    &sMoveCodeRailTurnRandomLeftRight,
    &sMoveCodeRailWalkRandom,
    &sMoveCodeRailWalkRandomUpDown,
    &sMoveCodeRailWalkRandomUpDown2,
    &sMoveCodeRailPatrol,
    &sMoveCodeHideLeaves,
};

} // namespace QZ_NS
