// The musical's photo application: the photo on the upper screen, the
// lower screen's dialogue under it, between a wipe in and a wipe out.
#include "m2/musical_shot.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/rtc_cache.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Runs the photo screen as a process in three steps that share one MusicalShotSys work block. Init
// makes a heap, loads overlays, sets up the screens, builds the photo and the info part and starts
// the wipe in. Main updates both parts and draws until the info part reports that it is finished,
// then starts the wipe out. Exit waits for that wipe and then takes everything down, the heap
// last, because the work block itself was allocated on it.
QZ_MACHDATA static QJL_BGSysVRAMBanks MUSICAL_SHOT_VRAM_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "musical_shot_MUSICAL_SHOT_VRAM_CONFIG", MUSICAL_SHOT_VRAM_CONFIG, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig MUSICAL_SHOT_LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "musical_shot_MUSICAL_SHOT_LCD_CONFIG", MUSICAL_SHOT_LCD_CONFIG, "s32*4")

QZ_MACHDATA PROC_FUNCTIONS MUSICAL_SHOT_PROC_FUNCTIONS = {MusicalShotSys_Init, MusicalShotSys_Main,
                                                          MusicalShotSys_Exit};

namespace {

enum : u32 {
  VBLANK_PRIORITY = 64,
  SAMPLE_SPECIES = 643,
  SAMPLE_PROP = 11,
  SAMPLE_BASE = 3,
  SAMPLE_TOP = 0b0010,
  FULL_WIDTH_ONE = 0xFF11,
};

MusicalShotSys *Sys(void *work) { return (MusicalShotSys *)work; }

void VBlank(QJL_TCB *, void *) { ClActSys_VBlank(); }

// A start without a parameter shows a fixed photo: four equally dressed
// performers under a fixed title and today's date.
MusicalShotParam *SampleParam(HeapID heap) {
  MusicalShotParam *param = (MusicalShotParam *)QJL_HeapAlloc(heap, sizeof(MusicalShotParam), TRUE);
  std::memset(param, 0, sizeof *param);
  // Holding R while the screen starts selects the keep mode instead of the view mode.
  param->mode = (GCTX_HIDGetHeldKeys() & KEY_R) ? MUSICAL_SHOT_MODE_KEEP : MUSICAL_SHOT_MODE_VIEW;
  // Init has already loaded MUSICAL_SHOT_OVL_B for a sample, so this flag serves only to make Exit
  // unload it. loadOvl211 stays 0, which keeps Init from loading MUSICAL_SHOT_OVL_A a second time.
  param->loadOvl210 = 1;
  MusicalShotData *shot = (MusicalShotData *)QJL_HeapAlloc(heap, sizeof(MusicalShotData), TRUE);
  std::memset(shot, 0, sizeof *shot);
  RTC_Date date;
  RTC_GetCachedDate(&date);
  // Packs base (bits 0-4), top (5-8), year (9-15), month (16-20) and day (21-26). Year 10, month
  // 9, day 18 gives 0x2491443.
  shot->header = SAMPLE_BASE | SAMPLE_TOP << 5 | (date.year & 0x7F) << 9 | (date.month & 0x1F) << 16 |
                 (date.day & 0x3F) << 21;
  constexpr char kTitle[] = "Sample photo";
  u32 n = 0;
  for (; kTitle[n]; n++) shot->title[n] = (u16)kTitle[n];
  shot->title[n] = CHAR_EOM;
  // Only the first seven prop slots are worn, slot k at position kSamplePositions[k]; later slots
  // get the no-prop and no-position markers.
  constexpr u8 kSamplePositions[] = {7, 8, 6, 4, 2, 1, 0};
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) {
    MusicalShotVosk &v = shot->vosks[i];
    v.species = SAMPLE_SPECIES;
    constexpr char kName[] = "Test";
    for (u32 c = 0; c < 4; c++) v.ownerName[c] = (u16)kName[c];
    // The fifth character numbers the performers in full-width digits: i = 0 gives 0xFF11, i = 3
    // gives 0xFF14.
    v.ownerName[4] = (u16)(FULL_WIDTH_ONE + i);
    for (u32 c = 5; c < MUSICAL_SHOT_NAME_CHARS; c++) v.ownerName[c] = CHAR_EOM;
    for (u32 k = 0; k < MUSICAL_SHOT_PROPS; k++) {
      const BOOL worn = k < sizeof kSamplePositions;
      v.props[k] = {worn ? (u16)SAMPLE_PROP : (u16)MUSICAL_NO_PROP, 0,
                    worn ? kSamplePositions[k] : (u8)MUSICAL_POS_NONE, {0, 0, 0}};
    }
  }
  param->shot = shot;
  return param;
}

