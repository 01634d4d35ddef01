// The party list's plates: each place's frame, texts and sprites, its
// highlight and palette, the hit-point animation, the sideways slide of the
// order swap and the creature's battle entry place.
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/musical_system.h"
#include "m2/scrcmd_musical.h"
#include "m2/voskgra.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Where each plate stands on the screen (characters), and where the frames
// of place 0 and of the other places are in the plate frame screen.
QZ_MACHDATA static u8 sPlatePos[VOSK_LIST_PARTY_MAX][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_plate_sPlatePos", sPlatePos, "u8")
QZ_MACHDATA static u8 sPlateScreenPos[2][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_plate_sPlateScreenPos", sPlateScreenPos, "u8")

namespace {
enum : u32 {
  LAYER_TEXT = 1,
  LAYER_FRAME = 2,
  // The background layers hold the plates 16 characters further right than their place on the
  // screen. Frame, text and palette calls add this offset; sprites, cursor and touch areas must
  // not.
  LAYER_X = 16,
  WIDTH = 16,
  HEIGHT = 6,
  SCREEN_SIDE = 32,
  EMPTY_SRC_X = 0,
  EMPTY_SRC_Y = 19,
  TEXT_PALETTE = 13,
  SPRITES = 6,
  ICON_ARC = 7,
  P_HP = 160,
  P_MAX_HP = 161,
  P_LEVEL = 158,
  P_ITEM = 6,
  P_EGG = 76,
  P_SEX = 110,
  P_SHOW_SEX = 173,
  P_SPECIES = 5,
  P_FORM = 111,
  EGG_NAME = 650,
  COLOUR_MALE = 5312,
  COLOUR_FEMALE = 3200,
  BAND_EMPTY = 3,
  // Palette numbers of the plate frame. Two of them have a fainted twin, which
  // VoskListPlate_SetPalette chooses by itself.
  PAL_PLAIN = 3,
  PAL_FAINTED = 4,
  PAL_MARKED = 5,
  PAL_SELECTED = 6,
  PAL_SELECTED_FAINTED = 7,
  PAL_CHOOSING = 8,
  HOP_UP = 10,
  HOP_END = 20,
  HOP_HEIGHT = 6,
  BAR_WIDTH = 48,
  BAR_X = 61,
  BAR_Y = 27,
};
struct Pos {
  s16 x, y;
};
// Sprite positions in pixels from the plate's top left corner; SetSurface moves the whole group to
// the plate's place on the screen.
constexpr Pos kIcon = {24, 16}, kIconSelected = {26, 19}, kBall = {16, 16}, kBar = {84, 28}, kItem = {32, 24},
              kStatus = {32, 42};
} // namespace

static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }
// A null creature reads as 0 for every parameter, so an empty plate needs no check of its own at
// each use.
static u32 Param(PartyVsk *c, u32 p) { return c ? VoskParty_GetParam(c, p, nullptr) : 0; }
// The remainder keeps the index inside the table for a place beyond the party's size.
static u8 PlateX(u32 place) { return sPlatePos[place % VOSK_LIST_PARTY_MAX][0]; }
static u8 PlateY(u32 place) { return sPlatePos[place % VOSK_LIST_PARTY_MAX][1]; }
// Plates at odd places slide right and those at even places slide left: a slide of 2 gives +2 for
// place 3 and -2 for place 4. The unit is characters.
static s32 Slide(const VoskListPlate *p, u8 slide) { return (p->place & 1) ? slide : -(s32)slide; }
static BOOL Battle(const VoskListWork *w) { return VoskList_IsBattle(w); }
// Judged by the points shown, not the creature's real ones, so colours change along with the
// animation.
static u32 Band(const VoskListPlate *p) { return HPGauge_GetColor(p->hpShown, Param(p->creature, P_MAX_HP)); }

// This and the two helpers below accept null, because Sprite and CreateIcon may leave a plate
// without some of its sprites.
static void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
static void Anim(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}
static void Move(ClActor *a, Pos p) {
  if (a) ClActor_SetPos(a, p.x, p.y);
}

// The frame from the plate frame screen, within the screen the list holds.
static void CopyFrame(VoskListWork *w, const VoskListPlate *p, s32 dx) {
  if (!w->plateScreen) return;
  u8 sx = EMPTY_SRC_X, sy = EMPTY_SRC_Y;
  if (!p->empty) {
    const u8 *src = sPlateScreenPos[p->place == 0 ? 0 : 1];
    sx = src[0], sy = src[1];
  }
  // The source must lie wholly inside the 32 by 32 screen, so its column may be at most 16 and its
  // row at most 26. The empty frame at (0, 19) ends at row 25 and fits.
  if (sx + WIDTH > SCREEN_SIDE || sy + HEIGHT > SCREEN_SIDE) {
    std::fprintf(stderr, "qzport: the party list's plate frame (%u, %u) lies outside its screen; not drawn\n",
                 (unsigned)sx, (unsigned)sy);
    return;
  }
  // The map entries start behind the screen file's header.
  const u16 *map = (const u16 *)((const u8 *)w->plateScreen + G2DIO_SCREEN_ENTRIES_AT);
  QJL_BGSysLoadScrArea(LAYER_FRAME, (u8)(PlateX(p->place) + dx + LAYER_X), PlateY(p->place), WIDTH, HEIGHT, map, sx, sy,
                       SCREEN_SIDE, SCREEN_SIDE);
}

static void SetSurface(VoskListPlate *p, s32 x, s32 y) {
  if (!p->renderer) return;
  // Moving the surface by the negative position shifts its sprites the other way. For a plate at
  // column 16 the surface goes to -128 pixels, and a sprite at x 24 shows at 152.
  const s16 pos[2] = {(s16)(-8 * x), (s16)(-8 * y)};
  ClActRenderer_SetSurfacePos(p->renderer, 0, pos);
}

// Returns null if the actor unit is missing or any of the three resources has a negative handle,
// that is, was not loaded.
static ClActor *Sprite(VoskListWork *w, VoskListPlate *p, u32 chars, u32 pltt, u32 cells, Pos at, u16 seq, u8 pri) {
  const s32 c = w->resources[chars], pl = w->resources[pltt], a = w->resources[cells];
  if (!p->actorUnit || c < 0 || pl < 0 || a < 0) return nullptr;
  const ClActorSetup s = {at.x, at.y, seq, pri, 2};
  ClActor *actor = ClActor_Create(p->actorUnit, (u16)c, (u16)pl, (u16)a, &s, 0, Heap(w));
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

// Unlike the other sprites, the icon has characters of its own, loaded for this creature; FreeIcon
// must release them before another icon is created.
static void CreateIcon(VoskListWork *w, VoskListPlate *p) {
  // The handle lives only for this call, so it is taken from the tail of the heap, away from the
  // lasting allocations.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, (HeapID)(Heap(w) | HEAPID_TAIL));
  if (!arc) return;
  u32 file, palette;
  if (p->creature) {
    BoxVsk *box = VoskParty_ToBoxVsk(p->creature);
    file = VoskIcon_GetFileOfVsk(box);
    palette = VoskIcon_GetPaletteOfVsk(box);
  } else {
    // An empty plate still gets an icon, from fixed values, but it is hidden at the end.
    file = VoskParty_GetIconIndex(1, 0, 0, 1);
    palette = VoskIcon_GetPalette(1, 0, 0, 1);
  }
  p->iconChars = ClActSys_LoadChars(arc, file, FALSE, CLACT_VRAM_MAIN, Heap(w));
  QJL_ArcToolFree(arc);
  const s32 pl = w->resources[VOSK_LIST_RES_PLTT_ICON], a = w->resources[VOSK_LIST_RES_CELLS_ICON];
  if (!p->actorUnit || p->iconChars < 0 || pl < 0 || a < 0) return;
  const ClActorSetup s = {kIcon.x, kIcon.y, 1, 0, 2};
  p->iconActor = ClActor_Create(p->actorUnit, (u16)p->iconChars, (u16)pl, (u16)a, &s, 0, Heap(w));
  if (!p->iconActor) return;
  ClActor_SetPalette(p->iconActor, palette, 0);
  ClActor_SetAutoAnim(p->iconActor, TRUE);
  Show(p->iconActor, p->creature != nullptr);
}

// The actor is deleted before the characters it displays. Setting the handle to -1 makes a
// repeated call harmless.
static void FreeIcon(VoskListPlate *p) {
  if (p->iconActor) ClActor_Delete(p->iconActor), p->iconActor = nullptr;
  if (p->iconChars >= 0) ClActSys_FreeChars((u32)p->iconChars);
  p->iconChars = -1;
}

// Resets the entry to its state without a battle place: none outside battle, barred if the
// regulation refuses the creature, otherwise out. With no regulation nothing is barred. A place
// already chosen is lost, so CreateCore looks it up again afterwards.
static void UpdateEntryMark(VoskListWork *w, VoskListPlate *p) {
  if (!Battle(w)) {
    p->entry = VOSK_LIST_ENTRY_NONE;
    return;
  }
  VoskListParam *prm = w->param;
  const BOOL barred = prm->regulation && VoskRegulation_CheckVoskelExtraRule((Regulation *)prm->regulation,
                                                                             (const RegulationExtraRule *)prm->extraRule,
                                                                             p->creature) != 0;
  p->entry = barred ? VOSK_LIST_ENTRY_BARRED : VOSK_LIST_ENTRY_OUT;
}

static BmpWin *Text(const VoskListPlate *p) { return p->textWindow; }

// Prints the plate's texts and sets its sprites to match. The right half shows one thing only,
// chosen in this order: battle entry, move learning, evolution, musical, and hit points if none of
// these applies.
static void DrawInfo(VoskListWork *w, VoskListPlate *p, BOOL numbersOnly) {
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  if (!words) return;
  BmpWin *b = Text(p);
  PartyVsk *c = p->creature;
  const u32 mode = w->param->mode;
  const BOOL tutor = mode == VOSK_LIST_MODE_TEACH || w->wasTutorMode;
  const BOOL battleList = p->entry != (s32)VOSK_LIST_ENTRY_NONE;
  // With numbersOnly each text is drawn at once in the small font, so the animation has its new
  // figures in the same frame; otherwise the text goes through the print queue.
  auto put = [&](u32 id, s32 x, s32 y, u16 colour, BOOL small) {
    if (numbersOnly) VoskList_DrawWordSetStringSmall(w, b, words, id, x, y, colour);
    else if (small) VoskList_PrintWordSetStringSmall(w, b, words, id, x, y, colour);
    else VoskList_PrintWordSetString(w, b, words, id, x, y, colour);
  };
  if (!numbersOnly) {
    loadVoskelNicknameToStrbuf(words, 0, c);
    put(3, 41, 9, VOSK_LIST_COLOUR_TEXT, FALSE);
    // The sign is printed only if the creature allows it, and values other than 0 and 1 print
    // none.
    if (Param(c, P_SHOW_SEX) == 1) {
      const u32 sex = Param(c, P_SEX);
      if (sex == 0) put(7, 105, 9, COLOUR_MALE, FALSE);
      else if (sex == 1) put(8, 105, 9, COLOUR_FEMALE, FALSE);
    }
  }
  const u32 status = GetStatusCond(c);
  const u32 maxHp = Param(c, P_MAX_HP);
  if (mode != VOSK_LIST_MODE_TEACH && !w->wasTutorMode) {
    // Level and status sprite take turns: the level appears for a healthy creature and on battle
    // lists, the sprite in the other cases.
    if ((status == 0 && p->hpShown != 0) || battleList) {
      WordSetNumber(words, 0, (s32)Param(c, P_LEVEL), 3, NUMBER_LEFT, TRUE);
      put(2, 9, 35, VOSK_LIST_COLOUR_TEXT, TRUE);
      Show(p->statusActor, FALSE);
    } else {
      // Maps a status to its animation, for example 2 to 3 and 4 to 5. No points left overrides
      // any status with animation 6, and a status above 5 falls back to 0.
      static const u8 kStatusAnim[6] = {0, 1, 3, 2, 5, 4};
      Anim(p->statusActor, p->hpShown == 0 ? 6 : (status <= 5 ? kStatusAnim[status] : 0));
      Show(p->statusActor, TRUE);
    }
  }
  if (battleList) {
    // A battle place picks one of six consecutive strings: entry 0 gives 143 and entry 5 gives
    // 148, while out and barred have 141 and 142.
    const u32 id = p->entry == (s32)VOSK_LIST_ENTRY_OUT ? 141 : p->entry == (s32)VOSK_LIST_ENTRY_BARRED ? 142 : 143 + p->entry;
    put(id, 46, 31, VOSK_LIST_COLOUR_TEXT, FALSE);
    Show(p->hpBarActor, FALSE);
  } else if (tutor) {
    const u32 learn = VoskList_CheckLearnMove(w, c, p->place);
    // Results 0 and 1 share one string, 2 has its own, and higher ones share the third.
    put(learn <= 1 ? 149 : learn == 2 ? 150 : 151, 29, 31, VOSK_LIST_COLOUR_TEXT, FALSE);
    Show(p->hpBarActor, FALSE);
  } else if (mode == VOSK_LIST_MODE_EVOLVE) {
    put(VoskList_CanEvolveWithItem(w, c, w->param->item) ? 152 : 153, 46, 31, VOSK_LIST_COLOUR_TEXT, FALSE);
    Show(p->hpBarActor, FALSE);
  } else if (w->isMusicalMode) {
    put(MusicalSystem_CanJoin(c) ? 154 : 155, 46, 31, VOSK_LIST_COLOUR_TEXT, FALSE);
  } else {
    // Word slot 0 is reused for both numbers. That works because put formats its string
    // immediately, so each number must be printed before the next one is set.
    WordSetNumber(words, 0, (s32)maxHp, 3, NUMBER_LEFT, TRUE);
    put(4, 91, 35, VOSK_LIST_COLOUR_TEXT, TRUE);
    WordSetNumber(words, 0, p->hpShown, 3, NUMBER_SPACES, TRUE);
    put(5, 57, 35, VOSK_LIST_COLOUR_TEXT, TRUE);
    put(6, 82, 35, VOSK_LIST_COLOUR_TEXT, TRUE);
  }
  const u32 item = Param(c, P_ITEM);
  if (item) Anim(p->itemActor, QVL_ItemIsMail(item) ? 1 : 0);
  Show(p->itemActor, item != 0);
  const u32 band = HPGauge_GetColor(p->hpShown, maxHp);
  // Icon animation: 0 with no points left, 5 with a status, otherwise 2 plus the band, so 2, 3 or
  // 4 as the points go down. An egg uses 1, set in Draw.
  u16 icon = 0;
  if (band == BAND_EMPTY) icon = 0;
  else if (status != 0) icon = 5;
  else icon = (u16)(2 + band);
  Anim(p->iconActor, icon);
  // Tells VoskListPlate_Update to send the text window to the screen once its prints are finished;
  // without it the new text would stay in the bitmap.
  p->printing = 1;
  QJL_WordSetSystemFree(words);
}

// Draws the filled part of the bar into the text window, two pixel rows high. The caller must have
// cleared the old bar, because nothing here erases the part beyond the new fill.
static void DrawHpBar(VoskListWork *w, VoskListPlate *p) {
  if (p->entry != (s32)VOSK_LIST_ENTRY_NONE || w->param->mode == VOSK_LIST_MODE_TEACH || !Text(p)) return;
  const u32 maxHp = Param(p->creature, P_MAX_HP);
  const u32 fill = HPGauge_GetFill(p->hpShown, maxHp, BAR_WIDTH);
  const u32 band = HPGauge_GetColor(p->hpShown, maxHp);
  // The lower row uses this colour and the upper row the one before it: band 0 gives 11 and 10,
  // band 1 gives 13 and 12, higher bands 15 and 14.
  const u8 c = band == 1 ? 13 : band >= 2 ? 15 : 11;
  QJL_Bitmap *bm = BmpWin_GetBitmap(Text(p));
  if (fill) {
    QJL_BitmapFillArea(bm, BAR_X, BAR_Y, (u16)fill, 1, (u8)(c - 1));
    QJL_BitmapFillArea(bm, BAR_X, BAR_Y + 1, (u16)fill, 1, c);
  }
  Show(p->hpBarActor, TRUE);
}

static void Draw(VoskListWork *w, VoskListPlate *p, BOOL numbersOnly) {
  // An egg shows only its name and icon, whatever numbersOnly says; its level, points and status
  // are not printed.
  if (p->isEgg) {
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
    if (words) {
      WordSet_LoadSpeciesName(words, 0, EGG_NAME);
      VoskList_PrintWordSetString(w, Text(p), words, 3, 41, 9, VOSK_LIST_COLOUR_TEXT);
      QJL_WordSetSystemFree(words);
    }
    Show(p->hpBarActor, FALSE);
    Anim(p->iconActor, 1);
    p->printing = 1;
    return;
  }
  DrawInfo(w, p, numbersOnly);
  DrawHpBar(w, p);
}

// Builds a whole plate, with the renderer and actor unit before the sprites that live in them. A
// null creature makes an empty plate with a frame and a window but no texts.
static VoskListPlate *CreateCore(VoskListWork *w, u32 place, PartyVsk *creature) {
  VoskListPlate *p = (VoskListPlate *)QJL_HeapAlloc(Heap(w), sizeof(VoskListPlate), TRUE);
  if (!p) return nullptr;
  const u8 x = PlateX(place), y = PlateY(place);
  p->place = (u16)place;
  p->creature = creature;
  p->empty = creature == nullptr;
  // Zero would pass for a loaded handle, and FreeIcon would then release characters that this
  // plate does not own.
  p->iconChars = -1;
  CopyFrame(w, p, 0);
  const ClActSurfaceSetup surface = {0, 0, 256, 192, 0, 0};
  p->renderer = ClActRenderer_Create(&surface, 1, Heap(w));
  p->actorUnit = ClActUnit_Create(SPRITES, 0, Heap(w));
  if (p->actorUnit && p->renderer) ClActUnit_SetRenderer(p->actorUnit, p->renderer);
  p->ballActor = Sprite(w, p, VOSK_LIST_RES_CHARS_BALL, VOSK_LIST_RES_PLTT_CURSOR, VOSK_LIST_RES_CELLS_BALL, kBall, 0, 1);
  p->hpBarActor = Sprite(w, p, VOSK_LIST_RES_CHARS_HP, VOSK_LIST_RES_PLTT_HP, VOSK_LIST_RES_CELLS_HP, kBar, 0, 1);
  p->itemActor = Sprite(w, p, VOSK_LIST_RES_CHARS_ITEM, VOSK_LIST_RES_PLTT_ITEM, VOSK_LIST_RES_CELLS_ITEM, kItem, 0, 0);
  p->statusActor =
      Sprite(w, p, VOSK_LIST_RES_CHARS_STATUS, VOSK_LIST_RES_PLTT_STATUS, VOSK_LIST_RES_CELLS_STATUS, kStatus, 0, 0);
  for (ClActor *a : {p->hpBarActor, p->itemActor, p->statusActor}) Show(a, FALSE);
  CreateIcon(w, p);
  SetSurface(p, x, y);
  p->textWindow = BmpWin_CreateDynamic(LAYER_TEXT, (u8)(x + LAYER_X), y, WIDTH, HEIGHT, TEXT_PALETTE, 0);
  if (p->empty) {
    p->entry = VOSK_LIST_ENTRY_NONE;
    // An empty plate returns before SetSelected, which queues the frame layer for the others, so
    // it is queued here.
    QJL_BGSysQueueScrLoad(LAYER_FRAME);
    return p;
  }
  p->isEgg = Param(creature, P_EGG) != 0;
  // Shown and target points start out equal, so no animation is pending.
  p->hpShown = p->hpTarget = (u16)Param(creature, P_HP);
  Show(p->hpBarActor, TRUE);
  UpdateEntryMark(w, p);
  if (Battle(w))
    for (u32 i = 0; i < VOSK_LIST_PARTY_MAX; i++)
      if (w->param->entryOrder[i] == place + 1) p->entry = (s32)i;
  // Needs the entry and the points shown, since both decide the frame's palette.
  VoskListPlate_SetSelected(w, p, FALSE);
  Draw(w, p, FALSE);
  return p;
}

VoskListPlate *VoskListPlate_Create(VoskListWork *w, u32 place, PartyVsk *creature) {
  return CreateCore(w, place, creature);
}
VoskListPlate *VoskListPlate_CreateEmpty(VoskListWork *w, u32 place) { return CreateCore(w, place, nullptr); }

// Sprites go first, then the icon with its characters, then the unit that held them and last the
// renderer the unit was drawn with.
void VoskListPlate_Free(VoskListWork *, VoskListPlate *p) {
  if (!p) return;
  if (p->textWindow) BmpWin_Free(p->textWindow);
  for (ClActor *a : {p->ballActor, p->hpBarActor, p->itemActor, p->statusActor})
    if (a) ClActor_Delete(a);
  FreeIcon(p);
  if (p->actorUnit) ClActUnit_Delete(p->actorUnit);
  if (p->renderer) ClActRenderer_Delete(p->renderer);
  QJL_HeapFree(p);
}

void VoskListPlate_Update(VoskListWork *w, VoskListPlate *p) {
  if (!p || p->empty) return;
  // The window is sent only when the queue has no print left for its bitmap, so a half-printed
  // plate is not shown.
  if (p->printing && p->textWindow &&
      !(w->printQueue && PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p->textWindow)))) {
    p->printing = 0;
    BmpWin_FlushChar(p->textWindow);
    BmpWin_FlushMap(p->textWindow);
    QJL_BGSysQueueScrLoad(LAYER_TEXT);
  }
  if (p->selected && GetStatusCond(p->creature) == 0 && p->hpShown != 0) {
    Pos at = kIconSelected;
    // The counter runs from 0: at 0 to 9 the icon stands at y 19, at 10 to 20 at y 13. At 20 it is
    // reset and then counted up to 1, so later rounds last 20 frames. Fainted creatures and those
    // with a status do not hop.
    if (p->hopCounter >= HOP_UP) at.y = (s16)(at.y - HOP_HEIGHT);
    if (p->hopCounter >= HOP_END) p->hopCounter = 0;
    Move(p->iconActor, at);
    p->hopCounter++;
  }
}

