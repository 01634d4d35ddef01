// The club's status record and its commands. A friend's record and every
// command payload come from another machine: sizes and machine ids are
// checked before a byte is read, and a record that fails is dropped with a
// line on the log.
#include "m2/wifi_status.h"

#include <cstdio>
#include <cstring>

#include "os/os_system.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_wifi_club.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

// The position of a row has a meaning: row i stands for battle mode i % WIFI_BATTLE_MODES under
// rule i / WIFI_BATTLE_MODES. Reordering the table changes what a received code selects.
QZ_MACHDATA u32 sWifiP2PMatchRegulationFiles[WIFI_REGULATION_FILES];
QZ_ASSET(QZ_GAME_CODE, "wifi_status_sWifiP2PMatchRegulationFiles", sWifiP2PMatchRegulationFiles, "u32")

QZ_MACHDATA static NetCommandRow sWifiP2PMatchNetCommands[WIFI_P2PMATCH_COMMANDS] = {
    {WifiP2PMatchNet_RecvUnused0, nullptr},   {WifiP2PMatchNet_RecvUnused1, nullptr},
    {WifiP2PMatchNet_RecvUnused2, nullptr},   {WifiP2PMatch_RecvConnectData, nullptr},
    {WifiP2PMatch_RecvPlayerInfo, nullptr},   {WifiP2PMatch_RecvNextSeq, nullptr},
    {WifiP2PMatch_RecvRegulation, nullptr},   {WifiP2PMatch_RecvParty, WifiP2PMatch_GetPartyRecvBuffer},
    {WifiP2PMatch_RecvCancel, nullptr},
};

// The friends' records as last read, so callers see whole aligned records.
QZ_MACHBSS static WIFI_STATUS sFriendStatus[WIFI_P2PMATCH_FRIENDS];
// Handed out for a slot out of range, so callers get an empty record instead of null. It is zeroed
// each time.
QZ_MACHBSS static WIFI_STATUS sNoFriend;

namespace {

// The machine count is also the limit for the arrays indexed by a sender's netId.
enum : u32 { CLUB_MACHINES = 2, CLUB_STATES = WIFI_P2PMATCH_STATES };

void Dropped(const char *what, s32 netId, s32 size, const char *why) {
  std::fprintf(stderr, "qzport: Wi-Fi club: %s of %d bytes from machine %d dropped: %s\n", what, (int)size, (int)netId,
               why);
}

// Both ends are tested because netId is signed and is used as an array index by the handlers.
bool KnownSender(s32 netId) { return netId >= 0 && netId < (s32)CLUB_MACHINES; }

// Whether a payload from a club machine holds at least `need` bytes.
bool Whole(const char *what, s32 netId, s32 size, const void *data, u32 need) {
  if (!KnownSender(netId)) {
    Dropped(what, netId, size, "no such machine");
    return false;
  }
  // The sign is tested before the cast, since a size of -1 would otherwise turn into 4294967295
  // and pass as long enough. A longer payload is accepted, and a null pointer is allowed only when
  // no bytes are needed.
  if (size < 0 || (u32)size < need || (need && !data)) {
    Dropped(what, netId, size, "too short");
    return false;
  }
  return true;
}

// Built byte by byte, low byte first, so the payload needs no alignment and the host's byte order
// does not matter: 0x34, 0x12 gives 0x1234.
u32 Get16(const u8 *b) { return b[0] | (u32)b[1] << 8; }
u32 Get32(const u8 *b) { return Get16(b) | Get16(b + 2) << 16; }

bool MacIsZero(const u8 *mac) {
  for (u32 i = 0; i < WIFI_STATUS_MAC_SIZE; i++)
    if (mac[i]) return false;
  return true;
}

// Only the lowest bit of `on` counts: 1 and 3 set the flag, 0 and 2 clear it. The other flags in
// the byte are kept.
void SetFlag(WIFI_STATUS *r, u32 bit, u32 on) { r->flags = (u8)((r->flags & ~bit) | ((on & 1) ? bit : 0)); }

} // namespace

