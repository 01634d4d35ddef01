// Battles from the field. Every kind runs one battle-call event: music,
// encounter effect, field close, the battle and its return process, the
// outcome into the game data, then the field again or the defeat. The
// creators decide who returns to the field, whether a loss counts and who
// owns the set-up.
#include "m1/event_battle.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/btl_setup.h"
#include "m1/enc_eff.h"
#include "m1/event_game_clear.h"
#include "m1/event_mapchange.h"
#include "m1/encount.h"
#include "m1/field_encount.h"
#include "m1/field_snd_event.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/halox_save.h"
#include "m1/actor_save.h"
#include "m1/record.h"
#include "m1/strbuf.h"
#include "m1/time_sig_save.h"
#include "m1/trainer_battle_setup.h"
#include "m1/trainer_data.h"
#include "m1/vsk.h"
#include "m1/weather.h"
#include "m1/edition.h"

namespace QZ_NS {

// Runs a battle as a chain of field events and carries its outcome back into the game data. The
// creators build or take a BtlSetup, wrap it in an EventBattleCall and then set flags, music and
// encounter effect on it; EventBattleCall_Callback walks through numbered states that use them.
// The set-up holds the result until it is released, so outcome, records and beacons are handled
// before that. Callers that outlive the battle read the result from the game data instead.
QZ_MACHDATA char event_battle_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "event_battle_sFileName", event_battle_sFileName, "u8")
QZ_MACHDATA u8 event_battle_BTL_RESULT_LUT[BTL_OUTCOMES * BTL_RESULT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "event_battle_BTL_RESULT_LUT", event_battle_BTL_RESULT_LUT, "u8")

QZ_MACHDATA static PROC_FUNCTIONS sBattleProc = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcEnd};
QZ_MACHDATA static PROC_FUNCTIONS sBattleReturnProc = {EventBattleReturn_Init, EventBattleReturn_Main,
                                                       EventBattleReturn_Exit};

namespace {

enum : u32 {
  BATTLE_HEAP = 4,
  RECORD_WILD_BATTLES = 5,
  RECORD_TRAINER_BATTLES = 6,
  RECORD_TRAINER_BATTLES_ALL = 86,
  RECORD_WILD_FLED = 79,
  LOSS_FADE_FRAMES = 30,
  ENC_EFF_FACILITY = 9,
  BGM_QUIRROW = 1131,
  NAME_CHARS = 12,
  P_SPECIES = 5,
  P_ABILITY = 10,
  // The four moves and their PP lie at consecutive ids, so slot 2 is read at 56 and 60.
  P_MOVE_FIRST = 54,
  P_PP_FIRST = 58,
  P_EGG = 76,
  P_HAS_ABILITY = 113,
  P_NICKNAME_BUF = 115,
  P_NICKNAME = 116,
  P_STATUS = 157,
  P_HP = 160,
  P_MAX_HP = 161,
  DEMO_PLAYER_SPECIES = 572,
  DEMO_OPPONENT_SPECIES = 504,
  DEMO_KIND = 5,
  DEMO_TERRAIN = 5,
};

// What the script sees of a wild battle's outcome (255 reads as 1).
const u8 WILD_BATTLE_RESULT[BTL_OUTCOMES] = {255, 2, 255, 1, 1, 0, 0};

u32 Param(PartyVsk *c, u32 id) { return VoskParty_GetParam(c, id, nullptr); }

// Gives null for a missing set-up, a missing party or an empty one, and FirstOpponentSpecies then
// answers 0.
PartyVsk *FirstOpponent(BtlSetup *setup) {
  VoskParty *party = setup ? BtlSetup_GetParty(setup, BTL_CLIENT_OPPONENT) : nullptr;
  return party && VoskParty_GetVskCount(party) > 0 ? VoskParty_GetVsk(party, 0) : nullptr;
}

u32 FirstOpponentSpecies(BtlSetup *setup) {
  PartyVsk *c = FirstOpponent(setup);
  return c ? Param(c, P_SPECIES) : 0;
}

// Answers 0 when the opponent has no trainer entry. The set-up itself must not be null here.
u32 FirstTrainer(BtlSetup *setup) {
  TrainerBattleSetup *t = setup->trainers[BTL_CLIENT_OPPONENT];
  return t ? t->trainerId : 0;
}

CommPlayerSupport *Support(GameData *gd) { return (CommPlayerSupport *)GameData_GetCommPlayerSupport(gd); }

EncSys *EncountOf(Field *field) { return field ? (EncSys *)Field_GetEncountSystem(field) : nullptr; }

// Hands out the event's own work through out. Setup zeroes that work, so a creator must set its
// flags after this call.
GameEvent *NewBattleCall(GSYS *gsys, BtlSetup *setup, EventBattleCall **out) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventBattleCall_Callback, sizeof(EventBattleCall));
  *out = (EventBattleCall *)GameEvent_GetData(event);
  EventBattleCall_Setup(*out, gsys, setup);
  return event;
}

