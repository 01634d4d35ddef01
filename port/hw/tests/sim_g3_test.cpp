// The 3D command road: immediate calls, the handler, display lists, the
// geometry engine's reads and the object tags.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "testsupport/capture.h"
#include "gx/g3_dl.h"
#include "hw/g3sim.h"
#include "vcap_testing.h"

using namespace vcaptest;

// Recording on unless an entry's environment says otherwise.
static const int kEnv = setenv("QZPORT_VCAPTURE", "caps", 0);

// Every message the program sends passes here (linked with --wrap).
static std::vector<draw_msg> sSent;
// The linker's --wrap option sends outside calls of SIM_HandleG3Command to the __wrap_ function
// and keeps the real handler reachable under the __real_ name.
extern "C" void __real_SIM_HandleG3Command(draw_msg *msg);
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *msg) {
  // The copy is taken before the real handler runs, because the handler rewrites messages in
  // place: a relative vertex of type 27 comes back as type 23. sSent therefore holds what was
  // sent, not what it became. It grows with each message, so a test that counts entries clears it
  // first.
  sSent.push_back(*msg);
  __real_SIM_HandleG3Command(msg);
}

// Its own scope: the cases of a test program compile in batches.
namespace sim_g3_test {
namespace {

using G3Message = RoadCase;
using G3Handler = RoadCase;
using G3Geometry = RoadCase;
using G3ListTable = RoadCase;
using G3Tags = RoadCase;
using G3TagsEnv = RoadCase;

// 1.0 in fixed point with 12 fraction bits, so One / 2 is 2048 and stands for 0.5.
constexpr FX_fx32 One = 4096;

// Copies n 32-bit words out of the register block, starting at a byte offset. Since the result is
// a copy, a test can keep it and compare it with the registers after further commands.
std::vector<s32> Regs(u32 offset, u32 n) {
  std::vector<s32> v(n);
  std::memcpy(v.data(), s_ioreg9 + offset, 4 * n);
  return v;
}
// The sixteen words lie row by row with the translation in the last row, so elements 12, 13 and 14
// are x, y and z after the projection is applied.
std::vector<s32> Clip() { return Regs(G3_REG_CLIPMTX, 16); }
std::vector<s32> Identity16() { return {One, 0, 0, 0, 0, One, 0, 0, 0, 0, One, 0, 0, 0, 0, One}; }
std::vector<s32> VecMtx() {
  std::vector<s32> v(9);
  G3SIM_GetVectorMtx33(v.data());
  return v;
}
// Bit 1 of the status word holds the answer of the latest box test, so it means something only
// after a Box call.
bool BoxInside() { return SIM_Read<u32>(s_ioreg9, G3_REG_GXSTAT) & 2; }

// Mode 2 loads the position and the vector matrix together, which is why mode 1 needs no identity
// of its own. The caller is left in mode 1. The matrix stacks keep whatever earlier pushes and
// stores put there.
void ResetMatrices() {
  for (u32 mode : {0u, 3u, 2u}) {
    G3_MtxMode(mode);
    G3_Identity();
  }
  G3_MtxMode(1);
}

// Parameters start at byte 8 of a message and word i goes to byte 8 + 4 * i, so Msg(25, {11, 12})
// puts 11 at byte 8 and 12 at byte 12. Bytes not given stay zero. Nothing checks the count, so the
// words must fit into the message.
draw_msg Msg(u32 type, std::initializer_list<u32> words) {
  draw_msg m{};
  m.type = type;
  u32 i = 0;
  for (u32 w : words) std::memcpy((u8 *)&m + 8 + 4 * i++, &w, 4);
  return m;
}

// Sends a box test: one corner followed by the extents along x, y and z, as six 16-bit values
// packed into the first 12 parameter bytes.
void Box(s16 x, s16 y, s16 z, s16 w, s16 h, s16 d) {
  draw_msg m{};
  m.type = 39;
  const s16 v[6] = {x, y, z, w, h, d};
  std::memcpy(m.params, v, sizeof v);
  SIM_HandleG3Command(&m);
}

// Just the six bytes of the three coordinates are compared; the rest of the payload is not part of
// the promise. The values cover a large positive, a negative and the highest 16-bit number.
TEST_F(G3Message, Vtx10AndVtxBuildTheSameMessage) {
  sSent.clear();
  G3_Vtx(0x1234, -5, 0x7FFF);
  G3_Vtx10(0x1234, -5, 0x7FFF);
  ASSERT_EQ(sSent.size(), 2u);
  EXPECT_EQ(sSent[0].type, 23u);
  EXPECT_EQ(sSent[1].type, 23u);
  EXPECT_EQ(std::memcmp((u8 *)&sSent[0] + 8, (u8 *)&sSent[1] + 8, 6), 0);
}

TEST_F(G3Handler, OpcodesAboveTheTableBecomeNoCommand) {
  ResetMatrices();
  G3_Translate(One, 0, 0);
  // 0x115 ends in the byte 0x15, so a handler that kept 8 bits would run an identity. 0x100000015
  // has its extra bit above the low 32 and does run as 0x15, which turns the message into type 10.
  for (u64 op : {0x115ull, 0x100000015ull, 0x99ull}) {
    draw_msg m{};
    m.type = 2;
    m.params[0] = op;
    SIM_HandleG3Command(&m);
    EXPECT_EQ(m.type, op == 0x100000015ull ? 10u : 47u) << op << ": the low 32 bits name the opcode";
  }
  // The 0x15 in the loop above reset the matrix. A new translation makes it differ from identity
  // again, so an identity run by mistake for 0x115 would show.
  G3_Translate(One, 0, 0);
  const auto later = Clip();
  for (u32 op : {0x115u, 0x99u}) {
    draw_msg one = Msg(1, {op});
    SIM_HandleG3Command(&one);
    EXPECT_EQ(one.type, 47u) << op;
  }
  EXPECT_EQ(Clip(), later);
  draw_msg id = Msg(1, {0x15});
  SIM_HandleG3Command(&id);
  EXPECT_EQ(Clip(), Identity16());
}

TEST_F(G3Handler, WideVertexTakesItsSlotsAndEndsAsAVertex) {
  draw_msg m{};
  m.type = 2;
  // In a type 2 message each parameter fills a 64-bit slot of its own, so x, y and z sit in
  // params[1] to params[3], and -7 is sign-extended to the full width.
  m.params[0] = 0x23;
  m.params[1] = (u64)(s64)-7;
  m.params[2] = 300;
  m.params[3] = 0x7FF;
  SIM_HandleG3Command(&m);
  EXPECT_EQ(m.type, 23u);
  // A difference of zero then sits on the same place.
  draw_msg d = Msg(27, {0});
  // The handler writes the resulting absolute coordinates back into the message at bytes 8, 10 and
  // 12. A zero difference is thus a way to read the last vertex.
  SIM_HandleG3Command(&d);
  EXPECT_EQ(d.type, 23u);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 8), -7);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 10), 300);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 12), 0x7FF);
}

