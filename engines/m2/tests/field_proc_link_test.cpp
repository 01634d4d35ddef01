// The application-call event: chains of applications between one field close
// and one field open, their parameters and the outcome the chain reports; the
// game clear's steps and the lost battle.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "qvssnd/qvssnd_testing.h"
#include "host/ovl.h"
#include "m2/app_params.h"
#include "m2/bag_save.h"
#include "m2/event_game_clear.h"
#include "m2/field_events.h"
#include "m2/field_menu.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_proc_link.h"
#include "m2/town_map.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/config_panel.h"
#include "m2/random.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// One application the chain queued, and what the player chose in it.
struct Queued {
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  u32 bagMode;
  u32 listMode;
  u32 listPos;  // as the chain opened the list
  u16 listItem;
  bool glueLoaded;
};
std::vector<Queued> gQueued;
std::vector<u32> gChoices;  // one end code or end value per application, in order
// Only while this file's cases run: the other programs' cases see the real
// ones, and their applications' parameters are theirs alone.
bool gWatch;

void Choose(const PROC_FUNCTIONS *funcs, void *param, Queued &q) {
  if (funcs == &VSTATUS_PROC_FUNCTIONS) return;  // the real screen, driven with keys
  u32 code = gChoices.empty() ? 0 : gChoices.front();
  if (!gChoices.empty()) gChoices.erase(gChoices.begin());
  if (funcs == &BAG_PROC_FUNCTIONS) {
    BagParam *b = (BagParam *)param;
    q.bagMode = b->mode;
    b->result = code;
  } else if (funcs == &VOSKLIST_PROC_FUNCTIONS) {
    VoskListParam *l = (VoskListParam *)param;
    q.listMode = l->mode;
    q.listPos = l->position;
    q.listItem = l->item;
    l->result = code & 0xFF;
    l->position = code >> 8;
  } else if (funcs == &TOWNMAP_PROC_FUNCTIONS) {
    TownMapParam *t = (TownMapParam *)param;
    t->result = code;
    t->zone = 7, t->destination1 = 8, t->destination2 = 9;
  } else if (funcs == &CONFIG_PANEL_PROC_FUNCTIONS) {
    ((ConfigPanelParam *)param)->closeFlag = code;
  }
}

// The options are a screen that waits for the player: the chains run a
// process in their place that ends at once, with the close flag chosen.
int OptionsEnd(QJL_Proc *, int *, void *, void *) { return 1; }
PROC_FUNCTIONS gOptionsStandIn = {OptionsEnd, OptionsEnd, OptionsEnd};
// The closing scenes wait for the player too; their own cases run them.
bool IsClosingScene(const PROC_FUNCTIONS *funcs) {
  return funcs == &STAFF_ROLL_PROC_FUNCTIONS || funcs == &THE_END_PROC_FUNCTIONS ||
         funcs == &BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS || funcs == &HALL_OF_FAME_DEMO_PROC_FUNCTIONS ||
         funcs == &GAME_CLEAR_SAVE_PROC_FUNCTIONS;
}

}  // namespace

extern "C" void __real__ZN3kav14GSYS_QueueProcEPNS_10GameSystemEiPKNS_14PROC_FUNCTIONSEPv(GameSystem *, s32,
                                                                                          const PROC_FUNCTIONS *, void *);
// The applications the chain queues are seen here, and the player's choices
// written into their parameters.
extern "C" void __wrap__ZN3kav14GSYS_QueueProcEPNS_10GameSystemEiPKNS_14PROC_FUNCTIONSEPv(GameSystem *sys, s32 ovl,
                                                                                          const PROC_FUNCTIONS *funcs,
                                                                                          void *param) {
  if (gWatch) {
    Queued q{ovl, funcs, 0, 0, 0, 0, PortOvl_IsLoaded(OVL_FIELD_GLUE) != 0};
    Choose(funcs, param, q);
    gQueued.push_back(q);
    if (funcs == &CONFIG_PANEL_PROC_FUNCTIONS || IsClosingScene(funcs)) funcs = &gOptionsStandIn;
  }
  __real__ZN3kav14GSYS_QueueProcEPNS_10GameSystemEiPKNS_14PROC_FUNCTIONSEPv(sys, ovl, funcs, param);
}

// The game clear's flag, key and medals, as each case sets and sees them.
std::vector<u32> gFlagsSet, gFlagsReset, gMedals;
BOOL gKeyUnlocked, gFading;
bool gFadeSet;  // while set, the case decides whether the music fades
extern "C" BOOL __real__ZN3kav18QJL_SndBGMIsFadingEv(void);
extern "C" BOOL __wrap__ZN3kav18QJL_SndBGMIsFadingEv(void) {
  return gFadeSet ? gFading : __real__ZN3kav18QJL_SndBGMIsFadingEv();
}
u8 gPermsBlocked;  // what every action's permission answers
extern "C" u8 *__real__ZN3kav17EventWork_FlagSetEPNS_9EventWorkEj(EventWork *, u32);
extern "C" u8 *__wrap__ZN3kav17EventWork_FlagSetEPNS_9EventWorkEj(EventWork *w, u32 flag) {
  if (!gWatch) return __real__ZN3kav17EventWork_FlagSetEPNS_9EventWorkEj(w, flag);
  gFlagsSet.push_back(flag);
  return nullptr;
}
// The application calls' cases have no real field: the player's permissions
// and field moves stay zeroed.
extern "C" void __real__ZN3kav24PlayerActionPerms_CreateEPNS_17PlayerActionPermsEPNS_10GameSystemEPNS_5FieldE(
    PlayerActionPerms *, GameSystem *, Field *);
extern "C" void __wrap__ZN3kav24PlayerActionPerms_CreateEPNS_17PlayerActionPermsEPNS_10GameSystemEPNS_5FieldE(
    PlayerActionPerms *perms, GameSystem *system, Field *field) {
  if (!gWatch)
    return __real__ZN3kav24PlayerActionPerms_CreateEPNS_17PlayerActionPermsEPNS_10GameSystemEPNS_5FieldE(perms, system,
                                                                                                        field);
  std::memset(perms, 0, sizeof *perms);
  std::memset(perms->blocked, gPermsBlocked, sizeof perms->blocked);
}
extern "C" void __real__ZN3kav29CalcPlayerActionPossibilitiesEPNS_5FieldEPNS_22FieldMovePossibilitiesE(
    Field *, FieldMovePossibilities *);
