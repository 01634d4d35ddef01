// The message window, talk window and menu commands on a machine of their
// own: the text they print, where their windows go, how long the script
// waits and what the menus write.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "shared_fakes.h"
#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/text_rnd.h"
#include "m2/event_mapchange.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace m2test {
// The link-time wraps below hold for the whole test program. While this file's cases are not
// running, the wraps take yes/no answers from here and record money windows and printed text here,
// so other cases can use them.
std::deque<u32> gYesNoAnswers;
std::vector<WinRect> gMoneyWins;
std::vector<std::string> gPrinted;
} // namespace m2test

namespace {

// Narrows each character to one byte, which is enough for the kit's plain texts; a null buffer
// gives an empty string.
std::string Ascii(const QJL_StrBuf *b) {
  std::string s;
  for (u32 i = 0; b && i < b->length; i++) s += (char)b->chars[i];
  return s;
}

// The defaulted comparison lets a case check a whole rectangle, or a list of them, at once.
struct Rect {
  u16 x, y, w, h;
  bool operator==(const Rect &) const = default;
};

// What the printer is asked while a case of this file runs.
struct Printer {
  // Switches the fakes. SetUp turns it on after resetting the struct, and TearDown turns it off
  // before it frees anything, so these fakes do not reach into other cases of the program.
  bool on = false;
  u16 textWidth = 0, textHeight = 0;  // a numbered window's size for its text
  std::vector<Rect> subWins, moneyWins;
  std::vector<std::string> printed;  // money and system window prints
  // False makes the faked talk window record its text and return FALSE without registering the
  // sub-event, which is how a missing speaker looks to a command.
  bool actorPresent = true;
  struct Talk {
    u16 actor, position, type;
    std::string text;
  };
  // One entry for each talk window asked for, including those refused because the speaker is
  // missing.
  std::vector<Talk> talks;
  // 2 means undecided, which is also what an empty queue gives while the fakes are on.
  std::deque<u32> yesNo;   // answers of the yes/no menu, one a frame
  int yesNoMade = 0;
  // -1 means nothing chosen yet and -2 cancelled; an empty queue keeps giving -1.
  std::deque<s32> list;    // answers of the list menu, one a frame
  // Given in tiles in place of the width measured from the option texts.
  u32 listWidth = 2;
  // Copies of what each list menu was created with; the real menu is created as well, so the
  // commands can go on to use and free it.
  std::vector<ListMenuRequest> requests;
  std::vector<BOOL> cancels;
  u32 actorUid = 0;     // of the actor the script started for
  u16 parentScrid = 0;  // its script id
  std::vector<std::pair<u32, u32>> trainerLines;  // trainer, kind
} gP;

} // namespace

extern "C" {
// Defines the linker's __wrap_ function for a mangled name. Outside these cases it forwards to
// __real_, otherwise it runs the fake. The fake of a function with a result has to return by
// itself, and its commas have to sit inside parentheses, or the preprocessor would take them for
// further macro arguments.
#define WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                 \
  ret __wrap_##name params {                \
    if (!gP.on) return __real_##name args;  \
    fake;                                   \
  }
// The case sets the size of the text, so the placing of a numbered window can be checked without
// depending on the font.
WRAP(void, _ZN3kav23CalcMsgWindowDimensionsEPNS_12MsgBGPrinterEPKNS_10QJL_StrBufEPtS5_,
     (MsgBGPrinter * p, const QJL_StrBuf *s, u16 *w, u16 *h), (p, s, w, h), *w = gP.textWidth;
     *h = gP.textHeight)
WRAP(void, _ZN3kav28MsgBGPrinter_AddSubMsgWinStrEPNS_12MsgBGPrinterEPKNS_10QJL_StrBufEttttt,
     (MsgBGPrinter * p, const QJL_StrBuf *s, u16 n, u16 x, u16 y, u16 w, u16 h), (p, s, n, x, y, w, h),
     gP.subWins.push_back({x, y, w, h});
     __real__ZN3kav28MsgBGPrinter_AddSubMsgWinStrEPNS_12MsgBGPrinterEPKNS_10QJL_StrBufEttttt(p, s, n, x, y, w, h))
MsgWin *__real__ZN3kav25FieldMsgBG_CreateMoneyWinEPNS_12MsgBGPrinterEPNS_11QJL_MsgDataEtttt(MsgBGPrinter *p,
                                                                                         QJL_MsgData *m, u16 x,
                                                                                         u16 y, u16 w, u16 h);
// Written out instead of using WRAP because both modes record, each in its own list. The real
// window is created in either mode, since the commands and the cases go on to use it.
MsgWin *__wrap__ZN3kav25FieldMsgBG_CreateMoneyWinEPNS_12MsgBGPrinterEPNS_11QJL_MsgDataEtttt(MsgBGPrinter *p,
                                                                                         QJL_MsgData *m, u16 x,
                                                                                         u16 y, u16 w, u16 h) {
  if (gP.on) gP.moneyWins.push_back({x, y, w, h});
  else m2test::gMoneyWins.push_back({x, y, w, h});
  return __real__ZN3kav25FieldMsgBG_CreateMoneyWinEPNS_12MsgBGPrinterEPNS_11QJL_MsgDataEtttt(p, m, x, y, w, h);
}
void __real__ZN3kav27MsgBGPrinter_MsgWinPrintStrEPNS_6MsgWinEttPKNS_10QJL_StrBufE(MsgWin *w, u16 x, u16 y,
                                                                                const QJL_StrBuf *s);
void __wrap__ZN3kav27MsgBGPrinter_MsgWinPrintStrEPNS_6MsgWinEttPKNS_10QJL_StrBufE(MsgWin *w, u16 x, u16 y,
                                                                                const QJL_StrBuf *s) {
  // With the fakes on, the text is recorded and not drawn. Otherwise it is recorded in gPrinted
  // and drawn as well.
  if (gP.on) {
    gP.printed.push_back(Ascii(s));
    return;
  }
  m2test::gPrinted.push_back(Ascii(s));
  __real__ZN3kav27MsgBGPrinter_MsgWinPrintStrEPNS_6MsgWinEttPKNS_10QJL_StrBufE(w, x, y, s);
}
WRAP(void, _ZN3kav34MsgBGPrinter_InfoSysWinPrintStrNowEPNS_10InfoSysWinEttPKNS_10QJL_StrBufE,
     (InfoSysWin * w, u16 x, u16 y, const QJL_StrBuf *s), (w, x, y, s), gP.printed.push_back(Ascii(s)))
WRAP(BOOL, _ZN3kav23SetupActorMessageWindowEPNS_14FieldScriptEnvEPKNS_10QJL_StrBufEttt,
     (FieldScriptEnv * e, const QJL_StrBuf *s, u16 a, u16 p, u16 t), (e, s, a, p, t),
     gP.talks.push_back({a, p, t, Ascii(s)});
     if (!gP.actorPresent) return FALSE; FieldScriptSubEvent_Register(SCRIPT_SE_ACTOR_MSG);
     setMapDisplayInfoPtr(e, &gP); return TRUE)
WRAP(ListMenuUI *, _ZN3kav28MsgBGPrinter_CreateYesNoMenuEPNS_12MsgBGPrinterEj, (MsgBGPrinter * p, u32 c), (p, c),
     gP.yesNoMade++;
     return __real__ZN3kav28MsgBGPrinter_CreateYesNoMenuEPNS_12MsgBGPrinterEj(p, c))
