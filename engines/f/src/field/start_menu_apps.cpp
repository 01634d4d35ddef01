// The start menu's applications: each option's open function, called once
// the field has faded out, and the return handlers that read what the
// application left and chain to the next one, reopen the menu over the
// restarted field map, or close it.
#include "f/start_menu_apps.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/mail_app.h"
#include "f/voskzuv.h"
#include "f/field_app_launchers.h"
#include "f/field_item_use.h"
#include "f/field_moves.h"
#include "f/journal.h"
#include "f/town_map.h"
#include "f/item.h"
#include "f/field_clock.h"
#include "f/party.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/start_menu.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/field_music.h"
#include "f/minor_save_blocks.h"
#include "f/sound_bgm.h"
#include "f/trainer_card.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

// Filled from the ROM: the pockets of the bag that picks an item to give,
// ended by 0xFF.
QZ_MACHDATA static u8 sGiveBagPockets[10];
QZ_ASSET(QZ_GAME_CODE, "start_menu_apps_sGiveBagPockets", sGiveBagPockets, "u8")
// Filled from the ROM: the summary's move pages, ended by 0xFF.
QZ_MACHDATA static u8 sMovePages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "start_menu_apps_sMovePages", sMovePages, "u8")

namespace {

constexpr u32 HEAP_MENU = HEAP_FIELD;
constexpr u8 SENTENCE_KIND_CHAT = 2, SENTENCE_TYPE_EMPTY = 4;
constexpr u32 FIELD_MOVE_FLY = 1;
constexpr u32 MAILBOX_KIND_PARTY = 2;
// 0x30000 is 196608 bytes. This heap exists from StartMenu_EvolutionInit until the scene ends in
// StartMenu_Evolution.
constexpr u32 HEAP_EVOLUTION = 73, EVOLUTION_HEAP_SIZE = 0x30000;
constexpr u16 MUSIC_EVOLUTION = 1141;
constexpr u8 EVOLUTION_BY_LEVEL = 0, EVOLUTION_BY_ITEM = 3;

// What the move summary hands back to the party menu: the machine and the
// learn state.
struct SummaryExtra {
  // Zero means the move comes from levelling up. StartMenu_ExitSummary picks the party menu's mode
  // by this value.
  u16 item;
  // Used when item is zero; the machine path stores 0 here.
  u16 learnState;
};

// The evolution the party menu reported.
struct EvolutionRecord {
  u8 slot;
  u8 kind;
  u16 species;
  u32 method;
};

StartMenu *MenuOf(FieldTask *task) { return (StartMenu *)FieldTask_GetEnv(task); }

// The field map starts again under the menu, which is built anew (state 12).
void RestartAndReopen(FieldSystem *fs, StartMenu *menu) {
  // START_MENU_STATE_REOPEN waits until this map is running before it builds the menu, so the
  // handler can return at once.
  FieldSystem_StartFieldMap(fs);
  menu->state = START_MENU_STATE_REOPEN;
}

// A copy of the application's record, the application's freed.
template <typename T>
T *TakeRecord(StartMenu *menu) {
  // Needs a record in taskData. Afterwards taskData is free for the next application's record, and
  // the caller owns the copy and must free it. The copy is bytewise, so pointers inside it still
  // lead to the same objects.
  T *copy = (T *)Heap_Alloc(HEAP_MENU, sizeof(T));
  std::memcpy(copy, menu->taskData, sizeof(T));
  Heap_Free(menu->taskData);
  menu->taskData = nullptr;
  return copy;
}

// The slot travels with the bag: StartMenu_ExitBag reads it back when an item is used. The
// record's item context is passed by address, so the menu record must outlive the bag.
void ReopenBag(FieldSystem *fs, StartMenu *menu, u8 slot) {
  BagContext *bag = FieldSystem_OpenBag(fs, &menu->itemUseContext);
  BagContext_SetSelectedVrenSlot(bag, slot);
  menu->taskData = bag;
  StartMenu_SetCallback(menu, StartMenu_ExitBag);
}

void OpenPartyMenuFor(FieldSystem *fs, StartMenu *menu, u8 slot, u16 item, u8 mode) {
  PartyMenuArgs *args = PartyMenu_New(HEAP_MENU, fs, 0, mode);
  // Points into the menu record, which therefore has to stay alive while the party menu runs.
  args->fieldMoveContext = &menu->fieldMoveContext;
  args->slot = slot;
  args->item = item;
  // The arguments are complete before the application starts. They stay in taskData, where
  // StartMenu_ExitPartyMenu looks for the result.
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  menu->taskData = args;
  StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
}

// The bag again after a screen opened from it: its record, if any, freed.
BOOL BackToTheBag(FieldTask *task) {
  // Frees the record with a plain Heap_Free, so a record that needs its own free function must be
  // released and taskData cleared beforehand. The bag opens with slot 0 selected.
  StartMenu *menu = MenuOf(task);
  if (menu->taskData) Heap_Free(menu->taskData);
  menu->taskData = nullptr;
  ReopenBag(FieldTask_GetFieldSystem(task), menu, 0);
  return TRUE;
}

// The written mail goes into the creature at the slot, and the party menu
// attaches it.
void ProcessGivenMail(FieldSystem *fs, StartMenu *menu, MailAppArgs *mail, const StartMenuMailData *data, u8 mode) {
  // Takes over and frees the mail application's record, but just reads data, which the caller
  // still has to free.
  PartyMenuArgs *args = PartyMenu_New(HEAP_MENU, fs, 0, mode);
  args->fieldMoveContext = &menu->fieldMoveContext;
  args->item = data->item;
  args->slot = data->slot;
  // The text must reach the creature before the next line frees the record that holds it.
  MailApp_AddWrittenMailToVren(mail, Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), data->slot));
  MailAppArgs_Free(mail);
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  menu->taskData = args;
  StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
}

