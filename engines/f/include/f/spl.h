// The particle library: a manager with fixed pools of emitters and
// particles over one loaded particle file read in place, the emitters'
// emission and update, the curves and behaviours, and the drawing of each
// particle as a textured quad.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Runs particle effects from a fixed stock of emitters and particles. SPLManager_New sets up the
// pools, SPLManager_LoadResources points the resource records into the file, and the upload calls
// give the textures and palettes their VRAM addresses; only then can an emitter be created by
// resource index and drawn. Each frame SPLManager_Update moves particles between the free list and
// the emitters' own lists, and SPLManager_Draw walks those lists with the view matrix and current
// emitter kept in the manager.
struct SPLManager;
struct SPLEmitter;
struct SPLParticle;

// Any record that starts with the two links.
struct SPLNode {
  // SPLEmitter and SPLParticle begin with the same two links in this order, which is what lets the
  // list code treat either as a node. A field put before them would break each list they are in.
  SPLNode *next;
  SPLNode *prev;
};

// A node has one pair of links and so can be in one list at a time: erase it from its old list
// before pushing it onto another, or both chains are corrupted.
struct SPLList {
  SPLNode *first;
  u32 count;
  SPLNode *last;
};

// The emitter header's flags.
enum : u32 {
  // Fields and single bits share the word. The shape takes bits 0-3, the draw type bits 4-5 and
  // the circle axis bits 6-7. Flags 0x121 read as shape 1, draw type (0x121 >> 4) & 3 = 2, circle
  // axis 0, with a scale curve from bit 8.
  SPL_SHAPE_MASK = 0xF,
  SPL_DRAW_TYPE_SHIFT = 4,
  SPL_CIRCLE_AXIS_SHIFT = 6,
  SPL_HAS_SCALE_ANIM = 1u << 8,
  SPL_HAS_COLOR_ANIM = 1u << 9,
  SPL_HAS_ALPHA_ANIM = 1u << 10,
  SPL_HAS_TEX_ANIM = 1u << 11,
  SPL_HAS_ROTATION = 1u << 12,
  SPL_RANDOM_INIT_ANGLE = 1u << 13,
  SPL_AUTO_DELETE = 1u << 14,
  SPL_FOLLOW_EMITTER = 1u << 15,
  SPL_HAS_CHILD_RESOURCE = 1u << 16,
  // Two bits wide, 17 and 18, since bit 19 is already the polygon plane.
  SPL_POLYGON_ROT_AXIS_SHIFT = 17,
  SPL_POLYGON_PLANE = 1u << 19,
  SPL_RANDOM_LOOP_OFFSET = 1u << 20,
  SPL_DRAW_CHILDREN_FIRST = 1u << 21,
  SPL_HIDE_PARENT = 1u << 22,
  SPL_VIEW_SPACE_OFFSET = 1u << 23,
  // Bits 24 to 29 stand for the six behaviours, one for each SPLBehavior_Apply function. A bit can
  // only say that a behaviour is present, so a resource has no way to ask for the same one twice.
  SPL_HAS_GRAVITY = 1u << 24,
  SPL_HAS_RANDOM = 1u << 25,
  SPL_HAS_MAGNET = 1u << 26,
  SPL_HAS_SPIN = 1u << 27,
  SPL_HAS_COLLISION_PLANE = 1u << 28,
  SPL_HAS_CONVERGENCE = 1u << 29,
  SPL_FIXED_POLYGON_ID = 1u << 30,
  // The unsigned 1u matters here: bit 31 doesn't fit a positive signed int.
  SPL_CHILD_FIXED_POLYGON_ID = 1u << 31,
  // The child block's flags.
  SPL_CHILD_APPLY_BEHAVIORS = 1u << 0,
  // These bits belong to SPLChildResource.flags and reuse positions that mean something else in
  // the emitter header, so never test one word with the other's names. Child flags 0x92 give a
  // scale curve (bit 1), rotation (0x92 >> 3) & 3 = 2 and draw type (0x92 >> 7) & 3 = 1.
  SPL_CHILD_HAS_SCALE_ANIM = 1u << 1,
  SPL_CHILD_HAS_ALPHA_ANIM = 1u << 2,
  SPL_CHILD_ROTATION_SHIFT = 3,
  SPL_CHILD_FOLLOW_EMITTER = 1u << 5,
  SPL_CHILD_USE_COLOR = 1u << 6,
  SPL_CHILD_DRAW_TYPE_SHIFT = 7,
  SPL_CHILD_POLYGON_ROT_AXIS_SHIFT = 9,
  SPL_CHILD_POLYGON_PLANE = 1u << 11,
  // A texture animation never has more frames than this.
  SPL_TEX_ANIM_FRAMES = 8,
};

