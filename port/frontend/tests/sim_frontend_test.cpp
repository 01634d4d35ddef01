// The front end without a window: layout, window size and title, colours,
// the mosaic table, the scan-line model, the pad sources and their devices,
// the renderer choice and the headless frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "testsupport/capture.h"
#include "os/os_irq.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "hw/sim_snd.h"
#include "frontend.h"
#include "speed.h"
#include "tp/tp.h"

// Calls the front end directly and checks what each call leaves in shared state: the key register
// at 0x130, the X/Y word at 0x3A8 in main memory, the settings and the blank counters. The
// Frontend fixture loads default settings, clears the input and installs a hand-moved clock before
// each of its tests. Key events enter through DispatchEvent and raw joystick events through
// JoystickEvent; both feed numbered pad sources, which merge into the two key words. Two functions
// are replaced at link time to record fast-forward requests and to fake keyboard focus. The last
// three tests need environment variables and do without the fixture.
void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

namespace {
// Nanoseconds. SetUp starts it at one second and tests only add to it, so time stands still unless
// a test moves it.
u64 sFakeNow;
u64 FakeNow() { return sFakeNow; }
// The -1 means no call yet, which keeps it apart from a request to switch off (0).
int sFFCalls, sFFLast = -1;
}  // namespace

// Fast forward is a later part: the tests see what the keys ask of it.
extern "C" void __wrap_SIM_FFSet(int on) {
  // Calls arrive here through the linker's --wrap option for SIM_FFSet. Without that option the
  // counters would never move.
  sFFCalls++;
  sFFLast = on;
}

// The interface is a later part: the tests decide whether it wants the keyboard.
bool sUiWantsKeys;
// The symbol is the mangled form of SIM::GUI::WantKeyboard(), so a change of namespace, name or
// parameters there must be repeated here. The fixture does not reset sUiWantsKeys: a test that
// sets it must clear it again.
extern "C" bool __wrap__ZN3SIM3GUI12WantKeyboardEv() { return sUiWantsKeys; }

namespace {

// Active low: a held key clears its bit, so 0x03FF means that all ten keys are up.
u16 KeyReg() { return SIM_Read<u16>(s_ioreg9, 0x130); }
// Also active low, for the two keys the register lacks: X is 0x0400 and Y is 0x0800.
u16 XYWord() { return SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8); }

