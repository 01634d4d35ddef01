// The trainer card screen: the card on the touch screen over a scrolling
// pattern, flipped and zoomed through the affine layers, with the record
// list on its back; it ends with a request the card system acts on.
#include "m2/trcard_screen.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qms_draw.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card_sys.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

// Runs the card as a process: one function builds the screen, one advances it a frame at a time by
// w->seq, and one saves the edits and takes it down. In the input state a key or touch becomes a
// small number, which TrainerCard_HandleInput turns into an edit or the next state. Flip and Zoom
// keep their own place in w->subStep and return to input when done. They only change scale and
// centre and mark them dirty; the vertical blank task passes them to the layers. Leaving goes
// through a wipe, with the request left in the param.
struct TrCardLayer {
  u32 layer;
  u32 mode;
  QJL_BGSysHeader header;
};

QZ_MACHDATA static u32 sTrainerCardPalettes[7][2] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardPalettes", sTrainerCardPalettes, "u32")
QZ_MACHDATA static u32 sTrainerCardUnionGra[TRCARD_APPEARANCES][2] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardUnionGra", sTrainerCardUnionGra, "u32")
QZ_MACHDATA static u8 sTrainerCardRects[64] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardRects", sTrainerCardRects, "u8")
QZ_MACHDATA static u8 sTrainerCardZoomedRects[64] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardZoomedRects", sTrainerCardZoomedRects, "u8")
QZ_MACHDATA static u8 sTrainerCardOtherRects[64] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardOtherRects", sTrainerCardOtherRects, "u8")
QZ_MACHDATA static u8 sTrainerCardSideActors[2][3][6] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardSideActors", sTrainerCardSideActors, "u8")
QZ_MACHDATA static s16 sTrainerCardArrowAnimes[6][2] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardArrowAnimes", sTrainerCardArrowAnimes, "s16")
QZ_MACHDATA static u16 sTrainerCardRankAnimes[6] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardRankAnimes", sTrainerCardRankAnimes, "u16")
QZ_MACHDATA static u8 sTrainerCardListRect[8] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardListRect", sTrainerCardListRect, "u8")
QZ_MACHDATA static u8 sTrainerCardArrowRects[12] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardArrowRects", sTrainerCardArrowRects, "u8")
QZ_MACHDATA static QJL_BGSysVRAMBanks sTrainerCardVRAM = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardVRAM", sTrainerCardVRAM, "s32")
QZ_MACHDATA static TrCardLayer sTrainerCardBGs[6] = {};
// The format is one record written six times: u32*2 for layer and mode, then the fields of
// QJL_BGSysHeader. A change to either structure must be made in all six.
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardBGs", sTrainerCardBGs,
         "u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u32 sTrainerCardBackScreens[2][2] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_screen_sTrainerCardBackScreens", sTrainerCardBackScreens, "u32")

namespace {

// Layers 4 to 7 are the sub engine's 0 to 3, which is why EdgeWindow names SUB_BASE and SUB_FACE
// by bits 2 and 3. The ACTOR values index obj.actors.
enum : u32 {
  SUB_BAR = 4,
  SUB_PATTERN = 5,
  SUB_BASE = 6,
  SUB_FACE = 7,
  MAIN_UNUSED = 2,
  MAIN_PATTERN = 3,
  SE_FLIP = 2148,
  SE_BADGE = 2143,
  SE_CHANGE = 2144,
  SE_SHORTCUT = 2145,
  SE_BACK = 2146,
  SE_EXIT = 2147,
  SE_LIST = 2149,
  SE_ZOOM_IN = 2152,
  SE_ZOOM_OUT = 2153,
  SHORTCUT_FRONT = 24,
  SHORTCUT_BACK = 25,
  ACTOR_BACK = 0,
  ACTOR_EXIT = 1,
  ACTOR_BADGE = 2,
  ACTOR_ZOOM = 4,
  ACTOR_BRUSH = 5,
  ACTOR_FLIP = 6,
  ACTOR_SHORTCUT = 7,
  ACTOR_UP = 11,
  ACTOR_DOWN = 12,
  ACTOR_STAR = 13,
  SIDE_TURNING = 2,
  OPEN_BACK = 2,
  // Scales have 12 fraction bits, so this is 1/32. It keeps the scale above zero, because Affine
  // needs its inverse.
  SCALE_FLOOR = 128,
  ANGLE_STEP = 1024,
  // A full turn is 0x10000, so this is 90 degrees, reached in 16 steps of ANGLE_STEP.
  ANGLE_QUARTER = 0x4000,
  ZOOM_MAX = 8192,
  ZOOM_STEP = 256,
};

BOOL Editable(const TrainerCardWork *w) { return (w->card->flags & TRCARD_FLAG_EDITABLE) != 0; }
BOOL Other(const TrainerCardWork *w) { return (w->card->flags & TRCARD_FLAG_OTHER_PLAYER) != 0; }
BOOL Blinks(const TrainerCardWork *w) { return (w->card->flags & TRCARD_FLAG_SIGN_BLINKS) != 0; }
// Versions 20 and 22 share one set of graphics; every other number, known or not, gets the other.
u32 Family(u32 edition) { return edition == 20 || edition == 22 ? 0 : 1; }
GameData *Data(const TrainerCardWork *w) { return w->param->gameData; }
TimeSigSave *Sig(const TrainerCardWork *w) { return getTimeSigBlkAddress(GameData_GetSaveControl(Data(w))); }

void Wipe(TrainerCardWork *w, u32 pattern, u32 type) { QJL_WipeSet(pattern, type, type, 0, 6, 1, w->heap); }

// An actor that was not created counts as finished, so the states that wait for a button cannot
// hang on it.
BOOL ActorBusy(TrainerCardWork *w, u32 i) {
  ClActor *a = i < TRCARD_ACTORS ? w->obj.actors[i] : nullptr;
  return a && ClActor_IsAnimActive(a);
}

// The layer matrix leads from screen to picture, so it takes the inverse of the scale: a scale of
// 8192, or 2.0, gives 2048. Base and face get the same matrix and centre, which keeps the texts in
// place on the card.
void Affine(TrainerCardWork *w) {
  MTX_Mtx22 m;
  m.m[0][0] = FX_Inv(w->scaleX);
  m.m[0][1] = 0;
  m.m[1][0] = 0;
  m.m[1][1] = FX_Inv(w->scaleY);
  for (u32 l : {(u32)SUB_BASE, (u32)SUB_FACE}) QJL_BGSysSetBGTransform(l, &m, w->centreX, w->centreY);
  w->dirty &= (u8)~TRCARD_DIRTY_AFFINE;
}

// Cosine shrinks the width as the card turns; near a quarter turn the result would reach zero and
// is held at SCALE_FLOOR.
FX_fx32 TurnScale(s32 angle) {
  const FX_fx32 s = (FX_fx32)(((s64)TRCARD_SCALE_TURN * FX_CosIdx(angle)) >> 12);
  return s <= (FX_fx32)SCALE_FLOOR ? (FX_fx32)SCALE_FLOOR : s;
}

// ---------------------------------------------------------------- graphics

bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// A file number past the end of the archive is skipped and leaves what was loaded before. The face
// map is cleared in either case, so the trainer and the windows have to be put back afterwards.
void LoadBase(TrainerCardWork *w, QJL_ArcTool *arc, u32 chars, u32 screen) {
  if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, SUB_BASE, 0, 0, FALSE, w->heap);
  if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, SUB_BASE, 0, 0, 0, FALSE, w->heap);
  if (QJL_BGSysIsScrHeapExists(SUB_FACE)) {
    QJL_BGSysClearScr(SUB_FACE);
  }
}

