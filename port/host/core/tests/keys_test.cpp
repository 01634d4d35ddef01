// The key script: key registers, touch-panel words and finger events at
// their frames, malformed words, and the replay after a reset.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/keys.h"
#include "helper_rounds.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"

namespace {

// Drives the key script one frame at a time and reads back what the game would see. A test loads a
// script with PORT_KeysLoad, then sets the V-blank count and calls PORT_KeysFrame for each frame,
// because presses and releases happen in that call. Buttons are active low: a pressed key clears
// its bit in the key register or, for X and Y, in a word of the system area. The fixture puts both
// words at rest and captures the messages about bad words.
u16 KeyReg() { return SIM_ReadLive<u16>(s_ioreg9, 0x130); }
u16 XyKeys() { return SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8); }

// Plays frames from..to through the frame hook; the key register after each.
std::vector<u16> Play(u32 from, u32 to) {
  std::vector<u16> regs;
  for (u32 f = from; f <= to; f++) {
    SetFrame(f);
    PORT_KeysFrame();
    regs.push_back(KeyReg());
  }
  return regs;
}

class Keys : public testing::Test {
protected:
  void SetUp() override {
    // Nothing pressed: all ten key bits set here, and bits 10 and 11 for X and Y below.
    SIM_Write<u16>(s_ioreg9, 0x130, 0x3FF);
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0xC00);
    CaptureStderr();
  }
  void TearDown() override { err = CapturedStderr(); }
  std::string Err() {
    // Reading ends the capture, so a new one starts at once for TearDown to end.
    std::string e = CapturedStderr();
    CaptureStderr();
    return e;
  }
  std::string err;
};

TEST_F(Keys, AFrameTimedKeyIsHeldFourFrames) {
  ASSERT_EQ(PORT_KeysLoad("a@f60 x*f2@f61"), 2);
  std::vector<u16> r = Play(58, 65);
  // a is bit 0 and is down from frame 60 to 63, four frames when no hold is given. x leaves this
  // register alone.
  std::vector<u16> want = {0x3FF, 0x3FF, 0x3FE, 0x3FE, 0x3FE, 0x3FE, 0x3FF, 0x3FF};
  EXPECT_EQ(r, want);
  EXPECT_NE(Err().find("frame 60: a\n"), std::string::npos);
}

TEST_F(Keys, XAndYGoToTheSystemAreaWord) {
  ASSERT_EQ(PORT_KeysLoad("x*f2@f5"), 1);
  Play(5, 5);
  EXPECT_EQ(XyKeys(), 0x800);
  Play(6, 7);
  EXPECT_EQ(XyKeys(), 0xC00);
}

TEST_F(Keys, ABootNumberPlaysOnlyAfterThatReset) {
  ASSERT_EQ(PORT_KeysLoad("start@f10#1"), 1);
  EXPECT_EQ(Play(9, 12), (std::vector<u16>{0x3FF, 0x3FF, 0x3FF, 0x3FF}));
  PORT_KeysReset();
  // start is bit 3, so 0x3FF becomes 0x3F7 for frames 10 to 13.
  std::vector<u16> r = Play(9, 15);
  EXPECT_EQ(r, (std::vector<u16>{0x3FF, 0x3F7, 0x3F7, 0x3F7, 0x3F7, 0x3FF, 0x3FF}));
}

TEST_F(Keys, AResetReleasesAHeldKeyAndPlaysTheScriptAgain) {
  ASSERT_EQ(PORT_KeysLoad("b*f100@f3"), 1);
  Play(3, 5);
  EXPECT_EQ(KeyReg(), 0x3FD);
  PORT_KeysReset();
  // The 100-frame hold from frame 3 is far from over, so only the reset can have released b.
  SetFrame(0);
  PORT_KeysFrame();
  EXPECT_EQ(KeyReg(), 0x3FF);
  Play(3, 3);
  EXPECT_EQ(KeyReg(), 0x3FD);
}

