// The city crowd's process: the passers-by's pool and lanes, their walking
// and side steps, the talkers who stop in front of the player, and the
// street's speech balloons.
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/ev_time.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_async_proc.h"
#include "m2/field_event_check.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/quentara_rush.h"
#include "m2/script_msg.h"

namespace QZ_NS {

// Runs a street crowd from a zone's archive data through three entry points that share one work
// block. Init loads the configuration, creates one hidden actor per pool record, fills the lanes
// as if the crowd had long been walking and prepares the balloons. Update then spawns on lane
// timers, moves the active records and steps the balloons. A record that ends its lane is hidden
// and reused, so actors are created in Init and deleted in Free. A null w->player tells Update and
// Free that there is nothing to do.
QZ_MACHDATA static ZoneNPC sPasserbyTemplate;
QZ_ASSET(QZ_GAME_CODE, "quentara_rush_sPasserbyTemplate", sPasserbyTemplate, "u16*12,u32,u16*2,s32")
QZ_MACHDATA static u8 sBalloonX[QUENTARA_RUSH_BALLOONS];
QZ_ASSET(QZ_GAME_CODE, "quentara_rush_sBalloonX", sBalloonX, "u8")
QZ_MACHDATA static u8 sBalloonY[QUENTARA_RUSH_BALLOONS];
QZ_ASSET(QZ_GAME_CODE, "quentara_rush_sBalloonY", sBalloonY, "u8")

static_assert(sizeof(QuentaraPasserby) == 40 && sizeof(QuentaraRushConfig) == 72 && sizeof(QuentaraRushBalloons) == 152 &&
                  sizeof(QuentaraRushWork) == 1520,
              "the crowd's work as the process allots it");

namespace {

enum : u32 {
  CROWD_ARCHIVE = 183,
  ZONE_LIST_MEMBER = 5,
  LOOK_MEMBER = 6,
  // A row is a u32 object code followed by LOOK_SCRIPTS u16 script numbers: 4 + 6 * 2 = 16 bytes.
  LOOK_ROW = 16,
  LOOK_SCRIPTS = 6,
  BALLOON_ARCHIVE = 3,
  BALLOON_FILE = 209,
  // With a life no longer than the shortest interval, one balloon is gone before the next appears.
  // Shown at update t, it has age 1 at the end of that update and is hidden at t + 15, while the
  // next can come at t + 16 at the earliest.
  BALLOON_LIFE = 16,
  BALLOON_MIN_INTERVAL = 16,
};

// The division helper packs both results in 64 bits, the remainder in the high word and the
// quotient in the low one: 17 by 5 gives 2 here and 3 from Div.
u32 Mod(u32 value, u32 divisor) { return (u32)(_u32_div_f(value, divisor) >> 32); }
u32 Div(u32 value, u32 divisor) { return (u32)_u32_div_f(value, divisor); }
s32 Sign(s32 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The interval of a day period; a period past the table reads period 0
// and a negative interval 0.
u32 Interval(const QuentaraRushConfig &c, u32 period) {
  const s32 v = c.interval[period < 5 ? period : 0];
  return v < 0 ? 0 : (u32)v;
}

// The table is indexed by the direction value itself, so its order must follow the numbering of
// the DIR constants. A value of 4 or more comes back unchanged.
u32 Perpendicular(u32 d) {
  static const u8 kPerp[4] = {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN};
  return d < 4 ? kPerp[d] : d;
}

// Takes the lowest free record, or null when the pool is full. The record stays free until
// Passerby_Start marks it active, so a refused spawn needs no undoing.
QuentaraPasserby *FirstFree(QuentaraRushWork *w) {
  for (QuentaraPasserby &p : w->passersby)
    if (!p.active) return &p;
  return nullptr;
}

}  // namespace

// The zone list is an array of u32 zone numbers, and a zone's index in it is also the number of
// the archive member with its configuration: a zone found at index 2 reads member 2. Each failure
// closes the archive and returns FALSE, which makes Init give up the crowd.
BOOL QuentaraRushConfig_Load(QuentaraRushWork *w, u32 zone, HeapID heap) {
  QuentaraRushConfig &c = w->config;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CROWD_ARCHIVE, heap);
  if (!arc) return FALSE;
  const u32 listBytes = QJL_ArcToolGetDataLength(arc, ZONE_LIST_MEMBER);
  // Starts at the entry count, one past the last index, and so means "not found" if the loop ends
  // without a match.
  u32 position = listBytes / 4;
  for (u32 i = 0; i < listBytes / 4; i++) {
    u32 z = 0;
    QJL_ArcToolReadRange(arc, ZONE_LIST_MEMBER, i * 4, 4, &z);
    if (z == zone) {
      position = i;
      break;
    }
  }
  if (position == listBytes / 4) {
    std::fprintf(stderr, "qzport: zone %u is not in the crowd's zone list (archive %u); no crowd\n", zone, CROWD_ARCHIVE);
    QJL_ArcToolFree(arc);
    return FALSE;
  }
  if (QJL_ArcToolGetDataLength(arc, position) < QUENTARA_RUSH_CONFIG_BYTES) {
    std::fprintf(stderr, "qzport: the crowd's configuration of zone %u (archive %u, member %u) is short; no crowd\n",
                 zone, CROWD_ARCHIVE, position);
    QJL_ArcToolFree(arc);
    return FALSE;
  }
  QJL_ArcToolReadRange(arc, position, 0, QUENTARA_RUSH_CONFIG_BYTES, &c);
  // The counts come from data and later bound loops and random picks over fixed arrays, so they
  // are cut to the array sizes right after the read.
  if (c.laneCount > QUENTARA_RUSH_LANES) c.laneCount = QUENTARA_RUSH_LANES;
  if (c.lookCount > QUENTARA_RUSH_LOOKS) c.lookCount = QUENTARA_RUSH_LOOKS;
  const u32 lookBytes = QJL_ArcToolGetDataLength(arc, LOOK_MEMBER);
  // This copy outlives the archive handle and is released in QuentaraRush_Free. A member shorter
  // than one row leaves a null table with zero rows, and TalkScript then returns 0.
  c.lookTable = lookBytes >= LOOK_ROW ? (const u8 *)QJL_ArcToolReadHeapNew(arc, LOOK_MEMBER, heap) : nullptr;
  c.lookRows = c.lookTable ? lookBytes / LOOK_ROW : 0;
  c.timers[0] = c.timers[1] = 0;
  QJL_ArcToolFree(arc);
  return TRUE;
}

namespace {

// Finds the row of the object code and picks one of its scripts by r: r = 8 gives index 2, at byte
// 8 of the row. Without a matching row the script is 0.
u16 TalkScript(const QuentaraRushConfig &c, u16 objCode, u32 r) {
  for (u32 row = 0; row < c.lookRows; row++) {
    const u8 *p = c.lookTable + row * LOOK_ROW;
    u32 code;
    // Copied out bytewise because the table is a plain byte buffer, which promises no alignment
    // for a u32.
    std::memcpy(&code, p, 4);
    if (code != objCode) continue;
    u16 script;
    std::memcpy(&script, p + 4 + 2 * (r % LOOK_SCRIPTS), 2);
    return script;
  }
  return 0;
}

// The walk script set here is also a mark: Update compares against it to tell a talker on the move
// from one standing with its talk script.
void WalkerSetup(FieldActor *a, BOOL collision) {
  FldAct_SetHeightCalcDisabled(a, TRUE);
  FldAct_SetMapAttrDisabled(a, TRUE);
  SetActorCollisionEnabled(a, collision);
  SetActorSCRID(a, QUENTARA_RUSH_WALK_SCRIPT);
}

void Passerby_Init(QuentaraRushWork *w, u32 k, u32 zone) {
  QuentaraRushConfig &c = w->config;
  QuentaraPasserby &p = w->passersby[k];
  const u32 r = QJL_RandomLC(0);
  // Writes into the shared template, which therefore keeps the code of the last record.
  // Passerby_Start asks the actor for its own code for that reason. The code must be set before
  // the talk script is looked up and the actor created, as both use it.
  sPasserbyTemplate.objCode = c.looks[Mod(r, c.lookCount)];
  const u32 r2 = QJL_RandomLC(0);
  p.actorId = (u16)(QUENTARA_RUSH_FIRST_ACTOR + k);
  p.talkScript = TalkScript(c, sPasserbyTemplate.objCode, r2);
  p.actor = CreateNewActorByEntityNoWKOBJCODE(w->actors, &sPasserbyTemplate, zone);
  p.active = p.step = p.kind = p.direction = 0;
  p.walkBase = QuentaraRushConfig_GetWalkAcmd(c.speed);
  if (!p.actor) return;
  SetActorHidden(p.actor, TRUE);
  FldAct_SetMoveBitAttrEffectOff(p.actor, TRUE);
  // Shifts the figure sideways so that the crowd does not walk in exact columns: a draw of 0 gives
  // -4.0 units, a draw of 0x4000 gives no shift.
  const VEC_Vec offset{(FX_fx32)QJL_RandomLC(0x8000) - 0x4000, 0, 0};
  SetActorWPosOffset(p.actor, &offset);
}

// Brings a free record to life by transplanting its existing actor to the entry cell. The
// parameter a is how many cells into the lane it enters, so a lane of 20 entered at 5 leaves 15
// steps.
void Passerby_Start(QuentaraPasserby &p, const QuentaraRushLane &lane, s32 x, s32 z, u8 kind, u32 a) {
  ZoneNPC npc = sPasserbyTemplate;
  npc.objCode = FldAct_GetObjCode(p.actor);
  npc.direction = lane.direction;
  npc.id = p.actorId;
  ZoneNPC_SetGridPos(&npc, (u16)x, (u16)z, 0);
  FldAct_Transplant(p.actor, &npc);
  p.active = 1;
  SetActorHidden(p.actor, FALSE);
  p.kind = kind;
  p.direction = (u8)lane.direction;
  p.step = PASSERBY_MOVING;
  p.stepsLeft = (u16)(lane.length - a);
  p.sideStepping = p.sideDirection = 0;
  FldAct_SetMoveBitAttrEffectOff(p.actor, TRUE);
  // Points into the configuration inside the work block, so the lanes must stay in place while the
  // record is active.
  p.lane = &lane;
  WalkerSetup(p.actor, kind == PASSERBY_TALKER);
}

// Whether a talker stands in the entry cell (occupied) or ahead of it on
// the lane's line.
enum class Ahead { NONE, TALKER, OCCUPIED };
// Compares the signs of the offset with the lane's direction vector, so distance does not matter.
// With direction (0, 1) and entry (10, 5), a talker at (10, 12) has signs (0, 1) and is ahead,
// while one at (11, 12) has (1, 1) and is not.
Ahead QuentaraRush_FindTalkerAhead(QuentaraRushWork *w, const QuentaraRushLane &lane, s32 x, s32 z) {
  const s32 ux = GetDirectionVectorCompX(lane.direction), uz = GetDirectionVectorCompZ(lane.direction);
  for (QuentaraPasserby &p : w->passersby) {
    if (!p.active || p.kind != PASSERBY_TALKER || !p.actor) continue;
    const s32 sx = Sign(GetGPosX(p.actor) - x), sz = Sign(GetGPosZ(p.actor) - z);
    if (sx == 0 && sz == 0) return Ahead::OCCUPIED;
    if (sx == ux && sz == uz) return Ahead::TALKER;
  }
  return Ahead::NONE;
}

// Picks a random cell across the lane and moves it a cells along the walking direction. An
// occupied entry cell leaves the record free, so callers cannot count on a spawn.
void QuentaraRush_SpawnPasserby(QuentaraRushWork *w, QuentaraPasserby &p, const QuentaraRushLane &lane, u32 a) {
  if (!p.actor) return;
  const u32 r = QJL_RandomLC(0);
  s32 x, z;
  if (lane.direction == DIR_UP || lane.direction == DIR_DOWN) {
    // Both edges belong to the lane, hence the + 1: x0 = 10 and x1 = 13 give four cells, 10 to 13.
    x = lane.x0 + (s32)Mod(r, (u32)(lane.x1 - lane.x0 + 1));
    z = lane.direction == DIR_UP ? lane.z0 - (s32)a : lane.z0 + (s32)a;
  } else {
    x = lane.direction == DIR_LEFT ? lane.x0 - (s32)a : lane.x0 + (s32)a;
    z = lane.z0 + (s32)Mod(r, (u32)(lane.z1 - lane.z0 + 1));
  }
  const Ahead ahead = QuentaraRush_FindTalkerAhead(w, lane, x, z);
  if (ahead == Ahead::OCCUPIED) return;
  // A tenth of the draws make a talker, provided none stands ahead on the same line. The same r
  // chose the cell, so changing how one is derived also shifts the other.
  const u8 kind = ahead == Ahead::NONE && Mod(r, 10) == 0 ? PASSERBY_TALKER : PASSERBY_WALKER;
  Passerby_Start(p, lane, x, z, kind, a);
}

// Places passers-by where earlier spawns would have got to by now, counting six units of interval
// as one cell. Length 20 and interval 30 give 120 / 30 = 4 of them, at cells 0, 5, 10 and 15. The
// last sum stays below length * 6, so each one starts with at least one step left.
void QuentaraRush_FillLanes(QuentaraRushWork *w, u32 period) {
  QuentaraRushConfig &c = w->config;
  const u32 interval = Interval(c, period);
  for (u32 l = 0; l < c.laneCount; l++) {
    const QuentaraRushLane &lane = c.lanes[l];
    const u32 n = Div((u32)lane.length * 6, interval);
    u32 sum = 0;
    for (u32 i = 0; i < n; i++) {
      QuentaraPasserby *p = FirstFree(w);
      if (!p) break;  // the pool is full: the rest would find none either
      QuentaraRush_SpawnPasserby(w, *p, lane, sum / 6);
      sum += interval;
    }
  }
}

// Accepts either of the other actor's two grid positions, the current or the initial one.
// IsPosAhead takes max before min, the reverse of the order here.
bool Passerby_IsActorAhead(QuentaraPasserby &p, FieldActor *other, s32 min, s32 max) {
  const s32 x = GetGPosX(p.actor), z = GetGPosZ(p.actor);
  return IsPosAhead(x, z, GetGPosX(other), GetGPosZ(other), max, min, p.direction) ||
         IsPosAhead(x, z, FldAct_GetInitGPosX(other), FldAct_GetInitGPosZ(other), max, min, p.direction);
}

// Searches the field's whole actor system, not just the crowd, and returns the first match in its
// order, which need not be the nearest.
FieldActor *Passerby_FindActorAhead(QuentaraRushWork *w, QuentaraPasserby &p, s32 min, s32 max) {
  FieldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(w->actors, &a, &i)) {
    if (a == p.actor || CheckActorFlag(a, FLDACT_NO_COLLISION) || IsActorHidden(a)) continue;
    if (Passerby_IsActorAhead(p, a, min, max)) return a;
  }
  return nullptr;
}

// Chooses a direction across the lane. Someone facing along the lane is passed on a random side,
// someone facing across it is passed behind their back. stepsLeft is untouched because a side step
// gains no ground along the lane.
void Passerby_StepAside(QuentaraPasserby &p, FieldActor *other) {
  const u32 face = GetActorFaceDir(other);
  u32 d;
  if (p.sideStepping) {
    // Keeps to the side taken before, so that the walker does not waver between two cells. The
    // flag stays set until Passerby_Start clears it.
    d = p.sideDirection;
  } else if (face == p.direction || face == GetInverseDirection(p.direction)) {
    d = Perpendicular(face);
    if (QJL_RandomLC(2) != 0) d = GetInverseDirection(d);
  } else {
    d = GetInverseDirection(face);
  }
  const QuentaraRushLane &lane = *p.lane;
  const s32 nx = GetGPosX(p.actor) + GetDirectionVectorCompX(d), nz = GetGPosZ(p.actor) + GetDirectionVectorCompZ(d);
  // Turns back a step that would leave the lane's width: with x from 10 to 13, a walker at 13
  // heading for 14 goes to 12 instead. The turned direction is the one remembered.
  if ((d == DIR_UP || d == DIR_DOWN) && (nz < lane.z0 || nz > lane.z1)) d = GetInverseDirection(d);
  else if ((d == DIR_LEFT || d == DIR_RIGHT) && (nx < lane.x0 || nx > lane.x1)) d = GetInverseDirection(d);
  FldAct_SetAcmd(p.actor, (u16)(p.walkBase + d));
  p.sideStepping = 1;
  p.sideDirection = (u16)d;
}

// Movement commands lie in runs of four, one per direction, so base 12 with direction 1 is command
// 13. Passerby_Common has ruled out stepsLeft being 0, which keeps the unsigned count from
// wrapping.
void Passerby_Walk(QuentaraPasserby &p) {
  FldAct_SetAcmd(p.actor, (u16)(p.walkBase + p.direction));
  p.stepsLeft--;
}

void Passerby_End(QuentaraPasserby &p) {
  p.active = p.kind = p.direction = p.step = 0;
  SetActorHidden(p.actor, TRUE);
}

// Steps 0 and 2, shared; true while the record goes on to decide.
bool Passerby_Common(QuentaraPasserby &p) {
  // Reached one update after the count ran out, since the check below merely sets this step.
  if (p.step == PASSERBY_FINISHED) {
    Passerby_End(p);
    return false;
  }
  if (p.step == PASSERBY_MOVING) {
    if (!FldAct_CheckAcmdEnd(p.actor)) return false;
    // Stored rather than passed through, so that a talker who stands still decides again at the
    // next update without waiting for a command.
    p.step = PASSERBY_DECIDING;
  }
  if (p.stepsLeft == 0) {
    p.step = PASSERBY_FINISHED;
    return false;
  }
  return true;
}

void Passerby_UpdateWalker(QuentaraRushWork *w, QuentaraPasserby &p) {
  if (!Passerby_Common(p)) return;
  // A walker looks from its own cell to two cells ahead, a talker just to one.
  if (FieldActor *other = Passerby_FindActorAhead(w, p, 0, 2)) Passerby_StepAside(p, other);
  else Passerby_Walk(p);
  p.step = PASSERBY_MOVING;
}

// Stops while the player is exactly one cell ahead. The early return leaves the step at deciding
// and the step count as it was, so the test repeats each update and the walk resumes, with the
// walk script back, once the player moves off.
void Passerby_UpdateTalker(QuentaraRushWork *w, QuentaraPasserby &p) {
  if (!Passerby_Common(p)) return;
  FieldActor *player = w->player ? FieldPlayer_GetActor(w->player) : nullptr;
  if (player && Passerby_IsActorAhead(p, player, 1, 1)) {
    SetActorSCRID(p.actor, p.talkScript);  // stands still to be talked to
    return;
  }
  if (FieldActor *other = Passerby_FindActorAhead(w, p, 0, 1)) {
    Passerby_StepAside(p, other);
    // Having stepped aside, a talker stays a plain walker without collision for the rest of its
    // lane.
    p.kind = PASSERBY_WALKER;
    WalkerSetup(p.actor, FALSE);
  } else {
    Passerby_Walk(p);
    SetActorSCRID(p.actor, QUENTARA_RUSH_WALK_SCRIPT);
  }
  p.step = PASSERBY_MOVING;
}

// Counts each lane's timer up to the interval and spawns on the update after: with interval 30,
// thirty updates count and the thirty-first spawns.
void QuentaraRush_SpawnPassersby(QuentaraRushWork *w, u32 period) {
  QuentaraRushConfig &c = w->config;
  const s32 interval = (s32)Interval(c, period);
  for (u32 l = 0; l < c.laneCount; l++) {
    if (c.timers[l] < interval) {
      c.timers[l]++;
      continue;
    }
    QuentaraPasserby *p = FirstFree(w);
    if (!p) continue;  // held until a record frees up
    QuentaraRush_SpawnPasserby(w, *p, c.lanes[l], 0);
    // Restarts even if the entry cell was occupied and nobody appeared; a full pool, by contrast,
    // leaves the timer run out and tries again next update.
    c.timers[l] = 0;
  }
}

// ---------------------------------------------------------------- balloons

void QuentaraRushBalloon_Hide(QuentaraRushBalloons &b, QuentaraRushBalloon &s) {
  if (!s.active) return;
  if (b.printer) MsgBGPrinter_DeleteSubMsgWin(b.printer, s.number);
  s.active = 0;
  s.age = 0;
}

// The slot's number doubles as the window number, which is how Hide finds the window again.
void QuentaraRushBalloon_Show(QuentaraRushWork *w, QuentaraRushBalloon &s) {
  QuentaraRushBalloons &b = w->balloons;
  const u32 r = QJL_RandomLC(0);
  s.active = 1;
  s.age = 0;
  if (b.printer)
    MsgBGPrinter_AddSubMsgWinMsg(b.printer, b.messages, w->config.firstMessage + Mod(r, w->config.messageCount), s.number,
                                 s.x, s.y, 8, 2);
}

void QuentaraRushBalloons_Init(QuentaraRushWork *w, Field *field, u32 period, HeapID heap) {
  QuentaraRushBalloons &b = w->balloons;
  const u32 r = QJL_RandomLC(0);
  b.counter = 0;
  // The wait is random but at least 16: an interval of 60 gives 16 to 75 updates.
  b.interval = (s16)(Mod(r, Interval(w->config, period)) + BALLOON_MIN_INTERVAL);
  b.messages = QJL_MsgSysLoadData(0, BALLOON_ARCHIVE, BALLOON_FILE, heap);
  b.printer = Field_GetMsgBGSys(field);
  b.next = r % QUENTARA_RUSH_BALLOONS;
  for (u32 k = 0; k < QUENTARA_RUSH_BALLOONS; k++)
    b.slots[k] = QuentaraRushBalloon{0, sBalloonX[k], sBalloonY[k], (u16)k, 0};
}

void QuentaraRushBalloons_Update(QuentaraRushWork *w, Field *field, u32 period) {
  QuentaraRushBalloons &b = w->balloons;
  const u32 r = QJL_RandomLC(0);
  // While an event runs the balloons are taken down and the counter is held, not reset, so the
  // wait goes on from there afterwards.
  if (Field_IsEventRunning(field)) {
    QuentaraRush_ClearBalloons(w);
    return;
  }
  if (++b.counter >= b.interval) {
    QuentaraRushBalloon_Show(w, b.slots[b.next]);
    b.counter = 0;
    b.next = (b.next + 1) % QUENTARA_RUSH_BALLOONS;
    b.interval = (s16)(Mod(r, Interval(w->config, period)) + BALLOON_MIN_INTERVAL);
  }
  for (QuentaraRushBalloon &s : b.slots)
    if (s.active && ++s.age >= (s16)BALLOON_LIFE) QuentaraRushBalloon_Hide(b, s);
}

}  // namespace