void LoadFront(TrainerCardWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, w->heap);
  if (Family(w->card->version) == 0) LoadBase(w, arc, 37, 49);
  else LoadBase(w, arc, 33, 48);
  if (arc) QJL_ArcToolFree(arc);
}

void LoadTrainer(TrainerCardWork *w) {
  if (Other(w)) {
    const u32 id = TrainerCard_GetAppearance(w->card);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_UNION_ARC, w->heap);
    if (Has(arc, sTrainerCardUnionGra[id][0]))
      w->trainerCharFile = QJL_G2DIOReadBGVCGRArc(arc, sTrainerCardUnionGra[id][0], FALSE, &w->trainerChars, w->heap);
    if (Has(arc, 32)) w->trainerScreenFile = QJL_G2DIOReadVSCRArc(arc, 32, FALSE, &w->trainerScreen, w->heap);
    if (Has(arc, sTrainerCardUnionGra[id][1]))
      QJL_G2DIOLoadArcVCLRDefault(arc, sTrainerCardUnionGra[id][1], G2DIO_PLTT_SUB_BG, 4 * 32, 32, w->heap);
    if (arc) QJL_ArcToolFree(arc);
  } else {
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, w->heap);
    const u32 screen = (w->card->flags & TRCARD_FLAG_FEMALE) ? 51 : 50;
    if (Has(arc, 36)) w->trainerCharFile = QJL_G2DIOReadBGVCGRArc(arc, 36, FALSE, &w->trainerChars, w->heap);
    if (Has(arc, screen)) w->trainerScreenFile = QJL_G2DIOReadVSCRArc(arc, screen, FALSE, &w->trainerScreen, w->heap);
    if (arc) QJL_ArcToolFree(arc);
  }
}

// The trainer's characters from tile 0 and its 10 x 11 block at (21, 2).
void DrawTrainer(TrainerCardWork *w) {
  if (!QJL_BGSysIsScrHeapExists(SUB_FACE)) return;
  if (w->trainerChars && w->trainerChars->pRawData)
    QJL_BGSysLoadChar(SUB_FACE, w->trainerChars->pRawData, w->trainerChars->szByte, 0);
  if (w->trainerScreen) {
    const u8 *d = (const u8 *)w->trainerScreen;
    u32 bytes;
    std::memcpy(&bytes, d + G2DIO_SCREEN_SIZE_AT, 4);
    // The area is cut from a map of 32 by 24 entries of 2 bytes, 1536 in all; a shorter file would
    // be read past its end.
    if (bytes >= 32 * 24 * 2)
      QJL_BGSysLoadScrArea(SUB_FACE, 21, 2, 10, 11, d + G2DIO_SCREEN_ENTRIES_AT, 21, 2, 32, 24);
  }
  QJL_BGSysQueueScrLoad(SUB_FACE);
}

void LoadGraphics(TrainerCardWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, w->heap);
  const TrainerCardData *c = w->card;
  const u32 family = Family(c->version);
  const u32 known = c->version >= 20 && c->version <= 23;
  // The row is the star count, already limited by TrainerCard_GetStars, and the column the family.
  // A version outside 20 to 23 uses the fixed entry [6][1].
  const u32 file = known ? sTrainerCardPalettes[TrainerCard_GetStars(c)][family] : sTrainerCardPalettes[6][1];
  if (Has(arc, file)) {
    G2dPaletteData *pal = nullptr;
    if (void *f = QJL_G2DIOReadVCLRArc(arc, file, &pal, w->heap)) {
      if (pal && pal->pRawData) {
        // Copies no more than the smaller of file and buffer. The copy is kept because
        // PaletteBlink takes its colours from it on later frames.
        const u32 n = pal->szByte < sizeof w->palette ? pal->szByte : sizeof w->palette;
        std::memcpy(w->palette, pal->pRawData, n);
        QJL_BGSysUploadStdPalette(SUB_BAR, w->palette, sizeof w->palette, 0);
      }
      QJL_HeapFree(f);
    }
  }
  if (Has(arc, 35)) QJL_BGSysLoadArcVCGRStatic(arc, 35, SUB_PATTERN, 0, 0, FALSE, w->heap);
  if (Has(arc, 47)) QJL_G2DIOLoadVSCRSync(arc, 47, SUB_PATTERN, 0, 0, 0, FALSE, w->heap);
  if (Has(arc, 35)) QJL_BGSysLoadArcVCGRStatic(arc, 35, MAIN_PATTERN, 0, 0, FALSE, w->heap);
  if (Has(arc, 47)) QJL_G2DIOLoadVSCRSync(arc, 47, MAIN_PATTERN, 0, 0, 0, FALSE, w->heap);
  if (Has(arc, 18)) QJL_G2DIOLoadArcVCLRDefault(arc, 18, G2DIO_PLTT_MAIN_BG, 0, 32, w->heap);
  if (arc) QJL_ArcToolFree(arc);
  LoadTrainer(w);
  // Signature edits are made on the unpacked canvas, and TrainerCard_Exit packs it back into the
  // card.
  TrSign_Unpack(c->signature, w->canvas);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), w->heap)) {
    if (QJL_BGSysIsScrHeapExists(SUB_BAR)) {
      QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), SUB_BAR, 0, 0, FALSE, w->heap);
      AppMenuCommon_LoadBarScreen(ui, SUB_BAR, w->heap, 0, 12);
      QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 12 * 32, 32, w->heap);
    }
    QJL_ArcToolFree(ui);
  }
}

// Builds the opening side in one go, while the screen is still covered. Flip makes the same calls
// spread over two steps.
void DrawSide(TrainerCardWork *w) {
  if (w->side == 0) {
    LoadFront(w);
    DrawTrainer(w);
  } else {
    TrainerCard_LoadBackScreen(w);
    TrSign_Show(w);
  }
}

// ---------------------------------------------------------------- rank and palettes

