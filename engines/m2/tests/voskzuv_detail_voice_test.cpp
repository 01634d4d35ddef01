// The creature index detail's cry page, reached through the index in start
// mode 4 over the kit's saved index, with the sound library on the runner
// and the clock held still: the music silenced and given back, the cry's
// channel when A is pressed, the wave's columns drawn from the kit's cries
// and scrolled in, the time display, cries that can't be timed, and the
// page's touch, creature change and return.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_fixture.h"
#include "m2_kit.h"
#include "qvssnd/qvssnd_testing.h"
#include "shared_fakes.h"
#include "sound_system_fixture.h"
#include "testsupport/wait.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vosk_voice.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_voice.h"
#include "m2/vsk.h"

namespace voskzuv_detail_voice_test {

// While set, the cry player answers 0 for the rate or the speed.
bool gZeroRate = false, gZeroSpeed = false;

}  // namespace voskzuv_detail_voice_test

extern "C" {
s32 __real__ZN3kav23VoskVoice_GetSampleRateEj(u32);
s32 __wrap__ZN3kav23VoskVoice_GetSampleRateEj(u32 slot) {
  return voskzuv_detail_voice_test::gZeroRate ? 0 : __real__ZN3kav23VoskVoice_GetSampleRateEj(slot);
}
s32 __real__ZN3kav18VoskVoice_GetSpeedEj(u32);
s32 __wrap__ZN3kav18VoskVoice_GetSpeedEj(u32 slot) {
  return voskzuv_detail_voice_test::gZeroSpeed ? 0 : __real__ZN3kav18VoskVoice_GetSpeedEj(slot);
}
}

namespace voskzuv_detail_voice_test {

using namespace QZ_NS;

// The kit's cries: 6 has five columns and lasts 40 ms, 5 lasts 10.5 s; 3
// has none. The time's digits are sprites 2-5 of the kit's table.
constexpr u32 kShort = 6, kLong = 5, kSilent = 3;
constexpr u32 kFirstDigit = 2;
constexpr u64 kStart = 1000000;
constexpr int kReturnX = 204, kBarY = 170;

u64 TicksFor(u32 ms) { return ((u64)ms * 33514 + 63) / 64; }

// A pixel of a 4-bit tiled bitmap.
u32 Pixel(const QJL_Bitmap *b, u32 x, u32 y) {
  const u8 *p = b->pixels + ((y / 8) * (b->width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2;
  return x % 2 ? *p >> 4 : *p & 15;
}
// The rows of column x that are coloured.
std::vector<u32> Lit(const QJL_Bitmap *b, u32 x) {
  std::vector<u32> ys;
  for (u32 y = 0; y < b->height; y++)
    if (Pixel(b, x, y)) ys.push_back(y);
  return ys;
}

class VoskzuvDetailVoice : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::KitFieldTest::UseKitFieldArchives();
    for (const char *a : {"a/2/9/6", "a/0/9/7", "a/0/1/6", "a/1/5/7", "a/0/8/2", "a/0/0/2", "a/0/2/3", "a/0/0/4",
                          "a/1/6/5", "a/2/2/9", "a/1/9/1"}) {
      std::filesystem::create_directories(std::filesystem::path(a).parent_path());
      if (!std::filesystem::exists(a)) std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
    }
    gd_ = GSYS_GetGameData(&sys_);
    std::ifstream in(m2test::Kit("/KXCO-voskzuv.bin"), std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), sizeof(VoskZuvSave));
    std::memcpy(Index(), b.data(), b.size());
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    VoskVoice_Init(0, getResIDFunc, getWaveInfoFunc);
    g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 90, 0);
    m2test::gTickNow = kStart;
  }
  void TearDown() override {
    m2test::gTickNow = 0;
    gZeroRate = gZeroSpeed = false;
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP)) QJL_HeapDelete(VOSKZUV_DETAIL_HEAP);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
    if (g_QVLSpeciesNamesResident) QJL_MsgDataFree(g_QVLSpeciesNamesResident);
    g_QVLSpeciesNamesResident = nullptr;
    if (sound_) m2test::EndSoundLibrary();
    GameSystemTest::TearDown();
  }
  VoskZuvSave *Index() { return GameData_GetVoskzuv(gd_); }
  // The index in start mode 4, on the detail's cry page for `species`.
  void Start(u32 species) {
    VoskZuv_SetLastSpecies(Index(), species);
    param_ = {gd_, Index(), nullptr, 4, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_PROC_FUNCTIONS, &param_);
  }
  VoskzuvWork *Work() { return mgr_ && mgr_->current ? (VoskzuvWork *)mgr_->current->work : nullptr; }
  VoskzuvDetailParam *Detail() { return Work() ? (VoskzuvDetailParam *)Work()->subParam : nullptr; }
  VoskzuvDetailWork *DetailWork() {
    QJL_ProcMgr *inner = Work() ? Work()->procMgr : nullptr;
    return inner && inner->current &&
                   std::memcmp(&inner->current->funcs, &VOSKZUV_DETAIL_PROC_FUNCTIONS, sizeof(PROC_FUNCTIONS)) == 0
               ? (VoskzuvDetailWork *)inner->current->work
               : nullptr;
  }
  VoskzuvDetailVoiceWork *Page() {
    VoskzuvDetailWork *d = DetailWork();
    if (!d || !d->page || d->page->funcs != &VOSKZUV_DETAIL_VOICE_PROC_FUNCS) return nullptr;
    return (VoskzuvDetailVoiceWork *)d->page->work;
  }
  bool Frame() {
    GCTX_HIDUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_);
    QJL_VBlankUpdate();
    QJL_SndUpdate();
    return running;
  }
  // Frames until the page takes input.
  VoskzuvDetailVoiceWork *UntilInput() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      Frame();
      if (VoskzuvDetailVoiceWork *w = Page(); w && DetailWork()->page->seq == 4) return w;
    }
    return nullptr;
  }
  void Press(u32 keys) {
    m2test::HoldKeys(keys);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  void Touch(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  // The time the digit sprites show, as four digits.
  std::vector<u32> Digits(const VoskzuvDetailVoiceWork *w) {
    std::vector<u32> d;
    for (u32 i = 0; i < VOSKZUV_DETAIL_VOICE_DIGITS; i++) {
      const ClActor *a = w->actors[kFirstDigit + i];
      d.push_back(a ? ClActor_GetAnimFrame(a) : 99u);
    }
    return d;
  }
  // The sound commands sent since the last call, of one kind.
  static std::vector<qvssndtest::Command> Sent(u32 id) {
    EXPECT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
    EXPECT_TRUE(WaitUntil([] {
      while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
      }
      return SND_CountWaitingCommand() == 0;
    }));
    std::vector<qvssndtest::Command> v;
    for (const auto &c : qvssndtest::TakeRecorded())
      if (c.id == id) v.push_back(c);
    return v;
  }
  GameData *gd_ = nullptr;
  VoskzuvParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  bool sound_ = false;
};

