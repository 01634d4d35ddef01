// The creature entry display: its frames, label pictures and text windows,
// the entry's texts in the game's language or another, the picture in two
// slots, the registration's silhouette, reveal and slide, hiding, and the
// background's slow drift.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vosk_voice.h"
#include "m2/voskgra.h"
#include "m2/voskzuv_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct VoskzuvInfoWindowRect {
  // Position and size in tiles of 8 pixels, in the byte order the table stores them.
  u8 x, y, width, height;
};

// Indexed by ARC_GRAPHICS, ARC_SEARCH and ARC_FONT in that order, since LoadResources opens
// entries 0 to 2 straight into the same archive slots.
QZ_MACHDATA static u16 sArcIds[3] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sArcIds", sArcIds, "u16")
QZ_MACHDATA static u16 sMsgBanks[VOSKZUV_INFO_BANKS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sMsgBanks", sMsgBanks, "u16")
QZ_MACHDATA static u32 sLabelMessages[VOSKZUV_INFO_LABELS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sLabelMessages", sLabelMessages, "u32")
QZ_MACHDATA static u16 sHeightX[VOSKZUV_INFO_LANGUAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sHeightX", sHeightX, "u16")
QZ_MACHDATA static u16 sWeightX[VOSKZUV_INFO_LANGUAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sWeightX", sWeightX, "u16")
QZ_MACHDATA static u16 sEntryX[VOSKZUV_INFO_LANGUAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sEntryX", sEntryX, "u16")
QZ_MACHDATA static VoskzuvInfoWindowRect sWindowRects[VOSKZUV_INFO_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sWindowRects", sWindowRects, "u8")

namespace {

enum : u32 {
  ARC_GRAPHICS = 0,
  ARC_SEARCH = 1,
  ARC_FONT = 2,
  ARC_UI = 3,
  ARC_VOSKGRA = 4,
  ARC_FOOTPRINT = 5,
  ARC_FOOTPRINT_FORM = 6,
  LABEL_ARC = 157,
  MSG_ARC = 2,
  // members of archive 0
  FILE_BG_PALETTE = 9,
  FILE_BG_CHARS = 26,
  FILE_LABEL_SCREEN = 41,
  FILE_BACK_SCREEN = 32,
  FILE_IDLE_PALETTE = 2,
  FILE_IDLE_CHARS = 12,
  FILE_IDLE_SCREEN = 37,
  // Read from the ARC_SEARCH archive, not from archive 0.
  FILE_FORM_CHAIN = 0,
  // Read from the ARC_FONT archive.
  FILE_TEXT_PALETTE = 5,
  // Member of LABEL_ARC, which is opened by number and has no slot among the handles.
  LABEL_PICTURE = 26,
  // banks
  BANK_LABELS = 0,
  BANK_CATEGORY = 1,
  BANK_HEIGHT = 2,
  BANK_WEIGHT = 3,
  BANK_ENTRY = 4,
  // From here the banks are per language and the code adds the language index to the base. The
  // bases lie six apart, so indices 0 to 5 stay within their group: the height bank of language 2
  // is 11 + 2 = 13.
  BANK_L_CATEGORY = 5,
  BANK_L_HEIGHT = 11,
  BANK_L_WEIGHT = 17,
  BANK_L_ENTRY = 23,
  BANK_L_NAME = 29,
  MSG_HEADER = 144,
  // labels
  LABEL_NUMBER = 0,
  LABEL_NO_NUMBER = 1,
  LABEL_HEIGHT = 2,
  LABEL_WEIGHT = 3,
  // Per-language labels work like the banks: base plus language index, heights from 4 and weights
  // from 10.
  LABEL_L_HEIGHT = 4,
  LABEL_L_WEIGHT = 10,
  // windows
  WIN_HEADER = 0,
  WIN_NAME = 1,
  WIN_SIZE = 2,
  WIN_TEXT = 3,
  TEXT_PALETTE = 3,
  COLOUR_WHITE = 0x3C40,
  COLOUR_DARK = 0x440,
  ALIGN_LEFT = 0,
  ALIGN_RIGHT = 1,
  ALIGN_CENTRE = 2,
  TEXT_CHARS = 128,
  // Marks a species without a regional number. It can't clash with a national number, since those
  // end at LAST_SPECIES.
  REGIONAL_NONE = 999,
  LAST_SPECIES = 649,
  FORM_SPECIES_A = 487,
  FORM_SPECIES_B = 492,
  FORM_ENTRY_A = 494,
  FORM_ENTRY_B = 495,
  CRY_PAN = 64,
  SCROLL_ADD_X = 1,
  SCROLL_SET_Y = 3,
  HIDE_SCROLL = 256,
  CELL_KIND = 0,
  FLIP_H = 1,
  PERSONAL_NO_FLIP = 34,
  PARAM_PERSONALITY = 0,
  PARAM_SPECIES = 5,
  PARAM_FORM = 111,
};

// Positions and frame counts of the presentation.
enum : s32 {
  // Counted in calls of Update, as are the steps of the reveal and the slide.
  REVEAL_WAIT = 15,
  REVEAL_START = 136,
  REVEAL_END = 16,
  SLIDE_X = 128,
  SLIDE_Y = 72,
  PICTURE_X = 50,
};

HeapID Heap(const VoskzuvInfo *info) { return (HeapID)info->heapId; }

// Species the tables hold; others show nothing and are looked up nowhere.
bool Listed(u32 species) { return species >= 1 && species <= LAST_SPECIES; }

// Loads a bank on first use and keeps it until Free. A load that gives null is tried again on the
// next call, and PrintMessage ignores a null bank.
QJL_MsgData *Bank(VoskzuvInfo *info, u32 bank) {
  if (bank >= VOSKZUV_INFO_BANKS) return nullptr;
  if (!info->banks[bank]) info->banks[bank] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, sMsgBanks[bank], Heap(info));
  return info->banks[bank];
}

// Tells Free which banks are borrowed. LoadResources puts the caller's pointers in their slots
// before Bank can fill them, so a non-null caller pointer means the slot still holds the caller's
// bank. Where the caller gave null, the slot holds a bank loaded here, which must be freed.
bool CallerBank(const VoskzuvInfo *info, u32 bank) {
  return (bank == BANK_CATEGORY && info->msgCategory) || (bank == BANK_HEIGHT && info->msgHeight) ||
         (bank == BANK_WEIGHT && info->msgWeight);
}

// Replaces the record with the one for the current species and form, so both fields must be set
// first. An unlisted species leaves null, which ClampForm and LoadSprite allow for.
void LoadPersonal(VoskzuvInfo *info) {
  if (info->personal) QVL_PersonalFree(info->personal);
  info->personal = Listed(info->species) ? QVL_PersonalLoad(info->species, info->form, Heap(info)) : nullptr;
}

// A form the species doesn't have shows form 0.
void ClampForm(VoskzuvInfo *info) {
  // With no record at all the form also falls back to 0. Example: form 3 of a species with 2 forms
  // becomes 0, and the record is loaded again because the old one was fetched for form 3.
  if (!info->personal || info->form >= QVL_PersonalGetParam(info->personal, PERSONAL_FORM_COUNT)) {
    if (info->form != 0) {
      info->form = 0;
      LoadPersonal(info);
    }
  }
}

void VoskzuvInfo_LoadResources(VoskzuvInfo *info) {
  for (u32 i = 0; i < 3; i++) info->archives[i] = QJL_ArcSysCreateFileHandle(sArcIds[i], Heap(info));
  info->archives[ARC_UI] = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(info));
  info->archives[ARC_VOSKGRA] = MakeVoskGraArcHandle(Heap(info));
  info->archives[ARC_FOOTPRINT] = QJL_ArcSysCreateFileHandle(VoskzuvInfo_GetFootprintArcId(), Heap(info));
  info->archives[ARC_FOOTPRINT_FORM] = QJL_ArcSysCreateFileHandle(VoskzuvInfo_GetFootprintFormArcId(), Heap(info));
  // These slots are filled before the first Bank call, so a bank that was passed in is used as it
  // is and one left null is loaded when needed.
  info->banks[BANK_CATEGORY] = info->msgCategory;
  info->banks[BANK_HEIGHT] = info->msgHeight;
  info->banks[BANK_WEIGHT] = info->msgWeight;
  LoadPersonal(info);
  // The labels are kept as strings for the life of the display, because PrintEntry and PrintNumber
  // use them again for each creature.
  if (QJL_MsgData *labels = Bank(info, BANK_LABELS))
    for (u32 i = 0; i < VOSKZUV_INFO_LABELS; i++) info->labels[i] = QJL_MsgDataLoadStrbufNew(labels, sLabelMessages[i]);
}

// The characters and the window's map go first, then the frame's whole screen is sent. A window
// that couldn't be made is null and is skipped.
void SendWindow(BmpWin *w) {
  if (!w) return;
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(w));
}

// Both label windows cover the same tiles, so sending one replaces the other on screen and their
// bitmaps never need redrawing.
void SendLabel(VoskzuvInfo *info) { SendWindow(info->caught ? info->labelCaught : info->labelSeen); }

void VoskzuvInfo_InitLabelWindows(VoskzuvInfo *info) {
  QJL_Bitmap *picture = QJL_G2DIOLoadBitmap(LABEL_ARC, LABEL_PICTURE, FALSE, Heap(info));
  info->labelCaught = BmpWin_CreateDynamic(info->labelFrame, 12, 4, 4, 3, 0, 0);
  info->labelSeen = BmpWin_CreateDynamic(info->labelFrame, 12, 4, 4, 3, 0, 0);
  // The picture must hold every piece: a smaller one leaves the labels clear.
  if (picture && picture->width >= 256 && picture->height >= 24) {
    // The caught label lies in the picture as one 32 by 24 block and is copied whole.
    if (info->labelCaught)
      QJL_BitmapCopyArea(picture, BmpWin_GetBitmap(info->labelCaught), 8, 0, 0, 0, 32, 24, COLOUR_KEY_NONE);
    // The seen label is put together from five pieces in three rows of 8 pixels: one piece 32
    // wide, then twice a piece of 8 beside one of 24. The furthest piece ends at x 248 + 8 = 256
    // and the lowest at y 16 + 8 = 24, hence the size test above.
    if (info->labelSeen) {
      QJL_Bitmap *seen = BmpWin_GetBitmap(info->labelSeen);
      QJL_BitmapCopyArea(picture, seen, 168, 8, 0, 0, 32, 8, COLOUR_KEY_NONE);
      QJL_BitmapCopyArea(picture, seen, 248, 8, 0, 8, 8, 8, COLOUR_KEY_NONE);
      QJL_BitmapCopyArea(picture, seen, 40, 16, 8, 8, 24, 8, COLOUR_KEY_NONE);
      QJL_BitmapCopyArea(picture, seen, 128, 0, 0, 16, 8, 8, COLOUR_KEY_NONE);
      QJL_BitmapCopyArea(picture, seen, 88, 16, 8, 16, 24, 8, COLOUR_KEY_NONE);
    }
  }
  // The windows hold their own copies of the pixels by now.
  if (picture) QJL_BitmapFree(picture);
  SendLabel(info);
}

// Must run before the first PrintEntry: EntryOf reads the form chain loaded here, and text printed
// to a missing window is dropped.
void VoskzuvInfo_InitWindows(VoskzuvInfo *info) {
  if (QJL_ArcTool *search = info->archives[ARC_SEARCH]) {
    u32 length = 0;
    info->formChain = (s16 *)QJL_ArcToolReadHeapNewLZGetLen(search, FILE_FORM_CHAIN, TRUE, Heap(info), &length);
    // The length is in bytes and the links are 16 bits wide, so 1300 bytes give 650 links.
    info->formChainCount = info->formChain ? length / 2 : 0;
  }
  // The text palette goes to byte 3 * 32 = 96, directly behind the three background palettes that
  // Create loads.
  if (info->archives[ARC_FONT])
    QJL_G2DIOLoadArcVCLR(info->archives[ARC_FONT], FILE_TEXT_PALETTE, info->paletteType, 0, TEXT_PALETTE * 32, 32,
                         Heap(info));
  for (u32 i = 0; i < VOSKZUV_INFO_WINDOWS; i++) {
    const VoskzuvInfoWindowRect &r = sWindowRects[i];
    // Counts as sent until an entry is printed, so FlushWindows leaves the empty window alone.
    info->windowFlushed[i] = TRUE;
    // An empty rectangle, or one reaching outside 32 by 32 tiles, gets no window. Its pointer
    // stays null, which the printing, flushing and freeing code tests for.
    if (!r.width || !r.height || r.x + r.width > 32 || r.y + r.height > 32) continue;
    info->windows[i] = BmpWin_CreateDynamic(info->textFrame, r.x, r.y, r.width, r.height, TEXT_PALETTE, 0);
    if (info->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(info->windows[i]), 0);
  }
}

// The entry number of the species' form: the form chain followed `form`
// times; a chain that ends first (or links past its member) is the species.
u32 EntryOf(const VoskzuvInfo *info) {
  // Example: with species 10, chain[10] = 650 and chain[650] = 651, form 1 gives 650 and form 2
  // gives 651. If chain[650] were 0, form 2 would give 10 again. The bound is tested before the
  // link is read, so a bad link can't index past the member.
  u32 e = info->species;
  for (u32 i = 0; i < info->form; i++) {
    if (!info->formChain || e >= info->formChainCount || info->formChain[e] <= 0) return info->species;
    e = (u32)info->formChain[e];
  }
  return e ? e : info->species;
}

// The meaning of x depends on the alignment: the left edge for ALIGN_LEFT, the right edge for
// ALIGN_RIGHT, and ignored for ALIGN_CENTRE. A text 40 pixels wide, right-aligned at 101, starts
// at 61; centred in a window of 32 tiles it starts at (256 - 40) / 2 = 108.
void VoskzuvInfo_PrintStrbuf(VoskzuvInfo *info, u32 window, const QJL_StrBuf *str, s32 x, s32 y, u32 align,
                             u16 colour) {
  BmpWin *w = window < VOSKZUV_INFO_WINDOWS ? info->windows[window] : nullptr;
  if (!w || !str || !info->font) return;
  const s32 width = (s32)QJL_FontGetBlockWidth(str, info->font, 0);
  if (align == ALIGN_RIGHT) x -= width;
  else if (align == ALIGN_CENTRE) x = ((s32)BmpWin_GetSizeX(w) * 8 - width) / 2;
  // The text goes through the print queue, so the bitmap may be unfinished on return. FlushWindows
  // waits for it before sending the window.
  PrintQueue_PrintColor(info->printQueue, BmpWin_GetBitmap(w), x, y, str, info->font, colour);
}

// A message, its word slots filled from `words` when given.
void VoskzuvInfo_PrintMessage(VoskzuvInfo *info, u32 window, QJL_MsgData *bank, u32 message, QJL_WordSet *words,
                              s32 x, s32 y, u32 align, u16 colour) {
  if (!bank) return;
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(bank, message);
  if (!text) return;
  if (words) {
    // The message keeps its slots unfilled, so the filled text needs a second string, with room
    // for TEXT_CHARS characters.
    QJL_StrBuf *expanded = QJL_StrBufCreate(TEXT_CHARS, Heap(info));
    QJL_WordSetFormatStrbuf(words, expanded, text);
    VoskzuvInfo_PrintStrbuf(info, window, expanded, x, y, align, colour);
    QJL_StrBufFree(expanded);
  } else {
    VoskzuvInfo_PrintStrbuf(info, window, text, x, y, align, colour);
  }
  QJL_StrBufFree(text);
}

// The number line: the regional or national number, or label 1 outside
// the regional index.
void PrintNumber(VoskzuvInfo *info, BOOL narrow) {
  // The species indexes the regional table, so callers must have checked it with Listed, as both
  // entry printers do.
  u32 number = info->species;
  if (!info->nationalNumbering) {
    // The table is loaded for this one lookup and released at once. If it can't be loaded, the
    // line shows the same label as a species without a regional number.
    u16 *regional = QVL_PersonalLoadDuzivuzeRudTable(Heap(info), nullptr);
    number = regional ? (u32)regional[info->species] : (u32)REGIONAL_NONE;
    if (regional) QJL_HeapFree(regional);
  }
  if (number == REGIONAL_NONE) {
    VoskzuvInfo_PrintStrbuf(info, WIN_NAME, info->labels[LABEL_NO_NUMBER], 8, 5, ALIGN_LEFT, COLOUR_DARK);
    return;
  }
  if (!info->labels[LABEL_NUMBER]) return;
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(info));
  // Three digits padded with zeros, so 25 is written as 025.
  WordSetNumber(words, 0, (s32)number, 3, NUMBER_ZEROS, narrow);
  QJL_StrBuf *expanded = QJL_StrBufCreate(TEXT_CHARS, Heap(info));
  QJL_WordSetFormatStrbuf(words, expanded, info->labels[LABEL_NUMBER]);
  VoskzuvInfo_PrintStrbuf(info, WIN_NAME, expanded, 8, 5, ALIGN_LEFT, COLOUR_DARK);
  QJL_StrBufFree(expanded);
  QJL_WordSetSystemFree(words);
}

void MarkUnflushed(VoskzuvInfo *info);

// Queues the texts over whatever the windows hold, so they must be blank beforehand: InitWindows,
// ClearDisplay and ClearWindows see to that. For a creature that isn't caught, message 0 takes the
// place of category, height, weight and entry text, while number and name still show.
void VoskzuvInfo_PrintEntry(VoskzuvInfo *info) {
  if (!Listed(info->species)) return;
  // The form's entry number selects height, weight and entry text. Name and category go by the
  // species, whatever the form.
  const u32 e = EntryOf(info);
  if (info->kind == VOSKZUV_INFO_KIND_REGIST)
    VoskzuvInfo_PrintMessage(info, WIN_HEADER, Bank(info, BANK_LABELS), MSG_HEADER, nullptr, 0, 5, ALIGN_CENTRE,
                             COLOUR_WHITE);
  PrintNumber(info, TRUE);
  if (g_QVLSpeciesNamesResident) {
    QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, info->species);
    VoskzuvInfo_PrintStrbuf(info, WIN_NAME, name, 48, 5, ALIGN_LEFT, COLOUR_DARK);
    if (name) QJL_StrBufFree(name);
  }
  VoskzuvInfo_PrintMessage(info, WIN_NAME, Bank(info, BANK_CATEGORY), info->caught ? info->species : 0, nullptr, 0,
                           22, ALIGN_CENTRE, COLOUR_DARK);
  VoskzuvInfo_PrintStrbuf(info, WIN_SIZE, info->labels[LABEL_HEIGHT], 0, 4, ALIGN_LEFT, COLOUR_DARK);
  VoskzuvInfo_PrintStrbuf(info, WIN_SIZE, info->labels[LABEL_WEIGHT], 0, 20, ALIGN_LEFT, COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_SIZE, Bank(info, BANK_HEIGHT), info->caught ? e : 0, nullptr, 101, 4,
                           ALIGN_RIGHT, COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_SIZE, Bank(info, BANK_WEIGHT), info->caught ? e : 0, nullptr, 102, 20,
                           ALIGN_RIGHT, COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_TEXT, Bank(info, BANK_ENTRY), info->caught ? e : 0, nullptr, 2, 5, ALIGN_LEFT,
                           COLOUR_WHITE);
  MarkUnflushed(info);
}

// The counterpart of PrintEntry for one of the language banks. It doesn't follow the form chain:
// two species have fixed entry numbers for their other forms, and these are used for height and
// weight alone. Category and entry text go by the species.
void VoskzuvInfo_PrintEntryInLanguage(VoskzuvInfo *info, u32 l) {
  if (!Listed(info->species) || l >= VOSKZUV_INFO_LANGUAGES) return;
  u32 e = info->species;
  // Species 487 in form 1 reads height and weight from entry 494, and species 492 from 495. Other
  // species keep their own number in every form.
  if (info->species == FORM_SPECIES_A && info->form != 0) e = FORM_ENTRY_A;
  else if (info->species == FORM_SPECIES_B && info->form != 0) e = FORM_ENTRY_B;
  const u32 shown = info->caught ? info->species : 0;
  if (info->kind == VOSKZUV_INFO_KIND_REGIST)
    VoskzuvInfo_PrintMessage(info, WIN_HEADER, Bank(info, BANK_LABELS), MSG_HEADER, nullptr, 0, 5, ALIGN_CENTRE,
                             COLOUR_WHITE);
  PrintNumber(info, l != 0);
  VoskzuvInfo_PrintMessage(info, WIN_NAME, Bank(info, BANK_L_NAME + l), info->species, nullptr, 48, 5, ALIGN_LEFT,
                           COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_NAME, Bank(info, BANK_L_CATEGORY + l), shown, nullptr, 0, 22, ALIGN_CENTRE,
                           COLOUR_DARK);
  VoskzuvInfo_PrintStrbuf(info, WIN_SIZE, info->labels[LABEL_L_HEIGHT + l], 0, 4, ALIGN_LEFT, COLOUR_DARK);
  VoskzuvInfo_PrintStrbuf(info, WIN_SIZE, info->labels[LABEL_L_WEIGHT + l], 0, 20, ALIGN_LEFT, COLOUR_DARK);
  // The right edge of the value comes from a table by language, where PrintEntry has the fixed 101
  // and 102.
  VoskzuvInfo_PrintMessage(info, WIN_SIZE, Bank(info, BANK_L_HEIGHT + l), info->caught ? e : 0, nullptr, sHeightX[l],
                           4, ALIGN_RIGHT, COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_SIZE, Bank(info, BANK_L_WEIGHT + l), info->caught ? e : 0, nullptr, sWeightX[l],
                           20, ALIGN_RIGHT, COLOUR_DARK);
  VoskzuvInfo_PrintMessage(info, WIN_TEXT, Bank(info, BANK_L_ENTRY + l), shown, nullptr, sEntryX[l], 5, ALIGN_LEFT,
                           COLOUR_WHITE);
  MarkUnflushed(info);
}

// Called from each Update of a display with text, so a window goes out once, as soon as its text
// is complete.
void VoskzuvInfo_FlushWindows(VoskzuvInfo *info) {
  for (u32 i = 0; i < VOSKZUV_INFO_WINDOWS; i++) {
    BmpWin *w = info->windows[i];
    if (info->windowFlushed[i] || !w) continue;
    // The queue still has text to draw here. Sending now would show a half-drawn window and, once
    // flagged, it wouldn't be sent again; the flag stays clear and the next call retries.
    if (PrintQueue_IsBitmapPending(info->printQueue, BmpWin_GetBitmap(w))) continue;
    SendWindow(w);
    info->windowFlushed[i] = TRUE;
  }
}

// Marks the windows as changed and tries to send them at once. Those with text still queued are
// left to later Updates.
void MarkUnflushed(VoskzuvInfo *info) {
  for (u32 i = 0; i < VOSKZUV_INFO_WINDOWS; i++) info->windowFlushed[i] = FALSE;
  VoskzuvInfo_FlushWindows(info);
}

// Types and footprint go to the slots that typeSet and footprintSlot name, so ChangeCreature
// switches those before it calls this.
void VoskzuvInfo_ShowEntry(VoskzuvInfo *info) {
  VoskzuvInfo_ShowTypes(info, VOSKZUV_INFO_GAME_LANGUAGE, info->typeSet);
  VoskzuvInfo_LoadFootprint(info, info->species, info->form, info->footprintSlot);
  VoskzuvInfo_SetFootprintsVisible(info, info->caught);
  VoskzuvInfo_PrintEntry(info);
}

void VoskzuvInfo_ShowEntryInLanguage(VoskzuvInfo *info, u32 l) {
  VoskzuvInfo_ShowTypes(info, l, info->typeSet);
  VoskzuvInfo_LoadFootprint(info, info->species, info->form, info->footprintSlot);
  VoskzuvInfo_SetFootprintsVisible(info, info->caught);
  VoskzuvInfo_PrintEntryInLanguage(info, l);
}

// The actor goes before the characters, palette and cells it was created from. The ids return to
// -1, so a second call for the same slot does nothing.
void UnloadSprite(VoskzuvInfo *info, u32 slot) {
  if (info->sprites[slot]) ClActor_Delete(info->sprites[slot]);
  info->sprites[slot] = nullptr;
  if (info->spriteChars[slot] >= 0) ClActSys_FreeChars((u32)info->spriteChars[slot]);
  if (info->spritePalettes[slot] >= 0) ClActSys_FreePltt((u32)info->spritePalettes[slot]);
  if (info->spriteCells[slot] >= 0) ClActSys_FreeCellAnims((u32)info->spriteCells[slot]);
  info->spriteChars[slot] = info->spritePalettes[slot] = info->spriteCells[slot] = -1;
}

// The slot must be empty on entry, since its ids are overwritten. The other slot's picture is only
// hidden; its resources stay until ChangeCreature comes round to that slot or Free runs.
void VoskzuvInfo_LoadSprite(VoskzuvInfo *info, s32 x, s32 y, u32 slot) {
  info->spriteSlot = slot;
  if (ClActor *other = info->sprites[slot ^ 1]) ClActor_SetVisible(other, FALSE);
  if (!Listed(info->species)) return;
  QJL_ArcTool *gra = info->archives[ARC_VOSKGRA];
  if (gra) {
    info->spriteChars[slot] = VoskGra_LoadClActChars(gra, info->species, info->form, info->sex, info->colour, 0, 0,
                                                     info->personality, info->screen, Heap(info));
    // Each slot has its own 32-byte palette, so slot 1 loads at offset 32 and leaves the colours
    // of the picture in slot 0 untouched.
    info->spritePalettes[slot] = VoskGra_LoadClActPalette(gra, info->species, info->form, info->sex, info->colour, 0,
                                                          0, info->screen, slot * 32, Heap(info));
  }
  info->spriteCells[slot] = VoskGra_LoadClActCellAnims(CELL_KIND, Heap(info));
  // If one part is missing no actor is made. The parts that did load keep their ids, and
  // UnloadSprite releases them later.
  if (info->spriteChars[slot] < 0 || info->spritePalettes[slot] < 0 || info->spriteCells[slot] < 0 ||
      !info->actorUnit)
    return;
  const ClActorSetup setup = {(s16)x, (s16)y, 0, 0, 0};
  ClActor *a = ClActor_Create(info->actorUnit, (u16)info->spriteChars[slot], (u16)info->spritePalettes[slot],
                              (u16)info->spriteCells[slot], &setup, (u16)info->screen, Heap(info));
  info->sprites[slot] = a;
  if (!a) return;
  if (info->kind == VOSKZUV_INFO_KIND_DETAIL) ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  // The picture is mirrored by default, also when there is no personal record; a set
  // PERSONAL_NO_FLIP keeps it as drawn.
  if (!info->personal || !QVL_PersonalGetParam(info->personal, PERSONAL_NO_FLIP)) ClActor_SetFlip(a, FLIP_H, TRUE);
}

s32 PictureX(const VoskzuvInfo *info) { return info->kind == VOSKZUV_INFO_KIND_PICTURE ? (s32)SLIDE_X : (s32)PICTURE_X; }

// The queue is emptied first, or text still waiting would be drawn into the blanked bitmaps. The
// screen itself changes only when the windows are next sent.
void ClearWindows(VoskzuvInfo *info) {
  PrintQueue_Clear(info->printQueue);
  for (u32 i = 0; i < VOSKZUV_INFO_WINDOWS; i++)
    if (info->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(info->windows[i]), 0);
}

// Works on the current footprint slot and type set, which ChangeCreature has already switched to
// the pair about to be filled.
void VoskzuvInfo_ClearDisplay(VoskzuvInfo *info) {
  ClearWindows(info);
  VoskzuvInfo_UnloadFootprint(info, info->footprintSlot);
  VoskzuvInfo_FreeTypeActors(info, info->typeSet);
}

// Update only sets the request bit and the scroll itself happens here, in the vertical blank.
// Clearing the bit keeps it to one pixel per request.
void VBlankTask(QJL_TCB *, void *work) {
  VoskzuvInfo *info = (VoskzuvInfo *)work;
  if (info->vblankScroll & 1) {
    QJL_BGSysMoveBG(info->backFrame, SCROLL_ADD_X, 1);
    info->vblankScroll &= (u8)~1u;
  }
}

void PlayCry(const VoskzuvInfo *info) { VoskVoice_Play(info->species, info->form, CRY_PAN, FALSE, 0, 0, FALSE, nullptr); }

// The window spans x 0 to 100, with PICTURE_X in its middle, and y 8 down to revealBottom.
void SetRevealWindow(const VoskzuvInfo *info) { G2_SetWnd0Position(0, 8, 100, (u32)info->revealBottom); }

// Takes one step per Update. A registration waits for Start, then goes through WAIT, REVEAL,
// WAIT_READY and SLIDE to DONE. A picture display goes from WAIT_CRY to DONE. A detail display
// stays in its own state, which does nothing here.
void Present(VoskzuvInfo *info) {
  switch (info->state) {
  case VOSKZUV_INFO_STATE_WAIT:
    if (++info->waitCount >= REVEAL_WAIT) {
      info->waitCount = 0;
      info->state = VOSKZUV_INFO_STATE_REVEAL;
    }
    break;
  case VOSKZUV_INFO_STATE_REVEAL:
    // The lower edge climbs from 136 to 16 in 120 steps. Darkening applies inside the window
    // alone, so the picture regains its colours from the bottom up.
    info->revealBottom--;
    SetRevealWindow(info);
    if (info->revealBottom <= REVEAL_END) {
      // At the end the window and the darkening are both switched off, so that later sprites are
      // drawn normally, and then the cry plays.
      GX_SetVisibleWnd(0);
      G2_SetBlendBrightness(PLANE_OBJ, 0);
      PlayCry(info);
      info->state = VOSKZUV_INFO_STATE_WAIT_READY;
    }
    break;
  case VOSKZUV_INFO_STATE_WAIT_READY:
    // The flag is remembered, so a SetReady that came before the reveal ended lets the slide start
    // at once.
    if (info->ready) info->state = VOSKZUV_INFO_STATE_SLIDE;
    break;
  case VOSKZUV_INFO_STATE_SLIDE: {
    ClActor *a = info->sprites[info->spriteSlot];
    // Starting at the target means a missing actor ends the slide on the first step, and the
    // position is never set on a null actor.
    s16 x = SLIDE_X, y = SLIDE_Y;
    if (a) ClActor_GetSurfacePos(a, &x, &y, (u16)info->screen);
    if (x >= SLIDE_X && y >= SLIDE_Y) {
      info->state = VOSKZUV_INFO_STATE_DONE;
      break;
    }
    // At most one pixel per axis and step. A registration starts at (50, 72), so y is already
    // right and x needs 78 steps; the call after that sets DONE.
    if (x < SLIDE_X) x++;
    if (y < SLIDE_Y) y++;
    ClActor_SetSurfacePos(a, x, y, (u16)info->screen);
    break;
  }
  case VOSKZUV_INFO_STATE_WAIT_CRY:
    // Leaving for DONE makes this a single cry, however often it is requested.
    if (info->cryRequested) {
      PlayCry(info);
      info->state = VOSKZUV_INFO_STATE_DONE;
    }
    break;
  default: break;
  }
}

// An area packs two numbers: the low half is the start, which Create also passes to the screen
// loads, and the high half is the size. 0x00800010 means start 16, size 128. Zero means nothing
// was loaded.
void FreeCharArea(u32 layer, u32 area) {
  if (area) QJL_BGSysFreeCharMemory(layer, area & 0xFFFF, area >> 16);
}

}  // namespace

// ---------------------------------------------------------------- the display

VoskzuvInfo *VoskzuvInfo_Create(HeapID heapId, u32 species, u32 form, u32 sex, u32 colour, u32 personality,
                                u32 nationalNumbering, u32 caught, u32 kind, u32 screen, u32 bgPriority,
                                ClActUnit *actorUnit, QJL_Font *font, PrintQueue *, QJL_MsgData *msgCategory,
                                QJL_MsgData *msgHeight, QJL_MsgData *msgWeight) {
  // Bank, UnloadSprite and Free test pointers that aren't set below, so the code relies on the
  // block starting out zeroed.
  VoskzuvInfo *info = (VoskzuvInfo *)QJL_HeapAlloc(heapId, sizeof(VoskzuvInfo), TRUE);
  info->heapId = (s16)heapId;
  info->species = (u16)species;
  info->form = (u16)form;
  info->sex = (u16)sex;
  info->colour = (u16)colour;
  info->personality = personality;
  info->nationalNumbering = nationalNumbering;
  info->caught = caught;
  info->kind = kind;
  info->screen = screen ? VOSKZUV_INFO_SCREEN_SUB : VOSKZUV_INFO_SCREEN_MAIN;
  info->bgPriority = (u8)bgPriority;
  info->actorUnit = actorUnit;
  info->font = font;
  info->msgCategory = msgCategory;
  info->msgHeight = msgHeight;
  info->msgWeight = msgWeight;
  // The display owns this queue: Update runs it and Free releases it.
  info->printQueue = PrintQueue_CreateDefault(heapId);
  // Zero counts as a valid id in UnloadSprite, so an empty slot needs -1.
  for (u32 s = 0; s < 2; s++) info->spriteChars[s] = info->spritePalettes[s] = info->spriteCells[s] = -1;
  const bool sub = info->screen == VOSKZUV_INFO_SCREEN_SUB;
  info->paletteType = sub ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG;
  info->textFrame = sub ? 7 : 3;
  info->labelFrame = sub ? 6 : 2;
  info->backFrame = sub ? 4 : 0;
  // A lower priority number is drawn in front: text over labels over background. With bgPriority 1
  // the frames get 1, 2 and 3; as the hardware ends at 3, bgPriority shouldn't exceed 1.
  QJL_BGSysSetBGPriority(info->textFrame, info->bgPriority);
  QJL_BGSysSetBGPriority(info->labelFrame, info->bgPriority + 1u);
  QJL_BGSysSetBGPriority(info->backFrame, info->bgPriority + 2u);
  info->state = kind == VOSKZUV_INFO_KIND_REGIST    ? VOSKZUV_INFO_STATE_WAIT_START
                : kind == VOSKZUV_INFO_KIND_PICTURE ? VOSKZUV_INFO_STATE_WAIT_CRY
                                                    : VOSKZUV_INFO_STATE_DETAIL;
  // A detail display on the main screen sits 24 pixels higher: its picture is placed at y 72 - 24
  // = 48, and the frames are scrolled by the same amount further down.
  info->yOffset = kind == VOSKZUV_INFO_KIND_DETAIL && !sub ? -24 : 0;
  info->revealBottom = REVEAL_START;
  VoskzuvInfo_LoadResources(info);
  // Needs the record from LoadResources, and must come before the entry, footprint and picture are
  // loaded by form.
  ClampForm(info);

  if (QJL_ArcTool *gfx = info->archives[ARC_GRAPHICS]) {
    // 96 bytes are three palettes of 16 colours, numbers 0 to 2.
    QJL_G2DIOLoadArcVCLR(gfx, FILE_BG_PALETTE, info->paletteType, 0, 0, 96, heapId);
    info->labelChars = QJL_BGSysLoadArcVCGRDynamic(gfx, FILE_BG_CHARS, info->labelFrame, 4096, FALSE, heapId);
    QJL_G2DIOLoadVSCRSync(gfx, FILE_LABEL_SCREEN, info->labelFrame, 0, info->labelChars & 0xFFFF, 0, FALSE, heapId);
    info->backChars = QJL_BGSysLoadArcVCGRDynamic(gfx, FILE_BG_CHARS, info->backFrame, 4096, FALSE, heapId);
    QJL_G2DIOLoadVSCRSync(gfx, FILE_BACK_SCREEN, info->backFrame, 0, info->backChars & 0xFFFF, 0, FALSE, heapId);
    // The lower half of the background frame gets a second screen, from row 32 on. Hide scrolls by
    // 256 pixels, which is those 32 rows.
    if (kind == VOSKZUV_INFO_KIND_DETAIL && sub) {
      QJL_BGSysFillScrArea(info->labelFrame, 0, 0, 0, 32, 3, 0);
      // Palettes 4 and 5, behind the text palette 3. The two calls below give palette 4 to rows 32
      // to 52 and palette 5 to rows 53 to 55.
      QJL_G2DIOLoadArcVCLR(gfx, FILE_IDLE_PALETTE, info->paletteType, 0, 4 * 32, 64, heapId);
      info->extraChars = QJL_BGSysLoadArcVCGRDynamic(gfx, FILE_IDLE_CHARS, info->backFrame, 8192, FALSE, heapId);
      info->extraLoaded = TRUE;
      QJL_G2DIOLoadVSCRSync(gfx, FILE_IDLE_SCREEN, info->backFrame, 1024, info->extraChars & 0xFFFF, 0, FALSE, heapId);
      QJL_BGSysSetScrPaletteNo(info->backFrame, 0, 32, 32, 21, 4);
      QJL_BGSysSetScrPaletteNo(info->backFrame, 0, 53, 32, 3, 5);
    }
    // The glow's two ends: colours 1-5 of palettes 1 and 2.
    G2dPaletteData *pd = nullptr;
    // The palette file is read again because the colours are needed in memory, not just in palette
    // memory.
    if (void *file = QJL_G2DIOReadVCLRArc(gfx, FILE_BG_PALETTE, &pd, heapId)) {
      if (pd && pd->szByte >= 3 * 32) {
        const u16 *c = (const u16 *)pd->pRawData;
        for (u32 i = 0; i < VOSKZUV_INFO_GLOW_COLOURS; i++) {
          // A palette has 16 entries, so colour 1 of palette 1 is c[17] and colour 1 of palette 2
          // is c[33].
          info->glowFrom[i] = c[16 + 1 + i];
          info->glowTo[i] = c[32 + 1 + i];
        }
      }
      // The palette data is read through this file's block, so it is released only after the copy.
      QJL_HeapFree(file);
    }
  }
  VoskzuvInfo_InitLabelWindows(info);
  info->vblankTask = QJL_VBlankTCBAdd(VBlankTask, info, 1);
  VoskzuvInfo_InitTypeIcons(info);
  VoskzuvInfo_InitFootprints(info);
  // A picture display has no text windows and prints no entry here.
  if (kind != VOSKZUV_INFO_KIND_PICTURE) {
    VoskzuvInfo_InitWindows(info);
    VoskzuvInfo_ShowEntry(info);
  }
  if (kind == VOSKZUV_INFO_KIND_PICTURE) VoskzuvInfo_LoadSprite(info, SLIDE_X, SLIDE_Y, 0);
  else VoskzuvInfo_LoadSprite(info, PICTURE_X, SLIDE_Y + info->yOffset, 0);
  if (kind == VOSKZUV_INFO_KIND_REGIST) {
    // The silhouette: inside window 0 the sprites are darkened fully.
    SetRevealWindow(info);
    // Blend effects are allowed inside the window and barred outside, with the same layers shown
    // in both.
    G2_SetWnd0InsidePlane(0x1F, TRUE);
    G2_SetWndOutsidePlane(0x1F, FALSE);
    GX_SetVisibleWnd(1);
    G2_SetBlendBrightness(PLANE_OBJ, -16);
  }
  // Scrolling by -yOffset moves the frames by the same distance as the picture: an offset of -24
  // sets the scroll to 24, which lifts them 24 pixels.
  for (u32 layer : {(u32)info->labelFrame, (u32)info->backFrame, (u32)info->textFrame})
    QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, -info->yOffset);
  QJL_BGSysLoadScr(info->labelFrame);
  QJL_BGSysLoadScr(info->backFrame);
  return info;
}

