// The contest hall's services: the field tasks that leave the map and run a
// visit's stages one application after another (a practice runs one stage
// and ranks the player itself), what the hall's dialogue asks of the
// record, the message numbers of ranks and categories, and the text-speed
// locks the stages share.
#include <cstring>

#include "base/machine_mem.h"

#include "f/contest.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/journal.h"
#include "f/link_contest_records.h"
#include "f/save_data.h"
#include "f/brightness.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP_FIELD_ENV = 11,
  HEAP_FLASH = 4,
  AUTO_SCROLL_LOCKED = 1,
  AUTO_SCROLL_FREE = 3,
  FLASH_PRIORITY = 100,
  FLASH_STEPS = 6,
  FLASH_BRIGHTNESS = 4,
  FLASH_PLANES = 0x3F,
  FLASH_SOUND = 1528,
  FLASH_ROW_END = 255,
  RECORD_CONTESTS = 90,
  RECORD_LINK_CONTESTS = 91,
  RECORD_CONTESTS_WON = 92,
  RECORD_LINK_CONTESTS_WON = 93,
  RECORD_CONTEST_RIBBONS = 94,
  SCORE_CONTEST_WON = 13,
  SCORE_LINK_CONTEST_WON = 19,
  FRIENDSHIP_CONTEST_WON = 9,
  RIBBON_FIRST_FIELD = 123,
};

// An unlinked contest has no link task to wait for. The cast is needed only because
// Contest_IsCommTaskDone takes a non-const contest.
BOOL CommTaskRunning(const Contest *c) { return c->isLink && !Contest_IsCommTaskDone((Contest *)c); }

// A full visit runs both later stages, the two single-stage modes only one of them. The visual
// stage needs no such test, as FieldTask_RunContest runs it in each case.
BOOL RunsDance(u32 mode) { return mode == CONTEST_MODE_VISUAL_DANCE || mode == CONTEST_MODE_ALL_STAGES; }
BOOL RunsActing(u32 mode) { return mode == CONTEST_MODE_VISUAL_ACTING || mode == CONTEST_MODE_ALL_STAGES; }

// Each stage has two practice modes, the ordinary one and the fixed one, and both follow the same
// path through the practice task.
BOOL PracticesVisual(u32 m) { return m == CONTEST_MODE_VISUAL_PRACTICE || m == CONTEST_MODE_VISUAL_FIXED; }
BOOL PracticesDance(u32 m) { return m == CONTEST_MODE_DANCE_PRACTICE || m == CONTEST_MODE_DANCE_FIXED; }
BOOL PracticesActing(u32 m) { return m == CONTEST_MODE_ACTING_PRACTICE || m == CONTEST_MODE_ACTING_FIXED; }

// The practice's score of a contestant for its stage.
s32 PracticeScore(const Contest *c, u32 id) {
  // The visual score is worked out afresh from condition and dress points; the dance and acting
  // scores are read from the results. Any mode that is neither visual nor dance ends up with the
  // acting score.
  if (PracticesVisual(c->mode))
    return (s32)(Contest_CalcVisualConditionPoints(c, id) + Contest_CalcVisualDressPoints(c, id));
  if (PracticesDance(c->mode)) return c->results[id].danceScore;
  return c->results[id].actingScore;
}

// Ties favour the player: only strictly greater scores put it down.
void RankPlayer(Contest *c) {
  const s32 own = PracticeScore(c, 0);
  u8 place = 0;
  // Each comparison adds 0 or 1. An own score of 300 against 320, 300 and 280 gives placement 1,
  // which is second place. Only results[0] is written; the others keep their placements.
  for (u32 id = 1; id < CONTEST_PLAYERS; id++) place += PracticeScore(c, id) > own;
  c->results[0].placement = place;
}

// Placements count from 0. With no contestant at 0 the result is -1, which callers must handle
// before using it as an index.
s32 FirstWinner(const Contest *c) {
  for (u32 id = 0; id < CONTEST_PLAYERS; id++)
    if (c->results[id].placement == 0) return (s32)id;
  return -1;
}