u32 __real__ZN3kav26MsgBGPrinter_YesNoMenuMainEPNS_10ListMenuUIE(ListMenuUI *m);
u32 __wrap__ZN3kav26MsgBGPrinter_YesNoMenuMainEPNS_10ListMenuUIE(ListMenuUI *m) {
  // Either mode can have queued answers; the modes differ when the queue is empty. These cases
  // then get 2, undecided, while others get the real menu's answer.
  std::deque<u32> &queue = gP.on ? gP.yesNo : m2test::gYesNoAnswers;
  if (queue.empty()) return gP.on ? 2 : __real__ZN3kav26MsgBGPrinter_YesNoMenuMainEPNS_10ListMenuUIE(m);
  const u32 a = queue.front();
  queue.pop_front();
  return a;
}
WRAP(u32, _ZN3kav17CalcListMenuWidthEPNS_12MsgBGPrinterEPKNS_14ListMenuOptionEjj,
     (MsgBGPrinter * p, const ListMenuOption *o, u32 u, u32 s), (p, o, u, s), return gP.listWidth)
WRAP(ListMenuUI *,
     _ZN3kav17ListMenuUI_CreateEPNS_12MsgBGPrinterEPKNS_15ListMenuRequestEPNS_14ListMenuOptionEPFvPNS_11BmpMenuListEihEPvtti,
     (MsgBGPrinter * p, const ListMenuRequest *r, ListMenuOption *o, BmpMenuListMoveFn f, void *w, u16 lp, u16 cp,
      BOOL c),
     (p, r, o, f, w, lp, cp, c), gP.requests.push_back(*r);
     gP.cancels.push_back(c);
     return __real__ZN3kav17ListMenuUI_CreateEPNS_12MsgBGPrinterEPKNS_15ListMenuRequestEPNS_14ListMenuOptionEPFvPNS_11BmpMenuListEihEPvtti(
         p, r, o, f, w, lp, cp, c))
WRAP(u16, _ZN3kav15FldAct_GetSCRIDEPNS_10FieldActorE, (FieldActor * a), (a), return gP.parentScrid)
WRAP(void, _ZN3kav15TrainerMsg_LoadEjjPNS_10QJL_StrBufEt, (u32 t, u32 k, QJL_StrBuf *b, HeapID h), (t, k, b, h),
     gP.trainerLines.push_back({t, k}))
WRAP(s32, _ZN3kav17ListMenuUI_UpdateEPNS_10ListMenuUIE, (ListMenuUI * m), (m),
     if (gP.list.empty()) return -1; s32 a = gP.list.front(); gP.list.pop_front(); return a)
}

namespace {

constexpr u32 kOwnFile = 52;  // the kit's file for these cases: "M<k>", then "Hi " with word 0

// Runs commands on a machine with a real script work, message data and field printer, while the
// wraps above record or answer at the points a case looks at. Two things tell how a command ended:
// its return value, where 1 gives up the frame and 0 goes on, and the machine's nativeCallback,
// which is what the script then waits for.
class ScriptMsg : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/0/3");
    UseKitArchive("a/0/2/3");
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    gd_ = StartGameData();
    sys_.gameData = gd_;
    sys_.field = &standInField_;  // the money window is kept on the field
    // The field's printer with both its layers, so the windows are real.
    UseKitArchive("a/0/0/5");
    // The VRAM banks are set before the background system is made, and the window allocator and
    // text renderer are set up before the printer that draws with them.
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    const VEC_Vec camPos{0, 0x40000, 0x80000}, up{0, 4096, 0}, target{0, 0, 0};
    // The printer is created with this camera, so TearDown deletes the printer first and the
    // camera after it.
    camera_ = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, 4096, 0x100000, 0, &camPos, &up, &target, 0);
    printer_ = CreateFieldMsgBGSystem(0, camera_);
    MsgBGPrinter_SetupBg(printer_);
    standInField_.msgBGSys = printer_;
    // Drops the answers and records that the previous case left behind.
    gP = Printer{};
    gP.on = true;
    // Actor uids are answered through this pointer. TearDown takes it back, so later cases do not
    // read gP's value.
    m2test::gActorUidFake = &gP.actorUid;
    // Registrations are looked up by kind alone, without an environment, so a window left open by
    // an earlier case would still count as registered here.
    FieldScriptSubEvent_ResetAll();
    work_ = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, 0);
    // From here on, SCRIPT_MSG_OWN_FILE stands for file 52.
    SetFieldScriptEnvMsgData(env_, 3, kOwnFile);
    // There is no command table: the cases call the command functions themselves, and this machine
    // just reads their operands and holds the wait callback.
    VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(0, &vp);
  }
  void TearDown() override {
    gP.on = false;
    m2test::gActorUidFake = nullptr;
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    standInField_.msgBGSys = nullptr;
    MsgBGPrinter_Delete(printer_);
    QJL_G3DCameraFree(camera_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Runs one command on little-endian operands.
  u32 Run(VMCmdFunc cmd, std::vector<u8> operands) {
    code_ = operands;
    // Eight zero bytes follow the operands, so a command that reads a little too far stays inside
    // the buffer.
    code_.resize(code_.size() + 8);
    vm_->scriptData = code_.data();
    vm_->scriptSize = (u32)code_.size();
    VM_LoadScript(vm_, code_.data());
    // Cleared so that a callback found afterwards was set by this very command; nullptr then means
    // that there is nothing to wait for.
    vm_->nativeCallback = nullptr;
    return cmd(vm_, env_);
  }
  // Low byte first, the order in which the machine reads a 16-bit operand: 0x8004 becomes 04 80.
  static std::vector<u8> U16s(std::initializer_list<u16> values) {
    std::vector<u8> b;
    for (u16 v : values) {
      b.push_back((u8)v);
      b.push_back((u8)(v >> 8));
    }
    return b;
  }
  std::string Main() { return Ascii(ScriptWork_GetMainStrBuf(work_)); }

  // Field frames: the printer's per-frame work with the keys held.
  void PrinterFrames(int n, u32 keys = 0) {
    for (int i = 0; i < n; i++) {
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      MsgBGPrinter_Main(printer_);
    }
  }

  GameData *gd_ = nullptr;
  MsgBGPrinter *printer_ = nullptr;
  QJL_G3DCamera *camera_ = nullptr;
  GameSystem sys_{};
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  // Holds the bytes the machine points into, so it has to stay unchanged while a command reads
  // them.
  std::vector<u8> code_;
};

TEST_F(ScriptMsg, TextGoesThroughTheWordSetFromTheOwnFileOrAnotherForOneCall) {
  QJL_StrBuf *name = QJL_StrBufCreate(8, 0);
  const u16 bob[] = {'B', 'o', 'b', QJL_StrBufGetTerminator()};
  QJL_StrBufLoadString(name, bob);
  // Word slot 0 has to be filled before the message is loaded, because loading is what puts the
  // word into "Hi ".
  QJL_WordSetSetStrbuf(ScriptWork_GetWordSet(work_), 0, name, 0, TRUE);
  QJL_StrBufFree(name);
  EXPECT_EQ(Ascii(LoadFieldScriptMessage(env_, SCRIPT_MSG_OWN_FILE, 16)), "Hi Bob");
  // Counted after the first load, so the comparison covers just what file 410 takes and gives
  // back.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  EXPECT_EQ(Ascii(LoadFieldScriptMessage(env_, 410, 1)), "Common1");
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);  // the other file is closed again
}