// Returns the first command of a run of four; the caller adds the direction, so speed 4 and
// direction 2 make 18.
u16 QuentaraRushConfig_GetWalkAcmd(u8 speed) {
  switch (speed) {
  case 2: return 20;
  case 4: return 16;
  case 6: return 76;
  case 16: return 8;
  default: return 12;  // 8 and anything else
  }
}

// Splits the offset into a distance forward and one sideways, and wants the latter to be zero.
// Facing up from (5, 10), a position at (5, 8) is 2 ahead: inside 0 to 2, outside 1 to 1. An
// unknown direction leaves both at 0 and so matches whenever the range includes 0.
BOOL IsPosAhead(s32 ownX, s32 ownZ, s32 otherX, s32 otherZ, s32 max, s32 min, u32 direction) {
  s32 along = 0, side = 0;
  switch (direction) {
  case DIR_UP: along = ownZ - otherZ, side = ownX - otherX; break;
  case DIR_DOWN: along = otherZ - ownZ, side = ownX - otherX; break;
  case DIR_LEFT: along = ownX - otherX, side = ownZ - otherZ; break;
  case DIR_RIGHT: along = otherX - ownX, side = ownZ - otherZ; break;
  default: break;
  }
  return side == 0 && min <= along && along <= max;
}

void QuentaraRush_ClearBalloons(void *work) {
  auto *w = (QuentaraRushWork *)work;
  if (!w) return;
  for (QuentaraRushBalloon &s : w->balloons.slots) QuentaraRushBalloon_Hide(w->balloons, s);
}