// Reads what Create needs from a party member; a rare one gets colour 1.
VoskzuvInfo *VoskzuvInfo_CreateForPartyVsk(HeapID heapId, PartyVsk *partyVsk, u32 nationalNumbering, u32 caught,
                                           u32 kind, u32 screen, u32 bgPriority, ClActUnit *actorUnit, QJL_Font *font,
                                           PrintQueue *printQueue, QJL_MsgData *msgCategory, QJL_MsgData *msgHeight,
                                           QJL_MsgData *msgWeight) {
  const u32 species = VoskParty_GetParam(partyVsk, PARAM_SPECIES, nullptr);
  const u32 form = VoskParty_GetParam(partyVsk, PARAM_FORM, nullptr);
  const u32 personality = VoskParty_GetParam(partyVsk, PARAM_PERSONALITY, nullptr);
  return VoskzuvInfo_Create(heapId, species, form, VoskParty_GetSex(partyVsk), VoskParty_IsRare(partyVsk) ? 1 : 0,
                            personality, nationalNumbering, caught, kind, screen, bgPriority, actorUnit, font,
                            printQueue, msgCategory, msgHeight, msgWeight);
}

// To be called once a frame. The background moves one pixel for every four calls.
void VoskzuvInfo_Update(VoskzuvInfo *info) {
  if (info->kind == VOSKZUV_INFO_KIND_REGIST) VoskzuvInfo_UpdateFootprintGlow(info);
  if (++info->scrollCount >= 4) {
    info->vblankScroll |= 1;
    info->scrollCount = 0;
  }
  Present(info);
  // Sending comes before the queue runs, so text finished in this call reaches the screen in the
  // next one at the earliest.
  if (info->kind != VOSKZUV_INFO_KIND_PICTURE) VoskzuvInfo_FlushWindows(info);
  PrintQueue_Main(info->printQueue);
}

