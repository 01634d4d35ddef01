// Map objects on the continued game's field system: the zone's events made
// objects, an object handed across a map seam and back, the pruning at a map
// change, the save's records written and restored, and bad saved values.
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e/field_system.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_load.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/overlay_manager.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

#include "e_kit.h"
#include "e_test.h"
#include "ekit.h"
#include "save_fixture.h"

namespace etest {
extern u32 gAsserts;
} // namespace etest

// The sprites' graphics records a case gives (by sprite id), the 3D sprites
// the field map is asked to make and remove, the tree effects started, and
// the saved trees' fruit state and kind.
namespace e_map_object_test {
std::map<u32, std::array<u16, 2>> sGraphics;
std::vector<u32> sSpritesMade, sSpritesRemoved;
u32 sTreeEffects, sTreeState, sTreeFruit, sTreeStateReads;
// Set while a map object case runs: the trees read the case's state, else
// the save's.
bool sFakeTrees;
} // namespace e_map_object_test
using namespace QZ_NS;
using namespace e_map_object_test;

// Outside a map object case the field map's own graphics answer.
extern "C" const void *__real__ZN3vaz27ObjectEvent_GetGraphicsInfoEj(u32 sprite);
extern "C" void __real__ZN3vaz22MapObject_CreateSpriteEPNS_9MapObjectEPPNS_9BillboardEj(MapObject *, Billboard **,
                                                                                        u32);
extern "C" void __real__ZN3vaz22MapObject_DeleteSpriteEPNS_9MapObjectEPPNS_9BillboardEj(MapObject *, Billboard **,
                                                                                        u32);
extern "C" const void *__wrap__ZN3vaz27ObjectEvent_GetGraphicsInfoEj(u32 sprite) {
  if (!sFakeTrees && sGraphics.empty()) return __real__ZN3vaz27ObjectEvent_GetGraphicsInfoEj(sprite);
  const auto it = sGraphics.find(sprite);
  return it == sGraphics.end() ? nullptr : it->second.data();
}
extern "C" void __wrap__ZN3vaz22MapObject_CreateSpriteEPNS_9MapObjectEPPNS_9BillboardEj(MapObject *o, Billboard **slot,
                                                                                        u32 sprite) {
  if (!sFakeTrees) return __real__ZN3vaz22MapObject_CreateSpriteEPNS_9MapObjectEPPNS_9BillboardEj(o, slot, sprite);
  sSpritesMade.push_back(sprite);
  *slot = nullptr;
}
extern "C" void __wrap__ZN3vaz22MapObject_DeleteSpriteEPNS_9MapObjectEPPNS_9BillboardEj(MapObject *o, Billboard **slot,
                                                                                        u32 sprite) {
  if (!sFakeTrees) return __real__ZN3vaz22MapObject_DeleteSpriteEPNS_9MapObjectEPPNS_9BillboardEj(o, slot, sprite);
  sSpritesRemoved.push_back(sprite);
  *slot = nullptr;
}
extern "C" void __real__ZN3vaz27FieldEffect_StartTreeEffectEPNS_9MapObjectE(MapObject *);
extern "C" void __wrap__ZN3vaz27FieldEffect_StartTreeEffectEPNS_9MapObjectE(MapObject *o) {
  sTreeEffects++;
  __real__ZN3vaz27FieldEffect_StartTreeEffectEPNS_9MapObjectE(o);
}
extern "C" u32 __real__ZN3vaz34FieldSystem_SkabrubelTree_GetStateEPNS_11FieldSystemEPNS_9MapObjectE(FieldSystem *,
                                                                                                   MapObject *);
extern "C" u32 __real__ZN3vaz41FieldSystem_SkabrubelTree_TryGetSkabrubelEPNS_11FieldSystemEPNS_9MapObjectE(
    FieldSystem *, MapObject *);
