// The particle library: a manager per particle resource file with fixed
// pools of emitters and particles, the file's emitter resources and
// textures read in place, the emitters' simulation and behaviours, the
// particles' animations, and their drawing as textured quads.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/spl_check.h"

namespace QZ_NS {

// Every record that lives in a list starts with its links.
struct SPLNode {
  SPLNode *next;
  SPLNode *prev;
};

// The list doesn't know what its records are: the pop and erase calls hand back a bare SPLNode,
// which the caller casts. A record has one pair of links, so it must leave one list before it
// enters another.
struct SPLList {
  SPLNode *head;
  s32 count;
  SPLNode *tail;
};

enum : u32 {
  SPL_FILE_HEADER = 32,
  SPL_EMITTER_HEADER = 88,
  SPL_TEXTURE_HEADER = 32,
  SPL_BEHAVIOR_KINDS = 6,
};

// Emitter resource flags.
enum : u32 {
  SPL_FLAG_SCALE_ANM = 1u << 8,
  SPL_FLAG_COLOR_ANM = 1u << 9,
  SPL_FLAG_ALPHA_ANM = 1u << 10,
  SPL_FLAG_TEX_ANM = 1u << 11,
  SPL_FLAG_RANDOM_SPIN = 1u << 12,
  SPL_FLAG_RANDOM_ROTATION = 1u << 13,
  SPL_FLAG_SELF_DELETE = 1u << 14,
  SPL_FLAG_FOLLOW = 1u << 15,
  SPL_FLAG_CHILD = 1u << 16,
  SPL_FLAG_POLY_XZ = 1u << 19,
  SPL_FLAG_RANDOM_PHASE = 1u << 20,
  SPL_FLAG_CHILDREN_FIRST = 1u << 21,
  SPL_FLAG_HIDE_PARENTS = 1u << 22,
  SPL_FLAG_OFFSET_AFTER_CAMERA = 1u << 23,
  SPL_FLAG_GRAVITY = 1u << 24,
  SPL_FLAG_FIXED_ID = 1u << 30,
  // Bit 31 needs the unsigned literal and the enum's u32 base; a signed int could not hold the
  // value.
  SPL_FLAG_CHILD_FIXED_ID = 1u << 31,
};

// Emitter state bits.
enum : u32 {
  // Each state has a bit of its own, so several can be set in SPLEmitter::state at once and must
  // be tested with a mask, not by equality.
  SPL_STATE_TERMINATE = 1,
  SPL_STATE_NO_EMISSION = 2,
  SPL_STATE_NO_UPDATE = 4,
  SPL_STATE_NO_DRAW = 8,
  SPL_STATE_STARTED = 16,
};

struct SPLParticle;
struct SPLEmitter;

// Both the particle and the acceleration are writable, so a behaviour can act through either one.
// The data is read-only here, although SPLBehavior keeps it writable for the setters.
typedef void (*SPLBehaviorFunc)(const void *data, SPLParticle *particle, VEC_Vec *acceleration,
                                SPLEmitter *emitter);

struct SPLBehavior {
  SPLBehaviorFunc apply;
  void *data;  // in the file: the front end's setters change it there
};

// One emitter resource: pointers into the file, none for absent blocks.
struct SPLResource {
  // These blocks are not copied, so the file's memory must stay in place as long as emitters made
  // from the resource are in use.
  const u8 *header;
  const u8 *scaleAnim;
  const u8 *colorAnim;
  const u8 *alphaAnim;
  const u8 *texAnim;
  const u8 *child;
  SPLBehavior *behaviors;
  u16 behaviorCount;
};

struct SPLTexture {
  const u8 *block;
  // The two addresses come from separate steps, the texture upload and the palette upload; a
  // texture that uses a palette needs both before it is drawn.
  u32 texAddress;
  u32 plttAddress;
  u32 param;
  u16 width;
  u16 height;
};

struct SPLParticle : SPLNode {
  VEC_Vec position;  // relative to emitterPos
  VEC_Vec velocity;
  u16 rotation;
  s16 rotationSpeed;
  u16 lifetime;
  u16 age;
  u16 loopRate;
  u16 lifeRate;
  u8 texture;
  u8 loopOffset;
  // Alpha 31, factor 31 and polygon id 5 pack to 31 | 31 << 5 | 5 << 10 = 0x17FF. Changing one
  // part means masking it out and keeping the other two.
  u16 alphaBits;  // bits 0-4 alpha, 5-9 animated factor, 10-15 polygon id
  FX_fx32 baseScale;
  FX_fx16 animScale;
  u16 colour;
  // Kept per particle, so particles of one emitter can have different origins. The particle's
  // place is this plus position.
  VEC_Vec emitterPos;
};

typedef void (*SPLEmitterCallback)(SPLEmitter *emitter, u32 phase);

struct SPLEmitter : SPLNode {
  // Children are SPLParticle records too, and the manager has a single free particle list, so
  // parents and children compete for the same maxParticles.
  SPLList particles;
  SPLList children;
  SPLResource *resource;
  u32 state;
  VEC_Vec position;
  VEC_Vec translation;
  VEC_Vec baseVelocity;
  u16 age;
  s16 emissionFraction;
  VEC_Fx16 axis;
  u16 initialRotation;
  FX_fx32 emissionCount;
  FX_fx32 radius;
  FX_fx32 length;
  FX_fx32 initVelPositionAmplifier;
  FX_fx32 initVelAxisAmplifier;
  FX_fx32 baseScale;
  u16 particleLifeTime;
  u16 colour;
  // The marker is the lowest s32, about -524288.0 in fixed point with 12 fraction bits. Zero
  // couldn't serve, being an ordinary height.
  FX_fx32 collisionPlaneY;  // 0x80000000: the behaviour's own height
  s16 texS, texT;
  s16 childTexS, childTexT;
  // Interval 2, base alpha 31 and cycle 1 pack to 2 | 31 << 8 | 1 << 16 = 0x11F02.
  u32 misc;  // bits 0-7 emission interval, 8-15 base alpha, 16-18 update cycle
  // Both cross axes depend on axis, so after axis changes SPLEmitter_ComputeOrthogonalAxes has to
  // run again before they are used.
  VEC_Fx16 crossAxis1;
  VEC_Fx16 crossAxis2;
  SPLEmitterCallback callback;
  void *userData;
  u32 reserved;
};

// The manager stores this allocator but no matching release function, so its memory has to be
// reclaimed through the heap behind the allocator.
typedef void *(*SPLAllocator)(u32 size);
// (byte count, 4x4-compressed or four-colour) -> VRAM address
typedef u32 (*SPLVramAllocator)(u32 size, BOOL special);

struct SPLManager {
  SPLAllocator alloc;
  SPLList activeEmitters;
  SPLList freeEmitters;
  SPLList freeParticles;
  SPLResource *resources;
  SPLTexture *textures;
  u16 resourceCount;
  u16 textureCount;
  u16 maxEmitters;
  u16 maxParticles;
  u32 polygonIds;
  u32 polygonAttrFlags;
  // SPLEmitter_Draw and the SPLDraw functions receive no emitter, only the manager, so this must
  // point to the right emitter before they run.
  SPLEmitter *currentEmitter;
  const MTX_Mtx43 *cameraMatrix;
  u16 frameParity;
};

// Little-endian reads from the file.
u32 SPLi_Rd32(const u8 *p, u32 at);
u16 SPLi_Rd16(const u8 *p, u32 at);
// The bytes a checked file's tables take from the manager's allocator.
u64 SPLi_TableBytes(const void *file);

// Polygon ids end up in a six-bit field of the particle, so the ids given here must lie in 0-63.
SPLManager *SPLManager_New(SPLAllocator alloc, u16 maxEmitters, u16 maxParticles, u32 fixedId, u32 lowestId,
                           u32 highestId);
// Comes after SPLManager_New and before the uploads and the first emitter, which need the resource
// and texture tables. The file is not const because behaviour data is changed inside it.
void SPLManager_LoadResources(SPLManager *manager, void *file);
u32 SPLManager_UploadTextures(SPLManager *manager);
u32 SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocator allocTex);
u32 SPLManager_UploadPalettes(SPLManager *manager);
u32 SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocator allocPltt);
// This and the palette version have the shape of SPLVramAllocator, so they can be passed to the Ex
// uploads.
u32 SPLManager_AllocTexVram(u32 size, BOOL is4x4);
u32 SPLManager_AllocPlttVram(u32 size, BOOL isFourColour);
void SPLManager_Update(SPLManager *manager);
void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *cameraMatrix);
SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 index, const VEC_Vec *position);
// The callback here takes the emitter alone, unlike SPLEmitterCallback with its phase, so one
// function can't serve as both.
SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 index, void (*callback)(SPLEmitter *));
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter);
void SPLManager_DeleteAllEmitters(SPLManager *manager);

