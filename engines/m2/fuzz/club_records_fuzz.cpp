// Fuzz entry of the Wi-Fi club's records another machine sends: the input is
// a run of records (kind byte, sender byte, 16-bit length, then that
// many bytes). Kinds 0-8 go to the club's command of that row with the sender and
// length as given; kind 9 stands for a friend's 32-byte status record, read
// through the record's accessors against the own one.
#include <cstdint>
#include <cstring>

#include "card/card.h"
#include "m2_fuzz.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_status.h"

using namespace QZ_NS;

namespace {

using Recv = void (*)(s32, s32, const void *, void *, void *);
const Recv kRows[WIFI_P2PMATCH_COMMANDS] = {
    WifiP2PMatchNet_RecvUnused0, WifiP2PMatchNet_RecvUnused1, WifiP2PMatchNet_RecvUnused2,
    WifiP2PMatch_RecvConnectData, WifiP2PMatch_RecvPlayerInfo, WifiP2PMatch_RecvNextSeq,
    WifiP2PMatch_RecvRegulation,  WifiP2PMatch_RecvParty,      WifiP2PMatch_RecvCancel,
};

void Friend(const WIFI_STATUS *own, const u8 *bytes, size_t n) {
  WIFI_STATUS r{};
  std::memcpy(&r, bytes, n < sizeof r ? n : sizeof r);
  WIFI_STATUS_GetWifiStatus(&r);
  WifiP2PMatch_IsPlayGameMode(WIFI_STATUS_GetGameMode(&r));
  WifiP2PMatch_IsBattlePlaying(&r);
  WIFI_STATUS_GetVChatStatus(&r);
  WIFI_STATUS_GetUseVChat(&r);
  WIFI_STATUS_IsVChatMac(own, &r);
  WIFI_STATUS_GetCallCounter(&r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  m2fuzz::CardAsStarted();
  m2fuzz::UntilStopped([&] {
    GameData *gd = m2fuzz::NewSaveGameData();
    static WIFI_STATUS own;
    static WifiClubParam param;
    static WifiP2PMatchWork wk;
    own = WIFI_STATUS{};
    param = WifiClubParam{};
    wk = WifiP2PMatchWork{};
    WIFI_STATUS_SetMyMac(&own);
    param.status = &own;
    param.gameData = gd;
    param.parties[0] = VoskParty_Create(0);
    param.parties[1] = VoskParty_Create(0);
    wk.param = &param;
    static u8 payload[4096];
    for (size_t at = 0; at + 4 <= size;) {
      const u8 kind = data[at];
      const s32 sender = (s8)data[at + 1];
      size_t n = data[at + 2] | (size_t)data[at + 3] << 8;
      at += 4;
      if (n > sizeof payload) n = sizeof payload;
      if (n > size - at) n = size - at;
      std::memcpy(payload, data + at, n);
      at += n;
      // Half the records find the sync wait the next-state command needs.
      wk.seq = (kind & 0x10) ? (u32)WIFI_P2PMATCH_SEQ_SYNC_WAIT : 11u;
      const u32 row = (kind & 0x0F) % (WIFI_P2PMATCH_COMMANDS + 1);
      if (row == WIFI_P2PMATCH_COMMANDS) {
        Friend(&own, payload, n);
        continue;
      }
      if (row == WIFI_P2PMATCH_CMD_PARTY - WIFI_P2PMATCH_COMMAND_BASE) {
        void *buffer = WifiP2PMatch_GetPartyRecvBuffer(sender, &wk, (s32)n);
        if (buffer) std::memcpy(buffer, payload, n);
        VoskParty *party = (VoskParty *)buffer;
        if (party) howManyPartyVosksAreNotEggs(party);
      }
      kRows[row](sender, (s32)n, payload, &wk, NetHandle_GetOwn());
    }
    QJL_HeapFree(param.parties[0]);
    QJL_HeapFree(param.parties[1]);
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
