// The field's 3D cut-in system on the kit's cut-in 20: its template and
// scene, the fade state driven from V-blank, the sound and fade keys by
// frame, and the pictures converted into the scene's texture.
#include <string>
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"
#include "romfix/romfix.h"

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/field_3d_cutin.h"
#include "m2/field_effect_cutin.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/main.h"

using namespace QZ_NS;

namespace field_3d_cutin_test {

constexpr u8 kCutin = 20;

class Field3DCutin : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    for (const char *a : {"a/1/1/6", "a/1/1/8", "a/2/6/7", "a/2/6/8"}) UseKitArchive(a);
    if (QJL_HeapGetSize(FLD3DCI_HEAP) == 0) QJL_HeapCreateChild(1, FLD3DCI_HEAP, 0x10000);
    Open(0, 4, 4);
    cutIn_ = Field_Get3DCi(field_);
    ASSERT_NE(cutIn_, nullptr);
    cutIn_->heapId = FLD3DCI_HEAP;
  }
  void TearDown() override {
    if (cutIn_) Fld3DCi_FreeG3D(cutIn_, &scene_);
    KitFieldTest::TearDown();
  }
  void LoadScene(u8 kind) {
    Fld3DCi_LoadG3DSceneTemplate(&scene_, kind, FLD3DCI_HEAP);
    Fld3DCi_LoadG3DScene(cutIn_, &scene_);
  }
  // The texture memory byte at an address, through the banks the textures
  // have, lowest first.
  static u8 TexByte(u32 address) {
    const GX_Bank banks = GX_GetBankForTex();
    u32 slot = address / 0x20000;
    for (u32 b = 0; b < 4; b++)
      if (banks & (1u << b)) {
        if (slot-- == 0) return GXi_SimVramBankHome(b)[address % 0x20000];
      }
    return 0;
  }
  u32 TextureAddress() {
    const G3dTextureBlock *tex = QJL_G3DResGetTexData(Fld3DCi_GetSceneResource(cutIn_, 0));
    return (tex->texKey & 0xFFFF) * 8;  // "cutin_pic" is the block's first texture
  }
  Fld3DCi *cutIn_ = nullptr;
  Fld3DCiSceneTemplate scene_{};
};

TEST_F(Field3DCutin, TheTemplateListsItsFilesAndNotAFourthAnimation) {
  LoadScene(kCutin);
  EXPECT_EQ(scene_.particleId, 0xFFFF);
  EXPECT_EQ(scene_.row, 1u);
  EXPECT_EQ(scene_.models, 1u);
  // Entries 1, 2, none and 2 again: the fourth is not placed, so not counted.
  EXPECT_EQ(scene_.animCount[0], 2u);
  EXPECT_EQ(scene_.animCount[1], 0u);
  ASSERT_EQ(scene_.scene.resCount, 3u);
  for (u16 i = 0; i < 3; i++) {
    EXPECT_EQ(scene_.res[i].arcId, 116u);
    EXPECT_EQ(scene_.res[i].dataId, i);
  }
  ASSERT_EQ(scene_.scene.actorCount, 1u);
  EXPECT_EQ(scene_.actors[0].anmCount, 2u);
  EXPECT_EQ(scene_.actors[0].anms[0].resIdx, 1u);
  EXPECT_EQ(scene_.actors[0].anms[1].resIdx, 2u);
  // The scene holds the model with both animations.
  ASSERT_NE(cutIn_->sceneIndex, (u16)FLD3DCI_NO_SCENE);
  ASSERT_NE(Fld3DCi_GetSceneResource(cutIn_, 0), nullptr);
  EXPECT_EQ(Fld3DCi_GetSceneResource(cutIn_, 3), nullptr);
  const u16 first = QJL_G3DMgrGetSceneFirstActorIdx(cutIn_->mgr, cutIn_->sceneIndex);
  ASSERT_NE(QJL_G3DMgrGetActor(cutIn_->mgr, first), nullptr);
  EXPECT_EQ(QJL_G3DActorGetAnmCount(QJL_G3DMgrGetActor(cutIn_->mgr, first)), 2u);
  // Freed, nothing of the scene is left on the cut-in's heap.
  const u16 before = QJL_HeapGetAllocationCount(FLD3DCI_HEAP);
  Fld3DCi_FreeG3D(cutIn_, &scene_);
  EXPECT_EQ(cutIn_->sceneIndex, (u16)FLD3DCI_NO_SCENE);
  EXPECT_LT(QJL_HeapGetAllocationCount(FLD3DCI_HEAP), before);
  EXPECT_EQ(scene_.res, nullptr);
}

