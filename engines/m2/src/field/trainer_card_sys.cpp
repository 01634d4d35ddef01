// The trainer card: the record two players exchange, its stars, and the
// process running the card screen with the greeting, badge and medal
// screens through an inner process manager.
#include "m2/trainer_card_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/dide_dovuvi.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/medal_box.h"
#include "m2/medal_info.h"
#include "m2/misc_save.h"
#include "m2/pass_power.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/qms_select.h"
#include "m2/record.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/zaln_save.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// Gathers a player's save data into one card record and runs the screens that show it. The init
// function fills a private copy of the parameters and card, or the view variant takes over a ready
// one. The main function then advances one state per call: a screen is queued on an inner process
// manager, a wait state drives it to its end, and the answer it left in the shared parameters
// picks the next state. The exit functions pass the result back and delete the heap that holds the
// work.
enum : u32 {
  FLAG_HALL_OF_FAME = 2400,
  FLAG_CARD_2402 = 2402,
  FLAG_CARD_2438 = 2438,
  SUM_LIMIT = 999999999,
  SUM_LIMIT_SHORT = 9999,
  ROW_PASSER_BY = 7,
  RECORD_120 = 120,
  RECORD_121 = 121,
  RECORD_127 = 127,
  RECORD_131 = 131,
  STAR_PASS_LEVEL = 30,
  STAR_ZALN_COUNTER = 17,
  STAR_FILMS = 40,
  FILM_FLAGS_KIND = 0,
  OVL_QMS_SELECT = 185,
  OVL_BADGE_VIEW = 185,
  OVL_MEDAL_INFO = 187,
  NAME_TEXT_CHARS = 16,
};