extern "C" void __wrap__ZN3kav29CalcPlayerActionPossibilitiesEPNS_5FieldEPNS_22FieldMovePossibilitiesE(
    Field *field, FieldMovePossibilities *out) {
  if (!gWatch) return __real__ZN3kav29CalcPlayerActionPossibilitiesEPNS_5FieldEPNS_22FieldMovePossibilitiesE(field, out);
  std::memset(out, 0, sizeof *out);
}
// The resets' wrap lies with the zone change's cases, which hand them here.
extern void (*gEventFlagResetSeen)(u32 flag);
void SeeReset(u32 flag) { gFlagsReset.push_back(flag); }
extern "C" BOOL __real__ZN3kav21KeyInfo_IsKeyUnlockedEPKNS_7KeyInfoEj(const KeyInfo *, u32);
extern "C" BOOL __wrap__ZN3kav21KeyInfo_IsKeyUnlockedEPKNS_7KeyInfoEj(const KeyInfo *k, u32 key) {
  return gWatch ? gKeyUnlocked : __real__ZN3kav21KeyInfo_IsKeyUnlockedEPKNS_7KeyInfoEj(k, key);
}
extern "C" void __real__ZN3kav18MedalBox_GiveMedalEPNS_8MedalBoxEj(MedalBox *, u32);
extern "C" void __wrap__ZN3kav18MedalBox_GiveMedalEPNS_8MedalBoxEj(MedalBox *box, u32 medal) {
  if (!gWatch) return __real__ZN3kav18MedalBox_GiveMedalEPNS_8MedalBoxEj(box, medal);
  gMedals.push_back(medal);
}

// The field menu's and the shortcut button's lower screen, pop-up, scripts
// and common events, as each case drives and sees them.
std::vector<u32> gSubscreenCodes, gPopupResults, gScripts, gCommonEvents, gPopupModes;
std::vector<s32> gMenuReturns, gButtonsRestored;
s32 gButton;
ScriptWork gScriptWork;
extern "C" u32 __real__ZN3kav33FieldSubscreen_GetReturnSubscreenEPNS_14FieldSubscreenE(FieldSubscreen *);
extern "C" u32 __wrap__ZN3kav33FieldSubscreen_GetReturnSubscreenEPNS_14FieldSubscreenE(FieldSubscreen *sub) {
  if (!gWatch) return __real__ZN3kav33FieldSubscreen_GetReturnSubscreenEPNS_14FieldSubscreenE(sub);
  if (gSubscreenCodes.empty()) return 0;
  const u32 code = gSubscreenCodes.front();
  gSubscreenCodes.erase(gSubscreenCodes.begin());
  return code;
}
extern "C" s32 __real__ZN3kav36FieldSubscreen_GetMenuSelectedButtonEPNS_14FieldSubscreenE(FieldSubscreen *);
extern "C" s32 __wrap__ZN3kav36FieldSubscreen_GetMenuSelectedButtonEPNS_14FieldSubscreenE(FieldSubscreen *sub) {
  return gWatch ? gButton : __real__ZN3kav36FieldSubscreen_GetMenuSelectedButtonEPNS_14FieldSubscreenE(sub);
}
extern "C" void __real__ZN3kav36FieldSubscreen_SetMenuSelectedButtonEPNS_14FieldSubscreenEi(FieldSubscreen *, s32);
extern "C" void __wrap__ZN3kav36FieldSubscreen_SetMenuSelectedButtonEPNS_14FieldSubscreenEi(FieldSubscreen *sub,
                                                                                          s32 button) {
  if (!gWatch) return __real__ZN3kav36FieldSubscreen_SetMenuSelectedButtonEPNS_14FieldSubscreenEi(sub, button);
  gButtonsRestored.push_back(button);
}
extern "C" GameEvent *__real__ZN3kav27EventFieldMenuReturn_CreateEPNS_10GameSystemEPNS_5FieldEi(GameSystem *, Field *,
                                                                                              s32);
extern "C" GameEvent *__wrap__ZN3kav27EventFieldMenuReturn_CreateEPNS_10GameSystemEPNS_5FieldEi(GameSystem *sys,
                                                                                              Field *field, s32 mode) {
  if (!gWatch) return __real__ZN3kav27EventFieldMenuReturn_CreateEPNS_10GameSystemEPNS_5FieldEi(sys, field, mode);
  gMenuReturns.push_back(mode);
  return nullptr;
}
// A pop-up exists while its pointer is this.
u8 gPopup;
extern "C" ShortcutMenu *__real__ZN3kav19ShortcutMenu_CreateEPNS_8GameDataEjPhjj(GameData *, u32, u8 *, u32, u32);
extern "C" ShortcutMenu *__wrap__ZN3kav19ShortcutMenu_CreateEPNS_8GameDataEjPhjj(GameData *gd, u32 mode, u8 *pos,
                                                                                u32 a, u32 b) {
  if (!gWatch) return __real__ZN3kav19ShortcutMenu_CreateEPNS_8GameDataEjPhjj(gd, mode, pos, a, b);
  gPopupModes.push_back(mode);
  return (ShortcutMenu *)&gPopup;
}
// The pop-up's other operations leave the stand-in pop-up alone: it has no
// list, no window and no heap block of a real one.
#define POPUP_WRAP(ret, sym, fallback)                                              \
  extern "C" ret __real_##sym(ShortcutMenu *);                                      \
  extern "C" ret __wrap_##sym(ShortcutMenu *menu) {                                 \
    if (menu == (ShortcutMenu *)&gPopup) return fallback;                           \
    return __real_##sym(menu);                                                      \
  }
POPUP_WRAP(void, _ZN3kav17ShortcutMenu_MainEPNS_12ShortcutMenuE, void())
POPUP_WRAP(void, _ZN3kav18ShortcutMenu_StartEPNS_12ShortcutMenuE, void())
POPUP_WRAP(void, _ZN3kav19ShortcutMenu_DeleteEPNS_12ShortcutMenuE, void())
POPUP_WRAP(void, _ZN3kav25ShortcutMenu_RequestCloseEPNS_12ShortcutMenuE, void())
POPUP_WRAP(BOOL, _ZN3kav21ShortcutMenu_RunPrintEPNS_12ShortcutMenuE, TRUE)
POPUP_WRAP(BOOL, _ZN3kav27ShortcutMenu_IsWaitingInputEPNS_12ShortcutMenuE, FALSE)
#undef POPUP_WRAP
// Each result is a kind chosen (the kind) or 1000 for cancelled.
extern "C" u32 __real__ZN3kav22ShortcutMenu_GetResultEPNS_12ShortcutMenuEPj(ShortcutMenu *, u32 *);
extern "C" u32 __wrap__ZN3kav22ShortcutMenu_GetResultEPNS_12ShortcutMenuEPj(ShortcutMenu *menu, u32 *kind) {
  if (!gWatch) return __real__ZN3kav22ShortcutMenu_GetResultEPNS_12ShortcutMenuEPj(menu, kind);
  if (gPopupResults.empty()) return 0;
  const u32 r = gPopupResults.front();
  gPopupResults.erase(gPopupResults.begin());
  if (r == 1000) return SHORTCUT_POPUP_CANCELLED;
  *kind = r;
  return SHORTCUT_POPUP_CHOSEN;
}
BOOL ScriptEnds(GameEvent *, int *, void *) { return TRUE; }
// The bag ends at once, with the answer the case chose written when it was
// queued; the real bag's keys are its own cases'.
int BagAnswered(QJL_Proc *, int *, void *, void *) { return 1; }
extern "C" GameEvent *__real__ZN3kav22EventScriptCall_CreateEPNS_10GameSystemEjPv(GameSystem *, u32, void *);
extern "C" GameEvent *__wrap__ZN3kav22EventScriptCall_CreateEPNS_10GameSystemEjPv(GameSystem *sys, u32 id,
                                                                                void *actor) {
  if (!gWatch) return __real__ZN3kav22EventScriptCall_CreateEPNS_10GameSystemEjPv(sys, id, actor);
  gScripts.push_back(id);
  GameEvent *e = GameEvent_Create(sys, nullptr, ScriptEnds, sizeof(EventScriptCallWork));
  ((EventScriptCallWork *)e->work)->work = &gScriptWork;
  return e;
}
extern "C" GameEvent *__real__ZN3kav24CallFieldCommonEventFuncEjPNS_10GameSystemEPNS_5FieldE(u32, GameSystem *,
                                                                                           Field *);
