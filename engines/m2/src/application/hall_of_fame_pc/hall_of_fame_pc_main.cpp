// The hall-of-fame viewer's process, its records and its screens: VRAM,
// layers and their graphics, the blending, the V-blank task, the palette
// fade that darkens the creatures not zoomed, and its text resources.
#include "m2/hall_of_fame_pc.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/save_data.h"

namespace QZ_NS {

// The VRAM banks, the display modes and the six layers: main 0-3, sub 0-1.
struct HallOfFamePCVram {
  // The layout string below follows these fields in order: 12 words for the banks, 4 for the
  // display modes, then the same group six times, once per layer. A changed field needs the string
  // changed with it.
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader layers[6];
};
QZ_MACHDATA HallOfFamePCVram sHallOfFamePCMainVramBanks = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_main_sHallOfFamePCMainVramBanks", sHallOfFamePCMainVramBanks,
         "s32*12,s32*4,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {
enum : u32 {
  SAVE_EXTRA_HALL_OF_FAME = 8,
  BG_ARCHIVE = 210,
  FONT_ARCHIVE = 23,
  HOF_MSG_ARCHIVE = 2,
  MSG_FILE = 105,
  FONT_LARGE = 0,
  FONT_SMALL = 3,
  FONT_PALETTE = 5,
  EXPAND_CHARS = 1024,
  FADE_SLOT = 2,  // the main screen's sprite palettes
  // 16 palettes of 16 colours, two bytes each.
  FADE_BYTES = 512,
  LAYERS = 6,
  SUB_LAYER0 = 4,
};
const HeapID kHeap = (HeapID)HOFPC_HEAP;
// Used for archive handles and loads that are finished within one function, while kHeap serves
// what stays for the viewer's life.
const HeapID kTail = (HeapID)((u32)HOFPC_HEAP | (u32)HEAPID_TAIL);
} // namespace

// ---------------------------------------------------------------- records

static void CreateTeamStrings(HallOfFamePCWork *work) {
  // Every member of every team gets its two strings before any record is read, whether or not a
  // creature will fill it. HallOfFamePCMain_ReleaseTeams therefore walks the same full range and
  // not the team counts.
  for (HallOfFamePCTeam &t : work->teams)
    for (HallOfFamePCMember &m : t.members) {
      m.nickname = QJL_StrBufCreate(HOFPC_NAME_CHARS, kHeap);
      m.trainerName = QJL_StrBufCreate(HOFPC_NAME_CHARS, kHeap);
    }
}

void HallOfFamePCMain_ReleaseTeams(HallOfFamePCWork *work) {
  for (HallOfFamePCTeam &t : work->teams)
    for (HallOfFamePCMember &m : t.members) {
      if (m.nickname) QJL_StrBufFree(m.nickname);
      if (m.trainerName) QJL_StrBufFree(m.trainerName);
      // With the pointers cleared, a second call finds nothing to free.
      m.nickname = m.trainerName = nullptr;
    }
}

static void SetDate(HallOfFamePCTeam &t, const RTC_Date &d) {
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
}

// The save is outside input: a team never holds more than the ring's six.
static u16 BoundedCount(u32 count) {
  // t.count bounds the loops that index members[], so it must not exceed the array. A stored 6
  // passes as it is; a stored 9 is reported and becomes 6.
  if (count <= HOFPC_MEMBERS) return (u16)count;
  std::fprintf(stderr, "qzport: hall of fame: a team of %u creatures is read as %u\n", (unsigned)count,
               (unsigned)HOFPC_MEMBERS);
  return HOFPC_MEMBERS;
}

