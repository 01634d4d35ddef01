// The field system's small services to the scripts and the facilities:
// the facilities' generator seeded each day from the friend group's value,
// the badges' shine worn down by the days passed, and the tower's partner
// room by its map; the trainer card record another player is sent and the
// partner's shown; the facilities' partner record and party choice.
#include "e/script_support.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "e/bag.h"
#include "e/coins_card.h"
#include "e/field_app_launchers.h"
#include "e/field_clock.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"
#include "e/wifi_history.h"

namespace QZ_NS {

namespace {
// Serves the facilities and the trainer cards out of the save data. The facility generator keeps
// one state in the frontier data, and the seeds handed out are derived from it with a second
// multiplier. A trainer card record is filled, given its check value last, exchanged through the
// union room and checked on a private copy before it is shown. The card view and the party choice
// are step-driven field tasks that own a heap block, wait on the screens they open and free the
// block at the end.
enum : u32 { SHINE_BADGES = 8, SHINE_LOSS_A_DAY = 10, SHINE_MAX = 200 };
} // namespace

// The product wraps modulo 2^32 by unsigned arithmetic, which the generator relies on. A state of
// 0 gives 1, and 1 gives 48828126.
u32 FacilityRandom_Step48828125(u32 x) { return x * 48828125u + 1u; }
u32 FacilityRandom_Step1566083941(u32 x) { return x * 1566083941u + 1u; }

void FacilityRandom_SeedDaily(SaveData *save) {
  const u32 daily = sub_0202C7DC(Save_FriendGroup_Get(save));
  sub_0202D638(Save_FrontierData_Get(save), FacilityRandom_Step1566083941(daily));
}

namespace {
enum : u32 { PRINT_FIRST = 20, PRINT_SECOND = 50, PRINT_THIRD = 100 };
// The frontier data's marks of each tier: given, and seen a second time.
enum : u32 { PRINT_GIVEN_1 = 13, PRINT_GIVEN_2 = 0, PRINT_GIVEN_3 = 1, PRINT_AGAIN_1 = 14, PRINT_AGAIN_2 = 2, PRINT_AGAIN_3 = 3 };
enum : u32 { BIT_TEST = 0, BIT_SET = 1 };

u32 BestStreak(SaveData *save) { return FrontierSave_GetStat(Save_Frontier_GetStatic(save), 0, FRONTIER_NO_FRIEND); }
BOOL Bit(SaveData *save, u32 bit) { return sub_0202D5DC(Save_FrontierData_Get(save), bit, BIT_TEST) != 0; }
u32 Mark(SaveData *save, u32 bit, u32 tier) {
  sub_0202D5DC(Save_FrontierData_Get(save), bit, BIT_SET);
  return tier;
}
BOOL AllGiven(SaveData *save) { return Bit(save, PRINT_GIVEN_1) && Bit(save, PRINT_GIVEN_2) && Bit(save, PRINT_GIVEN_3); }
} // namespace

// Gives at most one tier a call, lowest first, and marks it as given. With a best streak of 120
// and no marks, four calls in a row answer 1, 2, 3 and 0; with 60, the third already answers 0.
u32 AwardFacilityPrint(SaveData *save) {
  const u32 best = BestStreak(save);
  if (best < PRINT_FIRST || AllGiven(save)) return 0;
  if (!Bit(save, PRINT_GIVEN_1)) return Mark(save, PRINT_GIVEN_1, 1);
  if (best < PRINT_SECOND) return 0;
  if (!Bit(save, PRINT_GIVEN_2)) return Mark(save, PRINT_GIVEN_2, 2);
  if (best < PRINT_THIRD || Bit(save, PRINT_GIVEN_3)) return 0;
  return Mark(save, PRINT_GIVEN_3, 3);
}

// Walks the same tiers as AwardFacilityPrint but sets no mark, so asking changes nothing. It
// answers 1 to 3 for the tier next due, or 4 to 6 when that tier's second-time mark is set. Keep
// limits and order equal in both methods, or they would name different tiers.
u32 GetFacilityPrintState(SaveData *save) {
  const u32 best = BestStreak(save);
  if (best < PRINT_FIRST || AllGiven(save)) return 0;
  if (!Bit(save, PRINT_GIVEN_1)) return Bit(save, PRINT_AGAIN_1) ? 4 : 1;
  if (best < PRINT_SECOND) return 0;
  if (!Bit(save, PRINT_GIVEN_2)) return Bit(save, PRINT_AGAIN_2) ? 5 : 2;
  if (best >= PRINT_THIRD && !Bit(save, PRINT_GIVEN_3)) return Bit(save, PRINT_AGAIN_3) ? 6 : 3;
  return 0;
}

namespace {
enum : u32 { CHALLENGE_MODE = 0, CHALLENGE_SEED = 10, STEPS_PER_SET = 24, COUNT_READ = 0 };

u32 KeepSeed(SaveData *save, u32 seed) {
  sub_0202D308(sub_0202D908(save), CHALLENGE_SEED, &seed);
  return seed;
}
} // namespace

// Moves the stored state on by one step, then derives the seed from the new state with the other
// multiplier. From a state of 0, the stored state becomes 1 and the seed 48828126.
u32 FacilityRandom_NextSeed(SaveData *save) {
  FrontierData *data = Save_FrontierData_Get(save);
  const u32 state = FacilityRandom_Step1566083941(sub_0202D63C(data));
  sub_0202D638(data, state);
  return KeepSeed(save, FacilityRandom_Step48828125(state));
}

// Rebuilds a seed without moving the stored state. The state is stepped once and then 24 times for
// each set counted, so 2 sets make 49 steps. With 0 sets the result equals the seed
// FacilityRandom_NextSeed gave when it stored this state.
u32 FacilityRandom_SeedForStreak(SaveData *save) {
  FrontierData *data = Save_FrontierData_Get(save);
  const u32 mode = sub_0202D284(sub_0202D908(save), CHALLENGE_MODE, nullptr);
  const u32 sets = sub_0202D57C(data, mode, COUNT_READ);
  u32 seed = FacilityRandom_Step48828125(sub_0202D63C(data));
  for (u32 i = 0; i < sets * STEPS_PER_SET; i++) seed = FacilityRandom_Step48828125(seed);
  return KeepSeed(save, seed);
}

namespace {
enum : u32 { LANDMARK_BANK = 279, WIDTH_FONT = 0 };
} // namespace

u32 MsgData_ReadMsgIntoStringAndGetWidth(MsgData *bank, u32 message, String *string) {
  ReadMsgDataIntoString(bank, message, string);
  return FontID_String_GetWidth(WIDTH_FONT, string, 0);
}

void MapID_GetLandmarkName(u32 map, u32 heapId, String *string) {
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, LANDMARK_BANK, heapId);
  if (!bank) return;  // the bank's archive already said why
  ReadMsgDataIntoString(bank, MapHeader_GetMapSec(map), string);
  DestroyMsgData(bank);
}