// The last step frees the environment; a step past it asserts first.
BOOL EndTask(ContestFieldTaskEnv *env, u32 last) {
  if (env->step != last) ErrorHandling_AssertFail();
  // env is gone from here on, so the callers return at once without reaching their step++.
  Heap_Free(env);
  return TRUE;
}

}  // namespace

// Filled from the ROM: per rank (master also for links), two rows of the
// frames before each flash, each ended by 255.
QZ_MACHDATA static u8 sCameraFlashNormal[2][3];
// The second dimension includes the ending 255, so these rows hold at most two flashes, and those
// of the following tables three, four and five. The rowLength values in
// Contest_StartCameraFlashTask must match.
QZ_ASSET(QZ_GAME_CODE, "contest_sCameraFlashNormal", sCameraFlashNormal, "u8")
QZ_MACHDATA static u8 sCameraFlashGreat[2][4];
QZ_ASSET(QZ_GAME_CODE, "contest_sCameraFlashGreat", sCameraFlashGreat, "u8")
QZ_MACHDATA static u8 sCameraFlashUltra[2][5];
QZ_ASSET(QZ_GAME_CODE, "contest_sCameraFlashUltra", sCameraFlashUltra, "u8")
QZ_MACHDATA static u8 sCameraFlashMaster[2][6];
QZ_ASSET(QZ_GAME_CODE, "contest_sCameraFlashMaster", sCameraFlashMaster, "u8")

namespace {

// Waits for each flash's fade to end before counting to the next; a row
// without its end stops at its last entry.
void CameraFlashTask(SysTask *task, void *param) {
  auto *c = (Contest *)param;
  ContestCameraFlash *flash = c->cameraFlash;
  // This also delays the clean-up: finished is set as the last flash begins, and the state is
  // freed only once that flash has faded.
  if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN)) return;
  if (flash->finished) {
    Heap_Free(flash);
    c->cameraFlash = nullptr;
    SysTask_Done(task);
    return;
  }
  // A delay of 3 flashes on the fourth call: counters 1, 2 and 3 return, and 4 passes.
  if (++flash->counter <= flash->row[flash->index]) return;
  BrightnessController_StartTransition(FLASH_STEPS, 0, FLASH_BRIGHTNESS, FLASH_PLANES, BRIGHTNESS_MAIN_SCREEN);
  Sound_PlayEffect(FLASH_SOUND);
  flash->index++;
  flash->counter = 0;
  // The length is tested first so that row is not read past its last entry.
  if (flash->index >= flash->rowLength || flash->row[flash->index] == FLASH_ROW_END) flash->finished = 1;
}

}  // namespace

void Contest_StartCameraFlashTask(Contest *contest, u32 entry) {
  // Only one sequence can run at a time, because its state hangs on the contest's single
  // cameraFlash pointer.
  if (contest->cameraFlash) {
    ErrorHandling_AssertFail();
    return;
  }
  auto *flash = (ContestCameraFlash *)Heap_AllocAtEnd(HEAP_FLASH, sizeof(ContestCameraFlash));
  // Out of memory there is simply no flash; cameraFlash stays null, so a caller waiting for the
  // end is not held up.
  if (!flash) return;
  std::memset(flash, 0, sizeof *flash);
  flash->id = (u8)(Contest_ContestantEntryNumToContestantID(entry) % CONTEST_PLAYERS);
  // The low bit of the contestant's pattern picks one of the rank's two rows: pattern 5 uses row
  // 1.
  const u32 row = contest->playerBytes[CONTEST_BYTE_FLASH_PATTERN][flash->id] & 1;
  const u32 rank = contest->isLink ? (u32)CONTEST_RANK_MASTER : (u32)contest->rank;
  switch (rank) {
  case CONTEST_RANK_NORMAL: flash->row = sCameraFlashNormal[row], flash->rowLength = 3; break;
  case CONTEST_RANK_GREAT: flash->row = sCameraFlashGreat[row], flash->rowLength = 4; break;
  case CONTEST_RANK_ULTRA: flash->row = sCameraFlashUltra[row], flash->rowLength = 5; break;
  // Linked contests land here through the rank chosen above, as does any rank outside the first
  // three.
  default: flash->row = sCameraFlashMaster[row], flash->rowLength = 6; break;
  }
  // The task finds its state only through this pointer, so it is set before the task starts and
  // taken back if the start fails.
  contest->cameraFlash = flash;
  flash->task = SysTask_Start(CameraFlashTask, contest, FLASH_PRIORITY);
  if (!flash->task) {
    Heap_Free(flash);
    contest->cameraFlash = nullptr;
  }
}

