// Map objects on the continued game's field system: the zone's events made
// objects, an object handed across a map seam and back, the pruning at a map
// change, the save's records written and restored, and bad saved values.
#include <cstring>
#include <utility>
#include <vector>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/overlay_manager.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

#include "e_kit.h"
#include "e_test.h"
#include "ekit.h"
#include "save_fixture.h"

namespace QZ_NS {
namespace {

BOOL Holds(OverlayManager *, u32 *) { return FALSE; }
OverlayManagerTemplate sObjectsHolder = {Holds, Holds, Holds, -1};

// A field system made the continue's way on the running game's save.
class MapObjects : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    etest::CopyKitArchives({ekit::kMatrixArchive, ekit::kEventsArchive, ekit::kScriptHeaderArchive,
                            ekit::kWildArchives[0], ekit::kWildArchives[1], ekit::kLandDataArchive});
    VantorStartUp();
    app_ = OverlayManager_New(&sObjectsHolder, &gMainLoop.args, 3);
    fs_ = FieldSystem_New(app_);
    // The saved map loaded as the continue loads it, its objects' manager.
    FieldMapChange_SetLocation(fs_, nullptr);
    FieldMapChange_LoadMap(fs_);
    mgr_ = fs_->mapObjectManager = MapObjectManager_Init(fs_, MAP_OBJECT_SLOTS, MAP_OBJECT_PRIORITY);
    ASSERT_NE(mgr_, nullptr);
  }
  void TearDown() override {
    FieldSystem_Delete(app_);
    OverlayManager_Delete(app_);
    ETest::TearDown();
  }
  static ObjectEvent Event(u16 id, u16 script, u16 flag) {
    ObjectEvent e = {};
    e.id = id, e.script = script, e.flag = flag, e.x = 2, e.z = 3;
    return e;
  }
  OverlayManager *app_ = nullptr;
  FieldSystem *fs_ = nullptr;
  MapObjectManager *mgr_ = nullptr;
};

TEST_F(MapObjects, TheZonesPersonComesUpOnItsTileWithItsTask) {
  EXPECT_EQ(MapObjectManager_GetObjectCount(mgr_), 64);
  Field_InitMapObjectsFromZoneEventData(fs_);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 1);
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(mgr_, ekit::kMapAPersonId);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->mapId, (u32)fs_->location->mapId);
  EXPECT_EQ(o->spriteId, 3u);
  EXPECT_EQ(o->x, ekit::kMapAPersonX);
  EXPECT_EQ(o->z, ekit::kMapAPersonZ);
  EXPECT_EQ(o->position.x, (ekit::kMapAPersonX << 16) + 0x8000);
  const u32 placed = MAP_OBJ_ACTIVE | MAP_OBJ_START_MOVEMENT | MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING;
  EXPECT_EQ(o->flags, placed);
  EXPECT_NE(o->task, nullptr);
  EXPECT_EQ(MapObjectManager_GetFirstObjectWithXAndZ(mgr_, ekit::kMapAPersonX, ekit::kMapAPersonZ, FALSE), o);
  // Removed, the slot is free again and the task gone with it.
  MapObject_Remove(o);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 0);
  EXPECT_EQ(o->flags, 0u);
  EXPECT_EQ(o->task, nullptr);
}

TEST_F(MapObjects, APlaceholderHandsTheObjectAcrossTheSeamAndBack) {
  constexpr u32 kHome = 3, kNext = 4;
  const ObjectEvent own = Event(7, 20, 100), placeholder = Event(7, 0xFFFF, kHome);
  MapObject *o = MapObject_CreateFromObjectEvent(mgr_, &own, kHome);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(MapObject_CreateFromObjectEvent(mgr_, &placeholder, kNext), o) << "linked, not made twice";
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 1);
  EXPECT_TRUE(MapObject_CheckFlag25(o));
  EXPECT_EQ(o->scriptId, 0xFFFFu);
  EXPECT_EQ(MapObject_GetLinkedMapID(o), kHome);
  EXPECT_EQ(o->mapId, kNext);
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(mgr_, 7), nullptr) << "a linked object is not found by id";
  EXPECT_TRUE(MapObject_MatchesIDAndMap(o, 7, kHome));
  // The next map's pruning keeps it through its placeholder.
  MapObjectManager_RemoveObjectsNotInEvents(mgr_, 0, kNext, 1, &placeholder);
  EXPECT_TRUE(MapObject_CheckActive(o));
  // Back home: unlinked, its script and flag the event's again.
  EXPECT_EQ(MapObject_CreateFromObjectEvent(mgr_, &own, kHome), o);
  EXPECT_FALSE(MapObject_CheckFlag25(o));
  EXPECT_EQ(o->scriptId, 20u);
  EXPECT_EQ(o->eventFlag, 100u);
  EXPECT_EQ(o->mapId, kHome);
}

