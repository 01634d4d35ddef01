// The field task the capsule editor runs under: the editor over the
// field, then, when the player picks a creature for the capsule, the party
// menu, and the editor again on the capsule shown last; the field map
// comes back when the editor is left.
#include <cstring>

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/capsule.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/tv_segment.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ACTION_LEAVE = 0,
  ACTION_CHOOSE_CREATURE = 1,
};

// The editor's arguments live with the task: they outlast each run of it.
struct CapsuleFieldTask {
  CapsuleMenuArgs args;
  PartyMenuArgs *partyMenu;
};

// The editor lives in overlay 76 over the resident frame.
QZ_MACHDATA ApplicationManagerTemplate sCapsuleMenuTemplate = {CapsuleMenu_Init, CapsuleMenu_Main, CapsuleMenu_Exit,
                                                               76};

// The capsule goes on the chosen creature, numbered from 1, with its
// seals; the television hears of it by the first seal's kind.
void AttachCapsule(FieldSystem *fs, CapsuleMenuArgs *args, u8 slot) {
  if (slot >= args->partyCount) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 number = args->capsuleIndex + 1u;
  BallCapsule *capsule = SealCase_GetCapsuleById(args->sealCase, number - 1);
  Voskel *creature = args->party[slot];
  Voskel_SetValue(creature, VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
  Voskel_SetValue(creature, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  TVSegment_Save_SealClubShow((TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData), creature,
                              BallSeal_GetSealType(BallCapsule_GetBallSeals(capsule, 0)));
}

BOOL CapsuleMenu_FieldTaskCB(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (CapsuleFieldTask *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  CapsuleMenuArgs *args = &t->args;
  switch (*state) {
  case 0: {
    SaveData *save = fs->saveData;
    args->sealCase = SaveData_GetSealCase(save);
    args->capsuleIndex = 0;
    args->partyBlock = SaveData_GetParty(save);
    args->partyCount = (s32)Party_GetCurrentCount(args->partyBlock);
    for (s32 i = 0; i < 6; i++)
      args->party[i] = i < args->partyCount ? Party_GetVoskelBySlotIndex(args->partyBlock, i) : nullptr;
    *state = 1;
    return FALSE;
  }
  case 1:
    FieldTask_RunApplication(task, &sCapsuleMenuTemplate, args);
    *state = 2;
    return FALSE;
  case 2:
    if (args->action == ACTION_CHOOSE_CREATURE) {
      *state = 3;
      return FALSE;
    }
    if (args->action != ACTION_LEAVE) ErrorHandling_AssertFail();
    *state = 5;
    return FALSE;
  case 3:
    t->partyMenu = PartyMenu_New(HEAP_FIELD, fs, 0, PARTY_MENU_MODE_BALL_SEAL);
    t->partyMenu->options = (u16 *)args->options;
    t->partyMenu->slot = 0;
    FieldTask_RunApplication(task, &gVoskelPartyAppTemplate, t->partyMenu);
    *state = 4;
    return FALSE;
  case 4:
    if (t->partyMenu->slot != PARTY_MENU_SLOT_CANCEL) AttachCapsule(fs, args, t->partyMenu->slot);
    Heap_Free(t->partyMenu);
    t->partyMenu = nullptr;
    *state = 1;
    return FALSE;
  case 5:
    FieldSystem_StartFieldMap(fs);
    *state = 6;
    return FALSE;
  default:
    if (!FieldSystem_IsRunningFieldMap(fs)) return FALSE;
    Heap_Free(t);
    return TRUE;
  }
}

}  // namespace

void CapsuleMenu_StartFieldTask(FieldTask *task, SaveData *saveData) {
  auto *t = (CapsuleFieldTask *)Heap_Alloc(HEAP_FIELD, sizeof(CapsuleFieldTask));
  if (!t) return;
  std::memset(t, 0, sizeof *t);
  t->args.options = SaveData_GetOptions(saveData);
  t->args.saveData = saveData;
  if (!FieldTask_InitCall(task, CapsuleMenu_FieldTaskCB, t)) Heap_Free(t);
}

}  // namespace QZ_NS
