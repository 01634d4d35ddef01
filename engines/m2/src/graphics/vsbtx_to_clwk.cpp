// A texture of a 3D texture file put on a cell actor. The file is outside
// input: a texture or palette that lies past the member's end, or an index
// the dictionary does not hold, changes nothing and names the file.
#include "m2/vsbtx_to_clwk.h"

#include <cstdio>
#include <cstring>

#include "g2d/g2d_proxy.h"
#include "g3d/g3d_res.h"
#include "gx/gx_load.h"
#include "os/os_init.h"
#include "m2/g3d_object.h"

namespace QZ_NS {

namespace {

// Reads one texture out of an archive member, rearranges it into 8 x 8 characters and loads it
// with a palette for a cell actor. The member is checked and both ranges are worked out before
// anything is uploaded, so a refusal leaves video memory as it was. The file and the character
// buffer live just for the call; the colours go either through a palette fade or straight to the
// palette memory of the chosen screens.
enum : u32 {
  TEX_IMAGE_AT = 20,
  TEX_PLTT_AT = 56,
  TEX_DICT_AT = 60,
  CHAR_BYTES = 32,
  PLTT_BYTES = 32,
  FADE_MAIN_OBJ = 2,
  FADE_SUB_OBJ = 3,
};

u32 Rd16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 Rd32(const u8 *p) { return Rd16(p) | Rd16(p + 2) << 16; }

void Refuse(ARCID arcId, u32 fileId, const char *why) {
  std::fprintf(stderr, "qzport: texture file %u of archive %u: %s; not shown\n", (unsigned)fileId, (unsigned)arcId,
               why);
}

} // namespace

void VsbtxToClwk_LoadTextureEx(ClActor *actor, ARCID arcId, u32 fileId, u32 texIndex, u32 widthChars,
                               u32 heightChars, u32 charOffset, u32 vramType, PaletteFade *fade, u8 paletteNumber,
                               HeapID heapId) {
  // A character is 8 x 8 pixels at 4 bits each, so 4 by 4 characters take 512 bytes.
  const u32 size = widthChars * heightChars * CHAR_BYTES;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(arcId, heapId);
  const u32 length = QJL_ArcToolGetDataLength(arc, fileId);
  u8 *file = (u8 *)QJL_ArcToolReadHeapNew(arc, fileId, heapId);
  const G3dTextureBlock *tex = nullptr;
  const char *why = QJL_G3DResCheckFile(file, length);
  // The short circuit keeps the lookup away from a file that failed the check.
  if (!why && !(tex = QVS_G3dGetTex((const G3dRes *)file))) why = "it holds no texture block";
  const u8 *block = (const u8 *)tex;
  const u64 blockAt = block ? (u64)(block - file) : 0;
  u64 imageAt = 0, plttAt = 0;
  if (!why) {
    const u8 *dict = block + TEX_DICT_AT;
    if (texIndex >= dict[1]) {
      why = "the texture index is past its dictionary";
    } else {
      // The entries begin with their own stride, and their data follows 4 bytes in.
      const u8 *entries = dict + Rd16(dict + 6);
      const u32 word = Rd32(entries + 4 + texIndex * Rd16(entries));
      imageAt = blockAt + Rd32(block + TEX_IMAGE_AT) + (u64)(word & 0xFFFF) * 8;
      // The first palette of the block is used, whichever texture was asked for. The sums are
      // 64-bit, so large offsets cannot wrap past the range test.
      plttAt = blockAt + Rd32(block + TEX_PLTT_AT);
      if (imageAt + size > length || plttAt + PLTT_BYTES > length) why = "the texture lies past the file's end";
    }
  }
  if (why) {
    Refuse(arcId, fileId, why);
  } else {
    // The texture's linear rows as 8 x 8 characters in row-major order.
    const u8 *image = file + imageAt;
    const u32 rowBytes = widthChars * 4;
    u8 *chars = (u8 *)QJL_HeapAlloc(heapId | HEAPID_TAIL, size ? size : 4, FALSE);
    u8 *out = chars;
    for (u32 r = 0; r < heightChars; r++)
      for (u32 c = 0; c < widthChars; c++)
        for (u32 k = 0; k < 8; k++, out += 4) std::memcpy(out, image + (r * 8 + k) * rowBytes + c * 4, 4);
    ClActSys_WriteCharData(actor->charIndex, chars, size, charOffset, vramType);
    QJL_HeapFree(chars);

    const u8 *colours = file + plttAt;
    DC_FlushRange(colours, PLTT_BYTES);
    const BOOL main = vramType == CLACT_VRAM_MAIN || vramType == CLACT_VRAM_BOTH;
    const BOOL sub = vramType == CLACT_VRAM_SUB || vramType == CLACT_VRAM_BOTH;
    if (main) {
      // The fade takes its offset in colours, so palette 3 starts at 48. Without a fade the number
      // is unused and the actor's palette proxy gives the place.
      if (fade) PaletteFade_LoadData(fade, colours, FADE_MAIN_OBJ, paletteNumber * 16u, PLTT_BYTES);
      else GX_LoadOBJPltt(colours, QVS_G2dGetImagePaletteLocation(&actor->paletteProxy, G2D_VRAM_TYPE_2DMAIN),
                          PLTT_BYTES);
    }
    if (sub) {
      if (fade) PaletteFade_LoadData(fade, colours, FADE_SUB_OBJ, paletteNumber * 16u, PLTT_BYTES);
      else GXS_LoadOBJPltt(colours, QVS_G2dGetImagePaletteLocation(&actor->paletteProxy, G2D_VRAM_TYPE_2DSUB),
                           PLTT_BYTES);
    }
  }
  QJL_HeapFree(file);
  QJL_ArcToolFree(arc);
}

void VsbtxToClwk_LoadTexture(ClActor *actor, ARCID arcId, u32 fileId, u32 texIndex, u32 widthChars, u32 heightChars,
                             u32 charOffset, u32 vramType, HeapID heapId) {
  VsbtxToClwk_LoadTextureEx(actor, arcId, fileId, texIndex, widthChars, heightChars, charOffset, vramType, nullptr, 0,
                            heapId);
}

} // namespace QZ_NS