TEST_F(MapObjects, AMapChangeRemovesTheObjectsWithoutEventsButKeepsKeptOnes) {
  MapObject *kept = MapObject_Create(mgr_, 1, 1, 0, 3, 0, 3);
  MapObject *gone = MapObject_Create(mgr_, 2, 2, 0, 3, 0, 3);
  ASSERT_TRUE(kept && gone);
  gone->id = 2;
  MapObject_SetKeep(kept, 1);
  MapObjectManager_RemoveObjectsNotInEvents(mgr_, 0, 5, 0, nullptr);
  EXPECT_TRUE(MapObject_CheckActive(kept));
  EXPECT_FALSE(MapObject_CheckActive(gone));
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 1);
  // No free slot: creation returns null and changes nothing.
  for (int i = 0; i < 63; i++) ASSERT_NE(MapObject_Create(mgr_, i, 0, 0, 3, 0, 5), nullptr);
  EXPECT_EQ(MapObject_Create(mgr_, 0, 0, 0, 3, 0, 5), nullptr);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 64);
}

TEST_F(MapObjects, TheSavesRecordsRoundTripAndTheEffectsAreMadeAgain) {
  std::vector<SavedMapObject> records(64);
  for (auto &r : records) std::memset(&r, 0xAB, sizeof r);
  MapObject *o = MapObject_CreateWithParams(mgr_, 9, 12, 3, 40, 2, 3, 5, -6, 7);
  ASSERT_NE(o, nullptr);
  o->id = 33;
  o->flags |= MAP_OBJ_SHADOW | MAP_OBJ_RIPPLE | MAP_OBJ_PAUSED;
  o->behaviorData[0] = 0x11, o->typeData[15] = 0x22;
  FieldSystem_SyncMapObjectsToSaveEx(fs_, mgr_, records.data(), 64);
  EXPECT_EQ(records[0].id, 33);
  EXPECT_EQ(records[0].x, 9);
  EXPECT_EQ(records[0].params[1], -6);
  const SavedMapObject zero = {};
  for (u32 i = 1; i < 64; i++) ASSERT_EQ(std::memcmp(&records[i], &zero, sizeof zero), 0) << "record " << i;

  MapObjectManager_RemoveAllActiveObjects(mgr_);
  MapObjectManager_RestoreFromSave(mgr_, records.data(), 64);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 1);
  MapObject *back = MapObjectManager_GetFirstActiveObjectByID(mgr_, 33);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->facing, 3);
  EXPECT_EQ(back->prevFacing, 0);
  EXPECT_EQ(back->position.x, (9 << 16) + 0x8000);
  EXPECT_EQ(back->prevZ, 12);
  EXPECT_EQ(back->behaviorData[0], 0x11);
  EXPECT_EQ(back->typeData[15], 0x22);
  EXPECT_TRUE(back->flags & MAP_OBJ_START_MOVEMENT);
  EXPECT_FALSE(back->flags & (MAP_OBJ_SHADOW | MAP_OBJ_RIPPLE | MAP_OBJ_PAUSED));
  EXPECT_NE(back->task, nullptr);

  // All 64 saved fill all 64 records.
  for (int i = 1; i < 64; i++) ASSERT_NE(MapObject_Create(mgr_, i, 0, 0, 3, 0, 5), nullptr);
  FieldSystem_SyncMapObjectsToSaveEx(fs_, mgr_, records.data(), 64);
  for (u32 i = 0; i < 64; i++) EXPECT_TRUE(records[i].flags & MAP_OBJ_ACTIVE) << i;
  // A full manager restores what fits and stops.
  MapObjectManager_RestoreFromSave(mgr_, records.data(), 64);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 64);
}

