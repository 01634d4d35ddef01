// The hall-of-fame viewer of the PC: the saved teams (or the game's own
// team), one page each, turning on a ring of up to six creature sprites,
// the chosen creature's details on the upper screen.
#pragma once
#include "base/qz_types.h"

#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmp_oam.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/hall_of_fame.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  HOFPC_HEAP = 140,
  HOFPC_HEAP_SIZE = 0x60000,
  HOFPC_OVERLAY = 139,
  HOFPC_TEAMS = 15,
  HOFPC_MEMBERS = 6,
  HOFPC_ACTORS = 16,
  HOFPC_UNIT_ACTORS = 31,
  HOFPC_RES = 13,
  HOFPC_RES_BUTTONS = 12,
  HOFPC_OBJ_ARROW_LEFT = 12,
  HOFPC_OBJ_ARROW_RIGHT = 13,
  HOFPC_OBJ_LEAVE = 14,
  HOFPC_OBJ_RETURN = 15,
  HOFPC_NAME_CHARS = 32,
  // steps
  HOFPC_SEQ_INIT = 0,
  HOFPC_SEQ_RELEASE = 1,
  HOFPC_SEQ_WIPE = 2,
  HOFPC_SEQ_BUTTON_ANIME = 3,
  HOFPC_SEQ_PAGE_MAIN = 4,
  HOFPC_SEQ_PAGE_CHANGE = 5,
  HOFPC_SEQ_VOSK_IN = 6,
  HOFPC_SEQ_VOSK_MAIN = 7,
  HOFPC_SEQ_VOSK_OUT = 8,
  HOFPC_SEQ_VOSK_TURN = 9,
  HOFPC_SEQ_END_SET = 10,
  HOFPC_SEQ_END = 11,
  // input codes
  HOFPC_UI_LEFT = 0,
  HOFPC_UI_RIGHT = 1,
  HOFPC_UI_LEAVE = 2,
  HOFPC_UI_RETURN = 3,
  HOFPC_UI_ZOOM = 4,
  HOFPC_UI_VOSK = 5,  // 5-10: a creature by its index
  HOFPC_UI_NONE = 255,
};

struct HallOfFamePCParam {
  GameData *gameData;
  u16 source;  // 0: the game data's team; 1: the saved records
  u16 result;  // 1 left by the leave button or X, 0 by the return button or B
};

struct HallOfFamePCTeam {
  HallOfFamePCMember members[HOFPC_MEMBERS];
  u32 year, month, day;
  u16 count;  // 0: an empty record
  u16 entryNumber;
};

struct HallOfFamePCWork {
  HallOfFamePCParam param;
  HallOfFamePCTeam teams[HOFPC_TEAMS];
  s16 angle[HOFPC_MEMBERS];
  s16 targetAngle[HOFPC_MEMBERS];
  QJL_TCB *vblankTask;
  PaletteFade *paletteFade;
  u8 fadeLevel[HOFPC_MEMBERS];
  u8 fadeNow[HOFPC_MEMBERS];
  u8 fadeTarget[HOFPC_MEMBERS];
  PrintWindow titleWindow, infoWindow;
  QJL_Font *fontLarge, *fontSmall;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *expandBuf;
  PrintQueue *printQueue;
  ClActUnit *actorUnit;
  ClActor *actors[HOFPC_ACTORS];
  s32 charRes[HOFPC_RES], plttRes[HOFPC_RES], cellRes[HOFPC_RES];
  BmpOam *pageOamSys;
  BmpOamActor *pageOam;
  QJL_Bitmap *pageBitmap;
  u8 pagePending;  // the page number waits for its print
  s8 cur;
  s8 picked;
  s8 page;
  u8 pageCount;
  u8 setToggle;
  s8 turnSpeed;
  s8 turnFrames;
  u32 buttonActor;
  u32 buttonNextSeq;
  u32 seq;
  s32 phase;
  u32 wipeNextSeq;
};

extern PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS;

// the step machine and the records
BOOL HallOfFamePCSeq_Main(HallOfFamePCWork *work);
void HallOfFamePCMain_LoadTeams(HallOfFamePCWork *work);
void HallOfFamePCMain_ReleaseTeams(HallOfFamePCWork *work);
// The size of the shown team, bounded to the ring's six places.
u32 HallOfFamePCMain_GetShownCount(const HallOfFamePCWork *work);
u32 HallOfFamePCUi_PageMain(HallOfFamePCWork *work);
u32 HallOfFamePCUi_VoskMain(HallOfFamePCWork *work);

// screens, palettes and text
void HallOfFamePCMain_InitVram(void);
const QJL_BGSysVRAMBanks *HallOfFamePCMain_GetVramBanks(void);
void HallOfFamePCMain_InitBg(void);
void HallOfFamePCMain_ExitBg(void);
void HallOfFamePCMain_LoadBgGraphic(void);
void HallOfFamePCMain_SetBlend(void);
void HallOfFamePCMain_InitVBlank(HallOfFamePCWork *work);
void HallOfFamePCMain_ExitVBlank(HallOfFamePCWork *work);
void HallOfFamePCMain_InitPaletteFade(HallOfFamePCWork *work);
void HallOfFamePCMain_ExitPaletteFade(HallOfFamePCWork *work);
void HallOfFamePCMain_BlendVoskPalettes(HallOfFamePCWork *work);
BOOL HallOfFamePCMain_IsPaletteFading(HallOfFamePCWork *work);
void HallOfFamePCMain_InitMsg(HallOfFamePCWork *work);
void HallOfFamePCMain_ExitMsg(HallOfFamePCWork *work);

void HallOfFamePCBmp_Init(HallOfFamePCWork *work);
void HallOfFamePCBmp_Exit(HallOfFamePCWork *work);
void HallOfFamePCBmp_PrintUpdate(HallOfFamePCWork *work);
void HallOfFamePCBmp_PutTitle(HallOfFamePCWork *work);
void HallOfFamePCBmp_PutPage(HallOfFamePCWork *work);
void HallOfFamePCBmp_PutVoskInfo(HallOfFamePCWork *work);
void HallOfFamePCBmp_ClearVoskInfo(HallOfFamePCWork *work);

// sprites
void HallOfFamePCObj_Init(HallOfFamePCWork *work);
void HallOfFamePCObj_Exit(HallOfFamePCWork *work);
void HallOfFamePCObj_Animate(HallOfFamePCWork *work);
void HallOfFamePCObj_SetVisible(HallOfFamePCWork *work, u32 actor, BOOL on);
void HallOfFamePCObj_SetAnime(HallOfFamePCWork *work, u32 actor, u32 sequence);
BOOL HallOfFamePCObj_IsAnimating(HallOfFamePCWork *work, u32 actor);
void HallOfFamePCObj_SetPos(HallOfFamePCWork *work, u32 actor, s16 x, s16 y);
void HallOfFamePCObj_GetPos(HallOfFamePCWork *work, u32 actor, s16 *x, s16 *y);
void HallOfFamePCObj_LoadVoskel(HallOfFamePCWork *work);
void HallOfFamePCObj_SetVoskPos(HallOfFamePCWork *work, u32 actor, s16 angle);
void HallOfFamePCObj_SortPriority(HallOfFamePCWork *work);
u32 HallOfFamePCObj_GetVoskBase(const HallOfFamePCWork *work);
void HallOfFamePCObj_SetVoskFade(HallOfFamePCWork *work);

} // namespace QZ_NS
