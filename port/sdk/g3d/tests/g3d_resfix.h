// Builds small 3D resource files for tests, byte by byte from the file
// layout (the library's reader is not used): name dictionaries with their
// search tree, models with nodes and materials, texture blocks and
// animation files.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "g3d/g3d_res.h"

namespace g3dfix {

using Bytes = std::vector<u8>;

G3dResName Name(const std::string &s);

// A dictionary of 16-byte names with entries of entrySize bytes, entry i
// starting with the word first[i] (the rest zero).
Bytes Dict(const std::vector<std::string> &names, u16 entrySize, const std::vector<u32> &first);
// The bytes a dictionary of n entries takes.
size_t DictSize(size_t n, u16 entrySize);

struct Material {
  Material(std::string n = {}) : name(std::move(n)) {}
  std::string name;
  u32 diffAmb = 0x4210C210;
  u32 specEmi = 0x4210C210;
  u32 polyAttr = 0x001F0080;
  u32 polyAttrMask = 0xFFFFFFFF;
  u32 texImageParam = 0;
  u16 flag = 0x07C0;
  u16 kind = 0;
  u16 origWidth = 0, origHeight = 0;
  s32 magW = 4096, magH = 4096;
  u16 plttBase = 0;
  std::vector<u32> extra;  // texture SRT parts and effect matrix, as words
};

// A texture-to-material or palette-to-material binding entry.
struct Bind {
  std::string name;
  std::vector<u8> materials;
};

// A display list: up to four commands a word, their parameters after it.
struct DisplayList {
  std::vector<std::pair<u8, std::vector<u32>>> commands;
  u32 quads = 0;
  void Add(u8 cmd, std::vector<u32> params = {});
  // Texel coordinates and a vertex of 16-bit coordinates.
  void TexCoord(s32 s, s32 t);
  void Vertex(s32 x, s32 y, s32 z);
  // A quad of four corners, with texel coordinates for each.
  void Quad(const s32 (&v)[4][3], const s32 (&st)[4][2]);
  std::vector<u32> Words() const;
};

struct Shape {
  std::string name;
  std::vector<u32> list;  // display list words
  u16 kind = 0;
};

struct Model {
  Model(std::string n = {}, std::vector<std::string> nd = {}, std::vector<Material> mats = {})
      : name(std::move(n)), nodes(std::move(nd)), materials(std::move(mats)) {}
  std::string name;
  std::vector<std::string> nodes;
  std::vector<Material> materials;
  // Optional parts: raw node records (default: no translation, identity
  // rotation, unit scale), shapes, byte-code, bindings, envelope matrices
  // (21 words per node) and the model info.
  std::vector<std::vector<u32>> nodeData;
  std::vector<Shape> shapes;
  std::vector<u8> sbc{1};
  std::vector<Bind> texBinds, plttBinds;
  std::vector<u32> envelopes;
  u8 scalingRule = 0, texMtxMode = 0;
  s32 posScale = 4096, invPosScale = 4096;
  // The info block's counts and its bounding box (x, y, z, width, height,
  // depth), whose values the box scale multiplies.
  u16 numVertex = 0, numPolygon = 0, numTriangle = 0, numQuad = 0;
  s16 box[6] = {};
  s32 boxPosScale = 0, boxInvPosScale = 0;
};

// Images and palettes of a texture block.
struct Palette {
  std::string name;
  u16 ofs = 0;  // 8-byte units
  u16 flags = 0;
};
struct TexData {
  Bytes images;     // normal images; size rounded up to 8 bytes
  Bytes texels4x4;  // compressed texels
  Bytes index4x4;   // their palette-index data (half the texel size)
  Bytes palettes;
  std::vector<Palette> paletteNames;
  u16 plttFlag = 0;
};

struct Texture {
  std::string name;
  u32 imageParam = 0;
  u32 size = 0;
};

struct Anim {
  std::string name;
  char letter = 'M';
  u16 format = 0;
  u16 numFrame = 1;
};

// "BMD0" with one model set; a texture block as block 1 when textures are
// given.
Bytes Bmd0(const std::vector<Model> &models, const std::vector<Texture> &textures = {}, const TexData &data = {});
// "BTX0": one texture block.
Bytes Btx0(const std::vector<Texture> &textures, const TexData &data = {});
// A file of the given signature whose animation set holds the given raw
// animations (each starting with its letter).
Bytes RawAnimFile(u32 signature, const std::vector<std::string> &names, const std::vector<Bytes> &anims);
// An animation file of the given signature ("BMA0", "BCA0", ...).
Bytes AnimFile(u32 signature, const std::vector<Anim> &anims);

// The draw's tables a ROM image fills, as assumed until a real image is at
// hand: the pivot rows are the 2x2 minor left by p's row and column; the
// billboard blocks pop one matrix and select position and vector mode with
// an identity rotation; the mapping blocks send one TEXIMAGE_PARAM.
void FillRomTables();

}  // namespace g3dfix
