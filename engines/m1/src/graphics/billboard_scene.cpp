// The billboard scene: materials (a texture in VRAM cut into equal frames)
// and actors drawn as quads that turn toward the camera. Each actor is
// tagged with the scene and its frame, so that the host can pair it across
// frames. Table numbers past their rows (a format index, a geometry origin,
// an actor's material) draw nothing rather than read past them.
#include "m1/billboard_scene.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Keeps a scene of flat, textured actors and draws them through the 3D engine. BlActScene_Create
// copies the setup and allocates fixed tables of materials and actors, and slots are then claimed
// by the first free number. A material holds a texture's VRAM addresses and frame grid; an actor
// names its material by number and picks a frame by its face. BlActScene_Draw joins the two with
// the camera on each call, so changes made through the setters show at the next draw. Materials
// own their bound resources, which BlActScene_Delete frees before the tables.
static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}


// The row counts give the table sizes. A format index and a geometry origin are checked against
// theirs before use, while a size index is masked to three bits and cannot leave its eight rows.
// ONE is 1.0 with 12 fraction bits.
enum : u32 {
  PIXEL_FORMATS = 8,
  SIZE_ROWS = 8,
  GEOM_ROWS = 9,
  ONE = 4096,
  QUADS = 1,
  CULL_NONE = 3,
  TEXGEN_TEXCOORD = 1,
  MTX_POSITION = 1,
  POLY_FOG = 0x8000,
};

struct SizeRow {
  u32 s;
  u32 t;
};
struct GeomRow {
  FX_fx16 top, bottom, left, right;
};

QZ_MACHDATA static u32 BLACT_PIXEL_FORMATS[PIXEL_FORMATS];
QZ_ASSET(QZ_GAME_CODE, "billboard_scene_BLACT_PIXEL_FORMATS", BLACT_PIXEL_FORMATS, "u32")
QZ_MACHDATA static SizeRow MMDL_BB_SIZETBL[SIZE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "billboard_scene_MMDL_BB_SIZETBL", MMDL_BB_SIZETBL, nullptr)
QZ_MACHDATA static GeomRow BLACT_GEOM_QUADS[GEOM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "billboard_scene_BLACT_GEOM_QUADS", BLACT_GEOM_QUADS, nullptr)