extern "C" GameEvent *__wrap__ZN3kav24CallFieldCommonEventFuncEjPNS_10GameSystemEPNS_5FieldE(u32 n, GameSystem *sys,
                                                                                           Field *field) {
  if (!gWatch) return __real__ZN3kav24CallFieldCommonEventFuncEjPNS_10GameSystemEPNS_5FieldE(n, sys, field);
  gCommonEvents.push_back(n);
  return nullptr;
}

namespace bag_menu_seam {
extern std::vector<u32> gAnswers;  // the answers of the bag's menus, in order
}

namespace {

int gRetryCalls, gRetryAfter, gLeaveCalls, gEndCalls;
BOOL CanRetry(FieldProcLinkParam *, void *) { return ++gRetryCalls > gRetryAfter; }
BOOL CanLeave(FieldProcLinkParam *, void *) { return ++gLeaveCalls > 2; }
BOOL OnEnd(FieldProcLinkParam *, void *) {
  gEndCalls++;
  return TRUE;
}
// The chains' town map leaves at once with the choice written when it was
// queued; the real one is run from the field in the town map's own cases.
int MapEnds(QJL_Proc *, int *, void *, void *) { return 1; }

class AppCall : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    openField_.mapState = FIELD_MAP_LOADED;
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    SaveControl_Create(7);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    GSYS_SetField(&sys_, &openField_);
    gQueued.clear();
    gChoices.clear();
    gRetryCalls = gRetryAfter = gLeaveCalls = gEndCalls = 0;
    gSubscreenCodes.clear(), gPopupResults.clear(), gScripts.clear(), gCommonEvents.clear(), gPopupModes.clear();
    gMenuReturns.clear(), gButtonsRestored.clear();
    gButton = 0;
    gPermsBlocked = 0;
    gScriptWork = {};
    gWatch = true;
    gEventFlagResetSeen = SeeReset;
    savedBag_ = BAG_PROC_FUNCTIONS;
    BAG_PROC_FUNCTIONS = {BagAnswered, BagAnswered, BagAnswered};
    savedMap_ = TOWNMAP_PROC_FUNCTIONS;
    TOWNMAP_PROC_FUNCTIONS = {MapEnds, MapEnds, MapEnds};
  }
  void TearDown() override {
    BAG_PROC_FUNCTIONS = savedBag_;
    TOWNMAP_PROC_FUNCTIONS = savedMap_;
    gWatch = false;
    gEventFlagResetSeen = nullptr;
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  FieldProcLinkParam Request(s32 first, s32 arg) {
    FieldProcLinkParam r{};
    r.system = &sys_;
    r.field = GSYS_GetField(&sys_);  // the field open now
    r.firstApp = first;
    r.argument = arg;
    r.outcome = -1;
    return r;
  }
  // Runs the chain to its end; the frames it took, -1 when it did not end.
  // Each time the status screen waits for input it gets the next of these
  // keys.
  int Run(FieldProcLinkParam *r, int max = 300, std::vector<u32> statusKeys = {}, bool pressB = false) {
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(r, GAMESYS_EVENT_HEAP));
    QJL_HID *hid = QJL_HIDInit(0, 0);
    for (int n = 1; n <= max; n++) {
      u32 keys = 0;
      if (VStatusWork *w = Status(); w && w->state == VSTATUS_STATE_RUNNING && !w->redrawing && !statusKeys.empty()) {
        keys = statusKeys.front();
        statusKeys.erase(statusKeys.begin());
      }
      if (pressB && n % 2) keys = KEY_B;
      Keys(hid, keys);
      GSYS_Update(&sys_);
      QJL_WipeMain();
      Keys(hid, 0);
      if (!GSYS_CheckNowEvent(&sys_)) return n;
    }
    return -1;
  }
  // Keys newly pressed, and so typed too.
  static void Keys(QJL_HID *hid, u32 keys) {
    QJL_HIDSetPressedKeys(hid, keys, keys);
    QJL_HIDSetTypedKeys(hid, keys, keys);
  }
  // The status screen while it runs, or null.
  VStatusWork *Status() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work) return (VStatusWork *)p->work;
    return nullptr;
  }
  // The real status screen's data and the player's party: a creature of
  // each species, 0 for an egg.
  void Party(std::vector<u16> species) {
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9",
                          "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/7/7", "a/0/8/2", "a/0/0/7", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    QJL_TextRndInit(0);
    VoskParty *party = GameData_GetParty(GSYS_GetGameData(&sys_));
    for (u16 sp : species) {
      PartyVsk *c = VoskParty_NewVsk(sp ? sp : 4, 20, 1, 0, 0, 0);
      const u32 egg = 1;
      if (!sp) VoskParty_SetParam(c, 76, &egg);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  // Runs an event to its end; false when it did not end.
  bool RunEvent(GameEvent *event, int max = 300) {
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 1; n <= max; n++) {
      GSYS_Update(&sys_);
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  std::vector<const PROC_FUNCTIONS *> Apps() {
    std::vector<const PROC_FUNCTIONS *> apps;
    for (const Queued &q : gQueued) apps.push_back(q.funcs);
    return apps;
  }
  void Register(std::vector<u32> kinds) {
    for (u32 k : kinds) GameData_SetKeyItemRegistration(GSYS_GetGameData(&sys_), k, TRUE);
  }
  GameSystem sys_{};
  QJL_FrameWork frame_{};
  // An open field whose map reads as loaded.
  Field openField_{};
  PROC_FUNCTIONS savedBag_{};
  PROC_FUNCTIONS savedMap_{};
};

TEST_F(AppCall, AChainLeavesTheFieldOnceAndReportsItsLastResult) {
  struct Case {
    const char *name;
    s32 first, arg;
    std::vector<u32> choices;
    std::vector<s32> ovls;
    s32 outcome, value;
    std::vector<u32> statusKeys = {};  // the real status screen's
    bool pressB = false;               // B every other frame: leaves the call list
  } cases[] = {
      // bag: give to a creature (2) -> party list: back to the bag (3) -> bag: close (0)
      {"bag-list-bag", FPL_APP_BAG, -1, {2, 3, 0}, {171, 165, 171}, FPL_RESULT_CLOSE_MENU, 0},
      {"bag common event", FPL_APP_BAG, -1, {13}, {171}, FPL_RESULT_COMMON_EVENT, 1},
      {"bag last common event", FPL_APP_BAG, -1, {20}, {171}, FPL_RESULT_COMMON_EVENT, 5},
      {"list field move", FPL_APP_VOSK_LIST, -1, {12}, {165}, FPL_RESULT_FIELD_MOVE, 1},
      {"list status list", FPL_APP_VOSK_LIST, -1, {1, 2}, {165, 207, 165}, FPL_RESULT_CLOSE_MENU, 0, {KEY_B}},
      {"status alone", FPL_APP_VSTATUS, -1, {}, {207}, FPL_RESULT_BACK_TO_MENU, 0, {KEY_B}},
      {"status closes", FPL_APP_VSTATUS, -1, {}, {207}, FPL_RESULT_CLOSE_MENU, 0, {KEY_X}},
      {"town map alone", FPL_APP_TOWNMAP, -1, {0}, {174}, FPL_RESULT_BACK_TO_MENU, 0},
      {"town map from the bag", FPL_APP_BAG, -1, {7, 0, 0}, {171, 174, 171}, FPL_RESULT_CLOSE_MENU, 0},
      {"options", FPL_APP_CONFIG, -1, {}, {173}, FPL_RESULT_BACK_TO_MENU, 0},
      // The real video-call process: its call list is left by B.
      {"video call", FPL_APP_VOCARIND, -1, {}, {179}, FPL_RESULT_BACK_TO_MENU, 0, {}, true},
  };
  Party({1, 4});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gQueued.clear();
    gChoices = c.choices;
    u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
    FieldProcLinkParam r = Request(c.first, c.arg);
    ASSERT_GT(Run(&r, 300, c.statusKeys, c.pressB), 0);
    std::vector<s32> ovls;
    for (const Queued &q : gQueued) {
      ovls.push_back(q.ovl);
      EXPECT_FALSE(q.glueLoaded);  // the field stays closed between the applications
    }
    EXPECT_EQ(ovls, c.ovls);
    EXPECT_TRUE(PortOvl_IsLoaded(OVL_FIELD_GLUE));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.outcomeValue, c.value);
    // Every parameter is freed: the one handed on by its release, the last plainly.
    EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before);
    UnloadFieldGlueOverlay();
  }
}

