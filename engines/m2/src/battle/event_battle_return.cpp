// After a battle: the set-up's party goes back into the saved game with the
// virus, found items, cloak forms, index and money; Natural Cure; a catch is
// registered, optionally named and stored in the party or a box; creatures
// that gained levels evolve. The screens are child applications of its own
// manager.
#include "m2/event_battle_return.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/arc.h"
#include "m2/box_save.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/event_work.h"
#include "m2/evolution.h"
#include "m2/friendship.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/record.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 {
  P_SPECIES = 5,
  P_HELD_ITEM = 6,
  P_ABILITY = 10,
  P_NICKNAME = 115,
  P_BALL = 152,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  P_SPECIES_OR_EGG = 171,
  P_MET_KIND_7 = 178,
  ABILITY_PICKUP = 53,
  ABILITY_HONEY_GATHER = 118,
  ABILITY_NATURAL_CURE = 30,
  ITEM_HONEY = 94,
  BALL_HEAL = 14,
  SPECIES_VABAELO = 492,
  MSG_ARC = 2,
  MSG_BOX_FILE = 441,
  MSG_BOX_SENT = 177,
  MSG_BOX_SENT_ALT = 178,
  FLAG_BOX_ALT = 2411,
  RECORD_NICKNAMED = 30,
  MET_KIND_CAUGHT = 0,
  MET_KIND_7 = 7,
  MUSIC_FADE_FRAMES = 30,
  EVOLUTION_PARAM_SIZE = 32,
};

QZ_MACHDATA static u8 sPickupChances[BTLRET_PICKUP_CHANCES];
QZ_ASSET(QZ_GAME_CODE, "event_battle_return_sPickupChances", sPickupChances, "u8")
QZ_MACHDATA static u16 sPickupItems[BTLRET_PICKUP_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "event_battle_return_sPickupItems", sPickupItems, "u16")
QZ_MACHDATA static u16 sPickupRareItems[BTLRET_PICKUP_RARE_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "event_battle_return_sPickupRareItems", sPickupRareItems, "u16")
QZ_MACHDATA static u8 sHoneyGatherChances[BTLRET_HONEY_CHANCES];
QZ_ASSET(QZ_GAME_CODE, "event_battle_return_sHoneyGatherChances", sHoneyGatherChances, "u8")

QZ_MACHDATA PROC_FUNCTIONS EVENT_BATTLE_RETURN_PROC_FUNCTIONS = {EventBattleReturn_Init, EventBattleReturn_Main,
                                                                  EventBattleReturn_Exit};