static u32 Quot(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
// The division helper returns both results in one 64-bit value, the quotient in the low word and
// the remainder in the high word.
static u32 Rem(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }
// The low 16 bits of a VRAM key hold the address in units of 8 bytes: key 0x12340010 gives 0x80.
static u32 KeyAddr(u32 key) { return (key & 0xFFFF) * 8; }

BlActScene *BlActScene_Create(const BlActSceneSetup *setup, HeapID heapId) {
  BlActScene *s = (BlActScene *)Alloc(heapId, sizeof(BlActScene), TRUE);
  s->heapId = heapId;
  // Copied by value, so the caller's setup may go away; the scene setters change this copy.
  s->setup = *setup;
  s->materials =
      (BlActMaterial *)Alloc(heapId, setup->materialMax * sizeof(BlActMaterial), TRUE);
  s->actors = (BlActSceneActor *)Alloc(heapId, setup->actorMax * sizeof(BlActSceneActor), TRUE);
  // Slots are recognised as free by a marker, so every one is marked before the first add. For
  // actors a header of zero would mean material 0.
  for (u32 i = 0; i < setup->materialMax; i++) s->materials[i].format = BB_MATERIAL_FREE_FORMAT;
  for (u32 i = 0; i < setup->actorMax; i++) s->actors[i].header = BB_ACTOR_FREE;
  return s;
}

void BlActScene_Delete(BlActScene *scene) {
  // Has to come first, since it walks the material table to reach the resources.
  BlActScene_FreeAllMaterials(scene);
  QJL_HeapFree(scene->actors);
  QJL_HeapFree(scene->materials);
  QJL_HeapFree(scene);
}

void BlActScene_SetScale(BlActScene *scene, const VEC_Vec *scale) { scene->setup.scale = *scale; }
void BlActScene_SetColDiffuse(BlActScene *scene, const u16 *c) { scene->setup.diffuse = *c; }
void BlActScene_SetColAmbient(BlActScene *scene, const u16 *c) { scene->setup.ambient = *c; }
void BlActScene_SetColSpecular(BlActScene *scene, const u16 *c) { scene->setup.specular = *c; }
void BlActScene_SetColEmissive(BlActScene *scene, const u16 *c) { scene->setup.emission = *c; }
void BlActScene_SetBasePolyID(BlActScene *scene, const u8 *id) { scene->setup.basePolygonId = *id; }
void BlActScene_SetGeomOrigin(BlActScene *scene, u8 origin) { scene->setup.geomOrigin = origin; }

void BlActScene_SetTexcoordOffset(BlActScene *scene, s16 s, s16 t) {
  scene->texOffsetS = s;
  scene->texOffsetT = t;
}

// From this call on, lit actors use the given normal instead of the one Draw works out from the
// camera.
void BlActScene_SetCustomNormal(BlActScene *scene, const VEC_Fx16 *normal) {
  scene->customNormal = *normal;
  scene->customNormalOn = 1;
}

// Each half of the code is a power-of-two step from 8 texels, width in the upper half. Code 0x23
// gives 32 wide and 64 high. Either output may be null if it is not wanted.
void BlAct_GetTexDimensions(u8 sizeCode, u16 *width, u16 *height) {
  if (width) *width = (u16)(8u << ((sizeCode >> 4) & 7));
  if (height) *height = (u16)(8u << (sizeCode & 7));
}

void BlAct_GetTexSize(u8 sizeCode, u16 *width, u16 *height) { BlAct_GetTexDimensions(sizeCode, width, height); }

// ---------------------------------------------------------------- materials

static bool MaterialFree(const BlActMaterial &m) {
  // A null resource is not enough to call a slot free, because a material added by key has none
  // either.
  return !m.resource && m.format == BB_MATERIAL_FREE_FORMAT;
}

// The first free material slot, or the material count.
static u16 FreeMaterialSlot(const BlActScene *scene) {
  u16 i = 0;
  while (i < scene->setup.materialMax && !MaterialFree(scene->materials[i])) i++;
  return i;
}

// When the table is full the output is 0, which is also a real slot number, so the return value
// has to be checked.
BOOL BlActScene_GetAvailMatSlotIdx(const BlActScene *scene, u16 *out) {
  const u16 i = FreeMaterialSlot(scene);
  *out = i < scene->setup.materialMax ? i : 0;
  return i < scene->setup.materialMax;
}

void BlActMaterial_Set(BlActMaterial *mp, u8 formatIndex, u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  BlActMaterial &m = *mp;
  m.format = formatIndex < PIXEL_FORMATS ? BLACT_PIXEL_FORMATS[formatIndex] : 0;
  m.sizeS = MMDL_BB_SIZETBL[(sizeCode >> 4) & 7].s;
  m.sizeT = MMDL_BB_SIZETBL[sizeCode & 7].t;
  BlAct_GetTexDimensions(sizeCode, &m.texWidth, &m.texHeight);
  m.frameWidth = frameWidth;
  m.frameHeight = frameHeight;
  // The grid lets Draw turn a face number into a column and row: a 64-texel texture with 16-texel
  // frames has 4 frames in a row.
  m.framesPerRow = (u8)Quot(m.texWidth, frameWidth);
  m.framesPerColumn = (u8)Quot(m.texHeight, frameHeight);
}

// The material takes over the resource here, and BlActScene_FreeMaterial will free it. If the
// upload fails the addresses become 0 while the keys keep what the slot held.
void BlActMaterial_BindTexture(BlActMaterial *m, QJL_G3DRes *resource) {
  m->resource = resource;
  if (QJL_G3DResUploadTexData(resource)) {
    m->texKey = QJL_G3DResGetTexVRAMHandle(resource);
    m->plttKey = QJL_G3DResGetPltVRAMHandle(resource);
    m->texAddr = KeyAddr(m->texKey);
    m->plttAddr = KeyAddr(m->plttKey);
  } else {
    m->texAddr = m->plttAddr = 0;
  }
}

// Failure returns 0, the same as success in the first slot. A caller that has to tell them apart
// can ask BlActScene_GetAvailMatSlotIdx beforehand.
u16 BlActScene_AddMaterialNewTex(BlActScene *scene, QJL_G3DRes *resource, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  const u16 i = FreeMaterialSlot(scene);
  if (i == scene->setup.materialMax || !resource) return 0;
  BlActMaterial_BindTexture(&scene->materials[i], resource);
  BlActMaterial_Set(&scene->materials[i], formatIndex, sizeCode, frameWidth, frameHeight);
  return i;
}

u16 BlActScene_AddMaterialArcTex(BlActScene *scene, ARCID arcId, u32 dataId, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  // Tested before the read, so that no resource is loaded without a slot to own it.
  if (FreeMaterialSlot(scene) == scene->setup.materialMax) return 0;
  QJL_G3DRes *r = QJL_G3DSysReadArcSysResource(arcId, dataId);
  return BlActScene_AddMaterialNewTex(scene, r, formatIndex, sizeCode, frameWidth, frameHeight);
}

// The texture is already in VRAM and is known only by its keys. With no resource bound,
// BlActScene_FreeMaterial clears the slot and leaves that VRAM alone; BlActScene_FreeMaterialVram
// gives it back as well.
u16 BlActScene_AddMaterialExistTex(BlActScene *scene, u32 texKey, u32 plttKey, u8 formatIndex,
                                            u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  const u16 i = FreeMaterialSlot(scene);
  if (i == scene->setup.materialMax) return 0;
  BlActMaterial &m = scene->materials[i];
  m.resource = nullptr;
  m.texKey = texKey;
  m.plttKey = plttKey;
  m.texAddr = KeyAddr(texKey);
  m.plttAddr = KeyAddr(plttKey);
  BlActMaterial_Set(&m, formatIndex, sizeCode, frameWidth, frameHeight);
  return i;
}

static BlActMaterial *Material(const BlActScene *scene, u16 index) {
  return index < scene->setup.materialMax ? &scene->materials[index] : nullptr;
}

// Cuts the file in main memory down to what comes before the texture image. If the image starts
// 0x200 bytes in, 0x200 bytes remain. The texture must be in VRAM by then, as it cannot be
// uploaded again from this copy.
void BlActScene_TrimMatTex(BlActScene *scene, u16 index) {
  BlActMaterial *m = Material(scene, index);
  if (!m || !m->resource) return;
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(m->resource);
  if (images) QJL_HeapResize(m->resource->fileData, (u32)(images - (const u8 *)m->resource->fileData));
}

static void MakeFree(BlActMaterial &m) {
  m = BlActMaterial{};
  m.format = BB_MATERIAL_FREE_FORMAT;
}

void BlActScene_FreeMaterial(BlActScene *scene, u16 index) {
  BlActMaterial *m = Material(scene, index);
  if (!m) return;
  if (m->resource) {
    // The VRAM is released through the resource, so this has to happen before the resource itself
    // is freed.
    QJL_G3DResFreeTexData(m->resource);
    QJL_G3DResFree(m->resource);
  }
  // Restores both conditions that MaterialFree tests, a null resource and the free format, so the
  // slot can be claimed again.
  MakeFree(*m);
}

void BlActScene_FreeAllMaterials(BlActScene *scene) {
  for (u16 i = 0; i < scene->setup.materialMax; i++) BlActScene_FreeMaterial(scene, i);
}

static void FreeKeys(const BlActMaterial &m) {
  QVS_GfdFreeTexVram(m.texKey);
  QVS_GfdFreePlttVram(m.plttKey);
}

// Gives VRAM back by key, and only for a material with a bound resource. The slot drops its
// pointer to the resource without freeing the memory behind it.
void BlActScene_FreeMaterialVramIfTex(BlActScene *scene, u16 index) {
  BlActMaterial *m = Material(scene, index);
  if (!m) return;
  if (m->resource) FreeKeys(*m);
  MakeFree(*m);
}

// Frees the keys whether or not a resource is bound, so it also covers keys handed in by the
// caller.
void BlActScene_FreeMaterialVram(BlActScene *scene, u16 index) {
  BlActMaterial *m = Material(scene, index);
  if (!m) return;
  FreeKeys(*m);
  MakeFree(*m);
}

// An index past the table leaves the output untouched, so the caller should set it beforehand; the
// three getters below behave alike.
void BlActScene_GetMaterialTexAddr(const BlActScene *scene, u16 index, u32 *out) {
  if (const BlActMaterial *m = Material(scene, index)) *out = m->texAddr;
}
void BlActScene_GetMaterialPlttAddr(const BlActScene *scene, u16 index, u32 *out) {
  if (const BlActMaterial *m = Material(scene, index)) *out = m->plttAddr;
}
void BlActScene_GetMaterialTexKey(const BlActScene *scene, u16 index, u32 *out) {
  if (const BlActMaterial *m = Material(scene, index)) *out = m->texKey;
}
void BlActScene_GetMaterialPlttKey(const BlActScene *scene, u16 index, u32 *out) {
  if (const BlActMaterial *m = Material(scene, index)) *out = m->plttKey;
}

// Key and address change together because drawing uses the address and freeing uses the key. The
// previous key is not freed here.
void BlActScene_SetMaterialTexKey(BlActScene *scene, u16 index, u32 key) {
  if (BlActMaterial *m = Material(scene, index)) {
    m->texKey = key;
    m->texAddr = KeyAddr(key);
  }
}

// Only the linear layout (0) is asked for; any other reads the same.
void BlActScene_GetMaterialFaceLocation(const BlActScene *scene, u16 index, u16 face, u32 *offset, u32 *size,
                                        u32) {
  const BlActMaterial *mp = Material(scene, index);
  if (!mp) return;  // no material: nothing to locate
  const BlActMaterial &m = *mp;
  // The size follows from the bits per texel: 8 for formats 1, 4 and 6, 2 for format 2 and 4 for
  // format 3. A 32x32 frame in format 3 takes 512 bytes, so face 3 starts at offset 1536. In any
  // other format the offset is worked out from the size the caller passed in.
  switch (m.format) {
  case 1:
  case 4:
  case 6: *size = (u32)m.frameWidth * m.frameHeight; break;
  case 2: *size = (u32)m.frameWidth * 2 * m.frameHeight / 8; break;
  case 3: *size = (u32)m.frameWidth * 4 * m.frameHeight / 8; break;
  default: break;  // left as the caller set it
  }
  *offset = face * *size;
}

// ---------------------------------------------------------------- actors

static u16 AddNewActor(BlActScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                         const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind) {
  u16 i = 0;
  while (i < scene->setup.actorMax && (scene->actors[i].header & BB_ACTOR_FREE) != BB_ACTOR_FREE) i++;
  // A full table also returns 0, which the public wrapper has to tell apart from a real slot 0.
  if (i == scene->setup.actorMax) return 0;
  BlActSceneActor &a = scene->actors[i];
  // One word holds the material number and, in its top two bits, the facing kind: material 5 with
  // kind 1 gives 0x4005. BB_ACTOR_FREE is both the mask for the number and the number that marks a
  // free slot.
  a.header = (u16)((material & BB_ACTOR_FREE) | (facingKind & 3) << 14);
  a.scaleX = scaleX;
  a.scaleY = scaleY;
  a.position = *position;
  a.rotation = 0;
  a.face = 0;
  // Alpha takes bits 0 to 4 and the light mask bits 12 to 15, so alpha 31 with light 0 gives
  // 0x101F. The polygon ID offset starts at 0, and the drawn flag is left for
  // BlActScene_SetActorHidden to set.
  a.flags = (u16)((alpha & 31) | (lightMask & 15) << 12);
  return i;
}

u16 BlActScene_AddNewActor(BlActScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                    const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind) {
  // Has to be read before the add. Afterwards slot 0 is taken either way, and a returned 0 could
  // mean a new actor there or a full table.
  const bool zeroWasFree =
      scene->setup.actorMax > 0 && (scene->actors[0].header & BB_ACTOR_FREE) == BB_ACTOR_FREE;
  const u16 i = AddNewActor(scene, material, scaleX, scaleY, position, alpha, lightMask,
                                                     facingKind);
  // A reused slot keeps its address, so the old tag is dropped to stop the new actor from being
  // paired with the one that was there before.
  if (i > 0 || zeroWasFree) SIM_G3TagDrop(&scene->actors[i]);
  return i;
}

static BlActSceneActor *Actor(const BlActScene *scene, u16 index) {
  return index < scene->setup.actorMax ? &scene->actors[index] : nullptr;
}

// Clearing the material frees the whole slot: the next add may claim it, and Draw passes over it.
void BlActScene_ClearActorMaterial(BlActScene *scene, u16 index) {
  if (BlActSceneActor *a = Actor(scene, index)) a->header = BB_ACTOR_FREE;
}

// The index is used as it comes here and in the actor calls below, so it must be lower than the
// scene's actorMax.
u16 BlActScene_GetActorMaterial(const BlActScene *scene, u16 index) {
  return scene->actors[index].header & BB_ACTOR_FREE;
}

void BlActScene_SetActorMaterial(BlActScene *scene, u16 index, const u16 *material) {
  BlActSceneActor &a = scene->actors[index];
  // The facing kind in the top bits is kept; only the material number changes.
  a.header = (u16)((a.header & ~BB_ACTOR_FREE) | (*material & BB_ACTOR_FREE));
}

void BlActScene_SetActorPos(BlActScene *scene, u16 index, const VEC_Vec *position) {
  scene->actors[index].position = *position;
}
u16 BlActScene_GetActorFace(const BlActScene *scene, u16 index) { return scene->actors[index].face; }
void BlActScene_SetActorFace(BlActScene *scene, u16 index, const u16 *face) {
  scene->actors[index].face = *face;
}

void BlActScene_SetActorScale(BlActScene *scene, u16 index, const FX_fx16 *scaleX,
                                       const FX_fx16 *scaleY) {
  scene->actors[index].scaleX = *scaleX;
  scene->actors[index].scaleY = *scaleY;
}

// Bits outside the mask survive, and a value too large for its field is cut off instead of
// spilling into the neighbouring one.
static void SetFlags(BlActScene *scene, u16 index, u16 mask, u32 value) {
  BlActSceneActor &a = scene->actors[index];
  a.flags = (u16)((a.flags & ~mask) | (value & mask));
}

void BlActScene_SetActorAlpha(BlActScene *scene, u16 index, const u8 *alpha) {
  SetFlags(scene, index, BB_FLAG_ALPHA, *alpha);
}
void BlActScene_SetActorPolygonId(BlActScene *scene, u16 index, const u8 *offset) {
  // The offset lies above the five alpha bits, so 3 is stored as 0x60. Draw adds it to the scene's
  // base polygon ID.
  SetFlags(scene, index, BB_FLAG_POLYID, (u32)*offset << 5);
}
void BlActScene_SetActorRotation(BlActScene *scene, u16 index, const u16 *angle) {
  scene->actors[index].rotation = *angle;
}
BOOL BlActScene_IsActorVisible(const BlActScene *scene, u16 index) {
  return (scene->actors[index].flags & BB_FLAG_DRAWN) != 0;
}
void BlActScene_SetActorHidden(BlActScene *scene, u16 index, const u32 *flag) {
  // A flag of 1 makes the actor drawn and any other value hides it.
  SetFlags(scene, index, BB_FLAG_DRAWN, *flag == 1 ? BB_FLAG_DRAWN : 0);
}
BOOL BlActScene_GetActorFlipS(const BlActScene *scene, u16 index) {
  return (scene->actors[index].flags & BB_FLAG_FLIP_S) != 0;
}
void BlActScene_SetActorFlipS(BlActScene *scene, u16 index, const u32 *flag) {
  // Only the lowest bit of the flag counts, here and for the vertical flip: 3 turns it on and 2
  // turns it off.
  SetFlags(scene, index, BB_FLAG_FLIP_S, (*flag & 1) ? BB_FLAG_FLIP_S : 0);
}
void BlActScene_SetActorFlipT(BlActScene *scene, u16 index, const u32 *flag) {
  SetFlags(scene, index, BB_FLAG_FLIP_T, (*flag & 1) ? BB_FLAG_FLIP_T : 0);
}

// ---------------------------------------------------------------- drawing

void PortBlAct_Tag(const BlActScene *scene, const BlActSceneActor *actor) {
  // Packs what the quad shows into one word: the face in the low half, the material above it and
  // the two flips in the top bits. Face 2 of material 5 with a horizontal flip gives 0x40050002.
  const u32 detail = actor->face | (u32)(actor->header & BB_ACTOR_FREE) << 16 |
                     (u32)((actor->flags & BB_FLAG_FLIP_S) != 0) << 30 |
                     (u32)((actor->flags & BB_FLAG_FLIP_T) != 0) << 31;
  SIM_G3Tag(SIM_G3TagId(scene) | 0x1000000u, SIM_G3TagId(actor), detail);
}

// Texture coordinates of a span: `index` frames of `extent` texels in, the
// ends swapped by a flip.
static void Span(u32 index, u32 extent, bool flip, s32 offset, FX_fx32 *lo, FX_fx32 *hi) {
  // The results are fixed-point texels: index 2 with extent 16 starts at 32 x 4096 = 131072 and is
  // 65536 long. A flip swaps the ends, and only then is the scene's offset added.
  const FX_fx32 start = (FX_fx32)(index * extent * ONE), size = (FX_fx32)(extent * ONE);
  if (flip) {
    *hi = start + offset;
    *lo = *hi + size;
  } else {
    *lo = start;
    *hi = start + size;
  }
}

static void Draw(BlActScene *scene, const QJL_G3DCamera *camera,
                                   const QJL_G3DLight *lightSet) {
  G3X_Reset();
  VEC_Vec pos, up, target;
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatUpVector(camera, &up);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  MTX_Mtx43 lookAt, inverse;
  G3i_LookAt_(&pos, &up, &target, TRUE, &lookAt);

  // One rotation for each facing kind: 0 undoes the camera's whole rotation, 1 turns about the
  // vertical axis only, 2 does not turn, and 3 turns like 1 but is drawn lying flat.
  MTX_Mtx33 rot[4];
  MTX_Identity33_(&rot[0]);
  // If the view matrix has no inverse, kind 0 keeps the identity and those actors stay unturned.
  if (MTX_Inverse43(&lookAt, &inverse) == 0)
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) rot[0].m[r][c] = inverse.m[r][c];
  // The height is left out so that the turn stays upright. Once normalised, x and z are the sine
  // and cosine the rotation needs.
  VEC_Vec toCamera = {pos.x - target.x, 0, pos.z - target.z};
  VEC_Normalize(&toCamera, &toCamera);
  MTX_RotY33_(&rot[1], toCamera.x, toCamera.z);
  MTX_Identity33_(&rot[2]);
  rot[3] = rot[1];

  VEC_Fx16 normal = scene->customNormal;
  // Without a custom normal, every actor shares one that points from the target towards the
  // camera, so lighting treats the quads as facing the viewer.
  if (scene->customNormalOn != 1) {
    VEC_Vec n = {pos.x - target.x, pos.y - target.y, pos.z - target.z};
    VEC_Normalize(&n, &n);
    normal = {(FX_fx16)n.x, (FX_fx16)n.y, (FX_fx16)n.z};
  }
  if (lightSet) {
    for (u8 i = 0; i < 4; i++) {
      VEC_Fx16 d;
      u16 colour;
      QJL_G3DLightGetDirVector(lightSet, i, &d);
      QJL_G3DLightGetColor(lightSet, i, &colour);
      G3_LightVector(i, d.x, d.y, d.z);
      G3_LightColor(i, colour);
    }
  }
  G3_MtxMode(MTX_POSITION);
  // Only the x part of the scene scale is used, for all three axes. It must not be zero, since the
  // positions are divided by it further down.
  const FX_fx32 s = scene->setup.scale.x;
  G3_Scale(s, s, s);

  const BlActSceneSetup &set = scene->setup;
  // Leaves before any matrix is pushed, so the stack stays balanced.
  if (set.geomOrigin >= GEOM_ROWS) return;
  const GeomRow q = BLACT_GEOM_QUADS[set.geomOrigin];
  for (u16 i = 0; i < set.actorMax; i++) {
    const BlActSceneActor &a = scene->actors[i];
    const u16 mi = a.header & BB_ACTOR_FREE;
    // Passes over free slots, actors without the drawn flag and material numbers past the table.
    if (mi == BB_ACTOR_FREE || !(a.flags & BB_FLAG_DRAWN) || mi >= set.materialMax) continue;
    const BlActMaterial &m = scene->materials[mi];
    const u32 kind = a.header >> 14;
    FX_fx32 left, right, top, bottom;
    // The remainder is the column and the quotient the row: face 6 with 4 frames in a row is
    // column 2, row 1.
    Span(Rem(a.face, m.framesPerRow), m.frameWidth, (a.flags & BB_FLAG_FLIP_S) != 0, scene->texOffsetS, &left, &right);
    Span(Quot(a.face, m.framesPerRow), m.frameHeight, (a.flags & BB_FLAG_FLIP_T) != 0, scene->texOffsetT, &top,
         &bottom);

    G3_PushMtx();
    // The scene scale already in the matrix multiplies this translation too, so it is divided out
    // first. A position of 8.0 under scale 2.0 becomes 4.0 here and ends up at 8.0 again, while
    // the quad itself still grows.
    const VEC_Vec t = {FX_Div(a.position.x, s), FX_Div(a.position.y, s), FX_Div(a.position.z, s)};
    G3_MultTransMtx33(&rot[kind], &t);
    G3_RotZ(-FX_SinIdx(a.rotation), FX_CosIdx(a.rotation));
    // A flat actor has its corners in the XZ plane, so its second scale belongs on Z.
    if (kind == 3) G3_Scale(a.scaleX, ONE, a.scaleY);
    else G3_Scale(a.scaleX, a.scaleY, ONE);
    G3_TexImageParam(m.format, TEXGEN_TEXCOORD, m.sizeS, m.sizeT, 0, 0, 1, m.texAddr);
    G3_TexPlttBase(m.plttAddr, m.format);
    G3_MaterialColorDiffAmb(set.diffuse, set.ambient, TRUE);
    G3_MaterialColorSpecEmi(set.specular, set.emission, FALSE);
    const u32 lights = (a.flags >> 12) & 15;
    // The ID wraps within the hardware's 0 to 63: base 62 plus offset 3 gives 1.
    G3_PolygonAttr(lights, 0, CULL_NONE, (u32)(set.basePolygonId + ((a.flags >> 5) & 15)) & 63, a.flags & 31,
                   POLY_FOG);
    if (SIM_G3TagOn) PortBlAct_Tag(scene, &a);
    G3_Begin(QUADS);
    // With no light enabled the quad gets plain white as its vertex colour; otherwise sending the
    // normal makes the hardware compute the lit colour.
    if (lights == 0) G3_Color(0x7FFF);
    else G3_Normal(normal.x, normal.y, normal.z);
    // Corners run top left, bottom left, bottom right, top right. The texture coordinates must
    // keep the same order, or the picture would be twisted on the quad.
    const FX_fx16 xs[4] = {q.left, q.left, q.right, q.right}, ys[4] = {q.top, q.bottom, q.bottom, q.top};
    const FX_fx32 ss[4] = {left, left, right, right}, ts[4] = {top, bottom, bottom, top};
    for (int v = 0; v < 4; v++) {
      G3_TexCoord(ss[v], ts[v]);
      if (kind == 3) G3_Vtx(xs[v], 0, ys[v]);
      else G3_Vtx(xs[v], ys[v], 0);
    }
    G3_End();
    // Undoes this actor's push, leaving the camera and scene scale for the next one.
    G3_PopMtx(1);
  }
}

void BlActScene_Draw(BlActScene *scene, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet) {
  Draw(scene, camera, lightSet);
  // Sent after the loop, so that whatever is drawn later does not carry the last actor's tag.
  // Being outside Draw, it also runs when Draw leaves early.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
