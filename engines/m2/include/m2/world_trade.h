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

struct AppTaskMenu;
struct WorldTradeInput;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PartyVsk;
struct BoxVsk;
struct PlayerInfo;
struct RuderEdazuSurvey;
struct WorldTradeData;
struct KeyCursor;
struct QJL_TCB;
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

// The frame's main steps, in their order, and what a screen's step answers.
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

enum : u32 {
  WT_ACTOR_COUNT = 96,
  WT_BOX_SLOTS = 30,
  WT_SUBLCD_ACTORS = 12,
  // 26 windows and the three window pairs after them: the own-deposit and
  // partner screens number their information windows up to 31.
  WT_WINDOWS = 32,
  WT_ACTOR_POS = 8,
  WT_FIELDOBJ_LOOKS = 16,
  WT_RESULT_FIGURES = 7,
};

// The actor resource sets of the graphics base.
enum : u32 { WT_RES_MAIN = 0, WT_RES_BUTTON = 1, WT_RES_SUB = 2, WT_RES_TRAINER = 3, WT_RES_SETS = 4 };

// sublcd_actors entries.
enum : u32 {
  WT_SUBLCD_HERO = 0,
  WT_SUBLCD_NEXT_ARROW = 8,
  WT_SUBLCD_PREV_ARROW = 9,
  WT_SUBLCD_PARTNER_CURSOR = 10,
  WT_SUBLCD_RETURN = 11,
};

struct WorldTradeActorPos {
  s16 x, y;
};

struct WorldTradeHeroWork {
  u32 state;
  s32 y;
  struct WorldTradeWork *work;
};

// One slot's icon, loaded at the next vertical blank.
struct WorldTradeIconTransfer {
  u32 vram_offset;
  u32 palette;
  ClActor *actor;  // null: nothing to load
  u8 tiles[512];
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

  // The screens' graphics: actors, windows, strings and the touch menus.
  ClActUnit *actor_unit;
  s32 res_chars[WT_RES_SETS], res_pltt[WT_RES_SETS], res_cells[WT_RES_SETS];
  ClActor *cursor_actor, *button_actor, *back_actor, *info_actor;
  ClActor *icon_actors[WT_BOX_SLOTS], *item_actors[WT_BOX_SLOTS];
  ClActor *sublcd_actors[WT_SUBLCD_ACTORS];
  s32 slide_offset;
  BmpWin *title_win, *box_name_win, *info_talk_win, *explain_win, *back_win;
  BmpWin *wins[WT_WINDOWS];
  QJL_StrBuf *box_name_buf, *back_label_buf, *title_buf;
  ListMenuCore *option_list;
  AppTaskMenuRes *touch_menu_res;
  AppTaskMenu *touch_menu;
  u32 touch_menu_darken;  // 0 none, 1 main screen, 2 sub screen
  u32 touch_menu_items;
  QJL_StrBuf *touch_menu_labels[3];
  u32 keep_sublcd;
  WorldTradeActorPos actor_pos[WT_ACTOR_POS];
  u32 sublcd_bg_ready;
  void *hero_task;
  WorldTradeHeroWork *hero_work;
  void *fieldobj_char[WT_FIELDOBJ_LOOKS];
  void *fieldobj_char_data[WT_FIELDOBJ_LOOKS];
  void *fieldobj_pltt;
  void *fieldobj_pltt_data;
  XvwTrPostSimple *box_slot_data;
  WorldTradeInput *input_work;
  struct WorldTradeListData *list_data;
  u32 wifi_icon_ours;  // the wireless icon lives in this heap: it goes with it
  struct WaitIcon *time_icon;  // the wait icon drawn on talk_win while wait_icon is set
  WorldTradeIconTransfer *icon_transfer;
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
  u32 recv_box_no;
  u32 recv_box_pos;
  PlayerInfo *partner_info;
  PartyVsk *demo_vsk;
  s32 partner_switch;
  QJL_StrBuf *partner_place[2];  // the owner's country and province lines
  void *search_list_data;
  u8 search_cursor_column;
  u8 search_cursor_left;
  u8 search_cursor_right;
  u32 search_gender_ratio;
};

