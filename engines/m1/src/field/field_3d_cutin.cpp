// The field's 3D cut-in object: its two cameras and scene manager, the scene
// a type's setup describes, the per-frame parts (emitters, two animated
// actors, sound cues), the display's capture and restore, and the paintings
// of pictures and texts into the scene's textures.
#include "m1/field_3d_cutin.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "g3d/g3d_res.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/bitmap.h"
#include "m1/field_particle.h"
#include "m1/fieldmap.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_text_draw.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/particle.h"
#include "m1/player_info.h"
#include "m1/snd.h"
#include "m1/spl.h"
#include "m1/strbuf.h"
#include "m1/vram.h"
#include "m1/wordset.h"

namespace QZ_NS {

// Plays a cut-in over the field: an archive record says which models, animations and emitters a
// type uses, and a 3D scene is built from it. Fld3DCi_Create comes first, then
// Fld3DCi_LoadG3DSceneSetup fills a setup that Fld3DCi_LoadG3DScene turns into the scene.
// Per-frame updates count down shared delays, step the actors and play sounds, and Fld3DCi_Draw
// shows the result through the chosen camera. Paintings overwrite textures of the scene's first
// resource, so they need a loaded scene. Fld3DCi_FreeG3D must run before Fld3DCi_Free, because it
// still reads the object.
QZ_MACHDATA char field_3d_cutin_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_sFileName", field_3d_cutin_sFileName, "u8")
// Each type's sound cues, in frame order.
QZ_MACHDATA Fld3DCiSoundCue field_3d_cutin_sSoundCues[FLD3DCI_TYPES][FLD3DCI_CUES_PER_TYPE];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_sSoundCues", field_3d_cutin_sSoundCues, "s32*2")
// Where the battle cut-in paints: its background, message, portrait and name.
QZ_MACHDATA Fld3DCiTextureNames field_3d_cutin_sTextureNames[FLD3DCI_TEXT_NAMES];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_sTextureNames", field_3d_cutin_sTextureNames, "u8")

namespace {

enum : u32 {
  ONE = 0x1000,
  CAMERA_ANGLE = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_FAR = 1024 * ONE,
  FLAT_TOP = 3 * ONE,
  FLAT_RIGHT = 4 * ONE,
  EMITTER_LIFT = 64,
  CAPTURE_CONTROL = 0x81330010,
  TASK_PRIORITY = 0,
  LAYER_BG0 = 1,
  CHAR_BYTES = 32,
  PICTURE_CHARS = 16,
  PICTURE_BYTES = PICTURE_CHARS * PICTURE_CHARS * CHAR_BYTES,
  PALETTE_BYTES = 32,
  MESSAGE_ARC = 2,
  MESSAGE_FILE = 176,
  TEXT_CHARS = 16,
  TEXT_FONT = 23,
  TEXT_PALETTE = 5,
  TEXT_RIGHT = 60,
  TEXT_COLOUR = 1088,
};

// __LINE__ expands here, so blocks made through this helper carry this line's number and not their
// caller's.
void *Alloc(HeapID heap, u32 size) { return QJL_HeapAllocate(heap, size, TRUE, field_3d_cutin_sFileName, __LINE__); }

// Builds a little-endian halfword byte by byte, so the source needs no alignment: bytes 34 12
// (hex) give 0x1234.
u16 Half(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

void ResetStatus(QJL_G3DObjStatus *s) {
  s->trans = {0, 0, 0};
  s->scale = {ONE, ONE, ONE};
  MTX_Identity33(&s->rotate);
}

bool HasScene(const Fld3DCi *c) { return c && c->mgr && c->scene != QJL_G3D_SCENE_NONE; }

// The object number counts within the scene, while the manager counts across its scenes. With a
// first actor of 2, object 1 becomes manager actor 3. A missing scene or a number past its end
// gives null, which callers rely on.
QJL_G3DActor *SceneActor(const Fld3DCi *c, u32 object) {
  if (!HasScene(c) || object >= QJL_G3DSceneGetNodeActorCount(c->mgr, c->scene)) return nullptr;
  return QJL_G3DMgrGetActor(c->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(c->mgr, c->scene) + object));
}

// Takes the pointer by reference and nulls it, so a second release of the same field does nothing.
void FreeArray(void *&block) {
  if (block) QJL_HeapFree(block);
  block = nullptr;
}

}  // namespace

// ---- the object

QJL_G3DCamera *Fld3dCi_CreateCamera0(HeapID heap) {
  const VEC_Vec origin = {0, 0, 0}, up = {0, ONE, 0};
  return QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_ANGLE), FX_CosIdx(CAMERA_ANGLE), CAMERA_ASPECT, 0,
                             ONE, CAMERA_FAR, 0, &origin, &up, &origin, heap);
}