BOOL FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(FieldSystem *fs) {
  return fs->location->mapId == MAP_TOWER_MULTI_PARTNER_ROOM;
}

// A shine at or past its most can't have come from the game: it is cleared.
void DecayBadgeShine(SaveData *save, s32 days) {
  // A count of 0 or below changes nothing; a negative one would become a huge loss in the unsigned
  // product below.
  if (days <= 0) return;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  u32 *shine = TrainerCard_GetBadgeShininessArr(Save_TrainerCard_Get(save));
  const u32 loss = (u32)days * SHINE_LOSS_A_DAY;
  for (u32 badge = 0; badge < SHINE_BADGES; badge++) {
    if (!PlayerProfile_TestBadgeFlag(profile, badge)) continue;
    // Taken as signed, so a stored value with its top bit set counts as below zero and is reset to
    // 0.
    const s32 value = (s32)GetShininessOfBadgeI(badge, shine);
    if (value <= 0) {
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    if (value >= (s32)SHINE_MAX) {
      QJX_AssertFail();
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    // The comparison keeps the unsigned subtraction from wrapping: after 3 days the loss is 30, so
    // 45 becomes 15 and 25 becomes 0.
    SetShininessOfBadgeI(badge, (u32)value > loss ? (u32)value - loss : 0, shine);
  }
}

namespace {
enum : u32 { CARD_BADGES = 16, CARD_STAR_RECORD = 100, CARD_LINKS_MAX = 999999, CARD_COUNT_MAX = 9999 };
constexpr u16 kStarFlags[] = {241, 388};
constexpr u32 kStarRecords[] = {0, 2, 4, 6, 8};

// The getter caps each statistic, and the total is cut again at the card field's limit: with a cap
// of 9999, 6000 and 5000 give 9999.
u32 Sum(GameStats *stats, std::initializer_list<u32> ids, u32 cap) {
  u32 sum = 0;
  for (u32 id : ids) sum += GameStats_GetCapped(stats, id);
  return sum > cap ? cap : sum;
}

void SetDate(u8 *out, const RTC_Date &date) {
  out[0] = (u8)date.year, out[1] = (u8)date.month, out[2] = (u8)date.day;
}
} // namespace

u32 sub_020691E8(FieldSystem *fs) {
  SaveData *save = fs->saveData;
  VarsFlags *flags = Save_VarsFlags_Get(save);
  u32 stars = 0;
  if (CheckGameClearFlag(flags)) stars++;
  if (Voskzuv_NationalZuvIsComplete(Save_Voskzuv_Get(save))) stars++;
  FrontierSave *frontier = Save_Frontier_GetStatic(save);
  for (u32 id : kStarRecords) {
    // One record at 100 or more is enough; the break keeps further ones from adding more than this
    // single star.
    if (FrontierSave_GetStat(frontier, id, FRONTIER_NO_FRIEND) >= CARD_STAR_RECORD) {
      stars++;
      break;
    }
  }
  for (u16 flag : kStarFlags)
    if (CheckScriptFlag(flags, flag)) stars++;
  return stars;
}

// XORs the record's little-endian 16-bit words; 0x1234 and 0x00FF give 0x12CB. The check and
// arrival fields are zeroed in a copy first, so the value is the same before and after they are
// filled. Two bytes are taken at a time, so the record's size must stay even.
u16 TrainerCard_CheckValue(const TrainerCardRecord *card) {
  TrainerCardRecord copy = *card;
  copy.check = copy.arrival = 0;
  const u8 *bytes = reinterpret_cast<const u8 *>(&copy);
  u16 value = 0;
  for (u32 i = 0; i < sizeof(copy); i += 2) value ^= (u16)(bytes[i] | bytes[i + 1] << 8);
  return value;
}

void TrainerCard_BuildRecord(u32 flag, u32 playTime, u32 byte2, u32 byte5, FieldSystem *fs, void *out) {
  auto *card = static_cast<TrainerCardRecord *>(out);
  SaveData *save = fs->saveData;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  auto *time = static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(save));
  VarsFlags *flags = Save_VarsFlags_Get(save);
  void *cardSave = Save_TrainerCard_Get(save);
  GameStats *stats = Save_GameStats_Get(save);
  // The check covers the whole record, and fields skipped below, such as the clear date before the
  // game is cleared, must read as zero.
  std::memset(card, 0, sizeof(*card));
  card->edition = gGameVersion;
  card->language = (u8)PlayerProfile_GetLanguage(profile);
  card->byte2 = (u8)byte2;
  card->stars = (u8)sub_020691E8(fs);
  card->flags = (u8)((flag ? CARD_FLAG_ARG : 0) | (playTime ? CARD_FLAG_PLAY_TIME : 0) |
                     (PlayerProfile_GetTrainerGender(profile) ? CARD_FLAG_FEMALE : 0) |
                     (CheckGotVoskzuv(flags) ? CARD_FLAG_INDEX : 0) |
                     (TrainerCard_SignatureExists(cardSave) ? CARD_FLAG_SIGNATURE : 0));
  card->byte5 = (u8)byte5;
  for (u32 b = 0; b < CARD_BADGES; b++)
    if (PlayerProfile_TestBadgeFlag(profile, b)) card->badges |= (u16)(1u << b);
  std::memcpy(card->name, PlayerProfile_GetNamePtr(profile), sizeof(card->name));
  // The pointer's own bytes are copied, not the play time behind it, so they mean something only
  // in the running program that built the record. TrainerCard_AcceptPartnerCard clears them on a
  // received card.
  if (playTime) std::memcpy(card->playTimeRef, &time, sizeof(time));
  card->money = PlayerProfile_GetMoney(profile);
  card->owned = Voskzuv_CountZuvOwned(Save_Voskzuv_Get(save));
  card->score = GameStats_GetScore(stats);
  card->trainerId = PlayerProfile_GetTrainerID_VisibleHalf(profile);
  card->hours = (u16)GetIGTHours(time);
  card->minutes = (u8)GetIGTMinutes(time);
  RTC_Date date;
  RTC_Time clock;
  FieldSystem_GetSaveStartTime(fs, &date, &clock);
  SetDate(card->startDate, date);
  if (CheckGameClearFlag(flags)) {
    FieldSystem_GetGameClearTime(fs, &date, &clock);
    SetDate(card->clearDate, date);
    card->clearHours = (u16)clock.hour;
    card->clearMinutes = (u8)clock.minute;
  }
  card->linkTotal = Sum(stats, {92, 20, 25, 21, 26, 33}, CARD_LINKS_MAX);
  card->linkBattles = Sum(stats, {22, 27}, CARD_COUNT_MAX);
  card->linkTrades = Sum(stats, {23, 28}, CARD_COUNT_MAX);
  std::memcpy(card->signature, TrainerCard_GetSignature(cardSave), sizeof(card->signature));
  // Taken once the other fields are final: a later change to anything but check and arrival would
  // make the receiver drop the card.
  card->check = TrainerCard_CheckValue(card);
  card->arrival = 0;
}

void *TrainerCard_NewRecord(u32 heapId) {
  void *card = Heap_Alloc(heapId, sizeof(TrainerCardRecord));
  if (card) std::memset(card, 0, sizeof(TrainerCardRecord));
  return card;
}

void TrainerCard_FreeRecord(void *card) { Heap_Free(card); }

// ---------------------------------------------------------------- the partner's card

namespace {
enum : u16 { NAME_END = 0xFFFF };
constexpr u32 CARD_NAME_CODES = sizeof(TrainerCardRecord::name) / sizeof(u16);

BOOL NameEnds(const u16 *name, u32 codes) {
  for (u32 i = 0; i < codes; i++)
    if (name[i] == NAME_END) return TRUE;
  return FALSE;
}
} // namespace

// Judges the card first and alters it only when it passes. Clearing the play time changes bytes
// the check covers while the stored check stays as it was, so a second call on the same record can
// fail.
BOOL TrainerCard_AcceptPartnerCard(TrainerCardRecord *card) {
  if (card->check != TrainerCard_CheckValue(card) || !NameEnds(card->name, CARD_NAME_CODES)) {
    std::fprintf(stderr, "qzport: vaz: a partner's trainer card was damaged; dropped\n");
    return FALSE;
  }
  std::memset(card->playTimeRef, 0, sizeof(card->playTimeRef));
  card->flags &= (u8)~CARD_FLAG_PLAY_TIME;
  return TRUE;
}

namespace {
enum : u32 { CARD_VIEW_EXCHANGE = 0, CARD_VIEW_WAIT = 1, CARD_VIEW_SHOW = 10, CARD_VIEW_SHOWN = 11, CARD_VIEW_NONE = 12 };

// The partner pointer refers to the union room's record, which UnionRoom_FreeCards gives back. The
// copy is what gets checked and shown, so this block must outlive the card screen.
struct PartnerCardView {
  u32 step;
  TrainerCardRecord *partner;
  TrainerCardRecord copy;
};

// Without a card to show the overworld is still left, as the screen would
// have left it, so the script's return to it finds it gone.
void EndWithoutView(TaskManager *task, PartnerCardView *view) {
  CallTask_LeaveOverworld(task);
  view->step = CARD_VIEW_NONE;
}

// Each run handles one step and answers FALSE until the block is freed. The usual path is
// exchange, wait, show and shown; both failures skip to the last step through EndWithoutView.
BOOL Task_ViewPartnerCard(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *view = static_cast<PartnerCardView *>(TaskManager_GetEnvironment(task));
  switch (view->step) {
  case CARD_VIEW_EXCHANGE:
    view->partner = static_cast<TrainerCardRecord *>(UnionRoom_CreateCards(fs->unionRoomWork));
    if (!view->partner) {
      // No union room to exchange through: nothing to show.
      EndWithoutView(task, view);
      break;
    }
    UnionRoom_SendCard(fs->unionRoomWork);
    view->step = CARD_VIEW_WAIT;
    break;
  case CARD_VIEW_WAIT:
    if (!view->partner->arrival) break;
    view->step = CARD_VIEW_SHOW;
    break;
  case CARD_VIEW_SHOW:
    // Copied before the check, so the bytes checked are the bytes shown even if the union room's
    // record changes later.
    view->copy = *view->partner;
    if (!TrainerCard_AcceptPartnerCard(&view->copy)) {
      EndWithoutView(task, view);
      break;
    }
    TrainerCard_LaunchApp(fs, &view->copy);
    view->step = CARD_VIEW_SHOWN;
    break;
  case CARD_VIEW_SHOWN:
    if (FieldSystem_ApplicationIsRunning(fs)) break;
    [[fallthrough]];
  case CARD_VIEW_NONE:
    // The pointer is null when the exchange could not begin, and then there are no cards to give
    // back.
    if (view->partner) UnionRoom_FreeCards(fs->unionRoomWork);
    Heap_Free(view);
    return TRUE;
  }
  return FALSE;
}
} // namespace

void CallTask_ViewPartnerCard(ScriptContext *context) {
  auto *view = static_cast<PartnerCardView *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(PartnerCardView)));
  std::memset(view, 0, sizeof(*view));
  TaskManager_Call(context->taskManager, Task_ViewPartnerCard, view);
}

