// Resource files and their dictionaries, on files from the fixture builder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "g3d/g3d_res.h"
#include "g3d_resfix.h"

namespace {

using g3dfix::Bytes;

// The numbers step by 37 modulo 1000, which shares no factor with 1000, so up to 1000 names stay
// distinct yet arrive out of sorted order: 0, 37, 74 and so on, with index 28 giving 36. The
// buffer holds the 16 characters a dictionary name can have and a terminating zero.
std::vector<std::string> Names(size_t n, const char *stem) {
  std::vector<std::string> v;
  char b[17];
  for (size_t i = 0; i < n; i++) {
    std::snprintf(b, sizeof b, "%s%zu", stem, i * 37 % 1000);
    v.push_back(b);
  }
  return v;
}

// Entry i holds 0x1000 + i, so the word a lookup returns shows which entry it came from.
std::vector<u32> Values(size_t n) {
  std::vector<u32> v;
  for (size_t i = 0; i < n; i++) v.push_back(0x1000 + (u32)i);
  return v;
}

// The result points into b, so it holds only while b lives and is not resized.
const G3dNameDict *D(const Bytes &b) { return (const G3dNameDict *)b.data(); }

// The builder's own check: every stored name is found at its index, with
// its entry; absent names and near misses are not.
TEST(G3dResFixture, EveryStoredNameIsFoundAndNoOther) {
  // The sizes cover the empty dictionary, both sides of the change from linear to tree search at
  // 16, and 255, the largest count that fits the dictionary's one-byte field.
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 64u, 255u}) {
    SCOPED_TRACE(n);
    const auto names = Names(n, "tex_");
    const Bytes b = g3dfix::Dict(names, 4, Values(n));
    for (size_t i = 0; i < n; i++) {
      const G3dResName k = g3dfix::Name(names[i]);
      ASSERT_EQ(QVS_G3dGetResDictIdxByName(D(b), &k), (int)i) << names[i];
      u32 v;
      std::memcpy(&v, QVS_G3dGetResDataByName(D(b), &k), 4);
      EXPECT_EQ(v, 0x1000 + i);
      EXPECT_EQ(std::memcmp(QVS_G3dGetResNameByIdx(D(b), (u32)i), &k, 16), 0);
      G3dResName near = k;
      near.name[15] = 1;  // a byte after the terminating zero
      EXPECT_EQ(QVS_G3dGetResDictIdxByName(D(b), &near), -1);
      near = k;
      // Flipping 0x20 turns the leading t into T, so a lookup that ignored case would fail here.
      near.name[0] ^= 0x20;
      EXPECT_EQ(QVS_G3dGetResDataByName(D(b), &near), nullptr);
    }
    // The stem alone is a prefix of each stored name, and 9999 lies beyond the numbers Names can
    // produce, which stay below 1000.
    for (const char *absent : {"", "tex_", "tex_9999", "other"}) {
      const G3dResName k = g3dfix::Name(absent);
      EXPECT_EQ(QVS_G3dGetResDictIdxByName(D(b), &k), -1) << absent;
    }
  }
}

// Below 16 entries the names are compared one by one; from 16 the tree
// decides: with the tree wiped, 15 entries are still found and 16 are not.
TEST(G3dResDict, FifteenAreSearchedLinearlySixteenThroughTheTree) {
  for (size_t n : {15u, 16u}) {
    const auto names = Names(n, "m");
    Bytes b = g3dfix::Dict(names, 4, Values(n));
    // The tree starts at byte 8 and has one 4-byte node for the head and one for each entry, hence
    // n + 1 nodes. Entries and names behind it stay whole, so only a search that relies on the
    // nodes is affected.
    std::memset(&b[8], 0, 4 * (n + 1));
    // Index 3 gives the name m111, since 3 * 37 is 111.
    const G3dResName k = g3dfix::Name(names[3]);
    EXPECT_EQ(QVS_G3dGetResDictIdxByName(D(b), &k), n < 16 ? 3 : -1) << n;
  }
}