TEST_F(ScriptMsg, TheSystemWindowOpensAtTheTopOrBottomByPositionOrTheLastTalkWindow) {
  // Position 0 keeps to the side of the last talk window: 1, 3 and 5 give the top, 2, 4, 6 and 7
  // the bottom. The other positions decide by themselves: 1 is the top even after a talk window at
  // 2, while 2 and 9 are the bottom even after one at 1.
  struct Case {
    u8 lastTalk;
    u16 position;
    u8 remembered;  // 1 top (row 1), 2 bottom (row 19)
  } cases[] = {{7, 0, 2}, {1, 0, 1}, {3, 0, 1}, {5, 0, 1}, {2, 0, 2}, {4, 0, 2},
               {6, 0, 2}, {2, 1, 1}, {1, 2, 2}, {1, 9, 2}};
  for (const Case &c : cases) {
    // One value serves both ways: it holds the talk window's position before the command and the
    // system window's side after it, so it is set anew for each row.
    ActorMsgWin_SetPosActual(env_, c.lastTalk);
    gP.printed.clear();
    EXPECT_EQ(Run(Scrcmd_Msg_SystemMsgAsync, U16s({3, c.position})), 0u);
    EXPECT_EQ(ActorMsgWin_GetPosActual(env_), c.remembered) << int(c.lastTalk) << " " << c.position;
    // While the system window is open, the environment's display pointer is that window; the close
    // command sets it back to null.
    BmpWin *shown = MsgBGPrinter_GetInfoSysWinBmpWin((InfoSysWin *)getMapDisplayInfoPtr(env_));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(BmpWin_GetPosY(shown), c.remembered == 1 ? 1 : 19);
    EXPECT_EQ(gP.printed, std::vector<std::string>{"M3"});
    EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SYSTEM_MSG));
    // An open window is reused wherever asked.
    EXPECT_EQ(Run(Scrcmd_Msg_SystemMsgAsync, U16s({4, 1})), 0u);
    EXPECT_EQ(ActorMsgWin_GetPosActual(env_), c.remembered);
    EXPECT_EQ(Run(Scrcmd_Msg_SystemMsgClose, {}), 0u);
    EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SYSTEM_MSG));
    EXPECT_EQ(getMapDisplayInfoPtr(env_), nullptr);
  }
  // Closing or a spinner without a window changes nothing.
  EXPECT_EQ(Run(Scrcmd_Msg_MsgSetLoadingSpinner, U16s({0})), 0u);
  EXPECT_EQ(GetSpecialMessageIconPtr(env_), nullptr);
  EXPECT_EQ(Run(Scrcmd_Msg_SystemMsgClose, {}), 0u);
}

// The two commands share their wait callback, their sub-event and their close command, so one loop
// checks the pair.
TEST_F(ScriptMsg, InfoAndScreamWindowsWaitForTheirTextAndClose) {
  for (VMCmdFunc cmd : {Scrcmd_Msg_InfoMsg, Scrcmd_Msg_ScreamMsg}) {
    // The operands are a 16-bit message number and then a single byte, three bytes in all.
    std::vector<u8> ops = U16s({6});
    ops.push_back(1);
    EXPECT_EQ(Run(cmd, ops), 1u);
    EXPECT_EQ(vm_->nativeCallback, ScriptNative_InfoMsgWinWait);
    EXPECT_EQ(Main(), "M6");
    EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_INFO_MSG));
    EXPECT_EQ(Run(Scrcmd_Msg_InfoMsgClose, {}), 0u);
    EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_INFO_MSG));
  }
}

TEST_F(ScriptMsg, NumberedWindowsStayOnScreenAndTheMarkGoesWithTheLast) {
  struct Case {
    u16 x, y, w, h;
    Rect placed;
  } cases[] = {
      {28, 3, 6, 2, {25, 3, 6, 2}},   // past the right edge: moved left
      {25, 3, 6, 2, {25, 3, 6, 2}},   // just fits
      {2, 22, 5, 4, {2, 4, 5, 4}},    // past the bottom: row 4, four rows
      {2, 20, 5, 4, {2, 20, 5, 4}},
      {0, 0, 40, 2, {0, 0, 40, 2}},   // wider than the screen: its left edge
  };
  for (const Case &c : cases) {
    // The faked measurement gives the window its size. Column 28 with width 6 would reach 34, so
    // the window is moved to 31 - 6 = 25; one that already starts at 25 stays.
    gP.textWidth = c.w;
    gP.textHeight = c.h;
    gP.subWins.clear();
    // The operands are message, column, row and window number.
    EXPECT_EQ(Run(Scrcmd_Msg_MultiMsg, U16s({2, c.x, c.y, 1})), 0u);
    ASSERT_EQ(gP.subWins.size(), 1u);
    EXPECT_EQ(gP.subWins[0], c.placed) << c.x << "," << c.y;
    // Number 1 is closed again so that the next row opens it afresh.
    Run(Scrcmd_Msg_MsgWinCloseNo, U16s({1}));
  }
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_MULTI_MSG));
  gP.textWidth = 4;
  gP.textHeight = 2;
  // Two windows share one registration: closing number 1 leaves it in place for number 2, and
  // closing number 2 drops it.
  Run(Scrcmd_Msg_MultiMsg, U16s({2, 1, 1, 1}));
  Run(Scrcmd_Msg_MultiMsg, U16s({3, 1, 5, 2}));
  Run(Scrcmd_Msg_MsgWinCloseNo, U16s({1}));
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_MULTI_MSG));
  Run(Scrcmd_Msg_MsgWinCloseNo, U16s({2}));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_MULTI_MSG));
  // The finisher closes what is left.
  Run(Scrcmd_Msg_MultiMsg, U16s({2, 1, 1, 3}));
  // Hand-made work for calling the finisher directly. TRUE from its first call means that it needs
  // no further frame.
  FieldScriptSubEventFinishWork fin{&sys_, env_, work_, 0, 5, 15};
  EXPECT_TRUE(FieldScriptSubEventFinish_MultiMsg(&fin, &fin.step));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_MULTI_MSG));
  EXPECT_FALSE(MsgBGPrinter_ExistsSubMsgWin(nullptr));
}

TEST_F(ScriptMsg, TheMoneyWindowShowsSevenDigitsAndIsReprintedOnlyWhenOpen) {
  TrainerGameInfo *card = getTrainerCardData_wrapper(GameData_GetSaveControl(gd_));
  // Brings the cash to zero whatever the save starts with, so the amounts below are exact.
  subCashFromTotal(card, getCash(card));
  // Nothing to reprint before the window is there.
  EXPECT_EQ(Run(Scrcmd_Msg_MoneyWinUpdate, {}), 0u);
  EXPECT_TRUE(gP.printed.empty());
  addCashToTotal(card, 1234);
  // The operands are the right edge and the row: 20 less the width of 9 tiles gives column 11.
  EXPECT_EQ(Run(Scrcmd_Msg_MoneyWinDisp, U16s({20, 1})), 0u);
  EXPECT_EQ(gP.moneyWins, (std::vector<Rect>{Rect{11, 1, 9, 2}}));
  BmpWin *shown = MsgBGPrinter_GetMsgWinBmpWin(Field_GetMoneyWin(&standInField_));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(BmpWin_GetPosX(shown), 11);
  EXPECT_EQ(BmpWin_GetSizeX(shown), 9);
  // 1,234 + 9,999,999 no longer fits seven digits, and the total stops at 9,999,999. The smaller
  // amount was padded with three spaces to the same seven places.
  addCashToTotal(card, 9999999);
  EXPECT_EQ(Run(Scrcmd_Msg_MoneyWinUpdate, {}), 0u);
  EXPECT_EQ(gP.printed, (std::vector<std::string>{"$   1234", "$9999999"}));
  EXPECT_EQ(Run(Scrcmd_Msg_MoneyWinClose, {}), 0u);
  // With the window closed again the update prints nothing, so the count stays at 2.
  EXPECT_EQ(Run(Scrcmd_Msg_MoneyWinUpdate, {}), 0u);
  EXPECT_EQ(gP.printed.size(), 2u);
  // A right edge left of the window's width puts it at column 0.
  Run(Scrcmd_Msg_MoneyWinDisp, U16s({5, 1}));
  EXPECT_EQ(gP.moneyWins.back(), (Rect{0, 1, 9, 2}));
  Run(Scrcmd_Msg_MoneyWinClose, {});
}