// The file's records, read in place (little-endian).
struct SPLResourceHeader {
  u32 flags;
  VEC_Vec emitterOffset;
  // Fixed point with 12 fractional bits, so 4096 is one particle and 6144 is one and a half. The
  // part below a whole particle has to be carried over, for which the emitter has
  // emissionFraction.
  FX_fx32 emissionCount;
  FX_fx32 radius;
  FX_fx32 length;
  VEC_Fx16 axis;
  u16 color;
  FX_fx32 initVelocityPosAmp;
  FX_fx32 initVelocityAxisAmp;
  FX_fx32 baseScale;
  FX_fx16 aspectRatio;
  u16 startDelay;
  s16 minRotationSpeed;
  s16 maxRotationSpeed;
  u16 initAngle;
  u16 reserved0;
  u16 emitterLifeTime;
  u16 particleLifeTime;
  u32 randomness;  // scale, lifetime, velocity randomness
  u32 emission;    // interval, alpha, air resistance, texture
  u32 appearance;  // loop frames, stretch, repeats, scale direction, faces emitter
  u32 flip;        // bit 0 flip S, bit 1 flip T
  FX_fx16 polygonX;
  FX_fx16 polygonY;
  u32 reserved1;
};
// The struct is laid over the file's bytes, so its size and field order are the file format. One
// extra field would shift the reading of the records behind it.
static_assert(sizeof(SPLResourceHeader) == 88, "the file's emitter header");

// The fields before reserved come to 10 bytes; reserved makes it 12, so that a following record
// with 32-bit fields stays aligned. The same holds for the other reserved fields in these records.
struct SPLScaleAnim {
  FX_fx16 start, mid, end;
  u8 inEnd, outStart;
  u16 flags;  // bit 0 loop
  u16 reserved;
};
struct SPLColorAnim {
  u16 startColor, endColor;
  u8 inEnd, peak, outStart, reserved0;
  u16 flags;  // bit 0 random start colour, bit 1 loop, bit 2 interpolate
  u16 reserved1;
};
struct SPLAlphaAnim {
  u16 alpha;  // start, mid, end
  u16 flags;  // bits 0-7 flicker, bit 8 loop
  u8 inEnd, outStart;
  u16 reserved;
};
// The frame count in param must be held to 8, the size of frames: a ninth entry would be read from
// param itself.
struct SPLTexAnim {
  u8 frames[8];
  u32 param;  // frame count, frame step, random frame, loop
};
struct SPLChildResource {
  u16 flags;
  FX_fx16 randomVelocity;
  FX_fx16 endScale;
  u16 lifeTime;
  u8 velocityRatio;
  u8 scaleRatio;
  u16 color;
  u32 emission;  // count, delay, interval, texture
  u32 texture;   // repeats, flips, faces emitter
};
struct SPLGravityBehavior {
  VEC_Fx16 magnitude;
  u16 reserved;
};
struct SPLRandomBehavior {
  VEC_Fx16 magnitude;
  u16 interval;
};
struct SPLMagnetBehavior {
  VEC_Vec target;
  FX_fx16 force;
  u16 reserved;
};
// A u16 angle divides the full turn into 65536 steps, so 0x4000 is 90 degrees and sums wrap around
// by themselves.
struct SPLSpinBehavior {
  u16 angle;
  u16 axis;
};
struct SPLCollisionPlaneBehavior {
  FX_fx32 y;
  FX_fx16 elasticity;
  u16 flags;  // bits 0-1 collision type
};
struct SPLConvergenceBehavior {
  VEC_Vec target;
  FX_fx16 force;
  u16 reserved;
};
struct SPLTextureResource {
  u32 signature;
  u32 param;
  u32 textureSize;
  u32 paletteOffset;
  u32 paletteSize;
  u32 reserved[2];
  u32 resourceSize;
};

