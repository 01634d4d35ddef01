// The name entry's name box: the typed name and its pending composition,
// drawn one character per 14-pixel cell over the position markers, and the
// composing, cycling and checking operations on them.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/name_entry_box.h"
#include "m2/name_input_data.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// The characters a game-sync ID may hold, in upper case.
QZ_MACHDATA static u16 sGameSyncIdChars[NAME_BOX_GAME_SYNC_ID_CHARS] = {};
QZ_ASSET(QZ_GAME_CODE, "name_entry_box_sGameSyncIdChars", sGameSyncIdChars, "u16")

namespace {
// The window begins at tile 8, which is pixel 64, the same x as MARKER_X. A cell offset inside the
// window therefore matches the same offset among the markers, and both start from Indent.
enum : u32 {
  LAYER = 0,
  WIN_X = 8,
  WIN_Y = 2,
  WIN_WIDTH = 24,
  WIN_HEIGHT = 2,
  WIN_PALETTE = 15,
  GLYPH_CHARS = 14,
  CELL = 14,
  HALF_CELL = 7,
  CENTRE = 64,
  MARKER_X = 64,
  MARKER_Y = 37,
  MARKER_SEQ_NEXT = 0,
  MARKER_SEQ_IDLE = 1,
  CENTRED_BELOW = 9,
  KANA_TABLE = 2,
  SPACE = 32,
  CLEAR_COLOUR = 0,
};
// Letter 3, shadow 4, background 0.
constexpr u16 kComposeColour = 3 << 10 | 4 << 5 | 0;

u16 Eom() { return QJL_StrBufGetTerminator(); }

// Where the text and the markers begin.
s32 Indent(const NameBox *box) {
  // A centred box is balanced around pixel 64 of the window: a maximum of 8 gives 64 - 56 = 8 and
  // a maximum of 7 gives 15. Longer names start at the left edge.
  if (!box->centred) return 0;
  const s32 in = CENTRE - 7 * (s32)box->maximum;
  return in > 0 ? in : 0;
}

// Appends to the name; false when it is full.
bool Append(NameBox *box, u16 c) {
  // The terminator goes one place past the last character, so the buffer needs room for maximum +
  // 1. A refused character changes nothing and does not mark the box dirty.
  if (box->length >= box->maximum) return false;
  box->name[box->length++] = c;
  box->name[box->length] = Eom();
  box->dirty = TRUE;
  return true;
}

// Cuts n characters off the end of the composition; an n above its length empties it. The box
// becomes dirty even if there was nothing to cut.
void DropComposeTail(NameBox *box, u32 n) {
  if (n > box->composeLength) n = box->composeLength;
  box->composeLength = (u16)(box->composeLength - n);
  box->compose[box->composeLength] = Eom();
  box->dirty = TRUE;
}

// Sets the visible markers back to idle before choosing the next one, so the marker left behind by
// typing or deleting does not keep the next-position sequence.
void SetMarkers(NameBox *box) {
  for (u32 i = 0; i < NAME_BOX_MARKERS; i++) {
    ClActor *m = box->markers[i];
    if (!m) continue;
    if (i < box->maximum) {
      ClActor_SetSequence(m, MARKER_SEQ_IDLE);
      ClActor_SetVisible(m, TRUE);
    } else {
      ClActor_SetVisible(m, FALSE);
    }
  }
  // With a full name, length equals maximum, so this lands on a hidden marker or is past the last
  // one. Nothing visible is then marked as next.
  if (box->length < NAME_BOX_MARKERS && box->markers[box->length])
    ClActor_SetSequence(box->markers[box->length], MARKER_SEQ_NEXT);
}

// Centres the glyph in its cell by its own width. With an indent of 8, position 2 and a width of
// 10, x is 8 + 28 + 7 - 5 = 38.
void PrintOne(NameBox *box, QJL_Bitmap *bitmap, u32 position, u16 c, bool composing) {
  QJL_StrBufClear(box->glyph);
  QJL_StrBufAppend(box->glyph, c);
  const s32 x = Indent(box) + (s32)(CELL * position + HALF_CELL) - QJL_FontGetCharWidth(box->font, c) / 2;
  if (composing)
    PrintQueue_PrintColor(box->queue, bitmap, x, 0, box->glyph, box->font, kComposeColour);
  else
    PrintQueue_Print(box->queue, bitmap, x, 0, box->glyph, box->font);
}

// Rebuilds the whole bitmap from the name and the composition. The text is only queued here;
// drawPending tells NameBox_Update to send it out once the queue is finished. The markers are
// updated even without a window.
void Draw(NameBox *box) {
  box->dirty = FALSE;
  SetMarkers(box);
  if (!box->window) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(box->window);
  QJL_BitmapFill(bitmap, CLEAR_COLOUR);
  // With no text nothing enters the print queue, so the cleared bitmap goes out at once.
  if (box->length + box->composeLength == 0) {
    BmpWin_FlushChar(box->window);
    box->drawPending = FALSE;
    return;
  }
  for (u32 i = 0; i < box->length; i++) PrintOne(box, bitmap, i, box->name[i], false);
  for (u32 i = 0; i < box->composeLength; i++) PrintOne(box, bitmap, box->length + i, box->compose[i], true);
  box->drawPending = TRUE;
}

}  // namespace