static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
static void SetParam(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
// Turns down both an empty slot, which reads 0, and an egg.
static bool HasSpecies(PartyVsk *c) {
  const u32 s = Param(c, P_SPECIES_OR_EGG);
  return s != 0 && s != SPECIES_EGG;
}
// True for trainer battles as well as wild ones.
static bool Wild(const BtlSetup *s) { return s->battleType == BTL_KIND_WILD || s->battleType == BTL_KIND_TRAINER; }

// ---------------------------------------------------------------- the effects

void EventBattleReturn_CheckLevelUps(EventBattleReturnWork *work, VoskParty *party, const BtlSetup *setup) {
  // Needs the party as it was before the battle, because it compares those levels with the
  // set-up's copy. Bit i stands for slot i: growth in slots 0 and 2 gives 5.
  const s32 r = setup->result;
  // Any other result leaves the bits at 0, so no evolution is asked for later.
  if (r != BTL_RES_WIN && r != BTL_RES_RUN && r != BTL_RES_CAPTURE) return;
  if (!Wild(setup) || !setup->parties[0]) return;
  VoskParty *after = setup->parties[0];
  const u32 n = VoskParty_GetVskCount(party), m = VoskParty_GetVskCount(after);
  for (u32 i = 0; i < n && i < m && i < PARTY_SLOTS; i++)
    if (Param(VoskParty_GetVsk(party, i), P_LEVEL) < Param(VoskParty_GetVsk(after, i), P_LEVEL))
      work->levelUpBits |= (u16)(1u << i);
}

// Ten levels to a band: 1 to 10 give 0, 11 to 20 give 1, and 91 upwards stays at 9. Level 0 is
// caught first, since the unsigned subtraction would wrap.
static u32 LevelBand(u32 level) {
  const u32 band = level ? (level - 1) / 10 : 0;
  return band > 9 ? 9 : band;
}

void EventBattleReturn_PickupItems(VoskParty *party) {
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // An item already held is never replaced.
    if (!HasSpecies(c) || Param(c, P_HELD_ITEM)) continue;
    const u32 ability = Param(c, P_ABILITY), band = LevelBand(Param(c, P_LEVEL));
    if (ability == ABILITY_PICKUP) {
      // One creature in ten with this ability goes on to the item draw.
      if (QJL_RandomLC(10) != 0) continue;
      const u32 r = QJL_RandomLC(100);
      for (u32 j = 0; j < BTLRET_PICKUP_CHANCES; j++) {
        // The first entry above the draw decides j, and the level band shifts the row of items:
        // band 2 with j 3 takes item 5. The break keeps later entries from overwriting it.
        if (sPickupChances[j] > r) {
          SetParam(c, P_HELD_ITEM, sPickupItems[band + j]);
          break;
        }
        // These two draws use the rare table unless an entry above has already won: 99 takes index
        // band and 98 takes band + 1.
        if (r == 98 || r == 99) {
          SetParam(c, P_HELD_ITEM, sPickupRareItems[band + 99 - r]);
          break;
        }
      }
    } else if (ability == ABILITY_HONEY_GATHER) {
      // The band's entry is a chance in percent, as the draw runs from 0 to 99.
      if (QJL_RandomLC(100) < sHoneyGatherChances[band]) SetParam(c, P_HELD_ITEM, ITEM_HONEY);
    }
  }
}

// One byte of the member, read only when it lies inside: the table is not
// loaded whole into the small heap, and a background or terrain past its
// rows reads kind 0.
u32 EventBattleReturn_GetFozoTerrain(u32 background, u32 terrain) {
  // Worked out in 64 bits so that a large background number cannot wrap round and pass the length
  // test below.
  const u64 at = (u64)background * BTLRET_CLOAK_ROW + terrain + BTLRET_CLOAK_AT;
  if (at >= QJL_ArcSysGetDataLength(BTLRET_CLOAK_ARC, 0)) return 0;
  u8 kind = 0;
  QJL_ArcSysReadRange(&kind, BTLRET_CLOAK_ARC, 0, (u32)at, 1);
  return kind;
}

// Only creatures marked as having appeared in the battle are passed on, and facility and
// communication battles change none. The mark is read by party slot, so this relies on the party
// keeping the set-up's order.
void EventBattleReturn_FozoForms(GameData *gameData, const BtlSetup *setup, VoskParty *party, u32 kind) {
  if (setup->battleType == BTL_KIND_FACILITY || setup->battleType == BTL_KIND_COMM) return;
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n && i < PARTY_SLOTS; i++)
    if (setup->appeared[i]) fozoTransform(gameData, VoskParty_GetVsk(party, i), kind);
}

void EventBattleReturn_VabaeloForms(GameData *gameData, const BtlSetup *setup, VoskParty *party) {
  if (!Wild(setup)) return;
  VoskZuvSave *index = GameData_GetVoskzuv(gameData);
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n && i < PARTY_SLOTS; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // Registers the party's own creature with the index, in the state it has after the copy back
    // from the battle.
    if (setup->appeared[i] && Param(c, P_SPECIES) == SPECIES_VABAELO) VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(c));
  }
}

// Main calls this whatever the kind or result of the battle, so it does not rest on ApplyParty
// having run.
void EventBattleReturn_NaturalCure(VoskParty *party) {
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (HasSpecies(c) && Param(c, P_ABILITY) == ABILITY_NATURAL_CURE) VoskParty_SetStatusCond(c, 0);
  }
}