void QuentaraRush_Init(FieldAsyncProc *, Field *field, void *work) {
  auto *w = (QuentaraRushWork *)work;
  if (!w || !field) return;
  const u32 zone = Field_GetPlayerStateZoneID(field);
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  const u32 period = GameData_GetDayPeriod(gd);
  const HeapID heap = Field_GetHeapID(field);
  if (!QuentaraRushConfig_Load(w, zone, heap)) return;
  // Set after the configuration has loaded, because Update and Free take a player here as the sign
  // that there is a crowd.
  w->player = Field_GetPlayer(field);
  w->actors = Field_GetActorSystem(field);
  for (u32 k = 0; k < QUENTARA_RUSH_PASSERSBY; k++) Passerby_Init(w, k, zone);
  QuentaraRush_FillLanes(w, period);
  QuentaraRushBalloons_Init(w, field, period, heap);
  Field_SetQuentaraRush(field, w);
}

void QuentaraRush_Update(FieldAsyncProc *, Field *field, void *work) {
  auto *w = (QuentaraRushWork *)work;
  if (!w || !w->player) return;
  const u32 period = Field_GetDayPeriod(field);
  QuentaraRush_SpawnPassersby(w, period);
  // During an event, talkers still walking lose their role and collision. One already standing
  // with its talk script is left alone, so a conversation keeps its partner.
  if (Field_IsEventRunning(field))
    for (QuentaraPasserby &p : w->passersby)
      if (p.active && p.kind == PASSERBY_TALKER && FldAct_GetSCRID(p.actor) == QUENTARA_RUSH_WALK_SCRIPT) {
        p.kind = PASSERBY_WALKER;
        WalkerSetup(p.actor, FALSE);
      }
  for (QuentaraPasserby &p : w->passersby) {
    if (!p.active || !p.actor) continue;
    if (p.kind == PASSERBY_TALKER) Passerby_UpdateTalker(w, p);
    else Passerby_UpdateWalker(w, p);
  }
  QuentaraRushBalloons_Update(w, field, period);
}

void QuentaraRush_Free(FieldAsyncProc *, Field *field, void *work) {
  auto *w = (QuentaraRushWork *)work;
  if (!w || !w->player) return;
  // Clears the field's pointer just when it still refers to this work block.
  if (field && Field_GetQuentaraRush(field) == w) Field_SetQuentaraRush(field, nullptr);
  for (QuentaraPasserby &p : w->passersby)
    if (p.actor) {
      DeleteActor(p.actor);
      p.actor = nullptr;
    }
  if (w->config.lookTable) QJL_HeapFree((void *)w->config.lookTable);
  w->config.lookTable = nullptr;
  // Needs the printer to delete the windows, so it runs before the printer is forgotten and the
  // messages are freed.
  QuentaraRush_ClearBalloons(w);
  w->balloons.printer = nullptr;
  if (w->balloons.messages) QJL_MsgDataFree(w->balloons.messages);
  w->balloons.messages = nullptr;
  // Makes a second Free or a late Update return at once.
  w->player = nullptr;
  w->actors = nullptr;
}

}  // namespace QZ_NS
