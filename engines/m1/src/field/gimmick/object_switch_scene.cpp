// The object switch scene. What must outlast a rebuilt field (a battle, a
// menu) is which one-shot objects have played: the gimmick's user bytes.
// The set objects' states are the scripts' to set again.
#include "m1/object_switch_scene.h"

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "host/asset.h"
#include "m1/field_exp_obj.h"
#include "m1/fieldmap.h"
#include "m1/g3d_mgr.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"

namespace QZ_NS {

namespace {

enum : u32 { SLOT = 0, RESOURCES = 2, ANM = 0 };

// The one-shot objects stand in a row along z.
constexpr VEC_Vec ONE_SHOT_POS[OBJECT_SWITCH_ONE_SHOTS - 1] = {
    {0xc8000, 0, 0x228000}, {0xc8000, 0, 0x188000}, {0xc8000, 0, 0xe8000}};

}  // namespace

// The scene, from the ROM.
QZ_MACHDATA static VEC_Vec OBJECT_SWITCH_POS[OBJECT_SWITCH_SET_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "object_switch_scene_OBJECT_SWITCH_POS", OBJECT_SWITCH_POS, "s32*3")
QZ_MACHDATA static QJL_G3DSceneRes object_switch_scene_sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "object_switch_scene_sResources", object_switch_scene_sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm object_switch_scene_sAnims[1];
QZ_ASSET(QZ_GAME_CODE, "object_switch_scene_sAnims", object_switch_scene_sAnims, "u16*2")
// Every object's animation list is the one above, its pointer set before each load.
QZ_MACHDATA static QJL_G3DSceneActor object_switch_scene_sActors[OBJECT_SWITCH_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "object_switch_scene_sActors", object_switch_scene_sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene object_switch_scene_sSceneSetup;
QZ_ASSET(QZ_GAME_CODE, "object_switch_scene_sSceneSetup", object_switch_scene_sSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

// The object and value to use are in the scene's work block, where the functions that make the
// events put them.
struct EventWork {
  Field *field;
};

FieldExpObj *Scene(Field *field) { return Field_GetExpObjSystem(field); }
ObjectSwitchSceneWork *Work(Field *field) {
  return (ObjectSwitchSceneWork *)Field_GetGimmickWorkBlock(field, OBJECT_SWITCH_WORK_KEY);
}
// One byte per one-shot object, counted from 0 at the first one-shot and not by scene object
// number.
u8 *Played(Field *field) {
  return (u8 *)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))));
}

// Binds animation 0 of `object`, not looped; null when the scene lacks it.
FieldExpObjAnm *Bind(Field *field, u32 object, BOOL paused) {
  // The actor is looked up before anything is bound, so a missing object is reported as null
  // instead of being passed on.
  if (!FieldExpObj_GetActor(Scene(field), SLOT, object)) return nullptr;
  FieldExpObj_SetAnm(Scene(field), SLOT, object, ANM, TRUE);
  FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(Scene(field), SLOT, object, ANM);
  if (!anm) return nullptr;
  FieldExpObjAnm_SetPaused(anm, paused);
  FieldExpObjAnm_SetLooped(anm, FALSE);
  return anm;
}
void ToFrame(Field *field, u32 object, FX_fx32 frame) { FieldExpObj_SetAnmFrame(Scene(field), SLOT, object, ANM, frame); }
void ToLastFrame(Field *field, u32 object, const FieldExpObjAnm *anm) {
  ToFrame(field, object, FieldExpObjAnm_GetLastFrame(anm));
}

// Gives an object its place, if it has a matrix, and turns culling on for it.
void Stand(Field *field, u32 object, const VEC_Vec &at) {
  if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(Scene(field), SLOT, object)) status->trans = at;
  FieldExpObj_SetActorCulling(Scene(field), SLOT, object, TRUE);
}

