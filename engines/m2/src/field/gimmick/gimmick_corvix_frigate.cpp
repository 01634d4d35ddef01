// The frigate's switch-panel room: four switches each flip four floor
// panels; a panel that is on lights only when its link allows, and each
// panel's height area follows its state. The pattern and the switch poses
// are kept in the gimmick state's user data.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/corvix_frigate.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/height_ex.h"
#include "m2/math.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {

// A placement row: translation, rotation index 0-3, padding.
struct Placement {
  VEC_Vec trans;
  // Picks one of the four rows in the rotation table given to Place.
  u8 rotation;
  // Fills the row to the 16 bytes that the asset layout string gives it, three fx32 and four u8.
  u8 pad[3];
};
struct Rotation {
  u16 x, y, z;
};

}  // namespace

QZ_MACHDATA static Placement sPanelPlacements[CORVIX_FRIGATE_PANELS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sPanelPlacements", sPanelPlacements, "fx32*3,u8*4")
QZ_MACHDATA static Placement sIndicatorPlacements[CORVIX_FRIGATE_INDICATORS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sIndicatorPlacements", sIndicatorPlacements, "fx32*3,u8*4")
QZ_MACHDATA static Rotation sPanelRotations[4];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sPanelRotations", sPanelRotations, "u16*3")
QZ_MACHDATA static Rotation sIndicatorRotations[4];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sIndicatorRotations", sIndicatorRotations, "u16*3")
QZ_MACHDATA static VEC_Vec sSwitchTranslations[CORVIX_FRIGATE_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sSwitchTranslations", sSwitchTranslations, "fx32*3")
QZ_MACHDATA static VEC_Vec sGroupATranslations[CORVIX_FRIGATE_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sGroupATranslations", sGroupATranslations, "fx32*3")
QZ_MACHDATA static VEC_Vec sGroupBTranslations[CORVIX_FRIGATE_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sGroupBTranslations", sGroupBTranslations, "fx32*3")
QZ_MACHDATA static s32 sPanelPairs[CORVIX_FRIGATE_LINKS][2];
// A row links two panels or, with 255 in the second column, ties the panel in the first to an
// indicator. FindLinkedModel takes the first row that names a panel, so a later row naming it
// again would be ignored.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sPanelPairs", sPanelPairs, "s32*2")
QZ_MACHDATA static s32 sPanelIndicators[CORVIX_FRIGATE_LINKS - 2];
// Shifted by two against sPanelPairs: row r of the pairs uses entry r - 2 here, so row 5 reads
// entry 3.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sPanelIndicators", sPanelIndicators, "s32")
QZ_MACHDATA static CorvixFrigateArea sAreasOn[CORVIX_FRIGATE_PANELS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sAreasOn", sAreasOn, "u8*4")
QZ_MACHDATA static CorvixFrigateArea sAreasOff[CORVIX_FRIGATE_PANELS];
// SetPanelArea writes a rectangle from this table or from sAreasOn into the height area that has
// the panel's own number.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sAreasOff", sAreasOff, "u8*4")
QZ_MACHDATA static s32 sAreaValues[4];
// Entry 0 is the height of an off panel and entry 1 that of an on panel.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sAreaValues", sAreaValues, "s32")
QZ_MACHDATA static u8 sInitialPattern[CORVIX_FRIGATE_PANELS];
// Used until the record carries its mark, that is, until the first save.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sInitialPattern", sInitialPattern, "u8")

QZ_MACHDATA static QJL_G3DSceneRes sResources[18];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitchAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sSwitchAnimations", sSwitchAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sGroupAAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sGroupAAnimations", sGroupAAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sGroupBAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sGroupBAnimations", sGroupBAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sPanelAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sPanelAnimations", sPanelAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sIndicatorAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sIndicatorAnimations", sIndicatorAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sFirstEffectAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sFirstEffectAnimations", sFirstEffectAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSecondEffectAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sSecondEffectAnimations", sSecondEffectAnimations, "u16*2")

#define QZ_FRIGATE_ACTOR(anms) {0, 0, 0, anms, 0}
#define QZ_FRIGATE_ACTORS4(anms) \
  QZ_FRIGATE_ACTOR(anms), QZ_FRIGATE_ACTOR(anms), QZ_FRIGATE_ACTOR(anms), QZ_FRIGATE_ACTOR(anms)
QZ_MACHDATA static QJL_G3DSceneActor sActors[CORVIX_FRIGATE_MODELS] = {
    QZ_FRIGATE_ACTORS4(sSwitchAnimations),       QZ_FRIGATE_ACTORS4(sGroupAAnimations),
    QZ_FRIGATE_ACTORS4(sGroupBAnimations),       QZ_FRIGATE_ACTORS4(sPanelAnimations),
    QZ_FRIGATE_ACTORS4(sPanelAnimations),        QZ_FRIGATE_ACTORS4(sPanelAnimations),
    QZ_FRIGATE_ACTORS4(sPanelAnimations),        QZ_FRIGATE_ACTORS4(sIndicatorAnimations),
    QZ_FRIGATE_ACTORS4(sIndicatorAnimations),    QZ_FRIGATE_ACTORS4(sIndicatorAnimations),
    QZ_FRIGATE_ACTORS4(sIndicatorAnimations),    QZ_FRIGATE_ACTOR(sIndicatorAnimations),
    QZ_FRIGATE_ACTOR(sIndicatorAnimations),      QZ_FRIGATE_ACTORS4(sFirstEffectAnimations),
    QZ_FRIGATE_ACTORS4(sSecondEffectAnimations),
};
#undef QZ_FRIGATE_ACTORS4
#undef QZ_FRIGATE_ACTOR
// Model numbers are positions in this table: 0-3 switches, 4-7 group A, 8-11 group B, 12-27
// panels, 28-45 indicators, 46-49 first effects and 50-53 second effects. The
// CORVIX_FRIGATE_FIRST_ and GROUP_ constants must agree with this order, so a model added in the
// middle moves those after it.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

static_assert(sizeof(CorvixFrigatePanelTask) <= 16, "a panel task's data");

namespace {

// The first three are animation numbers of a panel or indicator. A panel plays ANM_ON and then, if
// its link allows, ANM_LIT, so being on and being lit are separate states.
enum : u32 { ANM_OFF = 0, ANM_LIT = 1, ANM_ON = 2, NO_LINK = 255 };
// SE_PANEL_LIT also sounds when a panel goes off, and SE_SWITCH when a group B model plays its
// second animation.
enum : u16 { SE_SWITCH = 2217, SE_GROUP_A = 2218, SE_PANEL_ON = 2219, SE_PANEL_LIT = 2220 };
// Sixteen panel bytes, four switch bytes and a four-byte mark.
constexpr u32 kRecordSize = 24;

CorvixFrigateWork *WorkOf(Field *field) {
  return (CorvixFrigateWork *)GimmickScene_GetWork(field, CORVIX_FRIGATE_GIMMICK);
}
CorvixFrigateWork *WorkOf(GameSystem *gs) {
  return (CorvixFrigateWork *)GimmickScene_GetWorkFromSystem(gs, CORVIX_FRIGATE_GIMMICK);
}

// The record lies outside the work, which is how the pattern survives the freeing of the work in
// End. It can be null, so callers test it.
u8 *Record(CorvixFrigateWork *w) { return (u8 *)w->head.saved; }

// Null when there is no field, mapper or height table; panels then still change state but no area
// is written.
HeightExTable *Areas(Field *field) {
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  return mapper ? FieldG3DMapper_GetHeightEx(mapper) : nullptr;
}

// Partner numbers come from a table, so one outside the panels counts as off and is not used as an
// index.
bool PanelOn(const CorvixFrigateWork *w, s32 panel) {
  return panel >= 0 && panel < (s32)CORVIX_FRIGATE_PANELS && w->panels[panel] != 0;
}

// Plays `anm` once and stops the other two of a three-animation model.
void PlayOnly(FieldExpObj *s, u32 model, u32 anm) {
  for (u32 a = 0; a < 3; a++)
    if (a != anm) GimmickScene_StopAnimation(s, model, a);
  GimmickScene_PlayAnimation(s, model, anm, FALSE, 0);
}

void Place(FieldExpObj *s, u32 model, const Placement &p, const Rotation *rotations) {
  GimmickScene_InitModel(s, model, sActors[model].anmCount, &p.trans, FALSE);
  // InitModel was given just a translation, so the rotation is written straight into the actor's
  // matrix afterwards.
  QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(s, GIMMICK_SCENE_SLOT, model);
  if (!status || p.rotation >= 4) return;  // a rotation past the table keeps the model's own
  const Rotation &r = rotations[p.rotation];
  MAT3_RotationEulerZYX(r.x, r.y, r.z, &status->rotate);
}

// An effect instance over the panel: its whole transform, all three
// animations once.
void ShowEffect(FieldExpObj *s, u32 model, u32 first) {
  // The first panel is model 12, so the four panels of one switch get remainders 0 to 3 and an
  // instance each. Panels four apart, such as models 12 and 16, share one, and a later use moves
  // it to the new panel.
  const u32 effect = first + model % 4;
  GimmickScene_Show(s, effect, TRUE);
  const QJL_G3DObjStatus *from = FieldExpObj_GetActorMatrixPtr(s, GIMMICK_SCENE_SLOT, model);
  QJL_G3DObjStatus *to = FieldExpObj_GetActorMatrixPtr(s, GIMMICK_SCENE_SLOT, effect);
  if (from && to) *to = *from;
  for (u32 a = 0; a < 3; a++) GimmickScene_PlayAnimation(s, effect, a, FALSE, 0);
}

void SetArea(HeightExTable *t, u32 n, const CorvixFrigateArea &a, u32 extraDepth, FX_fx32 height) {
  // Area n may already hold the panel's other state, so it is taken out of use before being filled
  // again.
  HeightEx_SetAreaInUse(n, FALSE, t);
  HeightEx_SetArea(n, a.x, a.z, a.width, a.depth + extraDepth, height, CORVIX_FRIGATE_AREA_ATTRIBUTE, t);
}

void StartPanelTask(CorvixFrigateWork *w, u32 panel, FieldTaskFunc callback) {
  Field *field = w->head.field;
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), 16, callback);
  // Without a task the animation and sound are skipped, but TogglePanel still flips the panel and
  // its area.
  if (!task) return;
  auto *t = (CorvixFrigatePanelTask *)FieldTask_GetData(task);
  t->state = 0;
  t->model = (u16)(panel + CORVIX_FRIGATE_FIRST_PANEL);
  t->work = w;
  FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

bool ValidSwitchIndex(u16 index) { return index < CORVIX_FRIGATE_SWITCHES; }

}  // namespace

const CorvixFrigateArea *GimmickCorvixFrigate_GetArea(u32 panel, BOOL on) {
  if (panel >= CORVIX_FRIGATE_PANELS) return nullptr;
  return on ? &sAreasOn[panel] : &sAreasOff[panel];
}

// A listed panel lights through its link; one in no row lights by itself once its ANM_ON has
// finished.
BOOL GimmickCorvixFrigate_IsPanelListed(const CorvixFrigateWork *, u32 model) {
  const s32 panel = (s32)model - (s32)CORVIX_FRIGATE_FIRST_PANEL;
  for (const auto &row : sPanelPairs)
    if (row[0] == panel || row[1] == panel) return TRUE;
  return FALSE;
}

// The result says whether the link lets the panel light, and partner names the model at the other
// end. For a row {3, 4}, asking about model 15 (panel 3) sets partner to 16 and returns whether
// panel 4 is on; for {3, 255} it gives an indicator and TRUE. The partner can be set even when the
// result is FALSE, so callers must go by the result. The panel's own state is not looked at.
BOOL GimmickCorvixFrigate_FindLinkedModel(const CorvixFrigateWork *w, u32 model, s32 *partner) {
  const s32 panel = (s32)model - (s32)CORVIX_FRIGATE_FIRST_PANEL;
  *partner = -1;
  for (u32 r = 0; r < CORVIX_FRIGATE_LINKS; r++) {
    const s32 first = sPanelPairs[r][0], second = sPanelPairs[r][1];
    if (first == panel) {
      if (second == (s32)NO_LINK) {
        // Rows 0 and 1 have no indicator; a ROM value past the
        // indicators links nothing.
        const s32 j = r >= 2 ? sPanelIndicators[r - 2] : -1;
        if (j < 0 || j >= (s32)CORVIX_FRIGATE_INDICATORS) return FALSE;
        *partner = j + (s32)CORVIX_FRIGATE_FIRST_INDICATOR;
        return TRUE;
      }
      if (second < 0 || second >= (s32)CORVIX_FRIGATE_PANELS) return FALSE;
      *partner = second + (s32)CORVIX_FRIGATE_FIRST_PANEL;
      return PanelOn(w, second);
    }
    if (second == panel) {
      if (first < 0 || first >= (s32)CORVIX_FRIGATE_PANELS) return FALSE;
      *partner = first + (s32)CORVIX_FRIGATE_FIRST_PANEL;
      return PanelOn(w, first);
    }
  }
  return FALSE;
}

void GimmickCorvixFrigate_SetPanelArea(CorvixFrigateWork *w, u32 i, BOOL on) {
  HeightExTable *t = Areas(w->head.field);
  if (!t || i >= CORVIX_FRIGATE_PANELS) return;
  s32 partner;
  const FX_fx32 offHeight = sAreaValues[0], onHeight = sAreaValues[1];
  if (on) {
    // While both panels of a pair are off, the lower one's area is one deeper to cover the seam.
    // When the upper one, 4 or 12, comes on, area 3 or 11 has to shrink back to its own depth. The
    // lower panel needs no such step, since coming on rewrites its own area just below.
    if ((i == 4 || i == 12) && !GimmickCorvixFrigate_FindLinkedModel(w, i + CORVIX_FRIGATE_FIRST_PANEL, &partner))
      SetArea(t, i - 1, sAreasOff[i - 1], 0, offHeight);
    SetArea(t, i, sAreasOn[i], 0, onHeight);
    return;
  }
  if ((i == 3 || i == 4 || i == 11 || i == 12) &&
      !GimmickCorvixFrigate_FindLinkedModel(w, i + CORVIX_FRIGATE_FIRST_PANEL, &partner)) {
    // Both panels of the pair off: the lower one's area covers the seam.
    const u32 r = i == 4 || i == 12 ? i - 1 : i;
    SetArea(t, r, sAreasOff[r], 1, offHeight);
    // The lower panel's own area has just been written with the extra depth, and going on would
    // undo it. The upper panel still has its own area to write.
    if (r == i) return;
  }
  SetArea(t, i, sAreasOff[i], 0, offHeight);
}

// The task is chosen from the state before the flip. The area changes at once, without waiting for
// the animation, while the task runs later and so sees the panels as they are after the whole
// switch press.
void GimmickCorvixFrigate_TogglePanel(CorvixFrigateWork *w, u32 panel) {
  if (panel >= CORVIX_FRIGATE_PANELS) return;
  StartPanelTask(w, panel, w->panels[panel] ? GimmickCorvixFrigate_PanelOffTask : GimmickCorvixFrigate_PanelOnTask);
  w->panels[panel] = w->panels[panel] ? 0 : 1;
  GimmickCorvixFrigate_SetPanelArea(w, panel, w->panels[panel]);
}

void GimmickCorvixFrigate_PressSwitch(CorvixFrigateWork *w, u32 sw) {
  if (sw >= CORVIX_FRIGATE_SWITCHES) return;
  // Switch 0 flips panels 0 to 3, switch 1 panels 4 to 7 and so on, so the seams between 3 and 4
  // and between 11 and 12 lie between the panels of two switches.
  for (u32 i = 4 * sw; i < 4 * sw + 4; i++) GimmickCorvixFrigate_TogglePanel(w, i);
}

// The switch poses are taken from the event works, not from the models, so a script has to have
// set those works for Setup to restore the right pose. Without a record nothing is kept.
void GimmickCorvixFrigate_Save(CorvixFrigateWork *w) {
  u8 *rec = Record(w);
  if (!rec) return;
  EventWork *ew = GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(w->head.field)));
  for (u32 k = 0; k < CORVIX_FRIGATE_SWITCHES; k++) {
    const u16 *wk = EventWork_GetWkPtr(ew, CORVIX_FRIGATE_SWITCH_WORK + k);
    rec[CORVIX_FRIGATE_RECORD_SWITCHES + k] = wk ? (u8)*wk : 0;
  }
  for (u32 i = 0; i < CORVIX_FRIGATE_PANELS; i++) rec[i] = w->panels[i] ? 1 : 0;
  // A nonzero mark tells Setup that the panel bytes are real. It is copied with memcpy because the
  // record is addressed as plain bytes.
  const u32 mark = 1;
  std::memcpy(rec + CORVIX_FRIGATE_RECORD_MARK, &mark, sizeof mark);
}

// Returns 0 to be called again and 1 when finished. The panel first plays ANM_ON and then, if its
// link allows, lights together with its partner. Whether the partner is on is asked after the
// animation, so it reflects the panels at that moment.
u32 GimmickCorvixFrigate_PanelOnTask(void *data) {
  auto *t = (CorvixFrigatePanelTask *)data;
  CorvixFrigateWork *w = t->work;
  FieldExpObj *s = w->head.set;
  switch (t->state) {
  case 0:
    PlayOnly(s, t->model, ANM_ON);
    ShowEffect(s, t->model, CORVIX_FRIGATE_FIRST_EFFECT);
    QJL_SndSEPlay(SE_PANEL_ON);
    t->state = 1;
    return 0;
  case 1:
    // The animation advances in GimmickCorvixFrigate_Update; without that call the task would wait
    // here and the switch event with it.
    if (GimmickScene_IsDone(s, t->model, ANM_ON)) t->state = 2;
    return 0;
  case 2:
    if (GimmickCorvixFrigate_IsPanelListed(w, t->model)) {
      s32 partner;
      if (!GimmickCorvixFrigate_FindLinkedModel(w, t->model, &partner)) return 1;  // on, but unlit
      // The partner may be a panel that has been on but unlit, or an indicator; both light with
      // the same animation number.
      PlayOnly(s, (u32)partner, ANM_LIT);
    }
    PlayOnly(s, t->model, ANM_LIT);
    ShowEffect(s, t->model, CORVIX_FRIGATE_SECOND_EFFECT);
    QJL_SndSEPlay(SE_PANEL_LIT);
    t->state = 3;
    return 0;
  default: return 1;
  }
}

// Mirrors the on task. This panel is already marked off, but FindLinkedModel looks at the partner
// alone, so it still finds a partner panel that is on, or an indicator, and puts its light out. A
// partner that is off has no light to stop.
u32 GimmickCorvixFrigate_PanelOffTask(void *data) {
  auto *t = (CorvixFrigatePanelTask *)data;
  CorvixFrigateWork *w = t->work;
  FieldExpObj *s = w->head.set;
  switch (t->state) {
  case 0: {
    PlayOnly(s, t->model, ANM_OFF);
    QJL_SndSEPlay(SE_PANEL_LIT);
    s32 partner;
    if (GimmickCorvixFrigate_IsPanelListed(w, t->model) && GimmickCorvixFrigate_FindLinkedModel(w, t->model, &partner))
      GimmickScene_StopAnimation(s, (u32)partner, ANM_LIT);
    t->state = 1;
    return 0;
  }
  case 1:
    if (GimmickScene_IsDone(s, t->model, ANM_OFF)) t->state = 2;
    return 0;
  default: return 1;
  }
}

// Runs as an event: FALSE means call again, TRUE means done. The panels flip in step 0, step 1
// waits for their animations, and step 2 saves the result. With no work there is nothing to drive,
// so it ends at once.
BOOL GimmickCorvixFrigate_SwitchEvent(GameEvent *event, int *seq, void *data) {
  const u32 sw = *(const u32 *)data;
  CorvixFrigateWork *w = WorkOf(GameEvent_GetGameSystem(event));
  if (!w) return TRUE;
  FieldExpObj *s = w->head.set;
  switch (*seq) {
  case 0:
    GimmickCorvixFrigate_PressSwitch(w, sw);
    // The pressed switch plays animation 1 and the other three play animation 0, so one switch at
    // a time is shown pressed.
    for (u32 k = 0; k < CORVIX_FRIGATE_SWITCHES; k++) {
      const u32 play = k == sw ? 1 : 0;
      GimmickScene_StopAnimation(s, k, 1 - play);
      GimmickScene_PlayAnimation(s, k, play, FALSE, 0);
    }
    QJL_SndSEPlay(SE_SWITCH);
    *seq = 1;
    return FALSE;
  case 1:
    // Waits for the field's whole task manager, so tasks started elsewhere hold the event up as
    // well.
    if (FieldTaskManager_IsIdle(Field_GetTaskManager(w->head.field))) *seq = 2;
    return FALSE;
  case 2:
    GimmickCorvixFrigate_Save(w);
    *seq = 3;
    return FALSE;
  default: return TRUE;
  }
}

// ---------------------------------------------------------------- the row

void GimmickCorvixFrigate_Setup(Field *field) {
  auto *w = (CorvixFrigateWork *)GimmickScene_AllocWork(field, sizeof(CorvixFrigateWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  // Loaded before the InitModel and pose calls below, which address the actors it brings in.
  LoadFieldExpandObjData(s, &sSceneSetup, GIMMICK_SCENE_SLOT);
  for (u32 k = 0; k < CORVIX_FRIGATE_SWITCHES; k++) {
    GimmickScene_InitModel(s, k, sActors[k].anmCount, &sSwitchTranslations[k], FALSE);
    const u32 a = CORVIX_FRIGATE_GROUP_A + k, b = CORVIX_FRIGATE_GROUP_B + k;
    GimmickScene_InitModel(s, a, sActors[a].anmCount, &sGroupATranslations[k], FALSE);
    GimmickScene_PlayAnimation(s, a, 0, TRUE, 0);
    GimmickScene_InitModel(s, b, sActors[b].anmCount, &sGroupBTranslations[k], kIsMorvane2 ? TRUE : FALSE);
  }
  for (u32 i = 0; i < CORVIX_FRIGATE_PANELS; i++)
    Place(s, CORVIX_FRIGATE_FIRST_PANEL + i, sPanelPlacements[i], sPanelRotations);
  for (u32 j = 0; j < CORVIX_FRIGATE_INDICATORS; j++) {
    const u32 m = CORVIX_FRIGATE_FIRST_INDICATOR + j;
    Place(s, m, sIndicatorPlacements[j], sIndicatorRotations);
    // Indicators start out lit; the loop over them further down puts out those whose panel is off.
    PlayOnly(s, m, ANM_LIT);
  }
  // The effect models wait at the origin until ShowEffect copies a panel's transform into them.
  const VEC_Vec origin{0, 0, 0};
  for (u32 m = CORVIX_FRIGATE_FIRST_EFFECT; m < CORVIX_FRIGATE_MODELS; m++)
    GimmickScene_InitModel(s, m, sActors[m].anmCount, &origin, TRUE);

  const u8 *rec = Record(w);
  u32 mark = 0;
  if (rec) std::memcpy(&mark, rec + CORVIX_FRIGATE_RECORD_MARK, sizeof mark);
  // A nonzero mark can come just from a record that exists, so rec is not read when null. This
  // loop must finish before the next one, because FindLinkedModel reads the partner's state and
  // the partner may have a higher number.
  for (u32 i = 0; i < CORVIX_FRIGATE_PANELS; i++) w->panels[i] = (mark ? rec[i] : sInitialPattern[i]) != 0 ? 1 : 0;

  for (u32 i = 0; i < CORVIX_FRIGATE_PANELS; i++) {
    const u32 m = CORVIX_FRIGATE_FIRST_PANEL + i;
    // Puts the models straight into the final poses the two tasks would leave. As in the on task,
    // a listed panel whose partner is off is posed on but unlit.
    if (w->panels[i]) {
      GimmickScene_PoseAtEnd(s, m, ANM_ON);
      s32 partner;
      if (!GimmickCorvixFrigate_IsPanelListed(w, m) || GimmickCorvixFrigate_FindLinkedModel(w, m, &partner))
        GimmickScene_PoseAtEnd(s, m, ANM_LIT);
      GimmickScene_StopAnimation(s, m, ANM_OFF);
    } else {
      GimmickScene_PoseAtEnd(s, m, ANM_OFF);
      GimmickScene_StopAnimation(s, m, ANM_LIT);
      GimmickScene_StopAnimation(s, m, ANM_ON);
    }
  }
  // Looks up the panel tied to indicator j: entry k belongs to pair row k + 2, whose first column
  // is the panel. If sPanelIndicators[3] is 7, indicator 7 goes out when the first panel of row 5
  // is off. The first match settles it, and an indicator in no entry stays lit.
  for (u32 j = 0; j < CORVIX_FRIGATE_INDICATORS; j++) {
    for (u32 k = 0; k < CORVIX_FRIGATE_LINKS - 2; k++) {
      if (sPanelIndicators[k] != (s32)j) continue;
      if (!PanelOn(w, sPanelPairs[k + 2][0]))
        GimmickScene_StopAnimation(s, CORVIX_FRIGATE_FIRST_INDICATOR + j, ANM_LIT);
      break;
    }
  }
  for (u32 k = 0; k < CORVIX_FRIGATE_SWITCHES; k++) {
    // A nonzero byte gives the pressed pose at the end of animation 1; without a record the switch
    // rests at the end of animation 0.
    const u32 pose = rec && rec[CORVIX_FRIGATE_RECORD_SWITCHES + k] ? 1 : 0;
    GimmickScene_PoseAtEnd(s, k, pose);
    GimmickScene_StopAnimation(s, k, 1 - pose);
  }
  // Done once the panel states are final, since the seam cases read the partner's state. With 3
  // and 4 both off, area 3 gets its extra depth on either turn, so the order of the panels does
  // not matter.
  for (u32 i = 0; i < CORVIX_FRIGATE_PANELS; i++) GimmickCorvixFrigate_SetPanelArea(w, i, w->panels[i]);
}

void GimmickCorvixFrigate_End(Field *field) {
  CorvixFrigateWork *w = WorkOf(field);
  if (!w) return;
  // Must come before the work is freed, because the panel states are read from it.
  GimmickCorvixFrigate_Save(w);
  // Clears the table's full count of areas, not just the sixteen that belong to panels, so none
  // set here stays in force after the room.
  if (HeightExTable *t = Areas(field))
    for (u32 n = 0; n < HeightEx_GetAreaCount(t); n++) HeightEx_SetAreaInUse(n, FALSE, t);
  GimmickScene_FreeWork(field, &w->head);
}

// Steps the set's animations for the room, including those the panel tasks are waiting on.
void GimmickCorvixFrigate_Update(Field *field) {
  if (CorvixFrigateWork *w = WorkOf(field)) FieldExpObj_StepAllAnimations(w->head.set);
}

// ---------------------------------------------------------------- the scripts' operations

GameEvent *GimmickCorvixFrigate_CallSwitchEvent(GameSystem *gameSystem, u16 sw) {
  // Returns null for a switch number past the last or when the room is not running, so the caller
  // must be ready for no event.
  if (sw >= CORVIX_FRIGATE_SWITCHES || !WorkOf(gameSystem)) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GimmickCorvixFrigate_SwitchEvent, sizeof(u32));
  // The number is stored as a u32, the type SwitchEvent reads back.
  if (event) *(u32 *)GameEvent_GetData(event) = sw;
  return event;
}

// Sets one pair of group A and group B models without sound or transition. In the first state the
// A model plays animation 0 with the repeat flag on and the B model is posed at the end of its
// animation 0.
void GimmickCorvixFrigate_SetLightsState(GameSystem *gameSystem, u16 index, BOOL first) {
  CorvixFrigateWork *w = WorkOf(gameSystem);
  if (!w || !ValidSwitchIndex(index)) return;
  FieldExpObj *s = w->head.set;
  const u32 a = CORVIX_FRIGATE_GROUP_A + index, b = CORVIX_FRIGATE_GROUP_B + index;
  if (first) {
    GimmickScene_PlayAnimation(s, a, 0, TRUE, 0);
    GimmickScene_StopAnimation(s, a, 1);
    GimmickScene_PoseAtEnd(s, b, 0);
    GimmickScene_StopAnimation(s, b, 1);
    return;
  }
  // In the second state both models stand at the end of animation 1, the pose that the two
  // CallPlay functions below reach by playing it.
  for (u32 m : {a, b}) {
    GimmickScene_PoseAtEnd(s, m, 1);
    GimmickScene_StopAnimation(s, m, 0);
  }
}

void GimmickCorvixFrigate_CallPlayGroupASecond(GameSystem *gameSystem, u16 index) {
  CorvixFrigateWork *w = WorkOf(gameSystem);
  if (!w || !ValidSwitchIndex(index)) return;
  GimmickScene_PlayAnimation(w->head.set, CORVIX_FRIGATE_GROUP_A + index, 1, FALSE, 0);
  QJL_SndSEPlay(SE_GROUP_A);
}

// Takes the group B model through the change that SetLightsState makes at once. Animation 0 is
// stopped so that it does not go on acting on the model beside animation 1.
void GimmickCorvixFrigate_CallPlayGroupBSecond(GameSystem *gameSystem, u16 index) {
  CorvixFrigateWork *w = WorkOf(gameSystem);
  if (!w || !ValidSwitchIndex(index)) return;
  const u32 b = CORVIX_FRIGATE_GROUP_B + index;
  GimmickScene_PlayAnimation(w->head.set, b, 1, FALSE, 0);
  GimmickScene_StopAnimation(w->head.set, b, 0);
  QJL_SndSEPlay(SE_SWITCH);
}

static_assert(kRecordSize <= 128, "the record fits the user data");

}  // namespace QZ_NS
