// The video-call device's small shared pieces: the time of day its faces
// are drawn for, the cursor's palette pulse, the flickering noise above and
// the back layer below, the return bar with its icon, and the step
// sequencer the calls are built on.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/local_vrd_parts.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Only the first rectangle presses the bar.
QZ_MACHDATA u8 sLocalVrdReturnBarRects[12] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_util_sLocalVrdReturnBarRects", sLocalVrdReturnBarRects, "u8")

namespace {
enum : u32 {
  DEVICE_ARC = 170,
  LOWER_PALETTE_MATCH = 6,
  LOWER_PALETTE_OTHER = 7,
  LOWER_CHARS = 12,
  LOWER_SCREEN = 14,
  UPPER_PALETTE = 0,
  UPPER_CHARS = 8,
  UPPER_SCREEN = 13,
  NOISE_LAYER = 1,
  BACK_LAYER = 7,
  BAR_LAYER = 5,
  NOISE_PALETTE = 11,
  BAR_PALETTE = 6,
  ICON_PALETTE_AT = 352,
  ICON_PALETTES = 3,
  MAPPING_MODE = 2,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
  SE_RETURN = 1361,
  // Marks a sprite resource that is not loaded. 0 cannot serve for that, because it is a valid
  // slot number.
  NO_RES = 0xFFFFFFFFu,
};
enum : u16 { SEQ_IDLE = 0, SEQ_ACTIVE = 1, SEQ_PRESSED = 9, SEQ_INACTIVE = 15 };
} // namespace

// ---------------------------------------------------------------- time of day and the pulse

u32 LocalVrdUtil_GetTime(GameData *gameData) {
  const u32 season = GameData_GetSeason(gameData);
  const u32 h0 = GetLightChangeHoursForSeasons(season, 0);
  const u32 h2 = GetLightChangeHoursForSeasons(season, 2);
  const u32 h3 = GetLightChangeHoursForSeasons(season, 3);
  RTC_Time time{};
  RTC_GetCachedTime(&time);
  // The lower bound belongs to a range and the upper one does not. With boundaries of 6, 17 and
  // 20, 16 o'clock gives 0, 17 o'clock gives 1, and both 20 o'clock and 3 o'clock give 2.
  if (h0 <= time.hour && time.hour < h2) return 0;
  if (h2 <= time.hour && time.hour < h3) return 1;
  return 2;
}

void LocalVrdUtil_BlendPalette(u32 target, u16 *out, u16 phase, u32 palette, const u16 *a, const u16 *b) {
  // The cosine runs from -4096 to 4096, so the weight runs from 0 to 4096. Phase 0 gives b in
  // full, phase 32768 gives a in full, and the phases between them fade smoothly.
  const s32 w = ((s32)FX_CosIdx(phase) + 4096) / 2;
  for (u32 i = 0; i < 16; i++) {
    u16 c = 0;
    for (u32 shift : {0u, 5u, 10u}) {
      const s32 ca = (a[i] >> shift) & 0x1F, cb = (b[i] >> shift) & 0x1F;
      // Each five-bit channel is blended by itself, as mixing whole colour values would carry from
      // one channel into the next. With ca 10, cb 20 and a weight of 2048 the result is 15.
      c |= (u16)(((ca + (((cb - ca) * w) >> 12)) & 0x1F) << shift);
    }
    out[i] = c;
  }
  // A palette is 16 colours of 2 bytes, so palette 13 starts at byte 416. The transfer is only
  // registered here, so out must stay in place until it has run; the picker passes a field of its
  // own for that.
  QVS_GfdRegisterNewVramTransferTask(target, palette * 32, out, 32);
}

// ---------------------------------------------------------------- the background

static void NoiseVBlank(QJL_TCB *, void *) {
  // The noise is one fixed picture. Giving it a new random offset both ways at each V-blank is
  // what makes it flicker.
  QJL_BGSysMoveBG(NOISE_LAYER, MOVE_SET_X, (s32)QJL_RandomLCAlt(256));
  QJL_BGSysMoveBG(NOISE_LAYER, MOVE_SET_Y, (s32)QJL_RandomLCAlt(256));
}

