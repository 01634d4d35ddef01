// The props' animations over attribute records of the cases' own: what an
// area load loads and attaches by the records' flags, later attaching, the
// lookups, the play-once registry, the sixteen slots, and the one-shot
// manager's load, play and unload; and on the continued game the door's
// two animations loaded, not attached.
#include <filesystem>
#include <vector>

#include "fnd/fnd_reslen.h"

#include "continued_field.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/map_prop_animation.h"
#include "e/qjx_3d_render.h"
#include "e/varc.h"
#include "ekit.h"
#include "kit_area.h"

using namespace QZ_NS;

namespace etest {
// Counts the engine's failed checks. A failed check does not stop the run, so the cases below make
// bad calls on purpose and read how far this rose.
extern u32 gAsserts;
}

namespace e_map_prop_animation_test {

using romfix::Bytes;

// Holds the archives, the manager and one model that every render object shares. SetUp prepares
// only the heap and the model; a case must call Start before it uses m_.
class PropAnimations : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x40000));
    model_ = ekit::KitPropModel("door");
    // Registers the buffer's length with the resource code. TearDown forgets the range again,
    // before the vector frees its memory.
    QVS_ResSetLength(model_.data(), (u32)model_.size(), nullptr);
    G3dRes *file = (G3dRes *)model_.data();
    // mdl_ points into model_'s bytes, so model_ must not be resized or reassigned while a case
    // runs.
    mdl_ = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(file), 0);
    etest::gAsserts = 0;
  }
  void TearDown() override {
    // m_ stays null in a case that never got through Start. Otherwise the animations go first,
    // then the manager, then the list and archive it was built on, and the heap last of all.
    if (m_) {
      MapPropAnimationManager_UnloadAllAnimations(m_);
      MapPropAnimationManager_Free(m_);
      ov01_02204278(list_);
      VARC_Delete(attributes_);
    }
    QVS_ResForgetRange(model_.data(), model_.data() + model_.size());
    HeapTest::TearDown();
  }
  static void Write(u32 archive, const std::vector<Bytes> &members) {
    const std::string path = ekit::ArchivePath(archive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // ASSERT_TRUE leaves only this function, not its caller, which is why the cases wrap Start in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  // The records given as models 0 on, and `animations` members of 106.
  void Start(const std::vector<Bytes> &records, u32 animations = 8) {
    // Both archives must be on disk before the manager is built over them. The ids in the records
    // index the animation archive, so they must stay below `animations`: the cases use 0 to 7 with
    // the default 8.
    Write(ekit::kPropAttributeArchive, records);
    Write(ekit::kPropAnimationArchive, std::vector<Bytes>(animations, ekit::KitPropAnimation()));
    attributes_ = VARC_New(ekit::kPropAttributeArchive, HEAP_FIELD_MAP);
    list_ = ov01_022041C4(HEAP_FIELD_MAP);
    m_ = MapPropAnimationManager_Init(attributes_, list_);
  }
  // The area's load of model `id` onto `obj`.
  void AreaLoads(u32 id, QVS_G3dRenderObj *obj, const Bytes &record) {
    // The record is handed over directly, while later calls by model id go through m_ and the
    // archive, so pass the same bytes that Start was given for `id`.
    ov01_021E8F3C(id, mdl_, obj, nullptr, record.data(), m_, nullptr);
  }
  static u32 Attached(const QVS_G3dRenderObj &obj) {
    u32 n = 0;
    // Walks the object's chain of material animations; an object with nothing attached has a null
    // head and gives 0.
    for (const QVS_G3dAnmObj *a = obj.anmMat; a; a = a->next) n++;
    return n;
  }
  u32 Loaded() const {
    u32 n = 0;
    // A slot in state 1 holds a loaded animation, whether or not an object uses it.
    for (const MapPropAnimationData &s : m_->slots) n += s.state == 1;
    return n;
  }
  // Each object starts with an empty animation chain of its own, so attaching to one leaves the
  // others' counts alone although they share mdl_.
  QVS_G3dRenderObj Obj() {
    QVS_G3dRenderObj obj{};
    QVS_G3dRenderObjInit(&obj, mdl_);
    return obj;
  }
  Bytes model_;
  G3dModel *mdl_ = nullptr;
  VARC *attributes_ = nullptr;
  MapPropAnimationList *list_ = nullptr;
  MapPropAnimationManager *m_ = nullptr;
};

TEST_F(PropAnimations, AnAreaLoadLoadsAndAttachesByTheRecordsFlags) {
  const std::vector<Bytes> records = {
      ekit::EPropAttributes(false, 0, false, {0, 1}),       // loaded and attached
      ekit::EPropAttributes(false, 1, false, {2}),          // loaded on demand only
      ekit::EPropAttributes(false, 2, false, {3}),          // loaded, attached when asked
      ekit::EPropAttributes(false, 0, false, {4, 5, 6, 7}),  // four ids and no end
      ekit::EPropAttributes(false, 0, false, {0}),          // a second slot of id 0
  };
  ASSERT_NO_FATAL_FAILURE(Start(records));
  QVS_G3dRenderObj a = Obj(), b = Obj(), c = Obj();
  AreaLoads(0, &a, records[0]);
  AreaLoads(1, &b, records[1]);
  AreaLoads(2, &c, records[2]);
  // Record 0 fills two slots and record 2 one; record 1 takes none.
  EXPECT_EQ(Loaded(), 3u);
  EXPECT_EQ(Attached(a), 2u);
  EXPECT_EQ(Attached(b), 0u);
  EXPECT_EQ(Attached(c), 0u);
  EXPECT_FALSE(MapPropAnimationManager_AddAnimationToRenderObj(2, 0, FALSE, &c, m_)) << "it is deferred";
  // The animation already sits in its slot since the area load, so this only links it to the
  // object; the third argument is what lets a deferred one through.
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(2, 0, TRUE, &c, m_));
  EXPECT_EQ(Attached(c), 1u);
  MapPropAnimationManager_RemoveAnimationFromRenderObj(m_, &c, 2, 0);
  EXPECT_EQ(Attached(c), 0u);
  // The count comes from the model's record, not from the slots: model 3 was never loaded here and
  // still has four.
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(m_, 3), 4u);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(m_, 1), 1u);
  AreaLoads(4, &b, records[4]);
  MapPropAnimationData *first = MapPropAnimationManager_GetAnimationData(0, 0, m_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, &m_->slots[0]) << "the first slot of the id";
  // The lookup turns model and index into an animation id, then takes the first slot with that id.
  // Models 0 and 4 both name id 0, so both get slot 0, though model 4's load filled a slot of its
  // own.
  EXPECT_EQ(MapPropAnimationManager_GetAnimationData(4, 0, m_), first);
  EXPECT_EQ(MapPropAnimationManager_GetAnimationData(0, 1, m_)->animationId, 1);
  EXPECT_EQ(MapPropAnimationManager_GetAnimListVARCFileCount(m_), 5u);
  EXPECT_EQ(etest::gAsserts, 0u);
  MapPropAnimationManager_AddAnimationToRenderObj(0, 4, TRUE, &c, m_);
  EXPECT_EQ(etest::gAsserts, 1u) << "an index past the four";
}