// The input component of the Deposit and Search screens: species by group,
// headword and name; country likewise; sex; level range.
struct WorldTradeInputInit {
  BmpWin **wins;
  void *spare;
  ClActor *cursor_actor, *next_arrow, *prev_arrow, *extra_actor;
  QJL_MsgData *msg_main, *msg_species, *msg_country;
  void *vosk_index;
  u8 *regional_flags;
  void *config;
};

enum : u32 { WT_INPUT_SPECIES = 0, WT_INPUT_SEX = 1, WT_INPUT_LEVEL = 2, WT_INPUT_COUNTRY = 3 };
enum : s32 { WT_INPUT_RUNNING = -1, WT_INPUT_CANCEL = -2 };

struct WorldTradeInput {
  BmpWin **wins;
  ClActor *cursor_actor, *next_arrow, *prev_arrow, *extra_actor;
  struct BGWinFrame *frame;  // the selection screen, slid in and out on the layer
  s32 frame_speed;           // tiles a frame of the next slide out
  void *vosk_index;
  QJL_MsgData *msg_main, *msg_species, *msg_country;
  u8 *regional_flags;
  ListMenuCore *option_list;
  s16 head1, head2;
  s16 species_result, nation_result;
  s8 sex_result, level_result;
  s32 cursor;
  u32 step, next_step;
  u32 bg;
  u32 kind;
  s16 page;
  u32 item_count;
  u32 level_kind;
  u8 selectable[26];
  u8 grid_column;
  s32 result;  // the value handed back once the component has closed
  u32 headword;  // the headword index of the list on show
  s32 press_frames;
  WorldTradePrintWork print;
  struct WorldTradeNumFont *num_font;
};

WorldTradeInput *WorldTrade_Input_Init(const WorldTradeInputInit *init, u32 bg, u32 level_kind);
void WorldTrade_Input_Start(WorldTradeInput *input, u32 kind);
// -1 while running, else the result (a species, a country list value, a sex
// table value, a level row, 0 for any country, or -2 for cancel).
s32 WorldTrade_Input_Main(WorldTradeInput *input);
void WorldTrade_Input_Exit(WorldTradeInput *input);
// The species sort table (species in name order) and its length; the caller frees it.
u16 *WorldTrade_VoskzuvSortDataGet(HeapID heap, u32 ignored, u32 *count);
// 650 regional flags, 1 for each species of the regional list; the caller frees them.
u8 *WorldTrade_TarskVoskzuvDataGet(HeapID heap);
// The seen species of a headword, in name order, into `out` (capacity entries); the count.
u32 WorldTrade_HeadwordSeenSpecies(void *vosk_index, u32 headword, u16 *out, u32 capacity);

