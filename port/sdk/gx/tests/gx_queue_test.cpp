// The V-blank transfer queue, and an engine's start-up through it.
#include <cstring>
#include <functional>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_queue.h"
#include "gx/gx_tex.h"
#include "testsupport/machine_fixture.h"
#include "gx/gx_vram.h"

// Its own scope: the cases of a test program compile in batches.
namespace gx_queue_test {
namespace {

// Checks the V-blank transfer queue: a caller hands over a task array, registers transfers, and
// one QVS_GfdDoVramTransfer call runs them in order and empties the queue. The tests look at the
// destination bytes afterwards, which show order, refusal when full, ring wrap and the load each
// kind leads to. The manager must be initialised before tasks are registered, and banks and BG
// bases must be set before the transfer runs, since they decide the destinations. The last test
// drives a whole engine start through the queue.
class GxQueue : public MachineMemoryTest {};

u8 *Lcdc(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }
// Bank indices for Lcdc and GXi_SimVramBankHome; the GX_VRAM_ values are masks that can be
// combined and do not fit there.
enum { A, B, C, D, E, F, G, H, I };

// Each task writes 4 bytes of its own value two bytes after the previous
// one: the final bytes show the order the tasks ran in.
struct OrderProbe {
  u8 values[8][4];
  OrderProbe() {
    // Values start at 1 so that a zero byte in the palette means no task wrote it.
    for (u8 k = 0; k < 8; k++) std::memset(values[k], k + 1, 4);
  }
  // Task k covers bytes 2k to 2k + 3, so its last two bytes are overwritten by task k + 1 if that
  // one runs later.
  BOOL Register(u32 k) {
    return QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, 2 * k, values[k], 4);
  }
};

TEST_F(GxQueue, RunsInRegistrationOrderAndRefusesWhenFull) {
  GfdVramTransferTask tasks[4];
  QVS_GfdInitVramTransferManager(tasks, 4);
  OrderProbe p;
  for (u32 k = 0; k < 4; k++) EXPECT_TRUE(p.Register(k));
  EXPECT_FALSE(p.Register(4));
  QVS_GfdDoVramTransfer();
  // Run in reverse, the tasks would leave 1 1 1 1 2 2 3 3 4 4. Byte 8 would be 5 if the refused
  // fifth task had been queued anyway.
  const u8 want[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 0};
  EXPECT_EQ(std::memcmp(s_HW_BG_PLTT, want, sizeof want), 0);
}

TEST_F(GxQueue, OrderHoldsAcrossTheRingWrap) {
  GfdVramTransferTask tasks[4];
  QVS_GfdInitVramTransferManager(tasks, 4);
  OrderProbe p;
  // Three tasks go in and out first, so the next three cannot fit before the end of a four-entry
  // ring and have to wrap.
  for (u32 k = 0; k < 3; k++) p.Register(k);
  QVS_GfdDoVramTransfer();
  // Clears the first batch's bytes; if one of those tasks ran again, bytes 0 to 5 would no longer
  // be zero.
  std::memset(s_HW_BG_PLTT, 0, GX_PLTT_SIZE);
  for (u32 k = 3; k < 6; k++) EXPECT_TRUE(p.Register(k));
  QVS_GfdDoVramTransfer();
  const u8 want[] = {0, 0, 0, 0, 0, 0, 4, 4, 5, 5, 6, 6, 6, 6, 0};
  EXPECT_EQ(std::memcmp(s_HW_BG_PLTT, want, sizeof want), 0);
  // Drained: nothing runs twice, and the whole ring is free again.
  std::memset(s_HW_BG_PLTT, 0, GX_PLTT_SIZE);
  QVS_GfdDoVramTransfer();
  EXPECT_TRUE(AllZero(s_HW_BG_PLTT, GX_PLTT_SIZE));
  for (u32 k = 0; k < 4; k++) EXPECT_TRUE(p.Register(k));
  // Clearing drops the four pending tasks, so the transfer that follows must write nothing.
  QVS_GfdClearVramTransferManagerTask();
  QVS_GfdDoVramTransfer();
  EXPECT_TRUE(AllZero(s_HW_BG_PLTT, GX_PLTT_SIZE));
}

TEST_F(GxQueue, UnknownKindsAreDropped) {
  GfdVramTransferTask tasks[4];
  QVS_GfdInitVramTransferManager(tasks, 4);
  const std::vector<u8> src = Pattern(0x40, 3);
  // Registration does not check the kind: an unknown one takes up an entry and is skipped at
  // transfer time, and the valid task behind it must still run.
  EXPECT_TRUE(QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_MAX, 0, src.data(), 0x40));
  EXPECT_TRUE(QVS_GfdRegisterNewVramTransferTask(0xFFFFFFFF, 0, src.data(), 0x40));
  EXPECT_TRUE(QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_OAM_SUB, 8, src.data(), 0x40));
  QVS_GfdDoVramTransfer();
  EXPECT_EQ(std::memcmp(s_HW_DB_OAM + 8, src.data(), 0x40), 0);
  // Sub OAM is left out of these areas because the valid task above writes there.
  for (auto [p, n] : std::initializer_list<std::pair<u8 *, u32>>{{s_HW_BG_VRAM, GX_BG_VRAM_SIZE},
                                                                  {s_HW_OBJ_VRAM, GX_OBJ_VRAM_SIZE},
                                                                  {s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE},
                                                                  {s_HW_BG_PLTT, GX_PLTT_SIZE},
                                                                  {s_HW_OAM, GX_OAM_SIZE}})
    EXPECT_TRUE(AllZero(p, n));
  // No array at all: every registration is refused.
  QVS_GfdInitVramTransferManager(nullptr, 0);
  EXPECT_FALSE(QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, 0, src.data(), 2));
  QVS_GfdDoVramTransfer();
}