TEST_F(PropAnimations, PlayOnceAttachesOncePerObjectAndSixteenSlotsAreAll) {
  const Bytes once = ekit::EPropAttributes(false, 2, true, {0}), twice = ekit::EPropAttributes(false, 2, true, {1}),
              third = ekit::EPropAttributes(false, 2, true, {2}), many = ekit::EPropAttributes(false, 0, false, {3, 4, 5, 6});
  ASSERT_NO_FATAL_FAILURE(Start({once, twice, third, many}));
  QVS_G3dRenderObj a = Obj(), b = Obj();
  AreaLoads(0, &a, once);
  AreaLoads(1, &a, twice);
  AreaLoads(2, &b, third);
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(0, 0, TRUE, &a, m_));
  // The repeat still returns true but adds no second link.
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(0, 0, TRUE, &a, m_));
  EXPECT_EQ(Attached(a), 1u) << "attached once";
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(1, 0, TRUE, &a, m_));
  // The registry has room for two pairs, which ids 0 and 1 on `a` have taken.
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(2, 0, TRUE, &b, m_));
  EXPECT_EQ(Attached(a), 2u);
  EXPECT_EQ(Attached(b), 1u) << "a third pair attached though the registry is full";
  // The play-once flag gives the animation a single loop, and attaching it does not start it: it
  // is still paused.
  EXPECT_EQ(m_->slots[0].animation->loopCount, 1);
  EXPECT_EQ(m_->slots[0].animation->paused, 1);
  // Three slots are taken already. Three rounds of four ids bring that to 15, so the fourth round
  // fits one id and fails for the other three.
  for (int i = 0; i < 4; i++) {
    QVS_G3dRenderObj more = Obj();
    AreaLoads(3, &more, many);
  }
  EXPECT_EQ(Loaded(), 16u);
  EXPECT_EQ(etest::gAsserts, 3u) << "three ids past the sixteen slots";
}

