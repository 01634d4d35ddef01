// The status screen's info page. The lower screen's block is printed into
// ten windows, the memo into one on the upper screen; nothing is shown for
// an egg but where it came from and how soon it hatches.
#include "m2/vsta_info.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Windows 0-9 of the lower screen: {x, y, width, height} in characters.
QZ_MACHDATA static u8 sWindows[VSTA_INFO_WINDOWS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_info_sWindows", sWindows, "u8")
// The creature parameters of the six individual values.
QZ_MACHDATA static u32 sMemoStatParams[6] = {};
// Indexed by the numbers held in sMemoStatOrder, so the two tables must agree on which stat is
// which.
QZ_ASSET(QZ_GAME_CODE, "vstatus_info_sMemoStatParams", sMemoStatParams, "u32")
// For each start value, the order the stats are looked at in.
QZ_MACHDATA static u8 sMemoStatOrder[6][6] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_info_sMemoStatOrder", sMemoStatOrder, "u8")

namespace {

enum : u32 {
  MSG_ARC = 2,
  MEMO_FILE = 380,
  LAYER_INFO = 1,
  LAYER_PAGE = 2,
  LAYER_MEMO = 4,
  LAYER_SUB_1 = 5,
  LAYER_SUB_2 = 6,
  TEXT_PALETTE = 14,
  FROM_TAIL = 1,
  SCREEN_INFO = 0,
  SCREEN_EGG = 1,
  SCREEN_SUB = 2,
  SCREEN_TAB = 3,
  COL_LABEL = 0x3C40,
  COL_VALUE = 0x0440,
  COL_ACCENT = 0x0C80,
  COL_FEMALE = 0x14C0,
  SENTENCE_CHARS = 256,
  NAME_CHARS = 32,
  P_PERSONALITY = 0,
  P_SPECIES = 5,
  P_ID = 7,
  P_EXP = 8,
  P_FRIENDSHIP = 9,
  P_EGG = 76,
  P_FATEFUL = 109,
  P_FORM = 111,
  P_NATURE = 112,
  P_ORIGIN = 119,
  P_OT_NAME = 141,
  P_HATCH_DATE = 143,
  P_MET_DATE = 146,
  P_HATCH_PLACE = 149,
  P_MET_PLACE = 150,
  P_MET_LEVEL = 153,
  P_OT_SEX = 154,
  P_LEVEL = 158,
  P_TYPE_1 = 174,
  P_TYPE_2 = 175,
  P_FLAG_178 = 178,
  MAX_LEVEL = 100,
  TYPE_RES = 38,
  TAB_SEQ_ON = 3,
  TAB_SEQ_OFF = 0,
};

// In the order of SCREEN_INFO, SCREEN_EGG, SCREEN_SUB and SCREEN_TAB, which index the loaded
// screens.
const u32 kScreenFiles[VSTA_INFO_SCREENS] = {65, 74, 66, 67};
// The position here is also the position in info->placeNames; VStaInfo_GetPlaceName relies on the
// two matching.
const u32 kPlaceFiles[VSTA_INFO_PLACE_FILES] = {109, 112, 110, 111};

HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }
// For numeric parameters only. Text such as the trainer's name needs a string buffer as the third
// argument and is fetched directly.
u32 Param(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }

bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// Pastes the top `height` rows of a 32-wide screen member onto a layer.
void Paste(const VStaInfoScreen &s, u32 layer, u8 height) {
  // A screen that failed to load, or a layer without a map buffer, is skipped.
  if (!s.data || !QJL_BGSysIsScrHeapExists(layer)) return;
  const u8 *d = (const u8 *)s.data;
  u32 bytes;
  std::memcpy(&bytes, d + G2DIO_SCREEN_SIZE_AT, 4);
  // Entries are two bytes, so 24 rows need 32 * 24 * 2 = 1536 bytes and 3 rows need 192. A shorter
  // member is refused, since the copy below would read past its end.
  if (bytes < 32u * height * 2) return;
  QJL_BGSysLoadScrArea(layer, 0, 0, 32, height, d + G2DIO_SCREEN_ENTRIES_AT, 0, 0, 32, height);
  QJL_BGSysQueueScrLoad(layer);
}

void Transfer(BmpWin *w) {
  if (!w) return;
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

// Takes over the string: it is freed here whether or not it could be printed. Callers pass a fresh
// one and must not touch it afterwards.
void Queue(VStatusWork *w, BmpWin *win, QJL_StrBuf *s, s32 x, s32 y, u16 colour) {
  if (!s) return;
  if (win && w->printQueue && w->font)
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(win), x, y, s, w->font, colour);
  QJL_StrBufFree(s);
}

// The caller owns the string it gets; most hand it straight to Queue. It is null when the message
// file did not load.
QJL_StrBuf *MemoText(VStaInfoWork *info, u32 id) {
  return info->memoMsg ? QJL_MsgDataLoadStrbufNew(info->memoMsg, id) : nullptr;
}

void Label(VStatusWork *w, BmpWin *win, u32 msg) { VStatus_PrintToWindow(w, win, msg, 1, 1, COL_LABEL); }

// A negative slot means the characters never loaded, and the actor then keeps the picture it has.
void SetChars(ClActor *a, s32 slot) {
  if (!a || slot < 0) return;
  G2dImageProxy proxy;
  ClActSys_GetCharProxy((u32)slot, &proxy);
  ClActor_SetImageProxy(a, &proxy);
}

void ShowType(VStatusWork *w, u32 i, u32 type, s16 x) {
  ClActor *a = w->typeActors[i];
  if (!a) return;
  // The icons' characters follow on from index 38, so type 16 is res[54]. The test keeps an
  // out-of-range type from reading past the array.
  if (TYPE_RES + type < VSTATUS_RES_COUNT) SetChars(a, w->res[TYPE_RES + type]);
  ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
  ClActor_SetPos(a, x, 48);
  ClActor_SetBgPriority(a, 1);
  ClActor_SetVisible(a, TRUE);
}

void HideTypes(VStatusWork *w) {
  for (ClActor *a : w->typeActors)
    if (a) ClActor_SetVisible(a, FALSE);
}

} // namespace

