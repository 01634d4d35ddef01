// The electric dungeon's effects and the land data patches on the kit's
// field: sparks that share one actor each play their whole animation, a
// mark keeps a running pulse, a stone follows its actor and ends; a patch
// copies its cells row by row and places its buildings moved by whole
// tiles, and offsets or counts past the file are refused.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kit_field_fixture.h"
#include "lz_fix.h"
#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/field_actor.h"
#include "m2/field_chunk.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_electric.h"
#include "m2/g3d_object.h"
#include "m2/land_data_patch.h"
#include "m2/main.h"

using namespace QZ_NS;

namespace fldeff_electric_test {

// Tests the electric effects on an open map, then the land data patches, which are built in
// memory, packed into an archive and read back by the game's own loader. This fixture loads the
// electric kind itself and keeps its resources and the player's actor for the tests. The effect
// tests advance tasks by hand and compare animation frames, where 0x1000 is one frame. The patch
// tests use PatchFile for the bytes and LandPatch::Write for the archive, which has to be written
// before a patch is read.
class Electric : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    const u32 kind = FLDEFF_KIND_ELECTRIC;
    FieldEffects_Load(effects_, &kind, 1);
    res_ = (D06ElectricRes *)FieldEffects_GetHandleData(effects_, kind);
    ASSERT_NE(res_, nullptr);
    ASSERT_NE(res_->sparkActor, nullptr) << "the kit's spark model and animation";
    player_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
  }
  FieldEffects *effects_ = nullptr;
  D06ElectricRes *res_ = nullptr;
  FieldActor *player_ = nullptr;
};

TEST_F(Electric, SparksSharingOneActorEachPlayTheirWholeAnimation) {
  m2test::gSounds.clear();
  D06Electric_StartSpark(player_, effects_);
  FieldEffects_Draw(effects_);  // the first spark is one frame on
  D06Electric_StartSpark(player_, effects_);
  // One sound for each of the two starts; the list was cleared first so that sounds from opening
  // the map don't count.
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1698), 2);
  std::vector<FldEffTask *> sparks;
  for (u32 i = 0; i < effects_->store->count; i++)
    if (effects_->store->slots[i].inUse && effects_->store->slots[i].vtable.init == SPARK_TASK_VTABLE.init)
      sparks.push_back(&effects_->store->slots[i]);
  ASSERT_EQ(sparks.size(), 2u);
  // The kit's spark runs four frames: each spark draws four times, the
  // first one draw ahead of the second.
  u32 draws[2] = {1, 0};
  for (int f = 0; f < 10; f++) {
    for (int s = 0; s < 2; s++)
      if (!((const SparkWork *)sparks[s]->work)->finished) draws[s]++;
    FieldEffects_Draw(effects_);
    FieldEffects_Update(effects_);
  }
  EXPECT_EQ(draws[0], 4u);
  EXPECT_EQ(draws[1], 4u);
  EXPECT_FALSE(sparks[0]->inUse);
  EXPECT_FALSE(sparks[1]->inUse);
}

TEST_F(Electric, AMarkTriggeredWhileItPulsesKeepsItsPulse) {
  const VEC_Vec at = {0x8000, 0, 0x8000};
  FldEffTask *mark = StoneTask_StartPulse(effects_, &at);
  ASSERT_NE(mark, nullptr);
  const MarkWork *w = (const MarkWork *)mark->work;
  ASSERT_NE(w->mark, nullptr);
  StoneTask_PulseTrigger(mark);
  FieldEffects_UpdateObject(mark);
  FieldEffects_UpdateObject(mark);
  FX_fx32 frame = -1;
  // Animation 1 is the one the trigger starts. After the trigger two updates ran, so it stands at
  // 2 * 0x1000.
  ASSERT_TRUE(QJL_G3DActorGetAnmFrame(w->mark, 1, &frame));
  EXPECT_EQ(frame, 2 * 0x1000);
  // Triggered in the middle of the pulse: the frame must stay at 2 and not jump back to 0.
  StoneTask_PulseTrigger(mark);
  ASSERT_TRUE(QJL_G3DActorGetAnmFrame(w->mark, 1, &frame));
  EXPECT_EQ(frame, 2 * 0x1000) << "the running pulse goes on";
  for (int i = 0; i < 5 && w->pulsing; i++) FieldEffects_UpdateObject(mark);
  EXPECT_FALSE(w->pulsing) << "the kit's five-frame pulse ends";
  // Now that pulsing is cleared the same call does start over, which frame 0 shows.
  StoneTask_PulseTrigger(mark);
  ASSERT_TRUE(QJL_G3DActorGetAnmFrame(w->mark, 1, &frame));
  EXPECT_EQ(frame, 0) << "a new pulse from its start";
  // A null task is accepted and ignored.
  StoneTask_PulseTrigger(nullptr);
  FieldEffects_DeleteObject(mark);
}

