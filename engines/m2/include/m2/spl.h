// The particle library: one manager per particle resource file, with fixed
// pools of emitters and particles, the file's emitter definitions and
// textures, the simulation of emitters and particles, and their drawing as
// textured quads.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Simulates and draws particles from preallocated pools, so nothing needs to be allocated while
// effects run. After SPLManager_New, the file is loaded, textures and palettes are uploaded, and
// emitters are then created by resource index; SPLManager_Update and SPLManager_Draw move and show
// them. Emitters and particles both derive from this node and change lists as they are used, going
// from a free list to a working list. Definitions stay in the loaded file and are shared, while
// the changing values are kept in the emitter and the particle.
struct SPLNode {
  SPLNode *next;
  SPLNode *prev;
};

// The list knows nothing of the type of its nodes, so a particle pushed onto an emitter list
// compiles and then breaks the cast back. A node has one pair of links and can be in one list at a
// time.
struct SPLList {
  SPLNode *first;
  u32 count;
  SPLNode *last;
};

enum : u32 {
  SPL_FILE_HEADER = 32,
  SPL_EMITTER_HEADER = 88,
  SPL_TEXTURE_HEADER = 32,
  SPL_BEHAVIOR_KINDS = 6,
};

// Emitter header flags.
enum : u32 {
  SPL_FLAG_SCALE_ANM = 1u << 8,
  SPL_FLAG_COLOR_ANM = 1u << 9,
  SPL_FLAG_ALPHA_ANM = 1u << 10,
  SPL_FLAG_TEX_ANM = 1u << 11,
  SPL_FLAG_RANDOM_SPIN = 1u << 12,
  SPL_FLAG_RANDOM_ROTATION = 1u << 13,
  SPL_FLAG_ONE_SHOT = 1u << 14,
  SPL_FLAG_FOLLOW = 1u << 15,
  SPL_FLAG_CHILDREN = 1u << 16,
  SPL_FLAG_POLY_XZ = 1u << 19,
  SPL_FLAG_RANDOM_PHASE = 1u << 20,
  SPL_FLAG_CHILDREN_FIRST = 1u << 21,
  SPL_FLAG_HIDE_PARENTS = 1u << 22,
  SPL_FLAG_RELATIVE = 1u << 23,
  SPL_FLAG_FIXED_ID = 1u << 30,
  // The unsigned 1u matters here, because bit 31 is the sign bit of an s32. Bits 0 to 7, 17, 18
  // and 24 to 29 of the flag word have no name in this list, so masks made from these names don't
  // cover the whole word.
  SPL_FLAG_CHILD_FIXED_ID = 1u << 31,
};

// Emitter state bits.
enum : u32 {
  // Separate bits that can be set together: 4 + 8 = 12 stops an emitter's calculation and its
  // drawing at once.
  SPL_STATE_TERMINATE = 1,
  SPL_STATE_NO_EMISSION = 2,
  SPL_STATE_NO_CALC = 4,
  SPL_STATE_NO_DRAW = 8,
  SPL_STATE_STARTED = 16,
};

enum : u16 {
  SPL_BHV_GRAVITY = 0,
  SPL_BHV_RANDOM = 1,
  SPL_BHV_MAGNET = 2,
  SPL_BHV_SPIN = 3,
  SPL_BHV_COLLISION = 4,
  SPL_BHV_CONVERGENCE = 5,
};

// Since params points into the shared file, a changed target affects all emitters made from that
// definition, not just one. The kinds run from 0 to 5, so a kind of SPL_BEHAVIOR_KINDS or more
// names no behavior.
struct SPLBehavior {
  u16 kind;
  u8 *params;  // in the file: the particle wrapper changes targets there
};

// One emitter definition: pointers into the file, none for absent blocks.
struct SPLResource {
  const u8 *header;
  const u8 *scaleAnm;
  const u8 *colorAnm;
  const u8 *alphaAnm;
  const u8 *texAnm;
  const u8 *child;
  SPLBehavior *behaviors;
  u16 behaviorCount;
};

struct SPLTexture {
  const u8 *entry;
  u32 texAddr;
  u32 plttAddr;
  u32 param;
  u16 width;
  u16 height;
};

