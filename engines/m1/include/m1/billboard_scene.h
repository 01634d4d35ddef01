// The billboard scene: textured quads that turn toward the camera, with
// materials cut into equal frames.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u16 {
  BB_MATERIAL_FREE_FORMAT = 5,
  // This is the largest value the 14-bit material field of an actor's header can hold, so a real
  // material index must stay below 0x3FFF.
  BB_ACTOR_FREE = 0x3FFF,
  // Too wide for the 14-bit material field: masked to it, 0xFFFF turns into BB_ACTOR_FREE.
  BB_NONE = 0xFFFF,
};

// Actor flag bits.
enum : u16 {
  BB_FLAG_ALPHA = 0x001F,
  BB_FLAG_POLYID = 0x01E0,
  BB_FLAG_DRAWN = 0x0200,
  BB_FLAG_FLIP_S = 0x0400,
  BB_FLAG_FLIP_T = 0x0800,
  BB_FLAG_LIGHTS = 0xF000,
};

struct BlActSceneSetup {
  u16 materialMax;
  u16 actorMax;
  VEC_Vec scale;
  u16 diffuse;
  u16 ambient;
  u16 specular;
  u16 emission;
  u8 basePolygonId;
  u8 geomOrigin;
};

// Frames are equal cells of the texture: 128 by 64 texels cut into 32 by 32 frames gives 4 per row
// and 2 per column, so faces 0-7. Frame sizes are u8, so a side of 256 doesn't fit.
struct BlActMaterial {
  QJL_G3DRes *resource;
  u16 texWidth;
  u16 texHeight;
  u8 frameWidth;
  u8 frameHeight;
  u8 framesPerRow;
  u8 framesPerColumn;
  u32 texAddr;
  u32 plttAddr;
  u32 format;
  u32 sizeS;
  u32 sizeT;
  u32 texKey;
  u32 plttKey;
};

struct BlActSceneActor {
  // Material 3 with facing kind 2 is stored as 0x8003. Mask with 0x3FFF before using it as an
  // index, and keep the top two bits when changing the material.
  u16 header;  // bits 0-13 material, 14-15 facing kind
  VEC_Vec position;
  u16 face;
  // Fixed point with 12 fraction bits: 4096 is a scale of 1.0, and the signed 16-bit range ends
  // just below 8.0.
  FX_fx16 scaleX;
  FX_fx16 scaleY;
  u16 rotation;
  u16 flags;
};

struct BlActScene {
  HeapID heapId;
  BlActMaterial *materials;
  BlActSceneActor *actors;
  // Held by value, so the scene has its own set-up and later changes to its colours or scale don't
  // reach the caller's struct. Its two maxima bound the indices into the arrays above.
  BlActSceneSetup setup;
  u32 customNormalOn;
  VEC_Fx16 customNormal;
  s16 texOffsetS;
  s16 texOffsetT;
};

BlActScene *BlActScene_Create(const BlActSceneSetup *setup, HeapID heapId);
void BlActScene_Delete(BlActScene *scene);
void BlActScene_SetScale(BlActScene *scene, const VEC_Vec *scale);
void BlActScene_SetColDiffuse(BlActScene *scene, const u16 *colour);
void BlActScene_SetColAmbient(BlActScene *scene, const u16 *colour);
void BlActScene_SetColSpecular(BlActScene *scene, const u16 *colour);
void BlActScene_SetColEmissive(BlActScene *scene, const u16 *colour);
void BlActScene_SetBasePolyID(BlActScene *scene, const u8 *id);
void BlActScene_SetGeomOrigin(BlActScene *scene, u8 origin);
void BlActScene_SetTexcoordOffset(BlActScene *scene, s16 s, s16 t);
void BlActScene_SetCustomNormal(BlActScene *scene, const VEC_Fx16 *normal);
void BlAct_GetTexSize(u8 sizeCode, u16 *width, u16 *height);
void BlAct_GetTexDimensions(u8 sizeCode, u16 *width, u16 *height);
BOOL BlActScene_GetAvailMatSlotIdx(const BlActScene *scene, u16 *out);
void BlActMaterial_BindTexture(BlActMaterial *material, QJL_G3DRes *resource);
void BlActMaterial_Set(BlActMaterial *material, u8 formatIndex, u8 sizeCode, u8 frameWidth, u8 frameHeight);