LocalVrdBG *LocalVrdBG_Create(GameData *gameData, HeapID heap, u32 variant) {
  auto *bg = (LocalVrdBG *)QJL_HeapAlloc(heap, sizeof(LocalVrdBG), TRUE);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DEVICE_ARC, heap)) {
    const u32 gender = gameData ? getTrainerGender(GetGameDataPlayerInfo(gameData)) : 0;
    // The matching palette goes with the number opposite to the player's gender: variant 1 for
    // gender 0, variant 0 for gender 1. Without game data the gender counts as 0.
    const u32 lower = variant == 1 - gender ? LOWER_PALETTE_MATCH : LOWER_PALETTE_OTHER;
    QJL_G2DIOLoadArcVCLR(arc, lower, G2DIO_PLTT_SUB_BG, 0, 0, 96, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, LOWER_CHARS, BACK_LAYER, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, LOWER_SCREEN, BACK_LAYER, 0, 0, 0, FALSE, heap);
    QJL_BGSysLoadScr(BACK_LAYER);
    QJL_G2DIOLoadArcVCLR(arc, UPPER_PALETTE, G2DIO_PLTT_MAIN_BG, 0, NOISE_PALETTE * 32, 32, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, UPPER_CHARS, NOISE_LAYER, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, UPPER_SCREEN, NOISE_LAYER, 0, 0, 0, FALSE, heap);
    // The colours were loaded into palette 11, so the screen's entries have to point there. This
    // is done before the screen is loaded, so that the change goes out with it.
    QJL_BGSysSetScrPaletteNo(NOISE_LAYER, 0, 0, 32, 32, NOISE_PALETTE);
    QJL_BGSysLoadScr(NOISE_LAYER);
    QJL_ArcToolFree(arc);
  }
  bg->task = QJL_VBlankTCBAdd(NoiseVBlank, bg, 0);
  return bg;
}

void LocalVrdBG_Free(LocalVrdBG *bg) {
  if (!bg) return;
  // The task would otherwise go on scrolling the noise layer after the device has closed.
  if (bg->task) QJL_TCBRemove(bg->task);
  QJL_HeapFree(bg);
}

// ---------------------------------------------------------------- the return icon and bar

static u32 Res(s32 slot) { return slot < 0 ? (u32)NO_RES : (u32)slot; }

void LocalVrdReturnIcon_Init(LocalVrdReturnIcon *icon, ClActUnit *unit, HeapID heap) {
  std::memset(icon, 0, sizeof *icon);
  // Set before the early returns below, so that Exit can be called after an Init that stopped
  // halfway and frees just what was loaded.
  icon->pltt = icon->chars = icon->cells = NO_RES;
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (!ui) return;
  icon->pltt = Res(ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB,
                                          ICON_PALETTE_AT, 0, ICON_PALETTES, heap));
  icon->chars = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap));
  icon->cells = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(MAPPING_MODE),
                                           AppMenuCommon_GetTouchBarAnimFile(MAPPING_MODE), heap));
  QJL_ArcToolFree(ui);
  // Without a sprite unit or with a part missing there is no actor. The functions of the bar allow
  // for that by testing the actor pointer.
  if (!unit || icon->pltt == NO_RES || icon->chars == NO_RES || icon->cells == NO_RES) return;
  ClActorSetup setup = {224, 168, SEQ_IDLE, 0, 0};
  icon->actor = ClActor_Create(unit, (u16)icon->chars, (u16)icon->pltt, (u16)icon->cells, &setup, CLACT_VRAM_SUB, heap);
  if (!icon->actor) return;
  ClActor_SetVisible(icon->actor, TRUE);
  ClActor_SetAutoAnim(icon->actor, TRUE);
}

ClActor *LocalVrdReturnIcon_GetActor(LocalVrdReturnIcon *icon) { return icon->actor; }

// The actor goes before its resources. Call this once per Init: the cleared fields read as slot 0
// afterwards, not as NO_RES.
void LocalVrdReturnIcon_Exit(LocalVrdReturnIcon *icon) {
  if (icon->actor) ClActor_Delete(icon->actor);
  if (icon->pltt != NO_RES) ClActSys_FreePltt(icon->pltt);
  if (icon->chars != NO_RES) ClActSys_FreeChars(icon->chars);
  if (icon->cells != NO_RES) ClActSys_FreeCellAnims(icon->cells);
  std::memset(icon, 0, sizeof *icon);
}