// States 7 and 8 both ask this, so music and field agree on the outcome. It may read the result
// from the set-up, so it has to be asked before the release.
BOOL KeepsGoing(EventBattleCall *w) { return w->noLose || !EventBattleCall_IsResultDefeat(w); }

}  // namespace

// ---------------------------------------------------------------- outcomes

BOOL IsBattleResultDefeat(u32 outcome, u32 competitor) {
  if (competitor == BTL_COMPETITOR_CAPTURE_DEMO) return FALSE;
  // Outcomes or kinds past the table are not defeats.
  if (outcome >= BTL_OUTCOMES || competitor >= BTL_RESULT_KINDS) return FALSE;
  // The table has one row per outcome and one column per kind of opponent; an entry of 0 marks a
  // defeat.
  return event_battle_BTL_RESULT_LUT[outcome * BTL_RESULT_KINDS + competitor] == 0;
}

// Outcome 1 gives 2 and outcome 5 gives 0. Outcome 0 holds 255 and so gives 1, as does anything
// past the table.
u32 GetWildBattleResultByCombined(u32 outcome) {
  const u8 v = outcome < BTL_OUTCOMES ? WILD_BATTLE_RESULT[outcome] : 255;
  return v == 255 ? 1u : v;
}

BOOL EventBattleCall_IsResultDefeat(EventBattleCall *w) {
  return IsBattleResultDefeat(w->setup->result, w->setup->competitor);
}

// Zeroing leaves every flag off: a loss counts, the set-up is freed by the call, and the call
// itself returns to the field.
void EventBattleCall_Setup(EventBattleCall *w, GSYS *gsys, BtlSetup *setup) {
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->gameData = GSYS_GetGameData(gsys);
  w->setup = setup;
}

// With keepSetup the set-up stays with whoever passed it in. Otherwise it is freed once, and the
// cleared pointer makes a repeated call do nothing.
void EventBattleCall_ReleaseBtlSetup(EventBattleCall *w) {
  if (w->keepSetup || !w->setup) return;
  BtlSetup_Free(w->setup);
  w->setup = nullptr;
}

void EventBattleCall_RecordEnemyFled(EventBattleCall *w) {
  if (w->setup->competitor == BTL_COMPETITOR_WILD && w->setup->result == BTL_OUTCOME_FLED)
    RecordAddOne(GameData_GetRecords(w->gameData), RECORD_WILD_FLED);
}

