// Where a character image or a palette was placed in VRAM for each of the
// three places a 2D image is drawn from, and the loads that place them.
#pragma once
#include "g2d/g2d_data.h"

// VRAM kinds, the index of every location array.
enum : u32 {
  G2D_VRAM_TYPE_3DMAIN = 0,
  G2D_VRAM_TYPE_2DMAIN = 1,
  G2D_VRAM_TYPE_2DSUB = 2,
  G2D_VRAM_TYPE_MAX = 3,
  G2D_VRAM_ADDR_NONE = 0xFFFFFFFF,
};

struct G2dVRamLocation {
  u32 baseAddrOfVram[G2D_VRAM_TYPE_MAX];
};

// What a renderer needs to address an image.
struct G2dImageAttr {
  u32 sizeS;  // size codes (2D mapping), or the size in characters
  u32 sizeT;
  u32 fmt;  // 3: 16 colours, 4: 256 colours
  u32 bExtendedPlt;
  u32 plttUse;  // colour 0 transparent
  u32 mappingType;
};

struct G2dImageProxy {
  G2dVRamLocation vramLocation;
  G2dImageAttr attr;
};

struct G2dPaletteProxy {
  u32 fmt;
  u32 bExtendedPlt;
  G2dVRamLocation vramLocation;
};

extern "C" {
void QVSi_G2dInitializeVRamLocation(G2dVRamLocation *location);
void QVSi_G2dSetVramLocation(G2dVRamLocation *location, u32 kind, u32 address);
u32 QVSi_G2dGetVramLocation(const G2dVRamLocation *location, u32 kind);

void QVS_G2dInitImageProxy(G2dImageProxy *proxy);
void QVS_G2dSetImageLocation(G2dImageProxy *proxy, u32 kind, u32 address);
u32 QVS_G2dGetImageLocation(const G2dImageProxy *proxy, u32 kind);
BOOL QVS_G2dIsImageReadyToUse(const G2dImageProxy *proxy, u32 kind);
void QVS_G2dSetImageExtPaletteFlag(G2dImageProxy *proxy, BOOL flag);

void QVS_G2dInitImagePaletteProxy(G2dPaletteProxy *proxy);
void QVS_G2dSetImagePaletteLocation(G2dPaletteProxy *proxy, u32 kind, u32 address);
u32 QVS_G2dGetImagePaletteLocation(const G2dPaletteProxy *proxy, u32 kind);
BOOL QVS_G2dIsImagePaletteReadyToUse(const G2dPaletteProxy *proxy, u32 kind);

void QVS_G2dLoadImage1DMapping(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy);
void QVS_G2dLoadImage2DMapping(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy);
// Sets the mapping and fills the proxy; the cells' characters come later by
// their transfer states.
void QVS_G2dLoadImageVramTransfer(const G2dCharacterData *characters, u32 address, u32 kind, G2dImageProxy *proxy);
void QVS_G2dLoadPalette(const G2dPaletteData *palette, u32 address, u32 kind, G2dPaletteProxy *proxy);
void QVS_G2dLoadPaletteEx(const G2dPaletteData *palette, const G2dPaletteCompressInfo *compressInfo, u32 address,
                          u32 kind, G2dPaletteProxy *proxy);
}