// With no points shown, plain and selected are exchanged for their fainted versions; the other
// palettes stay as asked. The points must therefore be up to date before the call.
void VoskListPlate_SetPalette(VoskListWork *, VoskListPlate *p, u32 kind) {
  if (!p) return;
  if (!p->empty && Band(p) == BAND_EMPTY) {
    if (kind == PAL_PLAIN) kind = PAL_FAINTED;
    else if (kind == PAL_SELECTED) kind = PAL_SELECTED_FAINTED;
  }
  p->palette = (u8)kind;
  QJL_BGSysSetScrPaletteNo(LAYER_FRAME, (u8)(PlateX(p->place) + LAYER_X), PlateY(p->place), WIDTH, HEIGHT, kind);
  QJL_BGSysQueueScrLoad(LAYER_FRAME);
}

void VoskListPlate_SetSelected(VoskListWork *w, VoskListPlate *p, BOOL on) {
  if (!p) return;
  const u32 seq = w->seq;
  // A creature that already has a battle place keeps a special palette both with and without the
  // cursor on it.
  const BOOL entrant = Battle(w) && p->entry < (s32)VOSK_LIST_ENTRY_OUT;
  if (on) {
    VoskListPlate_SetPalette(w, p, (seq == 3 || seq == 4 || seq == 23 || entrant) ? PAL_CHOOSING : PAL_SELECTED);
    Anim(p->ballActor, 1);
    Move(p->iconActor, kIconSelected);
    // Restarts the hop, so a newly selected icon begins in its low position.
    p->hopCounter = 0;
  } else {
    const s32 place = p->place;
    // Without the cursor, a plate stays marked if it is the first choice of a two-step action, as
    // the current sequence tells, or has a battle place.
    const BOOL marked = ((seq == 3 || seq == 23) && w->secondCursor == place) || (seq == 4 && w->shareSource == place) ||
                        entrant;
    VoskListPlate_SetPalette(w, p, marked ? PAL_MARKED : PAL_PLAIN);
    Anim(p->ballActor, 0);
    Move(p->iconActor, kIcon);
  }
  p->selected = on ? 1 : 0;
}