// Needs the set-up still alive, as the result, the roaming update, the beacons and the record all
// read it. The stored result is what the wild battle event later checks for a defeat.
void EventBattleCall_SyncGameDataOnReturn(EventBattleCall *w, GameData *gd) {
  GameData_SetLastBtlResult(gd, w->setup->result);
  Roaming_UpdateAfterBattle(gd, w->setup);
  EventBattleCall_BroadcastBattleResult(w);
  EventBattleCall_RecordEnemyFled(w);
  ResetWeather(w->gsys, PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
}

// ---------------------------------------------------------------- beacons

void EventBattleCall_BroadcastWildBattle(BtlSetup *setup, u32 which) {
  const u32 species = FirstOpponentSpecies(setup);
  if (which == 0) GameBeacon_BroadcastWildBattleStart(species);
  else if (which == 1) GameBeacon_BroadcastWildBattleWin(species);
  else if (which == 2) GameBeacon_BroadcastBattleEscape(species);
}

// Music groups 12 and 9 give kind 0, group 2 gives kind 1, and the rest give kind 2.
u32 EventBattleCall_GetTrainerBeaconKind(u32 trainer) {
  const u32 group = GetTrainerClassBGMGroupId(TrainerData_GetParam(trainer, 1));
  if (group == 12 || group == 9) return 0;
  return group == 2 ? 1u : 2u;
}

void EventBattleCall_BroadcastTrainerBattle(u32 trainer, u32 which) {
  // Kind and moment are packed into one number, even for a start and odd for a win: group 2 is
  // kind 1, so its win is 1 * 2 + 1 = 3, the leader's win.
  switch (EventBattleCall_GetTrainerBeaconKind(trainer) * 2 + (which ? 1 : 0)) {
    case 0: GameBeacon_BroadcastTrainerBattleStart(trainer); break;
    case 1: GameBeacon_BroadcastTrainerBattleWin(trainer); break;
    case 2: GameBeacon_BroadcastLeaderBattleStart(trainer); break;
    case 3: GameBeacon_BroadcastLeaderBattleWin(trainer); break;
    case 4: GameBeacon_BroadcastSpecialTrainerBattleStart(trainer); break;
    default: GameBeacon_BroadcastSpecialTrainerBattleWin(trainer); break;
  }
}

// The first creature that is no egg tells how it came out of the battle.
static void BroadcastLeadState(GameData *gd) {
  VoskParty *party = (VoskParty *)GameData_GetParty(gd);
  PartyVsk *lead = nullptr;
  for (s32 i = 0; party && i < VoskParty_GetVskCount(party) && !lead; i++)
    if (!Param(VoskParty_GetVsk(party, i), P_EGG)) lead = VoskParty_GetVsk(party, i);
  // A party that is missing, empty or made up of eggs has nothing to tell.
  if (!lead) return;
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, BATTLE_HEAP);
  VoskParty_GetParam(lead, P_NICKNAME_BUF, name);
  const u32 hp = Param(lead, P_HP);
  // HP of 0 is reported as fainted and never also as low. Low means half or less: with a maximum
  // of 40, 20 HP qualifies (40 >= 40) and 21 doesn't (40 < 42).
  if (hp == 0) GameBeacon_BroadcastFainted(name);
  else if (Param(lead, P_MAX_HP) >= hp * 2) GameBeacon_BroadcastLowHP(name);
  for (u32 m = 0; m < 4; m++) {
    // A slot without a move is passed over, since its 0 PP would otherwise count as used up. The
    // first empty move ends the loop, so the notice goes out once at most.
    if (Param(lead, P_MOVE_FIRST + m) && Param(lead, P_PP_FIRST + m) == 0) {
      GameBeacon_BroadcastLowPP(name);
      break;
    }
  }
  if (Param(lead, P_STATUS)) GameBeacon_BroadcastStatusCondition(name);
  QJL_StrBufFree(name);
}

void EventBattleCall_BroadcastBattleResult(EventBattleCall *w) {
  BtlSetup *s = w->setup;
  if (s->result != BTL_OUTCOME_LOST && s->result != BTL_OUTCOME_DRAW) BroadcastLeadState(w->gameData);
  if (s->competitor == BTL_COMPETITOR_WILD) {
    if (s->result == BTL_OUTCOME_ESCAPED) EventBattleCall_BroadcastWildBattle(s, 2);
    else if (s->result == BTL_OUTCOME_WON) EventBattleCall_BroadcastWildBattle(s, 1);
  } else if (s->competitor == BTL_COMPETITOR_TRAINER && s->result == BTL_OUTCOME_WON) {
    EventBattleCall_BroadcastTrainerBattle(FirstTrainer(s), 1);
  }
}

// ---------------------------------------------------------------- the battle call