struct SPLParticle : SPLNode {
  VEC_Vec position;
  VEC_Vec velocity;
  u16 rotation;
  s16 angularSpeed;
  u16 life;
  u16 age;
  u16 loopStep;
  u16 lifeStep;
  u8 texIndex;
  u8 loopPhase;
  // Changing one part means masking out just its bits. Alpha 31, animation alpha 16 and polygon id
  // 5 pack to 31 + 16 * 32 + 5 * 1024 = 5663.
  u16 alpha;  // bits 0-4 alpha, 5-9 animation alpha, 10-15 polygon id
  FX_fx32 baseScale;
  // With 12 fraction bits, 4096 is a scale of 1.0, and an fx16 reaches at most just under 8.0;
  // baseScale is an fx32 and can go much higher.
  FX_fx16 anmScale;
  u16 color;
  VEC_Vec origin;
};

struct SPLEmitter;
typedef void (*SPLEmitterCallback)(SPLEmitter *emitter, u32 phase);

struct SPLEmitter : SPLNode {
  SPLList particles;
  // Children hang on the emitter, not on the particle that made them, and a particle has no
  // pointer to its parent. A child can therefore live on after its parent is gone.
  SPLList children;
  SPLResource *resource;
  u32 state;
  VEC_Vec position;
  VEC_Vec drift;
  VEC_Vec baseVelocity;
  u16 age;
  u16 emissionFraction;
  VEC_Fx16 axis;
  u16 initRotation;
  FX_fx32 emissionCount;
  FX_fx32 radius;
  FX_fx32 length;
  FX_fx32 speedAway;
  FX_fx32 speedAxis;
  FX_fx32 baseScale;
  u16 particleLife;
  u16 color;
  // The unset mark is the lowest value an s32 can hold, so 0 remains usable as a real height.
  FX_fx32 collisionHeight;  // 0x80000000: unset
  FX_fx16 texS, texT;
  FX_fx16 childTexS, childTexT;
  // An interval of 2, a base alpha of 31 and an update cycle of 1 give 2 + 31 * 256 + 65536 =
  // 73474. Writing one part must keep the other bits.
  u32 misc;  // bits 0-7 emission interval, 8-15 base alpha, 16-18 update cycle
  VEC_Fx16 crossAxis1;
  VEC_Fx16 crossAxis2;
  SPLEmitterCallback callback;
  void *userData;
};

// Gets no heap and has no matching free, so the supplier of the function decides where the memory
// comes from and must keep it until the manager is no longer used.
typedef void *(*SPLAllocator)(u32 size);
// (byte count, compressed or four-colour, 1, texture format) -> VRAM address
typedef u32 (*SPLVramAllocator)(u32 size, BOOL special, u32 one, u32 format);

struct SPLManager {
  SPLAllocator allocator;
  SPLList activeEmitters;
  SPLList freeEmitters;
  SPLList freeParticles;
  SPLResource *resources;
  u16 resourceCount;
  SPLTexture *textures;
  u16 textureCount;
  u16 emitterCapacity;
  u16 particleCapacity;
  u32 polygonIds;
  u32 polygonAttr;
  // The drawing functions take only the manager, so this is how they find the emitter. It must be
  // set before SPLEmitter_Draw is called.
  SPLEmitter *current;
  MTX_Mtx43 view;
  u16 parity;
};

// The file's counts, and why a file of the given length can't be read
// (none when it can).
const char *SPLResource_CheckFile(const void *file, u32 size);

// A particle has six bits for its polygon id, so the ids given here must be in 0 to 63.
SPLManager *SPLManager_New(SPLAllocator allocator, u16 emitterCapacity, u16 particleCapacity, u32 fixedPolygonId,
                           u32 lowestPolygonId, u32 highestPolygonId);
// No size is passed, so the length can't be checked here. Call SPLResource_CheckFile first and go
// on only if it returns null. The file must stay in memory, as the resources point into it.
void SPLManager_LoadResources(SPLManager *manager, void *file);
void SPLManager_UploadTextures(SPLManager *manager);
void SPLManager_UploadPalettes(SPLManager *manager);
void SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocator allocate);
void SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocator allocate);
void SPLManager_Update(SPLManager *manager);
void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *viewMatrix);
SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position);
// This callback takes just the emitter, while the one stored in SPLEmitter also gets a phase, so
// the same function can't serve as both.
SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 resourceIndex,
                                                 void (*callback)(SPLEmitter *emitter));