// One signature for each behaviour, so that a resource's list can be run without a switch. params
// is untyped: it must point at the record that belongs to the function beside it, as nothing
// checks the pair.
typedef void (*SPLBehaviorFunc)(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);

struct SPLBehavior {
  SPLBehaviorFunc apply;
  const void *params;
};

// The const pointers lead into the loaded file. behaviors is a separate array, because it pairs
// file records with function addresses, which a file can't hold.
struct SPLResource {
  const SPLResourceHeader *header;
  const SPLScaleAnim *scaleAnim;
  const SPLColorAnim *colorAnim;
  const SPLAlphaAnim *alphaAnim;
  const SPLTexAnim *texAnim;
  const SPLChildResource *childResource;
  SPLBehavior *behaviors;
  u16 behaviorCount;
};

struct SPLTexture {
  const SPLTextureResource *resource;
  u32 texAddr;
  u32 plttAddr;
  u32 param;
  u16 width;
  u16 height;
};

typedef void *(*SPLAllocFunc)(u32 size);
// One type serves both uploads, but the flag changes meaning: for a texture it tells of the 4x4
// compressed format, for a palette of the 4-colour format. Don't pass one allocator to both
// without allowing for that.
typedef u32 (*SPLVramAllocFunc)(u32 size, BOOL flag);
typedef void (*SPLEmitterCallback)(SPLEmitter *emitter);
typedef void (*SPLEmitterCallbackEx)(SPLEmitter *emitter, void *argument);
typedef void (*SPLEmitterFrameCallback)(SPLEmitter *emitter, u32 stage);

// A particle is either in inactiveParticles or in one emitter's particles or childParticles, so
// the free and live counts together stay at maxParticles. Code that drops a particle without
// returning it shrinks the pool for good.
struct SPLManager {
  SPLAllocFunc alloc;
  SPLList activeEmitters;
  SPLList inactiveEmitters;
  SPLList inactiveParticles;
  SPLResource *resources;
  SPLTexture *textures;
  u16 resCount;
  u16 texCount;
  u16 maxEmitters;
  u16 maxParticles;
  // The hardware doesn't blend translucent polygons of equal ID with each other, so overlapping
  // particles need differing IDs to show through one another. That is why a range with a running
  // current value is kept beside the fixed one.
  u32 polygonIDs;  // min, max, current, fixed (6 bits each), draw oldest first
  u32 miscPolygonAttr;
  // The particle draw functions receive just the manager and a particle, and a particle has no
  // link to its emitter, so this must be set before they are called.
  SPLEmitter *currentEmitter;
  // A pointer and not a copy: the matrix must stay alive until drawing is done.
  const MTX_Mtx43 *viewMatrix;
  u16 frame;
};

enum : u32 {
  // Independent bits that combine in SPLEmitter.state: 2 + 8 = 10 is an emitter that has stopped
  // emitting and is hidden.
  SPL_EMITTER_TERMINATE = 1 << 0,
  SPL_EMITTER_STOP_EMISSION = 1 << 1,
  SPL_EMITTER_STOP_UPDATE = 1 << 2,
  SPL_EMITTER_HIDE = 1 << 3,
  SPL_EMITTER_STARTED = 1 << 4,
};