Fld3DCi *Fld3DCi_Create(HeapID heap, Field *field) {
  Fld3DCi *c = (Fld3DCi *)Alloc(heap, sizeof(Fld3DCi));
  c->field = field;
  c->heapId = heap;
  c->mgr = QJL_G3DMgrCreate(FLD3DCI_RES_SLOTS, FLD3DCI_ACTORS, heap);
  // HasScene compares with this marker, so it must be set before anything asks for an actor or
  // resource.
  c->scene = QJL_G3D_SCENE_NONE;
  c->objectOf[0] = c->objectOf[1] = FLD3DCI_NO_OBJECT;
  c->cameras[0] = Fld3dCi_CreateCamera0(heap);
  const VEC_Vec origin = {0, 0, 0}, up = {0, ONE, 0};
  // The flat camera spans -4 to 4 across and -3 to 3 up, the 4:3 shape of the screen.
  c->cameras[1] = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, FLAT_TOP, -(FX_fx32)FLAT_TOP, -(FX_fx32)FLAT_RIGHT,
                                      FLAT_RIGHT, ONE, CAMERA_FAR, 0, &origin, &up, &origin, heap);
  c->cameraSelect = 0;
  ResetStatus(&c->status);
  return c;
}

// The scene goes before the manager that holds it. The arrays of a scene setup and the field's
// particle system are not released here; Fld3DCi_FreeG3D does that.
void Fld3DCi_Free(Fld3DCi *c) {
  if (!c) return;
  if (HasScene(c)) QJL_G3DMgrDeleteScene(c->mgr, c->scene);
  Fld3DCi_FreeSpriteWork(c);
  for (QJL_G3DCamera *camera : c->cameras)
    if (camera) QJL_G3DCameraFree(camera);
  if (c->mgr) QJL_G3DMgrFree(c->mgr);
  QJL_HeapFree(c);
}

void Fld3DCi_Draw(Fld3DCi *c) {
  if (!c) return;
  QJL_G3DCameraFlush(c->cameras[c->cameraSelect ? 1 : 0]);
  // The index runs over scene objects, not setup actors, so a lone model is drawn as object 0
  // whichever actor owns it. Without a scene the lookup gives null and nothing is drawn.
  for (u32 i = 0; i < FLD3DCI_ACTORS; i++)
    if (QJL_G3DActor *actor = SceneActor(c, i)) QJL_G3DSysDrawObj(actor, &c->status);
}

// Index 0 is the first model whenever the setup has one, because models head the resource list.
// Both painting functions depend on that order.
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *c, u32 index) {
  if (!HasScene(c) || index >= c->mgr->scenes[c->scene].resCount) return nullptr;
  return QJL_G3DMgrGetResource(c->mgr, (u16)(c->mgr->scenes[c->scene].firstRes + index));
}

// ---- the scene

