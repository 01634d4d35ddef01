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

#include "m1/heap.h"
#include "m1/net_command.h"
#include "m1/net_queue.h"
#include "m1/ovl.h"
#include "m1/net_state.h"
#include "m1/qjl_net.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the 2D and 3D library, save core and net layer

// Stands in for NetSystem_SetError: no transport keeps the flag.
void NetSystem_SetError(void) {}
// Stands in for NetSystem_GetNetId: no transport, this machine reads as 0.
s32 NetSystem_GetNetId(void) { return 0; }
// Stands in for NetSystem_QueueCommand: no transport, nothing is queued.
BOOL NetSystem_QueueCommand(u32, const void *, u32, BOOL, s32, u32, BOOL) { return FALSE; }
// Stands in for NetHandle_GetOwn: no handles.
NetHandle *NetHandle_GetOwn(void) { return nullptr; }
// Stands in for NetHandle_GetNetId: no handles, machine 0.
s32 NetHandle_GetNetId(NetHandle *) { return 0; }
// Stands in for NetHandle_IsNegotiated: no handles, none negotiated.
BOOL NetHandle_IsNegotiated(NetHandle *) { return FALSE; }
// Stands in for NetHandle_RecvNegotiation: no handles.
void NetHandle_RecvNegotiation(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetHandle_RecvNegotiationReply: no handles.
void NetHandle_RecvNegotiationReply(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetHandle_RecvForget: no handles.
void NetHandle_RecvForget(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetHandle_RecvTimingFromMachine: no handles.
void NetHandle_RecvTimingFromMachine(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetHandle_RecvTimingFromServer: no handles.
void NetHandle_RecvTimingFromServer(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetIw_RecvCollectedMacs: no infrared pairing.
void NetIw_RecvCollectedMacs(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetHandle_RecvData: no handles keep user data.
void NetHandle_RecvData(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetLdata_RecvData: no streamed data.
void NetLdata_RecvData(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetLdata_GetRecvPtr: no streamed data, no buffer.
void *NetLdata_GetRecvPtr(s32, void *, s32) { return nullptr; }
// Stands in for NetLdata_RecvHeader: no streamed data.
void NetLdata_RecvHeader(s32, s32, const void *, void *, NetHandle *) {}
// Stands in for NetSystem_CountConnected: no transport, no machine.
u32 NetSystem_CountConnected(void) { return 0; }
// Stands in for NetSystem_Update: no transport.
void NetSystem_Update(void) {}
// Stands in for NetSystem_IsDataShareOk: no data sharing to miss a frame.
BOOL NetSystem_IsDataShareOk(void) { return TRUE; }
// Stands in for NetSystem_HasQueuedCommand: no transport, nothing queued.
BOOL NetSystem_HasQueuedCommand(u32, s32) { return FALSE; }
// Stands in for NetSystem_IsSendQueueEmpty: no transport, nothing queued.
BOOL NetSystem_IsSendQueueEmpty(void) { return TRUE; }
// Stands in for NetSystem_HasErrorChecked: no transport, no error.
BOOL NetSystem_HasErrorChecked(void) { return FALSE; }
// Stands in for NetSystem_SetMPSendEnabled: no transport.
void NetSystem_SetMPSendEnabled(BOOL) {}
// Stands in for NetHandle_InitAll: no handles.
void NetHandle_InitAll(QJL_Net *) {}
// Stands in for NetHandle_FreeAll: no handles.
void NetHandle_FreeAll(QJL_Net *) {}
// Stands in for NetHandle_Update: no handles.
void NetHandle_Update(void) {}
// Stands in for NetHandle_Get: no handles.
NetHandle *NetHandle_Get(u32) { return nullptr; }
// Stands in for NetHandle_CountNegotiated: no handles.
u32 NetHandle_CountNegotiated(void) { return 0; }
// Stands in for NetHandle_SendTiming: no handles.
void NetHandle_SendTiming(NetHandle *, u32) {}
// Stands in for NetHandle_IsTimingRecv: no handles, no timing.
BOOL NetHandle_IsTimingRecv(NetHandle *, u32) { return FALSE; }
// Stands in for NetHandle_SetNegotiationCommandBase: no negotiation records.
void NetHandle_SetNegotiationCommandBase(NetHandle *, u8) {}
// Stands in for NetIw_Start: no pairing; the caller's record is used.
const QJL_NetInitParam *NetIw_Start(const QJL_NetInitParam *init, void *) { return init; }
// Stands in for NetIw_Update: no pairing.
void NetIw_Update(void) {}
// Stands in for NetIw_FreeIfIdle: no pairing.
void NetIw_FreeIfIdle(void) {}
// Stands in for NetLdata_Update: no streamed data.
void NetLdata_Update(void) {}
// Stands in for NetSystem_StartParent: no transport to start.
BOOL NetSystem_StartParent(u32, u32, u32, void (*)(void)) { return FALSE; }
// Stands in for NetSystem_StartScan: no transport to start.
BOOL NetSystem_StartScan(u32, u32) { return FALSE; }
// Stands in for NetSystem_StartChild: no transport to start.
BOOL NetSystem_StartChild(u32, const u8 *, u32, void (*)(void)) { return FALSE; }
// Stands in for NetSystem_StartSearch: no transport to start.
BOOL NetSystem_StartSearch(u32, void *) { return FALSE; }
// Stands in for NetSystem_StartInfrared: no transport to start.
BOOL NetSystem_StartInfrared(u32) { return FALSE; }
// Stands in for NetSystem_StartWireless: no transport to start.
BOOL NetSystem_StartWireless(u32, HeapID) { return FALSE; }
// Stands in for NetSystem_ResetBuffersIfAllocated: no transport buffers.
void NetSystem_ResetBuffersIfAllocated(void) {}
// Stands in for NetSystem_GetChildBits: no transport, no child.
u32 NetSystem_GetChildBits(void) { return 0; }
// Stands in for NetSystem_HasError: no transport, no error.
BOOL NetSystem_HasError(void) { return FALSE; }
// Stands in for NetSystem_IsDeviceReady: no transport.
BOOL NetSystem_IsDeviceReady(void) { return FALSE; }
// Stands in for NetSystem_SetWifiConnected: no transport.
void NetSystem_SetWifiConnected(BOOL) {}
// Stands in for NetSystem_Stop: no transport.
void NetSystem_Stop(void) {}
// Stands in for NetSystem_ClearError: no transport keeps the flag.
void NetSystem_ClearError(void) {}
// Stands in for NetSystem_Free: no transport.
void NetSystem_Free(void) {}
// Stands in for NetHandle_SendNegotiation: no handles, nothing sent.
BOOL NetHandle_SendNegotiation(void) { return FALSE; }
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
// The least save control: a trainer data block of zeros.
struct SaveControl {
  u8 trainerData[64];
};
// Stands in for SaveControl_Create: a save control with a zero trainer data block.
SaveControl *SaveControl_Create(HeapID heap) {
  return (SaveControl *)QJL_HeapAllocate(heap, sizeof(SaveControl), TRUE, main_sFileName, __LINE__);
}
// Stands in for getTrainerDataBlkAddress: the save control's zero block.
void *getTrainerDataBlkAddress(SaveControl *save) { return save ? save->trainerData : nullptr; }
// Stands in for saveMainSaveAreaAddress: nothing registered.
void saveMainSaveAreaAddress(SaveControl *) {}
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
