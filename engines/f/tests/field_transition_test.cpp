// Field transitions: the waits resume their caller once the field map has
// stopped or started or the screens have faded, the combined fades run in
// order (the location name asked once the map runs, before the fade-in), a
// program error calls no wait, the encounter animation holds the battle
// music and the speed window until its flag is up; and the map history's
// ring, which a saved index of 6 or more must not write past.
#include "f/bottom_screen.h"
#include "f/field_transition.h"

#include <vector>

#include "f/application.h"
#include "f/overworld_state.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/system.h"
#include "qvssnd/qvssnd_testing.h"

#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_transition_test {
// At each location-name request: whether the map ran and a fade was under way.
struct FtrName {
  BOOL mapRunning, fadeDone;
};
std::vector<FtrName> gNames;
BOOL *gEffectDone = nullptr;
bool gHoldEffect = false;
std::vector<u32> gEffects;
std::vector<BOOL> gEncounterWindows;
}  // namespace f_field_transition_test

extern "C" void __real__ZN3kov31FieldSystem_RequestLocationNameEPNS_11FieldSystemE(FieldSystem *fs);
extern "C" void __wrap__ZN3kov31FieldSystem_RequestLocationNameEPNS_11FieldSystemE(FieldSystem *fs) {
  f_field_transition_test::gNames.push_back({FieldSystem_IsRunningFieldMap(fs), IsScreenFadeDone()});
  __real__ZN3kov31FieldSystem_RequestLocationNameEPNS_11FieldSystemE(fs);
}
extern "C" EncounterEffect *__real__ZN3kov21EncounterEffect_StartEjPNS_11FieldSystemEPi(u32, FieldSystem *, BOOL *);
// Every effect id started is kept; held by the encounter case until it
// raises the flag, run as the game runs it elsewhere.
extern "C" EncounterEffect *__wrap__ZN3kov21EncounterEffect_StartEjPNS_11FieldSystemEPi(u32 effectId, FieldSystem *fs,
                                                                                        BOOL *done) {
  f_field_transition_test::gEffects.push_back(effectId);
  if (!f_field_transition_test::gHoldEffect)
    return __real__ZN3kov21EncounterEffect_StartEjPNS_11FieldSystemEPi(effectId, fs, done);
  f_field_transition_test::gEffectDone = done;
  *done = FALSE;
  return nullptr;
}
extern "C" void __real__ZN3kov26PortSpeed4_EncounterWindowEi(BOOL active);
extern "C" void __wrap__ZN3kov26PortSpeed4_EncounterWindowEi(BOOL active) {
  f_field_transition_test::gEncounterWindows.push_back(active);
  __real__ZN3kov26PortSpeed4_EncounterWindowEi(active);
}

namespace f_field_transition_test {

constexpr u16 kBattleMusic = 3;
// A load mode row as far as the field map reads it: its heap's size.
constexpr u32 kLoadMode[2] = {0, 0x30000};

// The caller: runs one transition in state 0, then reports the frame it
// resumed in.
void (*gTransition)(FieldTask *) = nullptr;
u32 gResumedAt = 0;
u32 *gFrame = nullptr;
BOOL Caller(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ == 0) {
    gTransition(task);
    return FALSE;
  }
  gResumedAt = *gFrame;
  return TRUE;
}
void Encounter(FieldTask *task) { FieldTransition_StartEncounterEffect(task, 7, kBattleMusic); }

class FieldTransitions : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    InitSystem();  // resets the heaps
    MakeField();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    for (const std::string &file : ftest::FieldMapKitFiles()) UseKitFile(file.c_str());
    cry_ = TislouthCry{};
    options_ = 0;
    SoundSystem_Init(&cry_, &options_);
    gNames.clear();
    gEffects.clear();
    gEncounterWindows.clear();
    gEffectDone = nullptr;
    gHoldEffect = true;
    gResumedAt = 0;
    gFrame = &frame_;
    gAsserts = 0;
  }
  void TearDown() override {
    gHoldEffect = false;
    qvssndtest::UseDriver();
    FieldSystemTest::TearDown();
  }
  // A field frame with the screen fade's frame after it.
  void Frame() {
    FieldFrame();
    ExecScreenFade();
  }
  // Runs the caller with `transition` until the stack ends; the frames used.
  u32 RunCaller(void (*transition)(FieldTask *), u32 limit = 60) {
    gTransition = transition;
    const u32 first = frame_;
    FieldSystem_CreateTask(fieldSystem_, Caller, nullptr);
    while (fieldSystem_->task && frame_ - first < limit) Frame();
    return frame_ - first;
  }
  void StartMapNow() {
    fieldSystem_->mapLoadMode = kLoadMode;  // the map's heap 4 holds the fades' work
    fieldSystem_->bottomScreen = BOTTOM_SCREEN_PLACEHOLDER;  // as the mode's map load sets it
    FieldSystem_StartFieldMap(fieldSystem_);
    for (u32 n = 0; n < 4; n++) Frame();  // its init's four stages
    ASSERT_TRUE(FieldSystem_IsRunningFieldMap(fieldSystem_));
  }
  TislouthCry cry_;
  Options options_ = 0;
};