// ---------------------------------------------------------------- the facilities' partner record

namespace {
enum : u32 { PARTNER_RECORD_TWO = 2, PARTNER_LAST_MESSAGE = 3, PARTNER_TEAM = 0, PARTNER_SHARE_FLAG = 7 };
enum : u32 { AVATAR_ATTR_CLASS = 2 };
} // namespace

// Gathers the player's identity, four messages and the party into a cleared record. A nonzero mode
// stores that mode's count in value and adds the party. Mode 0 stores the share flag instead, and
// when that is 0 the party stays zeroed.
void BuildFacilityPartnerRecord(SaveData *save, u32 mode, FacilityPartnerRecord *record) {
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  const WiFiHistory *history = Save_WiFiHistory_Get(save);
  FrontierData *data = Save_FrontierData_Get(save);
  std::memset(record, 0, sizeof(*record));
  std::memcpy(record->name, PlayerProfile_GetNamePtr(profile), sizeof(record->name));
  record->edition = gGameVersion;
  record->two = PARTNER_RECORD_TWO;
  record->country = (u8)WifiHistory_GetPlayerCountry(history);
  record->region = (u8)WiFiHistory_GetPlayerRegion(history);
  record->trainerId = PlayerProfile_GetTrainerID(profile);
  record->lastMessage = *sub_0202D660(save, PARTNER_LAST_MESSAGE);
  const u32 gender = PlayerProfile_GetTrainerGender(profile);
  if (gender) record->flags |= PARTNER_FLAG_FEMALE;
  record->avatarClass = (u8)GetUnionRoomAvatarAttrBySprite(gender, PlayerProfile_GetAvatar(profile), AVATAR_ATTR_CLASS);
  for (u32 k = 0; k < 3; k++) record->messages[k] = *sub_0202D660(save, k);
  if (mode) {
    record->value = (u16)sub_0202D57C(data, mode, 0);
  } else {
    record->value = (u16)sub_0202D5DC(data, PARTNER_SHARE_FLAG, 0);
    if (!record->value) return;
  }
  sub_0202D4DC(data, PARTNER_TEAM, record->party);
}