// Has an effect only while a registration waits to begin; later calls and the other kinds ignore
// it.
void VoskzuvInfo_Start(VoskzuvInfo *info) {
  if (info->state == VOSKZUV_INFO_STATE_WAIT_START) info->state = VOSKZUV_INFO_STATE_WAIT;
}
void VoskzuvInfo_SetReady(VoskzuvInfo *info) { info->ready = TRUE; }
void VoskzuvInfo_RequestCry(VoskzuvInfo *info) { info->cryRequested = TRUE; }
BOOL VoskzuvInfo_IsSlidingIn(const VoskzuvInfo *info) { return info->state == VOSKZUV_INFO_STATE_SLIDE; }
// Never true for a detail display, whose state doesn't change.
BOOL VoskzuvInfo_IsDone(const VoskzuvInfo *info) { return info->state == VOSKZUV_INFO_STATE_DONE; }

// Releases the text side and leaves the picture and the frames. A registration's caller may use it
// before Free: pointers are set to null here, so Free won't release them twice.
void VoskzuvInfo_FreeEntry(VoskzuvInfo *info) {
  // Queued text must go before the bitmaps it would be drawn into are freed below.
  PrintQueue_Clear(info->printQueue);
  for (u32 i = 0; i < VOSKZUV_INFO_WINDOWS; i++) {
    BmpWin *w = info->windows[i];
    if (!w) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
    BmpWin_ClearScreen(w);
    BmpWin_Free(w);
    info->windows[i] = nullptr;
  }
  if (info->formChain) QJL_HeapFree(info->formChain);
  info->formChain = nullptr;
  info->formChainCount = 0;
  VoskzuvInfo_UnloadFootprint(info, info->footprintSlot);
  VoskzuvInfo_FreeTypeActors(info, info->typeSet);
}