int EventBattleCall_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (EventBattleCall *)work;
  GSYS *gsys = w->gsys;
  GameData *gd = w->gameData;
  // Fetched again on each call and not kept in the work, because state 2 closes the field and
  // state 8 opens it.
  auto *field = (Field *)GSYS_GetField(gsys);
  switch (*state) {
    // The music and the effect of state 1 must have been chosen by the creator before this event
    // runs.
    case 0: GameEvent_ChainNext(event, EventBattleBGMPlay_Create(gsys, w->setup->battleBgm)); break;
    case 1: EncEff_StartEvent(Field_GetEncEff(field), event, w->encEffIndex); break;
    case 2: GameEvent_ChainNext(event, CreateFieldCloseEvent(gsys, field)); break;
    case 3:
      // The busy flag spans the battle and its return process; state 5 clears it.
      FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 1);
      CommPlayerSupport_Init(Support(gd));
      GSYS_QueueProcAsEvent(event, BATTLE_MAIN_OVERLAY, &sBattleProc, w->setup);
      break;
    case 4:
      // The parameters live in the event's work and not on the stack, so they remain valid after
      // this call returns.
      w->returnParam.gameData = gd;
      w->returnParam.setup = w->setup;
      GSYS_QueueProcAsEvent(event, BATTLE_RETURN_OVERLAY, &sBattleReturnProc, &w->returnParam);
      break;
    case 5:
      FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 0);
      CommPlayerSupport_EndBattle(Support(gd));
      break;
    case 6:
      // Runs after the return process and before either release of the set-up in this callback.
      EventBattleCall_SyncGameDataOnReturn(w, gd);
      if (w->trial) SyncQuirrowWkStatsFromBattle(gd->trialHouse, w->setup);
      break;
    case 7:
      // If play goes on, the field's music is brought back; after a defeat it fades out over 30
      // frames.
      GameEvent_ChainNext(event, KeepsGoing(w) ? EventBGMFadePop_Create(gsys)
                                               : EventBGMFadeStop_Create(gsys, LOSS_FADE_FRAMES));
      break;
    case 8:
      if (KeepsGoing(w)) {
        GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(gsys));
        break;
      }
      // Only a defeat gets here. The set-up goes first, because both ways out leave this event for
      // good.
      EventBattleCall_ReleaseBtlSetup(w);
      // The caller deals with the defeat itself. The wild battle event, for one, starts the defeat
      // event from its own state 1.
      if (w->callerReturns) return GAME_EVENT_FINISHED;
      GameEvent_Replace(event, EventBattleLose_Create(gsys));
      return GAME_EVENT_CONTINUE;
    case 9: GameEvent_ChainNext(event, EventBGMFadeWait_Create(gsys)); break;
    case 10:
      // A caller that takes over does its own entrance transition, so running it here too would
      // play it twice for a wild battle.
      if (!w->callerReturns) GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(gsys, field, 0, 0, 1, 0, 0));
      break;
    default: EventBattleCall_ReleaseBtlSetup(w); return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- wild battles

GameEvent *EventWildBattleCall_Create(GSYS *gsys, Field *field, BtlSetup *setup, BOOL isStatic, u32 kind) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventWildBattleCall_Callback, sizeof(EventWildBattleCall));
  auto *w = (EventWildBattleCall *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->setup = setup;
  w->isStatic = isStatic ? 1 : 0;
  w->kind = (s32)kind;
  // The beacon and the record are given when the event is made, before the battle has started.
  EventBattleCall_BroadcastWildBattle(setup, 0);
  RecordAddOne(GameData_GetRecords(GSYS_GetGameData(gsys)), RECORD_WILD_BATTLES);
  EffectEncount_ConsumeSpot(EncountOf(field));
  return event;
}