// The real status screen between two party lists: opened on the list's
// creature on the info page, Right turns to the stats page and Down there
// passes the egg; B hands the shown creature back to the list.
TEST_F(AppCall, TheStatusScreensCreatureReachesThePartyListPastTheEgg) {
  Party({1, 0, 7});
  gChoices = {1, 0};  // list: the status of creature 0; list: done
  FieldProcLinkParam r = Request(FPL_APP_VOSK_LIST, -1);
  ASSERT_GT(Run(&r, 600, {KEY_RIGHT, KEY_DOWN, KEY_B}), 0);
  ASSERT_EQ(Apps(), (std::vector<const PROC_FUNCTIONS *>{&VOSKLIST_PROC_FUNCTIONS, &VSTATUS_PROC_FUNCTIONS,
                                                         &VOSKLIST_PROC_FUNCTIONS}));
  EXPECT_EQ(gQueued[2].listPos, 2u) << "the egg at 1 is passed on the stats page";
  EXPECT_EQ(gQueued[2].listMode, 0u);
}

// Started on a page from the field, the screen opens on the first creature
// that is no egg; Y registers the page on the shortcut button and X closes
// the menu with the registration in the save.
TEST_F(AppCall, ADirectStartOnAPagePassesTheEggsAndXClosesWithTheShortcutSaved) {
  GameData *gd = GSYS_GetGameData(&sys_);
  Party({0, 1, 0, 7});
  struct Case {
    s32 page;
    u16 first;
    u32 shortcut;
  } cases[] = {{-1, 0, 9}, {VSTATUS_PAGE_SKILL, 1, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.page);
    u16 shown = 99;
    s32 page = -1;
    FieldProcLinkParam r = Request(FPL_APP_VSTATUS, c.page);
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
    QJL_HID *hid = QJL_HIDInit(0, 0);
    std::vector<u32> keys = {KEY_Y, KEY_X};
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) {
      u32 k = 0;
      if (VStatusWork *w = Status(); w && w->state == VSTATUS_STATE_RUNNING && !w->redrawing && !keys.empty()) {
        if (keys.size() == 2) shown = w->index, page = (s32)w->shownPage;
        k = keys.front();
        keys.erase(keys.begin());
      }
      Keys(hid, k);
      GSYS_Update(&sys_);
      QJL_WipeMain();
      Keys(hid, 0);
    }
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_EQ(shown, c.first);
    EXPECT_EQ(page, c.page < 0 ? 0 : c.page);
    EXPECT_EQ(r.outcome, FPL_RESULT_CLOSE_MENU) << "X's result 2";
    EXPECT_TRUE(GameData_IsShortcutRegistered(gd, c.shortcut));
    UnloadFieldGlueOverlay();
  }
}

TEST_F(AppCall, TheBagReopenedFromThePartyListOpensInModeTwo) {
  gChoices = {2, 3, 0};
  FieldProcLinkParam r = Request(FPL_APP_BAG, -1);
  ASSERT_GT(Run(&r), 0);
  ASSERT_EQ(gQueued.size(), 3u);
  EXPECT_EQ(gQueued[0].bagMode, 0u);
  EXPECT_EQ(gQueued[1].listMode, 9u);  // the bag's code 2 opens the list in its default mode
  EXPECT_EQ(gQueued[2].bagMode, 2u);
}

