// The film studio's events: acting a film (a scripted battle against its
// cast), watching the studio's own or a received film, the film book, the
// studio menu, the cast selection and the record monitor; and the rules that
// unlock further films.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/config.h"
#include "m2/event_battle.h"
#include "m2/event_work.h"
#include "m2/field_events.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/vosk_list.h"
#include "m2/vskw_count.h"
#include "m2/vstatus.h"
#include "m2/wordset.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// Two film limits are in use and are not interchangeable: FILM_NUMBERS bounds sSlotInfo and the
// film number of a loaded movie, while ZURIDOVU_FILMS bounds the unlock rules and the save flags.
// The values are unsigned, so comparisons with signed fields cast them to s32 first.
enum : u32 {
  FILM_NUMBERS = 44,  // films with a slot value
  STUDIO_LEVELS = 5,
  FLAG_UNLOCKED = 0,
  FLAG_COMPLETE = 2,
  FLAG_FIRST_SHOWN = 5,
  EVENT_FLAG_STUDIO_OPEN = 2400,
  AUDIENCE_UNLOCK = 5000,

  STUDIO_HEAP = 4,
  MODE_ACT = 1,
  MODE_WATCH = 2,
  RESULT_RAN = 3,
  PICKER_NONE_CHOICE = 41,

  FILM_DATA_ARC = 269,
  CAST_ARC = 272,
  CAST_HEADER_SIZE = 4,
  CAST_RECORD_SIZE = 48,
  FILM_DATA_CLASSES_AT = 24,
  FILM_DATA_RECORDED_CLASS_AT = 34,
  FILM_DATA_SHOWING_AT = 38,
  // The last field read is the u16 at 38 + 6 = 44, so a film data file needs 46 bytes before any
  // of it is used.
  FILM_DATA_SIZE = 46,

  NAMES_MSG_FILE = 180,
  INTRO_MSG_FILE = 181,
  TITLES_MSG_FILE = 90,
  NAME_BASE_COSTAR = 0,
  NAME_BASE_COSTAR_FEMALE = 82,
  NAME_BASE_RECORDED = 41,
  NAME_BASE_RECORDED_FEMALE = 123,
  SHOWN_NAMES_FIRST = 652,
  SHOWN_NAMES_LAST = 683,
  SHOWN_NAMES_OFFSET = 488,
  TITLE_CHARS = 16,
  NAME_CHARS = 16,
  INTRO_CHARS = 256,

  FILM_BACKGROUND = 9,
  FILM_GROUND = 14,
  FILM_BATTLE_BGM = 1204,
  FILM_WIN_BGM = 1148,
  FILM_MARKER = 8,
  FILM_ENCOUNT_EFFECT = 29,
  FILM_OPTION_SHOWING_FIRST = 0x80,
  FILM_OPTION_MODE_SHIFT = 3,
  // Bits 3 and 4 of miscBits hold the mode, so acting stores 0x08 and watching 0x10.
  FILM_OPTION_MODE_MASK = 0x18,
  WATCH_FADE_OUT = 20,
  FIELD_BGM_FADE_OUT = 30,
  FIELD_BGM_FADE_IN = 60,
  BATTLE_OVERLAY = 167,
  COUNT_OVERLAY = 321,
  BOOK_OVERLAY = 322,
  SELECTSCREEN_OVERLAY = 323,
  BRIEFING_OVERLAY = 324,
  RECORD_MONITOR_OVERLAY = 325,
  TRAINER_KIND_COSTAR = 1,
  TRAINER_KIND_RECORDED = 2,
  BATTLE_SCENE_OFF = 1,

  P_ITEM = 6,
  P_EV_FIRST = 13,
  P_IV_FIRST = 70,
  P_NATURE = 112,
  P_SHOWN_SPECIES = 169,
  P_SPECIES = 5,
  P_NICKNAME_STRBUF = 115,
  MET_PLACE = 4,
};

// What value means depends on rule: a film number for rules 1 and 7, a studio level for rule 3.
// The other rules ignore it.
struct MovieUnlock {
  u8 rule;
  u8 value;
};

// The audience rating of an acted film is base plus a random draw over range. A range of zero
// gives base without a draw.
struct GradeTicks {
  u32 base;
  u32 range;
};

