// 3D set-up, settings and result reads, against the real command handler
// and geometry engine. Every message is seen on its way there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "hw/g3sim.h"
#include "testsupport/machine_fixture.h"

namespace {

// A copy of one engine message, taken in two readings: as two 64-bit parameters and as 32-bit
// words from the same offset. Which one is meaningful depends on the message type.
struct Seen {
  u32 type;
  u64 p0, p1;
  u32 word;
  u32 words[16];  // the packed parameters
};
// Filled in order of arrival by the wrapper below. Tests clear it in mid-run to look at the
// messages of one call alone.
std::vector<Seen> sSeen;

}  // namespace

// With the linker's wrap option, calls to SIM_HandleG3Command arrive at the __wrap_ function, and
// the __real_ name reaches the actual handler.
extern "C" void __real_SIM_HandleG3Command(draw_msg *msg);
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *msg) {
  u32 w;
  std::memcpy(&w, (const u8 *)msg + 8, 4);
  Seen s{msg->type, msg->params[0], msg->params[1], w, {}};
  // Copies a fixed 16 words, enough for a 4x4 matrix. For shorter messages the words past their
  // own parameters carry no meaning.
  std::memcpy(s.words, (const u8 *)msg + 8, 64);
  sSeen.push_back(s);
  // Passing the message on keeps the engine's state real, which the clip matrix checks rely on.
  __real_SIM_HandleG3Command(msg);
}

namespace {

class G3x : public MachineMemoryTest {
protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    // Every test starts from zeroed registers and an empty message log, so expected register
    // values can be written out in full.
    std::memset(s_ioreg9, 0, SIM_IOREG9_SIZE);
    sSeen.clear();
  }
};

TEST_F(G3x, InitLeavesTheRegistersAndTheDefaultState) {
  std::memset(s_ioreg9 + 0x330, 0xAB, 0x90);  // edge, fog and toon tables
  GXi_Reg32(G3_REG_GXSTAT) = 0x00000003;      // a box test still busy
  GXi_Reg16(GX_REG_DISP3DCNT) = 0x7FFF;
  G3X_Init();
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT), 0x0010);
  EXPECT_EQ(GXi_Reg32(G3_REG_GXSTAT), 0x80008000u);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR), 0u);
  // Samples from the start of the filled area up to its last four bytes; all of them held 0xAB
  // pairs before the call.
  for (u32 off : {0x330u, 0x33Eu, 0x360u, 0x3BCu}) EXPECT_EQ(GXi_Reg16(off), 0) << off;
  // The tail: polygon attributes, texture image parameter, palette base 0.
  ASSERT_GE(sSeen.size(), 3u);
  // Counts from the end because the number of messages sent before these three is not part of the
  // check.
  const Seen *t = &sSeen[sSeen.size() - 3];
  EXPECT_EQ(t[0].type, 28u);
  EXPECT_EQ(t[0].word, 0x001F0080u);
  EXPECT_EQ(t[1].type, 29u);
  EXPECT_EQ(t[1].word, 0u);
  EXPECT_EQ(t[2].type, 2u);
  EXPECT_EQ(t[2].p0, 0x2Bu);
  EXPECT_EQ(t[2].p1, 0u);
  // A value the result cannot have, so the zero below proves that the output was written.
  s32 in = -5;
  EXPECT_EQ(G3X_GetBoxTestResult(&in), 0);
  EXPECT_EQ(in, 0);
  MTX_Mtx44 clip, id;
  MTX_Identity44_(&id);
  EXPECT_EQ(G3X_GetClipMtx(&clip), 0);
  EXPECT_EQ(std::memcmp(clip.a, id.a, 64), 0);
}

// A reset keeps the settings, empties the stacks and sends the default state.
TEST_F(G3x, ResetEmptiesTheStacksAndSendsTheDefaultState) {
  G3X_Init();
  // A setting that must survive the reset; the lines after it put the matrices into a state that
  // must not.
  G3X_SetClearColor(0x1F, 0, 0x100, 0, FALSE);
  G3_MtxMode(1);
  G3_PushMtx();
  G3_Translate(4096, 0, 0);
  sSeen.clear();
  G3X_Reset();
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR), 0x1Fu);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x3000, 0x3000);
  ASSERT_GE(sSeen.size(), 3u);
  EXPECT_EQ(sSeen[sSeen.size() - 3].type, 28u);
  EXPECT_EQ(sSeen[sSeen.size() - 1].p0, 0x2Bu);
  MTX_Mtx44 clip, id;
  MTX_Identity44_(&id);
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  // An identity clip matrix shows that the translation is gone.
  EXPECT_EQ(std::memcmp(clip.a, id.a, 64), 0);
}