// The real bag between two party lists: the list asks for an item to hold,
// the bag opens on its saved place in mode 2, and the item picked there
// reaches the list, which then opens to give it.
TEST_F(AppCall, TheRealBagsChosenItemReachesThePartyList) {
  BAG_PROC_FUNCTIONS = savedBag_;
  UseBagScreens();
  GameData *gd = GSYS_GetGameData(&sys_);
  for (u16 item : {50, 51, 52}) ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd), item, 1));
  BagCursor *cursor = GameData_GetBagCursor(gd);
  BagCursor_SetPocket(cursor, 0);
  BagCursor_SetPocketPosition(cursor, 0, 2, 0);  // row 2: item 52
  QJL_HID *hid = QJL_HIDInit(0, 0);
  gChoices = {3, 0, 0};  // list: an item to hold; (the bag's own); list: done
  FieldProcLinkParam r = Request(FPL_APP_VOSK_LIST, -1);
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  bool ended = false;
  for (int n = 0; n < 400 && !ended; n++) {
    const u32 keys = n % 2 ? (u32)KEY_A : 0u;  // A pressed anew every other frame
    QJL_HIDSetPressedKeys(hid, keys, keys);
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid, 0, 0);
    ended = !GSYS_CheckNowEvent(&sys_);
  }
  ASSERT_TRUE(ended);
  ASSERT_EQ(gQueued.size(), 3u);
  EXPECT_EQ(gQueued[1].bagMode, 2u);
  EXPECT_EQ(gQueued[2].listMode, 10u);  // the bag's code 3: the item to hold
  EXPECT_EQ(gQueued[2].listItem, 52u);
  u16 row, top;
  BagCursor_GetPocketPosition(cursor, 0, &row, &top);
  EXPECT_EQ(row, 2u);
}

// Give in the real bag opens the party list in its default mode with the
// item to give.
TEST_F(AppCall, GiveInTheRealBagOpensThePartyListWithTheItem) {
  BAG_PROC_FUNCTIONS = savedBag_;
  UseBagScreens();
  GameData *gd = GSYS_GetGameData(&sys_);
  ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd), 60, 1));
  BagCursor_SetPocket(GameData_GetBagCursor(gd), 0);
  BagCursor_SetPocketPosition(GameData_GetBagCursor(gd), 0, 0, 0);
  bag_menu_seam::gAnswers = {0};  // give, toss, ...: an item with no use leads with give
  QJL_HID *hid = QJL_HIDInit(0, 0);
  gChoices = {0, 0};  // (the bag's own); list: done
  FieldProcLinkParam r = Request(FPL_APP_BAG, -1);
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  for (int n = 0; n < 400 && GSYS_CheckNowEvent(&sys_) && gQueued.size() < 2; n++) {
    const u32 keys = n % 2 ? (u32)KEY_A : 0u;
    QJL_HIDSetPressedKeys(hid, keys, keys);
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid, 0, 0);
  }
  bag_menu_seam::gAnswers.clear();
  ASSERT_GE(gQueued.size(), 2u);
  EXPECT_EQ(gQueued[1].funcs, &VOSKLIST_PROC_FUNCTIONS);
  EXPECT_EQ(gQueued[1].listMode, 9u);
  EXPECT_EQ(gQueued[1].listItem, 60u);
  for (int n = 0; n < 400 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_), QJL_WipeMain();
}

// From the field's call the real bag opens on the saved pocket and place,
// sorts the pocket by name into the bag save, and keeps the place.
TEST_F(AppCall, TheRealBagOpensOnTheSavedCursorAndSortsByNameIntoTheSave) {
  BAG_PROC_FUNCTIONS = savedBag_;
  UseBagScreens();
  GameData *gd = GSYS_GetGameData(&sys_);
  BagSaveData *bag = GameData_GetBag(gd);
  const std::vector<u16> items = {60, 55, 70, 52, 90, 61, 58};
  for (u16 item : items) ASSERT_TRUE(BagSave_AddItem(bag, item, 1));
  BagCursor *cursor = GameData_GetBagCursor(gd);
  BagCursor_SetPocket(cursor, 0);
  BagCursor_SetPocketPosition(cursor, 0, 3, 1);
  bag_menu_seam::gAnswers = {1};  // type, name, ...: name
  QJL_HID *hid = QJL_HIDInit(0, 0);
  gChoices = {0};
  FieldProcLinkParam r = Request(FPL_APP_BAG, -1);
  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  // Start opens the sort menu, A takes the message away, B leaves.
  std::vector<u32> script(40, 0);
  script.push_back(KEY_START);
  script.resize(60, 0);
  script.push_back(KEY_A);
  script.resize(80, 0);
  script.push_back(KEY_B);
  script.resize(200, 0);
  bool ended = false;
  for (u32 keys : script) {
    QJL_HIDSetPressedKeys(hid, keys, keys);
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid, 0, 0);
    if ((ended = !GSYS_CheckNowEvent(&sys_))) break;
  }
  bag_menu_seam::gAnswers.clear();
  ASSERT_TRUE(ended);
  std::vector<u16> byName = items;  // the kit's name ranks: 257 x id mod 641
  std::sort(byName.begin(), byName.end(), [](u16 a, u16 b) { return 257 * a % 641 < 257 * b % 641; });
  u32 n;
  BagItem *slots = BagSave_GetPocketItems(bag, 0, &n);
  std::vector<u16> saved;
  for (u32 i = 0; i < items.size(); i++) saved.push_back(slots[i].id);
  EXPECT_EQ(saved, byName);
  u16 row, top;
  BagCursor_GetPocketPosition(cursor, 0, &row, &top);
  EXPECT_EQ(top, 1u);
  EXPECT_EQ(row, 3u);
}

TEST_F(AppCall, TheBagModeFollowsTheZone) {
  struct Case {
    u16 zone;
    u32 mode;
  } cases[] = {{422, 1}, {150, 3}, {151, 3}, {149, 0}, {0, 0}};
  for (const Case &c : cases) {
    PlayerState_SetZoneID(GameData_GetPlayerState(GSYS_GetGameData(&sys_)), c.zone);
    EXPECT_EQ(FieldAppCall_GetBagMode(&sys_), c.mode) << c.zone;
  }
}

TEST_F(AppCall, AFlightChosenFromThePartyListIsAFieldMoveAndCounted) {
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(GSYS_GetGameData(&sys_));
  u32 flights = RecordGet(records, FPL_RECORD_FLIGHTS);
  gChoices = {15 | (2 << 8), 2};  // the list's fly on creature 2, then a place on the map
  FieldProcLinkParam r = Request(FPL_APP_VOSK_LIST, -1);
  ASSERT_GT(Run(&r), 0);
  EXPECT_EQ(r.outcome, FPL_RESULT_FIELD_MOVE);
  EXPECT_EQ(r.outcomeValue, 4);
  EXPECT_EQ(r.partyPos, 2);
  EXPECT_EQ(r.moveArgs[0], 7);
  EXPECT_EQ(r.moveArgs[2], 9);
  EXPECT_EQ(RecordGet(records, FPL_RECORD_FLIGHTS), flights + 1);
}

