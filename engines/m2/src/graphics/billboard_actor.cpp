// The billboard actor scene: materials (a texture in VRAM cut into equal
// frames) and actors drawn as quads that turn toward the camera. Each actor
// is tagged with the scene and its face, so that the host can pair it
// across frames. Table numbers past their rows (a format index, a geometry
// origin, an actor's material) draw nothing rather than read past them.
#include "m2/billboard_actor.h"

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

// ONE is 1.0 in fixed point with 12 fraction bits, and also one texel in texture coordinates. The
// three row counts bound the tables below; the size table needs 8 rows because a size code gives 3
// bits to each side.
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

// The values handed to the texture image command for width (s) and height (t). One row number may
// serve either side, so a lookup takes s from one row and t from another.
struct SizeRow {
  u32 s;
  u32 t;
};
// Edges of the unscaled quad relative to the actor's position. The scene's geomOrigin picks the
// row, so it decides which point of the quad sits on that position.
struct GeomRow {
  FX_fx16 top, bottom, left, right;
};

// The tables have no values in the code; the asset line after each one ties it to a named asset
// and, where given, the layout of its data.
QZ_MACHDATA static u32 BILLBOARD_ACTOR_PIXEL_FORMATS[PIXEL_FORMATS];
QZ_ASSET(QZ_GAME_CODE, "billboard_actor_BILLBOARD_ACTOR_PIXEL_FORMATS", BILLBOARD_ACTOR_PIXEL_FORMATS, "u32")
QZ_MACHDATA static SizeRow ACTOR_BB_SIZETBL[SIZE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "billboard_actor_ACTOR_BB_SIZETBL", ACTOR_BB_SIZETBL, nullptr)
QZ_MACHDATA static GeomRow BILLBOARD_ACTOR_GEOM_QUADS[GEOM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "billboard_actor_BILLBOARD_ACTOR_GEOM_QUADS", BILLBOARD_ACTOR_GEOM_QUADS, nullptr)
QZ_MACHDATA static BillboardActorSceneSetup BILLBOARD_ACTOR_DEFAULT_CONFIG;
// The layout string follows the order of the fields in BillboardActorSceneSetup, so a change to
// that struct has to be made here too.
QZ_ASSET(QZ_GAME_CODE, "billboard_actor_BILLBOARD_ACTOR_DEFAULT_CONFIG", BILLBOARD_ACTOR_DEFAULT_CONFIG,
         "u16*2,fx32*3,u16*4,u8*4")

const BillboardActorSceneSetup *BillboardActor_DefaultConfig(void) { return &BILLBOARD_ACTOR_DEFAULT_CONFIG; }