extern "C" u32 __wrap__ZN3vaz34FieldSystem_SkabrubelTree_GetStateEPNS_11FieldSystemEPNS_9MapObjectE(FieldSystem *fs,
                                                                                                   MapObject *o) {
  if (!sFakeTrees) return __real__ZN3vaz34FieldSystem_SkabrubelTree_GetStateEPNS_11FieldSystemEPNS_9MapObjectE(fs, o);
  sTreeStateReads++;
  return sTreeState;
}
extern "C" u32 __wrap__ZN3vaz41FieldSystem_SkabrubelTree_TryGetSkabrubelEPNS_11FieldSystemEPNS_9MapObjectE(
    FieldSystem *fs, MapObject *o) {
  if (!sFakeTrees)
    return __real__ZN3vaz41FieldSystem_SkabrubelTree_TryGetSkabrubelEPNS_11FieldSystemEPNS_9MapObjectE(fs, o);
  return sTreeFruit;
}

// The effects a step starts, as they are asked of the field map, and the
// effect attribute word every sprite has while a case gives one.
namespace e_map_object_test {
std::vector<std::string> sEffects;
u16 sEffectWord;
bool sHasEffectWord;
void Saw(const std::string &what) { sEffects.push_back(what); }
} // namespace e_map_object_test
// The tile behaviours a case lays out (the field system cases' layout).
namespace e_field_system_test {
extern std::map<std::pair<s32, s32>, u8> sTiles;
}
extern "C" const u16 *__real__ZN3vaz35MapObject_GetSpriteEffectAttributesEPNS_9MapObjectE(MapObject *);
extern "C" const u16 *__wrap__ZN3vaz35MapObject_GetSpriteEffectAttributesEPNS_9MapObjectE(MapObject *o) {
  if (!sHasEffectWord) return __real__ZN3vaz35MapObject_GetSpriteEffectAttributesEPNS_9MapObjectE(o);
  return &sEffectWord;
}
// Each is seen, then goes on to the field map's own.
#define QZ_SEEN_EFFECT(mangled, params, args, what) \
  extern "C" void __real_##mangled params;          \
  extern "C" void __wrap_##mangled params {         \
    Saw(what);                                      \
    __real_##mangled args;                          \
  }
QZ_SEEN_EFFECT(_ZN3vaz22FieldEffect_StartGrassEPNS_9MapObjectEj, (MapObject * o, u32 v), (o, v),
               "grass" + std::to_string(v))
QZ_SEEN_EFFECT(_ZN3vaz30FieldEffect_StartVeryTallGrassEPNS_9MapObjectEj, (MapObject * o, u32 v), (o, v),
               "tall" + std::to_string(v))
QZ_SEEN_EFFECT(_ZN3vaz27FieldEffect_StartFootprintsEPNS_9MapObjectEj, (MapObject * o, u32 style), (o, style),
               "prints" + std::to_string(style))
QZ_SEEN_EFFECT(_ZN3vaz23FieldEffect_StartRippleEPNS_9MapObjectEj, (MapObject * o, u32 v), (o, v), "ripple")
QZ_SEEN_EFFECT(_ZN3vaz23FieldEffect_StartShadowEPNS_9MapObjectE, (MapObject * o), (o), "shadow")
QZ_SEEN_EFFECT(_ZN3vaz28FieldEffect_StartShadowKind2EPNS_9MapObjectE, (MapObject * o), (o), "shadow2")
QZ_SEEN_EFFECT(_ZN3vaz23FieldEffect_StartSplashEPNS_9MapObjectEiii, (MapObject * o, s32 x, s32 y, s32 z),
               (o, x, y, z), "splash@" + std::to_string(x) + "," + std::to_string(z))
QZ_SEEN_EFFECT(_ZN3vaz20FieldEffect_StartMudEPNS_9MapObjectEiii, (MapObject * o, s32 x, s32 y, s32 z), (o, x, y, z),
               "mud@" + std::to_string(x) + "," + std::to_string(z))