// Gives the experience bar's width in pixels. With cur 1000, next 1500 and points 1250, 250 of 500
// remain, so the bar is half as wide as VSTA_INFO_BAR_WIDTH. Points below cur give 0, and points
// at or past next count as a full step.
u32 VStaInfo_BarWidth(u32 level, u32 points, u32 cur, u32 next) {
  if (level >= MAX_LEVEL || next <= cur) return 0;  // no step to measure
  const u32 remaining = next > points ? next - points : 0;
  const u32 step = next - cur;
  const u32 p = step > remaining ? step - remaining : 0;
  u32 width = p * VSTA_INFO_BAR_WIDTH / step;
  // Any progress shows as at least one pixel, and the line after keeps the bar one pixel short of
  // full.
  if (p != 0 && width == 0) width = 1;
  if (width >= VSTA_INFO_BAR_WIDTH) width = VSTA_INFO_BAR_WIDTH - 1;
  return width;
}

VStaInfoWork *VStaInfo_Create(VStatusWork *w) {
  VStaInfoWork *info = (VStaInfoWork *)QJL_HeapAlloc(Heap(w), sizeof(VStaInfoWork), TRUE);
  std::memset(info, 0, sizeof *info);
  // Without the table the count is forced to 0, so every species lookup in VStaInfo_PrintInfo
  // fails its range test and prints as not listed.
  info->duzivuzeRud = QVL_PersonalLoadDuzivuzeRudTable(Heap(w), &info->duzivuzeCount);
  if (!info->duzivuzeRud) info->duzivuzeCount = 0;
  return info;
}

// Frees only what VStaInfo_Create made. The screens and message files belong to
// VStaInfo_FreeResources, which has to run first.
void VStaInfo_Free(VStatusWork *, VStaInfoWork *info) {
  if (!info) return;
  if (info->duzivuzeRud) QJL_HeapFree(info->duzivuzeRud);
  QJL_HeapFree(info);
}

void VStaInfo_LoadResources(VStatusWork *w, VStaInfoWork *info, QJL_ArcTool *arc) {
  if (!info) return;
  // A missing member leaves its entry zeroed, and Paste then skips it. The file pointer is the one
  // to free later; data is what gets read.
  for (u32 i = 0; i < VSTA_INFO_SCREENS; i++)
    if (Has(arc, kScreenFiles[i]))
      info->screens[i].file = QJL_G2DIOReadVSCRArc(arc, kScreenFiles[i], FALSE, &info->screens[i].data, Heap(w));
  info->memoMsg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MEMO_FILE, Heap(w));
  for (u32 i = 0; i < VSTA_INFO_PLACE_FILES; i++)
    info->placeNames[i] = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, kPlaceFiles[i], Heap(w));
}