TEST_F(AppCall, AFormItemOpensTheListAloneAndItsChoiceClosesTheMenu) {
  struct Case {
    u32 pos;
    s32 outcome;
  } cases[] = {{8, FPL_RESULT_CLOSE_MENU}, {1, FPL_RESULT_BACK_TO_MENU}};
  for (const Case &c : cases) {
    gQueued.clear();
    gChoices = {16 | (c.pos << 8)};  // a field move's code, which a form item ignores
    FieldProcLinkParam r = Request(FPL_APP_VOSK_LIST, 628);
    ASSERT_GT(Run(&r), 0);
    ASSERT_EQ(gQueued.size(), 1u);
    EXPECT_EQ(gQueued[0].listMode, 5u);
    EXPECT_EQ(gQueued[0].listItem, 628);
    EXPECT_EQ(r.outcome, c.outcome) << c.pos;
    UnloadFieldGlueOverlay();
  }
}

TEST_F(AppCall, ADirectSaveNeverLeavesTheFieldAndItsDeclineWaitsForTheRetry) {
  FieldProcLinkParam r = Request(FPL_APP_SAVE, -1);
  r.canRetry = CanRetry;
  r.canLeave = CanLeave;
  r.onEnd = OnEnd;
  gRetryAfter = 4;
  int frames = Run(&r);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(gQueued.empty());
  EXPECT_TRUE(PortOvl_IsLoaded(OVL_FIELD_GLUE));
  EXPECT_EQ(r.outcome, FPL_RESULT_BACK_TO_MENU);  // the report was declined
  EXPECT_EQ(gLeaveCalls, 3);                     // waited twice before the save
  EXPECT_EQ(gRetryCalls, 5);                     // waited four times after it
  EXPECT_EQ(gEndCalls, 0);                       // no application ran
  EXPECT_GE(frames, 7);
}

TEST_F(AppCall, TheCallbacksRunAroundTheApplicationsAndMissingOnesGoOn) {
  FieldProcLinkParam r = Request(FPL_APP_CONFIG, -1);
  r.canRetry = CanRetry;
  r.canLeave = CanLeave;
  r.onEnd = OnEnd;
  gRetryAfter = 1;
  ASSERT_GT(Run(&r), 0);
  EXPECT_EQ(gLeaveCalls, 3);
  EXPECT_EQ(gEndCalls, 1);
  EXPECT_EQ(gRetryCalls, 2);
  FieldAppCallParam none{};
  none.request = &r;
  EXPECT_TRUE(FieldAppCallParam_CanRetry(&none));
  EXPECT_TRUE(FieldAppCallParam_RunCallback1(&none));
  EXPECT_TRUE(FieldAppCallParam_RunCallback2(&none));
}

TEST_F(AppCall, OnlyTheReportedResultsReachTheOutcome) {
  for (s32 result = -1; result <= 6; result++) {
    s32 outcome = 99;
    EventFieldAppCall_ConvAppResultToEventType(result, &outcome);
    bool written = result >= 0 && result <= 5 && result != FPL_RESULT_NEXT_APP;
    EXPECT_EQ(outcome, written ? result : 99) << result;
  }
}

TEST_F(AppCall, AnApplicationOutsideTheTableClosesTheMenuWithoutLeaving) {
  FieldProcLinkParam r = Request(FPL_APP_COUNT, -1);
  ASSERT_GT(Run(&r), 0);
  EXPECT_TRUE(gQueued.empty());
  EXPECT_EQ(r.outcome, FPL_RESULT_CLOSE_MENU);
}

TEST_F(AppCall, TheGameClearRunsItsStepsWithTheFlagSetThroughout) {
  struct Case {
    s32 mode;
    BOOL keyUnlocked;
    std::vector<s32> ovls;  // the applications, in order
    long pauses;            // runs of the pause
  } cases[] = {
      {0, FALSE, {265, 332, 295, 266, 267}, 2},
      {0, TRUE, {265, 295, 266, 267}, 2},
      {1, FALSE, {265, 295, 266, 267}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.keyUnlocked);
    gQueued.clear();
    gFlagsSet.clear();
    gFlagsReset.clear();
    gKeyUnlocked = c.keyUnlocked;
    LoadFieldGlueOverlay();
    openField_.mapState = FIELD_MAP_LOADED;  // each case starts on an open field
    GSYS_SetField(&sys_, &openField_);
    GameEvent *e = EventGameClear_Create(&sys_, c.mode);
    GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
    EXPECT_EQ(w->staffRoll.later, c.mode);
    EXPECT_EQ(w->keySystem.key, 1);
    GSYS_SetNowEvent(&sys_, e);
    std::vector<s32> steps;
    int frames = 0, fadeFrames = 0;
    gFading = TRUE;
    gFadeSet = true;
    bool resetBeforeEnd = false;
    for (; frames < 2000 && GSYS_CheckNowEvent(&sys_); frames++) {
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (now == e) {
        if (steps.empty() || steps.back() != w->step) steps.push_back(w->step);
        // The ending's map changes reset the zone's own flags; only the clear flag counts here.
        if (w->step != 25 && std::count(gFlagsReset.begin(), gFlagsReset.end(), (u32)GAME_CLEAR_FLAG))
          resetBeforeEnd = true;
      }
      if (w->step == 24 && now == e && ++fadeFrames > 3) gFading = FALSE;  // the fade ends
      GSYS_Update(&sys_);
    }
    gFadeSet = false;
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "stopped on step " << w->step;
    std::vector<s32> ovls;
    for (const Queued &q : gQueued)
      if (q.ovl != OVL_FIELDMAP) ovls.push_back(q.ovl);
    EXPECT_EQ(ovls, c.ovls);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 13), c.pauses);
    EXPECT_EQ(fadeFrames, 4);  // step 24 waited for the fade
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(gFlagsSet, std::vector<u32>{GAME_CLEAR_FLAG});
    EXPECT_EQ(std::count(gFlagsReset.begin(), gFlagsReset.end(), (u32)GAME_CLEAR_FLAG), 1);
    EXPECT_EQ(gFlagsReset.back(), (u32)GAME_CLEAR_FLAG);
    EXPECT_FALSE(resetBeforeEnd);
    EXPECT_FALSE(GSYS_IsHaloxOn(&sys_));
    GSYS_SetHaloxOn(&sys_, TRUE);
    UnloadFieldGlueOverlay();
  }
}

TEST_F(AppCall, TheGameClearsPauseLastsSixtyTwoFrames) {
  GameEvent *e = EventGameClear_Create(&sys_, 0);
  GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
  int seq = 7;  // the first pause of a first clear
  w->step = w->steps[seq];
  ASSERT_EQ(w->step, 13);
  int calls = 0;
  while (w->step == 13 && calls < 100) {
    EventGameClear_Callback(e, &seq, w);
    calls++;
  }
  EXPECT_EQ(calls, 62);
  EXPECT_EQ(w->step, 10);
  EXPECT_EQ(w->frames, 0);
  GameEvent_Free(e);
}

