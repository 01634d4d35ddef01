// The map objects in save block 11: an empty manager writes zero records;
// a save and a load bring back tiles, facings, work areas and the bits
// that survive (hidden and paused ones come back visible and free, a
// borrowed one stays borrowed); values past their widths wrap; byte 15 is
// never touched; records from the kit's save writer load; past the table
// a movement type reads row 0; a record with no free slot is skipped.
#include <algorithm>
#include <cstring>

#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/services.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_map_object_save_test {

class MapObjectSave : public ftest::MapObjectTest {
 protected:
  MapObjectSaveRecord *Records() {
    return (MapObjectSaveRecord *)SaveData_GetFieldOverworldSave(fieldSystem_->saveData)->objects;
  }
  u8 *Block() { return (u8 *)SaveData_GetFieldOverworldSave(fieldSystem_->saveData)->objects; }
};

TEST_F(MapObjectSave, NoObjectsWriteSixtyFourZeroRecords) {
  std::memset(Block(), 0xAA, sizeof(FieldOverworldSave));
  FieldSystem_SaveObjects(fieldSystem_);
  EXPECT_TRUE(std::all_of(Block(), Block() + sizeof(FieldOverworldSave), [](u8 b) { return b == 0; }));
}

TEST_F(MapObjectSave, ObjectsComeBackWhereTheyStoodWithWhatTheSaveKeeps) {
  ObjectEvent e = Event(7, 6, 5, 33, 650);
  e.data[0] = 40000;
  e.data[2] = 12;
  e.movementRangeX = 2;
  e.trainerType = 1;
  MapObject *walker = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
  MapObject *hidden = MapObjectMan_AddMapObject(man_, 9, 9, 0, 3, 14, fkit::kMapB);
  MapObject *lent = MapObjectMan_AddMapObject(man_, 10, 3, 1, 3, 15, fkit::kMapB);
  ASSERT_TRUE(walker && hidden && lent);
  MapObject_StepDir(walker, 3);  // a step under way: (7, 5) from (6, 5)
  MapObject_SetMoving(walker);
  MapObject_Face(walker, 3);
  MapObject_Turn(walker, 2);
  MapObject_SetStatusFlagOn(walker, MAP_OBJ_STATUS_LOCK_DIR | MAP_OBJ_STATUS_NO_INTERACTION);
  std::memset(MapObject_GetMovementTypeData(walker), 0x11, 16);
  std::memset(MapObject_GetTrainerTypeData(walker), 0x22, 16);
  std::memset(MapObject_GetMovementData(walker), 0x33, 16);  // not saved
  MapObject_SetHidden(hidden, TRUE);
  MapObject_SetPauseMovementOn(hidden);
  MapObject_SetX(hidden, 40000);
  MapObject_SetBorrowed(lent, TRUE);
  MapObject_SetFlag(lent, fkit::kMapA);
  lent->pos.y = 0x28000;
  std::memset(Block(), 0xAA, sizeof(FieldOverworldSave));
  FieldSystem_SaveObjects(fieldSystem_);
  const MapObjectSaveRecord *r = Records();
  EXPECT_EQ(Block()[15], 0xAA);  // never written
  EXPECT_EQ(r[0].localID, 7);
  EXPECT_EQ(r[0].x, 7);
  EXPECT_EQ(r[2].height, 0x28000);  // the simple ground has no height: its own
  EXPECT_EQ(r[3].status, 0u);
  // The block's bytes go back into a fresh manager, as a continue does.
  MapObjectMan_DeleteAll(man_);
  ASSERT_EQ(man_->objectCount, 0u);
  Block()[15] = 0x5B;
  FieldSystem_LoadObjects(fieldSystem_);
  EXPECT_EQ(man_->objectCount, 3u);
  EXPECT_EQ(gAsserts, 0u);
  MapObject *w = Slot(0), *h = Slot(1), *l = Slot(2);
  EXPECT_EQ(w->localID, 7u);
  EXPECT_EQ(w->script, 33u);
  EXPECT_EQ(w->flag, 650u);
  EXPECT_EQ(w->trainerType, 1u);
  EXPECT_EQ(w->x, 7);
  EXPECT_EQ(w->xPrev, 7);  // the previous tile is the current one
  EXPECT_EQ(w->xInitial, 6);
  EXPECT_EQ(w->movementRangeX, 2);
  EXPECT_EQ(w->facingDir, 3);
  EXPECT_EQ(w->movingDir, 2);
  EXPECT_EQ(w->prevFacingDir, 0);
  EXPECT_EQ(w->data[0], 40000 - 65536);  // 16 bits, signed
  EXPECT_EQ(w->data[2], 12);
  EXPECT_EQ(w->pos.x, (7 << 16) + 0x8000);
  EXPECT_EQ(w->pos.z, (5 << 16) + 0x8000);
  EXPECT_EQ(w->status, MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_START_MOVEMENT |
                           MAP_OBJ_STATUS_LOCK_DIR | MAP_OBJ_STATUS_TILE_PENDING | MAP_OBJ_STATUS_HEIGHT_PENDING |
                           MAP_OBJ_STATUS_ACTION_FINISHED);
  const u8 *work = (const u8 *)MapObject_GetMovementTypeData(w);
  EXPECT_TRUE(std::all_of(work, work + 16, [](u8 b) { return b == 0x11; }));
  work = (const u8 *)MapObject_GetTrainerTypeData(w);
  EXPECT_TRUE(std::all_of(work, work + 16, [](u8 b) { return b == 0x22; }));
  work = (const u8 *)MapObject_GetMovementData(w);
  EXPECT_TRUE(std::all_of(work, work + 16, [](u8 b) { return b == 0; }));
  EXPECT_NE(w->moveTask, nullptr);
  EXPECT_EQ(w->manager, man_);
  EXPECT_FALSE(MapObject_IsHidden(h));
  EXPECT_FALSE(MapObject_IsMovementPaused(h));
  EXPECT_EQ(h->x, 40000 - 65536);
  EXPECT_TRUE(MapObject_IsBorrowed(l));
  EXPECT_EQ(MapObject_GetHomeMapID(l), fkit::kMapA);
  EXPECT_EQ(l->pos.y, 0x28000);
  EXPECT_EQ(l->y, 0);  // the saved level, not the height's
  // They run: a frame takes the tile under the walker from the store.
  Frame();
  EXPECT_FALSE(MapObject_CheckStatusFlag(w, MAP_OBJ_STATUS_TILE_PENDING));
  EXPECT_EQ(w->currTileBehavior, 0u);
}

