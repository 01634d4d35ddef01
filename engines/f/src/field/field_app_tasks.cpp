// Field tasks a script calls to run an application and write its result
// back once the application has ended: the naming screen, whose name goes
// to the player, a party creature, the record-mixing group or the tablet;
// a slot machine visit, whose coins and streak go to the save; the union
// room battle's party with its summaries; the sentence words; the
// dress-up; and the accessory shop.
#include "f/field_app_tasks.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/accessory_shop.h"
#include "f/bag.h"
#include "f/bag_context.h"
#include "f/evolution.h"
#include "f/field_app_launchers.h"
#include "f/field_clock.h"
#include "f/npc_trade_task.h"
#include "f/vosktch_save.h"
#include "f/voskzuv.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/image_clips.h"
#include "f/voskel_summary.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/game_records.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

QZ_MACHDATA u32 sSlotMachineSettings[SLOT_MACHINES];
QZ_ASSET(QZ_GAME_CODE, "field_app_tasks_sSlotMachineSettings", sSlotMachineSettings, "u32")

namespace {

constexpr u32 TRAINER_SCORE_SLOT_MACHINE = 5;

constexpr u32 PREVIOUS_NAME_LENGTH = 12;

Voskel *PartyCreature(FieldSystem *fs, s32 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), (u32)slot);
}

void NamingScreen_ApplyName(FieldSystem *fs, const NamingTask *t) {
  const NamingScreenArgs *args = t->args;
  switch (args->kind) {
  case NAMING_KIND_PLAYER:
    TrainerInfo_SetName((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), args->rawName);
    break;
  case NAMING_KIND_NICKNAME:
    if (Voskel *v = PartyCreature(fs, t->slot)) Voskel_SetValue(v, VOSKEL_VALUE_NICKNAME_AND_FLAG, args->rawName);
    break;
  case NAMING_KIND_GROUP:
    String_ToChars(args->text, SaveData_GetRecordMixedRNG(fs->saveData)->entries[0].groupName, GROUP_NAME_LENGTH);
    break;
  case NAMING_KIND_TABLET:
    MiscSaveBlock_SetTabletName((MiscSaveBlock *)SaveData_MiscSaveBlock(fs->saveData), args->text);
    break;
  default: break;
  }
}

}  // namespace

// Builds the record that FieldTask_NamingScreen works on and frees at its end. result may be null,
// and slot is read for nicknames alone. Where the old name goes depends on the kind: a nickname or
// group name goes to previous, while a player or tablet name is put into args->text itself.
void FieldTask_StartNamingScreen(FieldTask *task, u32 kind, u32 value, u32 maxLength, s32 slot, const u16 *name,
                                 u16 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  NamingTask *t = (NamingTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(NamingTask));
  std::memset(t, 0, sizeof *t);
  t->slot = slot;
  t->result = result;
  t->args = NamingScreenArgs_Init(HEAP_FIELD, kind, value, maxLength, (Options *)SaveData_GetOptions(fs->saveData));
  // Made for every kind, even where no old name is kept, because the task frees it without a test.
  t->previous = String_Init(PREVIOUS_NAME_LENGTH, HEAP_FIELD);
  if (kind == NAMING_KIND_NICKNAME) {
    if (Voskel *v = PartyCreature(fs, slot)) {
      t->args->gender = Voskel_GetValue(v, VOSKEL_VALUE_GENDER, nullptr);
      t->args->form = Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
    }
    if (name) String_CopyChars(t->previous, name);
  } else if (kind == NAMING_KIND_GROUP) {
    if (name) String_CopyChars(t->previous, name);
  } else if (name) {
    String_CopyChars(t->args->text, name);
  }
  FieldTask_InitCall(task, FieldTask_NamingScreen, t);
}

