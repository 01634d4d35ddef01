// The news broadcasts: each kind is offered to a running festival mission
// first, and otherwise, when its priority allows, re-stamps the send slot and
// fills the record's type, payload and recent encounter.
#include "m2/game_beacon.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/game_data.h"
#include "m2/pass_power.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The entries are bytes, so a thanked count above 255 matches none of them.
QZ_MACHDATA static u8 sThankedCountMilestones[GAME_BEACON_THANKED_MILESTONES] = {};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_broadcast_sThankedCountMilestones", sThankedCountMilestones, "u8")

static void Put16(GameBeacon *b, u32 at, u32 v) {
  // The offset counts bytes from the start of the record, not of the payload. Copying the bytes
  // avoids any demand on alignment, and v is cut to its low 16 bits.
  const u16 x = (u16)v;
  std::memcpy((u8 *)b + at, &x, 2);
}
static void Put32(GameBeacon *b, u32 at, u32 v) { std::memcpy((u8 *)b + at, &v, 4); }
static GameBeaconSendSlot *Slot() { return GameBeaconSys_GetSendSlot(); }
static u8 ItemMask(u32 item) { return QVL_ItemIsKAVKXVOnly(item) ? GAME_BEACON_MASK_SEQUEL : GAME_BEACON_MASK_OPEN; }
static u8 PowerMask(u32 power) { return PassPower_IsQZ1Compatible(power) ? GAME_BEACON_MASK_OPEN : GAME_BEACON_MASK_SEQUEL; }

// True when a running mission took the act as mission news.
static bool AsMission(u32 kind, u32 value) {
  // The type on air is the mission kind plus 58, so kind 4 becomes type 62. The score is added
  // before the slot's priority is tested: when the news on air outranks the mission, the slot
  // stays as it is, yet the result is still true and the caller sends no ordinary news instead.
  GameBeaconSendSlot *slot = Slot();
  if (!slot || !GameBeaconSys_AddMissionScore(kind, value)) return false;
  GameBeaconSendSlot_SetMission(slot, kind + 58, value);
  return true;
}

// The slot's record re-stamped for news of this type, or none when the news
// on air ranks higher.
static GameBeacon *Renew(u32 type, u8 mask) {
  // The priority test must come before the type is written, since it compares with the type still
  // in the slot. The reset restamps the header but leaves type, subject and payload alone, so each
  // caller fills in what its news needs. On null the slot is untouched.
  GameBeaconSendSlot *slot = Slot();
  if (!slot || !GameBeaconSys_CanSendType(type)) return nullptr;
  if (mask == GAME_BEACON_MASK_SEQUEL) GameBeaconSendSlot_ResetKAVKXVOnly(slot);
  else GameBeaconSendSlot_Reset(slot);
  return &slot->beacon;
}

static void News(u32 type, u8 mask) {
  if (GameBeacon *b = Renew(type, mask)) {
    b->type = (u16)type;
    GameBeacon_ClearRecent(b);
  }
}

// The value goes in as 16 bits at byte 52, so anything above 0xFFFF loses its upper part.
static void NewsU16(u32 type, u8 mask, u32 value) {
  if (GameBeacon *b = Renew(type, mask)) {
    b->type = (u16)type;
    Put16(b, 52, value);
    GameBeacon_ClearRecent(b);
  }
}

static void NewsText(u32 type, const QJL_StrBuf *text) {
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_OPEN)) {
    b->type = (u16)type;
    GameBeacon_StoreText(text, (u16 *)b->payload);
    GameBeacon_ClearRecent(b);
  }
}

// Special species are tested first, and the short circuit then keeps AsMission from scoring them:
// they go out as type 4 with recent kind 1 even while a mission runs. Other species are offered as
// mission kind 4, and if refused become type 2 with recent kind 0.
void GameBeacon_BroadcastWildBattleStart(u32 species) {
  const bool special = GameBeacon_IsSpecialSpecies(species);
  if (!special && AsMission(4, species)) return;
  if (GameBeacon *b = Renew(special ? 4 : 2, GAME_BEACON_MASK_OPEN)) {
    b->type = (u16)(special ? 4 : 2);
    b->subject = (u16)species;
    if (special) GameBeacon_SetRecentKind1(b, species);
    else GameBeacon_SetRecentKind0(b, species);
  }
}