static void ChangeCreature(VoskzuvInfo *info, u32 species, u32 form, u32 sex, u32 colour, u32 personality, u32 caught,
                           u32 language) {
  // Pictures, types and footprints each have two slots, and the new creature takes the one not in
  // use. Going from slot 0 to 1 unloads what was left in 1 from the change before last, while the
  // picture in 0 stays until LoadSprite hides it.
  info->spriteSlot ^= 1;
  info->typeSet ^= 1;
  info->footprintSlot ^= 1;
  UnloadSprite(info, info->spriteSlot);
  VoskzuvInfo_ClearDisplay(info);
  info->species = (u16)species;
  info->form = (u16)form;
  info->sex = (u16)sex;
  info->colour = (u16)colour;
  info->personality = personality;
  info->caught = caught;
  // Record and form are settled before the steps below, which all depend on the form or the new
  // species.
  LoadPersonal(info);
  ClampForm(info);
  SendLabel(info);
  // A language out of range, or a species past the last one the language banks cover, gets the
  // texts of the game's language.
  if (language >= VOSKZUV_INFO_LANGUAGES || species > VOSKZUV_INFO_LAST_LANGUAGE_SPECIES) VoskzuvInfo_ShowEntry(info);
  else VoskzuvInfo_ShowEntryInLanguage(info, language);
  VoskzuvInfo_LoadSprite(info, PictureX(info), SLIDE_Y + info->yOffset, info->spriteSlot);
  // A change made while hidden must not bring the picture back. The same goes for the footprints,
  // which ShowEntry has just switched by caught alone.
  if (ClActor *a = info->sprites[info->spriteSlot]) ClActor_SetVisible(a, !info->hidden);
  VoskzuvInfo_SetFootprintsVisible(info, info->caught && !info->hidden);
}

