// The battle train's zones: the train effect the facility's scripts start
// and change, and zone 75's periodic jolt of the map.
#include "m2/field_gimmick_bsubway.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bsubway_scr.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_helpers.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// A row's index here also picks the row of sGimmickFuncs, so both tables must keep the same order.
struct ZoneGimmick {
  u32 zone;
  u32 gimmickId;
};

typedef void (*KindFunc)(FieldGimmickBSubwayWork *work, Field *field);
// end and move may be null and are tested before the call; setup is called unconditionally, so a
// row must have one.
struct KindFuncs {
  KindFunc setup, end, move;
};

}  // namespace

QZ_MACHDATA static ZoneGimmick sZoneGimmicks[BSUBWAY_GIMMICK_ZONES];
QZ_ASSET(QZ_GAME_CODE, "field_gimmick_bsubway_sZoneGimmicks", sZoneGimmicks, "u32")
QZ_MACHDATA static s32 sShakeWaits[BSUBWAY_SHAKE_WAITS];
QZ_ASSET(QZ_GAME_CODE, "field_gimmick_bsubway_sShakeWaits", sShakeWaits, "s32")

namespace {

// Loads the effect but starts nothing: FieldGimmickBSubway_StartTrainEffect does that later and
// stores the running effect in the block allocated here.
void TrainSetup(FieldGimmickBSubwayWork *w, Field *field) {
  w->kind = QJL_HeapAlloc(w->heapId, sizeof(BSubwayTrainBlock), TRUE);
  const u32 effects[1] = {BSUBWAY_TRAIN_EFFECT};
  FieldEffects_Load(Field_GetFieldEffects(field), effects, 1);
}

void TrainEnd(FieldGimmickBSubwayWork *w, Field *) {
  if (w->kind) QJL_HeapFree(w->kind);
  w->kind = nullptr;
}

void ShakeSetup(FieldGimmickBSubwayWork *w, Field *) {
  w->kind = QJL_HeapAlloc(w->heapId, sizeof(BSubwayShakeState), TRUE);
}

void ShakeEnd(FieldGimmickBSubwayWork *w, Field *) {
  if (w->kind) QJL_HeapFree(w->kind);
  w->kind = nullptr;
}

// Up one unit, down one, back to 0, then the next wait.
void ShakeMove(FieldGimmickBSubwayWork *w, Field *field) {
  auto *s = (BSubwayShakeState *)w->kind;
  if (!s) return;
  switch (s->phase) {
  case 0:
    // The stop flag is looked at just here, so a wait or jolt already under way runs to its end
    // and the map is left at offset 0.
    if (s->stop == 1) return;
    s->waitCounter = sShakeWaits[s->waitIndex];
    s->waitIndex = (u8)((s->waitIndex + 1) % BSUBWAY_SHAKE_WAITS);
    s->phase = 1;
    [[fallthrough]];
  case 1:
    // The fallthrough spends one tick in the same call, so a wait of 3 arms the jolt on the third
    // call.
    if (--s->waitCounter > 0) return;
    s->offset = 1;
    s->phase = 2;
    return;
  case 2: {
    // From offset 1, this call moves the map up 4096 and stores -1. The next moves it down 4096,
    // and -1 + 2 = 1 is cut to 0. The third puts it back at 0 and returns to phase 0.
    const VEC_Vec offset{0, s->offset * 4096, 0};
    FieldG3DMapper_SetOriginOffset(Field_GetG3DMapper(field), &offset);
    if (s->offset == 0) s->phase = 0;
    if (s->offset < 0) {
      s->offset += 2;
      if (s->offset > 0) s->offset = 0;
    }
    s->offset = -s->offset;
    return;
  }
  default: return;
  }
}

// Row 7 alone has the shake functions; the train rows have no per-frame move.
QZ_MACHDATA KindFuncs sGimmickFuncs[BSUBWAY_GIMMICK_ZONES] = {
    {TrainSetup, TrainEnd, nullptr}, {TrainSetup, TrainEnd, nullptr}, {TrainSetup, TrainEnd, nullptr},
    {TrainSetup, TrainEnd, nullptr}, {TrainSetup, TrainEnd, nullptr}, {TrainSetup, TrainEnd, nullptr},
    {TrainSetup, TrainEnd, nullptr}, {ShakeSetup, ShakeEnd, ShakeMove}, {TrainSetup, TrainEnd, nullptr},
    {TrainSetup, TrainEnd, nullptr}};

u32 GetZoneGimmick(u32 zone, u32 *row) {
  for (u32 i = 0; i < BSUBWAY_GIMMICK_ZONES; i++)
    if (sZoneGimmicks[i].zone == zone) {
      *row = i;
      return sZoneGimmicks[i].gimmickId;
    }
  *row = 0;
  // An unlisted zone falls back to row 0, so Setup then runs the train functions with id 0.
  return 0;
}

GameData *DataOf(Field *field) { return GSYS_GetGameData(Field_GetGameSystem(field)); }
u32 ZoneOf(Field *field) { return PlayerState_GetZoneID(GameData_GetPlayerState(DataOf(field))); }

// The record sits in the gimmick state's user data under the current id, so nothing here allocates
// or frees it.
FieldGimmickBSubwayWork *RecordOf(Field *field) {
  void *state = GameData_GetGimmickState(DataOf(field));
  return (FieldGimmickBSubwayWork *)GimmickState_GetUserData(state, (u32)GimmickState_GetID(state));
}

// The record of a running battle-train gimmick; none elsewhere.
FieldGimmickBSubwayWork *RunningRecord(Field *field) {
  if (!field) return nullptr;
  const s32 id = GimmickState_GetID(GameData_GetGimmickState(DataOf(field)));
  if (!((id >= 16 && id <= 24) || id == 31)) return nullptr;
  FieldGimmickBSubwayWork *w = RecordOf(field);
  // Setup writes the field and End clears it, so a record that Setup has not filled for this
  // field, or that End has closed, is turned away.
  return w->field == field ? w : nullptr;
}

}  // namespace