TEST_F(G3x, SettersPackTheirFields) {
  G3X_Init();
  G3X_SetClearColor(0x7FFF, 31, 0x7FFF, 63, TRUE);
  // Colour 0x7FFF, the fog flag 0x8000, alpha 31 at bit 16 and polygon id 63 at bit 24 combine to
  // 0x3F1FFFFF.
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR), 0x3F1FFFFFu);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  G3X_SetFog(1, 1, 5, 0x1234);
  EXPECT_EQ(GXi_Reg16(G3X_REG_FOG_OFFSET), 0x1234);
  // Initialisation left 0x0010; fog adds the enable bit 0x80, the mode bit 0x40 and the shift 5 at
  // bit 8.
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT), 0x05D0);
  G3X_SetFog(FALSE, 0, 0, 0x4321);
  // Switching fog off clears the enable bit alone: the offset, mode and shift passed with FALSE
  // are ignored.
  EXPECT_EQ(GXi_Reg16(G3X_REG_FOG_OFFSET), 0x1234);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT), 0x0550);
  // The acknowledge bits read back set until the next setter of bits 0-11.
  G3X_ResetListRamOverflow();
  G3X_ResetLineBufferUnderflow();
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x3000, 0x3000);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(TRUE);
  // Blending adds 0x08 and edge marking 0x20 to 0x0550. The exact value also shows that the two
  // acknowledge bits are no longer set.
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT), 0x0578);
  G3X_AlphaTest(TRUE, 9);
  EXPECT_EQ(GXi_Reg16(G3X_REG_ALPHA_TEST_REF), 9);
  G3X_AlphaTest(FALSE, 3);
  // Disabling the alpha test keeps the earlier reference of 9 and ignores the 3.
  EXPECT_EQ(GXi_Reg16(G3X_REG_ALPHA_TEST_REF), 9);
  G3X_SetShading(1);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT), 0x057A);
  G3X_SetFogColor(0x1234, 17);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 0x00111234u);
  G3X_SetDisp1DotDepth(0x7FFFFFFF);
  EXPECT_EQ(GXi_Reg16(G3X_REG_DISP_1DOT_DEPTH), 0x7FFF);
  G3X_SetHOffset(-3);
  EXPECT_EQ(GXi_Reg32(GX_REG_BG0OFS), 0xFFFFFFFDu);
  G3X_SetFifoIntrCond(1);
  // The condition is a two-bit field at bit 30, so 1 replaces the 2 that initialisation left
  // there.
  EXPECT_EQ(GXi_Reg32(G3_REG_GXSTAT), 0x40008000u);
  const u16 toon[32] = {1, 2, 3, 0x7FFF};
  G3X_SetToonTable(toon);
  // Byte offset 6 is the fourth 16-bit entry, the last non-zero one in the source table.
  EXPECT_EQ(GXi_Reg16(G3X_REG_TOON_TABLE + 6), 0x7FFF);
}