void VoskzuvInfo_SetVoskel(VoskzuvInfo *info, u32 species, u32 form, u32 sex, u32 colour, u32 personality,
                           u32 caught) {
  ChangeCreature(info, species, form, sex, colour, personality, caught, VOSKZUV_INFO_GAME_LANGUAGE);
}

void VoskzuvInfo_SetVoskelInLanguage(VoskzuvInfo *info, u32 species, u32 form, u32 sex, u32 colour, u32 personality,
                                     u32 caught, u32 language) {
  ChangeCreature(info, species, form, sex, colour, personality, caught, language);
}

// Keeps the creature, so picture and footprint aren't loaded again; only the type icons and the
// texts are replaced.
void VoskzuvInfo_SetLanguage(VoskzuvInfo *info, u32 language) {
  info->typeSet ^= 1;
  ClearWindows(info);
  VoskzuvInfo_FreeTypeActors(info, info->typeSet);
  VoskzuvInfo_ShowTypes(info, language, info->typeSet);
  VoskzuvInfo_SetFootprintsVisible(info, info->caught);
  if (language >= VOSKZUV_INFO_LANGUAGES || info->species > VOSKZUV_INFO_LAST_LANGUAGE_SPECIES)
    VoskzuvInfo_PrintEntry(info);
  else VoskzuvInfo_PrintEntryInLanguage(info, language);
}