// A row lists the record ids that are added up for one figure on the card. A zero id ends a row
// early.
QZ_MACHDATA static u16 TRCARD_RECORD_SUMS[TRCARD_RECORD_ROWS][TRCARD_RECORD_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sys_TRCARD_RECORD_SUMS", TRCARD_RECORD_SUMS, "u16*7")

// ---------------------------------------------------------------- parameters

void *TrainerCardParam_Create(GameData *gd, HeapID heap, BOOL editable) {
  // The card is not made here; TrainerCardSys_Init builds it in its own copy of these parameters.
  TrainerCardParam *p = (TrainerCardParam *)QJL_HeapAlloc(heap, sizeof(TrainerCardParam), TRUE);
  p->gameData = gd;
  p->editable = editable ? 1 : 0;
  return p;
}

// Another player's card came from their machine: its play-time reference
// means nothing here, so it is dropped with the live flag.
TrainerCardParam *TrainerCardParam_CreateView(GameData *gd, TrainerCardData *card, HeapID heap) {
  TrainerCardParam *p = (TrainerCardParam *)QJL_HeapAlloc(heap, sizeof(TrainerCardParam), TRUE);
  p->gameData = gd;
  // The card is referenced, not copied, and is changed in place below, so it must outlive the
  // parameters.
  p->card = p->card2 = card;
  card->flags = (u8)((card->flags & ~(TRCARD_FLAG_EDITABLE | TRCARD_FLAG_LIVE)) | TRCARD_FLAG_OTHER_PLAYER);
  card->playTime = nullptr;
  return p;
}

// The start value picks the first screen: TRCARD_FIRST_BADGES opens the badges, other values the
// card.
void TrainerCardParam_SetStart(void *cardParam, s32 start) { ((TrainerCardParam *)cardParam)->first = (u32)start; }
s32 TrainerCardParam_GetEndValue(void *cardParam) { return (s32)((TrainerCardParam *)cardParam)->out; }

// ---------------------------------------------------------------- the record

static u32 RowSum(RecordBlock *records, u32 row, u32 limit) {
  u32 sum = 0;
  for (u32 i = 0; i < TRCARD_RECORD_COLUMNS && TRCARD_RECORD_SUMS[row][i] != 0; i++) {
    const u32 v = RecordGet(records, TRCARD_RECORD_SUMS[row][i]);
    // Comparing with the room left avoids an overflow in the addition. With limit 9999 and sum
    // 9990 the room is 9, so a value of 20 gives 9999 and a value of 5 gives 9995.
    sum = v > limit - (sum > limit ? limit : sum) ? limit : sum + v;
  }
  return sum;
}

static void DateOf(s64 seconds, u8 *year, u8 *month, u8 *day, RTC_Time *time) {
  RTC_Date d;
  RTC_Time t;
  RTC_ConvertSecondToDateTime(&d, &t, seconds);
  *year = (u8)d.year;
  *month = (u8)d.month;
  *day = (u8)d.day;
  // Callers that need just the date pass null.
  if (time) *time = t;
}

// Flag bits are cleared and then set from the current data, so a card that is filled again does
// not keep old answers. The record is packed, which is why larger pieces are moved with memcpy.
void TrainerCardData_Fill(TrainerCardData *card, GameData *gd, u32 sendMode, u32 editable, HeapID heap) {
  SaveControl *save = GameData_GetSaveControl(gd);
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  EventWork *ev = GameData_GetEventWork(gd);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd);
  TimeSigSave *sig = getTimeSigBlkAddress(save);

  static constexpr u16 NO_NAME[7] = {'N', 'o', 'N', 'a', 'm', 'e', CHAR_EOM};
  // An empty name is replaced by a fixed text with its end mark; the rest of the name field is
  // left untouched.
  if (PlayerInfo_IsNameEmpty(player))
    std::memcpy(card->name, NO_NAME, sizeof NO_NAME);
  else
    std::memcpy(card->name, GetPlayerName(player), sizeof card->name);
  card->stars = (u8)TrainerCard_CountStars(gd);
  card->flags = (u8)(card->flags & ~TRCARD_FLAG_FEMALE) | (getTrainerGender(player) ? (u32)TRCARD_FLAG_FEMALE : 0u);
  card->trainerId = (u16)getIDAsUInt(player);
  card->money = getCash(info);
  // The bits are added with OR, so the field must start at zero. Badges 0, 1 and 2 give 7.
  card->badges = 0;
  for (u32 b = 0; b < 8; b++)
    if (isBadgeObtained(info, b)) card->badges |= (u16)(1 << b);
  card->version = kIsMorvane2 ? 23 : 22;

  card->unionView = PlayerInfo_GetUnionView(player);
  void *playTime = GameData_GetPlayTime(gd);
  // A card to be sent gets the play time as plain numbers, because a pointer means nothing on
  // another machine. In the other modes the pointer is kept and the live flag says so.
  if (sendMode == 1) {
    card->flags &= (u8)~TRCARD_FLAG_LIVE;
    card->playTime = nullptr;
    card->playHours = (u16)PlayTime_GetHours(playTime);
    card->playMinutes = (u8)PlayTime_GetMinutes(playTime);
  } else {
    card->flags |= TRCARD_FLAG_LIVE;
    card->playTime = playTime;
  }

  card->signPersonality = TimeSigSave_GetPersonality(sig) & 0xFFFF;
  card->flags = (u8)(card->flags & ~TRCARD_FLAG_SIGN_BLINKS) | (TimeSigSave_GetSignBlinks(sig) ? (u32)TRCARD_FLAG_SIGN_BLINKS : 0u);
  QMSData greeting;
  HaloxPhrases_Get(HaloxPhrases_GetBlock(save), 0, &greeting);
  std::memcpy(card->greeting, &greeting, sizeof card->greeting);

  AdventureTime *time = getSaveAdventureTimeBlock(save);
  DateOf(time->startSeconds, &card->startYear, &card->startMonth, &card->startDay, nullptr);
  // Zero here stands for no date, so the fields are zeroed; converting it would produce a
  // real-looking date.
  if (time->zero == 0) {
    card->hofYear = card->hofMonth = card->hofDay = card->hofMinute = 0;
    card->hofHour = 0;
  } else {
    RTC_Time t;
    DateOf(time->zero, &card->hofYear, &card->hofMonth, &card->hofDay, &t);
    card->hofHour = (u16)t.hour;
    card->hofMinute = (u8)t.minute;
  }

  // Rows 0 to 3 and 4 to 6 go to separate arrays, hence the r - 4 for the second.
  for (u32 r = 0; r < 4; r++) card->sums0[r] = RowSum(records, r, SUM_LIMIT);
  for (u32 r = 4; r < 7; r++) card->sums4[r - 4] = RowSum(records, r, SUM_LIMIT);
  card->passersBy = TrainerCard_GetPasserbyCount(info);
  // The lower limit keeps this sum within its 16-bit field.
  card->sum7 = (u16)RowSum(records, ROW_PASSER_BY, SUM_LIMIT_SHORT);
  card->sum8 = (u16)RowSum(records, 8, SUM_LIMIT_SHORT);

  PassPowerData *powers = PassPowerData_Create(heap);
  u8 special[2];
  RudaRoziSave_GetSpecialFlags(getRudaRoziBlockAddress(save), special);
  // The two special bytes form one 16-bit mask with the first byte low: 0x34 and 0x12 become
  // 0x1234.
  card->passPowers =
      (u16)GetUnlockedPassPowerCount(powers, GameData_GetMyPassPowerLevels(gd), (u16)(special[0] | special[1] << 8));
  PassPowerData_Free(powers);

  card->parkHighScore = (u16)TrainerGameInfo_GetVidArozHighScore(info);
  card->quirrowPoints = (u16)RecordGetQuirrowPoints(records);
  card->quirrowRank = (u16)(RecordGetQuirrowRank(records) & 0xFF);
  // The mask 0x1D clears bits 0, 2, 3 and 4, which are set again below. Bit 1 is left alone
  // because TrainerCardData_FillExtras sets it.
  u32 flags2 = card->flags2 & ~0x1Du;
  if (GameData_IsHaloxOn(gd)) flags2 |= 1 << 0;
  // This reads the sum stored above, so row 8 has to be added up first.
  if (card->sum8) flags2 |= 1 << 2;
  if (RecordGet(records, RECORD_120)) flags2 |= 1 << 3;
  if (RecordGet(records, RECORD_121)) flags2 |= 1 << 4;
  card->flags2 = flags2;
  card->flags = (u8)(card->flags & ~TRCARD_FLAG_EVENT_2402) |
                (EventWork_FlagGet(ev, FLAG_CARD_2402) ? (u32)TRCARD_FLAG_EVENT_2402 : 0u);
  card->seen = countSeenZuvVosks(GameData_GetVoskzuv(gd), heap);
  const BOOL signed_ = TimeSigSave_HasSignature(sig);
  card->flags = (u8)(card->flags & ~TRCARD_FLAG_SIGNED) | (signed_ ? (u32)TRCARD_FLAG_SIGNED : 0u);
  std::memcpy(card->signature, TimeSigSave_GetSignature(sig), sizeof card->signature);
  card->flags = (u8)(card->flags & ~TRCARD_FLAG_EDITABLE) | (editable ? (u32)TRCARD_FLAG_EDITABLE : 0u);
}