void SetRank(TrainerCardWork *w) {
  // Without medals the star is hidden and its flag cleared; SideActors and the star's touch zone
  // both look at that flag.
  if (TrainerCardData_GetMedalCount(w->record) == 0) {
    w->flags &= ~(u32)TRCARD_RANK_SHOWN;
    TrCardObj_SetVisible(&w->obj, ACTOR_STAR, FALSE);
    return;
  }
  // The record gives the rank if its version matches the shown card's, otherwise the card does.
  // TrainerCard_RankShown returns at most 5, which fits the six animations.
  w->rank = (s32)TrainerCard_RankShown(w->record->version == w->card->version ? w->record : w->card);
  w->flags |= TRCARD_RANK_SHOWN;
  TrCardObj_SetAnime(&w->obj, ACTOR_STAR, sTrainerCardRankAnimes[w->rank], TRUE);
}

// Mixes the three 5-bit channels separately, with f from 0 for a to 4096 for b. Channel values 10
// and 20 at f = 2048 give 15.
u16 Blend(u16 a, u16 b, s32 f) {
  u16 out = 0;
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 ca = a >> shift & 31, cb = b >> shift & 31;
    out |= (u16)(((ca + (((cb - ca) * f) >> 12)) & 31) << shift);
  }
  return out;
}

void LoadRankPalette(TrainerCardWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, w->heap);
  if (Has(arc, 15)) {
    G2dPaletteData *pal = nullptr;
    if (void *f = QJL_G2DIOReadVCLRArc(arc, 15, &pal, w->heap)) {
      // The 64 bytes are two lines of 16 colours, the ends of the blend. The third line, from
      // index 32, is the mixed result that gets sent.
      if (pal && pal->pRawData && pal->szByte >= 64) std::memcpy(w->rankColours, pal->pRawData, 64);
      QJL_HeapFree(f);
    }
  }
  if (arc) QJL_ArcToolFree(arc);
  std::memcpy(w->rankColours + 32, w->rankColours, 32);
  w->rankAnimOn = TRUE;
}

void RankPalette(TrainerCardWork *w) {
  if (!w->rankAnimOn) return;
  // At 512 a frame the phase takes 128 frames to go round.
  w->rankPhase = (w->rankPhase + 512) & 0xFFFF;
  // Maps the cosine's -4096 to 4096 onto 0 to 4096: phase 0x8000 gives 0, the first line's
  // colours, and phase 0 gives 4096, the second's.
  const s32 f = (FX_CosIdx(w->rankPhase) + 4096) / 2;
  for (u32 i = 0; i < 16; i++)
    w->rankColours[32 + i] = (i == 12 || i == 13) ? Blend(w->rankColours[i], w->rankColours[16 + i], f) : w->rankColours[i];
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_SUB, 0, w->rankColours + 32, 32);
}

// Colours 3 and 4 of the sub background show entries 3 and 4 for four frames, then entries 5 and 6
// for five, as the counter runs from 0 to 8. Transfers are queued just at the two changes.
void PaletteBlink(TrainerCardWork *w) {
  if (w->blinkCounter == 0) {
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, 3 * 2, w->palette + 3, 4);
  } else if (w->blinkCounter == 4) {
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, 3 * 2, w->palette + 5, 4);
  }
  w->blinkCounter = w->blinkCounter >= 8 ? 0 : w->blinkCounter + 1;
}

