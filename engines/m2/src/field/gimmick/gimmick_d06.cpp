// The charged stones: a stone slides only when the first thing on its way
// is an electric rock, glides up to it and rests there; anything else makes
// the player bump. Floor marks pulse when the player steps toward them.
#include "m2/gimmick_d06.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_effects.h"
#include "m2/field_exp_obj.h"
#include "m2/field_event_check.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_electric.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/map_tile.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ZONE2_STONES = 12,
  ZONE2_MARKS = 14,
  ZONE3_STONES = 5,
  ZONE3_MARKS = 11,
  ZONE4_STONES = 3,
  ZONE4_MARKS = 11,
  ACMD_PUSH_IN_PLACE = 0x1C,
  // The longest look ahead, in tiles. A rock on the 32nd tile is still found and gives a slide of
  // 31; one further off counts as no rock.
  PROBE_LIMIT = 32,
  FLDEFF_ELECTRIC = 10,
};

// One tile is 16 units with 12 fractional bits, or 65536, the number that world positions are
// divided by elsewhere here to get tile numbers.
constexpr FX_fx32 TILE = 16 << 12;
constexpr FX_fx32 HALF_TILE = 8 << 12;

}  // namespace

// Each entry is a triple in tiles: x, height, z. CreateStone reads only the first and last, while
// InitMark uses all three.
QZ_MACHDATA static u32 sStonesZone2[ZONE2_STONES][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sStonesZone2", sStonesZone2, "u32")
QZ_MACHDATA static u32 sStonesZone3[ZONE3_STONES][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sStonesZone3", sStonesZone3, "u32")
QZ_MACHDATA static u32 sStonesZone4[ZONE4_STONES][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sStonesZone4", sStonesZone4, "u32")
QZ_MACHDATA static u32 sMarksZone2[ZONE2_MARKS][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sMarksZone2", sMarksZone2, "u32")
QZ_MACHDATA static u32 sMarksZone3[ZONE3_MARKS][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sMarksZone3", sMarksZone3, "u32")
QZ_MACHDATA static u32 sMarksZone4[ZONE4_MARKS][3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sMarksZone4", sMarksZone4, "u32")

QZ_MACHDATA static D06TableRow sStoneTables[D06_TABLE_ROWS] = {
    {0, 0, sStonesZone2}, {0, 0, sStonesZone3}, {0, 0, sStonesZone4}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sStoneTables", sStoneTables, "u32*2,ptr")
QZ_MACHDATA static D06TableRow sMarkTables[D06_TABLE_ROWS] = {
    {0, 0, sMarksZone2}, {0, 0, sMarksZone3}, {0, 0, sMarksZone4}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_d06_sMarkTables", sMarkTables, "u32*2,ptr")

namespace {

// What each row's list can hold: a ROM count past it reads only the list.
constexpr u32 kStoneCapacity[D06_TABLE_ROWS] = {ZONE2_STONES, ZONE3_STONES, ZONE4_STONES};
// The rows must stay in the order of the stone and mark tables, because the index from FindRow
// picks both the table row and its capacity.
constexpr u32 kMarkCapacity[D06_TABLE_ROWS] = {ZONE2_MARKS, ZONE3_MARKS, ZONE4_MARKS};

// Filled by StartPush and read by both handlers. The two pointers lead into the field's work, so
// that work must outlive the event.
struct PushEventData {
  u16 direction;
  u16 slot;
  // Tiles still to slide; PushEvent counts it down to 0.
  s32 distance;
  D06StoneSlot *stone;
  GimmickD06Work *work;
};
// 2 + 2 + 4 bytes and two pointers of 8 make 24, so this holds only where pointers have 64 bits.
static_assert(sizeof(PushEventData) == 24, "the push event's data");

// A zone that is in no row falls back to row 0, so callers always get a valid index.
u32 FindRow(const D06TableRow *table, u32 zone) {
  for (u32 i = 0; i < D06_TABLE_ROWS; i++)
    if (table[i].zone == zone) return i;
  return 0;
}
u32 FindStoneTable(u32 zone) { return FindRow(sStoneTables, zone); }
u32 FindMarkTable(u32 zone) { return FindRow(sMarkTables, zone); }

// Takes the smaller of the table's count and the list's size: a count of 9 on the row with 5
// stones gives 5.
u32 GetStoneCount(u32 zone) {
  const u32 row = FindStoneTable(zone);
  return sStoneTables[row].count < kStoneCapacity[row] ? sStoneTables[row].count : kStoneCapacity[row];
}
// Returns a pointer to triples. It uses the same row lookup as GetStoneCount, so count and list
// belong together for any zone.
const u32 (*GetStonePositions(u32 zone))[3] { return sStoneTables[FindStoneTable(zone)].positions; }
u32 GetMarkCount(u32 zone) {
  const u32 row = FindMarkTable(zone);
  return sMarkTables[row].count < kMarkCapacity[row] ? sMarkTables[row].count : kMarkCapacity[row];
}
const u32 (*GetMarkPositions(u32 zone))[3] { return sMarkTables[FindMarkTable(zone)].positions; }

// This area belongs to the game data's gimmick state, not to the field. That is how the placed
// mark is still there when a field is built again.
D06UserArea *UserArea(Field *field) {
  void *state = GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field)));
  return (D06UserArea *)GimmickState_GetUserData(state, D06_GIMMICK);
}

// The id is checked first because the user data may be read as a D06UserArea only while this
// gimmick is the field's own. The result is also null after GimmickD06_End.
GimmickD06Work *GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, D06_GIMMICK)) return nullptr;
  return UserArea(field)->work;
}

FieldActor *CreateStone(GimmickD06Work *w, const u32 *pos) {
  return CreateNewActorByParam(Field_GetActorSystem(w->field), (s32)pos[0], (s32)pos[2], 0, D06_STONE_ID, 0, 0,
                               w->zone);
}

// Walks the stone's way tile by tile: a hit is an electric rock blocking
// the path; leaving the walk area alone stops nothing.
BOOL ProbeElectricRock(GimmickD06Work *, D06StoneSlot *slot, u32 dir, u32 limit, s32 *distance) {
  FieldActor *stone = slot->actor;
  s32 x = GetGPosX(stone), y = FldAct_GetGPosY(stone), z = GetGPosZ(stone);
  // Counts the free tiles passed so far, which becomes the distance. The height y stays that of
  // the stone's own tile for the whole walk.
  s32 count = 0;
  *distance = 0;
  for (;;) {
    x += GetDirectionVectorCompX(dir);
    z += GetDirectionVectorCompZ(dir);
    const u32 bits = ActorRouteCollCheck(stone, x, y, z, dir) & ~ACTOR_COLL_WALK_AREA;
    if (bits) {
      // Something is in the way, but not a tile, for example another actor: the slide is refused
      // even if a rock lies behind it.
      if (!(bits & ACTOR_COLL_TILES)) return FALSE;
      VEC_Vec centre;
      // The copy supplies the height; x and z are then replaced by the centre of the probed tile.
      // For x = 5 that is 5 * 65536 + 32768 = 360448.
      CopyActorWPos(stone, &centre);
      centre.x = x * TILE + HALF_TILE;
      centre.z = z * TILE + HALF_TILE;
      u32 type;
      if (!GetTileTypeAtPosByActor(stone, &centre, &type) || type == TILE_NONE) return FALSE;
      // With a rock four tiles away, three free tiles are counted before the hit, so the distance
      // is 3 and the stone rests beside the rock. A rock right next to the stone gives TRUE with
      // distance 0.
      if (!MapTile_IsElectricRock(GetTileClass(type))) return FALSE;
      *distance = count;
      return TRUE;
    }
    // The limit is the number of tiles looked at, so a limit of 1 tests only the neighbouring
    // tile.
    if (++count >= (s32)limit) return FALSE;
  }
}

BOOL IsNextToElectricRock(GimmickD06Work *w, D06StoneSlot *slot) {
  for (u32 dir = 0; dir < 4; dir++) {
    s32 d;
    if (ProbeElectricRock(w, slot, dir, 1, &d)) return TRUE;
  }
  return FALSE;
}

// A result of 0 can mean no rock or a rock on the next tile. StartPush rules out the second case
// before it calls this.
s32 GetDistanceToElectricRock(GimmickD06Work *w, D06StoneSlot *slot, u32 dir) {
  s32 d;
  return ProbeElectricRock(w, slot, dir, PROBE_LIMIT, &d) ? d : 0;
}

void InitStoneActor(GimmickD06Work *w, D06StoneSlot *slot) {
  VEC_Vec pos;
  CopyActorWPos(slot->actor, &pos);
  slot->follow = StoneTask_StartFollow(Field_GetFieldEffects(w->field), &pos, slot->actor);
  // A stone that already touches a rock starts in the same looping effect that PushEvent gives it
  // on arrival.
  if (slot->follow && IsNextToElectricRock(w, slot)) StoneTask_FollowFreezeLoop(slot->follow);
}

void InitStoneAt(GimmickD06Work *w, u32 index, const u32 *pos) { w->stones[index].actor = CreateStone(w, pos); }

void InitMark(GimmickD06Work *w, u32 index, const u32 *pos) {
  // An entry {10, 2, 7} becomes 168, 40 and 120 units: each number times 16, plus 8 for the middle
  // of the tile.
  const VEC_Vec at{(FX_fx32)(pos[0] * TILE + HALF_TILE), (FX_fx32)(pos[1] * 65536 + 32768),
                   (FX_fx32)(pos[2] * TILE + HALF_TILE)};
  w->marks[index] = StoneTask_StartPulse(Field_GetFieldEffects(w->field), &at);
}

// Despite the name, this triggers the mark's pulse. A mark without a task is passed over.
void StopMark(GimmickD06Work *w, u32 index) {
  if (w->marks[index]) StoneTask_PulseTrigger(w->marks[index]);
}

FieldActor *PlayerActor(GimmickD06Work *w) { return FieldPlayer_GetActor(Field_GetPlayer(w->field)); }

// Runs in steps kept in seq: the player's push, the stone's slide tile by tile, then the release
// of both. FALSE keeps the event going and TRUE ends it.
BOOL PushEvent(GameEvent *, int *seq, void *data) {
  PushEventData *e = (PushEventData *)data;
  FieldActor *player = PlayerActor(e->work);
  FieldActor *stone = e->stone->actor;
  switch (*seq) {
  case 0:
    if (!IsAllActorAcmdFinished(player)) break;
    FldAct_SetAcmd(player, (u16)GetAcmdForDir(e->direction, ACMD_PUSH_IN_PLACE));
    QJL_SndSEPlay(D06_SE_PUSH);
    *seq = 1;
    break;
  case 1:
    // Each command moves the stone one tile, so the next is given only when the last is finished.
    // The final pass, with distance 0, plays the arrival sound.
    if (!IsAllActorAcmdFinished(stone)) break;
    if (e->distance > 0) {
      // The row depends on the tiles still left, so it changes as the stone nears the rock. A
      // slide of 5 uses rows 8, 12, 12, 16, 16.
      const u32 row = e->distance <= 2 ? 16 : e->distance <= 4 ? 12 : 8;
      FldAct_SetAcmd(stone, (u16)GetAcmdForDir(e->direction, row));
      e->distance--;
    } else {
      QJL_SndSEPlay(D06_SE_ARRIVE);
      *seq = 2;
    }
    break;
  case 2:
    // Neither actor is released until the player's push command has ended, even if the stone
    // arrived earlier.
    if (!FldAct_CheckAcmdEnd(player)) break;
    FldAct_EndAcmd(stone);
    FldAct_EndAcmd(player);
    if (e->stone->follow) StoneTask_FollowFreezeLoop(e->stone->follow);
    return TRUE;
  default: return TRUE;
  }
  return FALSE;
}

BOOL BlockedEvent(GameEvent *, int *seq, void *data) {
  PushEventData *e = (PushEventData *)data;
  FieldActor *player = PlayerActor(e->work);
  FldEffTask *follow = e->stone->follow;
  switch (*seq) {
  case 0:
    if (IsAllActorAcmdFinished(player)) {
      FldAct_SetAcmd(player, (u16)GetAcmdForDir(e->direction, ACMD_PUSH_IN_PLACE));
      QJL_SndSEPlay(D06_SE_BUMP);
      ++*seq;
    }
    if (follow) StoneTask_FollowStartEnding(follow);
    ++*seq;
    break;
  case 1:
    if (follow) StoneTask_FollowStartEnding(follow);
    *seq = 2;
    break;
  case 2:
    // Holds the event until the stone's effect has faded out. A stone without an effect goes
    // straight on to the wait for the player.
    if (follow && !StoneTask_FollowIsEnded(follow)) break;
    *seq = 3;
    [[fallthrough]];
  case 3:
    if (!FldAct_CheckAcmdEnd(player)) break;
    FldAct_EndAcmd(player);
    return TRUE;
  default: return TRUE;
  }
  return FALSE;
}

// Picks the event for a push, or returns null when there is nothing to start. A stone already
// beside a rock is refused, so one that has arrived can't be pushed away again.
GameEvent *StartPush(Field *field, FieldActor *stone, u32 direction) {
  GimmickD06Work *w = GetWork(field);
  if (!w) return nullptr;
  u32 slot = 0;
  for (u32 i = 0; i < D06_STONES; i++)
    if (w->stones[i].actor == stone) {
      slot = i;
      break;
    }
  D06StoneSlot *s = &w->stones[slot];
  if (!s->actor || IsNextToElectricRock(w, s)) return nullptr;
  const s32 distance = GetDistanceToElectricRock(w, s, direction);
  // No rock was next to the stone, so a distance of 0 now means that no rock can be reached and
  // the player only bumps.
  GameEvent *event = GameEvent_Create(Field_GetGameSystem(field), nullptr, distance > 0 ? PushEvent : BlockedEvent,
                                      sizeof(PushEventData));
  if (!event) return nullptr;
  *(PushEventData *)GameEvent_GetData(event) = PushEventData{(u16)direction, (u16)slot, distance, s, w};
  return event;
}

}  // namespace

void GimmickD06_Setup(Field *field) {
  D06UserArea *user = UserArea(field);
  auto *w = (GimmickD06Work *)QJL_HeapAlloc(Field_GetHeapID(field), sizeof(GimmickD06Work), TRUE);
  user->work = w;
  w->user = user;
  w->zone = PlayerState_GetZoneID(GameData_GetPlayerState(GSYS_GetGameData(Field_GetGameSystem(field))));
  w->field = field;
  const u32 effects[1] = {FLDEFF_ELECTRIC};
  // The effects are loaded before the follow and pulse tasks below are started.
  FieldEffects_Load(Field_GetFieldEffects(field), effects, 1);

  u32 stones = 0;
  if (user->placed == 1) {
    // A rebuilt field adopts the stones wherever they were pushed.
    FldActSys *sys = Field_GetActorSystem(field);
    FieldActor *actor;
    u32 index = 0;
    // The slot limit is tested before the next actor is fetched, so the stones array can't
    // overflow. Slots now follow actor order instead of table order, which is harmless because
    // StartPush finds a stone by its pointer.
    while (stones < D06_STONES && NextActor(sys, &actor, &index))
      if (GetActorUID(actor) == D06_STONE_ID) w->stones[stones++].actor = actor;
  } else {
    const u32 count = GetStoneCount(w->zone);
    const u32 (*pos)[3] = GetStonePositions(w->zone);
    for (; stones < count; stones++) InitStoneAt(w, stones, pos[stones]);
  }
  // Runs for new and adopted stones alike, because their effect pointers live in the work block,
  // which is new on every setup.
  for (u32 i = 0; i < stones; i++)
    if (w->stones[i].actor) InitStoneActor(w, &w->stones[i]);

  const u32 marks = GetMarkCount(w->zone);
  const u32 (*pos)[3] = GetMarkPositions(w->zone);
  for (u32 i = 0; i < marks; i++) InitMark(w, i, pos[i]);
  user->placed = 1;
}

// Only the work goes; placed stays 1 in the user area, so the next setup looks for existing stones
// instead of creating them again.
void GimmickD06_End(Field *field) {
  D06UserArea *user = UserArea(field);
  if (!user->work) return;
  QJL_HeapFree(user->work);
  user->work = nullptr;
}

// Nothing to do per frame: slides run in the events and the glow and pulses in effect tasks.
void GimmickD06_Update(Field *) {}

GameEvent *GimmickD06_CheckPush(Field *field, u32 direction) {
  GimmickD06Work *w = GetWork(field);
  if (!w || direction > 3) return nullptr;
  VEC_Vec front;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &front);
  front.x += GetDirectionVectorCompX(direction) * TILE;
  front.z += GetDirectionVectorCompZ(direction) * TILE;
  // Turns the world position into a tile. A player at x = 688128, the middle of tile 10, facing +x
  // looks at 753664, which divides to 11.
  const s32 gx = front.x / 65536, gz = front.z / 65536;
  const u32 marks = GetMarkCount(w->zone);
  const u32 (*pos)[3] = GetMarkPositions(w->zone);
  // Marks are tested before the stone lookup, so they react even when the tile holds no stone.
  // Height is not compared.
  for (u32 i = 0; i < marks; i++)
    if ((s32)pos[i][0] == gx && (s32)pos[i][2] == gz) StopMark(w, i);
  FieldActor *stone = GetFirstActorOnGPos(Field_GetActorSystem(field), gx, gz, FALSE);
  // Stones are told apart from other actors by the id that CreateStone gave them.
  if (!stone || GetActorUID(stone) != D06_STONE_ID) return nullptr;
  return StartPush(field, stone, direction);
}

}  // namespace QZ_NS