// Values from the ROM image.
QZ_MACHDATA static MovieUnlock sMovieUnlocks[ZURIDOVU_FILMS];
// Indexed by film number. LoadSlotInfo adds 1 to the entry so that zero can stand for an empty
// slot.
QZ_MACHDATA static u8 sSlotInfo[FILM_NUMBERS];
QZ_MACHDATA static GradeTicks sGradeTicks[STUDIO_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sMovieUnlocks", sMovieUnlocks, "u8*2")
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sSlotInfo", sSlotInfo, "u8")
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sGradeTicks", sGradeTicks, "u32*2")

// ---------------------------------------------------------------- unlocking

u32 EventCinevra_GetUnlockKind(u32 film) { return film < ZURIDOVU_FILMS ? sMovieUnlocks[film].rule : 0; }

// The level is worked out from the saved points at each call, so points added earlier in the same
// step already count.
static u32 StudioLevel(ZuridovuSave *save) {
  return ZuridovuSave_GetLevelOfPoints((s32)ZuridovuSave_GetLevelPoints(save));
}

// The film, outcome and audience describe the showing that has just ended and matter to rules 1
// and 4 alone. The other rules read the save and the event flag, so those must be up to date
// before the call.
static BOOL RuleMet(const MovieUnlock &u, ZuridovuSave *save, GameData *gd, u32 film, u32 outcome, s32 audience) {
  const BOOL open = EventWork_FlagGet(GameData_GetEventWork(gd), EVENT_FLAG_STUDIO_OPEN);
  switch (u.rule) {
    case 1:
      return film == u.value && outcome == 1;
    case 2:
      return open;
    case 3:
      return StudioLevel(save) >= u.value;
    case 4:
      // The limit is cast to signed because audience is signed; an unsigned comparison would turn
      // a negative audience into a huge one and meet the rule.
      return audience >= (s32)AUDIENCE_UNLOCK;
    case 5:
      // The loop stops one short, so the last film is not needed for this rule; the first one
      // found incomplete ends the check.
      for (u32 n = 0; n < ZURIDOVU_FILMS - 1; n++)
        if (!ZuridovuSave_CheckFlag(save, FLAG_COMPLETE, n)) return FALSE;
      return TRUE;
    case 6:
      // This looks at film 0 alone. EventCinevra_RunWatch sets the flag before it calls for
      // unlocks, so the first showing of that film counts at once.
      return ZuridovuSave_CheckFlag(save, FLAG_FIRST_SHOWN, 0);
    case 7:
      return ZuridovuSave_CheckFlag(save, FLAG_COMPLETE, u.value) && open;
    default:
      return FALSE;
  }
}

// Films already unlocked are passed over, so nothing here locks a film again. No rule reads
// FLAG_UNLOCKED, so a film unlocked in this pass cannot open another one in the same pass, and the
// order of the films does not matter.
void EventCinevra_UnlockMovies(ZuridovuSave *save, GameData *gd, u32 film, u32 outcome, s32 audience) {
  for (u32 n = 0; n < ZURIDOVU_FILMS; n++) {
    if (ZuridovuSave_CheckFlag(save, FLAG_UNLOCKED, n)) continue;
    if (RuleMet(sMovieUnlocks[n], save, gd, film, outcome, audience)) ZuridovuSave_SetFlag(save, FLAG_UNLOCKED, n);
  }
}

// ---------------------------------------------------------------- the films' files

namespace {

// The low byte comes first and the bytes are read singly, so p needs no alignment. Bytes 0x2C 0x01
// give 0x012C = 300.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// The fields of a film data file this event reads; a file too short for
// them reads as zeros.
struct FilmData {
  u16 classes[2][2];  // by gender: co-star, recorded opponent
  // Kept signed, as it is added to the gender in signed arithmetic in StoreRecordedSetup.
  s16 recordedClass;
  u16 battleBgm, winBgm;
  u16 values[2];
};

FilmData ReadFilmData(u32 film) {
  FilmData d{};
  u8 raw[FILM_DATA_SIZE] = {};
  if (QJL_ArcSysGetDataLength((ARCID)FILM_DATA_ARC, film) >= FILM_DATA_SIZE)
    QJL_ArcSysReadRange(raw, (ARCID)FILM_DATA_ARC, film, 0, FILM_DATA_SIZE);
  // Each gender takes four bytes, the co-star's class and then the recorded opponent's: gender 0
  // reads offsets 24 and 26, gender 1 reads 28 and 30.
  for (u32 g = 0; g < 2; g++)
    for (u32 k = 0; k < 2; k++) d.classes[g][k] = Read16(raw + FILM_DATA_CLASSES_AT + 4 * g + 2 * k);
  d.recordedClass = (s16)Read16(raw + FILM_DATA_RECORDED_CLASS_AT);
  d.battleBgm = Read16(raw + FILM_DATA_SHOWING_AT);
  d.winBgm = Read16(raw + FILM_DATA_SHOWING_AT + 2);
  d.values[0] = Read16(raw + FILM_DATA_SHOWING_AT + 4);
  d.values[1] = Read16(raw + FILM_DATA_SHOWING_AT + 6);
  return d;
}

// Any gender other than zero becomes 1, so the result can index the two rows of FilmData::classes.
u32 GenderOf(PlayerInfo *player) { return getTrainerGender(player) == 0 ? 0 : 1; }

// The string is emptied first, so a message file that fails to load leaves it empty. Callers that
// use one buffer for several names would otherwise carry over the previous name.
void LoadMessage(u32 file, u32 line, QJL_StrBuf *out, HeapID heap) {
  QJL_StrBufClear(out);
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, file, heap)) {
    QJL_MsgDataLoadStrbuf(msg, line, out);
    QJL_MsgDataFree(msg);
  }
}

// VoskParty_SetParam takes its value by address, so this wrapper gives a plain number a place in
// memory for the length of the call.
void SetU32(PartyVsk *c, u32 parameter, u32 value) { VoskParty_SetParam(c, parameter, &value); }

}  // namespace

// The cast file is the ROM's: its counts are checked against its length, so a
// short file gives only the records it holds, and a cast holds a party's
// worth at most.
BOOL EventCinevra_GetCastRange(const u8 *file, u32 length, u32 cast, u32 *first, u32 *count) {
  *first = *count = 0;
  // Both outputs are zero by now, and they stay so on each FALSE return before the end.
  // EventCinevra_ShowCastNames ignores the return value and relies on a count of zero.
  if (!file || length < CAST_HEADER_SIZE) return FALSE;
  const u32 counts[2] = {Read16(file), Read16(file + 2)};
  // Only whole records count. A file of 244 bytes holds (244 - 4) / 48 = 5; with counts of 3 and 4
  // in the header, cast 1 starts at record 3 and gets 5 - 3 = 2 records instead of 4.
  const u32 held = (length - CAST_HEADER_SIZE) / CAST_RECORD_SIZE;
  // The second cast's records lie right behind the first's, so the first count is also where the
  // second starts. Any cast number but 0 selects the second.
  const u32 start = cast == 0 ? 0 : counts[0];
  // This must come before the count is cut down: with start past held, the unsigned held - start
  // would wrap to a huge number.
  if (start >= held) return FALSE;
  u32 n = counts[cast == 0 ? 0 : 1];
  if (n > held - start) n = held - start;
  if (n > PARTY_SLOTS) n = PARTY_SLOTS;
  *first = start;
  *count = n;
  return n != 0;
}