// A read while the engine reports busy gives -1 and leaves the output.
TEST_F(G3x, BusyReadsReportMinusOne) {
  // Bits 27, 14 and 0 are set together, so one register value makes all six readers below report
  // busy.
  GXi_Reg32(G3_REG_GXSTAT) = 0x08004001u;
  s32 v = 7;
  VEC_Vec p{1, 2, 3};
  FX_fx32 w = 4;
  VEC_Fx16 n{5, 6, 7};
  MTX_Mtx44 m{};
  EXPECT_EQ(G3X_GetMtxStackLevelPV(&v), -1);
  EXPECT_EQ(G3X_GetMtxStackLevelPJ(&v), -1);
  EXPECT_EQ(G3X_GetBoxTestResult(&v), -1);
  EXPECT_EQ(G3X_GetPositionTestResult(&p, &w), -1);
  EXPECT_EQ(G3X_GetVectorTestResult(&n), -1);
  EXPECT_EQ(G3X_GetClipMtx(&m), -1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(w, 4);
  EXPECT_NE(G3X_IsGeometryBusy(), 0);
  // Bits 8 to 12 hold 0x1A, which is 26, and bit 13 holds 1. The box result is returned unshifted,
  // hence 2 and not 1.
  GXi_Reg32(G3_REG_GXSTAT) = 0x3A02u;  // levels: position 26, projection 1; box inside
  EXPECT_EQ(G3X_GetMtxStackLevelPV(&v), 0);
  EXPECT_EQ(v, 26);
  EXPECT_EQ(G3X_GetMtxStackLevelPJ(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(G3X_GetBoxTestResult(&v), 0);
  EXPECT_EQ(v, 2);
}

int sHookCalls;
// Disarms itself, so a query that looks at the hook more than once still counts once, and the loop
// must arm it again before each query.
void CountHook() {
  sHookCalls++;
  SIM_G3PendingHook = nullptr;
}

TEST_F(G3x, EveryQueryRunsThePendingHookFirst) {
  s32 v;
  VEC_Vec p;
  FX_fx32 w;
  VEC_Fx16 n;
  MTX_Mtx44 m44;
  MTX_Mtx33 m33;
  sHookCalls = 0;
  const std::function<void()> queries[] = {
      [&] { G3X_IsGeometryBusy(); },          [&] { G3X_GetMtxStackLevelPV(&v); },
      [&] { G3X_GetMtxStackLevelPJ(&v); },    [&] { G3X_GetBoxTestResult(&v); },
      [&] { G3X_GetPositionTestResult(&p, &w); }, [&] { G3X_GetVectorTestResult(&n); },
      [&] { G3X_GetClipMtx(&m44); },          [&] { G3X_GetVectorMtx(&m33); },
  };
  for (auto &q : queries) {
    SIM_G3PendingHook = CountHook;
    q();
  }
  // One call for each of the eight queries; a query that ignored the hook would leave the count
  // short.
  EXPECT_EQ(sHookCalls, 8);
}

TEST_F(G3x, ProjectionsLoadWhenAsked) {
  MTX_Mtx44 out, want;
  // With the load flag FALSE the matrix goes to the output alone, and no message may reach the
  // engine.
  G3i_OrthoW_(4096, -4096, -4096, 4096, 4096, 8192, 4096, FALSE, &out);
  EXPECT_TRUE(sSeen.empty());
  MTX_OrthoW(4096, -4096, -4096, 4096, 4096, 8192, 4096, &want);
  EXPECT_EQ(std::memcmp(out.a, want.a, 64), 0);
  G3_OrthoW(4096, -4096, -4096, 4096, 4096, 8192, 4096, nullptr);
  // Loading takes two messages: a mode change to 0, then the 4x4 matrix. The null output shows
  // that a caller may ask for the load without the matrix.
  ASSERT_EQ(sSeen.size(), 2u);
  EXPECT_EQ(sSeen[0].type, 5u);
  EXPECT_EQ(sSeen[0].word, 0u);
  EXPECT_EQ(sSeen[1].type, 13u);
  EXPECT_EQ(sSeen[1].word, (u32)want.a[0]);
  sSeen.clear();
  const VEC_Vec pos{0, 0, 4096}, up{0, 4096, 0}, at{0, 0, 0};
  G3i_LookAt_(&pos, &up, &at, TRUE, nullptr);
  ASSERT_EQ(sSeen.size(), 2u);
  // The camera selects mode 2 and loads with type 14, not the type 13 used for the projection.
  EXPECT_EQ(sSeen[0].word, 2u);
  EXPECT_EQ(sSeen[1].type, 14u);
}

TEST_F(G3x, TextureMatricesShiftTheirCoordinateRows) {
  MTX_Mtx44 m;
  // Distinct elements, so that a swapped or wrongly shifted one shows.
  for (int i = 0; i < 16; i++) m.a[i] = i + 1;
  G3_LoadTexMtxTexCoord(&m);
  G3_LoadTexMtxEnv(&m);
  ASSERT_EQ(sSeen.size(), 4u);
  // Messages come in pairs, mode 3 followed by the matrix load, so 0 and 2 are the starts of the
  // two pairs.
  for (int k : {0, 2}) {
    EXPECT_EQ(sSeen[k].type, 5u);
    EXPECT_EQ(sSeen[k].word, 3u);
    EXPECT_EQ(sSeen[k + 1].type, 13u);
  }
  for (int i = 0; i < 16; i++) {
    // Element 8 holds 9 and must arrive as 0x90, while element 7 arrives unshifted as 8.
    EXPECT_EQ(sSeen[1].words[i], (u32)(i + 1) << (i >= 8 ? 4 : 0)) << i;
    EXPECT_EQ(sSeen[3].words[i], (u32)(i + 1) << (i < 12 ? 4 : 0)) << i;
  }
}

}  // namespace
