// The commands that open the game's screens over the script. Member 19
// holds the one block of the screen a command opened (freed by the wait
// or by the command that reads it), member 20 the starter choice's; a
// block over a held one, or a read of an empty member, does nothing but
// say so.
#include <cstdio>
#include <cstring>

#include "f/bag.h"
#include "f/bag_context.h"
#include "f/battle_frontier_app.h"
#include "f/berry_selection.h"
#include "f/battle_regulation_menu.h"
#include "f/black_out.h"
#include "f/capsule.h"
#include "f/egg_hatch.h"
#include "f/field_app_launchers.h"
#include "f/field_app_tasks.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/journal.h"
#include "f/rankings_machine.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/spin_trade.h"
#include "f/sentence_tasks.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/starter.h"
#include "f/storage_box.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/town_map.h"
#include "f/trainer_card.h"
#include "f/voskel_summary.h"
#include "f/vars_flags.h"
#include "f/wifi_user_data.h"

namespace QZ_NS {

namespace {

// The party menu reports a cancel as 7, while scripts are given 255 for "no slot"; ReadPartyMenu
// translates between the two.
enum : u32 {
  APP_BLOCK_HEAP = HEAP_FIELD,
  RECORDS_HEAP = 32,
  TOWN_MAP_MODE_SCRIPT = 2,
  DIPLOMA_REGIONAL = 0,
  DIPLOMA_NATIONAL = 1,
  BAG_BERRIES = 0,
  BAG_ITEMS = 1,
  PARTY_MENU_CANCEL = 7,
  SCRATCH_CARDS = 3,
  NO_PARTY_SLOT = 255,
};

// Gives the address of the member, not its content, so callers can fill or clear it in place.
void **Member(ScriptContext *context, u32 member) { return (void **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, member); }

// Only writes a line to stderr; the refusing command leaves the held block as it was and decides
// itself what to return.
void Refused(ScriptContext *context, const char *what) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: %s; nothing done\n", context->scriptId, what);
}

// Whether `member` is free for a new block; a held one stays as it is.
bool Free(ScriptContext *context, u32 member) {
  // A member that cannot be found counts as not free, so a caller past this test can write through
  // Member without testing the pointer again.
  void **slot = Member(context, member);
  if (slot && !*slot) return true;
  Refused(context, "a screen's block over one still held");
  return false;
}

// Holds the opened screen's block in member 19 until the screen has closed.
BOOL HoldUntilClosed(ScriptContext *context, void *block) {
  *Member(context, SCRIPT_MANAGER_DATA_PTR) = block;
  // The pause names the function that decides when the script goes on. The block is stored before
  // it, so the wait finds it in the member.
  ScriptContext_Pause(context, sub_02041CC8);
  return TRUE;
}

// Takes the block out of `member`, or null with a line.
void *Take(ScriptContext *context, u32 member) {
  void **slot = Member(context, member);
  // Clearing the member hands the block to the caller, which must free it, and lets the next
  // screen pass Free. The line is printed for a missing member as well as for an empty one.
  void *block = slot ? *slot : nullptr;
  if (!block) {
    Refused(context, "a screen's result read with no block held");
    return nullptr;
  }
  *slot = nullptr;
  return block;
}

BOOL WaitForScreen(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_WaitForApplicationExit);
  return TRUE;
}

// Holds the block of a screen whose result a later command reads, and
// waits until no screen runs.
BOOL HoldForRead(ScriptContext *context, void *block) {
  *Member(context, SCRIPT_MANAGER_DATA_PTR) = block;
  // Unlike HoldUntilClosed, this wait must leave the block alone: a later command takes it with
  // Take, reads the result and frees it. Until then the commands that test member 19 with Free are
  // refused.
  return WaitForScreen(context);
}

// Testing Free before calling the launcher means a refusal creates no block that would then have
// no owner.
BOOL ShowDiploma(ScriptContext *context, u32 kind) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldUntilClosed(context, FieldSystem_ShowDiploma(context->fieldSystem, RECORDS_HEAP, kind));
}

}  // namespace

BOOL ScrCmd_OpenBattleRegulationMenu(ScriptContext *context) {
  OpenBattleRegulationMenu(context->task, ScriptContext_GetVarPointer(context));
  return TRUE;
}

