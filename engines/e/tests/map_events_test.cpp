// The map events: the kit's map A read into the field's buffer, files whose
// counts run past their bytes and members past their areas refused, the
// script edits inside the records; block 5's new state and its blackout
// spawn; the spawn places and the fly points.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "romfix/romfix.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/varc.h"
#include "e/vars_flags.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_map_events_test {

using etest::gAsserts;

class MapEventsTest : public etest::NewSaveTest {
 protected:
  // The heap has to stand before the events buffer is allocated from it, and the counter is
  // cleared last so that a test counts its own assertions and none from the set-up.
  void SetUp() override {
    NewSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD, 0x1C000));
    etest::CopyKitArchives({ekit::kEventsArchive, ekit::kScriptHeaderArchive, ekit::kWildArchives[0],
                            ekit::kWildArchives[1]});
    fs_.saveData = save_;
    fs_.location = &here_;
    Field_AllocateMapEvents(&fs_, HEAP_FIELD);
    gAsserts = 0;
  }
  void TearDown() override {
    // The test that frees the buffer itself leaves a null pointer here, and a second free would
    // raise an assertion. The buffer goes back before its heap is destroyed.
    if (fs_.mapEvents) Field_FreeMapEvents(&fs_);
    Heap_Destroy(HEAP_FIELD);
    NewSaveTest::TearDown();
  }
  // Replaces the whole archive on disk, so a test that still needs the kit's member must read it
  // first. A failed write is a fatal failure that returns from this helper alone; the calling test
  // runs on.
  static void Write(u32 archive, const std::vector<romfix::Bytes> &members) {
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc(members)));
  }
  FieldSystem fs_ = {};
  // Map, warp, x, z and direction, in that order. The field system holds a pointer to this member,
  // so a test that changes it changes where the field believes it is.
  Location here_ = {ekit::kMapA, -1, 0, 0, 0};
};

TEST_F(MapEventsTest, MapAsEventsScriptHeaderAndWildTableComeUp) {
  Field_InitMapEvents(&fs_, ekit::kMapA);
  EXPECT_EQ(Field_GetNumBgEvents(&fs_), 2u);
  EXPECT_EQ(Field_GetNumObjectEvents(&fs_), 1u);
  EXPECT_EQ(Field_GetNumCoordEvents(&fs_), 1u);
  EXPECT_EQ(Field_GetBgEvents(&fs_)[1].script, 11);
  EXPECT_EQ(Field_GetObjectEvents(&fs_)[0].x, ekit::kMapAPersonX);
  EXPECT_EQ(Field_GetCoordEvents(&fs_)[0].var, ekit::kMapACoordVar);
  // Two warps on one tile: the first is found; a third leads to the
  // dynamic warp; none past the count.
  EXPECT_EQ(Field_GetWarpEventAtXYPos(&fs_, ekit::kMapAWarpX, ekit::kMapAWarpZ), 0);
  // No warp lies on this tile, and the answer is -1 because 0 is a valid index, as the check above
  // shows.
  EXPECT_EQ(Field_GetWarpEventAtXYPos(&fs_, 0, 0), -1);
  ASSERT_NE(Field_GetWarpEventI(&fs_, 2), nullptr);
  EXPECT_EQ(Field_GetWarpEventI(&fs_, 2)->destWarp, WARP_DYNAMIC);
  EXPECT_EQ(Field_GetWarpEventI(&fs_, 3), nullptr);
  const u8 *header = static_cast<const u8 *>(MapEvents_GetScriptHeader(&fs_));
  EXPECT_EQ(header[11], ekit::kScriptHeaderByte);
  EXPECT_EQ(header[12], 0) << "past the member";
  // The tests' edition is not Emberoak's: Frostvane's archive.
  const u8 *wild = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(&fs_));
  // The first and the last byte together show that the table was read to its full length.
  EXPECT_EQ(wild[0], ekit::kWildTableBytes[1]);
  EXPECT_EQ(wild[WILD_TABLE_SIZE - 1], ekit::kWildTableBytes[1]);
  EXPECT_EQ(gAsserts, 0u);

  // The neighbour has no wild encounters: the table is all zero.
  Field_InitMapEvents(&fs_, ekit::kMapNeighbour);
  const romfix::Bytes zero(WILD_TABLE_SIZE, 0);
  EXPECT_EQ(std::memcmp(wild, zero.data(), WILD_TABLE_SIZE), 0);
}