static void LoadSavedTeams(HallOfFamePCWork *work, SaveControl *save) {
  const u32 got = SaveControl_OpenExtraBlock(save, SAVE_EXTRA_HALL_OF_FAME, kHeap);
  // Result 2 is accepted along with SAVE_LOAD_OK. Any other result leaves records null, so no team
  // is read and the page count stays 0.
  const HallOfFameSave *records = (got == SAVE_LOAD_OK || got == 2)
                                      ? (const HallOfFameSave *)getAddressOfExtraSaveBlk(save, SAVE_EXTRA_HALL_OF_FAME, 0)
                                      : nullptr;
  if (records) {
    for (u32 i = 0; i < HOFPC_TEAMS; i++) {
      HallOfFamePCTeam &t = work->teams[i];
      t.count = BoundedCount(HallOfFameSave_GetVoskelCount(records, i));
      t.entryNumber = (u16)HallOfFameSave_GetEntryNumber(records, i);
      RTC_Date d;
      HallOfFameSave_GetDate(records, i, &d);
      SetDate(t, d);
      // An empty record has its number and date copied but adds no page.
      if (t.count == 0) continue;
      for (u32 k = 0; k < t.count; k++) HallOfFameSave_GetVoskel(records, i, k, &t.members[k]);
      work->pageCount++;
    }
  }
  // Runs whatever the open returned. The records lie in this block, so all reading from it has to
  // be over by now.
  freeIntermediateSaveExtraBlksAfterLoad(save, SAVE_EXTRA_HALL_OF_FAME);
}

static void LoadOwnTeam(HallOfFamePCWork *work) {
  const HallOfFameTeam *team = (const HallOfFameTeam *)GameData_GetHallOfFameTeam(work->param.gameData);
  HallOfFamePCTeam &t = work->teams[0];
  // Without a stored team, count stays 0 from the cleared work, and the viewer still has its one
  // page.
  if (team) {
    t.count = BoundedCount(HallOfFameTeam_GetVoskelCount(team));
    RTC_Date d;
    HallOfFameTeam_GetDate(team, &d);
    SetDate(t, d);
    for (u32 k = 0; k < t.count; k++) HallOfFameTeam_GetVoskel(team, k, &t.members[k]);
  }
  work->pageCount = 1;
}

void HallOfFamePCMain_LoadTeams(HallOfFamePCWork *work) {
  // The strings have to exist first, because the loaders below hand whole members over to be
  // filled.
  CreateTeamStrings(work);
  work->pageCount = 0;
  // With no game data there is one page without creatures, not zero pages.
  if (!work->param.gameData) {
    work->pageCount = 1;
    return;
  }
  if (work->param.source != 0) {
    if (SaveControl *save = GameData_GetSaveControl(work->param.gameData)) LoadSavedTeams(work, save);
  } else {
    LoadOwnTeam(work);
  }
}

u32 HallOfFamePCMain_GetShownCount(const HallOfFamePCWork *work) {
  // The common bound for all loops over the shown team; a page out of range counts as empty.
  // Callers that index a table with the count less one have to test for 0 first.
  if (work->page < 0 || (u32)work->page >= HOFPC_TEAMS) return 0;
  const u32 n = work->teams[work->page].count;
  return n < HOFPC_MEMBERS ? n : (u32)HOFPC_MEMBERS;
}

// ---------------------------------------------------------------- screens

void HallOfFamePCMain_InitVram(void) {
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sHallOfFamePCMainVramBanks.banks);
}

// The sprite system is set up from the same banks as the layers, so both agree on how VRAM is
// divided.
const QJL_BGSysVRAMBanks *HallOfFamePCMain_GetVramBanks(void) { return &sHallOfFamePCMainVramBanks.banks; }

void HallOfFamePCMain_InitBg(void) {
  QJL_BGSysCreate(kHeap);
  QJL_BGSysSetLCDConfig(&sHallOfFamePCMainVramBanks.lcd);
  for (u32 layer = 0; layer < LAYERS; layer++) {
    QJL_BGSysCreateBG(layer, &sHallOfFamePCMainVramBanks.layers[layer], 0);
    QJL_BGSysClearScr(layer);
  }
  // Main layer 1 is created and later gets its screen, but stays off here. HallOfFamePCMain_ExitBg
  // includes it when switching the layers off, since it may have been turned on by then.
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG2 | PLANE_BG3, 1);
  QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1, 1);
}

void HallOfFamePCMain_ExitBg(void) {
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 0);
  QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1, 0);
  // Releases layers 5 down to 0. The test comes before the decrement, so the body never sees the
  // unsigned counter wrap.
  for (u32 layer = LAYERS; layer-- > 0;) QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
}

