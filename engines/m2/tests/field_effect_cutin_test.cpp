// The field's cut-in event over the kit's walk zone: which kinds fade out to
// white first and which fade in from dark, what happens to the player, the
// heap check, the battle cut-in's sub-event, and the creature cry's timing.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"
#include "qvssnd/qvssnd_testing.h"
#include "core/threads.h"
#include "romfix/romfix.h"

#include "m2/bg_sys.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_fog.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"

using namespace QZ_NS;

namespace {

// What the graphics cases see of the field's particle holder, and the
// resource it reads for the scene.
bool gParticles;
// The wrapped load hands out a pointer into these bytes, so they must stay unchanged until the
// case has compared the pointer passed on to the set call.
romfix::Bytes gResource;  // empty: the read fails
// The meaning of a and b depends on the kind of call: archive and file for a load, the option and
// whether a task manager was given for a set, and zero for a create.
struct HolderCall {
  char what;  // 'c' create the system, 'l' load a resource, 's' set it
  FieldParticle *holder;
  u32 a, b;
  void *resource;
};
std::vector<HolderCall> gHolderCalls;

} // namespace

// These names follow the linker's wrap option: calls to the function arrive at the __wrap_ symbol,
// and __real_ reaches the original. The rest is the mangled C++ name, so a change to the
// function's namespace or parameter types needs the same change here.
extern "C" Particle *__real__ZN3kav26FieldParticle_CreateSystemEPNS_13FieldParticleE(FieldParticle *);
// The call is only noted and still goes through, because the graphics case later expects the
// holder to own a real system.
extern "C" Particle *__wrap__ZN3kav26FieldParticle_CreateSystemEPNS_13FieldParticleE(FieldParticle *h) {
  if (gParticles) gHolderCalls.push_back({'c', h, 0, 0, nullptr});
  return __real__ZN3kav26FieldParticle_CreateSystemEPNS_13FieldParticleE(h);
}
extern "C" void *__real__ZN3kav26FieldParticle_LoadResourceEPNS_13FieldParticleEjj(FieldParticle *, ARCID, u32);
// While recording, no archive is read. Empty bytes come back as null, which is how a case plays a
// failed read.
extern "C" void *__wrap__ZN3kav26FieldParticle_LoadResourceEPNS_13FieldParticleEjj(FieldParticle *h, ARCID arc,
                                                                                   u32 file) {
  if (!gParticles) return __real__ZN3kav26FieldParticle_LoadResourceEPNS_13FieldParticleEjj(h, arc, file);
  gHolderCalls.push_back({'l', h, arc, file, nullptr});
  return gResource.empty() ? nullptr : gResource.data();
}
extern "C" void __real__ZN3kav25FieldParticle_SetResourceEPNS_13FieldParticleEPvjPNS_10QJL_TCBMgrE(FieldParticle *,
                                                                                                   void *, u32,
                                                                                                   QJL_TCBMgr *);
// While recording, the call is not passed on: the cases' resources are 16 bytes with nothing but
// an emitter count, not something to build emitters from.
extern "C" void __wrap__ZN3kav25FieldParticle_SetResourceEPNS_13FieldParticleEPvjPNS_10QJL_TCBMgrE(
    FieldParticle *h, void *resource, u32 option, QJL_TCBMgr *tasks) {
  if (!gParticles)
    return __real__ZN3kav25FieldParticle_SetResourceEPNS_13FieldParticleEPvjPNS_10QJL_TCBMgrE(h, resource, option,
                                                                                             tasks);
  gHolderCalls.push_back({'s', h, option, tasks != nullptr, resource});
}

