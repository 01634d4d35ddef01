// The cave's dark mask: its commands, the opening's size animation, and
// the mask model drawn at the camera, turned with it.
#include "m2/field_flash.h"

#include <cstring>

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/snd.h"

namespace QZ_NS {

// Darkens a cave with a mask model whose opening can be small, growing, fully open or gone.
// Callers leave a command with FieldFlash_RequestState; the next FieldFlash_Update runs it through
// a function table and then steps the size animation, and FieldFlash_Draw passes the resulting
// scale and alpha to the model. FieldSkillMapEff holds the mask for a map and creates it just when
// the permissions ask for it, so the flash pointer may be null for the map's whole life. Scales
// are fixed point: 0x3000 is 3.0 and 43520 is 10.625.
enum : u32 { FLASH_SMALL_SCALE = 0x3000, FLASH_OPEN_SCALE = 43520, FLASH_EXPAND_FRAMES = 15, FLASH_SOUND = 1894 };

// ---------------------------------------------------------------- the size animation

void FieldFlashAnimation_Set(FieldFlashAnimation *a, FX_fx32 startScale, FX_fx32 endScale, s32 startAlpha,
                             s32 endAlpha, u32 frames) {
  a->startScale = startScale;
  a->scaleDelta = endScale - startScale;
  a->startAlpha = (s16)startAlpha;
  a->alphaDelta = (s16)(endAlpha - startAlpha);
  a->counter = 0;
  a->frames = (u16)frames;
  a->scale = startScale;
  a->alpha = (u8)startAlpha;
}

// Returns TRUE on the call after the last step, not on the step itself. With 0 frames it returns
// at once, which also keeps the divisions below from dividing by 0.
BOOL FieldFlashAnimation_Update(FieldFlashAnimation *a) {
  if (a->counter >= a->frames) return TRUE;
  a->counter++;
  // The divisor is the frame count in fixed point, so FX_Div yields delta * counter / frames.
  // Opening has a delta of 43520 - 12288 = 31232; step 8 of 15 adds about 16657, and step 15 adds
  // the whole delta and lands on the end scale.
  a->scale = a->startScale + FX_Div(a->scaleDelta * a->counter, a->frames * 4096);
  a->alpha = (u8)(a->startAlpha + a->alphaDelta * a->counter / a->frames);
  return FALSE;
}

void FieldFlashAnimation_SetScale(FieldFlashAnimation *a, FX_fx32 scale) { a->scale = scale; }
void FieldFlashAnimation_SetAlpha(FieldFlashAnimation *a, u32 alpha) { a->alpha = (u8)alpha; }
FX_fx32 FieldFlashAnimation_GetScale(const FieldFlashAnimation *a) { return a->scale; }
u32 FieldFlashAnimation_GetAlpha(const FieldFlashAnimation *a) { return a->alpha; }

// ---------------------------------------------------------------- the commands

static void CmdInit(FieldFlash *f) {
  f->state = FLASH_SMALL;
  f->anim.scale = FLASH_SMALL_SCALE;
  f->anim.alpha = 31;
}
static void CmdExpand(FieldFlash *f) {
  f->state = FLASH_OPENING;
  FieldFlashAnimation_Set(&f->anim, FLASH_SMALL_SCALE, FLASH_OPEN_SCALE, 31, 31, FLASH_EXPAND_FRAMES);
  QJL_SndSEPlay(FLASH_SOUND);
}
static void ShowExpanded(FieldFlash *f) {
  f->state = FLASH_OPEN;
  f->anim.scale = FLASH_OPEN_SCALE;
  f->anim.alpha = 31;
}
// A scale of 0 is what makes FieldFlashG3D_Draw skip the model; the state alone would not hide it.
static void HideMask(FieldFlash *f) {
  f->state = FLASH_HIDDEN;
  f->anim.scale = 0;
}

typedef void (*FieldFlashFunc)(FieldFlash *);
// Indexed by the command number, so the entries must stay in the order of the FLASH_CMD values,
// with FLASH_CMD_NONE after the last of them.
QZ_MACHDATA static FieldFlashFunc FIELD_FLASH_FUNCTIONS[FLASH_CMD_NONE] = {CmdInit, CmdExpand, ShowExpanded, HideMask};

FieldFlash *FieldFlash_Create(HeapID heap) {
  FieldFlash *f = (FieldFlash *)QJL_HeapAlloc(heap, sizeof(FieldFlash), TRUE);
  f->g3d = FieldFlashG3D_Create(heap);
  std::memset(&f->anim, 0, sizeof f->anim);
  f->state = FLASH_HIDDEN;
  f->command = FLASH_CMD_NONE;
  return f;
}

void FieldFlash_Free(FieldFlash *f) {
  if (!f) return;
  std::memset(&f->anim, 0, sizeof f->anim);
  FieldFlashG3D_Free(f->g3d);
  QJL_HeapFree(f);
}

// There is one slot, not a queue: a second request before the next update replaces the first. A
// null mask ignores the request.
void FieldFlash_RequestState(FieldFlash *f, u32 command) {
  if (f) f->command = (u16)command;
}
// A map without the mask has nothing to open: waiting on it ends at once.
u32 FieldFlash_GetState(FieldFlash *f) { return f ? f->state : (u32)FLASH_OPEN; }

void FieldFlash_Update(FieldFlash *f) {
  if (f->command < FLASH_CMD_NONE) FIELD_FLASH_FUNCTIONS[f->command](f);
  // Dropping the command after one run keeps an expand request from restarting the animation and
  // its sound at each update.
  f->command = FLASH_CMD_NONE;
  // An expand command takes its first step in this same update. Steps 1 to 15 leave the state at
  // opening, and the sixteenth update turns it to open.
  if (f->state == FLASH_OPENING && FieldFlashAnimation_Update(&f->anim)) f->state = FLASH_OPEN;
}

void FieldFlash_Draw(FieldFlash *f) { FieldFlashG3D_Draw(f->g3d, f->anim.scale, f->anim.alpha); }

// ---------------------------------------------------------------- the holder

FieldSkillMapEff *FieldSkillMapEff_Create(u32 permissions, HeapID heap) {
  FieldSkillMapEff *e = (FieldSkillMapEff *)QJL_HeapAlloc(heap, sizeof(FieldSkillMapEff), TRUE);
  if (permissions & (FLASH_PERMIT_DARK | FLASH_PERMIT_USED)) {
    e->flash = FieldFlash_Create(heap);
    // A flash already used wins over darkness when both bits are set. The command waits for the
    // first update, and until then the scale of 0 draws nothing.
    FieldFlash_RequestState(e->flash, permissions & FLASH_PERMIT_USED ? FLASH_CMD_SHOW_EXPANDED : FLASH_CMD_INIT);
  }
  return e;
}

// The mask may be null here, which FieldFlash_Free accepts.
void FieldSkillMapEff_Free(FieldSkillMapEff *e) {
  FieldFlash_Free(e->flash);
  QJL_HeapFree(e);
}

void FieldSkillMapEff_Update(FieldSkillMapEff *e) {
  if (e->flash) FieldFlash_Update(e->flash);
}
void FieldSkillMapEff_Draw(FieldSkillMapEff *e) {
  if (e->flash) FieldFlash_Draw(e->flash);
}
FieldFlash *FieldSkillMapEff_GetFlash(FieldSkillMapEff *e) { return e ? e->flash : nullptr; }

// ---------------------------------------------------------------- the mask model

FieldFlashG3D *FieldFlashG3D_Create(HeapID heap) {
  FieldFlashG3D *g = (FieldFlashG3D *)QJL_HeapAlloc(heap, sizeof(FieldFlashG3D), TRUE);
  g->res = QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(ARC_FLASH_MASK, 0, heap), heap, "the flash mask");
  if (g->res) {
    g->mdl = QJL_G3DMdlCreate(g->res, 0, nullptr);
    if (g->mdl) g->actor = QJL_G3DActorCreate(g->mdl, nullptr, 0);
  }
  return g;
}

