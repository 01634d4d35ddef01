// The area's resources: the kit's outdoor area as the continued game's
// field map loads it (textures in VRAM, the listed models and the fallback
// with their render objects, the edge colours, the draw table); and areas
// of the cases' own: lists that repeat an id, name one past the models or
// say more than their member holds, a model without a render object, an
// empty list, the light kinds, the map-texture animation.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/g3x.h"

#include "continued_field.h"
#include "e/area_data.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e/qjx_3d_vram.h"
#include "e/varc.h"
#include "ekit.h"
#include "g3d_resfix.h"
#include "kit_area.h"

using namespace QZ_NS;

namespace etest {
// Checks area loading in two settings: one looks at what a running field map has already loaded,
// the other builds small areas from bytes and loads them directly. In the second, SetUp writes the
// kit's files and creates the managers, each case replaces the archives it cares about, and Load
// runs the allocation and loading in order. The cases then look at the loaded models, their render
// objects, the registers and the map-texture state. The assert counter declared here shows whether
// the engine complained along the way.
extern u32 gAsserts;
}

namespace e_area_data_test {

using romfix::Bytes;

// Adds nothing to its base, which brings up the game on map A; the name only groups the test.
class AreaOnMapA : public etest::ContinuedOnMapA {};

TEST_F(AreaOnMapA, TheFieldMapLoadsTheAreasModelsTexturesAndTable) {
  AreaDataManager *area = fs_->areaDataManager;
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->load, nullptr) << "the load context is gone";
  ASSERT_NE(AreaDataManager_GetMapTexture(area), nullptr);
  EXPECT_NE(AreaDataManager_GetMapTexture(area)->texKey, 0u) << "the map texture set in VRAM";
  ASSERT_NE(ov01_021FB9E0(area), nullptr);
  EXPECT_NE(ov01_021FB9E0(area)->texKey, 0u);
  // Model 0 is checked with the listed ones because it is the fallback for the others.
  for (u32 id : {0u, (u32)ekit::kSignModel, (u32)ekit::kDoorModel}) {
    SCOPED_TRACE(id);
    EXPECT_NE(area->modelFiles[id], nullptr);
    QVS_G3dRenderObj *shared = Field3dObjectList_GetRenderObjectByID(fs_->renderObjManager, id);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->resMdl, nullptr);
  }
  // Compares addresses, so the fallback must be the table's own entry 0 and not a copy.
  EXPECT_EQ(ov01_021FB90C(5, area), &area->modelFiles[0]) << "an unloaded model falls back to model 0";
  EXPECT_EQ(ov01_021FB90C(ekit::kDoorModel, area), &area->modelFiles[ekit::kDoorModel]);
  EXPECT_EQ(AreaDataManager_GetAreaLightArchiveID(area), 1u);
  EXPECT_FALSE(ov01_021FBA00(area));
  EXPECT_EQ(std::memcmp(&GXi_Reg8(G3X_REG_EDGE_COLOR), ekit::kEdgeColors[0], 16), 0);
  EXPECT_NE(GXi_Reg16(GX_REG_DISP3DCNT) & 0x20u, 0u) << "edge marking on";
  u16 count = 0, first = 0;
  ov01_021EA804(ekit::kDoorModel, ov01_021FB9F4(area), &count, &first);
  EXPECT_EQ(count, 2u) << "the door is drawn by its pairs";
  // The sign is the counter-case: a model without pairs in the table must report 0.
  ov01_021EA804(ekit::kSignModel, ov01_021FB9F4(area), &count, &first);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Areas of the cases' own, over the kit's other files: model set A, its
// models 0-2 and their attribute records.
class AreaFiles : public etest::HeapTest {
 protected:
  // The kit's files go in first, so a case only has to overwrite what it changes. The animation
  // list must exist before the map-texture state made from it, and the assert count is cleared
  // last so that setup doesn't add to it.
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x20000));
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    for (const romfix::File &f : ekit::AreaFiles()) Write(f.path, f.data);
    renderObjects_ = Field3dRenderObjManager_New(HEAP_FIELD_MAP, AREA_PROP_MODELS, 128, nullptr);
    list_ = ov01_022041C4(HEAP_FIELD_MAP);
    mapTex_ = ov01_0220460C(list_);
    etest::gAsserts = 0;
  }
  void TearDown() override {
    // A case may already have freed its area, which sets the pointer to null. The rest goes in the
    // reverse order of creation, so nothing outlives what it was built on.
    if (area_) AreaDataManager_Free(&area_);
    ov01_02204634(mapTex_);
    ov01_02204278(list_);
    Field3dRenderObjManager_Delete(renderObjects_);
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  static void Write(const std::string &path, const Bytes &data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, data));
  }
  // Area 0 of the record given, its prop list 0 the bytes given.
  void Load(const Bytes &record, const Bytes &propList) {
    Write(ekit::ArchivePath(ekit::kAreaArchive), romfix::Varc({record}));
    Write(ekit::ArchivePath(ekit::kPropListArchive), romfix::Varc({propList}));
    // The number given has bits above the low 8, which shows that they don't take part in choosing
    // the area.
    area_ = AreaDataManager_Alloc(0x100);  // the low 8 bits: area 0
    ASSERT_NE(area_, nullptr);
    // The render object manager borrows the area's model table, so it must be set after the
    // allocation and before loading, which is handed the manager.
    renderObjects_->modelFiles = AreaDataManager_GetMapPropModelFile(area_);
    AreaDataManager_Load(area_, renderObjects_, nullptr, mapTex_, nullptr);
  }
  // Stores each word low byte first: {3, 2} becomes 03 00 02 00.
  static Bytes List(const std::vector<u16> &words) {
    Bytes b;
    for (u16 w : words) b.push_back((u8)w), b.push_back((u8)(w >> 8));
    return b;
  }
  // Collects the ids that have a model file, in rising order, so a case can compare them with a
  // plain list.
  std::vector<u32> Loaded() const {
    std::vector<u32> ids;
    for (u32 id = 0; id < AREA_PROP_MODELS; id++)
      if (area_->modelFiles[id]) ids.push_back(id);
    return ids;
  }
  QJX_3DVramMan *vram_ = nullptr;
  Field3dRenderObjManager *renderObjects_ = nullptr;
  MapPropAnimationList *list_ = nullptr;
  AreaMapTexAnimation *mapTex_ = nullptr;
  AreaDataManager *area_ = nullptr;
};