void EventBattleReturn_HealBall(PartyVsk *creature) {
  if (Param(creature, P_BALL) != BALL_HEAL) return;
  // The HP is read and written and the condition cleared inside one decrypt and encrypt pair; the
  // token from the first call has to go back to the second.
  const BOOL token = VoskParty_DecryptVsk(creature);
  SetParam(creature, P_HP, Param(creature, P_MAX_HP));
  VoskParty_SetStatusCond(creature, 0);
  VoskParty_EncryptVsk(creature, token);
}

// ---------------------------------------------------------------- the application

int EventBattleReturn_Init(QJL_Proc *proc, int *, void *, void *) {
  // The heap comes first because the work, the name buffer and the manager are all allocated from
  // it.
  QJL_HeapCreateChild(1, BTLRET_HEAP, BTLRET_HEAP_SIZE);
  auto *w = (EventBattleReturnWork *)QJL_ProcInitSubsystem(proc, sizeof(EventBattleReturnWork), BTLRET_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = BTLRET_HEAP;
  w->name = QJL_StrBufCreate(BTLRET_NAME_CHARS, BTLRET_HEAP);
  w->apps = CreateGameProcManager(BTLRET_HEAP);
  return 1;
}

int EventBattleReturn_Exit(QJL_Proc *proc, int *, void *, void *workp) {
  auto *w = (EventBattleReturnWork *)workp;
  // Everything living on the heap is released before the heap itself is deleted. The box message
  // is tested because it exists only for a catch that goes to a box.
  FreeGameProcManager(w->apps);
  if (w->boxMessage) QJL_StrBufFree(w->boxMessage);
  QJL_StrBufFree(w->name);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BTLRET_HEAP);
  return 1;
}

// The party's consequences of a wild or trainer battle.
static void ApplyParty(EventBattleReturnWork *w, GameData *gd, BtlSetup *setup, VoskParty *party) {
  // Must come before the copy, which overwrites the old levels this compares against.
  EventBattleReturn_CheckLevelUps(w, party, setup);
  if (setup->parties[0]) VoskParty_Copy(setup->parties[0], party);
  // From here on the calls work on the party as it came out of the battle, so they have to follow
  // the copy.
  voskrusHandler(party);
  voskrusSpread(party);
  if (setup->result == BTL_RES_WIN) EventBattleReturn_PickupItems(party);
  EventBattleReturn_FozoForms(gd, setup, party,
                              EventBattleReturn_GetFozoTerrain(setup->fieldStatus.background, setup->fieldStatus.ground));
  EventBattleReturn_VabaeloForms(gd, setup, party);
  TrainerGameInfo *card = getTrainerGameInfoAddress(GameData_GetSaveControl(gd));
  // The sign chooses between gain and loss. The loss is widened to 64 bits before it is negated,
  // so even -2147483648 turns into a valid amount.
  if (setup->money > 0) addCashToTotal(card, (u32)setup->money);
  else if (setup->money < 0) subCashFromTotal(card, (u32)-(s64)setup->money);
}