// Also true when no flash was started or its start failed.
BOOL Contest_CameraFlashTaskDone(Contest *contest) { return contest->cameraFlash == nullptr; }

void FieldTask_InitRunContestTask(FieldTask *task, Contest *contest) {
  auto *env = (ContestFieldTaskEnv *)Heap_AllocAtEnd(HEAP_FIELD_ENV, sizeof(ContestFieldTaskEnv));
  // If the allocation fails no call is set up, and the visit does not begin.
  if (!env) return;
  std::memset(env, 0, sizeof *env);
  env->contest = contest;
  // This relies on the order of the modes: those above CONTEST_MODE_ALL_STAGES take the practice
  // path, as in Contest_EndContest.
  const bool practice = contest->mode > CONTEST_MODE_ALL_STAGES;
  FieldTask_InitCall(task, practice ? FieldTask_RunPracticeCompetition : FieldTask_RunContest, env);
}

// Runs one step per call, with the position kept in env->step. FALSE asks for another call, and a
// return before step++ repeats the step, which is how the waits work.
BOOL FieldTask_RunContest(FieldTask *task) {
  auto *env = (ContestFieldTaskEnv *)FieldTask_GetEnv(task);
  Contest *c = env->contest;
  switch (env->step) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1:
  case 6:
    // Step 1 waits for the link set-up and step 6 for the photo exchange; an unlinked contest
    // passes both.
    if (CommTaskRunning(c)) return FALSE;
    break;
  case 2:
    // Linked consoles meet at sync 0 before the visual stage. The set-up must be over by then, as
    // it runs syncs of its own.
    if (c->isLink) Contest_StartCommSync(c, 0);
    break;
  case 3:
    if (!Contest_IsSyncState(c, 0)) return FALSE;
    break;
  // The arguments made here must last until the application has closed; step 5 frees them.
  case 4: FieldTask_RunApplication(task, &VisualCompetitionAppTemplate, Contest_GetVisualCompetitionAppArgs(c)); break;
  case 5:
    Contest_VisualCompetitionAppArgsFree(c);
    if (!c->isLink) {
      // Returning here skips the shared step++, which would otherwise move on to step 7.
      env->step = 6;  // its wait runs on the next frame
      return FALSE;
    }
    Contest_StartPhotoExchangeTask(c);
    break;
  case 7: FieldTask_RunApplication(task, &VisualCompetitionScoringAppTemplate, c); break;
  case 8:
    // A stage the mode leaves out still takes its step, so the numbering is the same for all
    // modes.
    if (RunsDance(c->mode)) FieldTask_RunApplication(task, &DanceCompetitionAppTemplate, c);
    break;
  case 9:
    if (RunsActing(c->mode)) FieldTask_RunApplication(task, &ActingCompetitionAppTemplate, c);
    break;
  case 10: FieldTask_RunApplication(task, &ContestFinalScoringAppTemplate, c); break;
  case 11: break;
  case 12: FieldTransition_StartMap(task); break;
  // 13 is the step after the map's return; a step added above must change this number too.
  default: return EndTask(env, 13);
  }
  env->step++;
  return FALSE;
}