// Nothing is unloaded, so Show can bring the display back by undoing these switches.
void VoskzuvInfo_Hide(VoskzuvInfo *info) {
  if (info->hidden) return;
  info->hidden = TRUE;
  QJL_BGSysSetBGEnabled(info->textFrame, FALSE);
  QJL_BGSysSetBGEnabled(info->labelFrame, FALSE);
  QJL_BGSysMoveBGReq(info->backFrame, SCROLL_SET_Y, -(s32)HIDE_SCROLL);
  if (ClActor *a = info->sprites[info->spriteSlot]) ClActor_SetVisible(a, FALSE);
  VoskzuvInfo_SetFootprintsVisible(info, FALSE);
}

void VoskzuvInfo_Show(VoskzuvInfo *info) {
  if (!info->hidden) return;
  info->hidden = FALSE;
  QJL_BGSysSetBGEnabled(info->textFrame, TRUE);
  QJL_BGSysSetBGEnabled(info->labelFrame, TRUE);
  // Returns to the scroll that Create set, not to 0, since a raised detail display rests at 24.
  QJL_BGSysMoveBGReq(info->backFrame, SCROLL_SET_Y, -info->yOffset);
  if (ClActor *a = info->sprites[info->spriteSlot]) ClActor_SetVisible(a, TRUE);
  VoskzuvInfo_SetFootprintsVisible(info, info->caught);
}