// A damaged tree naming bit 128 or more ends the walk: nothing past the
// caller's 16-byte name is read.
TEST(G3dResDict, ATreeNodeBeyondTheNameBitsFindsNothing) {
  const auto names = Names(20, "n");
  Bytes b = g3dfix::Dict(names, 4, Values(20));
  const u8 top = b[9];  // the root's left node
  // A node's bytes are bit, left, right and entry, so offset 3 of the top node gives the entry
  // whose name is looked up.
  const G3dResName k = g3dfix::Name(names[b[8 + 4 * top + 3]]);
  // The key gets a heap block of exactly its own size, so a memory checker can catch a read past
  // its 16 bytes.
  G3dResName *heap = new G3dResName(k);
  ASSERT_GE(QVS_G3dGetResDictIdxByName(D(b), heap), 0);
  // The head's bit has to rise as well: a walk goes on only while the bits fall, and from the
  // usual 127 a node with bit 200 would end it before that bit was looked at.
  b[8] = 255;
  b[8 + 4 * top] = 200;
  EXPECT_EQ(QVS_G3dGetResDictIdxByName(D(b), heap), -1);
  EXPECT_EQ(QVS_G3dGetResDataByName(D(b), heap), nullptr);
  delete heap;
}

TEST(G3dResDict, MissingArgumentsAndBadIndexesGiveNone) {
  const Bytes b = g3dfix::Dict(Names(3, "a"), 4, Values(3));
  const G3dResName k = g3dfix::Name("a0");
  EXPECT_EQ(QVS_G3dGetResDictIdxByName(D(b), nullptr), -1);
  EXPECT_EQ(QVS_G3dGetResDataByName(D(b), nullptr), nullptr);
  EXPECT_EQ(QVS_G3dGetResDictIdxByName(nullptr, &k), -1);
  EXPECT_EQ(QVS_G3dGetResDataByIdx(nullptr, 0), nullptr);
  // With three entries, 2 is the last valid index and 3 the first bad one. The largest u32 also
  // has to fail, which a signed comparison or a wrapped offset would get wrong.
  EXPECT_NE(QVS_G3dGetResDataByIdx(D(b), 2), nullptr);
  EXPECT_EQ(QVS_G3dGetResDataByIdx(D(b), 3), nullptr);
  EXPECT_EQ(QVS_G3dGetResDataByIdx(D(b), (u32)-1), nullptr);
  EXPECT_EQ(QVS_G3dGetResNameByIdx(D(b), 3), nullptr);
  EXPECT_EQ(QVS_G3dGetResNameByIdx(nullptr, 0), nullptr);
}

TEST(G3dResFile, TheTextureBlockFollowsTheBlockCountAndSignature) {
  const std::vector<g3dfix::Texture> tex = {{"wood", 0x1234, 0x00200020}, {"rock", 0x5678, 0}};
  // Without textures the file has a single block, the model set, so there is no block 1 to return.
  const Bytes none = g3dfix::Bmd0({{"mdl", {"root"}, {{"m0"}}}});
  EXPECT_EQ(QVS_G3dGetTex((const G3dRes *)none.data()), nullptr);
  Bytes withTex = g3dfix::Bmd0({{"mdl", {"root"}, {{"m0"}}}}, tex);
  const G3dTextureBlock *t = QVS_G3dGetTex((const G3dRes *)withTex.data());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::memcmp(t, "TEX0", 4), 0);
  const G3dResName rock = g3dfix::Name("rock");
  const u32 *e = (const u32 *)QVS_G3dGetTexDataByName(t, &rock);
  ASSERT_NE(e, nullptr);
  // Word 0 of an entry is the image parameter and word 1 the size, so rock gives 0x5678 and wood,
  // at index 0, gives 0x00200020 in its second word.
  EXPECT_EQ(e[0], 0x5678u);
  EXPECT_EQ(((const u32 *)QVS_G3dGetTexDataByIdx(t, 0))[1], 0x00200020u);
  EXPECT_EQ(QVS_G3dGetPlttDataByIdx(t, 0), nullptr);  // no palette dictionary
  // Two or more blocks: block 1, whatever the signature.
  std::memcpy(&withTex[0], "BCA0", 4);
  EXPECT_EQ(QVS_G3dGetTex((const G3dRes *)withTex.data()), t);
  const Bytes btx = g3dfix::Btx0(tex);
  const G3dTextureBlock *t0 = QVS_G3dGetTex((const G3dRes *)btx.data());
  ASSERT_NE(t0, nullptr);
  // The file header takes 16 bytes and the single block offset 4 more, so the first block starts
  // at 20.
  EXPECT_EQ((const u8 *)t0, btx.data() + 20);
  Bytes oneBlock = btx;
  // With one block the signature decides: the same bytes under a model signature have no texture
  // block.
  std::memcpy(&oneBlock[0], "BMD0", 4);
  EXPECT_EQ(QVS_G3dGetTex((const G3dRes *)oneBlock.data()), nullptr);
}