TEST_F(G3Handler, RelativeVerticesStartFromTheLastVertexOrPositionTest) {
  // Before any absolute vertex the relative forms start from zero.
  draw_msg first = Msg(27, {1u | (0x3FFu << 10)});
  // Type 27 packs three signed 10-bit differences into one word, x lowest. 0x3FF is -1, so from
  // zero the vertex becomes (1, -1, 0).
  SIM_HandleG3Command(&first);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&first, 8), 1);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&first, 10), -1);

  // A position test also moves the point that relative vertices start from, here to (100, 200,
  // 300).
  draw_msg pos{};
  pos.type = 40;
  const s16 p[3] = {100, 200, 300};
  std::memcpy(pos.params, p, 6);
  SIM_HandleG3Command(&pos);
  // The rows build on each other, so their order matters. Type 27 adds (2, -2, 5) to (100, 200,
  // 300). Type 24 then gives x and y and keeps z at 305, type 25 keeps y at 8, and type 26 keeps x
  // at 11. Type 22 is absolute with 10-bit values times 64: 1 becomes 64, and 0x200, which is
  // -512, becomes -32768.
  struct Case {
    draw_msg m;
    s16 x, y, z;
  } cases[] = {
      {Msg(27, {2u | (0x3FEu << 10) | (5u << 20)}), 102, 198, 305},
      {Msg(24, {(u32)(u16)-9 | 8u << 16}), -9, 8, 305},
      {Msg(25, {11u, 12u}), 11, 8, 12},
      {Msg(26, {13u << 16, 14u}), 11, 13, 14},
      {Msg(22, {1u | 2u << 10 | 0x200u << 20}), 64, 128, -32768},
  };
  for (auto &c : cases) {
    // Saved first, because the handler overwrites the type and the failure text should name the
    // form that was sent.
    const u32 type = c.m.type;
    SIM_HandleG3Command(&c.m);
    EXPECT_EQ(c.m.type, 23u) << type;
    EXPECT_EQ(SIM_Read<s16>((u8 *)&c.m, 8), c.x) << type;
    EXPECT_EQ(SIM_Read<s16>((u8 *)&c.m, 10), c.y) << type;
    EXPECT_EQ(SIM_Read<s16>((u8 *)&c.m, 12), c.z) << type;
  }
}

