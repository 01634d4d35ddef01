// The communication error screen over the running field: nothing shows
// without a pending error; a shown one waits for A or B pressed anew with
// the lid open and then gives the field back its display exactly.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"
#include "hw/sim_hw.h"

#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/bg_sys.h"
#include "m1/game_services.h"
#include "m1/key.h"
#include "m1/net_err.h"
#include "m1/qjl_net.h"
#include "m1/ui.h"

using namespace QZ_NS;

namespace m1_net_err_test {

// Everything the screen changes and must give back.
std::vector<u32> Display() {
  std::vector<u32> d = {GX_GetDispCnt(), GXS_GetDispCnt(), G2_GetBG1Control(), GXi_Reg16(GX_REG_BLDCNT),
                        GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT), (u32)GX_GetMasterBrightness(),
                        (u32)GXS_GetMasterBrightness(), GX_GetBankForBG(), GX_GetBankForSubBG(),
                        GXi_Reg16(GX_REG_DISPSTAT) & 0x18u, QJL_BGSysGetEnabledBGsB()};
  const auto bytes = [&d](const void *p, u32 n) {
    for (u32 i = 0; i < n; i += 4) {
      u32 w;
      std::memcpy(&w, (const u8 *)p + i, 4);
      d.push_back(w);
    }
  };
  bytes(G2_GetBG1CharPtr(), 0x4000);
  bytes(G2_GetBG1ScrPtr(), 2048);
  bytes(s_HW_BG_PLTT, 32);
  bytes(s_HW_DB_BG_PLTT, 4);
  return d;
}

constexpr u32 LID = 0x10000;

class NetErrScreen : public m1test::FieldRunTest {
 protected:
  static inline std::vector<u32> g_steps;
  static inline size_t g_frame;
  static inline u16 g_shownBackdrop;
  static inline s32 g_shownBrightness;
  static void Keys(u32 keys) {
    PressKeys(keys & 0xFFFF);
    if (keys & LID) {
      u16 ext;
      std::memcpy(&ext, s_HW_MAIN_MEM_SYSTEM + 0x3A8, 2);
      SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(ext | 0x8000));
    }
  }
  // Each frame of the screen: the next keys; the sub backdrop and the
  // brightness it shows on its second frame.
  static void EachFrame() {
    if (g_frame == 1) {
      std::memcpy(&g_shownBackdrop, s_HW_DB_BG_PLTT, 2);
      g_shownBrightness = GX_GetMasterBrightness();
    }
    Keys(g_frame < g_steps.size() ? g_steps[g_frame] : g_frame % 2 ? (u32)KEY_A : 0u);  // past them: presses and releases
    g_frame++;
  }
  // Shows the pending error with `steps` as the keys of its frames;
  // the frames it took.
  static size_t ShowWith(std::vector<u32> steps, BOOL *shown) {
    g_steps = std::move(steps);
    g_frame = 0;
    g_shownBackdrop = 0;
    Keys(g_steps.empty() ? 0 : g_steps[0]);
    const OSIrqFunction field = OS_GetIrqFunction(OS_IE_V_BLANK);
    OS_SetIrqFunction(OS_IE_V_BLANK, EachFrame);
    *shown = QJL_NetErrShow(0);
    OS_SetIrqFunction(OS_IE_V_BLANK, field);
    Keys(0);
    return g_frame;
  }
};

TEST_F(NetErrScreen, AnOnlineErrorWaitsForAFreshAnswerWithTheLidOpenAndGivesTheDisplayBack) {
  EXPECT_TRUE(ContinueIntoTheField(
      [](GSYS *) {
        // A menu's 2D layers over the field: BG1 on bank E with its
        // characters, screen and colours, the sub screen's on bank H,
        // blending on both screens, a dimmed sub screen.
        ASSERT_TRUE(GX_TrySetBankForBG(GX_VRAM_E));
        ASSERT_TRUE(GX_TrySetBankForSubBG(GX_VRAM_H));
        G2_SetBG1Control(0, 0, 2, 1, 0);
        GX_SetVisiblePlane(0x13);
        for (u32 i = 0; i < 0x4000; i++) ((u8 *)G2_GetBG1CharPtr())[i] = (u8)(i * 7 + 1);
        for (u32 i = 0; i < 2048; i++) ((u8 *)G2_GetBG1ScrPtr())[i] = (u8)(i * 3 + 5);
        for (u32 i = 0; i < 32; i++) s_HW_BG_PLTT[i] = (u8)(0x40 + i);
        s_HW_DB_BG_PLTT[0] = 0x1F;
        G2_SetBlendAlpha(2, 0x3C, 10, 6);
        G2S_SetBlendBrightness(1, -4);
        GXS_SetMasterBrightness(-3);
        QJL_BGSysSetEnabledBGsB(5);
        const std::vector<u32> before = Display();
        EXPECT_FALSE(QJL_NetErrShow(0)) << "nothing pending";
        EXPECT_EQ(Display(), before);
        EXPECT_FALSE(QJL_NetErrCheck());

        QJL_NetErrRecordWifi(40);
        GCTX_HIDBlockSleep(1);  // as a link does: a closed lid does not sleep
        // A held from before, the lid closed while it is, A pressed with the
        // lid closed (twice: before and after a release), then opened; A.
        BOOL shown = FALSE;
        const size_t frames = ShowWith({KEY_A, KEY_A, LID, LID | KEY_A, 0, LID | KEY_A, LID, 0, KEY_A}, &shown);
        GCTX_HIDUnblockSleep(1);
        EXPECT_TRUE(shown);
        EXPECT_EQ(frames, 9u + 1) << "the screen ended on the first A with the lid open (and a frame for the restore)";
        EXPECT_EQ(g_shownBackdrop, 0x7EEA);
        EXPECT_EQ(g_shownBrightness, 0);
        const std::vector<u32> after = Display();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); i++) ASSERT_EQ(after[i], before[i]) << "word " << i;
        EXPECT_FALSE(QJL_NetErrCheck()) << "the error is cleared";
        EXPECT_FALSE(QJL_NetErrShow(0));
      },
      0));
}