// One state per call: the map is finished, the application run, the map started again, and the
// fourth call writes the name back and frees the record. The state lives in NamingTask, not in the
// field task's own state word, and the shared increment at the bottom moves it on.
BOOL FieldTask_NamingScreen(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  NamingTask *t = (NamingTask *)FieldTask_GetEnv(task);
  switch (t->state) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1: FieldTask_RunApplication(task, &gNamingScreenAppTemplate, t->args); break;
  case 2: FieldTransition_StartMap(task); break;
  default: {
    NamingScreenArgs *args = t->args;
    // A nickname equal to the old one is turned into the unchanged result, so it isn't applied and
    // the script can tell it from a new name.
    if (args->kind == NAMING_KIND_NICKNAME && String_Compare(args->text, t->previous) == 0)
      args->result = NAMING_RESULT_UNCHANGED;
    // The search must come before NamingScreen_ApplyName: once the name stands in entry 0, the
    // collection could contain it and a new name would look like a known one.
    if (args->kind == NAMING_KIND_GROUP &&
        RecordMixedRNG_DoesCollectionContainGroup(SaveData_GetRecordMixedRNG(fs->saveData), args->rawName))
      args->result = NAMING_RESULT_GROUP_KNOWN;
    if (args->result == NAMING_RESULT_APPLIED) NamingScreen_ApplyName(fs, t);
    if (t->result) *t->result = (u16)args->result;
    // The arguments hold the name that NamingScreen_ApplyName reads and the result handed to the
    // script, so they're freed after both steps; t goes last because it holds the pointers.
    NamingScreenArgs_Free(args);
    String_Free(t->previous);
    Heap_Free(t);
    return TRUE;
  }
  }
  t->state++;
  return FALSE;
}

// Deals the settings out to the machines by a shuffle that depends on the table and on the
// record-mixing number alone. While that number stays the same, the same machine gives the same
// setting, whatever the game has drawn from LCRNG in between.
u32 SlotMachine_GetMachineSetting(SaveData *save, u32 machine) {
  u32 settings[SLOT_MACHINES];
  std::memcpy(settings, sSlotMachineSettings, sizeof settings);
  // The generator is shared, so its seed is kept here and put back after the shuffle; otherwise a
  // visit would throw the rest of the game onto the record-mixing sequence.
  const u32 seed = LCRNG_GetSeed();
  LCRNG_SetSeed(RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save)));
  // Pass i makes SLOT_MACHINES - 1 - i swaps, and the last pass none; four machines would take 3 +
  // 2 + 1 + 0 = 6 draws. Both the number and the order of draws decide which machine gets which
  // setting, so a change to either loop deals them anew.
  for (u32 i = 0; i < SLOT_MACHINES; i++) {
    for (u32 n = 0; n < SLOT_MACHINES - 1 - i; n++) {
      const u32 k = LCRNG_Next() % SLOT_MACHINES;
      const u32 swap = settings[i];
      settings[i] = settings[k];
      settings[k] = swap;
    }
  }
  LCRNG_SetSeed(seed);
  // The test follows the restore of the seed, so a bad number leaves the generator as it was too.
  // If the assertion returns, the first machine's setting is used.
  if (machine >= SLOT_MACHINES) {
    ErrorHandling_AssertFail();
    machine = 0;
  }
  return settings[machine];
}

// The game plays with a copy of the coins held in the visit record; the save's coins change when
// FieldTask_SlotMachine ends the visit. The trainer score is raised here, so the visit counts
// whatever its outcome.
void FieldTask_PlaySlotMachine(FieldTask *task, u32 machine) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SlotMachineVisit *v = (SlotMachineVisit *)Heap_Alloc(HEAP_FIELD, sizeof(SlotMachineVisit));
  std::memset(v, 0, sizeof *v);
  v->coins = Coins_GetValue(SaveData_GetCoins(fs->saveData));
  v->startedAt = GetTimestamp();
  v->args.coins = &v->coins;
  v->args.records = SaveData_GetGameRecords(fs->saveData);
  v->args.bestStreak = 0;
  v->args.frameStyle = Options_Frame((const Options *)SaveData_GetOptions(fs->saveData));
  v->args.setting = SlotMachine_GetMachineSetting(fs->saveData, machine);
  GameRecords_IncrementTrainerScore(v->args.records, TRAINER_SCORE_SLOT_MACHINE);
  FieldTask_InitCall(task, FieldTask_SlotMachine, v);
}