// Clears the bitmap first because printing only adds letters; the old ones would show through. An
// empty plate is left alone.
void VoskListPlate_Redraw(VoskListWork *w, VoskListPlate *p) {
  if (!p || p->empty) return;
  if (p->textWindow) QJL_BitmapFill(BmpWin_GetBitmap(p->textWindow), 0);
  Draw(w, p, FALSE);
}

// Puts another creature, or none, on an existing plate in the middle of a swap. The slide must be
// the one the plate is currently drawn at, so the new icon lines up with the frame. The battle
// entry is not touched.
void VoskListPlate_SetVsk(VoskListWork *w, VoskListPlate *p, PartyVsk *creature, u8 slide) {
  if (!p) return;
  p->creature = creature;
  p->empty = creature == nullptr;
  // Cancels the transfer of the previous creature's text; Draw sets the flag again if there is
  // something to print.
  p->printing = 0;
  p->isEgg = Param(creature, P_EGG) != 0;
  p->hpShown = p->hpTarget = (u16)Param(creature, P_HP);
  FreeIcon(p);
  if (p->textWindow) QJL_BitmapFill(BmpWin_GetBitmap(p->textWindow), 0);
  // Item and status are hidden first, because an empty plate is not drawn below and would keep
  // showing the old ones.
  Show(p->itemActor, FALSE);
  Show(p->statusActor, FALSE);
  // The new icon is created with the surface at the origin, and then the surface moves back with
  // all the plate's sprites to the slid position.
  SetSurface(p, 0, 0);
  CreateIcon(w, p);
  SetSurface(p, PlateX(p->place) + Slide(p, slide), PlateY(p->place));
  if (!p->empty) Draw(w, p, FALSE);
}