// The index is not checked here; it has to lie within the range that EventCinevra_GetCastRange
// gave for the same file.
const u8 *EventCinevra_GetCastRecord(const u8 *file, u32 index) {
  return file + CAST_HEADER_SIZE + index * CAST_RECORD_SIZE;
}

// The party is built apart and copied into out at the end, so out must already exist. The copy is
// made even when the film has no cast file or no usable records, and out then receives a party to
// which nothing was added.
void EventCinevra_CreateCastParty(PlayerInfo *player, VoskParty *out, HeapID heap, u32 film, u32 cast) {
  const u32 length = QJL_ArcSysGetDataLength((ARCID)CAST_ARC, film);
  VoskParty *party = VoskParty_Create(heap);
  // A length of zero skips the read and leaves file null, which EventCinevra_GetCastRange turns
  // down and the release at the end tests for.
  u8 *file = length ? (u8 *)QJL_ArcSysReadHeapNew((ARCID)CAST_ARC, film, heap) : nullptr;
  u32 first, count;
  if (EventCinevra_GetCastRange(file, length, cast, &first, &count)) {
    // One work record serves the whole cast. It is cleared at the start of each round, so no value
    // of one member reaches the next.
    PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), TRUE);
    const u32 id = getIDAsUInt(player);
    for (u32 i = 0; i < count; i++) {
      const u8 *r = EventCinevra_GetCastRecord(file, first + i);
      const u16 species = Read16(r);
      VoskParty_ClearVsk(c);
      // The personality value is made from the player's id together with the record, so the same
      // record gives different results for different players. Bytes 2 and 3 of the record are not
      // used here; they hold the species that EventCinevra_ShowCastNames puts in.
      const u32 pid = makeSpecialPID(id, species, Read16(r + 6), Read16(r + 8), Read16(r + 12), 0);
      VoskParty_CreateVsk(c, species, Read16(r + 4), id, VSK_IVS_RANDOM, pid);
      VoskParty_SetupMetData(c, 0, player, MET_PLACE, heap);
      for (u32 m = 0; m < 4; m++) VoskParty_SetMove(c, Read16(r + 16 + 2 * m), m);
      SetU32(c, P_NATURE, Read16(r + 10));
      SetU32(c, P_ITEM, Read16(r + 14));
      // Each pair is an IV followed by an EV, four bytes in all, from offset 24. For j = 5 the
      // offsets are 44 and 46, which ends exactly at the 48 bytes of a record.
      for (u32 j = 0; j < 6; j++) {
        SetU32(c, P_IV_FIRST + j, Read16(r + 24 + 4 * j));
        SetU32(c, P_EV_FIRST + j, Read16(r + 26 + 4 * j));
      }
      // The stats depend on the nature, IVs and EVs, so they are worked out after all of these are
      // set and before the member goes into the party.
      VoskParty_RecalcStats(c);
      VoskParty_AddVsk(party, c);
    }
    QJL_HeapFree(c);
  }
  if (file) QJL_HeapFree(file);
  VoskParty_Copy(party, out);
  QJL_HeapFree(party);
}

// Nothing is read from a save here: the party is rebuilt from the film's cast file, exactly as for
// acting.
void EventCinevra_CreateCastPartyFromSave(PlayerInfo *player, VoskParty *out, HeapID heap, u32 film, u32 cast) {
  EventCinevra_CreateCastParty(player, out, heap, film, cast);
}

// Opponents flagged to show another species take it (and the film's own
// names for the film species) when their species is the record's.
static void EventCinevra_ShowCastNames(VoskParty *party, u32 film, HeapID heap) {
  const u32 length = QJL_ArcSysGetDataLength((ARCID)CAST_ARC, film);
  if (length == 0) return;
  u8 *file = (u8 *)QJL_ArcSysReadHeapNew((ARCID)CAST_ARC, film, heap);
  u32 first, held;
  // When the file holds no second cast, held is zero and the loop below does not run.
  EventCinevra_GetCastRange(file, length, 1, &first, &held);
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, heap);
  const u32 count = VoskParty_GetVskCount(party);
  // Member i is matched with record i by position alone, so the party must still be in the order
  // in which EventCinevra_CreateCastParty built it from cast 1.
  for (u32 i = 0; i < count && i < held; i++) {
    const u8 *r = EventCinevra_GetCastRecord(file, first + i);
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!VoskParty_GetParam(c, P_SHOWN_SPECIES, nullptr) || VoskParty_GetParam(c, P_SPECIES, nullptr) != Read16(r))
      continue;
    const u32 shown = Read16(r + 2);
    SetU32(c, P_SPECIES, shown);
    // The stats still belong to the old species at this point and have to be worked out again for
    // the new one.
    VoskParty_RecalcStats(c);
    if (shown >= SHOWN_NAMES_FIRST && shown <= SHOWN_NAMES_LAST) {
      LoadMessage(NAMES_MSG_FILE, shown - SHOWN_NAMES_OFFSET, name, heap);
      VoskParty_SetParam(c, P_NICKNAME_STRBUF, name);
    }
  }
  QJL_StrBufFree(name);
  QJL_HeapFree(file);
}

// ---------------------------------------------------------------- the movie work

struct CinevraMovieWork {
  GameSystem *system;
  u8 mode;
  u8 film;
  // A received film's slot, or ZURIDOVU_WATCH_OWN_SLOT for the studio's own film. It also goes
  // into the watched check and the grade points.
  s32 slot;
  u16 heap;
  // The screens get the addresses of title, briefing and credits, so these live in the event's
  // work, which lasts across steps, and not on the stack of a step.
  VskwCountParam title;
  // Exists just while the title screen runs: made in step 2 of watching and freed in step 3.
  QJL_StrBuf *leadName;
  VskwBriefingParam briefing;
  VskwBriefingParam credits;
  // Owned by this work; setup->texts[1] merely points at it. FreeIntro releases it.
  QJL_StrBuf *intro;
  // Zero for a slot without a usable film, otherwise the film's entry in sSlotInfo plus 1.
  u8 slotValues[ZURIDOVU_SLOTS];
  BtlSetup *setup;
};
using MovieWork = CinevraMovieWork;

