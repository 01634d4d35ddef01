// The upper-screen unit of the battle view: the message window and its
// printing, the window's fade, the level-up window, the whole-screen fades,
// the creatures' gauges, the two ability pop-up windows, the task-driven
// creature changes and the battle's entry sequences.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/btlv_effect.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlMainWork;
struct BtlvCore;
struct BattleVren;
struct BmpWin;
struct PrintStream;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct VoskCon;
struct BtlvScu;

enum : u32 {
  BTLV_SCU_GAUGES = 7,
  BTLV_SCU_TEXT_CHARS = 1024,
  BTLV_SCU_LINE_CHARS = 384,
  BTLV_SCU_LEVELUP_VALUES = 8,
  BTLV_SCU_ENTRY_CREATURES = 3,
  BTLV_SCU_MSG_WAIT_DEFAULT = 255,  // pages wait 80 frames, the last page none
  BTLV_SCU_POS_NONE = 6,
  BTLV_SCU_CLIENT_NONE = 4,
  BTLV_SCU_VREN_ID_NONE = 31,
};

// States of the message window's blend animation.
enum : u8 {
  SCU_FADE_SHOWN = 0,
  SCU_FADE_HIDING = 1,
  SCU_FADE_HIDDEN = 2,
  SCU_FADE_SHOWING = 3,
  SCU_FADE_SHOW_REQUESTED = 4,
};

// States of the print stream as the message machine last read it.
enum : u32 { SCU_STREAM_PRINTING = 0, SCU_STREAM_PAGE_BREAK = 1, SCU_STREAM_FINISHED = 2 };

// Ability window flags.
enum : u8 { SCU_ABWIN_SHOWN = 1 << 0, SCU_ABWIN_FLASH = 1 << 1 };

// A procedure of the unit's sub-procedure slot: (step counter, argument).
typedef BOOL (*BtlvScuProc)(s32 *seq, void *arg);

// The message window's blend animation.
struct BtlvScuWinFade {
  BmpWin *window;
  FX_fx32 coef1;  // background 1, the window
  FX_fx32 coef2;  // the layers behind
  FX_fx32 step1;
  FX_fx32 step2;
  u8 state;
  u8 framesLeft;
};

// One battle position's hit-point gauge.
struct BtlvScuGauge {
  BattleVren *creature;
  BtlvScu *unit;
  u8 battlePos;
  u8 viewPos;
  u8 shown;
  u8 valid;
};

// One side's ability pop-up window (0 the player's side, 1 the opponent's).
struct BtlvScuAbilityWin {
  BtlvScu *unit;
  QJL_Bitmap *text;  // 18 x 4 cells, 4 bits per pixel
  u16 ability;
  u8 side;
  u8 layer;
  u8 vrenId;
  u8 state;
  const u8 *emptyPicture;  // this side's 2304 bytes of the unpacked image
  FX_fx32 x;
  FX_fx32 xStep;
  u16 firstChar;
  u8 framesLeft;
  u8 counter;
  u8 mosaic;
  u8 flags;
};

// The creatures and clients an entry sequence is working with.
struct BtlvScuEntryWork {
  BattleVren *vren[BTLV_SCU_ENTRY_CREATURES];
  u8 battlePos[BTLV_SCU_ENTRY_CREATURES];
  u8 viewPos[BTLV_SCU_ENTRY_CREATURES];
  u8 vrenId[BTLV_SCU_ENTRY_CREATURES];
  u8 ableCount;
  u8 client[2];
  u8 trainerSlot[2];
};

// The running multi-step operation's data.
union BtlvScuOpWork {
  BtlvMoveRequest move;
  BtlvScuEntryWork entry;
};

// The party-ball row beside a trainer, as the effect system takes it.
struct BtlvScuBallGauge {
  u8 side;
  u8 ballState[6];  // 0 cannot fight, 1 able, 2 fainted, 3 major status
  u8 spare;
  u32 studioMode;
  u8 pad[20];
};
static_assert(sizeof(BtlvScuBallGauge) == 32, "the ball gauge request is 32 bytes");