// Moves text window, sprites and frame by the same number of characters, so the parts stay
// together while sliding.
void VoskListPlate_DrawSlid(VoskListWork *w, VoskListPlate *p, u8 slide) {
  if (!p) return;
  const s32 d = Slide(p, slide);
  const s32 x = PlateX(p->place) + d;
  if (p->textWindow) BmpWin_SetPosX(p->textWindow, (u8)(x + LAYER_X));
  SetSurface(p, x, PlateY(p->place));
  CopyFrame(w, p, d);
  // Set after the frame is copied, because copied map entries bring their own palette numbers. The
  // plate's stored palette is left as it was.
  QJL_BGSysSetScrPaletteNo(LAYER_FRAME, (u8)(x + LAYER_X), PlateY(p->place), WIDTH, HEIGHT, PAL_MARKED);
  if (p->textWindow) BmpWin_FlushMap(p->textWindow);
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
  QJL_BGSysQueueScrLoad(LAYER_FRAME);
}

// Blanks the area the plate covers at the given slide, so it needs the value of the last drawing,
// before the plate is drawn at the next one. It queues no transfer itself; DrawSlid does so for
// both layers.
void VoskListPlate_ClearSlid(VoskListWork *, VoskListPlate *p, u8 slide) {
  if (!p) return;
  const s32 x = PlateX(p->place) + Slide(p, slide) + LAYER_X;
  for (u32 layer : {LAYER_FRAME, LAYER_TEXT})
    QJL_BGSysFillScrArea(layer, 0, (u8)x, PlateY(p->place), WIDTH, HEIGHT, PAL_MARKED);
}