// Only the first three animation ids of an actor reach the resource list,
// so only they are counted: a fourth would point the actor past the list.
void Fld3DCi_LoadG3DSceneSetup(Fld3DCiSceneSetup *s, u32 type, HeapID heap) {
  *s = {};
  // The setup has just been cleared without freeing anything, so arrays from an earlier load must
  // already have gone through Fld3DCi_FreeG3D. The -1 ids below mark parts as absent, since 0 is a
  // valid file number.
  s->particleId = 0xFFFF;
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
    s->modelId[a] = -1;
    for (s16 &id : s->animId[a]) id = -1;
  }
  // A record that is too short leaves the absent marks and a resource count of zero, which
  // Fld3DCi_LoadG3DScene later takes as no scene.
  const u32 length = QJL_ArcSysGetDataLength(FLD3DCI_SCENE_ARC, type);
  if (length < FLD3DCI_SCENE_BYTES) {
    std::fprintf(stderr, "qzport: cut-in %u: scene setup of %u bytes, under %u; no scene\n", (unsigned)type,
                 (unsigned)length, (unsigned)FLD3DCI_SCENE_BYTES);
    return;
  }
  u8 h[FLD3DCI_SCENE_BYTES];
  QJL_ArcSysReadRange(h, FLD3DCI_SCENE_ARC, type, 0, sizeof h);
  // Record offsets in bytes: 0 particle id, 4 emitter delays, 8 model ids, 12 actor delays, 16
  // animation ids at eight bytes per actor, 32 the dim value. Bytes 2 and 3 are not used.
  s->particleId = Half(h);
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
    s->emitterDelay[a] = Half(h + 4 + 2 * a);
    s->modelId[a] = (s16)Half(h + 8 + 2 * a);
    s->actorDelay[a] = Half(h + 12 + 2 * a);
    for (u32 k = 0; k < FLD3DCI_ANIM_IDS; k++) s->animId[a][k] = (s16)Half(h + 16 + 8 * a + 2 * k);
  }
  // The low half is stored first: halves 0 and 1 make 0x10000.
  s->dim = (u32)Half(h + 32) | (u32)Half(h + 34) << 16;

  // There is no bounds check on the filling below, so FLD3DCI_RES_SLOTS must hold a model plus
  // FLD3DCI_ANIMS_LISTED animations for every actor.
  u16 files[FLD3DCI_RES_SLOTS];
  u16 count = 0, models = 0;
  // Models go in first, so the m-th model is resource m. With models 5 and 6, animations 7 and 9
  // for actor 0 and 8 for actor 1, the list is 5, 6, 7, 9, 8, and firstAnim is 2 and 4.
  for (s16 id : s->modelId)
    if (id >= 0) files[count++] = (u16)id, models++;
  u16 firstAnim[FLD3DCI_ACTORS];
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
    firstAnim[a] = count;
    // Negative ids are skipped and the rest close up, so an actor's animations form one unbroken
    // run starting at firstAnim.
    for (u32 k = 0; k < FLD3DCI_ANIMS_LISTED; k++)
      if (s->animId[a][k] >= 0) files[count++] = (u16)s->animId[a][k], s->animCount[a]++;
  }
  if (!count) return;
  s->res = (QJL_G3DSceneRes *)Alloc(heap, count * sizeof(QJL_G3DSceneRes));
  for (u16 i = 0; i < count; i++) {
    s->res[i].arcId = FLD3DCI_RES_ARC;
    s->res[i].dataId = files[i];
    s->res[i].kind = G3D_SCENE_RES_ARCSYS;
  }
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
    if (!s->animCount[a]) continue;
    s->anims[a] = (QJL_G3DSceneAnm *)Alloc(heap, s->animCount[a] * sizeof(QJL_G3DSceneAnm));
    // Animations are named by their place in the resource list, not by file number: with firstAnim
    // 2 and two animations, the entries are 2 and 3.
    for (u16 k = 0; k < s->animCount[a]; k++) s->anims[a][k] = {(u16)(firstAnim[a] + k), 0};
  }
  if (models) {
    s->objects = (QJL_G3DSceneActor *)Alloc(heap, models * sizeof(QJL_G3DSceneActor));
    u16 m = 0;
    for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
      // An actor without a model gets no object, even if its animations were listed.
      if (s->modelId[a] < 0) continue;
      s->objects[m] = {m, 0, m, s->anims[a], s->animCount[a]};
      m++;
    }
  }
  // The description points into the arrays allocated above, so they have to stay alive until the
  // scene has been made from it.
  s->scene = {s->res, count, s->objects, models};
}

void Fld3DCi_LoadG3DScene(Fld3DCi *c, Fld3DCiSceneSetup *s) {
  c->scene = QJL_G3D_SCENE_NONE;
  if (c->mgr && s->scene.resCount) c->scene = QJL_G3DMgrNewScene(c->mgr, &s->scene);
  // Actor 1 is the scene's first object when actor 0 has no model.
  u16 next = 0;
  // Model ids -1 and 5 give FLD3DCI_NO_OBJECT and 0, so the second actor's updates reach object 0.
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) c->objectOf[a] = s->modelId[a] >= 0 ? next++ : (u16)FLD3DCI_NO_OBJECT;
  ResetStatus(&c->status);
}

// The setup's arrays are released even when the object is null. Pointers and the scene number are
// reset, so calling it again finds nothing of its own left to free.
void Fld3DCi_FreeG3D(Fld3DCi *c, Fld3DCiSceneSetup *s) {
  FreeArray((void *&)s->res);
  FreeArray((void *&)s->objects);
  for (QJL_G3DSceneAnm *&a : s->anims) FreeArray((void *&)a);
  s->scene = {};
  if (!c) return;
  if (HasScene(c)) QJL_G3DMgrDeleteScene(c->mgr, c->scene);
  c->scene = QJL_G3D_SCENE_NONE;
  FieldParticle_DeleteSystem(c->field ? c->field->particles : nullptr);
  // The system belonged to the field; clearing this pointer keeps Fld3DCi_StartEmitter from
  // creating emitters in a deleted system.
  c->particles = nullptr;
}