class Frontend : public ::testing::Test {
protected:
  void SetUp() override {
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
    simfe::InputResetForTests();
    // NowNs is a replaceable function pointer shared by the whole process, so TearDown has to put
    // PerfNowNs back.
    simfe::NowNs = FakeNow;
    sFakeNow = 1000000000ull;
    sFFCalls = 0, sFFLast = -1;
  }
  void TearDown() override {
    simfe::InputResetForTests();
    simfe::NowNs = simfe::PerfNowNs;
    s_SIM_configNoSave = 0;
  }
  // Value initialisation leaves the repeat field at 0, so this is a fresh press unless the test
  // sets it.
  static SDL_Event Key(Uint32 type, SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event Axis(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = (Uint8)axis;
    e.jaxis.value = (Sint16)value;
    return e;
  }
  // A hat event carries the whole state of the hat as OR-ed SDL_HAT bits, not the change since the
  // last event.
  static SDL_Event Hat(int value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = (Uint8)value;
    return e;
  }
};

TEST(FrontendLayout, TheTabledExamples) {
  // The touch values are left, top, right and bottom edges in window pixels, not a position and a
  // size: in the first row 206 + 587 = 793.
  struct Case {
    int layout, swapped, w, h, bar;
    bool panel, integer;
    int picX, picY, picW, picH, areaW;
    float touch[4];
  } cases[] = {
      {0, 0, 1000, 900, 20, false, false, 206, 20, 587, 880, 587, {206, 460, 793, 900}},
      {0, 0, 1000, 900, 20, false, true, 244, 76, 512, 768, 512, {244, 460, 756, 844}},
      {1, 0, 1264, 404, 20, true, false, 0, 20, 1264, 384, 1024, {512, 20, 1024, 404}},
      // Swapped vertical: the bottom screen is the upper half.
      {0, 1, 512, 768, 0, false, false, 0, 0, 512, 768, 512, {0, 0, 512, 384}},
      // Large: the small screen is the right third's lower half.
      {2, 0, 1536, 768, 0, false, false, 0, 0, 1536, 768, 1536, {1024, 384, 1536, 768}},
      {2, 1, 1536, 768, 0, false, false, 0, 0, 1536, 768, 1536, {0, 0, 1024, 768}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " swapped " << c.swapped << " " << c.w << "x" << c.h);
    // First row by hand: the bar leaves 880 of 900 pixels, and the stacked pair is 512 by 768, so
    // the height limits it. 512 * 880 / 768 rounds to 587, centred at 206. With integer scaling
    // the pair stays 512 by 768 and is centred at x 244 and y 20 + (880 - 768) / 2 = 76.
    SimLayout L = SIM_LayoutCompute(c.layout, c.swapped, c.w, c.h, c.bar, c.panel, c.integer);
    EXPECT_EQ(L.picX, c.picX);
    EXPECT_EQ(L.picY, c.picY);
    EXPECT_EQ(L.picW, c.picW);
    EXPECT_EQ(L.picH, c.picH);
    EXPECT_EQ(L.areaW, c.areaW);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(L.touch[i], c.touch[i]) << i;
  }
  // The scale is relative to two stacked screens of 192 lines: 880 / 384 = 2.2917.
  EXPECT_NEAR(SIM_LayoutCompute(0, 0, 1000, 900, 20, false, false).scale, 2.2917, 1e-4);
  // The panel takes 240 of the 1264 pixels, which leaves the 1024 of areaW; picW covers both.
  EXPECT_EQ(SIM_LayoutCompute(1, 0, 1264, 404, 20, true, false).panelW, 240);
}

TEST_F(Frontend, WindowSizeFromTheSettings) {
  int w = 0, h = 0;
  s_SIM_config.ShowInputPanel = s_SIM_config.ShowMetrics = 0;
  s_SIM_config.WindowWidth = 800;  // without a height both are ignored
  SIM_WindowSizeFor(&s_SIM_config, 1.0, 0, &w, &h);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 768);
  s_SIM_config.WindowWidth = 0;
  s_SIM_config.ShowInputPanel = 1;
  // The panel adds 480 to the 512 of the picture, and 992 * 1.5 = 1488. The 19 pixels of the bar
  // are added after scaling. Beside the 384-line layout below, the panel is only 240 wide.
  SIM_WindowSizeFor(&s_SIM_config, 1.5, 19, &w, &h);
  EXPECT_EQ(w, 1488);
  EXPECT_EQ(h, 1152 + 19);
  s_SIM_config.ScreenLayout = 1;
  SIM_WindowSizeFor(&s_SIM_config, 1.0, 0, &w, &h);
  EXPECT_EQ(w, 1264);
  EXPECT_EQ(h, 384);
  s_SIM_config.ScreenLayout = 2;
  s_SIM_config.ShowInputPanel = 0;
  SIM_WindowSizeFor(&s_SIM_config, 1.0, 0, &w, &h);
  EXPECT_EQ(w, 1536);
  s_SIM_config.WindowWidth = 640, s_SIM_config.WindowHeight = 480;  // explicit: no scale, no bar
  SIM_WindowSizeFor(&s_SIM_config, 2.0, 20, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(FrontendTitle, FromTheHeader) {
  u8 header[352] = {};
  char t[64];
  SIM_TitleFromHeader(header, t, sizeof t);
  EXPECT_STREQ(t, "libqvt Application");
  // Twelve characters fill the title field without a terminating zero, so the reader must stop at
  // the field's length and not run on into the code.
  std::memcpy(header, "MORVANEXYZ12KXAO01", 18);  // a title of exactly 12 characters
  SIM_TitleFromHeader(header, t, sizeof t);
  EXPECT_STREQ(t, "MORVANEXYZ12 [KXAO01]");
  // Zero bytes inside the code are dropped, so KX, two zeros and the two bytes set below come out
  // as four characters.
  std::memcpy(header, "AB\0\0\0\0\0\0\0\0\0\0KX\0\0", 16);
  header[16] = 0xC3, header[17] = '1';  // not ASCII: shown as '?'
  SIM_TitleFromHeader(header, t, sizeof t);
  EXPECT_STREQ(t, "AB [KX?1]");
}

TEST(FrontendColour, FiveBitsWidenToEight) {
  u8 r, g, b;
  SIM_u16ToRGB(0x7FFF, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255);
  // A one in each of the three fields gives 8, while a full field of 31 gives 255 and not 248, so
  // a plain shift by three would not be enough.
  SIM_u16ToRGB(0x0421, &r, &g, &b);
  EXPECT_EQ(r, 8);
  EXPECT_EQ(g, 8);
  EXPECT_EQ(b, 8);
  // Red sits in the low five bits.
  SIM_u16ToRGB(0x001F, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

TEST(FrontendMosaic, RowsOfEverySize) {
  SIM_MosaicFill();
  for (int x = 0; x < 256; x++) {
    EXPECT_EQ(s_mosaicTable[0][x], 0);
    // Row n serves blocks of n + 1 pixels and holds the offset of x within its block: for x = 37
    // in row 15 that is 5, so the block starts at 32. Row 0 is therefore all zero.
    EXPECT_EQ(s_mosaicTable[15][x], x % 16);
  }
}

TEST_F(Frontend, TheScanLineFollowsTheClock) {
  SIM_PostRenderVBlank();
  EXPECT_EQ(*SIM_GetVCountReg(), 192);
  sFakeNow += 5000000;  // 78 lines
  // A frame has 263 lines, numbered 0 to 262, so 192 + 78 = 270 wraps to 7.
  EXPECT_EQ(*SIM_GetVCountReg(), 7);
  sFakeNow += 12000000;
  // 17 ms have now passed, more than a whole frame. The line stops at 191 and does not enter the
  // blank again until the next SIM_PostRenderVBlank.
  EXPECT_EQ(*SIM_GetVCountReg(), 191);
  // A pin overrides the clock without disturbing it: after -1 the reading is back at 191.
  SIM_VCountPin(100);
  EXPECT_EQ(*SIM_GetVCountReg(), 100);
  SIM_VCountPin(-1);
  EXPECT_EQ(*SIM_GetVCountReg(), 191);
}

TEST(FrontendPadNames, NoneAndAll) {
  char buf[64];
  EXPECT_STREQ(SIM_PadNames(0, buf), "-");
  EXPECT_STREQ(SIM_PadNames(0x1000, buf), "-");
  // The names come out in bit order, A at bit 0 up to Right at bit 11. PadSrc and PadSrcSet use
  // the same numbering, which differs from the key register's.
  EXPECT_STREQ(SIM_PadNames(0xFFF, buf), "A+B+X+Y+L+R+Start+Select+Up+Down+Left+Right");
  EXPECT_EQ(std::strlen(buf), 43u);
  EXPECT_STREQ(SIM_PadNames(0x0C1, buf), "A+Start+Select");
}

TEST_F(Frontend, SourcesMergeIntoTheKeyRegisterAndTheXYWord) {
  SIM_Write<u16>(s_ioreg9, 0x130, 0xC3FF);  // bits above the keys are not ours
  simfe::PadSrcSet(0, 0, true);
  // Sources are OR-ed together, so a key is up only when no source holds it any more.
  simfe::PadSrcSet(1, 0, true);
  simfe::PadSrcSet(0, 0, false);
  EXPECT_EQ(KeyReg(), 0xC3FE) << "the controller still holds A";
  simfe::PadSrcSet(1, 0, false);
  EXPECT_EQ(KeyReg(), 0xC3FF);
  simfe::PadSrcSet(2, 2, true);  // X
  simfe::PadSrcSet(3, 3, true);  // Y
  EXPECT_EQ(XYWord(), 0x7000);
  simfe::PadSrcSet(2, 2, false);
  EXPECT_EQ(XYWord(), 0x7400);
  simfe::PadSrcSet(0, 4, true);   // L: register bit 9
  simfe::PadSrcSet(0, 11, true);  // Right: bit 4
  EXPECT_EQ(KeyReg(), 0xC3FF & ~0x0210);
  // Back in pad numbering: Y is still held by source 3, L is bit 4 and Right is bit 11.
  EXPECT_EQ(simfe::PanelKeyBits(), (1u << 3) | (1u << 4) | (1u << 11)) << "the side panel reads the machine back";
}

TEST_F(Frontend, ExternalRequestsApplyAtThePadStep) {
  // 0xF0 is L, R, Start and Select, which are 0x0200, 0x0100, 0x0008 and 0x0004 in the register.
  SIM_PadExtSet(0xF0 | 0x1000, 1);
  EXPECT_EQ(KeyReg(), 0x03FF) << "applied by the frame, not by the caller";
  simfe::PadExtStep();
  EXPECT_EQ(KeyReg(), 0x03FF & ~(0x0200 | 0x0100 | 0x0008 | 0x0004));
  EXPECT_EQ(simfe::PadSrc(3), 0xF0u) << "bits above 11 do not count";
  SIM_PadExtSet(0xF0, 0);
  simfe::PadExtStep();
  EXPECT_EQ(KeyReg(), 0x03FF);
}

TEST_F(Frontend, KeysInTheirOrderFirstMatchWins) {
  s_SIM_config.BKey = s_SIM_config.AKey;  // bound twice: only A
  simfe::DispatchEvent(Key(SDL_KEYDOWN, s_SIM_config.AKey));
  EXPECT_EQ(simfe::PadSrc(0), 1u);
  simfe::DispatchEvent(Key(SDL_KEYUP, s_SIM_config.AKey));
  EXPECT_EQ(simfe::PadSrc(0), 0u);
  // Enter with Alt is the full-screen key before it is Start.
  s_SIM_config.StartKey = SDLK_RETURN;
  const u8 fs = s_SIM_config.FullScreen;
  // The first match consumes the event, so the setting flips and Start is not pressed as well.
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  EXPECT_EQ(simfe::PadSrc(0), 0u);
  EXPECT_NE(s_SIM_config.FullScreen, fs);
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_EQ(simfe::PadSrc(0), 1u << 6);
  simfe::DispatchEvent(Key(SDL_KEYDOWN, 0x40000));  // bound to nothing
  // Start stays held because no release was sent; an unbound key must not disturb it.
  EXPECT_EQ(simfe::PadSrc(0), 1u << 6);
}

TEST_F(Frontend, APadKeyReleaseReachesTheGameWhileTheInterfaceHasTheKeyboard) {
  simfe::DispatchEvent(Key(SDL_KEYDOWN, s_SIM_config.BKey));
  sUiWantsKeys = true;
  simfe::DispatchEvent(Key(SDL_KEYDOWN, s_SIM_config.AKey));
  EXPECT_EQ(simfe::PadSrc(0), 2u) << "typed into the interface";
  // B went down before the interface took the keyboard. If its release were swallowed too, B would
  // stay stuck in the game.
  simfe::DispatchEvent(Key(SDL_KEYUP, s_SIM_config.BKey));
  sUiWantsKeys = false;
  EXPECT_EQ(KeyReg(), 0x03FF);
}

TEST_F(Frontend, TheFastForwardKeyTapsAndHolds) {
  // The keys that could match before Tab are moved out of its way, since only the first match
  // acts.
  s_SIM_config.GUIKey = SDLK_F5;
  s_SIM_config.FrameCapToggleKey = SDLK_F6;
  s_SIM_config.FrameCapKey = SDLK_TAB;
  s_SIM_config.GameSpeed = 1;
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_TAB));
  EXPECT_EQ(sFFLast, 1);
  sFakeNow += 100000000;  // a tap: fast forward stays on
  simfe::DispatchEvent(Key(SDL_KEYUP, SDLK_TAB));
  // Releasing after 100 ms makes no call, so the count is still that of the press.
  EXPECT_EQ(sFFCalls, 1);
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_TAB));
  sFakeNow += 400000000;  // a hold: it ends on release
  simfe::DispatchEvent(Key(SDL_KEYUP, SDLK_TAB));
  // The second press is call two and its release after 400 ms is call three, so the limit between
  // tap and hold lies between those times.
  EXPECT_EQ(sFFCalls, 3);
  EXPECT_EQ(sFFLast, 0);
  s_SIM_config.GameSpeed = 2;  // the user's own speed above 1: off
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_TAB));
  EXPECT_EQ(sFFLast, 0);
}