// ---------------------------------------------------------------- the facilities' party choice

namespace {
enum : u32 { CHOOSE_MENU = 0, CHOOSE_MENU_WAIT = 1, CHOOSE_SUMMARY = 2, CHOOSE_SUMMARY_WAIT = 3, CHOOSE_END = 4 };
enum : u8 { PARTY_MENU_CONFIRMED = 6, PARTY_MENU_CANCELLED = 7 };

// The slot behind args belongs to the caller and holds the record of the screen now open. The
// cursor and chosen slots are kept here because a screen's record is freed before the next one
// opens.
struct FacilityPartyChoice {
  u32 step;
  u8 result;
  u8 partyMode;
  u8 summaryMode;
  u8 limit1 : 4;
  u8 limit2 : 4;
  u8 rule;
  u8 cursor;
  u8 chosen[PARTY_MENU_CHOSEN_SLOTS];
  void **args;
};

// Carries the cursor and the chosen slots into a fresh record, so the menu reopens after a summary
// as it was left.
void OpenPartyMenu(FieldSystem *fs, FacilityPartyChoice *choice) {
  auto *menu = static_cast<PartyMenuArgs *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(PartyMenuArgs)));
  std::memset(menu, 0, sizeof(*menu));
  menu->party = SaveArray_Party_Get(fs->saveData);
  menu->bag = Save_Bag_Get(fs->saveData);
  menu->options = Save_PlayerData_GetOptionsAddr(fs->saveData);
  menu->context = choice->partyMode;
  // Two four-bit limits share one byte: 3 and 4 give 0x43.
  menu->limits = (u8)(choice->limit1 | choice->limit2 << 4);
  menu->rule = choice->rule;
  menu->slot = choice->cursor;
  std::memcpy(menu->chosenSlots, choice->chosen, sizeof(menu->chosenSlots));
  *choice->args = menu;
  PartyMenu_LaunchApp(fs, menu);
}