// Steps through all three stages' cases, but the mode lets only one launch anything. The visual
// arguments are made and freed under the same condition, so a dance or acting practice touches
// neither.
BOOL FieldTask_RunPracticeCompetition(FieldTask *task) {
  auto *env = (ContestFieldTaskEnv *)FieldTask_GetEnv(task);
  Contest *c = env->contest;
  switch (env->step) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1:
    if (PracticesVisual(c->mode))
      FieldTask_RunApplication(task, &VisualCompetitionAppTemplate, Contest_GetVisualCompetitionAppArgs(c));
    break;
  case 2:
    if (PracticesVisual(c->mode)) Contest_VisualCompetitionAppArgsFree(c);
    break;
  case 3: break;
  case 4:
    if (PracticesVisual(c->mode)) FieldTask_RunApplication(task, &VisualCompetitionScoringAppTemplate, c);
    break;
  case 5:
    if (PracticesDance(c->mode)) {
      Contest_ResetContestantPhotos(c);
      FieldTask_RunApplication(task, &DanceCompetitionAppTemplate, c);
    }
    break;
  case 6:
    if (PracticesActing(c->mode)) FieldTask_RunApplication(task, &ActingCompetitionAppTemplate, c);
    break;
  // The player is ranked after its stage has closed, when the scores are in.
  case 7: RankPlayer(c); break;
  case 8: FieldTransition_StartMap(task); break;
  // 9 is one past the last case, as 13 is in FieldTask_RunContest.
  default: return EndTask(env, 9);
  }
  env->step++;
  return FALSE;
}

// A link outranks a practice, and both outrank the contest rank. Rank 1 gives 47; ranks above
// ultra share 49.
u32 Contest_GetContestRankTitleMessageID(u32 rank, u32 mode, BOOL isLink) {
  if (isLink) return 51;
  if (Contest_IsPracticeCompetition(mode)) return 50;
  return rank <= CONTEST_RANK_ULTRA ? 46 + rank : 49;
}

// Unlike the title above, this looks at the rank alone; a value past master gives 51.
u32 Contest_GetRankMessageID(u32 rank) { return rank <= CONTEST_RANK_MASTER ? 46 + rank : 51; }

// The dance practice has its own number whatever the category. Otherwise category 3 gives 44, and
// 4 or more gives 45.
u32 Contest_GetFullContestTypeMessageID(u32 category, u32 mode) {
  if (mode == CONTEST_MODE_DANCE_PRACTICE) return 52;
  return category <= 3 ? 41 + category : 45;
}

u32 Contest_GetContestTypeMessageID(u32 category) {
  // Passing the full visit's mode keeps the dance practice's number 52 from coming out.
  return Contest_GetFullContestTypeMessageID(category, CONTEST_MODE_ALL_STAGES);
}

void SetLockTextWithAutoScroll(BOOL flag) {
  // Both branches set all three switches, so the result does not depend on what was set before.
  if (flag) {
    RenderControlFlags_SetAutoScrollFlags(AUTO_SCROLL_LOCKED);
    RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
    RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  } else {
    RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
    RenderControlFlags_SetAutoScrollFlags(AUTO_SCROLL_FREE);
    RenderControlFlags_SetSpeedUpOnTouch(TRUE);
  }
}

void LockTextSpeed(void) {
  RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
  // Differs from the locked case above only in clearing the auto-scroll flags to 0.
  RenderControlFlags_SetAutoScrollFlags(0);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
}

// For an unlinked contest this is not a no-op: it sets the free state.
void Contest_LockAutoScrollForLinkContests(Contest *contest) { SetLockTextWithAutoScroll(contest->isLink); }
void Contest_LockTextSpeed(Contest *) { LockTextSpeed(); }

void Contest_StartCommSync(Contest *contest, u32 sync) {
  if (contest->isLink) CommTiming_StartSync((int)sync);
}

// An unlinked contest is in step at once, so callers can run the same start and wait steps with or
// without a link.
BOOL Contest_IsSyncState(Contest *contest, u32 sync) { return !contest->isLink || CommTiming_IsSyncState((int)sync); }

BOOL Contest_True(void) { return TRUE; }

