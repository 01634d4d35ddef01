/*
 * Assembles resource files in memory from the inside out: records and dictionaries first, then the
 * blocks that hold them, then the file header with its table of block offsets. Dict is the common
 * part, as models, nodes, materials, textures and animations are all found through one, and its
 * search tree comes from Tree. Offsets are worked out from DictSize before the bytes are appended,
 * so the size formula, the padding and the append order must change together. Numbers are stored
 * in the host's byte order.
 */
#include "g3d_resfix.h"

#include <cstring>

namespace g3dfix {
namespace {

// The Put functions overwrite bytes that already exist and never grow the buffer, so it must be
// sized first.
void Put8(Bytes &b, size_t at, u8 v) { b[at] = v; }
void Put16(Bytes &b, size_t at, u16 v) { std::memcpy(&b[at], &v, 2); }
void Put32(Bytes &b, size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
// The two buffers must be different objects, since a vector cannot insert a range of itself.
void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }
// Rounds the size up to a multiple of 4 with zero bytes: 5 becomes 8, and 8 stays 8.
void Pad4(Bytes &b) { b.resize((b.size() + 3) & ~size_t(3)); }

// Bit 0 is the lowest bit of val[0] and bit 127 the highest of val[3].
int Bit(const G3dResName &k, int b) { return (k.val[b >> 5] >> (b & 31)) & 1; }

// The highest bit in which two names differ, or -1.
int Differ(const G3dResName &a, const G3dResName &b) {
  for (int i = 127; i >= 0; i--)
    if (Bit(a, i) != Bit(b, i)) return i;
  // Equal names end here. Tree uses the result as a bit number, so its keys must be non-zero and
  // distinct.
  return -1;
}

// Links are node indexes held in one byte, which limits a tree to 255 entries besides the head.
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
  // Node 0 has no entry of its own and stands for the zero key, so the first name is compared with
  // zero.
  auto keyOf = [&](int x) -> const G3dResName & { return x == 0 ? zero : keys[t[x].entry]; };
  for (size_t e = 0; e < keys.size(); e++) {
    const G3dResName &k = keys[e];
    int p = 0, x = t[0].left;
    // Walks down while the bits get lower. A link to an equal or higher bit ends the walk at the
    // one stored key worth comparing with k.
    while (t[p].refBit > t[x].refBit) {
      p = x;
      x = Bit(k, t[x].refBit) ? t[x].right : t[x].left;
    }
    // For example, "a" (0x61) as the first key differs from zero at bit 6. "b" (0x62) then differs
    // from "a" at bit 1, so its node goes below that of "a".
    const int b = Differ(k, keyOf(x));
    p = 0;
    x = t[0].left;
    // The second walk stops above the first node whose bit is not higher than b, which keeps the
    // bits falling along each path. The new node goes between p and x.
    while (t[p].refBit > t[x].refBit && t[x].refBit > b) {
      p = x;
      x = Bit(k, t[x].refBit) ? t[x].right : t[x].left;
    }
    const int n = (int)e + 1;
    t[n].refBit = (u8)b;
    t[n].entry = (u8)e;
    // The new node links to itself on the side its own key takes, which ends a search there; the
    // other side keeps the old subtree x.
    if (Bit(k, b)) {
      t[n].right = (u8)n;
      t[n].left = (u8)x;
    } else {
      t[n].left = (u8)n;
      t[n].right = (u8)x;
    }
    if (p == 0) t[0].left = (u8)n;
    else if (Bit(k, t[p].refBit)) t[p].right = (u8)n;
    else t[p].left = (u8)n;
  }
  return t;
}

// Sizes of the fixed records.
constexpr size_t kMaterial = 44;
// The record is the flag word alone, because these flags leave nothing further to store.
constexpr size_t kNode = 4;  // flags: no translation, identity rotation, unit scale
constexpr size_t kModelHead = 64;
constexpr size_t kTexHead = 60;

Bytes TextureBlock(const std::vector<Texture> &textures) {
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
  // Skips the 4-byte entry header and word 0 of each entry. With one texture ofsEntry is 16, so
  // its size goes to byte 24. No texel data follows the dictionary.
  for (size_t i = 0; i < textures.size(); i++) Put32(d, ofsEntry + 4 + 8 * i + 4, textures[i].size);
  Append(b, d);
  Pad4(b);
  return b;
}

Bytes File(u32 signature, const std::vector<Bytes> &blocks) {
  Bytes b(16 + 4 * blocks.size(), 0);
  Put32(b, 0, signature);
  Put16(b, 12, 16);
  Put16(b, 14, (u16)blocks.size());
  for (size_t i = 0; i < blocks.size(); i++) {
    // Taken before the append, so the offset counts from the start of the file. With two blocks
    // the table ends at 24, where the first block begins.
    Put32(b, 16 + 4 * i, (u32)b.size());
    Append(b, blocks[i]);
    Pad4(b);
  }
  // The total size is known only once every block is in and padded.
  Put32(b, 8, (u32)b.size());
  return b;
}

Bytes OneModel(const Model &m) {
  Bytes b(kModelHead, 0);
  const size_t nn = m.nodes.size(), nm = m.materials.size();
  Put8(b, 20 + 3, (u8)nn);
  Put8(b, 20 + 4, (u8)nm);
  // 4096 is 1.0 with 12 fraction bits.
  Put32(b, 20 + 8, 4096);
  Put32(b, 20 + 12, 4096);
  // Nodes: the dictionary at 64, then the node records.
  const size_t nodeDict = DictSize(nn, 4);
  std::vector<u32> nodeOfs;
  // Node offsets count from the node dictionary, not from the model. Two nodes make a 64-byte
  // dictionary, so their records are at 64 and 68.
  for (size_t i = 0; i < nn; i++) nodeOfs.push_back((u32)(nodeDict + kNode * i));
  Append(b, Dict(m.nodes, 4, nodeOfs));
  for (size_t i = 0; i < nn; i++) {
    Bytes node(kNode, 0);
    Put16(node, 0, 0x7);
    Append(b, node);
  }
  Pad4(b);
  // Materials: the block with its two empty binding dictionaries.
  const size_t matAt = b.size();
  Put32(b, 8, (u32)matAt);
  const size_t matDict = DictSize(nm, 4);
  const size_t bindAt = 4 + matDict;
  const size_t emptyDict = DictSize(0, 4);
  const size_t recAt = bindAt + 2 * emptyDict;
  std::vector<std::string> names;
  std::vector<u32> matOfs;
  for (size_t i = 0; i < nm; i++) {
    names.push_back(m.materials[i].name);
    // Material offsets count from the start of the material block, whose dictionary begins 4 bytes
    // in. With 20 materials the dictionary takes 496 bytes and recAt is 4 + 496 + 32 = 532, so
    // material 13 is at 532 + 13 * 44 = 1104.
    matOfs.push_back((u32)(recAt + kMaterial * i));
  }
  Bytes block(4, 0);
  Put16(block, 0, (u16)bindAt);
  Put16(block, 2, (u16)(bindAt + emptyDict));
  Append(block, Dict(names, 4, matOfs));
  Append(block, Dict({}, 4, {}));
  Append(block, Dict({}, 4, {}));
  for (auto &mat : m.materials) {
    Bytes r(kMaterial, 0);
    Put32(r, 4, mat.diffAmb);
    Put32(r, 8, mat.specEmi);
    Put32(r, 12, mat.polyAttr);
    Put32(r, 16, mat.polyAttrMask);
    Put32(r, 20, mat.texImageParam);
    Put16(r, 30, mat.flag);
    Append(block, r);
  }
  Append(b, block);
  Pad4(b);
  Put32(b, 0, (u32)b.size());
  return b;
}

}  // namespace