// _u32_div_f packs both results in 64 bits, quotient low and remainder high: 7 by 4 gives 1 here
// and 3 from Rem. A zero divisor is left to that call, since the C operator would be undefined for
// it.
static u32 Quot(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
static u32 Rem(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }
// The low 16 bits of a VRAM key hold the address in units of 8 bytes: key 0x00020100 gives 0x800.
// The upper bits are ignored here.
static u32 KeyAddr(u32 key) { return (key & 0xFFFF) * 8; }

// The setup is copied, and the later bounds checks read materialMax and actorMax from the copy.
// Both must therefore keep the values the arrays were allocated with.
BillboardActorScene *BillboardActorScene_Create(const BillboardActorSceneSetup *setup, HeapID heapId) {
  BillboardActorScene *s = (BillboardActorScene *)QJL_HeapAlloc(heapId, sizeof(BillboardActorScene), TRUE);
  s->heapId = heapId;
  s->setup = *setup;
  s->materials =
      (BillboardActorMaterial *)QJL_HeapAlloc(heapId, setup->materialMax * sizeof(BillboardActorMaterial), TRUE);
  s->actors = (BillboardActor *)QJL_HeapAlloc(heapId, setup->actorMax * sizeof(BillboardActor), TRUE);
  // A slot counts as free by its marker, so both arrays need marking before the first add can find
  // room.
  for (u32 i = 0; i < setup->materialMax; i++) s->materials[i].format = BB_MATERIAL_FREE_FORMAT;
  for (u32 i = 0; i < setup->actorMax; i++) s->actors[i].header = BB_ACTOR_FREE;
  return s;
}

// Materials go first because freeing them reads the array and the setup; the scene goes last
// because it holds both array pointers. VRAM behind materials added by key stays allocated.
void BillboardActorScene_Delete(BillboardActorScene *scene) {
  BillboardActorScene_FreeAllMaterials(scene);
  QJL_HeapFree(scene->actors);
  QJL_HeapFree(scene->materials);
  QJL_HeapFree(scene);
}

// The whole vector is stored, but drawing applies its x to all three axes.
void BillboardActorScene_SetScale(BillboardActorScene *scene, const VEC_Vec *scale) { scene->setup.scale = *scale; }
void BillboardActorScene_SetColDiffuse(BillboardActorScene *scene, const u16 *c) { scene->setup.diffuse = *c; }
void BillboardActorScene_SetColAmbient(BillboardActorScene *scene, const u16 *c) { scene->setup.ambient = *c; }
void BillboardActorScene_SetColSpecular(BillboardActorScene *scene, const u16 *c) { scene->setup.specular = *c; }
void BillboardActorScene_SetColEmissive(BillboardActorScene *scene, const u16 *c) { scene->setup.emission = *c; }
void BillboardActorScene_SetBasePolyID(BillboardActorScene *scene, const u8 *id) { scene->setup.basePolygonId = *id; }
void BillboardActorScene_SetGeomOrigin(BillboardActorScene *scene, u8 origin) { scene->setup.geomOrigin = origin; }

// The offsets are in texture coordinate units, 4096 to a texel. Span adds them for a flipped axis
// and ignores them otherwise.
void BillboardActorScene_SetTexcoordOffset(BillboardActorScene *scene, s16 s, s16 t) {
  scene->texOffsetS = s;
  scene->texOffsetT = t;
}

// Replaces the normal that drawing would derive from the camera, for every lit actor in the scene.
void BillboardActorScene_SetCustomNormal(BillboardActorScene *scene, const VEC_Fx16 *normal) {
  scene->customNormal = *normal;
  scene->customNormalOn = 1;
}

// The high half of the code is the width and the low half the height, as powers of two from 8 to
// 1024: 0x23 gives 8 << 2 = 32 wide and 8 << 3 = 64 high. Either output may be null.
void BillboardActor_GetTexDimensions(u8 sizeCode, u16 *width, u16 *height) {
  if (width) *width = (u16)(8u << ((sizeCode >> 4) & 7));
  if (height) *height = (u16)(8u << (sizeCode & 7));
}

// ---------------------------------------------------------------- materials

static bool MaterialFree(const BillboardActorMaterial &m) {
  // Both tests matter: a material added by key has no resource, and its format alone shows that
  // the slot is taken.
  return !m.resource && m.format == BB_MATERIAL_FREE_FORMAT;
}

// The first free material slot, or the material count.
static u16 FreeMaterialSlot(const BillboardActorScene *scene) {
  u16 i = 0;
  while (i < scene->setup.materialMax && !MaterialFree(scene->materials[i])) i++;
  return i;
}

// Fills in what the add functions share. An unknown format index becomes format 0.
static void SetMaterial(BillboardActorMaterial &m, u8 formatIndex, u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  m.format = formatIndex < PIXEL_FORMATS ? BILLBOARD_ACTOR_PIXEL_FORMATS[formatIndex] : 0;
  m.sizeS = ACTOR_BB_SIZETBL[(sizeCode >> 4) & 7].s;
  m.sizeT = ACTOR_BB_SIZETBL[sizeCode & 7].t;
  BillboardActor_GetTexDimensions(sizeCode, &m.texWidth, &m.texHeight);
  m.frameWidth = frameWidth;
  m.frameHeight = frameHeight;
  // Drawing uses the count per row to turn a face number into a column and a row: a 128 texel wide
  // texture with 32 texel frames has 4. The counts are kept in 8 bits, so they can hold at most
  // 255.
  m.framesPerRow = (u8)Quot(m.texWidth, frameWidth);
  m.framesPerColumn = (u8)Quot(m.texHeight, frameHeight);
}

// On success the material takes over the resource, and FreeMaterial later releases it. A full
// table or a null resource returns 0, which is also the index of the first slot.
u16 BillboardActorScene_AddMaterialNewTex(BillboardActorScene *scene, QJL_G3DRes *resource, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  const u16 i = FreeMaterialSlot(scene);
  if (i == scene->setup.materialMax || !resource) return 0;
  BillboardActorMaterial &m = scene->materials[i];
  m.resource = resource;
  if (QJL_G3DResUploadTexData(resource)) {
    const G3dTextureBlock *t = QJL_G3DResGetTexData(resource);
    m.texKey = t->texKey;
    m.plttKey = t->plttKey;
    m.texAddr = KeyAddr(m.texKey);
    m.plttAddr = KeyAddr(m.plttKey);
  } else {
    // A failed upload still uses up the slot; the material is kept with both addresses at 0.
    m.texAddr = m.plttAddr = 0;
  }
  SetMaterial(m, formatIndex, sizeCode, frameWidth, frameHeight);
  return i;
}

u16 BillboardActorScene_AddMaterialArcTex(BillboardActorScene *scene, ARCID arcId, u32 dataId, u8 formatIndex,
                                          u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  // Checked before reading, so that a full table does not load a resource that no material would
  // own.
  if (FreeMaterialSlot(scene) == scene->setup.materialMax) return 0;
  QJL_G3DRes *r = QJL_G3DSysReadArcSysResource(arcId, dataId);
  return BillboardActorScene_AddMaterialNewTex(scene, r, formatIndex, sizeCode, frameWidth, frameHeight);
}

// Builds a material on VRAM the caller has already allocated. The null resource records this:
// FreeMaterial and FreeMaterialVramIfTex leave such keys alone, while FreeMaterialVram frees them.
u16 BillboardActorScene_AddMaterialExistTex(BillboardActorScene *scene, u32 texKey, u32 plttKey, u8 formatIndex,
                                            u8 sizeCode, u8 frameWidth, u8 frameHeight) {
  const u16 i = FreeMaterialSlot(scene);
  if (i == scene->setup.materialMax) return 0;
  BillboardActorMaterial &m = scene->materials[i];
  m.resource = nullptr;
  m.texKey = texKey;
  m.plttKey = plttKey;
  m.texAddr = KeyAddr(texKey);
  m.plttAddr = KeyAddr(plttKey);
  SetMaterial(m, formatIndex, sizeCode, frameWidth, frameHeight);
  return i;
}

static BillboardActorMaterial *Material(const BillboardActorScene *scene, u16 index) {
  return index < scene->setup.materialMax ? &scene->materials[index] : nullptr;
}

// Shrinks the file in memory to the part before the texture images: images starting 0x200 bytes in
// leave 0x200 bytes. Call it after the upload, as the image data is given up.
void BillboardActorScene_TrimMatTex(BillboardActorScene *scene, u16 index) {
  BillboardActorMaterial *m = Material(scene, index);
  if (!m || !m->resource) return;
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(m->resource);
  if (images) QJL_HeapResize(m->resource->fileData, (u32)(images - (const u8 *)m->resource->fileData));
}

static void MakeFree(BillboardActorMaterial &m) {
  m = BillboardActorMaterial{};
  // Has to follow the reset, which clears the format, because MaterialFree looks for this marker.
  m.format = BB_MATERIAL_FREE_FORMAT;
}

// Harmless on a slot that is already free: with no resource it just resets the slot again, which
// lets FreeAllMaterials run over the whole array.
void BillboardActorScene_FreeMaterial(BillboardActorScene *scene, u16 index) {
  BillboardActorMaterial *m = Material(scene, index);
  if (!m) return;
  if (m->resource) {
    QJL_G3DResFreeTexData(m->resource);
    QJL_G3DResFree(m->resource);
  }
  MakeFree(*m);
}

void BillboardActorScene_FreeAllMaterials(BillboardActorScene *scene) {
  for (u16 i = 0; i < scene->setup.materialMax; i++) BillboardActorScene_FreeMaterial(scene, i);
}

static void FreeKeys(const BillboardActorMaterial &m) {
  QVS_GfdFreeTexVram(m.texKey);
  QVS_GfdFreePlttVram(m.plttKey);
}

// Frees the VRAM by key when the material has a resource, and clears the slot either way. The
// resource itself is not released here, nor in FreeMaterialVram.
void BillboardActorScene_FreeMaterialVramIfTex(BillboardActorScene *scene, u16 index) {
  BillboardActorMaterial *m = Material(scene, index);
  if (!m) return;
  if (m->resource) FreeKeys(*m);
  MakeFree(*m);
}

void BillboardActorScene_FreeMaterialVram(BillboardActorScene *scene, u16 index) {
  BillboardActorMaterial *m = Material(scene, index);
  if (!m) return;
  FreeKeys(*m);
  MakeFree(*m);
}

// With an index past the table, this getter and the three after it leave *out untouched, so the
// caller should set it beforehand.
void BillboardActorScene_GetMaterialTexAddr(const BillboardActorScene *scene, u16 index, u32 *out) {
  if (const BillboardActorMaterial *m = Material(scene, index)) *out = m->texAddr;
}
void BillboardActorScene_GetMaterialPlttAddr(const BillboardActorScene *scene, u16 index, u32 *out) {
  if (const BillboardActorMaterial *m = Material(scene, index)) *out = m->plttAddr;
}
void BillboardActorScene_GetMaterialTexKey(const BillboardActorScene *scene, u16 index, u32 *out) {
  if (const BillboardActorMaterial *m = Material(scene, index)) *out = m->texKey;
}
void BillboardActorScene_GetMaterialPlttKey(const BillboardActorScene *scene, u16 index, u32 *out) {
  if (const BillboardActorMaterial *m = Material(scene, index)) *out = m->plttKey;
}

// Key and address change together so that drawing follows the new key. The old key is not freed.
void BillboardActorScene_SetMaterialTexKey(BillboardActorScene *scene, u16 index, u32 key) {
  if (BillboardActorMaterial *m = Material(scene, index)) {
    m->texKey = key;
    m->texAddr = KeyAddr(key);
  }
}

// Gives the byte size of one frame and its offset, taking frames as stored one after another. A 32
// by 32 frame is 1024 bytes in formats 1, 4 and 6, 256 in format 2 and 512 in format 3; face 3 in
// format 3 then starts at 1536.
void BillboardActorScene_GetMaterialFaceLocation(const BillboardActorScene *scene, u16 index, u16 face, u32 *offset,
                                                 u32 *size) {
  const BillboardActorMaterial *mp = Material(scene, index);
  if (!mp) return;  // no material: nothing to locate
  const BillboardActorMaterial &m = *mp;
  switch (m.format) {
  case 1:
  case 4:
  case 6: *size = (u32)m.frameWidth * m.frameHeight; break;
  case 2: *size = (u32)m.frameWidth * 2 * m.frameHeight / 8; break;
  case 3: *size = (u32)m.frameWidth * 4 * m.frameHeight / 8; break;
  // The offset is still computed from *size, so for other formats the caller must have put the
  // frame size there.
  default: break;  // left as the caller set it
  }
  *offset = face * *size;
}

// ---------------------------------------------------------------- actors

u16 BillboardActorScene_AddNewActor_game(BillboardActorScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                         const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind) {
  u16 i = 0;
  while (i < scene->setup.actorMax && (scene->actors[i].header & BB_ACTOR_FREE) != BB_ACTOR_FREE) i++;
  if (i == scene->setup.actorMax) return 0;
  BillboardActor &a = scene->actors[i];
  // The header packs the facing kind into the top two bits and the material index below them. A
  // material field with all its bits set means a free slot.
  a.header = (u16)((material & BB_ACTOR_FREE) | (facingKind & 3) << 14);
  a.scaleX = scaleX;
  a.scaleY = scaleY;
  a.position = *position;
  a.rotation = 0;
  a.face = 0;
  // Alpha takes bits 0 to 4 and the light mask bits 12 to 15: alpha 31 with light 0 gives 0x101F.
  // Bits 5 to 11 start cleared, so the polygon ID offset begins at 0.
  a.flags = (u16)((alpha & 31) | (lightMask & 15) << 12);
  return i;
}

// Index 0 can mean the first slot or a full table, so the state of slot 0 is noted before the add.
// The tag is dropped only if an actor was really added: a reused slot has the same address, from
// which its tag ID is made, and must not pass for the previous actor.
u16 BillboardActorScene_AddNewActor(BillboardActorScene *scene, u16 material, FX_fx16 scaleX, FX_fx16 scaleY,
                                    const VEC_Vec *position, u8 alpha, u8 lightMask, u8 facingKind) {
  const bool zeroWasFree =
      scene->setup.actorMax > 0 && (scene->actors[0].header & BB_ACTOR_FREE) == BB_ACTOR_FREE;
  const u16 i = BillboardActorScene_AddNewActor_game(scene, material, scaleX, scaleY, position, alpha, lightMask,
                                                     facingKind);
  if (i > 0 || zeroWasFree) SIM_G3TagDrop(&scene->actors[i]);
  return i;
}

static BillboardActor *Actor(const BillboardActorScene *scene, u16 index) {
  return index < scene->setup.actorMax ? &scene->actors[index] : nullptr;
}

void BillboardActorScene_ClearActorMaterial(BillboardActorScene *scene, u16 index) {
  // Overwrites the whole header, facing kind included, which returns the slot to the free ones.
  if (BillboardActor *a = Actor(scene, index)) a->header = BB_ACTOR_FREE;
}

// This and the accessors below index the array directly, so the caller must pass an index below
// actorMax. A free slot reads as BB_ACTOR_FREE.
u16 BillboardActorScene_GetActorMaterial(const BillboardActorScene *scene, u16 index) {
  return scene->actors[index].header & BB_ACTOR_FREE;
}

void BillboardActorScene_SetActorMaterial(BillboardActorScene *scene, u16 index, const u16 *material) {
  BillboardActor &a = scene->actors[index];
  // Keeps the facing kind. Storing BB_ACTOR_FREE as the material frees the slot.
  a.header = (u16)((a.header & ~BB_ACTOR_FREE) | (*material & BB_ACTOR_FREE));
}

void BillboardActorScene_SetActorPos(BillboardActorScene *scene, u16 index, const VEC_Vec *position) {
  scene->actors[index].position = *position;
}
u16 BillboardActorScene_GetActorFace(const BillboardActorScene *scene, u16 index) { return scene->actors[index].face; }
void BillboardActorScene_SetActorFace(BillboardActorScene *scene, u16 index, const u16 *face) {
  scene->actors[index].face = *face;
}

void BillboardActorScene_SetActorScale(BillboardActorScene *scene, u16 index, const FX_fx16 *scaleX,
                                       const FX_fx16 *scaleY) {
  scene->actors[index].scaleX = *scaleX;
  scene->actors[index].scaleY = *scaleY;
}

// Replaces just the bits under the mask; value bits outside it are dropped, so an oversized
// argument cannot spill into neighbouring fields.
static void SetFlags(BillboardActorScene *scene, u16 index, u16 mask, u32 value) {
  BillboardActor &a = scene->actors[index];
  a.flags = (u16)((a.flags & ~mask) | (value & mask));
}

void BillboardActorScene_SetActorAlpha(BillboardActorScene *scene, u16 index, const u8 *alpha) {
  SetFlags(scene, index, BB_FLAG_ALPHA, *alpha);
}
void BillboardActorScene_SetActorPolygonId(BillboardActorScene *scene, u16 index, const u8 *offset) {
  // The offset starts at bit 5, just above alpha; drawing adds it to the scene's base polygon ID.
  SetFlags(scene, index, BB_FLAG_POLYID, (u32)*offset << 5);
}
void BillboardActorScene_SetActorRotation(BillboardActorScene *scene, u16 index, const u16 *angle) {
  scene->actors[index].rotation = *angle;
}
BOOL BillboardActorScene_IsActorVisible(const BillboardActorScene *scene, u16 index) {
  return (scene->actors[index].flags & BB_FLAG_DRAWN) != 0;
}
// Despite the name, a flag of exactly 1 makes the actor drawn, and any other value hides it.
void BillboardActorScene_SetActorHidden(BillboardActorScene *scene, u16 index, const u32 *flag) {
  SetFlags(scene, index, BB_FLAG_DRAWN, *flag == 1 ? BB_FLAG_DRAWN : 0);
}
// Adds lights to those already on. An actor whose four light bits are all off is drawn in plain
// white instead of being lit.
void BillboardActorScene_EnableActorLight(BillboardActorScene *scene, u16 index, u8 mask) {
  scene->actors[index].flags |= (u16)((mask & 15) << 12);
}
void BillboardActorScene_DisableActorLight(BillboardActorScene *scene, u16 index, u8 mask) {
  scene->actors[index].flags &= (u16)~((mask & 15) << 12);
}
BOOL BillboardActorScene_GetActorFlipS(const BillboardActorScene *scene, u16 index) {
  return (scene->actors[index].flags & BB_FLAG_FLIP_S) != 0;
}
void BillboardActorScene_SetActorFlipS(BillboardActorScene *scene, u16 index, const u32 *flag) {
  SetFlags(scene, index, BB_FLAG_FLIP_S, (*flag & 1) ? BB_FLAG_FLIP_S : 0);
}
void BillboardActorScene_SetActorFlipT(BillboardActorScene *scene, u16 index, const u32 *flag) {
  SetFlags(scene, index, BB_FLAG_FLIP_T, (*flag & 1) ? BB_FLAG_FLIP_T : 0);
}

// ---------------------------------------------------------------- drawing

void PortBlAct_Tag(const BillboardActorScene *scene, const BillboardActor *actor) {
  const u32 detail = actor->face | (u32)(actor->header & BB_ACTOR_FREE) << 16 |
                     (u32)((actor->flags & BB_FLAG_FLIP_S) != 0) << 30 |
                     (u32)((actor->flags & BB_FLAG_FLIP_T) != 0) << 31;
  SIM_G3Tag(SIM_G3TagId(scene) | 0x1000000u, SIM_G3TagId(actor), detail);
}

// Texture coordinates of a span: `index` frames of `extent` texels in, the
// ends swapped by a flip.
static void Span(u32 index, u32 extent, bool flip, s32 offset, FX_fx32 *lo, FX_fx32 *hi) {
  // For index 2 and extent 32, start is 64 texels (262144) and size 32 texels (131072). Unflipped
  // the span runs from 64 to 96; flipped it runs from 96 to 64, with the offset added to both
  // ends.
  const FX_fx32 start = (FX_fx32)(index * extent * ONE), size = (FX_fx32)(extent * ONE);
  if (flip) {
    *hi = start + offset;
    *lo = *hi + size;
  } else {
    *lo = start;
    *hi = start + size;
  }
}

void BillboardActorScene_Draw_game(BillboardActorScene *scene, const QJL_G3DCamera *camera,
                                   const QJL_G3DLight *lightSet) {
  G3X_Reset();
  VEC_Vec pos, up, target;
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatUpVector(camera, &up);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  MTX_Mtx43 lookAt, inverse;
  G3i_LookAt_(&pos, &up, &target, TRUE, &lookAt);

  // One rotation per facing kind: 0 faces the camera fully, 1 turns about the Y axis alone, 2 does
  // not turn, and 3 turns like 1 but with the quad laid flat in the XZ plane.
  MTX_Mtx33 rot[4];
  MTX_Identity33_(&rot[0]);
  // The rotation part of the inverted view matrix cancels the camera's own rotation. If the
  // inversion fails, the identity set above stays in place.
  if (MTX_Inverse43(&lookAt, &inverse) == 0)
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) rot[0].m[r][c] = inverse.m[r][c];
  // Y is dropped so that the quad stays upright when the camera looks up or down. The normalized x
  // and z serve directly as the sine and cosine of the turn.
  VEC_Vec toCamera = {pos.x - target.x, 0, pos.z - target.z};
  VEC_Normalize(&toCamera, &toCamera);
  MTX_RotY33_(&rot[1], toCamera.x, toCamera.z);
  MTX_Identity33_(&rot[2]);
  rot[3] = rot[1];

  VEC_Fx16 normal = scene->customNormal;
  if (scene->customNormalOn != 1) {
    VEC_Vec n = {pos.x - target.x, pos.y - target.y, pos.z - target.z};
    VEC_Normalize(&n, &n);
    // The components of a unit vector are at most 4096 in size, so they fit in 16 bits.
    normal = {(FX_fx16)n.x, (FX_fx16)n.y, (FX_fx16)n.z};
  }
  // The hardware transforms a light vector by the matrix current when it is sent, so the lights go
  // out while that is still the view alone.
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
  // Position mode keeps the scales and rotations below away from the vector matrix, so the one
  // world space normal holds for every quad.
  G3_MtxMode(MTX_POSITION);
  const FX_fx32 s = scene->setup.scale.x;
  G3_Scale(s, s, s);

  const BillboardActorSceneSetup &set = scene->setup;
  if (set.geomOrigin >= GEOM_ROWS) return;
  const GeomRow q = BILLBOARD_ACTOR_GEOM_QUADS[set.geomOrigin];
  for (u16 i = 0; i < set.actorMax; i++) {
    const BillboardActor &a = scene->actors[i];
    const u16 mi = a.header & BB_ACTOR_FREE;
    // Skips free slots, actors not set to be drawn, and material indices beyond the table.
    if (mi == BB_ACTOR_FREE || !(a.flags & BB_FLAG_DRAWN) || mi >= set.materialMax) continue;
    const BillboardActorMaterial &m = scene->materials[mi];
    const u32 kind = a.header >> 14;
    FX_fx32 left, right, top, bottom;
    // The remainder is the column and the quotient the row: face 6 with 4 frames per row is column
    // 2, row 1, so 32 by 32 frames give S 64 to 96 and T 32 to 64.
    Span(Rem(a.face, m.framesPerRow), m.frameWidth, (a.flags & BB_FLAG_FLIP_S) != 0, scene->texOffsetS, &left, &right);
    Span(Quot(a.face, m.framesPerRow), m.frameHeight, (a.flags & BB_FLAG_FLIP_T) != 0, scene->texOffsetT, &top,
         &bottom);

    G3_PushMtx();
    // Dividing by the scene scale cancels the scale already on the matrix: position 10 at scale 2
    // becomes 5 and lands on 10 again. The scene scale thus resizes quads without moving them.
    const VEC_Vec t = {FX_Div(a.position.x, s), FX_Div(a.position.y, s), FX_Div(a.position.z, s)};
    G3_MultTransMtx33(&rot[kind], &t);
    G3_RotZ(-FX_SinIdx(a.rotation), FX_CosIdx(a.rotation));
    // A flat quad has its height along Z, so the vertical scale goes there.
    if (kind == 3) G3_Scale(a.scaleX, ONE, a.scaleY);
    else G3_Scale(a.scaleX, a.scaleY, ONE);
    // Repeat and flip stay off because Span has already swapped the coordinates; the 1 makes
    // palette colour 0 transparent.
    G3_TexImageParam(m.format, TEXGEN_TEXCOORD, m.sizeS, m.sizeT, 0, 0, 1, m.texAddr);
    G3_TexPlttBase(m.plttAddr, m.format);
    G3_MaterialColorDiffAmb(set.diffuse, set.ambient, TRUE);
    G3_MaterialColorSpecEmi(set.specular, set.emission, FALSE);
    const u32 lights = (a.flags >> 12) & 15;
    // Both sides are drawn. The polygon ID wraps at 6 bits: base 60 plus offset 7 gives 3. The
    // hardware draws alpha 0 as wireframe.
    G3_PolygonAttr(lights, 0, CULL_NONE, (u32)(set.basePolygonId + ((a.flags >> 5) & 15)) & 63, a.flags & 31,
                   POLY_FOG);
    if (SIM_G3TagOn) PortBlAct_Tag(scene, &a);
    G3_Begin(QUADS);
    // Sending a normal makes the hardware compute the lighting, so an unlit actor sends white as
    // its vertex colour instead.
    if (lights == 0) G3_Color(0x7FFF);
    else G3_Normal(normal.x, normal.y, normal.z);
    // Corners go around the edge: top left, bottom left, bottom right, top right. The texture
    // arrays must keep the same order, or the image twists.
    const FX_fx16 xs[4] = {q.left, q.left, q.right, q.right}, ys[4] = {q.top, q.bottom, q.bottom, q.top};
    const FX_fx32 ss[4] = {left, left, right, right}, ts[4] = {top, bottom, bottom, top};
    for (int v = 0; v < 4; v++) {
      // The coordinate has to come before its vertex, which uses the one last sent.
      G3_TexCoord(ss[v], ts[v]);
      if (kind == 3) G3_Vtx(xs[v], 0, ys[v]);
      else G3_Vtx(xs[v], ys[v], 0);
    }
    G3_End();
    // Brings back the matrix with just the view and the scene scale for the next actor.
    G3_PopMtx(1);
  }
}

void BillboardActorScene_Draw(BillboardActorScene *scene, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet) {
  BillboardActorScene_Draw_game(scene, camera, lightSet);
  // Clears the tag so that polygons drawn after the scene do not carry the last actor's.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