u32 Contest_GetPlayerContestPlacement(const Contest *contest) {
  // Counted from 0, so 0 is a win.
  return contest->results[contest->playerId % CONTEST_PLAYERS].placement;
}

u32 Contest_GetWinningContestantEntryNum(const Contest *contest) {
  const s32 id = FirstWinner(contest);
  // Without a winner the answer is 0, before any conversion of the id is tried.
  return id < 0 ? 0 : Contest_ContestantIDToContestantEntryNum((u32)id);
}

u32 Contest_GetPlayerContestantEntryNum(const Contest *contest) {
  return Contest_ContestantIDToContestantEntryNum(contest->playerId % CONTEST_PLAYERS);
}

u32 Contest_GetContestMode(const Contest *contest) {
  // The link is tested first, so a linked contest answers 1 whatever its mode; a practice gives 2
  // and an ordinary contest 0.
  if (contest->isLink) return 1;
  return Contest_IsPracticeCompetition(contest->mode) ? 2 : 0;
}

// A visit's end in the save: the records, the ribbon and the hall's show
// for a real contest, the link records for a linked one; a win's photo
// and friendship either way. A practice leaves the save alone.
void Contest_EndContest(Contest *contest, SaveData *saveData, u32 mapLabel, void *journal) {
  if (contest->mode > CONTEST_MODE_ALL_STAGES || !saveData) return;
  const u32 placement = contest->results[contest->playerId % CONTEST_PLAYERS].placement;
  const bool won = placement == 0;
  GameRecords *records = SaveData_GetGameRecords(saveData);
  Voskel *creature = contest->playerCreature;
  if (contest->isLink) {
    LinkContestRecords_IncrementSavaData(saveData, contest->category, placement);
    GameRecords_IncrementRecordValue(records, RECORD_LINK_CONTESTS);
    if (won) {
      GameRecords_IncrementRecordValue(records, RECORD_LINK_CONTESTS_WON);
      GameRecords_IncrementTrainerScore(records, SCORE_LINK_CONTEST_WON);
    }
    if (journal) {
      // Placements count from 0, so the journal gets placement + 1: a win is written as 1.
      void *entry = JournalEntry_CreateEventPlacedInContest(placement + 1, HEAP_FIELD_ENV);
      JournalEntry_SaveData((JournalEntry *)journal, entry, JOURNAL_ENTRY_ONLINE);
    }
  } else {
    // The flag needs a win at a rank above ultra in a visit that ran all stages; a visit with a
    // single later stage does not set it.
    if (contest->mode == CONTEST_MODE_ALL_STAGES && contest->rank > CONTEST_RANK_ULTRA && won) {
      VarsFlags *flags = SaveData_GetVarsFlags(saveData);
      if (!SystemFlag_CheckContestMaster(flags, contest->category))
        SystemFlag_SetContestMaster(flags, contest->category);
    }
    bool newRibbon = false;
    const u32 ribbon = CalcVrenDataRibbon(contest->rank, contest->category);
    if (won && creature) {
      // The old value must be read before the ribbon is set below; afterwards it would never look
      // new, and the ribbon record would not rise.
      newRibbon = Voskel_GetValue(creature, ribbon, nullptr) == 0;
      const u8 one = 1;
      Voskel_SetValue(creature, ribbon, &one);
      TVSegment_Save_RibbonMaster(saveData, creature, ribbon);
    }
    // The show is recorded for a defeat too, with the place counted from 1.
    if (creature)
      TVBroadcast_SetContestHallShowInfo((TVBroadcast *)SaveData_GetTVBroadcast(saveData), creature, contest->category,
                                         contest->rank, (u8)(placement + 1));
    GameRecords_IncrementRecordValue(records, RECORD_CONTESTS);
    if (won) {
      GameRecords_IncrementRecordValue(records, RECORD_CONTESTS_WON);
      GameRecords_IncrementTrainerScore(records, SCORE_CONTEST_WON);
    }
    if (newRibbon) GameRecords_IncrementRecordValue(records, RECORD_CONTEST_RIBBONS);
    Voskzuv *index = SaveData_GetVoskzuv(saveData);
    // The ids from playerCount upwards are the computer's contestants; with one player, the
    // creatures of ids 1, 2 and 3 are entered.
    for (u32 id = contest->playerCount; id < CONTEST_PLAYERS; id++) Voskzuv_Encounter(index, &contest->voskel[id]);
  }
  // From here on only winners continue, linked or not.
  if (!won) return;
  if (ImageClips *clips = contest->imageClips) {
    // There is one stored photo per category, so a later win in the same category works on the
    // same one. Without an own photo the copy is left out, but the calls before and after it still
    // run.
    if (ContestPhoto *stored = sub_02029CD0(clips, contest->category % CONTEST_CATEGORIES)) {
      sub_0202A25C(stored);
      if (const ContestPhoto *own = contest->photos[contest->playerId % CONTEST_PLAYERS]) sub_0202A390(stored, own);
      sub_0202A240(stored);
    }
  }
  if (creature) Voskel_UpdateFriendship(creature, FRIENDSHIP_CONTEST_WON, (u16)mapLabel);
}