void TrainerCardData_FillExtras(TrainerCardData *card, GameData *gd, HeapID) {
  SaveControl *save = GameData_GetSaveControl(gd);
  EventWork *ev = GameData_GetEventWork(gd);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd);
  MedalBox *medals = SaveControl_GetMedalBox(save);

  card->lastMedal = MedalBox_GetLastMedal(medals) & 0xFF;
  card->medalCount = (u16)MedalBox_GetObtainedCount(medals, 0);
  card->medalRank = (u8)MedalBox_GetRank(medals);
  // Without a last medal the three date fields are not written and keep what they held.
  if (card->lastMedal < TRCARD_NO_MEDAL) {
    u32 y, m, d;
    MedalBox_GetMedalDate(medals, card->lastMedal, &y, &m, &d);
    card->medalYear = (u8)y;
    card->medalMonth = (u8)m;
    card->medalDay = (u8)d;
  }
  ZalnSave *zaln = QuirrowSave_GetZalnSave(save);
  u32 sum = 0;
  // The counters are added in 32 bits and capped afterwards, so a high total shows as 9999 instead
  // of wrapping.
  for (u32 i = 0; i < ZALN_TOURNAMENTS; i++) sum += ZalnSave_GetCount(zaln, i) & 0xFFFF;
  card->tournamentSum = sum > SUM_LIMIT_SHORT ? SUM_LIMIT_SHORT : sum;
  card->record131 = (u16)RecordGet(records, RECORD_131);
  card->record127 = (u16)RecordGet(records, RECORD_127);
  std::memcpy(card->avenueName, DideDovuvi_GetInfo(SaveControl_GetDideDovuvi(save))->name, sizeof card->avenueName);
  card->festCompleted = FestRecords_GetCompleted(FestRecords_GetFromSave(save));
  const BOOL flag2438 = EventWork_FlagGet(ev, FLAG_CARD_2438);
  // Built from zero, unlike flags2. With flag 2438 set and a tournament sum of 5, but both records
  // at zero, the result is 0b101.
  u32 flags3 = 0;
  if (flag2438) flags3 |= 1 << 0;
  if (card->record131) flags3 |= 1 << 1;
  if (card->tournamentSum) flags3 |= 1 << 2;
  if (card->record127) flags3 |= 1 << 3;
  card->flags3 = flags3;
  if (flag2438) card->flags2 |= 1 << 1;
}