TEST_F(NetErrScreen, AFailedCheckShowsTheFailureScreenUntilTheReset) {
  EXPECT_TRUE(ContinueIntoTheField(
      [](GSYS *) {
        g_steps = {0, 0, KEY_SOFT_RESET};
        g_frame = 0;
        g_shownBackdrop = 0;
        const OSIrqFunction field = OS_GetIrqFunction(OS_IE_V_BLANK);
        OS_SetIrqFunction(OS_IE_V_BLANK, [] {
          EachFrame();
          if (g_frame > 3) Keys(KEY_SOFT_RESET);
        });
        bool reset = false;
        try {
          AssertFailErrorDisp("net.cpp", 1, "the heap is full", 0);
        } catch (const m1test::Terminated &) {
          reset = true;
        }
        OS_SetIrqFunction(OS_IE_V_BLANK, field);
        Keys(0);
        EXPECT_TRUE(reset) << "only the reset leaves it";
        EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
        EXPECT_EQ(g_shownBackdrop, 0x7EEA);
        EXPECT_FALSE(QJL_NetErrIsReady()) << "its buffers given up";
        // The packed window without a message: the text area is not filled.
        const u8 *text = (const u8 *)G2_GetBG1CharPtr() + 32 * 32;
        EXPECT_NE(text[0], 0x77);
      },
      0));
}

TEST_F(NetErrScreen, TheOnlineMessageComesFromTheErrorNumberOrTheKind) {
  EXPECT_TRUE(ContinueIntoTheField(
      [](GSYS *) {
        struct Case {
          u32 number, kind, message;
        } cases[] = {
            {1009, 3, 40}, {1008, 3, 40}, {1006, 3, 13}, {1015, 30, 13}, {1010, 3, 14}, {1014, 3, 14},
            {1016, 3, m1kit::kNetErrFirstMessage + 3}, {0, 15, m1kit::kNetErrFirstMessage + 15}, {0, 16, 11}, {0, 20, 11},
        };
        for (const Case &c : cases) {
          NetStateError info{};
          info.internal = c.number;
          EXPECT_EQ(QJL_NetErrGetWifiMessage(&info, c.kind), c.message) << c.number << " " << c.kind;
        }
      },
      0));
}

TEST_F(NetErrScreen, OfTwoOppositeDirectionsTheFirstIsRead) {
  struct Case {
    u32 held, read;
  } cases[] = {
      {KEY_UP | KEY_DOWN, KEY_UP}, {KEY_LEFT | KEY_RIGHT, KEY_LEFT}, {KEY_DOWN | KEY_RIGHT, KEY_DOWN | KEY_RIGHT},
      {KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_A, KEY_UP | KEY_LEFT | KEY_A},
  };
  for (const Case &c : cases) {
    PressKeys(c.held);
    EXPECT_EQ(ReadKeys(), c.read) << c.held;
  }
  PressKeys(0);
}

TEST_F(NetErrScreen, OnlyKnownNetKindsHaveADevice) {
  EXPECT_TRUE(ContinueIntoTheField(
      [](GSYS *) {
        for (u32 kind = 0; kind <= 6; kind++) {
          EXPECT_NE(NetDefine_LoadDevice(kind), nullptr) << kind;
          NetDefine_UnloadDevice(kind);
        }
        EXPECT_EQ(NetDefine_LoadDevice(7), nullptr);
        EXPECT_EQ(NetDefine_LoadDevice(96), nullptr);
      },
      0));
}

}  // namespace m1_net_err_test