TEST_F(MapObjects, ASavedMovementOrFacingOutsideItsRangeReadsZero) {
  struct Case {
    u8 movement;
    s8 facing;
    u32 wantMovement;
    s32 wantFacing;
  } cases[] = {{47, 1, 0, 1}, {57, 2, 0, 2}, {255, 3, 0, 3}, {46, 4, 46, 0}, {56, -1, 56, 0}};
  for (const Case &c : cases) {
    SavedMapObject r = {};
    r.flags = MAP_OBJ_ACTIVE;
    r.id = 9, r.movement = c.movement, r.facing = r.initialFacing = r.nextFacing = c.facing;
    MapObjectManager_RestoreFromSave(mgr_, &r, 1);
    MapObject *o = MapObjectManager_GetFirstActiveObjectByID(mgr_, 9);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->movement, c.wantMovement) << int(c.movement);
    EXPECT_EQ(o->facing, c.wantFacing) << int(c.facing);
    EXPECT_EQ(o->nextFacing, c.wantFacing);
    MapObject_Remove(o);
  }
}

// With the task queue full the object is made without its task, and its
// removal leaves the queue's other tasks alone.
TEST_F(MapObjects, AnObjectWithoutAFrameTaskIsRemovedWithoutDestroyingOne) {
  std::vector<u8> block(SysTaskQueue_GetArenaSize(1));
  SysTaskQueue *full = SysTaskQueue_PlacementNew(1, block.data());
  SysTask *other = SysTaskQueue_InsertTask(full, [](SysTask *, void *) {}, nullptr, 0);
  ASSERT_NE(other, nullptr);
  SysTaskQueue *running = std::exchange(gSystem.mainQueue, full);
  MapObject *o = MapObject_Create(mgr_, 1, 1, 0, 3, 0, 3);
  gSystem.mainQueue = running;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->task, nullptr);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 1);
  MapObject_Remove(o);
  EXPECT_EQ(MapObjectManager_GetActiveCount(mgr_), 0);
  EXPECT_EQ(full->used, 1u) << "the other task stays";
}

TEST_F(MapObjects, PlacingConvertsTowardZeroAndALockedFacingOnlyQueues) {
  MapObject *o = MapObject_Create(mgr_, 0, 0, 1, 3, 0, 3);
  ASSERT_NE(o, nullptr);
  const VEC_Vec v = {-1, 3 << 15, (5 << 16) + 0x8000};
  MapObject_SetPositionFromVectorAndDirection(o, &v, 2);
  EXPECT_EQ(o->x, 0) << "inside tile -1, truncated toward zero";
  EXPECT_EQ(o->y, 3);
  EXPECT_EQ(o->z, 5);
  EXPECT_EQ(o->facing, 2);
  o->flags |= MAP_OBJ_FACING_LOCKED;
  MapObject_SetOrQueueFacing(o, 3);
  EXPECT_EQ(o->facing, 2);
  EXPECT_EQ(o->nextFacing, 3);
}

// Once the renderer has set the manager's drawing up, resuming draws every
// object and makes its step effects again; a cleared sprite is drawn
// again by a new sprite id.
TEST_F(MapObjects, ResumedDrawingSetsEveryObjectUpAndRestartsItsEffects) {
  MapObject *o = MapObject_Create(mgr_, 1, 1, 0, 3, 0, 3);
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(MapObject_IsDrawn(o)) << "no renderer yet";
  MapObjectManager_SetFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
  o->flags = (o->flags & ~MAP_OBJ_START_MOVEMENT) | MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN | MAP_OBJ_RIPPLE;
  MapObjectManager_SuspendDrawing(mgr_);
  MapObjectManager_ResumeDrawing(mgr_);
  EXPECT_TRUE(MapObject_IsDrawn(o));
  EXPECT_EQ(o->flags & (MAP_OBJ_START_MOVEMENT | MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN | MAP_OBJ_RIPPLE),
            (u32)MAP_OBJ_START_MOVEMENT);
  MapObject_ClearSprite(o);
  EXPECT_EQ(o->spriteId, (u32)MAP_OBJECT_NO_SPRITE);
  EXPECT_FALSE(MapObject_IsDrawn(o));
  MapObject_ChangeSpriteID(o, 40);
  EXPECT_EQ(o->spriteId, 40u);
  EXPECT_TRUE(MapObject_IsDrawn(o));
  // A work area cleared past its size clears only the area.
  std::memset(o->typeData, 0xEE, sizeof o->typeData);
  o->commandData[0] = 0x77;
  EXPECT_EQ(MapObject_InitTypeData(o, 40), o->typeData);
  for (u8 b : o->typeData) EXPECT_EQ(b, 0);
  EXPECT_EQ(o->commandData[0], 0x77);
  MapObjectManager_ClearFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
}