void VBlank(QJL_TCB *, void *work) {
  TrainerCardWork *w = (TrainerCardWork *)work;
  PaletteBlink(w);
  // Halving the frame counter moves the pattern one dot every second frame.
  const s32 v = -(s32)(w->patternCounter / 2);
  for (u32 l : {(u32)SUB_PATTERN, (u32)MAIN_PATTERN}) {
    QJL_BGSysMoveBGReq(l, 0, v);
    QJL_BGSysMoveBGReq(l, 3, v);
  }
  // The matrix is changed here rather than in Flip or Zoom, so a new scale takes effect between
  // frames and not halfway down the picture.
  if (w->dirty & TRCARD_DIRTY_AFFINE) Affine(w);
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// ---------------------------------------------------------------- actors by side

void SideActors(TrainerCardWork *w, u32 side) {
  // On the front the loop stops before the star, which depends on the rank flag instead; on the
  // back and during a turn the table decides on the star as well. The table is indexed by
  // editable, side and actor number minus 8.
  const u32 last = side == 0 ? 12 : 13;
  for (u32 a = 8; a <= last; a++) TrCardObj_SetVisible(&w->obj, a, sTrainerCardSideActors[Editable(w) ? 1 : 0][side][a - 8]);
  if (side == 0 && (w->flags & TRCARD_RANK_SHOWN)) TrCardObj_SetVisible(&w->obj, ACTOR_STAR, TRUE);
  w->rankAnimOn = side != SIDE_TURNING;
}

void ArrowLooks(TrainerCardWork *w, BOOL moving, s32 towards) {
  // Four rows are in view, so with 13 rows the lowest offset is (4 - 13) * 16 = -144.
  const s32 lowest = (4 - (s32)w->rowCount) * 16;
  // Looks 0 to 2 are the up arrow at rest, in use and at the top of the list; 3 to 5 are the same
  // for the down arrow. Reaching the end wins over being in use.
  const u32 up = w->listOffset == 0 ? 2 : moving && towards < 0 ? 1 : 0;
  const u32 down = w->listOffset <= lowest ? 5 : moving && towards > 0 ? 4 : 3;
  TrCardObj_SetAnimePalette(&w->obj, ACTOR_UP, (u32)sTrainerCardArrowAnimes[up][0], TRUE, (u32)sTrainerCardArrowAnimes[up][1]);
  TrCardObj_SetAnimePalette(&w->obj, ACTOR_DOWN, (u32)sTrainerCardArrowAnimes[down][0], TRUE,
                            (u32)sTrainerCardArrowAnimes[down][1]);
}

void SetSideActors(TrainerCardWork *w, u32 side) {
  SideActors(w, side);
  // ArrowLooks makes both arrows visible, so it runs for the back alone and after the table has
  // been applied.
  if (side == 1) ArrowLooks(w, FALSE, 0);
}

u32 Registered(TrainerCardWork *w, u32 entry) { return GameData_IsShortcutRegistered(Data(w), entry) ? 1 : 0; }

void ToggleShortcut(TrainerCardWork *w) {
  QJL_SndSEPlay(SE_SHORTCUT);
  const u32 entry = w->side == 0 ? SHORTCUT_FRONT : SHORTCUT_BACK;
  GameData_SetKeyItemRegistration(Data(w), entry, !GameData_IsShortcutRegistered(Data(w), entry));
  // The state is read back after the change, so the button shows what the game data now holds:
  // sequence 6 for unregistered, 7 for registered.
  TrCardObj_SetAnime(&w->obj, ACTOR_SHORTCUT, 6 + Registered(w, entry), TRUE);
}

// Window 0 shows only sub layers 2 and 3 and sprites, darkened.
void EdgeWindow(TrainerCardWork *w, BOOL on) {
  if (!on) {
    G2S_BlendNone();
    GXS_SetVisibleWnd(0);
    return;
  }
  // The strip lies on the side where the hidden half continues, at the right edge for half 0 and
  // the left edge for half 1. Touching it slides the view across.
  const s32 x1 = w->zoomHalf == 0 ? 224 : 0, x2 = w->zoomHalf == 0 ? 256 : 32;
  GXS_SetVisibleWnd(1);
  G2S_SetWnd0Position(x1, 0, x2, 168);
  G2S_SetWnd0InsidePlane(0x0C | 0x10, TRUE);
  G2S_SetWndOutsidePlane(0x3F, FALSE);
  G2S_SetBlendBrightness(0x0C, -8);
}

// ---------------------------------------------------------------- the sequences

void Flip(TrainerCardWork *w) {
  // One step runs per frame: narrow the card, exchange the graphics in three steps while it is
  // thinnest, then widen it again. The caller must set subStep to 0 first.
  switch (w->subStep) {
  case 0:
    w->angle = 0;
    w->scaleX = w->scaleY = TRCARD_SCALE_TURN;
    QJL_SndSEPlay(SE_FLIP);
    if (w->side == 0 && w->greeting) QMSDraw_SetIconVisible(w->greeting, 0, FALSE);
    SetSideActors(w, SIDE_TURNING);
    w->subStep = 1;
    break;
  case 1:
    // The angle advances after it is used, so the first pass still shows the full width. Cosine is
    // zero at the capped angle of 0x4000, so the floor is always reached and the step ends.
    w->scaleX = (FX_fx32)(((s64)TRCARD_SCALE_TURN * FX_CosIdx(w->angle)) >> 12);
    if (w->scaleX <= (FX_fx32)SCALE_FLOOR) w->scaleX = SCALE_FLOOR, w->subStep = 2;
    w->angle = w->angle + (s32)ANGLE_STEP > (s32)ANGLE_QUARTER ? (s32)ANGLE_QUARTER : w->angle + (s32)ANGLE_STEP;
    break;
  case 2:
    w->side ^= 1;
    if (w->side == 0) LoadFront(w);
    else TrainerCard_LoadBackScreen(w);
    // The buttons depend on w->side, so they are set after it has been switched.
    TrainerCard_SetButtons(w);
    if (w->greeting) QMSDraw_SetVisible(w->greeting, 0, w->side == 0);
    w->subStep = 3;
    break;
  case 3:
    if (w->side == 1) TrSign_Show(w);
    else DrawTrainer(w);
    w->subStep = 4;
    break;
  case 4:
    // Step 2 cleared the face map, so the windows of the new side are written back here, after the
    // trainer or the signature.
    TrCardBmp_Flush(w, w->windows);
    w->subStep = 5;
    break;
  default:
    w->angle = w->angle - (s32)ANGLE_STEP < 0 ? 0 : w->angle - (s32)ANGLE_STEP;
    w->scaleX = TurnScale(w->angle);
    if (w->angle == 0) {
      // The turn uses its own full scale, so the resting scale is set explicitly when the angle is
      // back at zero.
      w->scaleX = w->scaleY = TRCARD_SCALE_ONE;
      if (w->side == 0 && w->greeting) {
        QMSDraw_SetVisible(w->greeting, 0, TRUE);
        QMSDraw_SetIconVisible(w->greeting, 0, TRUE);
      }
      SetSideActors(w, (u32)w->side);
      w->dirty |= TRCARD_DIRTY_AFFINE;  // the last frame's scale still has to reach the layers
      w->seq = TRCARD_SEQ_INPUT;
      return;
    }
    break;
  }
  w->dirty |= TRCARD_DIRTY_AFFINE;
}

// The caller picks the movement through subStep: 0 zooms in, 3 zooms out, 6 slides to the left
// half, 9 to the right half, and 12 and 13 jump there at once. Each runs until a step sets ends,
// which returns the screen to input.
void Zoom(TrainerCardWork *w) {
  bool ends = false;
  switch (w->subStep) {
  case 0:
    // The centre moves to the chosen half before the card grows, so the zoom heads straight for
    // that part.
    w->centreX = w->zoomHalf == 1 ? 224 : 32;
    w->centreY = 152;
    w->scaleX = w->scaleY = TRCARD_SCALE_TURN;
    SetSideActors(w, SIDE_TURNING);
    w->subStep = 1;
    break;
  case 1:
    w->scaleX += ZOOM_STEP, w->scaleY += ZOOM_STEP;
    if (w->scaleX > (FX_fx32)(ZOOM_MAX - 1)) w->scaleX = w->scaleY = ZOOM_MAX, w->subStep = 2;
    break;
  case 2:
    w->zoomed = 1;
    // zoomed has to be set already, since TrainerCard_SetButtons chooses the buttons by it.
    TrainerCard_SetButtons(w);
    EdgeWindow(w, TRUE);
    ends = true;
    break;
  case 3: w->subStep = 4; break;
  case 4:
    w->scaleX -= ZOOM_STEP, w->scaleY -= ZOOM_STEP;
    if (w->scaleX <= (FX_fx32)TRCARD_SCALE_ONE) w->scaleX = w->scaleY = TRCARD_SCALE_ONE, w->subStep = 5;
    break;
  case 5:
    w->centreX = 128, w->centreY = 96;
    w->zoomed = 0;
    TrainerCard_SetButtons(w);
    EdgeWindow(w, FALSE);
    // Zooming exists on the back alone, so side 1 can be given as a constant.
    SetSideActors(w, 1);
    ends = true;
    break;
  case 6: w->subStep = 7; break;
  case 7:
    // From 224, 24 steps of 8 reach exactly 32, which does not pass the test; the next step gives
    // 24, is set back to 32 and ends the slide.
    w->centreX -= 8;
    if (w->centreX < 32) w->centreX = 32, w->subStep = 8;
    break;
  case 8:
  case 11:
    // The half changes once the movement is over, and EdgeWindow then moves the strip to the
    // opposite edge.
    w->zoomHalf ^= 1;
    EdgeWindow(w, TRUE);
    ends = true;
    break;
  case 9: w->subStep = 10; break;
  case 10:
    w->centreX += 8;
    if (w->centreX > 224) w->centreX = 224, w->subStep = 11;
    break;
  // The shoulder buttons skip the slide by placing the centre directly, then share its closing
  // step.
  case 12: w->centreX = 32, w->subStep = 8; break;
  case 13: w->centreX = 224, w->subStep = 11; break;
  // An unknown step goes back to input instead of holding the screen in this state.
  default: ends = true; break;
  }
  w->dirty |= TRCARD_DIRTY_AFFINE;
  if (ends) w->seq = TRCARD_SEQ_INPUT;
}

// ---------------------------------------------------------------- the list

s32 ListZone(BOOL pressed) {
  // Returns 0 for the rows, 1 for the up arrow, 2 for the down arrow and -1 for anywhere else or
  // no touch. With pressed set, only a touch that has just begun counts.
  const auto hit = [&](const u8 *t) { return pressed ? QJL_HIDGetTouchPressedRect(t) : QJL_HIDGetTouchHeldRect(t); };
  if (hit(sTrainerCardListRect) == 0) return 0;
  const s32 a = hit(sTrainerCardArrowRects);
  return a == 0 || a == 1 ? a + 1 : -1;
}

// Ends a scroll once the pen is lifted or leaves the list. ListScroll draws moving rows in colour
// set 1, so they are drawn once more in set 0.
void ListRelease(TrainerCardWork *w) {
  if (w->side != 1 || ListZone(FALSE) >= 0 || !w->dragging) return;
  TrCardBmp_DrawList(w, w->listOffset, TRUE, 0);
  w->dragging = w->scrollActive = 0;
  ArrowLooks(w, FALSE, 0);
}

void ListScroll(TrainerCardWork *w) {
  const s32 pressed = ListZone(TRUE), held = ListZone(FALSE);
  // Scrolling has to begin with a press inside the list; a pen that merely slides in from
  // elsewhere does not start it.
  if (pressed >= 0) w->scrollActive = 1;
  if (!w->scrollActive || held < 0) return;
  u32 x = 0, y = 0;
  QJL_HIDGetTouchHeldPoint(&x, &y);
  if (pressed == 1 || pressed == 2) {
    w->touchStartY = pressed == 1 ? 16 : 80;
    w->touchStartOffset = w->listOffset;
  } else if (pressed == 0) {
    w->touchStartY = (s16)y;
    w->touchStartOffset = w->listOffset;
  }
  s32 offset = w->listOffset;
  if (held == 1 || held == 2) {
    // A held arrow moves the list half a row per frame. The anchor moves along with it, so sliding
    // from the arrow onto the rows carries on without a jump.
    offset += held == 1 ? 8 : -8;
    w->touchStartY = (s16)y;
    w->touchStartOffset = (s16)offset;
  } else {
    // The list follows the pen: started at offset -32 with the pen at y 60, moving it to 44 gives
    // -32 + 44 - 60 = -48.
    offset = w->touchStartOffset + (s32)y - w->touchStartY;
  }
  // Keeps the offset between 0 and the lowest value. A list has at least 13 rows, so the lowest is
  // well below zero.
  const s32 lowest = (4 - (s32)w->rowCount) * 16;
  if (offset > 0) offset = 0;
  if (offset < lowest) offset = lowest;
  if (offset == w->listOffset) {
    ArrowLooks(w, FALSE, 0);
  } else {
    // 1 means further down the list, where the offset falls; -1 means back towards the top.
    const s32 towards = offset < w->listOffset ? 1 : -1;
    w->listOffset = (s16)offset;
    w->dragging = 1;
    TrCardBmp_DrawList(w, offset, TRUE, 1);
    QJL_SndSEPlay(SE_LIST);
    ArrowLooks(w, TRUE, towards);
  }
  // Phase 0x8000 is where RankPalette mixes in nothing of the second line, so the rank colours
  // rest there while the list is in hand.
  w->rankPhase = 0x8000;
  w->listPrevious = w->listOffset;
}

// ---------------------------------------------------------------- input

s32 Keys(TrainerCardWork *w) {
  // Returns the number TrainerCard_HandleInput expects, or 0 for nothing. The first match wins, so
  // B comes before everything else when several keys go down together. Leaving and flipping are
  // refused while zoomed.
  const u32 keys = GCTX_HIDGetPressedKeys();
  const BOOL own = !Other(w);
  if ((keys & KEY_B) && !w->zoomed) {
    TrCardObj_SetAnime(&w->obj, ACTOR_BACK, 9, TRUE);
    QJL_SndSEPlay(SE_BACK);
    w->touchMode = 0;
    return 4;
  }
  if ((keys & KEY_X) && !w->zoomed && own) {
    TrCardObj_SetAnime(&w->obj, ACTOR_EXIT, 8, TRUE);
    QJL_SndSEPlay(SE_EXIT);
    return 5;
  }
  if ((keys & (KEY_LEFT | KEY_RIGHT)) && !w->zoomed) {
    TrCardObj_SetAnime(&w->obj, ACTOR_FLIP, 23, TRUE);
    return 3;
  }
  if ((keys & KEY_Y) && own) {
    ToggleShortcut(w);
    return 0;
  }
  if ((keys & KEY_A) && w->side == 0 && own) {
    QJL_SndSEPlay(SE_BADGE);
    TrCardObj_SetAnime(&w->obj, ACTOR_BADGE, 17, TRUE);
    return 10;
  }
  if (w->zoomed && own) {
    // Each shoulder button works only from the opposite half; steps 12 and 13 jump without the
    // slide that touch uses.
    if ((keys & KEY_L) && w->zoomHalf == 1) {
      QJL_SndSEPlay(SE_CHANGE);
      w->subStep = 12;
      return 8;
    }
    if ((keys & KEY_R) && w->zoomHalf == 0) {
      QJL_SndSEPlay(SE_CHANGE);
      w->subStep = 13;
      return 8;
    }
  }
  return 0;
}

void ToggleBrush(TrainerCardWork *w) {
  QJL_SndSEPlay(SE_CHANGE);
  // The sequence follows the brush before the change: 9 for brush 0 and 7 for brush 1, one above
  // the resting pictures in TrainerCard_SetButtons.
  TrCardObj_SetAnime(&w->obj, ACTOR_BRUSH, 9u - 2u * w->brush, TRUE);
  w->brush ^= 1;
}

s32 CardZone(TrainerCardWork *w, s32 zone) {
  const BOOL editable = Editable(w);
  // A received card keeps back, exit, flip and the star, and ignores the zones that edit or open
  // something else.
  if (TrainerCard_IsReceived(w->card) && zone >= 3 && zone <= 9) return 0;
  switch (zone) {
  case 0:
    TrCardObj_SetAnime(&w->obj, ACTOR_BACK, 9, TRUE);
    QJL_SndSEPlay(SE_BACK);
    w->touchMode = 1;
    return 4;
  case 1:
    TrCardObj_SetAnime(&w->obj, ACTOR_EXIT, 8, TRUE);
    QJL_SndSEPlay(SE_EXIT);
    return 5;
  case 2: TrCardObj_SetAnime(&w->obj, ACTOR_FLIP, 23, TRUE); return 3;
  case 3:
    if (w->side == 0) {
      QJL_SndSEPlay(SE_BADGE);
      TrCardObj_SetAnime(&w->obj, ACTOR_BADGE, 17, TRUE);
      return 10;
    }
    if (editable) TrSign_Switch(w);
    return 0;
  case 4:
    if (w->side != 1 || !editable || Blinks(w)) return 0;
    // The step is chosen here, 0 to go in and 3 to come out, and TrainerCard_HandleInput leaves it
    // alone for code 8.
    if (!w->zoomed) TrCardObj_SetAnime(&w->obj, ACTOR_ZOOM, 19, TRUE), QJL_SndSEPlay(SE_ZOOM_IN), w->subStep = 0;
    else TrCardObj_SetAnime(&w->obj, ACTOR_ZOOM, 21, TRUE), QJL_SndSEPlay(SE_ZOOM_OUT), w->subStep = 3;
    return 8;
  case 5:
    if (w->side == 1 && editable && !Blinks(w)) ToggleBrush(w);
    return 0;
  case 6:
    if (!Other(w)) ToggleShortcut(w);
    return 0;
  // Zones 7 to 9 ask for a change of appearance, personality and greeting; TrainerCard_HandleInput
  // refuses them if the card is not editable.
  case 7: return w->side == 0 ? 6 : 0;
  case 8: return w->side == 0 ? 7 : 0;
  case 9: return w->side == 0 ? 9 : 0;
  case 12:
    if (w->side != 0 || !(w->flags & TRCARD_RANK_SHOWN)) return 0;
    QJL_SndSEPlay(SE_BADGE);
    TrCardObj_SetAnime(&w->obj, ACTOR_STAR, sTrainerCardRankAnimes[w->rank], TRUE);
    return 11;
  default: return 0;
  }
}

s32 ZoomedZone(TrainerCardWork *w, s32 zone) {
  switch (zone) {
  case 4:
    if (w->side != 1) return 0;
    TrCardObj_SetAnime(&w->obj, ACTOR_ZOOM, 21, TRUE);
    QJL_SndSEPlay(SE_ZOOM_OUT);
    w->subStep = 3;
    return 8;
  case 5:
    if (w->side == 1) ToggleBrush(w);
    return 0;
  case 6: ToggleShortcut(w); return 0;
  case 10:
    // The right strip counts only while the left half is shown, and zone 11 is its mirror image.
    if (w->zoomHalf != 0) return 0;
    QJL_SndSEPlay(SE_CHANGE);
    w->subStep = 9;
    return 8;
  case 11:
    if (w->zoomHalf != 1) return 0;
    QJL_SndSEPlay(SE_CHANGE);
    w->subStep = 6;
    return 8;
  default: return 0;
  }
}

s32 Touch(TrainerCardWork *w) {
  s32 code = 0;
  if (Other(w)) {
    s32 zone = QJL_HIDGetTouchPressedRect(sTrainerCardOtherRects);
    // The fourth rectangle on another player's card is the star, while CardZone uses 3 for the
    // badge and pen button, so it is renumbered.
    if (zone == 3) zone = 12;
    if (zone >= 0) code = CardZone(w, zone);
  } else if (w->zoomed) {
    const s32 zone = QJL_HIDGetTouchPressedRect(sTrainerCardZoomedRects);
    if (zone >= 0) code = ZoomedZone(w, zone);
  } else {
    const s32 zone = QJL_HIDGetTouchPressedRect(sTrainerCardRects);
    if (zone >= 0) code = CardZone(w, zone);
  }
  // A touch that hit a working button stops here, so it does not also scroll the list or draw on
  // the signature.
  if (code) return code;
  if (w->side == 1) {
    if (!w->zoomed) ListScroll(w);
    TrSign_ReadPen(w);
  }
  return 0;
}

} // namespace

