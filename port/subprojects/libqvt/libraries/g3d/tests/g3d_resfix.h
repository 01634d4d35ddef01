// Builds small 3D resource files for tests, byte by byte from the file
// layout (the library's reader is not used): name dictionaries with their
// search tree, models with nodes and materials, texture blocks and
// animation files.
#pragma once
#include <string>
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
  std::string name;
  u32 diffAmb = 0x4210C210;
  u32 specEmi = 0x4210C210;
  u32 polyAttr = 0x001F0080;
  u32 polyAttrMask = 0xFFFFFFFF;
  u32 texImageParam = 0;
  u16 flag = 0x07C0;
};

struct Model {
  std::string name;
  std::vector<std::string> nodes;
  std::vector<Material> materials;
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
Bytes Bmd0(const std::vector<Model> &models, const std::vector<Texture> &textures = {});
// "BTX0": one texture block.
Bytes Btx0(const std::vector<Texture> &textures);
// An animation file of the given signature ("BMA0", "BCA0", ...).
Bytes AnimFile(u32 signature, const std::vector<Anim> &anims);

}  // namespace g3dfix