TEST_F(MapObjects, MovementWaitsForTheGroundUnlessItIgnoresHeightsOrFollows) {
  struct Case {
    u32 flags, flags2, movement;
    BOOL runs;
  } cases[] = {
      {0, 0, 0, TRUE},
      {MAP_OBJ_HEIGHT_PENDING, 0, 0, FALSE},
      {MAP_OBJ_HEIGHT_PENDING | MAP_OBJ_IGNORE_HEIGHTS, 0, 0, TRUE},
      {MAP_OBJ_HEIGHT_PENDING, 0, 48, TRUE},
      {MAP_OBJ_BEHAVIOR_UNKNOWN, 0, 50, TRUE},
      {MAP_OBJ_BEHAVIOR_UNKNOWN, 0, 49, FALSE},
      {MAP_OBJ_BEHAVIOR_UNKNOWN, 1u << 2, 0, TRUE},
      {MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING | MAP_OBJ_SINGLE_MOVEMENT, 0, 0, TRUE},
  };
  MapObject o = {};
  for (const Case &c : cases) {
    o.flags = c.flags, o.flags2 = c.flags2, o.movement = c.movement;
    EXPECT_EQ(MapObject_CanRunMovement(&o), c.runs) << std::hex << c.flags << " " << c.flags2 << " " << std::dec << c.movement;
  }
  // Made where no height is known yet, the frame update keeps asking.
  MapObject *placed = MapObject_Create(mgr_, 4, 4, 0, 3, 0, 3);
  ASSERT_NE(placed, nullptr);
  MapObject_Update(placed);
  EXPECT_TRUE(placed->flags & MAP_OBJ_HEIGHT_PENDING);
  EXPECT_FALSE(placed->flags & (MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_START_MOVEMENT)) << "its tile read, its entry run";
  // Frozen, the update changes nothing.
  placed->flags |= MAP_OBJ_START_MOVEMENT;
  MapObjectManager_FreezeAll(mgr_);
  MapObject_Update(placed);
  EXPECT_TRUE(placed->flags & MAP_OBJ_START_MOVEMENT);
}

TEST_F(MapObjects, ObjectsBlockOnTheirTileAndTheOneTheyLeftWithinOneHeightUnit) {
  MapObject *walker = MapObject_Create(mgr_, 5, 5, 0, 3, 0, 3);
  MapObject *other = MapObject_Create(mgr_, 6, 5, 0, 3, 0, 3);
  ASSERT_TRUE(walker && other);
  walker->y = other->y = 0;
  walker->xRange = walker->zRange = -1;
  EXPECT_EQ(MapObject_CheckCollisionInDirection(walker, 3), 1u << 2);
  other->y = 1;
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 6, 0, 5, 3), 1u << 2) << "one unit apart";
  other->y = 2;
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 6, 0, 5, 3), 0u) << "two units apart";
  other->y = 0;
  MapObject_StepCoords(other, 1);
  EXPECT_EQ(other->z, 6);
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 6, 0, 5, 3), 1u << 2) << "the tile it left";
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 6, 0, 6, 1), 1u << 2);
  // A range of 1 around the initial tile.
  walker->xRange = 1, walker->zRange = -1;
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 3, 0, 40, 2), 1u << 0);
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 4, 0, 40, 2), 0u);
}

TEST_F(MapObjects, DirectionsStepTurnAndPointTowardATarget) {
  const s32 dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0}, back[4] = {1, 0, 3, 2};
  for (s32 d = 0; d < 4; d++) {
    EXPECT_EQ(GetDeltaXByFacingDirection(d), dx[d]) << d;
    EXPECT_EQ(GetDeltaYByFacingDirection(d), dz[d]) << d;
    EXPECT_EQ(GetOppositeDirection(d), back[d]) << d;
  }
  EXPECT_EQ(GetDirectionToward(5, 5, 4, 9), 2);
  EXPECT_EQ(GetDirectionToward(5, 5, 6, 0), 3);
  EXPECT_EQ(GetDirectionToward(5, 5, 5, 5), 1);
  EXPECT_EQ(GetDirectionToward(5, 5, 5, 4), 0);
  VEC_Vec v = {0, 7, 0};
  AddVectorInDirection(0, &v, 16);
  AddVectorInDirection(3, &v, 32);
  AddVectorInDirection(9, &v, 99);
  EXPECT_EQ(v.x, 32);
  EXPECT_EQ(v.z, -16);
  TileCoordsToPositionVector(2, -1, &v);
  EXPECT_EQ(v.x, (2 << 16) + 0x8000);
  EXPECT_EQ(v.z, -0x8000);
  EXPECT_EQ(v.y, 7);
}

} // namespace
} // namespace QZ_NS