LocalVrdReturnBar *LocalVrdReturnBar_Create(ClActUnit *unit, HeapID heap) {
  auto *bar = (LocalVrdReturnBar *)QJL_HeapAlloc(heap, sizeof(LocalVrdReturnBar), TRUE);
  LocalVrdReturnIcon_Init(&bar->icon, unit, heap);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 0, BAR_PALETTE * 32, 32, heap);
    // The low half of charArea is where the characters were placed and the high half is their
    // size. The bar's screen needs the first, and Free needs both.
    bar->charArea = QJL_BGSysLoadArcVCGRDynamic(ui, AppMenuCommon_GetBarBgCharFile(), BAR_LAYER, 0, FALSE, heap);
    AppMenuCommon_LoadBarScreen(ui, BAR_LAYER, heap, bar->charArea & 0xFFFF, BAR_PALETTE);
    QJL_BGSysLoadScr(BAR_LAYER);
    QJL_ArcToolFree(ui);
  }
  LocalVrdReturnBar_SetActive(bar, TRUE);
  return bar;
}

// An inactive bar stays on screen with another icon sequence but ignores input, since Main returns
// at once.
void LocalVrdReturnBar_SetActive(LocalVrdReturnBar *bar, BOOL on) {
  bar->active = on ? 1 : 0;
  if (bar->icon.actor) ClActor_SetSequence(bar->icon.actor, on ? SEQ_ACTIVE : SEQ_INACTIVE);
}

void LocalVrdReturnBar_SetVisible(LocalVrdReturnBar *bar, BOOL on) {
  if (bar->icon.actor) ClActor_SetVisible(bar->icon.actor, on);
  QJL_BGSysSetBGEnabled(BAR_LAYER, on);
}

void LocalVrdReturnBar_Main(LocalVrdReturnBar *bar) {
  if (!bar->active) return;
  BOOL press = FALSE;
  // A touch on the bar is tested before the B key and wins if both come in the same frame. The
  // branch taken also records whether the player is using touch or keys.
  if (QJL_HIDGetTouchPressedRect(sLocalVrdReturnBarRects) == 0) {
    press = TRUE;
    GCTX_HIDSetUsingTouch(TRUE);
  } else if (GCTX_HIDGetPressedKeys() & KEY_B) {
    press = TRUE;
    GCTX_HIDSetUsingTouch(FALSE);
  }
  if (!press) return;
  if (bar->icon.actor) ClActor_SetSequence(bar->icon.actor, SEQ_PRESSED);
  QJL_SndSEPlay(SE_RETURN);
  bar->pressed = 1;
}

BOOL LocalVrdReturnBar_IsPressed(const LocalVrdReturnBar *bar) { return bar->pressed; }

// A bar without an icon counts as finished, so a caller waiting for the press animation does not
// wait forever.
BOOL LocalVrdReturnBar_IsAnimEnd(const LocalVrdReturnBar *bar) {
  return !bar->icon.actor || !ClActor_IsAnimActive(bar->icon.actor);
}

void LocalVrdReturnBar_Free(LocalVrdReturnBar *bar) {
  if (!bar) return;
  // 0 means that no characters were loaded. A value of 0x00400010 stands for position 16 and size
  // 64.
  if (bar->charArea) QJL_BGSysFreeCharMemory(BAR_LAYER, bar->charArea & 0xFFFF, bar->charArea >> 16);
  LocalVrdReturnIcon_Exit(&bar->icon);
  QJL_BGSysFillScr(BAR_LAYER, 0);
  QJL_BGSysQueueScrLoad(BAR_LAYER);
  QJL_HeapFree(bar);
}

// ---------------------------------------------------------------- the sequencer

LocalVrdSeq *LocalVrdSeq_Create(void *user, LocalVrdSeqFunc first, HeapID heap) {
  auto *seq = (LocalVrdSeq *)QJL_HeapAlloc(heap, sizeof(LocalVrdSeq), TRUE);
  seq->user = user;
  LocalVrdSeq_SetNext(seq, first);
  return seq;
}

// The counter goes back to 0 with the change, so the new step starts from its first stage.
void LocalVrdSeq_SetNext(LocalVrdSeq *seq, LocalVrdSeqFunc step) {
  seq->step = step;
  seq->counter = 0;
}

// The step gets the address of the live counter. If it calls SetNext and then still writes to the
// counter, that value is what the next step begins with.
void LocalVrdSeq_Main(LocalVrdSeq *seq) {
  if (seq->step) seq->step(seq, &seq->counter, seq->user);
}

// A null step is the end mark: Main then does nothing, and SetNext can start the sequence again.
BOOL LocalVrdSeq_IsEnd(const LocalVrdSeq *seq) { return seq->step == nullptr; }
void LocalVrdSeq_End(LocalVrdSeq *seq) { LocalVrdSeq_SetNext(seq, nullptr); }
// The user pointer is not freed; it stays with the code that created the sequencer.
void LocalVrdSeq_Free(LocalVrdSeq *seq) { QJL_HeapFree(seq); }

} // namespace QZ_NS
