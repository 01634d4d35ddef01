// Least forms of the services the built units of engine M1 call and whose
// units or subsystems are not built yet, one per operation. Each does
// nothing, or the least its callers rely on, until its own unit is built
// (its definition there then replaces the entry here).
#include <cstdio>

#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_irq.h"
#include "os/os_thread.h"
#include "base/machine_mem.h"

#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/net_command.h"
#include "m1/net_handle.h"
#include "m1/net_queue.h"
#include "m1/ovl.h"
#include "m1/net_state.h"
#include "m1/qjl_net.h"
#include "m1/play_time.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the port's event hooks

// Stands in for PortSaveFirst_Frame: no first save to drive.
void PortSaveFirst_Frame(GSYS *) {}
// Stands in for PortSave_InChain: no save event runs.
BOOL PortSave_InChain(GSYS *, s32 *) { return FALSE; }
// Stands in for PortTransition_InChain: no transition event runs.
BOOL PortTransition_InChain(GameEvent *) { return FALSE; }

// ---------------------------------------------------------------- the 2D and 3D library, save core and net layer

// Stands in for NetIw_RecvCollectedMacs: no infrared pairing.
void NetIw_RecvCollectedMacs(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetIw_Start: no pairing; the caller's record is used.
const QJL_NetInitParam *NetIw_Start(const QJL_NetInitParam *init, void *) { return init; }
// Stands in for NetIw_Update: no pairing.
void NetIw_Update(void) {}
// Stands in for NetIw_FreeIfIdle: no pairing.
void NetIw_FreeIfIdle(void) {}
// Stands in for NetIw_AddCollectedMac: no pairing keeps a list.
void NetIw_AddCollectedMac(const u8 *) {}
// Stands in for NetIw_IsRunning: no pairing.
BOOL NetIw_IsRunning(void) { return FALSE; }
// No device is built yet: every kind's table is empty.
QZ_MACHDATA static NetDev sPendingNetDev = {};
// Stands in for NetDefine_LoadDevice: the kind's overlays, an empty table.
const NetDev *NetDefine_LoadDevice(u32 kind) {
  switch (kind) {
    case 0: case 5: QJL_OvlLoad(14); return &sPendingNetDev;
    case 1: case 2: case 6:
      QJL_OvlUnload(10);
      QJL_OvlUnload(11);
      QJL_OvlLoad(9);
      QJL_OvlLoad(13);
      if (kind == 6) QJL_OvlLoad(114);
      return &sPendingNetDev;
    case 3: case 4: QJL_OvlLoad(15); return &sPendingNetDev;
    default: return nullptr;
  }
}
// Stands in for NetDefine_UnloadDevice: the kind's overlays undone.
void NetDefine_UnloadDevice(u32 kind) {
  switch (kind) {
    case 0: case 5: QJL_OvlUnload(14); break;
    case 3: case 4: QJL_OvlUnload(15); break;
    case 6: QJL_OvlUnload(114); [[fallthrough]];
    case 1: case 2:
      QJL_OvlUnload(9);
      QJL_OvlUnload(13);
      QJL_OvlLoad(10);
      QJL_OvlLoad(11);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the game system

// The sound layer's heap and thread.
QZ_MACHBSS u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
QZ_MACHBSS OS_Thread g_QJLSndThread;

// Stands in for QJL_TextRndInit: no text renderer; texts end at 0xFFFF.
void QJL_TextRndInit(HeapID) { QJL_StrBufSetTerminator(0xFFFF); }
// Stands in for the boot process's first step: done at once.
int StartMenuEventInit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the boot step: it never ends.
int PortBootTick(QJL_Proc *, int *, void *, void *) { return 0; }
// Stands in for the boot process's last step: done at once.
int StartMenuEventEnd(QJL_Proc *, int *, void *, void *) { return 1; }
// The save control the text and sound settings read the options through.
QZ_MACHBSS static SaveControl *sMainSaveArea;
// Stands in for saveMainSaveAreaAddress: the save control kept.
void saveMainSaveAreaAddress(SaveControl *save) { sMainSaveArea = save; }
// Stands in for GameData_UpdateTime: no game data to count in.
void GameData_UpdateTime(GameData *, u32) {}
// Stands in for getSoundFlags: stereo.
u32 getSoundFlags(const void *) { return 0; }
// Stands in for Config_ApplyMsgLanguage: the language stays.
void Config_ApplyMsgLanguage(const void *) {}
// Stands in for setupDownloadPlayConfig: no download play.
void setupDownloadPlayConfig(HeapID) {}
// Stands in for downloadPlayConfigForWifi: no download play.
void downloadPlayConfigForWifi(void) {}
// Stands in for QJL_NetHeapInit: the net error heap, heap 8 in heap 1.
void QJL_NetHeapInit(void) { QJL_HeapCreateChild(1, 8, 18720); }
// Stands in for QJL_NetErrInit: no net error handling.
void QJL_NetErrInit(HeapID) {}
// Stands in for QJL_NetErrUpdate: no net error.
void QJL_NetErrUpdate(void) {}
// Stands in for NetDefine_Update: the net layer stays down.
void NetDefine_Update(void) {}
// A screen that waits for the player's reset: its line, then the exit
// check, the keys and the frame wait, for ever.
[[noreturn]] static void ScreenUntilReset(const char *screen) {
  std::fprintf(stderr, "qzport: %s\n", screen);
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
}
// Stands in for AssertFailErrorDisp: the communication error screen.
void AssertFailErrorDisp(const char *file, int line, const char *message, u32) {
  std::fprintf(stderr, "qzport: assertion %s:%d: %s\n", file ? file : "?", line, message ? message : "");
  ScreenUntilReset("the communication error screen");
}
// Stands in for showSavegameMainError: the save-error screen of a read.
void showSavegameMainError(int) { ScreenUntilReset("the save-error screen (the save could not be read)"); }
// Stands in for showSavegameAltError: the save-error screen of a write.
void showSavegameAltError(int) { ScreenUntilReset("the save-error screen (the save could not be written)"); }
// Stands in for QVL_SpeciesNamesResidentInit: no resident names.
void QVL_SpeciesNamesResidentInit(HeapID) {}
// Stands in for QVL_PersonalInit: no personal data.
void QVL_PersonalInit(HeapID) {}
// Stands in for QJL_SndInit: no sound.
void QJL_SndInit(void) {}
// Stands in for QJL_SndUpdate: no sound.
void QJL_SndUpdate(void) {}
// Stands in for QJL_SndSetStereo: no sound.
void QJL_SndSetStereo(BOOL) {}
// Stands in for VoskVoice_Init: no cries.
void VoskVoice_Init(HeapID, VoskVoiceResIdFunc, VoskVoiceWaveInfoFunc) {}
// Stands in for VoskVoice_Update: no cries.
void VoskVoice_Update(void) {}
// Stands in for getResIDFunc: no wave archive.
void getResIDFunc(u32, u32, u32 *waveArc) { *waveArc = 0; }
// Stands in for getWaveInfoFunc: no wave.
BOOL getWaveInfoFunc(u32, u32, const void *, u8 **, s32 *, s32 *, BOOL *, s32 *) { return FALSE; }
// Stands in for KeyBlock_Install: no key block.
void KeyBlock_Install(void) {}
// Stands in for GameBeaconSys_Create: no beacons.
void GameBeaconSys_Create(HeapID) {}
// Stands in for GameBeaconSys_Update: no beacons.
void GameBeaconSys_Update(void) {}
// Stands in for PassPower_DeactivateAllEffects: no effect is on.
void PassPower_DeactivateAllEffects(void) {}
// Stands in for PassPower_Update: no effect is on.
void PassPower_Update(void) {}
// Stands in for BrightnessController_Update: no brightness change.
void BrightnessController_Update(void) {}
// Stands in for QJL_WipeMain: no wipe.
void QJL_WipeMain(void) {}
// Stands in for PrintQueue_Print: no text renderer, nothing printed.
void PrintQueue_Print(PrintQueue *, QJL_Bitmap *, u32, u32, const QJL_StrBuf *, QJL_Font *) {}
// Stands in for WmIconFiles_Init: the wireless icon's character and palette files.
void WmIconFiles_Init(u32 *files) {
  files[0] = 2;
  files[1] = 4;
  files[2] = 1;
}
// Stands in for getWifiIconVarcIdxNum: the wireless icon's archive.
u32 getWifiIconVarcIdxNum(void) { return 0; }

} // namespace QZ_NS