// Puts a set object straight into one of its two states without playing the change. The first call
// does the work and the second one finishes.
int EventSetObject(GameEvent *, int *seq, void *data) {
  Field *field = ((EventWork *)data)->field;
  if (*seq != 0) return GAME_EVENT_FINISHED;
  const ObjectSwitchSceneWork *w = Work(field);
  // Value 0 leaves the animation paused on frame 0. Other values put it on its last frame, and
  // being unlooped it rests there without a pause.
  if (FieldExpObjAnm *anm = Bind(field, w->setIndex, w->setValue == 0)) {
    if (w->setValue != 0) ToLastFrame(field, w->setIndex, anm);
    else ToFrame(field, w->setIndex, 0);
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// Plays a one-shot object from its first frame and records it once the animation has ended.
int EventPlayObject(GameEvent *, int *seq, void *data) {
  Field *field = ((EventWork *)data)->field;
  const u32 i = Work(field)->playIndex, object = OBJECT_SWITCH_FIRST_ONE_SHOT + i;
  if (*seq == 0) {
    // A scene without this object plays nothing and records nothing.
    if (!Bind(field, object, FALSE)) return GAME_EVENT_FINISHED;
    // Set after binding, so the animation starts from the beginning even if the object was shown
    // on its last frame before.
    ToFrame(field, object, 0);
    (*seq)++;
    return GAME_EVENT_CONTINUE;
  }
  const FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(Scene(field), SLOT, object, ANM);
  // An animation that can no longer be found counts as played, so the event cannot hang on it.
  if (anm && !FieldExpObjAnm_IsPlaybackFinished(anm)) return GAME_EVENT_CONTINUE;
  // Written at the end, so a field rebuilt while the object still plays shows it as not yet
  // played.
  Played(field)[i] = 1;
  return GAME_EVENT_FINISHED;
}

// None without the scene's work block (another gimmick's zone).
GameEvent *NewEvent(GSYS *gsys, GameEventFunc step, ObjectSwitchSceneWork **work) {
  Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
  *work = field ? Work(field) : nullptr;
  // The event and the work pointer come back both set or both null. The callers rely on this when
  // they test just the pointer.
  if (!*work) return nullptr;
  GameEvent *event = GameEvent_Create(gsys, nullptr, step, sizeof(EventWork));
  ((EventWork *)GameEvent_GetData(event))->field = field;
  return event;
}

}  // namespace

// Places the objects and brings back the finished look of the one-shots that have played. The set
// objects get a position but no state. If the work block cannot be had, nothing is loaded.
void ObjectSwitchScene_Init(Field *field) {
  if (!Field_AllocGimmickWorkBlock(field, OBJECT_SWITCH_WORK_KEY, Field_GetHeapID(field), sizeof(ObjectSwitchSceneWork)))
    return;
  object_switch_scene_sSceneSetup.res = object_switch_scene_sResources;
  object_switch_scene_sSceneSetup.actors = object_switch_scene_sActors;
  // The actors need their list pointers before the load below, which reads the scene through them.
  for (QJL_G3DSceneActor &actor : object_switch_scene_sActors) actor.anms = object_switch_scene_sAnims;
  LoadFieldExpandObjData(Scene(field), &object_switch_scene_sSceneSetup, SLOT);
  for (u32 n = 0; n < OBJECT_SWITCH_SET_OBJECTS; n++) Stand(field, n, OBJECT_SWITCH_POS[n]);
  for (u32 i = 0; i < OBJECT_SWITCH_RESTORED; i++) Stand(field, OBJECT_SWITCH_FIRST_ONE_SHOT + i, ONE_SHOT_POS[i]);
  const u8 *played = Played(field);
  for (u32 i = 0; i < OBJECT_SWITCH_RESTORED; i++) {
    // A one-shot that has not played stays unbound, and EventPlayObject binds it when its turn
    // comes.
    if (!played[i]) continue;
    const u32 object = OBJECT_SWITCH_FIRST_ONE_SHOT + i;
    // Going straight to the last frame shows the result without playing the movement again.
    if (const FieldExpObjAnm *anm = Bind(field, object, FALSE)) ToLastFrame(field, object, anm);
  }
}

void ObjectSwitchScene_End(Field *field) {
  Field_DeleteGimmickWorkBlock(field, OBJECT_SWITCH_WORK_KEY);
  FieldExpObj_FreeScene(Scene(field), SLOT);
}

// Advances the animations that EventPlayObject waits for. Without this call a one-shot would not
// reach its end.
void ObjectSwitchScene_Update(Field *field) { FieldExpObj_StepAllAnimations(Scene(field)); }

// The choice is read when the event runs, not copied into it. Two set events waiting together
// would both use the later choice, so one has to run before the next is made.
GameEvent *ObjectSwitchScene_SetObject(GSYS *gsys, u32 index, u32 value) {
  if (index >= OBJECT_SWITCH_SET_OBJECTS) return nullptr;
  ObjectSwitchSceneWork *w = nullptr;
  GameEvent *event = NewEvent(gsys, EventSetObject, &w);
  if (w) w->setIndex = (u8)index, w->setValue = (u8)value;
  return event;
}

// `playIndex` is read on each call of the event, so it must stay unchanged until the object has
// finished playing.
GameEvent *ObjectSwitchScene_PlayObject(GSYS *gsys, u32 index) {
  if (index >= OBJECT_SWITCH_ONE_SHOTS) return nullptr;
  ObjectSwitchSceneWork *w = nullptr;
  GameEvent *event = NewEvent(gsys, EventPlayObject, &w);
  // Skipped when there is no event, because the work pointer is then null too.
  if (w) w->playIndex = (u8)index;
  return event;
}

}  // namespace QZ_NS