BOOL ScrCmd_Unused_0A4(ScriptContext *context) {
  // The variable is fetched before Take, so the script's argument is consumed and the result gets
  // a value even when no block is held. The answer is the third 32-bit word, at byte 8, cut to 16
  // bits, and it is read before the block is freed.
  u16 *result = ScriptContext_GetVarPointer(context);
  u32 *block = (u32 *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  *result = block ? (u16)block[2] : 0;
  if (block) Heap_Free(block);
  return FALSE;
}

BOOL ScrCmd_OpenRegionMap(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The block is not cleared here, so TownMapContext_Init has to run before the map opens. If the
  // heap has no room, the command ends without a pause and nothing is held.
  auto *map = (TownMapContext *)Heap_Alloc(APP_BLOCK_HEAP, sizeof(TownMapContext));
  if (!map) return FALSE;
  TownMapContext_Init(context->fieldSystem, map, TOWN_MAP_MODE_SCRIPT);
  FieldSystem_OpenTownMap(context->fieldSystem, map);
  return HoldUntilClosed(context, map);
}

BOOL ScrCmd_ClearGame(ScriptContext *context) {
  ClearGame(context->task);
  return TRUE;
}

BOOL ScrCmd_OpenPCHallOfFameScreen(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldUntilClosed(context, FieldTask_OpenPCHallOfFameScreen(context->fieldSystem));
}

// Uses member 20 rather than 19, so a starter block does not collide with the block of another
// screen. It is stored before the launch and stays until ScrCmd_SaveChosenStarter takes it.
BOOL ScrCmd_StartChooseStarterScene(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_FIELD_DATA)) return FALSE;
  auto *args = (ChooseStarterArgs *)Heap_Alloc(APP_BLOCK_HEAP, sizeof(ChooseStarterArgs));
  if (!args) return FALSE;
  std::memset(args, 0, sizeof *args);
  args->options = (Options *)SaveData_GetOptions(context->fieldSystem->saveData);
  *Member(context, SCRIPT_MANAGER_FIELD_DATA) = args;
  FieldSystem_LaunchChooseStarterApp(context->fieldSystem, args);
  return WaitForScreen(context);
}

BOOL ScrCmd_SaveChosenStarter(ScriptContext *context) {
  auto *args = (ChooseStarterArgs *)Take(context, SCRIPT_MANAGER_FIELD_DATA);
  // With no block held, the saved starter is left as it was.
  if (!args) return FALSE;
  SystemVars_SetPlayerStarter(SaveData_GetVarsFlags(context->fieldSystem->saveData), (u16)args->species);
  Heap_Free(args);
  return FALSE;
}

// No block is held for this screen, so there is no Free test and no command has to follow to
// release anything.
BOOL ScrCmd_StartSignatureApp(ScriptContext *context) {
  FieldSystem_LaunchSignatureApp(context->fieldSystem);
  return WaitForScreen(context);
}

BOOL ScrCmd_StartRankingsMachine(ScriptContext *context) {
  RankingsMachine_InitFieldTask(context->task, ScriptContext_GetVar(context));
  return TRUE;
}

BOOL ScrCmd_ShowDiplomaTarsk(ScriptContext *context) { return ShowDiploma(context, DIPLOMA_REGIONAL); }
BOOL ScrCmd_ShowDiplomaNationalZuv(ScriptContext *context) { return ShowDiploma(context, DIPLOMA_NATIONAL); }

BOOL ScrCmd_OpenFrontierRecordsApp(ScriptContext *context) {
  // Arguments are read one statement at a time because C++ does not fix the order in which the
  // arguments of a call are evaluated. Reading them before the Free test also consumes them when
  // the command is refused.
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  const u16 c = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldUntilClosed(context, FieldSystem_OpenBattleFrontierRecord(context->fieldSystem, (u8)a, (u8)b, c, RECORDS_HEAP));
}

BOOL ScrCmd_StartLibraryTV(ScriptContext *context) {
  FieldSystem_StartLibraryTV(context->fieldSystem);
  return WaitForScreen(context);
}