TEST_F(Frontend, ThePresentRateToggleGoesUnlimitedAndBack) {
  s_SIM_config.FrameCapToggleKey = SDLK_F6;
  s_SIM_config.FrameRate = 1;
  const u32 vb = SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT);
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_F6));
  EXPECT_EQ(s_SIM_config.FrameRate, 3);
  EXPECT_EQ(s_SIM_config.FrameRateRestore, 1);
  // The overlay's end is counted in blanks. No frame runs here, so the count read above is still
  // current.
  EXPECT_EQ(simfe::sRateOverlayUntil, vb + 120);
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_F6);
  // SDL marks the key-downs of a held key as repeats; acting on them would flip the rate back and
  // forth.
  repeat.key.repeat = 1;
  simfe::DispatchEvent(repeat);
  EXPECT_EQ(s_SIM_config.FrameRate, 3) << "a repeat changes nothing";
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_F6));
  EXPECT_EQ(s_SIM_config.FrameRate, 1);
  s_SIM_config.FrameRate = 3;
  s_SIM_config.FrameRateRestore = 4;  // not a rate to go back to
  simfe::DispatchEvent(Key(SDL_KEYDOWN, SDLK_F6));
  EXPECT_EQ(s_SIM_config.FrameRate, 0);
}

TEST_F(Frontend, RawJoystickHatsAndAxes) {
  simfe::JoystickEvent(Hat(SDL_HAT_UP | SDL_HAT_LEFT));
  EXPECT_EQ(simfe::PadSrc(1), (1u << 8) | (1u << 10));
  // Up is missing from the new state, and that alone has to release it.
  simfe::JoystickEvent(Hat(SDL_HAT_LEFT));
  EXPECT_EQ(simfe::PadSrc(1), 1u << 10) << "up let go, left kept";
  simfe::JoystickEvent(Hat(SDL_HAT_CENTERED));
  EXPECT_EQ(simfe::PadSrc(1), 0u);
  s_SIM_config.LeftJoyKey = 0x40000;  // axis 0 negative
  // The positive side of the same axis, which dz + 1 presses below.
  s_SIM_config.RightJoyKey = 0x20000;
  const int dz = s_SIM_config.JoyAxisDeadzone;
  simfe::JoystickEvent(Axis(0, dz));
  EXPECT_EQ(simfe::PadSrc(1), 0u) << "at the dead zone: centred";
  simfe::JoystickEvent(Axis(0, dz + 1));
  EXPECT_EQ(simfe::PadSrc(1), 1u << 11);
  // The stick jumps across without passing the centre, so pressing Left must also let go of Right.
  simfe::JoystickEvent(Axis(0, -dz - 1));
  EXPECT_EQ(simfe::PadSrc(1), 1u << 10);
  simfe::JoystickEvent(Axis(0, -dz));
  EXPECT_EQ(simfe::PadSrc(1), 0u);
  SDL_Event b{};
  b.type = SDL_JOYBUTTONDOWN;
  b.jbutton.button = 0;
  simfe::JoystickEvent(b);
  EXPECT_EQ(KeyReg(), 0x03FE);
  b.type = SDL_JOYBUTTONUP;
  simfe::JoystickEvent(b);
  EXPECT_EQ(KeyReg(), 0x03FF);
}