// ---------------------------------------------------------------- bounded readings

// A card from another machine, or one received: its play-time pointer means
// nothing here and is never followed.
BOOL TrainerCard_IsReceived(const TrainerCardData *card) { return (card->flags & TRCARD_FLAG_RECEIVED) != 0; }

// Limits the count because it is used directly as a row of the palette table.
u32 TrainerCard_GetStars(const TrainerCardData *card) {
  return card->stars > TRCARD_STARS_MAX ? (u32)TRCARD_STARS_MAX : card->stars;
}

// An appearance out of range becomes the first of its sex, 0 or 8, so the result can index the
// picture table.
u32 TrainerCard_GetAppearance(const TrainerCardData *card) {
  if (card->unionView < TRCARD_APPEARANCES) return card->unionView;
  return (card->flags & TRCARD_FLAG_FEMALE) ? 8u : 0u;
}

u32 TrainerCard_GetPersonality(const TrainerCardData *card) {
  return card->signPersonality < TRCARD_PERSONALITIES ? card->signPersonality : 0u;
}

// Goes round eight values, 0 to 7 or 8 to 15. For female, 15 leads back to 8, and 3, lying outside
// the range, also gives 8.
u32 TrainerCard_NextAppearance(u32 id, BOOL female) {
  const u32 first = female ? 8 : 0;
  return id + 1 > first + 7 || id < first ? first : id + 1;
}

