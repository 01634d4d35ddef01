// The field effect manager of the running field on map A: its renderers,
// effect objects updated and drawn frame by frame, the billboard resource
// sets and the textures whose images go to VRAM and leave main memory.
#include <algorithm>
#include <string>
#include <vector>

#include "g3d/g3d_mdl.h"
#include "g3d/g3d_res.h"

#include "continued_field.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/gfx_raw_res.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/resource_slot_store.h"

using namespace QZ_NS;

namespace e_field_effect_manager_test {

// What the case's effect objects did, in order.
std::vector<char> sLog;
struct Args {
  s32 value;
  BOOL accept;
};
struct Work {
  s32 value;
  u32 updates;
};
BOOL Init(FieldAnimManager *o, void *work) {
  const auto *a = static_cast<const Args *>(FieldAnimManager_GetUserData(o));
  static_cast<Work *>(work)->value = a->value;
  sLog.push_back('i');
  return a->accept;
}
void Delete(FieldAnimManager *, void *) { sLog.push_back('x'); }
// Ends itself on its third update.
void Update(FieldAnimManager *o, void *work) {
  sLog.push_back('u');
  if (++static_cast<Work *>(work)->updates == 3) ov01_021F1640(o);
}
void Draw(FieldAnimManager *, void *) { sLog.push_back('d'); }
const FieldEffectTemplate kTemplate = {sizeof(Work), Init, Delete, Update, Draw};

// Ids no effect kind of the field map takes.
constexpr u32 kModel = 20, kAnim = 20, kTexture = 30, kSet = 20;

class FieldEffects : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    m_ = fs_->fieldEffects;
    ASSERT_NE(m_, nullptr);
    sLog.clear();
  }
  u32 FreeRendererSlots() const {
    u32 n = 0;
    for (u32 i = 0; i < m_->rendererCapacity; i++) n += m_->renderers[i].kind == FIELD_EFFECT_RENDERER_FREE;
    return n;
  }
  FieldEffectManager *m_ = nullptr;
};

TEST_F(FieldEffects, TheFieldMapsManagerHoldsEveryListedKindAndItsResources) {
  EXPECT_EQ(ov01_021F1468(m_), fs_);
  EXPECT_EQ(ov01_021F1478(m_), (u32)HEAP_FIELD_MAP);
  EXPECT_EQ(m_->rendererCapacity, 23u);
  EXPECT_EQ(m_->effectCapacity, 80u);
  EXPECT_NE(m_->archive, nullptr);
  // The kit's list holds every kind but the map objects' models, which the
  // field map makes after it.
  EXPECT_EQ(FreeRendererSlots(), 0u);
  for (u32 kind = 0; kind < FIELD_EFFECT_RENDERER_KINDS; kind++) ov01_021F1450(m_, kind);
  EXPECT_EQ(etest::gAsserts, 0u);
  // The free mark, or a kind made twice: a failed check and nothing made.
  EXPECT_EQ(ov01_021F1450(m_, FIELD_EFFECT_RENDERER_FREE), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  for (u32 kind : {3u, 20u}) ov01_021F13B0(m_, kind);
  EXPECT_EQ(etest::gAsserts, 3u);
  EXPECT_EQ(FreeRendererSlots(), 0u);
  FieldEffect3DResources *r = m_->resources;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->setCapacity, 32u);
  // The ground effects', the gimmick marker's and the companion bubble's
  // kinds hold their billboard sets; the rest are free.
  std::vector<u32> held;
  for (u32 i = 0; i < r->setCapacity; i++)
    if (r->slots[i].id != FIELD_EFFECT_SET_FREE) held.push_back(r->slots[i].id);
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<u32>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}));
  // The player's map object finds the manager.
  MapObject *player = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ov01_021F146C(player), m_);
}