void VStaInfo_FreeResources(VStatusWork *w, VStaInfoWork *info) {
  if (!info) return;
  // Windows still open are closed first, so the page can be released without a separate unload.
  if (info->loaded) VStaInfo_Unload(w, info);
  if (info->memoMsg) QJL_MsgDataFree(info->memoMsg), info->memoMsg = nullptr;
  for (QJL_MsgData *&m : info->placeNames)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  for (VStaInfoScreen &s : info->screens) {
    if (s.file) QJL_HeapFree(s.file);
    s = {};
  }
}

// Prepares the windows and queues their text, but sends nothing to the screen; VStaInfo_Draw does
// that. Without a creature the windows are still made and stay blank.
void VStaInfo_Load(VStatusWork *w, VStaInfoWork *info) {
  if (!info) return;
  for (u32 i = 0; i < VSTA_INFO_WINDOWS; i++)
    info->windows[i] = BmpWin_CreateDynamic(LAYER_INFO, sWindows[i][0], sWindows[i][1], sWindows[i][2], sWindows[i][3],
                                            TEXT_PALETTE, FROM_TAIL);
  // 24 by 20 characters is 192 by 160 pixels, room for ten lines of the 16 pixels that
  // VStaInfo_PrintMemo steps by.
  info->memoWindow = BmpWin_CreateDynamic(LAYER_MEMO, 4, 5, 24, 20, TEXT_PALETTE, FROM_TAIL);
  if (BoxVsk *c = VStatus_GetBoxVsk(w)) {
    VStaInfo_PrintInfo(w, info, c);
    VStaInfo_PrintMemo(w, info, c);
  }
  info->loaded = 1;
}

void VStaInfo_Unload(VStatusWork *, VStaInfoWork *info) {
  if (!info) return;
  for (BmpWin *&win : info->windows)
    if (win) BmpWin_Free(win), win = nullptr;
  if (info->memoWindow) BmpWin_Free(info->memoWindow), info->memoWindow = nullptr;
  info->loaded = 0;
}

void VStaInfo_Main(VStatusWork *, VStaInfoWork *) {}

QJL_StrBuf *VStaInfo_LoadSpeciesName(u32 species) {
  return g_QVLSpeciesNamesResident ? QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, species) : nullptr;
}

// Finds which loaded file holds the place and reads its entry; the caller frees the string. A
// place whose file is not in kPlaceFiles falls back to entry 0 of the first file.
QJL_StrBuf *VStaInfo_GetPlaceName(VStatusWork *, VStaInfoWork *info, u32 place) {
  const u32 file = MetLocation_GetNameFile(place), index = MetLocation_GetNameIndex(place);
  u32 slot = 0;
  u32 entry = 0;
  for (u32 i = 0; i < VSTA_INFO_PLACE_FILES; i++)
    if (kPlaceFiles[i] == file) slot = i, entry = index;
  QJL_MsgData *m = info->placeNames[slot];
  return m ? QJL_MsgDataLoadStrbufNew(m, entry) : nullptr;
}