void VoskListPlate_StartHpChange(VoskListWork *w, VoskListPlate *p) {
  if (!p) return;
  p->hpTarget = (u16)Param(p->creature, P_HP);
  const s32 diff = (s32)p->hpTarget - (s32)p->hpShown;
  // The step is a hundredth of the difference, plus one in its direction: +250 gives 3, -40 gives
  // -1 and no change gives 0. It is kept in the list and not in the plate, so only one plate can
  // be animated at a time.
  w->hpStep = (s8)(diff / 100 + (diff > 0 ? 1 : diff < 0 ? -1 : 0));
}

// Moves the shown points one step and redraws them. The step that reaches the target still returns
// FALSE; TRUE comes with the following call.
BOOL VoskListPlate_UpdateHpChange(VoskListWork *w, VoskListPlate *p) {
  if (!p || p->hpShown == p->hpTarget) return TRUE;
  const s32 step = w->hpStep;
  if (p->hpTarget > p->hpShown) {
    if (p->hpShown == 0) VoskListPlate_SetPalette(w, p, PAL_SELECTED);
    // If the stored step does not point upwards, 1 is used, so the animation always advances.
    const s32 next = p->hpShown + (step > 0 ? step : 1);
    // The last step is cut off at the target: from 98 with a step of 3 and a target of 100, the
    // result is 100 and not 101.
    p->hpShown = (u16)(next > p->hpTarget ? p->hpTarget : next);
  } else {
    const s32 next = p->hpShown + (step < 0 ? step : -1);
    p->hpShown = (u16)(next < p->hpTarget ? p->hpTarget : next);
  }
  // Clears pixel rows 26 to 47, the lower part of the window with bar and numbers. The name above
  // them is not reprinted during the animation, so it must not be erased.
  if (p->textWindow) QJL_BitmapFillArea(BmpWin_GetBitmap(p->textWindow), 0, 26, 128, 22, 0);
  DrawInfo(w, p, TRUE);
  DrawHpBar(w, p);
  return FALSE;
}

