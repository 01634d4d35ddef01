// The map objects: a map's events made into objects (hidden flags, the
// script-less events that stand for a neighbour's object, variable
// graphics), a full manager, the hand-over between neighbouring maps, the
// searches, the bits' setters, the graphics cycle over the invisible
// renderer and the tasks' order.
#include "f/map_object.h"

#include <cstring>

#include "f/map_header_data.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/vars_flags.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_map_object_test {

class MapObjects : public ftest::MapObjectTest {};

TEST_F(MapObjects, AMapsEventsBecomeObjectsButHiddenOnesAndTheScriptlessOnesAreBorrowed) {
  VarsFlags_SetFlag(SaveData_GetVarsFlags(fieldSystem_->saveData), 700);
  ObjectEvent events[] = {Event(1, 8, 4), Event(2, 12, 2, 21, 700), Event(3, 9, 9, 0xFFFF, 700),
                          Event(4, 3, 5, 1, 701)};
  events[0].y = 0x18000;  // 24 units: level 3
  events[0].initialDir = 2;
  events[0].data[0] = 40000;
  events[3].movementType = 48;
  MapObjectMan_AddObjectsOfMap(man_, fkit::kMapB, 4, events);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(man_->objectCount, 3u);
  // The hidden one is skipped; the script-less one is made though its
  // field (a map id) is a set flag.
  MapObject *a = Slot(0), *c = Slot(1), *d = Slot(2);
  EXPECT_EQ(a->localID, 1u);
  EXPECT_EQ(c->localID, 3u);
  EXPECT_EQ(d->localID, 4u);
  EXPECT_FALSE(MapObject_IsActive(Slot(3)));
  EXPECT_EQ(a->status, MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_TILE_PENDING | MAP_OBJ_STATUS_HEIGHT_PENDING |
                           MAP_OBJ_STATUS_START_MOVEMENT | MAP_OBJ_STATUS_ACTION_FINISHED);
  EXPECT_TRUE(MapObject_IsBorrowed(c));
  EXPECT_EQ(a->mapID, fkit::kMapB);
  EXPECT_EQ(a->x, 8);
  EXPECT_EQ(a->xPrev, 8);
  EXPECT_EQ(a->zInitial, 4);
  EXPECT_EQ(a->y, 3);
  EXPECT_EQ(a->pos.x, (8 << 16) + 0x8000);
  EXPECT_EQ(a->pos.y, 0x18000);
  EXPECT_EQ(a->pos.z, (4 << 16) + 0x8000);
  EXPECT_EQ(a->facingDir, 2);
  EXPECT_EQ(a->movingDir, 2);
  EXPECT_EQ(a->data[0], 40000);
  EXPECT_EQ(a->movementAction, (s32)MOVEMENT_ACTION_NONE);
  // Each has its task at the base priority; a follower two steps later.
  EXPECT_EQ(SysTask_GetPriority(a->moveTask), 5u);
  EXPECT_EQ(SysTask_GetPriority(d->moveTask), 7u);
  EXPECT_EQ(MapObject_CalculateTaskPriority(a, (u32)-1), 4u);
  // The add by local id takes an event with a script whose flag is clear.
  EXPECT_EQ(MapObjectMan_AddMapObjectFromLocalID(man_, 2, 4, fkit::kMapB, events), nullptr);
  EXPECT_EQ(MapObjectMan_AddMapObjectFromLocalID(man_, 9, 4, fkit::kMapB, events), nullptr);
  MapObject *again = MapObjectMan_AddMapObjectFromLocalID(man_, 4, 4, fkit::kMapB, events);
  EXPECT_EQ(again, Slot(3));
  EXPECT_EQ(man_->objectCount, 4u);
  // Deleting frees the slot whole; set-and-delete keeps it from coming back.
  MapObject_SetFlagAndDeleteObject(again);
  EXPECT_EQ(man_->objectCount, 3u);
  const MapObject zero = {};
  EXPECT_EQ(std::memcmp(Slot(3), &zero, sizeof zero), 0);
  EXPECT_EQ(MapObjectMan_AddMapObjectFromLocalID(man_, 4, 4, fkit::kMapB, events), nullptr);
  // A bulk add of no events is refused.
  MapObjectMan_AddObjectsOfMap(man_, fkit::kMapB, 0, events);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(MapObjects, VariableGraphicsComeFromTheirEventVariablesAtTheAdd) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem_->saveData);
  *VarsFlags_GetVarAddress(vars, 0x4020) = 250;
  *VarsFlags_GetVarAddress(vars, 0x402F) = 251;
  const struct {
    u16 id;
    u32 graphics;
  } cases[] = {{100, 100}, {101, 250}, {116, 251}, {117, 117}};
  for (const auto &c : cases) {
    ObjectEvent e = Event(1, 4, 4);
    e.graphicsID = c.id;
    MapObject *o = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->graphicsID, c.graphics) << c.id;
    MapObject_Delete(o);
  }
}

