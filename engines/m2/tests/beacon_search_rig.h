// What the beacon search needs of the game's start around a test's game
// system: the small heap its work lives on, a quiet scripted radio, the
// network error record and the game beacon system over the game system.
#pragma once
#include "game_system_fixture.h"
#include "wm_radio.h"
#include "m2/event_irc.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/qjl_net.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/services.h"

namespace m2test {

inline void StartBeaconSearchServices(QZ_NS::GameSystem *sys) {
  using namespace QZ_NS;
  if (QJL_HeapGetSize(GAMESYS_SMALL_HEAP) == 0) QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
  net_wireless_test::gRadio = {};
  QJL_NetErrInit(1);
  GameBeaconSys_Create(0);
  GameBeaconSys_SetGameSystem(sys);
  GameBeaconSys_SetGameData(GSYS_GetGameData(sys));
}

// One frame as the main loop runs it over the scripted radio: the layer,
// the radio's answers, the error record, then the communication system.
inline void ScriptedRadioFrame(QZ_NS::GameCommSys *comm) {
  using namespace QZ_NS;
  NetDefine_Update();
  net_wireless_test::RunRadio();
  QJL_NetErrUpdate();
  GameCommSys_Main(comm);
}

// A game system over the scripted radio with the services above, the
// player's trainer ID set and the communication system at hand.
class ScriptedRadioTest : public GameSystemTest {
 protected:
  void StartOnRadio(u32 ownId) {
    using namespace QZ_NS;
    StartBeaconSearchServices(&sys_);
    setIDAsUInt(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), ownId);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  void Frame() { ScriptedRadioFrame(comm); }
  QZ_NS::GameCommSys *comm = nullptr;
};

} // namespace m2test