namespace {

class FieldCutin : public m2test::KitFieldTest {
 protected:
  // The base fixture comes first since the heap and the field need its system. The cut-in heap is
  // created only when it has no size yet, so one that already exists is not created twice.
  void SetUp() override {
    KitFieldTest::SetUp();
    if (QJL_HeapGetSize(FLD3DCI_HEAP) == 0) QJL_HeapCreateChild(1, FLD3DCI_HEAP, 0x8000);
    Open(0, 4, 4);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
    // The field only borrows the fixture's cut-in record, so the pointer has to be cleared before
    // the field is torn down.
    field_->cutIn = &cutIn_;
  }
  void TearDown() override {
    // Recording ends before the base teardown, so whatever that does to the particle holder runs
    // through the real functions.
    gParticles = false;
    gHolderCalls.clear();
    if (field_) field_->cutIn = nullptr;
    KitFieldTest::TearDown();
  }
  // A member's position in the archive is its kind number, so callers pad the list with empty
  // members up to the kind they want.
  static void WriteKindData(std::vector<romfix::Bytes> members) {
    const char *path = VARC_PATH_LIST[ARC_FLD3DCI_KIND_DATA];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  // Runs the event frame by frame with V-blank between, noting every event
  // it chains; false when it has not ended after the frames.
  bool Play(GameEvent *event, int frames = 400) {
    // A chained event shows up as a current event other than the one started. It is noted by its
    // callback, and one that began and ended within a single update would not be seen. The frame
    // limit turns an event that never ends into a failure instead of a hang.
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < frames; n++) {
      GSYS_UpdateEvents_game(&sys_);
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (now && now != event) chained_.insert(now->callback);
      if (field_->effectRunning) runningFrames_++;
      if (Field_GetFog(field_) && !FieldFog_IsEnabled(Field_GetFog(field_))) fogOffFrames_++;
      // The blank also runs after the last update, before the return, so display changes left for
      // it are applied when the caller checks the layers.
      QJL_VBlankUpdate();
      if (!now) return true;
    }
    return false;
  }
  bool Chained(GameEventFunc f) const { return chained_.count(f) != 0; }
  Fld3DCi cutIn_{};
  FieldActor *actor_ = nullptr;
  // The set and both counters add up over every Play of a test, so a case that checks them on its
  // own has to clear them first.
  std::set<GameEventFunc> chained_;
  int runningFrames_ = 0;
  int fogOffFrames_ = 0;
};

TEST_F(FieldCutin, TheKindChoosesTheFadesAndWhatHappensToThePlayer) {
  struct Case {
    u8 kind;
    bool whiteOut;      // the white fade-out before the capture
    bool fromDark;      // the fade-in from black rather than from white
    bool playerHidden;  // at the end
    bool facingDown;    // turned down at the end
  } cases[] = {
      {FLD3DCI_KIND_VOSK_SPRITE, true, false, false, false},
      {FLD3DCI_KIND_FLY_OUT, true, false, true, false},
      {FLD3DCI_KIND_FLY_OUT_2, true, false, true, false},
      {FLD3DCI_KIND_FLY_IN, false, true, false, true},
      {FLD3DCI_KIND_FLY_IN_2, false, true, false, true},
      {FLD3DCI_KIND_NO_FADE_OUT, false, false, false, false},
  };
  for (const Case &c : cases) {
    // The same flag sets the start and the expected end: an arrival starts hidden and must end
    // visible, while the other kinds start visible.
    SetActorHidden(actor_, c.facingDown);  // a fly arrival begins with the player out of sight
    // Facing up at the start makes a turn down visible, and shows that the other kinds leave the
    // direction alone.
    SetActorFaceDir(actor_, DIR_UP);
    QJL_BGSysSetBGPriority(1, 2);
    const u32 layers = QJL_BGSysGetEnabledBGsA();
    chained_.clear();
    runningFrames_ = fogOffFrames_ = 0;
    ASSERT_NE(Field_GetFog(field_), nullptr);
    // The fog has to be on beforehand; otherwise the count of frames without fog would prove
    // nothing, and neither would its return.
    FieldFog_SetEnabled(Field_GetFog(field_), TRUE);
    GameEvent *ev = EventFieldEffect_Create(&sys_, &cutIn_, c.kind);
    ASSERT_NE(ev, nullptr) << (int)c.kind;
    ASSERT_TRUE(Play(ev)) << (int)c.kind;
    EXPECT_EQ(Chained(EventFieldEffectFadeOutWhite_Callback), c.whiteOut) << (int)c.kind;
    EXPECT_EQ(Chained(EventFieldEffectFadeInAllBlack_Callback), c.fromDark) << (int)c.kind;
    // Exactly one of the two fade-ins may be chained, so the white one is expected whenever the
    // black one is not.
    EXPECT_EQ(Chained(EventFieldEffectFadeInWhiteTop_Callback), !c.fromDark) << (int)c.kind;
    EXPECT_EQ(IsActorHidden(actor_) != 0, c.playerHidden) << (int)c.kind;
    EXPECT_EQ(GetActorFaceDir(actor_), c.facingDown ? (u32)DIR_DOWN : (u32)DIR_UP) << (int)c.kind;
    // The flag is counted during play and checked for zero afterwards, so both a flag that was
    // never raised and one left standing fail.
    EXPECT_GT(runningFrames_, 0) << (int)c.kind;
    EXPECT_EQ(field_->effectRunning, 0u) << "the field runs on " << (int)c.kind;
    EXPECT_EQ(Field_GetRenderMode(field_), 0u) << (int)c.kind;
    EXPECT_EQ(QJL_BGSysGetBGPriority(1), 2u) << "priorities restored for " << (int)c.kind;
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), layers) << "layers restored for " << (int)c.kind;
    EXPECT_EQ(cutIn_.fade, nullptr) << (int)c.kind;
    EXPECT_GT(fogOffFrames_, 0) << "no fog over the cut-in " << (int)c.kind;
    EXPECT_TRUE(FieldFog_IsEnabled(Field_GetFog(field_))) << "the fog back after " << (int)c.kind;
  }
}

