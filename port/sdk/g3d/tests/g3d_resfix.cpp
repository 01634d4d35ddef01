/*
 * Builds resource files in memory by appending byte blocks and writing offsets into them. Dict
 * lays out names, entries and the search tree that Tree computes; the model, texture and animation
 * builders place such dictionaries in front of their records, and File puts the finished blocks
 * behind a header. Offsets are worked out before the data they point to is appended, so each size
 * calculation has to match the padding and record sizes used afterwards. FillRomTables and
 * DisplayList stand apart: one fills global draw tables, the other packs geometry commands into
 * words for a shape.
 */
#include "g3d_resfix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "g3d/g3d_draw.h"

namespace g3dfix {
namespace {

void Put8(Bytes &b, size_t at, u8 v) { b[at] = v; }
// The copy allows a position that is not aligned and writes in the host's byte order. The buffer
// must already reach past the field, since the Put functions do not grow it.
void Put16(Bytes &b, size_t at, u16 v) { std::memcpy(&b[at], &v, 2); }
void Put32(Bytes &b, size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }
// Rounds the size up to a multiple of 4 with zero bytes: 5 becomes 8, and 8 stays 8.
void Pad4(Bytes &b) { b.resize((b.size() + 3) & ~size_t(3)); }

// Bits count from the lowest of word 0 up to 127, the top bit of word 3.
int Bit(const G3dResName &k, int b) { return (k.val[b >> 5] >> (b & 31)) & 1; }

// The highest bit in which two names differ, or -1.
int Differ(const G3dResName &a, const G3dResName &b) {
  for (int i = 127; i >= 0; i--)
    if (Bit(a, i) != Bit(b, i)) return i;
  return -1;
}

// The members stand in the order Dict writes them. Links and entry numbers are single bytes, which
// limits a dictionary to 255 names.
struct TreeNode {
  u8 refBit, left, right, entry;
};

// A radix tree over the names: node 0 is the head (bit 127, an all-zero
// key); node i + 1 holds entry i. Links to a node whose bit is not lower
// end a search there.
std::vector<TreeNode> Tree(const std::vector<G3dResName> &keys) {
  std::vector<TreeNode> t(keys.size() + 1);
  t[0] = {127, 0, 0, 0};
  const G3dResName zero{};
  auto keyOf = [&](int x) -> const G3dResName & { return x == 0 ? zero : keys[t[x].entry]; };
  for (size_t e = 0; e < keys.size(); e++) {
    const G3dResName &k = keys[e];
    // The first walk follows the key's own bits until a link no longer leads to a lower bit. The
    // name reached there is the one to compare with, and the highest differing bit becomes the new
    // node's bit.
    int p = 0, x = t[0].left;
    while (t[p].refBit > t[x].refBit) {
      p = x;
      x = Bit(k, t[x].refBit) ? t[x].right : t[x].left;
    }
    const int b = Differ(k, keyOf(x));
    if (b < 0) {
      std::fprintf(stderr, "g3dfix: the name \"%.16s\" stands twice in one dictionary\n", (const char *)k.val);
      std::abort();
    }
    // The second walk starts again from the head and stops at the first link whose node does not
    // test a bit above b. Inserting there keeps the bits falling along each path, the condition
    // both walks use to stop.
    p = 0;
    x = t[0].left;
    while (t[p].refBit > t[x].refBit && t[x].refBit > b) {
      p = x;
      x = Bit(k, t[x].refBit) ? t[x].right : t[x].left;
    }
    const int n = (int)e + 1;
    t[n].refBit = (u8)b;
    t[n].entry = (u8)e;
    // The new node links to itself on the side its own key takes and to the displaced node on the
    // other. Adding "a" (0x61) gives node 1 bit 6 with right = 1 and left = 0. Adding "b" (0x62)
    // then differs in bit 1, so node 2 gets right = 2 and left = 1, and node 1's right link
    // becomes 2.
    if (Bit(k, b)) {
      t[n].right = (u8)n;
      t[n].left = (u8)x;
    } else {
      t[n].left = (u8)n;
      t[n].right = (u8)x;
    }
    // The head is entered through its left link alone, so its bit is not tested when a node is
    // hung below it.
    if (p == 0) t[0].left = (u8)n;
    else if (Bit(k, t[p].refBit)) t[p].right = (u8)n;
    else t[p].left = (u8)n;
  }
  return t;
}

// Sizes of the fixed records.
constexpr size_t kMaterial = 44;
constexpr size_t kNode = 4;  // flags: no translation, identity rotation, unit scale
// The info block starts at byte 20 and its last word at 60, so the head ends at 64, where the node
// dictionary follows.
constexpr size_t kModelHead = 64;
constexpr size_t kTexHead = 60;

Bytes TextureBlock(const std::vector<Texture> &textures, const TexData &data) {
  Bytes b(kTexHead, 0);
  std::memcpy(&b[0], "TEX0", 4);
  std::vector<std::string> names;
  std::vector<u32> first;
  for (auto &t : textures) {
    names.push_back(t.name);
    first.push_back(t.imageParam);
  }
  Bytes d = Dict(names, 8, first);
  // Word 1 of each entry: width and height.
  const u16 ofsEntry = (u16)(8 + 4 * (names.size() + 1));
  // The 4 skips the entry table's own header and the last 4 skips word 0. With one texture the
  // table starts at 16, so the size goes to byte 24.
  for (size_t i = 0; i < textures.size(); i++) Put32(d, ofsEntry + 4 + 8 * i + 4, textures[i].size);
  Append(b, d);
  Pad4(b);
  if (!data.paletteNames.empty()) {
    std::vector<std::string> pn;
    std::vector<u32> pf;
    for (auto &p : data.paletteNames) {
      pn.push_back(p.name);
      pf.push_back((u32)p.ofs | (u32)p.flags << 16);
    }
    // The offset is taken before the dictionary is appended. Without palette names the field stays
    // zero, which marks the dictionary as absent.
    Put16(b, 52, (u16)b.size());
    Append(b, Dict(pn, 4, pf));
    Pad4(b);
  }
  // Places one data blob on an 8-byte boundary and notes its offset, with the size in 8-byte units
  // rounded up: 20 bytes count as 3. Empty data leaves both fields zero, and a sizeAt of 0 means
  // that no size is stored.
  auto blob = [&](const Bytes &x, size_t ofsAt, size_t sizeAt) {
    if (x.empty()) return;
    b.resize((b.size() + 7) & ~size_t(7));
    Put32(b, ofsAt, (u32)b.size());
    if (sizeAt) Put16(b, sizeAt, (u16)((x.size() + 7) / 8));
    Append(b, x);
    b.resize((b.size() + 7) & ~size_t(7));
  };
  blob(data.images, 20, 12);
  blob(data.texels4x4, 36, 28);
  blob(data.index4x4, 40, 0);
  blob(data.palettes, 56, 48);
  Put16(b, 50, data.plttFlag);
  return b;
}

Bytes File(u32 signature, const std::vector<Bytes> &blocks) {
  Bytes b(16 + 4 * blocks.size(), 0);
  Put32(b, 0, signature);
  Put16(b, 12, 16);
  Put16(b, 14, (u16)blocks.size());
  for (size_t i = 0; i < blocks.size(); i++) {
    // Offsets count from the start of the file; the padding after each block keeps the next one on
    // a word boundary.
    Put32(b, 16 + 4 * i, (u32)b.size());
    Append(b, blocks[i]);
    Pad4(b);
  }
  Put32(b, 8, (u32)b.size());
  return b;
}

Bytes OneModel(const Model &m) {
  Bytes b(kModelHead, 0);
  const size_t nn = m.nodes.size(), nm = m.materials.size();
  Put8(b, 20 + 1, m.scalingRule);
  Put8(b, 20 + 2, m.texMtxMode);
  Put8(b, 20 + 3, (u8)nn);
  Put8(b, 20 + 4, (u8)nm);
  Put32(b, 20 + 8, (u32)m.posScale);
  Put32(b, 20 + 12, (u32)m.invPosScale);
  Put16(b, 20 + 16, m.numVertex);
  Put16(b, 20 + 18, m.numPolygon);
  Put16(b, 20 + 20, m.numTriangle);
  Put16(b, 20 + 22, m.numQuad);
  for (int i = 0; i < 6; i++) Put16(b, 20 + 24 + 2 * (size_t)i, (u16)m.box[i]);
  Put32(b, 20 + 36, (u32)m.boxPosScale);
  Put32(b, 20 + 40, (u32)m.boxInvPosScale);
  // Nodes: the dictionary at 64, then the node records.
  std::vector<Bytes> recs;
  for (size_t i = 0; i < nn; i++) {
    Bytes node(kNode, 0);
    Put16(node, 0, 0x7);
    // Raw words replace the default record completely, so records may differ in length and the
    // offsets below have to add up real sizes.
    if (i < m.nodeData.size()) {
      node.assign(4 * m.nodeData[i].size(), 0);
      for (size_t w = 0; w < m.nodeData[i].size(); w++) Put32(node, 4 * w, m.nodeData[i][w]);
    }
    recs.push_back(node);
  }
  const size_t nodeDict = DictSize(nn, 4);
  std::vector<u32> nodeOfs;
  // Record offsets count from the start of the node dictionary. Three default nodes give a
  // dictionary of 88 bytes and records at 88, 92 and 96.
  size_t at = (nodeDict + 3) & ~size_t(3);
  for (size_t i = 0; i < nn; i++) {
    nodeOfs.push_back((u32)at);
    at += recs[i].size();
  }
  Append(b, Dict(m.nodes, 4, nodeOfs));
  Pad4(b);
  for (auto &r : recs) Append(b, r);
  Pad4(b);
  // Materials: the block with its two binding dictionaries and index lists.
  const size_t matAt = b.size();
  Put32(b, 8, (u32)matAt);
  // All offsets in this block count from its own start. The two 16-bit offsets come first, then
  // the material dictionary, so with one material the texture bindings start at 4 + 40 = 44.
  const size_t texBindAt = 4 + DictSize(nm, 4);
  const size_t plttBindAt = texBindAt + DictSize(m.texBinds.size(), 4);
  const size_t listsAt = plttBindAt + DictSize(m.plttBinds.size(), 4);
  Bytes lists;
  auto bindDict = [&](const std::vector<Bind> &binds) {
    std::vector<std::string> names;
    std::vector<u32> first;
    for (auto &x : binds) {
      names.push_back(x.name);
      // The low half is the position of the index list, the high half its length: two materials at
      // offset 100 give 0x00020064. The position depends on what lists already holds.
      first.push_back((u32)(listsAt + lists.size()) | (u32)x.materials.size() << 16);
      Append(lists, x.materials);
    }
    return Dict(names, 4, first);
  };
  // Texture bindings have to be built before palette bindings, because both append to the same
  // lists. Padding comes after both, so that the material records start on a word boundary.
  const Bytes texBind = bindDict(m.texBinds), plttBind = bindDict(m.plttBinds);
  Pad4(lists);
  const size_t recAt = listsAt + lists.size();
  std::vector<std::string> names;
  std::vector<u32> matOfs;
  size_t rat = recAt;
  for (size_t i = 0; i < nm; i++) {
    names.push_back(m.materials[i].name);
    matOfs.push_back((u32)rat);
    // The step must equal the record size used when the records are written, extra words included.
    rat += kMaterial + 4 * m.materials[i].extra.size();
  }
  Bytes block(4, 0);
  Put16(block, 0, (u16)texBindAt);
  Put16(block, 2, (u16)plttBindAt);
  Append(block, Dict(names, 4, matOfs));
  Append(block, texBind);
  Append(block, plttBind);
  Append(block, lists);
  for (auto &mat : m.materials) {
    Bytes r(kMaterial + 4 * mat.extra.size(), 0);
    Put16(r, 0, mat.kind);
    Put32(r, 4, mat.diffAmb);
    Put32(r, 8, mat.specEmi);
    Put32(r, 12, mat.polyAttr);
    Put32(r, 16, mat.polyAttrMask);
    Put32(r, 20, mat.texImageParam);
    Put16(r, 28, mat.plttBase);
    Put16(r, 30, mat.flag);
    Put16(r, 32, mat.origWidth);
    Put16(r, 34, mat.origHeight);
    Put32(r, 36, (u32)mat.magW);
    Put32(r, 40, (u32)mat.magH);
    for (size_t w = 0; w < mat.extra.size(); w++) Put32(r, kMaterial + 4 * w, mat.extra[w]);
    Append(block, r);
  }
  Append(b, block);
  Pad4(b);
  // Shapes: the block, then each shape's record and display list.
  if (!m.shapes.empty()) {
    const size_t shpAt = b.size();
    // Word 12 of the model is written only here, so a model without shapes keeps a zero offset.
    Put32(b, 12, (u32)shpAt);
    const size_t ns = m.shapes.size();
    std::vector<std::string> sn;
    std::vector<u32> so;
    size_t sat = (DictSize(ns, 4) + 3) & ~size_t(3);
    for (auto &sh : m.shapes) {
      sn.push_back(sh.name);
      so.push_back((u32)sat);
      sat += 16 + 4 * sh.list.size();
    }
    Bytes sb = Dict(sn, 4, so);
    Pad4(sb);
    for (auto &sh : m.shapes) {
      Bytes r(16 + 4 * sh.list.size(), 0);
      Put16(r, 0, sh.kind);
      // The display list follows the 16-byte record head directly, and its length is stored in
      // bytes: three words give 12.
      Put32(r, 8, 16);
      Put32(r, 12, (u32)(4 * sh.list.size()));
      for (size_t w = 0; w < sh.list.size(); w++) Put32(r, 16 + 4 * w, sh.list[w]);
      Append(sb, r);
    }
    Append(b, sb);
  }
  Put32(b, 4, (u32)b.size());
  Append(b, m.sbc);
  Pad4(b);
  // The envelope offset is written even when there are no envelopes; it then equals the model's
  // total size.
  Put32(b, 16, (u32)b.size());
  for (u32 w : m.envelopes) {
    Bytes x(4, 0);
    Put32(x, 0, w);
    Append(b, x);
  }
  Put32(b, 0, (u32)b.size());
  return b;
}

}  // namespace

// Shorter names are filled with zeros, which comparisons include. A name of 16 characters has no
// terminator, and a longer one is cut, so two names alike in their first 16 characters count as
// duplicates.
G3dResName Name(const std::string &s) {
  G3dResName n{};
  std::memcpy(n.name, s.data(), s.size() < 16 ? s.size() : 16);
  return n;
}

// Adds the 8-byte head, n + 1 tree nodes, the entry table's 4-byte header, the entries and the
// names. Three 4-byte entries give 8 + 16 + 4 + 12 + 48 = 88.
size_t DictSize(size_t n, u16 entrySize) { return 8 + 4 * (n + 1) + 4 + n * entrySize + 16 * n; }

Bytes Dict(const std::vector<std::string> &names, u16 entrySize, const std::vector<u32> &first) {
  const size_t n = names.size();
  Bytes b(DictSize(n, entrySize), 0);
  std::vector<G3dResName> keys;
  for (auto &s : names) keys.push_back(Name(s));
  const std::vector<TreeNode> t = Tree(keys);
  Put8(b, 1, (u8)n);
  Put16(b, 2, (u16)b.size());
  const size_t entry = 8 + 4 * (n + 1);
  Put16(b, 6, (u16)entry);
  for (size_t i = 0; i < t.size(); i++) {
    Put8(b, 8 + 4 * i, t[i].refBit);
    Put8(b, 9 + 4 * i, t[i].left);
    Put8(b, 10 + 4 * i, t[i].right);
    Put8(b, 11 + 4 * i, t[i].entry);
  }
  Put16(b, entry, entrySize);
  // This is the distance from the entry table to the names, counting the table's 4-byte header.
  Put16(b, entry + 2, (u16)(4 + n * entrySize));
  for (size_t i = 0; i < n; i++) {
    // Entries without a value in first, or too small for a word, stay zero.
    if (i < first.size() && entrySize >= 4) Put32(b, entry + 4 + i * entrySize, first[i]);
    std::memcpy(&b[entry + 4 + n * entrySize + 16 * i], keys[i].name, 16);
  }
  return b;
}

Bytes Bmd0(const std::vector<Model> &models, const std::vector<Texture> &textures, const TexData &data) {
  std::vector<std::string> names;
  for (auto &m : models) names.push_back(m.name);
  std::vector<Bytes> bodies;
  for (auto &m : models) bodies.push_back(OneModel(m));
  const size_t dict = DictSize(models.size(), 4);
  std::vector<u32> ofs;
  size_t at = 8 + dict;
  at = (at + 3) & ~size_t(3);
  for (auto &body : bodies) {
    ofs.push_back((u32)at);
    at += body.size();
  }
  Bytes set(8, 0);
  std::memcpy(&set[0], "MDL0", 4);
  Append(set, Dict(names, 4, ofs));
  Pad4(set);
  // No padding is needed between the models, since OneModel ends each on a word boundary, as the
  // offsets above assume.
  for (auto &body : bodies) Append(set, body);
  // The model set has to be block 0, so that textures land in block 1.
  std::vector<Bytes> blocks{set};
  if (!textures.empty()) blocks.push_back(TextureBlock(textures, data));
  return File(G3D_SIG_BMD0, blocks);
}

Bytes Btx0(const std::vector<Texture> &textures, const TexData &data) {
  return File(G3D_SIG_BTX0, {TextureBlock(textures, data)});
}

Bytes RawAnimFile(u32 signature, const std::vector<std::string> &names, const std::vector<Bytes> &anims) {
  const size_t dict = DictSize(names.size(), 4);
  size_t at = (8 + dict + 3) & ~size_t(3);
  std::vector<u32> ofs;
  for (auto &a : anims) {
    ofs.push_back((u32)at);
    // Raw animations may have any length, so the step is rounded as the padding below does: 5
    // bytes advance the offset by 8.
    at += (a.size() + 3) & ~size_t(3);
  }
  Bytes set(8, 0);
  std::memcpy(&set[0], "DAT0", 4);
  Append(set, Dict(names, 4, ofs));
  Pad4(set);
  for (auto &a : anims) {
    Append(set, a);
    Pad4(set);
  }
  return File(signature, {set});
}

Bytes AnimFile(u32 signature, const std::vector<Anim> &anims) {
  std::vector<std::string> names;
  for (auto &a : anims) names.push_back(a.name);
  const size_t dict = DictSize(anims.size(), 4);
  size_t at = (8 + dict + 3) & ~size_t(3);
  std::vector<u32> ofs;
  // Each animation is only its 8-byte header, so the offsets advance in fixed steps.
  for (size_t i = 0; i < anims.size(); i++) ofs.push_back((u32)(at + 8 * i));
  Bytes set(8, 0);
  std::memcpy(&set[0], "DAT0", 4);
  Append(set, Dict(names, 4, ofs));
  Pad4(set);
  for (auto &a : anims) {
    Bytes h(8, 0);
    Put8(h, 0, (u8)a.letter);
    Put16(h, 2, a.format);
    Put16(h, 4, a.numFrame);
    Append(set, h);
  }
  return File(signature, {set});
}

void FillRomTables() {
  // Each bit of k opens one field of the mask, so k = 3 gives 0x7FFF7FFF.
  for (u32 k = 0; k < 8; k++)
    MAT_COLOR_MASKS[k] = ((k & 1) ? 0x00007FFFu : 0) | ((k & 2) ? 0x7FFF0000u : 0) | ((k & 4) ? 0x00008000u : 0);
  for (u32 p = 0; p < 9; p++) {
    u32 n = 0;
    // Keeps the four cells sharing neither row nor column with p, in ascending order: p = 0 gives
    // 4, 5, 7, 8 and p = 4 gives 0, 2, 6, 8.
    for (u32 i = 0; i < 9; i++)
      if (i / 3 != p / 3 && i % 3 != p % 3) {
        QVS_COMPACT_ROT_LUT[4 * p + n] = (u8)i;
        QVS_COMPACT_ROT_LUT_CA[4 * p + n] = (u8)i;
        n++;
      }
  }
  for (u32 *b : {sBBCmd, sBBYCmd}) {
    std::memset(b, 0, 18 * 4);
    b[0] = 0x1B171012;
    b[1] = 1;
    b[2] = 2;
    // The rotation begins at word 3 in rows of three, so its diagonal falls on words 3, 7 and 11;
    // 4096 is 1.0.
    b[3] = b[7] = b[11] = 4096;
  }
  sEnvMapCmd[0] = sPrjMapCmd[0] = 0x2A;
  std::memset(&g_QVSTextureSpaceConvMatrix, 0, sizeof g_QVSTextureSpaceConvMatrix);
  g_QVSTextureSpaceConvMatrix.m[2][2] = g_QVSTextureSpaceConvMatrix.m[3][3] = 4096;
}

void DisplayList::Add(u8 cmd, std::vector<u32> params) { commands.push_back({cmd, std::move(params)}); }

// Coordinates are stored in sixteenths of a texel. The cast keeps a negative s out of t's half: s
// = -1 and t = 2 give 0x0020FFF0.
void DisplayList::TexCoord(s32 s, s32 t) { Add(0x22, {(u32)(u16)(s * 16) | (u32)(t * 16) << 16}); }

// The casts drop the sign extension, so a negative x cannot overwrite y: (4096, -4096, 0) becomes
// 0xF0001000 and 0.
void DisplayList::Vertex(s32 x, s32 y, s32 z) { Add(0x23, {(u32)(u16)x | (u32)(u16)y << 16, (u32)(u16)z}); }

// Adds coordinates before each vertex, since they apply to the vertices that follow. Begin and end
// commands are left to the caller, and the count in quads does not enter the words.
void DisplayList::Quad(const s32 (&v)[4][3], const s32 (&st)[4][2]) {
  for (int i = 0; i < 4; i++) {
    TexCoord(st[i][0], st[i][1]);
    Vertex(v[i][0], v[i][1], v[i][2]);
  }
  quads++;
}

// The first command of each group of four goes into the lowest byte, and unused bytes stay zero.
// One TexCoord and one Vertex give 0x00002322 followed by one and two parameter words.
std::vector<u32> DisplayList::Words() const {
  std::vector<u32> w;
  for (size_t i = 0; i < commands.size(); i += 4) {
    u32 packed = 0;
    for (size_t k = 0; k < 4 && i + k < commands.size(); k++) packed |= (u32)commands[i + k].first << (8 * k);
    w.push_back(packed);
    for (size_t k = 0; k < 4 && i + k < commands.size(); k++)
      w.insert(w.end(), commands[i + k].second.begin(), commands[i + k].second.end());
  }
  return w;
}

}  // namespace g3dfix