// Radius, length, lifetimes, speeds and scale repeat fields of the resource header. The header is
// const and shared by the emitters made from it, so change an effect in flight here.
struct SPLEmitter {
  SPLEmitter *next;
  SPLEmitter *prev;
  SPLList particles;
  SPLList childParticles;
  const SPLResource *resource;
  u32 state;
  VEC_Vec position;
  VEC_Vec particleDrift;
  VEC_Vec particleInitVelocity;
  u16 age;
  u16 emissionFraction;
  VEC_Fx16 axis;
  u16 initAngle;
  FX_fx32 emissionCount;
  FX_fx32 radius;
  FX_fx32 length;
  FX_fx32 initVelocityPosAmp;
  FX_fx32 initVelocityAxisAmp;
  FX_fx32 baseScale;
  u16 particleLifeTime;
  u16 colorMultiplier;
  FX_fx32 collisionPlaneY;
  FX_fx16 textureS;
  FX_fx16 textureT;
  FX_fx16 childTextureS;
  FX_fx16 childTextureT;
  u32 misc;  // emission interval, base alpha, update cycle
  VEC_Fx16 crossAxis1;
  VEC_Fx16 crossAxis2;
  SPLEmitterFrameCallback callback;
  void *userData;
  u32 userValue;
};

struct SPLParticle {
  SPLParticle *next;
  SPLParticle *prev;
  VEC_Vec position;
  VEC_Vec velocity;
  u16 rotation;
  s16 rotationSpeed;
  u16 lifeTime;
  u16 age;
  u16 loopTimeFactor;
  u16 lifeTimeFactor;
  u8 textureIndex;
  u8 loopOffset;
  // Two 5-bit alphas and a 6-bit polygon ID fill the 16 bits exactly. Mask a value before packing
  // it, or it spills into its neighbour.
  u16 visibility;  // base alpha, anim alpha, polygon ID
  FX_fx32 baseScale;
  FX_fx16 animScale;
  u16 color;
  // Held per particle, so that particles already released need not move when the emitter does;
  // SPL_FOLLOW_EMITTER marks the effects where they should.
  VEC_Vec emitterPos;
};

// ---------------------------------------------------------------- lists and random numbers
void SPLList_PushFront(SPLList *list, SPLNode *node);
SPLNode *SPLList_PopFront(SPLList *list);
SPLNode *SPLList_Erase(SPLList *list, SPLNode *node);
void SPLList_PushBack(SPLList *list, SPLNode *node);
SPLNode *SPLList_PopBack(SPLList *list);
void SPLEmitterList_PushFront(SPLList *list, SPLEmitter *emitter);
SPLEmitter *SPLEmitterList_PopFront(SPLList *list);
SPLEmitter *SPLEmitterList_Erase(SPLList *list, SPLEmitter *emitter);
void SPLParticleList_PushFront(SPLList *list, SPLParticle *particle);
SPLParticle *SPLParticleList_PopFront(SPLList *list);
SPLParticle *SPLParticleList_Erase(SPLList *list, SPLParticle *particle);

// One state for all managers and emitters, so an added or removed draw changes the numbers
// everything after it gets.
extern u32 gSPLRandomState;
u32 SPLRandom_Next(void);
u32 SPLRandom_U32(u32 n);
u32 SPLRandom_S32(u32 n);
s32 SPLRandom_FX32(u32 n);
void SPLRandom_VecFx32(VEC_Vec *out);
void SPLRandom_VecFx32_XY(VEC_Vec *out);

// ---------------------------------------------------------------- the manager
SPLManager *SPLManager_New(SPLAllocFunc alloc, u16 maxEmitters, u16 maxParticles, u16 fixPolygonID,
                           u16 minPolygonID, u16 maxPolygonID);