namespace {

GameData *GD(MovieWork *w) { return GSYS_GetGameData(w->system); }
// The result can be null as far as the code here is concerned, so users test it, or test
// ResultVar, before going on.
ZuridovuSystem *Studio(MovieWork *w) { return Zuridovu_GetSystem(GD(w)); }

void SetupMovieTrainer(BtlSetup *setup, u32 index, u32 kind, u32 film, u32 gender, HeapID heap) {
  const FilmData d = ReadFilmData(film);
  TrainerBattleSetup *t = setup->trainers[index];
  if (!t) t = setup->trainers[index] = TrainerBattleSetup_Create(heap);
  const BOOL costar = kind == TRAINER_KIND_COSTAR;
  t->trainerClass = d.classes[gender][costar ? 0 : 1];
  const u32 base = costar ? (gender ? NAME_BASE_COSTAR_FEMALE : NAME_BASE_COSTAR)
                          : (gender ? NAME_BASE_RECORDED_FEMALE : NAME_BASE_RECORDED);
  if (t->name) LoadMessage(NAMES_MSG_FILE, film + base, t->name, heap);
  // Earlier sentences are wiped for both kinds; a recorded opponent then gets a 1 in the first
  // entry.
  std::memset(t->sentences, 0, sizeof t->sentences);
  if (!costar) t->sentences[0][0] = 1;
}

QJL_StrBuf *IntroText(u32 film, u32 gender, u32 line, HeapID heap) {
  QJL_StrBuf *text = QJL_StrBufCreate(INTRO_CHARS, heap);
  LoadMessage(INTRO_MSG_FILE + 2 * film + (gender == 0 ? 1 : 0), line, text, heap);
  return text;
}

// Replaces the two mode bits and keeps the rest of miscBits. The mode must fit in two bits, or it
// would spill into FILM_OPTION_SHOWING_FIRST and beyond.
void SetFilmMode(BtlSetup *setup, u32 mode) {
  setup->miscBits = (u16)((setup->miscBits & ~FILM_OPTION_MODE_MASK) | mode << FILM_OPTION_MODE_SHIFT);
}

BtlSetup *CreateFilmSetup(MovieWork *w) {
  GameData *gd = GD(w);
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  const u32 gender = GenderOf(player);
  BtlSetup *setup = BtlSetup_Create(w->heap);
  BtlFieldStatus status;
  ResetBtlFieldStatus(&status);
  status.background = FILM_BACKGROUND;
  status.ground = FILM_GROUND;
  // This lays down an ordinary single battle; the trainer, the parties and the music are then
  // replaced, so it has to come first.
  BtlSetup_SetTrainer1v1Single(setup, gd, &status, 0, w->heap);
  // The battle is kept as a film afterwards, so the setup needs its recording buffer before the
  // battle starts.
  BtlSetup_AllocRecBuffer(setup, w->heap);
  SetupMovieTrainer(setup, 1, TRAINER_KIND_COSTAR, w->film, gender, w->heap);
  EventCinevra_CreateCastParty(player, BtlSetup_GetParty(setup, 1), w->heap, w->film, 1);
  // The player's side is either the cast chosen in the cast selection or the film's own cast 0.
  // studioCastSource notes which: 0 for the player's, 1 for the film's.
  if (Studio(w) && ZuridovuSystem_GetUsePlayerCast(Studio(w))) {
    ZuridovuSystem_CopyCast(Studio(w), gd, BtlSetup_GetParty(setup, 0));
    setup->studioCastSource = 0;
  } else {
    EventCinevra_CreateCastParty(player, BtlSetup_GetParty(setup, 0), w->heap, w->film, 0);
    setup->studioCastSource = 1;
  }
  SetFilmMode(setup, MODE_ACT);
  setup->studioDataId = w->film;
  const u32 level = StudioLevel(ZuridovuSave_Get(gd));
  setup->studioLevel = (u8)level;
  // A level outside the table falls back to the first entry.
  const GradeTicks &g = sGradeTicks[level < STUDIO_LEVELS ? level : 0];
  // The rating is fixed when the film is made. A showing later reads studioRating back from the
  // recorded setup and passes it to the briefing as its audience.
  setup->studioRating = (u8)(g.base + (g.range ? QJL_RandomLC(g.range) : 0));
  setup->battleBgm = FILM_BATTLE_BGM;
  setup->winBgm = FILM_WIN_BGM;
  w->intro = IntroText(w->film, gender, 0, w->heap);
  setup->texts[1] = w->intro;
  setup->badgeCount = FILM_MARKER;
  return setup;
}

// Each received slot that loads gives its film's slot value plus 1; a film
// number past the slot values holds no film.
void LoadSlotInfo(MovieWork *w) {
  SaveControl *save = GameData_GetSaveControl(GD(w));
  for (u32 slot = 0; slot < ZURIDOVU_SLOTS; slot++) {
    w->slotValues[slot] = 0;
    if (Zuridovu_LoadDownloadedMovie(save, w->heap, slot) != 1) continue;
    // The field belongs to whichever movie was loaded last, so it is read straight after that
    // slot's load.
    const u32 film = Zuridovu_GetLoadedMovieField(0, nullptr);
    if (film < FILM_NUMBERS) w->slotValues[slot] = (u8)(sSlotInfo[film] + 1);
  }
}

// The acted film kept as the studio's recording, its trainer the film's
// recorded class for the player's gender.
void StoreRecordedSetup(MovieWork *w) {
  // The change is made to trainer 0, the player's own side, and must be finished before
  // BattleRecTool_StoreSetup takes the setup.
  BtlSetup *setup = w->setup;
  const u32 gender = GenderOf(GetGameDataPlayerInfo(GD(w)));
  TrainerBattleSetup *t = setup->trainers[0];
  if (!t) t = setup->trainers[0] = TrainerBattleSetup_Create(w->heap);
  t->trainerClass = (u32)(ReadFilmData(w->film).recordedClass + (s32)gender);
  BattleRecTool_StoreSetup(setup);
}

// A showing's setup: the studio's own film (slot 8) or a received one; none
// when the slot holds no film or its film number is past the films.
BtlSetup *LoadWatchSetup(MovieWork *w) {
  // The recording supplies the battle, while the opposing cast, its trainer, the music and the
  // text are put in again from the film's files. Every null return comes before BtlSetup_Create,
  // so a refused slot leaves no setup to free.
  GameData *gd = GD(w);
  SaveControl *save = GameData_GetSaveControl(gd);
  if (w->slot == (s32)ZURIDOVU_WATCH_OWN_SLOT) {
    // The own film is the held block; nothing of an earlier film stays.
    std::memset(getZuridovuBlock(), 0, ZURIDOVU_BUFFER_SIZE);
    saveZuridovuBlk(getZuridovuBlock());
  } else {
    // The range is checked while slot is still signed, since the load below casts it to unsigned.
    if (w->slot < 0 || w->slot >= (s32)ZURIDOVU_SLOTS) return nullptr;
    if (Zuridovu_LoadDownloadedMovie(save, w->heap, (u32)w->slot) != 1) return nullptr;
  }
  if (!Zuridovu_IsLoadedMovieValid()) return nullptr;
  const u32 film = Zuridovu_GetLoadedMovieField(0, nullptr);
  // The limit of 44 also means that the narrowing to u8 below loses nothing.
  if (film >= FILM_NUMBERS) return nullptr;
  w->film = (u8)film;
  if (w->slot != (s32)ZURIDOVU_WATCH_OWN_SLOT) GameBeacon_BroadcastVoskstarWatching(film);
  BtlSetup *setup = BtlSetup_Create(w->heap);
  BtlSetup_InitForRecord(setup, gd, w->heap);
  BattleRecTool_LoadSetup(setup, BATTLE_REC_TOOL_FROM_MOVIE, w->heap);
  VoskParty *cast = BtlSetup_GetParty(setup, 1);
  if (cast) {
    // The recording's own player info comes first and the viewer's is the fallback. The choice
    // matters because the player's id goes into each member's personality value.
    EventCinevra_CreateCastParty(setup->playerInfos[0] ? setup->playerInfos[0] : GetGameDataPlayerInfo(gd), cast,
                                 w->heap, film, 1);
    // Has to follow the rebuilding of the cast, whose members it compares with the same file's
    // records.
    EventCinevra_ShowCastNames(cast, film, w->heap);
  }
  // The gender here is the viewer's, not the recorded player's, so the trainer and the text follow
  // whoever is watching.
  const u32 gender = GenderOf(GetGameDataPlayerInfo(gd));
  SetupMovieTrainer(setup, 1, TRAINER_KIND_RECORDED, film, gender, w->heap);
  const FilmData d = ReadFilmData(film);
  setup->battleBgm = d.battleBgm;
  setup->winBgm = d.winBgm;
  setup->studioValues[0] = d.values[0];
  setup->studioValues[1] = d.values[1];
  setup->studioDataId = (u8)film;
  if (setup->options) Config_SetBattleScene(setup->options, BATTLE_SCENE_OFF);
  SetFilmMode(setup, MODE_WATCH);
  // The showing counts as the first until the save says otherwise. A film number of ZURIDOVU_FILMS
  // or more is not looked up, so it keeps this bit at each showing, and with it the briefing's
  // skip lock.
  setup->miscBits |= FILM_OPTION_SHOWING_FIRST;
  if (film < ZURIDOVU_FILMS && ZuridovuSave_IsSlotWatched(ZuridovuSave_Get(gd), (u32)w->slot))
    setup->miscBits &= (u16)~FILM_OPTION_SHOWING_FIRST;
  setup->badgeCount = FILM_MARKER;
  w->intro = IntroText(film, gender, 1, w->heap);
  setup->texts[1] = w->intro;
  return setup;
}

// The text pointer is taken out first because the string belongs to w->intro. A watched setup went
// through BtlSetup_InitForRecord, so its counterpart runs before the common release. Without a
// setup this does nothing.
void FreeSetup(MovieWork *w) {
  if (!w->setup) return;
  w->setup->texts[1] = nullptr;
  if (w->mode == MODE_WATCH) BtlSetup_FreeForRecord(w->setup);
  BtlSetup_Free(w->setup);
  w->setup = nullptr;
}

// The pointer in the setup is cleared along with the string, so the setup does not point at freed
// memory until FreeSetup runs.
void FreeIntro(MovieWork *w) {
  if (w->intro) QJL_StrBufFree(w->intro);
  w->intro = nullptr;
  if (w->setup) w->setup->texts[1] = nullptr;
}

// This result means there is no finished film: acting then stores no recording, and watching
// leaves flags, points and unlocks alone.
BOOL Ran(const BtlSetup *setup) { return setup->result == (s32)RESULT_RAN; }

u16 *ResultVar(MovieWork *w) { return Studio(w) ? ZuridovuSystem_GetResultVar(Studio(w)) : nullptr; }

// The result variable gets 0 for a film broken off and 1 for a finished one. Watching a slot
// without a film also reports 0.
void ReportResult(MovieWork *w, BOOL ran) {
  if (u16 *var = ResultVar(w)) *var = ran ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------- acting

BOOL EventCinevra_RunFilm(GameEvent *event, int *seq, void *work) {
  // The work holds just a pointer to the MovieWork of EventCinevra_RunMovie, which waits for this
  // event and so keeps it alive. Each step starts at most one event, and the next step runs when
  // that event is over.
  MovieWork *w = *(MovieWork **)work;
  GameSystem *system = w->system;
  Field *field = GSYS_GetField(system);
  switch (*seq) {
    case 0:
      // The setup has to exist first, as it names the music started in this same step.
      w->setup = CreateFilmSetup(w);
      GameEvent_ChainNext(event, EventBattleBGMPlay_Create(system, w->setup->battleBgm));
      break;
    case 1:
      EncEff_StartEvent(field ? Field_GetEncEff(field) : nullptr, event, FILM_ENCOUNT_EFFECT);
      break;
    case 2:
      GameEvent_ChainNext(event, CreateFieldCloseEvent(system, field));
      break;
    case 3:
      FieldSnd_SetPlayerVolumeFade(GameData_GetFieldSoundSystem(GD(w)), 127, 0);
      GSYS_QueueProcAsEvent(event, BATTLE_OVERLAY, &BATTLE_PROC_FUNCTIONS, w->setup);
      break;
    case 4:
      // The slots must be read before the recording is stored: each slot read goes through the
      // film buffer that the recording is written to, so the other order would overwrite the new
      // film.
      if (!Ran(w->setup)) {
        LoadSlotInfo(w);
        StoreRecordedSetup(w);
      }
      break;
    case 5:
      GameEvent_ChainNext(event, EventBGMFadePop_Create(system));
      break;
    case 6:
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
      break;
    case 7:
      GameEvent_ChainNext(event, EventBGMFadeWait_Create(system));
      break;
    case 8:
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, GSYS_GetField(system), 0, 0, 1, 0, 0));
      break;
    case 9: {
      FreeIntro(w);
      // The result is taken, and the record handed over, while the setup still exists; FreeSetup
      // below sets it to null.
      const BOOL ran = Ran(w->setup);
      ReportResult(w, ran);
      if (!ran && Studio(w)) {
        ZuridovuSystem_SetRecord(Studio(w), w->setup, w->film);
        ZuridovuSystem_SetSlotInfo(Studio(w), w->slotValues);
      }
      FreeSetup(w);
      break;
    }
    default:
      return TRUE;
  }
  ++*seq;
  return FALSE;
}