G3dResName Name(const std::string &s) {
  G3dResName n{};
  // Longer names are cut at 16 bytes and shorter ones padded with zeros, so names alike in their
  // first 16 bytes give the same key.
  std::memcpy(n.name, s.data(), s.size() < 16 ? s.size() : 16);
  return n;
}

// The terms are the header, n + 1 tree nodes, the entry header, the entries and the names. Two
// 4-byte entries take 8 + 12 + 4 + 8 + 32 = 64 bytes.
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
  // The names' offset counts from the entry header, not from the start of the dictionary.
  Put16(b, entry + 2, (u16)(4 + n * entrySize));
  for (size_t i = 0; i < n; i++) {
    // Entries without a word in `first` stay zero, as do entries too small to hold one.
    if (i < first.size() && entrySize >= 4) Put32(b, entry + 4 + i * entrySize, first[i]);
    std::memcpy(&b[entry + 4 + n * entrySize + 16 * i], keys[i].name, 16);
  }
  return b;
}

Bytes Bmd0(const std::vector<Model> &models, const std::vector<Texture> &textures) {
  std::vector<std::string> names;
  for (auto &m : models) names.push_back(m.name);
  std::vector<Bytes> bodies;
  for (auto &m : models) bodies.push_back(OneModel(m));
  const size_t dict = DictSize(models.size(), 4);
  std::vector<u32> ofs;
  size_t at = 8 + dict;
  // Matches the Pad4 of the set below. OneModel pads its own result, so the bodies follow one
  // another without gaps.
  at = (at + 3) & ~size_t(3);
  for (auto &body : bodies) {
    ofs.push_back((u32)at);
    at += body.size();
  }
  Bytes set(8, 0);
  std::memcpy(&set[0], "MDL0", 4);
  Append(set, Dict(names, 4, ofs));
  Pad4(set);
  for (auto &body : bodies) Append(set, body);
  std::vector<Bytes> blocks{set};
  if (!textures.empty()) blocks.push_back(TextureBlock(textures));
  return File(G3D_SIG_BMD0, blocks);
}

Bytes Btx0(const std::vector<Texture> &textures) { return File(G3D_SIG_BTX0, {TextureBlock(textures)}); }

Bytes AnimFile(u32 signature, const std::vector<Anim> &anims) {
  std::vector<std::string> names;
  for (auto &a : anims) names.push_back(a.name);
  const size_t dict = DictSize(anims.size(), 4);
  size_t at = (8 + dict + 3) & ~size_t(3);
  std::vector<u32> ofs;
  // Each animation is only an 8-byte header without frame data. Two animations make `at` 72, so
  // the headers are at 72 and 80.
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

}  // namespace g3dfix