// Registers the catch and queues the registration screen; false when the
// set-up names no creature at its captured slot.
static bool StartCatch(EventBattleReturnWork *w, GameData *gd, BtlSetup *setup, VoskParty *party) {
  VoskParty *foes = setup->parties[1];
  // The slot is checked against the foes' count before it is used; on false, Main goes straight to
  // the evolutions.
  if (!foes || setup->captureSlot >= VoskParty_GetVskCount(foes)) return false;
  // This points into the set-up's party and is not a copy, so the set-up must stay alive until
  // StoreCatch is done.
  PartyVsk *c = w->caught = VoskParty_GetVsk(foes, setup->captureSlot);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
  if (VoskParty_GetVskCount(party) >= (u32)VoskParty_GetCapacity(party)) {
    u32 box = BoxSaveAccessor_GetLastOpenedBox(boxes), slot = 0;
    // The search begins at the box last opened and hands back the box it settled on, which the
    // screens are then told.
    if (BoxSaveAccessor_GetNextFreeBoxSlot(boxes, &box, &slot)) {
      w->boxNumber = box;
      const u32 id = EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_BOX_ALT) ? MSG_BOX_SENT_ALT : MSG_BOX_SENT;
      QJL_MsgData *msg = QJL_MsgSysLoadData(0, MSG_ARC, MSG_BOX_FILE, BTLRET_HEAP);
      // Besides its text, a non-null message is what later tells StoreCatch to use a box instead
      // of the party.
      w->boxMessage = QJL_MsgDataLoadStrbufNew(msg, id);
      QJL_MsgDataFree(msg);
    } else {
      // Party and boxes full: the catch is kept nowhere.
      w->noRoom = 1;
    }
  }
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  const u32 place = ZoneData_GetPlaceNameID(PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
  // The met data is written before the creature is registered and shown, so both see it complete.
  VoskParty_SetupMetData(c, Param(c, P_MET_KIND_7) ? MET_KIND_7 : MET_KIND_CAUGHT, player, place, BTLRET_HEAP);
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  VoskzuvRegistParam &r = w->registration;
  // Asked before the two index calls below, so that it tells whether the species had been caught
  // before this battle.
  r.alreadyCaught = VoskZuv_IsCaught(index, Param(c, P_SPECIES)) ? 1 : 0;
  VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(c));
  addVskToZuv(index, VoskParty_GetBoxVsk(c));
  r.creature = c;
  r.nationalNumbering = VoskZuv_IsNationalObtained(index) ? 1 : 0;
  r.boxMessage = w->boxMessage;
  r.boxAccessor = boxes;
  r.boxNumber = w->boxNumber;
  r.gameData = gd;
  r.wantsNickname = 0;
  // The parameters sit inside the work, which outlives the screen. Main reads wantsNickname back
  // from them once the screen has closed.
  QueueGameProc(w->apps, BTLRET_REGISTRATION_OVERLAY, &VOSKZUV_REGISTRATION_PROC_FUNCTIONS, &r);
  return true;
}

// The ball's healing comes before storing, so the creature goes into the party or box already
// healed.
static void StoreCatch(EventBattleReturnWork *w, VoskParty *party, GameData *gd) {
  EventBattleReturn_HealBall(w->caught);
  if (w->noRoom) return;
  if (w->boxMessage) BoxSaveAccessor_InsertVsk(GameData_GetBoxSaveAccessor(gd), VoskParty_GetBoxVsk(w->caught));
  else VoskParty_AddVsk(party, w->caught);
}

// Asks the next creature with a level-up bit whether it evolves; true when
// its evolution was queued.
static bool NextEvolution(EventBattleReturnWork *w, GameData *gd, BtlSetup *setup, VoskParty *party) {
  // Each pass uses up one bit and one slot, and both are kept in the work so the next call goes on
  // from there. With bits 4, slots 0 and 1 are passed over, slot 2 is asked and no bits remain.
  while (w->levelUpBits) {
    const bool levelled = w->levelUpBits & 1;
    const u32 at = w->evolutionIndex;
    w->levelUpBits >>= 1;
    w->evolutionIndex++;
    if (!levelled || at >= VoskParty_GetVskCount(party)) continue;
    u32 kind = 0;
    const u16 target = CheckEvolveSpecies(party, VoskParty_GetVsk(party, at), EVOLVE_MODE_LEVEL,
                                          setup->fieldStatus.zone, GameData_GetSeason(gd), &kind, BTLRET_HEAP);
    if (!target) continue;
    // Owned by the work while the screen runs; step 5 frees it.
    auto *e = (EvolutionDemoParam *)QJL_HeapAlloc(BTLRET_HEAP, EVOLUTION_PARAM_SIZE, TRUE);
    e->gameData = gd;
    e->party = party;
    e->species = target;
    e->slot = (u8)at;
    e->method = (u8)kind;
    e->first = 0;
    e->second = 1;
    w->evolution = e;
    QueueGameProc(w->apps, BTLRET_EVOLUTION_OVERLAY, &EVOLUTION_DEMO_PROC_FUNCTIONS, e);
    return true;
  }
  return false;
}

