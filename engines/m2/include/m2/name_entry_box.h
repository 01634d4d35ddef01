// The name entry's name box: the text being typed, shown one character per
// cell over a row of position markers, with the characters a pending
// sequence composes into, the modifier tables and the cycle of related
// characters; and the questions asked when the name is confirmed.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_Font;
struct QJL_StrBuf;
struct PrintQueue;
struct BmpWin;
struct ClActor;
struct NameInputWordTable;
struct NameInputConvTable;

enum : u32 {
  NAME_BOX_MAX = 10,
  NAME_BOX_COMPOSE_MAX = 3,
  NAME_BOX_MARKERS = 16,
  NAME_BOX_WORD_TABLES = 3,
  NAME_BOX_GAME_SYNC_ID_LENGTH = 10,
  NAME_BOX_GAME_SYNC_ID_CHARS = 32,
};

struct NameBox {
  u16 name[NAME_BOX_MAX + 1];
  u16 compose[NAME_BOX_COMPOSE_MAX + 1];
  u16 length;
  u16 composeLength;
  u16 maximum;
  u8 centred;
  u8 dirty;
  u8 drawPending;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_StrBuf *glyph;
  BmpWin *window;
  ClActor *markers[NAME_BOX_MARKERS];
  NameInputWordTable *words[NAME_BOX_WORD_TABLES];
  NameInputConvTable *conv;
};

// sprites: the application's actor slots; slots 0 to 15 become the markers.
void NameBox_Init(NameBox *box, const u16 *initial, u16 maximum, QJL_Font *font, PrintQueue *queue,
                  ClActor *const *sprites, HeapID heap);
void NameBox_Free(NameBox *box);
BOOL NameBox_Update(NameBox *box);
BOOL NameBox_IsPrintDone(const NameBox *box);

BOOL NameBox_AddChar(NameBox *box, u16 c);
BOOL NameBox_AddComposeChar(NameBox *box, u16 c, u32 page);
BOOL NameBox_Compose(NameBox *box, u32 table);
BOOL NameBox_ComposeAll(NameBox *box, u32 page);
BOOL NameBox_CycleLast(NameBox *box);
BOOL NameBox_DeleteChar(NameBox *box);
void NameBox_ClearCompose(NameBox *box);
void NameBox_CommitCompose(NameBox *box);
void NameBox_Clear(NameBox *box);
void NameBox_SetString(NameBox *box, const u16 *chars);

void NameBox_GetString(const NameBox *box, QJL_StrBuf *str);
u16 NameBox_GetLength(const NameBox *box);
u16 NameBox_GetComposeLength(const NameBox *box);
BOOL NameBox_IsFull(const NameBox *box);
BOOL NameBox_HasVisibleChar(const NameBox *box);
BOOL NameBox_IsValidGameSyncId(const NameBox *box);
BOOL NameEntry_IsGameSyncIdChar(u16 c);
void NameEntry_UpperCaseName(QJL_StrBuf *str);

} // namespace QZ_NS
