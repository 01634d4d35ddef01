// Small field helpers. The saving figure is drawn beside the player on
// layer 3, its frames stepped in V-blank. The subway station's train is a 3D model with four
// animations, its resources read the first time a type is shown; the world
// tournament's rows answer for ids 1-15, any other id reading the row of 4.
#include "m2/field_helpers.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "g2d/g2d_data.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_load.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_effects.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Serves several unrelated field features from tables registered as assets. The train keeps its
// models and animation files in a cache held by the effect system, and each running train builds
// its own actor and animations from it. The saving figure is created once with its palette, frames
// and window position worked out, then started, advanced by a V-blank task, stopped and deleted.
// The remaining functions look up tournament rows and test the game version.
QZ_MACHDATA u16 BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[BTRAIN_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS", BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS, "u16")
QZ_MACHDATA u16 BTRAIN_ANM_DATIDS[BTRAIN_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BTRAIN_ANM_DATIDS", BTRAIN_ANM_DATIDS, "u16")
QZ_MACHDATA BtrainSRT BTRAIN_SRT;
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BTRAIN_SRT", BTRAIN_SRT, "fx32*15")
QZ_MACHDATA QWTTournamentInfo QWT_TOURNAMENT_INFO[QWT_TOURNAMENTS];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_QWT_TOURNAMENT_INFO", QWT_TOURNAMENT_INFO, "u16,u8*8")
QZ_MACHDATA u32 SAVE_ANIME_PALETTE_OFFSETS[2];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_SAVE_ANIME_PALETTE_OFFSETS", SAVE_ANIME_PALETTE_OFFSETS, "u32")
QZ_MACHDATA VEC_Vec SAVE_ANIME_UP;
QZ_ASSET(QZ_GAME_CODE, "field_helpers_SAVE_ANIME_UP", SAVE_ANIME_UP, "fx32*3")
QZ_MACHDATA SaveAnimeStep SAVE_ANIME_STEPS[SAVE_ANIME_STEP_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_SAVE_ANIME_STEPS", SAVE_ANIME_STEPS, "u16*2")

namespace {

// 1.0 in fx32, used both as the animation step per update and to scale distances.
enum : FX_fx32 { ONE = 0x1000 };

// Shared by the trains of one effect system. Models are kept per type, while the animation files
// are common to all types. FieldEffect_BTrain_Free releases them, not the individual trains.
struct BtrainRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes[BTRAIN_TYPES];
  QJL_G3DMdl *mdl[BTRAIN_TYPES];
  QJL_G3DRes *anmRes[BTRAIN_ANIMS];
};

// Start parameters, built as a local in FldeffBtrain_Start. Btrain_Init copies both fields into
// the work instead of keeping a pointer to it.
struct BtrainStart {
  BtrainRes *res;
  u32 type;
};

// State of one train. It owns the actor and the animations; res is borrowed from the effect
// system's cache.
struct BtrainWork {
  u8 hidden;
  u8 anime;
  u8 ended;
  BtrainRes *res;
  u32 type;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anms[BTRAIN_ANIMS];
};
// The work sits in an area of fixed size, so growing the struct past it has to fail at build time.
static_assert(sizeof(BtrainWork) <= FIELD_EFFECT_WORK_SIZE, "the train's work");

BtrainWork *WorkOf(FldeffBtrain *effect) {
  return effect ? (BtrainWork *)FieldEffects_GetObjectWork((FldEffTask *)effect) : nullptr;
}

void Btrain_Init(FldEffTask *t, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  const BtrainStart *s = (const BtrainStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->type = s->type;
  w->anime = BTRAIN_ANIM_NONE;
  QJL_G3DMdl *mdl = w->res->mdl[w->type];
  // Without a model the actor stays unset. The train still exists as a task, and the other
  // functions test the actor before using it.
  if (!mdl) return;
  for (u32 i = 0; i < BTRAIN_ANIMS; i++)
    w->anms[i] = w->res->anmRes[i] ? QJL_G3DAnmCreate(mdl, w->res->anmRes[i], 0) : nullptr;
  w->actor = QJL_G3DActorCreate(mdl, w->anms, BTRAIN_ANIMS);
  // The actor is created over the full animation list, then everything is unbound so that the
  // train stands still until FldeffBtrain_SetAnime picks one.
  for (u16 i = 0; w->actor && i < BTRAIN_ANIMS; i++) QJL_G3DActorUnbindAnm(w->actor, i);
}

void Btrain_Exit(FldEffTask *, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  // The actor was built over these animations, so it goes before them. The model stays in the
  // cache for other trains of the type.
  if (w->actor) QJL_G3DActorFree(w->actor);
  for (QJL_G3DAnm *a : w->anms)
    if (a) QJL_G3DAnmFree(a);
  w->actor = nullptr;
}

void Btrain_Update(FldEffTask *, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  // The range test also skips the time before an animation has been chosen; the index is used on
  // the actor only once it names a real slot.
  if (w->anime >= BTRAIN_ANIMS || !w->actor) return;
  // Recomputed at each update: it is 1 only if the latest step reported that the animation no
  // longer runs.
  w->ended = 0;
  if (!QJL_G3DActorStepAnmFrame(w->actor, w->anime, ONE)) w->ended = 1;
}

// Only the transform's scale is kept: no rotation, at the object's place.
void Btrain_Draw(FldEffTask *t, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  if (w->hidden || !w->actor) return;
  QJL_G3DObjStatus st;
  FieldEffects_GetObjectPos(t, &st.trans);
  st.scale = BTRAIN_SRT.scale;
  MTX_Identity33(&st.rotate);
  QJL_G3DSysDrawObjBBoxCull(w->actor, &st);
}

// The work size comes first, then the functions in the order init, exit, update, draw.
QZ_MACHDATA FldEffTaskVTable BTRAIN_TASK_VTABLE = {sizeof(BtrainWork), Btrain_Init, Btrain_Exit, Btrain_Update,
                                                   Btrain_Draw};

} // namespace

// ---------------------------------------------------------------- kind 13: the train

void *FieldEffect_BTrain_Create(FieldEffects *effects, HeapID heap) {
  BtrainRes *r = (BtrainRes *)QJL_HeapAlloc(heap, sizeof(BtrainRes), TRUE);
  r->effects = effects;
  return r;
}

void FieldEffect_BTrain_Free(FieldEffects *, void *data) {
  BtrainRes *r = (BtrainRes *)data;
  if (!r) return;
  for (u32 i = 0; i < BTRAIN_TYPES; i++) {
    // The model was created from the resource beneath it, so it is freed first. Types never shown
    // have null entries and are skipped.
    if (r->mdl[i]) QJL_G3DMdlFree(r->mdl[i]);
    if (r->mdlRes[i]) QJL_G3DResFree(r->mdlRes[i]);
  }
  for (QJL_G3DRes *a : r->anmRes)
    if (a) QJL_G3DResFree(a);
  QJL_HeapFree(r);
}

FldeffBtrain *FldeffBtrain_Start(FieldEffects *effects, u32 type, const VEC_Vec *pos) {
  BtrainRes *r = effects ? (BtrainRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_BTRAIN) : nullptr;
  if (!r || !pos || type >= BTRAIN_TYPES) return nullptr;
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  // Reads a type once; later trains of that type reuse the cached model. A read that failed leaves
  // null and is tried again at the next start.
  if (!r->mdlRes[type] && arc) {
    r->mdlRes[type] = QJL_G3DSysReadArcToolResource(arc, BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[type]);
    if (r->mdlRes[type]) {
      // The upload comes before the model is created, because the same file then serves as its
      // texture source.
      QJL_G3DResUploadTexData(r->mdlRes[type]);
      r->mdl[type] = QJL_G3DMdlCreate(r->mdlRes[type], 0, r->mdlRes[type]);
    }
  }
  // These reads do not depend on the type, so the first successful start fills the list for all
  // types.
  for (u32 i = 0; arc && i < BTRAIN_ANIMS; i++)
    if (!r->anmRes[i]) r->anmRes[i] = QJL_G3DSysReadArcToolResource(arc, BTRAIN_ANM_DATIDS[i]);
  BtrainStart s = {r, type};
  return (FldeffBtrain *)FieldEffects_TCBCreate(effects, &BTRAIN_TASK_VTABLE, pos, 0, &s, 0);
}

void FldeffBtrain_SetAnime(FldeffBtrain *effect, u32 anime) {
  BtrainWork *w = WorkOf(effect);
  if (!w || !w->actor || anime >= BTRAIN_ANIMS) return;
  // Rewinds and unbinds the whole list before binding one, so a single animation drives the model.
  // Going from 0 to 2, for example, unbinds both and starts 2 from its reset frame.
  for (u16 i = 0; i < BTRAIN_ANIMS; i++) {
    QJL_G3DActorResetAnmFrame(w->actor, i);
    QJL_G3DActorUnbindAnm(w->actor, i);
  }
  QJL_G3DActorBindAnm(w->actor, (u16)anime);
  w->anime = (u8)anime;
  w->ended = 0;
}

void FldeffBtrain_SetHidden(FldeffBtrain *effect, u32 hidden) {
  if (BtrainWork *w = WorkOf(effect)) w->hidden = hidden ? 1 : 0;
}

u32 FldeffBtrain_GetAnime(FldeffBtrain *effect, BOOL *ended) {
  BtrainWork *w = WorkOf(effect);
  // Without an effect the flag is FALSE and the answer is BTRAIN_ANIM_NONE. The ended pointer may
  // be null.
  if (ended) *ended = w && w->ended;
  return w ? w->anime : (u32)BTRAIN_ANIM_NONE;
}

// ---------------------------------------------------------------- the world tournament's rows

const QWTTournamentInfo *GetQWTTournamentInfo(u32 id) {
  if (id == 0 || id > QWT_TOURNAMENTS) id = QWT_DEFAULT_ID;
  // Ids are one-based, so id 3 reads row index 2. The result is never null, which lets callers use
  // it unchecked.
  return &QWT_TOURNAMENT_INFO[id - 1];
}

void LoadQWTTournamentTypeText(HeapID heap, u32 kind, QJL_StrBuf *buffer) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QWT_NAME_ARCHIVE, QWT_NAME_FILE, heap);
  // If the message file does not open, the buffer keeps whatever it held.
  if (!msg) return;
  QJL_MsgDataLoadStrbuf(msg, GetQWTTournamentInfo(kind)->typeNameMsg, buffer);
  QJL_MsgDataFree(msg);
}

// ---------------------------------------------------------------- the save animation

namespace {

// SAVE_PALETTE_AT is a byte offset: a 16-colour palette takes 32 bytes, so palette 9 begins at
// byte 288.
enum : u32 {
  SAVE_FRAME_SIZE = 32,
  SAVE_ANIME_PRIORITY = 128,
  SAVE_PALETTE_BYTES = 32,
  SAVE_PALETTE_AT = SAVE_ANIME_PALETTE * 32,
};

// The step's frame into the window at the picture's offsets, and the
// window's characters onto the layer.
void DrawFrame(FieldSaveanime *a) {
  if (!a->window || !a->frames) return;
  const u32 frame = SAVE_ANIME_STEPS[a->step].frame;
  // Frames are stacked downwards in one bitmap. Frame 2 covers rows 64 to 95 and needs a height of
  // at least 96; a step naming a frame beyond the picture leaves the window as it was.
  if ((frame + 1) * SAVE_FRAME_SIZE > QJL_BitmapGetHeight(a->frames)) return;
  QJL_BitmapCopyArea(a->frames, BmpWin_GetBitmap(a->window), 0, (u16)(frame * SAVE_FRAME_SIZE), (s16)a->offsetX,
                     (s16)a->offsetY, SAVE_FRAME_SIZE, SAVE_FRAME_SIZE, COLOUR_KEY_NONE);
  BmpWin_FlushChar(a->window);
}

void SaveAnime_VBlank(QJL_TCB *, void *work) {
  FieldSaveanime *a = (FieldSaveanime *)work;
  // The counter runs through the whole cycle and is not reset between steps, so the end values are
  // cumulative. With ends of 8 and 20, the first step lasts 8 ticks and the second 12. Only
  // passing the last step clears both, and the window is redrawn only when the step changes.
  a->counter++;
  if (a->counter < SAVE_ANIME_STEPS[a->step].end) return;
  if (++a->step >= SAVE_ANIME_STEP_COUNT) {
    a->step = 0;
    a->counter = 0;
  }
  DrawFrame(a);
}

// Row `row` of the palette file (32 bytes) into background palette 9.
void LoadPalette(HeapID heap, u32 row) {
  G2dPaletteData *pal = nullptr;
  void *file = QJL_G2DIOReadVCLR(SAVE_ANIME_ARCHIVE, 1, &pal, heap);
  if (!file) return;
  // The whole row must lie in the file: row 1 covers bytes 32 to 63 and needs a size of at least
  // 64. The sum is widened so that a large row cannot wrap.
  if (pal && (u64)(row + 1) * SAVE_PALETTE_BYTES <= pal->szByte)
    GX_LoadBGPltt((const u8 *)pal->pRawData + row * SAVE_PALETTE_BYTES, SAVE_PALETTE_AT, SAVE_PALETTE_BYTES);
  QJL_HeapFree(file);
}

s32 Clamp(s32 v, s32 high) { return v < 0 ? 0 : v > high ? high : v; }

// The frames' bitmap, or none (with one line) when the member holds no
// 16-colour characters filling its tiles: the figure then draws nothing.
QJL_Bitmap *LoadFrames(HeapID heap) {
  G2dCharacterData *chars = nullptr;
  // The file is needed only inside this function, so it is read with HEAPID_TAIL while the lasting
  // bitmap uses the plain heap id.
  void *file = QJL_G2DIOReadBGVCGR(SAVE_ANIME_ARCHIVE, 0, FALSE, &chars, (HeapID)(heap | HEAPID_TAIL));
  QJL_Bitmap *b = nullptr;
  // A 16-colour tile is 8 by 8 pixels at 4 bits, thus 32 bytes. A sheet of 4 by 8 tiles needs 1024
  // bytes, and a shorter file is refused before the conversion reads it.
  if (file && chars && chars->pixelFmt == 3 && (u64)chars->W * chars->H * 32 <= chars->szByte) {
    b = (QJL_Bitmap *)QJL_HeapAlloc(heap, sizeof(QJL_Bitmap), TRUE);
    QJL_BitmapConvFromCHAR(b, chars, heap);
  } else {
    std::fprintf(stderr, "qzport: the save animation's frames (archive %u, member 0) are missing; none is drawn\n",
                 (unsigned)SAVE_ANIME_ARCHIVE);
  }
  if (file) QJL_HeapFree(file);
  return b;
}

} // namespace

void FieldSaveanime_ProjectToScreen(Field *field, const VEC_Vec *point, int *x, int *y) {
  *x = *y = 0;
  QJL_G3DCamera *camera = field ? field->g3dCamera : nullptr;
  if (!camera) return;
  VEC_Vec pos, target, eye, rel;
  const VEC_Vec origin = {0, 0, 0};
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  // Shifts the view so that the target sits at the origin, and the point with it. With the target
  // at x 100 and the point at x 110, the projection sees x 10. The screen position is the same
  // because eye, target and point move together.
  VEC_Subtract(&pos, &target, &eye);
  VEC_Subtract(point, &target, &rel);
  QJL_G3DCameraSetLookatPos(camera, &eye);
  QJL_G3DCameraSetLookatTarget(camera, &origin);
  // The projection has to see the shifted camera, so the change is flushed first. The second flush
  // below puts the real view back; without it the field would go on being drawn from the shifted
  // one.
  QJL_G3DCameraFlush(camera);
  QVS_G3dWorldPosToScrPos(&rel, x, y);
  QJL_G3DCameraSetLookatPos(camera, &pos);
  QJL_G3DCameraSetLookatTarget(camera, &target);
  QJL_G3DCameraFlush(camera);
}

// Without a field there is no player to stand beside: no figure.
FieldSaveanime *FieldSaveanime_Create(HeapID heap, Field *field) {
  if (!field) return nullptr;
  FieldSaveanime *a = (FieldSaveanime *)QJL_HeapAlloc(heap, sizeof(FieldSaveanime), TRUE);
  a->field = field;
  a->frames = LoadFrames(heap);
  FieldPlayer *player = Field_GetPlayer(field);
  // Reduced to 0 or 1 because it indexes the two palette rows; a missing player takes row 0.
  const u32 gender = player && FieldPlayer_GetSex(player) ? 1 : 0;
  LoadPalette(heap, SAVE_ANIME_PALETTE_OFFSETS[gender]);
  // A point 28.0 below the player on the screen's up, 16 left and 24 up.
  int sx = 0, sy = 0;
  if (player && field->g3dCamera) {
    VEC_Vec camPos, target, f, h, side, u, p;
    QJL_G3DCameraGetLookatPos(field->g3dCamera, &camPos);
    QJL_G3DCameraGetLookatTarget(field->g3dCamera, &target);
    VEC_Subtract(&target, &camPos, &f);
    h = {f.x, 0, f.z};
    VEC_Normalize(&h, &h);
    VEC_CrossProduct(&h, &SAVE_ANIME_UP, &side);
    // The cross product with the view direction gives a vector perpendicular to it, so shifting
    // along u moves the point across the screen and not in depth. It is normalised so that 28 *
    // ONE is a true distance.
    VEC_CrossProduct(&f, &side, &u);
    VEC_Normalize(&u, &u);
    FieldPlayer_GetWPos(player, &p);
    p.x -= FX_Mul(u.x, 28 * ONE);
    p.y -= FX_Mul(u.y, 28 * ONE);
    p.z -= FX_Mul(u.z, 28 * ONE);
    FieldSaveanime_ProjectToScreen(field, &p, &sx, &sy);
  }
  // Half of the 32-pixel frame, which centres the figure on the point horizontally.
  sx -= 16;
  sy -= 24;
  // The window can only stand on whole tiles, so the rest goes into the drawing offset: x 133
  // gives tile 16 and offset 5. Remainders keep their sign, so x -5 gives tile 0 and offset -5,
  // cutting off the left edge.
  a->offsetX = (s16)(sx % 8);
  a->offsetY = (s16)(sy % 8);
  const s32 cx = Clamp(sx / 8, 31), cy = Clamp(sy / 8, 24);
  a->window = BmpWin_CreateDynamic(SAVE_ANIME_LAYER, (u8)cx, (u8)cy, SAVE_ANIME_CHARS, SAVE_ANIME_CHARS,
                                   SAVE_ANIME_PALETTE, FALSE);
  if (a->window) {
    // The shifted frame does not cover the whole window, and DrawFrame may draw nothing at all, so
    // the window is cleared and sent once beforehand.
    QJL_BitmapFill(BmpWin_GetBitmap(a->window), 0);
    BmpWin_FlushChar(a->window);
    DrawFrame(a);
  }
  return a;
}

void FieldSaveanime_Start(FieldSaveanime *a) {
  if (!a) return;
  QJL_BGSysClearScr(SAVE_ANIME_LAYER);
  a->counter = 0;
  if (a->window) {
    BmpWin_FlushMap(a->window);
    QJL_BGSysLoadScr(SAVE_ANIME_LAYER);
  }
  // A second start puts the map back but adds no second task, which would advance the counter
  // twice per V-blank.
  if (!a->task) a->task = QJL_VBlankTCBAdd(SaveAnime_VBlank, a, SAVE_ANIME_PRIORITY);
}

void FieldSaveanime_Stop(FieldSaveanime *a) {
  if (!a || !a->task) return;
  // The task is removed before the window is cleared, and the null pointer allows a later start.
  QJL_TCBRemove(a->task);
  a->task = nullptr;
  if (a->window) {
    BmpWin_ClearScreen(a->window);
    QJL_BGSysLoadScr(SAVE_ANIME_LAYER);
  }
}

void FieldSaveanime_Delete(FieldSaveanime *a) {
  if (!a) return;
  // The V-blank task holds this struct as its work, so it must be gone before the window, the
  // frames and the struct are freed.
  FieldSaveanime_Stop(a);
  if (a->window) BmpWin_Free(a->window);
  if (a->frames) QJL_BitmapFree(a->frames);
  QJL_HeapFree(a);
}

BOOL isGameVerLunvane2(void) { return getGameVersion() == GAME_VERSION_LUNVANE2 ? TRUE : FALSE; }

} // namespace QZ_NS