TEST_F(ScriptMsg, SignAndCheckerWindowsWaitAndTheSignsOwnFontGoesWithTheFinisher) {
  // Taken before the sign's window and font exist; the finisher has to bring the count back to
  // this number.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  EXPECT_EQ(Run(Scrcmd_Msg_MsgPlaceSignFont4, U16s({7, 2})), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_SignMsgWinWait);
  EXPECT_EQ(Main(), "M7");
  EXPECT_NE(ScriptWork_GetSignFont(work_), nullptr);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SIGN));
  FieldScriptSubEventFinishWork fin{&sys_, env_, work_, 0, 4, 15};
  EXPECT_TRUE(FieldScriptSubEventFinish_Sign(&fin, &fin.step));
  EXPECT_EQ(ScriptWork_GetSignFont(work_), nullptr);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SIGN));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);

  std::vector<u8> ops = U16s({8});
  // Two single bytes stand between the 16-bit message and the 16-bit frame, so the operands are
  // put together piece by piece, six bytes in all.
  ops.insert(ops.end(), {3, 4});
  const std::vector<u8> frame = U16s({1});
  ops.insert(ops.end(), frame.begin(), frame.end());
  EXPECT_EQ(Run(Scrcmd_Msg_CheckerMsg, ops), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_CheckerMsgWinWait);
  EXPECT_EQ(Main(), "M8");
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_CHECKER_MSG));
  EXPECT_EQ(Run(Scrcmd_Msg_CheckerMsgClose, {}), 0u);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_CHECKER_MSG));
  EXPECT_EQ(getMapDisplayInfoPtr(env_), nullptr);
}

// After their first operand, the versioned and gendered commands take two messages, the speaker,
// the position and the window type. Both end in the same faked talk window, whose record shows
// which message was picked.
TEST_F(ScriptMsg, TalkWindowsPickTheirTextAndWaitOnlyWhenTheSpeakerIsThere) {
  // Edition: Morvane 2 shows message B.
  EXPECT_EQ(Run(Scrcmd_Msg_ActorMsgVersioned, U16s({0, 10, 11, 4, 0, 3})), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_ActorMsgWinWait);
  ASSERT_EQ(gP.talks.size(), 1u);
  EXPECT_EQ(gP.talks[0].text, "M11");
  EXPECT_EQ(gP.talks[0].actor, 4);
  EXPECT_EQ(gP.talks[0].type, 3);
  // Gender: a female player gets message B.
  for (u8 sex : {0, 1}) {
    // Set directly in the player's info: 0 picks message 12 and 1 picks message 13.
    GetGameDataPlayerInfo(gd_)->sex = sex;
    Run(Scrcmd_Msg_ActorMsgGendered, U16s({0, 12, 13, 4, 2, 0}));
    EXPECT_EQ(gP.talks.back().text, sex ? "M13" : "M12");
    EXPECT_EQ(gP.talks.back().position, 2);
  }
  // A missing speaker: nothing shown and no wait.
  gP.actorPresent = false;
  EXPECT_EQ(Run(Scrcmd_Msg_ActorMsg, U16s({SCRIPT_MSG_OWN_FILE, 5, 9, 0, 0})), 0u);
  // With no callback and the answer 0 the script goes straight on. The text was loaded before the
  // speaker was found missing, as the recorded M5 shows.
  EXPECT_EQ(vm_->nativeCallback, nullptr);
  EXPECT_EQ(gP.talks.back().text, "M5");
  // The salesman is the actor in local 0x8011; no sale keeps the message.
  *ScriptWork_GetLocalWork(work_, 0x8011) = 21;
  gP.actorPresent = true;
  EXPECT_EQ(Run(Scrcmd_Msg_RotadaDispSalesmanMessage, U16s({3, 2, 1})), 1u);
  EXPECT_EQ(gP.talks.back().actor, 21);
  EXPECT_EQ(gP.talks.back().text, "M3");
  // Without the actor the script started for: one frame, nothing shown.
  const size_t talks = gP.talks.size();
  // No parent actor is set in the work here. The command answers 1 without a callback, so the
  // script loses a frame and then goes on.
  EXPECT_EQ(Run(Scrcmd_Msg_ParentActorMsg, U16s({SCRIPT_MSG_OWN_FILE, 1, 0, 0})), 1u);
  EXPECT_EQ(gP.talks.size(), talks);
  EXPECT_EQ(vm_->nativeCallback, nullptr);
}

TEST_F(ScriptMsg, ClosingTalkWindowsAndTheTrainersLineOverAnOpenOne) {
  // Closing without a window costs a frame and changes nothing.
  EXPECT_EQ(Run(Scrcmd_Msg_ActorMsgClose, {}), 1u);
  EXPECT_EQ(vm_->nativeCallback, nullptr);
  // The fake registers the sub-event and sets the display pointer to gP, so the commands that
  // follow find a window open.
  Run(Scrcmd_Msg_ActorMsg, U16s({SCRIPT_MSG_OWN_FILE, 1, 4, 1, 0}));
  ASSERT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  // The trainer's line over an open window: one frame, nothing new.
  ActorMsgWin_SetPosActual(env_, 1);
  EXPECT_EQ(Run(Scrcmd_Msg_TrainerSayMessage, U16s({3, 0, 4})), 1u);
  EXPECT_EQ(vm_->nativeCallback, nullptr);
  // The position set just before is unchanged, so the trainer's line has not placed a window
  // either.
  EXPECT_EQ(ActorMsgWin_GetPosActual(env_), 1);
  // Closing waits for the balloon, then the window is gone.
  EXPECT_EQ(Run(Scrcmd_Msg_ActorMsgClose, {}), 1u);
  ASSERT_EQ(vm_->nativeCallback, ScriptNative_ActorMsgWinWaitClosed);
  // Called by hand in place of the machine's next frame. The answer 1 ends the wait, and it is
  // this call that removes the window; the close command just starts the closing.
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  EXPECT_EQ(getMapDisplayInfoPtr(env_), nullptr);
  // With no window open the trainer speaks; without the actor it is the
  // player, placed by where the player stands.
  EXPECT_EQ(Run(Scrcmd_Msg_TrainerSayMessage, U16s({3, 0, 4})), 1u);
  EXPECT_EQ(vm_->nativeCallback, ScriptNative_ActorMsgWinWait);
  EXPECT_EQ(GetFieldScriptActorWk(env_)->actorId, PLAYER_ACTOR_ID);
  EXPECT_EQ(ActorMsgWin_GetPosActual(env_), 2);
  EXPECT_EQ(GetFieldScriptActorWk(env_)->slot, 1);
  // The finisher removes it at once.
  FieldScriptSubEventFinishWork fin{&sys_, env_, work_, 0, 2, 15};
  EXPECT_TRUE(FieldScriptSubEventFinish_ActorMsg(&fin, &fin.step));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
}