struct BtlvScu {
  BmpWin *msgWin;
  QJL_Bitmap *msgBitmap;
  BmpWin *levelUpWin;
  QJL_Bitmap *levelUpBitmap;
  u16 levelUpFrameBase;
  u16 abilityWinBase;
  QJL_Font *largeFont;
  QJL_Font *smallFont;
  QJL_TCBExMgr *tasks;
  PrintStream *stream;
  QJL_StrBuf *text;
  QJL_StrBuf *line[2];
  u8 changeCount;
  u8 entryCount;
  u8 exitCount;
  BtlvScuGauge gauge[BTLV_SCU_GAUGES];
  BtlvScuAbilityWin abilityWin[2];
  void *abilityImage;
  BtlvScuProc preProc;
  BtlvScuProc subProc;
  void *subProcArg;
  s32 subSeq;
  BtlvScuOpWork op;
  BtlvCore *core;
  BtlMainWork *main;
  VoskCon *container;
  HeapID heap;
  u8 printAtOnce;
  u8 msgState;
  u8 clientId;
  u8 justFinished;
  u32 streamState;
  u16 countdown;
  u16 pageWait;
  u16 finalWait;
  u8 entryStep;
  u8 skipping;
  BtlvScuWinFade winFade;
  BattleVren *levelUpVren;
  u16 levelUpValues[BTLV_SCU_LEVELUP_VALUES];
};

// ---- the unit, its message window and its fades
BtlvScu *BtlvScu_Create(BtlvCore *core, BtlMainWork *main, VoskCon *container, QJL_TCBExMgr *tasks,
                        QJL_Font *largeFont, QJL_Font *smallFont, u8 clientId, HeapID heap);
void BtlvScu_Setup(BtlvScu *unit);
void BtlvScu_Delete(BtlvScu *unit);
void BtlvScu_RestoreBG3(BtlvScu *unit);
void BtlvScu_PrintMsgAtOnce(BtlvScu *unit, const QJL_StrBuf *str);
void BtlvScu_StartMsg(BtlvScu *unit, const QJL_StrBuf *str, u16 wait, u32 (*callback)(u32));
BOOL BtlvScu_WaitMsg(BtlvScu *unit);
BOOL BtlvScu_IsMsgFinished(BtlvScu *unit);
void BtlvScu_StartWaitMsg(BtlvScu *unit);
BOOL BtlvScu_WaitWaitMsg(BtlvScu *unit);
void BtlvScu_HideWaitMsg(BtlvScu *unit);
void BtlvScu_StartMsgWinHide(BtlvScu *unit);
BOOL BtlvScu_WaitMsgWinHide(BtlvScu *unit);
void BtlvScu_StartFadeOut(BtlvScu *unit);
void BtlvScu_StartFadeIn(BtlvScu *unit);
BOOL BtlvScu_IsFadeDone(BtlvScu *unit);
void BtlvScu_StartLevelUpWinOpen(BtlvScu *unit, BattleVren *creature, const u16 *values);
void BtlvScu_StartLevelUpWinStats(BtlvScu *unit);
void BtlvScu_StartLevelUpWinClose(BtlvScu *unit);
BOOL BtlvScu_WaitLevelUpWinOpen(BtlvScu *unit);
BOOL BtlvScu_WaitLevelUpWinStats(BtlvScu *unit);
BOOL BtlvScu_WaitLevelUpWinClose(BtlvScu *unit);
void BtlvScu_StartMoveEffect(BtlvScu *unit, u32 atkViewPos, u32 defViewPos, u16 move, u32 animType, u32 variant,
                             u32 extra);
BOOL BtlvScu_WaitMoveEffect(BtlvScu *unit);
void BtlvScu_SetSubProc(BtlvScu *unit, BtlvScuProc proc);
BOOL BtlvScu_RunSubProc(BtlvScu *unit);