// ---------------------------------------------------------------- watching

// The battle's music and the battle are one step each: two events made in
// one step would lose the first.
enum : int { WATCH_MUSIC = 6, WATCH_BATTLE, WATCH_CREDITS, WATCH_FIELD_OPEN, WATCH_FIELD_MUSIC, WATCH_STUDIO };

BOOL EventCinevra_RunWatch(GameEvent *event, int *seq, void *work) {
  MovieWork *w = *(MovieWork **)work;
  GameSystem *system = w->system;
  GameData *gd = GD(w);
  switch (*seq) {
    case 0:
      w->setup = LoadWatchSetup(w);
      if (!w->setup) {
        // A slot without a film shows nothing.
        ReportResult(w, TRUE);
        // The field has not been closed yet and no setup was made, so the event can end here
        // without the reopening steps.
        return TRUE;
      }
      GameEvent_ChainNext(event, EventBGMFadeOut_Create(system, WATCH_FADE_OUT));
      break;
    case 1:
      GameEvent_ChainNext(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
      break;
    case 2: {
      PlayerInfo *player = GetGameDataPlayerInfo(gd);
      w->title = VskwCountParam{};
      w->title.movie = w->film;
      w->title.gender = GenderOf(player);
      // Without a cast the tagline is printed as it stands.
      VoskParty *cast = BtlSetup_GetParty(w->setup, 1);
      if (cast && VoskParty_GetVskCount(cast) > 0) {
        w->leadName = QJL_StrBufCreate(TITLE_CHARS, w->heap);
        // The line is the species of the first cast member, which may already be the shown species
        // that EventCinevra_ShowCastNames put in.
        LoadMessage(TITLES_MSG_FILE, VoskParty_GetParam(VoskParty_GetVsk(cast, 0), P_SPECIES, nullptr),
                    w->leadName, w->heap);
        w->title.leadName = w->leadName;
      }
      GSYS_QueueProcAsEvent(event, COUNT_OVERLAY, &VSKW_COUNT_PROC_FUNCTIONS, &w->title);
      break;
    }
    case 3:
      // The title screen reads the name through w->title, so it can be freed only now that the
      // screen has closed.
      if (w->leadName) QJL_StrBufFree(w->leadName);
      w->leadName = nullptr;
      w->title.leadName = nullptr;
      break;
    case 4:
      // The showing's audience and whether it may be skipped (not at a
      // slot's first showing) come from its film setup.
      w->briefing = VskwBriefingParam{};
      w->briefing.movie = w->film;
      w->briefing.audience = w->setup->studioRating;
      w->briefing.player = GetGameDataPlayerInfo(gd);
      w->briefing.setup = w->setup;
      w->briefing.skipLock = (w->setup->miscBits & FILM_OPTION_SHOWING_FIRST) != 0;
      GSYS_QueueProcAsEvent(event, BRIEFING_OVERLAY, &VSKW_BRIEFING_PROC_FUNCTIONS, &w->briefing);
      break;
    case 5:
      // The spectators picked in the briefing go into the setup for the battle to use. A skipped
      // briefing jumps ahead to reopening the field, past the music, battle and credits.
      w->setup->studioBriefing = w->briefing.seatMask;
      *seq = w->briefing.skipped ? WATCH_FIELD_OPEN : WATCH_MUSIC;
      // The step has been set outright, so this returns before the increment at the end, which
      // would pass over the chosen step.
      return FALSE;
    case WATCH_MUSIC:
      GameEvent_ChainNext(event, EventBattleBGMPlay_Create(system, w->setup->battleBgm));
      break;
    case WATCH_BATTLE:
      GSYS_QueueProcAsEvent(event, BATTLE_OVERLAY, &BATTLE_PROC_FUNCTIONS, w->setup);
      break;
    case WATCH_CREDITS:
      // A replay that was quit gets no credits; the step then passes without starting an event.
      if (!w->setup->studioReplayQuit) {
        // The same spectators as in the briefing.
        w->credits = w->briefing;
        w->credits.saveControl = GameData_GetSaveControl(gd);
        w->credits.gameData = gd;
        w->credits.skipped = 0;
        GSYS_QueueProcAsEvent(event, BRIEFING_OVERLAY, &VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS, &w->credits);
      }
      break;
    case WATCH_FIELD_OPEN:
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
      break;
    case WATCH_FIELD_MUSIC: {
      // The field music was faded out in step 0, so it is started anew here, looked up from the
      // player's zone and the season.
      const s32 bgm = GetMapBGMIDByPlayerState2(gd, GameData_GetPlayerState(gd)->zoneId, GameData_GetSeason(gd));
      GameEvent_ChainNext(event, EventBGMChange_Create(system, bgm, FIELD_BGM_FADE_OUT, FIELD_BGM_FADE_IN));
      FieldSnd_ResumeAmbience(GameData_GetFieldSoundSystem(gd), FIELD_SND_AMBIENCE);
      break;
    }
    case WATCH_STUDIO: {
      FreeIntro(w);
      // Films past the studio's own are shown without touching its flags.
      if (w->film < ZURIDOVU_FILMS && ResultVar(w)) {
        const BOOL ran = Ran(w->setup);
        ReportResult(w, ran);
        if (!ran) {
          // Not null here: ResultVar gave a pointer, which it does only when there is a studio.
          ZuridovuSystem *studio = Studio(w);
          const u32 outcome = w->setup->studioResult;
          ZuridovuSystem_SetResultFlag(studio, gd, w->film, outcome);
          ZuridovuSystem_AddGradePoints(gd, studio, outcome, w->slot);
          ZuridovuSave *save = ZuridovuSave_Get(gd);
          ZuridovuSave_SetFlag(save, FLAG_FIRST_SHOWN, w->film);
          Zuridovu_CheckMedals(gd);
          // Comes last on purpose. The rules read the studio level and the film flags, so the
          // result, the points and the first showing must be in the save already.
          EventCinevra_UnlockMovies(save, gd, w->film, outcome, w->setup->studioScore);
        }
      }
      // The outcome and score above are read from the setup, so it is freed after them.
      FreeSetup(w);
      break;
    }
    default:
      return TRUE;
  }
  ++*seq;
  return FALSE;
}

// ---------------------------------------------------------------- the wrapper

// The studio's save block is held only while the movie runs.
BOOL EventCinevra_RunMovie(GameEvent *event, int *seq, void *work) {
  MovieWork *w = (MovieWork *)work;
  switch (*seq) {
    case 0:
      // The block must be there before the chained event runs, because both loading and storing a
      // film work on it.
      allocateZuridovuBlk(STUDIO_HEAP);
      GameEvent_ChainNext(event, EventCinevra_CreateRunEvent(w->system, w));
      *seq = 1;
      return FALSE;
    default: {
      // A filmed take waits in the studio's block until the save event:
      // later slot reads reuse the film buffer the recording went into.
      ZuridovuSystem *studio = Zuridovu_GetSystem(GD(w));
      if (w->mode == MODE_ACT && studio)
        std::memcpy(ZuridovuSystem_GetZuridovuBlk(studio), getZuridovuBlock(), getSizeOfZuridovuBlock());
      else saveZuridovuBlk(getZuridovuBlock());
      // Both branches above still read the held block, so it is released last.
      freeAndClearZuridovuBlk();
      return TRUE;
    }
  }
}

// Just the pointer is stored, so movie has to outlive this event.
GameEvent *EventCinevra_CreateRunEvent(GameSystem *system, MovieWork *movie) {
  GameEvent *event = GameEvent_Create(system, nullptr, movie->mode == MODE_ACT ? EventCinevra_RunFilm
                                                                               : EventCinevra_RunWatch,
                                      sizeof(MovieWork *));
  *(MovieWork **)GameEvent_GetData(event) = movie;
  return event;
}

static GameEvent *CreateMovie(GameSystem *system, u32 mode, s32 slot, u32 film) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventCinevra_RunMovie, sizeof(MovieWork));
  MovieWork *w = (MovieWork *)GameEvent_GetData(event);
  *w = MovieWork{};
  // The work was zeroed just above; the null pointers that leaves are what FreeIntro, FreeSetup
  // and the title step test for.
  w->system = system;
  w->mode = (u8)mode;
  w->slot = slot;
  w->film = (u8)film;
  w->heap = STUDIO_HEAP;
  return event;
}