struct WorldTradeListData {
  u16 *sort_table;
  u32 sort_count;
  u8 *regional_flags;
  s32 gender_ratio;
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

// The graphics base's touch menus, actors and icon.
void WorldTrade_TouchWinYesNoMake(WorldTradeWork *work, u32 y, u32 ignored, u32 palette, u32 darken);
void WorldTrade_TouchWinYesNoMakeEx(WorldTradeWork *work, u32 y, u32 ignored, u32 palette, u32 bg, u32 darken);
// 0 while undecided, 1 yes, 2 no.
u32 WorldTrade_TouchSwMain(WorldTradeWork *work);
void WorldTrade_TouchWinYesNoDel(WorldTradeWork *work);
void WorldTrade_SelBoxInit(WorldTradeWork *work, u32 bg, u32 count, u32 y);
// -1 while undecided, else the chosen row + 1.
s32 WorldTrade_SelBoxMain(WorldTradeWork *work);
void WorldTrade_SelBoxEnd(WorldTradeWork *work);
void WorldTrade_ActPos(ClActor *actor, s32 x, s32 y);
void WorldTrade_CLACT_PosChange(ClActor *actor, s32 x, s32 y);
void WorldTrade_WifiIconAdd(void);
// An actor of one of the graphics base's sets, or null when the set is not loaded.
ClActor *WorldTrade_ActorAdd(WorldTradeWork *work, u32 set, s32 x, s32 y, u32 sequence, u32 bg_priority, u32 sub);
void WorldTrade_ActorDel(ClActor **actor);
// Layer helpers shared by the screens: a text layer created and cleared, and
// its release.
void WorldTrade_LayerCreate(u32 layer, u32 y_offset);
void WorldTrade_LayerRelease(u32 layer);
BmpWin *WorldTrade_WinAdd(u32 layer, u32 x, u32 y, u32 w, u32 h, u32 palette, u8 fill);
void WorldTrade_WinDel(BmpWin **win);
// A message of msg_main expanded into expand_buf and drawn at once into win
// (cleared to colour 15 and framed).
void WorldTrade_TalkPrint(WorldTradeWork *work, BmpWin *win, u32 id);
void WorldTrade_TalkClear(BmpWin *win);
// The main screen's message windows: the font palette under their palette
// line and the system message frame on `layer` (characters from 1).
enum : u32 { WT_WIN_PALETTE = 13, WT_FRAME_CHAR = 1, WT_FRAME_PALETTE = 14 };
void WorldTrade_MainWinGraphicSet(u32 layer);
// A message window cleared to colour 15 and framed, ready for its text.
void WorldTrade_TalkWinPrepare(BmpWin *win);
// Each screen's fade: kind 0 or 3 over 6 frames.
void WorldTrade_FadeIn(u32 kind);
void WorldTrade_FadeOut(u32 kind);

// The sub screen: trainer, result figures and explanation.
void WorldTrade_SubLcdBgInit(WorldTradeWork *work, s32 layer5_y, u32 keep_layer6);
void WorldTrade_SubLcdBgGraphicSet(WorldTradeWork *work);
void WorldTrade_SubLcdWinGraphicSet(WorldTradeWork *work);
void WorldTrade_SubLcdExplainPut(WorldTradeWork *work, u32 n);
void WorldTrade_SubLcdBgExit(WorldTradeWork *work);
void WorldTrade_SubLcdActorAdd(WorldTradeWork *work);
void WorldTrade_SubLcdMatchObjAppear(WorldTradeWork *work, s32 count, u32 walk_on);
void WorldTrade_SubLcdMatchObjHide(WorldTradeWork *work);
s32 WorldTrade_SubLcdObjHitCheck(s32 count);
void WorldTrade_SetPartnerCursorPos(WorldTradeWork *work, s32 index, s32 dy);
void WorldTrade_SetPartnerExchangePos(WorldTradeWork *work);
void WorldTrade_SetPartnerExchangePosIsReturns(WorldTradeWork *work);
void WorldTrade_FreeFieldObjData(WorldTradeWork *work);
void WorldTrade_HeroDemo(WorldTradeWork *work);
void WorldTrade_ReturnHeroDemo(WorldTradeWork *work);
void SubLcd_HeroAnimSet(WorldTradeWork *work, u32 sequence);
void SubLcd_ActPos(ClActor *actor, s32 x, s32 y);
// The trainer appearance shown for a record's look: clamped to 0-15.
u32 SubLcd_FieldObjLook(s32 appearance);
void SubLcd_FieldObjTrans(void **chars, void *palette, u32 slot, s32 appearance);
u32 SubLcd_ObjAnimBase(u32 figure);

// The deposit screen's printing of creatures and wishes (align 0 at x, 1
// centred, 2 right-aligned).
void WorldTrade_VoskWantPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *word_set, BmpWin **wins,
                              u32 species, u32 sex, s32 level_row, WorldTradePrintWork *print);
void WorldTrade_MyVoskWantPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *word_set, BmpWin **wins,
                                u32 species, u32 sex, s32 level_row, WorldTradePrintWork *print);
void WorldTrade_VoskInfoPrint(QJL_MsgData *msg_main, QJL_WordSet *word_set, BmpWin **wins, BoxVsk *creature,
                              XvwTrPostSimple *out, WorldTradePrintWork *print);