void PartyMenuOnSlot(FieldSystem *fs, StartMenu *menu, u8 slot) {
  // Brings the party menu back with its cursor on a given creature, after a screen that was opened
  // from it or a cancelled flight.
  menu->taskData = FieldSystem_OpenPartyMenu(fs, &menu->fieldMoveContext, slot);
  StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
}

// The summary on the one creature at the slot, choosing the move `move`
// replaces; what the party menu needs after it goes in the extra data.
void MoveSummary(FieldSystem *fs, StartMenu *menu, u8 slot, u16 move, u16 item, u16 learnState) {
  // StartMenu_ExitSummary knows this visit from a plain look by mode 2 together with the extra
  // data, so both have to be present.
  VoskelSummary *summary = FieldSystem_NewPartySummary(fs, HEAP_MENU, 2);
  summary->max = 1;
  summary->pos = slot;
  summary->move = move;
  // Limits the summary to the move pages.
  VoskelSummaryScreen_FlagVisiblePages(summary, sMovePages);
  FieldSystem_OpenSummaryScreen(fs, summary);
  // The summary's record has no place for the item and the learn state, so they wait in extraData
  // until StartMenu_ExitSummary builds the party menu's arguments.
  auto *extra = (SummaryExtra *)Heap_Alloc(HEAP_MENU, sizeof(SummaryExtra));
  extra->item = item;
  extra->learnState = learnState;
  menu->extraData = extra;
  menu->taskData = summary;
  StartMenu_SetCallback(menu, StartMenu_ExitSummary);
}

}  // namespace

// ---------------------------------------------------------------- open functions

BOOL StartMenu_OpenVoskzuv(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  VoskzuvArgs *args = (VoskzuvArgs *)Heap_Alloc(HEAP_MENU, sizeof(VoskzuvArgs));
  // Fields not set below stay zero.
  std::memset(args, 0, sizeof *args);
  args->voskzuv = SaveData_GetVoskzuv(fs->saveData);
  args->trainerInfo = SaveData_GetTrainerInfo(fs->saveData);
  args->timeOfDay = FieldSystem_GetTimeOfDay(fs);
  for (u32 i = 0; i < 4; i++)
    args->hiddenLocations[i] = (u8)SystemVars_CheckHiddenLocation(SaveData_GetVarsFlags(fs->saveData), i);
  // The memory belongs to the field system, so it outlasts these arguments, which are freed on
  // return.
  args->memory = fs->voskzuvMemory;
  FieldSystem_OpenVoskzuv(fs, args);
  menu->taskData = args;
  // Setting the callback is enough: StartMenu_Main has already moved to START_MENU_STATE_WAIT_APP,
  // and it calls this handler when the application ends.
  menu->callback = StartMenu_ExitVoskzuv;
  return TRUE;
}