void SPLList_PushFront(SPLList *list, SPLNode *record);
SPLNode *SPLList_PopFront(SPLList *list);
SPLNode *SPLList_Erase(SPLList *list, SPLNode *record);

// The generator has one shared state, so an added or dropped draw shifts the results of those that
// follow.
u32 SPLRandom_Next(void);
FX_fx32 SPLRandom_Fx32(u32 bits);
VEC_Vec *SPLRandom_VecFx32(VEC_Vec *out);
VEC_Vec *SPLRandom_VecFx32_XY(VEC_Vec *out);
// The generator's state.
u32 *SPLRandom_State(void);

void SPLEmitter_Init(SPLEmitter *emitter, SPLResource *resource, const VEC_Vec *position);
void SPLEmitter_Update(SPLManager *manager, SPLEmitter *emitter);
void SPLEmitter_EmitParticles(SPLEmitter *emitter, SPLList *freeList);
void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *emitter, SPLList *freeList);
void SPLEmitter_ComputeOrthogonalAxes(SPLEmitter *emitter);
VEC_Vec *SPLEmitter_TiltCoordinates(VEC_Vec *out, const VEC_Vec *v, const SPLEmitter *emitter);
void SPLEmitter_Draw(SPLManager *manager);
void SPLEmitter_DrawParticles(SPLManager *manager);
void SPLEmitter_DrawChildren(SPLManager *manager);
void PortSpl_PushNew(SPLList *list, SPLParticle *particle);
void PortSpl_Tag(SPLManager *manager, SPLParticle *particle);