TEST_F(MapObjectSave, TheKitsRecordsLoadAndValuesPastTheTablesReadAsZero) {
  romfix::FSavedMapObject person, odd;
  person.localId = 1, person.graphics = 3, person.script = 20, person.map = (u16)fkit::kMapB;
  person.x = person.initialX = 4, person.z = person.initialZ = 6, person.facing = 2, person.moving = 2;
  person.status = MAP_OBJ_STATUS_ACTIVE | MAP_OBJ_STATUS_HIDDEN | MAP_OBJ_STATUS_PERSISTENT;
  person.movementWork[0] = 9;
  odd = person;
  odd.localId = 2, odd.movementType = 200, odd.trainerType = 40;
  romfix::FSavedMapObject empty;
  empty.status = 0, empty.localId = 3;
  const romfix::Bytes block = romfix::FOverworldSaveBlock({person, empty, odd});
  ASSERT_EQ(block.size(), sizeof(FieldOverworldSave));
  std::memcpy(Block(), block.data(), block.size());
  FieldSystem_LoadObjects(fieldSystem_);
  EXPECT_EQ(man_->objectCount, 2u);
  MapObject *p = Slot(0), *o = Slot(1);
  EXPECT_EQ(p->localID, 1u);
  EXPECT_EQ(p->mapID, fkit::kMapB);
  EXPECT_EQ(p->z, 6);
  EXPECT_EQ(p->facingDir, 2);
  EXPECT_EQ(p->status & (MAP_OBJ_STATUS_HIDDEN | MAP_OBJ_STATUS_PERSISTENT), MAP_OBJ_STATUS_PERSISTENT);
  EXPECT_EQ(((const u8 *)MapObject_GetMovementTypeData(p))[0], 9);
  EXPECT_EQ(o->localID, 2u);  // the empty record is skipped
  EXPECT_EQ(o->movementType, 200u);
  EXPECT_EQ(o->movementMove, gMovementTypeFuncs[0]->move);
  EXPECT_GE(gAsserts, 1u);
  Frame();
  // A manager with one slot free takes the first record and reports the
  // second.
  MapObjectMan_DeleteAll(man_);
  for (u32 i = 0; i < 63; i++) MapObjectMan_AddMapObject(man_, 1, 1, 0, 3, 0, fkit::kMapB);
  gAsserts = 0;
  FieldSystem_LoadObjects(fieldSystem_);
  EXPECT_EQ(man_->objectCount, 64u);
  EXPECT_EQ(Slot(63)->localID, 1u);
  EXPECT_EQ(gAsserts, 1u);
}

}  // namespace f_map_object_save_test