// The box must arrive zeroed: length and composeLength are read here but not set first. The font,
// queue and sprites stay the caller's and must outlive the box's use of them.
void NameBox_Init(NameBox *box, const u16 *initial, u16 maximum, QJL_Font *font, PrintQueue *queue,
                  ClActor *const *sprites, HeapID heap) {
  // The name buffer is sized for NAME_BOX_MAX, so a larger maximum would let Append write past its
  // end.
  if (maximum > NAME_BOX_MAX) {
    std::fprintf(stderr, "qzport: name box maximum %u is above %u; %u is used\n", maximum, NAME_BOX_MAX, NAME_BOX_MAX);
    maximum = NAME_BOX_MAX;
  }
  box->font = font;
  box->queue = queue;
  box->maximum = maximum;
  box->centred = maximum < CENTRED_BELOW;
  box->name[0] = box->compose[0] = Eom();
  box->glyph = QJL_StrBufCreate(GLYPH_CHARS, heap);
  box->window = BmpWin_CreateDynamic(LAYER, WIN_X, WIN_Y, WIN_WIDTH, WIN_HEIGHT, WIN_PALETTE, FALSE);
  if (box->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(box->window), CLEAR_COLOUR);
    BmpWin_FlushChar(box->window);
    BmpWin_FlushMap(box->window);
    QJL_BGSysQueueScrLoad(LAYER);
  }
  for (u32 k = 0; k < NAME_BOX_WORD_TABLES; k++) box->words[k] = NameInputData_LoadWordTable(k, heap);
  box->conv = NameInputData_LoadConvTable(heap);
  if (initial) {
    // Copies up to the terminator or the maximum, whichever comes first, so a longer initial name
    // is cut off.
    while (box->length < maximum && initial[box->length] != Eom()) {
      box->name[box->length] = initial[box->length];
      box->length++;
    }
    box->name[box->length] = Eom();
  }
  // With a maximum of 8 the first marker is at 64 + 8 = 72 and the fourth at 72 + 42 = 114, in
  // step with the cells of PrintOne.
  const s32 start = MARKER_X + Indent(box);
  for (u32 i = 0; i < NAME_BOX_MARKERS; i++) {
    ClActor *m = box->markers[i] = sprites ? sprites[i] : nullptr;
    if (!m) continue;
    ClActor_SetSurfacePos(m, (s16)(start + (s32)(CELL * i)), MARKER_Y, 0);
    ClActor_SetSequence(m, MARKER_SEQ_IDLE);
    ClActor_SetAutoAnim(m, TRUE);
    ClActor_SetVisible(m, i < maximum);
  }
  if (box->length < NAME_BOX_MARKERS && box->markers[box->length])
    ClActor_SetSequence(box->markers[box->length], MARKER_SEQ_NEXT);
  Draw(box);
}

// Releases what NameBox_Init loaded or created and clears the pointers. The font, queue and marker
// actors are left alone.
void NameBox_Free(NameBox *box) {
  for (NameInputWordTable *&t : box->words) {
    NameInputData_FreeWordTable(t);
    t = nullptr;
  }
  NameInputData_FreeConvTable(box->conv);
  box->conv = nullptr;
  if (box->window) BmpWin_Free(box->window);
  box->window = nullptr;
  if (box->glyph) QJL_StrBufFree(box->glyph);
  box->glyph = nullptr;
}