// The request is two s32 values, the slot and then the film, both read here and not kept. Only the
// low byte of the film is used, so 0x105 would give film 5.
GameEvent *EventCinevra_CreateFilmEvent(GameSystem *system, void *request) {
  const s32 *r = (const s32 *)request;
  return CreateMovie(system, MODE_ACT, r[0], (u32)r[1] & 0xFF);
}

// The slot is not checked here. LoadWatchSetup refuses one out of range, and the value
// ZURIDOVU_WATCH_OWN_SLOT leads to the studio's own film.
GameEvent *EventCinevra_CreateWatchSlotEvent(GameSystem *system, void *slot) {
  return CreateMovie(system, MODE_WATCH, *(const s32 *)slot, 0);
}

GameEvent *EventCinevra_CreateWatchBlockEvent(GameSystem *system, void *) {
  return CreateMovie(system, MODE_WATCH, ZURIDOVU_WATCH_OWN_SLOT, 0);
}

// ---------------------------------------------------------------- the screens

namespace {

// A screen event whose work starts with the game system and keeps its own
// copy of the caller's parameter (which may go right after).
template <class Work, class Param>
GameEvent *NewScreenEvent(GameSystem *system, GameEventFunc run, const void *param) {
  GameEvent *event = GameEvent_Create(system, nullptr, run, sizeof(Work));
  Work *w = (Work *)GameEvent_GetData(event);
  w->system = system;
  w->param = *(const Param *)param;
  return event;
}

// One step: the screen with field transitions, then the end.
BOOL RunOneScreen(GameEvent *event, int *seq, GameSystem *system, s32 ovl, const PROC_FUNCTIONS *funcs,
                  void *param) {
  // The first call starts the screen and the second, made once it has closed, ends the event.
  // param is read while the screen runs, so callers pass a part of their event's work.
  if (*seq != 0) return TRUE;
  GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(system, GSYS_GetField(system), ovl, funcs, param));
  *seq = 1;
  return FALSE;
}