// A win is not offered to the mission here. It also clears the recent encounter that the start of
// the battle had set.
void GameBeacon_BroadcastWildBattleWin(u32 species) {
  const u32 type = GameBeacon_IsSpecialSpecies(species) ? 5 : 3;
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_OPEN)) {
    b->type = (u16)type;
    b->subject = (u16)species;
    GameBeacon_ClearRecent(b);
  }
}

// Ordinary, leader and special trainers share the mission kinds 8 for a start and 9 for a win, so
// a mission cannot tell them apart; the news type can. An id above the maximum is dropped before
// it can score. Wins pass no recent setter, which clears the recent encounter.
static void TrainerNews(u32 trainer, u32 type, bool start, void (*recent)(GameBeacon *, u32)) {
  if (trainer > GAME_BEACON_TRAINER_MAX) return;
  if (AsMission(start ? 8 : 9, trainer)) return;
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_SEQUEL)) {
    b->type = (u16)type;
    Put16(b, 52, trainer);
    if (recent) recent(b, trainer);
    else GameBeacon_ClearRecent(b);
  }
}
void GameBeacon_BroadcastTrainerBattleStart(u32 t) { TrainerNews(t, 6, true, GameBeacon_SetRecentKind2); }
void GameBeacon_BroadcastTrainerBattleWin(u32 t) { TrainerNews(t, 7, false, nullptr); }
void GameBeacon_BroadcastLeaderBattleStart(u32 t) { TrainerNews(t, 8, true, GameBeacon_SetRecentKind3); }
void GameBeacon_BroadcastLeaderBattleWin(u32 t) { TrainerNews(t, 9, false, nullptr); }
void GameBeacon_BroadcastSpecialTrainerBattleStart(u32 t) { TrainerNews(t, 10, true, GameBeacon_SetRecentKind4); }
void GameBeacon_BroadcastSpecialTrainerBattleWin(u32 t) { TrainerNews(t, 11, false, nullptr); }

void GameBeacon_BroadcastPassPower(u32 power) {
  if (AsMission(15, power)) return;
  if (GameBeacon *b = Renew(18, PowerMask(power))) {
    b->type = 18;
    // This has to follow Renew, whose reset puts the "no pass power" value into the record.
    GameBeacon_SetPassPower(b, power);
    GameBeacon_ClearRecent(b);
  }
}

void GameBeacon_BroadcastFoundItem(u16 item) {
  if (!AsMission(12, item)) NewsU16(19, ItemMask(item), item);
}
void GameBeacon_BroadcastVoskzuvComplete(void) { News(21, GAME_BEACON_MASK_OPEN); }

void GameBeacon_BroadcastThankedCount(u32 count) {
  bool milestone = false;
  // The whole table is walked without an early exit; one equal entry is enough, and a count that
  // matches none leaves the slot alone.
  for (u8 m : sThankedCountMilestones) milestone |= m == count;
  if (!milestone) return;
  if (GameBeacon *b = Renew(22, GAME_BEACON_MASK_OPEN)) {
    b->type = 22;
    Put32(b, 52, count);
    GameBeacon_ClearRecent(b);
  }
}