// Every kind reaches its destination through its load.
TEST_F(GxQueue, EveryKindCallsItsLoad) {
  // Gives each destination kind a bank, and BG n character base n + 1 and screen base n + 8, so
  // that within one engine no two backgrounds share a character or a screen address.
  auto setup = [] {
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    GX_SetBankForClearImage(GX_VRAM_C | GX_VRAM_D);
    GX_SetBankForBGExtPltt(GX_VRAM_E);
    GX_SetBankForOBJExtPltt(GX_VRAM_G);
    GX_SetBankForSubBGExtPltt(GX_VRAM_H);
    GX_SetBankForSubOBJExtPltt(GX_VRAM_I);
    for (u32 sub : {0u, (u32)GX_REG_SUB})
      for (u32 n = 0; n < 4; n++) GXi_Reg16(sub + GX_REG_BG0CNT + 2 * n) = (u16)((n + 1) << 2 | (n + 8) << 8);
  };
  const u32 at = 0x100;
  auto ptr = [](void *p) { return (u8 *)p + 0x100; };
  // Indexed by kind, so the entries must stay in the order of the QVS_GFD_DST_ values. They are
  // functions because the addresses depend on registers that are only set inside the loop; an
  // entry left out would be an empty std::function, which throws when called.
  const std::function<u8 *()> where[QVS_GFD_DST_MAX] = {
      [] { return Lcdc(A) + 0x100; },
      [] { return Lcdc(F) + 0x100; },
      [] { return Lcdc(C); },  // clear images take no destination offset
      [] { return Lcdc(D); },
      [&] { return ptr(G2_GetBG0CharPtr()); },
      [&] { return ptr(G2_GetBG1CharPtr()); },
      [&] { return ptr(G2_GetBG2CharPtr()); },
      [&] { return ptr(G2_GetBG3CharPtr()); },
      [&] { return ptr(G2_GetBG0ScrPtr()); },
      [&] { return ptr(G2_GetBG1ScrPtr()); },
      [&] { return ptr(G2_GetBG2ScrPtr()); },
      [&] { return ptr(G2_GetBG3ScrPtr()); },
      [&] { return ptr(G2_GetBG2ScrPtr()); },  // kind 12: the same as kind 10
      [&] { return ptr(G2_GetBG3ScrPtr()); },
      [] { return s_HW_OBJ_PLTT + 0x100; },
      [] { return s_HW_BG_PLTT + 0x100; },
      [] { return Lcdc(G) + 0x100; },
      [] { return Lcdc(E) + 0x100; },
      [] { return s_HW_OAM + 0x100; },
      [] { return s_HW_OBJ_VRAM + 0x100; },
      [&] { return ptr(G2S_GetBG0CharPtr()); },
      [&] { return ptr(G2S_GetBG1CharPtr()); },
      [&] { return ptr(G2S_GetBG2CharPtr()); },
      [&] { return ptr(G2S_GetBG3CharPtr()); },
      [&] { return ptr(G2S_GetBG0ScrPtr()); },
      [&] { return ptr(G2S_GetBG1ScrPtr()); },
      [&] { return ptr(G2S_GetBG2ScrPtr()); },
      [&] { return ptr(G2S_GetBG3ScrPtr()); },
      [&] { return ptr(G2S_GetBG2ScrPtr()); },
      [&] { return ptr(G2S_GetBG3ScrPtr()); },
      [] { return s_HW_DB_OBJ_PLTT + 0x100; },
      [] { return s_HW_DB_BG_PLTT + 0x100; },
      [] { return Lcdc(I) + 0x100; },
      [] { return Lcdc(H) + 0x100; },
      [] { return s_HW_DB_OAM + 0x100; },
      [] { return s_HW_DB_OBJ_VRAM + 0x100; },
  };
  const std::vector<u8> src = Pattern(0x40, 11);
  GfdVramTransferTask tasks[2];
  for (u32 kind = 0; kind < QVS_GFD_DST_MAX; kind++) {
    // The reset comes before the mapping, so bytes left by an earlier kind cannot make this one
    // pass.
    SetUp();
    setup();
    QVS_GfdInitVramTransferManager(tasks, 2);
    ASSERT_TRUE(QVS_GfdRegisterNewVramTransferTask(kind, at, src.data(), 0x40));
    QVS_GfdDoVramTransfer();
    EXPECT_EQ(std::memcmp(where[kind](), src.data(), 0x40), 0) << "kind " << kind;
  }
}