BOOL VoskListPlate_IsValid(const VoskListPlate *p) { return p && !p->empty; }
BOOL VoskListPlate_IsEgg(const VoskListPlate *p) { return p && p->isEgg; }
BOOL VoskListPlate_IsPrinting(const VoskListPlate *p) { return p && p->printing; }
u16 VoskListPlate_GetHp(const VoskListPlate *p) { return p ? p->hpShown : 0; }
// A missing plate answers like one without an entry, so callers such as VoskListMenu_SetItems need
// no check.
u32 VoskListPlate_GetEntry(const VoskListPlate *p) { return p ? (u32)p->entry : VOSK_LIST_ENTRY_NONE; }

// Gives the plate's centre in pixels: 8 and 3 are half its width and height in characters. A plate
// at column 0 and row 1 gives (64, 32), and a null plate counts as place 0.
void VoskListPlate_GetCursorPos(const VoskListPlate *p, s16 *x, s16 *y) {
  const u32 place = p ? p->place : 0;
  *x = (s16)((PlateX(place) + 8) * 8);
  *y = (s16)((PlateY(place) + 3) * 8);
}

// Fills in top, bottom, left and right in pixels. For a plate at column 16 the right edge would be
// 256, which a byte would turn into 0, so it is held at 255.
void VoskListPlate_GetTouchRect(const VoskListPlate *p, u8 *rect) {
  const u32 place = p ? p->place : 0;
  const u32 x = PlateX(place), y = PlateY(place);
  rect[0] = (u8)(y * 8);
  rect[1] = (u8)((y + HEIGHT) * 8);
  rect[2] = (u8)(x * 8);
  rect[3] = (u8)((x + WIDTH) * 8 > 255 ? 255 : (x + WIDTH) * 8);
}

// Entries 0 to 5 are stored as given. Anything higher only means that the place is given up: the
// mark is worked out again, so a request for out can end as barred. An unchanged entry is not
// redrawn.
void VoskListPlate_SetEntry(VoskListWork *w, VoskListPlate *p, u32 e) {
  if (!p || p->entry == (s32)e) return;
  if (e > 5) UpdateEntryMark(w, p);
  else p->entry = (s32)e;
  VoskListPlate_Redraw(w, p);
}

} // namespace QZ_NS
