// The trade station: its work record shared by every screen, the service's
// deposit record, the sub-process machine, the entry screen (login and
// logout) and the print work.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/event_wifi.h"
#include "m2/proc.h"
#include "m2/qhttp_rap.h"

namespace QZ_NS {

struct BmpWin;
struct PartyVsk;
struct BoxVsk;
struct PlayerInfo;
struct RuderEdazuSurvey;
struct WorldTradeData;
struct WorldTradeInput;
struct KeyCursor;
struct ListMenuOption;
typedef ListMenuOption ListMenuCore;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;

typedef WorldTradeCall WorldTradeParam;

enum : u32 {
  WORLDTRADE_HEAP = 72,
  WORLDTRADE_HEAP_SIZE = 0x30100,
  WORLDTRADE_SUBPROCS = 10,
  WORLDTRADE_PRINT_SLOTS = 24,
  WORLDTRADE_SEARCH_MAX = 7,
  WORLDTRADE_POLL_LIMIT = 3600,
  WORLDTRADE_FATAL_ERROR = 41,
};

enum : u32 {
  WT_SUB_ENTER = 0,
  WT_SUB_TITLE = 1,
  WT_SUB_MYVOSK = 2,
  WT_SUB_PARTNER = 3,
  WT_SUB_SEARCH = 4,
  WT_SUB_BOX = 5,
  WT_SUB_DEPOSIT = 6,
  WT_SUB_UPLOAD = 7,
  WT_SUB_STATUS = 8,
  WT_SUB_DEMO = 9,
};

enum : u32 { WT_MODE_LOGIN = 19, WT_MODE_LOGOUT = 20, WT_MODE_RELOGIN = 21 };

// The frame's main steps (29.156's order) and what a screen's step answers.
enum : int { WT_STEP_INIT = 0, WT_STEP_FADE_IN = 1, WT_STEP_MAIN = 2, WT_STEP_FADE_OUT = 3, WT_STEP_LEAVE = 4, WT_STEP_DONE = 5 };
enum : int { WT_SEQ_STAY = 2, WT_SEQ_END = 3 };

struct XvwTrPostSimple {
  u16 species;
  u8 sex;
  u8 level;
};

struct XvwTrWantSimple {
  u16 species;
  u8 sex;
  u8 level_min;
  u8 level_max;
  u8 spare;
};

// One deposit as the service stores it; the layout is the wire form.
struct XvwTrData {
  u8 vsk[220];
  u8 reserved0[16];
  XvwTrPostSimple post_simple;
  XvwTrWantSimple want_simple;
  u8 trainer_gender;
  u8 rating_level;
  u8 reserved1[16];
  u32 owner_profile_id;
  u32 trainer_id;
  u16 trainer_name[8];
  u8 country;
  u8 province;
  u8 union_view;
  u8 is_traded;
  u8 version;
  u8 language;
  u8 surveys;
  u8 country_count;
};
static_assert(sizeof(XvwTrData) == 296 && offsetof(XvwTrData, post_simple) == 236 &&
                  offsetof(XvwTrData, want_simple) == 240 && offsetof(XvwTrData, owner_profile_id) == 264 &&
                  offsetof(XvwTrData, country) == 288,
              "the deposit record");

struct WorldTradePrintSlot {
  BmpWin *win;
  u8 pending;
  s32 in_use;
};

struct WorldTradePrintWork {
  QJL_Font *font;
  QJL_TCBExMgr *task_manager;
  void *config;
  PrintQueue *print_queue;
  PrintStream *stream;
  BmpWin *stream_win;
  WorldTradePrintSlot slots[WORLDTRADE_PRINT_SLOTS];
  KeyCursor *key_cursor;
};

enum : u32 {
  WT_LEVEL_ROWS = 12,
  WT_SEARCH_LEVEL_ROWS = 11,
  WT_HEADWORD_ENTRIES = 27,
  WT_COUNTRIES = 130,
  WT_NATION_HEADS = 28,
};

struct WorldTradeLevelRow {
  u32 message;
  u16 min;
  u16 max;
};

struct WorldTradeNationHead {
  u8 first;
  u8 headword;
};

struct WorldTradeNameListMemory {
  s16 headword;
  s16 spare;
  s16 scroll[10];
  s16 cursor[10];
};

struct WorldTradeWork {
  WorldTradeParam *param;
  s32 sub_process;
  u32 sub_process_next;
  u32 sub_process_return;
  u32 sub_process_old;
  u32 sub_process_mode;
  u32 save_message_id;
  s32 sub_seq;
  u32 sub_seq_next;
  s16 title_shown;
  u16 deposited_flag;
  s16 server_wait_frames;
  s32 error_code;
  u32 sublcd_readd;
  s16 list_cursor_last;
  u16 title_cursor;
  u16 box_no;
  u16 box_pos;
  u32 box_count;
  void *select_vsk;
  s32 search_result_count;
  s32 search_result_index;
  XvwTrData upload_data;
  XvwTrData search_results[WORLDTRADE_SEARCH_MAX];
  XvwTrData exchange_data;
  XvwTrPostSimple post_simple;
  XvwTrWantSimple want_data;
  XvwTrWantSimple search_key;
  u32 last_search;
  s16 last_search_levels;
  u32 last_search_country;
  QJL_WordSet *word_set;
  QJL_MsgData *msg_main;
  QJL_MsgData *msg_species;
  QJL_MsgData *msg_416;
  QJL_MsgData *msg_439;
  QJL_MsgData *msg_country;
  QJL_StrBuf *expand_buf;
  BmpWin *talk_win;
  void *wait_icon;
  u32 msg_frames;
  u32 result_view_ok;
  u32 hero_demo_done;
  void *trade_vsk;
  s16 box_vsk_count;
  s16 box_count_run;
  u32 keep_fade;
  void (*vblank_once)(void *);
  void (*vblank_func)(void *);
  void *vblank_task;
  u32 graphics_up;
  XvwProfile profile;
  u32 profile_result;
  u32 profile_mail_result;
  u32 search_country;
  u16 error_wait_step;
  s16 error_wait_frames;
  s32 poll_frames;
  QJL_TCBExMgr *task_manager;
  WorldTradePrintWork print_work;
  void *child_param;
  u8 login_work[512];
  s32 result_delay_frames;
  u32 login_step;
  QJL_ProcMgr *child_proc_manager;
  s32 child_proc_state;
  u32 evolve_check;
  WorldTradeNameListMemory name_list_memory;
  // The server operations, the creature moves, the demo and the screens
  // of the second half.
  u16 save_step_next;
  u16 save_step_last;
  u32 name_check_next;
  QHttpRap *http_work;
  u8 check_status;
  u32 check_result;
  u8 upload_token[128];
  u16 name_check_word[12];
  const u16 *name_check_list[1];
  s32 name_check_flags[1];
  s32 name_check_bad_count;
  s16 name_check_heap;
  s32 content_check_retries;
  s32 unlisted_frames;
  u32 keep_sublcd;
  u32 recv_box_no;
  u32 recv_box_pos;
  PlayerInfo *partner_info;
  PartyVsk *demo_vsk;
  s32 slide_offset;
  s32 partner_switch;
  void *search_list_data;
  WorldTradeInput *input_work;
  u8 search_cursor_column;
  u8 search_cursor_left;
  u8 search_cursor_right;
  u32 search_gender_ratio;
};

typedef int (*WorldTradeSubFunc)(WorldTradeWork *work, int step);
struct WorldTradeSubProcess {
  WorldTradeSubFunc init;
  WorldTradeSubFunc main;
  WorldTradeSubFunc end;
};

extern PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS;
extern WorldTradeSubProcess sSubProcessTable[WORLDTRADE_SUBPROCS];

int WorldTradeProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WorldTradeProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WorldTradeProc_End(QJL_Proc *proc, int *seq, void *param, void *work);
// The work of the running trade station, or null.
WorldTradeWork *WorldTrade_GetWork(void);

void WorldTrade_SubProcessChange(WorldTradeWork *work, u32 next, u32 mode);
void WorldTrade_SubProcessUpdate(WorldTradeWork *work);
void WorldTrade_SetNextSeq(WorldTradeWork *work, s32 step, u32 next);
void WorldTrade_SetPassive(u32 main);
void WorldTrade_SetPassiveKeepBG2(u32 main);
void WorldTrade_ClearPassive(void);
s32 WorldTrade_GetTalkSpeed(void);
void WorldTrade_BoxVoskNumGetStart(WorldTradeWork *work);
void WorldTrade_TimeIconAdd(WorldTradeWork *work);
void WorldTrade_TimeIconDel(WorldTradeWork *work);
void WorldTrade_InitGraphics(WorldTradeWork *work);
void WorldTrade_ExitGraphics(WorldTradeWork *work);
void WorldTrade_ShowFatalError(WorldTradeWork *work);
s32 WorldTrade_WifiLinkLevel(void);
// Halves each 5-bit channel: the copy of the palette shown behind a window.
u16 WorldTrade_DarkenColour(u16 colour);

// The entry screen.
int WorldTrade_Enter_Init(WorldTradeWork *work, int step);
int WorldTrade_Enter_Main(WorldTradeWork *work, int step);
int WorldTrade_Enter_End(WorldTradeWork *work, int step);
struct WifiLoginMessage;
s32 Enter_LoginCallback(WifiLoginMessage *message, void *work);
// The main message text shown for a service error code.
u32 WorldTrade_ErrorMessageId(s32 error_code);
// The outcome of a finished server-state or profile request: 0 success,
// 1 service error (error_code set), 2 fatal.
u32 WorldTrade_ServerStateOutcome(WorldTradeWork *work, s32 result);
u32 WorldTrade_ProfileOutcome(WorldTradeWork *work, s32 result);
void Enter_MessagePrint(WorldTradeWork *work, QJL_MsgData *msg, u32 id, u32, u32);
void Enter_MessagePrintNoStream(WorldTradeWork *work, QJL_MsgData *msg, u32 id, u32, u32);
void WorldTrade_SysPrint(BmpWin *win, QJL_StrBuf *text, s32 x, s32 y, u32 align, u16 colour,
                         WorldTradePrintWork *print);
void WorldTrade_TouchPrint(BmpWin *win, QJL_StrBuf *text, s32 x, s32 y, u32 align, u16 colour,
                           WorldTradePrintWork *print);
void WorldTrade_ExplainPrint(BmpWin *win, QJL_MsgData *msg, u32 index, WorldTradePrintWork *print);

// The print work.
void WorldTrade_PrintInit(WorldTradePrintWork *print, void *config);
void WorldTrade_PrintExit(WorldTradePrintWork *print);
void WorldTrade_PrintMain(WorldTradePrintWork *print);
BOOL WorldTrade_PrintIsBusy(const WorldTradePrintWork *print);
// The slot taken, or -1 when every slot holds a pending print.
s32 WorldTrade_PrintColor(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, u32, u16 colour,
                          WorldTradePrintWork *print);
s32 WorldTrade_Print(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, WorldTradePrintWork *print);
void WorldTrade_StreamPrint(BmpWin *win, u32, QJL_StrBuf *text, s32 x, s32 y, WorldTradePrintWork *print);
void WorldTrade_PrintClear(WorldTradePrintWork *print);
QJL_StrBuf *WorldTrade_ExpandMessage(QJL_WordSet *word_set, QJL_MsgData *msg, u32 id, HeapID heap);
u32 WorldTrade_GetStrWidth(WorldTradePrintWork *print, u32, QJL_StrBuf *text, u32 spacing);

// The wish routines.
u32 WorldTrade_SexSelectionCheck(XvwTrWantSimple *want, u32 gender_ratio);
u32 WorldTrade_LevelListAdd(ListMenuCore **list, QJL_MsgData *msg_main, u32 search);
void WorldTrade_LevelMinMaxSet(XvwTrWantSimple *want, u32 row, u32 search);
s32 WorldTrade_LevelTermGet(u32 min, u32 max, u32 search);
void WorldTrade_CountryCodeSet(WorldTradeWork *work, u32 index);
u32 WorldTrade_NationSortListNumGet(u32 headword, u32 *first);
u32 WorldTrade_NationSortListMake(ListMenuCore **list, QJL_MsgData *msg_country, u32 headword);
// An empty range (0, 0) for a headword the table does not hold.
void WorldTrade_HeadwordRangeGet(u32 headword, s32 *start, s32 *end);
void WorldTrade_SelectListPosInit(WorldTradeNameListMemory *memory);
void WorldTrade_SelectNameListBackup(WorldTradeNameListMemory *memory, u32 headword, s16 scroll, s16 cursor);
void WorldTrade_PostVoskelBaseDataMake(XvwTrData *record, WorldTradeWork *work);

// The screens the entry hands over to.
int WorldTrade_Title_Init(WorldTradeWork *work, int step);
int WorldTrade_Title_Main(WorldTradeWork *work, int step);
int WorldTrade_Title_End(WorldTradeWork *work, int step);
int WorldTrade_MyVosk_Init(WorldTradeWork *work, int step);
int WorldTrade_MyVosk_Main(WorldTradeWork *work, int step);
int WorldTrade_MyVosk_End(WorldTradeWork *work, int step);
int WorldTrade_Partner_Init(WorldTradeWork *work, int step);
int WorldTrade_Partner_Main(WorldTradeWork *work, int step);
int WorldTrade_Partner_End(WorldTradeWork *work, int step);
int WorldTrade_Search_Init(WorldTradeWork *work, int step);
int WorldTrade_Search_Main(WorldTradeWork *work, int step);
int WorldTrade_Search_End(WorldTradeWork *work, int step);
int WorldTrade_Box_Init(WorldTradeWork *work, int step);
int WorldTrade_Box_Main(WorldTradeWork *work, int step);
int WorldTrade_Box_End(WorldTradeWork *work, int step);
int WorldTrade_Deposit_Init(WorldTradeWork *work, int step);
int WorldTrade_Deposit_Main(WorldTradeWork *work, int step);
int WorldTrade_Deposit_End(WorldTradeWork *work, int step);
int WorldTrade_Upload_Init(WorldTradeWork *work, int step);
int WorldTrade_Upload_Main(WorldTradeWork *work, int step);
int WorldTrade_Upload_End(WorldTradeWork *work, int step);
int WorldTrade_Status_Init(WorldTradeWork *work, int step);
int WorldTrade_Status_Main(WorldTradeWork *work, int step);
int WorldTrade_Status_End(WorldTradeWork *work, int step);
int WorldTrade_Demo_Init(WorldTradeWork *work, int step);
int WorldTrade_Demo_Main(WorldTradeWork *work, int step);
int WorldTrade_Demo_End(WorldTradeWork *work, int step);

} // namespace QZ_NS