// Step 0 applies the results, 1 to 3 handle a catch, 4 and 5 take turns over the evolutions, and 6
// falls to the default and ends the application.
int EventBattleReturn_Main(QJL_Proc *, int *seq, void *paramp, void *workp) {
  auto *w = (EventBattleReturnWork *)workp;
  auto *param = (BattleReturnParam *)paramp;
  // While a child screen is running nothing below is reached, so a step that follows a queued
  // screen can rely on its answers being there.
  if (QJL_ProcMgrUpdate(w->apps)) return 0;
  GameData *gd = param->gameData;
  BtlSetup *setup = param->setup;
  VoskParty *party = GameData_GetParty(gd);
  switch (*seq) {
  case 0:
    w->evolutionIndex = 0;
    w->levelUpBits = 0;
    if (Wild(setup)) ApplyParty(w, gd, setup, party);
    EventBattleReturn_NaturalCure(party);
    *seq = setup->result == BTL_RES_CAPTURE && StartCatch(w, gd, setup, party) ? 1 : 4;
    return 0;
  case 1:
    // With no nickname wanted the catch goes directly to storing.
    if (w->registration.wantsNickname == 1) {
      w->nameEntry = voskelNameEntry(BTLRET_HEAP, w->caught, BTLRET_NICKNAME_CHARS, nullptr, w->boxMessage,
                                     GameData_GetBoxSaveAccessor(gd), w->boxNumber, GetGameDataPlayerInfo(gd));
      QueueGameProc(w->apps, BTLRET_NAME_ENTRY_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, w->nameEntry);
      *seq = 2;
    } else *seq = 3;
    return 0;
  case 2:
    if (!NameEntryParam_IsCanceled(w->nameEntry)) {
      // The old nickname must be fetched before the new one overwrites it, since the comparison
      // decides whether the record goes up. A cancelled entry leaves both the name and the record
      // alone.
      QJL_StrBuf *before = QJL_StrBufCreate(BTLRET_NAME_CHARS, BTLRET_HEAP);
      VoskParty_GetParam(w->caught, P_NICKNAME, before);
      NameEntryParam_GetName(w->nameEntry, w->name);
      VoskParty_SetParam(w->caught, P_NICKNAME, w->name);
      if (!NameEntryParam_CompareName(w->nameEntry, before))
        RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_NICKNAMED);
      QJL_StrBufFree(before);
    }
    NameEntryParam_Free(w->nameEntry);
    w->nameEntry = nullptr;
    *seq = 3;
    return 0;
  case 3:
    // Storing waits until the naming is over, so the creature is put away under its final name.
    StoreCatch(w, party, gd);
    *seq = 4;
    return 0;
  case 4:
    if (!w->stepDone) {
      // Music is faded out only after a catch with level-ups still to look at. The fade starts
      // once, and this step then repeats until it has ended.
      if (setup->result == BTL_RES_CAPTURE && w->levelUpBits) {
        if (!w->musicFade) {
          QJL_SndBGMFadeOut(MUSIC_FADE_FRAMES);
          w->musicFade = 1;
        }
        if (QJL_SndBGMIsFading()) return 0;
        QJL_SndBGMStopImmediate();
      }
      // Stays set, so a return from step 5 goes straight on to the next evolution.
      w->stepDone = 1;
      return 0;
    }
    *seq = NextEvolution(w, gd, setup, party) ? 5 : 6;
    return 0;
  case 5:
    // The screen has closed by now, so its parameters can go. Remaining bits lead back to step 4
    // for the next creature.
    QJL_HeapFree(w->evolution);
    w->evolution = nullptr;
    *seq = w->levelUpBits ? 4 : 6;
    return 0;
  default: return 1;
  }
}

} // namespace QZ_NS
