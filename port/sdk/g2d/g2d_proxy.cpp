// Image and palette proxies and the loads into simulated VRAM.
#include "g2d/g2d_proxy.h"

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "gx/gx_tex.h"
#include "os/os_init.h"

namespace {

// The code of a count of characters: the size in pixels is 8 << code.
u32 SizeCode(u32 chars) {
  // A count without a case of its own gives code 0, so 1 character (8 pixels) and any unlisted
  // count share it. 16 characters give code 4, and 8 << 4 is 128 pixels.
  switch (chars) {
  case 2: return 1;
  case 4: return 2;
  case 8: return 3;
  case 16: return 4;
  case 32: return 5;
  default: return 0;
  }
}

void FillProxy(const G2dCharacterData *c, G2dImageProxy *p) {
  G2dImageAttr &a = p->attr;
  // A nonzero mapping type keeps the size in characters, and zero turns it into a size code: a
  // width of 4 is stored as 4 or as code 2. Readers must check mappingType before using sizeS and
  // sizeT.
  if (c->mappingType != 0) {
    a.sizeS = c->W;
    a.sizeT = c->H;
  } else {
    a.sizeS = SizeCode(c->W);
    a.sizeT = SizeCode(c->H);
  }
  a.fmt = c->pixelFmt;
  // Each fill clears the flag, so QVS_G2dSetImageExtPaletteFlag has to be called after the load to
  // have an effect.
  a.bExtendedPlt = FALSE;
  a.plttUse = 1;
  a.mappingType = c->mappingType;
}

void SetMapping(const G2dCharacterData *c, u32 kind) {
  // The mapping mode belongs to the whole screen, so loading one image also changes how that
  // screen's other objects find their characters. The 3D kind has no such mode and changes
  // nothing.
  if (kind == G2D_VRAM_TYPE_2DMAIN) GX_SetOBJVRamModeChar(c->mappingType);
  else if (kind == G2D_VRAM_TYPE_2DSUB) GXS_SetOBJVRamModeChar(c->mappingType);
}

void LoadImage(const G2dCharacterData *c, u32 address, u32 kind, G2dImageProxy *p) {
  SetMapping(c, kind);
  // Writes cached character data back to main memory first, as a load that uses DMA would
  // otherwise copy stale bytes.
  DC_FlushRange(c->pRawData, c->szByte);
  switch (kind) {
  case G2D_VRAM_TYPE_3DMAIN:
    // Texture VRAM can be written only between the begin and end calls.
    GX_BeginLoadTex();
    GX_LoadTex(c->pRawData, address, c->szByte);
    GX_EndLoadTex();
    break;
  case G2D_VRAM_TYPE_2DMAIN: GX_LoadOBJ(c->pRawData, address, c->szByte); break;
  case G2D_VRAM_TYPE_2DSUB: GXS_LoadOBJ(c->pRawData, address, c->szByte); break;
  default: break;
  }
  FillProxy(c, p);
  // Only the slot of this kind is written, so one proxy can hold an image loaded for both screens.
  QVS_G2dSetImageLocation(p, kind, address);
}

// The OBJ palette loads of the main and the sub screen.
struct ObjPltt {
  void (*begin)(void);
  void (*loadExt)(const void *, u32, u32);
  void (*end)(void);
  void (*load)(const void *, u32, u32);
};
// The order follows the VRAM kinds: CopyPalette indexes with kind - 1, so main (1) is entry 0 and
// sub (2) is entry 1.
const ObjPltt kObjPltt[2] = {
    {GX_BeginLoadOBJExtPltt, GX_LoadOBJExtPltt, GX_EndLoadOBJExtPltt, GX_LoadOBJPltt},
    {GXS_BeginLoadOBJExtPltt, GXS_LoadOBJExtPltt, GXS_EndLoadOBJExtPltt, GXS_LoadOBJPltt},
};

void CopyPalette(const void *src, u32 address, u32 size, u32 kind, BOOL extended) {
  if (kind == G2D_VRAM_TYPE_3DMAIN) {
    GX_BeginLoadTexPltt();
    GX_LoadTexPltt(src, address, size);
    GX_EndLoadTexPltt();
  } else if (kind == G2D_VRAM_TYPE_2DMAIN || kind == G2D_VRAM_TYPE_2DSUB) {
    const ObjPltt &p = kObjPltt[kind - 1];
    // Extended palettes need the begin and end calls around the copy, while standard object
    // palettes are written directly.
    if (extended) {
      p.begin();
      p.loadExt(src, address, size);
      p.end();
    } else {
      p.load(src, address, size);
    }
  }
}

void FillPaletteProxy(const G2dPaletteData *pl, u32 address, u32 kind, G2dPaletteProxy *p) {
  p->fmt = pl->fmt;
  p->bExtendedPlt = pl->bExtendedPlt;
  QVS_G2dSetImagePaletteLocation(p, kind, address);
}

}  // namespace