// ---------------------------------------------------------------- the record

u32 WIFI_STATUS_GetWifiStatus(const WIFI_STATUS *record) { return record->status; }
void WIFI_STATUS_SetWifiStatus(WIFI_STATUS *record, u32 status) { record->status = (u8)status; }
u32 WIFI_STATUS_GetGameMode(const WIFI_STATUS *record) { return record->gameMode; }
void WIFI_STATUS_SetGameMode(WIFI_STATUS *record, u32 mode) { record->gameMode = (u8)mode; }
// Reduced to 0 or 1 wherever the bit lies, so the result can be compared with a value saved
// earlier.
u32 WIFI_STATUS_GetVChatStatus(const WIFI_STATUS *record) { return (record->flags & WIFI_STATUS_FLAG_VCHAT) ? 1 : 0; }
void WIFI_STATUS_SetVChatStatus(WIFI_STATUS *record, u32 on) { SetFlag(record, WIFI_STATUS_FLAG_VCHAT, on); }
u32 WIFI_STATUS_GetUseVChat(const WIFI_STATUS *record) { return (record->flags & WIFI_STATUS_FLAG_USE_VCHAT) ? 1 : 0; }
void WIFI_STATUS_SetUseVChat(WIFI_STATUS *record, u32 on) { SetFlag(record, WIFI_STATUS_FLAG_USE_VCHAT, on); }

// An all-zero call address calls nobody, even a machine without an address.
BOOL WIFI_STATUS_IsVChatMac(const WIFI_STATUS *own, const WIFI_STATUS *other) {
  if (MacIsZero(other->callMac)) return FALSE;
  // True when the other machine's call address is this machine's own, which means it is calling
  // us.
  return std::memcmp(other->callMac, own->myMac, WIFI_STATUS_MAC_SIZE) == 0;
}

void WIFI_STATUS_SetVChatMac(WIFI_STATUS *own, const WIFI_STATUS *other) {
  // Counts up on each call, so calling the same address again still changes the record. It wraps
  // from 255 to 0, so two values can be compared for difference but not for order.
  own->callCounter = (u8)(own->callCounter + 1);
  std::memcpy(own->callMac, other->myMac, WIFI_STATUS_MAC_SIZE);
}

// Ends the call by clearing the address; the counter is left as it is.
void WIFI_STATUS_ResetVChatMac(WIFI_STATUS *record) { std::memset(record->callMac, 0, WIFI_STATUS_MAC_SIZE); }
void WIFI_STATUS_SetMyMac(WIFI_STATUS *record) { OS_GetMacAddress(record->myMac); }
u32 WIFI_STATUS_GetCallCounter(const WIFI_STATUS *record) { return record->callCounter; }

// Both ends are included. These tests depend on the order of the mode values, so a new mode placed
// between the limits counts as play or battle at once.
BOOL WifiP2PMatch_IsPlayGameMode(u32 mode) { return mode >= WIFI_GAME_VCHAT && mode <= WIFI_GAME_BATTLE_LAST; }
BOOL WifiP2PMatch_IsBattleGameMode(u32 mode) { return mode >= WIFI_GAME_BATTLE && mode <= WIFI_GAME_BATTLE_LAST; }
BOOL WifiP2PMatch_IsBattlePlaying(const WIFI_STATUS *record) {
  return record->status == WIFI_STATUS_PLAYING && WifiP2PMatch_IsBattleGameMode(record->gameMode);
}

// The setters only change the record in memory; other machines can learn of a change once it is
// handed over here.
void WifiP2PMatch_SendMyStatus(WifiP2PMatchWork *wk) { XNCRap_SetOwnStatusData(wk->param->status, WIFI_STATUS_SIZE); }

