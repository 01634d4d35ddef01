// The structural check of a particle resource file: a 32-byte header with
// the counts, 88-byte emitter resources each followed by the blocks its
// flags announce, then texture blocks of a 32-byte header, an image and a
// palette at their offsets.
#include "g3d/spl_check.h"

#include <cstring>

namespace {

enum : u32 { FILE_HEADER = 32, EMITTER_HEADER = 88, TEXTURE_HEADER = 32, SHARED_IMAGE = 1u << 17 };

u32 Rd32(const u8 *p, u64 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}

u16 Rd16(const u8 *p, u64 at) {
  u16 v;
  std::memcpy(&v, p + at, 2);
  return v;
}

// The bytes of one emitter resource: its header and the blocks of flag
// bits 8-11 and 16 (animations, children) and 24-29 (behaviours).
u32 ResourceBytes(u32 flags) {
  static const u32 bits[11] = {8, 9, 10, 11, 16, 24, 25, 26, 27, 28, 29};
  static const u32 sizes[11] = {12, 12, 8, 12, 20, 8, 8, 16, 4, 8, 16};
  u32 n = EMITTER_HEADER;
  for (int i = 0; i < 11; i++)
    if (flags & (1u << bits[i])) n += sizes[i];
  return n;
}

} // namespace

const char *QVS_SplCheckFile(const void *file, u64 size) {
  const u8 *p = (const u8 *)file;
  if (!p || size < FILE_HEADER) return "shorter than its header";
  const u32 resources = Rd16(p, 8), textures = Rd16(p, 10);
  u64 at = FILE_HEADER;
  for (u32 i = 0; i < resources; i++) {
    if (at + EMITTER_HEADER > size) return "an emitter resource runs past the file's end";
    at += ResourceBytes(Rd32(p, at));
    if (at > size) return "an emitter resource's blocks run past the file's end";
  }
  for (u32 i = 0; i < textures; i++) {
    if (at + TEXTURE_HEADER > size) return "a texture runs past the file's end";
    const u32 param = Rd32(p, at + 4);
    const u64 image = Rd32(p, at + 8), plttAt = Rd32(p, at + 12), pltt = Rd32(p, at + 16);
    if (!(param & SHARED_IMAGE) && at + TEXTURE_HEADER + image > size) return "a texture's image runs past the file's end";
    if (pltt && at + plttAt + pltt > size) return "a palette runs past the file's end";
    at += Rd32(p, at + 28);
  }
  return nullptr;
}