// Without a window there is nothing to wait for, so it counts as done.
BOOL NameBox_IsPrintDone(const NameBox *box) {
  return !box->window || !PrintQueue_IsBitmapPending(box->queue, BmpWin_GetBitmap(box->window));
}

// Meant to run once a frame: several edits between two calls cost one redraw. Returns true when no
// drawing is outstanding.
BOOL NameBox_Update(NameBox *box) {
  if (box->dirty) Draw(box);
  // Sending the characters waits for the queue to finish with the bitmap, so a partly printed name
  // is not shown. Draw sets drawPending only when there is a window, so the flush has one.
  if (box->drawPending && NameBox_IsPrintDone(box)) {
    BmpWin_FlushChar(box->window);
    box->drawPending = FALSE;
  }
  return !box->drawPending;
}

// ---------------------------------------------------------------- editing

BOOL NameBox_AddChar(NameBox *box, u16 c) { return Append(box, c); }

// Refused when the name is full, since a finished composition would have nowhere to go. TRUE means
// the character was taken, not that it composed into something.
BOOL NameBox_AddComposeChar(NameBox *box, u16 c, u32 page) {
  if (box->length >= box->maximum || box->composeLength >= NAME_BOX_COMPOSE_MAX) return FALSE;
  box->compose[box->composeLength++] = c;
  box->compose[box->composeLength] = Eom();
  box->dirty = TRUE;
  NameBox_ComposeAll(box, page);
  return TRUE;
}

// Looks up the composition from each start position to its end, so the longest tail is tried
// first. With three pending characters and a match at position 1, the first goes to the name as
// typed, the result for the other two follows, and Form3 becomes the new composition.
BOOL NameBox_ComposeAll(NameBox *box, u32 page) {
  const NameInputWordTable *kana = box->words[KANA_TABLE];
  for (u32 p = 0; p < box->composeLength; p++) {
    const u16 row = NameInputWordTable_Find(kana, &box->compose[p]);
    if (row == NAME_INPUT_NONE) continue;
    u16 result[NAME_INPUT_FORM_CHARS + 1], rest[NAME_INPUT_FORM_CHARS + 1];
    u32 resultLength = 0, restLength = 0;
    const BOOL usable = page == 0 ? NameInputWordTable_GetForm1(kana, row, result, 4, &resultLength)
                                  : NameInputWordTable_GetForm2(kana, row, result, 4, &resultLength);
    // An empty result leaves the text as it is and the search goes on.
    if (!usable) continue;
    NameInputWordTable_GetForm3(kana, row, rest, 4, &restLength);
    for (u32 i = 0; i < p; i++) Append(box, box->compose[i]);
    for (u32 i = 0; i < resultLength; i++) Append(box, result[i]);
    // This overwrites the start of the composition with a terminator, so the characters before the
    // match must already be in the name.
    DropComposeTail(box, box->composeLength);
    for (u32 i = 0; i < restLength && box->composeLength < NAME_BOX_COMPOSE_MAX; i++)
      box->compose[box->composeLength++] = rest[i];
    box->compose[box->composeLength] = Eom();
    return TRUE;
  }
  return FALSE;
}

// Replaces the last character of the name through table 0 or 1; the kana table is refused because
// it serves the pending composition.
BOOL NameBox_Compose(NameBox *box, u32 table) {
  if (box->length == 0 || table >= KANA_TABLE) return FALSE;
  const NameInputWordTable *t = box->words[table];
  // The lookup takes a terminated string, so the single character gets its own terminator.
  const u16 last[2] = {box->name[box->length - 1], Eom()};
  const u16 row = NameInputWordTable_Find(t, last);
  if (row == NAME_INPUT_NONE) return FALSE;
  u16 source[NAME_INPUT_FORM_CHARS + 1], result[NAME_INPUT_FORM_CHARS + 1];
  u32 sourceLength = 0, resultLength = 0;
  // The replacement is fetched before anything is removed, so a row without one leaves the name as
  // it was.
  if (!NameInputWordTable_GetForm1(t, row, result, 4, &resultLength)) return FALSE;
  NameInputWordTable_GetForm0(t, row, source, 4, &sourceLength);
  // The looked-up character is the name's: it is replaced there even while
  // a composition is pending.
  for (u32 i = 0; i < sourceLength && box->length; i++) box->name[--box->length] = Eom();
  for (u32 i = 0; i < resultLength; i++) Append(box, result[i]);
  box->dirty = TRUE;
  return TRUE;
}