namespace {

// A contestant id from an entry number the script gives.
u32 IdOfEntry(u32 entry) { return Contest_ContestantEntryNumToContestantID(entry) % CONTEST_PLAYERS; }

void BufferTrainerName(Contest *c, u32 id, StringTemplate *t, u32 slot) {
  // A contestant without a name leaves the template slot as it was.
  if (c->names[id]) StringTemplate_SetString(t, slot, c->names[id], c->playerBytes[CONTEST_BYTE_GENDER][id], 1);
}

void BufferNickname(Contest *c, u32 id, StringTemplate *t, u32 slot) {
  StringTemplate_SetNickname(t, slot, Voskel_GetBoxVoskel(&c->voskel[id]));
}

// The first-victory accessory by category and rank.
constexpr u16 kVictoryAccessories[CONTEST_CATEGORIES][4] = {
    {73, 78, 83, 88}, {74, 79, 84, 89}, {72, 77, 82, 87}, {76, 81, 86, 91}, {75, 80, 85, 90}};
constexpr u16 NO_ACCESSORY = 0xFFFF;

}  // namespace

void Contest_BufferJudgeName(Contest *contest, u32 judge, StringTemplate *strTemplate, u32 slot) {
  // Judges sit in fixed-size records, and the index wraps at CONTEST_JUDGES. The first two bytes
  // are the name's number, low byte first: 0x34, 0x12 reads as 0x1234.
  const u8 *record = contest->judgeBlock + judge % CONTEST_JUDGES * CONTEST_JUDGE_RECORD_SIZE;
  StringTemplate_SetContestJudgeName(strTemplate, slot, (u32)(record[0] | record[1] << 8));
}

void Contest_BufferContestantTrainerName(Contest *contest, u32 entry, StringTemplate *strTemplate, u32 slot) {
  BufferTrainerName(contest, IdOfEntry(entry), strTemplate, slot);
}

void Contest_BufferVrenNickname(Contest *contest, u32 entry, StringTemplate *strTemplate, u32 slot) {
  BufferNickname(contest, IdOfEntry(entry), strTemplate, slot);
}

void Contest_BufferContestRank(Contest *contest, StringTemplate *strTemplate, u32 slot) {
  const u32 title = Contest_GetContestRankTitleMessageID(contest->rank, contest->mode, contest->isLink);
  StringTemplate_SetContestRankName(strTemplate, slot, title);
}

void Contest_BufferContestType(Contest *contest, StringTemplate *strTemplate, u32 slot) {
  StringTemplate_SetContestTypeName(strTemplate, slot,
                                    Contest_GetFullContestTypeMessageID(contest->category, contest->mode));
}

void Contest_BufferWinningContestantTrainerName(Contest *contest, StringTemplate *strTemplate, u32 slot) {
  const s32 id = FirstWinner(contest);
  // Without a winner the slot is left untouched; the test also keeps -1 from becoming a huge
  // index.
  if (id >= 0) BufferTrainerName(contest, (u32)id, strTemplate, slot);
}