TEST_F(AppCall, TheLostBattleShowsItsMessageAndReturnsThePlayer) {
  // The black-out changes the music of the zone it returns to.
  ASSERT_TRUE(qvssndtest::UseRunner());
  UseKitArchive("snd/sound.bin");
  PORT_GameLock();
  QJL_SndInit();
  void **boat = GameData_GetPleasureBoatPtr(GSYS_GetGameData(&sys_));
  *boat = QJL_HeapAlloc(GAMESYS_HEAP, 16, TRUE);
  GSYS_SetGameCommPaused(&sys_, TRUE);
  GameEvent *e = EventBattleLose_Create(&sys_);
  EXPECT_EQ(*boat, nullptr) << "the boat is freed";
  EXPECT_FALSE(GSYS_IsGameCommPaused(&sys_));
  BattleLoseWork *w = (BattleLoseWork *)GameEvent_GetData(e);
  EXPECT_EQ(w->notLeague, 1);
  GSYS_SetNowEvent(&sys_, e);
  for (int n = 0; n < 50 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  ASSERT_EQ(gQueued.size(), 1u);
  EXPECT_EQ(gQueued[0].ovl, (s32)OVL_BATTLE_LOSE_MESSAGE);
  EXPECT_EQ(gQueued[0].funcs, &BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS);
  StopLoadThread();
  PORT_GameUnlock();
  qvssndtest::UseDriver();
}

class Medals : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    gMedals.clear();
    gWatch = true;
    gEventFlagResetSeen = SeeReset;
  }
  void TearDown() override {
    gWatch = false;
    gEventFlagResetSeen = nullptr;
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  void Add(u16 species, bool egg) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, species, 10, 0x12345678, 0, 0);
    u32 one = 1;
    if (egg) VoskParty_SetParam(&c, 76, &one);
    VoskParty_AddVsk(GameData_GetParty(gd_), &c);
  }
  std::vector<u32> Give() {
    GameClearWork w{};
    w.gameData = gd_;
    EventGameClear_GiveMonotypeMedals(&w);
    return gMedals;
  }
  GameData *gd_;
};

TEST_F(Medals, OnlyTypesEveryCreatureSharesEarnTheirMedal) {
  EXPECT_TRUE(Give().empty()) << "an empty party";
  Add(4, true);
  Add(7, true);
  EXPECT_TRUE(Give().empty()) << "eggs only";
  Add(1, false);
  PartyVsk *c = VoskParty_GetVsk(GameData_GetParty(gd_), 2);
  u32 t1 = VoskParty_GetParam(c, 174, nullptr), t2 = VoskParty_GetParam(c, 175, nullptr);
  std::vector<u32> want{120 + t1};
  if (t2 != t1) want.push_back(120 + t2);
  std::sort(want.begin(), want.end());
  std::vector<u32> got = Give();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want) << "one creature earns its types";
}

TEST_F(AppCall, EachShortcutKindOpensItsApplicationOrRunsItsEvent) {
  struct Case {
    u32 kind;
    BOOL direct;
    s32 app, arg;
  } cases[] = {
      {0, TRUE, -5, -5},   {4, TRUE, -5, -5},    {5, TRUE, -5, -5},   {1, FALSE, 8, -1},   {2, FALSE, 12, -1},
      {3, FALSE, 9, -1},   {6, FALSE, 0, 466},   {33, FALSE, 0, 638}, {9, FALSE, 7, 0},    {11, FALSE, 7, 2},
      {12, FALSE, 2, 0},   {17, FALSE, 2, 5},    {18, FALSE, 1, 1},   {19, FALSE, 1, 6},   {20, FALSE, 1, 2},
      {23, FALSE, 1, 5},   {24, FALSE, 3, 1},    {26, FALSE, 3, 3},   {27, FALSE, 5, -1},  {28, FALSE, 13, -1},
      {29, FALSE, 14, -1}, {30, FALSE, 0, -1},   {31, FALSE, 1, 7},   {32, FALSE, 1, 8},   {40, FALSE, 1, -1},
  };
  for (const Case &c : cases) {
    FieldProcLinkParam r = Request(-5, -1);
    if (c.direct) r.argument = -5;
    EXPECT_EQ(ShortcutMenu_SetKeyItemID(&r, c.kind), c.direct) << c.kind;
    if (c.direct) {
      EXPECT_EQ(r.outcomeValue, (s32)c.kind);
      EXPECT_EQ(r.firstApp, -5) << c.kind;
    } else {
      EXPECT_EQ(r.firstApp, c.app) << c.kind;
      EXPECT_EQ(r.argument, c.arg) << c.kind;
    }
  }
}