BOOL ScrCmd_OpenBag(ScriptContext *context) {
  const u8 mode = ScriptContext_ReadByte(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The script's value runs opposite to the bag's own: 0 opens the items, which is 1 here, and a
  // nonzero value opens the berries, which is 0.
  return HoldForRead(context, FieldSystem_CreateBagContext(context->fieldSystem, mode == 0 ? BAG_ITEMS : BAG_BERRIES));
}

// The item is read from the context before that is freed; 0 answers when no bag was held.
BOOL ScrCmd_GetSelectedItem(ScriptContext *context) {
  u16 *item = ScriptContext_GetVarPointer(context);
  auto *bag = (BagContext *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  *item = bag ? BagContext_GetItem(bag) : 0;
  if (bag) Heap_Free(bag);
  return FALSE;
}

BOOL ScrCmd_CheckPocketHasItems(ScriptContext *context) {
  const u16 pocket = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = Bag_HasItemsInPocket(SaveData_GetBag(context->fieldSystem->saveData), pocket) ? 1 : 0;
  return FALSE;
}

// The summary block stays in member 19 after the screen closes, and ScrCmd_GetVrenPartySlot reads
// the final position from it.
BOOL ScrCmd_SetVrenSummary(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context, FieldSystem_GetPartyMenuVrenSummary(context->fieldSystem, (u8)slot));
}

BOOL ScrCmd_GetVrenPartySlot(ScriptContext *context) {
  u16 *slot = ScriptContext_GetVarPointer(context);
  // Without a block the answer is 255, so the script cannot take it for slot 0.
  auto *summary = (VoskelSummary *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  *slot = summary ? (u16)summary->zuzIndex : (u16)NO_PARTY_SLOT;
  if (summary) Heap_Free(summary);
  return FALSE;
}

namespace {

// The party menu's chosen slot (255 for none or cancel) and, with
// `result`, whether its selection result is 1; frees the menu.
void ReadPartyMenu(ScriptContext *context, u16 *slot, u16 *result) {
  // The defaults, 255 and 0, are stored before the menu is tested, so a missing menu still leaves
  // defined values.
  auto *menu = (PartyMenuArgs *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  *slot = NO_PARTY_SLOT;
  if (result) *result = 0;
  if (!menu) return;
  const u8 chosen = PartyMenu_GetSelectedSlot(menu);
  // A cancel leaves the 255 in place: 7 gives 255, while 2 gives 2. The selection result is read
  // either way, so a script may see both.
  if (chosen != PARTY_MENU_CANCEL) *slot = chosen;
  if (result) *result = PartyMenu_GetMenuSelectionResult(menu) == 1 ? 1 : 0;
  Heap_Free(menu);
}

BOOL ReadPartyMenuAndResult(ScriptContext *context) {
  // The script names the slot variable first and the result variable second; separate statements
  // keep that order.
  u16 *slot = ScriptContext_GetVarPointer(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  ReadPartyMenu(context, slot, result);
  return FALSE;
}

}  // namespace

// Passing null for the result makes ReadPartyMenu skip the selection result; the menu is still
// taken and freed.
BOOL ScrCmd_GetSelectedPartySlot(ScriptContext *context) {
  ReadPartyMenu(context, ScriptContext_GetVarPointer(context), nullptr);
  return FALSE;
}

// The script's order differs from the launcher's, which gets the third, second, fourth and first
// values. Only the fourth keeps its 16 bits; the others are cut to a byte.
BOOL ScrCmd_OpenPartyMenuForContest(ScriptContext *context) {
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  const u16 c = ScriptContext_GetVar(context);
  const u16 d = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context,
                     FieldSystem_OpenPartyMenu_SelectForContest(context->fieldSystem, (u8)c, (u8)b, d, (u8)a));
}

BOOL ScrCmd_GetContestPartyMenuResult(ScriptContext *context) { return ReadPartyMenuAndResult(context); }

BOOL ScrCmd_OpenPartyMenuForDaycare(ScriptContext *context) {
  const u16 mode = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context, FieldSystem_OpenPartyMenu_SelectForDaycare(context->fieldSystem, (u8)mode));
}

BOOL ScrCmd_GetDayCarePartyMenuResult(ScriptContext *context) { return ReadPartyMenuAndResult(context); }

BOOL ScrCmd_OpenPartyMenuForTrade(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context, FieldSystem_OpenPartyMenu_SelectForTrade(context->fieldSystem));
}

// The slot is cut to a byte and the move keeps its 16 bits. ScrCmd_GetSummarySelectedMoveSlot must
// follow, as it takes and frees the block held here.
BOOL ScrCmd_OpenSummaryScreenTeachMove(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 move = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context, FieldSystem_OpenSummaryScreenTeachMove(context->fieldSystem, (u8)slot, move));
}