TEST_F(MapEventsTest, CountsPastTheBytesAndOversizedMembersGiveNoRecords) {
  // The kit's file of map A, as its archive holds it.
  const u32 size = GetVarcMemberSizeByIdPair(ekit::kEventsArchive, 0);
  // The member is copied out now because the cases below overwrite this archive. The allocated
  // block is the caller's to free.
  const u8 *member = static_cast<const u8 *>(AllocAndReadWholeVarcMemberByIdPair(ekit::kEventsArchive, 0, HEAP_FIELD));
  ASSERT_NE(member, nullptr);
  const romfix::Bytes kit(member, member + size);
  Heap_Free(const_cast<u8 *>(member));
  romfix::Bytes short3 = kit, ends = kit, huge = kit, big = kit, below = kit;
  // Sections are a 4-byte count followed by their records, 20 bytes each for the background
  // events. Here the count says 3, which needs 60 bytes, but 20 follow it.
  short3.resize(4 + 20), short3[0] = 3;
  ends.resize(4 + 2 * 20);
  // Bytes 44 to 47 hold the object count, after the first count and two records of 20. All ones
  // make it 0xFFFFFFFF, and multiplying that by a record size would wrap in 32 bits, so a plain
  // product cannot be compared with the bytes left.
  for (int i = 0; i < 4; i++) huge[4 + 2 * 20 + i] = 0xFF;
  // A file must be smaller than its area: the full size is refused and one byte less is read. The
  // zero padding after the last section changes none of the counts.
  big.resize(MAP_EVENTS_FILE_SIZE, 0), below.resize(MAP_EVENTS_FILE_SIZE - 1, 0);
  const struct {
    romfix::Bytes file;
    u32 bg, objects, warps, coords, asserts;
  } cases[] = {
      {short3, 0, 0, 0, 0, 0},  // the first section runs past: none after it either
      {ends, 2, 0, 0, 0, 0},    // no object count at all
      {huge, 2, 0, 0, 0, 0},    // an object count past any file
      {big, 0, 0, 0, 0, 1},     // refused whole
      {below, 2, 1, 3, 1, 0},
      {romfix::Bytes(2, 1), 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    Write(ekit::kEventsArchive, {c.file});
    // Cleared for every case, since the expected number is per load.
    gAsserts = 0;
    Field_InitMapEvents(&fs_, ekit::kMapA);
    EXPECT_EQ(Field_GetNumBgEvents(&fs_), c.bg) << c.file.size();
    EXPECT_EQ(Field_GetNumObjectEvents(&fs_), c.objects) << c.file.size();
    EXPECT_EQ(fs_.mapEvents->numWarpEvents, c.warps) << c.file.size();
    EXPECT_EQ(Field_GetNumCoordEvents(&fs_), c.coords) << c.file.size();
    // A section without records hands out a null pointer, not the address of an empty list.
    EXPECT_EQ(Field_GetObjectEvents(&fs_) == nullptr, c.objects == 0);
    EXPECT_EQ(gAsserts, c.asserts) << c.file.size();
    if (c.asserts) {
      EXPECT_EQ(fs_.mapEvents->eventsData[0], 0) << "the refused file left the copy zero";
    }
  }

  // A script header of 256 bytes and a wild table of 197 are refused; one
  // byte less is read.
  for (u32 extra : {0u, 1u}) {
    Write(ekit::kScriptHeaderArchive, {romfix::Bytes(SCRIPT_HEADER_SIZE - 1 + extra, 7)});
    Write(ekit::kWildArchives[1], {romfix::Bytes(WILD_TABLE_SIZE + extra, 9)});
    gAsserts = 0;
    // The events archive still holds the two-byte file of the last case, which raises no
    // assertion, so the count below comes from the header and the table alone.
    Field_InitMapEvents(&fs_, ekit::kMapA);
    EXPECT_EQ(static_cast<const u8 *>(MapEvents_GetScriptHeader(&fs_))[0], extra ? 0 : 7);
    EXPECT_EQ(static_cast<const u8 *>(MapEvents_GetLoadedEncTable(&fs_))[0], extra ? 0 : 9);
    EXPECT_EQ(gAsserts, 2 * extra) << "the two members";
  }
}

TEST_F(MapEventsTest, ScriptEditsChangeTheLoadedRecordsOnly) {
  Field_InitMapEvents(&fs_, ekit::kMapA);
  // Object events are found by the id they carry, whereas the warp and background edits further
  // down take an index.
  EXPECT_TRUE(Field_SetEventDefaultXYPos(&fs_, ekit::kMapAPersonId, 20, 21));
  EXPECT_TRUE(Field_SetEventDefaultDirection(&fs_, ekit::kMapAPersonId, DIR_EAST));
  EXPECT_TRUE(Field_SetEventDefaultMovement(&fs_, ekit::kMapAPersonId, 5));
  const ObjectEvent &o = Field_GetObjectEvents(&fs_)[0];
  EXPECT_EQ(o.x, 20);
  EXPECT_EQ(o.z, 21);
  EXPECT_EQ(o.direction, DIR_EAST);
  EXPECT_EQ(o.movement, 5);
  EXPECT_EQ(gAsserts, 0u);
  // No record has id 99: the call returns false and raises one assertion.
  EXPECT_FALSE(Field_SetEventDefaultMovement(&fs_, 99, 5));
  EXPECT_EQ(gAsserts, 1u);

  EXPECT_TRUE(Field_SetWarpXYPos(&fs_, 2, 30, 31));
  EXPECT_EQ(Field_GetWarpEventAtXYPos(&fs_, 30, 31), 2);
  EXPECT_TRUE(Field_SetBgEventXYPos(&fs_, 1, 40, 41));
  EXPECT_EQ(Field_GetBgEvents(&fs_)[1].x, 40);
  // Past the counts nothing is written: the records after them stay.
  const romfix::Bytes before(fs_.mapEvents->eventsData, fs_.mapEvents->eventsData + MAP_EVENTS_FILE_SIZE);
  // Index 3 is the first past three warps, and index 2 the first past two background events. Each
  // refusal adds an assertion to the one above, which makes three.
  EXPECT_FALSE(Field_SetWarpXYPos(&fs_, 3, 1, 1));
  EXPECT_FALSE(Field_SetBgEventXYPos(&fs_, 2, 1, 1));
  EXPECT_EQ(romfix::Bytes(fs_.mapEvents->eventsData, fs_.mapEvents->eventsData + MAP_EVENTS_FILE_SIZE), before);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(MapEventsTest, TheBufferIsMadeOnceAndFreedOnce) {
  MapEvents *first = fs_.mapEvents;
  Field_AllocateMapEvents(&fs_, HEAP_FIELD);
  EXPECT_EQ(fs_.mapEvents, first) << "a second buffer is refused";
  EXPECT_EQ(gAsserts, 1u);
  Field_FreeMapEvents(&fs_);
  EXPECT_EQ(fs_.mapEvents, nullptr);
  Field_FreeMapEvents(&fs_);
  EXPECT_EQ(Field_GetNumBgEvents(&fs_), 0u);
  EXPECT_EQ(Field_GetWarpEventAtXYPos(&fs_, 0, 0), -1);
  // One for the second allocation, one for the second free and one for each of the two reads.
  EXPECT_EQ(gAsserts, 4u) << "the free and the reads without a buffer";
}

TEST_F(MapEventsTest, ANewSavesBlock5HasSpawn1AndAnOutOfRangeSpawnReads1) {
  LocalFieldData *data = Save_LocalFieldData_Get(save_);
  ASSERT_NE(data, nullptr);
  // The fill makes any byte that the initialiser leaves alone show up in the comparison below.
  std::memset(data, 0xAA, sizeof *data);
  Save_LocalFieldData_Init(data);
  romfix::Bytes want(sizeof *data, 0);
  // Byte 104 is the low byte of the blackout spawn, the one value that does not start at zero.
  want[104] = 1;
  EXPECT_EQ(romfix::Bytes(reinterpret_cast<u8 *>(data), reinterpret_cast<u8 *>(data) + sizeof *data), want);
  // Valid spawns run from 1 to 30: these values lie just below, just above and at the top of the
  // type.
  for (u16 spawn : {0, 31, 0xFFFF}) {
    LocalFieldData_SetBlackoutSpawn(data, spawn);
    EXPECT_EQ(LocalFieldData_GetBlackoutSpawn(data), 1) << spawn;
  }
  LocalFieldData_SetBlackoutSpawn(data, 30);
  EXPECT_EQ(LocalFieldData_GetBlackoutSpawn(data), 30);

  // Five different values, so that two swapped fields would be noticed.
  const Location warp = {1, 2, 3, 4, 5};
  LocalFieldData_SetDynamicWarp(data, &warp);
  EXPECT_EQ(std::memcmp(LocalFieldData_GetDynamicWarp(data), &warp, sizeof warp), 0);
  Save_SetPositionToPlayerRoom(save_);
  // The call above was given the save, yet its result is read through the earlier pointer: both
  // reach the same block.
  const Location *room = LocalFieldData_GetCurrentPosition(data);
  EXPECT_EQ(room->mapId, ekit::kPlayerRoom[0]);
  EXPECT_EQ(room->z, ekit::kPlayerRoom[3]);
  Location outside;
  Location_SetToOutsidePlayerHome(&outside);
  EXPECT_EQ(outside.x, ekit::kOutsideHome[2]);
}

TEST_F(MapEventsTest, SpawnPlacesAndFlyPoints) {
  // Left uninitialised on purpose of the checks: each call has to fill all five fields. Fly and
  // blackout places of the same spawn 1 differ, at (10, 11) and (8, 9).
  Location l;
  GetFlyWarpData(1, &l);
  EXPECT_EQ((std::array<s32, 5>{l.mapId, l.warpId, l.x, l.z, l.direction}), (std::array<s32, 5>{ekit::kMapA, -1, 10, 11, 1}));
  GetDeathWarpData(1, &l);
  EXPECT_EQ((std::array<s32, 5>{l.mapId, l.warpId, l.x, l.z, l.direction}), (std::array<s32, 5>{ekit::kMapA, -1, 8, 9, 0}));
  GetSpecialSpawnWarpData(2, &l);
  EXPECT_EQ((std::array<s32, 5>{l.mapId, l.warpId, l.x, l.z, l.direction}), (std::array<s32, 5>{22, -1, 23, 24, 1}));
  EXPECT_EQ(gAsserts, 0u);
  // Ids start at 1, so 0 and 31 are both outside the table. They fall back to its first row, with
  // one assertion each.
  for (u32 bad : {0u, 31u}) EXPECT_EQ(SpawnIdToTableIndex(bad), 0u) << bad;
  EXPECT_EQ(gAsserts, 2u);

  EXPECT_EQ(MapHeader_GetSpawnIdForDeathWarp(ekit::kMapA), 1);
  EXPECT_EQ(MapHeader_GetSpawnIdForDeathWarp(ekit::kMapB), 0) << "not a blackout row";
  EXPECT_EQ(GetSpawnIdForFlyMap(ekit::kMapB), 2);
  VarsFlags *vars = Save_VarsFlags_Get(save_);
  // This comes before map A's call, which sets the home flag; in the other order the second check
  // for a clear flag would fail.
  FlypointFlagAction(&fs_, ekit::kMapB);  // its row has no fly point
  EXPECT_FALSE(Save_VarsFlags_FlypointFlagAction(vars, FLAG_ACTION_CHECK, 4));
  EXPECT_FALSE(Save_VarsFlags_FlypointFlagAction(vars, FLAG_ACTION_CHECK, ekit::kSpawnHomeFlag));
  FlypointFlagAction(&fs_, ekit::kMapA);
  EXPECT_TRUE(Save_VarsFlags_FlypointFlagAction(vars, FLAG_ACTION_CHECK, ekit::kSpawnHomeFlag));

  here_.mapId = ekit::kMapA;
  EXPECT_TRUE(FieldSystem_MapIsNotMysteryZone(&fs_));
  here_.mapId = 0;
  EXPECT_FALSE(FieldSystem_MapIsNotMysteryZone(&fs_)) << "section 0";
}

} // namespace e_map_events_test