TEST_F(Electric, AStoneFollowsItsActorFreezesAndEnds) {
  const VEC_Vec start = {0, 0, 0};
  FldEffTask *stone = StoneTask_StartFollow(effects_, &start, player_);
  ASSERT_NE(stone, nullptr);
  const StoneWork *w = (const StoneWork *)stone->work;
  ASSERT_NE(w->stone, nullptr);
  ASSERT_NE(w->base, nullptr);
  // The stone was started at the origin; this update is what moves it to the actor.
  FieldEffects_UpdateObject(stone);
  VEC_Vec wpos;
  CopyActorWPos(player_, &wpos);
  EXPECT_EQ(w->pos.x, wpos.x);
  EXPECT_EQ(w->basePos.y, wpos.y - 4 * 0x1000);
  // The base sits 4.0 below the actor and 0x2800, that is 2.5, further along z.
  EXPECT_EQ(w->basePos.z, wpos.z + 0x2800);
  // Two different start values, so that two failed reads could not pass as equal frames.
  FX_fx32 loop = -1, again = -2;
  QJL_G3DActorGetAnmFrame(w->stone, 0, &loop);
  StoneTask_FollowFreezeLoop(stone);
  // The update would move the loop on by itself; after the freeze the frame read before it must
  // still be there.
  FieldEffects_UpdateObject(stone);
  QJL_G3DActorGetAnmFrame(w->stone, 0, &again);
  EXPECT_EQ(again, loop) << "frozen";
  EXPECT_FALSE(StoneTask_FollowIsEnded(stone));
  StoneTask_FollowStartEnding(stone);
  for (int i = 0; i < 3; i++) FieldEffects_UpdateObject(stone);
  EXPECT_TRUE(StoneTask_FollowIsEnded(stone)) << "the kit's three-frame ending";
  // A null task counts as ended, so a caller waiting for the end is not held up by a stone that
  // doesn't exist.
  EXPECT_TRUE(StoneTask_FollowIsEnded(nullptr));
  FieldEffects_DeleteObject(stone);
}

// ---------------------------------------------------------------- land data patches

// A patch: a 3-cell-wide attribute block of 2 rows, cell (x, z) filled with
// 10 z + x + 1, and the given buildings (x, y, z, rotation, resource id).
struct Building {
  s32 x, y, z;
  u16 rot, id;
};
// Builds the plain bytes of one patch. Two 16-bit offsets come first: the attributes at 4 and the
// buildings behind them. The attribute block has 4 bytes of header, the width first, and 6 cells
// of 24 bytes, so the buildings start at 4 + 4 + 144 = 152. There a 32-bit count is followed by 16
// bytes per building. The value 0xFFFFFFFF for claimed means the true count; another value is
// written as it is, to make a file that lies about its size.
romfix::Bytes PatchFile(const std::vector<Building> &buildings, u32 claimed = 0xFFFFFFFF) {
  romfix::Bytes f(4, 0);
  const u16 attrAt = 4;
  f[0] = (u8)attrAt;
  f.push_back(3), f.push_back(0), f.push_back(0), f.push_back(0);
  for (u32 z = 0; z < 2; z++)
    for (u32 x = 0; x < 3; x++) f.insert(f.end(), 24, (u8)(10 * z + x + 1));
  const u16 buildAt = (u16)f.size();
  // Filled in late, since the offset is known only after the cells have been added.
  f[2] = (u8)buildAt, f[3] = (u8)(buildAt >> 8);
  const u32 count = claimed == 0xFFFFFFFF ? (u32)buildings.size() : claimed;
  for (int i = 0; i < 4; i++) f.push_back((u8)(count >> (8 * i)));
  for (const Building &b : buildings) {
    for (s32 v : {b.x, b.y, b.z})
      for (int i = 0; i < 4; i++) f.push_back((u8)((u32)v >> (8 * i)));
    f.push_back((u8)b.rot), f.push_back((u8)(b.rot >> 8));
    // Unlike the other numbers here, the id is stored high byte first: 0x0102 becomes 01 02.
    f.push_back((u8)(b.id >> 8)), f.push_back((u8)b.id);  // high byte first
  }
  f.insert(f.end(), 64, 0);  // so the packing shrinks it
  return f;
}

class LandPatch : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
  }
  // Packs the given patches and writes them as archive 154, in order, so a patch's position in the
  // list is the number it is read by. A failed ASSERT in here leaves this function but not the
  // test that called it.
  void Write(const std::vector<romfix::Bytes> &plain) {
    std::vector<romfix::Bytes> members;
    for (const romfix::Bytes &p : plain) {
      members.push_back(lzfix::Packed(p));
      ASSERT_FALSE(members.back().empty());
    }
    const char *path = VARC_PATH_LIST[154];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
};

