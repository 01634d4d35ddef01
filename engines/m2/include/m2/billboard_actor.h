// Billboard actors: a scene of textured quads that turn toward the camera,
// with materials cut into equal frames, and a system over one scene that
// hands out texture materials and actors in runs and animates the actors
// from small step lists.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/area_man.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"

namespace QZ_NS {

// Two layers draw textured quads that face the camera. The scene holds an array of materials and
// an array of actors, and an actor names its material by the low 14 bits of its header. The system
// wraps one scene and uses two area managers to hand out texture-material entries and handles in
// runs, so a caller has to remember both the first index and the count to give a run back. A
// system index leads through a handle to a scene actor, and a texture-material index leads to a
// scene material, so these numbers cannot be exchanged.
enum : u16 {
  BB_MATERIAL_FREE_FORMAT = 5,
  BB_ACTOR_FREE = 0x3FFF,
  BB_NONE = 0xFFFF,
};

// Actor flag bits.
enum : u16 {
  // The masks together fill all sixteen bits, so a new flag needs a wider field. Alpha 31, polygon
  // id 3, drawn and light bit 0 pack to 0x001F + 0x0060 + 0x0200 + 0x1000 = 0x127F.
  BB_FLAG_ALPHA = 0x001F,
  // Four bits from bit 5 up hold 0 to 15. A larger value put in without the mask would reach the
  // drawn bit: 16 << 5 is 0x0200.
  BB_FLAG_POLYID = 0x01E0,
  BB_FLAG_DRAWN = 0x0200,
  BB_FLAG_FLIP_S = 0x0400,
  BB_FLAG_FLIP_T = 0x0800,
  // One bit for each of four lights from bit 12 up, so light mask 0b0101 sits here as 0x5000.
  BB_FLAG_LIGHTS = 0xF000,
};

struct BillboardActorSceneSetup {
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

// Joins a texture's size, its frame grid and its places in VRAM. A 128 x 64 texture with 32 x 32
// frames has 4 frames in a row and 2 in a column, 8 in all.
struct BillboardActorMaterial {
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

struct BillboardActor {
  // Material bits that are all set equal BB_ACTOR_FREE, so real material indices end at 0x3FFE.
  // Header 0x4005 is material 5 with facing kind 1; a change of material has to leave the top two
  // bits alone.
  u16 header;  // bits 0-13 material, 14-15 facing kind
  VEC_Vec position;
  u16 face;
  FX_fx16 scaleX;
  FX_fx16 scaleY;
  u16 rotation;
  u16 flags;
};

struct BillboardActorScene {
  HeapID heapId;
  BillboardActorMaterial *materials;
  BillboardActor *actors;
  // Held by value, so the setters for scale, colours and polygon id have a copy to change and need
  // not touch the const set-up given to Create.
  BillboardActorSceneSetup setup;
  u32 customNormalOn;
  VEC_Fx16 customNormal;
  s16 texOffsetS;
  s16 texOffsetT;
};

BillboardActorScene *BillboardActorScene_Create(const BillboardActorSceneSetup *setup, HeapID heapId);
void BillboardActorScene_Delete(BillboardActorScene *scene);
void BillboardActorScene_SetScale(BillboardActorScene *scene, const VEC_Vec *scale);
void BillboardActorScene_SetColDiffuse(BillboardActorScene *scene, const u16 *colour);
void BillboardActorScene_SetColAmbient(BillboardActorScene *scene, const u16 *colour);
void BillboardActorScene_SetColSpecular(BillboardActorScene *scene, const u16 *colour);
void BillboardActorScene_SetColEmissive(BillboardActorScene *scene, const u16 *colour);
void BillboardActorScene_SetBasePolyID(BillboardActorScene *scene, const u8 *id);
void BillboardActorScene_SetGeomOrigin(BillboardActorScene *scene, u8 origin);
void BillboardActorScene_SetTexcoordOffset(BillboardActorScene *scene, s16 s, s16 t);
void BillboardActorScene_SetCustomNormal(BillboardActorScene *scene, const VEC_Fx16 *normal);
void BillboardActor_GetTexDimensions(u8 sizeCode, u16 *width, u16 *height);

// The three Add functions differ in where the texture comes from: a resource in memory, an archive
// entry, or VRAM that is already filled and named by its two keys.
u16 BillboardActorScene_AddMaterialNewTex(BillboardActorScene *scene, QJL_G3DRes *resource, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight);
u16 BillboardActorScene_AddMaterialArcTex(BillboardActorScene *scene, ARCID arcId, u32 dataId, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight);
u16 BillboardActorScene_AddMaterialExistTex(BillboardActorScene *scene, u32 texKey, u32 plttKey, u8 formatIndex,
                                            u8 sizeCode, u8 frameWidth, u8 frameHeight);
void BillboardActorScene_TrimMatTex(BillboardActorScene *scene, u16 index);
void BillboardActorScene_FreeMaterial(BillboardActorScene *scene, u16 index);
void BillboardActorScene_FreeAllMaterials(BillboardActorScene *scene);
void BillboardActorScene_FreeMaterialVramIfTex(BillboardActorScene *scene, u16 index);
void BillboardActorScene_FreeMaterialVram(BillboardActorScene *scene, u16 index);
void BillboardActorScene_GetMaterialTexAddr(const BillboardActorScene *scene, u16 index, u32 *out);
void BillboardActorScene_GetMaterialPlttAddr(const BillboardActorScene *scene, u16 index, u32 *out);
void BillboardActorScene_GetMaterialTexKey(const BillboardActorScene *scene, u16 index, u32 *out);
void BillboardActorScene_GetMaterialPlttKey(const BillboardActorScene *scene, u16 index, u32 *out);
void BillboardActorScene_SetMaterialTexKey(BillboardActorScene *scene, u16 index, u32 key);
// The face is a frame number within the material, and offset and size together mark out that
// frame's bytes. A 32 x 32 frame at 4 bits a pixel is 512 bytes.
void BillboardActorScene_GetMaterialFaceLocation(const BillboardActorScene *scene, u16 index, u16 face, u32 *offset,
                                                 u32 *size);

u16 BillboardActorScene_AddNewActor_game(BillboardActorScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                         const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind);
u16 BillboardActorScene_AddNewActor(BillboardActorScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                    const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind);
void BillboardActorScene_ClearActorMaterial(BillboardActorScene *scene, u16 index);
u16 BillboardActorScene_GetActorMaterial(const BillboardActorScene *scene, u16 index);
void BillboardActorScene_SetActorMaterial(BillboardActorScene *scene, u16 index, const u16 *material);
void BillboardActorScene_SetActorPos(BillboardActorScene *scene, u16 index, const VEC_Vec *position);
u16 BillboardActorScene_GetActorFace(const BillboardActorScene *scene, u16 index);
void BillboardActorScene_SetActorFace(BillboardActorScene *scene, u16 index, const u16 *face);
void BillboardActorScene_SetActorScale(BillboardActorScene *scene, u16 index, const FX_fx16 *scaleX,
                                       const FX_fx16 *scaleY);
void BillboardActorScene_SetActorAlpha(BillboardActorScene *scene, u16 index, const u8 *alpha);
void BillboardActorScene_SetActorPolygonId(BillboardActorScene *scene, u16 index, const u8 *offset);
void BillboardActorScene_SetActorRotation(BillboardActorScene *scene, u16 index, const u16 *angle);
BOOL BillboardActorScene_IsActorVisible(const BillboardActorScene *scene, u16 index);
void BillboardActorScene_SetActorHidden(BillboardActorScene *scene, u16 index, const u32 *flag);
// Takes a mask and not a light number: 0b0100 names light 2 alone, and 3 names lights 0 and 1.
void BillboardActorScene_EnableActorLight(BillboardActorScene *scene, u16 index, u8 mask);
void BillboardActorScene_DisableActorLight(BillboardActorScene *scene, u16 index, u8 mask);
BOOL BillboardActorScene_GetActorFlipS(const BillboardActorScene *scene, u16 index);
void BillboardActorScene_SetActorFlipS(BillboardActorScene *scene, u16 index, const u32 *flag);
void BillboardActorScene_SetActorFlipT(BillboardActorScene *scene, u16 index, const u32 *flag);
void BillboardActorScene_Draw_game(BillboardActorScene *scene, const QJL_G3DCamera *camera,
                                   const QJL_G3DLight *lightSet);
void BillboardActorScene_Draw(BillboardActorScene *scene, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet);
void PortBlAct_Tag(const BillboardActorScene *scene, const BillboardActor *actor);
// The default set-up of a system's scene.
const BillboardActorSceneSetup *BillboardActor_DefaultConfig(void);

// ---------------------------------------------------------------- system

struct BillboardActorSys;

// kind 0 texels, 1 a palette.
typedef void (*BillboardActorTransfer)(u32 kind, u32 vramAddress, const void *source, u32 byteCount);
typedef void (*BillboardActorCallback)(BillboardActorSys *sys, u16 handle, void *userData);

// Flips share the word with the frame, so mask with 0x3FFF before testing for a command. 0x4005 is
// frame 5 flipped in S, and 0xC005 is the same frame flipped both ways.
struct BillboardActorStep {
  u16 code;  // bits 0-13 a frame or a command, bit 14 flip S, bit 15 flip T
  u16 param;
};

// The commands take the top four values of the 14-bit field, so real frame numbers have to stay at
// or below 0x3FFB.
enum : u16 { BB_CMD_GOTO = 0x3FFC, BB_CMD_LOOP = 0x3FFD, BB_CMD_CHANGE = 0x3FFE, BB_CMD_END = 0x3FFF };

struct BillboardTexMat {
  u16 material;
  QJL_G3DRes *resource;
};

// The playback state is kept here and not in the scene's actor or the step lists, so many actors
// can run one constant table at different places.
struct BillboardActorHandle {
  u32 actor;
  u16 texMat;
  // Two levels deep: anims[anim][step] is one step. The handle keeps just the pointer, so the
  // table and its lists must outlive it.
  const BillboardActorStep *const *anims;
  u16 animCount;
  u16 anim;
  u16 step;
  u16 wait;
  u16 loopCount;
  u32 animating;
  u16 lastCommand;
  BillboardActorCallback callback;
  void *userData;
};

struct BillboardMatLoadRequest {
  QJL_G3DRes *resource;
  u8 formatIndex;
  u8 sizeCode;
  u8 frameWidth;
  u8 frameHeight;
  // In mode 2 the resource has to stay in memory for as long as transfers can still read from it.
  u32 mode;  // 0 new material, 1 the same trimmed, 2 the resource kept for transfers
};

struct BillboardActorRequest {
  // Counts from the texMatBase given to ExecActorRequests, so one constant table works wherever
  // the materials landed: base 4 and offset 2 give entry 6.
  u16 texMatOffset;
  FX_fx16 scaleX;
  FX_fx16 scaleY;
  u8 alpha;
  u32 visible;
  u32 lightMask;
  VEC_Vec position;
  BillboardActorCallback callback;
  void *userData;
};

struct BillboardActorSys {
  HeapID heapId;
  BillboardActorScene *scene;
  BillboardActorTransfer transfer;
  BillboardTexMat *texMats;
  u16 texMatMax;
  // Tracks which entries of texMats are taken, as handleArea does for handles. A run needs
  // neighbouring entries, so it can fail to fit even when enough single entries are free.
  QJL_AreaMan *texMatArea;
  BillboardActorHandle *handles;
  u16 actorMax;
  QJL_AreaMan *handleArea;
};

BillboardActorSys *BillboardActorSys_Create(u16 texMatMax, u16 actorMax, BillboardActorTransfer transfer,
                                            HeapID heapId);
void BillboardActorSys_Free(BillboardActorSys *sys);
BillboardActorScene *BillboardActorSys_GetScene(BillboardActorSys *sys);
// The requests fill one run, so a caller needs just the first index: request 2 of a run that
// starts at 4 is entry 6.
u16 BillboardActorSys_ExecMatLoadRequests(BillboardActorSys *sys, const BillboardMatLoadRequest *requests,
                                          u16 count);
u16 BillboardActorSys_AddTexMat(BillboardActorSys *sys, u16 material, QJL_G3DRes *resource);
void BillboardActorSys_FreeMaterials(BillboardActorSys *sys, u16 first, u16 count);
void BillboardActorSys_FreeTexMat(BillboardActorSys *sys, u16 index);
u16 BillboardActorSys_GetTexMatMaterial(const BillboardActorSys *sys, u16 index);
u16 BillboardActorSys_ExecActorRequests(BillboardActorSys *sys, u16 texMatBase, const BillboardActorRequest *requests,
                                        u16 count, u8 facingKind);
void BillboardActorSys_DeleteActors(BillboardActorSys *sys, u16 first, u16 count);
void BillboardActorSys_UpdateActors(BillboardActorSys *sys);
void BillboardActorSys_Draw(BillboardActorSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet);
void BillboardActorSys_SetActorVisible(BillboardActorSys *sys, u16 index, u32 flag);
BOOL BillboardActorSys_IsActorVisible(const BillboardActorSys *sys, u16 index);
void BillboardActorSys_SetActorLight(BillboardActorSys *sys, u16 index, BOOL on, u32 light);
void BillboardActorSys_SetActorAnimating(BillboardActorSys *sys, u16 index, u32 flag);
void BillboardActorSys_SetActorAnims(BillboardActorSys *sys, u16 index, const BillboardActorStep *const *table,
                                     u16 count);
void BillboardActorSys_SetActorAnim(BillboardActorSys *sys, u16 index, u16 anim);
u16 BillboardActorSys_GetActorAnim(const BillboardActorSys *sys, u16 index);
void BillboardActorSys_SetActorStep(BillboardActorSys *sys, u16 index, u16 step);
u16 BillboardActorSys_GetActorStep(const BillboardActorSys *sys, u16 index);
u16 BillboardActorSys_GetSceneActor(const BillboardActorSys *sys, u16 index);
u16 BillboardActorSys_GetMatByActor(const BillboardActorSys *sys, u16 index);
BOOL BillboardActorSys_GetActorLastCmd(const BillboardActorSys *sys, u16 index, u16 *out);
// The first index is an actor and the second a texture-material entry; both are u16, so the
// compiler does not catch a swap.
void BillboardActorSys_ShareActorPltt(BillboardActorSys *sys, u16 index, u16 sourceTexMat);

} // namespace QZ_NS