struct PickerWork {
  GameSystem *system;
  ZuridovuBookParam param;
};

BOOL RunPicker(GameEvent *event, int *seq, void *work) {
  PickerWork *w = (PickerWork *)work;
  switch (*seq) {
    case 0:
      return RunOneScreen(event, seq, w->system, BOOK_OVERLAY, &VSKW_BOOK_PROC_FUNCTIONS, &w->param);
    default:
      // The screen has closed by now. The choice is written to the caller's variable: -1 is turned
      // into 41 and sets no film, and any other value becomes the studio's film.
      if (s16 *choice = (s16 *)w->param.result) {
        ZuridovuSystem *studio = Zuridovu_GetSystem(GSYS_GetGameData(w->system));
        if (*choice == -1) *choice = PICKER_NONE_CHOICE;
        else if (studio) ZuridovuSystem_SetMovie(studio, (u16)*choice);
      }
      return TRUE;
  }
}

struct ScreenWork {
  GameSystem *system;
  ZuridovuRecordMonitorParam param;
};

struct MenuWork {
  GameSystem *system;
  ZuridovuMenuParam param;
};

// The list and status parameters are filled in the first step and used by later ones, so they are
// kept in the work. The studio is held by pointer, unlike the copied parameters of the other
// screens.
struct CastSelectWork {
  GameSystem *system;
  ZuridovuSystem *param;
  VoskListParam list;
  VStatusParam status;
};