// Start mode 4 opens the cry page. The music fades out over 30 frames and
// is then paused and pushed; the return button fades it back in, popping
// it only when it was pushed, and ends the detail with result 2 on the
// species shown.
TEST_F(VoskzuvDetailVoice, TheCryPageSilencesTheMusicAndGivesItBackOnReturn) {
  for (bool waitForPush : {true, false}) {
    SCOPED_TRACE(waitForPush ? "after the fade" : "during the fade");
    const s32 depth = QJL_SndBGMStack_GetDepth();
    Start(kShort);
    VoskzuvDetailVoiceWork *w = UntilInput();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Detail()->page, 3u);
    EXPECT_EQ(DetailWork()->touchbar->page, 2u) << "the bar marks the cry page";
    EXPECT_EQ(Digits(w), (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(w->waveColumns, 0u) << "nothing drawn before a cry";
    ASSERT_EQ(w->bgmState, (u32)VOSKZUV_DETAIL_VOICE_BGM_FADING);
    if (waitForPush) {
      for (int n = 0; n < 40 && w->bgmState == VOSKZUV_DETAIL_VOICE_BGM_FADING; n++) Frame();
      EXPECT_EQ(w->bgmState, (u32)VOSKZUV_DETAIL_VOICE_BGM_PUSHED);
      EXPECT_EQ(QJL_SndBGMStack_GetDepth(), depth + 1);
    }
    m2test::TouchAt(kReturnX + 4, kBarY);
    Frame();
    m2test::TouchAt(-1, 0);
    u32 result = 0, bgm = 0;
    for (int n = 0; n < m2test::kBattleFrames && DetailWork(); n++) {
      result = Detail()->result;
      if (Page() == w) bgm = w->bgmState;
      Frame();
    }
    ASSERT_EQ(DetailWork(), nullptr);
    EXPECT_EQ(result, 2u);
    EXPECT_EQ(bgm, (u32)VOSKZUV_DETAIL_VOICE_BGM_RESTORED);
    EXPECT_EQ(QJL_SndBGMStack_GetDepth(), depth) << "popped only when pushed";
    EXPECT_EQ(VoskZuv_GetLastSpecies(Index()), kShort);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
  }
}

// A plays the shown creature's cry on the cry channel at the centre, and
// the creature stretches to 1.1 and holds until the cry has ended; a touch
// above the bar plays it too, a touch at y 168 does not.
TEST_F(VoskzuvDetailVoice, AOrATouchAboveTheBarPlaysTheCry) {
  Start(kLong);
  VoskzuvDetailVoiceWork *w = UntilInput();
  ASSERT_NE(w, nullptr);
  Sent(SND_COMMAND_SETUP_CHANNEL_PCM);
  Press(KEY_A);
  ASSERT_TRUE(VoskVoice_IsPlaying(w->player));
  EXPECT_EQ(VoskVoice_GetSampleCount(w->player), 10500);
  const auto pcm = Sent(SND_COMMAND_SETUP_CHANNEL_PCM);
  ASSERT_EQ(pcm.size(), 1u) << "one channel, no second voice";
  EXPECT_EQ(pcm[0].arg[0] & 0xFFFF, 8u) << "the cry slot's channel";
  EXPECT_EQ(pcm[0].arg[1], (u64)(uintptr_t)VoskVoice_GetSamples(w->player));
  EXPECT_EQ(pcm[0].arg[3] >> 16 & 0x7F, 64u) << "pan 64";
  EXPECT_TRUE(w->playing);
  EXPECT_EQ(w->startTick, kStart);
  ClActor *a = w->voskel[w->voskelCur];
  ASSERT_NE(a, nullptr);
  for (int n = 0; n < 20; n++) Frame();
  EXPECT_EQ(w->stretchState, (u32)VOSKZUV_DETAIL_VOICE_HELD);
  EXPECT_EQ(ClActor_GetScaleAxis(a, 1), 4506) << "1.1";
  EXPECT_EQ(ClActor_GetScaleAxis(a, 0), 4096);
  EXPECT_EQ(ClActor_GetSurfacePosAxis(a, 1, 1), 124) << "128 - 0.1 x 48";
  m2test::gTickNow = kStart + TicksFor(10500);
  for (int n = 0; n < 20; n++) Frame();
  EXPECT_FALSE(w->playing);
  EXPECT_EQ(w->stretchState, (u32)VOSKZUV_DETAIL_VOICE_IDLE);
  EXPECT_EQ(ClActor_GetScaleAxis(a, 1), 4096);
  EXPECT_EQ(ClActor_GetSurfacePosAxis(a, 1, 1), 128);

  VoskVoice_ReleaseAll();
  Touch(2, 168);
  EXPECT_FALSE(VoskVoice_IsPlayingAny()) << "y 168 is the bar's";
  EXPECT_FALSE(w->playing);
  Touch(2, 167);
  EXPECT_TRUE(VoskVoice_IsPlayingAny());
  EXPECT_TRUE(w->playing);
}

// The short cry's five columns: each the line between the extremes of its
// samples, from one past the previous column's end to its own (so samples
// 8 and 33, -128, are in none), scrolled in two a frame at the ring's
// right end, then the base line.
TEST_F(VoskzuvDetailVoice, TheWaveDrawsEachHalfFrameOfTheCryAsAColumn) {
  Start(kShort);
  VoskzuvDetailVoiceWork *w = UntilInput();
  ASSERT_NE(w, nullptr);
  // Where the ring writes next: 238 pixels on from its left edge.
  const u32 at = (u32)(w->ringPhase + 8 * w->ringCol + 238) % 248;
  Press(KEY_A);
  EXPECT_EQ(w->waveColumns, 5u);
  EXPECT_EQ(w->durationMs, 40u);
  // 127 and -128 at volume 26: 9 and -9 from the base line at 55.
  const struct {
    u32 column;
    std::vector<u32> lit;
  } cases[] = {{0, {46}}, {1, {46}}, {2, {46}}, {3, {46}}, {4, {64}}, {5, {}}, {959, {}}};
  for (const auto &c : cases) EXPECT_EQ(Lit(w->waveImage, c.column), c.lit) << c.column;
  // Two columns a frame from the press on, then the base line.
  EXPECT_EQ(w->readPos, 4u);
  Frame();
  EXPECT_EQ(w->readPos, 5u);
  QJL_Bitmap *win = BmpWin_GetBitmap(w->waveWindow);
  const std::vector<std::vector<u32>> shown = {{46}, {46}, {46}, {46}, {64}, {55}};
  for (u32 i = 0; i < shown.size(); i++) EXPECT_EQ(Lit(win, (at + i) % 248), shown[i]) << i;
}

// The time shows seconds and hundredths, the thousandths rounded half up,
// x.995 and on carried into the seconds, and 9.99 at most, until the cry
// has ended; the long cry fills the 960 columns and the base line follows.
TEST_F(VoskzuvDetailVoice, TheTimeAndALongCry) {
  Start(kLong);
  VoskzuvDetailVoiceWork *w = UntilInput();
  ASSERT_NE(w, nullptr);
  Press(KEY_A);
  EXPECT_EQ(w->durationMs, 10500u);
  EXPECT_EQ(w->waveColumns, 960u) << "8 seconds at most";
  // The last row is past the cry's 10.5 s: the time ends there, at 9.99.
  const struct {
    u32 ms;
    std::vector<u32> digits;
    bool playing;
  } cases[] = {{50, {0, 0, 0, 5}, true},     {1234, {0, 1, 2, 3}, true},  {1235, {0, 1, 2, 4}, true},
               {1995, {0, 2, 0, 0}, true},   {1999, {0, 2, 0, 0}, true},  {9990, {0, 9, 9, 9}, true},
               {10400, {0, 9, 9, 9}, true},  {12000, {0, 9, 9, 9}, false}};
  for (const auto &c : cases) {
    m2test::gTickNow = w->startTick + TicksFor(c.ms);
    Frame();
    EXPECT_EQ(Digits(w), c.digits) << c.ms;
    EXPECT_EQ(w->playing, (u32)c.playing) << c.ms;
  }
  for (int n = 0; n < 480 && w->readPos < 960; n++) Frame();
  EXPECT_EQ(w->readPos, 960u);
  Frame();
  QJL_Bitmap *win = BmpWin_GetBitmap(w->waveWindow);
  const u32 c = (u32)(w->ringPhase - 2 + 8 * w->ringCol + 238 + 248) % 248;
  EXPECT_EQ(Lit(win, c), (std::vector<u32>{55})) << "the base line after the last column";
  EXPECT_EQ(w->readPos, 960u);
}

// A cry the player can't time, or none at all: an empty wave of 0 ms, the
// time at 0.00 and the cry's time over at once.
TEST_F(VoskzuvDetailVoice, ACryOfRateOrSpeedZeroIsAnEmptyWave) {
  const struct {
    const char *name;
    u32 species;
    bool rate, speed;
  } cases[] = {{"rate 0", kShort, true, false}, {"speed 0", kShort, false, true}, {"no cry", kSilent, false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.species);
    VoskzuvDetailVoiceWork *w = UntilInput();
    ASSERT_NE(w, nullptr);
    gZeroRate = c.rate;
    gZeroSpeed = c.speed;
    Press(KEY_A);
    gZeroRate = gZeroSpeed = false;
    EXPECT_EQ(w->waveColumns, 0u);
    EXPECT_EQ(w->durationMs, 0u);
    EXPECT_FALSE(w->playing);
    EXPECT_EQ(Digits(w), (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(Lit(w->waveImage, 0), std::vector<u32>{});
    // Back from the detail, which ends its graphics and their V-blank task,
    // before the index is torn down for the next case.
    m2test::TouchAt(kReturnX + 4, kBarY);
    Frame();
    m2test::TouchAt(-1, 0);
    for (int n = 0; n < m2test::kBattleFrames && DetailWork(); n++) Frame();
    ASSERT_EQ(DetailWork(), nullptr);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    if (QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP)) QJL_HeapDelete(VOSKZUV_DETAIL_HEAP);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
    VoskVoice_ReleaseAll();
  }
}

// Stepping to the next creature while the cry plays stops it, brings the
// wave back to the base line and shows the new creature in the other slot.
TEST_F(VoskzuvDetailVoice, SteppingToAnotherCreatureStopsTheCry) {
  Start(kLong);
  VoskzuvDetailVoiceWork *w = UntilInput();
  ASSERT_NE(w, nullptr);
  Press(KEY_A);
  ASSERT_TRUE(w->playing);
  const u32 slot = w->voskelCur;
  m2test::HoldKeys(KEY_DOWN);
  for (int n = 0; n < 60 && Detail()->list[Detail()->index] == kLong; n++) Frame();
  m2test::HoldKeys(0);
  Frame();
  EXPECT_EQ(Detail()->list[Detail()->index], kShort);
  EXPECT_FALSE(w->playing);
  EXPECT_FALSE(VoskVoice_IsPlayingAny());
  EXPECT_EQ(w->waveColumns, 0u);
  EXPECT_EQ(w->voskelCur, slot ^ 1);
  ASSERT_NE(w->voskel[slot], nullptr);
  EXPECT_FALSE(ClActor_IsVisible(w->voskel[slot]));
}

}  // namespace voskzuv_detail_voice_test