// 0 is both the first move slot and the answer when no summary was held; only the line on stderr
// tells them apart.
BOOL ScrCmd_GetSummarySelectedMoveSlot(ScriptContext *context) {
  u16 *moveSlot = ScriptContext_GetVarPointer(context);
  auto *summary = (VoskelSummary *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  *moveSlot = summary ? summary->selectedMoveSlot : 0;
  if (summary) Heap_Free(summary);
  return TRUE;
}

namespace {

// Once the boxes have closed: a box used makes its journal entry; the block
// is given back.
BOOL ScriptContext_WaitForVoskelStorageClose(ScriptContext *context) {
  // FALSE keeps the script paused and TRUE lets it go on, so this runs again until no application
  // is left.
  if (FieldSystem_IsRunningApplication(context->fieldSystem)) return FALSE;
  auto *args = (BoxAppArgs *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  // An empty member ends the wait, since returning FALSE here would hold the script for good.
  if (!args) return TRUE;
  // The flag lives in the block, so the journal entry has to be made before the block is freed.
  if (args->boxUsed == 1)
    JournalEntry_SaveData((JournalEntry *)context->fieldSystem->journalEntry,
                          JournalEntry_CreateEventUsedPCBox(HEAP_FIELD_MAP), JOURNAL_ENTRY_LOCATION);
  Heap_Free(args);
  return TRUE;
}

}  // namespace

BOOL ScrCmd_OpenVoskelStorage(ScriptContext *context) {
  const u8 mode = ScriptContext_ReadByte(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  auto *args = (BoxAppArgs *)Heap_Alloc(APP_BLOCK_HEAP, sizeof(BoxAppArgs));
  if (!args) return FALSE;
  // Clearing the block starts boxUsed at 0, so boxes that leave it untouched make no journal
  // entry.
  std::memset(args, 0, sizeof *args);
  args->saveData = context->fieldSystem->saveData;
  args->boxMode = mode;
  *Member(context, SCRIPT_MANAGER_DATA_PTR) = args;
  FieldSystem_OpenVoskelStorage(context->fieldSystem, args);
  // This screen has its own wait in place of HoldUntilClosed, because boxUsed must be looked at
  // between the closing and the free.
  ScriptContext_Pause(context, ScriptContext_WaitForVoskelStorageClose);
  return TRUE;
}

BOOL ScrCmd_OpenUnionRoomTrainerCase(ScriptContext *context) {
  TrainerCase_OpenUnionRoomCase(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_0AE(ScriptContext *context) {
  sub_0203DDDC(context->task);
  return TRUE;
}

// One of the frontier sentences edited over the field.
BOOL ScrCmd_0A5(ScriptContext *context) {
  FrontierSentenceTask_Start(context->task);
  return TRUE;
}

// The introduction sentence edited over the field; the variable gets
// whether it changed.
BOOL ScrCmd_30E(ScriptContext *context) {
  // The variable's address is handed to the task, which runs on after this command returns, so the
  // answer is not ready on return.
  IntroSentenceTask_Start(context->task, ScriptContext_GetVarPointer(context));
  return TRUE;
}

BOOL ScrCmd_OpenSealCapsuleEditor(ScriptContext *context) {
  CapsuleMenu_StartFieldTask(context->task, context->fieldSystem->saveData);
  return TRUE;
}

BOOL ScrCmd_2FB(ScriptContext *context) {
  FieldTask_StartFlygronenouCutscene(context->task, context->fieldSystem->saveData);
  return TRUE;
}

BOOL ScrCmd_205(ScriptContext *context) {
  FieldSystem_OpenGlobe(context->fieldSystem);
  return WaitForScreen(context);
}

BOOL ScrCmd_OpenScratchOffCardsApp(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The block outlives the screen so that the prizes can be read card by card;
  // ScrCmd_FreeScratchOffCardsArgs must come after the last read.
  return HoldForRead(context, FieldSystem_OpenScratchOffCardsApp(context->fieldSystem, RECORDS_HEAP));
}

BOOL ScrCmd_FreeScratchOffCardsArgs(ScriptContext *context) {
  // Ends the life of the scratch card block. The reader leaves it in member 19, so without this
  // command a later screen using that member would be refused.
  if (void *block = Take(context, SCRIPT_MANAGER_DATA_PTR)) Heap_Free(block);
  return TRUE;
}

BOOL ScrCmd_GetScratchOffCardsWonItem(ScriptContext *context) {
  const u16 card = ScriptContext_GetVar(context);
  u16 *item = ScriptContext_GetVarPointer(context);
  u16 *count = ScriptContext_GetVarPointer(context);
  // Looks at the member without Take, so the block stays held and the command can be used once for
  // card 0, 1 and 2.
  void **slot = Member(context, SCRIPT_MANAGER_DATA_PTR);
  auto *cards = (const ScratchCardsArgs *)(slot ? *slot : nullptr);
  *item = 0, *count = 0;
  // Both variables have already been set to 0, so a wrong card or a missing block reads as no item
  // and no count.
  if (!cards || card >= SCRATCH_CARDS) {
    Refused(context, cards ? "a scratch card past the three" : "the scratch cards read with no block held");
    return FALSE;
  }
  *item = cards->items[card], *count = cards->counts[card];
  return FALSE;
}

namespace {

enum : u32 { PHOTO_DRESS_UP = 0, PHOTO_CONTEST = 1 };

// The photo viewer's block: which photos and the one shown.
struct PhotoViewerArgs {
  ImageClips *clips;
  u32 kind;
  u32 slot;
};

// Shows the photo in `slot` (result 0), or answers 1 when it is empty.
BOOL ShowPhoto(ScriptContext *context, u32 kind) {
  const u16 slot = ScriptContext_ReadHalfWord(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  ImageClips *clips = SaveData_GetImageClips(context->fieldSystem->saveData);
  // The kind selects which of the two photo sets is asked; the same slot number can be filled in
  // one and empty in the other.
  const BOOL held = kind == PHOTO_DRESS_UP ? ImageClips_DressUpPhotoHasData(clips, slot) : sub_02029D2C(clips, slot);
  *result = 1;
  // 1 is stored first and stands for more than an empty slot: a block still held and a full heap
  // answer the same. It becomes 0 only when the viewer is about to open.
  if (!held || !Free(context, SCRIPT_MANAGER_DATA_PTR)) return TRUE;
  auto *args = (PhotoViewerArgs *)Heap_Alloc(APP_BLOCK_HEAP, sizeof(PhotoViewerArgs));
  if (!args) return TRUE;
  std::memset(args, 0, sizeof *args);
  args->clips = clips, args->kind = kind, args->slot = slot;
  *result = 0;
  FieldSystem_ShowDressUpPhoto(context->fieldSystem, args);
  return HoldUntilClosed(context, args);
}

// The tower records' block: the save and the script's two values.
struct TowerRecordsArgs {
  SaveData *saveData;
  u16 a, b;
};

// The chosen positions of a frontier party menu as 0-based slots: a
// cancel gives the first 255 and leaves the rest.
BOOL ReadFrontierSelection(ScriptContext *context, u32 count) {
  // Room for three variables, so count must lie between 1 and 3; a cancel writes the first one
  // whatever the count is. The pointers are gathered before Take, which consumes the arguments
  // even with no menu held.
  u16 *slots[3] = {};
  for (u32 i = 0; i < count; i++) slots[i] = ScriptContext_GetVarPointer(context);
  auto *menu = (PartyMenuArgs *)Take(context, SCRIPT_MANAGER_DATA_PTR);
  if (!menu) return FALSE;
  const u8 chosen = PartyMenu_GetSelectedSlot(menu);
  // A choice that is neither cancel nor confirm leaves the variables untouched, and the menu is
  // still freed.
  if (chosen == PARTY_MENU_SLOT_CANCEL) {
    *slots[0] = NO_PARTY_SLOT;
  } else if (chosen == PARTY_MENU_SLOT_CONFIRM) {
    for (u32 i = 0; i < count; i++) {
      // The menu numbers positions from 1, with 0 for none. An order of 3, 1 stores 2 and 0; a
      // position of 0 also stores 0.
      const u8 position = menu->selectionOrder[i];
      *slots[i] = position ? (u16)(position - 1) : 0;
    }
  }
  Heap_Free(menu);
  return FALSE;
}

}  // namespace

BOOL ScrCmd_0A6(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  // The result variable stands between the two values in the script, so these three reads must
  // keep their order.
  const u16 value = ScriptContext_GetVar(context);
  FieldTask_StartDressUp(context->task, result, context->fieldSystem->saveData, slot, value);
  return TRUE;
}

BOOL ScrCmd_ShowDressUpPhoto(ScriptContext *context) { return ShowPhoto(context, PHOTO_DRESS_UP); }
BOOL ScrCmd_0A8(ScriptContext *context) { return ShowPhoto(context, PHOTO_CONTEST); }

BOOL ScrCmd_0AC(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The launcher leaves its record to the caller: freed once it has ended.
  return HoldUntilClosed(context, FieldSystem_OpenUnionRoomGroupApp(context->fieldSystem));
}

BOOL ScrCmd_0AF(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldUntilClosed(context, FieldSystem_OpenRecordMixing(context->fieldSystem));
}

BOOL ScrCmd_TryStartQXTApp(ScriptContext *context) {
  const u16 value = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = 0;
  // The login is tested first, and && stops there, so a save without one answers 0 without the
  // line about a held block. Both refusals return TRUE with no pause set.
  if (!WiFiList_HasValidLogin(context->fieldSystem->saveData) || !Free(context, SCRIPT_MANAGER_DATA_PTR)) return TRUE;
  *result = 1;
  return HoldUntilClosed(context, FieldSystem_LaunchQXTApp(context->fieldSystem, value));
}

BOOL ScrCmd_2F6(ScriptContext *context) {
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = 0;
  if (!WiFiList_HasValidLogin(context->fieldSystem->saveData) || !Free(context, SCRIPT_MANAGER_DATA_PTR)) return TRUE;
  *result = 1;
  // The launcher takes the script's second value before the first.
  return HoldUntilClosed(context, FieldSystem_OpenOnlineBattleTower(context->fieldSystem, b, a));
}

// The address is fetched in its own statement because C++17 evaluates the right side of an
// assignment first, which would start the menu before Member is called. No pause is set here; the
// block stays in member 19 for the command that reads the menu.
BOOL ScrCmd_OpenPartyMenuForUnionRoomBattle(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The member is found through the running task: taken before the menu's
  // task is pushed over the script.
  void **slot = Member(context, SCRIPT_MANAGER_DATA_PTR);
  *slot = FieldSystem_OpenPartyMenu_SelectForUnionRoomBattle(context->task, RECORDS_HEAP);
  return TRUE;
}

BOOL ScrCmd_HatchEgg(ScriptContext *context) {
  FieldSystem_HatchEgg(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_OpenBattleTowerRecordsApp(ScriptContext *context) {
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  auto *args = (TowerRecordsArgs *)Heap_Alloc(APP_BLOCK_HEAP, sizeof(TowerRecordsArgs));
  if (!args) return FALSE;
  std::memset(args, 0, sizeof *args);
  // Both values were read before the Free test and the allocation, so they are consumed on the
  // refused paths too.
  args->saveData = context->fieldSystem->saveData, args->a = a, args->b = b;
  FieldSystem_OpenBattleTowerRecordsApp(context->fieldSystem, args);
  return HoldUntilClosed(context, args);
}

// The Hall fills two variables and the Castle and Arcade three; the script must name that many, as
// the count also sets how many arguments are read.
BOOL ScrCmd_GetBattleHallSelectedSlots(ScriptContext *context) { return ReadFrontierSelection(context, 2); }
BOOL ScrCmd_GetBattleCastleSelectedSlots(ScriptContext *context) { return ReadFrontierSelection(context, 3); }
BOOL ScrCmd_GetBattleArcadeSelectedSlots(ScriptContext *context) { return ReadFrontierSelection(context, 3); }

BOOL ScrCmd_SelectMoveTutorVoskel(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldForRead(context, FieldSystem_OpenPartyMenu_SelectVoskel(context->fieldSystem));
}

namespace {

constexpr u16 NO_WORD = 0xFFFF;

// The sentence editor choosing one word, or two with `two`; the words read
// none until it has changed them.
BOOL ChooseWords(ScriptContext *context, bool two) {
  // The first value is read and dropped to reach the variables behind it; without this read,
  // status would take the wrong argument.
  ScriptContext_GetVar(context);
  u16 *status = ScriptContext_GetVarPointer(context);
  u16 *first = ScriptContext_GetVarPointer(context);
  u16 *second = two ? ScriptContext_GetVarPointer(context) : nullptr;
  *first = NO_WORD;
  if (second) *second = NO_WORD;
  // The variables' addresses go to the task, which fills them later; a null second asks for a
  // single word. Status gets no starting value here, unlike the words.
  FieldTask_ChooseSentenceWords(context->task, status, first, second);
  return TRUE;
}

}  // namespace

BOOL ScrCmd_ChooseCustomMessageWord(ScriptContext *context) { return ChooseWords(context, false); }
BOOL ScrCmd_ChooseTwoCustomMessageWords(ScriptContext *context) { return ChooseWords(context, true); }

BOOL ScrCmd_BufferCustomMessageWord(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 word = ScriptContext_GetVar(context);
  // The member holds a pointer to the template, hence the double pointer. The word is set in the
  // script's own template, which stays where it is and is not freed here.
  auto **strTemplate = (StringTemplate **)Member(context, SCRIPT_MANAGER_STR_TEMPLATE);
  StringTemplate_SetEasyChatWord(*strTemplate, slot, word);
  return FALSE;
}

// A frontier scene over the field, held until it has ended; the tower's
// scenes (5 and 6) run on the field's challenge record.
BOOL ScrCmd_LaunchBattleFrontierScene(ScriptContext *context) {
  const u8 scene = ScriptContext_ReadByte(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  FieldSystem *fieldSystem = context->fieldSystem;
  // Scenes other than the two tower ones get null, so the challenge record is handed on only where
  // it applies.
  void *tower = scene == FRONTIER_SCENE_TOWER || scene == FRONTIER_SCENE_TOWER_MULTI ? fieldSystem->battleTowerWork
                                                                                    : nullptr;
  FrontierFieldData *data = BattleFrontier_NewFieldData(fieldSystem, tower, scene);
  // Tested before anything is stored or paused, so with no record the script goes on at once and
  // member 19 stays empty.
  if (!data) {
    Refused(context, "no room for the frontier's record");
    return FALSE;
  }
  // The block goes into the script's member first: once the application's
  // task is called, the field's task is no longer the script's.
  HoldUntilClosed(context, data);
  if (!FieldTask_RunApplication(fieldSystem->task, &gBattleFrontierAppTemplate, data))
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no room for the frontier's task; the scene is not run\n",
                 context->scriptId);
  return TRUE;
}

// The treat cooking: mode 0 alone, 1 linked (the low byte); the script
// waits until the selection has ended and its context is freed.
BOOL ScrCmd_OpenSkaskandCooking(ScriptContext *context) {
  // A half word is read but only its low byte is the mode: 0x0101 gives 1. Reading a single byte
  // would leave the second byte to be taken for the next command's data.
  const u8 mode = (u8)ScriptContext_ReadHalfWord(context);
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  return HoldUntilClosed(context, SkaskandBerrySelectionContext_Create(context->fieldSystem, mode, APP_BLOCK_HEAP));
}

// 1 with no berry to cook, 2 with a full treat case, else 0.
BOOL ScrCmd_CheckCanCookSkaskand(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  SaveData *save = context->fieldSystem->saveData;
  u16 answer = 0;
  // The berry test comes first, so a player with no berries and a full case is answered 1, not 2.
  // The case counts as full from 100 filled slots.
  if (!Bag_HasItemsInPocket(SaveData_GetBag(save), 4))
    answer = 1;
  else if (SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(save)) >= 100)
    answer = 2;
  if (result) *result = answer;
  return FALSE;
}

namespace {

// The spin trade's task runs from the script's wait until it has ended.
BOOL RunSpinTrade(ScriptContext *context) {
  void **slot = Member(context, SCRIPT_MANAGER_DATA_PTR);
  // An empty member ends the wait, as there is no task left to run.
  if (!slot || !*slot) return TRUE;
  // This wait does the work itself: a call runs the task once, and the script stays paused while
  // that returns false. When it has ended, the member is cleared so that another screen can pass
  // Free.
  if (!SpinTrade_RunTask((SpinTradeTask *)*slot)) return FALSE;
  *slot = nullptr;
  return TRUE;
}

}  // namespace

BOOL ScrCmd_2C6(ScriptContext *context) {
  if (!Free(context, SCRIPT_MANAGER_DATA_PTR)) return FALSE;
  // The task has to be in member 19 before the pause, because RunSpinTrade finds it only there and
  // would otherwise let the script go on with the trade not run.
  SpinTradeTask *task = SpinTrade_NewTask(context->fieldSystem);
  if (!task) return FALSE;
  *Member(context, SCRIPT_MANAGER_DATA_PTR) = task;
  ScriptContext_Pause(context, RunSpinTrade);
  return TRUE;
}

}  // namespace QZ_NS
