// The special creature commands: distributed creatures that wake scenes in
// the field are found in the party and marked used, the large models of
// those scenes jump, appear and are waited on; and an actor is lifted or
// lowered smoothly to a height.
#include "m2/actor_event.h"
#include "m2/encount_save.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_actor.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

namespace QZ_NS {

namespace {

enum : u32 {
  PARAM_SPECIES = 5,
  // The first of four consecutive parameters: the search reads 54 to 57, one for each move.
  PARAM_MOVE_1 = 54,
  PARAM_FORM = 111,
  // Matches every form, so the form parameter is not even read for such a species.
  ANY_FORM = 255,
  HEIGHT_MOVING_FLAG = 0x8000,
};

// A species of 0 marks "no entry"; kind cannot serve for that, because 0 is the valid kind of
// species 251.
struct SpecialKind {
  u16 species;
  u8 kind;
  u8 form;
  u16 move;
};

// Species to the distribution kind, the form it must have and the move it
// must not know (0: none).
SpecialKind KindOf(u32 species) {
  // Species 648, for example, gives kind 5, any form and forbidden move 547, while 645 is accepted
  // only in form 1.
  switch (species) {
  case 243: case 244: case 245: return {(u16)species, 2, ANY_FORM, 0};
  case 251: return {251, 0, ANY_FORM, 0};
  case 492: return {492, 7, ANY_FORM, 0};
  case 645: return {645, 8, 1, 0};
  case 647: return {647, 4, 0, 0};
  case 648: return {648, 5, ANY_FORM, 547};
  case 649: return {649, 6, ANY_FORM, 0};
  default: return {0, 0, 0, 0};
  }
}

GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }

// Grid operands to the tile's centre; heights count 8.0 a step.
VEC_Vec GridToWorld(u16 x, u16 y, u16 z) {
  // With 12 fraction bits, x = 3 gives 0x38000, or 56.0, the middle of the tile from 48.0 to 64.0.
  // A height of 2 gives 0x10000, or 16.0, with no half tile added.
  return VEC_Vec{((s32)x << 16) + 0x8000, (s32)y << 15, ((s32)z << 16) + 0x8000};
}

u32 Suspend(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// Start and change stay fixed for the whole move; only done advances. Each position is worked out
// afresh from them, so rounding does not build up from frame to frame.
struct HeightWork {
  s32 change;
  u16 frames;
  u16 done;
  FieldActor *actor;
  VEC_Vec start;
};
// The fields take 4 + 2 + 2 + 8 + 12 = 28 bytes, padded to 32 by the eight-byte alignment of the
// pointer.
static_assert(sizeof(HeightWork) == 32, "the height event record");

}  // namespace

BOOL FindSpecialTransferVsk(VoskParty *party, u32 species, u32 move, u32 form, u32 kind, u16 *slotVar,
                            PlayerInfo *playerInfo) {
  *slotVar = 0;
  // The first match in party order wins. The slot is already 0 when nothing matches, and 0 is also
  // a real slot, so a caller has to look at the return value.
  const u32 count = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!VoskParty_IsSpecialTransfer(c, kind, playerInfo)) continue;
    if (VoskParty_GetParam(c, PARAM_SPECIES, nullptr) != species) continue;
    // A creature that knows the move in any of its four places is passed over; a move of 0 skips
    // the test.
    if (move) {
      bool knows = false;
      for (u32 m = 0; m < 4; m++) knows = knows || VoskParty_GetParam(c, PARAM_MOVE_1 + m, nullptr) == move;
      if (knows) continue;
    }
    if (form != ANY_FORM && VoskParty_GetParam(c, PARAM_FORM, nullptr) != form) continue;
    *slotVar = (u16)i;
    return TRUE;
  }
  return FALSE;
}

// Rising 0x8000 in 3 frames from height 0 gives 10922, 21845 and then 32768. The division
// truncates on the way, but the last step multiplies and divides by the same count and so lands on
// the target.
BOOL EventActorMoveHeight_Callback(GameEvent *, int *, void *work) {
  HeightWork *w = (HeightWork *)work;
  // Counting comes first, so the first call already moves the actor and a one-frame move ends in
  // that call.
  w->done++;
  // The x and z of the start are written back too, which holds the actor in its column for the
  // length of the move.
  VEC_Vec pos = w->start;
  // The handheld's 32-bit product, wrapping as it does, then a signed division.
  const s32 product = (s32)((u32)w->change * (u32)w->done);
  pos.y = w->start.y + product / (s32)w->frames;
  SetActorWPosValue(w->actor, &pos);
  return w->done >= w->frames;
}