// An egg returns before anything is allocated. The word set is reused throughout: slot 0 is
// overwritten for each line, so every formatted print must directly follow the word it needs.
void VStaInfo_PrintInfo(VStatusWork *w, VStaInfoWork *info, BoxVsk *c) {
  if (Param(c, P_EGG)) return;
  BmpWin **win = info->windows;
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  const u32 species = Param(c, P_SPECIES);
  // 1: the index number.
  Label(w, win[0], 8);
  u32 number = species;
  // With nationalDud set the species number is printed as it is. Otherwise the table translates
  // it, and a species past its end counts as not listed.
  if (!w->param->nationalDud)
    number = species < info->duzivuzeCount ? info->duzivuzeRud[species] : (u32)VSTA_INFO_NOT_LISTED;
  const u16 numberColour = QVL_VskIsRare(c) ? COL_ACCENT : COL_VALUE;
  if (number == VSTA_INFO_NOT_LISTED) {
    VStatus_PrintToWindow(w, win[0], 22, 65, 1, numberColour);
  } else {
    WordSetNumber(words, 0, (s32)number, 3, NUMBER_ZEROS, TRUE);
    VStatus_PrintFormattedToWindow(w, win[0], words, 9, 65, 1, numberColour);
  }
  // 2-3: species and types.
  Label(w, win[1], 10);
  Queue(w, win[1], VStaInfo_LoadSpeciesName(species), 65, 1, COL_VALUE);
  // Only the label is printed here. The types themselves are sprites, placed by VStaInfo_Draw.
  Label(w, win[2], 12);
  // 4: the original trainer, coloured by the trainer's sex.
  Label(w, win[3], 13);
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, Heap(w));
  QVL_VskGetParam(c, P_OT_NAME, name);
  QJL_WordSetSetStrbuf(words, 0, name, 0, TRUE);
  QJL_StrBufFree(name);
  const u32 sex = Param(c, P_OT_SEX);
  VStatus_PrintFormattedToWindow(w, win[3], words, 14, 65, 1, sex == 0 ? COL_FEMALE : sex == 1 ? COL_ACCENT : COL_VALUE);
  // 5: the ID number's low half.
  Label(w, win[4], 15);
  // The low 16 bits reach 65535 at most, which is why five digits are enough: 65578 leaves 42 and
  // prints as 00042.
  WordSetNumber(words, 0, (s32)(Param(c, P_ID) & 0xFFFF), 5, NUMBER_ZEROS, TRUE);
  VStatus_PrintFormattedToWindow(w, win[4], words, 16, 65, 1, COL_VALUE);
  // 6-9: experience and the bar.
  const u32 level = Param(c, P_LEVEL), points = Param(c, P_EXP), form = Param(c, P_FORM);
  const u32 next = QVL_UtilGetVskLvExp(species, form, level + 1), cur = QVL_UtilGetVskLvExp(species, form, level);
  // Nothing remains at level 100 or once points have reached the next step. VStaInfo_BarWidth
  // makes the same level test, so the figure looked up for level 101 is never shown.
  const u32 remaining = level >= MAX_LEVEL || next <= points ? 0 : next - points;
  Label(w, win[5], 17);
  WordSetNumber(words, 0, (s32)points, 7, NUMBER_LEFT, TRUE);
  VStatus_PrintFormattedToWindow(w, win[6], words, 18, 1, 1, COL_VALUE);
  Label(w, win[7], 19);
  // Two prints share this window: the fixed text at x 1 and the number at x 33.
  VStatus_PrintToWindow(w, win[8], 20, 1, 1, COL_VALUE);
  WordSetNumber(words, 0, (s32)remaining, 6, NUMBER_LEFT, TRUE);
  VStatus_PrintFormattedToWindow(w, win[8], words, 21, 33, 1, COL_VALUE);
  const u32 width = VStaInfo_BarWidth(level, points, cur, next);
  // The bar is drawn straight into its window's bitmap, three pixels high from row 3. A width of 0
  // draws nothing.
  if (width && win[VSTA_INFO_BAR_WINDOW])
    QJL_BitmapFillArea(BmpWin_GetBitmap(win[VSTA_INFO_BAR_WINDOW]), 0, 3, (u16)width, 3, VSTA_INFO_BAR_COLOUR);
  QJL_WordSetSystemFree(words);
}

