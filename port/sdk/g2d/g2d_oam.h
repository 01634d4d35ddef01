// The OAM manager: three cache banks mirroring object attribute memory (main
// screen, sub screen, software-emulated objects), instances that reserve
// object and affine ranges in a bank, and the copy to the simulated OAM.
#pragma once
#include "fx/fx_mtx.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"

enum : u32 {
  G2D_OAMTYPE_MAIN = 0,
  G2D_OAMTYPE_SUB = 1,
  G2D_OAMTYPE_SOFTWAREEMULATION = 2,
  G2D_OAMTYPE_MAX = 3,
  G2D_OAM_AFFINE_IDX_NONE = 0xFFFE,
};

struct G2dOamManagedAttrRegion {
  u16 fromIdx;
  u16 toIdx;
  u16 currentIdx;  // next free slot
};

struct G2dOamManager {
  u32 type;
  G2dOamManagedAttrRegion managedAttrArea;
  G2dOamManagedAttrRegion managedAffineArea;
  u16 GroupID;
  BOOL bFastTransferEnable;
  u32 spare;
};

struct G2dFVec2 {
  FX_fx32 x, y;
};

extern "C" {
// Widths and heights of objects by shape, then size.
extern u16 QVSi_objSizeWTbl[4][4];
extern u16 QVSi_objSizeHTbl[4][4];

void QVS_G2dInitOamManagerModule(void);
BOOL QVS_G2dGetNewOamManagerInstance(G2dOamManager *instance, u16 firstObject, u16 objectCount, u16 firstAffine,
                                     u16 affineCount, u32 bank);
// FALSE for a bank past the three or a range past the 128 slots; a range
// whose affine groups are taken gives its objects back.
BOOL QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(G2dOamManager *instance, u16 firstObject, u16 objectCount,
                                                       u32 bank);
BOOL QVS_G2dEntryOamManagerOamWithAffineIdx(G2dOamManager *instance, const GXOamAttr *object, u16 affineIndex);
BOOL QVS_G2dEntryOamManagerOam(G2dOamManager *instance, const GXOamAttr *objects, u16 count);
u16 QVS_G2dEntryOamManagerAffine(G2dOamManager *instance, const MTX_Mtx22 *matrix);
u16 QVS_G2dGetOamManagerOamCapacity(const G2dOamManager *instance);
u16 QVS_G2dGetOamManagerAffineCapacity(const G2dOamManager *instance);
void QVS_G2dApplyOamManagerToHW(G2dOamManager *instance);
void QVS_G2dResetOamManagerBuffer(G2dOamManager *instance);

u16 QVS_G2dMakeCellToOams(GXOamAttr *objects, u16 max, const G2dCellData *cell, const MTX_Mtx22 *matrix,
                          const G2dFVec2 *position, u16 affineIndex, BOOL doubleAffine);
void QVS_G2dCopyCellAsOamAttr(const G2dCellData *cell, u16 index, GXOamAttr *object);
u32 QVS_G2dGetOamSizeX(const GXOamAttr *object);
u32 QVS_G2dGetOamSizeY(const GXOamAttr *object);

u32 G2_GetOBJEffect(const GXOamAttr *object);
void G2_SetOBJEffect(GXOamAttr *object, u32 effect, s32 affineIndex);
void G2_SetOBJPosition(GXOamAttr *object, s32 x, s32 y);
}