void HallOfFamePCMain_LoadBgGraphic(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BG_ARCHIVE, kTail);
  if (!arc) {
    std::fprintf(stderr, "qzport: the hall-of-fame viewer's archive %u is missing\n", (unsigned)BG_ARCHIVE);
    return;
  }
  // Sizes are in bytes: 128 is four palettes for the main screen, 64 is two for the sub screen.
  QJL_G2DIOLoadArcVCLR(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, 128, kTail);
  QJL_G2DIOLoadArcVCLR(arc, 6, G2DIO_PLTT_SUB_BG, 0, 0, 64, kTail);
  QJL_BGSysLoadArcVCGRStatic(arc, 0, 0, 0, 0, TRUE, kTail);
  QJL_BGSysLoadArcVCGRStatic(arc, 5, SUB_LAYER0, 0, 0, TRUE, kTail);
  // Files 2, 3 and 4 are the screens of main layers 0, 1 and 2.
  for (u32 layer = 0; layer < 3; layer++) QJL_G2DIOLoadVSCRSync(arc, 2 + layer, layer, 0, 0, 0, TRUE, kTail);
  QJL_G2DIOLoadVSCRSync(arc, 7, SUB_LAYER0, 0, 0, 0, TRUE, kTail);
  QJL_ArcToolFree(arc);
  // The bar under the title: rows 21-23 of layer 0's screen on layer 3.
  if (const u16 *screen = QJL_BGSysIsScrHeapExists(0)) {
    // Copies the 32 by 3 block to the same rows it came from. The title window shares layer 3 but
    // uses rows 0 and 1, so the two don't overlap.
    QJL_BGSysLoadScrArea(3, 0, 21, 32, 3, screen, 0, 21, 32, 24);
    QJL_BGSysQueueScrLoad(3);
  }
  // Offset 480 is the last of the 16 palettes, well past the background colours loaded above.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 15 * 32, 32, kTail);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 15 * 32, 32, kTail);
}

// Weights are in sixteenths: layers 1 and 2 keep full strength and half of what lies below is
// added. A colour part of 10 over one of 20 gives 10 + 10 = 20, with sums capped at 31.
void HallOfFamePCMain_SetBlend(void) { G2_SetBlendAlpha(PLANE_BG1 | PLANE_BG2, PLANE_BG0 | PLANE_OBJ, 16, 8); }