// Builds the memo from the top down, with y as the running height: the nature line, then one
// sentence about where the creature came from, then the characteristic. For an egg it is the
// sentence and a hatching hint. Most of the work is choosing the sentence's message number, s.
void VStaInfo_PrintMemo(VStatusWork *w, VStaInfoWork *info, BoxVsk *c) {
  const u32 egg = Param(c, P_EGG), friendship = Param(c, P_FRIENDSHIP), fateful = Param(c, P_FATEFUL);
  const u32 origin = Param(c, P_ORIGIN), flag178 = Param(c, P_FLAG_178);
  u32 hatchPlace = Param(c, P_HATCH_PLACE), metPlace = Param(c, P_MET_PLACE);
  PlayerInfo *player = GetGameDataPlayerInfo(w->param->gameData);
  u32 transfer = 0;
  // One matching kind out of the four is enough; the result only matters for places 30010-30013
  // below.
  for (u32 k = 0; k < 4; k++)
    if (special_transfers(c, k, player) == 1) transfer = 1;
  const u32 own = QVL_UtilCheckForeignOT(c, player) ? 0 : 1;
  s32 y = 0;
  // The nature line takes the first 16 pixels. An egg has none, so its sentence starts at the top.
  if (!egg) {
    Queue(w, info->memoWindow, MemoText(info, Param(c, P_NATURE)), 1, 1, COL_VALUE);
    y = 16;
  }
  u32 s;
  if (egg) {
    // Four egg sentences, 84-87: the fateful ones are two higher, and a foreign trainer adds one.
    // 85 is therefore an ordinary egg from someone else.
    s = fateful ? (own ? 86 : 87) : (own ? 84 : 85);
  } else if (metPlace == 30001) {
    s = fateful ? 47 : 43;
    const u32 alt = fateful ? 45 : 41;
    // Place 30001 is replaced according to the creature's origin, and some origins also switch to
    // the other sentence. A fateful creature of origin 10 gets place 30007 and sentence 45. This
    // must happen before the place name is fetched.
    if (origin >= 1 && origin <= 3) metPlace = 30006;
    else if (origin == 4 || origin == 5) metPlace = 30004;
    else if (origin == 7 || origin == 8) metPlace = 30005, s = alt;
    else if (origin >= 10 && origin <= 12) metPlace = 30007, s = alt;
    else if (origin == 15) metPlace = 30008;
    else hatchPlace = 30009, s = alt;
  } else if (metPlace == 30015) {
    s = 41;
  } else if (metPlace >= 30010 && metPlace <= 30013 && transfer) {
    // Four places, four consecutive sentences: 30012 gives 51. Without a matching transfer these
    // places are handled by the general cases below.
    s = 49 + (metPlace - 30010);
  } else if (!fateful) {
    // A hatch place of 0 means there is no hatching to tell of, so the sentence covers only the
    // meeting.
    if (hatchPlace == 0) s = flag178 ? 53 : metPlace == 30002 ? 27 : 25;
    else s = hatchPlace <= 60000 ? 29 : 31;
  } else {
    s = hatchPlace != 0 ? 35 : 33;
  }
  // Here the foreign-trainer version of a sentence is the next message, so 25 becomes 26. Eggs
  // have already made that choice. Sentence 53 is picked only with flag178 set, so it is never
  // raised to 54, where the characteristics begin.
  if (!egg && !own && !flag178 && (metPlace < 30010 || metPlace > 30013)) s++;

  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  // All the slots are filled whichever sentence was chosen: 0-3 the meeting date and level, 4 its
  // place, 5-7 the hatching date and 8 its place.
  WordSetNumber(words, 0, (s32)Param(c, P_MET_DATE), 2, NUMBER_ZEROS, TRUE);
  WordSetNumber(words, 1, (s32)Param(c, P_MET_DATE + 1), 2, NUMBER_LEFT, TRUE);
  WordSetNumber(words, 2, (s32)Param(c, P_MET_DATE + 2), 2, NUMBER_LEFT, TRUE);
  WordSetNumber(words, 3, (s32)Param(c, P_MET_LEVEL), 3, NUMBER_LEFT, TRUE);
  if (QJL_StrBuf *p = VStaInfo_GetPlaceName(w, info, metPlace)) QJL_WordSetSetStrbuf(words, 4, p, 0, TRUE), QJL_StrBufFree(p);
  WordSetNumber(words, 5, (s32)Param(c, P_HATCH_DATE), 2, NUMBER_ZEROS, TRUE);
  WordSetNumber(words, 6, (s32)Param(c, P_HATCH_DATE + 1), 2, NUMBER_LEFT, TRUE);
  WordSetNumber(words, 7, (s32)Param(c, P_HATCH_DATE + 2), 2, NUMBER_LEFT, TRUE);
  if (QJL_StrBuf *p = VStaInfo_GetPlaceName(w, info, hatchPlace)) QJL_WordSetSetStrbuf(words, 8, p, 0, TRUE), QJL_StrBufFree(p);
  if (QJL_StrBuf *raw = MemoText(info, s)) {
    QJL_StrBuf *out = QJL_StrBufCreate(SENTENCE_CHARS, Heap(w));
    QJL_WordSetFormatStrbuf(words, out, raw);
    QJL_StrBufFree(raw);
    // Lines are counted before Queue, which frees the string. A three-line sentence moves y from
    // 16 to 64.
    const u32 lines = QJL_FontGetLineCount(out);
    Queue(w, info->memoWindow, out, 1, y + 1, COL_VALUE);
    y += 16 * (s32)lines;
  }
  QJL_WordSetSystemFree(words);

  if (egg) {
    // The limits are inclusive: 5 gives message 88, 6 gives 89, 40 gives 90 and 41 gives 91. An
    // egg stops here, with no characteristic.
    const u32 m = friendship <= 5 ? 88 : friendship <= 10 ? 89 : friendship <= 40 ? 90 : 91;
    Queue(w, info->memoWindow, MemoText(info, m), 1, y + 1, COL_VALUE);
    return;
  }
  // The characteristic: the first strict maximum in this creature's order.
  const u32 start = Param(c, P_PERSONALITY) % 6;
  u32 best = 0, stat = 0;
  for (u32 i = 0; i < 6; i++) {
    const u32 st = sMemoStatOrder[start][i] % 6;
    const u32 v = Param(c, sMemoStatParams[st]);
    // Ties keep the stat looked at first, so the starting row decides between equal values. If all
    // six are 0, stat and best stay 0 and message 54 is used.
    if (v > best) best = v, stat = st;
  }
  // Five messages for each stat, chosen by the value's remainder: stat 2 with value 31 gives 54 +
  // 10 + 1 = 65. The highest possible is 83, just below the egg sentences.
  Queue(w, info->memoWindow, MemoText(info, 54 + 5 * stat + best % 5), 1, y + 1, COL_VALUE);
}