int sHookCalls;
void CountHook() { sHookCalls++; }

// The relative vertex counts twice, once as type 27 and once as the type 23 it is rewritten to,
// which brings the count from 1 to 3.
TEST_F(G3Handler, PendingHookRunsBeforeEachCommandAndRewrite) {
  sHookCalls = 0;
  SIM_G3PendingHook = CountHook;
  G3_Identity();
  EXPECT_EQ(sHookCalls, 1);
  draw_msg d = Msg(27, {0});
  SIM_HandleG3Command(&d);
  EXPECT_EQ(sHookCalls, 3);
  // The bytes of the first word are 0x10, 0x15, 0 and 0. The zero bytes do nothing but still call
  // the hook, and the second word is the mode for 0x10.
  const u32 list[] = {0x00001510, 1};  // two commands
  SendList(list, sizeof list);
  EXPECT_EQ(sHookCalls, 4 + 4);  // the message, then four command bytes
  // The hook is a global pointer, so it is cleared to keep later commands from calling CountHook.
  SIM_G3PendingHook = nullptr;
}

TEST_F(G3Handler, ListsRunWholeWordsAndCutCommandsWithZeros) {
  ResetMatrices();
  G3_MtxMode(2);
  // Length 0, a null block and four zero bytes run nothing.
  SendList(nullptr, 0);
  // A list message with all fields zero, so it carries neither an address nor a length.
  draw_msg none{};
  none.type = 46;
  SIM_HandleG3Command(&none);
  const u32 zeros[] = {0};
  SendList(zeros, 4);
  G3_Scale(2 * One, One, One);
  EXPECT_EQ(VecMtx()[0], 2 * One) << "still in mode 2";

  // A mode command cut off at the end runs as mode 0: the scale then misses
  // the vector matrix. Bytes past the last whole word are never read.
  const u8 cut[6] = {0x10, 0, 0, 0, 2, 0};
  SendList(cut, sizeof cut);
  G3_Scale(2 * One, One, One);
  EXPECT_EQ(VecMtx()[0], 2 * One);
}

// Type 3 has the opcode in byte 8 and one 32-bit list word in each following 64-bit slot. For 0x23
// the word 0x00020001 holds x = 1 in its low half and y = 2 in its high half, and the next slot
// holds z. Type 2 differs in giving each coordinate its own slot.
TEST_F(G3Handler, SingleCommandsByOpcodeRunAsShortLists) {
  draw_msg m{};
  m.type = 3;
  *((u8 *)&m + 8) = 0x23;
  m.params[1] = 0x00020001;
  m.params[2] = 3;
  SIM_HandleG3Command(&m);
  draw_msg d = Msg(27, {0});
  SIM_HandleG3Command(&d);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 8), 1);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 10), 2);
  EXPECT_EQ(SIM_Read<s16>((u8 *)&d, 12), 3);
}