// ---- the parts of a frame

void Fld3DCi_EmitterInitCallback(SPLEmitter *emitter) {
  // The lift is a raw fixed-point value: 64 of 4096 is 1/64 of a unit along z.
  const VEC_Vec lift = {0, 0, EMITTER_LIFT};
  ParticleEmitter_SetPosition(emitter, &lift);
}

void Fld3DCi_StartEmitter(Fld3DCi *c, u32 index) {
  if (c->particles) Particle_CreateEmitterWithCallback(c->particles, index, Fld3DCi_EmitterInitCallback, c);
  // Marked as started even without a particle system, so that Fld3DCi_UpdateParticles can leave
  // its countdown.
  c->emitterStarted[index] = 1;
}

// Counts down until both emitters have started, answering FALSE meanwhile, and from the following
// call on reports whether the field's particles have finished.
BOOL Fld3DCi_UpdateParticles(Fld3DCi *c) {
  if (c->emittersStarted) return FieldParticle_IsFinished(c->field ? c->field->particles : nullptr);
  for (u32 i = 0; i < 2; i++) {
    if (c->emitterStarted[i]) continue;
    // The test after the decrement starts the emitter in the call that reaches zero: delay 3
    // starts on the third call, and delays 0 and 1 both start on the first.
    if (c->delays[i]) c->delays[i]--;
    if (!c->delays[i]) Fld3DCi_StartEmitter(c, i);
  }
  c->emittersStarted = c->emitterStarted[0] && c->emitterStarted[1];
  return FALSE;
}

static BOOL UpdateActor(Fld3DCi *c, u32 a) {
  if (!c->actorAnimates[a]) return TRUE;
  // Actor delays sit behind the two emitter delays. Unlike an emitter, an actor waits out the call
  // that reaches zero: with delay 3 its first step comes on the fourth call.
  if (c->delays[2 + a]) {
    c->delays[2 + a]--;
    return FALSE;
  }
  // An actor without an object has no animation slots, so it answers TRUE at once and cannot hold
  // up the cut-in.
  QJL_G3DActor *actor = c->objectOf[a] == FLD3DCI_NO_OBJECT ? nullptr : SceneActor(c, c->objectOf[a]);
  const u16 count = actor ? QJL_G3DActorGetAnmCount(actor) : 0;
  BOOL running = FALSE;
  for (u16 slot = 0; slot < count; slot++) running = QJL_G3DActorStepAnmFrame(actor, slot, ONE);
  return !running;
}

// These two names count actors from one, while the arrays and the index passed on count from zero.
BOOL Fld3DCi_UpdateActor1(Fld3DCi *c) { return UpdateActor(c, 0); }
BOOL Fld3DCi_UpdateActor2(Fld3DCi *c) { return UpdateActor(c, 1); }

void Fld3DCi_UpdateSound(Fld3DCi *c) {
  if (c->type >= FLD3DCI_TYPES || c->cueIndex >= FLD3DCI_CUES_PER_TYPE) return;
  const Fld3DCiSoundCue &cue = field_3d_cutin_sSoundCues[c->type][c->cueIndex];
  // The frame must match exactly and one cue at most plays per call, so a type's cue frames must
  // strictly rise. Two cues on frame 10 would leave the second compared with frame 11 and later,
  // blocking those behind it.
  if (cue.se == FLD3DCI_CUE_END || (u32)cue.frame != c->frame) return;
  QJL_SndSEPlay((u16)cue.se);
  c->cueIndex++;
}

// ---- the display

BOOL Fld3DCi_IsArrivalEffect(u32 type) { return type == FLD3DCI_TYPE_FLY_IN || type == FLD3DCI_TYPE_FLY_IN_2; }

void Fld3DCi_BackupBGPriorities(Fld3DCi *c) {
  for (u8 i = 0; i < 4; i++) c->savedPriorities[i] = QJL_BGSysGetBGPriority(i);
}
void Fld3DCi_BackupScreenDispA(Fld3DCi *c) { c->savedLayers = QJL_BGSysGetEnabledBGsA(); }
void Fld3DCi_RestoreBGPriorities(Fld3DCi *c) {
  for (u8 i = 0; i < 4; i++) QJL_BGSysSetBGPriority(i, c->savedPriorities[i]);
}
void Fld3DCi_RestoreScreenDispA(Fld3DCi *c) { QJL_BGSysSetEnabledBGsA(c->savedLayers); }

