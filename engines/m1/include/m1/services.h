// Operations of the engine's other units and later subsystems that the
// system units call; the ones not built yet have their least bodies in
// port/pending_services.cpp.
#pragma once
#include "base/qz_types.h"
#include "m1/assert.h"
#include "m1/main.h"
#include "m1/proc.h"
#include "m1/arc.h"
#include "m1/std.h"
#include "m1/ui.h"
#include "m1/qjl_net.h"
#include "m1/intrude_access.h"

struct OS_Thread;

namespace QZ_NS {

enum : u32 { QJL_SND_HEAP_SIZE = 1226144 };

struct SaveControl;
struct PrintQueue;
struct QJL_Font;
struct QJL_Bitmap;
struct QJL_StrBuf;
struct BmpWin;

// A bitmap window that text is queued into, and whether anything was.
struct PrintWindow {
  BmpWin *window;
  u8 transfer;
};
typedef void (*SaveErrorCallback)(int kind);
typedef void (*VoskVoiceResIdFunc)(u32 species, u32 form, u32 *waveArc);
struct VoskChatterInfo;
typedef BOOL (*VoskVoiceWaveInfoFunc)(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count,
                                      s32 *rate, s32 *speed, s8 *volume);

extern u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
extern OS_Thread g_QJLSndThread;

// The verbose assertion screen and the game's assertion callback.
void QJL_DebugSetVerboseAssertHandlers(void);
void AssertFailErrorDisp(const char *file, int line, const char *message, u32 value);

// The 2D and 3D library, the save core and the net layer.
void DMAVBlank_Update(void);
void QJL_TextPrintInit(const char *path);
void mainBackupSystemInit(HeapID heap, SaveErrorCallback readError, SaveErrorCallback writeError);

// The game system.
SaveControl *SaveControl_Create(HeapID heap);
void *getTrainerDataBlkAddress(SaveControl *save);
void setupDownloadPlayConfig(HeapID heap);
void downloadPlayConfigForWifi(void);
void QJL_NetHeapInit(void);
void QJL_NetErrInit(HeapID heap);
void QJL_NetErrUpdate(void);
void NetDefine_Update(void);
void QJL_SndInit(void);
void QJL_SndUpdate(void);
void QJL_SndSetStereo(BOOL stereo);
void VoskVoice_Init(HeapID heap, VoskVoiceResIdFunc resIdFunc, VoskVoiceWaveInfoFunc waveInfoFunc);
void VoskVoice_Update(void);
void getResIDFunc(u32 species, u32 form, u32 *waveArc);
BOOL getWaveInfoFunc(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count, s32 *rate,
                     s32 *speed, s8 *volume);
void GameBeaconSys_Create(HeapID heap);
void GameBeaconSys_Update(void);
// The first beacon log slot from *iter on whose new-bit is set, iter left
// behind it; 30 when none.
u32 GameBeaconSys_GetNextNew(u32 *iter);
void BrightnessController_Update(void);
void QJL_WipeMain(void);
// Character file of a non-zero variant, of variant 0, palette file.
void WmIconFiles_Init(u32 *files);
u32 getWifiIconVarcIdxNum(void);
// The boot's procedures of overlays 88 and 179.
extern PROC_FUNCTIONS BOOT_SCREENS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TITLE_PROC_FUNCTIONS;
struct GameCommSys;
struct GameData;
// 0 in the own world, 1 and 2 visiting editions 20 and 21, 3 any other.

} // namespace QZ_NS