TEST_F(MapObjects, AFullManagerAddsNothingAndTheBulkAddReportsEachEvent) {
  for (u32 i = 0; i < 64; i++)
    ASSERT_NE(MapObjectMan_AddMapObject(man_, (s32)i % 30, 3, 1, 3, 0, fkit::kMapB), nullptr);
  EXPECT_EQ(man_->objectCount, 64u);
  EXPECT_EQ(MapObjectMan_AddMapObject(man_, 1, 1, 1, 3, 0, fkit::kMapB), nullptr);
  const ObjectEvent events[] = {Event(5, 1, 1), Event(6, 2, 2)};
  MapObjectMan_AddObjectsOfMap(man_, fkit::kMapB, 2, events);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(man_->objectCount, 64u);
}

// A person of map A stands on a tile the east map also names by a
// script-less event: crossing keeps it (same slot and task) as borrowed,
// crossing back gives it its own script and flag again. A persistent
// object stays though nothing names it; the rest go.
TEST_F(MapObjects, ANeighboursObjectIsLentAndGivenBackAcrossMaps) {
  const u32 mapA = fkit::kMapA, east = fkit::kMapEast;
  ObjectEvent home[] = {Event(1, 8, 4, 20, 600), Event(2, 12, 2, 21, 601), Event(3, 5, 5, 22, 602)};
  MapObjectMan_AddObjectsOfMap(man_, mapA, 3, home);
  MapObject *lent = Slot(0), *kept = Slot(2);
  SysTask *task = lent->moveTask;
  MapObject_SetFlagIsPersistent(kept, TRUE);
  const ObjectEvent eastEvents[] = {Event(1, 0, 0, 0xFFFF, (u16)mapA), Event(9, 3, 3, 30)};
  MapObjectMan_DeleteObjectsNotInMap(man_, east, 2, eastEvents);
  EXPECT_TRUE(MapObject_IsActive(lent));
  EXPECT_FALSE(MapObject_IsActive(Slot(1)));
  EXPECT_TRUE(MapObject_IsActive(kept));
  MapObjectMan_AddObjectsOfMap(man_, east, 2, eastEvents);
  EXPECT_EQ(man_->objectCount, 3u);
  EXPECT_TRUE(MapObject_IsBorrowed(lent));
  EXPECT_EQ(lent->mapID, east);
  EXPECT_EQ(MapObject_GetHomeMapID(lent), mapA);
  EXPECT_TRUE(MapObject_HasNoScript(lent));
  EXPECT_EQ(lent->moveTask, task);
  EXPECT_EQ(lent->x, 8);
  EXPECT_TRUE(MapObject_IsLocalIDInMap(lent, 1, mapA));
  EXPECT_TRUE(MapObject_IsLocalIDInMap(lent, 1, east));
  // Scripts find only the map's own objects.
  EXPECT_EQ(MapObjMan_LocalMapObjByIndex(man_, 1), nullptr);
  EXPECT_EQ(MapObjMan_LocalMapObjByIndex(man_, 9), Slot(1));
  // Back home: map A's event with a script names the borrowed object.
  MapObjectMan_DeleteObjectsNotInMap(man_, mapA, 3, home);
  EXPECT_TRUE(MapObject_IsActive(lent));
  EXPECT_FALSE(MapObject_IsActive(Slot(1)));  // the east map's own
  MapObjectMan_AddObjectsOfMap(man_, mapA, 3, home);
  EXPECT_FALSE(MapObject_IsBorrowed(lent));
  EXPECT_EQ(lent->mapID, mapA);
  EXPECT_EQ(lent->script, 20u);
  EXPECT_EQ(lent->flag, 600u);
  EXPECT_EQ(lent->moveTask, task);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MapObject_GetHomeMapID(lent), 600u);  // not borrowed: reported
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(MapObjects, SearchesFaceAndTheBitsSetters) {
  MapObject *a = MapObjectMan_AddMapObject(man_, 4, 4, 1, 3, 14, fkit::kMapB);
  MapObject *b = MapObjectMan_AddMapObject(man_, 6, 4, 1, 3, 15, fkit::kMapB);
  MapObject_StepDir(b, 3);
  EXPECT_EQ(MapObjectMan_FindObjectAtCoords(man_, 6, 4, FALSE), nullptr);
  EXPECT_EQ(MapObjectMan_FindObjectAtCoords(man_, 6, 4, TRUE), b);  // just leaving it
  EXPECT_EQ(MapObjectMan_FindObjectAtCoords(man_, 7, 4, FALSE), b);
  EXPECT_EQ(MapObjMan_GetLocalMapObjByMovementType(man_, 15), b);
  MapObject_SetHidden(b, TRUE);
  MapObject *found = nullptr;
  s32 index = 0, seen = 0;
  while (MapObjectMan_FindObjectWithStatus(man_, &found, &index, MAP_OBJ_STATUS_ACTIVE)) seen++;
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(index, 64);
  index = 0;
  ASSERT_TRUE(MapObjectMan_FindObjectWithStatus(man_, &found, &index, MAP_OBJ_STATUS_HIDDEN));
  EXPECT_EQ(found, b);
  EXPECT_EQ(index, 2);
  // A lock keeps the facing and its previous value; a move turns anyway.
  MapObject_Face(a, 2);
  MapObject_SetStatusFlagOn(a, MAP_OBJ_STATUS_LOCK_DIR);
  MapObject_TryFaceAndTurn(a, 0);
  EXPECT_EQ(a->facingDir, 2);
  EXPECT_EQ(a->prevFacingDir, 1);
  EXPECT_EQ(a->movingDir, 0);
  // Setters set on 1 only; collision is the other way round.
  MapObject_SetHidden(a, 2);
  EXPECT_FALSE(MapObject_IsHidden(a));
  MapObject_SetCollisionEnabled(a, FALSE);
  EXPECT_TRUE(MapObject_CheckStatusFlag(a, MAP_OBJ_STATUS_NO_COLLISION));
  MapObject_SetCollisionEnabled(a, TRUE);
  EXPECT_FALSE(MapObject_CheckStatusFlag(a, MAP_OBJ_STATUS_NO_COLLISION));
  MapObject_SetNoInteraction(a, TRUE);
  EXPECT_FALSE(MapObject_CanBeTalkedTo(a));
  MapObject_SetOffGrid(a, TRUE);
  EXPECT_EQ(a->status2, MAP_OBJ_STATUS2_OFF_GRID);
  MapObjectMan_SetEndMovement(man_, FALSE);
  EXPECT_FALSE(MapObjectMan_AreShadowsEnabled(man_));
  MapObjectMan_StopAllMovement(man_);
  EXPECT_TRUE(MapObject_CheckManagerStatus(a, MAP_OBJ_MAN_STATUS_STOP_DRAWING));
  MapObjectMan_PauseAllMovement(man_);
  EXPECT_TRUE(MapObject_IsMovementPaused(b));
  EXPECT_FALSE(MapObject_IsMovementPaused(Slot(2)));
  // Placement puts the tile and its centre, and clears a step.
  MapObject_SetMoving(a);
  MapObject_SetPosDirFromCoords(a, 10, 2, 11, 3);
  EXPECT_EQ(a->xPrev, 10);
  EXPECT_EQ(a->pos.y, 2 << 15);
  EXPECT_FALSE(MapObject_IsMoving(a));
  const VEC_Vec at = {(12 << 16) + 0x8000, -0x18000, (13 << 16) + 0x8000};
  MapObject_SetPosDirFromVec(a, &at, 0);
  EXPECT_EQ(a->x, 12);
  EXPECT_EQ(a->y, -3);
  EXPECT_EQ(a->z, 13);
  EXPECT_EQ(gAsserts, 0u);
  // Past the work areas and the data: reported, nothing written past them.
  EXPECT_EQ(MapObject_InitMovementTypeData(a, 17), a->movementTypeData);
  EXPECT_EQ(MapObject_InitRendererData(a, 32), a->rendererData);
  MapObject_SetDataAt(a, 5, 3);
  EXPECT_EQ(MapObject_GetDataAt(a, 3), 0);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(MapObjects, AMovementTypePastTheTableReadsAsTypeZero) {
  ObjectEvent e = Event(1, 4, 4);
  e.movementType = 68;
  MapObject *o = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
  ASSERT_NE(o, nullptr);
  EXPECT_GE(gAsserts, 1u);
  EXPECT_EQ(o->movementMove, gMovementTypeFuncs[0]->move);
  EXPECT_EQ(MapObject_GetMovementTypeFuncs(1000), gMovementTypeFuncs[0]);
}

// The renderer side sets the manager's graphics up; from then an object
// gets its renderer's operations. The invisible one hides its object; an
// id with no row is reported and left without graphics.
TEST_F(MapObjects, GraphicsFollowTheManagersReadyBit) {
  MapObject *seen = MapObjectMan_AddMapObject(man_, 4, 4, 1, MAP_OBJ_GFX_INVISIBLE, 0, fkit::kMapB);
  EXPECT_FALSE(MapObject_IsGraphicsReady(seen));
  EXPECT_FALSE(MapObject_IsHidden(seen));
  MapObjectMan_SetStatusFlagOn(man_, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
  MapObjectMan_ResumeAllGraphics(man_);
  EXPECT_TRUE(MapObject_IsGraphicsReady(seen));
  EXPECT_TRUE(MapObject_IsHidden(seen));
  EXPECT_TRUE(MapObject_CheckStatusFlag(seen, MAP_OBJ_STATUS_HIDE_SHADOW | MAP_OBJ_STATUS_START_MOVEMENT));
  EXPECT_EQ(gAsserts, 0u);
  MapObject *other = MapObjectMan_AddMapObject(man_, 5, 4, 1, 2, 0, fkit::kMapB);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_FALSE(MapObject_IsGraphicsReady(other));
  MapObject_RemoveGraphics(seen);
  EXPECT_EQ(seen->graphicsID, (u32)MAP_OBJ_GFX_NONE);
  EXPECT_FALSE(MapObject_HasGraphics(seen));
  MapObject_ChangeGraphics(seen, MAP_OBJ_GFX_INVISIBLE);
  EXPECT_TRUE(MapObject_HasGraphics(seen));
  MapObjectMan_SetStatusFlagOff(man_, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
  MapObjectMan_PauseAllGraphics(man_);
  EXPECT_EQ(gAsserts, 2u);
}

}  // namespace f_map_object_test
