// The endless dungeon's zone gimmick: it holds the area's record while a
// dungeon zone is loaded, shows the room's door, machine and lift, runs the
// events the dungeon's scripts start, and after each room change builds the
// room on the map from the record (walls, side actors, people). Every room
// is its own zone, so a room change is a map change and the gimmick is set
// up again from the same seed after each one.
#include "m2/infinity_dungeon.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btl_inst.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/event_mapchange.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_exp_obj.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_prop.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key_data_save.h"
#include "m2/player_save.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/zone_change.h"

namespace QZ_NS {

// MODEL_* values do double duty: each is the model's row in the scene and its index in the work's
// slots. SIDES and WALLS differ on purpose of indexing: the position tables have five columns,
// while the walls and the door flags tested here run from 0 to 3.
enum : u32 {
  WORK_TAG = 0,
  WORK_SIZE = 176,
  SCENE_ROW = 0,
  MODELS = 4,
  MODEL_DOOR = 0,
  MODEL_MACHINE_ON = 1,
  MODEL_MACHINE_OFF = 2,
  MODEL_LIFT = 3,
  MODEL_ANMS = 2,
  SCENE_RESOURCES = 4,
  PLACEMENTS = 8,
  KINDS = 6,
  KIND_LEAVE = 5,
  SIDES = 5,
  WALLS = 4,
  MACHINE_ZONE_A = 478,
  MACHINE_ZONE_B = 479,
  MACHINE_PROGRESS_OFF = 4,
  SE_DOOR_OPEN_MORVANE = 2131,
  SE_DOOR_OPEN_LUNVANE = 2136,
  SE_DOOR_CLOSE_MORVANE = 2132,
  SE_DOOR_CLOSE_LUNVANE = 2137,
  SE_MACHINE = 2043,
  SE_LIFT_MORVANE = 2141,
  SE_LIFT_LUNVANE = 2142,
  SIDE_ACTOR_ID = 209,
  SIDE_ACTOR_CODE = 185,
  SIDE_ACTOR_SCRIPT = 2000,
  PERSON_ACTOR_FIRST = 176,
  PERSON_SCRIPT = 10745,
  TRAINER_ARCHIVE = 262,
  STRENGTH_ROCKS_BLOCK = 51,
  TRANSITION_SHOWN = 8,
  FADE_BOTH = 3,
  FADE_SPEED = 4,
  FLOOR_IN_TRANSITION = 7,
};

// FX_fx32 carries 12 fraction bits, so 0x1000 is 1.0. The door frames read the same way: 0xE000 is
// frame 14, 0xF000 frame 15 and 0x1D000 frame 29. Opening and closing are thus two stretches of
// one animation, 0 to 14 and 15 to 29.
constexpr FX_fx32 kOne = 0x1000;
constexpr FX_fx32 DOOR_OPEN_END = 0xE000;
constexpr FX_fx32 DOOR_CLOSE_START = 0xF000;
constexpr FX_fx32 DOOR_CLOSE_END = 0x1D000;
constexpr HeapID kTempHeap = (HeapID)((u32)DUNGEON_HEAP | (u32)HEAPID_TAIL);

// Puts one model in one zone. The coordinates are whole world units, which SetupScene scales to
// fixed point, unlike InfinityDungeonGridPos, which counts map tiles.
struct InfinityDungeonPlacement {
  u16 zone;
  u16 slot;
  s32 x, y, z;
};
struct InfinityDungeonGridPos {
  s32 x, y, z;
};

// Setup allocates a fixed WORK_SIZE bytes and casts the block to this type, so a field added to
// the struct must still fit or later writes would run past the block.
static_assert(sizeof(InfinityDungeonGimmickWork) <= WORK_SIZE, "the gimmick's work block");
static_assert(DUNGEON_GIMMICK == 35, "the dungeon's gimmick row");

// Scene rows for each kind: resources, four models of up to two
// animations each.
QZ_MACHDATA static QJL_G3DSceneRes sMorvaneSceneRes[SCENE_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvaneSceneRes", sMorvaneSceneRes, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sMorvaneSceneAnms[MODELS * MODEL_ANMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvaneSceneAnms", sMorvaneSceneAnms, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sMorvaneSceneActors[MODELS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvaneSceneActors", sMorvaneSceneActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sMorvaneScene = {sMorvaneSceneRes, 0, sMorvaneSceneActors, 0};
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvaneScene", sMorvaneScene, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sLunvaneSceneRes[SCENE_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvaneSceneRes", sLunvaneSceneRes, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sLunvaneSceneAnms[MODELS * MODEL_ANMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvaneSceneAnms", sLunvaneSceneAnms, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sLunvaneSceneActors[MODELS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvaneSceneActors", sLunvaneSceneActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sLunvaneScene = {sLunvaneSceneRes, 0, sLunvaneSceneActors, 0};
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvaneScene", sLunvaneScene, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static InfinityDungeonPlacement sPlacements[PLACEMENTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPlacements", sPlacements, "u16*2,s32*3")
QZ_MACHDATA static u16 sMorvaneWallProps[WALLS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvaneWallProps", sMorvaneWallProps, "u16")
QZ_MACHDATA static u16 sLunvaneWallProps[WALLS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvaneWallProps", sLunvaneWallProps, "u16")
QZ_MACHDATA static u16 sMorvane2Zones[KINDS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sMorvane2Zones", sMorvane2Zones, "u16")
QZ_MACHDATA static u16 sLunvane2Zones[KINDS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sLunvane2Zones", sLunvane2Zones, "u16")
QZ_MACHDATA static InfinityDungeonGridPos sPosMorvane2A[KINDS][SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPosMorvane2A", sPosMorvane2A, "s32")
QZ_MACHDATA static InfinityDungeonGridPos sPosLunvane2A[KINDS][SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPosLunvane2A", sPosLunvane2A, "s32")
QZ_MACHDATA static InfinityDungeonGridPos sPosMorvane2B[KINDS][SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPosMorvane2B", sPosMorvane2B, "s32")
QZ_MACHDATA static InfinityDungeonGridPos sPosLunvane2B[KINDS][SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPosLunvane2B", sPosLunvane2B, "s32")
QZ_MACHDATA static InfinityDungeonGridPos sPos2c2c;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPos2c2c", sPos2c2c, "u32")
QZ_MACHDATA static InfinityDungeonGridPos sPos2c20;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPos2c20", sPos2c20, "u32")
QZ_MACHDATA static InfinityDungeonGridPos sPos2c38[2];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_gimmick_sPos2c38", sPos2c38, "u32")

namespace {

// The work pointer is kept only to be compared with the field's present one. Nothing may be read
// through it until Live has confirmed that it still belongs to the loaded zone.
struct DoorWork {
  Field *field;
  InfinityDungeonGimmickWork *work;
  u16 slot;
  u16 mode;
};

struct LiftWork {
  Field *field;
  InfinityDungeonGimmickWork *work;
  s32 defaults;
  FieldCamera *camera;
};

struct MachineWork {
  Field *field;
  InfinityDungeonGimmickWork *work;
};

bool IsMorvane(u32 kind) { return kind == DUNGEON_KIND_MORVANE2; }
// A missing record falls back to the Morvane tables, so callers can pick props, zones and sounds
// without a null check of their own.
u32 KindOf(const InfinityDungeon *d) { return d ? d->kind : (u32)DUNGEON_KIND_MORVANE2; }
// A room kind past the tables reads as an ordinary room.
u32 KindRow(u32 roomKind) { return roomKind < KINDS ? roomKind : (u32)DUNGEON_ROOM_ORDINARY; }

const u16 *ZoneTable(u32 kind) { return IsMorvane(kind) ? sMorvane2Zones : sLunvane2Zones; }
const u16 *WallProps(u32 kind) { return IsMorvane(kind) ? sMorvaneWallProps : sLunvaneWallProps; }
// Side is used as a column without a bound, so callers must keep it below SIDES. CreateTrainers
// passes 0 to 3.
const InfinityDungeonGridPos &SidePos(u32 kind, u32 roomKind, u32 side) {
  return (IsMorvane(kind) ? sPosMorvane2B : sPosLunvane2B)[KindRow(roomKind)][side];
}
// The tile where the player arrives when entering a room of this kind by this direction. A
// direction past the table uses column 0, so the lookup stays inside the row.
const InfinityDungeonGridPos &EntryPos(u32 kind, u32 roomKind, u32 direction) {
  return (IsMorvane(kind) ? sPosMorvane2A : sPosLunvane2A)[KindRow(roomKind)][direction < SIDES ? direction : 0];
}

// Turns a tile into the fixed-point middle of that tile: a tile is 16 units (0x10000) and half of
// one is 0x8000. Tile 6 gives 0x60000 + 0x8000 = 0x68000, or 104.0. The unsigned arithmetic lets a
// negative tile wrap to the right bits instead of overflowing a signed product: -1 gives -0x8000.
void SetTilePosition(VEC_Vec *out, const InfinityDungeonGridPos &p) {
  out->x = (FX_fx32)((u32)p.x * 0x10000u + 0x8000u);
  out->y = (FX_fx32)((u32)p.y * 0x10000u + 0x8000u);
  out->z = (FX_fx32)((u32)p.z * 0x10000u + 0x8000u);
}

KeyDataSave *KeysOf(GameData *gd) { return getKeyDataBlkAddress(GameData_GetSaveControl(gd)); }

// ---------------------------------------------------------------- models

InfinityDungeonModelSlot *Slot(InfinityDungeonGimmickWork *w, u32 slot) {
  // Null comes back for a missing work block as well as for a slot out of range. The helpers below
  // accept a null slot, so callers can chain them without checking.
  return w && slot < MODELS ? &w->slots[slot] : nullptr;
}

void SetShown(InfinityDungeonModelSlot *s, BOOL shown) {
  if (s) FieldExpObj_SetActorHidden(s->scene, s->sceneRow, (u32)s->model, shown ? FALSE : TRUE);
}

FieldExpObjAnm *Anm(InfinityDungeonModelSlot *s, u32 anm) {
  return s ? FieldExpObj_GetAnmInfo(s->scene, s->sceneRow, (u32)s->model, anm) : nullptr;
}

// Bound and paused: the model rests at the animation's current frame.
FieldExpObjAnm *BindPaused(InfinityDungeonModelSlot *s, u32 anm) {
  FieldExpObjAnm *a = s ? FieldExpObj_SetAnm(s->scene, s->sceneRow, (u32)s->model, anm, TRUE) : nullptr;
  if (a) FieldExpObjAnm_SetPaused(a, TRUE);
  return a;
}

// Only moves the frame; whether the animation then runs depends on its pause flag. The events
// therefore set the start frame first and unpause afterwards.
void SetFrame(InfinityDungeonModelSlot *s, u32 anm, FX_fx32 frame) {
  if (s) FieldExpObj_SetAnmFrame(s->scene, s->sceneRow, (u32)s->model, anm, frame);
}

FX_fx32 GetFrame(InfinityDungeonModelSlot *s, u32 anm) {
  return s ? FieldExpObj_GetAnmFrame(s->scene, s->sceneRow, (u32)s->model, anm) : 0;
}

void SetPaused(InfinityDungeonModelSlot *s, u32 anm, BOOL paused) {
  if (FieldExpObjAnm *a = Anm(s, anm)) FieldExpObjAnm_SetPaused(a, paused);
}

BOOL IsFinished(InfinityDungeonModelSlot *s, u32 anm) {
  const FieldExpObjAnm *a = Anm(s, anm);
  // A missing or unbound animation counts as finished. The events poll this to decide when to move
  // on, and a model without the animation would otherwise hold them, and the script behind them,
  // for ever.
  return !a || !a->bound || FieldExpObjAnm_IsPlaybackFinished(a);
}

// The ROM's counts are held to the program's rows before the load reads them.
void PrepareScene(QJL_G3DScene *scene, QJL_G3DSceneRes *res, QJL_G3DSceneActor *actors, QJL_G3DSceneAnm *anms) {
  if (scene->resCount > SCENE_RESOURCES) {
    std::fprintf(stderr, "qzport: endless dungeon: %u scene resources, %u kept\n", scene->resCount, SCENE_RESOURCES);
    scene->resCount = SCENE_RESOURCES;
  }
  if (scene->actorCount > MODELS) {
    std::fprintf(stderr, "qzport: endless dungeon: %u scene models, %u kept\n", scene->actorCount, MODELS);
    scene->actorCount = MODELS;
  }
  // The table pointers are set again here, so the scene always refers to the rows held in this
  // program whatever its pointer fields contained. Running this again on the same scene at the
  // next zone gives the same result.
  scene->res = res;
  scene->actors = actors;
  for (u32 i = 0; i < MODELS; i++) {
    // Each model owns two consecutive rows of the flat animation table: model 0 has rows 0 and 1,
    // model 3 has rows 6 and 7. The cap on the count keeps a model from reading into its
    // neighbour's pair.
    actors[i].anms = &anms[i * MODEL_ANMS];
    if (actors[i].anmCount > MODEL_ANMS) actors[i].anmCount = MODEL_ANMS;
  }
}

// Needs the zone, keys, own city and seeded dungeon already stored in the work block, because the
// scene, the machine's state and the lift all depend on them. Every model starts hidden and is
// shown only when the zone, the player's progress or the room calls for it.
void SetupScene(InfinityDungeonGimmickWork *w) {
  const u32 kind = KindOf(w->dungeon);
  QJL_G3DScene *scene = IsMorvane(kind) ? &sMorvaneScene : &sLunvaneScene;
  if (IsMorvane(kind)) PrepareScene(scene, sMorvaneSceneRes, sMorvaneSceneActors, sMorvaneSceneAnms);
  else PrepareScene(scene, sLunvaneSceneRes, sLunvaneSceneActors, sLunvaneSceneAnms);
  LoadFieldExpandObjData(w->scene, scene, SCENE_ROW);
  for (u32 i = 0; i < MODELS; i++) {
    // The slots are filled for all four models, including those that this zone has no placement
    // for, so the events can address any model by its number.
    w->slots[i] = {SCENE_ROW, (s32)i, w->scene};
    SetShown(&w->slots[i], FALSE);
  }
  // The table covers several zones, and rows for other zones are passed over. A position of 10
  // becomes 10 * 4096 = 0xA000, which is 10.0 in fixed point.
  for (const InfinityDungeonPlacement &p : sPlacements) {
    if (p.zone != w->zone) continue;
    InfinityDungeonModelSlot *s = Slot(w, p.slot);
    if (!s) continue;
    if (QJL_G3DObjStatus *m = FieldExpObj_GetActorMatrixPtr(s->scene, s->sceneRow, (u32)s->model))
      m->trans = {(FX_fx32)((u32)p.x * 4096u), (FX_fx32)((u32)p.y * 4096u), (FX_fx32)((u32)p.z * 4096u)};
    SetShown(s, TRUE);
    for (u32 n = 0; n < MODEL_ANMS; n++) BindPaused(s, n);
  }
  if (w->zone == MACHINE_ZONE_A || w->zone == MACHINE_ZONE_B) {
    // The placement loop may have shown both machine models, so both are set again here and
    // exactly one stays visible. Progress up to and including 4 shows the off model; from 5 on it
    // is the on model. These zones then return before the lift is considered.
    const bool off = KeyDataSave_GetProgress(w->keys, w->ownCity) <= MACHINE_PROGRESS_OFF;
    SetShown(&w->slots[MODEL_MACHINE_ON], off ? FALSE : TRUE);
    SetShown(&w->slots[MODEL_MACHINE_OFF], off ? TRUE : FALSE);
    return;
  }
  const u32 floor = KeyDataSave_GetFloorInArea(w->keys), room = KeyDataSave_GetRoom(w->keys);
  // The lift appears only in the room below the goal on the current floor, as the save's floor and
  // room say.
  if (!InfinityDungeon_IsBelowGoal(w->dungeon, floor, room)) return;
  InfinityDungeonModelSlot *lift = &w->slots[MODEL_LIFT];
  SetShown(lift, TRUE);
  const bool beaten = InfinityDungeon_IsTargetDefeated(w->dungeon, w->keys);
  for (u32 n = 0; n < InfinityDungeonGimmick_GetLiftAnimationCount(kind); n++) {
    FieldExpObjAnm *a = BindPaused(lift, n);
    // Once the target is beaten, the lift rests on its last frame. Before that it stays paused
    // where binding left it.
    if (a && beaten) SetFrame(lift, n, FieldExpObjAnm_GetLastFrame(a));
  }
}

// ---------------------------------------------------------------- room building

InfinityDungeonRoomChange *NewRoomChange(HeapID heap) {
  return (InfinityDungeonRoomChange *)QJL_HeapAlloc(heap, sizeof(InfinityDungeonRoomChange), TRUE);
}

// The field's references are taken again whenever the map has changed.
void TakeField(InfinityDungeonRoomChange *w) {
  w->field = GSYS_GetField(w->system);
  w->mapper = w->field ? Field_GetG3DMapper(w->field) : nullptr;
  w->props = w->mapper ? FieldG3DMapper_GetBMSystem(w->mapper) : nullptr;
  w->actors = w->field ? Field_GetActorSystem(w->field) : nullptr;
}

// Fills only what can be read from the system, the save and the dungeon. Mode, direction,
// transitions and the next floor are left alone, because the callers have already set them when
// the event's first step runs this. The current room is read here, before SetNextPosition writes
// the new one to the save.
void RoomChangeInit(InfinityDungeonRoomChange *w, GameSystem *system, InfinityDungeon *dungeon) {
  w->system = system;
  w->gd = GSYS_GetGameData(system);
  w->keys = KeysOf(w->gd);
  TakeField(w);
  w->dungeon = dungeon;
  w->heap = DUNGEON_HEAP;
  w->zones = ZoneTable(KindOf(dungeon));
  w->currentRoom = (s32)KeyDataSave_GetRoom(w->keys);
  w->currentFloor = (s32)KeyDataSave_GetFloorInArea(w->keys);
  w->area = (s32)KeyDataSave_GetArea(w->keys);
}

InfinityDungeon *DungeonOf(Field *field) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  return w ? w->dungeon : nullptr;
}

InfinityDungeonGimmickWork *GimmickOf(InfinityDungeonRoomChange *w) {
  // Goes through w->field, so TakeField must have run for the current map or the walls would be
  // recorded in the wrong work block.
  return w->field ? InfinityDungeonGimmick_GetWork(w->field) : nullptr;
}

void CreateWalls(InfinityDungeonRoomChange *w, const InfinityDungeonRoom *room, u32 floor, u32 index) {
  InfinityDungeonGimmickWork *g = GimmickOf(w);
  // Walls need a work block to hold their handles and a prop system to make them. The goal room
  // gets none, whatever its door flags say.
  if (!g || !w->props || !room || room->kind == DUNGEON_ROOM_GOAL) return;
  const u16 *props = WallProps(KindOf(w->dungeon));
  QJL_G3DObjStatus t;
  // The transform is neutral: scale 1.0, no rotation and no offset. This code supplies no position
  // for a wall, so moving one is not a matter of changing the side number.
  std::memset(&t, 0, sizeof t);
  t.scale = {kOne, kOne, kOne};
  MTX_Identity33(&t.rotate);
  auto wall = [&](u32 side, u32 prop) {
    InfinityDungeonGimmick_SetWall(g, FieldPropSystem_CreateHandleNew(w->props, props[prop], &t), side);
  };
  // Side 0 is left open in the start room and in the room below the goal even when its door flag
  // is clear. The other three sides depend on their door flags alone.
  if (room->kind != DUNGEON_ROOM_START && !InfinityDungeon_IsBelowGoal(w->dungeon, floor, index) && !room->doors[0])
    wall(0, 0);
  if (!room->doors[1]) wall(1, 1);
  if (!room->doors[3]) wall(3, 3);
  if (!room->doors[2]) wall(2, 2);
}

// These actors share one id and one script, so they can't be told apart by id. They stand on
// closed or guarded tiles and are created in w->zone, which must already be the new room's zone.
void SideActor(InfinityDungeonRoomChange *w, s32 x, s32 z) {
  FieldActor *a = CreateNewActorByParam(w->actors, x, z, 0, SIDE_ACTOR_ID, SIDE_ACTOR_CODE, 0, w->zone);
  if (a) SetActorSCRID(a, SIDE_ACTOR_SCRIPT);
}

// Puts actors on the tiles of the sides that can't be passed. It must agree with CreateWalls about
// which doors are closed, apart from side 0 below the goal, where actors stand without a wall.
void CreateTrainers(InfinityDungeonRoomChange *w, const InfinityDungeonRoom *room) {
  if (!w->actors || !room || room->kind == DUNGEON_ROOM_GOAL) return;
  const u32 kind = KindOf(w->dungeon);
  if (room->kind != DUNGEON_ROOM_START) {
    const InfinityDungeonGridPos &p = SidePos(kind, room->kind, 0);
    const bool below = InfinityDungeon_IsBelowGoal(w->dungeon, (u32)w->nextFloor, room->index);
    const bool beaten = InfinityDungeon_IsTargetDefeated(w->dungeon, w->keys);
    // Three actors close side 0 across its width. With p.x = 10 they stand at 10, 11 and 9. Below
    // the goal this also happens while the target is unbeaten, although no wall is built there.
    if (!room->doors[0] || (below && !beaten)) {
      SideActor(w, p.x, p.z);
      SideActor(w, p.x + 1, p.z);
      SideActor(w, p.x - 1, p.z);
    } else if (below) {
      // With the target beaten and the door flag set, the middle tile is left free: for p.x = 10
      // only 11 and 9 are taken, and the player can walk through at 10.
      SideActor(w, p.x + 1, p.z);
      SideActor(w, p.x - 1, p.z);
    }
  }
  if (!room->doors[1]) {
    const InfinityDungeonGridPos &p = SidePos(kind, room->kind, 1);
    SideActor(w, p.x, p.z);
  }
  for (u32 side : {2u, 3u}) {
    // The position columns for sides 2 and 3 go with the door flags crosswise: column 2 is filled
    // when doors[3] is clear and column 3 when doors[2] is clear. CreateWalls pairs walls and
    // flags by equal number, so the two loops can't simply share an index.
    if (room->doors[side == 2 ? 3 : 2]) continue;
    const InfinityDungeonGridPos &p = SidePos(kind, room->kind, side);
    SideActor(w, p.x, p.z);
    SideActor(w, p.x, p.z - 1);
    SideActor(w, p.x, p.z + 1);
  }
}

// The room's type selects a template that says where each person stands and how they behave, while
// the dungeon record says which trainer fills the place. A type without a template yields no
// people.
void CreateNpcs(InfinityDungeonRoomChange *w, const InfinityDungeonRoom *room) {
  const InfinityDungeonTemplate *t = room ? InfinityDungeon_GetRoomTemplate(room->type) : nullptr;
  if (!w->actors || !t) return;
  const u32 people = InfinityDungeon_GetRoomNpcCount(room->type);
  for (u32 k = 0; k < people; k++) {
    const u32 slot = InfinityDungeon_GetTrainerSlot(w->dungeon, (u32)w->nextFloor, room->index, k);
    const u16 id = InfinityDungeon_GetTrainerId(w->dungeon, (u32)w->nextFloor, slot);
    // A place without a trainer is skipped, and so is a slot past the record's range. The loop
    // goes on, so one empty place doesn't remove the people after it.
    if (id == DUNGEON_TRAINER_NONE || slot >= DUNGEON_SLOTS) continue;
    const InfinityDungeonNpc *npc = InfinityDungeon_GetNpc(t->person[k].npc);
    if (!npc) continue;
    const u32 code = BtlInst_GetRomTrainerObjCode(TRAINER_ARCHIVE, id, (HeapID)w->heap);
    // The actor's id is built from the trainer slot, so slot 3 becomes actor 176 + 3 = 179.
    // Changing the base or the slot order changes the ids that the people of a room carry.
    FieldActor *a = CreateNewActorByParam(w->actors, t->person[k].x, t->person[k].z, npc->direction,
                                          PERSON_ACTOR_FIRST + slot, code, npc->moveCode, w->zone);
    if (!a) continue;
    SetActorEvType(a, npc->eventType);
    SetActorUserParam(a, npc->param0, 0);
    SetActorUserParam(a, npc->param1, 1);
    SetActorAreaW(a, (s16)npc->areaWidth);
    SetActorAreaH(a, (s16)npc->areaHeight);
    SetActorSCRID(a, PERSON_SCRIPT);
    ChangeActorMoveCodeSeq(a, npc->moveCode);
  }
}

u32 RoomKind(const InfinityDungeon *d, s32 floor, s32 room) {
  const InfinityDungeonRoom *r = InfinityDungeon_GetRoom(d, (u32)floor, (u32)room);
  // A room that can't be found counts as ordinary, which gives SetNextPosition a valid row in the
  // zone and entry tables.
  return r ? r->kind : (u32)DUNGEON_ROOM_ORDINARY;
}

// Works out the target room, its zone and the arrival point, and saves the room before the map
// changes. This order matters because the gimmick of the next zone reads the saved room during its
// setup to decide about the lift.
void SetNextPosition(InfinityDungeonRoomChange *w) {
  const u32 kind = KindOf(w->dungeon);
  if (w->mode == 1) {
    w->nextRoom = 0;
    // A floor change enters at the first start room found on the new floor. If the floor has none,
    // room 0 set above stands.
    for (u32 i = 0; i < DUNGEON_ROOMS; i++)
      if (RoomKind(w->dungeon, w->nextFloor, (s32)i) == DUNGEON_ROOM_START) {
        w->nextRoom = (s32)i;
        break;
      }
    w->zone = w->zones[KindRow(RoomKind(w->dungeon, w->nextFloor, w->nextRoom))];
    KeyDataSave_SetRoom(w->keys, (u32)w->nextRoom);
    w->currentFloor = w->nextFloor;
    SetTilePosition(&w->arrival, IsMorvane(kind) ? sPos2c2c : sPos2c20);
    return;
  }
  // Leaving changes neither the saved room nor the next room and floor. Areas 0 to 4 use the first
  // arrival point, 5 and up the second.
  if (w->direction == DUNGEON_DIR_LEAVE) {
    w->zone = w->zones[KIND_LEAVE];
    SetTilePosition(&w->arrival, sPos2c38[w->area > 4 ? 1 : 0]);
    return;
  }
  // Rooms are numbered in rows of four, so directions 0 and 1 move by a row and 2 and 3 by one
  // room. From room 5 they lead to 1, 9, 4 and 6.
  static constexpr s32 kStep[4] = {-4, 4, -1, 1};
  w->nextFloor = w->currentFloor;
  const s32 next = w->currentRoom + (w->direction < 4 ? kStep[w->direction] : 0);
  // A step outside the floor keeps the current room: direction 0 from room 2 gives -2, so the
  // player enters room 2 again. A direction of 4 or more that is not the leaving one also stays
  // put, with a step of 0.
  w->nextRoom = next >= 0 && next < (s32)DUNGEON_ROOMS ? next : w->currentRoom;
  const u32 roomKind = RoomKind(w->dungeon, w->nextFloor, w->nextRoom);
  w->zone = w->zones[KindRow(roomKind)];
  KeyDataSave_SetRoom(w->keys, (u32)w->nextRoom);
  SetTilePosition(&w->arrival, EntryPos(kind, roomKind, w->direction));
}

// Runs after the map change, on the new zone's field and its freshly seeded record. It looks up
// the floor and room that SetNextPosition chose before the change.
void BuildRoom(InfinityDungeonRoomChange *w) {
  const InfinityDungeonRoom *room = InfinityDungeon_GetRoom(w->dungeon, (u32)w->nextFloor, (u32)w->nextRoom);
  if (!room || room->kind == DUNGEON_ROOM_GOAL) return;
  CreateWalls(w, room, (u32)w->nextFloor, (u32)w->nextRoom);
  CreateTrainers(w, room);
  CreateNpcs(w, room);
}

void FadeOut() { QJL_FadeSet(FADE_BOTH, 0, 16, FADE_SPEED); }
void FadeIn() { QJL_FadeSet(FADE_BOTH, 16, 0, FADE_SPEED); }

// Steps through closing the screen, changing the map and building the room. The event's data
// outlives the map, but the field, actors, props and dungeon it points to do not, so state 2
// fetches them all again before using them.
BOOL RoomChangeEvent(GameEvent *event, int *seq, void *data) {
  auto *w = (InfinityDungeonRoomChange *)data;
  switch (*seq) {
  case 0:
    RoomChangeInit(w, w->system, w->dungeon);
    if (w->actors) DisableAllActorsMovement(w->actors);
    // The screen is closed only for the value TRANSITION_SHOWN. With another value the map change
    // starts on the next step with no transition from this event.
    if (w->outTransition == TRANSITION_SHOWN) {
      if (InfinityDungeonRoomChange_UsesFade(w)) FadeOut();
      else GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field, 0, 0));
    }
    *seq = 1;
    break;
  case 1:
    // The position is worked out only once the fade has ended, so the map is not swapped while the
    // old room can still be seen.
    if (QJL_FadeIsRunning()) break;
    SetNextPosition(w);
    // Done on every change, leaving included, and before the map change is queued, so the next
    // zone starts with this block already reset.
    ZoneChange_ResetStrengthRocks(SaveControl_GetBlockPtr(GameData_GetSaveControl(w->gd), STRENGTH_ROCKS_BLOCK));
    if (w->direction == DUNGEON_DIR_LEAVE) {
      SetPlayerSpecialState(GameData_GetPlayerState(w->gd), 0);
      GameData_ResetPhenomenonSteps(w->gd);
    }
    GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(w->system, w->field, w->zone, &w->arrival,
                                                                InfinityDungeon_GetEntryFacing(w->direction)));
    *seq = 2;
    break;
  case 2:
    TakeField(w);
    // People and side actors are added only when the map's own actors have finished loading. While
    // waiting, the state stays at 2 and the references are taken anew on each step.
    if (w->actors && FldActSys_IsAsyncLoadPending(w->actors)) break;
    // The old record was freed along with the old zone's gimmick, so the pointer must be replaced
    // before BuildRoom. Outside the dungeon it becomes null and nothing is built.
    w->dungeon = DungeonOf(w->field);
    if (w->dungeon && w->direction != DUNGEON_DIR_LEAVE) BuildRoom(w);
    if (w->inTransition == TRANSITION_SHOWN) {
      if (InfinityDungeonRoomChange_UsesFade(w)) {
        if (w->field) FieldG3D_RestoreSurface(w->field);
        FadeIn();
      } else {
        GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
      }
    } else if (w->field) {
      // Without a shown transition the surface is still restored, but no fade-in is started here.
      // A floor change takes this path, since its value of 7 is not TRANSITION_SHOWN.
      FieldG3D_RestoreSurface(w->field);
    }
    *seq = 3;
    break;
  default:
    // The actor system is the new map's, taken in state 2. The event ends without waiting for a
    // fade-in, so movement returns while the screen is still brightening.
    if (w->actors) EnableAllActorsMovement(w->actors);
    return TRUE;
  }
  return FALSE;
}

// Queues the event on the script and hands back its zeroed data. The callers fill in mode,
// direction and transitions after this returns, so they must do so before the event's first step,
// which already reads them.
GameEvent *CallRoomChangeEvent(ScriptWork *script, GameSystem *system, InfinityDungeon *dungeon,
                               InfinityDungeonRoomChange **out) {
  GameEvent *event = GameEvent_Create(system, nullptr, RoomChangeEvent, sizeof(InfinityDungeonRoomChange));
  if (!event) return nullptr;
  auto *w = (InfinityDungeonRoomChange *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->dungeon = dungeon;
  ScriptWork_CallEvent(script, event);
  *out = w;
  return event;
}

// ---------------------------------------------------------------- the door, machine and lift

// An event started in the dungeon ends at once once its zone is gone.
InfinityDungeonGimmickWork *Live(GameEvent *event, InfinityDungeonGimmickWork *work) {
  // The stored pointer is compared but not followed, so a block freed with its zone does no harm.
  // A null result tells the event to finish.
  InfinityDungeonGimmickWork *now = InfinityDungeonGimmick_GetWork(GSYS_GetField(event->system));
  return now == work ? now : nullptr;
}

// Plays one stretch of the door's animation. Mode 1 opens and any other value closes. Both
// animations run together, but only animation 0 decides when the door has arrived.
BOOL DoorEvent(GameEvent *event, int *seq, void *data) {
  auto *d = (DoorWork *)data;
  InfinityDungeonGimmickWork *w = Live(event, d->work);
  InfinityDungeonModelSlot *s = Slot(w, d->slot);
  if (!s) return TRUE;
  const bool morvane = IsMorvane(KindOf(w->dungeon));
  const bool open = d->mode == 1;
  const FX_fx32 start = open ? 0 : DOOR_CLOSE_START;
  const FX_fx32 end = open ? DOOR_OPEN_END : DOOR_CLOSE_END;
  switch (*seq) {
  case 0:
    for (u32 n = 0; n < MODEL_ANMS; n++) {
      SetFrame(s, n, start);
      SetPaused(s, n, FALSE);
    }
    QJL_SndSEPlay(open ? (morvane ? SE_DOOR_OPEN_MORVANE : SE_DOOR_OPEN_LUNVANE)
                       : (morvane ? SE_DOOR_CLOSE_MORVANE : SE_DOOR_CLOSE_LUNVANE));
    *seq = 1;
    return FALSE;
  default:
    // An animation that stops short of the end frame (or a model without
    // one) ends the event when it stops, so the script never waits for ever.
    if (!IsFinished(s, 0) && GetFrame(s, 0) < end) return FALSE;
    // Pausing both animations holds the door at its end. Left running, an opened door would go on
    // from frame 14 into the closing stretch that starts at 15.
    for (u32 n = 0; n < MODEL_ANMS; n++) SetPaused(s, n, TRUE);
    return TRUE;
  }
}

// The off model plays the start-up animation and is then exchanged for the on model, so the off
// model must be the one on show when this starts. The event lasts until no sound effect is
// playing.
BOOL MachineEvent(GameEvent *event, int *seq, void *data) {
  auto *m = (MachineWork *)data;
  InfinityDungeonGimmickWork *w = Live(event, m->work);
  if (!w) return TRUE;
  InfinityDungeonModelSlot *off = &w->slots[MODEL_MACHINE_OFF];
  switch (*seq) {
  case 0:
    for (u32 n = 0; n < MODEL_ANMS; n++) {
      SetFrame(off, n, 0);
      SetPaused(off, n, FALSE);
    }
    QJL_SndSEPlay(SE_MACHINE);
    *seq = 1;
    return FALSE;
  case 1:
    if (!IsFinished(off, 0)) return FALSE;
    SetShown(off, FALSE);
    SetShown(&w->slots[MODEL_MACHINE_ON], TRUE);
    *seq = 2;
    return FALSE;
  default: return QJL_SndPlayerIsActiveAny() ? FALSE : TRUE;
  }
}

void SetActorsHidden(FldActSys *actors, u32 hidden) {
  FieldActor *a = nullptr;
  u32 index = 0;
  while (actors && NextActor(actors, &a, &index)) SetActorHidden(a, hidden);
}

// Each handle is cleared after it is freed, so a later SetWall on that side doesn't free it a
// second time.
void FreeWalls(InfinityDungeonGimmickWork *w) {
  for (FieldPropHandle *&h : w->walls) {
    if (h) FieldPropHandle_Free(h);
    h = nullptr;
  }
}

// Rewinds the lift and leaves it paused, ready for LiftEvent to start it. Looping is switched off
// because LiftFinished waits for the playback to end, which a looping animation would not reach.
void ResetLift(InfinityDungeonGimmickWork *w, u32 count) {
  InfinityDungeonModelSlot *lift = &w->slots[MODEL_LIFT];
  SetShown(lift, TRUE);
  for (u32 n = 0; n < count; n++) {
    FieldExpObjAnm *a = BindPaused(lift, n);
    SetFrame(lift, n, 0);
    if (a) FieldExpObjAnm_SetLooped(a, FALSE);
  }
}

bool LiftFinished(InfinityDungeonGimmickWork *w, u32 count) {
  for (u32 n = 0; n < count; n++)
    if (!IsFinished(&w->slots[MODEL_LIFT], n)) return false;
  return true;
}

// Runs the ride between two fades. Actors, walls and the lift are switched while the screen is
// dark, first to clear the view for the camera and afterwards to put the room back. Every camera
// step is optional: without a camera the same states run and the waits rest on fades, animation
// and sound alone.
BOOL LiftEvent(GameEvent *event, int *seq, void *data) {
  auto *l = (LiftWork *)data;
  InfinityDungeonGimmickWork *w = Live(event, l->work);
  if (!w) return TRUE;
  const u32 kind = KindOf(w->dungeon);
  const u32 count = InfinityDungeonGimmick_GetLiftAnimationCount(kind);
  FldActSys *actors = Field_GetActorSystem(l->field);
  FieldCamera *camera = l->camera;
  switch (*seq) {
  case 0:
    FadeOut();
    if (camera) {
      FieldCamera_EVCameraInit(camera);
      FieldCamera_FinishDelay(camera);
    }
    *seq = 1;
    break;
  case 1: {
    // Both waits matter: the camera must have settled before it is unbound, and the screen must be
    // dark before the actors and walls vanish.
    if ((camera && FieldCamera_IsDelayActive(camera)) || QJL_FadeIsRunning()) break;
    SetActorsHidden(actors, TRUE);
    ResetLift(w, count);
    FreeWalls(w);
    FadeIn();
    if (camera) {
      l->defaults = FieldCamera_GetDefaultsIndex(camera);
      FieldCamera_ClearBind(camera);
      FieldCameraEventAnim anim{};
      // The target and zoom are fixed point: the camera looks at (106, 17, 28) from a zoom of 181.
      // These are absolute values for the lift's place on the map, so they don't follow the player
      // or the model.
      anim.end.target = {0x6A000, 0x11000, 0x1C000};
      anim.end.pitch = 5976;
      anim.end.yaw = 0;
      anim.end.zoom = 0xB5000;
      anim.enables[CAMERA_ANM_TARGET] = 1;
      anim.enables[CAMERA_ANM_PITCH] = 1;
      anim.enables[CAMERA_ANM_YAW] = 1;
      anim.enables[CAMERA_ANM_ZOOM] = 1;
      FieldCameraAnm_SetAnimation(camera, &anim, 1);
    }
    *seq = 2;
    break;
  }
  case 2:
    if ((camera && FieldCamera_IsAnimating(camera)) || QJL_FadeIsRunning()) break;
    // The lift starts only when the camera has arrived and the fade-in is over, so the start of
    // its movement is not missed.
    for (u32 n = 0; n < count; n++) SetPaused(&w->slots[MODEL_LIFT], n, FALSE);
    QJL_SndSEPlay(IsMorvane(kind) ? SE_LIFT_MORVANE : SE_LIFT_LUNVANE);
    *seq = 3;
    break;
  case 3:
    // The ride lasts as long as the longer of the animation and the sound effects.
    if (!LiftFinished(w, count) || QJL_SndPlayerIsActiveAny()) break;
    FadeOut();
    *seq = 4;
    break;
  case 4:
    if (QJL_FadeIsRunning()) break;
    SetActorsHidden(actors, FALSE);
    SetShown(&w->slots[MODEL_LIFT], FALSE);
    // The walls freed in state 1 are made again from the saved floor and room, which the ride has
    // not changed.
    InfinityDungeon_CreateCurrentWalls(event->system, w->dungeon);
    if (camera) {
      FieldCameraAnm_SetLoadDefaultsAnimation(camera, 1);
      FieldCameraAnm_EVCameraEnd(camera);
      FieldCamera_EnableDelay(camera);
      FieldCamera_ResetBind(camera);
    }
    *seq = 5;
    break;
  case 5:
    // The camera must be back at its normal view before the screen brightens, or its return would
    // be seen.
    if (camera && FieldCamera_IsAnimating(camera)) break;
    FadeIn();
    *seq = 6;
    break;
  default: return QJL_FadeIsRunning() ? FALSE : TRUE;
  }
  return FALSE;
}

// Allocates an event with zeroed data of type W. On failure it returns null and leaves the
// caller's pointer untouched, so the callers write through it only when an event came back.
template <typename W>
GameEvent *NewEvent(GameSystem *system, GameEventFunc callback, W **out) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(W));
  if (!event) return nullptr;
  *out = (W *)GameEvent_GetData(event);
  std::memset(*out, 0, sizeof(W));
  return event;
}

}  // namespace

// ---------------------------------------------------------------- the gimmick row

InfinityDungeonGimmickWork *InfinityDungeonGimmick_GetWork(Field *field) {
  // The gimmick id is checked before the block is cast, since the tag alone doesn't say which
  // gimmick a block belongs to. Other functions use a null result as the sign that no dungeon zone
  // is loaded.
  if (!field || !Field_CheckGimmickID(field, DUNGEON_GIMMICK)) return nullptr;
  return (InfinityDungeonGimmickWork *)Field_GetGimmickWorkBlock(field, WORK_TAG);
}

// Runs for each dungeon zone and builds the record afresh from the save, which is what makes
// pointers from the previous zone stale. The record must be seeded before SetupScene, which asks
// it for the kind, the lift room and the target.
void InfinityDungeonGimmick_Setup(Field *field) {
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  auto *w = (InfinityDungeonGimmickWork *)Field_AllocGimmickWorkBlock(field, WORK_TAG, Field_GetHeapID(field), WORK_SIZE);
  if (!w || !gd) return;
  w->zone = Field_GetPlayerStateZoneID(field);
  w->scene = Field_GetExpObjSystem(field);
  w->field = field;
  w->keys = KeysOf(gd);
  w->ownCity = GameData_GetMyCity(gd);
  w->dungeon = (InfinityDungeon *)QJL_HeapAlloc(Field_GetHeapID(field), InfinityDungeonGimmick_GetDungeonSize(), TRUE);
  if (!w->dungeon) {
    std::fprintf(stderr, "qzport: endless dungeon: no room for the dungeon's record\n");
    // Without a record the block is taken away again, so the field isn't left with a gimmick whose
    // dungeon is null.
    Field_DeleteGimmickWorkBlock(field, WORK_TAG);
    return;
  }
  InfinityDungeonGimmick_SetupDungeon(w->dungeon, gd);
  if (w->scene) SetupScene(w);
  if (FldActSys *actors = Field_GetActorSystem(field)) FldActSys_SetReflectLights(actors, 8);
}

// Undoes Setup: the scene and the record are freed while the block still points to them, and only
// then is the block cleared and removed. The actor lights go from the value 8 set there to 1.
void InfinityDungeonGimmick_Delete(Field *field) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  if (!w) return;
  if (w->scene) FieldExpObj_FreeScene(w->scene, SCENE_ROW);
  if (w->dungeon) QJL_HeapFree(w->dungeon);
  std::memset(w, 0, sizeof *w);
  Field_DeleteGimmickWorkBlock(field, WORK_TAG);
  if (FldActSys *actors = Field_GetActorSystem(field)) FldActSys_SetReflectLights(actors, 1);
}

// This is what moves the models' animations. The events only set frames and pause flags and then
// poll, so without this call an unpaused door or lift would stay where it is.
void InfinityDungeonGimmick_Update(Field *field) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  if (w && w->scene) FieldExpObj_StepAllAnimations(w->scene);
}

// ---------------------------------------------------------------- operations

InfinityDungeon *InfinityDungeonGimmick_GetDungeon(Field *field) { return DungeonOf(field); }

GameEvent *InfinityDungeonGimmick_CreateDoorEvent(GameSystem *system, Field *field, u16 mode, u16 slot) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  // A slot past the models is refused here, so no event is made that would end on its first step
  // with nothing shown.
  if (!w || slot >= MODELS) return nullptr;
  DoorWork *d = nullptr;
  GameEvent *event = NewEvent(system, DoorEvent, &d);
  if (event) *d = {field, w, slot, mode};
  return event;
}

GameEvent *InfinityDungeonGimmick_CreateMachineEvent(GameSystem *system, Field *field) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  if (!w) return nullptr;
  MachineWork *m = nullptr;
  GameEvent *event = NewEvent(system, MachineEvent, &m);
  if (event) *m = {field, w};
  return event;
}

GameEvent *InfinityDungeonGimmick_CreateLiftEvent(GameSystem *system, Field *field) {
  InfinityDungeonGimmickWork *w = InfinityDungeonGimmick_GetWork(field);
  if (!w) return nullptr;
  LiftWork *l = nullptr;
  GameEvent *event = NewEvent(system, LiftEvent, &l);
  if (event) *l = {field, w, 0, Field_GetCameraSystem(field)};
  return event;
}

// Moves to a neighbouring room or leaves the dungeon, depending on the direction. It returns the
// event's data, or null when no dungeon zone is loaded or the event can't be made.
InfinityDungeonRoomChange *InfinityDungeonGimmick_CallRoomChange(ScriptWork *work, GameSystem *system,
                                                                 InfinityDungeon *dungeon, u16 direction,
                                                                 u16 inTransition, u16 outTransition) {
  if (!dungeon || !InfinityDungeonGimmick_GetWork(GSYS_GetField(system))) return nullptr;
  InfinityDungeonRoomChange *w = nullptr;
  if (!CallRoomChangeEvent(work, system, dungeon, &w)) return nullptr;
  w->mode = 0;
  w->direction = direction;
  w->inTransition = (u8)inTransition;
  w->outTransition = (u8)outTransition;
  return w;
}

void InfinityDungeonGimmick_CallFloorChange(ScriptWork *work, GameSystem *system, InfinityDungeon *dungeon,
                                            u16 floor) {
  if (!dungeon || !InfinityDungeonGimmick_GetWork(GSYS_GetField(system))) return;
  KeyDataSave *keys = KeysOf(GSYS_GetGameData(system));
  // The new floor is saved first, because the seeding at the end and the room change's first step
  // both read the save.
  KeyDataSave_SetFloor(keys, floor);
  InfinityDungeonRoomChange *w = nullptr;
  if (CallRoomChangeEvent(work, system, dungeon, &w)) {
    w->mode = 1;
    w->direction = DUNGEON_DIR_DOWN;
    w->outTransition = TRANSITION_SHOWN;
    w->inTransition = FLOOR_IN_TRANSITION;
    // The saved floor counts through the whole dungeon, while the record counts from the area's
    // first floor. With a first floor of 21, floor 25 becomes 25 - 21 = 4.
    w->nextFloor = (s32)(floor - KeyDataSave_GetAreaFirstFloor(KeyDataSave_GetArea(keys)));
  }
  // The record in hand is seeded again for the new floor, because SetNextPosition searches it for
  // the start room before the map change has built a fresh one.
  InfinityDungeonGimmick_SeedDungeon(dungeon, keys);
}

// Rebuilds only the walls of the room the player is in, without touching actors. It borrows a
// short-lived room change record to reuse CreateWalls and frees it at once; the walls themselves
// are held by the gimmick's work block.
void InfinityDungeon_CreateCurrentWalls(GameSystem *system, InfinityDungeon *dungeon) {
  if (!dungeon || !InfinityDungeonGimmick_GetWork(GSYS_GetField(system))) return;
  InfinityDungeonRoomChange *w = NewRoomChange(kTempHeap);
  if (!w) return;
  RoomChangeInit(w, system, dungeon);
  w->nextFloor = w->currentFloor;
  w->nextRoom = w->currentRoom;
  CreateWalls(w, InfinityDungeon_GetRoom(dungeon, (u32)w->currentFloor, (u32)w->currentRoom), (u32)w->currentFloor,
              (u32)w->currentRoom);
  QJL_HeapFree(w);
}

// A wall already standing on the side is taken down first, so building
// the walls twice never leaves a prop nobody holds.
void InfinityDungeonGimmick_SetWall(InfinityDungeonGimmickWork *work, FieldPropHandle *handle, u32 side) {
  if (!work || side >= WALLS) {
    // This function takes over the handle in every case. When it can't be stored it is freed here,
    // so the caller must not use or free it afterwards.
    FieldPropHandle_Free(handle);
    return;
  }
  // Setting the handle already held on that side must not free it, hence the comparison.
  if (work->walls[side] && work->walls[side] != handle) FieldPropHandle_Free(work->walls[side]);
  work->walls[side] = handle;
}

// Directions 0, 2 and 3 map to themselves, and everything else, 1 and values above 3 included,
// gives 1.
u32 InfinityDungeon_GetEntryFacing(u32 direction) {
  return direction == 0 ? 0 : direction == 2 ? 2 : direction == 3 ? 3 : 1;
}

// Floor changes and leaving use the plain fade, while steps between rooms of a floor use the
// field's entrance transitions. Both halves of RoomChangeEvent ask this, so the screen is opened
// the same way it was closed.
BOOL InfinityDungeonRoomChange_UsesFade(const InfinityDungeonRoomChange *work) {
  return work->mode == 1 || work->direction == DUNGEON_DIR_LEAVE;
}

// The result must not exceed MODEL_ANMS, since PrepareScene keeps no more than two animations for
// a model.
u32 InfinityDungeonGimmick_GetLiftAnimationCount(u32 kind) { return IsMorvane(kind) ? 1 : 2; }

}  // namespace QZ_NS