int EventWildBattleCall_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (EventWildBattleCall *)work;
  GSYS *gsys = w->gsys;
  GameData *gd = GSYS_GetGameData(gsys);
  auto *field = (Field *)GSYS_GetField(gsys);
  switch (*state) {
    case 0: {
      EventBattleCall *call = nullptr;
      GameEvent *battle = NewBattleCall(gsys, w->setup, &call);
      // The battle call must stop short of the transition and the defeat, as this event handles
      // both in state 1.
      call->callerReturns = 1;
      // Fills in effect and music before the call is chained, since its states 0 and 1 use them.
      EventBattleCall_DecideEnvWild(FirstOpponentSpecies(w->setup), (u32)w->kind,
                                    w->setup->rule == BTL_RULE_DOUBLE, field, &call->encEffIndex,
                                    &w->setup->battleBgm);
      GameEvent_ChainNext(event, battle);
      break;
    }
    case 1:
      // A static battle's script decides what follows, a loss included.
      if (w->isStatic) {
        CommPlayerSupport_Init(Support(gd));
        return GAME_EVENT_FINISHED;
      }
      // The outcome comes from the game data because the battle call has freed the set-up by now;
      // w->setup must not be used from here on.
      if (IsBattleResultDefeat(GameData_GetLastBtlResult(gd), BTL_COMPETITOR_WILD)) {
        CommPlayerSupport_Init(Support(gd));
        GameEvent_Replace(event, EventBattleLose_Create(gsys));
        return GAME_EVENT_CONTINUE;
      }
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(gsys, field, 0, 0, 1, 0, 0));
      break;
    case 2:
      // The report depends on the support record, so the support is initialised again only in the
      // last state.
      if (CommPlayerSupport_HasUsedRecord(Support(gd)))
        GameEvent_ChainNext(event, EventCommSupportReport_Create(gsys, BATTLE_HEAP));
      break;
    default: CommPlayerSupport_Init(Support(gd)); return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- trainers and facilities

GameEvent *EventTrainerBattleCall_Create(GSYS *gsys, Field *field, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                                         u32 flags) {
  GameData *gd = GSYS_GetGameData(gsys);
  BtlSetup *setup = BtlSetup_Create(BATTLE_HEAP);
  BtlSetup_SetTrainerLocal(EncountOf(field), setup, rule, partner, trainer, trainer2, BATTLE_HEAP);
  EventBattleCall_BroadcastTrainerBattle(trainer, 0);
  RecordAddOne(GameData_GetRecords(gd), RECORD_TRAINER_BATTLES);
  RecordAddOne(GameData_GetRecords(gd), RECORD_TRAINER_BATTLES_ALL);
  EventBattleCall *w = nullptr;
  GameEvent *event = NewBattleCall(gsys, setup, &w);
  // The call ends without the entrance transition or the defeat event, and whoever runs it has to
  // take care of both.
  w->callerReturns = 1;
  // The rule is set twice: the flag tells the battle, and noLose makes this event reopen the field
  // whatever the result.
  if (flags & TRAINER_CALL_NO_LOSE) {
    BtlSetup_SetFlag(setup, BTL_FLAG_NO_LOSE);
    w->noLose = 1;
  }
  EventBattleCall_DecideEnvTrainer(trainer, field, &w->encEffIndex, &setup->battleBgm);
  EffectEncount_ConsumeSpot(EncountOf(field));
  return event;
}

// The facilities' battles never lose and play the facility's effect.
static GameEvent *FacilityBattleCall(GSYS *gsys, Field *field, BtlSetup *setup, EventBattleCall **w) {
  GameEvent *event = NewBattleCall(gsys, setup, w);
  (*w)->noLose = 1;
  (*w)->encEffIndex = ENC_EFF_FACILITY;
  // Since callerReturns stays 0, the call plays the entrance transition itself, and noLose keeps
  // it off the defeat path.
  EffectEncount_ConsumeSpot(EncountOf(field));
  return event;
}

// The subway's set-up outlives the call.
GameEvent *EventBSubwayBattleCall_Create(GSYS *gsys, Field *field, BtlSetup *setup) {
  EventBattleCall *w = nullptr;
  GameEvent *event = FacilityBattleCall(gsys, field, setup, &w);
  // The call won't free the set-up, so the caller must do so after the battle.
  w->keepSetup = 1;
  return event;
}

GameEvent *CreateQuirrowBattleEvent(GSYS *gsys, Field *field, BtlSetup *setup) {
  EventBattleCall *w = nullptr;
  GameEvent *event = FacilityBattleCall(gsys, field, setup, &w);
  // Makes state 6 pass the battle's outcome to the trial house before the set-up is released;
  // unlike the subway's, this set-up is freed by the call.
  w->trial = 1;
  setup->battleBgm = BGM_QUIRROW;
  return event;
}