BOOL FieldTask_SlotMachine(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SlotMachineVisit *v = (SlotMachineVisit *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldSystem_StartSlotMachine(fs, &v->args);
    (*state)++;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  u16 *coins = SaveData_GetCoins(fs->saveData);
  // Takes the coins from before and after the visit, so it must run before Coins_SetValue
  // overwrites the old number. The elapsed time is cut to whole sixties: 150 gives 2, 59 gives 0.
  TVSegment_Save_RecordsSlotGameMaster(fs, Coins_GetValue(coins), v->coins,
                                       (u32)(TimeElapsed(v->startedAt, GetTimestamp()) / 60));
  Coins_SetValue(coins, v->coins);
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  // The saved streak can rise but not fall here: with 5 saved, a visit's best of 3 leaves 5 and
  // one of 8 stores 8.
  if (SystemVars_GetConsecutiveBonusRoundWins(vars) < v->args.bestStreak)
    SystemVars_SetConsecutiveBonusRoundWins(vars, (u16)v->args.bestStreak);
  Heap_Free(v);
  return TRUE;
}

// ---------------------------------------------------------------- the union room battle's party

namespace {

constexpr u8 UNION_ROOM_PARTY_LIMITS = 0x22, UNION_ROOM_MAX_LEVEL = 30;
constexpr u8 PARTY_SLOT_CONFIRMED = 6, PARTY_SLOT_CANCELLED = 7;
constexpr u8 SENTENCE_KIND_ONE_WORD = 0, SENTENCE_KIND_TWO_WORDS = 1;
constexpr u32 HEAP_SHOP = 4;

}  // namespace

// Hands the caller the menu record before the menu has run; its fields hold the outcome once the
// task has ended.
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForUnionRoomBattle(FieldTask *task, u32 heapId) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (UnionRoomBattleParty *)Heap_Alloc(heapId, sizeof(UnionRoomBattleParty));
  std::memset(t, 0, sizeof *t);
  t->heapId = heapId;
  t->partyMenu = PartyMenu_New(heapId, fs, 0, PARTY_MENU_MODE_LINK_SELECTION);
  t->partyMenu->selectionCounts = UNION_ROOM_PARTY_LIMITS;
  t->partyMenu->levelLimit = UNION_ROOM_MAX_LEVEL;
  FieldTask_InitCall(task, FieldTask_SelectUnionRoomBattleParty, t);
  return t->partyMenu;
}