void WifiP2PMatch_InitMyStatus(WifiP2PMatchWork *wk, u32 status, u32 mode) {
  WifiClubParam *param = wk->param;
  WIFI_STATUS *r = param->status;
  const PlayerInfo *info = GetGameDataPlayerInfo(param->gameData);
  r->version = (u8)getGameVersion();
  r->language = WIFI_STATUS_LANGUAGE;
  // The gender takes two bits inside the flags byte. They are cleared first, so an old gender
  // cannot mix with the new one.
  r->flags = (u8)((r->flags & ~WIFI_STATUS_FLAG_GENDER) |
                  ((getTrainerGender(info) & 3) << WIFI_STATUS_FLAG_GENDER_SHIFT));
  r->unionView = PlayerInfo_GetUnionView(info);
  WifiP2PMatch_SetMyStatus(wk, status, mode);
  r->country = RuderEdazuVisitor_GetCountry(info);
  r->province = RuderEdazuVisitor_GetProvince(info);
  // Both voice flags start out from the same player setting.
  WIFI_STATUS_SetVChatStatus(r, param->voiceSetting);
  WIFI_STATUS_SetUseVChat(r, param->voiceSetting);
  r->trainerId = getIDAsUInt(info);
  r->profileId = PlayerInfo_GetProfileId(info);
  // Sent at the end, when every field has its value, so no half-filled record goes out from here.
  WifiP2PMatch_SendMyStatus(wk);
}

// The pointer leads to static storage for that slot. The next call for the same slot overwrites
// it, while records of different slots can be held side by side.
const WIFI_STATUS *WifiP2PMatch_GetFriendStatusData(s32 slot) {
  if (slot < 0 || slot >= (s32)WIFI_P2PMATCH_FRIENDS) {
    std::memset(&sNoFriend, 0, sizeof sNoFriend);
    return &sNoFriend;
  }
  WIFI_STATUS *r = &sFriendStatus[slot];
  const u8 *heard = XNCRap_GetFriendStatusData(slot);
  // A friend with no record gets zeros, so values from an earlier one do not linger.
  if (heard)
    std::memcpy(r, heard, WIFI_STATUS_SIZE);
  else
    std::memset(r, 0, sizeof *r);
  return r;
}

u32 WifiP2PMatch_GetFriendStatus(s32 slot) { return XNCRap_GetFriendStatus(slot); }

void WifiP2PMatch_SetRegulationCode(WifiP2PMatchWork *wk, u32 code) {
  // The code packs a shooter bit together with a file number. The bit is taken over even if the
  // number is not in the table; battle mode and rule then keep their old values.
  wk->param->offeredShooter = (code & WIFI_REGULATION_SHOOTER) ? 1 : 0;
  const u32 file = code & WIFI_REGULATION_FILE_MASK;
  for (u32 i = 0; i < WIFI_REGULATION_FILES; i++)
    if (sWifiP2PMatchRegulationFiles[i] == file) {
      // Splits the row number into its two parts: if there were 4 modes, row 6 would be mode 2
      // under rule 1.
      wk->battleMode = (u16)(i % WIFI_BATTLE_MODES);
      wk->battleRule = (u16)(i / WIFI_BATTLE_MODES);
    }
}

// ---------------------------------------------------------------- the commands

void WifiP2PMatchNet_CommandInit(WifiP2PMatchWork *wk) {
  // Here wk is given along with the table, and the handlers get it back as their work pointer.
  NetCommand_AddTable(WIFI_P2PMATCH_COMMAND_BASE, sWifiP2PMatchNetCommands, WIFI_P2PMATCH_COMMANDS, wk);
}

// Call this before wk is freed, as the registered table still refers to it.
void WifiP2PMatchNet_CommandExit(void) { NetCommand_RemoveTable(WIFI_P2PMATCH_COMMAND_BASE); }

// The empty handlers hold the first three rows, so the commands after them keep their places in
// the table.
void WifiP2PMatchNet_RecvUnused0(s32, s32, const void *, void *, void *) {}
void WifiP2PMatchNet_RecvUnused1(s32, s32, const void *, void *, void *) {}
void WifiP2PMatchNet_RecvUnused2(s32, s32, const void *, void *, void *) {}