// A party of one creature knowing two moves.
static VoskParty *DemoParty(u32 species, u32 level, u32 move1, u32 move2, HeapID heap) {
  VoskParty *party = VoskParty_Create(heap);
  PartyVsk *c = VoskParty_NewVsk(species, level, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM, heap);
  const u32 moves[4] = {move1, move2, 0, 0};
  // All four slots are written, the unused ones with 0, so no move from the creature's creation
  // remains.
  for (u32 m = 0; m < 4; m++) VoskParty_SetMove(c, moves[m], m);
  VoskParty_AddVsk(party, c);
  // The working creature is released here, which leaves the caller just the party to free.
  QJL_HeapFree(c);
  return party;
}

GameEvent *EventCaptureDemo_Create(GSYS *gsys, Field *field, HeapID heap) {
  GameData *gd = GSYS_GetGameData(gsys);
  const HeapID temp = (HeapID)(heap | HEAPID_TAIL);
  BtlSetup *setup = BtlSetup_Create(heap);
  VoskParty *player = DemoParty(DEMO_PLAYER_SPECIES, 7, 1, 45, temp);
  VoskParty *opponent = DemoParty(DEMO_OPPONENT_SPECIES, 2, 33, 43, temp);
  BtlFieldStatus status;
  SaveBtlFieldStatus(&status, gd, field);
  // Overrides two values of the status just taken from the field, so it must come after
  // SaveBtlFieldStatus and before the set-up receives it.
  status.ground = DEMO_TERRAIN;
  status.background = 0;
  BtlSetup_SetCaptureDemo(setup, gd, player, opponent, &status, heap);
  // Both parties are needed only while the set-up is being filled, hence the temporary heap id.
  QJL_HeapFree(opponent);
  QJL_HeapFree(player);
  EventBattleCall *w = nullptr;
  GameEvent *event = NewBattleCall(gsys, setup, &w);
  w->callerReturns = 1;
  EventBattleCall_DecideEnvWild(DEMO_OPPONENT_SPECIES, DEMO_KIND, FALSE, field, &w->encEffIndex, &setup->battleBgm);
  // The call above is wanted for its music; the effect it chose is replaced by 0, so the two can't
  // change places.
  w->encEffIndex = 0;
  return event;
}

GameEvent *LoadTradedVoskelBattleStats(GSYS *gsys, Field *field, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                                       u32 flags, u32 tradedIndex) {
  // Begins as an ordinary trainer battle and then rewrites the first opponent inside its set-up,
  // which works because the event hasn't run yet.
  GameEvent *event = EventTrainerBattleCall_Create(gsys, field, rule, partner, trainer, trainer2, flags);
  auto *w = (EventBattleCall *)GameEvent_GetData(event);
  auto *traded = (const TradedVoskel *)GetTradedVoskelBlock(GSYS_GetGameData(gsys));
  PartyVsk *c = FirstOpponent(w->setup);
  // Without an opponent, a save block or a trade at this index, the trainer's own creature stays
  // and the battle is an ordinary one.
  if (!c || !traded || !TradedVoskelSave_IsTraded(traded, tradedIndex)) return event;
  // Must be read before CreateVsk overwrites the creature; setChangedVskSpecies needs it below.
  const u32 noted = Param(c, P_SPECIES);
  VoskParty_CreateVsk(c, TradedVoskelSave_GetSpecies(traded, tradedIndex, kEditionId),
                      TradedVoskelSave_GetBattleLevel(traded, tradedIndex), TradedVoskelSave_GetId(traded, tradedIndex),
                      VSK_IVS_RANDOM, TradedVoskelSave_GetPersonality(traded, tradedIndex));
  if (TradedVoskelSave_HasAbility(traded, tradedIndex)) {
    VoskParty_SetParam(c, P_HAS_ABILITY, 1);
    VoskParty_SetParam(c, P_ABILITY, TradedVoskelSave_GetAbility(traded, tradedIndex));
  }
  // The parameter takes a 64-bit value, so the nickname is handed over as its address.
  VoskParty_SetParam(c, P_NICKNAME, (u64)(uintptr_t)TradedVoskelSave_GetNickname(traded, tradedIndex));
  setChangedVskSpecies(c, noted);
  // Moves are set last, once species, level and the species change are in place.
  VoskParty_SetDefaultMoves(c);
  return event;
}

}  // namespace QZ_NS
