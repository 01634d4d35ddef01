// The map props: a block's prop section (50 records fill 32, none empties
// them, an unloaded model falls back to model 0), the safari zone's areas
// (footprints stamped inside the block only, counts and kinds past their
// bounds), props placed one at a time, and on the continued game the
// block's door and sign drawn with it.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "fnd/fnd_reslen.h"

#include "continued_field.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_load.h"
#include "e/map_prop.h"
#include "e/safari_zone.h"
#include "e/varc.h"
#include "ekit.h"
#include "g3_seen.h"
#include "kit_area.h"
#include "romfix/ffieldmapfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

// Safari kind k: model 40 + k, k % 4 + 1 tiles wide and k / 4 % 4 + 1 deep.
namespace e_map_prop_test {
// While this is false the wrapper below passes calls to the real function. Only the MapProps
// fixture turns it on, and its TearDown turns it off again, so the continued-game case at the end
// runs with the real configuration.
bool sOwnConfig;
}
extern "C" void __real__ZN3vaz21GetSafariObjectConfigEPhjj(u8 *, u32, u32);
// The linker's wrap option pairs these two symbols by the function's mangled name, so a change to
// its namespace or parameters means respelling both.
extern "C" void __wrap__ZN3vaz21GetSafariObjectConfigEPhjj(u8 *out, u32 kind, u32 gender) {
  if (!e_map_prop_test::sOwnConfig) return __real__ZN3vaz21GetSafariObjectConfigEPhjj(out, kind, gender);
  // Width sits from bit 1 and depth from bit 4 of the second byte. Kind 9 with gender 1 gives
  // model 50, width 9 % 4 + 1 = 2 and depth 9 / 4 % 4 + 1 = 3, so the byte is 4 | 48 = 0x34.
  out[0] = (u8)(40 + kind + gender), out[1] = (u8)((kind % 4 + 1) << 1 | (kind / 4 % 4 + 1) << 4), out[2] = 0;
}

namespace e_map_prop_test {

using romfix::Bytes;

class MapProps : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x20000));
    // Zeroed for each case, because the cases compare the total count and not a difference.
    etest::gAsserts = 0;
    sOwnConfig = true;
  }
  void TearDown() override {
    sOwnConfig = false;
    HeapTest::TearDown();
  }
  // The section read from archive 65's member 0.
  static void Load(const Bytes &section, MapPropManager *m) {
    const std::string path = ekit::ArchivePath(ekit::kLandDataArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A failed ASSERT here returns from Load only; the calling case goes on.
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc({section})));
    VARC *v = VARC_New(ekit::kLandDataArchive, HEAP_FIELD_MAP);
    u8 none = 0;
    // The load call below takes a size but no member or offset, so this read of zero bytes is what
    // puts the archive at the start of member 0.
    VARC_ReadFromMember(v, 0, 0, 0, &none);
    MapPropManager_LoadFromVARC(v, (u32)section.size(), m);
    VARC_Delete(v);
  }
  static u32 Active(const MapPropManager *m) {
    return (u32)std::count_if(std::begin(m->props), std::end(m->props), [](const MapProp &p) { return p.active; });
  }
};

TEST_F(MapProps, FiftyRecordsFillThe32SlotsAndAnEmptySectionEmptiesThem) {
  MapPropManager *m = MapPropManager_New(HEAP_FIELD_MAP, nullptr);
  std::vector<romfix::FProp> props(50);
  for (u32 i = 0; i < 50; i++) {
    props[i].modelID = i;
    // Position varies with the index, so slot 31 shows that the first 32 records were kept in
    // order.
    props[i].position = {(s32)i * 0x10000, 0x20000, -(s32)i};
    props[i].rotation = {1, 2, 3};
  }
  Load(romfix::FPropRecords(props), m);
  EXPECT_EQ(Active(m), 32u);
  const MapProp *last = MapPropManager_GetMapPropByIndex(m, 31);
  EXPECT_EQ(MapProp_GetBuildModel(last), 31u);
  EXPECT_EQ(last->translation.x, 31 * 0x10000);
  EXPECT_EQ(last->translation.y, 0x20000);
  EXPECT_EQ(last->rotation[2], 3);
  // 4096 is 1.0 in fixed point with 12 fraction bits.
  EXPECT_EQ(last->scale.x, 4096);
  // A record's rotation is copied, yet the flag stays 0; LoadOne sets it when it is given a
  // rotation.
  EXPECT_EQ(last->hasRotation, 0u);
  Load({}, m);
  EXPECT_EQ(Active(m), 0u);
  // The search does not look at the active flag: a cleared slot holds model 0 and so matches.
  EXPECT_EQ(MapPropManager_FindMapPropByBuildModel(m, 0), MapPropManager_GetMapPropByIndex(m, 0))
      << "model 0 finds the first empty slot";
  MapPropManager_Free(m);
}

