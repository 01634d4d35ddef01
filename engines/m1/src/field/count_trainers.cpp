// Counts the distinct trainers other than the player whose creatures the
// player holds. The boxes are walked two trays a frame so no frame carries
// the whole scan.
#include "m1/count_trainers.h"

#include "m1/battle_box.h"
#include "m1/box_save.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/script_work.h"
#include "m1/vm.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Gathers trainer ids into a fixed-size list in the event's work and finally writes its length to
// a script variable. The script command creates the event and fills that work; the callback then
// runs as a state machine over the party, the box trays and the battle box. The scans pass each id
// they read through TrainerIdList_AddForeignId, which drops the player's own id before
// TrainerIdList_AddUniqueId drops repeats. The next tray and the list live in the work, so the
// scan resumes where the previous frame stopped.
constexpr u32 kTrainerId = 7, kEgg = 76, kHoldsCreature = 169;
constexpr s32 kLastTray = BOX_COUNT - 1;

GameData *DataOf(GameEvent *event) { return GSYS_GetGameData(GameEvent_GetGameSystem(event)); }

}  // namespace

// FALSE covers a repeated id, a full list and a negative count alike. With 5 and 9 stored, adding
// 9 returns FALSE, while adding 6 stores it and makes the count 3.
BOOL TrainerIdList_AddUniqueId(u32 id, TrainerIdList *list) {
  if (list->count < 0 || list->count >= (s32)TRAINER_ID_LIST_MAX) return FALSE;
  for (s32 i = 0; i < list->count; i++)
    if (list->ids[i] == id) return FALSE;
  list->ids[list->count++] = id;
  return TRUE;
}

BOOL TrainerIdList_AddForeignId(u32 playerId, u32 id, TrainerIdList *list) {
  if (id == playerId) return FALSE;
  return TrainerIdList_AddUniqueId(id, list);
}

u32 CountTrainersEvent_ScanParty(GameEvent *event, CountTrainersEvent *work) {
  auto *party = (VoskParty *)GameData_GetParty(DataOf(event));
  u32 added = 0;
  // Both the party's own count and PARTY_SLOTS bound the loop; eggs are passed over and add no
  // trainer.
  for (s32 i = 0; i < party->count && i < (s32)PARTY_SLOTS; i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(v, kEgg, nullptr)) continue;
    added += TrainerIdList_AddForeignId(work->playerId, VoskParty_GetParam(v, kTrainerId, nullptr), &work->list);
  }
  return added;
}

u32 CountTrainersEvent_ScanBox(GameEvent *event, CountTrainersEvent *work, s32 tray) {
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(DataOf(event));
  u32 added = 0;
  for (s32 slot = 0; slot < (s32)BOX_SLOTS; slot++) {
    if (!BoxSaveAccessor_GetVskParam(boxes, tray, slot, kHoldsCreature, nullptr)) continue;
    if (BoxSaveAccessor_GetVskParam(boxes, tray, slot, kEgg, nullptr)) continue;
    added += TrainerIdList_AddForeignId(work->playerId, BoxSaveAccessor_GetVskParam(boxes, tray, slot, kTrainerId, nullptr),
                                        &work->list);
  }
  return added;
}

u32 CountTrainersEvent_ScanBattleBox(GameEvent *event, CountTrainersEvent *work, u32 box) {
  void *battleBox = getBattleBox(GameData_GetSaveControl(DataOf(event)));
  u32 added = 0;
  for (u32 slot = 0; slot < BATTLE_BOX_SLOTS; slot++) {
    BoxVsk *v = getBoxSlotAddress(battleBox, box, slot);
    if (!QVL_VskGetParam(v, kHoldsCreature, nullptr)) continue;
    added += TrainerIdList_AddForeignId(work->playerId, QVL_VskGetParam(v, kTrainerId, nullptr), &work->list);
  }
  return added;
}

int CountTrainersEvent_Callback(GameEvent *event, int *state, void *data) {
  auto *work = (CountTrainersEvent *)data;
  bool complete = false;
  switch (*state) {
    case 0:
      CountTrainersEvent_ScanParty(event, work);
      *state = 1;
      break;
    case 1:
      for (int n = 0; n < 2; n++) {
        CountTrainersEvent_ScanBox(event, work, work->nextTray);
        // With an odd number of trays the last frame scans one tray: the break keeps nextTray from
        // being used past the final box.
        if (++work->nextTray > kLastTray) {
          *state = 2;
          break;
        }
      }
      break;
    default:
      CountTrainersEvent_ScanBattleBox(event, work, 0);
      complete = true;
      break;
  }
  // A full list ends the event early, since no further id could be added. The answer is written at
  // this point and not before, so the script sees no partial count.
  if (work->list.count >= (s32)TRAINER_ID_LIST_MAX || complete) {
    if (work->answer) *work->answer = (u16)work->list.count;
    return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

u32 Scrcmd_Enceff_StartCountOtherOtIdsTask(VM *vm, void *env) {
  u16 *answer = ScriptReadVar(vm, env);
  ScriptWork *script = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  GSYS *gsys = ScriptWork_GetGameSystem(script);
  GameEvent *event = GameEvent_Create(gsys, nullptr, CountTrainersEvent_Callback, sizeof(CountTrainersEvent));
  auto *work = (CountTrainersEvent *)GameEvent_GetData(event);
  work->playerId = getIDAsUInt((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys)));
  work->nextTray = 0;
  work->answer = answer;
  // TrainerIdList_AddUniqueId reads the count to find both the stored ids and the next free place,
  // so it must start at 0.
  work->list.count = 0;
  ScriptWork_CallEvent(script, event);
  return 1;
}

}  // namespace QZ_NS