void GameBeacon_BroadcastUnionRoomReception(void) { News(23, GAME_BEACON_MASK_OPEN); }
void GameBeacon_BroadcastBattleEscape(u32 species) {
  if (!AsMission(7, species)) News(30, GAME_BEACON_MASK_OPEN);
}
// The species serves the mission score alone, while the ordinary news carries the name as text.
// When the mission takes the act, the name is not sent. The PP and fainted news below work the
// same way.
void GameBeacon_BroadcastLowHP(u32 species, QJL_StrBuf *name) {
  if (!AsMission(43, species)) NewsText(31, name);
}
void GameBeacon_BroadcastLowPP(u32 species, QJL_StrBuf *name) {
  if (!AsMission(44, species)) NewsText(32, name);
}
void GameBeacon_BroadcastFainted(u32 species, QJL_StrBuf *name) {
  if (!AsMission(42, species)) NewsText(33, name);
}
void GameBeacon_BroadcastStatusCondition(QJL_StrBuf *name) { NewsText(34, name); }
void GameBeacon_BroadcastFieldMove(u32 move) {
  if (!AsMission(13, move)) NewsU16(36, GAME_BEACON_MASK_OPEN, move);
}
// The act has no value of its own, so the mission gets 0.
void GameBeacon_BroadcastEggReceived(void) {
  if (!AsMission(18, 0)) News(37, GAME_BEACON_MASK_OPEN);
}
void GameBeacon_BroadcastEggHatched(u32 species) {
  if (AsMission(27, species)) return;
  if (GameBeacon *b = Renew(38, GAME_BEACON_MASK_OPEN)) {
    b->type = 38;
    b->subject = (u16)species;
    GameBeacon_ClearRecent(b);
  }
}
void GameBeacon_BroadcastShopping(void) {
  if (!AsMission(14, 0)) News(39, GAME_BEACON_MASK_OPEN);
}
void GameBeacon_BroadcastBattleSubwayChallenge(void) { News(40, GAME_BEACON_MASK_OPEN); }
void GameBeacon_BroadcastBattleSubwayWinStreak(u16 streak) {
  if (GameBeacon *b = Renew(41, GAME_BEACON_MASK_OPEN)) {
    b->type = 41;
    // The 16-bit streak is widened and stored as four bytes.
    Put32(b, 52, streak);
    GameBeacon_ClearRecent(b);
  }
}
void GameBeacon_BroadcastBattleSubwayTrophy(void) {
  if (GameBeacon *b = Renew(42, GAME_BEACON_MASK_OPEN)) {
    b->type = 42;
    // Writes the four payload bytes that the win streak news also uses, so no number from earlier
    // news stays in them.
    Put32(b, 52, 0);
    GameBeacon_ClearRecent(b);
  }
}
void GameBeacon_BroadcastBattleInstituteChallenge(void) { News(43, GAME_BEACON_MASK_OPEN); }
void GameBeacon_BroadcastBattleInstituteRank(u16 rank) {
  if (GameBeacon *b = Renew(44, GAME_BEACON_MASK_OPEN)) {
    b->type = 44;
    // Only the low byte of the rank goes on air.
    b->payload[0] = (u8)rank;
    GameBeacon_ClearRecent(b);
  }
}
void GameBeacon_BroadcastFerrisWheel(void) {
  if (!AsMission(16, 0)) News(45, GAME_BEACON_MASK_OPEN);
}
void GameBeacon_BroadcastVoskTransfer(void) { News(46, GAME_BEACON_MASK_OPEN); }
void GameBeacon_BroadcastMusical(const QJL_StrBuf *name) { NewsText(47, name); }
void GameBeacon_BroadcastReceivedPassPower(u32 power) { NewsU16(48, PowerMask(power), power); }

// This news is meant for one trainer. It goes out like the others, but GameBeaconSys_Receive drops
// type 24 unless the id at byte 70 equals the receiver's own trainer id.
void GameBeacon_BroadcastThanks(GameData *gd, u32 trainerId) {
  if (!gd) return;
  GameBeacon *b = Renew(24, GAME_BEACON_MASK_OPEN);
  if (!b) return;
  b->type = 24;
  const u16 *thanks = TrainerGameInfo_GetThanks(getTrainerGameInfoAddress(GameData_GetSaveControl(gd)));
  const u16 end = QJL_StrBufGetTerminator();
  // Nine units, of which at most eight are copied, so the last one stays a terminator. A text of
  // three units is followed by six terminators, and no old payload shows behind it.
  u16 text[9];
  for (u16 &c : text) c = end;
  for (u32 i = 0; i < 8 && thanks[i] != end; i++) text[i] = thanks[i];
  std::memcpy(b->payload, text, sizeof text);
  // The 18 bytes of text are followed by the addressee, cut to 16 bits like the trainer id in a
  // record's header.
  Put16(b, 70, trainerId);
  GameBeacon_ClearRecent(b);
}