// Each refused call differs in one respect from one that could work: the kind's size, the missing
// record, or a kind just past the last valid number. The accepted kind at the end shows that the
// setup itself is sound.
TEST_F(FieldCutin, NoRoomOnTheHeapOrNoCutinSystemMakesNoEvent) {
  EXPECT_EQ(EventFieldEffect_Create(&sys_, &cutIn_, 116), nullptr) << "the kit's kind 116 needs more than the heap has";
  EXPECT_EQ(EventFieldEffect_Create(&sys_, nullptr, 3), nullptr);
  EXPECT_EQ(EventFieldEffect_Create(&sys_, &cutIn_, FLD3DCI_KINDS), nullptr) << "no such kind";
  EXPECT_EQ(EventFieldEffect_CreateVoskSpriteCore(&sys_, nullptr, 25, 0, 0, 0, 0), nullptr);
  GameEvent *ev = EventFieldEffect_Create(&sys_, &cutIn_, 115);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(cutIn_.kind, 115u);
  EXPECT_EQ(cutIn_.mode, (u8)FLD3DCI_MODE_NORMAL);
  EXPECT_EQ(cutIn_.subEvent, nullptr);
  EXPECT_EQ(cutIn_.control, nullptr);
  // This event was never made the current one, so nothing else would free it.
  GameEvent_Free(ev);
}