u32 Scrcmd_SpVoskGimmick_ReadSaveByte(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  *result = EncountSave_GetEntryState(SaveControl_GetEncountSave(GameData_GetSaveControl(GD(env))), index);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_SpVoskGimmick_VoskPartyFindEx(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 checkMove = ScriptReadAny(vm, env);
  u16 *slot = ScriptReadVar(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const SpecialKind k = KindOf(species);
  // For a species without an entry only the result is written; the slot variable keeps its old
  // value, whereas a failed search sets it to 0.
  if (!k.species) {
    *result = 0;
    return SCRCMD_CONTINUE;
  }
  *result = FindSpecialTransferVsk(GameData_GetParty(GD(env)), species, checkMove ? k.move : 0, k.form, k.kind, slot,
                                   GetGameDataPlayerInfo(GD(env)))
                ? 1
                : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_SpVoskGimmick_SpVoskJump(VM *vm, FieldScriptEnv *env) {
  const u16 direction = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  const u16 height = ScriptReadAny(vm, env);
  const u16 frames = ScriptReadAny(vm, env);
  // Stays at the origin if there is no player actor, and the jump is then made from or to that
  // point.
  VEC_Vec player{};
  if (FieldActor *p = FindScrEnvPlayerActor(env)) CopyActorWPos(p, &player);
  const VEC_Vec point = GridToWorld(x, y, z);
  // Direction 0 jumps from the player to the grid point; any other value jumps from the point to
  // the player.
  const VEC_Vec *from = direction == 0 ? &player : &point;
  const VEC_Vec *to = direction == 0 ? &point : &player;
  GameEvent *jump =
      SpVoskEvent_CreateJump(FieldScriptEnv_GetGameSystem(env), direction, from, to, (s32)height << 15, frames);
  // Checked here because Suspend would make the script wait even without an event.
  if (!jump) return SCRCMD_CONTINUE;
  return Suspend(env, jump);
}

u32 Scrcmd_SpVoskGimmick_SpVoskAppear(VM *vm, FieldScriptEnv *env) {
  const u16 variant = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  const VEC_Vec point = GridToWorld(x, y, z);
  // Starts no event for the script, which goes straight on; the wait commands below are separate.
  SpVoskEvent_Appear(FieldScriptEnv_GetGameSystem(env), variant, &point);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_SpVoskGimmick_SpVoskWaitAnimEnd(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  return Suspend(env, SpVoskEvent_CreateWaitAnimEnd(FieldScriptEnv_GetGameSystem(env), value));
}

u32 Scrcmd_SpVoskGimmick_SpVoskWaitFrame(VM *vm, FieldScriptEnv *env) {
  const u16 frames = ScriptReadAny(vm, env);
  return Suspend(env, SpVoskEvent_CreateWaitFrame(FieldScriptEnv_GetGameSystem(env), frames));
}

u32 Scrcmd_ActorMove_ActorMoveToHeight(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  const u16 height = ScriptReadAny(vm, env);
  const u16 frames = ScriptReadAny(vm, env);
  FieldActor *actor = FindScriptActor(env, id);
  // No actor: nothing to move; a frame count of 0 would divide by zero and
  // is taken as 1.
  if (!actor) return SCRCMD_CONTINUE;
  GameEvent *event = GameEvent_Create(FieldScriptEnv_GetGameSystem(env), nullptr, EventActorMoveHeight_Callback,
                                      sizeof(HeightWork));
  HeightWork *w = (HeightWork *)GameEvent_GetData(event);
  w->actor = actor;
  CopyActorWPos(actor, &w->start);
  SetActorMovementFlag(actor, HEIGHT_MOVING_FLAG);
  // Signed, so lowering works too: from 0x28000 to a height of 4, which is 0x20000, the change is
  // -0x8000.
  w->change = ((s32)height << 15) - w->start.y;
  w->frames = frames ? frames : 1;
  w->done = 0;
  return Suspend(env, event);
}

u32 Scrcmd_SpVoskGimmick_SetSpecialTransferUsed(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  u32 kind;
  // These kinds must agree with KindOf, or a creature found by VoskPartyFindEx would not be
  // recognised here. Other species are left unmarked.
  if (species >= 243 && species <= 245) kind = 2;
  else if (species == 251) kind = 0;
  else return SCRCMD_CONTINUE;
  VoskParty *party = GameData_GetParty(GD(env));
  if (slot >= VoskParty_GetVskCount(party)) return SCRCMD_CONTINUE;
  PartyVsk *c = VoskParty_GetVsk(party, slot);
  PlayerInfo *player = GetGameDataPlayerInfo(GD(env));
  // The slot comes from the script, so the creature in it is tested again and marked only if it is
  // of this kind for this player.
  if (VoskParty_IsSpecialTransfer(c, kind, player)) VoskParty_SetSpecialTransferUsed(c, kind, player);
  return SCRCMD_CONTINUE;
}

}  // namespace QZ_NS
