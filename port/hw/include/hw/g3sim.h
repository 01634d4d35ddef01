// The host's 3D command handler, its geometry engine (which draws nothing and
// only answers the SDK's reads) and the object tags.
#pragma once
#include "fx/fx.h"
#include "gx/g3.h"
#include "base/qz_types.h"

namespace SIM::G3 {
// One message; may rewrite the record in place.
void HandleCommandMessage(draw_msg *msg);
}  // namespace SIM::G3

extern "C" {
// Set while the middleware has commands staged; flushes them.
extern void (*SIM_G3PendingHook)(void);

// Geometry engine. Matrix arguments are row by row.
void G3SIM_MtxMode(s32 mode);
void G3SIM_MtxPush(void);
void G3SIM_MtxPop(u32 n);
void G3SIM_MtxStore(u32 slot);
void G3SIM_MtxRestore(u32 slot);
void G3SIM_Identity(void);
void G3SIM_MtxScale(const FX_fx32 *s);
void G3SIM_MtxTranslate(const FX_fx32 *t);
void G3SIM_MtxLoad44(const FX_fx32 *m);
void G3SIM_MtxLoad43(const FX_fx32 *m);
void G3SIM_MtxMult33(const FX_fx32 *m);
void G3SIM_MtxMult43(const FX_fx32 *m);
void G3SIM_MtxMult44(const FX_fx32 *m);
void G3SIM_GetVectorMtx33(FX_fx32 *out);
void G3SIM_Color(u16 rgb);
void G3SIM_TexCoord(u32 word);
void G3SIM_PolygonAttr(u32 word);
void G3SIM_TexImageParam(u32 word);
void G3SIM_TexPlttBase(u32 word);
void G3SIM_LightVector(u32 word);
void G3SIM_LightColor(u32 word);
void G3SIM_DiffAmb(u32 word);
void G3SIM_SpecEmi(u32 word);
void G3SIM_Shininess(const void *table);
void G3SIM_Begin(u32 primitive);
void G3SIM_SwapBuffers(u32 depthMode);
BOOL G3SIM_SwapBuffersCalledThisFrame(void);
void G3SIM_ResetSwapBuffersCall(void);
void G3SIM_BoxTest(s16 x, s16 y, s16 z, s16 width, s16 height, s16 depth);
void G3SIM_PositionTest(s32 x, s32 y, s32 z);
void G3SIM_VectorTest(u32 word);
void G3SIM_DrawInit(void);
void G3SIM_DrawCleanUp(void);
void G3SIM_AddVtx(void);
void G3SIM_DrawArray(void);
void G3SIM_DrawItems(void);
void G3SIM_FlushArray(void);

// Object tags for the in-between pictures.
extern u32 SIM_G3TagOn;
u32 SIM_G3TagEnable(u32 on);
void SIM_G3Tag(u32 kindAndGroup, u32 object, u32 detail);
u32 SIM_G3TagId(const void *address);
void SIM_G3TagDrop(const void *address);
}

// The current polygon attributes' alpha factor, set back to 1.0 by the front
// end at the end of every host frame.
struct SIM_PolygonAttrState {
  float alphaFactor;
};
extern SIM_PolygonAttrState s_curPolygonAttr;