TEST_F(FieldEffects, AnEffectObjectUpdatesAndDrawsEachFrameUntilItEndsItself) {
  Args args = {77, TRUE};
  const VEC_Vec at = {1, 2, 3};
  FieldAnimManager *o = ov01_021F1620(m_, &kTemplate, &at, 5, &args, 10);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(static_cast<Work *>(FieldAnimManager_GetContext(o))->value, 77);
  EXPECT_EQ(FieldAnimManager_GetUserInt(o), 5);
  args.value = 0;  // init copied what it needs
  for (u32 i = 0; i < 4; i++) MainLoopPass();
  // Each pass draws it in the field map's 3D pass and runs its update task;
  // the third update ends it, and nothing runs after.
  EXPECT_EQ(std::string(sLog.begin(), sLog.end()), "idududux");
  EXPECT_FALSE(FieldAnimManager_IsInUse(o));
  // A refusing init: a failed check, the entry free again.
  args.accept = FALSE;
  sLog.clear();
  EXPECT_EQ(ov01_021F1620(m_, &kTemplate, &at, 0, &args, 10), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  MainLoopPass();
  EXPECT_EQ(std::string(sLog.begin(), sLog.end()), "i");
  // Eighty fill the list (the warp-exit arrow lives in one); the 81st is refused.
  args.accept = TRUE;
  ASSERT_EQ(m_->effects->count, 1u) << "the arrow";
  std::vector<FieldAnimManager *> live;
  for (u32 i = 1; i < 80; i++) live.push_back(ov01_021F1620(m_, &kTemplate, &at, 0, &args, 10));
  for (FieldAnimManager *e : live) ASSERT_NE(e, nullptr);
  EXPECT_EQ(ov01_021F1620(m_, &kTemplate, &at, 0, &args, 10), nullptr);
  EXPECT_EQ(etest::gAsserts, 2u);
  // The field map's end deletes what is still live.
  sLog.clear();
  FieldSystem_ClearFieldMapRunning(fs_);
  for (u32 i = 0; i < 10 && FieldSystem_FieldMapAppExists(fs_); i++) MainLoopPass();
  EXPECT_FALSE(FieldSystem_FieldMapAppExists(fs_));
  u32 deletes = 0;
  for (char c : sLog) deletes += c == 'x';
  EXPECT_EQ(deletes, 79u);
}

TEST_F(FieldEffects, ABillboardSetsTextureGoesToVramAndItsImageLeavesMainMemory) {
  ASSERT_NE(ov01_021F18D4(m_, kModel, ekit::kFieldEffectModel), nullptr);
  ASSERT_NE(ov01_021F1908(m_, kAnim, ekit::kFieldEffectAnim), nullptr);
  EXPECT_EQ(ov01_021F18F0(m_, kModel), ov01_021FC5A4(m_->resources->models, kModel));
  ov01_021F1930(m_, kTexture, ekit::kFieldEffectTexture, 1);
  QJX_3DGfxResObj *tex = QJX3dGfxRawResMan_GetObjById(m_->resources->textures, kTexture);
  ASSERT_NE(tex, nullptr);
  EXPECT_NE(tex->plttKey, 0u);
  EXPECT_FALSE(tex->fileReleased);
  static BillboardAnimSeq frames[1] = {};
  BillboardResource *set = ov01_021F1758(m_, kSet, kModel, kAnim, kTexture, 0, frames);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->paletteKey, tex->plttKey);
  EXPECT_EQ(set->sequence.count, 3u);
  // The same id again: that set, untouched, whatever else is asked.
  set->textureKey = 0x1234;
  EXPECT_EQ(ov01_021F1758(m_, kSet, 0, 0, kTexture, 1, nullptr), set);
  EXPECT_EQ(set->textureKey, 0x1234u);
  set->textureKey = tex->texKey;
  // The free mark names no set; a missing texture registers none.
  EXPECT_EQ(ov01_021F1758(m_, FIELD_EFFECT_SET_FREE, kModel, kAnim, kTexture, 0, frames), nullptr);
  EXPECT_EQ(ov01_021F1758(m_, kSet + 1, kModel, kAnim, kTexture + 1, 0, frames), nullptr);
  EXPECT_EQ(etest::gAsserts, 2u);
  etest::gAsserts = 0;

  const VEC_Vec at = {0, 0, 0};
  Billboard *b = ov01_021F1740(m_, kSet, &at);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(QVS_G3dMdlGetMdlFogEnableFlag(sub_02023F90(b), 0));
  // One frame: uploaded at the blank, the complete file freed after it;
  // the keys stay and the set's frames still read from the kept copy.
  MainLoopPass();
  EXPECT_TRUE(tex->fileReleased);
  EXPECT_EQ(tex->fullFile, nullptr);
  EXPECT_NE(tex->plttKey, 0u);
  EXPECT_EQ(m_->resources->uploads, nullptr);
  EXPECT_EQ(set->animTexture, QVS_G3dGetTex(static_cast<const G3dRes *>(QJX2dGfxRawResObj_GetData(tex->raw))));
  MainLoopPass();
  EXPECT_EQ(etest::gAsserts, 0u);

  sub_02023DA4(b);
  ov01_021F18C8(m_, kSet);
  for (u32 i = 0; i < m_->resources->setCapacity; i++) EXPECT_NE(m_->resources->slots[i].id, kSet) << "its slot free";
  ov01_021F18C8(m_, kSet);
  EXPECT_EQ(etest::gAsserts, 1u) << "an unknown set";
  ov01_021F1970(m_, kTexture);
  EXPECT_EQ(QJX3dGfxRawResMan_GetObjById(m_->resources->textures, kTexture), nullptr);
}

TEST_F(FieldEffects, ATextureFreedBeforeItsUploadTakesItsTasksAlong) {
  ov01_021F1930(m_, kTexture, ekit::kFieldEffectTexture, 1);
  ASSERT_NE(m_->resources->uploads, nullptr);
  ov01_021F1970(m_, kTexture);
  EXPECT_EQ(m_->resources->uploads, nullptr);
  for (u32 i = 0; i < 2; i++) MainLoopPass();
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_field_effect_manager_test