BOOL StartMenu_OpenPartyMenu(FieldTask *task) {
  StartMenu *menu = MenuOf(task);
  // The party menu starts on the first creature.
  menu->taskData = FieldSystem_OpenPartyMenu(FieldTask_GetFieldSystem(task), &menu->fieldMoveContext, 0);
  menu->callback = StartMenu_ExitPartyMenu;
  return TRUE;
}

BOOL StartMenu_Bag(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  BagContext *bag = FieldSystem_OpenBag(fs, &menu->itemUseContext);
  // No creature has been chosen yet, so the selected slot starts at 0.
  BagContext_SetSelectedVrenSlot(bag, 0);
  FieldSystem_SaveStateIfCommunicationOff(fs);
  menu->taskData = bag;
  menu->callback = StartMenu_ExitBag;
  return TRUE;
}

BOOL StartMenu_TrainerCase(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  TrainerCase *trainerCase = TrainerCase_New(HEAP_MENU);
  TrainerCase_Init(1, 1, 0, 255, fs, trainerCase);
  FieldSystem_OpenTrainerCase(fs, trainerCase);
  menu->taskData = trainerCase;
  menu->callback = StartMenu_ExitTrainerCase;
  return TRUE;
}

BOOL StartMenu_Options(FieldTask *task) {
  StartMenu *menu = MenuOf(task);
  menu->taskData = FieldSystem_OpenOptionsMenu(FieldTask_GetFieldSystem(task));
  menu->callback = StartMenu_ExitOptions;
  return TRUE;
}

BOOL StartMenu_Chat(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  EasyChatArgs *args = EasyChatArgs_New(SENTENCE_KIND_CHAT, 0, fs->saveData, HEAP_MENU);
  EasyChatSentence sentence;
  EasyChatSentence_InitWithType(&sentence, SENTENCE_TYPE_EMPTY);
  EasyChatArgs_SetSentence(args, &sentence);
  FieldSystem_OpenEasyChat(fs, args);
  menu->taskData = args;
  menu->callback = StartMenu_ExitChat;
  return TRUE;
}

// ---------------------------------------------------------------- return handlers

BOOL StartMenu_ExitVoskzuv(FieldTask *task) {
  StartMenu *menu = MenuOf(task);
  // This changes just the map and the state, so the record can still be freed after it.
  RestartAndReopen(FieldTask_GetFieldSystem(task), menu);
  if (menu->taskData) Heap_Free(menu->taskData);
  menu->taskData = nullptr;
  return TRUE;
}