TEST_F(G3Geometry, IdentityAndTests) {
  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(1);
  G3_Identity();
  EXPECT_EQ(Clip(), Identity16());
  draw_msg pos{};
  pos.type = 40;
  SIM_HandleG3Command(&pos);
  // The origin through identity matrices stays at zero and gets a w of 1.0.
  EXPECT_EQ(Regs(G3_REG_POSTEST, 4), (std::vector<s32>{0, 0, 0, One}));
  G3_MtxMode(2);
  G3_Identity();
  // A vector component has 10 bits with 9 fraction bits, the result 12 fraction bits. So 511
  // becomes 511 * 8 = 4088, just under 1.0.
  draw_msg vt = Msg(41, {511});
  SIM_HandleG3Command(&vt);
  EXPECT_EQ(SIM_Read<s16>(s_ioreg9, G3_REG_VECTEST), 4088);
  EXPECT_EQ(SIM_Read<s16>(s_ioreg9, G3_REG_VECTEST + 2), 0);
}

// Under identity matrices the view volume runs from -1.0 to 1.0 on each axis. The first box spans
// -0.5 to 0.5 and is inside; the second starts at x = 2.0 and misses it.
TEST_F(G3Geometry, BoxTestAndTheAttributesLatchedAtBegin) {
  ResetMatrices();
  G3_PolygonAttr(0, 0, 0, 0, 31, 0);
  G3_Begin(0);
  Box(-One / 2, -One / 2, -One / 2, One, One, One);
  EXPECT_TRUE(BoxInside());
  Box(2 * One, -One / 2, -One / 2, One, One, One);
  EXPECT_FALSE(BoxInside());
  // Deeper than the view volume: every face that reaches inside also crosses
  // the far plane, so the box is out while bit 12 latched at begin is clear.
  const auto crossFar = [] { Box(-One / 2, -One / 2, -2 * One, One, One, 4 * One); };
  crossFar();
  EXPECT_FALSE(BoxInside());
  // Attributes set here wait for the next G3_Begin, so the first crossFar still uses the old ones
  // and the second, after the begin, sees bit 12.
  G3_PolygonAttr(0, 0, 0, 0, 31, 0x1000);
  crossFar();
  EXPECT_FALSE(BoxInside()) << "no new begin: the old attributes hold";
  G3_Begin(0);
  crossFar();
  EXPECT_TRUE(BoxInside());
}

TEST_F(G3Geometry, PushTranslatePopInModeTwo) {
  ResetMatrices();
  G3_MtxMode(0);
  const MTX_Mtx44 proj = {{{{One, 0, 0, 0}, {0, 2 * One, 0, 0}, {0, 0, One, 0}, {0, 0, 0, One}}}};
  G3_LoadMtx44(&proj);
  G3_MtxMode(2);
  const MTX_Mtx43 m = {{{{One, 0, 0}, {0, One, 0}, {0, 0, One}, {5 * One, 6 * One, 7 * One}}}};
  G3_LoadMtx43(&m);
  const auto loaded = Clip();
  G3_PushMtx();
  G3_Translate(One, One, One);
  // Proves that the translation changed something; without this the comparison after the pop could
  // pass even if push and pop did nothing.
  EXPECT_NE(Clip(), loaded);
  G3_PopMtx(1);
  EXPECT_EQ(Clip(), loaded);
  EXPECT_EQ(loaded[13], 12 * One);  // 6.0 x 2.0 in y
  G3_Scale(3 * One, One, One);
  EXPECT_EQ(VecMtx()[0], 3 * One) << "scale in mode 2 reaches the vector matrix";
}