static_assert(sizeof(FieldGimmickBSubwayWork) <= 128, "the record fits the user area");

void FieldGimmickBSubway_Setup(Field *field) {
  FieldGimmickBSubwayWork *w = RecordOf(field);
  const u32 zone = ZoneOf(field);
  u32 row;
  const u32 id = GetZoneGimmick(zone, &row);
  w->row = (u16)row;
  w->gimmickId = (u16)id;
  w->zone = zone;
  w->heapId = (u16)Field_GetHeapID(field);
  w->system = Field_GetGameSystem(field);
  w->field = field;
  w->kind = nullptr;
  // Comes last, because the kind's setup allocates from w->heapId and stores into w->kind.
  sGimmickFuncs[row].setup(w, field);
}

void FieldGimmickBSubway_End(Field *field) {
  FieldGimmickBSubwayWork *w = RecordOf(field);
  u32 row;
  GetZoneGimmick(ZoneOf(field), &row);
  if (sGimmickFuncs[row].end) sGimmickFuncs[row].end(w, field);
  // From here RunningRecord returns null, so the script calls find no train or shake to touch.
  w->field = nullptr;
}

void FieldGimmickBSubway_Move(Field *field) {
  FieldGimmickBSubwayWork *w = RecordOf(field);
  u32 row;
  GetZoneGimmick(ZoneOf(field), &row);
  if (sGimmickFuncs[row].move) sGimmickFuncs[row].move(w, field);
}

void FieldGimmickBSubway_StartTrainEffect(Field *field, u32 type, const void *position) {
  FieldGimmickBSubwayWork *w = RunningRecord(field);
  // In the shake row kind points to a different struct, so the row's setup function is compared
  // before the cast.
  if (!w || sGimmickFuncs[w->row].setup != TrainSetup || !w->kind) return;
  ((BSubwayTrainBlock *)w->kind)->effect =
      FldeffBtrain_Start(Field_GetFieldEffects(field), type, (const VEC_Vec *)position);
}

FldeffBtrain *FieldGimmickBSubway_GetTrainEffect(Field *field) {
  FieldGimmickBSubwayWork *w = RunningRecord(field);
  if (!w || sGimmickFuncs[w->row].setup != TrainSetup || !w->kind) return nullptr;
  return ((BSubwayTrainBlock *)w->kind)->effect;
}

void FieldGimmickBSubway_StopShake(Field *field) {
  if (!field || ZoneOf(field) != BSUBWAY_SHAKE_ZONE) return;
  FieldGimmickBSubwayWork *w = RunningRecord(field);
  // Just raises a flag; ShakeMove acts on it when it next reaches phase 0.
  if (w && w->kind && sGimmickFuncs[w->row].move == ShakeMove) ((BSubwayShakeState *)w->kind)->stop = 1;
}

}  // namespace QZ_NS