void Fld3DCi_ScreenCapTCB(QJL_TCB *task, void *work) {
  // Run from the vertical blank so the register changes between frames. The flag set next says
  // that the capture was requested; the hardware carries it out while drawing the following frame.
  GXi_Reg32(GX_REG_DISPCAPCNT) = CAPTURE_CONTROL;
  ((Fld3DCi *)work)->captureDone = 1;
  QJL_TCBRemove(task);
}

void Fld3DCi_RequestScreenCap(Fld3DCi *c) {
  // Cleared before the task is queued, so the task's own mark cannot be overwritten. Bank D is
  // given to the LCDC first because capture writes to banks mapped that way.
  c->captureDone = 0;
  GX_SetBankForLCDC(GX_VRAM_D);
  QJL_VBlankTCBAdd(Fld3DCi_ScreenCapTCB, c, TASK_PRIORITY);
}

void Fld3DCi_DisplayRestoreTask(QJL_TCB *task, void *work) {
  QJL_BGSysSetBGEnabledA(LAYER_BG0, TRUE);
  const QJL_BGSysLCDConfig none{};
  QJL_BGSysSetLCDConfig(&none);
  ((Fld3DCi *)work)->displayRestored = 1;
  QJL_TCBRemove(task);
}

void EventFieldEffect_DimCaptureColor(u16 *colours, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const u32 c = colours[i];
    // Halving channel by channel keeps a low bit from sliding into its neighbour, and the top bit
    // is kept. 0xFFFF becomes 0xBDEF: 31 halves to 15 in each channel.
    const u32 r = (c & 0x1F) >> 1, g = ((c >> 5) & 0x1F) >> 1, b = ((c >> 10) & 0x1F) >> 1;
    colours[i] = (u16)((c & 0x8000) | b << 10 | g << 5 | r);
  }
}

// ---- paintings

void Fld3DCi_FreeSpriteWork(Fld3DCi *c) {
  if (c->bitmap) QJL_BitmapFree(c->bitmap);
  c->bitmap = nullptr;
  FreeArray(c->charData);
  FreeArray(c->paletteData);
}

namespace {

const u8 *FindName(const G3dNameDict *dict, const char *name) {
  G3dResName key{};
  // The key is a fixed-length, zero-filled field, and a longer name is cut to fit it.
  for (u32 i = 0; name && i < sizeof key.name && name[i]; i++) key.name[i] = name[i];
  return (const u8 *)QVS_G3dGetResDataByName(dict, &key);
}

// The named texture's and palette's places in texture and palette memory.
bool FindTexture(const G3dTextureBlock *tex, const char *texture, const char *palette, u32 *texAt, u32 *plttAt) {
  const u8 *image = tex ? FindName(&tex->dict, texture) : nullptr;
  if (!image || !tex->ofsPlttDict) return false;
  const u8 *colours = FindName((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), palette);
  if (!colours) return false;
  *texAt = (tex->texKey & 0xFFFF) * 8 + Half(image) * 8u;
  *plttAt = (tex->plttKey & 0xFFFF) * 8 + Half(colours) * 8u;
  return true;
}

}  // namespace