// The new matrix is applied in front of the current one, so the translation row stays (1.0, 2.0,
// 3.0). In the other order the rotation would turn it into (-2.0, 1.0, 3.0).
TEST_F(G3Geometry, MultiplyThreeByThreeKeepsTheTranslation) {
  ResetMatrices();
  G3_Translate(One, 2 * One, 3 * One);
  const MTX_Mtx33 r = {{{{0, One, 0}, {-One, 0, 0}, {0, 0, One}}}};
  G3_MultMtx33(&r);
  const auto c = Clip();
  EXPECT_EQ((std::vector<s32>(c.begin() + 12, c.end())), (std::vector<s32>{One, 2 * One, 3 * One, One}));
  EXPECT_EQ(c[3], 0);
  EXPECT_EQ(c[1], One);
}

TEST_F(G3Geometry, StacksStayInsideThemselves) {
  ResetMatrices();
  G3_MtxMode(0);
  const MTX_Mtx44 proj = {{{{2 * One, 0, 0, 0}, {0, One, 0, 0}, {0, 0, One, 0}, {0, 0, 0, One}}}};
  G3_LoadMtx44(&proj);
  G3_MtxMode(1);
  // 33 pushes: the last one lands on entry 0 again.
  for (int i = 0; i < 33; i++) {
    G3_Identity();
    G3_Translate(i * One, 0, 0);
    G3_PushMtx();
  }
  G3_PopMtx(1);
  EXPECT_EQ(Clip()[12], 32 * One * 2);
  G3_PopMtx(63);  // beyond the depth: slot 0, pointer 0
  EXPECT_EQ(Clip()[12], 32 * One * 2);
  G3_StoreMtx(33);  // slot 1
  // Identity in between makes x zero, so a restore that did nothing would be noticed.
  G3_Identity();
  G3_RestoreMtx(1);
  EXPECT_EQ(Clip()[12], 32 * One * 2);
  G3_MtxMode(0);
  G3_RestoreMtx(0);  // never stored: still the zero-initialised slot
  G3_MtxMode(0);
  G3_LoadMtx44(&proj);
  EXPECT_EQ(Clip()[0], 2 * One) << "the projection survived";
}

TEST_F(G3Geometry, InvalidModeIsStoredAndChangesNothing) {
  ResetMatrices();
  G3_Translate(One, 0, 0);
  const auto before = Clip();
  // Capturing covers the mode call alone, so the exact comparison sees that one warning. The
  // commands after it run with the stored mode 7, which selects no matrix.
  CaptureStdout();
  G3_MtxMode(7);
  const std::string out = CapturedStdout();
  EXPECT_EQ(out, "Warning: Invalid matrix mode 7\n");
  G3_Identity();
  G3_Translate(One, One, One);
  G3_PushMtx();
  G3_PopMtx(1);
  EXPECT_EQ(Clip(), before);
}

// A second swap leaves the flag as it is, and it stays set until the reset call clears it.
TEST_F(G3Geometry, SwapFlagIsSetOnceAndReset) {
  G3SIM_ResetSwapBuffersCall();
  EXPECT_FALSE(G3SIM_SwapBuffersCalledThisFrame());
  G3_SwapBuffers(0, 1);
  G3_SwapBuffers(1, 0);
  EXPECT_TRUE(G3SIM_SwapBuffersCalledThisFrame());
  G3SIM_ResetSwapBuffersCall();
  EXPECT_FALSE(G3SIM_SwapBuffersCalledThisFrame());
}

// Each row writes one command with a G3B_ writer and sends the same call
// immediately: both roads give the same console words and the same results.
struct Row {
  const char *name;
  // The writer appends to the display list that the test opens and closes around it, so a row must
  // not begin or end the list itself.
  std::function<void(GXDLInfo *)> list;
  std::function<void()> now;
};