static void VBlank(QJL_TCB *, void *data) {
  HallOfFamePCWork *work = (HallOfFamePCWork *)data;
  // These transfers belong in the V-blank, when the display isn't reading VRAM and palettes; at
  // another time a frame could show old and new data mixed.
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (work->paletteFade) PaletteFade_Transfer(work->paletteFade);
  // Tells the OS that the V-blank was handled; a wait for this interrupt relies on the flag.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void HallOfFamePCMain_InitVBlank(HallOfFamePCWork *work) { work->vblankTask = QJL_VBlankTCBAdd(VBlank, work, 0); }

void HallOfFamePCMain_ExitVBlank(HallOfFamePCWork *work) {
  // The task holds a pointer to work, so it has to be gone before work is released.
  if (work->vblankTask) QJL_TCBRemove(work->vblankTask);
  work->vblankTask = nullptr;
}

void HallOfFamePCMain_InitPaletteFade(HallOfFamePCWork *work) {
  work->paletteFade = PaletteFade_Create(kHeap);
  // If creation failed, paletteFade stays null and the other fade functions do nothing.
  if (work->paletteFade) PaletteFade_AllocBuffer(work->paletteFade, FADE_SLOT, FADE_BYTES, kHeap);
}

void HallOfFamePCMain_ExitPaletteFade(HallOfFamePCWork *work) {
  if (!work->paletteFade) return;
  // The buffer is released through the fade object, so it goes first.
  PaletteFade_FreeBuffer(work->paletteFade, FADE_SLOT);
  PaletteFade_Free(work->paletteFade);
  work->paletteFade = nullptr;
}

void HallOfFamePCMain_BlendVoskPalettes(HallOfFamePCWork *work) {
  if (!work->paletteFade) return;
  for (u32 i = 0; i < HOFPC_MEMBERS; i++)
    PaletteFade_BlendPalettes(work->paletteFade, FADE_SLOT, (u16)(1u << i | 1u << (i + 6)), work->fadeNow[i], 0);
  PaletteFade_SetTransferAll(work->paletteFade, TRUE);
}

BOOL HallOfFamePCMain_IsPaletteFading(HallOfFamePCWork *work) {
  if (!work->paletteFade) return FALSE;
  // More than a query: once no fade is running, it also ends the transfer that
  // HallOfFamePCMain_BlendVoskPalettes switched on.
  if ((PaletteFade_GetActiveMask(work->paletteFade) & 0xFFFF) != 0) return TRUE;
  PaletteFade_SetTransferAll(work->paletteFade, FALSE);
  return FALSE;
}

void HallOfFamePCMain_InitMsg(HallOfFamePCWork *work) {
  work->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, HOF_MSG_ARCHIVE, MSG_FILE, kHeap);
  work->fontLarge = QJL_FontCreate(FONT_ARCHIVE, FONT_LARGE, FONT_STREAMED, FALSE, kHeap);
  work->fontSmall = QJL_FontCreate(FONT_ARCHIVE, FONT_SMALL, FONT_STREAMED, FALSE, kHeap);
  work->wordSet = QJL_WordSetSystemCreateDefault(kHeap);
  work->printQueue = PrintQueue_CreateDefault(kHeap);
  // The buffer that every expanded text of the viewer passes through, one at a time.
  work->expandBuf = QJL_StrBufCreate(EXPAND_CHARS, kHeap);
}

void HallOfFamePCMain_ExitMsg(HallOfFamePCWork *work) {
  // Released in the reverse order of creation. Each pointer is tested, so a partly failed set-up
  // can be undone as well.
  if (work->expandBuf) QJL_StrBufFree(work->expandBuf);
  if (work->printQueue) PrintQueue_Free(work->printQueue);
  if (work->wordSet) QJL_WordSetSystemFree(work->wordSet);
  if (work->fontSmall) QJL_FontFree(work->fontSmall);
  if (work->fontLarge) QJL_FontFree(work->fontLarge);
  if (work->msgData) QJL_MsgDataFree(work->msgData);
  work->expandBuf = nullptr;
  work->printQueue = nullptr;
  work->wordSet = nullptr;
  work->fontSmall = work->fontLarge = nullptr;
  work->msgData = nullptr;
}

// ---------------------------------------------------------------- the process

static int HallOfFamePCProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first, because work itself is allocated from it.
  QJL_HeapCreateChild(1, HOFPC_HEAP, HOFPC_HEAP_SIZE);
  HallOfFamePCWork *work = (HallOfFamePCWork *)QJL_ProcInitSubsystem(proc, sizeof(HallOfFamePCWork), kHeap);
  // Later code relies on the zeros: null pointers mean not created, and the set toggle starts at
  // 0.
  std::memset(work, 0, sizeof *work);
  // A copy, so the viewer works on its own record. Without a parameter, gameData stays null and
  // the viewer gets one empty page.
  if (param) work->param = *(HallOfFamePCParam *)param;
  return 1;
}

static int HallOfFamePCProc_Main(QJL_Proc *, int *, void *param, void *data) {
  HallOfFamePCWork *work = (HallOfFamePCWork *)data;
  // Nonzero means the sequence is still running, and returning 0 keeps the process in this step.
  if (HallOfFamePCSeq_Main(work)) return 0;
  // The caller reads its answer from its own record.
  if (param) ((HallOfFamePCParam *)param)->result = work->param.result;
  return 1;
}

static int HallOfFamePCProc_Exit(QJL_Proc *proc, int *, void *, void *) {
  // work lies in the heap deleted next, so it has to be released before that.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HOFPC_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS = {HallOfFamePCProc_Init, HallOfFamePCProc_Main,
                                                             HallOfFamePCProc_Exit};

} // namespace QZ_NS