// Ranks 0 to 3 are shown as they are; anything higher becomes 4 on version 23 and 5 on the others.
u32 TrainerCard_RankShown(const TrainerCardData *card) {
  const u32 rank = card->medalRank;
  if (rank <= 3) return rank;
  return card->version == 23 ? 4u : 5u;
}

void TrainerCard_PlayTime(const TrainerCardData *card, u32 *hours, u32 *minutes) {
  const bool foreign = (card->flags & ((u32)TRCARD_FLAG_RECEIVED | (u32)TRCARD_FLAG_OTHER_PLAYER)) != 0;
  if ((card->flags & TRCARD_FLAG_LIVE) && !foreign && card->playTime) {
    // Hours from the running clock stop at 999, as the list prints three digits.
    const u32 h = PlayTime_GetHours(card->playTime);
    *hours = h > 999 ? 999 : h;
    *minutes = PlayTime_GetMinutes(card->playTime);
    return;
  }
  *hours = card->playHours;
  *minutes = card->playMinutes;
}

// ---------------------------------------------------------------- shared with the signature

void TrainerCard_LoadBackScreen(TrainerCardWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TRCARD_ARC, w->heap);
  const u32 screen = sTrainerCardBackScreens[Blinks(w) ? 1 : 0][Family(w->card->version)];
  if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, SUB_BASE, 0, 0, 0, FALSE, w->heap);
  // Removes the trainer and the front's texts from the map; the signature and the list window are
  // put on it afterwards.
  if (QJL_BGSysIsScrHeapExists(SUB_FACE)) QJL_BGSysClearScr(SUB_FACE);
  if (arc) QJL_ArcToolFree(arc);
}