void VoskzuvInfo_Free(VoskzuvInfo *info) {
  // Puts the frames' visibility and scroll back for their next user; it does nothing if the
  // display isn't hidden.
  VoskzuvInfo_Show(info);
  info->hidden = FALSE;
  // Both slots, because the previous creature's picture may still be loaded in the hidden one.
  UnloadSprite(info, 0);
  UnloadSprite(info, 1);
  if (info->kind == VOSKZUV_INFO_KIND_DETAIL) VoskzuvInfo_FreeEntry(info);
  VoskzuvInfo_FreeFootprints(info);
  VoskzuvInfo_FreeTypeIcons(info);
  // The task holds a pointer to this display, so it must be gone before the memory is.
  if (info->vblankTask) QJL_TCBRemove(info->vblankTask);
  info->vblankTask = nullptr;
  // A registration display whose caller never freed its entry.
  for (BmpWin *&w : info->windows)
    if (w) BmpWin_Free(w), w = nullptr;
  // Already null if FreeEntry has run.
  if (info->formChain) QJL_HeapFree(info->formChain);
  for (BmpWin *w : {info->labelCaught, info->labelSeen})
    if (w) BmpWin_Free(w);
  if (info->extraLoaded) FreeCharArea(info->backFrame, info->extraChars);
  FreeCharArea(info->backFrame, info->backChars);
  FreeCharArea(info->labelFrame, info->labelChars);
  // Banks passed in by the caller stay loaded, as they still belong to it.
  for (u32 b = 0; b < VOSKZUV_INFO_BANKS; b++)
    if (info->banks[b] && !CallerBank(info, b)) QJL_MsgDataFree(info->banks[b]);
  if (info->personal) QVL_PersonalFree(info->personal);
  for (QJL_StrBuf *s : info->labels)
    if (s) QJL_StrBufFree(s);
  for (QJL_ArcTool *a : info->archives)
    if (a) QJL_ArcToolFree(a);
  PrintQueue_Clear(info->printQueue);
  PrintQueue_Free(info->printQueue);
  QJL_HeapFree(info);
}

}  // namespace QZ_NS
