// Decorating ball capsules from the field: a field task that leaves the
// overworld, runs the capsule editor and, whenever the editor gives a
// capsule away, the party menu to pick the creature that receives it.
#include "e/capsule_attach.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_app_launchers.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/seal_case.h"
#include "e/system.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {

// Switches between two applications, the capsule editor and the party menu, until the editor
// answers with something other than giving a capsule. One work block and both argument blocks live
// for the whole task, and the state after each launch reads the application's answer from them.
// After a pick, or a cancelled one, the editor is launched again with its arguments as they stand.
// The overworld is left before the first launch and restored before the blocks are freed.
QZ_MACHDATA OverlayManagerTemplate sCapsuleMenuApp = {CapsuleMenu_Init, CapsuleMenu_Main, CapsuleMenu_Exit, -1};
QZ_MACHDATA OverlayManagerTemplate sCapsulePartyMenuApp = {PartyMenuApp_Init, PartyMenuApp_Main, PartyMenuApp_Exit, -1};

enum : u8 { PARTY_MENU_CONTEXT_CAPSULE = 15, PARTY_SLOT_CANCELLED = 7 };

enum : u32 {
  // Has to stay zero: the work block is cleared and never given a first state, so the task begins
  // here.
  STATE_LEAVE,
  STATE_EDITOR,
  STATE_EDITOR_RESULT,
  STATE_PARTY_MENU,
  STATE_PARTY_RESULT,
  STATE_RESTORE,
  STATE_FREE,
};

struct CapsuleAttachWork {
  u32 state;
  CapsuleMenuArgs *editor;
  PartyMenuArgs *partyMenu;
  SaveData *save;
};

template <typename T> static T *Cleared(bool atEnd) {
  T *p = static_cast<T *>(atEnd ? Heap_AllocAtEnd(HEAP_FIELD, sizeof(T)) : Heap_Alloc(HEAP_FIELD, sizeof(T)));
  std::memset(p, 0, sizeof(T));
  return p;
}

void FillEditor(CapsuleAttachWork *w, FieldSystem *fs) {
  CapsuleMenuArgs *a = w->editor;
  Party *party = SaveArray_Party_Get(w->save);
  a->sealCase = Save_SealCase_Get(w->save);
  a->result = CAPSULE_MENU_CLOSE;
  a->menuInputState = &fs->menuInputState;
  a->party = party;
  a->partyCount = (s32)Party_GetCount(party);
  // Slots past the party's count are set to null: with three creatures, index 3 and up hold
  // nothing.
  for (u32 i = 0; i < CAPSULE_PARTY_MAX; i++)
    a->creatures[i] = i < (u32)a->partyCount ? Party_GetVrenByIndex(party, i) : nullptr;
}

// The party menu picks a creature afresh each time.
void ResetPartyMenu(PartyMenuArgs *a) {
  a->context = PARTY_MENU_CONTEXT_CAPSULE;
  a->result = 0;
  a->slot = 0;
}

// The chosen capsule on the chosen creature: its index counted from 1 and
// its seals. A slot or capsule outside what exists changes nothing.
void GiveCapsule(CapsuleAttachWork *w) {
  const u8 slot = w->partyMenu->slot, capsule = w->editor->selectedCapsule;
  // The cancel value is turned away before it can be used as a party index.
  if (slot == PARTY_SLOT_CANCELLED) return;
  Vren *vren = Party_GetVrenByIndex(SaveArray_Party_Get(w->save), slot);
  if (!vren || capsule >= SEAL_CASE_CAPSULES) return;
  // The creature stores capsule 0 as 1, while the seal case below is still asked for 0. Using one
  // number for both would pair the index with another capsule's seals.
  const u32 index = capsule + 1u;
  SetVrenData(vren, VREN_CAPSULE_INDEX, &index);
  SetVrenData(vren, VREN_CAPSULE, SealCase_GetCapsuleI(Save_SealCase_Get(w->save), capsule));
}

BOOL FieldTask_CapsuleAttach(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<CapsuleAttachWork *>(TaskManager_GetEnvironment(task));
  switch (w->state) {
  case STATE_LEAVE:
    CallTask_LeaveOverworld(task);
    // Done once, not at each launch, so the loop relies on the editor writing its result every
    // time it closes.
    FillEditor(w, fs);
    w->state = STATE_EDITOR;
    break;
  case STATE_EDITOR:
    CallApplicationAsTask(task, &sCapsuleMenuApp, w->editor);
    w->state = STATE_EDITOR_RESULT;
    break;
  case STATE_EDITOR_RESULT:
    if (w->editor->result == CAPSULE_MENU_GIVE) w->state = STATE_PARTY_MENU;
    else {
      // An unknown answer trips the assertion but is then handled as a close, so the player still
      // gets back to the overworld.
      if (w->editor->result != CAPSULE_MENU_CLOSE) QJX_AssertFail();
      w->state = STATE_RESTORE;
    }
    break;
  case STATE_PARTY_MENU:
    ResetPartyMenu(w->partyMenu);
    CallApplicationAsTask(task, &sCapsulePartyMenuApp, w->partyMenu);
    w->state = STATE_PARTY_RESULT;
    break;
  case STATE_PARTY_RESULT:
    GiveCapsule(w);
    w->state = STATE_EDITOR;
    break;
  case STATE_RESTORE:
    CallTask_RestoreOverworld(task);
    w->state = STATE_FREE;
    break;
  case STATE_FREE:
    // The work block holds the pointers to the other two and therefore goes last.
    Heap_Free(w->partyMenu);
    Heap_Free(w->editor);
    Heap_Free(w);
    return TRUE;
  }
  return FALSE;
}

} // namespace

// Sets what is known before the overworld is left, the options and the save; FillEditor adds the
// party and the seal case afterwards. The work block passes to the task, which frees all three
// blocks.
void FieldSystem_StartCapsuleAttach(TaskManager *task, SaveData *save) {
  auto *w = Cleared<CapsuleAttachWork>(true);
  w->editor = Cleared<CapsuleMenuArgs>(false);
  w->partyMenu = PartyMenu_CreateArgs(HEAP_FIELD, TaskManager_GetFieldSystem(task), 0, PARTY_MENU_CONTEXT_CAPSULE);
  w->save = save;
  w->editor->options = Save_PlayerData_GetOptionsAddr(save);
  w->editor->save = save;
  TaskManager_Call(task, FieldTask_CapsuleAttach, w);
}

} // namespace QZ_NS