TEST_F(Field3DCutin, AShortOrMissingTemplateGivesNoScene) {
  for (u8 kind : {(u8)21, (u8)5}) {
    testing::internal::CaptureStderr();
    LoadScene(kind);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("under 36"), std::string::npos) << (int)kind << ": " << err;
    EXPECT_EQ(scene_.particleId, 0xFFFF);
    EXPECT_EQ(scene_.scene.resCount, 0u);
    EXPECT_EQ(cutIn_->sceneIndex, (u16)FLD3DCI_NO_SCENE);
    EXPECT_EQ(Fld3DCi_GetSceneResource(cutIn_, 0), nullptr);
    Fld3DCi_FreeG3D(cutIn_, &scene_);
  }
}

TEST_F(Field3DCutin, TheObjectWaitsItsDelayThenEndsWithItsLastAnimation) {
  LoadScene(kCutin);
  cutIn_->objectDelay[0] = scene_.objectDelay[0];
  cutIn_->objectAnimates[0] = 1;
  cutIn_->objectAnimates[1] = 0;
  EXPECT_TRUE(Fld3DCi_UpdateActor2(cutIn_)) << "object 2 has no animation";
  // Two frames of delay, then one frame a call: the six-frame animation
  // (the last) reaches its end on the sixth step.
  int calls = 1;
  while (!Fld3DCi_UpdateActor1(cutIn_) && calls < 50) calls++;
  EXPECT_EQ(calls, 2 + 6);
}

TEST_F(Field3DCutin, FadeStatesReachTheirEndAndAZeroDurationNeedsNoFrame) {
  struct Case {
    u32 mask;
    s32 start, end;
    u32 duration;
    int blanks;         // V-blanks until idle
    s32 main, sub;      // master brightness then
  } cases[] = {
      {FLD3DCI_FADE_MAIN_BLACK, 16, 0, 8, 8, 0, 0},
      {FLD3DCI_FADE_SUB_WHITE, 0, 16, 0, 0, 0, 16},
      {FLD3DCI_FADE_MAIN_WHITE | FLD3DCI_FADE_SUB_WHITE, 0, 16, 3, 3, 16, 16},  // 5.33 a step, cut at the end
      {FLD3DCI_FADE_MAIN_BLACK | FLD3DCI_FADE_SUB_BLACK, 4, 10, 4, 4, -10, -10},
  };
  for (const Case &c : cases) {
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    Fld3DCiFade *fade = Fld3DCiFade_Create(FLD3DCI_HEAP);
    Fld3DCiFadeState_Set(fade, c.mask, c.start, c.end, c.duration);
    if (c.duration) {
      const s32 startLevel = c.mask & (FLD3DCI_FADE_MAIN_BLACK | FLD3DCI_FADE_SUB_BLACK) ? -c.start : c.start;
      EXPECT_EQ(c.mask & 5 ? GX_GetMasterBrightness() : GXS_GetMasterBrightness(), startLevel) << c.mask;
    }
    int blanks = 0;
    while (Fld3DCiFade_IsRunning(fade) && blanks < 40) {
      QJL_VBlankUpdate();
      blanks++;
    }
    EXPECT_EQ(blanks, c.blanks) << c.mask << " " << c.duration;
    EXPECT_EQ(GX_GetMasterBrightness(), c.main) << c.mask;
    EXPECT_EQ(GXS_GetMasterBrightness(), c.sub) << c.mask;
    Fld3DCiFade_Free(fade);
  }
}

TEST_F(Field3DCutin, SoundAndFadeKeysFireOnTheirFrames) {
  cutIn_->fade = Fld3DCiFade_Create(FLD3DCI_HEAP);
  cutIn_->frame = cutIn_->nextSound = cutIn_->nextFade = 0;
  m2test::gSounds.clear();
  std::vector<u16> soundFrames;
  for (u16 frame = 1; frame <= 20; frame++) {
    cutIn_->frame = frame;
    const size_t heard = m2test::gSounds.size();
    Fld3DCi_UpdateSound(cutIn_, 1);
    Fld3DCi_UpdateFade(cutIn_, 1);
    if (m2test::gSounds.size() != heard) soundFrames.push_back(frame);
    if (frame == 1) {
      EXPECT_EQ(cutIn_->fade->mask, (u32)FLD3DCI_FADE_MAIN_BLACK);
      EXPECT_EQ(GX_GetMasterBrightness(), -16);
    }
    if (frame == 12) {
      EXPECT_FALSE(Fld3DCiFade_IsRunning(cutIn_->fade)) << "a key of no frames is over when set";
      EXPECT_EQ(GXS_GetMasterBrightness(), 16);
    }
    QJL_VBlankUpdate();
  }
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1350, 1351}));
  EXPECT_EQ(soundFrames, (std::vector<u16>{2, 5}));
  EXPECT_EQ(GX_GetMasterBrightness(), 0) << "lit over frames 1-9";
  // A row whose first entry ends the list plays nothing; a row past the
  // table reads none.
  m2test::gSounds.clear();
  cutIn_->nextSound = 0;
  for (u16 frame = 0; frame < 10; frame++) {
    cutIn_->frame = frame;
    Fld3DCi_UpdateSound(cutIn_, 0);
    Fld3DCi_UpdateSound(cutIn_, FLD3DCI_KEY_ROWS);
  }
  EXPECT_TRUE(m2test::gSounds.empty());
  Fld3DCiFade_Free(cutIn_->fade);
  cutIn_->fade = nullptr;
}