void SetUpGraphics(MusicalShotSys *s) {
  const HeapID h = s->heapId;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  Wipe_HideWindows(0);
  Wipe_HideWindows(1);
  GX_SetDispSelect(1);
  QJL_BGSysSetVRAMBanks(&MUSICAL_SHOT_VRAM_CONFIG);
  QJL_BGSysCreate(h);
  BmpWin_InitAllocator(h);
  QJL_BGSysSetLCDConfig(&MUSICAL_SHOT_LCD_CONFIG);
  ClActSys_Create(&gClActSysSetupSplitScreens, &MUSICAL_SHOT_VRAM_CONFIG, h);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
}

} // namespace

int MusicalShotSys_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap must exist before the next call, which allocates the work block from it.
  QJL_HeapCreateChild(1, MUSICAL_SHOT_HEAP, MUSICAL_SHOT_HEAP_SIZE);
  MusicalShotSys *s = Sys(QJL_ProcInitSubsystem(proc, sizeof(MusicalShotSys), MUSICAL_SHOT_HEAP));
  std::memset(s, 0, sizeof *s);
  s->heapId = MUSICAL_SHOT_HEAP;
  if (param) {
    s->param = (MusicalShotParam *)param;
    if (s->param->loadOvl210 == 1) QJL_OvlLoad(MUSICAL_SHOT_OVL_B);
  } else {
    QJL_OvlLoad(MUSICAL_SHOT_OVL_A);
    QJL_OvlLoad(MUSICAL_SHOT_OVL_B);
    // Marks the parameter block and its photo data as owned here, so Exit frees them; a caller's
    // parameter is left alone.
    s->sample = 1;
    s->param = SampleParam(s->heapId);
  }
  if (s->param->loadOvl211 == 1) QJL_OvlLoad(MUSICAL_SHOT_OVL_A);
  s->vblankTask = QJL_VBlankTCBAdd(VBlank, s, VBLANK_PRIORITY);
  SetUpGraphics(s);
  s->photo = MusShotPhoto_Create(s->param->shot, s->heapId);
  s->info = MusShotInfo_Create(s->param->shot, s->param->save, s->param->mode, s->param->comm, s->heapId);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, s->heapId);
  return 1;
}

int MusicalShotSys_Main(QJL_Proc *, int *, void *, void *work) {
  MusicalShotSys *s = Sys(work);
  MusShotPhoto_Main(s->photo);
  MusShotInfo_Main(s->info);
  ClActSys_Draw();
  // Returning 0 keeps this step running. The wipe out is therefore started once, on the last pass.
  if (!MusShotInfo_IsFinished(s->info)) return 0;
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, s->heapId);
  return 1;
}

int MusicalShotSys_Exit(QJL_Proc *proc, int *, void *, void *work) {
  MusicalShotSys *s = Sys(work);
  // Nothing may be freed while the wipe out is still running, as it was given this heap.
  if (!QJL_WipeIsFinished()) return 0;
  // Brightness -16 is full black on both screens, so the teardown below is not seen.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  G2_SetBlendAlpha(0, 0, 31, 31);
  MusShotInfo_Delete(s->info);
  MusShotPhoto_Delete(s->photo);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TCBRemove(s->vblankTask);
  // The overlay flags live in the parameter block, so they are read before a sample's block is
  // freed.
  const MusicalShotParam *param = s->param;
  if (param->loadOvl211 == 1) QJL_OvlUnload(MUSICAL_SHOT_OVL_A);
  if (param->loadOvl210 == 1) QJL_OvlUnload(MUSICAL_SHOT_OVL_B);
  if (s->sample) {
    QJL_HeapFree(s->param->shot);
    QJL_HeapFree(s->param);
    QJL_OvlUnload(MUSICAL_SHOT_OVL_A);
  }
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MUSICAL_SHOT_HEAP);
  return 1;
}

} // namespace QZ_NS