// An engine's start: banks mapped as an engine maps them, its data loaded
// through the queue, and every bank's bytes where the capture reads them.
TEST_F(GxQueue, EngineStart) {
  GX_Init();
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForTex(GX_VRAM_C | GX_VRAM_D);
  GX_SetBankForTexPltt(GX_VRAM_E);
  GX_SetGraphicsMode(1, 0, 1);
  GX_DispOn();
  GX_SetOBJVRamModeChar(0x10);
  // Screen base 4 is 4 * 0x800 = 0x2000 and character base 1 is 0x4000, the offsets in bank A that
  // are checked below.
  G2_SetBG1Control(0, 0, 4, 1, 0);

  const std::vector<u8> chars = Pattern(0x800, 1), screen = Pattern(0x600, 2), obj = Pattern(0x1000, 3),
                        pltt = Pattern(0x200, 4), oam = Pattern(0x400, 5), tex = Pattern(0x200, 6),
                        texPltt = Pattern(0x60, 7);
  GfdVramTransferTask tasks[16];
  QVS_GfdInitVramTransferManager(tasks, 16);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG1_CHAR_MAIN, 0x20, chars.data(), 0x800);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG1_SCR_MAIN, 0, screen.data(), 0x600);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_CHAR_MAIN, 0x400, obj.data(), 0x1000);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, 0, pltt.data(), 0x200);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_OAM_MAIN, 0, oam.data(), 0x400);
  // The texture starts 0x100 bytes before the end of the 128 KB bank C, so its second half must
  // continue at the start of D.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, 0x1FF00, tex.data(), 0x200);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, 0x40, texPltt.data(), 0x60);
  QVS_GfdDoVramTransfer();

  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(A) + 0x4000 + 0x20, chars.data(), 0x800), 0);
  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(A) + 0x2000, screen.data(), 0x600), 0);
  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(B) + 0x400, obj.data(), 0x1000), 0);
  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(C) + 0x1FF00, tex.data(), 0x100), 0);
  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(D), tex.data() + 0x100, 0x100), 0);
  EXPECT_EQ(std::memcmp(GXi_SimVramBankHome(E) + 0x40, texPltt.data(), 0x60), 0);
  EXPECT_EQ(std::memcmp(s_HW_BG_PLTT, pltt.data(), 0x200), 0);
  EXPECT_EQ(std::memcmp(s_HW_OAM, oam.data(), 0x400), 0);
  // A bank mapped to BG or OBJ has its home in that engine window and not in its LCDC slot.
  EXPECT_EQ(GXi_SimVramBankHome(A), s_HW_BG_VRAM);
  EXPECT_EQ(GXi_SimVramBankHome(B), s_HW_OBJ_VRAM);
  // One byte per bank from A to E: bit 7 enables it and the low bits select its use. C and D are
  // both textures, and D's 0x8B differs from 0x83 by slot 1 in bit 3.
  const u8 cnt[] = {0x81, 0x82, 0x83, 0x8B, 0x83};
  EXPECT_EQ(std::memcmp(s_ioreg9 + 0x240, cnt, sizeof cnt), 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 1, 1);
  // 0x10000 is display mode 1, 0x08 gives BG0 to the 3D engine and 0x10 is the OBJ character
  // mapping set above.
  EXPECT_EQ(GX_GetDispCnt(), 0x00010018u);
}

}  // namespace
}  // namespace gx_queue_test