// Menu and summary take turns until the player confirms or cancels. Picking slot 2 goes through
// states 0, 1, 2, 3 and back to 0, with the same menu record opened again; a later 6 or 7 leads
// from state 1 to 4, which ends the task.
BOOL FieldTask_SelectUnionRoomBattleParty(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (UnionRoomBattleParty *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
  case 0:
    FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, t->partyMenu);
    *state = 1;
    break;
  case 1: {
    if (FieldSystem_IsRunningApplication(fs)) break;
    const u8 slot = t->partyMenu->slot;
    if (slot == PARTY_SLOT_CONFIRMED || slot == PARTY_SLOT_CANCELLED) {
      UnionRoom_SendPartySelectionResult(slot == PARTY_SLOT_CONFIRMED ? 1 : 2);
      *state = 4;
    } else {
      *state = 2;
    }
    break;
  }
  case 2:
    t->summary = FieldSystem_NewPartySummary(fs, t->heapId, 0);
    t->summary->zuzIndex = t->partyMenu->slot;
    FieldSystem_OpenSummaryScreen(fs, t->summary);
    *state = 3;
    break;
  case 3:
    if (FieldSystem_IsRunningApplication(fs)) break;
    // State 2 makes a new summary for each look, so without this free they'd pile up in the heap
    // while the menu and the summary alternate.
    Heap_Free(t->summary);
    t->summary = nullptr;
    *state = 0;
    break;
  default:
    Heap_Free(t);  // the party menu's record stays with the script
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the sentence words

void FieldTask_ChooseSentenceWords(FieldTask *task, u16 *result, u16 *firstWord, u16 *secondWord) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (SentenceWordsTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(SentenceWordsTask));
  t->result = result;
  t->firstWord = firstWord;
  t->secondWord = secondWord;
  // A null secondWord asks for one word, and the finishing step tests the same pointer. The words
  // are read here as well as written later, so the caller must have set them before the call.
  if (secondWord) {
    t->args = EasyChatArgs_New(SENTENCE_KIND_TWO_WORDS, 0, fs->saveData, HEAP_FIELD_TASKS);
    EasyChatArgs_SetTwoWords(t->args, *firstWord, *secondWord);
  } else {
    t->args = EasyChatArgs_New(SENTENCE_KIND_ONE_WORD, 0, fs->saveData, HEAP_FIELD_TASKS);
    EasyChatArgs_SetOneWord(t->args, *firstWord);
  }
  FieldTask_InitCall(task, static_cast<BOOL (*)(FieldTask *)>(FieldTask_ChooseSentenceWords), t);
}

BOOL FieldTask_ChooseSentenceWords(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (SentenceWordsTask *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
  case 0:
    FieldSystem_OpenEasyChat(fs, t->args);
    *state = 1;
    return FALSE;
  case 1:
    if (!FieldSystem_IsRunningApplication(fs)) *state = 2;
    return FALSE;
  default:
    if (EasyChatArgs_IsUnmodified(t->args) || !EasyChatArgs_WasUpdated(t->args)) {
      *t->result = 0;
    } else {
      *t->result = 1;
      if (t->secondWord) {
        u16 words[2];
        EasyChatArgs_CopyTwoWordsTo(t->args, words);
        *t->firstWord = words[0];
        *t->secondWord = words[1];
      } else {
        *t->firstWord = EasyChatArgs_GetOneWord(t->args);
      }
    }
    EasyChatArgs_Free(t->args);
    Heap_Free(t);
    return TRUE;
  }
}

// ---------------------------------------------------------------- the dress-up

DressUpArgs *DressUpArgs_New(SaveData *save, s32 slot, u32 value, u32 *resultWord, u32 heapId) {
  auto *args = (DressUpArgs *)Heap_Alloc(heapId, sizeof(DressUpArgs));
  std::memset(args, 0, sizeof *args);
  ImageClips *clips = SaveData_GetImageClips(save);
  args->creature = Party_GetVoskelBySlotIndex(SaveData_GetParty(save), slot);
  args->photo = ImageClips_GetDressUpPhoto(clips, 0);
  args->fashionCase = ImageClips_GetFashionCase(clips);
  args->options = SaveData_GetOptions(save);
  args->records = SaveData_GetGameRecords(save);
  args->trainerInfo = SaveData_GetTrainerInfo(save);
  args->result = resultWord;
  args->value = value;
  return args;
}

void FieldTask_StartDressUp(FieldTask *task, u16 *result, SaveData *save, s32 slot, u32 value) {
  auto *t = (DressUpTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(DressUpTask));
  std::memset(t, 0, sizeof *t);
  t->result = result;
  // t comes first because the arguments keep the address of its resultWord.
  t->args = DressUpArgs_New(save, slot, value, &t->resultWord, HEAP_FIELD_TASKS);
  FieldTask_InitCall(task, FieldTask_DressUp, t);
}