TEST(G3dResFile, ModelsNodesMaterialsAndAnimations) {
  std::vector<g3dfix::Material> mats;
  // Eighteen materials take their dictionary past the 16-entry limit, so the name lookup further
  // down goes through the tree, while the small node dictionary is searched linearly.
  for (auto &n : Names(18, "mat")) mats.push_back({n});
  mats[17].polyAttr = 0xABCD;
  Bytes f = g3dfix::Bmd0({{"first", {"root", "arm"}, {{"x"}}}, {"second", {"a", "b", "c"}, mats}});
  const G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)f.data());
  const G3dResName second = g3dfix::Name("second");
  // The dictionary entry holds the model's offset from the start of the set. Resolving it by hand
  // gives an independent pointer to compare with the indexed getter.
  const G3dModel *m = (const G3dModel *)((const u8 *)set + *(const u32 *)QVS_G3dGetResDataByName(&set->dict, &second));
  EXPECT_EQ(QVS_G3dGetMdlByIdx(set, 1), m);
  EXPECT_EQ(QVS_G3dGetMdlByIdx(set, 2), nullptr);
  EXPECT_EQ(QVS_G3dGetMdlByIdx(nullptr, 0), nullptr);
  EXPECT_EQ(QVS_G3dGetMdlInfo(m)->numNode, 3);
  EXPECT_EQ(QVS_G3dGetMdlInfo(m)->numMat, 18);
  const G3dNameDict *nodes = QVS_G3dGetNodeInfo(m);
  const G3dResName c = g3dfix::Name("c");
  EXPECT_EQ(QVS_G3dGetNodeIdxByName(nodes, &c), 2);
  // Two bytes are compared so that the terminating zero counts too.
  EXPECT_EQ(std::memcmp(QVS_G3dGetNodeNameByIdx(nodes, 1), "b", 2), 0);
  const u16 *node = (const u16 *)QVS_G3dGetNodeDataByIdx(nodes, 2);
  ASSERT_NE(node, nullptr);
  // No raw node data was given, so the builder wrote its default record, the flag word 7.
  EXPECT_EQ(*node, 7);
  const G3dMaterialBlock *mb = QVS_G3dGetMat(m);
  const G3dResName last = g3dfix::Name(mats[17].name);
  const int li = QVS_G3dGetResDictIdxByName(&mb->dict, &last);
  EXPECT_EQ(li, 17);
  EXPECT_EQ(QVS_G3dGetMatDataByIdx(mb, 17)->polyAttr, 0xABCDu);
  EXPECT_EQ(QVS_G3dGetMatDataByIdx(mb, 18), nullptr);
  EXPECT_EQ(QVS_G3dGetMatDataByIdx(nullptr, 0), nullptr);
  EXPECT_EQ(QVS_G3dGetShp(m), nullptr);  // no shape block
  EXPECT_EQ(QVS_G3dGetMat(nullptr), nullptr);
  EXPECT_EQ(QVS_G3dGetNodeInfo(nullptr), nullptr);
  EXPECT_EQ(QVS_G3dGetShpDataByIdx(nullptr, 0), nullptr);

  const Bytes a = g3dfix::AnimFile(G3D_SIG_BMA0, {{"walk", 'M', 0x4D41, 30}, {"run", 'J', 0x4341, 12}});
  // Index 1 is the second animation, so its letter and format must be those of run, not walk.
  const G3dAnimHeader *h = (const G3dAnimHeader *)QVS_G3dGetAnmByIdx((const G3dRes *)a.data(), 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->category0, 'J');
  EXPECT_EQ(h->category1, 0x4341);
  EXPECT_EQ(QVS_G3dGetAnmByIdx((const G3dRes *)a.data(), 2), nullptr);
  EXPECT_EQ(QVS_G3dGetAnmByIdx((const G3dRes *)a.data(), (u32)-1), nullptr);
  EXPECT_EQ(QVS_G3dGetAnmByIdx(nullptr, 0), nullptr);
}

}  // namespace