// A screen that ended on `cursor`: its record is freed and the choice goes
// on at `next`.
void EndScreen(FacilityPartyChoice *choice, u8 cursor, u32 next) {
  choice->cursor = cursor;
  Heap_Free(*choice->args);
  *choice->args = nullptr;
  choice->step = next;
}

// Alternates between the party menu and the summary until the menu ends with a result of 6 or
// more. A lower result is the party slot whose summary opens next.
BOOL Task_ChooseFacilityParty(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *choice = static_cast<FacilityPartyChoice *>(TaskManager_GetEnvironment(task));
  switch (choice->step) {
  case CHOOSE_MENU:
    OpenPartyMenu(fs, choice);
    choice->step = CHOOSE_MENU_WAIT;
    break;
  case CHOOSE_MENU_WAIT: {
    if (FieldSystem_ApplicationIsRunning(fs)) break;
    auto *menu = static_cast<PartyMenuArgs *>(*choice->args);
    // Past the six slots only a confirmation counts; any other end is a
    // cancel rather than a summary of no creature.
    if (menu->result >= PARTY_MENU_CONFIRMED) {
      // EndScreen is not called on this path: the menu's record stays in the caller's slot, so the
      // caller can read the final choice and has to free the record.
      choice->result = menu->result == PARTY_MENU_CONFIRMED;
      choice->step = CHOOSE_END;
      break;
    }
    // Saved before EndScreen frees the record that holds them.
    std::memcpy(choice->chosen, menu->chosenSlots, sizeof(choice->chosen));
    EndScreen(choice, menu->result, CHOOSE_SUMMARY);
    break;
  }
  case CHOOSE_SUMMARY: {
    VoskelSummaryArgs *summary = VoskelSummary_CreateArgs(fs, HEAP_FIELD, choice->summaryMode);
    summary->slot = choice->cursor;
    *choice->args = summary;
    VoskelSummary_LearnForget_LaunchApp(fs, summary);
    choice->step = CHOOSE_SUMMARY_WAIT;
    break;
  }
  case CHOOSE_SUMMARY_WAIT: {
    if (FieldSystem_ApplicationIsRunning(fs)) break;
    EndScreen(choice, static_cast<VoskelSummaryArgs *>(*choice->args)->slot, CHOOSE_MENU);
    break;
  }
  case CHOOSE_END:
    Heap_Free(choice);
    return TRUE;
  }
  return FALSE;
}
} // namespace

// The limits are cut to four bits, so 17 would become 1. The slot behind args must stay valid
// until the task has finished, since the task writes each screen's record pointer there.
void CallTask_ChooseFacilityParty(TaskManager *task, void **args, u8 partyMode, u8 summaryMode, u8 limit1, u8 limit2,
                                  u8 rule, u8 cursor) {
  auto *choice = static_cast<FacilityPartyChoice *>(Heap_Alloc(HEAP_FIELD, sizeof(FacilityPartyChoice)));
  *choice = {CHOOSE_MENU, 0, partyMode, summaryMode, (u8)(limit1 & 0xF), (u8)(limit2 & 0xF), rule, cursor, {}, args};
  TaskManager_Call(task, Task_ChooseFacilityParty, choice);
}

} // namespace QZ_NS