BOOL FieldTask_DressUp(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (DressUpTask *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldSystem_StartDressUp(fs, t->args);
    *state = 1;
    return FALSE;
  }
  // Once the application has ended, its answer is narrowed to yes or no: 1 gives the script 1,
  // while 0, 2 or anything else gives 0.
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  *t->result = t->resultWord == 1 ? 1 : 0;
  Heap_Free(t->args);
  Heap_Free(t);
  return TRUE;
}

// ---------------------------------------------------------------- the link trade

namespace {

constexpr u32 TRAINER_SCORE_LINK_TRADE = 16, GAME_RECORD_WIFI_TRADES = 113;
constexpr u32 HEAP_TRADE_EVOLUTION = 26, TRADE_EVOLUTION_HEAP_SIZE = 0x30000;
constexpr u8 EVOLUTION_BY_TRADE = 1;
constexpr u32 EVOLUTION_FLAGS_TRADE = 4;
constexpr u32 TIME_OF_DAY_KIND_WIFI = 3;

// The scene's light: evening 1, night and late night 2, else 0.
u32 TimeOfDayKind(FieldSystem *fs) {
  if (CommManager_IsConnectedToWifi()) return TIME_OF_DAY_KIND_WIFI;
  switch (FieldSystem_GetTimeOfDay(fs)) {
  case 2: return 1;
  case 3:
  case 4: return 2;
  default: return 0;
  }
}

}  // namespace

// partner, sent and received are allocated here and owned by args; the other pointers are lent by
// the save and the field. TradeRoomArgs_Free must match this call one to one.
void TradeRoomArgs_Init(TradeRoomArgs *args, FieldSystem *fs) {
  SaveData *save = fs->saveData;
  args->fieldSystem = fs;
  args->trainerInfo = SaveData_GetTrainerInfo(save);
  args->party = SaveData_GetParty(save);
  args->saveBlock9 = SaveData_SaveTable(save, 9);
  args->saveData = save;
  args->wifiHistory = SaveData_WiFiHistory(save);
  args->options = SaveData_GetOptions(save);
  args->journalEntry = fs->journalEntry;
  args->records = SaveData_GetGameRecords(save);
  args->index = SaveData_GetVoskzuv(save);
  args->voskzuvMode = Voskzuv_IsNationalZuvObtained(args->index);
  args->partner = (TrainerInfo *)Heap_Alloc(HEAP_FIELD_TASKS, TrainerInfo_Size());
  std::memset(args->partner, 0, TrainerInfo_Size());
  args->sent = Voskel_New(HEAP_FIELD_TASKS);
  args->received = Voskel_New(HEAP_FIELD_TASKS);
}

void TradeRoomArgs_Free(TradeRoomArgs *args) {
  Heap_Free(args->partner);
  Heap_Free(args->sent);
  Heap_Free(args->received);
}

void FieldTask_StartLinkTrade(FieldTask *task) {
  auto *t = (LinkTrade *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(LinkTrade));
  std::memset(t, 0, sizeof *t);
  FieldTask_InitCall(task, FieldTask_LinkTrade, t);
}