// Runs an event's callback once a frame until it ends (at most 10 frames).
int Frames(GameEventFunc fn, GameEvent *event, std::vector<int> *menusMade = nullptr) {
  // Lives across the calls, because the callback keeps its place in it. The function returns the
  // frame the event ended on, counted from 1, or -1 if ten frames were not enough.
  int step = 0;
  void *data = GameEvent_GetData(event);
  for (int f = 1; f <= 10; f++) {
    BOOL done = fn(event, &step, data);
    // Taken after each call, so entry f - 1 tells how many menus had been made by the end of frame
    // f.
    if (menusMade) menusMade->push_back(gP.yesNoMade);
    if (done) return f;
  }
  return -1;
}

TEST_F(ScriptMsg, YesNoShowsAFrameLaterAndWritesZeroOnlyForYes) {
  struct Case {
    u32 answer;
    u16 written;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}};
  for (const Case &c : cases) {
    // A value that none of the rows expects, so a result left unwritten would fail.
    u16 result = 0xAAAA;
    gP.yesNoMade = 0;
    // Frame 3 reads the 2 and goes on waiting; frame 4 reads the real answer.
    gP.yesNo = {2, c.answer};
    GameEvent *event = ScrcmdMsgwin_CreateYesNoEvent(&sys_, env_, &result);
    std::vector<int> made;
    // Frame 1 counts down, 2 shows, 3 runs, 4 answers, 5 deletes and ends.
    EXPECT_EQ(Frames(ScrcmdMsgwin_YesNoEventMain, event, &made), 5);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(made[1], 1);
    // The answer is not copied: 5 is written as 1, since 0 alone counts as yes.
    EXPECT_EQ(result, c.written) << c.answer;
    GameEvent_Free(event);
  }
}

// A set-up is five single bytes and the 16-bit result variable, seven bytes in all. The later
// parts of the case change setup[0], the column, and setup[4], the flags, and reuse the rest.
TEST_F(ScriptMsg, ListMenusTakeTheirTextsAndPlaceAndSizeTheirWindow) {
  u16 *result = ScriptWork_GetLocalWork(work_, 0x8004);
  // Set-up from file 410: x 5, y 2, cursor 0, flags 0, result 0x8004.
  std::vector<u8> setup = {5, 2, 0, 0, 0};
  const std::vector<u8> var = U16s({0x8004});
  setup.insert(setup.end(), var.begin(), var.end());
  EXPECT_EQ(Run(Scrcmd_Menu_ListMenuInitCommon, setup), 1u);
  // The operands are the text, the description and the value written when the option is chosen;
  // 0xFFFF as the description means none.
  EXPECT_EQ(Run(Scrcmd_Menu_ListMenuAdd, U16s({1, 2, 7})), 0u);
  EXPECT_EQ(Run(Scrcmd_Menu_ListMenuAdd, U16s({0, 0xFFFF, 8})), 0u);
  ScriptListMenu *m = &env_->subwork->listMenu;
  EXPECT_EQ(Ascii(m->options[0].text), "Common1");
  EXPECT_EQ(Ascii(m->descriptions[0]), "About");
  EXPECT_EQ(m->descriptions[1], nullptr);
  // Shows the menu directly, without its event, so the request can be looked at before an answer
  // is given.
  FieldScriptEnv_ShowListMenu(env_);
  ASSERT_EQ(gP.requests.size(), 1u);
  EXPECT_EQ(gP.requests[0].head.count, 2);
  EXPECT_EQ(gP.requests[0].x, 5);
  EXPECT_EQ(gP.requests[0].head.labelX, 12);  // the kit's preset
  EXPECT_EQ(gP.requests[0].spacing, 0x08);
  EXPECT_EQ(gP.requests[0].paging, 0x200);
  EXPECT_FALSE(gP.cancels[0]);  // flags 0: B does nothing
  // The first update finds nothing chosen, the second gets 8, the second option's value. The
  // variable receives that value and not the option's index, 1.
  gP.list = {-1, 8};
  EXPECT_FALSE(FieldScriptEnv_UpdateListMenu(env_));
  // Counted after the update that left the menu open, so the drop below is what the choice itself
  // freed.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  EXPECT_TRUE(FieldScriptEnv_UpdateListMenu(env_));
  EXPECT_EQ(*result, 8);
  EXPECT_LT(QJL_HeapGetAllocationCount(0), blocks);  // the menu, its options and file 410 freed
  EXPECT_EQ(m->options, nullptr);

  // Right-anchored at 31, ten tiles wide: left edge 21; tall lines and
  // cancelling from the flags' two parts.
  gP.listWidth = 10;
  setup[0] = 31;
  // 0x80 asks for the tall lines, 14 high instead of 13, and bit 0 lets B cancel.
  setup[4] = 0x81;
  // The anchored set-ups take their texts from the script's own file, where the common one above
  // took them from file 410.
  EXPECT_EQ(Run(Scrcmd_Menu_ListMenuAnchorTopRight, setup), 1u);
  for (u16 k = 0; k < 7; k++) Run(Scrcmd_Menu_ListMenuAdd, U16s({k, 0xFFFF, k}));
  EXPECT_EQ(Ascii(m->options[0].text), "M0");  // the script's own file
  FieldScriptEnv_ShowListMenu(env_);
  EXPECT_EQ(gP.requests[1].x, 21);
  EXPECT_EQ(gP.requests[1].head.count, 7);
  EXPECT_EQ(gP.requests[1].charHeight, 14);
  // Seven options show in six lines. Their 90 pixels round up to 12 tiles of 8, which is 96; the 6
  // pixels left over are enough for the scroll marks, so no tile is added.
  EXPECT_EQ(gP.requests[1].height, 12);  // 6 x 15 = 90 pixels
  EXPECT_TRUE(gP.cancels[1]);
  // -2 is the list's cancel answer; in the 16-bit variable it becomes 0xFFFE.
  gP.list = {-2};
  EXPECT_TRUE(FieldScriptEnv_UpdateListMenu(env_));
  EXPECT_EQ(*result, 0xFFFE);

  // Short lines: six lines of 14 are 85 pixels, 11 tiles; with a seventh
  // option the scroll marks need one more (88 - 85 < 6).
  setup[4] = 1;
  for (u16 count : {6, 7}) {
    Run(Scrcmd_Menu_ListMenuAnchorTopLeft, setup);
    for (u16 k = 0; k < count; k++) Run(Scrcmd_Menu_ListMenuAdd, U16s({k, 0xFFFF, k}));
    FieldScriptEnv_ShowListMenu(env_);
    EXPECT_EQ(gP.requests.back().charHeight, 13);
    EXPECT_EQ(gP.requests.back().height, count == 6 ? 11 : 12);
    // No answer ends this menu, so it is freed by hand before the next set-up.
    FreeListMenuWork(env_);
  }
}