// The file is read in place and must outlive the manager; nothing is read
// past `resourceSize` bytes.
void SPLManager_LoadResources(SPLManager *manager, void *file, u32 resourceSize);
BOOL SPLManager_UploadTextures(SPLManager *manager);
BOOL SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocFunc alloc);
BOOL SPLManager_UploadPalettes(SPLManager *manager);
BOOL SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocFunc alloc);
u32 SPLUtil_AllocTextureVRAM(u32 size, BOOL is4x4);
u32 SPLUtil_AllocPaletteVRAM(u32 size, BOOL is4Color);
void SPLManager_Update(SPLManager *manager);
void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *view);
void SPLManager_DoDraw(SPLManager *manager);
// The index must be below resCount. The emitter belongs to the manager's pool, and one whose
// resource has SPL_AUTO_DELETE can go back there without a call from its owner, so a kept pointer
// may later mean another effect.
SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position);
SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 resourceIndex, SPLEmitterCallback callback);
SPLEmitter *SPLManager_CreateEmitterWithCallbackEx(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position,
                                                   void *argument, SPLEmitterCallbackEx callback);
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter);
void SPLManager_DeleteAllEmitters(SPLManager *manager);
void SPLManager_Emit(SPLManager *manager, SPLEmitter *emitter);
void SPLManager_EmitAt(SPLManager *manager, SPLEmitter *emitter, const VEC_Vec *position);

// ---------------------------------------------------------------- emitters
void SPLEmitter_Init(SPLEmitter *emitter, const SPLResource *resource, const VEC_Vec *position);
void SPLEmitter_Emit(SPLEmitter *emitter, SPLList *freeParticles);
void SPLEmitter_EmitParticles(SPLEmitter *emitter, SPLList *freeParticles);
// Children go to the emitter's childParticles and keep no link to their parent, so they can
// outlive it.
void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *emitter, SPLList *freeParticles);
void SPLEmitter_Update(SPLManager *manager, SPLEmitter *emitter);
void SPLUtil_SetCylinderEmitterDir(SPLEmitter *emitter, const VEC_Vec *a, const VEC_Vec *b);
// The two cross axes depend on axis, so they need computing again after axis changes.
void SPLEmitter_ComputeOrthogonalAxes(SPLEmitter *emitter);
void SPLEmitter_SetPosX(SPLEmitter *emitter, FX_fx32 x);
void SPLEmitter_SetPosY(SPLEmitter *emitter, FX_fx32 y);
void SPLUtil_TiltCoordinates(VEC_Vec *out, const VEC_Vec *in, const SPLEmitter *emitter);

// ---------------------------------------------------------------- curves and behaviours
void SPLAnim_Scale(SPLParticle *particle, const SPLResource *resource, u32 input);
void SPLAnim_Color(SPLParticle *particle, const SPLResource *resource, u32 input);
void SPLAnim_Alpha(SPLParticle *particle, const SPLResource *resource, u32 input);
void SPLAnim_Texture(SPLParticle *particle, const SPLResource *resource, u32 input);
// Children have no curve record of their own; the child block offers a single endScale.
void SPLAnim_ChildScale(SPLParticle *particle, const SPLResource *resource, u32 input);
void SPLAnim_ChildAlpha(SPLParticle *particle, const SPLResource *resource, u32 input);
void SPLBehavior_ApplyGravity(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);
void SPLBehavior_ApplyRandom(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);
void SPLBehavior_ApplyMagnet(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);
void SPLBehavior_ApplySpin(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);
void SPLBehavior_ApplyCollisionPlane(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);
void SPLBehavior_ApplyConvergence(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *emitter);

// ---------------------------------------------------------------- drawing
void SPLManager_DrawParticles(SPLManager *manager);
void SPLManager_DrawChildParticles(SPLManager *manager);
void SPLUtil_SetTexture(const SPLTexture *texture);
void SPLUtil_SetTexture_Stub(const SPLTexture *texture);
BOOL SPLDraw_Setup(const SPLParticle *particle, const SPLManager *manager);
void SPLDraw_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirectionalBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_DirectionalPolygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Billboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirectionalBillboard(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_Polygon(SPLManager *manager, SPLParticle *particle);
void SPLDraw_Child_DirectionalPolygon(SPLManager *manager, SPLParticle *particle);
void SPLUtil_RotateY(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out);
void SPLUtil_RotateXYZ(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out);
// FX_fx16 coordinates run from -8 to just under 8, so larger quads have to get their size from the
// matrix.
void SPLUtil_DrawXYPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y);
void SPLUtil_DrawXZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y);

} // namespace QZ_NS