// Loops from trade to trade: room (2), check (3), trade scene (4), evolution (5 and 6), counting
// (7), then the room again. The one way out is state 3 when the room closed without an agreed
// trade; there the room's records and the task's are freed.
BOOL FieldTask_LinkTrade(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (LinkTrade *)FieldTask_GetEnv(task);
  SaveData *save = fs->saveData;
  switch (t->state) {
  case 0:
    if (!CommManager_IsConnectedToWifi()) FieldTransition_FinishMap(task);
    t->state = 1;
    return FALSE;
  case 1:
    // Stands outside the loop: state 7 returns to 2, so the three records are made once and serve
    // for each trade. Going back to 1 would lose their pointers and leak them.
    TradeRoomArgs_Init(&t->room, fs);
    t->state = 2;
    [[fallthrough]];
  case 2:
    FieldTask_RunApplication(task, &gTradeRoomAppTemplate, &t->room);
    t->state = 3;
    return FALSE;
  case 3:
    if (!t->room.tradeAgreed) {
      TradeRoomArgs_Free(&t->room);
      Heap_Free(t);
      return TRUE;
    }
    t->state = 4;
    return FALSE;
  case 4:
    t->scene.partner = t->room.partner;
    t->scene.sent = Voskel_GetBoxVoskel(t->room.sent);
    t->scene.received = Voskel_GetBoxVoskel(t->room.received);
    t->scene.options = SaveData_GetOptions(save);
    t->scene.one = 1;
    t->scene.timeOfDayKind = TimeOfDayKind(fs);
    FieldTask_RunApplication(task, &gTradeSequenceAppTemplate, &t->scene);
    t->state = 5;
    return FALSE;
  case 5: {
    const u16 item = (u16)Voskel_GetValue(t->room.received, VOSKEL_VALUE_HELD_ITEM, nullptr);
    u32 method = 0;
    const u16 target = Voskel_GetEvolutionTargetSpecies(nullptr, t->room.received, EVOLUTION_BY_TRADE, item, &method);
    // No target skips state 6 as well, which keeps Heap_Destroy there paired with Heap_Create
    // below.
    if (!target) {
      t->state = 7;
      return FALSE;
    }
    Heap_Create(3, HEAP_TRADE_EVOLUTION, TRADE_EVOLUTION_HEAP_SIZE);
    // The evolution works on the room's received creature, not on the one in the party; state 6
    // copies the outcome over.
    t->evolution = Evolution_Begin(nullptr, t->room.received, target, SaveData_GetOptions(save),
                                   VoskelSummaryScreen_ShowContestData(save), SaveData_GetVoskzuv(save),
                                   SaveData_GetBag(save), SaveData_GetGameRecords(save), SaveData_GetVosktch(save), method,
                                   EVOLUTION_FLAGS_TRADE, HEAP_TRADE_EVOLUTION);
    t->state = 6;
    return FALSE;
  }
  case 6:
    if (t->evolution && !Evolution_IsDone(t->evolution)) return FALSE;
    if (t->room.tradedSlot < Party_GetCurrentCount(SaveData_GetParty(save)))
      Voskel_Copy(t->room.received, Party_GetVoskelBySlotIndex(SaveData_GetParty(save), (s32)t->room.tradedSlot));
    // The evolution was begun on this heap, so it must be freed before the heap is destroyed.
    if (t->evolution) Evolution_Free(t->evolution);
    t->evolution = nullptr;
    Heap_Destroy(HEAP_TRADE_EVOLUTION);
    t->state = 7;
    return FALSE;
  default:
    t->room.tradeCount++;
    GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(save), TRAINER_SCORE_LINK_TRADE);
    if (CommManager_IsConnectedToWifi()) GameRecords_IncrementRecordValue(SaveData_GetGameRecords(save), GAME_RECORD_WIFI_TRADES);
    // Must be cleared before the room opens again, or leaving it without a trade could look agreed
    // in state 3 and play the last trade once more.
    t->room.tradeAgreed = 0;
    t->state = 2;
    return FALSE;
  }
}

// ---------------------------------------------------------------- the accessory shop

// A shop that couldn't be made calls no task: the script goes on.
void AccessoryShop_Init(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  if (AccessoryShop *shop = AccessoryShop_New(HEAP_SHOP, fs->saveData, fs->bgConfig))
    FieldTask_InitCall(task, FieldTask_AccessoryShop, shop);
}

BOOL FieldTask_AccessoryShop(FieldTask *task) {
  AccessoryShop *shop = (AccessoryShop *)FieldTask_GetEnv(task);
  // Called anew on each run of the task; a result other than 1 keeps the shop open.
  if (AccessoryShop_Main(shop) != 1) return FALSE;
  AccessoryShop_Free(shop);
  return TRUE;
}

}  // namespace QZ_NS
