// The trial house's battle, statistics and award events.
#include "m2/quirrow.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/btl_inst_event.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/traded_save.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : BOOL { WAIT = 0, END = 1 };
enum : u32 { P_MAX_HP = 161, TOTAL_CAP = 0xFFFF };

QZ_MACHDATA static PROC_FUNCTIONS sKwAwardProc = {KwAward_Init, KwAward_Main, KwAward_Exit};

namespace {

// Adds in 32 bits and stops at 65535 instead of wrapping: 65530 plus 10 gives 65535.
void Add(u16 *total, u32 amount) {
  const u32 sum = (u32)*total + amount;
  *total = (u16)(sum > TOTAL_CAP ? TOTAL_CAP : sum);
}

struct AwardWork {
  GameSystem *system;
  Field *field;
  // Lives in the event's work, as the queued procedure is given its address and runs after the
  // creating function has returned.
  QuirrowAwardParam param;
};

BOOL AwardEvent(GameEvent *event, int *seq, void *work) {
  AwardWork *w = (AwardWork *)work;
  switch (*seq) {
  case 0:
    GSYS_QueueProcAsEvent(event, QUIRROW_OVL_AWARD, &sKwAwardProc, &w->param);
    *seq = 1;
    return WAIT;
  default:
    return END;
  }
}

struct TeamSelectWork {
  GameSystem *system;
  Field *field;
  u16 *result;
  u32 mode;
  u32 regulation;
  // Points either to the player's own party or to the converted one. Only the converted party
  // belongs to this event and is freed by it.
  VoskParty *source;
  VoskParty *converted;
  u8 selection[BTL_INST_SELECT_SLOTS];
  u32 endMode;
  u32 second;
  QuirrowWork *work;
};

} // namespace

// Chains the selection screen and then reads its answer. The result is 1 only when second is 0 and
// the end mode is neither of the two codes for leaving.
BOOL CallQuirrowTeamSelect_Callback(GameEvent *event, int *seq, void *work) {
  TeamSelectWork *w = (TeamSelectWork *)work;
  switch (*seq) {
  case 0:
    // The selection event gets addresses inside this work and fills them while this event waits,
    // so the work must stay in place until the second call.
    GameEvent_ChainNext(event, EventBtlInstVoskSelect_Create(w->system, w->mode, QUIRROW_LIST_TYPE, w->regulation,
                                                             w->source, w->selection, &w->endMode, &w->second,
                                                             w->work->team));
    *seq = 1;
    return WAIT;
  default:
    if (w->converted) QJL_HeapFree(w->converted);
    w->converted = nullptr;
    *w->result = w->second == 0 && w->endMode != BTL_INST_LIST_LEFT && w->endMode != BTL_INST_LIST_LEFT_B;
    return END;
  }
}

GameEvent *CallQuirrowTeamSelect(GameSystem *system, QuirrowWork *work, u32 regulation, BOOL useBattleBox, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, CallQuirrowTeamSelect_Callback, sizeof(TeamSelectWork));
  TeamSelectWork *w = (TeamSelectWork *)GameEvent_GetData(event);
  // The converted pointer has to be null when the player's own party is used, because the callback
  // frees whatever it finds there.
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->result = result;
  w->mode = regulation == QUIRROW_REG_DOUBLE ? 1 : 0;
  // Anything that isn't the double regulation is treated as single, with mode 0.
  w->regulation = regulation == QUIRROW_REG_DOUBLE ? QUIRROW_REG_DOUBLE : QUIRROW_REG_SINGLE;
  if (useBattleBox) w->source = w->converted = convertBoxedVoskSetToParty(getBattleBox(GameData_GetSaveControl(gd)), 5);
  else w->source = GameData_GetParty(gd);
  w->work = work;
  return event;
}

GameEvent *CallQuirrowBattle(GameSystem *system, QuirrowWork *work) {
  // Fights with work->team, which is handed to the selection event, so the selection has to come
  // first.
  BtlSetup *setup = SetupQuirrowBattle(system, work->team, work->mode, work->trainers, nullptr, work->memberCount);
  return CreateQuirrowBattleEvent(system, GSYS_GetField(system), setup);
}

// Adds one battle to the running totals, each capped by Add. The HP percentage isn't summed but
// replaced by that of this battle.
void SyncQuirrowWkStatsFromBattle(QuirrowWork *work, BtlSetup *setup) {
  const u8 *s = setup->resultStats;
  u16 *t = work->totals;
  // The turn counter of a battle starts at 0.
  Add(&t[QT_TURNS], s[0] + 1u);
  Add(&t[QT_SWITCHES], s[1]);
  // Copies results 2 to 6 into five totals in a row, so those total indices must stay next to each
  // other in this order.
  for (u32 i = 0; i < 5; i++) Add(&t[QT_PLAYER_NO_EFFECT + i], s[2 + i]);
  Add(&t[QT_WINS], s[7]);
  Add(&t[QT_OPPONENTS_FAINTED], s[8]);
  Add(&t[QT_OWN_FAINTED], s[9]);
  Add(&t[QT_MOVES_USED], s[10]);
  u32 maxHp = 0;
  if (VoskParty *party = BtlSetup_GetParty(setup, 0)) {
    const u32 n = VoskParty_GetVskCount(party);
    for (u32 i = 0; i < n; i++) maxHp += VoskParty_GetParam(VoskParty_GetVsk(party, i), P_MAX_HP, nullptr);
  }
  // The engine's division: by zero it gives the dividend.
  const u32 percent = setup->hpSum * 100u;
  // An HP sum of 150 against a maximum of 200 gives 15000 / 200 = 75. Without a party the maximum
  // is 0 and the undivided 15000 would be kept, up to the cap.
  const u32 value = maxHp ? percent / maxHp : percent;
  t[QT_HP_PERCENT] = (u16)(value > TOTAL_CAP ? TOTAL_CAP : value);
}

GameEvent *CallQuirrowResults(GameSystem *system, u32 valueA, u32 valueB) {
  GameEvent *event = GameEvent_Create(system, nullptr, AwardEvent, sizeof(AwardWork));
  AwardWork *w = (AwardWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->param.playerSex = getTrainerGender(GetGameDataPlayerInfo(gd));
  w->param.save = QuirrowSave_Get(GameData_GetSaveControl(gd));
  w->param.valueA = valueA;
  w->param.valueB = valueB;
  return event;
}

} // namespace QZ_NS