// The exit code decides where the chain goes next. A branch has to leave a new callback or state
// behind, because StartMenu_Main would otherwise call this handler again.
BOOL StartMenu_ExitPartyMenu(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  // Copied out first, since many of the branches store a new record in taskData.
  PartyMenuArgs *args = TakeRecord<PartyMenuArgs>(menu);
  const u8 result = args->exitCode;
  switch (result) {
  case PARTY_MENU_EXIT_CHOOSE_ITEM_TO_GIVE: {
    // One byte in extraData remembers the creature while the bag is open. StartMenu_ExitBag frees
    // it whether an item was picked or the bag was left.
    u8 *slot = (u8 *)Heap_Alloc(HEAP_MENU, 1);
    *slot = args->slot;
    menu->extraData = slot;
    // Built by hand rather than through ReopenBag, because this bag is limited to the pockets
    // listed in sGiveBagPockets.
    BagContext *bag = BagContext_CreateWithPockets(SaveData_GetBag(fs->saveData), sGiveBagPockets, HEAP_MENU);
    BagContext_Init(bag, fs->saveData, 1, (BagCursor *)fs->bagCursor);
    FieldSystem_StartBagApplication(fs, bag);
    menu->taskData = bag;
    StartMenu_SetCallback(menu, StartMenu_ExitBag);
    break;
  }
  case PARTY_MENU_EXIT_BACK_TO_BAG:
    ReopenBag(fs, menu, args->slot);
    break;
  case PARTY_MENU_EXIT_SUMMARY:
    // A plain look at the creature: no extra data is set, so StartMenu_ExitSummary goes back to
    // the party menu.
    menu->taskData = FieldSystem_GetPartyMenuVrenSummary(fs, args->slot);
    StartMenu_SetCallback(menu, StartMenu_ExitSummary);
    break;
  case PARTY_MENU_EXIT_MACHINE_MOVE_TO_FORGET:
    // The move comes from the machine, and the machine's item number goes along to mark this path
    // on return.
    MoveSummary(fs, menu, args->slot, Item_MoveForTMHM(args->item), args->item, 0);
    break;
  case PARTY_MENU_EXIT_LEVEL_UP_MOVE_TO_FORGET:
    // Item 0 marks the level-up path, and the learn state goes along so that the party menu can
    // carry on from it.
    MoveSummary(fs, menu, args->slot, args->move, 0, (u16)args->levelUpMoveState);
    break;
  case PARTY_MENU_EXIT_WRITE_MAIL: {
    menu->taskData = FieldSystem_LaunchMailApp_Write(fs, MAILBOX_KIND_PARTY, args->slot, Item_GetMailType(args->item));
    // The origin records whether the item was being given from the party menu or from the bag,
    // which decides the mode StartMenu_ExitMail uses afterwards.
    const u8 origin = args->mode == PARTY_MENU_MODE_GIVE_ITEM ? MAIL_ORIGIN_PARTY_GIVE : MAIL_ORIGIN_BAG_GIVE;
    menu->extraData = StartMenu_BuildMailData(args->item, origin, args->slot);
    StartMenu_SetCallback(menu, StartMenu_ExitMail);
    break;
  }
  case PARTY_MENU_EXIT_READ_MAIL:
    menu->taskData = FieldSystem_LaunchMailApp_ReadHeld(
        fs, Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), args->slot), HEAP_MENU);
    // With this origin StartMenu_ExitMail returns to the party menu on the same slot, whatever the
    // mail screen did.
    menu->extraData = StartMenu_BuildMailData(args->item, MAIL_ORIGIN_PARTY_READ, args->slot);
    StartMenu_SetCallback(menu, StartMenu_ExitMail);
    break;
  case PARTY_MENU_EXIT_ITEM_EVOLUTION:
  case PARTY_MENU_EXIT_LEVEL_UP_EVOLUTION: {
    // No application starts here. The evolution runs as states of the menu's own task, with the
    // field map still stopped.
    auto *record = (EvolutionRecord *)Heap_Alloc(HEAP_MENU, sizeof(EvolutionRecord));
    record->slot = args->slot;
    record->kind = result == PARTY_MENU_EXIT_ITEM_EVOLUTION ? EVOLUTION_BY_ITEM : EVOLUTION_BY_LEVEL;
    record->species = args->evolutionSpecies;
    record->method = args->evolutionType;
    menu->taskData = record;
    menu->state = START_MENU_STATE_EVOLUTION_INIT;
    break;
  }
  default:
    // Field moves come back as a range of exit codes: FIELD_MOVE_MENU_FIRST + 3 means move 3.
    // Other codes go by the mode the party menu was opened in, back to the bag or to the menu.
    // Party slots run from 0 to 5, so a slot of 6 or more becomes 0 for the bag.
    if (result >= FIELD_MOVE_MENU_FIRST && result < FIELD_MOVE_MENU_FIRST + FIELD_MOVE_COUNT) {  // a field move
      // The request lives on the stack, so the move's function may use it just during the call. It
      // gets the task, through which it can reach the menu and set what comes next.
      FieldMoveRequest request = {task, args->slot, (u16)(result - FIELD_MOVE_MENU_FIRST)};
      ((FieldMoveSetTask)FieldMove_GetTaskOrError(0, request.move))(&request, &menu->fieldMoveContext);
      break;
    }
    // Leave, and the results whose applications are not there yet.
    if (args->mode == PARTY_MENU_MODE_USE_ITEM || args->mode == PARTY_MENU_MODE_TEACH_MACHINE ||
        args->mode == PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN || args->mode == PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN ||
        args->mode == PARTY_MENU_MODE_EVOLUTION_ITEM)
      ReopenBag(fs, menu, args->slot < 6 ? args->slot : 0);
    else if (args->mode == PARTY_MENU_MODE_GIVE_FROM_BAG)
      ReopenBag(fs, menu, 0);
    else
      RestartAndReopen(fs, menu);
    break;
  }
  // The branches have copied what they need, so the local copy can go.
  Heap_Free(args);
  return TRUE;
}

