// The two boot screens: the first, cut short by A, B or Start, shown once
// after power-on; the second, which no key skips, on every round of the
// attract loop.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/start_menu.h"
#include "m2/title.h"

namespace QZ_NS {

// Runs a timed slideshow on both displays as one process: Init makes a private heap and zeroed
// work, Main steps a state number, Exit tears the heap down. State 0 sets up the backgrounds and
// picks the entry point. States 1 to 6 load, fade in, hold and fade out the first picture, 7 to 12
// do the same for the second, and 13 releases the backgrounds and ends. The state and one shared
// counter live in the work, so each wait must start with the counter at zero.
QZ_MACHDATA static QJL_BGSysVRAMBanks sBootVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "boot_screens_sBootVRAMConfig", sBootVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sBootLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "boot_screens_sBootLCDConfig", sBootLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sBootBGSetupMain;
QZ_ASSET(QZ_GAME_CODE, "boot_screens_sBootBGSetupMain", sBootBGSetupMain, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBootBGSetupSub;
QZ_ASSET(QZ_GAME_CODE, "boot_screens_sBootBGSetupSub", sBootBGSetupSub, "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA PROC_FUNCTIONS BOOT_SCREENS_PROC_FUNCTIONS = {BootScreens_Init, BootScreens_Main, BootScreens_Exit};

namespace {

enum : u32 {
  MAIN_BG1 = 1,
  SUB_BG1 = 5,
  FIRST_ARC = 26,
  SECOND_ARC = 162,
  FADE_BOTH_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  FADE_BOTH_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  HOLD_FRAMES = 90,
  BLACK_FRAMES = 30,
  SECOND_CHARS = 0x8000,
};

void Brightness(s32 b) {
  GX_SetMasterBrightness(b);
  GXS_SetMasterBrightness(b);
}

void ShowBG1(void) {
  QJL_BGSysSetBGEnabledA(1u << MAIN_BG1, TRUE);
  // The sub display's backgrounds are numbered from 4 in the shared numbering, but its enable mask
  // counts from 0: 5 - 4 = 1, giving mask 2.
  QJL_BGSysSetBGEnabledB(1u << (SUB_BG1 - 4), TRUE);
  QJL_BGSysSetDisplayLayout(1);
  GX_DispOn();
  GXS_DispOn();
}

void LoadFirst(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FIRST_ARC, BOOT_SCREENS_HEAP);
  // Without the archive nothing is loaded, yet Main still shows the backgrounds and runs its fades
  // and waits, so the sequence ends normally.
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, 12, MAIN_BG1, 0, 0, TRUE, BOOT_SCREENS_HEAP);
  // Both displays draw from the same characters, member 12, and the same palette, member 11; just
  // their screen maps differ, 13 and 14.
  QJL_BGSysLoadArcVCGRStatic(arc, 12, SUB_BG1, 0, 0, TRUE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadVSCRSync(arc, 13, MAIN_BG1, 0, 0, 0, TRUE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadVSCRSync(arc, 14, SUB_BG1, 0, 0, 0, TRUE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadArcVCLRDefault(arc, 11, G2DIO_PLTT_MAIN_BG, 0, 0, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadArcVCLRDefault(arc, 11, G2DIO_PLTT_SUB_BG, 0, 0, BOOT_SCREENS_HEAP);
  QJL_ArcToolFree(arc);
}

void LoadSecond(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SECOND_ARC, BOOT_SCREENS_HEAP);
  if (!arc) return;
  // Here each display has its own characters and map, 1 and 2 for main, 3 and 4 for sub, with
  // palette 0 shared.
  QJL_BGSysLoadArcVCGRStatic(arc, 1, MAIN_BG1, 0, SECOND_CHARS, FALSE, BOOT_SCREENS_HEAP);
  QJL_BGSysLoadArcVCGRStatic(arc, 3, SUB_BG1, 0, 0, FALSE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadVSCRSync(arc, 2, MAIN_BG1, 0, 0, 0, FALSE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadVSCRSync(arc, 4, SUB_BG1, 0, 0, 0, FALSE, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, BOOT_SCREENS_HEAP);
  QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, BOOT_SCREENS_HEAP);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(MAIN_BG1);
  QJL_BGSysLoadScr(SUB_BG1);
}

} // namespace

int BootScreens_Init(QJL_Proc *proc, int *, void *, void *) {
  // The heap must exist before the work can be allocated from it, and Exit undoes the two in
  // reverse.
  QJL_HeapCreateChild(1, BOOT_SCREENS_HEAP, BOOT_SCREENS_HEAP_SIZE);
  BootScreensWork *w = (BootScreensWork *)QJL_ProcInitSubsystem(proc, sizeof(BootScreensWork), BOOT_SCREENS_HEAP);
  std::memset(w, 0, sizeof *w);
  return 1;
}

int BootScreens_Main(QJL_Proc *, int *, void *param, void *work) {
  BootScreensWork *w = (BootScreensWork *)work;
  switch (w->state) {
  case 0:
    QJL_BGSysDisableBGsA();
    QJL_BGSysDisableBGsB();
    G2_BlendNone();
    G2S_BlendNone();
    GX_SetVisibleWnd(0);
    GXS_SetVisibleWnd(0);
    QJL_BGSysSetVRAMBanks(&sBootVRAMConfig);
    QJL_BGSysCreate(BOOT_SCREENS_HEAP);
    QJL_BGSysSetLCDConfig(&sBootLCDConfig);
    QJL_BGSysCreateBG(MAIN_BG1, &sBootBGSetupMain, 0);
    QJL_BGSysCreateBG(SUB_BG1, &sBootBGSetupSub, 0);
    // A value of 1 goes straight to the second picture; a null param or another value plays both.
    // The starting brightness must match the coming fade: -16 is full black for state 7, 16 full
    // white for state 1, so the loading is not seen.
    if (param && *(const u32 *)param == 1) {
      Brightness(-16);
      w->state = 7;
    } else {
      Brightness(16);
      w->state = 1;
    }
    break;
  case 1:
    LoadFirst();
    ShowBG1();
    QJL_FadeSet(FADE_BOTH_WHITE, 16, 0, 2);
    w->state = 2;
    break;
  case 2:
  case 5:
    if (QJL_FadeIsRunning()) break;
    // Clearing the counter here serves the wait that follows, state 3 after 2 and state 6 after 5.
    w->counter = 0;
    w->state++;
    break;
  case 3:
    // The counter goes up before the test, so with 90 the step ends on the 91st call. Keys are
    // read in this state alone, so a press during a fade does nothing.
    if (++w->counter > (s32)HOLD_FRAMES || (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B | KEY_START))) w->state = 4;
    break;
  case 4:
  case 10:
    QJL_FadeSet(FADE_BOTH_BLACK, 0, 16, 2);
    w->state++;
    break;
  case 6:
    if (++w->counter > (s32)BLACK_FRAMES) {
      w->counter = 0;
      w->state = 7;
    }
    break;
  case 7:
    LoadSecond();
    ShowBG1();
    QJL_FadeSet(FADE_BOTH_BLACK, 16, 0, 2);
    w->state = 8;
    break;
  case 8:
  case 11:
    // The counter is not cleared here: it reaches state 9 at zero from Init's memset or state 6,
    // and state 12 at zero from state 9.
    if (!QJL_FadeIsRunning()) w->state++;
    break;
  case 9:
    if (++w->counter > (s32)HOLD_FRAMES) {
      w->counter = 0;
      w->state = 10;
    }
    break;
  case 12:
    if (++w->counter > (s32)BLACK_FRAMES) w->state = 13;
    break;
  default:
    // State 12 leads here with 13. The backgrounds go before the system that holds them, and
    // returning 1 ends the process.
    QJL_BGSysReleaseBG(MAIN_BG1);
    QJL_BGSysReleaseBG(SUB_BG1);
    QJL_BGSysFree();
    return 1;
  }
  return 0;
}

int BootScreens_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BOOT_SCREENS_HEAP);
  return 1;
}

} // namespace QZ_NS
