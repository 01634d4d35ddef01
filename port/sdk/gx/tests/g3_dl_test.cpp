// Display-list builders.
#include <cstring>
#include <functional>
#include <vector>

#include "gx/g3_dl.h"
#include "testsupport/machine_fixture.h"

namespace {

// The list is six words: begin and its parameter, the vertex command and its two parameters, then
// end. That makes the expected 24 bytes.
TEST(G3DisplayList, BeginVertexEnd) {
  u32 buf[16] = {};
  GXDLInfo info;
  G3_BeginMakeDL(&info, buf, sizeof buf);
  G3B_Begin(&info, 0);
  G3B_Vtx(&info, 1, 2, 3);
  G3B_End(&info);
  EXPECT_EQ(G3_EndMakeDL(&info), 24u);
  // The vertex packs x into the low and y into the high half of its first parameter, so 1 and 2
  // become 0x00020001; z has the next word to itself.
  const u32 want[] = {0x40, 0, 0x23, 0x00020001, 3, 0x41};
  EXPECT_EQ(std::memcmp(buf, want, sizeof want), 0);
  // The length field still holds the buffer's capacity of 64 bytes, not the 24 bytes used.
  EXPECT_EQ(info.length, sizeof buf);
}

// The buffer is deliberately left unfilled: with no command written there is nothing to pad, and
// the size is zero.
TEST(G3DisplayList, UntouchedListIsEmpty) {
  u32 buf[4];
  GXDLInfo info;
  G3_BeginMakeDL(&info, buf, sizeof buf);
  EXPECT_EQ(G3_EndMakeDL(&info), 0u);
}

// Each writer: one command word with its opcode, then its packed parameters.
TEST(G3DisplayList, WriterPacking) {
  struct Case {
    const char *name;
    std::function<void(GXDLInfo *)> write;
    std::vector<u32> words;
  };
  // The one case that captures by reference uses this box, so it has to outlive the case table.
  // Its values pack in pairs, low half first: -1 and 2 become 0x0002FFFF.
  const GXBoxTestParam box = {-1, 2, -3, 4, 5, 6};
  // Several writers drop fraction bits before packing. Normal and LightVector shift by 3 (0x0FF8
  // becomes 0x1FF, -8 becomes 0x3FF in ten bits), Vtx10 by 6 (0x40 becomes 1), and TexCoord by 8
  // (0x10000 becomes 0x100). VtxDiff takes its ten-bit values unshifted. The palette base is
  // shifted by 3 for format 2 and by 4 otherwise, so 0x80 gives 0x10 or 0x08.
  const std::vector<Case> cases = {
      {"Nop", [](GXDLInfo *i) { G3B_Nop(i); }, {0x00}},
      {"MtxMode", [](GXDLInfo *i) { G3B_MtxMode(i, 2); }, {0x10, 2}},
      {"PushMtx", [](GXDLInfo *i) { G3B_PushMtx(i); }, {0x11}},
      {"PopMtx", [](GXDLInfo *i) { G3B_PopMtx(i, -2); }, {0x12, 0xFFFFFFFE}},
      {"StoreMtx", [](GXDLInfo *i) { G3B_StoreMtx(i, 30); }, {0x13, 30}},
      {"RestoreMtx", [](GXDLInfo *i) { G3B_RestoreMtx(i, 5); }, {0x14, 5}},
      {"Identity", [](GXDLInfo *i) { G3B_Identity(i); }, {0x15}},
      {"Scale", [](GXDLInfo *i) { G3B_Scale(i, 0x1000, -1, 2); }, {0x1B, 0x1000, 0xFFFFFFFF, 2}},
      {"Translate", [](GXDLInfo *i) { G3B_Translate(i, 1, 2, 3); }, {0x1C, 1, 2, 3}},
      {"Color", [](GXDLInfo *i) { G3B_Color(i, 0x7FFF); }, {0x20, 0x7FFF}},
      {"Normal", [](GXDLInfo *i) { G3B_Normal(i, 0x0FF8, -8, 0); }, {0x21, 0x1FF | 0x3FF << 10}},
      {"TexCoord", [](GXDLInfo *i) { G3B_TexCoord(i, 0x10000, -0x100); }, {0x22, 0x100 | 0xFFFFu << 16}},
      {"Vtx", [](GXDLInfo *i) { G3B_Vtx(i, -1, 0x1000, -2); }, {0x23, 0x1000FFFF, 0xFFFE}},
      {"Vtx10", [](GXDLInfo *i) { G3B_Vtx10(i, 0x40, -0x40, 0x7FC0); }, {0x24, 1 | 0x3FF << 10 | 0x1FF << 20}},
      {"VtxXY", [](GXDLInfo *i) { G3B_VtxXY(i, -1, 2); }, {0x25, 0x0002FFFF}},
      {"VtxXZ", [](GXDLInfo *i) { G3B_VtxXZ(i, 3, 4); }, {0x26, 0x00040003}},
      {"VtxYZ", [](GXDLInfo *i) { G3B_VtxYZ(i, 5, -6); }, {0x27, 0xFFFA0005}},
      {"VtxDiff", [](GXDLInfo *i) { G3B_VtxDiff(i, -1, 1, 0x200); }, {0x28, 0x3FF | 1 << 10 | 0x200 << 20}},
      {"PolygonAttr", [](GXDLInfo *i) { G3B_PolygonAttr(i, 0xF, 1, 2, 63, 31, 0x8000); },
       {0x29, 0xF | 1 << 4 | 2 << 6 | 0x8000 | 31 << 16 | 63u << 24}},
      {"TexImageParam", [](GXDLInfo *i) { G3B_TexImageParam(i, 7, 3, 7, 7, 3, 3, 1, 0x7FFF8); },
       {0x2A, 0xFFFF | 3 << 16 | 3 << 18 | 7 << 20 | 7 << 23 | 7 << 26 | 1 << 29 | 3u << 30}},
      {"TexPlttBase 4-colour", [](GXDLInfo *i) { G3B_TexPlttBase(i, 0x80, 2); }, {0x2B, 0x10}},
      {"TexPlttBase other", [](GXDLInfo *i) { G3B_TexPlttBase(i, 0x80, 3); }, {0x2B, 0x08}},
      {"DiffAmb", [](GXDLInfo *i) { G3B_MaterialColorDiffAmb(i, 0x1234, 0x7FFF, TRUE); },
       {0x30, 0x1234 | 0x8000 | 0x7FFFu << 16}},
      {"SpecEmi", [](GXDLInfo *i) { G3B_MaterialColorSpecEmi(i, 0x21, 0x42, FALSE); }, {0x31, 0x21 | 0x42 << 16}},
      {"LightVector", [](GXDLInfo *i) { G3B_LightVector(i, 3, -0x1000, 0, 0x0FF8); },
       {0x32, 0x200 | 0x1FF << 20 | 3u << 30}},
      {"LightColor", [](GXDLInfo *i) { G3B_LightColor(i, 2, 0x7C1F); }, {0x33, 0x7C1F | 2u << 30}},
      {"Begin", [](GXDLInfo *i) { G3B_Begin(i, 3); }, {0x40, 3}},
      {"End", [](GXDLInfo *i) { G3B_End(i); }, {0x41}},
      {"SwapBuffers", [](GXDLInfo *i) { G3B_SwapBuffers(i, 1, 1); }, {0x50, 3}},
      {"ViewPort", [](GXDLInfo *i) { G3B_ViewPort(i, 1, 2, 255, 191); }, {0x60, 1 | 2 << 8 | 255 << 16 | 191u << 24}},
      {"BoxTest", [&](GXDLInfo *i) { G3B_BoxTest(i, &box); }, {0x70, 0x0002FFFF, 0x0004FFFD, 0x00060005}},
      {"PositionTest", [](GXDLInfo *i) { G3B_PositionTest(i, 1, -1, 7); }, {0x71, 0xFFFF0001, 7}},
      {"VectorTest", [](GXDLInfo *i) { G3B_VectorTest(i, 8, 16, -8); }, {0x72, 1 | 2 << 10 | 0x3FFu << 20}},
      {"Direct2", [](GXDLInfo *i) { G3B_Direct2(i, 0x1B, 9, 8); }, {0x1B, 9, 8}},
  };
  for (const Case &c : cases) {
    u32 buf[40];
    // The non-zero fill exposes a word that a writer skipped, and makes the zero word of the
    // closing Nop a real observation.
    std::memset(buf, 0xCC, sizeof buf);
    GXDLInfo info;
    G3_BeginMakeDL(&info, buf, sizeof buf);
    c.write(&info);
    G3B_Nop(&info);  // the writer moved exactly past its words
    // The extra word is the Nop. A wrong size ends the whole test here, since the word comparisons
    // below would then be misaligned.
    ASSERT_EQ(G3_EndMakeDL(&info), 4 * (c.words.size() + 1)) << c.name;
    for (size_t k = 0; k < c.words.size(); k++) EXPECT_EQ(buf[k], c.words[k]) << c.name << " word " << k;
    EXPECT_EQ(buf[c.words.size()], 0u) << c.name;
  }
}

TEST(G3DisplayList, MatrixWriters) {
  MTX_Mtx44 m44;
  // Runs from -0x300 up to 0xC00, so the matrix has negative elements as well as positive ones.
  // The unsigned subtraction wraps and the cast brings back the sign.
  for (u32 k = 0; k < 16; k++) m44.a[k] = (FX_fx32)(k * 0x100 - 0x300);
  MTX_Mtx43 m43;
  MTX_Mtx33 m33;
  for (u32 k = 0; k < 12; k++) m43.a[k] = (FX_fx32)k + 1;
  for (u32 k = 0; k < 9; k++) m33.a[k] = -(FX_fx32)k;
  VEC_Vec t = {7, 8, 9};
  u32 buf[128] = {};
  GXDLInfo info;
  G3_BeginMakeDL(&info, buf, sizeof buf);
  G3B_LoadMtx44(&info, &m44);
  G3B_MultMtx43(&info, &m43);
  G3B_MultMtx33(&info, &m33);
  G3B_MultTransMtx33(&info, &m33, &t);
  // One command word plus 16, 12, 9 and 12 parameters: 53 words in total.
  ASSERT_EQ(G3_EndMakeDL(&info), 4u * (17 + 13 + 10 + 13));
  const u32 *w = buf;
  EXPECT_EQ(w[0], 0x16u);
  EXPECT_EQ(std::memcmp(w + 1, m44.a, 64), 0);
  w += 17;
  EXPECT_EQ(w[0], 0x19u);
  EXPECT_EQ(std::memcmp(w + 1, m43.a, 48), 0);
  w += 13;
  EXPECT_EQ(w[0], 0x1Au);
  EXPECT_EQ(std::memcmp(w + 1, m33.a, 36), 0);
  w += 10;
  // A 3x3 matrix with a translation is sent as the 4x3 multiply, the same opcode as G3B_MultMtx43:
  // nine matrix words, then the vector in words 10 to 12.
  EXPECT_EQ(w[0], 0x19u);
  EXPECT_EQ(std::memcmp(w + 1, m33.a, 36), 0);
  EXPECT_EQ(w[10], 7u);
  EXPECT_EQ(w[12], 9u);

  // Texture-matrix lists: mode 3, then the 4x4 load with its words shifted.
  std::memset(buf, 0, sizeof buf);
  G3_BeginMakeDL(&info, buf, sizeof buf);
  G3B_LoadTexMtxTexCoord(&info, &m44);
  G3B_LoadTexMtxEnv(&info, &m44);
  // Two lists of 19 words, each made of the mode command with its parameter and the load command
  // with 16 elements.
  ASSERT_EQ(G3_EndMakeDL(&info), 4u * 38);
  for (u32 form = 0; form < 2; form++) {
    const u32 *p = buf + 19 * form;
    EXPECT_EQ(p[0], 0x10u);
    EXPECT_EQ(p[1], 3u);
    EXPECT_EQ(p[2], 0x16u);
    for (u32 k = 0; k < 16; k++) {
      // The texture-coordinate form scales elements 8 to 15 by 16, the environment form elements 0
      // to 11. Casting to unsigned before the shift keeps the negative elements well defined.
      bool shifted = form == 0 ? k >= 8 : k < 12;
      EXPECT_EQ(p[3 + k], (u32)m44.a[k] << (shifted ? 4 : 0)) << form << " " << k;
    }
  }

  // The packed form shares one command word; the end pads it.
  std::memset(buf, 0xCC, sizeof buf);
  G3_BeginMakeDL(&info, buf, sizeof buf);
  G3C_LoadTexMtxTexCoord(&info, &m44);
  // One word shared by both commands, one mode parameter and 16 matrix elements.
  ASSERT_EQ(G3_EndMakeDL(&info), 4u * 18);
  // Opcodes fill the word from the low byte: 0x10 first, then 0x16. The upper two bytes must be
  // zero in spite of the 0xCC fill, which shows that the padding was written.
  EXPECT_EQ(buf[0], 0x1610u);
  EXPECT_EQ(buf[1], 3u);
  // Element 8 is 0x500, so the shifted word is 0x5000.
  EXPECT_EQ(buf[2 + 8], (u32)m44.a[8] << 4);
}

}  // namespace