TEST_F(G3ListTable, ListsMatchImmediateCalls) {
  // The tables are static so that the lambdas in the rows can use them without a capture. The
  // small odd values differ from each other, which makes a swapped or lost element visible.
  static const MTX_Mtx44 m44 = {{{{One, 1, 2, 3}, {4, One, 6, 7}, {8, 9, One, 11}, {100, 200, 300, One}}}};
  static const MTX_Mtx43 m43 = {{{{One, 1, 2}, {3, One, 5}, {6, 7, One}, {900, 800, 700}}}};
  static const MTX_Mtx33 m33 = {{{{0, One, 0}, {-One, 0, 0}, {0, 0, One}}}};
  static const VEC_Vec t = {One, -One, 2 * One};
  static u32 shin[32];
  // Puts i into all four bytes, for example 0x02020202 for i = 2, so each of the 32 words is
  // different.
  for (u32 i = 0; i < 32; i++) shin[i] = 0x01010101u * i;
  static const GXBoxTestParam box = {-One / 2, -One / 2, -One / 2, One, One, One};
  const std::vector<Row> rows = {
      {"MtxMode", [](GXDLInfo *i) { G3B_MtxMode(i, 2); }, [] { G3_MtxMode(2); }},
      {"PushMtx", [](GXDLInfo *i) { G3B_PushMtx(i); }, [] { G3_PushMtx(); }},
      {"PopMtx", [](GXDLInfo *i) { G3B_PopMtx(i, 1); }, [] { G3_PopMtx(1); }},
      {"StoreMtx", [](GXDLInfo *i) { G3B_StoreMtx(i, 3); }, [] { G3_StoreMtx(3); }},
      {"RestoreMtx", [](GXDLInfo *i) { G3B_RestoreMtx(i, 3); }, [] { G3_RestoreMtx(3); }},
      {"Identity", [](GXDLInfo *i) { G3B_Identity(i); }, [] { G3_Identity(); }},
      {"LoadMtx44", [](GXDLInfo *i) { G3B_LoadMtx44(i, &m44); }, [] { G3_LoadMtx44(&m44); }},
      {"LoadMtx43", [](GXDLInfo *i) { G3B_LoadMtx43(i, &m43); }, [] { G3_LoadMtx43(&m43); }},
      {"MultMtx44", [](GXDLInfo *i) { G3B_MultMtx44(i, &m44); }, [] { G3_MultMtx44(&m44); }},
      {"MultMtx43", [](GXDLInfo *i) { G3B_MultMtx43(i, &m43); }, [] { G3_MultMtx43(&m43); }},
      {"MultMtx33", [](GXDLInfo *i) { G3B_MultMtx33(i, &m33); }, [] { G3_MultMtx33(&m33); }},
      {"MultTransMtx33", [](GXDLInfo *i) { G3B_MultTransMtx33(i, &m33, &t); }, [] { G3_MultTransMtx33(&m33, &t); }},
      {"Scale", [](GXDLInfo *i) { G3B_Scale(i, 2 * One, One / 2, -One); }, [] { G3_Scale(2 * One, One / 2, -One); }},
      {"Translate", [](GXDLInfo *i) { G3B_Translate(i, One, -2 * One, 3); }, [] { G3_Translate(One, -2 * One, 3); }},
      {"Color", [](GXDLInfo *i) { G3B_Color(i, 0x7C1F); }, [] { G3_Color(0x7C1F); }},
      {"TexCoord", [](GXDLInfo *i) { G3B_TexCoord(i, 16 * One, -8 * One); }, [] { G3_TexCoord(16 * One, -8 * One); }},
      {"Vtx", [](GXDLInfo *i) { G3B_Vtx(i, 100, -200, 300); }, [] { G3_Vtx(100, -200, 300); }},
      {"PolygonAttr", [](GXDLInfo *i) { G3B_PolygonAttr(i, 3, 1, 2, 7, 31, 0x1000); },
       [] { G3_PolygonAttr(3, 1, 2, 7, 31, 0x1000); }},
      {"TexImageParam", [](GXDLInfo *i) { G3B_TexImageParam(i, 3, 1, 2, 3, 1, 2, 1, 0x1238); },
       [] { G3_TexImageParam(3, 1, 2, 3, 1, 2, 1, 0x1238); }},
      {"TexPlttBase4", [](GXDLInfo *i) { G3B_TexPlttBase(i, 0x1238, 2); }, [] { G3_TexPlttBase(0x1238, 2); }},
      {"TexPlttBase", [](GXDLInfo *i) { G3B_TexPlttBase(i, 0x1230, 3); }, [] { G3_TexPlttBase(0x1230, 3); }},
      {"DiffAmb", [](GXDLInfo *i) { G3B_MaterialColorDiffAmb(i, 0x1234, 0x4321, TRUE); },
       [] { G3_MaterialColorDiffAmb(0x1234, 0x4321, TRUE); }},
      {"SpecEmi", [](GXDLInfo *i) { G3B_MaterialColorSpecEmi(i, 0x0123, 0x3210, FALSE); },
       [] { G3_MaterialColorSpecEmi(0x0123, 0x3210, FALSE); }},
      {"LightVector", [](GXDLInfo *i) { G3B_LightVector(i, 2, One - 1, -One, 100); },
       [] { G3_LightVector(2, One - 1, -One, 100); }},
      {"LightColor", [](GXDLInfo *i) { G3B_LightColor(i, 3, 0x7FFF); }, [] { G3_LightColor(3, 0x7FFF); }},
      {"Shininess", [](GXDLInfo *i) { G3B_Shininess(i, shin); }, [] { G3_Shininess(shin); }},
      {"Begin", [](GXDLInfo *i) { G3B_Begin(i, 1); }, [] { G3_Begin(1); }},
      {"End", [](GXDLInfo *i) { G3B_End(i); }, [] { G3_End(); }},
      {"ViewPort", [](GXDLInfo *i) { G3B_ViewPort(i, 1, 2, 254, 190); }, [] { G3_ViewPort(1, 2, 254, 190); }},
      {"BoxTest", [](GXDLInfo *i) { G3B_BoxTest(i, &box); }, [] { Box(-One / 2, -One / 2, -One / 2, One, One, One); }},
      {"Direct1", [](GXDLInfo *i) { G3B_Direct1(i, 0x29, 0x001F00C0); }, [] { G3_Direct1(0x29, 0x001F00C0); }},
  };
  // A scene state that makes every matrix command visible.
  const auto setup = [] {
    // Runs before both roads so they start from the same matrices. Push and store save the
    // translated matrix, and the rotation by 30 degrees comes afterwards (sine 0.5, cosine 3547 /
    // 4096), so that a pop or restore has a visible effect. Mode 2 is left on, and the begin
    // latches the attributes.
    ResetMatrices();
    G3_MtxMode(0);
    const MTX_Mtx44 proj = {{{{One, 0, 0, 0}, {0, One, 0, 0}, {0, 0, -One, -One}, {0, 0, -One / 4, 0}}}};
    G3_LoadMtx44(&proj);
    G3_MtxMode(2);
    G3_Translate(One / 8, One / 4, -2 * One);
    G3_PushMtx();
    G3_StoreMtx(3);
    G3_RotY(One / 2, 3547);
    G3_Begin(0);
  };
  // Registers that the row itself may have changed are read first; then a position and a vector
  // test push fixed input through the matrices. The fractions do not divide evenly, which also
  // brings rounding into the comparison.
  const auto results = [] {
    std::vector<s32> r = Clip();
    for (s32 v : VecMtx()) r.push_back(v);
    r.push_back(BoxInside());
    draw_msg pos{};
    pos.type = 40;
    const s16 p[3] = {One / 3, -One / 5, One / 7};
    std::memcpy(pos.params, p, 6);
    SIM_HandleG3Command(&pos);
    for (s32 v : Regs(G3_REG_POSTEST, 4)) r.push_back(v);
    draw_msg vt = Msg(41, {0x12345678});
    SIM_HandleG3Command(&vt);
    for (int i = 0; i < 3; i++) r.push_back(SIM_Read<s16>(s_ioreg9, G3_REG_VECTEST + 2 * i));
    return r;
  };
  for (const Row &row : rows) {
    setup();
    // 256 bytes are enough for the longest row, the shininess table with its 32 words and one
    // command word.
    u32 buf[64] = {};
    GXDLInfo info;
    G3_BeginMakeDL(&info, buf, sizeof buf);
    row.list(&info);
    const u32 len = G3_EndMakeDL(&info);
    // Recording covers the sending alone. The probes in results() send commands too and would
    // otherwise end up in the comparison.
    std::vector<Cmd> viaList = RecordedBy([&] { SendList(buf, len); });
    const auto listResults = results();
    setup();
    std::vector<Cmd> viaNow = RecordedBy(row.now);
    const auto nowResults = results();
    for (Cmd &c : viaList) {
      // The origin is the one field in which the two roads may differ. It is checked for the list
      // road and then cleared, so the comparison below covers the rest.
      EXPECT_EQ(c.origin, 0x02u) << row.name;
      c.origin = 0;
    }
    EXPECT_EQ(viaList, viaNow) << row.name;
    EXPECT_EQ(listResults, nowResults) << row.name;
    // Two empty recordings would also be equal, so this makes sure the command was recorded at
    // all.
    EXPECT_FALSE(viaNow.empty()) << row.name;
  }
}