u16 BlActScene_AddMaterialNewTex(BlActScene *scene, QJL_G3DRes *resource, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight);
u16 BlActScene_AddMaterialArcTex(BlActScene *scene, ARCID arcId, u32 dataId, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight);
// Takes keys instead of a resource, for a texture and palette that are already in video memory.
// Materials sharing keys refer to the same memory, so freeing it through one affects the others.
u16 BlActScene_AddMaterialExistTex(BlActScene *scene, u32 texKey, u32 plttKey, u8 formatIndex,
                                            u8 sizeCode, u8 frameWidth, u8 frameHeight);
void BlActScene_TrimMatTex(BlActScene *scene, u16 index);
void BlActScene_FreeMaterial(BlActScene *scene, u16 index);
void BlActScene_FreeAllMaterials(BlActScene *scene);
void BlActScene_FreeMaterialVramIfTex(BlActScene *scene, u16 index);
void BlActScene_FreeMaterialVram(BlActScene *scene, u16 index);
void BlActScene_GetMaterialTexAddr(const BlActScene *scene, u16 index, u32 *out);
void BlActScene_GetMaterialPlttAddr(const BlActScene *scene, u16 index, u32 *out);
void BlActScene_GetMaterialTexKey(const BlActScene *scene, u16 index, u32 *out);
void BlActScene_GetMaterialPlttKey(const BlActScene *scene, u16 index, u32 *out);
void BlActScene_SetMaterialTexKey(BlActScene *scene, u16 index, u32 key);
// The location comes back through two pointers, an offset and a size, for one frame of the
// material; face counts frames, not texels.
void BlActScene_GetMaterialFaceLocation(const BlActScene *scene, u16 index, u16 face, u32 *offset, u32 *size,
                                        u32 layout);

u16 BlActScene_AddNewActor(BlActScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                    const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind);
void BlActScene_ClearActorMaterial(BlActScene *scene, u16 index);
u16 BlActScene_GetActorMaterial(const BlActScene *scene, u16 index);
// The actor setters take their values by address, and the width differs from one to the next: u16
// here, u8 for alpha and polygon ID, u32 for the flags. Match the type exactly, since a cast
// pointer would read neighbouring bytes.
void BlActScene_SetActorMaterial(BlActScene *scene, u16 index, const u16 *material);
void BlActScene_SetActorPos(BlActScene *scene, u16 index, const VEC_Vec *position);
u16 BlActScene_GetActorFace(const BlActScene *scene, u16 index);
void BlActScene_SetActorFace(BlActScene *scene, u16 index, const u16 *face);
void BlActScene_SetActorScale(BlActScene *scene, u16 index, const FX_fx16 *scaleX,
                                       const FX_fx16 *scaleY);
void BlActScene_SetActorAlpha(BlActScene *scene, u16 index, const u8 *alpha);
void BlActScene_SetActorPolygonId(BlActScene *scene, u16 index, const u8 *offset);
void BlActScene_SetActorRotation(BlActScene *scene, u16 index, const u16 *angle);
BOOL BlActScene_IsActorVisible(const BlActScene *scene, u16 index);
// The argument has the opposite sense to the stored bit: BB_FLAG_DRAWN is set for an actor that
// shows.
void BlActScene_SetActorHidden(BlActScene *scene, u16 index, const u32 *flag);
BOOL BlActScene_GetActorFlipS(const BlActScene *scene, u16 index);
void BlActScene_SetActorFlipS(BlActScene *scene, u16 index, const u32 *flag);
void BlActScene_SetActorFlipT(BlActScene *scene, u16 index, const u32 *flag);
void BlActScene_Draw(BlActScene *scene, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet);
void PortBlAct_Tag(const BlActScene *scene, const BlActSceneActor *actor);

} // namespace QZ_NS