BOOL RunMenu(GameEvent *event, int *seq, void *work) {
  MenuWork *w = (MenuWork *)work;
  return RunOneScreen(event, seq, w->system, SELECTSCREEN_OVERLAY, &VSKW_SELECTSCREEN_PROC_FUNCTIONS, &w->param);
}

BOOL RunScreen(GameEvent *event, int *seq, void *work) {
  ScreenWork *w = (ScreenWork *)work;
  return RunOneScreen(event, seq, w->system, RECORD_MONITOR_OVERLAY, &VSKW_RECORD_MONITOR_PROC_FUNCTIONS, &w->param);
}

BOOL RunCastSelect(GameEvent *event, int *seq, void *work) {
  CastSelectWork *w = (CastSelectWork *)work;
  ZuridovuSystem *studio = w->param;
  GameSystem *system = w->system;
  GameData *gd = GSYS_GetGameData(system);
  switch (*seq) {
    case 0:
      // Both parameter blocks are prepared before the field is left, ready for the list event two
      // steps later.
      ZuridovuSystem_SetupVoskList(studio, gd, &w->list);
      ZuridovuSystem_SetupVStatus(studio, gd, &w->status);
      GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(system, GSYS_GetField(system), 0, 0));
      break;
    case 1:
      GameEvent_ChainNext(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
      break;
    case 2:
      GameEvent_ChainNext(event, EventVoskList_Create(system, GSYS_GetField(system), &w->list, &w->status));
      break;
    case 3:
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
      break;
    case 4:
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, GSYS_GetField(system), 0, 0, 1, 0, 0));
      break;
    default:
      // The choice is read from the list once the field is back, in the last step in which this
      // work still exists.
      ZuridovuSystem_SetCastFromVoskList(studio, &w->list);
      return TRUE;
  }
  ++*seq;
  return FALSE;
}

}  // namespace

// The parameter is copied, but its result pointer still leads to the caller's variable, which must
// last until the picker has ended.
GameEvent *EventCinevra_CreateMoviePickerEvent(GameSystem *system, void *param) {
  return NewScreenEvent<PickerWork, ZuridovuBookParam>(system, RunPicker, param);
}

GameEvent *EventCinevra_CreateMenuEvent(GameSystem *system, void *param) {
  return NewScreenEvent<MenuWork, ZuridovuMenuParam>(system, RunMenu, param);
}

GameEvent *EventCinevra_CreateScreenEvent(GameSystem *system, void *param) {
  return NewScreenEvent<ScreenWork, ZuridovuRecordMonitorParam>(system, RunScreen, param);
}

// The studio pointer is used again in the last step, so the studio must exist until the event is
// over.
GameEvent *EventCinevra_CreateCastSelectEvent(GameSystem *system, void *studio) {
  GameEvent *event = GameEvent_Create(system, nullptr, RunCastSelect, sizeof(CastSelectWork));
  CastSelectWork *w = (CastSelectWork *)GameEvent_GetData(event);
  w->system = system;
  w->param = (ZuridovuSystem *)studio;
  return event;
}

}  // namespace QZ_NS