// The full data carries the sender's regulation code after its game mode and
// voice flag; the short one sent while answering a call does not, so the
// receiver keeps its own until the regulation command follows.
void WifiP2PMatch_RecvConnectData(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Whole("connect data", netId, size, data, WIFI_P2PMATCH_CONNECT_DATA_SHORT)) return;
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  const u8 *b = (const u8 *)data;
  // Bytes 0 and 1 are the game mode, byte 2 the voice flag and bytes 4 to 7 the regulation code;
  // byte 3 is not read.
  wk->peerGameModes[netId] = (s16)Get16(b);
  wk->param->voiceFlags[netId] = b[2];
  // A size between the short and the full one is treated as short, so the code is read only when
  // all its bytes are there.
  if ((u32)size >= WIFI_P2PMATCH_CONNECT_DATA_SIZE) WifiP2PMatch_SetRegulationCode(wk, Get32(b + 4));
}

void WifiP2PMatch_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // Only a call for this machine's own handle is acted on, so a delivery for another handle
  // changes nothing.
  if (handle != NetHandle_GetOwn()) return;
  if (!Whole("player info", netId, size, data, PlayerInfo_GetSize())) return;
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  GameData *gd = wk->param->gameData;
  // The sender's number picks whose record is overwritten; Whole has already limited it to the
  // club's two machines.
  PlayerInfo *info = GameData_GetPlayerInfoByNetID(gd, (u32)netId);
  std::memcpy(info, data, PlayerInfo_GetSize());
  // The own record comes back as well; the player has not met himself.
  if ((u32)netId != QJL_NetGetHandleNetId(handle))
    Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd)), getIDAsUInt(info));
}

void WifiP2PMatch_RecvNextSeq(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (handle != NetHandle_GetOwn()) return;
  if (!Whole("next state", netId, size, data, 1)) return;
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  // The next state is expected only while this side waits for it. At any other time the two
  // machines are out of step, and this side goes to the error state without confirming.
  if (wk->seq != WIFI_P2PMATCH_SEQ_SYNC_WAIT) {
    wk->seq = WIFI_P2PMATCH_SEQ_CONNECT_ERROR;
    return;
  }
  // A number past the table is kept as none, so the exchange still ends
  // together and this side takes the error state.
  const u8 next = *(const u8 *)data;
  if (next >= CLUB_STATES) Dropped("next state", netId, size, "no such state");
  // Zero doubles as "none", so state 0 cannot be told from a refused number.
  wk->receivedNextState = next < CLUB_STATES ? next : 0;
  // Reports that this side has the number; it is sent for a refused one as well.
  NetHandle_SendTimingPair(handle, WIFI_P2PMATCH_TIMING_NEXT_SEQ, WIFI_P2PMATCH_TIMING_GROUP);
}

void WifiP2PMatch_RecvRegulation(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (handle != NetHandle_GetOwn()) return;
  if (!Whole("regulation", netId, size, data, 4)) return;
  WifiP2PMatch_SetRegulationCode((WifiP2PMatchWork *)work, Get32((const u8 *)data));
}

// The party landed in the sender's buffer already.
void WifiP2PMatch_RecvParty(s32, s32, const void *, void *, void *) {}

void *WifiP2PMatch_GetPartyRecvBuffer(s32 netId, void *work, s32 size) {
  if (!KnownSender(netId)) {
    Dropped("party", netId, size, "no such machine");
    return nullptr;
  }
  // The size must match exactly, not just be large enough, because the data goes straight into the
  // buffer returned here and a longer party would run past its end.
  if (size != (s32)VoskParty_GetSaveDataSize()) {
    Dropped("party", netId, size, "not a saved party");
    return nullptr;
  }
  return ((WifiP2PMatchWork *)work)->param->parties[netId];
}

void WifiP2PMatch_RecvCancel(s32, s32, const void *, void *work, void *handle) {
  // The command carries nothing to check; its arrival for the own handle is the whole message.
  if (handle != NetHandle_GetOwn()) return;
  ((WifiP2PMatchWork *)work)->peerEndedVoice = 1;
}

} // namespace QZ_NS
