// The map's animated textures on the continued field: the kit's water
// through the field's own frames, and lists the ROM could hold badly.
#include "e/field_texture_manager.h"

#include <string>
#include <vector>

#include "continued_field.h"
#include "e/area_data.h"
#include "e/field_map.h"
#include "e/tex_anim_transfer.h"
#include "e/vram_transfer.h"
#include "romfix/ffieldmapfix.h"
#include "vram_copies.h"

namespace e_field_texture_manager_test {

using namespace QZ_NS;
using etest::VramCopies;

// One queued copy as the tests compare it. step counts from 1, and fill is just the first byte of
// the source, enough to tell the kit's frames apart by kFrame.
struct Copy {
  u32 step, dest, fill, size;
  bool operator==(const Copy &) const = default;
};

class FieldTextures : public etest::ContinuedOnMapA {
 protected:
  G3dTextureBlock *MapTexture() const { return AreaDataManager_GetMapTexture(fs_->areaDataManager); }
  u32 Address(const char *name) const { return sub_020208DC(MapTexture(), name); }
  // A manager of the case's own over archive 139 as it now is.
  FieldTextureManager *Load(u32 *loaded) {
    FieldTextureManager *m = FieldTextureManager_Init();
    *loaded = FieldTextureManager_LoadTexture(m, MapTexture());
    // Kept so that TearDown destroys the manager even when an assertion ends the test early.
    mine_.push_back(m);
    return m;
  }
  // Rewrites the archive, so it has to run before Load. A count of ~0u keeps the table's own entry
  // count; another value overwrites its first four bytes, so the header can claim 40 entries where
  // one exists.
  static void WriteList(const std::vector<romfix::FTextureAnimation> &entries, u32 count = ~0u) {
    romfix::Bytes list = romfix::FTextureAnimationTable(entries);
    if (count != ~0u) std::memcpy(list.data(), &count, 4);
    std::vector<romfix::Bytes> members = {list};
    // The list is member 0, so the frames for entry i land in member i + 1.
    for (size_t i = 0; i < entries.size(); i++) members.push_back(ekit::KitTextureAnimationFrames());
    // A fatal assertion leaves only this function, which is why the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kTexAnimArchive), romfix::Varc(members)));
  }
  // The copies `steps` per-frame steps queue, each run at once.
  static std::vector<Copy> Steps(FieldTextureManager *m, u32 steps) {
    std::vector<Copy> seen;
    for (u32 s = 1; s <= steps; s++) {
      VramCopies().clear();
      // Despite its name, this call advances the animation by one step and queues the copies. They
      // are read before the transfers run, and the clear above drops whatever the last round
      // logged.
      FieldTextureManager_Free(m);
      for (const etest::VramCopy &c : VramCopies()) seen.push_back({s, c.dest, *(const u8 *)c.src, c.size});
      QJX_RunVramTransferTasks();
    }
    return seen;
  }
  void TearDown() override {
    // Slots go before their manager, and both before the base class takes its own state down.
    for (FieldTextureManager *m : mine_) FieldTextureManager_FreeAllSlots(m), FieldTextureManager_Destroy(m);
    etest::ContinuedOnMapA::TearDown();
  }
  std::vector<FieldTextureManager *> mine_;
};

constexpr u8 kFrame(u8 i) { return (u8)(ekit::kTexAnimFill + i); }

TEST_F(FieldTextures, TheFieldAnimatesTheWaterFrameByFrameAndStopsForGood) {
  FieldTextureManager *field = fs_->mapData->textureManager;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->count, 2u);
  // The slot points into the manager's own list rather than at a copy, so the list must outlive
  // the slot.
  EXPECT_TRUE(field->slots[0].frameFile && field->slots[0].entry == &field->list[0]);
  EXPECT_EQ(field->slots[1].frameFile, nullptr) << "no set has a lake";
  const u32 water = Address("water");
  // Through the field's own frames: a copy each fourth frame, textures 3
  // and 2 in turn, each the water's whole image.
  std::vector<Copy> seen;
  // Sixteen passes at one copy in four give exactly four copies wherever the counter stood at the
  // start, so the checks below compare distances between passes, not pass numbers.
  for (u32 pass = 1; pass <= 16; pass++) {
    VramCopies().clear();
    MainLoopPass();
    for (const etest::VramCopy &c : VramCopies())
      if (c.dest == water) seen.push_back({pass, c.dest, *(const u8 *)c.src, c.size});
  }
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 1; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].step - seen[i - 1].step, 4u);
    // Neighbours that differ, with only two values allowed below, prove that the textures
    // alternate.
    EXPECT_NE(seen[i].fill, seen[i - 1].fill);
  }
  for (const Copy &c : seen) {
    EXPECT_TRUE(c.fill == kFrame(2) || c.fill == kFrame(3));
    EXPECT_EQ(c.size, sub_020209E0(MapTexture(), "water"));
  }
  // Without the update bit, and once stopped, no frame moves.
  fs_->mapUpdateFlags &= (u8)~FIELD_MAP_UPDATE_TEXTURES;
  const u16 frame = field->slots[0].frame, counter = field->slots[0].counter;
  for (u32 pass = 0; pass < 8; pass++) MainLoopPass();
  EXPECT_EQ(field->slots[0].frame, frame);
  EXPECT_EQ(field->slots[0].counter, counter);
  // The update bit is set again before the stop, so the silence that follows comes from the stop
  // and not from the mask.
  fs_->mapUpdateFlags |= FIELD_MAP_UPDATE_TEXTURES;
  ov01_021EB1E8(field);
  VramCopies().clear();
  for (u32 pass = 0; pass < 8; pass++) MainLoopPass();
  for (const etest::VramCopy &c : VramCopies()) EXPECT_NE(c.dest, water);
}