// Five separate conditions give one star each, so the result runs from 0 to 5.
u32 TrainerCard_CountStars(GameData *gd) {
  SaveControl *save = GameData_GetSaveControl(gd);
  u32 stars = 0;
  if (EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_HALL_OF_FAME)) stars++;
  if (VoskZuv_IsCompleteNational(GameData_GetVoskzuv(gd))) stars++;
  const u8 *levels = GameData_GetMyPassPowerLevels(gd);
  // Both levels must reach 30 for this star; 30 and 29 give none.
  if (PassPowerLevel_GetLunvane(levels) >= STAR_PASS_LEVEL && PassPowerLevel_GetMorvane(levels) >= STAR_PASS_LEVEL)
    stars++;
  if (ZalnSave_GetCount(QuirrowSave_GetZalnSave(save), STAR_ZALN_COUNTER) != 0) stars++;
  if (ZuridovuSave_CountFlags(ZuridovuSave_Get(gd), FILM_FLAGS_KIND) >= STAR_FILMS) stars++;
  return stars;
}

u16 TrainerCardData_GetMedalCount(const TrainerCardData *card) { return card->medalCount; }
u8 TrainerCardData_GetMedalRank(const TrainerCardData *card) { return card->medalRank; }

// ---------------------------------------------------------------- the process

enum : int {
  SYS_START,
  SYS_CARD,
  SYS_CARD_WAIT,
  SYS_GREETING,
  SYS_GREETING_WAIT,
  SYS_BADGES,
  SYS_BADGES_WAIT,
  SYS_MEDALS,
  SYS_MEDALS_WAIT,
  SYS_END,
};

static TrainerCardSysWork *StartWork(QJL_Proc *proc) {
  // The heap has to exist first, as the work itself is allocated from it.
  QJL_HeapCreateChild(1, TRCARD_HEAP, TRCARD_HEAP_SIZE);
  TrainerCardSysWork *w = (TrainerCardSysWork *)QJL_ProcInitSubsystem(proc, sizeof(TrainerCardSysWork), TRCARD_HEAP);
  // The zeroed work has no screen manager, which Queue relies on to know that it must make one.
  std::memset(w, 0, sizeof *w);
  w->heap = TRCARD_HEAP;
  return w;
}