BOOL StartMenu_ExitBag(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  // A local copy, so the branches can put another bag or application into taskData.
  BagContext *bag = TakeRecord<BagContext>(menu);
  const u16 item = BagContext_GetItem(bag);
  switch (BagContext_GetExitCode(bag)) {
  case 0: {  // use the chosen item: its use kind's function from the menu
    // The item's own data says which kind of use it has, and that kind selects the function.
    ItemMenuUseFunc use =
        (ItemMenuUseFunc)ItemUseFunction_Get(ITEM_USE_FUNC_MENU, (u32)Item_LoadParam(item, ITEM_PARAM_FIELD_USE_FUNC, HEAP_MENU));
    // Lives on the stack and ends with this call. The slot is the one that the bag was opened with
    // or last given.
    ItemMenuUseContext use_context = {task, item, BagContext_GetSelectedVrenSlot(bag)};
    // An item without a function for the menu leads back to the menu.
    if (use) use(&use_context, &menu->itemUseContext);
    else RestartAndReopen(fs, menu);
    break;
  }
  case 2:  // give the chosen item
    OpenPartyMenuFor(fs, menu, 0, item, PARTY_MENU_MODE_GIVE_FROM_BAG);
    break;
  case 1:  // the berry's tag
    StartMenu_ShowBerryTag(task, item);
    break;
  case 4: {  // an item for the creature in the extra data
    // The byte stored by StartMenu_ExitPartyMenu; slot 0 if there is none.
    const u8 slot = menu->extraData ? *(u8 *)menu->extraData : 0;
    if (menu->extraData) Heap_Free(menu->extraData);
    menu->extraData = nullptr;
    Voskel *creature = Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), slot);
    // Mail for a creature that holds nothing goes straight to the writing screen. If the creature
    // already holds an item, the party menu opens instead and handles the gift.
    if (item && Item_IsMail(item) && creature && Voskel_GetValue(creature, VOSKEL_VALUE_HELD_ITEM, nullptr) == 0) {
      menu->taskData = FieldSystem_LaunchMailApp_Write(fs, MAILBOX_KIND_PARTY, slot, Item_GetMailType(item));
      menu->extraData = StartMenu_BuildMailData(item, MAIL_ORIGIN_PARTY_GIVE, slot);
      StartMenu_SetCallback(menu, StartMenu_ExitMail);
      break;
    }
    // Item 0 means nothing was picked, and the party menu then opens in its ordinary mode on the
    // same creature.
    OpenPartyMenuFor(fs, menu, slot, item, item ? PARTY_MENU_MODE_GIVE_ITEM : PARTY_MENU_MODE_FIELD);
    break;
  }
  default:
    // A creature's slot kept for an item to give goes with the bag left.
    if (menu->extraData) Heap_Free(menu->extraData);
    menu->extraData = nullptr;
    RestartAndReopen(fs, menu);
    break;
  }
  Heap_Free(bag);
  return TRUE;
}