TEST_F(MapProps, AModelTheAreaLacksFallsBackToModel0) {
  Bytes fallback = ekit::KitPropModel("fallback", true), sign = ekit::KitPropModel("sign");
  QVS_ResSetLength(fallback.data(), (u32)fallback.size(), nullptr);
  QVS_ResSetLength(sign.data(), (u32)sign.size(), nullptr);
  // A null entry stands for a model that is not loaded. Only model 0 and the sign get a file, so
  // record 77 has to fall back.
  std::vector<G3dRes *> files(AREA_PROP_MODELS, nullptr);
  files[0] = (G3dRes *)fallback.data(), files[ekit::kSignModel] = (G3dRes *)sign.data();
  Field3dRenderObjManager *objects = Field3dRenderObjManager_New(HEAP_FIELD_MAP, AREA_PROP_MODELS, 8, files.data());
  MapPropManager *m = MapPropManager_New(HEAP_FIELD_MAP, objects);
  std::vector<romfix::FProp> props(2);
  props[0].modelID = ekit::kSignModel, props[1].modelID = 77;
  Load(romfix::FPropRecords(props), m);
  EXPECT_EQ(MapProp_GetBuildModel(&m->props[0]), (u32)ekit::kSignModel);
  EXPECT_EQ(MapProp_GetBuildModel(&m->props[1]), 0u);
  ASSERT_NE(MapProp_GetRenderSurface(&m->props[1]), nullptr);
  EXPECT_NE(MapProp_GetResModel(&m->props[1]), nullptr);
  const u32 taken = objects->inUse;
  MapPropManager_Reset(m);
  EXPECT_EQ(Active(m), 0u);
  EXPECT_LT(objects->inUse, taken) << "the render objects given back";
  // The props go before the object manager they borrow from, and the registered lengths are
  // dropped last, while both buffers still exist.
  MapPropManager_Free(m);
  Field3dRenderObjManager_Delete(objects);
  for (const Bytes *f : {&fallback, &sign}) QVS_ResForgetRange(f->data(), f->data() + f->size());
}

TEST_F(MapProps, SafariObjectsStampTheirFootprintsInsideTheBlockOnly) {
  MapPropManager *m = MapPropManager_New(HEAP_FIELD_MAP, nullptr);
  std::vector<u16> words(MAP_BLOCK_ATTRIBUTES, 0);
  SafariArea area{};
  area.count = 4;
  const u8 objects[4][4] = {{9, 10, 2, 20}, {1, 31, 0, 1}, {8, 3, 0, 1}, {30, 0, 0, 5}};  // kind, x, height, z
  std::memcpy(area.objects, objects, sizeof objects);
  // The last argument is the gender handed to the configuration, which adds 1 to each model here.
  MapPropManager_LoadFromSafariZone(m, &area, words.data(), 1);
  EXPECT_EQ(etest::gAsserts, 1u) << "kind 30 reads kind 0";
  // Kind 9: 2 wide, 3 deep at (10, 20): x 10-11 of rows 18-20.
  std::vector<u32> stamped;
  // Walking the words in order yields ascending indices, hence the sorted copy of the expected
  // list.
  for (u32 i = 0; i < MAP_BLOCK_ATTRIBUTES; i++)
    if (words[i] == SAFARI_FOOTPRINT_WORD) stamped.push_back(i);
  // An index is z * 32 + x, and a footprint grows east and towards lower rows. Kind 1 at (31, 1)
  // is 2 wide and loses x 32; kind 8 at (3, 1) is 3 deep and loses row -1.
  const std::vector<u32> expected = {1 * 32 + 31, 1 * 32 + 3, 0 * 32 + 3, 5 * 32 + 0,
                                     18 * 32 + 10, 18 * 32 + 11, 19 * 32 + 10, 19 * 32 + 11, 20 * 32 + 10, 20 * 32 + 11};
  std::vector<u32> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(stamped, sorted) << "cut at the block's east and north edges";
  const MapProp *p = &m->props[0];
  EXPECT_EQ(p->modelId, 40u + 9 + 1) << "the partner's gender";
  // A tile is 16 units and the origin is the block's centre, 256 units in: 160 + 16 - 256 = -80,
  // the middle of the footprint.
  EXPECT_EQ(p->translation.x, (10 * 16 + 2 * 8 - 256) * 0x1000);
  EXPECT_EQ(p->translation.y, 2 * 0x1000);
  // Measured from the south edge of row 20, back by half the depth: 320 + 16 - 24 - 256 = 56.
  EXPECT_EQ(p->translation.z, (20 * 16 + 16 - 3 * 8 - 256) * 0x1000);
  EXPECT_EQ(m->props[3].modelId, 40u + 0 + 1);
  EXPECT_EQ(Active(m), 4u);
  area.count = 31;
  // The four props of the load before are gone too, so a refused area still empties the slots.
  MapPropManager_LoadFromSafariZone(m, &area, words.data(), 0);
  EXPECT_EQ(Active(m), 0u) << "more than 30 objects place none";
  MapPropManager_Free(m);
}

