// The union room's chat log: a ring of the last 30 lines, one for every
// changed chat line of another machine's beacon and for each of the own.
#include "m2/union_main.h"

#include <cstring>

#include "m2/assert.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "os/os_system.h"

namespace QZ_NS {

// Keeps chat lines in a fixed ring and decides whether a beacon is worth a new line.
// UnionChat_AppendLine asks UnionChat_IsNewBeacon about the sender, takes a slot from
// UnionChat_AllocateLine, fills it and then moves newest. Line numbers grow without wrapping and
// UnionChat_GetLine maps them to slots, so next and newest must advance together. A MAC of all
// 0xff marks an empty slot, which is why UnionComm_InitVisitors has to run first.
static BOOL IsEmpty(const UnionChatLine &l) {
  for (u8 b : l.mac)
    if (b != 0xff) return FALSE;
  return TRUE;
}

void UnionComm_InitVisitors(UnionChatLog *log) {
  std::memset(log, 0, sizeof *log);
  for (UnionChatLine &l : log->lines) std::memset(l.mac, 0xff, sizeof l.mac);
  log->newest = log->view = log->drawn = -1;
}

UnionChatLine *UnionChat_GetLine(UnionChatLog *log, s32 number) {
  UnionChatLine &l = log->lines[(u32)number % UNION_CHAT_LINES];
  return IsEmpty(l) ? nullptr : &l;
}

BOOL UnionChat_IsNewBeacon(UnionChatLog *log, const u8 *mac, u16 counter) {
  // Going back from the newest line, the first one with this MAC decides, so older counters of the
  // same sender do not matter. A sender no longer in the ring counts as new.
  for (s32 n = log->newest; n >= 0 && n > log->newest - (s32)UNION_CHAT_LINES; n--) {
    const UnionChatLine *l = UnionChat_GetLine(log, n);
    if (!l || std::memcmp(l->mac, mac, UNION_MAC_SIZE) != 0) continue;
    return l->counter != counter;
  }
  return TRUE;
}

UnionChatLine *UnionChat_AllocateLine(UnionChatLog *log) {
  if (log->newest > 0 && log->next == log->oldest) log->oldest = (u8)((log->oldest + 1) % UNION_CHAT_LINES);
  UnionChatLine *l = &log->lines[log->next];
  log->next = (u8)((log->next + 1) % UNION_CHAT_LINES);
  return l;
}

static u8 Relation(UnionWork *w, const UnionBeacon *b) {
  GameData *gd = w->boot->gameData;
  UnionBeaconEntry probe = {};
  probe.beacon = *b;
  if (UnionEff_IsFriendBeacon(GameData_GetWifiList(gd), &probe)) return UNION_RELATION_FRIEND;
  const MiscBlock *met = (const MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd));
  if (met && Misc_IsMetTrainer(met, UnionBeacon_GetTrainerId(b))) return UNION_RELATION_MET;
  return UNION_RELATION_NONE;
}

static u16 Get16(const u8 *at) { return (u16)(at[0] | at[1] << 8); }

void UnionChat_AppendLine(UnionWork *w, const UnionBeaconEntry *entry, const QMSData *sentence, u8 state) {
  UnionChatLog *log = &w->chat;
  // Only program order gets here without both.
  QJL_ASSERT(entry || sentence);
  if (!entry && !sentence) return;
  if (entry && !UnionChat_IsNewBeacon(log, entry->mac, UnionBeacon_GetCounter(&entry->beacon))) return;
  UnionChatLine *l = UnionChat_AllocateLine(log);
  std::memset(l, 0, sizeof *l);
  if (entry) {
    const UnionBeacon *b = &entry->beacon;
    const u16 flags = UnionBeacon_GetFlags(b);
    for (u32 i = 0; i < UNION_NAME_CHARS; i++) l->name[i] = Get16(b->bytes + UNION_BEACON_NAME + 2 * i);
    u16 words[4];
    for (u32 i = 0; i < 4; i++) words[i] = Get16(b->bytes + UNION_BEACON_SENTENCE + 2 * i);
    l->sentence = {words[0], words[1], {words[2], words[3]}};
    l->state = (u8)(flags >> UNION_FLAG_CHAT_SHIFT & UNION_FLAG_CHAT_MASK);
    l->counter = UnionBeacon_GetCounter(b);
    std::memcpy(l->mac, entry->mac, UNION_MAC_SIZE);
    l->gender = (flags & UNION_FLAG_GENDER) ? 1 : 0;
    l->relation = Relation(w, b);
  } else {
    PlayerInfo *info = GetGameDataPlayerInfo(w->boot->gameData);
    copyName(GetPlayerName(info), l->name, UNION_NAME_CHARS);
    l->sentence = *sentence;
    l->state = state;
    l->counter = 0;
    OS_GetMacAddress(l->mac);
    l->gender = getTrainerGender(info) & 1;
    l->relation = UNION_RELATION_NONE;
  }
  // A view standing on the newest line follows it; this has to be compared before newest moves.
  if (log->view == log->newest) log->view++;
  log->newest++;
  if (log->newest - log->view >= (s32)UNION_CHAT_LINES) log->view = log->newest - (s32)(UNION_CHAT_LINES - 1);
}

} // namespace QZ_NS