QZ_SEEN_EFFECT(_ZN3vaz24FieldEffect_StartLandingEPNS_9MapObjectE, (MapObject * o), (o), "landing")
QZ_SEEN_EFFECT(_ZN3vaz27FieldEffect_StartReflectionEPNS_9MapObjectEj, (MapObject * o, u32 style), (o, style),
               "mirror" + std::to_string(style))
QZ_SEEN_EFFECT(_ZN3vaz36FieldEffect_StartCompanionReflectionEPNS_9MapObjectEj, (MapObject * o, u32 style),
               (o, style), "companion-mirror" + std::to_string(style))
#undef QZ_SEEN_EFFECT
// A large walking companion while a case asks for one: its second tile is
// the one west of it.
namespace e_map_object_test {
bool sLargeCompanion;
}
extern "C" u32 __real__ZN3vaz13ov01_022055DCEPNS_9MapObjectE(MapObject *);
extern "C" u32 __wrap__ZN3vaz13ov01_022055DCEPNS_9MapObjectE(MapObject *o) {
  return e_map_object_test::sLargeCompanion ? 1 : __real__ZN3vaz13ov01_022055DCEPNS_9MapObjectE(o);
}
extern "C" void __wrap__ZN3vaz24FollowVren_GetSecondTileEPNS_9MapObjectEPiS2_(MapObject *companion, s32 *x, s32 *z) {
  *x = companion->x - 1;
  *z = companion->z;
}

namespace QZ_NS {
namespace {

BOOL Holds(OverlayManager *, u32 *) { return FALSE; }
OverlayManagerTemplate sObjectsHolder = {Holds, Holds, Holds, -1};

// A field system made the continue's way on the running game's save.
class MapObjects : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    sFakeTrees = true;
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
    if (MapLoadManager *m = fs_->mapLoadManager) {
      MapLoadManager_End(m);
      MapLoadManager_Tick(m);
      MapLoadManager_FreeVARCAndLoadedMapBuffers(m);
      fs_->mapLoadManager = nullptr;
      Heap_Destroy(HEAP_FIELD_MAP);
    }
    sGraphics.clear(), sSpritesMade.clear(), sSpritesRemoved.clear();
    sTreeEffects = sTreeState = sTreeFruit = sTreeStateReads = 0;
    sFakeTrees = false;
    sEffects.clear(), sHasEffectWord = false, sEffectWord = 0, sLargeCompanion = false;
    e_field_system_test::sTiles.clear();
    FieldSystem_Delete(app_);
    OverlayManager_Delete(app_);
    ETest::TearDown();
  }
  // The blocks around tile (x, z), resident as the field map loads them:
  // the tiles' words are read from there.
  void StreamBlocks(s32 x, s32 z) {
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, ekit::kFieldMapHeapSize));
    fs_->mapLoadManager = MapLoadManager_New(fs_->mapMatrix, nullptr, nullptr, nullptr, nullptr, 0, fs_->saveData);
    MapLoadManager_InitialLoad(fs_->mapLoadManager, x, z);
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
  // Made where no height is known yet (the block's plates not read), the
  // frame update keeps asking.
  ASSERT_NO_FATAL_FAILURE(StreamBlocks(4, 4));
  ov01_021FB360(fs_->mapLoadManager->loadedMaps[3]->heightPlates);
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
  ASSERT_NO_FATAL_FAILURE(StreamBlocks(7, 20));  // blocks 0 and 2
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
  // A large companion that shows blocks its second tile too, outside the
  // link rooms; hidden, it does not.
  MapObject *companion = MapObject_Create(mgr_, 20, 5, 0, 3, 0, 3);
  ASSERT_NE(companion, nullptr);
  companion->id = MAP_OBJECT_ID_COMPANION, companion->y = 0;
  sLargeCompanion = true;
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 19, 0, 5, 3) & 1u << 2, 1u << 2);
  MapObject_SetVisible(companion, 1);
  EXPECT_EQ(MapObject_CheckCollisionFromPosition(walker, 19, 0, 5, 3) & 1u << 2, 0u);
  EXPECT_TRUE(MapObject_IsBlockedByObjectOrCompanion(walker, 20, 0, 5)) << "its own tile, hidden or not";
  sLargeCompanion = false;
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