BOOL StartMenu_ExitTrainerCase(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  // The polish is read from the trainer case record, so it has to be saved before the record is
  // freed.
  TrainerCase_SaveBadgePolish(fs, (TrainerCase *)menu->taskData);
  TrainerCase_Free((TrainerCase *)menu->taskData);
  menu->taskData = nullptr;
  RestartAndReopen(fs, menu);
  return TRUE;
}

BOOL StartMenu_ExitOptions(FieldTask *task) {
  StartMenu *menu = MenuOf(task);
  // The options record is freed before the menu is asked to reopen; nothing in it is read here.
  Heap_Free(menu->taskData);
  menu->taskData = nullptr;
  RestartAndReopen(FieldTask_GetFieldSystem(task), menu);
  return TRUE;
}

BOOL StartMenu_ExitChat(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  EasyChatArgs *args = (EasyChatArgs *)menu->taskData;
  // The map starts in both cases. The difference is whether the menu returns or closes over it.
  FieldSystem_StartFieldMap(fs);
  if (args->unmodified) {
    menu->state = START_MENU_STATE_REOPEN;
  } else {
    // The sentence goes to the union room just while communication is running. It is part of the
    // arguments, so this happens before they are freed.
    if (CommServerClient_IsInitialized()) {
      UnionRoom_SetSentence(&args->sentence);
      UnionRoom_SetPendingSentence(fs->unionRoomMan, &args->sentence);
    }
    // A new sentence closes the menu after the fade, whereas an unchanged one brings the menu
    // back.
    menu->state = START_MENU_STATE_FADE_IN_CLOSE;
  }
  EasyChatArgs_Free(args);
  menu->taskData = nullptr;
  UnionRoomView_RefreshAllPlayers(fs->unionRoomView);
  return TRUE;
}

BOOL StartMenu_FlyDestinationSelected(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  // Read as four bytes, unlike the single byte that the give-item and evolution paths keep in
  // extraData, so whoever starts the flight must store a u32.
  const u32 slot = menu->extraData ? *(u32 *)menu->extraData : 0;
  if (menu->extraData) Heap_Free(menu->extraData);
  menu->extraData = nullptr;
  auto *map = (TownMapContext *)menu->taskData;
  menu->taskData = nullptr;
  // No destination chosen: the party menu comes back on the creature that was going to fly.
  if (!map || !map->flyChosen) {
    if (map) Heap_Free(map);
    PartyMenuOnSlot(fs, menu, (u8)slot);
    return TRUE;
  }
  Voskel *creature = Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), (s32)slot);
  // The target is the middle of a block of 32 tiles: block 3 gives 3 * 32 + 16 = 112.
  FlyContext *fly = FlyContext_New(HEAP_MENU, fs, creature, (u16)map->flyMapHeaderId, (s16)(map->flyBlockX * 32 + 16),
                                   (s16)(map->flyBlockZ * 32 + 16));
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry,
                        JournalEntry_CreateEventUsedMove(FIELD_MOVE_FLY, (u32)map->flyMapHeaderId, HEAP_MENU),
                        JOURNAL_ENTRY_LOCATION);
  // The map's record is read for the last time in the journal entry above.
  Heap_Free(map);
  FieldSystem_StartFieldMap(fs);
  // Here the callback is not a return handler but the function the task jumps to, with fly as its
  // environment, once START_MENU_STATE_HAND_OVER has freed the menu record.
  menu->callback = FieldMoves_FlyTask;
  menu->taskData = fly;
  menu->state = START_MENU_STATE_FADE_IN_HAND_OVER;
  return TRUE;
}