TEST_F(ScriptMsg, AListMenuKeepsThirtyTwoOptionsAndAFullMenuTakesNoMoreDescriptions) {
  std::vector<u8> setup = {1, 1, 0, 0, 1};
  const std::vector<u8> var = U16s({0x8004});
  setup.insert(setup.end(), var.begin(), var.end());
  Run(Scrcmd_Menu_ListMenuAnchorTopLeft, setup);
  // One more than the menu holds: the option with k = 32 is dropped, and its description with it.
  for (u16 k = 0; k < 33; k++) Run(Scrcmd_Menu_ListMenuAdd, U16s({1, 2, k}));
  ScriptListMenu *m = &env_->subwork->listMenu;
  EXPECT_EQ(ListMenuCore_GetOptionCount(m->options), 32u);
  EXPECT_EQ(Ascii(m->descriptions[31]), "M2");
  // A second set-up frees the first menu that was never shown.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  Run(Scrcmd_Menu_ListMenuAnchorTopLeft, setup);
  EXPECT_LT(QJL_HeapGetAllocationCount(0), blocks);
  FreeListMenuWork(env_);
}

TEST_F(ScriptMsg, TheListMenuEventShowsAfterItsWait) {
  u16 *result = ScriptWork_GetLocalWork(work_, 0x8005);
  {
    InitListMenu(env_, 1, 1, 0, 1, 0, result, ScriptWork_GetWordSet(work_), nullptr);
    AddItemToListMenu(env_, 0, 0xFFFF, 3, ScriptWork_GetMainStrBuf(work_), ScriptWork_GetAltStrBuf(work_));
    gP.requests.clear();
    gP.list = {3};
    GameEvent *event = CreateListMenuCallEvent(&sys_, env_, 0);
    // Frame 1 sets the wait, 2 counts it down, 3 shows, 4 chooses.
    int step = 0;
    void *data = GameEvent_GetData(event);
    // The number of menus created by the end of each frame; it goes from 0 to 1 on the frame that
    // shows the menu.
    std::vector<size_t> shown;
    BOOL done = FALSE;
    // Allows just the four frames the event should take, so a slower event would leave done false.
    for (int f = 0; f < 4 && !done; f++) {
      done = ListMenuEvent_Callback(event, &step, data);
      shown.push_back(gP.requests.size());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, (std::vector<size_t>{0, 0, 1, 1}));
    EXPECT_EQ(*result, 3);
    GameEvent_Free(event);
  }
}

TEST_F(ScriptMsg, WithoutTextBuffersTheCommandsReadTheirOperandsAndShowNothing) {
  // The last argument 1 makes a script work without text buffers. The commands still have to read
  // all their operands, or the machine would take what is left of them for the next command.
  ScriptWork *reduced = ScriptWork_Create(0, &sys_, nullptr, 5, 1);
  FieldScriptEnvInit init{1, 5, 1, 1, reduced};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, 0);
  struct Case {
    const char *name;
    VMCmdFunc cmd;
    u32 bytes;  // operand bytes, in the order the script gives them
    u32 answer;
  } cases[] = {
      {"SystemMsg", Scrcmd_Msg_SystemMsg, 4, 0},
      {"SystemMsgAsync", Scrcmd_Msg_SystemMsgAsync, 4, 0},
      {"MsgSetAutoscrolls", Scrcmd_Msg_MsgSetAutoscrolls, 2, 0},
      {"MsgSetLoadingSpinner", Scrcmd_Msg_MsgSetLoadingSpinner, 2, 0},
      {"InfoMsg", Scrcmd_Msg_InfoMsg, 3, 0},
      {"ScreamMsg", Scrcmd_Msg_ScreamMsg, 3, 0},
      {"MultiMsg", Scrcmd_Msg_MultiMsg, 8, 0},
      {"MsgWinCloseNo", Scrcmd_Msg_MsgWinCloseNo, 2, 0},
      {"MoneyWinDisp", Scrcmd_Msg_MoneyWinDisp, 4, 0},
      {"MsgPlaceSign", Scrcmd_Msg_MsgPlaceSign, 4, 0},
      {"MsgPlaceSignFont4", Scrcmd_Msg_MsgPlaceSignFont4, 4, 0},
      {"CheckerMsg", Scrcmd_Msg_CheckerMsg, 6, 0},
      {"ActorMsg", Scrcmd_Msg_ActorMsg, 10, 0},
      {"ParentActorMsg", Scrcmd_Msg_ParentActorMsg, 8, 1},
      {"ActorMsgGendered", Scrcmd_Msg_ActorMsgGendered, 12, 0},
      {"ActorMsgVersioned", Scrcmd_Msg_ActorMsgVersioned, 12, 0},
      {"TrainerSayMessage", Scrcmd_Msg_TrainerSayMessage, 6, 0},
      {"RotadaDispSalesmanMessage", Scrcmd_Msg_RotadaDispSalesmanMessage, 6, 0},
      {"ListMenuInitCommon", Scrcmd_Menu_ListMenuInitCommon, 7, 1},
      {"ListMenuAnchorTopLeft", Scrcmd_Menu_ListMenuAnchorTopLeft, 7, 1},
      {"ListMenuAnchorTopRight", Scrcmd_Menu_ListMenuAnchorTopRight, 7, 1},
      {"ListMenuAdd", Scrcmd_Menu_ListMenuAdd, 6, 0},
      {"YesNoWin", Scrcmd_Menu_YesNoWin, 2, 0},
      {"ListMenuShow", Scrcmd_Menu_ListMenuShow, 0, 0},
      {"ListMenuShow2", Scrcmd_Menu_ListMenuShow2, 0, 0},
  };
  for (const Case &c : cases) {
    // Zeroed operands and eight spare bytes. The read position must end up exactly c.bytes in, so
    // a command that reads one operand too many or too few fails its row.
    code_.assign(c.bytes + 8, 0);
    vm_->scriptData = code_.data();
    vm_->scriptSize = (u32)code_.size();
    VM_LoadScript(vm_, code_.data());
    EXPECT_EQ(c.cmd(vm_, env), c.answer) << c.name;
    EXPECT_EQ((u32)(vm_->pc - code_.data()), c.bytes) << c.name;
  }
  // Checked once after all the rows: none of the commands may have opened a window or built a
  // menu.
  EXPECT_TRUE(gP.talks.empty());
  EXPECT_TRUE(gP.moneyWins.empty());
  EXPECT_EQ(env->subwork->listMenu.options, nullptr);
  for (u32 kind = 1; kind <= 6; kind++) EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(kind)) << kind;
  FreeFieldScriptEnv(env);
  ScriptWork_Free(reduced);
}

// Talk, wait, close and halt through the machine with a table of its own.
u32 Halt(VM *vm, FieldScriptEnv *) {
  // Ends the script, which would otherwise be read past its last word.
  VM_Halt(vm);
  return 1;
}
// The index is the command number used in the script below: 0 talks, 1 closes and 2 halts.
const VMCmdFunc kTalkTable[3] = {Scrcmd_Msg_ActorMsg, Scrcmd_Msg_ActorMsgClose, Halt};