// Swaps the last character in place for its successor in the conversion table; the length stays
// the same, so this also works on a full name.
BOOL NameBox_CycleLast(NameBox *box) {
  if (box->length == 0) return FALSE;
  u16 next;
  if (!NameInputConvTable_GetNext(box->conv, box->name[box->length - 1], &next)) return FALSE;
  box->name[box->length - 1] = next;
  box->dirty = TRUE;
  return TRUE;
}

// The pending composition is deleted first, one character a call, and the name is touched once
// that is empty.
BOOL NameBox_DeleteChar(NameBox *box) {
  if (box->composeLength) {
    DropComposeTail(box, 1);
    return TRUE;
  }
  if (box->length == 0) return FALSE;
  box->name[--box->length] = Eom();
  box->dirty = TRUE;
  return TRUE;
}

void NameBox_ClearCompose(NameBox *box) { DropComposeTail(box, box->composeLength); }

// Moves the pending characters into the name as they stand. Those that no longer fit are dropped,
// since the composition is emptied either way.
void NameBox_CommitCompose(NameBox *box) {
  for (u32 i = 0; i < box->composeLength; i++) Append(box, box->compose[i]);
  NameBox_ClearCompose(box);
}

void NameBox_Clear(NameBox *box) {
  box->length = 0;
  box->name[0] = Eom();
  NameBox_ClearCompose(box);
}

// Appends to the present name without clearing it, and stops at the first character that does not
// fit.
void NameBox_SetString(NameBox *box, const u16 *chars) {
  for (const u16 *c = chars; *c != Eom(); c++)
    if (!NameBox_AddChar(box, *c)) return;
}

// ---------------------------------------------------------------- queries

void NameBox_GetString(const NameBox *box, QJL_StrBuf *str) { QJL_StrBufLoadString(str, box->name); }
u16 NameBox_GetLength(const NameBox *box) { return box->length; }
u16 NameBox_GetComposeLength(const NameBox *box) { return box->composeLength; }
BOOL NameBox_IsFull(const NameBox *box) { return box->length == box->maximum; }

// False for an empty name and for one made of spaces alone. A pending composition is not looked
// at.
BOOL NameBox_HasVisibleChar(const NameBox *box) {
  for (u32 i = 0; i < box->length; i++)
    if (box->name[i] != SPACE) return TRUE;
  return FALSE;
}

// The table holds upper case, so the character is raised first and lower case is accepted too.
BOOL NameEntry_IsGameSyncIdChar(u16 c) {
  const u16 upper = QJL_StrCharToUpperCase(c);
  for (u16 k : sGameSyncIdChars)
    if (k == upper) return TRUE;
  return FALSE;
}

// An empty name passes; otherwise the length must match exactly and each character must be in the
// table.
BOOL NameBox_IsValidGameSyncId(const NameBox *box) {
  if (box->length == 0) return TRUE;
  if (box->length != NAME_BOX_GAME_SYNC_ID_LENGTH) return FALSE;
  for (u32 i = 0; i < box->length; i++)
    if (!NameEntry_IsGameSyncIdChar(box->name[i])) return FALSE;
  return TRUE;
}

// Works through a local copy with room for NAME_BOX_MAX characters and the terminator, then loads
// it back into the same string.
void NameEntry_UpperCaseName(QJL_StrBuf *str) {
  u16 chars[NAME_BOX_MAX + 1];
  QJL_StrBufStoreString(str, chars, NAME_BOX_MAX + 1);
  for (u16 *c = chars; *c != Eom(); c++) *c = QJL_StrCharToUpperCase(*c);
  QJL_StrBufLoadString(str, chars);
}

} // namespace QZ_NS