BOOL Fld3DCi_ConvG2DToG3D(Fld3DCi *c, const char *textureName, const char *paletteName, u32 charFile,
                          u32 paletteFile) {
  QJL_G3DRes *res = Fld3DCi_GetSceneResource(c, 0);
  u32 texAt = 0, plttAt = 0;
  if (!FindTexture(res ? QJL_G3DResGetTexData(res) : nullptr, textureName, paletteName, &texAt, &plttAt)) {
    std::fprintf(stderr, "qzport: cut-in %u: texture %.16s or palette %.16s not in its scene; not painted\n",
                 (unsigned)c->type, textureName, paletteName);
    return FALSE;
  }
  // Reached after the texture is found, so a wrong name leaves the former painting's buffers
  // alone.
  Fld3DCi_FreeSpriteWork(c);
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *colours = nullptr;
  // The returned block owns the file, and chars merely points into it; the block is what gets
  // freed.
  c->charData = QJL_G2DIOReadBGVCGR(FLD3DCI_PICTURE_ARC, charFile, FALSE, &chars, c->heapId);
  c->paletteData = QJL_G2DIOReadVCLR(FLD3DCI_PICTURE_ARC, paletteFile, &colours, c->heapId);
  if (!chars || !chars->pRawData || !colours || !colours->pRawData || colours->szByte < PALETTE_BYTES) {
    std::fprintf(stderr, "qzport: cut-in %u: picture %u or palette %u missing; not painted\n", (unsigned)c->type,
                 (unsigned)charFile, (unsigned)paletteFile);
    Fld3DCi_FreeSpriteWork(c);
    return FALSE;
  }
  // 16 by 16 characters of 32 bytes make 8192 bytes, a 128 by 128 picture at four bits a pixel.
  c->bitmap = QJL_BitmapCreate(PICTURE_CHARS, PICTURE_CHARS, CHAR_BYTES, c->heapId);
  // A short picture leaves the rest of the texture clear.
  const u32 bytes = chars->szByte < PICTURE_BYTES ? chars->szByte : PICTURE_BYTES;
  std::memcpy(c->bitmap->pixels, chars->pRawData, bytes);
  // Character data stores 8 by 8 tiles one after another, while a texture is read in whole pixel
  // rows, so it is rearranged before the transfer.
  QJL_BitmapMakeLinear(c->bitmap, FALSE, c->heapId);
  // The transfers keep pointers to the bitmap and palette, which is why both stay in the object
  // after success instead of being freed here.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, texAt, c->bitmap->pixels, PICTURE_BYTES);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, plttAt, colours->pRawData, PALETTE_BYTES);
  return TRUE;
}

BOOL Fld3DCi_DrawTextTexture(PlayerInfo *player, Fld3DCi *c, const char *textureName, const char *paletteName,
                             u32 messageIndex, BOOL centred) {
  const HeapID heap = c->heapId;
  QJL_MsgData *messages = QJL_MsgSysLoadData(0, MESSAGE_ARC, MESSAGE_FILE, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, heap);
  QJL_StrBuf *message = messages ? QJL_MsgDataLoadStrbufNew(messages, messageIndex) : nullptr;
  // Message 0 is a template that takes the player's name; other messages are copied as they are.
  // If the message cannot be loaded, the text stays empty and is still drawn.
  if (message && messageIndex) {
    QJL_StrBufUncompress(text, message);
  } else if (message) {
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
    // A name from the save is read no further than its own field holds.
    u16 name[PLAYER_NAME_CHARS + 1];
    const u16 *saved = player ? GetPlayerName(player) : nullptr;
    u32 n = 0;
    for (; saved && n < PLAYER_NAME_CHARS && saved[n] != CHAR_EOM; n++) name[n] = saved[n];
    // The loop stops at PLAYER_NAME_CHARS at the latest, so the terminator fits the extra element.
    // Without a player the name is empty.
    name[n] = CHAR_EOM;
    copyVarForText(words, 0, name);
    QJL_WordSetFormatStrbuf(words, text, message);
    QJL_WordSetSystemFree(words);
  }
  if (message) QJL_StrBufFree(message);
  if (messages) QJL_MsgDataFree(messages);
  s32 x = 0;
  if (centred) {
    QJL_Font *font = QJL_FontCreate(TEXT_FONT, 0, FONT_CACHED, FALSE, heap);
    const u32 width = QJL_FontGetBlockWidth(text, font, 0);
    // This sets the text's right edge at 60 rather than its middle: width 40 starts at 20, and
    // width 70 starts at 0. The font is created just to measure.
    x = width < TEXT_RIGHT ? (s32)(TEXT_RIGHT - width) : 0;
    QJL_FontFree(font);
  }
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLR(TEXT_FONT, TEXT_PALETTE, &palette, heap);
  u16 *colours = palette && palette->szByte >= PALETTE_BYTES ? (u16 *)palette->pRawData : nullptr;
  if (colours) {
    // Entries 1 and 2 of the loaded copy become white and black before the palette is handed on.
    colours[1] = 0x7FFF;
    colours[2] = 0;
  }
  const BOOL drawn = G3DTextDraw_CreateResource(Fld3DCi_GetSceneResource(c, 0), textureName, colours, paletteName,
                                                text, x, 0, TEXT_COLOUR, heap, nullptr);
  // The colours point into this file, so it can go only after the texture has been made.
  if (file) QJL_HeapFree(file);
  QJL_StrBufFree(text);
  return drawn;
}

}  // namespace QZ_NS