extern "C" {

void QVSi_G2dInitializeVRamLocation(G2dVRamLocation *location) {
  // Zero is a usable VRAM address, so an empty slot is marked with G2D_VRAM_ADDR_NONE. A proxy has
  // to be initialised before its first load, or the ready checks read whatever was there.
  for (u32 &a : location->baseAddrOfVram) a = G2D_VRAM_ADDR_NONE;
}
void QVSi_G2dSetVramLocation(G2dVRamLocation *location, u32 kind, u32 address) {
  // The kind is not checked and must be below G2D_VRAM_TYPE_MAX.
  location->baseAddrOfVram[kind] = address;
}
u32 QVSi_G2dGetVramLocation(const G2dVRamLocation *location, u32 kind) { return location->baseAddrOfVram[kind]; }

void QVS_G2dInitImageProxy(G2dImageProxy *proxy) { QVSi_G2dInitializeVRamLocation(&proxy->vramLocation); }
void QVS_G2dSetImageLocation(G2dImageProxy *proxy, u32 kind, u32 address) {
  QVSi_G2dSetVramLocation(&proxy->vramLocation, kind, address);
}
u32 QVS_G2dGetImageLocation(const G2dImageProxy *proxy, u32 kind) {
  return QVSi_G2dGetVramLocation(&proxy->vramLocation, kind);
}
BOOL QVS_G2dIsImageReadyToUse(const G2dImageProxy *proxy, u32 kind) {
  return QVS_G2dGetImageLocation(proxy, kind) != G2D_VRAM_ADDR_NONE;
}
void QVS_G2dSetImageExtPaletteFlag(G2dImageProxy *proxy, BOOL flag) { proxy->attr.bExtendedPlt = flag; }

void QVS_G2dInitImagePaletteProxy(G2dPaletteProxy *proxy) { QVSi_G2dInitializeVRamLocation(&proxy->vramLocation); }
void QVS_G2dSetImagePaletteLocation(G2dPaletteProxy *proxy, u32 kind, u32 address) {
  QVSi_G2dSetVramLocation(&proxy->vramLocation, kind, address);
}
u32 QVS_G2dGetImagePaletteLocation(const G2dPaletteProxy *proxy, u32 kind) {
  return QVSi_G2dGetVramLocation(&proxy->vramLocation, kind);
}
BOOL QVS_G2dIsImagePaletteReadyToUse(const G2dPaletteProxy *proxy, u32 kind) {
  return QVS_G2dGetImagePaletteLocation(proxy, kind) != G2D_VRAM_ADDR_NONE;
}

void QVS_G2dLoadImage1DMapping(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy) {
  LoadImage(characters, address, kind, proxy);
}
void QVS_G2dLoadImage2DMapping(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy) {
  LoadImage(characters, address, kind, proxy);
}
void QVS_G2dLoadImageVramTransfer(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy) {
  // No characters are copied here. The flush leaves main memory current for the later transfers,
  // and the address is recorded at once, so the image already counts as ready to use.
  DC_FlushRange(characters->pRawData, characters->szByte);
  SetMapping(characters, kind);
  FillProxy(characters, proxy);
  QVS_G2dSetImageLocation(proxy, kind, address);
}

void QVS_G2dLoadPalette(const G2dPaletteData *palette, u32 address, u32 kind, G2dPaletteProxy *proxy) {
  DC_FlushRange(palette->pRawData, palette->szByte);
  CopyPalette(palette->pRawData, address, palette->szByte, kind, palette->bExtendedPlt);
  FillPaletteProxy(palette, address, kind, proxy);
}

void QVS_G2dLoadPaletteEx(const G2dPaletteData *palette, const G2dPaletteCompressInfo *compressInfo, u32 address,
                          u32 kind, G2dPaletteProxy *proxy) {
  // Bytes in one palette: 16 colours of 2 bytes, or 256 colours of 2 bytes.
  const u32 size = palette->fmt == 3 ? 32 : 512;
  const u8 *src = (const u8 *)palette->pRawData;
  for (u16 i = 0; i < compressInfo->numPalette; i++) {
    DC_FlushRange(palette->pRawData, palette->szByte);
    // The source is packed and the table spreads it out. In format 3, with entry 1 of the table
    // holding 5, the second palette is read at byte 32 and written at address + 160.
    CopyPalette(src + (size_t)size * i, address + compressInfo->pPlttIdxTbl[i] * size, size, kind,
                palette->bExtendedPlt);
  }
  // The proxy gets the base address, not that of the first palette copied, so palette numbers keep
  // their uncompressed meaning.
  FillPaletteProxy(palette, address, kind, proxy);
}

}  // extern "C"