// AsMission is bypassed because the score and the slot need different values: the score gets 0,
// while the slot gets the phrase as a pointer. GameBeaconSendSlot_SetMissionEx reads the value as
// a pointer only for type 103, which is 45 + 58.
void GameBeacon_BroadcastPhrase(const QJL_StrBuf *phrase, u32 kind) {
  GameBeaconSendSlot *slot = Slot();
  if (!slot) return;
  if (GameBeaconSys_AddMissionScore(45, 0)) {
    GameBeaconSendSlot_SetMissionEx(slot, 45 + 58, (uintptr_t)phrase, kind & 0xFF);
    return;
  }
  if (GameBeacon *b = Renew(49, GAME_BEACON_MASK_OPEN)) {
    b->type = 49;
    GameBeacon_StoreTextN(phrase, (u16 *)b->payload, 9);
    ((u16 *)b->payload)[8] = QJL_StrBufGetTerminator();
    // Nine 16-bit units take payload bytes 0 to 17, so the kind sits right behind the text.
    b->payload[18] = (u8)kind;
    GameBeacon_ClearRecent(b);
  }
}

// The fill functions write into whatever record they are given and restamp nothing. For the send
// slot, Renew has to run first, which the static helpers further down do.
void GameBeacon_FillVoskstar(GameBeacon *b, u32 line, u32 type) {
  b->type = (u16)type;
  b->payload[0] = (u8)line;
  GameBeacon_ClearRecent(b);
}
void GameBeacon_FillTournament(GameBeacon *b, u32 tournamentType, u32 round, u32 type) {
  b->type = (u16)type;
  b->payload[0] = (u8)tournamentType;
  b->payload[1] = (u8)round;
  GameBeacon_ClearRecent(b);
}
void GameBeacon_FillArea(GameBeacon *b, u32 number, u32 zone, u32 type) {
  b->type = (u16)type;
  Put16(b, 52, zone);
  // The zone takes two bytes, so the number goes to payload byte 2, cut to eight bits.
  b->payload[2] = (u8)number;
  GameBeacon_ClearRecent(b);
}

static void Voskstar(u32 line, u32 type) {
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_SEQUEL)) GameBeacon_FillVoskstar(b, line, type);
}
void GameBeacon_BroadcastVoskstarShooting(u16 line) { Voskstar(line, 51); }
void GameBeacon_BroadcastVoskstarWatching(u32 line) { Voskstar(line, 52); }

static void Tournament(u32 kind, u32 round, u32 type) {
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_SEQUEL)) GameBeacon_FillTournament(b, kind, round, type);
}
void GameBeacon_BroadcastTournamentChallenge(u16 t) { Tournament(t, 0, 53); }
// Round 3 is announced as type 56 and other rounds as type 54, so a win in round 2 gives 54. The
// round is in the payload in both cases.
void GameBeacon_BroadcastTournamentWin(u16 t, u16 round) { Tournament(t, round, round == 3 ? 56 : 54); }
void GameBeacon_BroadcastTournamentLoss(u16 t, u16 round) { Tournament(t, round, 55); }
void GameBeacon_BroadcastDideDovuviShopping(void) { News(57, GAME_BEACON_MASK_SEQUEL); }

static void Area(u32 number, u32 zone, u32 type) {
  if (GameBeacon *b = Renew(type, GAME_BEACON_MASK_SEQUEL)) GameBeacon_FillArea(b, number, zone, type);
}
void GameBeacon_BroadcastAreaChallenge(u16 number, u16 zone) { Area(number, zone, 58); }
void GameBeacon_BroadcastAreaCleared(u16 number, u16 zone) { Area(number, zone, 59); }

// The result is ignored on purpose of this act: it counts for a mission as kind 10 and has no
// ordinary news to fall back on.
void GameBeacon_BroadcastBattleLostMission(void) { AsMission(10, 0); }

void GameBeacon_BroadcastMission(u32 kind, u32 value) {
  // Kinds 0 to 3 would become types 58 to 61. Types 58 and 59 are the area news and 60 is what
  // GameBeaconSys_SendMission sends, so these kinds are refused here.
  if (kind < 4) return;
  AsMission(kind, value & 0xFFFF);
}

} // namespace QZ_NS