// A flag of 1 marks an emitter as already made, so only a 0 leaves one to create. One emitter
// gives 0 and 1, two give 0 and 0, and a count of 3 is treated like none, with both flags at 1.
TEST_F(FieldCutin, TheGraphicsMakeTheParticleSystemAndCountTheResourcesEmitters) {
  // A resource's header with its emitter count at byte 8.
  auto resource = [](u16 emitters) {
    romfix::Bytes r(16, 0);
    r[8] = (u8)emitters;
    return r;
  };
  struct Case {
    u16 particleId;
    romfix::Bytes resource;
    const char *calls;
    u8 first, second;  // emitters that count as made from the start
  } cases[] = {{0xFFFF, resource(2), "c", 1, 1},
               {7, {}, "cl", 1, 1},  // the read failed: nothing to set
               {7, resource(0), "cls", 1, 1},
               {7, resource(1), "cls", 0, 1},
               {7, resource(2), "cls", 0, 0},
               {7, resource(3), "cls", 1, 1}};
  cutIn_.particles = field_->particles;
  ASSERT_NE(cutIn_.particles, nullptr);
  gParticles = true;
  for (const Case &c : cases) {
    romfix::SceneTemplate scene;
    // An id of 0xFFFF means the scene has no particle resource, so the system is created but
    // nothing is loaded.
    scene.particle = c.particleId;
    // The scene under test is placed at its kind's index, with empty members before it.
    std::vector<romfix::Bytes> scenes(FLD3DCI_KIND_NO_FADE_OUT + 1);
    scenes[FLD3DCI_KIND_NO_FADE_OUT] = romfix::SceneTemplateFile(scene);
    const char *path = VARC_PATH_LIST[ARC_FLD3DCI_SCENES];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(scenes)));
    gResource = c.resource;
    gHolderCalls.clear();
    // The flags as the graphics leave them, before the first frame makes
    // the emitters.
    GameEvent *ev = EventFieldEffect_Create(&sys_, &cutIn_, FLD3DCI_KIND_NO_FADE_OUT);
    ASSERT_NE(ev, nullptr);
    Fld3DCiSceneTemplate loaded{};
    // The graphics are loaded directly instead of playing the event, because playing would go on
    // to make the emitters and change the flags.
    EventFieldEffect_LoadGraphics(ev, &cutIn_, &loaded, FLD3DCI_KIND_NO_FADE_OUT);
    Fld3DCi_FreeSceneTemplate(&loaded);
    GameEvent_Free(ev);
    std::string calls;
    for (const HolderCall &h : gHolderCalls) {
      calls += h.what;
      EXPECT_EQ(h.holder, cutIn_.particles) << h.what;
      if (h.what == 'l') {
        EXPECT_EQ(h.a, (u32)ARC_FLD3DCI_PARTICLES);
        EXPECT_EQ(h.b, 7u);
      }
      if (h.what == 's') {
        // The pointer given to the set call must be the very one the load returned, not a copy.
        EXPECT_EQ(h.resource, (void *)gResource.data());
        EXPECT_EQ(h.a, 1u) << "uploaded at once";
        EXPECT_EQ(h.b, 0u) << "with no task manager";
      }
    }
    EXPECT_EQ(calls, c.calls) << "the system first, then its resource";
    EXPECT_EQ(cutIn_.emitterFlags[0], c.first) << c.resource.size();
    EXPECT_EQ(cutIn_.emitterFlags[1], c.second) << c.resource.size();
    // The field's holder made the system; the next case makes its own.
    EXPECT_NE(cutIn_.particles->system, nullptr);
    EXPECT_EQ(cutIn_.particleSystem, cutIn_.particles->system);
    FieldParticle_DeleteSystem(cutIn_.particles);
  }
}

TEST_F(FieldCutin, TheFlyingCharacterRemovesItsActorAndPassesOverAMissingOne) {
  FldActSys *actors = Field_GetActorSystem(field_);
  // The actor is created first so that its absence after the cut-in can only come from the event.
  // The player's own actor has to stay visible.
  ASSERT_NE(CreateNewActorByParam(actors, 5, 5, DIR_DOWN, 77, 1, 0, 0), nullptr);
  GameEvent *ev = EventFieldEffect_CreateVaetheFly(&sys_, &cutIn_, 77);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(cutIn_.kind, (u8)FLD3DCI_KIND_VAETHE_FLY);
  ASSERT_TRUE(Play(ev));
  EXPECT_EQ(FindFieldActor(actors, 77), nullptr);
  EXPECT_FALSE(IsActorHidden(actor_));
  // An id no actor has is simply passed over.
  EXPECT_TRUE(Play(EventFieldEffect_CreateVaetheFly(&sys_, &cutIn_, 78)));
}