void SPLBehavior_ApplyGravity(const void *data, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyRandom(const void *data, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyMagnet(const void *data, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplySpin(const void *data, SPLParticle *particle, VEC_Vec *acceleration, SPLEmitter *emitter);
void SPLBehavior_ApplyCollisionPlane(const void *data, SPLParticle *particle, VEC_Vec *acceleration,
                                     SPLEmitter *emitter);
void SPLBehavior_ApplyConvergence(const void *data, SPLParticle *particle, VEC_Vec *acceleration,
                                  SPLEmitter *emitter);
// The function of behaviour kind 0-5 (gravity ... convergence), none past.
SPLBehaviorFunc SPLBehavior_OfKind(u32 kind);

void SPLAnim_Scale(SPLParticle *particle, const SPLResource *resource, u32 phase);
void SPLAnim_Color(SPLParticle *particle, const SPLResource *resource, u32 phase);
void SPLAnim_Alpha(SPLParticle *particle, const SPLResource *resource, u32 phase);
void SPLAnim_Texture(SPLParticle *particle, const SPLResource *resource, u32 phase);
void SPLAnim_ChildScale(SPLParticle *particle, const SPLResource *resource, u32 phase);
void SPLAnim_ChildAlpha(SPLParticle *particle, const SPLResource *resource, u32 phase);

// The eight particle drawers from here to SPLDraw_Child_DirPolygon share one signature, so a
// caller can choose one and use it for a whole list.
void SPLDraw_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirPolygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirPolygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_XYPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y);
void SPLDraw_XZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 z);
// Sine comes before cosine, and both have the same type, so a swap compiles. No rotation is sine
// 0, cosine 0x1000 (1.0).
void SPLDraw_RotateY(FX_fx32 sine, FX_fx32 cosine, MTX_Mtx43 *out);
void SPLDraw_RotateXYZ(FX_fx32 sine, FX_fx32 cosine, MTX_Mtx43 *out);
void SPLTexture_Set(const SPLTexture *texture);
void SPLTexture_Keep(const SPLTexture *texture);
// Binds texture index of the manager's file; an index past it binds the
// first texture.
void SPLi_SetTexture(SPLManager *manager, u32 index);

} // namespace QZ_NS
