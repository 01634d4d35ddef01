// Small field helpers. The subway station's train is a 3D model with four
// animations, its resources read the first time a type is shown; the world
// tournament's rows answer for ids 1-15, any other id reading the row of 4.
#include "m2/field_helpers.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/field_effects.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/msgdata.h"
#include "m2/services.h"

namespace QZ_NS {

QZ_MACHDATA u16 BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[BTRAIN_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS", BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS, "u16")
QZ_MACHDATA u16 BTRAIN_ANM_DATIDS[BTRAIN_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BTRAIN_ANM_DATIDS", BTRAIN_ANM_DATIDS, "u16")
QZ_MACHDATA BtrainSRT BTRAIN_SRT;
QZ_ASSET(QZ_GAME_CODE, "field_helpers_BTRAIN_SRT", BTRAIN_SRT, "fx32*15")
QZ_MACHDATA QWTTournamentInfo QWT_TOURNAMENT_INFO[QWT_TOURNAMENTS];
QZ_ASSET(QZ_GAME_CODE, "field_helpers_QWT_TOURNAMENT_INFO", QWT_TOURNAMENT_INFO, "u16,u8*8")

namespace {

enum : FX_fx32 { ONE = 0x1000 };

struct BtrainRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes[BTRAIN_TYPES];
  QJL_G3DMdl *mdl[BTRAIN_TYPES];
  QJL_G3DRes *anmRes[BTRAIN_ANIMS];
};

struct BtrainStart {
  BtrainRes *res;
  u32 type;
};

struct BtrainWork {
  u8 hidden;
  u8 anime;
  u8 ended;
  BtrainRes *res;
  u32 type;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anms[BTRAIN_ANIMS];
};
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
  if (!mdl) return;
  for (u32 i = 0; i < BTRAIN_ANIMS; i++)
    w->anms[i] = w->res->anmRes[i] ? QJL_G3DAnmCreate(mdl, w->res->anmRes[i], 0) : nullptr;
  w->actor = QJL_G3DActorCreate(mdl, w->anms, BTRAIN_ANIMS);
  for (u16 i = 0; w->actor && i < BTRAIN_ANIMS; i++) QJL_G3DActorUnbindAnm(w->actor, i);
}

void Btrain_Exit(FldEffTask *, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  if (w->actor) QJL_G3DActorFree(w->actor);
  for (QJL_G3DAnm *a : w->anms)
    if (a) QJL_G3DAnmFree(a);
  w->actor = nullptr;
}

void Btrain_Update(FldEffTask *, void *work) {
  BtrainWork *w = (BtrainWork *)work;
  if (w->anime >= BTRAIN_ANIMS || !w->actor) return;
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
  if (!r->mdlRes[type] && arc) {
    r->mdlRes[type] = QJL_G3DSysReadArcToolResource(arc, BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[type]);
    if (r->mdlRes[type]) {
      QJL_G3DResUploadTexData(r->mdlRes[type]);
      r->mdl[type] = QJL_G3DMdlCreate(r->mdlRes[type], 0, r->mdlRes[type]);
    }
  }
  for (u32 i = 0; arc && i < BTRAIN_ANIMS; i++)
    if (!r->anmRes[i]) r->anmRes[i] = QJL_G3DSysReadArcToolResource(arc, BTRAIN_ANM_DATIDS[i]);
  BtrainStart s = {r, type};
  return (FldeffBtrain *)FieldEffects_TCBCreate(effects, &BTRAIN_TASK_VTABLE, pos, 0, &s, 0);
}

void FldeffBtrain_SetAnime(FldeffBtrain *effect, u32 anime) {
  BtrainWork *w = WorkOf(effect);
  if (!w || !w->actor || anime >= BTRAIN_ANIMS) return;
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
  if (ended) *ended = w && w->ended;
  return w ? w->anime : (u32)BTRAIN_ANIM_NONE;
}

// ---------------------------------------------------------------- the world tournament's rows

const QWTTournamentInfo *GetQWTTournamentInfo(u32 id) {
  if (id == 0 || id > QWT_TOURNAMENTS) id = QWT_DEFAULT_ID;
  return &QWT_TOURNAMENT_INFO[id - 1];
}

void LoadQWTTournamentTypeText(HeapID heap, u32 kind, QJL_StrBuf *buffer) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QWT_NAME_ARCHIVE, QWT_NAME_FILE, heap);
  if (!msg) return;
  QJL_MsgDataLoadStrbuf(msg, GetQWTTournamentInfo(kind)->typeNameMsg, buffer);
  QJL_MsgDataFree(msg);
}

BOOL isGameVerLunvane2(void) { return getGameVersion() == GAME_VERSION_LUNVANE2 ? TRUE : FALSE; }

} // namespace QZ_NS