void BtlvScuWinFade_Init(BtlvScuWinFade *fade, BmpWin *window);
void BtlvScuWinFade_StartHide(BtlvScuWinFade *fade);
void BtlvScuWinFade_StartShow(BtlvScuWinFade *fade, BOOL keepContents, u8 clearColour);
BOOL BtlvScuWinFade_Update(BtlvScuWinFade *fade);

// ---- gauges
void BtlvScu_InitGauges(BtlvScu *unit);
void BtlvScuGauge_Show(BtlvScuGauge *gauge);
void BtlvScuGauge_Hide(BtlvScuGauge *gauge);
void BtlvScuGauge_Quit(BtlvScuGauge *gauge);
BOOL BtlvScu_ShowGauge(BtlvScu *unit, u32 pos);
void BtlvScu_HideGauge(BtlvScu *unit, u32 pos);
void BtlvScu_ShowGaugePair(BtlvScu *unit, u32 posA, u32 posB);
void BtlvScu_HideGaugePair(BtlvScu *unit, u32 posA, u32 posB);
void BtlvScu_StartGaugeHP(BtlvScu *unit, u32 pos, BOOL immediate);
BOOL BtlvScu_WaitGaugeHP(BtlvScu *unit);

// ---- damage, fainting, sprites
void BtlvScu_StartDamage(BtlvScu *unit, u32 pos, u16 move, BOOL immediate);
BOOL BtlvScu_WaitDamage(BtlvScu *unit);
void BtlvScu_StartDamageEffect(BtlvScu *unit, u32 pos, u16 move);
BOOL BtlvScu_WaitDamageEffect(BtlvScu *unit);
void BtlvScu_StartFaint(BtlvScu *unit, u32 pos, BOOL immediate);
BOOL BtlvScu_WaitFaint(BtlvScu *unit);
void BtlvScu_ShowVren(BtlvScu *unit, u32 pos);
BOOL BtlvScu_WaitShowVren(BtlvScu *unit);
void BtlvScu_StartPosCueEffect(BtlvScu *unit, u32 viewPos);
BOOL BtlvScu_IsPosCueEffectDone(BtlvScu *unit);

// ---- creatures leaving, entering and changing
void BtlvScu_StartMemberOut(BtlvScu *unit, u32 viewPos, u32 effect, BOOL immediate);
BOOL BtlvScu_WaitMemberOut(BtlvScu *unit);
void BtlvScu_StartMemberIn(BtlvScu *unit, u32 pos, u32 client, u32 partyIndex, BOOL immediate);
BOOL BtlvScu_WaitMemberIn(BtlvScu *unit);
void BtlvScu_StartChangeVren(BtlvScu *unit, u32 pos, BOOL immediate);
BOOL BtlvScu_WaitChangeVren(BtlvScu *unit);
void BtlvScu_StartChangeForm(BtlvScu *unit, u32 viewPos, BOOL immediate);
void BtlvScu_StartTransform(BtlvScu *unit, u32 targetViewPos, u32 sourceViewPos, BOOL immediate);
BOOL BtlvScu_WaitChangeSprite(BtlvScu *unit);

// ---- ability pop-up windows
void BtlvScu_StartAbilityWinShow(BtlvScu *unit, u32 pos, BOOL flash);
BOOL BtlvScu_WaitAbilityWinShow(BtlvScu *unit, u32 pos);
void BtlvScu_StartAbilityWinHide(BtlvScu *unit, u32 pos);
BOOL BtlvScu_WaitAbilityWinHide(BtlvScu *unit, u32 pos);
void BtlvScu_StartAbilityWinChange(BtlvScu *unit, u32 pos);
BOOL BtlvScu_WaitAbilityWinChange(BtlvScu *unit, u32 pos);

// ---- the battle's entry
void BtlvScu_StartEncount(BtlvScu *unit, BOOL skipping);
BOOL BtlvScu_WaitEncount(BtlvScu *unit);

} // namespace QZ_NS