TEST_F(Keys, TheStylusWritesTheTouchPanelWord) {
  ASSERT_EQ(PORT_KeysLoad("stylus:128,96@f10"), 1);
  std::vector<u32> seen;
  for (u32 f = 9; f <= 17; f++) {
    SetFrame(f);
    PORT_KeysFrame();
    seen.push_back(qzport_touch_force);
  }
  // Bit 31 marks a touch, with y in the second byte and x in the lowest: 96 is 0x60 and 128 is
  // 0x80. The touch lasts six frames, 10 to 15.
  EXPECT_EQ(seen, (std::vector<u32>{0, 0x80006080, 0x80006080, 0x80006080, 0x80006080, 0x80006080, 0x80006080, 0, 0}));
}

TEST_F(Keys, ATapIsAFingerDownAndUpFourFramesLater) {
  ASSERT_EQ(PORT_KeysLoad("tap:100,80@f20 tap:5,5@f21"), 2);
  ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS));
  // Finger events left in the queue would be counted as the script's.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  struct Seen {
    u32 frame, type;
    s64 finger;
    float x;
  };
  std::vector<Seen> seen;
  for (u32 f = 19; f <= 26; f++) {
    SetFrame(f);
    PORT_KeysFrame();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) == 1)
      seen.push_back({f, e.type, (s64)e.tfinger.fingerId, e.tfinger.x});
  }
  // Two downs at frames 20 and 21 and two ups at 24 and 25; fingers are numbered from 100 in
  // script order.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].frame, 20u);
  EXPECT_EQ(seen[0].type, (u32)SDL_FINGERDOWN);
  EXPECT_EQ(seen[0].finger, 100);
  EXPECT_FLOAT_EQ(seen[0].x, 100.0f) << "no window: a size of 1 x 1";
  EXPECT_EQ(seen[1].finger, 101);
  EXPECT_EQ(seen[2].frame, 24u);
  EXPECT_EQ(seen[2].type, (u32)SDL_FINGERUP);
  EXPECT_EQ(seen[2].finger, 100);
  EXPECT_NE(qzport_keys_touch_ns(100), 0u);
  EXPECT_EQ(qzport_keys_touch_ns(99), 0u);
}

TEST_F(Keys, CommasSeparateKeysButNotTouchPositions) {
  EXPECT_EQ(PORT_KeysLoad("a@1,b@2"), 2);
  EXPECT_EQ(PORT_KeysLoad("drag:10,10,200,150@f30-f90 a@f1"), 2);
  EXPECT_EQ(PORT_KeysLoad("a@f1,drag:10,10,200,150@f30-f90"), 2);
  EXPECT_EQ(PORT_KeysLoad("drag:10,10,200,150@f30-f90,a@f1"), 1) << "a touch token runs to the next space";
}

TEST_F(Keys, MalformedWordsAreSkippedAndTheRestPlays) {
  // Six of the seven words are bad, so only b@f7 counts. Key names are lower case, which makes A
  // as unknown as foo.
  EXPECT_EQ(PORT_KeysLoad("A@1 foo@1 a1 tap:1@f2 tap:5,5 drag:1,2,3@f4 b@f7"), 1);
  std::string e = Err();
  for (const char *m : {"qzport: QZPORT_KEYS: no VQH key A\n", "qzport: QZPORT_KEYS: no VQH key foo\n",
                        "qzport: QZPORT_KEYS: a1 is not KEY[*HOLD]@SECONDS\n",
                        "qzport: QZPORT_KEYS: tap:1@f2: positions missing\n",
                        "qzport: QZPORT_KEYS: tap:5,5 is not tap:X,Y@WHEN / hold:X,Y@FROM-TO / "
                        "drag:X0,Y0,X1,Y1@FROM-TO\n",
                        "qzport: QZPORT_KEYS: drag:1,2,3@f4: positions missing\n"})
    EXPECT_NE(e.find(m), std::string::npos) << m << e;
  Play(7, 7);
  EXPECT_EQ(KeyReg(), 0x3FD);
}

TEST_F(Keys, TouchesPastTheTableAreDroppedWithOneLine) {
  std::string script;
  // Three touches too many, yet the overflow is reported once.
  for (int i = 0; i < PORT_KEYS_MAX + 3; i++) script += "stylus:1,1@f1 ";
  EXPECT_EQ(PORT_KeysLoad(script.c_str()), PORT_KEYS_MAX);
  std::string e = Err();
  size_t at = e.find("qzport: QZPORT_KEYS: more than 8192 touches");
  EXPECT_NE(at, std::string::npos) << e;
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << "one line: " << e;
}

} // namespace
