// The journal's commands: giving it to the player, its page opened with a
// title for the map, and the story's entries on the current page. The
// entry is built, stored and freed within the command: no member keeps a
// pointer to it.
#include "f/field_system.h"
#include "f/journal.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

enum : u32 {
  JOURNAL_GAME_CORNER = 16,
  JOURNAL_SAFARI_GAME = 17,
  JOURNAL_OBTAINED_ITEM = 18,
  JOURNAL_FIRST_MOVE = 19,
  JOURNAL_LAST_MOVE = 26,
  JOURNAL_NOT_A_MOVE = 20,
  JOURNAL_FIRST_FACILITY = 36,
  JOURNAL_LAST_FACILITY = 40,
};

JournalEntryLocation *NewEvent(u32 kind, u32 value) {
  if (kind == JOURNAL_GAME_CORNER) return JournalEntry_CreateEventGameCorner(HEAP_FIELD_MAP);
  if (kind == JOURNAL_SAFARI_GAME) return JournalEntry_CreateEventSafariGame(HEAP_FIELD_MAP);
  if (kind == JOURNAL_OBTAINED_ITEM) return JournalEntry_CreateEventObtainedItem(value, HEAP_FIELD_MAP);
  if (kind >= JOURNAL_FIRST_MOVE && kind <= JOURNAL_LAST_MOVE && kind != JOURNAL_NOT_A_MOVE)
    return JournalEntry_CreateEventUsedMove(kind - JOURNAL_FIRST_MOVE, value, HEAP_FIELD_MAP);
  if (kind >= JOURNAL_FIRST_FACILITY && kind <= JOURNAL_LAST_FACILITY)
    return JournalEntry_CreateEventBattleFacility(HEAP_FIELD_MAP, kind);
  return nullptr;
}

}  // namespace

BOOL ScrCmd_GiveJournal(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  SystemFlag_HandleJournalAcquired(SaveData_GetVarsFlags(fs->saveData), SYSTEM_FLAG_OP_SET);
  fs->journalEntry = Journal_GetSavedPage(SaveData_GetJournal(fs->saveData), TRUE);
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry,
                        JournalEntry_CreateTitle((u32)fs->location->mapId, HEAP_FIELD_MAP), JOURNAL_ENTRY_TITLE);
  return FALSE;
}

BOOL ScrCmd_CreateJournalEvent(ScriptContext *context) {
  const u16 kind = ScriptContext_GetVar(context);
  const u16 value = ScriptContext_GetVar(context);
  for (int unused = 0; unused < 3; unused++) ScriptContext_GetVar(context);
  if (JournalEntryLocation *event = NewEvent(kind, value))
    JournalEntry_SaveData((JournalEntry *)context->fieldSystem->journalEntry, event, JOURNAL_ENTRY_LOCATION);
  return TRUE;
}

}  // namespace QZ_NS