TEST_F(Field3DCutin, APictureGoesToItsNamedTextureOnlyWhenEverythingIsThere) {
  LoadScene(kCutin);
  Fld3DCiConvEntry *entries = nullptr;
  ASSERT_EQ(Fld3DCi_ReadConversions(kCutin, &entries, FLD3DCI_HEAP), 4u);
  const u32 at = TextureAddress();
  auto convert = [&](const Fld3DCiConvEntry &e) {
    return Fld3DCi_ConvG2DToG3D(cutIn_, e.texture, e.palette, e.characterFile, e.paletteFile, e.width, e.height,
                                e.resource, e.paletteOffset, e.stride, e.first);
  };
  // 2 x 2 from tile 9 with a stride of 16: tiles 9, 10 over 25, 26, whose
  // bytes are their numbers plus one; in linear order a row is 8 bytes.
  ASSERT_TRUE(convert(entries[0]));
  EXPECT_NE(TexByte(at), 10) << "queued for the next V-blank";
  QJL_VBlankUpdate();
  EXPECT_EQ(TexByte(at + 0), 10);
  EXPECT_EQ(TexByte(at + 4), 11);
  EXPECT_EQ(TexByte(at + 8 * 8), 26);
  EXPECT_EQ(TexByte(at + 8 * 8 + 7), 27);
  // A texture name the resource lacks would land at address 0: refused.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(convert(entries[1]));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no_such_tex"), std::string::npos);
  // 0 x 0 is 16 x 16: the whole sheet, its last tile 255 at the end.
  ASSERT_TRUE(convert(entries[2]));
  QJL_VBlankUpdate();
  EXPECT_EQ(TexByte(at), 1);
  EXPECT_EQ(TexByte(at + 60), 16);
  EXPECT_EQ(TexByte(at + 127 * 64 + 63), 255 % 250 + 1);
  // Tiles past the sheet are never read.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(convert(entries[3]));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("short"), std::string::npos);
  QJL_HeapFree(entries);
}

TEST_F(Field3DCutin, ConversionCountsAreReadOnlyAsFarAsTheirMember) {
  struct Case {
    romfix::Bytes member;
    u32 read;
  } cases[] = {
      {romfix::PictureConversions({{"a", "b"}}, 3), 1},  // three claimed, one there
      {romfix::PictureConversions({}, 0), 0},
      {romfix::Bytes{2, 0}, 0},  // no room for the header
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(romfix::WriteFile(VARC_PATH_LIST[ARC_FLD3DCI_CONVERSIONS], romfix::Varc({c.member})));
    Fld3DCiConvEntry *entries = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Fld3DCi_ReadConversions(0, &entries, FLD3DCI_HEAP), c.read) << c.member.size();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(entries != nullptr, c.read != 0);
    if (entries) QJL_HeapFree(entries);
  }
}

TEST_F(Field3DCutin, TheCutinPlaysThroughTheFieldEventAndHandsTheScreensBack) {
  m2test::gSounds.clear();
  const u16 before = QJL_HeapGetAllocationCount(FLD3DCI_HEAP);
  const u32 layers = QJL_BGSysGetEnabledBGsA();
  GameEvent *event = EventFieldEffect_Create(&sys_, cutIn_, kCutin);
  ASSERT_NE(event, nullptr);
  GSYS_SetNowEvent(&sys_, event);
  bool sceneSeen = false;
  int n = 0;
  testing::internal::CaptureStderr();
  for (; n < 400 && GSYS_GetNowEvent(&sys_); n++) {
    GSYS_UpdateEvents_game(&sys_);
    sceneSeen |= cutIn_->sceneIndex != FLD3DCI_NO_SCENE;
    QJL_VBlankUpdate();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_LT(n, 400) << "the cut-in ends";
  EXPECT_TRUE(sceneSeen);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1350, 1351}));
  // The two refused conversions said why, once each.
  EXPECT_NE(err.find("no_such_tex"), std::string::npos);
  EXPECT_NE(err.find("short"), std::string::npos);
  EXPECT_EQ(cutIn_->sceneIndex, (u16)FLD3DCI_NO_SCENE);
  EXPECT_EQ(cutIn_->fade, nullptr);
  EXPECT_EQ(cutIn_->convEntries, nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(FLD3DCI_HEAP), before);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), layers);
  EXPECT_EQ(field_->effectRunning, 0u);
}

} // namespace field_3d_cutin_test