// The sprite's renderer kind (bits 5-9 of its graphics record's second word)
// picks its draw record: the fruit trees' own at kind 18; a kind past the
// table's 20, or no record, draws nothing and says so for the kind.
TEST_F(MapObjects, TheRendererKindPicksTheDrawRecordAndAKindPastTheTableDrawsNothing) {
  MapObjectManager_SetFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
  sGraphics[263] = {0, 18 << 5};
  sGraphics[40] = {0, 20 << 5 | 3};
  testing::internal::CaptureStderr();
  MapObject *tree = MapObject_Create(mgr_, 1, 1, 0, 263, 0, 3);
  MapObject *odd = MapObject_Create(mgr_, 2, 1, 0, 40, 0, 3);
  MapObject *plain = MapObject_Create(mgr_, 3, 1, 0, 41, 0, 3);
  MapObject *camera = MapObject_Create(mgr_, 4, 1, 0, MAP_OBJECT_SPRITE_CAMERA, 0, 3);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(tree && odd && plain && camera);
  EXPECT_NE(said.find("renderer kind 20"), std::string::npos) << said;
  EXPECT_EQ(sSpritesMade, std::vector<u32>{262}) << "only the tree made a sprite: the bare tree";
  EXPECT_EQ(tree->spriteId, 262u);
  for (MapObject *o : {tree, odd, plain, camera}) {
    EXPECT_TRUE(MapObject_IsDrawn(o));
    MapObject_CallDrawUpdate(o);  // every record answers, the empty ones doing nothing
  }
  MapObject_Remove(odd);
  MapObject_Remove(tree);
  EXPECT_EQ(sSpritesRemoved, std::vector<u32>{262});
  MapObjectManager_ClearFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
}