BOOL StartMenu_ExitSummary(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  VoskelSummary *summary = TakeRecord<VoskelSummary>(menu);
  // Both conditions mark the choice of a move to forget. Other visits return to the party menu on
  // the creature shown last.
  if (summary->mode == 2 && menu->extraData) {
    // Copied to the stack so that extraData can be freed and cleared before the next application
    // starts.
    const SummaryExtra extra = *(SummaryExtra *)menu->extraData;
    Heap_Free(menu->extraData);
    menu->extraData = nullptr;
    PartyMenuArgs *args =
        PartyMenu_New(HEAP_MENU, fs, 0, extra.item ? PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN : PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN);
    args->fieldMoveContext = &menu->fieldMoveContext;
    args->item = extra.item;
    // The learn state has a meaning on the level-up path alone, so the machine path passes 0.
    args->levelUpMoveState = extra.item ? 0 : extra.learnState;
    args->slot = summary->pos;
    args->move = summary->move;
    // The slot picked in the summary; the party menu does the replacing.
    args->moveSlot = summary->selectedMoveSlot;
    FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
    menu->taskData = args;
    StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
  } else {
    PartyMenuOnSlot(fs, menu, summary->pos);
  }
  Heap_Free(summary);
  return TRUE;
}

void StartMenu_ShowBerryTag(FieldTask *task, u16 item) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  Bag *bag = SaveData_GetBag(fs->saveData);
  BerryTagData *tag = BerryTagData_Alloc(HEAP_MENU);
  // The chosen berry goes in first, marked TRUE; the berries that can be browsed follow, marked
  // FALSE.
  BerryTagData_Add(tag, item, TRUE);
  u8 listed = 0;
  for (u32 berry = 0; berry < POCKET_BERRIES_SLOTS; berry++) {
    const u16 berryItem = Item_ForBerryNumber(berry);
    // Asking whether one could be removed tests whether the player has at least one. Nothing is
    // removed, and berries not owned are left out.
    if (!Bag_CanRemoveItem(bag, berryItem, 1, HEAP_MENU)) continue;
    BerryTagData_Add(tag, berryItem, FALSE);
    listed++;
  }
  u8 position = 0, scroll = 0;
  // The tag's list starts at the place where the cursor stood in the bag's berry pocket.
  BagCursor_GetFieldPocketPosition((const BagCursor *)fs->bagCursor, POCKET_BERRIES, &position, &scroll);
  // The last argument is 3 more than the berries listed, so five berries pass 8.
  BerryTagData_SetScroll(tag, scroll, position, (u8)(listed + 3));
  FieldSystem_OpenBerryTag(fs, tag);
  menu->taskData = tag;
  StartMenu_SetCallback(menu, StartMenu_ExitBerryTag);
}

BOOL StartMenu_ExitBerryTag(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  auto *tag = (BerryTagData *)menu->taskData;
  u8 position = 0, scroll = 0;
  // The scroll comes first here, while the cursor's functions take the position first, so the
  // order of the two matters.
  BerryTagData_GetScroll(tag, &scroll, &position);
  // The place reached on the tag screen is written back before the bag opens, so the bag shows the
  // same berry. BackToTheBag frees the tag afterwards.
  BagCursor_SetFieldPocketPosition((BagCursor *)fs->bagCursor, POCKET_BERRIES, position, scroll);
  return BackToTheBag(task);
}

void StartMenu_EvolutionInit(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  SaveData *save = fs->saveData;
  auto *record = (EvolutionRecord *)menu->taskData;
  Sound_StopWaveOutAndSequences();
  // Has to exist before Evolution_Begin, which is told to use it.
  Heap_Create(3, HEAP_EVOLUTION, EVOLUTION_HEAP_SIZE);
  Party *party = SaveData_GetParty(save);
  // Replaces the record in taskData, which the local pointer keeps reachable until it is freed
  // below. The flag is 1 for an evolution by level and 0 for one by item.
  menu->taskData = Evolution_Begin(party, Party_GetVoskelBySlotIndex(party, record->slot), record->species,
                                   SaveData_GetOptions(save), VoskelSummaryScreen_ShowContestData(save),
                                   SaveData_GetVoskzuv(save), SaveData_GetBag(save), SaveData_GetGameRecords(save),
                                   SaveData_GetVosktch(save), record->method, record->kind == EVOLUTION_BY_LEVEL ? 1 : 0,
                                   HEAP_EVOLUTION);
  // The slot outlives the record in extraData, so that the bag can select this creature again
  // afterwards.
  u8 *slot = (u8 *)Heap_Alloc(HEAP_MENU, 1);
  *slot = record->slot;
  menu->extraData = slot;
  Heap_Free(record);
}