// A nonzero first or second header byte brings in the sub-event, and only the second sets the text
// flag. An empty member, with no header at all, behaves like a header of zeros.
TEST_F(FieldCutin, ABattleCutinHasASubEventOnlyWhenItsKindConvertsOrWrites) {
  // The kit's battle cut-in 9 plays kind 115.
  auto kindData = [](romfix::Bytes header) {
    std::vector<romfix::Bytes> members(FLD3DCI_KIND_NO_FADE_OUT + 1);
    members[FLD3DCI_KIND_NO_FADE_OUT] = header;
    return members;
  };
  struct Case {
    romfix::Bytes header;
    bool sub;
    u8 textFlag;
  } cases[] = {{{0, 0, 0, 0}, false, 0}, {{0, 1, 0, 0}, true, 1}, {{2, 0, 0, 0}, true, 0}, {{}, false, 0}};
  for (const Case &c : cases) {
    WriteKindData(kindData(c.header));
    GameEvent *ev = EventFieldEffect_CreateBattleCutin(&sys_, &cutIn_, 9, 1);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(cutIn_.subEvent != nullptr, c.sub) << c.header.size();
    // The control function and the battle mode are set in each case, with or without a sub-event.
    EXPECT_EQ(cutIn_.control, EventFieldEffectCutinSub_ControlEffect);
    EXPECT_EQ(cutIn_.mode, (u8)FLD3DCI_MODE_BATTLE_CUTIN);
    EXPECT_EQ(cutIn_.param.cutin.textFlag, c.textFlag);
    EXPECT_EQ(((FieldEffectEventWork *)GameEvent_GetData(ev))->whiteFade, 1);
    GameEvent_Free(ev);
  }
  // It plays to its end through its own fade to white.
  WriteKindData(kindData({0, 1, 0, 0}));
  chained_.clear();
  ASSERT_TRUE(Play(EventFieldEffect_CreateBattleCutin(&sys_, &cutIn_, 9, 1)));
  EXPECT_TRUE(Chained(EventFieldEffectCutinSub_Callback));
  // The control function steps through its stages during play and must have reached step 2 when
  // the event is over.
  EXPECT_EQ(cutIn_.controlStep, 2u);
}

TEST_F(FieldCutin, TheCreatureSpritePlaysItsSubEventAndFreesWhatItConverted) {
  // The count is taken before the event is created, so it covers what creation allocates as well
  // as what the sub-event converts.
  const u16 before = QJL_HeapGetAllocationCount(FLD3DCI_HEAP);
  GameEvent *ev = EventFieldEffect_CreateVoskSpriteCore(&sys_, &cutIn_, 25, 0, 0, 0, 0);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(cutIn_.param.vosk.cryCountdown, FLD3DCI_CRY_DELAY);
  ASSERT_TRUE(Play(ev));
  EXPECT_TRUE(Chained(EventFieldEffectVoskSpriteSub_Callback));
  EXPECT_EQ(cutIn_.bitmap, nullptr);
  EXPECT_EQ(cutIn_.blocks[0], nullptr);
  EXPECT_EQ(cutIn_.blocks[1], nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(FLD3DCI_HEAP), before);
}

TEST_F(FieldCutin, TheTextIsDrawnOnlyIntoALoadedSceneAndLeavesNoBlockBehind) {
  // No event is created here to fill in the record, so the heap is set by hand.
  cutIn_.heapId = kFieldHeap;
  for (u32 index : {0u, 14u, 3u}) {
    const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
    EXPECT_FALSE(EventFieldEffectCutinSub_DrawStrToTexture(nullptr, nullptr, &cutIn_, "cutin_text0", "cutin_text0_pl",
                                                           index, 0x7FFF, 0, TRUE))
        << "no scene resource to draw into";
    // An equal count shows that the early way out also gives back any temporary block.
    EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before) << index;
  }
}

// The start is 60 minus the width, held at zero: 24 gives 36, and 200 gives 0 rather than -140.
TEST(FieldCutinPicture, AnAlignedTextEndsSixtyPixelsInAndNeverStartsLeftOfZero) {
  const struct {
    u32 width;
    s32 x;
  } cases[] = {{0, 60}, {24, 36}, {59, 1}, {60, 0}, {200, 0}};
  for (const auto &c : cases) EXPECT_EQ(Fld3DCi_AlignedTextX(c.width), c.x) << c.width;
}

// Each 5-bit component is halved by itself, so 31 becomes 15 and 0x7FFF becomes 0x3DEF. In 0x8421
// each component is 1 and drops to 0, leaving the top bit; a plain shift of the whole word would
// push low bits into the neighbouring component.
TEST(FieldCutinPicture, DimmingHalvesEachComponentAndKeepsTheTopBit) {
  std::vector<u16> c = {0xFFFF, 0x7FFF, 0x0001, 0x8421, 0x001F, 0x03E0, 0x7C00};
  EventFieldEffect_DimCaptureColor(c.data(), (u32)c.size());
  EXPECT_EQ(c, (std::vector<u16>{0xBDEF, 0x3DEF, 0x0000, 0x8000, 0x000F, 0x01E0, 0x3C00}));
}