// Puts up what VStaInfo_Load prepared, so it has to come after it. The screens are pasted first,
// then the windows, and the type icons last.
void VStaInfo_Draw(VStatusWork *w, VStaInfoWork *info) {
  if (!info) return;
  const BOOL egg = w->isEgg != 0;
  Paste(info->screens[egg ? SCREEN_EGG : SCREEN_INFO], LAYER_PAGE, 24);
  Paste(info->screens[SCREEN_SUB], LAYER_SUB_2, 24);
  Paste(info->screens[SCREEN_TAB], LAYER_SUB_1, 3);
  for (BmpWin *win : info->windows) Transfer(win);
  Transfer(info->memoWindow);
  // Queued once for each layer, after all its windows have written their part of the map.
  QJL_BGSysQueueScrLoad(LAYER_INFO);
  QJL_BGSysQueueScrLoad(LAYER_MEMO);
  BoxVsk *c = VStatus_GetBoxVsk(w);
  if (egg || !c) {
    HideTypes(w);
  } else {
    const u32 t1 = Param(c, P_TYPE_1), t2 = Param(c, P_TYPE_2);
    ShowType(w, 0, t1, 96);
    // For a single type both parameters are equal. The second icon is then hidden explicitly, as
    // it may still be showing from the creature before.
    if (t1 != t2) ShowType(w, 1, t2, 130);
    else if (w->typeActors[1]) ClActor_SetVisible(w->typeActors[1], FALSE);
  }
  if (ClActor *tab = w->barActors[VSTATUS_BAR_INFO]) ClActor_SetSequence(tab, TAB_SEQ_ON);
}

void VStaInfo_Clear(VStatusWork *w, VStaInfoWork *) {
  if (QJL_BGSysIsScrHeapExists(LAYER_INFO)) {
    // Only the top 21 rows are emptied, because this layer also carries the button bar in rows
    // 21-23. The memo's layer is cleared whole. The windows themselves stay allocated until
    // VStaInfo_Unload.
    QJL_BGSysFillScrArea(LAYER_INFO, 0, 0, 0, 19, 21, 16);
    QJL_BGSysQueueScrLoad(LAYER_INFO);
  }
  if (QJL_BGSysIsScrHeapExists(LAYER_MEMO)) {
    QJL_BGSysClearScr(LAYER_MEMO);
    QJL_BGSysQueueScrLoad(LAYER_MEMO);
  }
  HideTypes(w);
  if (ClActor *tab = w->barActors[VSTATUS_BAR_INFO]) ClActor_SetSequence(tab, TAB_SEQ_OFF);
}

} // namespace QZ_NS