TEST_F(FieldTextures, TheMapsOwnPixelsServeAsTheFirstFrameUntilItComesRound) {
  u32 loaded = 0;
  FieldTextureManager *m = Load(&loaded);
  EXPECT_EQ(loaded, 1u);
  const u32 water = Address("water"), size = sub_020209E0(MapTexture(), "water");
  // Steps 1 to 4 queue nothing because the map already shows the first frame. Texture 3 comes at
  // step 5, and texture 2 is first copied at step 9, when the list wraps.
  EXPECT_EQ(Steps(m, 13), (std::vector<Copy>{{5, water, kFrame(3), size}, {9, water, kFrame(2), size},
                                             {13, water, kFrame(3), size}}));
  // Freed, the slot takes the next entry loaded.
  ov01_021EB18C(m, 0);
  EXPECT_EQ(m->slots[0].frameFile, nullptr);
  EXPECT_TRUE(Steps(m, 8).empty());
}

TEST_F(FieldTextures, ListsTheRomHoldsBadlyAnimateOnlyWhatTheyHold) {
  const u32 water = Address("water"), ground = Address("ground"), size = sub_020209E0(MapTexture(), "water");
  u32 loaded = 0;
  struct Case {
    const char *what;
    std::vector<romfix::FTextureAnimation> list;
    u32 count;
    u32 loaded;
    std::vector<Copy> copies;  // of the first 9 steps
  };
  // All the entries share one name, and each loaded one still takes a slot and copies by itself.
  std::vector<romfix::FTextureAnimation> many(17, {"water", {{1, 0}}});
  std::vector<std::array<uint8_t, 2>> full(18);
  for (u8 i = 0; i < 18; i++) full[i] = {(u8)(i % 4), 0};
  full[17] = {1, 0};
  // The second number of a pair is how long it holds: with 0 the first copy comes on step 1, with
  // 1 on step 2, and both then copy on each step. Texture 9 uses up step 1 without a copy, so
  // texture 1 follows on step 2.
  const Case cases[] = {
      {"no name in the set", {{"lake", {{1, 0}}}, {"pond", {{1, 0}}}}, ~0u, 0, {}},
      {"a count past the member", {{"water", {{0, 0}, {1, 0}}}}, 40, 1,
       {{1, water, kFrame(1), size}, {2, water, kFrame(0), size}, {3, water, kFrame(1), size}}},
      {"a frame past the file's textures", {{"water", {{0, 0}, {9, 0}, {1, 0}}}}, ~0u, 1,
       {{2, water, kFrame(1), size}, {3, water, kFrame(0), size}}},
      // The first of the set starts at address 0 and still animates.
      {"the set's first texture", {{"ground", {{0, 1}, {2, 1}}}}, ~0u, 1,
       {{2, ground, kFrame(2), size}, {3, ground, kFrame(0), size}, {4, ground, kFrame(2), size}}},
      {"eighteen pairs and no end", {{"water", full}}, ~0u, 1, {}},
      {"seventeen entries", many, ~0u, 16, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(WriteList(c.list, c.count));
    testing::internal::CaptureStderr();
    FieldTextureManager *m = Load(&loaded);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.loaded);
    // The loader's complaint must appear exactly when the count was overwritten, and in no other
    // case.
    EXPECT_EQ(err.find("holds") != std::string::npos, c.count != ~0u) << err;
    // The eighteen-pair case needs 20 steps: 17 to reach the last position and three more to show
    // the wrap.
    std::vector<Copy> seen = Steps(m, c.list.size() == 1 && c.list[0].frames.size() == 18 ? 20 : 9);
    if (c.list.size() == 1 && c.list[0].frames.size() == 18) {
      // Positions 1 to 17, then round to 0 without an end marker.
      ASSERT_EQ(seen.size(), 20u);
      // seen[k] is position k + 1 until the wrap: seen[16] is position 17 with texture 1, seen[17]
      // is position 0 with texture 0.
      EXPECT_EQ(seen[16].fill, kFrame(1));
      EXPECT_EQ(seen[17].fill, kFrame(0));
      EXPECT_EQ(seen[18].fill, kFrame(1));
    } else if (c.loaded == 16) {
      // Each of the 16 slots copies on each of the nine steps, 144 copies in all.
      EXPECT_EQ(seen.size(), 16u * 9u) << "the 17th is not animated";
    } else {
      // Only as many copies as the case lists are compared; the min keeps the range valid when
      // fewer were seen, and the shorter vector then fails the comparison.
      EXPECT_EQ(std::vector<Copy>(seen.begin(), seen.begin() + std::min(seen.size(), c.copies.size())), c.copies);
    }
    // The manager stays in mine_, so TearDown frees its slots a second time; that call has to
    // accept slots already emptied.
    FieldTextureManager_FreeAllSlots(m);
  }
}

} // namespace e_field_texture_manager_test