void WorldTrade_VoskNamePrint(BmpWin *win, QJL_MsgData *msg_species, u32 species, u32 align, s32 y, u16 colour,
                              WorldTradePrintWork *print);
void WorldTrade_VoskNamePrintNoPut(BmpWin *win, QJL_MsgData *msg_species, u32 species, s32 y, u16 colour,
                                   WorldTradePrintWork *print);
void WorldTrade_CountryPrint(BmpWin *win, QJL_MsgData *msg_country, QJL_MsgData *msg_main, u32 country, u32 align,
                             s32 y, u16 colour, WorldTradePrintWork *print);
void WorldTrade_SexPrint(BmpWin *win, QJL_MsgData *msg_main, u32 sex, u32 show_none, s32 y, u32 pos, u16 colour,
                         WorldTradePrintWork *print);
void WorldTrade_SexPrintNoPut(BmpWin *win, QJL_MsgData *msg_main, u32 sex, u32 show_none, s32 x, s32 y, u16 colour,
                              WorldTradePrintWork *print);
void WorldTrade_WantLevelPrint(BmpWin *win, QJL_MsgData *msg_main, s32 row, u32 align, s32 y, u16 colour, u32 search,
                               WorldTradePrintWork *print);
void WorldTrade_WantLevelPrint_XY(BmpWin *win, QJL_MsgData *msg_main, s32 row, u32 align, s32 x, s32 y, u16 colour,
                                  u32 search, WorldTradePrintWork *print);
// Whether a wish shows its sex mark: not for the two species whose names carry it.
BOOL WorldTrade_WantShowsSex(u32 species, u32 sex);

// The box screen and the creature access the whole station uses.
struct BoxSaveAccessor;
struct BoxVsk;
struct VoskParty;
u32 WorldTrade_GetPPorPPP(u32 box);
// The stored-record view of a box slot or party member; null for a party
// position past the party's count.
BoxVsk *WorldTrade_GetVoskPtr(VoskParty *party, BoxSaveAccessor *boxes, u32 box, u32 pos);
u32 WorldTrade_GetBoxVoskNum(VoskParty *party, BoxSaveAccessor *boxes, u32 box);
u32 WorldTrade_VoskelMailCheck(BoxVsk *creature);
// A creature's summary meets a wish: species, sex (3 = either), level in bounds (0 = none).
BOOL WorldTrade_WishIsMet(const XvwTrWantSimple *want, const XvwTrPostSimple *have);
// The page after box `box` by `delta`: party, 0 .. count-1, party.
u32 WorldTrade_BoxStep(u32 box, s32 delta, u32 count);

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
// Forgets every print still queued: their windows are about to go.
void WorldTrade_PrintDrop(WorldTradePrintWork *print);
QJL_StrBuf *WorldTrade_ExpandMessage(QJL_WordSet *word_set, QJL_MsgData *msg, u32 id, HeapID heap);
u32 WorldTrade_GetStrWidth(WorldTradePrintWork *print, u32, QJL_StrBuf *text, u32 spacing);

// The number font of the input screens' page numbers: its own font, queue
// and eight window slots.
enum : u32 { WORLDTRADE_NUMFONT_SLOTS = 8 };
struct WorldTradeNumFont {
  HeapID heap;
  QJL_Font *font;
  PrintQueue *print_queue;
  WorldTradePrintSlot slots[WORLDTRADE_NUMFONT_SLOTS];
  QJL_MsgData *msg;
  QJL_WordSet *word_set;
};
WorldTradeNumFont *WorldTrade_NumFontCreate(u32, u32, u32, HeapID heap);
void WorldTrade_NumFontDelete(WorldTradeNumFont *nf);
void WorldTrade_NumFontMain(WorldTradeNumFont *nf);
// The slot taken, or -1 when all eight hold a pending print.
s32 WorldTrade_NumFontPrintNumber(WorldTradeNumFont *nf, s32 value, u32 digits, u32 style, BmpWin *win, s32 x, s32 y);
s32 WorldTrade_NumFontPrintSlash(WorldTradeNumFont *nf, u32, BmpWin *win, s32 x, s32 y);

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