// Fading out and finishing ends with no field map and the fade done; the
// map started again and faded in asks for the name once, with the map up
// and before the fade-in began; both are fade tasks for the speed hook.
TEST_F(FieldTransitions, TheCombinedFadesRunInOrderAndResumeTheCaller) {
  StartMapNow();
  const u32 out = RunCaller(FieldTransition_FadeOutAndFinishMap);
  EXPECT_LT(out, 60u);
  EXPECT_FALSE(FieldSystem_HasParentProcess(fieldSystem_));
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_TRUE(gNames.empty());
  Overlay_UnloadByID(FIELD_MAP_OVERLAY);  // as the field system's frame does
  // Six steps of a frame each before the map is even asked to stop.
  EXPECT_GE(out, 7u);

  RunCaller(FieldTransition_StartMapAndFadeIn);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fieldSystem_));
  EXPECT_TRUE(IsScreenFadeDone());
  ASSERT_EQ(gNames.size(), 1u);
  EXPECT_TRUE(gNames[0].mapRunning);
  EXPECT_TRUE(gNames[0].fadeDone);
  EXPECT_EQ(gAsserts, 0u);

  EXPECT_TRUE(PortSpeed4_IsFadeTask(FieldTask_FadeOutAndFinishMap));
  EXPECT_TRUE(PortSpeed4_IsFadeTask(FieldTask_StartMapAndFadeIn));
  EXPECT_FALSE(PortSpeed4_IsFadeTask(FieldTask_WaitUntilScreenTransitionDone));
  EXPECT_FALSE(PortSpeed4_IsFadeTask(Caller));
  FieldSystem_FlagNotRunningFieldMap(fieldSystem_);
  for (u32 n = 0; n < 4; n++) Frame();  // its last main step and its exit's three stages
  EXPECT_TRUE(HeapsBack());
}

// Stopping or fading with no field map, or starting a second, is reported
// and calls no wait: the caller resumes the next frame.
TEST_F(FieldTransitions, AProgramErrorIsReportedAndCallsNoWait) {
  struct Case {
    void (*transition)(FieldTask *);
    bool mapUp;
  };
  for (const Case &c : {Case{FieldTransition_FinishMap, false}, Case{FieldTransition_FadeOut, false},
                        Case{FieldTransition_FadeIn, false}, Case{FieldTransition_StartMap, true}}) {
    if (c.mapUp) StartMapNow();
    gAsserts = 0;
    EXPECT_EQ(RunCaller(c.transition), 2u);
    EXPECT_EQ(gAsserts, 1u);
    EXPECT_TRUE(IsScreenFadeDone());
    EXPECT_EQ(FieldSystem_HasParentProcess(fieldSystem_), c.mapUp);
  }
}

// The encounter animation starts the effect, the battle music and the
// speed window, and holds its caller until the effect's flag is up.
TEST_F(FieldTransitions, TheEncounterHoldsTheCallerUntilTheEffectEnds) {
  gTransition = Encounter;
  FieldSystem_CreateTask(fieldSystem_, Caller, nullptr);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(gEffects, (std::vector<u32>{7}));
  EXPECT_EQ(gEncounterWindows, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(7)), kBattleMusic);
  ASSERT_NE(gEffectDone, nullptr);
  EXPECT_NE(fieldSystem_->task, nullptr);
  *gEffectDone = TRUE;
  const u32 ended = frame_;
  Frame();
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_EQ(gResumedAt, ended);
  EXPECT_EQ(gEncounterWindows, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_TRUE(HeapsBack());
}

// The ring: a plain push into the last cell adds nothing, a warp compares
// with the last cell but leaves it, so two warps into one cell add two;
// the seventh entry overwrites the first; a saved index of 6 or more
// wraps instead of writing past the six entries.
TEST(MapHistory, TheRingKeepsTheLastSixCells) {
  OverworldMapHistory h;
  std::memset(&h, 0xAA, sizeof h);
  OverworldMapHistory_Clear(&h);
  const OverworldMapHistory zero = {};
  EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0);

  OverworldMapHistory_Push(&h, 3, 4, FACE_DOWN);
  OverworldMapHistory_Push(&h, 3, 4, FACE_UP);
  EXPECT_EQ(h.index, 1u);
  EXPECT_EQ(h.entries[0].faceDirection, FACE_DOWN);
  EXPECT_EQ(h.entries[0].valid, 1);
  EXPECT_EQ(h.lastX, 3);
  EXPECT_EQ(h.lastZ, 4);

  OverworldMapHistory_PushViaWarp(&h, 5 * 32 + 31, 6 * 32);
  OverworldMapHistory_PushViaWarp(&h, 5 * 32, 6 * 32 + 1);
  EXPECT_EQ(h.index, 3u);
  for (u32 i : {1u, 2u}) {
    EXPECT_EQ(h.entries[i].x, 5);
    EXPECT_EQ(h.entries[i].z, 6);
    EXPECT_EQ(h.entries[i].faceDirection, 255);
  }
  EXPECT_EQ(h.lastX, 3);
  OverworldMapHistory_PushViaWarp(&h, 3 * 32 + 2, 4 * 32 + 9);  // the last cell: nothing
  EXPECT_EQ(h.index, 3u);

  for (u32 x = 10; x < 14; x++) OverworldMapHistory_Push(&h, x, 0, FACE_UP);
  EXPECT_EQ(h.index, 1u);
  EXPECT_EQ(h.entries[0].x, 13);  // the seventh overwrote the first
  EXPECT_EQ(h.entries[1].x, 5);

  struct Saved {
    u32 index, slot;
  };
  for (const Saved &s : {Saved{6, 0}, Saved{7, 1}, Saved{0xFFFFFFFF, 3}}) {
    OverworldMapHistory_Clear(&h);
    h.index = s.index;
    OverworldMapHistory_Push(&h, 9, 9, FACE_UP);
    EXPECT_EQ(h.entries[s.slot].x, 9) << s.index;
    EXPECT_EQ(h.index, (s.slot + 1) % 6) << s.index;
    EXPECT_EQ(std::memcmp(h.unused, zero.unused, sizeof h.unused), 0) << s.index;
    h.index = s.index;
    OverworldMapHistory_PushViaWarp(&h, 0, 32);
    EXPECT_EQ(h.entries[s.slot].z, 1) << s.index;
  }
}

}  // namespace f_field_transition_test