// Has to be called after side or zoomed changes, since both choose the sequences. It restarts
// every button it sets. Brush 0 rests on sequence 8 and brush 1 on 6.
void TrainerCard_SetButtons(TrainerCardWork *w) {
  TrCardObjWork *o = &w->obj;
  const u32 brush = 8u - 2u * w->brush;
  const BOOL blink = Blinks(w);
  const u32 pen = blink ? 12 : 10;
  auto set = [&](u32 i, u32 anim, BOOL shown) { TrCardObj_SetAnime(o, i, anim, shown); };
  if (Other(w)) {
    if (w->side == 0) {
      set(0, 1, TRUE), set(1, 14, FALSE), set(2, 16, FALSE), set(4, 0, FALSE), set(5, 6, FALSE), set(7, 6, FALSE);
    } else {
      set(0, 1, TRUE), set(1, 0, FALSE), set(2, pen, FALSE), set(4, 18, FALSE), set(5, brush, FALSE), set(6, 22, TRUE),
          set(7, 6, FALSE);
    }
    return;
  }
  if (w->side == 0) {
    set(0, 1, TRUE), set(2, 16, TRUE), set(4, 18, FALSE), set(5, 6, FALSE), set(7, 6 + Registered(w, SHORTCUT_FRONT), TRUE);
  } else if (!Editable(w)) {
    set(0, 1, TRUE), set(1, 0, TRUE), set(2, pen, FALSE), set(4, 18, FALSE), set(5, brush, FALSE), set(6, 22, TRUE),
        set(7, 6 + Registered(w, SHORTCUT_BACK), TRUE);
  } else if (!w->zoomed) {
    set(0, 1, TRUE), set(1, 0, TRUE), set(2, pen, TRUE), set(4, 18, !blink), set(5, brush, !blink), set(6, 22, TRUE),
        set(7, 6 + Registered(w, SHORTCUT_BACK), TRUE);
  } else {
    set(0, 15, TRUE), set(1, 14, TRUE), set(2, 10, FALSE), set(4, 20, TRUE), set(5, brush, TRUE), set(6, 22, FALSE);
  }
}

// The mode changes only when the other kind of input is used alone; with keys and pen both held it
// stays as it was.
s32 TrainerCard_Input(TrainerCardWork *w) {
  const BOOL touching = QJL_HIDIsTouchHeld();
  const BOOL keying = GCTX_HIDGetHeldKeys() != 0;
  if (w->touchMode && !touching && keying) w->touchMode = 0;
  else if (!w->touchMode && !keying && touching) w->touchMode = 1;
  // A finished scroll or pen stroke is closed before new input is read, in key mode as well as
  // touch mode.
  ListRelease(w);
  TrSign_PenRelease(w);
  return w->touchMode ? Touch(w) : Keys(w);
}

void TrainerCard_HandleInput(TrainerCardWork *w, s32 code) {
  const BOOL editable = Editable(w);
  switch (code) {
  case 3: w->subStep = 0, w->seq = TRCARD_SEQ_FLIP; break;
  case 4:
    // Both ways out leave answer at 0 and differ in out: 0 for back, 1 for exit.
    w->param->answer = 0, w->param->out = 0;
    w->seq = TRCARD_SEQ_BACK;
    break;
  case 5:
    w->param->answer = 0, w->param->out = 1;
    w->seq = TRCARD_SEQ_EXIT;
    break;
  case 6:
    if (!editable) break;
    // TrCardBmp_DrawUnionView reads this mark, so it is set before the drawing call below.
    if (TimeSigSave *sig = Sig(w)) TimeSigSave_SetUnionViewChanged(sig);
    QJL_SndSEPlay(SE_CHANGE);
    w->card->unionView = (u8)TrainerCard_NextAppearance(TrainerCard_GetAppearance(w->card),
                                                        (w->card->flags & TRCARD_FLAG_FEMALE) != 0);
    TrCardBmp_DrawUnionView(w, w->card->unionView, TRUE);
    break;
  case 7:
    if (!editable) break;
    QJL_SndSEPlay(SE_CHANGE);
    w->personality = w->personality + 1 >= TRCARD_PERSONALITIES ? 0 : w->personality + 1;
    w->card->signPersonality = w->personality;
    TrCardBmp_DrawPersonality(w, w->personality, TRUE);
    break;
  case 8:
    // subStep is not reset here, because the input code has already used it to choose the
    // movement.
    if (editable) w->seq = TRCARD_SEQ_ZOOM;
    break;
  case 9:
    if (!editable) break;
    QJL_SndSEPlay(SE_CHANGE);
    w->subStep = 0, w->seq = TRCARD_SEQ_GREETING;
    break;
  case 10: w->subStep = 0, w->seq = TRCARD_SEQ_BADGES; break;
  case 11: w->subStep = 0, w->seq = TRCARD_SEQ_MEDALS; break;
  default: break;
  }
}

// ---------------------------------------------------------------- the process

int TrainerCard_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Both engines are switched off and covered before the memory banks are mapped anew, so
  // half-built layers are not seen.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  Wipe_HideWindows(0);
  Wipe_HideWindows(1);
  QJL_HeapCreateChild(1, TRCARD_SCREEN_HEAP, TRCARD_SCREEN_HEAP_SIZE);
  TrainerCardWork *w = (TrainerCardWork *)QJL_ProcInitSubsystem(proc, sizeof(TrainerCardWork), TRCARD_SCREEN_HEAP);
  // Much of the code tests pointers before use, which relies on everything starting at zero.
  std::memset(w, 0, sizeof *w);
  w->heap = TRCARD_SCREEN_HEAP;
  w->obj.heap = TRCARD_SCREEN_HEAP;
  w->touchMode = GCTX_HIDIsUsingTouch() ? 1 : 0;
  TrainerCardParam *p = (TrainerCardParam *)param;
  w->param = p;
  // card2 is the card on show if there is one, and card then supplies the record. With just one of
  // them, it serves as both, so at least one must be set.
  w->card = p->card2 ? p->card2 : p->card;
  w->record = p->card ? p->card : w->card;
  w->personality = TrainerCard_GetPersonality(w->card);

  TrainerCard_LoadMessages(w);
  QJL_BGSysSetVRAMBanks(&sTrainerCardVRAM);
  GX_SetDispSelect(1);  // the main engine on the upper screen
  QJL_BGSysCreate(w->heap);
  const QJL_BGSysLCDConfig lcd = {1, 0, 5, 0};
  QJL_BGSysSetLCDConfig(&lcd);
  for (const TrCardLayer &l : sTrainerCardBGs) {
    if (l.layer >= 8) continue;
    QJL_BGSysCreateBG(l.layer, &l.header, l.mode);
    QJL_BGSysClearScr(l.layer);
    // The unused main layer is set up like the rest but stays switched off.
    QJL_BGSysSetBGEnabled(l.layer, l.layer != MAIN_UNUSED);
  }
  LoadGraphics(w);
  TrCardObj_Init(&w->obj, &sTrainerCardVRAM);
  TrCardBmp_InitRows(w, w->card, w->record);
  TrCardObj_AddActors(&w->obj);
  TrCardBmp_Init(w);
  // Takes the actor unit, the print queue and the font, so all three have to exist by now.
  w->greeting = QMSDraw_Create(w->obj.unit, 1, w->queue, w->font, 8, 1, w->heap);

  w->side = p->first == OPEN_BACK ? 1 : 0;
  // The request to open on the back is used up, so the same param opens on the front next time.
  if (p->first == OPEN_BACK) p->first = 0;
  p->answer = 0;
  w->signMode = Blinks(w) ? TRSIGN_MODE_LEFT : TRSIGN_MODE_WHOLE;
  w->centreX = 128, w->centreY = 96;
  w->scaleX = w->scaleY = TRCARD_SCALE_ONE;
  for (u32 l : {(u32)SUB_BASE, (u32)SUB_FACE, (u32)MAIN_PATTERN}) QJL_BGSysSetBGTransformIdentity(l);

  SetRank(w);
  LoadRankPalette(w);
  // Both sides are printed into their bitmaps now, so a flip only has to flush them. DrawSide
  // clears the face map, so the flush comes after it.
  TrCardBmp_DrawFront(w, w->windows, w->card);
  TrCardBmp_DrawBack(w);
  DrawSide(w);
  TrCardBmp_Flush(w, w->windows);
  TrainerCard_SetButtons(w);
  SetSideActors(w, (u32)w->side);

  w->taskMemory = QJL_HeapAlloc(w->heap, QJL_TCBMgrCalcAllocSize(3), FALSE);
  w->tasks = QJL_TCBMgrCreate(3, w->taskMemory);
  // Added once the layers, actors and palettes it works on are in place.
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 1);
  WmIcon_SetScreen(FALSE, w->heap);
  Wipe(w, 1, 3);
  w->seq = TRCARD_SEQ_WIPE_IN;
  return 1;
}