void StartMenu_Evolution(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  auto *scene = (EvolutionScene *)menu->taskData;
  // Runs on each pass of its state until the scene reports that it is done. A null scene counts as
  // finished.
  if (scene && !Evolution_IsDone(scene)) return;
  if (scene) Evolution_Free(scene);
  menu->taskData = nullptr;
  // The scene is freed first because it was begun on this heap.
  Heap_Destroy(HEAP_EVOLUTION);
  Sound_StopBGM(MUSIC_EVOLUTION, 0);
  Sound_SetScene(0);
  // The sound was stopped for the scene, so the map's own music has to be started again.
  FieldBGM_PlayEffectiveForMapHeader(fs, (u32)fs->location->mapId);
  const u8 slot = menu->extraData ? *(u8 *)menu->extraData : 0;
  if (menu->extraData) Heap_Free(menu->extraData);
  menu->extraData = nullptr;
  // Both kinds of evolution return to the bag with the creature selected. The callback set there
  // takes the task out of the evolution state.
  ReopenBag(fs, menu, slot);
}

// These four records need nothing beyond the plain free in BackToTheBag.
BOOL StartMenu_ExitTownMap(FieldTask *task) { return BackToTheBag(task); }
BOOL StartMenu_ExitJournal(FieldTask *task) { return BackToTheBag(task); }
BOOL StartMenu_ExitKiblet(FieldTask *task) { return BackToTheBag(task); }
BOOL StartMenu_ExitVsRecorder(FieldTask *task) { return BackToTheBag(task); }

BOOL StartMenu_ExitSkaskandCase(FieldTask *task) {
  StartMenu *menu = MenuOf(task);
  // This record has its own free function. Clearing taskData afterwards keeps BackToTheBag from
  // freeing it twice.
  if (menu->taskData) SkaskandCaseAppData_Free(menu->taskData);
  menu->taskData = nullptr;
  return BackToTheBag(task);
}

// The caller stores the result in extraData, and StartMenu_ExitMail frees it.
StartMenuMailData *StartMenu_BuildMailData(u16 item, u8 origin, u8 slot) {
  StartMenuMailData *data = (StartMenuMailData *)Heap_Alloc(HEAP_MENU, sizeof(StartMenuMailData));
  data->item = item;
  data->slot = slot;
  data->origin = origin;
  return data;
}

BOOL StartMenu_ExitMail(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  StartMenu *menu = MenuOf(task);
  MailAppArgs *mail = (MailAppArgs *)menu->taskData;
  StartMenuMailData *data = (StartMenuMailData *)menu->extraData;
  // Both pointers are held locally and cleared now, as the functions below store new ones.
  menu->taskData = nullptr;
  menu->extraData = nullptr;
  const BOOL written = mail && MailApp_WasMailWritten(mail);
  // Without mail data the origin counts as reading from the bag. The branches that use data->slot
  // need another origin, so data is not null there.
  const u8 origin = data ? data->origin : (u8)MAIL_ORIGIN_BAG_READ;
  if (written && origin == MAIL_ORIGIN_PARTY_GIVE) {
    // The mode differs by origin, 12 from the party and 11 from the bag. ProcessGivenMail frees
    // mail, so this path must not do so again.
    ProcessGivenMail(fs, menu, mail, data, 12);
  } else if (written && origin == MAIL_ORIGIN_BAG_GIVE) {
    ProcessGivenMail(fs, menu, mail, data, 11);
  } else {
    // Mail was read or left unwritten: the creature stays as it is, and the player returns to the
    // party menu or the bag, depending on the origin.
    if (mail) MailAppArgs_Free(mail);
    if (origin == MAIL_ORIGIN_PARTY_GIVE || origin == MAIL_ORIGIN_PARTY_READ) PartyMenuOnSlot(fs, menu, data->slot);
    else ReopenBag(fs, menu, 0);
  }
  // Freed last, since the slot and item are read from it in the branches above.
  if (data) Heap_Free(data);
  return TRUE;
}

}  // namespace QZ_NS