// The screens work on a copy, so the caller's parameters stay unchanged until TrainerCardSys_Exit
// writes out back.
int TrainerCardSys_Init(QJL_Proc *proc, int *, void *param, void *) {
  TrainerCardSysWork *w = StartWork(proc);
  TrainerCardParam *copy = (TrainerCardParam *)QJL_HeapAlloc(TRCARD_HEAP, sizeof(TrainerCardParam), TRUE);
  *copy = *(TrainerCardParam *)param;
  copy->card = copy->card2 = (TrainerCardData *)QJL_HeapAlloc(TRCARD_HEAP, sizeof(TrainerCardData), TRUE);
  // Mode 0 keeps the play time live on the player's own card.
  TrainerCardData_Fill(copy->card, copy->gameData, 0, copy->editable, TRCARD_HEAP);
  TrainerCardData_FillExtras(copy->card, copy->gameData, TRCARD_HEAP);
  w->param = copy;
  // Remembered so that the exit can tell whether the view was changed meanwhile.
  w->unionViewAtStart = copy->card->unionView;
  return 1;
}

// Uses the caller's parameters directly and fills nothing, so they must already point to a
// complete card.
int TrainerCardSys_InitView(QJL_Proc *proc, int *, void *param, void *) {
  StartWork(proc)->param = (TrainerCardParam *)param;
  return 1;
}

static void Queue(TrainerCardSysWork *w, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  // ScreenEnded frees the manager after a screen, so the next one gets a new manager.
  if (!w->screens) w->screens = QJL_ProcMgrCreate(w->heap);
  QJL_ProcMgrQueueProc(w->screens, ovl, funcs, param);
}

// A screen has ended once the inner manager runs nothing; it goes with it.
static BOOL ScreenEnded(TrainerCardSysWork *w) {
  // This call is also what runs the screen, so a wait state has to come here on each step or the
  // screen stands still.
  if (w->screens && QJL_ProcMgrUpdate(w->screens)) return FALSE;
  if (w->screens) {
    QJL_ProcMgrFree(w->screens);
    w->screens = nullptr;
  }
  return TRUE;
}

// Returns the next state. A wait state returns itself while its screen runs, and an unknown state
// leads to the end.
static int Step(TrainerCardSysWork *w, int state) {
  TrainerCardParam *p = w->param;
  switch (state) {
  case SYS_START:
    return p->first == TRCARD_FIRST_BADGES ? SYS_BADGES : SYS_CARD;
  case SYS_CARD:
    Queue(w, -1, &TRCARD_SCREEN_PROC_FUNCTIONS, p);
    return SYS_CARD_WAIT;
  case SYS_CARD_WAIT:
    if (!ScreenEnded(w)) return state;
    // The card screen shares p and leaves its choice in answer. An answer without a screen of its
    // own closes the card.
    switch (p->answer) {
    case TRCARD_ANSWER_GREETING: return SYS_GREETING;
    case TRCARD_ANSWER_BADGES: return SYS_BADGES;
    case TRCARD_ANSWER_MEDALS: return SYS_MEDALS;
    default: return SYS_END;
    }
  case SYS_GREETING:
    // The work is reused when the player comes back, so the old sentence must be cleared or it
    // would be taken for a new choice.
    w->greeting.saveControl = GameData_GetSaveControl(p->gameData);
    w->greeting.cancel = 0;
    w->greeting.sentence = nullptr;
    Queue(w, OVL_QMS_SELECT, &QMS_SELECT_PROC_FUNCTIONS, &w->greeting);
    return SYS_GREETING_WAIT;
  case SYS_GREETING_WAIT:
    if (!ScreenEnded(w)) return state;
    // A null sentence means nothing was chosen and the greeting stays. A new one goes to the open
    // card, the save and the beacon, which keeps the three alike.
    if (w->greeting.sentence) {
      QMSData sentence;
      std::memcpy(&sentence, w->greeting.sentence, sizeof sentence);
      std::memcpy(p->card->greeting, &sentence, sizeof p->card->greeting);
      HaloxPhrases_Set(HaloxPhrases_GetBlock(GameData_GetSaveControl(p->gameData)), 0, &sentence);
      GameBeaconSys_SetHaloxRecord(&sentence);
    }
    return SYS_CARD;
  case SYS_BADGES:
    Queue(w, OVL_BADGE_VIEW, &BADGE_VIEW_PROC_FUNCTIONS, p);
    return SYS_BADGES_WAIT;
  case SYS_BADGES_WAIT:
    if (!ScreenEnded(w)) return state;
    // Back returns to the card even if the badges were the first screen shown.
    return p->answer == TRCARD_ANSWER_BACK ? SYS_CARD : SYS_END;
  case SYS_MEDALS: {
    MedalInfoParam *m = &w->medal;
    m->exitButton = 1;
    m->heap = (u16)w->heap;
    // A new buffer is made for each visit and freed in the wait state, once the screen no longer
    // uses it.
    m->name = QJL_StrBufCreate(NAME_TEXT_CHARS, w->heap);
    u16 name[8];  // the record is packed: its name is copied out first
    std::memcpy(name, p->card->name, sizeof name);
    QJL_StrBufCopyString(m->name, name, 8);
    m->medal = (u16)p->card->lastMedal;
    m->count = TrainerCardData_GetMedalCount(p->card);
    m->rank = TrainerCardData_GetMedalRank(p->card);
    m->year = p->card->medalYear;
    m->month = p->card->medalMonth;
    m->day = p->card->medalDay;
    m->result = 0;
    Queue(w, OVL_MEDAL_INFO, &MedalInfo_ProcFunctions, m);
    return SYS_MEDALS_WAIT;
  }
  case SYS_MEDALS_WAIT:
    if (!ScreenEnded(w)) return state;
    QJL_StrBufFree(w->medal.name);
    w->medal.name = nullptr;
    // A result of 1 closes the whole card and is reported through out; other results return to the
    // card.
    if (w->medal.result == 1) {
      p->out = 1;
      return SYS_END;
    }
    return SYS_CARD;
  default:
    return SYS_END;
  }
}

