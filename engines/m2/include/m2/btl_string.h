// Battle strings: the battle's message files, the choice of a message's
// own, wild or trainer variant, and the expansion of its word tags from the
// message's arguments.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlMainWork;
struct VoskCon;
struct QJL_StrBuf;

enum : u32 {
  BTLSTR_FILES = 9,
  BTLSTR_SIDE_MESSAGES = 27,
  BTLSTR_HANDLERS = 14,
  BTLSTR_MOVIE_FILMS = 42,  // films 0-41
  BTLSTR_ARGS = 9,
  BTLSTR_WORK_CHARS = 756,
  BTLSTR_FLAG_NO_VARIANTS = 512,
  BTLSTR_TRAINER_OWN_TEXT = 2048,
};

void BtlString_Init(BtlMainWork *work, u32 playerClient, VoskCon *container, HeapID heap);
void BtlString_Exit(void);
void BtlString_FormatStdMsg(QJL_StrBuf *out, u32 id, u32 count, ...);
void BtlString_FormatStdMsgArgs(QJL_StrBuf *out, u32 id, const s32 *args);
void BtlString_FormatSetMsg(QJL_StrBuf *out, u32 id, const s32 *args);
void BtlString_FormatMoveMsg(QJL_StrBuf *out, u32 vrenId, u32 move);
void BtlString_LoadTrainerWinLoseMsg(QJL_StrBuf *out, u32 trainerId, BOOL win);
void BtlString_LoadUIMsg(QJL_StrBuf *out, u32 index);
void BtlString_FormatLearnMsg(QJL_StrBuf *out, u32 id, const s32 *args);
void BtlString_FormatYesNoMsg(QJL_StrBuf *out, u32 id, const s32 *args);
void BtlString_FormatLevelUpGains(QJL_StrBuf *out, const s32 *values);
void BtlString_FormatLevelUpStats(QJL_StrBuf *out, const s32 *values);
void BtlString_FormatMovieScriptMsg(QJL_StrBuf *out, u32 index);
void BtlString_FormatMovieMsg(QJL_StrBuf *out, u32 index);
// Species of creature 0 in word slot 0, the player's name in slot 1.
void BtlString_SetStudioWords(void);
// 0 own side (or no variants), 1 wild, 2 a trainer's.
u32 BtlString_GetVrenVariant(u32 vrenId);

} // namespace QZ_NS
