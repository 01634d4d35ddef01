// Action commands run on actors one step at a time: each command id names a
// family (face, walk, walk by table, walk on the spot, jump, wait, rise, fall,
// flag, counted stay and a few single motions) with its constants; a step
// answers 1 to run the next step in the same frame. Command lists are fed to
// an actor by a task that runs before the actors.
#include "m1/field_acmd.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m1/field_actor_grid.h"
#include "m1/field_rail_actor.h"
#include "m1/snd.h"

namespace QZ_NS {

// Runs numbered action commands on field actors as small state machines: the id is turned into a
// row of constants at each step, and progress lives in the actor's work area. State 0 starts a
// command, state 1 moves it, and the end step raises FLDACT_MV_ACMD_END, which callers wait for. A
// list task feeds commands through the same flags, setting the next once the actor is free. The
// last functions exchange ids for quicker ones and back, so their groups must match the ranges
// decoded in GridRow.
QZ_MACHDATA char field_acmd_tcb_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_sFileName", field_acmd_tcb_sFileName, "u8")
QZ_MACHDATA FX_fx32 ACMD_HEIGHT_TABLES[ACMD_HEIGHT_KINDS][ACMD_HEIGHT_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_HEIGHT_TABLES", ACMD_HEIGHT_TABLES, nullptr)
QZ_MACHDATA FX_fx32 ACMD_WALK_TABLE_3[3];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_WALK_TABLE_3", ACMD_WALK_TABLE_3, nullptr)
QZ_MACHDATA FX_fx32 ACMD_WALK_TABLE_6[6];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_WALK_TABLE_6", ACMD_WALK_TABLE_6, nullptr)
QZ_MACHDATA FX_fx32 ACMD_WALK_TABLE_7[7];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_WALK_TABLE_7", ACMD_WALK_TABLE_7, nullptr)
QZ_MACHDATA FX_fx32 ACMD_WALK_TABLE_12[12];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_WALK_TABLE_12", ACMD_WALK_TABLE_12, nullptr)
QZ_MACHDATA u32 ACMD_DIR_LUT[ACMD_DIR_LUT_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_ACMD_DIR_LUT", ACMD_DIR_LUT, "u32")
QZ_MACHDATA FX_fx32 sPortUphill3F[3];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_sPortUphill3F", sPortUphill3F, nullptr)
QZ_MACHDATA FX_fx32 sPortUphill2F[2];
QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_sPortUphill2F", sPortUphill2F, nullptr)
QZ_MACHBSS FldActor *gPortStep1FActor;
// Status and vertical blank count noted when a one-frame walk starts, beside the actor that took
// it.
QZ_MACHBSS u32 gPortStep1FAnim;
QZ_MACHBSS u32 gPortStep1FVBlank;
// Raised by ids 196 to 203, lowered by 192 to 195 and by PortAcmd_TakeStep1F.
QZ_MACHBSS BOOL sPortStep1F;

namespace {

enum Family : u8 {
  // Must stay zero: an empty Row then means no row, and the command ends without an init.
  // ROW_NOTHING differs in taking one empty init step first.
  ROW_NONE,
  ROW_NOTHING,  // the rail table's do-nothing row
  ROW_FACE,
  ROW_WALK,
  ROW_WALK_TABLE,
  ROW_STAY_WALK,
  ROW_JUMP,
  ROW_WAIT,
  ROW_RISE,
  ROW_FALL,
  ROW_FLAG_SET,
  ROW_FLAG_CLEAR,
  ROW_STAY_COUNT,
  ROW_ANIME_10,
  ROW_OFFSET_RESET,
  ROW_BOB,
  ROW_STAY_22,
  ROW_DASH_LEFT,
  ROW_RAIL_WALK,  // a step of the actor's rail unit
  ROW_RAIL_JUMP,
};

enum : u32 {
  SE_JUMP = 1374,
  SE_LANDING = 1659,
  SE_FALL = 1654,
  // 15 times 256, so that progress shifted down by eight cannot pass entry 15 of a height table.
  PROGRESS_MAX = 3840,
  // Twenty times the speed per frame, so a rise or fall takes 20 frames.
  RISE_TOP = 0x140000,
  RISE_SPEED = 0x10000,
  TILE = 0x10000,
};

enum Step1F : u8 { STEP_1F_KEEP, STEP_1F_RECORD, STEP_1F_CLEAR };

// Rebuilt from the id at each step, so nothing written here lasts to the next frame. Values that
// change while a command runs belong in the work structs.
struct Row {
  Family family;
  u8 dir, status, kind;
  Step1F step1F;
  s32 distance;
  u16 frames, step, sound;
  u32 flag;
  const FX_fx32 *table;
};

// The walk's work, the walk by table's, the jump's, and the counters'.
struct WalkWork {
  // The four work structs are views of the same bytes in the actor, so a command may read just the
  // view that its own init filled.
  s16 status, frames, dir, pad;
  s32 distance;
};
struct TableWork {
  s16 dir, status, frames, counter;
  const FX_fx32 *table;
};
struct JumpWork {
  s32 distance, travelled;
  u16 step, progress;
  u8 dir, frames, status, kind;
};
struct CountWork {
  s32 counter, limit;
  FX_fx32 offset, speed;
};
// Sixteen bytes is the limit for the shared area; a struct that outgrew it would write over the
// actor's neighbouring fields.
static_assert(sizeof(WalkWork) <= 16 && sizeof(JumpWork) <= 16 && sizeof(CountWork) <= 16 && sizeof(TableWork) <= 16);

template <class T> T *Work(FldActor *a) { return (T *)FldAct_GetMoveCmdWork(a); }

Row GridRow(u32 id) {
  Row r{};
  // The low two bits give the direction for groups that start at a multiple of four. The others
  // overwrite it below.
  r.dir = (u8)(id & 3);
  static constexpr s32 kWalk[5] = {0x800, 0x1000, 0x2000, 0x4000, 0x8000};
  static constexpr u16 kSpot[5] = {32, 16, 8, 4, 2};
  static constexpr u16 kWait[7] = {1, 2, 4, 8, 15, 16, 32};
  const auto walk = [&](s32 distance, u8 status) {
    // The frame count follows from the distance so that a walk covers exactly one tile: 0x1000 a
    // frame takes 16 frames.
    r.family = ROW_WALK, r.distance = distance, r.status = status, r.frames = (u16)(TILE / distance);
  };
  const auto jump = [&](s32 distance, u16 frames, u8 status, u8 kind, u16 step, u16 sound) {
    r.family = ROW_JUMP, r.distance = distance, r.frames = frames, r.status = status, r.kind = kind, r.step = step,
    r.sound = sound;
  };
  const auto byTable = [&](const FX_fx32 *table, u16 frames, u8 status) {
    r.family = ROW_WALK_TABLE, r.table = table, r.frames = frames, r.status = status;
  };
  if (id <= 3) {
    r.family = ROW_FACE;
  } else if (id <= 23) {
    // Id 13 falls in group 2: 0x2000 a frame for 8 frames, status 3, direction 1.
    walk(kWalk[(id - 4) / 4], (u8)((id - 4) / 4 + 1));
  } else if (id <= 43) {
    r.family = ROW_STAY_WALK, r.frames = kSpot[(id - 24) / 4], r.status = (u8)((id - 24) / 4 + 1);
  } else if (id <= 47) {
    // Distance 0 makes a jump on the spot. Step times frames reaches or passes PROGRESS_MAX, so
    // the arc runs through its whole table: 256 times 16 is 4096, held at 3840.
    jump(0, 16, 2, 1, 256, SE_JUMP);
  } else if (id <= 51) {
    jump(0, 8, 3, 1, 512, SE_JUMP);
  } else if (id <= 55) {
    // Distance times frames gives the length: 0x2000 for 8 frames is one tile, and the 16 frames
    // of the next group make two.
    jump(0x2000, 8, 3, 0, 512, SE_JUMP);
  } else if (id <= 59) {
    jump(0x2000, 16, 3, 0, 256, SE_JUMP);
  } else if (id <= 66) {
    // Id 64 picks entry 4, a wait of 15 frames.
    r.family = ROW_WAIT, r.frames = kWait[id - 60];
  } else if (id == 67 || id == 68) {
    r.family = id == 67 ? ROW_RISE : ROW_FALL;
  } else if (id >= 69 && id <= 74) {
    static constexpr u32 kFlags[3] = {FLDACT_HIDDEN, FLDACT_FACE_LOCKED, FLDACT_ANIME_PAUSED};
    // Set and clear alternate, two ids to a flag: 69 sets FLDACT_HIDDEN, 70 clears it, 71 sets
    // FLDACT_FACE_LOCKED.
    r.family = (id - 69) % 2 ? ROW_FLAG_CLEAR : ROW_FLAG_SET, r.flag = kFlags[(id - 69) / 2];
  } else if (id >= 76 && id <= 79) {
    byTable(ACMD_WALK_TABLE_6, 6, 6);
  } else if (id >= 80 && id <= 83) {
    byTable(ACMD_WALK_TABLE_3, 3, 7);
  } else if (id >= 84 && id <= 87) {
    walk(0x10000, 0);
  } else if (id >= 88 && id <= 91) {
    walk(0x4000, 10);
  } else if (id == 92 || id == 93) {
    // Only directions 2 and 3 exist here, so 92 and 93 are shifted to them by hand.
    jump(0x1000, 16, 2, 0, 240, SE_JUMP), r.dir = (u8)(id - 90);
  } else if (id == 94 || id == 95) {
    jump(0x4000, 12, 3, 0, 320, SE_JUMP), r.dir = (u8)(id - 92);
  } else if (id >= 96 && id <= 99) {
    byTable(ACMD_WALK_TABLE_7, 7, 8);
  } else if (id == 102 || id == 104 || id == 162) {
    r.family = ROW_STAY_COUNT, r.status = id == 102 ? 1 : id == 104 ? 2 : 0, r.frames = id == 162 ? 12 : 40;
  } else if (id >= 117 && id <= 120) {
    // Sound 0 means the jump starts silently; Move still plays the landing sound. It crosses three
    // tiles: 0x2000 for 24 frames.
    jump(0x2000, 24, 3, 0, 160, 0), r.dir = (u8)(id - 117);
  } else if (id == 154) {
    r.family = ROW_BOB;
  } else if (id >= 155 && id <= 158) {
    // These groups do not start at a multiple of four: the direction is the
    // place in the group, up, down, left, right.
    walk(0x1000, 5), r.dir = (u8)(id - 155);
  } else if (id >= 163 && id <= 166) {
    byTable(ACMD_WALK_TABLE_6, 6, 11), r.dir = (u8)(id - 163);
  } else if (id >= 167 && id <= 170) {
    byTable(ACMD_WALK_TABLE_12, 12, 9), r.dir = (u8)(id - 167);
  } else if (id == 171) {
    r.family = ROW_STAY_22;
  } else if (id == 172 || id == 175) {
    r.family = ROW_ANIME_10;
  } else if (id == 173) {
    r.family = ROW_DASH_LEFT;
  } else if (id == 180) {
    r.family = ROW_OFFSET_RESET;
  } else if (id >= 192 && id <= 195) {
    walk(0x8000, 10), r.step1F = STEP_1F_CLEAR;
  } else if (id >= 196 && id <= 203) {
    // A whole tile in a single frame, which is recorded because no later frame of the command
    // shows the walk.
    walk(0x10000, id < 200 ? 10 : 5), r.step1F = STEP_1F_RECORD;
  } else if (id >= 204 && id < ACMD_TABLE_ROWS) {
    const bool three = id < 208 || (id >= 212 && id < 216);
    // The frame count must match the table's length, since Move indexes the table by frame. Ids
    // 204 to 207 and 212 to 215 take three frames, the rest two.
    byTable(three ? sPortUphill3F : sPortUphill2F, three ? 3 : 2, id < 212 ? 6 : 11);
  }
  return r;
}

// Rails keep the grid's faces, steps on the spot, waits, flags, bob and
// stand; walks and jumps go by the actor's rail unit, and every other
// command does nothing there.
Row RailRow(u32 id) {
  // The ids between the game's rows and the host's have no row, on rails as on the grid.
  const bool known = id < ACMD_TABLE_ROWS && (id < ACMD_GAME_ROWS || id >= ACMD_PORT_FIRST);
  Row r = known ? GridRow(id) : Row{};
  if (r.family == ROW_WALK) {
    r.family = ROW_RAIL_WALK;
  } else if (r.family == ROW_JUMP) {
    r.family = ROW_RAIL_JUMP;
  } else if (!(id <= 43 || (id >= 60 && id <= 75) || id == 154 || id == 162)) {
    // A known id still gets an init step and ends normally, so walks by table and the like pass
    // without moving a rail actor.
    r = Row{};
    r.family = known ? ROW_NOTHING : ROW_NONE;
  }
  return r;
}

void MoveWorld(FldActor *a, s32 dir, s32 distance) {
  FldAct_MoveWPosInDir(a, dir, distance);
  // The height is taken again after the move, because the ground under the new place may differ.
  CheckRecalcActorY(a);
}

BOOL Finish(FldActor *a, u32 extra) {
  // Closes a grid move: flags raised, grid position settled on the current one, status back to 0.
  // The TRUE lets the end step run in the same frame.
  a->moveFlags |= FLDACT_MV_ACMD_END | FLDACT_MV_END | extra;
  SetActorInitialGPosToNowGPos(a);
  a->anmStatus = 0;
  a->acmdState++;
  return TRUE;
}

BOOL Next(FldActor *a) {
  a->acmdState++;
  return TRUE;
}

// Changes the offset from the actor's position, not the position itself, so jumps leave the ground
// height alone.
void SetOffsetY(FldActor *a, FX_fx32 y) {
  const VEC_Vec v = {0, y, 0};
  SetActorWPosOffset(a, &v);
}

// A walk's start: the tile ahead claimed, facing and moving that way.
BOOL StartStep(FldActor *a, const Row &r) {
  // The grid position moves on at once while the world position catches up frame by frame in Move.
  FldAct_StepGPosInDir(a, r.dir);
  ChangeActorDirection(a, r.dir);
  a->anmStatus = r.status;
  FldAct_SetMoveStart(a);
  return Next(a);
}

BOOL Init(FldActor *a, const Row &r) {
  switch (r.family) {
    case ROW_FACE:
      CheckSetActorFaceDir(a, r.dir);
      a->anmStatus = 0;
      SetActorInitialGPosToNowGPos(a);
      return Next(a);
    case ROW_WALK:
      *Work<WalkWork>(a) = {r.status, (s16)r.frames, r.dir, 0, r.distance};
      // Recorded before the step begins, so the note holds the vertical blank count of the walk's
      // start.
      if (r.step1F == STEP_1F_RECORD) {
        sPortStep1F = TRUE;
        gPortStep1FActor = a;
        gPortStep1FAnim = r.status;
        gPortStep1FVBlank = OS_GetVBlankCount();
      } else if (r.step1F == STEP_1F_CLEAR) {
        sPortStep1F = FALSE;
      }
      return StartStep(a, r);
    case ROW_WALK_TABLE:
      *Work<TableWork>(a) = {r.dir, r.status, (s16)r.frames, 0, r.table};
      return StartStep(a, r);
    case ROW_STAY_WALK: {
      auto *w = Work<WalkWork>(a);
      *w = {r.status, (s16)r.frames, r.dir, 0, 0};
      CheckSetActorFaceDir(a, r.dir);
      a->anmStatus = r.status;
      SetActorInitialGPosToNowGPos(a);
      return Next(a);
    }
    case ROW_JUMP:
    case ROW_RAIL_JUMP: {
      // On rails the jump crosses its tiles one rail step at a time;
      // travelled then counts the tiles still to step after the first.
      auto *w = Work<JumpWork>(a);
      // Widened to 64 bits before multiplying. 0x2000 for 16 frames is two tiles: one is stepped
      // now and one is left in travelled.
      const s32 tiles = r.family == ROW_RAIL_JUMP ? (s32)((s64)r.distance * r.frames / TILE) : 0;
      *w = {r.distance, tiles > 0 ? tiles - 1 : 0, r.step, 0, r.dir, (u8)r.frames, r.status, r.kind};
      if (tiles > 0)
        RailActor_StepInDir(a, r.dir, 8);
      else if (r.distance && r.family == ROW_JUMP)
        FldAct_StepGPosInDir(a, r.dir);
      else
        SetActorInitialGPosToNowGPos(a);
      a->moveFlags |= FLDACT_MV_JUMP_START | FLDACT_MV_START;
      ChangeActorDirection(a, r.dir);
      a->anmStatus = r.status;
      if (r.sound) QJL_SndSEPlay(r.sound);
      return Next(a);
    }
    // The TRUE answer lets Move count in this same frame. A wait of 1 therefore holds the actor
    // for one frame and ends in the second.
    case ROW_WAIT: Work<CountWork>(a)->counter = r.frames; return Next(a);
    case ROW_RISE:
    case ROW_FALL: {
      auto *w = Work<CountWork>(a);
      const bool rise = r.family == ROW_RISE;
      *w = {0, 0, rise ? 0 : (FX_fx32)RISE_TOP, rise ? (FX_fx32)RISE_SPEED : -(FX_fx32)RISE_SPEED};
      if (!rise) QJL_SndSEPlay(SE_FALL);
      a->anmStatus = 0;
      return Next(a);
    }
    case ROW_FLAG_SET: a->status |= r.flag; return Next(a);
    case ROW_FLAG_CLEAR: a->status &= ~r.flag; return Next(a);
    // FALSE here puts off counting to the next frame, unlike ROW_WAIT: a limit of 12 ends in the
    // thirteenth frame.
    case ROW_STAY_COUNT: {
      auto *w = Work<CountWork>(a);
      *w = {0, r.frames, 0, 0};
      a->anmStatus = r.status;
      a->acmdState++;
      return FALSE;
    }
    case ROW_ANIME_10: a->anmStatus = 10; return Next(a);
    case ROW_OFFSET_RESET: SetOffsetY(a, 0); return Next(a);
    case ROW_BOB:
      a->anmStatus = 1;
      Work<CountWork>(a)->counter = 0;
      return Next(a);
    case ROW_STAY_22:
      a->anmStatus = 1;
      Work<CountWork>(a)->counter = 0;
      a->acmdState++;
      return FALSE;
    // No work area is filled, because the actor's rail unit keeps the progress.
    case ROW_RAIL_WALK:
      RailActor_StepInDir(a, r.dir, r.frames);
      ChangeActorDirection(a, r.dir);
      a->anmStatus = r.status;
      FldAct_SetMoveStart(a);
      return Next(a);
    case ROW_DASH_LEFT: {
      auto *w = Work<WalkWork>(a);
      *w = {12, 2, 2, 0, 0x8000};
      // Two frames of 0x8000 make one tile to the left. The facing is not changed.
      FldAct_StepGPosInDir(a, 2);
      a->anmStatus = 12;
      return Next(a);
    }
    default: return Next(a);
  }
}

BOOL Move(FldActor *a, const Row &r) {
  switch (r.family) {
    case ROW_WALK: {
      auto *w = Work<WalkWork>(a);
      MoveWorld(a, w->dir, w->distance);
      // The count drops after the move, so the last frame both moves and finishes.
      return --w->frames == 0 ? Finish(a, 0) : FALSE;
    }
    case ROW_WALK_TABLE: {
      auto *w = Work<TableWork>(a);
      MoveWorld(a, w->dir, w->table[w->counter]);
      return ++w->counter >= w->frames ? Finish(a, 0) : FALSE;
    }
    case ROW_STAY_WALK: {
      auto *w = Work<WalkWork>(a);
      // Nothing moves during a step on the spot; only the animation status holds until the frames
      // run out, so FLDACT_MV_END is not raised.
      if (--w->frames != 0) return FALSE;
      a->moveFlags |= FLDACT_MV_ACMD_END;
      a->anmStatus = 0;
      return Next(a);
    }
    case ROW_JUMP: {
      auto *w = Work<JumpWork>(a);
      if (w->distance) {
        MoveWorld(a, w->dir, w->distance);
        // The next tile is claimed on the frame after a whole one was crossed. At 0x2000 a frame,
        // travelled reaches 0x10000 after 8 moves, and the ninth claims tile two. A jump ending
        // exactly there claims no further tile.
        if (w->travelled > 0xFFFF) {
          w->travelled = 0;
          FldAct_StepGPosInDir(a, w->dir);
          FldAct_SetMoveStart(a);
        }
        w->travelled += w->distance;
      }
      const u32 progress = (u32)w->progress + w->step;
      w->progress = (u16)(progress > (u32)PROGRESS_MAX ? (u32)PROGRESS_MAX : progress);
      // The top byte of progress picks the height: with a step of 256, the first frame uses entry
      // 1 and the fifteenth entry 15.
      SetOffsetY(a, ACMD_HEIGHT_TABLES[w->kind % ACMD_HEIGHT_KINDS][w->progress >> 8]);
      if (--w->frames != 0) return FALSE;
      // The offset must return to zero here, or the actor would stay lifted by the last height
      // drawn.
      SetOffsetY(a, 0);
      Finish(a, FLDACT_MV_JUMP_END);
      QJL_SndSEPlay(SE_LANDING);
      return TRUE;
    }
    case ROW_WAIT: {
      auto *w = Work<CountWork>(a);
      // Tested before counting, so the frame that finds zero goes straight on to the end step.
      if (w->counter == 0) return Next(a);
      w->counter--;
      return FALSE;
    }
    case ROW_RISE: {
      auto *w = Work<CountWork>(a);
      w->offset += w->speed;
      SetOffsetY(a, w->offset);
      // Each frame adds 2 to the quotient, so 40 is reached after 20 frames at 0x140000. The
      // offset is left there, keeping the actor up after the command.
      return w->offset / 0x8000 >= 40 ? Next(a) : FALSE;
    }
    case ROW_FALL: {
      auto *w = Work<CountWork>(a);
      // Held at zero so that the exact test below ends the fall even if a step would pass the
      // ground.
      w->offset = w->offset + w->speed < 0 ? 0 : w->offset + w->speed;
      SetOffsetY(a, w->offset);
      return w->offset == 0 ? Next(a) : FALSE;
    }
    case ROW_STAY_COUNT: {
      auto *w = Work<CountWork>(a);
      if (++w->counter >= w->limit) return Next(a);
      return FALSE;
    }
    case ROW_BOB: {
      static constexpr FX_fx32 kBob[10] = {0, 0, 0, 0, 0, 0x4000, 0x4000, 0x3000, 0x1000, 0};
      auto *w = Work<CountWork>(a);
      // The index stops at the last entry, so frames 10 to 19 repeat its zero and the actor rests
      // until the count of 20.
      SetOffsetY(a, kBob[w->counter < 9 ? w->counter : 9]);
      return ++w->counter >= 20 ? Next(a) : FALSE;
    }
    case ROW_STAY_22: {
      auto *w = Work<CountWork>(a);
      // With the frame spent in init, this ends in the twenty-third frame.
      return ++w->counter > 21 ? Next(a) : FALSE;
    }
    case ROW_RAIL_WALK:
      // A nonzero answer means the unit is still on its way, so the command lasts as long as the
      // rail step does.
      if (RailActor_AdvanceUnit(a)) return FALSE;
      a->moveFlags |= FLDACT_MV_ACMD_END | FLDACT_MV_END;
      a->anmStatus = 0;
      a->acmdState++;
      return TRUE;
    case ROW_RAIL_JUMP: {
      auto *w = Work<JumpWork>(a);
      bool moving = w->distance && RailActor_AdvanceUnit(a);
      // Once the unit comes to rest with tiles left, the next rail step starts in the same frame,
      // so the jump does not pause between tiles.
      if (w->distance && !moving && w->travelled > 0) {
        w->travelled--;
        RailActor_StepInDir(a, w->dir, 8);
        moving = true;
      }
      const u32 progress = (u32)w->progress + w->step;
      w->progress = (u16)(progress > (u32)PROGRESS_MAX ? (u32)PROGRESS_MAX : progress);
      SetOffsetY(a, ACMD_HEIGHT_TABLES[w->kind % ACMD_HEIGHT_KINDS][w->progress >> 8]);
      // Guarded because the unit can outlast the arc; without the test the byte would wrap from 0
      // to 255.
      if (w->frames) w->frames--;
      // Both the arc and the rail step have to be over before the landing.
      if (w->frames || moving) return FALSE;
      SetOffsetY(a, 0);
      a->moveFlags |= FLDACT_MV_ACMD_END | FLDACT_MV_END | FLDACT_MV_JUMP_END;
      a->anmStatus = 0;
      a->acmdState++;
      QJL_SndSEPlay(SE_LANDING);
      return TRUE;
    }
    case ROW_DASH_LEFT: {
      auto *w = Work<WalkWork>(a);
      MoveWorld(a, w->dir, w->distance);
      if (--w->frames != 0) return FALSE;
      // Settles the grid position without FLDACT_MV_END; the command's own end flag still comes
      // from the end step.
      SetActorInitialGPosToNowGPos(a);
      return Next(a);
    }
    default: return Next(a);
  }
}

// Families whose init leads straight to the end step.
bool HasMove(Family f) {
  return f != ROW_FACE && f != ROW_FLAG_SET && f != ROW_FLAG_CLEAR && f != ROW_ANIME_10 && f != ROW_OFFSET_RESET &&
         f != ROW_NOTHING;
}

} // namespace

// ---------------------------------------------------------------- the command on an actor
void FldAct_SetAcmd(FldActor *actor, u32 id) {
  // For commands given from outside: FLDACT_MV_ACMD_SET stays up after the command ends, so the
  // giver can see its result.
  actor->acmd = (s16)id;
  actor->acmdState = 0;
  actor->moveFlags = (actor->moveFlags | FLDACT_MV_ACMD_SET) & ~FLDACT_MV_ACMD_END;
}

void FldAct_SetLocalAcmd(FldActor *actor, u32 id) {
  // Leaves FLDACT_MV_ACMD_SET alone, so FldAct_CheckAcmdEnd does not by itself count such a
  // command as pending.
  actor->acmd = (s16)id;
  actor->acmdState = 0;
  actor->moveFlags &= ~FLDACT_MV_ACMD_END;
}

BOOL IsAllActorAcmdFinished(FldActor *actor) {
  // An actor not in use also answers FALSE, so a command list waits rather than writing to it.
  if (!FldAct_IsInUse(actor) || (actor->moveFlags & FLDACT_MV_MOVING)) return FALSE;
  return !((actor->moveFlags & FLDACT_MV_ACMD_SET) && !(actor->moveFlags & FLDACT_MV_ACMD_END));
}

BOOL FldAct_CheckAcmdEnd(FldActor *actor) {
  return !(actor->moveFlags & FLDACT_MV_ACMD_SET) || (actor->moveFlags & FLDACT_MV_ACMD_END);
}

BOOL FldAct_EndAcmd(FldActor *actor) {
  // Refuses while a command is still running; FldAct_FreeAcmd below drops it regardless.
  if ((actor->moveFlags & FLDACT_MV_ACMD_SET) && !(actor->moveFlags & FLDACT_MV_ACMD_END)) return FALSE;
  actor->moveFlags &= ~(FLDACT_MV_ACMD_SET | FLDACT_MV_ACMD_END);
  return TRUE;
}

void FldAct_FreeAcmd(FldActor *actor) {
  actor->moveFlags &= ~(FLDACT_MV_ACMD_SET | FLDACT_MV_ACMD_END);
  actor->acmd = FLDACT_NO_ACMD;
  actor->acmdState = 0;
}

BOOL FieldAcmdTCB_SetAcmdEnd(FldActor *actor) {
  actor->moveFlags |= FLDACT_MV_ACMD_END;
  // FALSE breaks the loop in FieldAcmdTCB_RunCmds. The id stays in place, so a further run raises
  // the flag again.
  return FALSE;
}

// An id without a row (past 219, or 189-191) ends at once.
BOOL FldAct_ExecAcmd(FldActor *actor) {
  // Read as unsigned, so a negative id becomes a large one without a row.
  const u32 id = (u16)actor->acmd;
  const bool hasRow = id < ACMD_TABLE_ROWS && (id < ACMD_GAME_ROWS || id >= ACMD_PORT_FIRST);
  const Row r = (actor->status & FLDACT_RAIL) ? RailRow(id) : hasRow ? GridRow(id) : Row{};
  // The end state is 0 without a row, 1 when init does the work and 2 otherwise. A walk of 8
  // frames goes through Init and its first Move in one frame, and reaches state 2 in the eighth.
  const s32 end = r.family == ROW_NONE ? 0 : HasMove(r.family) ? 2 : 1;
  if (actor->acmdState >= end) return FieldAcmdTCB_SetAcmdEnd(actor);
  return actor->acmdState == 0 ? Init(actor, r) : Move(actor, r);
}

BOOL FieldAcmdTCB_RunCmds(FldActor *actor) {
  BOOL result = FALSE;
  // Steps run on within the frame until one answers FALSE, so short steps cost no extra frames.
  while (actor->acmd != (s16)FLDACT_NO_ACMD)
    if (!(result = FldAct_ExecAcmd(actor))) break;
  return result;
}

BOOL FieldAcmdTCB_Update(FldActor *actor) {
  if (actor->acmd != (s16)FLDACT_NO_ACMD) {
    FieldAcmdTCB_RunCmds(actor);
    // TRUE from here means the actor can take a new command. The end flag is lowered along with
    // the id, so callers must act on the answer and not look for the flag afterwards.
    if (!(actor->moveFlags & FLDACT_MV_ACMD_END)) return FALSE;
  }
  actor->moveFlags &= ~FLDACT_MV_ACMD_END;
  actor->acmd = FLDACT_NO_ACMD;
  actor->acmdState = 0;
  return TRUE;
}

// The first row that holds the id supplies its counterpart for the wanted direction. Ids outside
// the table and directions above 3 come back unchanged.
u32 GetAcmdForDir(u32 dir, u32 id) {
  if (dir > 3) return id;
  for (const auto &row : ACMD_DIR_LUT)
    for (u32 v : row)
      if (v == id) return row[dir];
  return id;
}

// ---------------------------------------------------------------- command lists
namespace {

BOOL ListBegin(FieldAcmdTCBWork *w) {
  // Starts an entry's repeat count, so repeats must return to state 1 and not here.
  w->repeat = 0;
  w->state = 1;
  return TRUE;
}
BOOL ListWaitReady(FieldAcmdTCBWork *w) {
  if (!IsAllActorAcmdFinished(w->actor)) return FALSE;
  w->state = 2;
  return TRUE;
}
BOOL ListCommit(FieldAcmdTCBWork *w) {
  // Yields after setting the command, so the actor can run it before the end is checked.
  FldAct_SetAcmd(w->actor, w->entry->id);
  w->state = 3;
  return FALSE;
}
BOOL ListCheckEnd(FieldAcmdTCBWork *w) {
  if (!FldAct_CheckAcmdEnd(w->actor)) return FALSE;
  w->state = 4;
  return TRUE;
}
BOOL ListAdvance(FieldAcmdTCBWork *w) {
  // The entry has already run once when this is counted, so counts 0 and 1 both mean one run and 3
  // means three.
  if (++w->repeat < w->entry->count) {
    w->state = 1;
    return TRUE;
  }
  w->entry++;
  // The end mark is looked for after an entry has run, so a list must begin with a real command.
  if (w->entry->id == ACMD_LIST_END) {
    // The work stays allocated in state 5, doing nothing, until FieldAcmdTCB_Remove.
    w->ended = 1;
    w->state = 5;
    return FALSE;
  }
  w->state = 0;
  return TRUE;
}

BOOL ListStep(FieldAcmdTCBWork *w) {
  switch (w->state) {
    case 0: return ListBegin(w);
    case 1: return ListWaitReady(w);
    case 2: return ListCommit(w);
    case 3: return ListCheckEnd(w);
    case 4: return ListAdvance(w);
    default: return FALSE;
  }
}

} // namespace

void FieldAcmdTCB_Callback(QJL_TCB *, void *work) {
  auto *w = (FieldAcmdTCBWork *)work;
  // Several states can pass in one frame: an ended command, the advance and the next command's
  // start need no frame between them when the actor is free.
  while (ListStep(w)) {
  }
}

QJL_TCB *FieldAcmdTCB_Create(FldActor *actor, const AcmdListEntry *list) {
  FldActSys *sys = actor->system;
  auto *w = (FieldAcmdTCBWork *)QJL_HeapAllocate((HeapID)(FldActSys_GetFieldHeapID(sys) | HEAPID_TAIL),
                                                 sizeof(FieldAcmdTCBWork), TRUE, field_acmd_tcb_sFileName, __LINE__);
  w->actor = actor;
  // The list is not copied; it has to outlive the task.
  w->entry = list;
  QJL_TCB *task = GetMMSysTCBMgr(sys) ? QJL_TCBMgrAddTask(GetMMSysTCBMgr(sys), FieldAcmdTCB_Callback, w,
                                                         FldActSys_GetTaskPriority(sys) - 2u)
                                      : nullptr;
  // Without a free task slot the list does not run; its owner sees it ended.
  if (!task) QJL_HeapFree(w);
  return task;
}

// A null task counts as ended, so an owner waiting for a list that could not start does not wait
// forever.
BOOL FieldAcmdTCB_CheckEnded(QJL_TCB *task) { return !task || ((FieldAcmdTCBWork *)QJL_TCBGetData(task))->ended; }

void FieldAcmdTCB_Remove(QJL_TCB *task) {
  if (!task) return;
  auto *w = (FieldAcmdTCBWork *)QJL_TCBGetData(task);
  // The actor is read from the work, so this precedes the free. It clears the command flags of a
  // finished command; one still running keeps them.
  FldAct_EndAcmd(w->actor);
  QJL_HeapFree(w);
  QJL_TCBRemove(task);
}

// ---------------------------------------------------------------- the host's faster steps
// The direction is the place in the command's group of four: the groups
// from 163 and 167 do not start at a multiple of four, and their low two
// bits would turn the step.
u32 PortAcmd_Faster(u32 id, u32 setting) {
  if (setting != 2 && setting != 4) return id;
  const bool quad = setting == 4;
  static constexpr struct {
    u16 first, twice, four;
  } kGroups[] = {{12, 16, 20}, {16, 20, 200}, {36, 40, 40},  {76, 204, 208},
                 {88, 192, 196}, {163, 212, 216}, {167, 76, 204}};
  for (const auto &g : kGroups)
    if (id >= g.first && id < g.first + 4u) return (quad ? g.four : g.twice) + (id - g.first);
  return id;
}

u32 PortAcmd_FasterRail(u32 id, u32 setting) {
  if (setting != 2 && setting != 4) return id;
  const u32 d = id & 3;
  if (id >= 12 && id <= 15) return (setting == 4 ? 20 : 16) + d;
  // Both settings stop at the two-frame walk, unlike the grid, which goes on to one-frame ids.
  if (id >= 16 && id <= 19) return 20 + d;
  if (id >= 88 && id <= 91) return 192 + d;
  return id;
}

u32 PortAcmd_GetGameAcmd(FldActor *actor) {
  // Low bits are enough here, since the host's groups start at multiples of four: 214 gives 165.
  // The way back is not exact: 204 gives 76 even when it stood in for 167.
  const u32 id = (u16)actor->acmd, d = id & 3;
  if (id >= 192 && id <= 199) return 88 + d;
  if (id >= 200 && id <= 203) return 20 + d;
  if (id >= 204 && id <= 211) return 76 + d;
  if (id >= 212 && id <= 219) return 163 + d;
  return id;
}

BOOL PortAcmd_TakeStep1F(FldActor *actor) {
  const u32 id = (u16)actor->acmd;
  const BOOL took = sPortStep1F && id >= 196 && id <= 203;
  // Lowered whatever the answer, so a second call gives FALSE until another one-frame walk starts.
  sPortStep1F = FALSE;
  return took;
}


} // namespace QZ_NS