TEST_F(G3Tags, IdsStayPerAddressAndWrap) {
  SIM_G3TagEnable(0);
  int a, b;
  EXPECT_EQ(SIM_G3TagId(&a), 0u) << "off";
  SIM_G3TagEnable(1);
  EXPECT_EQ(SIM_G3TagId(nullptr), 0u);
  EXPECT_EQ(SIM_G3TagId(&a), 1u) << "nothing was made while off";
  EXPECT_EQ(SIM_G3TagId(&b), 2u);
  EXPECT_EQ(SIM_G3TagId(&a), 1u);
  // Dropping forgets the address but does not free its number: the next request gives 3, not 1
  // again.
  SIM_G3TagDrop(&a);
  EXPECT_EQ(SIM_G3TagId(&a), 3u);
  // Each drop forces a new id, so the loop uses up the whole 24-bit range. ASSERT stops at the
  // first wrong id instead of reporting millions. After 0xFFFFFF the count goes on at 1, since 0
  // means no tag.
  for (u32 id = 4; id <= 0xFFFFFF; id++) {
    SIM_G3TagDrop(&a);
    ASSERT_EQ(SIM_G3TagId(&a), id);
  }
  SIM_G3TagDrop(&a);
  EXPECT_EQ(SIM_G3TagId(&a), 1u);
  SIM_G3TagEnable(0);
}