TEST_F(ScriptMsg, ATalkScriptWaitsForItsTextAndItsBalloonFrameByFrame) {
  VMInitParam vp{256, 64, kTalkTable, 3, nullptr, 0, 1000};
  VM *vm = VM_Create(0, &vp);
  // Sets the environment that the machine passes to its commands; elsewhere Run passes it by
  // itself.
  VM_ChangeEnv(vm, env_);
  // Command 0 with its five operands, which are file, message 9, speaker 4, position 0 and type 0,
  // and then commands 1 and 2, which take none.
  std::vector<u8> script = U16s({0, SCRIPT_MSG_OWN_FILE, 9, 4, 0, 0, 1, 2});
  vm->scriptData = script.data();
  vm->scriptSize = (u32)script.size();
  VM_LoadScript(vm, script.data());
  std::vector<BOOL> running;
  std::vector<bool> open;
  for (int f = 0; f < 6; f++) {
    // VM_Run still answers 1 on the fifth frame, where Halt runs, and 0 on the sixth. The window
    // is registered through the third frame, where closing starts, and gone on the fourth.
    running.push_back(VM_Run(vm));
    open.push_back(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  }
  // Printed, the wait ends, closing starts, the balloon is gone, halt.
  EXPECT_EQ(running, (std::vector<BOOL>{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(open, (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(Main(), "M9");
  VM_Free(vm);
}

TEST_F(ScriptMsg, TheXAwareListMenuEndsOnXWithItsOwnValue) {
  u16 *result = ScriptWork_GetLocalWork(work_, 0x8006);
  InitListMenu(env_, 1, 1, 0, 1, 0, result, ScriptWork_GetWordSet(work_), nullptr);
  AddItemToListMenu(env_, 0, 0xFFFF, 3, ScriptWork_GetMainStrBuf(work_), ScriptWork_GetAltStrBuf(work_));
  FieldScriptEnv_ShowListMenu(env_);
  // The list answers "nothing chosen" to both updates, so it is the X key alone that ends the
  // second one.
  gP.list = {-1, -1};
  EXPECT_FALSE(FieldScriptEnv_UpdateListMenuEx(env_));
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), KEY_X, KEY_X);
  EXPECT_TRUE(FieldScriptEnv_UpdateListMenuEx(env_));
  // The input instance is shared, so the key is released for the cases that follow.
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), 0, 0);
  // 0xFFFD is -3 in 16 bits, which a script can tell from the cancel value 0xFFFE.
  EXPECT_EQ(*result, 0xFFFD);
  EXPECT_EQ(env_->subwork->listMenu.menu, nullptr);
}

TEST_F(ScriptMsg, AMenuBuiltAndNeverShownGoesWithItsRun) {
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  ScriptWork *run = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{1, 5, 0, 0, run};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, 0);
  // The result pointer can be null here, since the menu is not shown and nothing is chosen.
  InitListMenu(env, 1, 1, 0, 1, 0, nullptr, ScriptWork_GetWordSet(run), nullptr);
  AddItemToListMenu(env, 0, 2, 3, ScriptWork_GetMainStrBuf(run), ScriptWork_GetAltStrBuf(run));
  // Freeing the environment has to take the menu's options and texts with it. The block count is
  // compared once the script work is gone too, so anything left over would show.
  FreeFieldScriptEnv(env);
  ScriptWork_Free(run);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

TEST_F(ScriptMsg, TheParentActorSpeaksByItsIdAndOneTrainerScriptTakesTheSecondTrainerSet) {
  int parent = 0;
  // Stands for the actor that started the script; its uid and script id are answered from gP by
  // the fakes.
  work_->parentActor = (FieldActor *)&parent;
  gP.actorUid = 0x1207;  // the low byte is the speaker
  EXPECT_EQ(Run(Scrcmd_Msg_ParentActorMsg, U16s({SCRIPT_MSG_OWN_FILE, 1, 0, 2})), 1u);
  ASSERT_EQ(gP.talks.size(), 1u);
  EXPECT_EQ(gP.talks[0].actor, 0x07);
  EXPECT_EQ(gP.talks[0].type, 2);
  // An open talk window would keep the trainer's line from being shown, so it is closed before the
  // loop and after each line.
  ActorMsgWin_CloseImmediate(env_);
  for (u16 scrid : {10744, 10745}) {
    gP.parentScrid = scrid;
    EXPECT_EQ(Run(Scrcmd_Msg_TrainerSayMessage, U16s({30, 1, 4})), 1u);
    ActorMsgWin_CloseImmediate(env_);
  }
  // Script 10744 asks for trainer 30 as given, while 10745 asks for 1310, which is 30 + 1280.
  EXPECT_EQ(gP.trainerLines, (std::vector<std::pair<u32, u32>>{{30, 1}, {1310, 1}}));
  // parent is a local of this case, so the pointer is taken back before TearDown frees the work.
  work_->parentActor = nullptr;
}

TEST_F(ScriptMsg, TheQuestionAndTheMenuWaitInEventsInFrontOfTheScripts) {
  GameEvent *script = GameEvent_Create(&sys_, nullptr, ScrcmdMsgwin_YesNoEventMain, 0);
  // The commands put their own event in front of the script's, so the work needs one, although it
  // is not run here.
  work_->event = script;
  EXPECT_EQ(Run(Scrcmd_Menu_YesNoWin, U16s({0x8007})), 1u);
  GameEvent *question = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(question, script);
  EXPECT_EQ(question->callback, ScrcmdMsgwin_YesNoEventMain);
  // The second pointer in the event's data is where the answer goes. It has to be the script's
  // local itself, because the event writes it after the command has returned.
  EXPECT_EQ(((u16 **)GameEvent_GetData(question))[1], ScriptWork_GetLocalWork(work_, 0x8007));
  GameEvent_Free(question);
  for (VMCmdFunc show : {Scrcmd_Menu_ListMenuShow, Scrcmd_Menu_ListMenuShow2}) {
    EXPECT_EQ(Run(show, {}), 1u);
    GameEvent *menu = GSYS_GetNowEvent(&sys_);
    EXPECT_EQ(menu->callback, ListMenuEvent_Callback);
    // This word follows the first pointer in the event's data; both show commands leave it 0.
    EXPECT_EQ(*(u32 *)((u8 *)GameEvent_GetData(menu) + sizeof(void *)), 0u);  // not the X-aware variant
    GameEvent_Free(menu);
  }
  // Taken out of the work before the event is freed, so that the work does not keep a pointer to
  // it.
  work_->event = nullptr;
  GameEvent_Free(script);
}

} // namespace

// ---------------------------------------------------------------- the elevator

namespace {

// Load writes a script of table offset, floor and rows, and runs the command that remembers the
// table. Menu then lists the floors of that table, while the ride command reads the floor operand
// that comes next in the script.
class Elevator : public ScriptMsg {
 protected:
  // The table after a floor operand: rows of label, zone, x, y, z.
  void Load(u16 floor, std::initializer_list<std::array<u16, 5>> rows) {
    code_.clear();
    // The 32-bit offset counts from the byte after itself. Adding 2 skips the floor, so the table
    // starts at byte 6, while the machine is left standing on the floor, ready for
    // ElevatorChangeMap.
    const std::vector<u8> offset = {2, 0, 0, 0};  // from the byte after it: past the floor
    code_.insert(code_.end(), offset.begin(), offset.end());
    const std::vector<u8> f = U16s({floor});
    code_.insert(code_.end(), f.begin(), f.end());
    for (const auto &r : rows)
      for (u16 v : r) {
        code_.push_back((u8)v);
        code_.push_back((u8)(v >> 8));
      }
    vm_->scriptData = code_.data();
    // No spare bytes are added here: the script ends with the last row, which the case of a table
    // without an end entry relies on.
    vm_->scriptSize = (u32)code_.size();
    VM_LoadScript(vm_, code_.data());
    EXPECT_EQ(Scrcmd_Misc_ElevatorSetTablePtr(vm_, env_), 0u);
  }
  // Fills a fresh list menu from the table and returns the options' values. The menu is freed
  // again, so Load and Menu can be repeated within a case.
  std::vector<s32> Menu() {
    InitListMenu(env_, 1, 1, 0, 1, 0, ScriptWork_GetLocalWork(work_, 0x8004), ScriptWork_GetWordSet(work_), nullptr);
    EXPECT_EQ(Scrcmd_Misc_ElevatorBuildListMenu(vm_, env_), 0u);
    std::vector<s32> values;
    ListMenuCore *o = env_->subwork->listMenu.options;
    // A menu without an option list reads as an empty one.
    for (u32 i = 0; o && i < ListMenuCore_GetOptionCount(o); i++) values.push_back(o[i].value);
    FreeListMenuWork(env_);
    return values;
  }
  // 0xFFFF in the label's place marks the end of the table.
  static constexpr std::array<u16, 5> kEnd = {0xFFFF, 0, 0, 0, 0};
};

// The floor the script stands on (zone 1 here) is left out; the others keep
// their table index as value.
TEST_F(Elevator, TheMenuListsTheOtherFloorsByTheirIndex) {
  // The row at index 2 leads to zone 1, where the script already is. It is skipped without
  // renumbering the row after it, which keeps its value 3.
  Load(0, {{10, 7, 1, 0, 1}, {11, 8, 1, 0, 1}, {12, 1, 1, 0, 1}, {13, 9, 1, 0, 1}, kEnd});
  EXPECT_EQ(Menu(), (std::vector<s32>{0, 1, 3}));
  Load(0, {kEnd, {10, 7, 1, 0, 1}});
  EXPECT_TRUE(Menu().empty()) << "the end entry first";
  // Eight full rows push the end entry to index 8, beyond the search, and the menu stays empty
  // although the rows themselves are whole.
  Load(0, {{1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0},
           {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, kEnd});
  EXPECT_TRUE(Menu().empty()) << "no end among the first eight";
  Load(0, {{10, 7, 1, 0, 1}, {11, 8, 1, 0, 1}});
  EXPECT_TRUE(Menu().empty()) << "a table running out of the script";
}

// A floor past the table only costs a frame; a floor in it rides there
// facing up, as an event the script waits for.
TEST_F(Elevator, TheRideStartsOnlyForAFloorInTheTable) {
  // Takes the place of the running script's event, so a ride shows as a different current event.
  GameEvent *host = GameEvent_Create(&sys_, nullptr, EventScriptCall_Callback, 0);
  work_->event = host;
  GSYS_SetNowEvent(&sys_, host);
  // Floor 2 is the index of the end entry, so there is nowhere to ride to and the host stays the
  // current event.
  Load(2, {{10, 7, 1, 0, 1}, {11, 8, 1, 0, 1}, kEnd});
  EXPECT_EQ(Scrcmd_Misc_ElevatorChangeMap(vm_, env_), 1u);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), host);
  Load(1, {{10, 7, 1, 0, 1}, {11, 8, 3, 2, 5}, kEnd});
  EXPECT_EQ(Scrcmd_Misc_ElevatorChangeMap(vm_, env_), 1u);
  GameEvent *ride = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(ride, host);
  EXPECT_EQ(ride->callback, EventMapChange_Callback);
  const MapChangeParam *p = (const MapChangeParam *)GameEvent_GetData(ride);
  EXPECT_EQ(p->dest.zone, 8);
  // The table holds whole grid steps and the position holds them shifted left by 16 bits, so 3
  // becomes 0x30000.
  EXPECT_EQ(p->dest.pos.x, 3 << 16);
  EXPECT_EQ(p->dest.pos.y, 2 << 16);
  EXPECT_EQ(p->dest.pos.z, 5 << 16);
  EXPECT_EQ(p->dest.direction, 2u) << "grid direction 1 is warp direction down";
  GameEvent_Free(ride);
  GameEvent_Free(host);
  work_->event = nullptr;
  // The host has been freed, so the system must not keep it as its current event.
  GSYS_SetNowEvent(&sys_, nullptr);
}

}  // namespace

