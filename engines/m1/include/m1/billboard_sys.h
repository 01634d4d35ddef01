// The billboard actor system over one scene: texture materials and actors
// handed out in runs, and the actors' step-list animations.
#pragma once
#include "base/qz_types.h"
#include "m1/area_man.h"
#include "m1/billboard_scene.h"

namespace QZ_NS {

// Manages two tables of fixed capacity, texture materials and actor handles, each paired with an
// area manager that tracks which entries are taken. Callers describe what they want in request
// arrays: materials are loaded first, because actor requests refer to them by offset from a base.
// Afterwards actors are addressed by u16 index, and an update call and a draw call work on the
// whole system.
struct BlActSys;

// kind 0 texels, 1 a palette.
typedef void (*BlActTransferFunc)(u32 kind, u32 vramAddress, const void *source, u32 byteCount);
typedef void (*BlActCallback)(BlActSys *sys, u16 handle, void *userData);

// Mask with 0x3FFF before reading the frame: 0x4005 is frame 5 flipped in S, 0xC005 the same frame
// flipped both ways.
struct BlActAnimStep {
  u16 code;  // bits 0-13 a frame or a command, bit 14 flip S, bit 15 flip T
  u16 param;
};

// These take the top four values of the 14-bit field, so real frame numbers must stay below
// 0x3FFC.
enum : u16 { BB_CMD_GOTO = 0x3FFC, BB_CMD_LOOP = 0x3FFD, BB_CMD_CHANGE = 0x3FFE, BB_CMD_END = 0x3FFF };

struct BlActTexMat {
  u16 material;
  QJL_G3DRes *resource;
};

struct BlActHandle {
  u32 actor;
  u16 texMat;
  // Indexed twice, as anims[anim][step]. Only the pointer is held, so the table and its lists must
  // stay valid while the handle uses them.
  const BlActAnimStep *const *anims;
  u16 animCount;
  u16 anim;
  u16 step;
  u16 wait;
  u16 loopCount;
  u32 animating;
  u16 lastCommand;
  BlActCallback callback;
  void *userData;
};

struct BlActMatLoadRequest {
  QJL_G3DRes *resource;
  u8 formatIndex;
  u8 sizeCode;
  u8 frameWidth;
  u8 frameHeight;
  u32 mode;  // 0 new material, 1 the same trimmed, 2 the resource kept for transfers
};

struct BlActActorRequest {
  // Relative to the texMatBase given to BlActSys_ExecActorRequests: with base 4, offset 2 means
  // texture material 6.
  u16 texMatOffset;
  FX_fx16 scaleX;
  FX_fx16 scaleY;
  u8 alpha;
  u32 visible;
  u32 lightMask;
  VEC_Vec position;
  BlActCallback callback;
  void *userData;
};

struct BlActSys {
  HeapID heapId;
  BlActScene *scene;
  BlActTransferFunc transfer;
  BlActTexMat *texMats;
  u16 texMatMax;
  QJL_AreaMan *texMatArea;
  BlActHandle *handles;
  u16 actorMax;
  QJL_AreaMan *handleArea;
};

BlActSys *BlActSys_Create(u16 texMatMax, u16 actorMax, BlActTransferFunc transfer,
                                            HeapID heapId);
void BlActSys_Free(BlActSys *sys);
BlActScene *BlActSys_GetScene(BlActSys *sys);
// BlActSys has no field for the length of a run, so the caller keeps the count for
// BlActSys_FreeMaterials.
u16 BlActSys_ExecMatLoadRequests(BlActSys *sys, const BlActMatLoadRequest *requests,
                                          u16 count);
u16 BlActSys_AddTexMat(BlActSys *sys, u16 material, QJL_G3DRes *resource);
void BlActSys_FreeMaterials(BlActSys *sys, u16 first, u16 count);
void BlActSys_FreeTexMat(BlActSys *sys, u16 index);
u16 BlActSys_GetTexMatMaterial(const BlActSys *sys, u16 index);
u16 BlActSys_ExecActorRequests(BlActSys *sys, u16 texMatBase, const BlActActorRequest *requests,
                                        u16 count, u8 facingKind);
void BlActSys_DeleteActors(BlActSys *sys, u16 first, u16 count);
void BlActSys_UpdateActors(BlActSys *sys);
void BlActSys_Draw(BlActSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet);
void BlActSys_SetActorVisible(BlActSys *sys, u16 index, u32 flag);
BOOL BlActSys_IsActorVisible(const BlActSys *sys, u16 index);
void BlActSys_SetActorAnimating(BlActSys *sys, u16 index, u32 flag);
void BlActSys_SetActorAnims(BlActSys *sys, u16 index, const BlActAnimStep *const *table,
                                     u16 count);
void BlActSys_SetActorAnim(BlActSys *sys, u16 index, u16 anim);
u16 BlActSys_GetActorAnim(const BlActSys *sys, u16 index);
void BlActSys_SetActorStep(BlActSys *sys, u16 index, u16 step);
u16 BlActSys_GetActorStep(const BlActSys *sys, u16 index);
u16 BlActSys_GetSceneActor(const BlActSys *sys, u16 index);
u16 BlActSys_GetMatByActor(const BlActSys *sys, u16 index);
void BlActHandle_Reset(BlActHandle *handle);
void BlActHandle_ResetAnim(BlActHandle *handle);
BOOL BlActSys_GetActorLastCmd(const BlActSys *sys, u16 index, u16 *out);
// The two numbers index different tables: index is an actor, sourceTexMat a texture material.
void BlActSys_ShareActorPltt(BlActSys *sys, u16 index, u16 sourceTexMat);

} // namespace QZ_NS