TEST_F(PropAnimations, TheOneShotManagerLoadsDeferredAnimationsAndPlaysThemInTurn) {
  const Bytes door = ekit::EPropAttributes(false, 1, false, {0, 1});
  ASSERT_NO_FATAL_FAILURE(Start({door}));
  MapPropOneShotAnimationManager *shots = MapPropOneShotAnimationManager_New();
  QVS_G3dRenderObj a = Obj(), b = Obj();
  // The 7 is the tag by which the later calls find this entry, and the 2 is how many of the
  // record's animations to load. They start out paused.
  MapPropOneShotAnimation *e =
      MapPropOneShotAnimationManager_LoadPropAnimations(m_, shots, 7, 0, &a, mdl_, nullptr, 2, 1, FALSE);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Loaded(), 2u);
  EXPECT_EQ(e->animations[0]->animation->paused, 1);
  // Adds `b` as the entry's second object, so one play call drives both.
  MapPropOneShotAnimationManager_SetAnimationRenderObj(shots, 7, 1, &b);
  MapPropOneShotAnimationManager_PlayAnimation(shots, 7, 0);
  EXPECT_EQ(e->current, e->animations[0]);
  EXPECT_EQ(e->current->animation->paused, 0);
  EXPECT_EQ(Attached(a), 1u);
  EXPECT_EQ(Attached(b), 1u);
  MapPropOneShotAnimationManager_PlayAnimation(shots, 7, 1);
  EXPECT_EQ(a.anmMat, e->animations[1]->animation->anmObj) << "switched, not added";
  EXPECT_EQ(Attached(a), 1u);
  // No frame has been advanced since the play call, so the loop cannot have ended.
  EXPECT_FALSE(MapPropOneShotAnimationManager_IsAnimationLoopFinished(shots, 7));
  EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(shots, 7), 0u);
  MapPropOneShotAnimationManager_UnloadAnimation(m_, shots, 7);
  EXPECT_EQ(Loaded(), 0u);
  EXPECT_EQ(Attached(a), 0u);
  // The entry belongs to `shots`, so `e` may still be read until the manager is freed. Unloading
  // sets its tag to 0, and so 0 cannot name a live entry.
  EXPECT_EQ(e->tag, 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(MapPropOneShotAnimationManager_LoadPropAnimations(m_, shots, 0, 0, &a, mdl_, nullptr, 1, 1, FALSE), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u) << "tag 0";
  MapPropOneShotAnimationManager_Free(&shots);
  EXPECT_EQ(shots, nullptr);
}

// Takes the continued game on map A unchanged; the separate name groups the case under its own
// suite.
class DoorOnMapA : public etest::ContinuedOnMapA {};

TEST_F(DoorOnMapA, TheSignsAnimationsLoadWithTheAreaUnattached) {
  MapPropAnimationManager *m = fs_->propAnimations;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MapPropAnimationManager_GetPropAnimationCount(m, ekit::kSignModel), 2u);
  MapPropAnimationData *open = MapPropAnimationManager_GetAnimationData(ekit::kSignModel, 0, m);
  ASSERT_NE(open, nullptr);
  // The animation object exists as soon as the area is loaded, while the chain of the field's own
  // render object is still empty.
  EXPECT_NE(open->animation->anmObj, nullptr);
  QVS_G3dRenderObj *sign = Field3dObjectList_GetRenderObjectByID(fs_->renderObjManager, ekit::kSignModel);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->anmMat, nullptr) << "attached only when asked";
  EXPECT_TRUE(MapPropAnimationManager_AddAnimationToRenderObj(ekit::kSignModel, 0, TRUE, sign, m));
  EXPECT_EQ(sign->anmMat, open->animation->anmObj);
  // Takes the animation off again, since this object belongs to the running field and not to the
  // case.
  MapPropAnimationManager_RemoveAnimationFromRenderObj(m, sign, ekit::kSignModel, 0);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_map_prop_animation_test