TEST_F(AreaFiles, ListsLoadEachValidModelOnce) {
  const struct {
    const char *what;
    // The first word is the count and the rest are model ids, so {3, 2, 2, 1} lists models 2, 2
    // and 1. Model 0 is expected in each result though no list names it, because it is the
    // fallback.
    std::vector<u16> words;
    std::vector<u32> loaded;
  } cases[] = {
      {"repeated", {3, 2, 2, 1}, {0, 1, 2}},
      {"past the models", {2, 550, 1}, {0, 1}},
      {"a count past the member", {600, 2}, {0, 2}},
      {"a count of 550 with one id", {550, 1}, {0, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Load(ekit::EAreaRecord(0, 0, 0xFFFF, 1, 0), List(c.words));
    EXPECT_EQ(Loaded(), c.loaded);
    AreaDataManager_Free(&area_);
    EXPECT_EQ(area_, nullptr);
    // The manager outlives each area, so its count and id map are reset by hand; otherwise the
    // next case would meet entries from the area just freed.
    renderObjects_->inUse = 0;
    std::memset(renderObjects_->idMap, 255, AREA_PROP_MODELS);
  }
}

TEST_F(AreaFiles, AnEmptyListStillHasItsFallbackAndTheLightKindsPickTheirArchives) {
  // The list is only a count of 0. The record's 0xFFFF stands for no map-texture animation, and
  // its last value of 1 goes with the second row of edge colours.
  Load(ekit::EAreaRecord(0, 0, 0xFFFF, 1, 1), List({0}));
  EXPECT_EQ(ov01_021FB9E0(area_), nullptr) << "no prop texture without props";
  EXPECT_EQ(Loaded(), std::vector<u32>{0});
  G3dTextureBlock *own = QVS_G3dGetTex(area_->modelFiles[0]);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->texKey, 0u) << "model 0 brings its own texture";
  EXPECT_NE(Field3dObjectList_GetRenderObjectByID(renderObjects_, 0), nullptr);
  EXPECT_EQ(ov01_02204698(mapTex_), 0u) << "no map-texture animation";
  EXPECT_TRUE(ov01_021FBA00(area_));
  EXPECT_EQ(std::memcmp(&GXi_Reg8(G3X_REG_EDGE_COLOR), ekit::kEdgeColors[1], 16), 0);
  const u32 lights[][2] = {{0, 1}, {1, 0}, {2, 3}, {7, 0}};
  for (const auto &l : lights) {
    // Changes the kind in the loaded record, so the mapping is tested without loading again. Kind
    // 7 has no archive of its own and gets 0, as kind 1 does.
    area_->record.lightKind = (u8)l[0];
    EXPECT_EQ(AreaDataManager_GetAreaLightArchiveID(area_), l[1]) << l[0];
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(AreaFiles, AModelMarkedSoHasNoRenderObjectAndTheAnimationLoads) {
  // Model 2's record marks it, and is longer than the 24 bytes read.
  Bytes marked = ekit::EPropAttributes(true);
  // The filler is not zero, so reading past the real record would be likely to show.
  marked.resize(64, 0xEE);
  Write(ekit::ArchivePath(ekit::kPropAttributeArchive),
        romfix::Varc({ekit::EPropAttributes(), ekit::EPropAttributes(), marked}));
  // Both archives must be in place before Load, which reads them.
  Write(ekit::ArchivePath(140), romfix::Varc({g3dfix::RawAnimFile(0x30415442, {"srt"}, {Bytes{'M', 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0}})}));
  // A third value of 0 in the record asks for animation 0, where the other cases pass 0xFFFF for
  // none.
  Load(ekit::EAreaRecord(0, 0, 0, 1, 0), List({2, 1, 2}));
  EXPECT_NE(area_->modelFiles[2], nullptr);
  // The mark keeps back only the render object; the model file itself is still loaded, and
  // unmarked model 1 gets both.
  EXPECT_EQ(Field3dObjectList_GetRenderObjectByID(renderObjects_, 2), nullptr);
  EXPECT_NE(Field3dObjectList_GetRenderObjectByID(renderObjects_, 1), nullptr);
  EXPECT_EQ(ov01_02204698(mapTex_), 1u) << "animation 0 of archive 140";
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_area_data_test