TEST_F(MapProps, PropsPlacedOneAtATimeTakeTheFirstFreeSlotUntilAllAreTaken) {
  MapPropManager *m = MapPropManager_New(HEAP_FIELD_MAP, nullptr);
  const VEC_Vec at = {0x10000, 0x20000, 0x30000};
  const s32 turn[3] = {0, 0x4000, 0};
  // Set while the slot is still free, to show that placing a prop does not write this flag.
  MapProp_SetCulled(&m->props[0], TRUE);
  EXPECT_EQ(MapPropManager_LoadOne(m, 5, &at, turn), 0u);
  EXPECT_EQ(m->props[0].hasRotation, 1u);
  EXPECT_EQ(m->props[0].culled, 1u) << "left as it was";
  for (u32 i = 1; i < MAP_PROPS; i++) EXPECT_EQ(MapPropManager_LoadOne(m, 6, &at, nullptr), i);
  // With no slot free the result is MAP_PROPS, one past the last index, and an assertion is
  // counted; a caller must compare before indexing.
  EXPECT_EQ(MapPropManager_LoadOne(m, 6, &at, nullptr), (u8)MAP_PROPS);
  EXPECT_EQ(etest::gAsserts, 1u);
  MapPropManager_RemoveMapPropByIndex(3, m);
  EXPECT_FALSE(MapProp_IsActive(&m->props[3]));
  EXPECT_EQ(MapPropManager_LoadOne(m, 7, &at, nullptr), 3u);
  EXPECT_EQ(MapPropManager_RemoveMapPropByIndex(32, m), nullptr);
  EXPECT_EQ(etest::gAsserts, 2u);
  MapPropManager_Free(m);
}

class PropsOnMapA : public etest::ContinuedOnMapA {};

TEST_F(PropsOnMapA, TheBlocksDoorAndSignAreDrawnWithIt) {
  MapPropManager *props = nullptr;
  ov01_021F630C(3, fs_->mapLoadManager, &props);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(MapProp_GetBuildModel(&props->props[0]), (u32)ekit::kDoorModel);
  EXPECT_EQ(MapProp_GetBuildModel(&props->props[1]), (u32)ekit::kSignModel);
  EXPECT_TRUE(MapProp_IsActive(&props->props[1]));
  EXPECT_NE(MapProp_GetRenderSurface(&props->props[1]), nullptr);
  // Each call clears the recorded messages and runs one main loop pass, so a count covers that
  // pass alone.
  auto lists = [] {
    etest::G3Messages().clear();
    MainLoopPass();
    return std::count_if(etest::G3Messages().begin(), etest::G3Messages().end(),
                         [](const etest::G3Seen &m) { return m.type == 46; });
  };
  // This pass's count is discarded; the comparison starts from the next one.
  lists();
  const auto all = lists();
  MapProp_SetCulled(&props->props[1], TRUE);
  EXPECT_LT(lists(), all) << "a culled sign is not drawn";
}

} // namespace e_map_prop_test