TEST_F(AppCall, AShortcutIsBlockedBySeasonSyncOrItsActionAndRefusedWithItsMessage) {
  GameData *gd = GSYS_GetGameData(&sys_);
  u8 perms[32] = {};
  struct Case {
    u32 kind;
    u8 blocked;  // the permission code of the kind's action
    s8 code;
    u32 a, b;
  } cases[] = {
      {0, 1, 1, 3, 450}, {2, 1, 1, 3, 78}, {4, 1, 1, 3, 447}, {1, 1, 1, 3, 0}, {3, 2, 2, 0, 0},
      {6, 1, 0, 0, 0},   {27, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    std::memset(perms, c.blocked, sizeof perms);  // every action answers the case's code
    EXPECT_EQ(ShortcutMenu_GetBlockCode(gd, perms, c.kind), c.code) << c.kind;
    u32 a = 9, b = 9;
    ShortcutMenu_GetRefusalArgs(gd, c.kind, c.code, &a, &b);
    if (c.code != 0) {
      EXPECT_EQ(a, c.a) << c.kind;
      EXPECT_EQ(b, c.b) << c.kind;
    }
  }
  u32 action = 0;
  BOOL unlisted = FALSE;
  EXPECT_FALSE(ShortcutMenu_GetActionFromKeyItem(27, &action, &unlisted));
  EXPECT_TRUE(unlisted);
  EXPECT_FALSE(ShortcutMenu_GetActionFromKeyItem(7, &action, &unlisted));
  EXPECT_FALSE(unlisted);
}

TEST_F(AppCall, TheFieldMenuRecordsTheLowerScreenToShowAfterTheChain) {
  GameData *gd = GSYS_GetGameData(&sys_);
  FieldMenuWork w{};
  w.system = &sys_;
  w.returnMode = 10;
  struct Case {
    s32 outcome;
    u32 shown;
  } cases[] = {{0, 1}, {1, 10}, {2, 10}, {3, 10}, {4, 6}, {5, 0}, {7, 0}};
  for (const Case &c : cases) {
    GameData_SetLastSubscreen(gd, 0);
    w.request.outcome = c.outcome;
    EXPECT_TRUE(FieldMenu_OnAppEnd(&w.request, &w));
    EXPECT_EQ(GameData_GetLastSubscreen(gd), c.shown) << c.outcome;
  }
  EXPECT_EQ(FieldMenu_GetAppId(9), FPL_APP_COUNT);  // past the buttons: the chain closes at once
  EXPECT_FALSE(IsExistAnyYShortcut(&sys_));
  GameData_SetKeyItemRegistration(gd, 27, TRUE);
  EXPECT_TRUE(IsExistAnyYShortcut(&sys_));
}

TEST_F(AppCall, TheFieldMenuStaysOpenAfterOutcomeZeroAndReturnsWhenClosed) {
  GameData *gd = GSYS_GetGameData(&sys_);
  gButton = 6;                                  // options: back to the menu
  gSubscreenCodes = {0, 3, 0, 0, 4};            // a button, then closed
  GameEvent *menu = EventFieldMenu_CreateUnionRoom(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
  EXPECT_EQ(((FieldMenuWork *)menu->work)->returnMode, 2);
  ASSERT_TRUE(RunEvent(menu));
  EXPECT_EQ(Apps(), std::vector<const PROC_FUNCTIONS *>({&CONFIG_PANEL_PROC_FUNCTIONS}));
  EXPECT_EQ(gButtonsRestored, std::vector<s32>({6}));  // the same button again
  EXPECT_EQ(GameData_GetFieldMenuItem(gd), 6u);
  EXPECT_EQ(GameData_GetLastSubscreen(gd), 1u);
  EXPECT_EQ(gMenuReturns, std::vector<s32>({2}));  // through the menu-return event

  // A chain that closes the menu ends the event without the return event.
  gQueued.clear(), gMenuReturns.clear();
  gButton = 1;  // the party list, left without a choice: close
  gSubscreenCodes = {3};
  // The first menu opened the field again: this one closes that field.
  ASSERT_TRUE(RunEvent(EventFieldMenu_Create(&sys_, GSYS_GetField(&sys_), GAMESYS_EVENT_HEAP)));
  EXPECT_EQ(Apps(), std::vector<const PROC_FUNCTIONS *>({&VOSKLIST_PROC_FUNCTIONS}));
  EXPECT_TRUE(gMenuReturns.empty());
}

TEST_F(AppCall, TheFieldMenuActsOnEachOutcomeOfItsChain) {
  struct Case {
    s32 outcome;
    int next;
  } cases[] = {{0, 1}, {1, 3}, {4, 3}, {2, 4}, {3, 7}, {5, 9}, {9, 3}};
  for (const Case &c : cases) {
    GameEvent *menu = EventFieldMenu_Create(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
    FieldMenuWork *w = (FieldMenuWork *)menu->work;
    w->step = 6;
    w->request.outcome = c.outcome;
    EXPECT_FALSE(EventFieldMenu_Callback(menu, &menu->seq, w));
    EXPECT_EQ(w->step, c.next) << c.outcome;
    GameEvent_Free(menu);
  }
  // A common event runs with the chain's number, then the menu ends.
  GameEvent *menu = EventFieldMenu_Create(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
  FieldMenuWork *w = (FieldMenuWork *)menu->work;
  w->step = 7;
  w->request.outcomeValue = 4;
  EXPECT_FALSE(EventFieldMenu_Callback(menu, &menu->seq, w));
  EXPECT_TRUE(EventFieldMenu_Callback(menu, &menu->seq, w));
  EXPECT_EQ(gCommonEvents, std::vector<u32>({4}));
  GameEvent_Free(menu);
  // The follow-up script takes the menu's place.
  menu = EventFieldMenu_Create(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
  ((FieldMenuWork *)menu->work)->step = 9;
  GSYS_SetNowEvent(&sys_, menu);
  EXPECT_FALSE(EventFieldMenu_Callback(menu, &menu->seq, menu->work));
  EXPECT_EQ(gScripts, std::vector<u32>({FIELD_MENU_SCRIPT}));
  GameEvent_Free(GSYS_GetNowEvent(&sys_));
  GSYS_SetNowEvent(&sys_, nullptr);
}

TEST_F(AppCall, ASingleShortcutActsAtOnceOrIsRefused) {
  struct Case {
    u32 kind;
    u8 blocked;
    std::vector<const PROC_FUNCTIONS *> apps;
    std::vector<u32> scripts, events;
    u16 a, b;
  } cases[] = {
      {27, 0, {&CONFIG_PANEL_PROC_FUNCTIONS}, {}, {}, 0, 0},  // options open at once
      {4, 0, {}, {}, {4}, 0, 0},                               // a common event without leaving
      {2, 1, {}, {ITEM_USE_BLOCK_SCRIPT}, {}, 3, 78},          // the recorder not allowed here
      {11, 0, {}, {ITEM_USE_BLOCK_SCRIPT}, {}, 2, 0},          // ribbons with none in the party
  };
  for (const Case &c : cases) {
    GameData *gd = GSYS_GetGameData(&sys_);
    for (u32 k = 0; k < 40; k++) GameData_SetKeyItemRegistration(gd, k, FALSE);
    Register({c.kind});
    gQueued.clear(), gScripts.clear(), gCommonEvents.clear();
    gScriptWork = {};
    gPermsBlocked = c.blocked;
    GameEvent *e = CallYButtonShortcutMenu(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
    EXPECT_EQ(e->callback, EventShortcutCallDirect_Callback) << c.kind;
    ASSERT_TRUE(RunEvent(e)) << c.kind;
    EXPECT_EQ(Apps(), c.apps) << c.kind;
    EXPECT_EQ(gScripts, c.scripts) << c.kind;
    EXPECT_EQ(gCommonEvents, c.events) << c.kind;
    EXPECT_EQ(gScriptWork.local[0], c.a) << c.kind;
    EXPECT_EQ(gScriptWork.local[1], c.b) << c.kind;
  }
  EXPECT_TRUE(gPopupModes.empty());  // a single shortcut shows no pop-up
}

TEST_F(AppCall, SeveralShortcutsReopenThePopupAfterAChainBackToTheMenu) {
  Register({27, 4});
  gPopupResults = {27, 4};  // options (back to the menu), then a common event
  GameEvent *e = CallYButtonShortcutMenu(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
  EXPECT_EQ(e->callback, EventShortcutChoicePopup_Callback);
  ASSERT_TRUE(RunEvent(e));
  EXPECT_EQ(Apps(), std::vector<const PROC_FUNCTIONS *>({&CONFIG_PANEL_PROC_FUNCTIONS}));
  EXPECT_EQ(gPopupModes, std::vector<u32>({0, 1}));  // opened, then reopened in mode 1
  EXPECT_EQ(gCommonEvents, std::vector<u32>({4}));

  // Cancelling closes the pop-up and ends.
  gPopupModes.clear(), gQueued.clear(), gCommonEvents.clear();
  gPopupResults = {1000};
  ASSERT_TRUE(RunEvent(CallYButtonShortcutMenu(&sys_, &standInField_, GAMESYS_EVENT_HEAP)));
  EXPECT_EQ(gPopupModes, std::vector<u32>({0}));
  EXPECT_TRUE(gQueued.empty());
}

}  // namespace