TEST_F(Frontend, TheTouchHookCountsSamples) {
  TP_Point p{10, 20, 1, 0};
  EXPECT_EQ(SIM_TouchSampled(&p), 1);
  p.touch = 0;
  EXPECT_EQ(SIM_TouchSampled(&p), 0);
}

int sIrqOrder[2], sIrqN;
// The mask keeps a surplus call inside the two slots, while sIrqN counts on and so exposes it.
void H1() { sIrqOrder[sIrqN++ & 1] = 1; }
void H0() { sIrqOrder[sIrqN++ & 1] = 0; }

TEST_F(Frontend, TheHeadlessFrameRaisesTheVBlank) {
  // With a window SIM_Render would not take the headless path, so the test stops here.
  ASSERT_EQ(SIM_GetSDLWindow(), nullptr);
  // The table is shared by the process, so the old handlers are put back at the end.
  OSIrqFunction old0 = OS_IRQTable[0], old1 = OS_IRQTable[1];
  OS_IRQTable[0] = H0, OS_IRQTable[1] = H1;
  sIrqN = 0;
  const u32 sys = SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT), host = g_v_blank_count;
  SIM_PadExtSet(1, 1);
  SIM_Render(nullptr);
  EXPECT_EQ(sIrqN, 2);
  EXPECT_EQ(sIrqOrder[0], 1) << "H-blank first";
  EXPECT_EQ(sIrqOrder[1], 0);
  EXPECT_EQ(SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT), sys + 1);
  EXPECT_EQ(g_v_blank_count, host + 1);
  EXPECT_EQ(KeyReg(), 0x03FE) << "external requests apply without a window";
  SIM_PadExtSet(1, 0);
  OS_IRQTable[0] = old0, OS_IRQTable[1] = old1;
}