void Contest_BufferWinningContestantVrenName(Contest *contest, StringTemplate *strTemplate, u32 slot) {
  const s32 id = FirstWinner(contest);
  if (id >= 0) BufferNickname(contest, (u32)id, strTemplate, slot);
}

u32 Contest_GetContestantObjEventGFX(const Contest *contest, u32 entry) {
  return contest->playerWords[IdOfEntry(entry)];
}

u32 Contest_GetContestantVrenContestFame(const Contest *contest, u32 entry) {
  return contest->playerBytes[CONTEST_BYTE_FAME][IdOfEntry(entry)];
}

void Contest_GetContestInfo(const Contest *contest, u16 *outRank, u16 *outCategory, u16 *outMode, u16 *outPartySlot) {
  *outRank = contest->rank, *outCategory = contest->category, *outMode = contest->mode;
  *outPartySlot = contest->partySlot;
}

u32 CalcVrenDataRibbon(u32 rank, u32 category) {
  // A bad category asserts and falls back to the first ribbon field, so the caller still gets a
  // usable field number.
  if (category >= CONTEST_CATEGORIES) {
    ErrorHandling_AssertFail();
    return RIBBON_FIRST_FIELD;
  }
  // Four ribbons per category, one per rank: category 2 at rank 1 gives 123 + 8 + 1 = 132. The
  // remainder keeps a larger rank within its own category.
  return RIBBON_FIRST_FIELD + 4 * category + rank % 4;
}

BOOL Contest_CheckPlayerVrenHasRibbon(Contest *contest) {
  // Without a creature there is no ribbon to find.
  if (!contest->playerCreature) return FALSE;
  return Voskel_GetValue(contest->playerCreature, CalcVrenDataRibbon(contest->rank, contest->category), nullptr) != 0;
}

// The accessory only when the player won and the case can take one more.
u16 Contest_CalcFirstTimeVictoryAccessoryReward(Contest *contest) {
  if (Contest_GetPlayerContestPlacement(contest) != 0) return NO_ACCESSORY;
  // Checked before the table is read, since both values index it.
  if (contest->category >= CONTEST_CATEGORIES || contest->rank > CONTEST_RANK_MASTER) {
    ErrorHandling_AssertFail();
    return NO_ACCESSORY;
  }
  // Category 2 at rank 1 gives accessory 77.
  const u16 accessory = kVictoryAccessories[contest->category][contest->rank];
  const FashionCase *fashion = contest->imageClips ? ImageClips_GetFashionCase(contest->imageClips) : nullptr;
  // Without image clips there is no case to ask, which counts the same as having no room.
  return fashion && FashionCase_CanFitAccessoryCount(fashion, accessory, 1) ? accessory : NO_ACCESSORY;
}

void Contest_GetAwardCeremonyInfo(const Contest *contest, s32 *outWinnerEntry, BOOL *outIsLink, BOOL *outComputerWon,
                                  BOOL *outPractice, BOOL *outFixedLineUp) {
  const s32 id = FirstWinner(contest);
  // No winner becomes id 4. The entry is 3 minus the id, so winner 0 gives 3 and no winner gives
  // -1. As 4 is never below playerCount, that case is also reported as a computer's win.
  const u32 winner = id < 0 ? CONTEST_PLAYERS : (u32)id;
  *outWinnerEntry = (s32)(CONTEST_PLAYERS - 1) - (s32)winner;
  *outIsLink = contest->isLink;
  *outComputerWon = winner >= contest->playerCount;
  *outPractice = Contest_IsPracticeCompetition(contest->mode);
  *outFixedLineUp = contest->mode == CONTEST_MODE_VISUAL_FIXED || contest->mode == CONTEST_MODE_DANCE_FIXED ||
                    contest->mode == CONTEST_MODE_ACTING_FIXED;
}

}  // namespace QZ_NS