TEST_F(G3Tags, TagsReachTheCaptureOnlyWhenOn) {
  SIM_G3TagEnable(0);
  const auto off = RecordedBy([] { SIM_G3Tag(1, 2, 3); });
  EXPECT_TRUE(off.empty());
  SIM_G3TagEnable(1);
  const auto on = RecordedBy([] { SIM_G3Tag(0x01000005, 7, 9); });
  ASSERT_EQ(on.size(), 1u);
  // One call makes one record that carries the three words unchanged and in call order.
  EXPECT_EQ(on[0], (Cmd{0, 0x08, {0x01000005, 7, 9}}));
  SIM_G3TagEnable(0);
}

TEST_F(G3TagsEnv, TaggingFromTheEnvironmentStaysOn) {
  VCAP_NEEDS_ENV("QZPORT_VCAPTURE_TAGS", "1");
  EXPECT_EQ(SIM_G3TagOn, 1u);
  // Switching off is refused when the environment asked for tagging: the call answers 1 and ids
  // are still handed out.
  EXPECT_EQ(SIM_G3TagEnable(0), 1u);
  int a;
  EXPECT_EQ(SIM_G3TagId(&a), 1u);
}

TEST_F(G3TagsEnv, OnlyAWholeNumberAboveZeroTurnsTaggingOn) {
  const char *v = std::getenv("QZPORT_VCAPTURE_TAGS");
  // Skips when the variable is unset or exactly 1, because the checks below expect tagging to be
  // off for the value given.
  if (!v || std::string(v) == "1") GTEST_SKIP() << "needs QZPORT_VCAPTURE_TAGS other than 1";
  EXPECT_EQ(SIM_G3TagOn, 0u) << v;
  EXPECT_EQ(SIM_G3TagEnable(0), 0u);
}

}  // namespace
}  // namespace sim_g3_test