TEST_F(Frontend, MachineExtraListsTheHostRanges) {
  // Sized for exactly the ten ranges there are; a new range means changing the arrays, the counts
  // and the offset 5 below.
  void *bases[10];
  size_t sizes[10];
  EXPECT_EQ(SIM_MachineExtra(bases, sizes, 10), 10);
  EXPECT_EQ(bases[0], (void *)OS_IRQTable);
  EXPECT_EQ(sizes[0], 256u);
  EXPECT_EQ(sizes[4], 4u);
  // Then the driver path's five sound ranges, in the order the sound state gives them.
  void *sound[5];
  size_t soundSizes[5];
  // An assertion, because the loop below reads arrays that only a full result has filled.
  ASSERT_EQ(SIM_SoundMachineRanges(sound, soundSizes, 5), 5);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(bases[5 + i], sound[i]);
    EXPECT_EQ(sizes[5 + i], soundSizes[i]);
  }
  // A short table takes what fits and still learns the whole count.
  EXPECT_EQ(SIM_MachineExtra(bases, sizes, 3), 10);
}

const u8 *FakeSw() { return nullptr; }
u32 FakeGl(int *, int *) { return 0; }

TEST_F(Frontend, TheRendererWish) {
  // In want, 1 is vcore and 2 is the GL hook. The setting decides only when both hooks are
  // installed; with one hook, that one wins whatever the setting, and with none the answer is 1.
  struct Case {
    bool sw, gl;
    u8 setting;
    int want;
  } cases[] = {
      {false, false, 0, 1}, {true, true, 0, 1},  // auto on a software GL: vcore
      {false, true, 0, 2},  {false, true, 1, 2},  // vcore wished, only a GL hook
      {true, false, 2, 1},  {true, true, 2, 2},   {true, true, 1, 1},
  };
  for (const Case &c : cases) {
    SIM_SetFrameRenderer(c.sw ? FakeSw : nullptr);
    SIM_SetFrameRendererGL(c.gl ? FakeGl : nullptr);
    s_SIM_config.Renderer = c.setting;
    EXPECT_EQ(SIM_RendererWanted(), c.want) << c.sw << c.gl << int(c.setting);
  }
  // The hooks are global, and the status line here and the title in the next test expect vcore.
  SIM_SetFrameRenderer(nullptr);
  SIM_SetFrameRendererGL(nullptr);
  s_SIM_config.Renderer = 0;
  s_SIM_config.Resolution = 2;
  EXPECT_STREQ(SIM_RendererStatus(), "vcore 2x: no picture yet");
}