int TrainerCard_Main(QJL_Proc *, int *, void *, void *work) {
  TrainerCardWork *w = (TrainerCardWork *)work;
  switch (w->seq) {
  case TRCARD_SEQ_WIPE_IN:
    if (QJL_WipeIsFinished()) w->seq = TRCARD_SEQ_INPUT;
    break;
  case TRCARD_SEQ_INPUT:
    // The state may change here, but the rest of this frame still runs and the new state starts on
    // the next one.
    TrainerCard_HandleInput(w, TrainerCard_Input(w));
    TrSign_Blink(w);
    RankPalette(w);
    if (Editable(w)) TrSign_Draw(w);
    break;
  case TRCARD_SEQ_BACK:
    // The button's press animation plays to its end before the wipe begins.
    if (!ActorBusy(w, ACTOR_BACK)) Wipe(w, 2, 4), w->seq = TRCARD_SEQ_WIPE_OUT;
    break;
  case TRCARD_SEQ_EXIT:
    if (!ActorBusy(w, ACTOR_EXIT)) Wipe(w, 2, 4), w->seq = TRCARD_SEQ_WIPE_OUT;
    break;
  case TRCARD_SEQ_WIPE_OUT:
    // A result of 1 ends the main loop. Up to then each state returns 0, and drawing goes on
    // through the wipe.
    if (QJL_WipeIsFinished()) return 1;
    break;
  case TRCARD_SEQ_FLIP: Flip(w); break;
  case TRCARD_SEQ_GREETING:
    Wipe(w, 2, 4);
    w->param->answer = TRCARD_ANSWER_GREETING;
    w->seq = TRCARD_SEQ_WIPE_OUT;
    break;
  case TRCARD_SEQ_BADGES:
    if (!ActorBusy(w, ACTOR_BADGE)) {
      Wipe(w, 2, 4);
      w->param->answer = TRCARD_ANSWER_BADGES;
      w->seq = TRCARD_SEQ_WIPE_OUT;
    }
    break;
  case TRCARD_SEQ_ZOOM: Zoom(w); break;
  case TRCARD_SEQ_MEDALS:
    if (!ActorBusy(w, ACTOR_STAR)) {
      Wipe(w, 2, 4);
      w->param->answer = TRCARD_ANSWER_MEDALS;
      w->seq = TRCARD_SEQ_WIPE_OUT;
    }
    break;
  default: w->seq = TRCARD_SEQ_WIPE_OUT; break;
  }
  w->patternCounter++;
  ClActSys_Draw();
  if (w->greeting) QMSDraw_Main(w->greeting);
  if (w->queue) PrintQueue_Main(w->queue);
  if (w->tasks) QJL_TCBMgrUpdate(w->tasks);
  return 0;
}

int TrainerCard_Exit(QJL_Proc *proc, int *, void *, void *work) {
  TrainerCardWork *w = (TrainerCardWork *)work;
  TimeSigSave *sig = Sig(w);
  // The signature is written back only for the player's own card, first into the card and then
  // into the save.
  if (!TrainerCard_IsReceived(w->card) && !Other(w)) {
    TrSign_Pack(w->canvas, w->card->signature);
    if (sig) std::memcpy(TimeSigSave_GetSignature(sig), w->card->signature, TRSIGN_PACKED_BYTES);
  }
  // Appearance, personality and the signature's blink setting reach the save only if the param
  // allowed editing.
  if (w->param->editable && !Other(w)) {
    PlayerInfo_SetUnionView(GetGameDataPlayerInfo(Data(w)), w->card->unionView);
    if (sig) {
      TimeSigSave_SetPersonality(sig, w->personality);
      TimeSigSave_SetSignBlinks(sig, Blinks(w) ? 1 : 0);
    }
  }
  // The greeting was made with the font, queue and actor unit, so it goes before any of them is
  // freed.
  if (w->greeting) QMSDraw_Delete(w->greeting);
  // The matrix and scroll settings belong to the hardware layers and would carry over to whatever
  // screen comes next.
  for (u32 l : {(u32)SUB_BASE, (u32)SUB_FACE, (u32)MAIN_PATTERN}) QJL_BGSysSetBGTransformIdentity(l);
  TrainerCard_FreeMessages(w);
  TrCardObj_Exit(&w->obj);
  TrCardBmp_Exit(w);
  for (u32 l : {(u32)SUB_PATTERN, (u32)MAIN_PATTERN}) {
    QJL_BGSysMoveBG(l, 0, 0);
    QJL_BGSysMoveBG(l, 3, 0);
  }
  for (const TrCardLayer &l : sTrainerCardBGs)
    if (l.layer < 8 && QJL_BGSysIsScrHeapExists(l.layer)) QJL_BGSysReleaseBG(l.layer);
  QJL_BGSysFree();
  // Also switches off the window and the darkening, in case the screen is left while zoomed.
  EdgeWindow(w, FALSE);
  if (w->trainerCharFile) QJL_HeapFree(w->trainerCharFile);
  if (w->trainerScreenFile) QJL_HeapFree(w->trainerScreenFile);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  // The manager lives inside taskMemory, so it is deleted before that block is freed.
  if (w->tasks) QJL_TCBMgrDelete(w->tasks);
  if (w->taskMemory) QJL_HeapFree(w->taskMemory);
  // Passes on whether keys or touch were used last, so the next screen starts in the same mode.
  GCTX_HIDSetUsingTouch(w->touchMode != 0);
  QJL_ProcReleaseSubsystem(proc);
  // The work area was allocated from this heap, so the heap is deleted after the process has
  // released it.
  QJL_HeapDelete(TRCARD_SCREEN_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS TRCARD_SCREEN_PROC_FUNCTIONS = {TrainerCard_Init, TrainerCard_Main, TrainerCard_Exit};

} // namespace QZ_NS