TEST_F(LandPatch, CellsAreCopiedRowByRowIntoTheTargetsOwnWidth) {
  Write({PatchFile({})});
  LandDataPatch *patch = ReadLandDataPatchA154Data(0, kFieldHeap);
  // The target: 5 cells wide, 3 rows, all 0xEE.
  std::vector<u8> target(4 + 5 * 3 * 24, 0xEE);
  // The first two bytes hold the target's width, which the copy needs to find the start of a row;
  // it differs from the patch's 3 on purpose.
  target[0] = 5, target[1] = 0;
  // Copies 2 by 2 cells from the patch's (1, 0) to the target's (2, 1).
  LandDataPatch_OverwriteAttr(patch, target.data(), 1, 0, 2, 1, 2, 2);
  // Reads the last of a cell's 24 bytes, so a cell copied only in part would be noticed.
  auto cell = [&](u32 x, u32 z) { return target[4 + (x + z * 5) * 24 + 23]; };
  EXPECT_EQ(cell(2, 1), 2);  // patch (1, 0)
  EXPECT_EQ(cell(3, 1), 3);  // patch (2, 0)
  // From patch cell (1, 1): 10 * 1 + 1 + 1 = 12.
  EXPECT_EQ(cell(2, 2), 12);
  EXPECT_EQ(cell(3, 2), 13);
  EXPECT_EQ(cell(1, 1), 0xEE);
  EXPECT_EQ(cell(4, 1), 0xEE);
  EXPECT_EQ(cell(2, 0), 0xEE);
  // A row past the patch's file is left out, not read.
  LandDataPatch_OverwriteAttr(patch, target.data(), 0, 5, 0, 0, 3, 1);
  EXPECT_EQ(cell(0, 0), 0xEE);
  FreeLandDataPatch(patch);
}

TEST_F(LandPatch, BuildingsArePlacedMovedByWholeTilesAndCountedFromTheFirstIndex) {
  Write({PatchFile({}), PatchFile({{0x10000, 0x2000, 0x30000, 0x4000, 0x0102}, {0, 0, 0, 0, 7}}),
         PatchFile({{0, 0, 0, 0, 1}}, 1000)});
  FieldG3DMapper *mapper = Field_GetG3DMapper(field_);
  FieldPropSystem *props = FieldG3DMapper_GetBMSystem(mapper);
  FieldChunk *chunk = nullptr;
  // Takes the first slot that has a chunk; the buildings are written into its props array.
  for (u32 i = 0; i < mapper->slotCount && !chunk; i++) chunk = mapper->slots[i].chunk;
  ASSERT_NE(chunk, nullptr);
  // The test places buildings at indexes 5 and 6, so the array must reach that far.
  ASSERT_GE(chunk->propCapacity, 8u);

  LandDataPatch *none = ReadLandDataPatchA154Data(0, kFieldHeap);
  EXPECT_EQ(LoadLandDataPatchBuildings(none, props, chunk, 5, 1, 2), 5u) << "no buildings: the first index back";
  FreeLandDataPatch(none);

  LandDataPatch *two = ReadLandDataPatchA154Data(1, kFieldHeap);
  // Starts at index 5 and places two buildings, so the next free index is 7.
  EXPECT_EQ(LoadLandDataPatchBuildings(two, props, chunk, 5, 1, 2), 7u);
  const FieldChunkPropInstance &p = chunk->props[5];
  EXPECT_EQ(p.pos.x, 0x10000 + 16 * 0x1000);
  EXPECT_EQ(p.pos.y, 0x2000);
  // In numbers: 0x30000 - 0x20000 = 0x10000, stored as -0x10000. The x is moved the other way,
  // 0x10000 + 0x10000 = 0x20000.
  EXPECT_EQ(p.pos.z, -(0x30000 - 2 * 16 * 0x1000)) << "moved by the block, then placed at -z";
  EXPECT_EQ(p.rotY, 0x4000);
  EXPECT_EQ(p.resIndex, (s32)FieldPropSystem_ConvResIDToIndex(props, 0x0102)) << "the id read high byte first";
  FreeLandDataPatch(two);

  // Capturing starts before the read, so the message is caught whether reading or placing prints
  // it.
  testing::internal::CaptureStderr();
  LandDataPatch *lying = ReadLandDataPatchA154Data(2, kFieldHeap);
  const u32 next = LoadLandDataPatchBuildings(lying, props, chunk, 0, 0, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // The file holds one real building, but the 64 zero bytes behind it have room for four more
  // records of 16 bytes. Up to five can therefore be placed, and the limit is not set at one.
  EXPECT_LT(next, 10u) << "a count past the file places only what it holds";
  EXPECT_NE(err.find("land patch 2 of archive 154"), std::string::npos) << err;
  FreeLandDataPatch(lying);
}

} // namespace fldeff_electric_test