TEST_F(Frontend, OnlyACategoryChangeBumpsTheSerial) {
  s_SIM_config.Antialiasing = 2;
  // Takes in whatever earlier tests changed, so that s is a settled starting point.
  SIM_RendererPoll();
  const u32 s = SIM_RendererSerial();
  s_SIM_config.Antialiasing = 5;  // 4 samples (lite): the same category
  SIM_RendererPoll();
  EXPECT_EQ(SIM_RendererSerial(), s);
  s_SIM_config.Antialiasing = 3;
  SIM_RendererPoll();
  EXPECT_EQ(SIM_RendererSerial(), s + 1);
  s_SIM_config.Resolution = 3;
  SIM_RendererPoll();
  EXPECT_EQ(SIM_RendererSerial(), s + 2);
  char title[400];
  SIM_RendererTitle(title, sizeof title);
  EXPECT_STREQ(title, "libqvt Application - vcore 3x SMAA");
  // The status line is logged 8 blanks after the change.
  CaptureStderr();
  // No frame runs in this test, so it advances the blank count itself.
  u32 vb = SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT);
  for (int i = 0; i < 7; i++) {
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, ++vb);
    SIM_RendererPoll();
  }
  EXPECT_EQ(CapturedStderr(), "");
  CaptureStderr();
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, ++vb);
  SIM_RendererPoll();
  // Polled twice at the same count: the line must still appear only once.
  SIM_RendererPoll();
  EXPECT_EQ(CapturedStderr(), "qzport: renderer: vcore 3x: no picture yet\n");
}

}  // namespace