void FieldFlashG3D_Free(FieldFlashG3D *g) {
  if (!g) return;
  // Freed in the reverse order of creation, because the actor uses the model and the model uses
  // the resource.
  if (g->actor) QJL_G3DActorFree(g->actor);
  if (g->mdl) QJL_G3DMdlFree(g->mdl);
  if (g->res) QJL_G3DResFree(g->res);
  QJL_HeapFree(g);
}

void FieldFlashG3D_Draw(FieldFlashG3D *g, FX_fx32 scale, u32 alpha) {
  if (scale == 0 || !g || !g->actor) return;  // a mask file that failed its checks draws nothing
  QJL_G3DLookAt view;
  QJL_G3DSysMtxGetViewLookAt(&view);
  QJL_G3DObjStatus status;
  status.trans = view.position;
  VEC_Vec d;
  VEC_Subtract(&view.target, &view.position, &d);
  VEC_Normalize(&d, &d);
  // The height shrinks with the camera's tilt: looking straight down d.y is -4096 and keeps the
  // full scale, while at 45 degrees it is about -2896 and turns a scale of 3.0 into about 2.12.
  status.scale = VEC_Vec{scale, FX_Mul(scale, d.y < 0 ? -d.y : d.y), 4 * 4096};
  // The inverse view rotation turns the mask with the camera, so that it keeps facing the view.
  MTX_Copy43To33(QVS_G3dGlbGetInvV(), &status.rotate);
  G3dModel *m = QJL_G3DMdlGetEngineModel(g->mdl)->resMdl;
  QVS_G3dMdlSetMdlLightEnableFlag(m, 0, 0);
  QVS_G3dMdlSetMdlPolygonID(m, 0, 0);
  QVS_G3dMdlSetMdlCullMode(m, 0, 2);
  QVS_G3dMdlSetMdlAlpha(m, 0, (int)alpha);
  QVS_G3dMdlSetMdlPolygonMode(m, 0, 0);
  QJL_G3DSysDrawObj(g->actor, &status);
}

} // namespace QZ_NS