// The 12 by 12 characters arrive as four blocks: 1-64 as 8 by 8, 65-96 as 4 by 8, 97-128 as 8 by 4
// and 129-144 as 4 by 4. Together they fill characters 2 to 13 of the 16 by 16 bitmap both ways,
// with an empty border of two.
TEST(FieldCutinPicture, TheSpriteLandsAtCharacterTwoTwoInItsFourBlocks) {
  std::vector<u8> src(144 * 32), bmp(16 * 16 * 32, 0);
  // The first byte of each 32-byte character holds its number from 1, so a 0 in the bitmap means
  // nothing was copied there.
  for (u32 i = 0; i < 144; i++) src[i * 32] = (u8)(i + 1);
  Fld3DCi_CopySpriteCharacters(src.data(), bmp.data());
  auto at = [&](u32 x, u32 y) { return bmp[(y * 16 + x) * 32]; };
  // Source character (1-based) at each bitmap character.
  const struct {
    u32 x, y;
    u8 ch;
  } cases[] = {{2, 2, 1},     {9, 2, 8},      {9, 9, 64},   {10, 2, 65},   {13, 9, 96},  {2, 10, 97},
               {9, 13, 128},  {10, 10, 129}, {13, 13, 144}, {0, 0, 0},    {1, 2, 0},    {14, 14, 0}};
  for (const auto &c : cases) EXPECT_EQ(at(c.x, c.y), c.ch) << c.x << "," << c.y;
}

class FieldCutinCry : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    UseKitArchive("a/1/9/1");
    // The game lock is taken before the sound system starts and held through the test; teardown
    // stops the voices before giving it up.
    PORT_GameLock();
    QJL_SndInit();
    VoskVoice_Init(0, getResIDFunc, getWaveInfoFunc);
  }
  void TearDown() override {
    VoskVoice_ReleaseAll();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    M2Test::TearDown();
  }
};

TEST_F(FieldCutinCry, TheCryStartsFiveFramesInAndFadesOutBeforeTheCutinMayEnd) {
  Fld3DCi sys{};
  // Everything else the cut-in waits for is marked done, so only the cry can hold back the end.
  sys.particlesDone = sys.actor1Done = sys.actor2Done = 1;
  sys.param.vosk.species = 25;
  sys.param.vosk.cryEnabled = 1;
  sys.param.vosk.cryCountdown = FLD3DCI_CRY_DELAY;
  sys.param.vosk.fadeOutWait = FLD3DCI_CRY_FADE_WAIT;
  int frame = 0;
  for (; frame < 4; frame++) EXPECT_FALSE(EventFieldEffectVoskSpriteSub_ControlEffect(&sys));
  EXPECT_FALSE(VoskVoice_IsPlayingAny());
  EXPECT_FALSE(EventFieldEffectVoskSpriteSub_ControlEffect(&sys));
  frame++;
  ASSERT_TRUE(VoskVoice_IsPlayingAny()) << "the cry starts in the fifth frame";
  // The volume is read right after the start, while the fade has not yet lowered it.
  const u32 volume = VoskVoice_GetVolume(sys.param.vosk.voicePlayer);
  BOOL over = FALSE;
  while (!over && frame < 200) {
    over = EventFieldEffectVoskSpriteSub_ControlEffect(&sys);
    frame++;
  }
  // The wait, then 16 off the volume a frame until silent.
  ASSERT_GT(volume, 0u);
  // Five frames lead up to the cry, 30 are the wait, and the fade rounds up to whole steps of 16:
  // a volume of 127 would take 8 frames, 43 in all.
  EXPECT_EQ(frame, 5 + 30 + (int)((volume + 15) / 16));
  EXPECT_TRUE(EventFieldEffectVoskSpriteSub_ControlEffect(&sys)) << "and stays over";
}

} // namespace