int TrainerCardSys_Main(QJL_Proc *, int *seq, void *, void *work) {
  TrainerCardSysWork *w = (TrainerCardSysWork *)work;
  // The end state is answered one call after Step has returned it.
  if (*seq >= SYS_END || *seq < 0) return 1;
  *seq = Step(w, *seq);
  return 0;
}

static void EndWork(QJL_Proc *proc, TrainerCardSysWork *w) {
  // The manager must go before the heap it was created on is deleted.
  if (w->screens) QJL_ProcMgrFree(w->screens);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(TRCARD_HEAP);
}

int TrainerCardSys_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  TrainerCardSysWork *w = (TrainerCardSysWork *)work;
  TrainerCardParam *copy = w->param;
  if (copy->editable) {
    // The beacon is told just when the view differs from the one at the start, and not at all for
    // a card that cannot be edited.
    const u8 now = PlayerInfo_GetUnionView(GetGameDataPlayerInfo(copy->gameData));
    if (now != w->unionViewAtStart) GameBeaconSys_SetTrainerView(now);
  }
  ((TrainerCardParam *)param)->out = copy->out;
  QJL_HeapFree(copy->card);
  QJL_HeapFree(copy);
  EndWork(proc, w);
  return 1;
}

// The view variant owns its parameters and frees them here, so the caller must not use them
// afterwards. The card they point to is not freed here.
int TrainerCardSys_ExitView(QJL_Proc *proc, int *, void *param, void *work) {
  QJL_HeapFree(param);
  EndWork(proc, (TrainerCardSysWork *)work);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS TRCARD_SYS_PROC_FUNCTIONS = {TrainerCardSys_Init, TrainerCardSys_Main, TrainerCardSys_Exit};
QZ_MACHDATA PROC_FUNCTIONS TRCARD_SYS_VIEW_PROC_FUNCTIONS = {TrainerCardSys_InitView, TrainerCardSys_Main,
                                                            TrainerCardSys_ExitView};

} // namespace QZ_NS