// Emitters come from a pool, so a pointer kept after this call may later refer to a different
// effect.
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter);
void SPLManager_DeleteAllEmitters(SPLManager *manager);

void SPLList_PushFront(SPLList *list, SPLNode *node);
SPLNode *SPLList_PopFront(SPLList *list);
// The list must be the one that holds the node, or its count and ends go wrong.
SPLNode *SPLList_Erase(SPLList *list, SPLNode *node);

// The random functions share one state, so an extra call anywhere shifts all values drawn after
// it.
u32 SPLRandom_Next(void);
FX_fx32 SPLRandom_Fx32(u32 bits);
void SPLRandom_VecFx32(VEC_Vec *out);
void SPLRandom_VecFx32_XY(VEC_Vec *out);
// The generator's state, for the tests.
u32 *SPLRandom_State(void);

void SPLEmitter_Init(SPLEmitter *emitter, SPLResource *resource, const VEC_Vec *position);
void SPLEmitter_Update(SPLManager *manager, SPLEmitter *emitter);
void SPLEmitter_EmitParticles(SPLEmitter *emitter, SPLList *freeParticles);
void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *emitter, SPLList *freeParticles);

// The six behavior functions have the same signature and stand in the order of their kinds, 0 to
// 5, so a table indexed by kind can call them.
void SPLBehavior_ApplyGravity(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyRandom(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyMagnet(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplySpin(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyCollisionPlane(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration,
                                     SPLEmitter *emitter);
void SPLBehavior_ApplyConvergence(const u8 *params, SPLParticle *particle, VEC_Vec *acceleration,
                                  SPLEmitter *emitter);

// The resource is const and the result goes into the particle, so many particles can share one
// animation block. That block's pointer is null when the file has none.
void SPLAnim_Scale(SPLParticle *particle, const SPLResource *resource, u32 rate);
void SPLAnim_Color(SPLParticle *particle, const SPLResource *resource, u32 rate);
void SPLAnim_Alpha(SPLParticle *particle, const SPLResource *resource, u32 rate);
void SPLAnim_Texture(SPLParticle *particle, const SPLResource *resource, u32 rate);
void SPLAnim_ChildScale(SPLParticle *particle, const SPLResource *resource, u32 rate);
void SPLAnim_ChildAlpha(SPLParticle *particle, const SPLResource *resource, u32 rate);

void SPLEmitter_Draw(SPLManager *manager);
void SPLEmitter_DrawParticles(SPLManager *manager);
void SPLEmitter_DrawChildren(SPLManager *manager);
void SPLDraw_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirPolygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirPolygon(SPLManager *manager, SPLParticle *particle);
void SPLTexture_Set(const SPLTexture *texture);
void SPLTexture_Keep(const SPLTexture *texture);
void SPLDraw_XYPlane(FX_fx16 s, FX_fx16 t, FX_fx16 offsetX, FX_fx16 offsetY);
void SPLDraw_XZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 offsetX, FX_fx16 offsetY);
// Takes the sine and cosine ready made, in fixed point: a quarter turn is sine 4096 and cosine 0.
void SPLDraw_RotateY(FX_fx32 sine, FX_fx32 cosine, MTX_Mtx43 *out);
void SPLDraw_RotateXYZ(FX_fx32 sine, FX_fx32 cosine, MTX_Mtx43 *out);
void PortSpl_Tag(SPLManager *manager, SPLParticle *particle);

// The bytes the manager's tables for a checked file take from its allocator.
u64 SPLi_TableBytes(const void *file);
// Little-endian reads from the file.
u32 SPLi_Rd32(const u8 *p, u32 at);
// Puts the low byte first, so the bytes 34 12 read as 0x1234. The offset at counts bytes.
u16 SPLi_Rd16(const u8 *p, u32 at);

} // namespace QZ_NS