namespace {
// Run with QZPORT_BENCH_CLOCK set: the same lines whatever the clock says.
TEST(FrontendPinned, TheBenchmarkClockPinsTheSequence) {
  SIM_PostRenderVBlank();
  u16 seen[4359] = {};
  // Here the line depends on the number of reads. Reads 1 to 4096 give 193, then each read moves
  // one line on: read 4165 gives 194 + 68 = 262, read 4166 wraps to 0 and read 4357 reaches 191,
  // where it stays.
  for (int read = 1; read <= 4358; read++) seen[read] = *SIM_GetVCountReg();
  EXPECT_EQ(seen[1], 193);
  EXPECT_EQ(seen[4096], 193);
  EXPECT_EQ(seen[4097], 194);
  EXPECT_EQ(seen[4165], 262);
  EXPECT_EQ(seen[4166], 0);
  EXPECT_EQ(seen[4357], 191);
  EXPECT_EQ(seen[4358], 191);
  SIM_PostRenderVBlank();
  EXPECT_EQ(*SIM_GetVCountReg(), 193) << "every frame starts again";
}
}  // namespace

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
// A file that cannot be opened yields an empty string, so it shows up as a failed comparison in
// the caller.
std::string ReadAll(const std::string &path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Run with QZPORT_VCOUNTLOG naming a file prefix.
TEST(FrontendVCountLog, OneLineNamedByTheProcess) {
  const char *prefix = std::getenv("QZPORT_VCOUNTLOG");
  ASSERT_TRUE(prefix) << "the CTest entry sets it";
  // Set explicitly because the log counts reads on the clock and this test has no fixture to
  // choose one.
  simfe::NowNs = simfe::PerfNowNs;
  SIM_PostRenderVBlank();
  for (int i = 0; i < 3; i++) SIM_GetVCountReg();
  SIM_VCountLogWrite();
  // The process id in the name keeps test processes running side by side from sharing a file.
  const std::string path = std::string(prefix) + "." + std::to_string(getpid());
  const std::string line = ReadAll(path);
  // rfind from position 0 matches only at the very start of the line.
  EXPECT_EQ(line.rfind("vcount: 3 reads, ", 0), 0u) << line;
  EXPECT_NE(line.find(" (on the clock) in "), std::string::npos) << line;
  EXPECT_NE(line.find(", pinned 0\n"), std::string::npos) << line;
  std::remove(path.c_str());
}

// Run with QZPORT_TOUCHLOG naming a file.
TEST(FrontendTouchLog, TouchedSamplesAndOneRelease) {
  const char *touch = std::getenv("QZPORT_TOUCHLOG");
  ASSERT_TRUE(touch) << "the CTest entry sets it";
  // The whole file is compared below, so lines from an earlier run would break the match.
  std::remove(touch);
  TP_Point p{12, 34, 1, 0};
  SIM_TouchSampled(&p);
  p.touch = 0;
  SIM_TouchSampled(&p);  // the release, once
  SIM_TouchSampled(&p);
  // No frame runs between the samples and this read, so both log lines carry the same count.
  const u32 vb = SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT);
  const std::string want = "tp " + std::to_string(vb) + " touch 1 12 34\ntp " + std::to_string(vb) + " touch 0 12 34\n";
  // The release repeats the last position, 12 34. The file is read while the process still runs,
  // so each line must be written out at once.
  EXPECT_EQ(ReadAll(touch), want);
}
}  // namespace