// A fruit tree shows the bare tree until its saved state turns to fruit:
// then its sprite is made again as its fruit's, with the tree's effect. A
// tree whose index lies past the 128 saved trees never reads the save.
TEST_F(MapObjects, AFruitTreeChangesItsSpriteWithItsFruitAndOnePastTheSavedTreesStaysBare) {
  MapObjectManager_SetFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
  sGraphics[262] = {0, 18 << 5};
  MapObject *tree = MapObject_CreateWithParams(mgr_, 1, 1, 0, 262, 0, 3, 5, 0, 0);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(sSpritesMade, std::vector<u32>{262});
  sTreeState = 1, sTreeFruit = 3;
  tree->behaviorData[2] = tree->behaviorData[3] = 0x55;
  MapObject_CallDrawUpdate(tree);
  const u32 fruit = sSkabrubelTreeSprites[3];
  EXPECT_EQ(fruit, 265u) << "the kit's fruit picture";
  EXPECT_EQ(sSpritesMade.back(), fruit);
  EXPECT_EQ(sTreeEffects, 1u);
  EXPECT_EQ(tree->behaviorData[2] | tree->behaviorData[3], 0);
  // Picked: the bare tree again, no effect.
  sTreeState = 0;
  MapObject_CallDrawUpdate(tree);
  EXPECT_EQ(sSpritesMade.back(), 262u);
  EXPECT_EQ(sTreeEffects, 1u);
  // Suspended, the sprite is given back; resumed, made again.
  const size_t made = sSpritesMade.size();
  MapObjectManager_SuspendDrawing(mgr_);
  EXPECT_TRUE(tree->flags & MAP_OBJ_DRAW_SUSPENDED);
  MapObjectManager_ResumeDrawing(mgr_);
  EXPECT_FALSE(tree->flags & MAP_OBJ_DRAW_SUSPENDED);
  EXPECT_EQ(sSpritesMade.size(), made + 1);

  sTreeStateReads = 0, sTreeState = 1;
  testing::internal::CaptureStderr();
  MapObject *past = MapObject_CreateWithParams(mgr_, 2, 1, 0, 262, 0, 3, 128, 0, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(past, nullptr);
  MapObject_CallDrawUpdate(past);
  EXPECT_EQ(sTreeStateReads, 0u);
  EXPECT_EQ(sSpritesMade.back(), 262u);
  EXPECT_NE(said.find("fruit tree 128"), std::string::npos) << said;
  MapObjectManager_ClearFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
}

// An event's fields through its accessors; the search by id passes over
// placeholders; a parameter index past 2 asserts, reads 0, writes nothing.
TEST_F(MapObjects, ObjectEventsAreFoundByIdPastPlaceholdersAndKeepTheirParams) {
  ObjectEvent events[3] = {Event(7, 0xFFFF, 3), Event(7, 20, 100), Event(8, 21, 101)};
  EXPECT_EQ(ObjectEvent_GetByID(7, 3, events), &events[1]);
  EXPECT_EQ(ObjectEvent_GetByID(9, 3, events), nullptr);
  EXPECT_TRUE(ObjectEvent_ScriptIDIsUnset(&events[0]));
  EXPECT_EQ(ObjectEvent_GetEventFlag_AssertScriptIDIsUnset(&events[0]), 3);
  etest::gAsserts = 0;
  ObjectEvent_SetFacingDirection(&events[2], -1);
  ObjectEvent_SetXRange(&events[2], -1);
  ObjectEvent_SetParam(&events[2], 9, 1);
  ObjectEvent_SetParam(&events[2], 9, 3);
  EXPECT_EQ(ObjectEvent_GetFacingDirection(&events[2]), -1);
  EXPECT_EQ(ObjectEvent_GetXRange(&events[2]), -1);
  EXPECT_EQ(ObjectEvent_GetParam(&events[2], 1), 9);
  EXPECT_EQ(ObjectEvent_GetParam(&events[2], 3), 0);
  EXPECT_EQ(etest::gAsserts, 2u);
  EXPECT_EQ(events[2].params[0] | events[2].params[2], 0);
  // Made through the id search: an event whose flag is set stays unmade.
  EXPECT_NE(MapObject_CreateFromObjectEventWithId(mgr_, 8, 3, 3, events), nullptr);
  FieldSystem_FlagSet(fs_, 100);
  EXPECT_EQ(MapObject_CreateFromObjectEventWithId(mgr_, 7, 3, 3, events), nullptr);
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(mgr_, 8);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(MapObject_MatchesSpriteIDAndMap(o, o->spriteId, 8, 3));
  EXPECT_FALSE(MapObject_MatchesSpriteIDAndMap(o, o->spriteId + 1, 8, 3));
  EXPECT_EQ(MapObject_GetPriorityPlusValue(o, 3), MAP_OBJECT_PRIORITY + 3);
}

// Step effects, seen around an object on laid-out tiles while the field map
// draws: its sprite's attribute word (shadow, footprint, reflection kinds).
class StepEffects : public MapObjects {
 protected:
  void SetUp() override {
    MapObjects::SetUp();
    MapObjectManager_SetFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
    e_field_system_test::sTiles[{0, 0}] = 0;  // a layout: every other tile plain
  }
  void TearDown() override {
    MapObjectManager_ClearFlagsBits(mgr_, MAP_OBJ_MGR_DRAW_ENABLED);
    MapObjects::TearDown();
  }
  static void Tile(s32 x, s32 z, u8 behavior) { e_field_system_test::sTiles[{x, z}] = behavior; }
  static void Sprite(u32 shadow, u32 prints, u32 mirror) {
    sHasEffectWord = true;
    sEffectWord = (u16)(shadow << 4 | prints << 7 | mirror << 11);
  }
  // Made on its tile, its first frame (the tile-entry pass) run.
  MapObject *Place(s32 x, s32 z, u32 id = 1) {
    MapObject *o = MapObject_Create(mgr_, x, z, DIR_EAST, 3, 0, 3);
    EXPECT_NE(o, nullptr);
    o->id = id;
    MapObject_Update(o);
    return o;
  }
  // One held walk (16 frames) toward `direction`, its command then let go.
  static void Walk(MapObject *o, s32 direction) {
    MapObject_SetHeldMovement(o, 8 + (u32)direction);
    for (u32 frame = 0; frame < 16; frame++) MapObject_Update(o);
    EXPECT_TRUE(MapObject_ClearHeldMovementIfActive(o));
  }
  static std::vector<std::string> Seen() { return std::exchange(sEffects, {}); }
};

// Out of tall grass the first shadow is made as the step starts; back into
// it the shadow is hidden at the step's end and never made twice.
TEST_F(StepEffects, AShadowIsMadeOffTheGrassOnceAndHiddenBackInIt) {
  Sprite(1, 0, 0);
  Tile(10, 10, 2);
  MapObject *o = Place(10, 10);
  EXPECT_EQ(Seen(), std::vector<std::string>{"grass0"});
  EXPECT_EQ(o->flags & (MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN), (u32)MAP_OBJ_SHADOW_HIDDEN);
  Walk(o, DIR_EAST);
  EXPECT_EQ(Seen(), std::vector<std::string>{"shadow"});
  EXPECT_EQ(o->flags & (MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN), (u32)MAP_OBJ_SHADOW);
  Walk(o, DIR_WEST);
  EXPECT_EQ(Seen(), std::vector<std::string>{"grass1"});
  EXPECT_EQ(o->flags & (MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN), (u32)(MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN));
  // The second shadow hides in the grass the step left, too.
  Sprite(2, 0, 0);
  MapObject *other = Place(20, 20);
  EXPECT_EQ(Seen(), std::vector<std::string>{"shadow2"});
  // With the step effects off, nothing is made and the hidden bit stays.
  MapObjectManager_SetEndMovement(mgr_, FALSE);
  Sprite(1, 0, 0);
  Tile(31, 20, 2);
  MapObject *off = Place(30, 20);
  Walk(off, DIR_EAST);
  EXPECT_EQ(Seen(), std::vector<std::string>{"grass1"});
  EXPECT_FALSE(off->flags & (MAP_OBJ_SHADOW | MAP_OBJ_SHADOW_HIDDEN));
  MapObjectManager_SetEndMovement(mgr_, TRUE);
  (void)other;
}

// Each ground's effect, at the pass and on the tile the Parts' rules give it.
TEST_F(StepEffects, EachGroundStartsItsOwnEffectOnItsTile) {
  const struct {
    u8 from, to;
    u32 prints;
    std::vector<std::string> seen;
  } kCases[] = {
      {0, 23, 0, {"ripple"}},                   // shallow water: one ripple
      {22, 0, 0, {"splash@40,5"}},              // a puddle left: splash where it was
      {0, 164, 0, {"mud@41,5"}},                // mud entered: at the step's end, there
      {33, 0, 1, {"prints0"}},                  // sand left: the first kind's prints
      {33, 0, 2, {"prints1"}},                  // the second kind's
      {0xA9, 0, 1, {"prints4"}},                // tracks: the first kind only
      {0xA9, 0, 2, {}},
      {0xA8, 0, 2, {"prints2"}},                // snow footprints, any kind
      {0, 3, 0, {"tall1"}},                     // very tall grass
  };
  for (const auto &c : kCases) {
    e_field_system_test::sTiles.clear();
    Tile(40, 5, c.from), Tile(41, 5, c.to);
    Sprite(0, c.prints, 0);
    MapObject *o = Place(40, 5);
    Seen();
    Walk(o, DIR_EAST);
    EXPECT_EQ(Seen(), c.seen) << (int)c.from << " to " << (int)c.to;
    if (c.to == 23) {
      EXPECT_TRUE(o->flags & MAP_OBJ_RIPPLE);
      o->flags |= MAP_OBJ_START_MOVEMENT;
      MapObject_Update(o);
      EXPECT_TRUE(Seen().empty()) << "one ripple while it stays";
      Walk(o, DIR_WEST);
      EXPECT_FALSE(o->flags & MAP_OBJ_RIPPLE);
    }
    MapObject_Remove(o);
  }
}

// A landing makes its dust except on water, ice, mud or snow, or unseen; a
// mirror south of the object shows it, styled by the mirror, until it leaves.
TEST_F(StepEffects, LandingsMirrorsAndBridgesFollowTheGround) {
  const struct {
    u8 ground;
    bool hidden;
    std::vector<std::string> seen;
  } kLandings[] = {{0, false, {"landing"}},  {32, false, {}},         {164, false, {"mud@50,5"}},
                   {168, false, {}},          {23, false, {"ripple"}}, {0, true, {}}};
  for (const auto &c : kLandings) {
    e_field_system_test::sTiles.clear();
    Tile(50, 5, c.ground);
    MapObject *o = Place(50, 5);
    o->flags &= ~MAP_OBJ_RIPPLE;
    MapObject_SetVisible(o, c.hidden ? 1 : 0);
    Seen();
    o->flags |= MAP_OBJ_LANDED;
    MapObject_Update(o);
    EXPECT_EQ(Seen(), c.seen) << (int)c.ground;
    MapObject_Remove(o);
  }
  e_field_system_test::sTiles.clear();
  Sprite(0, 0, 1);
  Tile(60, 6, 29), Tile(61, 6, 22);
  MapObject *o = Place(60, 5);
  EXPECT_EQ(Seen(), std::vector<std::string>{"mirror2"}) << "a reflective tile south";
  EXPECT_TRUE(o->flags & MAP_OBJ_REFLECTION);
  Walk(o, DIR_EAST);
  EXPECT_TRUE(o->flags & MAP_OBJ_REFLECTION) << "a puddle south still mirrors";
  Walk(o, DIR_EAST);
  EXPECT_FALSE(o->flags & MAP_OBJ_REFLECTION);
  MapObject *companion = Place(61, 5, MAP_OBJECT_ID_COMPANION);
  EXPECT_EQ(Seen(), std::vector<std::string>{"companion-mirror0"});
  // A bridge's start puts the object on it, its span keeps it there.
  Tile(70, 5, 0x70), Tile(71, 5, 0x71), Tile(72, 5, 0);
  MapObject *walker = Place(70, 5);
  EXPECT_TRUE(MapObject_CheckFlag28(walker));
  Walk(walker, DIR_EAST);
  EXPECT_TRUE(MapObject_IsOnBridgeTile(walker, 0x71));
  EXPECT_FALSE(MapObject_IsBlockedByWater(walker, 0x73)) << "over the water on the bridge";
  Walk(walker, DIR_EAST);
  EXPECT_FALSE(MapObject_CheckFlag28(walker));
  EXPECT_TRUE(MapObject_IsBlockedByWater(walker, 0x73));
  (void)companion;
}

// The companion in grass rustles it, unless it is hidden.
TEST_F(StepEffects, AHiddenCompanionStartsNoGrass) {
  Tile(80, 5, 2), Tile(81, 5, 2);
  MapObject *companion = Place(80, 5, MAP_OBJECT_ID_COMPANION);
  EXPECT_EQ(Seen(), std::vector<std::string>{"grass0"});
  MapObject_SetVisible(companion, 1);
  Walk(companion, DIR_EAST);
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(MapObject_GetTileBehaviorInDirection(companion, DIR_WEST), 2);
}

} // namespace
} // namespace QZ_NS