namespace {

// Each map change command hands its change to the script's event and waits.
TEST_F(ScriptMsg, MapChangeCommandsChainTheirChangeAndWait) {
  GameEvent *host = GameEvent_Create(&sys_, nullptr, EventScriptCall_Callback, 0);
  work_->event = host;
  // The operands begin with the zone. The core command is given x, y and z, the others x and z, so
  // their y has to come out as 0. A direction follows, except for the quicksand command, which
  // takes none.
  struct Row {
    VMCmdFunc cmd;
    std::vector<u16> operands;
    GameEventFunc callback;
    s32 x, y, z;
  } rows[] = {
      {Scrcmd_Mapchange_MapChangeWarp, {6, 3, 4, 0}, EventMapChangeWarp_Callback, 3, 0, 4},
      {Scrcmd_Mapchange_MapChangeFake, {6, 3, 4, 0}, EventMapChangeFakeWarp_Callback, 3, 0, 4},
      {Scrcmd_Mapchange_MapChangeWarpPad, {6, 3, 4, 0}, EventMapChangeWarpPad_Callback, 3, 0, 4},
      {Scrcmd_Mapchange_MapChangeCore, {6, 3, 2, 4, 0}, EventMapChange_Callback, 3, 2, 4},
      // No quicksand trigger here: the centre is zero, and the change still runs.
      {Scrcmd_Mapchange_MapChangeQuicksand, {6, 3, 4}, EventMapChangeQuicksand_Callback, 3, 0, 4},
  };
  for (const Row &r : rows) {
    // The change made for the row before has been freed, so the host is made current again.
    GSYS_SetNowEvent(&sys_, host);
    std::vector<u8> bytes;
    for (u16 v : r.operands) {
      bytes.push_back((u8)v);
      bytes.push_back((u8)(v >> 8));
    }
    // The answer 1 gives up the frame to the change that now stands in front of the script.
    EXPECT_EQ(Run(r.cmd, bytes), 1u);
    GameEvent *change = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(change, host);
    EXPECT_EQ(change->callback, r.callback);
    const MapChangeParam *p = (const MapChangeParam *)GameEvent_GetData(change);
    EXPECT_EQ(p->dest.zone, 6);
    EXPECT_EQ(p->dest.pos.x, r.x << 16);
    EXPECT_EQ(p->dest.pos.y, r.y << 16);
    EXPECT_EQ(p->dest.pos.z, r.z << 16);
    // The OR is zero only when all three parts are zero, so one check covers the whole centre.
    EXPECT_EQ(p->sandCentre.x | p->sandCentre.y | p->sandCentre.z, 0);
    GameEvent_Free(change);
  }
  GSYS_SetNowEvent(&sys_, host);
  // This command takes no operands, so just the kind of event it puts in front is checked.
  EXPECT_EQ(Run(Scrcmd_Mapchange_MapChangeUnionRoom, {}), 1u);
  GameEvent *change = GSYS_GetNowEvent(&sys_);
  EXPECT_EQ(change->callback, EventUnionRoomWarp_Callback);
  GameEvent_Free(change);
  GameEvent_Free(host);
  // The work and the system both still point at the host, so both are cleared before TearDown.
  work_->event = nullptr;
  GSYS_SetNowEvent(&sys_, nullptr);
}

}  // namespace
