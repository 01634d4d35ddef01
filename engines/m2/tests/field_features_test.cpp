// The cruise ship's clock, cabin command and view event; the ruder edazu's
// floor selection, the town map's zone and flags and the building-entry
// zoom; and the linked forest's map and creature lists. Script commands run
// on a fake script: a list of operands and a bank of variables.
#include <vector>

#include "m2_test.h"
#include <cstring>
#include <map>

#include "gx/gx_hw.h"
#include "host/ovl.h"
#include "m2/calendar.h"
#include "m2/services.h"
#include "m2/weather.h"
#include "m2/demo3d.h"
#include "m2/event_work.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/pleasure_boat.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/survey_save.h"
#include "m2/symbol_map.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Operands from 0x8000 name variables; others are values.
struct FakeScript {
  std::vector<u16> ops;
  size_t pc = 0;
  // Sixteen variables, reached by operands 0x8000 to 0x800F; operand 0x8002, for example, names
  // vars[2].
  u16 vars[16] = {};
  GameSystem *system = nullptr;
  std::vector<GameEvent *> called;
  // Reading past the end yields 0 and leaves pc at ops.size(), so a command given too few operands
  // sees zeros instead of reading out of bounds.
  u16 Next() { return pc < ops.size() ? ops[pc++] : 0; }
};
// This pointer is the switch for the wrappers below: while it is null they pass the call on to the
// real function, and while it is set they answer from the fake state. SetUp sets it and TearDown
// clears it.
FakeScript *gScript;

// What the fake 3D demo answers.
u32 gDemoEnd, gDemoResult;
// A copy of the parameters as the demo received them, taken before the fake writes its answers
// into the same block.
Demo3DParam gDemoSeen;

// The tower survey's visitors and countries met, the selection screen's
// choice and the zones' parents, as a case sets them.
std::vector<PlayerInfo> gVisitors;
// Country numbers start at 1, so country 105 ends up at index 104 of the floor selection's table.
std::vector<u32> gMetCountries;
// The field order matters: the cases fill this with positional braces, so {1, 4, 300} means
// decided 1, value 4, second 300.
struct Choice {
  u32 decided;
  u8 value;
  u16 second;
} gChoice;
// A zone missing from this map keeps its real parent, so a case lists just the zones it wants to
// change.
std::map<u32, u16> gParents;

}  // namespace

extern "C" u32 __real__ZN3kav24RuderEdazu_CountVisitorsEPKNS_16RuderEdazuSurveyE(const RuderEdazuSurvey *);
// With the linker's wrap option, calls to the mangled name land in the __wrap_ function and
// __real_ names the original. The name encodes the parameter types, so changing the function's
// signature means renaming both symbols here, or the fake no longer takes the call.
extern "C" u32 __wrap__ZN3kav24RuderEdazu_CountVisitorsEPKNS_16RuderEdazuSurveyE(const RuderEdazuSurvey *a0) {
  if (!gScript) return __real__ZN3kav24RuderEdazu_CountVisitorsEPKNS_16RuderEdazuSurveyE(a0);
  return (u32)gVisitors.size();
}
extern "C" RuderEdazuVisitor * __real__ZN3kav21RuderEdazu_GetVisitorEPNS_16RuderEdazuSurveyEj(RuderEdazuSurvey *, u32 i);
// The returned pointer aims into gVisitors, so it stays valid only until the vector grows or is
// cleared. An index at or past the count gives null.
extern "C" RuderEdazuVisitor * __wrap__ZN3kav21RuderEdazu_GetVisitorEPNS_16RuderEdazuSurveyEj(RuderEdazuSurvey *a0, u32 i) {
  if (!gScript) return __real__ZN3kav21RuderEdazu_GetVisitorEPNS_16RuderEdazuSurveyEj(a0, i);
  return i < gVisitors.size() ? (RuderEdazuVisitor *)&gVisitors[i] : nullptr;
}
extern "C" BOOL __real__ZN3kav24RuderEdazu_HasMetCountryEPKNS_16RuderEdazuSurveyEj(const RuderEdazuSurvey *, u32 c);
extern "C" BOOL __wrap__ZN3kav24RuderEdazu_HasMetCountryEPKNS_16RuderEdazuSurveyEj(const RuderEdazuSurvey *a0, u32 c) {
  if (!gScript) return __real__ZN3kav24RuderEdazu_HasMetCountryEPKNS_16RuderEdazuSurveyEj(a0, c);
  for (u32 m : gMetCountries)
    if (m == c) return TRUE;
  return FALSE;
}
extern "C" int __real__ZN3kav13UnSelect_InitEPNS_8QJL_ProcEPiPvS3_(QJL_Proc *, int *, void *param, void *);
// Replaces the selection screen: the choice goes straight into the work that came in as the
// parameter, where the event picks it up, so no screen has to run.
extern "C" int __wrap__ZN3kav13UnSelect_InitEPNS_8QJL_ProcEPiPvS3_(QJL_Proc *a0, int *a1, void *param, void *a3) {
  if (!gScript) return __real__ZN3kav13UnSelect_InitEPNS_8QJL_ProcEPiPvS3_(a0, a1, param, a3);
  RuderEdazuFloorSelectWork *w = (RuderEdazuFloorSelectWork *)param;
  w->decided = gChoice.decided;
  w->value = gChoice.value;
  w->secondValue = gChoice.second;
  return 1;
}
extern "C" u16 __real__ZN3kav17GetZoneParentZoneEj(u32 zone);
extern "C" u16 __real__ZN3kav17GetZoneParentZoneEj(u32 zone);
// An entry in gParents wins; otherwise the lookup goes on to the real table even while a script is
// active.
extern "C" u16 __wrap__ZN3kav17GetZoneParentZoneEj(u32 zone) {
  if (!gScript) return __real__ZN3kav17GetZoneParentZoneEj(zone);
  auto it = gParents.find(zone);
  return it != gParents.end() ? it->second : __real__ZN3kav17GetZoneParentZoneEj(zone);
}

namespace {

// The forest block's slot kinds, the free slot a case offers, the slots
// removed and recorded, and the current clearing.
u32 gFreeSlot = 0xFFFF;
// The fakes only append to these lists, so a case can check both which slots were passed and that
// no call happened at all.
std::vector<u32> gRemoved, gDeepest;
u16 gForestArea;

}  // namespace

extern "C" u32 __real__ZN3kav24SymbolSave_GetKindOfSlotEj(u32 slot);
// Slots 0-19 are kind 0, 20-49 kind 1, 50-99 kind 2 and 110 upward kind 3. Slots 100-109 answer 9,
// a kind with no partner list, which the keeping case uses through slot 105.
extern "C" u32 __wrap__ZN3kav24SymbolSave_GetKindOfSlotEj(u32 slot) {
  if (!gScript) return __real__ZN3kav24SymbolSave_GetKindOfSlotEj(slot);
  return slot < 20 ? 0 : slot < 50 ? 1 : slot < 100 ? 2 : slot < 110 ? 9 : 3;
}
extern "C" u32 __real__ZN3kav23SymbolSave_FindFreeSlotEPNS_10SymbolSaveEj(SymbolSave *, u32);
// Both arguments are ignored: the case decides the slot in advance, and 0xFFFF stands for a full
// list.
extern "C" u32 __wrap__ZN3kav23SymbolSave_FindFreeSlotEPNS_10SymbolSaveEj(SymbolSave *a0, u32 a1) {
  if (!gScript) return __real__ZN3kav23SymbolSave_FindFreeSlotEPNS_10SymbolSaveEj(a0, a1);
  return gFreeSlot;
}
extern "C" void __real__ZN3kav21SymbolSave_RemoveSlotEPNS_10SymbolSaveEj(SymbolSave *, u32 slot);
// The slot is recorded but not cleared, so after a move the creature's value is still in its old
// slot as well.
extern "C" void __wrap__ZN3kav21SymbolSave_RemoveSlotEPNS_10SymbolSaveEj(SymbolSave *a0, u32 slot) {
  if (!gScript) return __real__ZN3kav21SymbolSave_RemoveSlotEPNS_10SymbolSaveEj(a0, slot);
  gRemoved.push_back(slot);
}
extern "C" void __real__ZN3kav28SymbolSave_UpdateDeepestAreaEPNS_10SymbolSaveEj(SymbolSave *, u32 slot);
extern "C" void __wrap__ZN3kav28SymbolSave_UpdateDeepestAreaEPNS_10SymbolSaveEj(SymbolSave *a0, u32 slot) {
  if (!gScript) return __real__ZN3kav28SymbolSave_UpdateDeepestAreaEPNS_10SymbolSaveEj(a0, slot);
  gDeepest.push_back(slot);
}
// The cases write the forest block plain: its scrambler stays off while they run.
extern "C" void __real__ZN3kav18SymbolSave_DecryptEPNS_10SymbolSaveE(SymbolSave *);
extern "C" void __wrap__ZN3kav18SymbolSave_DecryptEPNS_10SymbolSaveE(SymbolSave *block) {
  if (!gScript) __real__ZN3kav18SymbolSave_DecryptEPNS_10SymbolSaveE(block);
}
extern "C" void __real__ZN3kav14decryptNpcDataEPNS_10SymbolSaveE(SymbolSave *);
// This pass over the block has to be off too, or the raw slot values the cases write and compare
// would be changed.
extern "C" void __wrap__ZN3kav14decryptNpcDataEPNS_10SymbolSaveE(SymbolSave *block) {
  if (!gScript) __real__ZN3kav14decryptNpcDataEPNS_10SymbolSaveE(block);
}
extern "C" u16 __real__ZN3kav29GameData_GetTotuskyForestAreaEPNS_8GameDataE(GameData *);
extern "C" u16 __wrap__ZN3kav29GameData_GetTotuskyForestAreaEPNS_8GameDataE(GameData *a0) {
  if (!gScript) return __real__ZN3kav29GameData_GetTotuskyForestAreaEPNS_8GameDataE(a0);
  return gForestArea;
}

extern "C" u16 __real__ZN3kav9VM_Read16EPNS_2VME(VM *);
extern "C" u16 __wrap__ZN3kav9VM_Read16EPNS_2VME(VM *a0) {
  if (!gScript) return __real__ZN3kav9VM_Read16EPNS_2VME(a0);
  return gScript->Next();
}
extern "C" u16 __real__ZN3kav13ScriptReadAnyEPNS_2VMEPNS_14FieldScriptEnvE(VM *, FieldScriptEnv *);
// An operand from 0x8000 to 0x800F is replaced by its variable's content; anything else, including
// 0x8010 and above, is returned as it stands.
extern "C" u16 __wrap__ZN3kav13ScriptReadAnyEPNS_2VMEPNS_14FieldScriptEnvE(VM *a0, FieldScriptEnv *a1) {
  if (!gScript) return __real__ZN3kav13ScriptReadAnyEPNS_2VMEPNS_14FieldScriptEnvE(a0, a1);
  const u16 op = gScript->Next();
  return op >= 0x8000 && op < 0x8010 ? gScript->vars[op - 0x8000] : op;
}
extern "C" u16 * __real__ZN3kav13ScriptReadVarEPNS_2VMEPNS_14FieldScriptEnvE(VM *, FieldScriptEnv *);
// Returns the variable's address so that the command can store its result there. A plain value has
// no address and gives null.
extern "C" u16 * __wrap__ZN3kav13ScriptReadVarEPNS_2VMEPNS_14FieldScriptEnvE(VM *a0, FieldScriptEnv *a1) {
  if (!gScript) return __real__ZN3kav13ScriptReadVarEPNS_2VMEPNS_14FieldScriptEnvE(a0, a1);
  const u16 op = gScript->Next();
  return op >= 0x8000 && op < 0x8010 ? &gScript->vars[op - 0x8000] : nullptr;
}
extern "C" GameSystem * __real__ZN3kav28FieldScriptEnv_GetGameSystemEPNS_14FieldScriptEnvE(FieldScriptEnv *);
extern "C" GameSystem * __wrap__ZN3kav28FieldScriptEnv_GetGameSystemEPNS_14FieldScriptEnvE(FieldScriptEnv *a0) {
  if (!gScript) return __real__ZN3kav28FieldScriptEnv_GetGameSystemEPNS_14FieldScriptEnvE(a0);
  return gScript->system;
}
extern "C" GameData * __real__ZN3kav26FieldScriptEnv_GetGameDataEPNS_14FieldScriptEnvE(FieldScriptEnv *);
extern "C" GameData * __wrap__ZN3kav26FieldScriptEnv_GetGameDataEPNS_14FieldScriptEnvE(FieldScriptEnv *a0) {
  if (!gScript) return __real__ZN3kav26FieldScriptEnv_GetGameDataEPNS_14FieldScriptEnvE(a0);
  return GSYS_GetGameData(gScript->system);
}
extern "C" ScriptWork * __real__ZN3kav28FieldScriptEnv_GetScriptWorkEPNS_14FieldScriptEnvE(FieldScriptEnv *);
// The script work is the FakeScript under another type. It may be passed on to the wrapped
// ScriptWork_CallEvent, but reading it as a real ScriptWork would give nonsense.
extern "C" ScriptWork * __wrap__ZN3kav28FieldScriptEnv_GetScriptWorkEPNS_14FieldScriptEnvE(FieldScriptEnv *a0) {
  if (!gScript) return __real__ZN3kav28FieldScriptEnv_GetScriptWorkEPNS_14FieldScriptEnvE(a0);
  return (ScriptWork *)gScript;
}
extern "C" void __real__ZN3kav20ScriptWork_CallEventEPNS_10ScriptWorkEPNS_9GameEventE(ScriptWork *, GameEvent *event);
// The event is held back rather than started, so a case can first check that one was called and
// then drive it with RunEvent.
extern "C" void __wrap__ZN3kav20ScriptWork_CallEventEPNS_10ScriptWorkEPNS_9GameEventE(ScriptWork *a0, GameEvent *event) {
  if (!gScript) return __real__ZN3kav20ScriptWork_CallEventEPNS_10ScriptWorkEPNS_9GameEventE(a0, event);
  gScript->called.push_back(event);
}
extern "C" int __real__ZN3kav11Demo3D_InitEPNS_8QJL_ProcEPiPvS3_(QJL_Proc *, int *, void *param, void *);
extern "C" int __wrap__ZN3kav11Demo3D_InitEPNS_8QJL_ProcEPiPvS3_(QJL_Proc *a0, int *a1, void *param, void *a3) {
  if (!gScript) return __real__ZN3kav11Demo3D_InitEPNS_8QJL_ProcEPiPvS3_(a0, a1, param, a3);
  Demo3DParam *p = (Demo3DParam *)param;
  // The copy must come before the two writes below, since input and output share one block;
  // otherwise the cases would see the answers mixed into the request.
  gDemoSeen = *p;
  p->endFrame = gDemoEnd;
  p->result = gDemoResult;
  return 1;
}

// The weather asked of the field, with its fade.
std::vector<std::pair<u32, bool>> gWeatherAsked;
extern "C" BOOL __real__ZN3kav26FieldWeather_RequestChangeEPNS_12FieldWeatherEj(FieldWeather *, u32);
// Records the request with true for a fade; the variant below records false. The field's weather
// itself does not change.
extern "C" BOOL __wrap__ZN3kav26FieldWeather_RequestChangeEPNS_12FieldWeatherEj(FieldWeather *fw, u32 weather) {
  if (!gScript) return __real__ZN3kav26FieldWeather_RequestChangeEPNS_12FieldWeatherEj(fw, weather);
  gWeatherAsked.push_back({weather, true});
  return TRUE;
}
extern "C" BOOL __real__ZN3kav32FieldWeather_RequestChangeNoFadeEPNS_12FieldWeatherEj(FieldWeather *, u32);
extern "C" BOOL __wrap__ZN3kav32FieldWeather_RequestChangeNoFadeEPNS_12FieldWeatherEj(FieldWeather *fw, u32 weather) {
  if (!gScript) return __real__ZN3kav32FieldWeather_RequestChangeNoFadeEPNS_12FieldWeatherEj(fw, weather);
  gWeatherAsked.push_back({weather, false});
  return TRUE;
}

namespace {

constexpr HeapID kHeap = 7;

// The backup system takes two error callbacks; this one ignores its argument and is passed for
// both.
void NoError(int) {}

class FieldFeatures : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The heaps come first because the game system below is created in GAMESYS_HEAP, a child of
    // heap 1.
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(kHeap, NoError, NoError);
    SaveControl_Create(kHeap);
    // The frame work belongs to the fixture, so sWork is valid just for the length of one case and
    // is cleared again in TearDown.
    sWork = &frame_;
    // A fixed seed makes the random draws the same on each run.
    MATH_InitRand32(&frame_.lc, 1);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    gd_ = GSYS_GetGameData(&sys_);
    script_ = FakeScript{};
    script_.system = &sys_;
    // Set after GSYS_Create, so the game system is built with the real functions and the fakes
    // answer only from here on.
    gScript = &script_;
    // Cleared after gScript is set, when the scrambler is already off, so the zeros stay zeros.
    std::memset(getAreaNPCData(GameData_GetSaveControl(gd_)), 0, sizeof(SymbolSave));  // plain, as the cases write it
    gVisitors.clear();
    gMetCountries.clear();
    gChoice = {};
    gParents.clear();
    // These globals outlive the fixture object, so each case has to start them afresh or it would
    // see the previous case's slots and requests.
    gFreeSlot = 0xFFFF;
    gRemoved.clear();
    gDeepest.clear();
    gForestArea = 0;
    gWeatherAsked.clear();
  }
  void TearDown() override {
    // Cleared first so that freeing the game system and the save goes through the real functions
    // again, and so that nothing points at script_ once the fixture is gone.
    gScript = nullptr;
    gParents.clear();  // other cases see the zones' own parents
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // Runs a script command over the operands.
  u32 Command(ScriptCommand cmd, std::vector<u16> ops) {
    // Operands and read position start anew with each command, but the variables keep their
    // values, which lets a case preset them or carry them over.
    script_.ops = std::move(ops);
    script_.pc = 0;
    // One address serves as both VM and environment. This works because the wrapped readers ignore
    // their arguments and use gScript instead.
    return cmd((VM *)&script_, (FieldScriptEnv *)&script_);
  }
  // Runs an event with the game system's processes until it ends; false
  // when it never does.
  bool RunEvent(GameEvent *e, int frames = 100) {
    GSYS_SetNowEvent(&sys_, e);
    for (int i = 0; i < frames; i++) {
      // Each frame updates the event first and then the processes it may have started. The check
      // comes last, so an event that ends in its first frame already counts as finished.
      GSYS_UpdateEvents_game(&sys_);
      QJL_ProcMgrUpdate(sys_.procMgr);
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  GameSystem sys_{};
  GameData *gd_ = nullptr;
  FakeScript script_;
  QJL_FrameWork frame_{};
};

// ---------------------------------------------------------------- cruise ship

PleasureBoat *NewBoat(GameData *gd) {
  // The boat goes into the game data's own slot, because that is where the ship commands look for
  // it; an empty slot means there is no ship.
  void **slot = GameData_GetPleasureBoatPtr(gd);
  *slot = QJL_HeapAlloc(GAMESYS_HEAP, sizeof(PleasureBoat), TRUE);
  return (PleasureBoat *)*slot;
}

// A period is 1350 long: 1349 is still period 0, 1350 is 1, 2700 is 2 and 4050 is 3. All steps
// share one boat, so setting the clock back to 100 leaves progress at 2.
TEST_F(FieldFeatures, TheShipClockKeepsTheFurthestPeriod) {
  PleasureBoat boat{};
  struct {
    s16 clock;
    s32 progress;
  } const steps[] = {{1349, 0}, {1350, 1}, {2700, 2}, {100, 2}, {4049, 2}, {4050, 3}};
  for (auto s : steps) {
    PleasureBoat_SetClock(&boat, s.clock);
    EXPECT_EQ(PleasureBoat_GetClock(&boat), s.clock);
    EXPECT_EQ(boat.progress, s.progress) << "clock " << s.clock;
  }
}

TEST_F(FieldFeatures, TheCabinCommandAnswersByKindAndWithoutShip) {
  // 0xBEEF is a value the command would not store, so the checks can tell a written 0 from a
  // variable left untouched.
  script_.vars[0] = 0xBEEF;
  EXPECT_EQ(Command(Scrcmd_RoyalVelmora_PleasureBoatGetRoomInfo, {3, 4, 0, 0x8000}), SCRCMD_CONTINUE);
  EXPECT_EQ(script_.vars[0], PLEASURE_BOAT_NO_OBJCODE) << "no ship work";
  PleasureBoat *boat = NewBoat(gd_);
  boat->rooms[3].objCode = 77;
  script_.vars[2] = 3;  // the cabin from a variable
  Command(Scrcmd_RoyalVelmora_PleasureBoatGetRoomInfo, {0x8002, 4, 0, 0x8000});
  EXPECT_EQ(script_.vars[0], 77);
  script_.vars[0] = 0xBEEF;
  Command(Scrcmd_RoyalVelmora_PleasureBoatGetRoomInfo, {3, 9, 0, 0x8000});
  EXPECT_EQ(script_.vars[0], 0) << "an unknown kind stores 0";
  // The room index equal to the number of rooms is the first invalid one and gets the same answer
  // as a missing ship.
  EXPECT_EQ(PleasureBoat_GetRoomObjCode(boat, PLEASURE_BOAT_ROOMS), PLEASURE_BOAT_NO_OBJCODE);
  // Freeing empties the slot; a second free does nothing.
  PleasureBoat_Free(GameData_GetPleasureBoatPtr(gd_));
  EXPECT_EQ(*GameData_GetPleasureBoatPtr(gd_), nullptr);
  PleasureBoat_Free(GameData_GetPleasureBoatPtr(gd_));
}

// The second run continues from the first: it starts at 2800 and is skipped at 500. The variable
// becomes 0 and the clock goes back to 500, yet progress stays 2, because 2800 had already reached
// the second period.
TEST_F(FieldFeatures, TheViewStartsAtTheShipClockAndStoresWhereItStopped) {
  PleasureBoat *boat = NewBoat(gd_);
  PleasureBoat_SetClock(boat, 1400);
  struct {
    u32 result, end;
    u16 var;
    s32 progress;
  } const cases[] = {{DEMO3D_RESULT_FINISHED, 2800, 1, 2}, {DEMO3D_RESULT_SKIPPED, 500, 0, 2}};
  s16 clock = 1400;
  for (auto c : cases) {
    gDemoResult = c.result;
    gDemoEnd = c.end;
    script_.called.clear();
    script_.vars[5] = 0xBEEF;
    EXPECT_EQ(Command(Scrcmd_RoyalVelmora_CallRoyalVelmoraView, {0x8005}), SCRCMD_WAIT);
    ASSERT_EQ(script_.called.size(), 1u);
    // The variable and the ship's clock are checked after the event has run; the command itself
    // merely hands the event over and waits.
    ASSERT_TRUE(RunEvent(script_.called[0]));
    EXPECT_EQ(gDemoSeen.demo, PLEASURE_BOAT_VIEW_DEMO);
    EXPECT_EQ(gDemoSeen.startFrame, (u32)clock);
    EXPECT_EQ(script_.vars[5], c.var);
    EXPECT_EQ(PleasureBoat_GetClock(boat), (s16)c.end);
    EXPECT_EQ(boat->progress, c.progress);
    clock = (s16)c.end;
  }
}

// ---------------------------------------------------------------- ruder edazu and town map

TEST_F(FieldFeatures, TheTowerStateAnswersItsKindsAndClasses) {
  u8 *state = (u8 *)GameData_GetOskarthSave(gd_);
  // Byte 1 is the count of trainer classes and the classes start at byte 3. Kinds 0, 1 and 2 read
  // bytes 1, 0 and 2, giving 2, 5 and 7; kind 3 is unknown and gives 0.
  const u8 record[16] = {5, 2, 7, 30, 31, 32};
  memcpy(state, record, sizeof(record));
  struct {
    u32 kind, value;
  } const kinds[] = {{0, 2}, {1, 5}, {2, 7}, {3, 0}};
  for (auto k : kinds) {
    EXPECT_EQ(RuderEdazuState_GetParam(state, k.kind), k.value);
    Command(Scrcmd_RuderEdazu_RuderEdazuGetStateParam, {(u16)k.kind, 0x8001});
    EXPECT_EQ(script_.vars[1], k.value);
  }
  EXPECT_EQ(RuderEdazuState_GetTrainerClass(state, 1), 31u);
  // Byte 5 does hold 32, but with a count of 2 only indexes 0 and 1 are valid, so the stored byte
  // must not be returned.
  EXPECT_EQ(RuderEdazuState_GetTrainerClass(state, 2), RUDER_NO_TRAINER_CLASS) << "the index at the count";
  state[1] = 200;  // a damaged count stays inside the record
  // Index 13 would be byte 3 + 13 = 16, the first one past the 16-byte record. The count of 200
  // would let it through, so the record's size has to limit it too.
  EXPECT_EQ(RuderEdazuState_GetTrainerClass(state, 13), RUDER_NO_TRAINER_CLASS);
}

TEST_F(FieldFeatures, TheFloorSelectionListsTwentyVisitorsAndTheCountriesMet) {
  // Five more visitors than the list holds: countries 100 to 119 are copied and 120 to 124 must be
  // left out without writing past the array.
  for (u8 i = 0; i < 25; i++) {
    PlayerInfo p{};
    p.country = (u8)(100 + i);
    gVisitors.push_back(p);
  }
  // Countries 1 and 232 are the first and last table entries, at indexes 0 and 231. Country 233
  // lies beyond the table, so three marks are expected, not four.
  gMetCountries = {1, 105, 232, 233};
  GameEvent *e = EventRuderEdazuFloorSelect_Create(&sys_, 3, nullptr, nullptr, nullptr);
  auto *w = (RuderEdazuFloorSelectWork *)GameEvent_GetData(e);
  EXPECT_EQ(w->mode, 3);
  for (u32 i = 0; i < RUDER_FLOOR_VISITORS; i++) EXPECT_EQ(w->visitorCountries[i], 100 + i);
  u32 met = 0;
  for (u32 c = 0; c < RUDER_FLOOR_COUNTRIES; c++) met += w->metCountries[c];
  EXPECT_EQ(met, 3u);
  EXPECT_EQ(w->metCountries[0], 1);
  EXPECT_EQ(w->metCountries[104], 1);
  EXPECT_EQ(w->metCountries[231], 1);
  // This event is never handed to the game system, so the case has to free it itself.
  GameEvent_Free(e);
}

TEST_F(FieldFeatures, TheFloorChoiceOrItsCancelReachTheThreeVariables) {
  struct {
    Choice choice;
    // Only decision 1 passes the choice on. Decisions 0 and 2 store 0 in all three variables, even
    // though the screen's work still holds 4 and 300.
    u16 value, second, decided;
  } const cases[] = {{{1, 4, 300}, 4, 300, 1}, {{0, 4, 300}, 0, 0, 0}, {{2, 4, 300}, 0, 0, 0}};
  for (auto c : cases) {
    gChoice = c.choice;
    script_.called.clear();
    // Filling the variables beforehand shows that a cancel really writes zeros instead of leaving
    // them alone.
    for (u16 &v : script_.vars) v = 0xBEEF;
    EXPECT_EQ(Command(Scrcmd_RuderEdazu_RuderEdazuCallFloorSelect, {1, 0x8000, 0x8001, 0x8002}), SCRCMD_WAIT);
    ASSERT_EQ(script_.called.size(), 1u);
    ASSERT_TRUE(RunEvent(script_.called[0]));
    EXPECT_EQ(script_.vars[0], c.value);
    EXPECT_EQ(script_.vars[1], c.second);
    EXPECT_EQ(script_.vars[2], c.decided) << "decision " << c.choice.decided;
  }
}

TEST_F(FieldFeatures, TheTownMapMarksTheZoneByItsParent) {
  EventWork *ew = GameData_GetEventWork(gd_);
  // Zones 600 to 604 are the ones asked about, and each is given a parent that leads to a
  // different rule. Zone 70 is the next zone, with parent 71. Zones 0 and 100 both lead to 3, so
  // the hollow's answer is the same whichever of them is used as its entrance.
  gParents = {{600, 552}, {601, 422}, {602, 478}, {603, 518}, {604, 40}, {70, 71}, {0, 3}, {100, 3}};  // the kit's grove 0 leaves to zone 100
  GameData_GetNextZone(gd_)->zone = 70;
  EXPECT_EQ(TownMap_GetMapZone(gd_, 601), 71u) << "the parent of the next zone";
  EXPECT_EQ(TownMap_GetMapZone(gd_, 603), 3u) << "the parent of the hollow's entrance";
  EXPECT_EQ(TownMap_GetMapZone(gd_, 602), 0u) << "the far city without its key";
  // Parent 40 has no special rule, so it is returned directly.
  EXPECT_EQ(TownMap_GetMapZone(gd_, 604), 40u);
  struct {
    u16 work;
    u32 zone;
  } const story[] = {{0, 191}, {1, 463}, {2, 230}, {3, 552}, {9, 191}};
  for (auto s : story) {
    *EventWork_GetWkPtr(ew, TOWNMAP_STORY_WORK) = s.work;
    EXPECT_EQ(TownMap_GetMapZone(gd_, 600), s.zone) << "story work " << s.work;
    EXPECT_EQ(TownMap_CheckFlag(gd_, TOWNMAP_FLAG_STORY_WORK), s.work == 3);
  }
  EXPECT_FALSE(TownMap_CheckFlag(gd_, TOWNMAP_FLAG_ONE_SHOT));
  EXPECT_FALSE(TownMap_CheckFlag(gd_, TOWNMAP_FLAG_COUNTRY_MET));
  // A number that is not one of the special town map flags is looked up as an ordinary event flag,
  // so setting flag 120 in the event work changes the answer.
  EXPECT_FALSE(TownMap_CheckFlag(gd_, 120));
  EventWork_FlagSet(ew, 120);
  EXPECT_TRUE(TownMap_CheckFlag(gd_, 120));
}

TEST_F(FieldFeatures, TheBuildingZoomScalesOnVBlanksAndResetsToIdentity) {
  // References to the emulated registers, so the case sets the status the callback reads and sees
  // at once what the callback writes.
  u16 &stat = GXi_Reg16(GX_REG_DISPSTAT);
  u16 &pa = GXi_Reg16(GX_REG_BG2PA);
  u16 &pd = GXi_Reg16(GX_REG_BG2PA + 6);
  setBuildingEnterVBlankCallback();
  pa = 0;
  stat = 0;
  buildingEnterVBlankCallback(nullptr);
  EXPECT_EQ(pa, 0) << "outside the blank nothing moves";
  // Bit 0 of the display status is the vertical blank flag. The earlier call outside the blank
  // must not have advanced the zoom, or the first scale seen here would not be 1.25.
  stat = 1;
  // Scale 1.25 then 1.5: 1 / scale as 3277 and 2731, which the register
  // holds with 8 fraction bits.
  buildingEnterVBlankCallback(nullptr);
  // 4096 / 1.25 rounds to 3277, and dropping 4 of its 12 fraction bits leaves 204 in the register,
  // where 256 is full size.
  EXPECT_EQ(pa, 3277 >> 4);
  EXPECT_EQ(pd, 3277 >> 4);
  buildingEnterVBlankCallback(nullptr);
  EXPECT_EQ(pa, 2731 >> 4);
  resetBuildingEnterVBlankCallback();
  EXPECT_EQ(pa, 0x100);
  EXPECT_EQ(GXi_Reg16(GX_REG_BG2PA + 2), 0);
  // Setting a callback succeeds only when none is installed, so this call doubles as the check.
  // The line after it removes the callback again for later cases.
  EXPECT_TRUE(QJL_VBlankSetCallback(buildingEnterVBlankCallback, nullptr)) << "the callback was removed";
  QJL_VBlankResetCallback();
}

// ---------------------------------------------------------------- linked forest

// The forest block in plain form (the stand-in scrambler leaves it so).
u32 *ForestSlots(GameData *gd) { return (u32 *)getAreaNPCData(GameData_GetSaveControl(gd)); }
// The two bytes follow directly after the creature slots: 530 slots of 4 bytes end at byte 2120.
void SetForestLevels(GameData *gd, u8 group, u8 deepest) {
  u8 *b = (u8 *)getAreaNPCData(GameData_GetSaveControl(gd));
  b[2120] = group;
  b[2121] = deepest;
}

TEST_F(FieldFeatures, EachClearingGetsTheZoneOfItsNeighbourhood) {
  SetForestLevels(gd_, 1, 0);  // grid 7: every clearing of the layout
  const u8 *grid = SymbolMap_GetMap(&sys_);
  ASSERT_NE(grid, nullptr);
  struct {
    u32 number, zone;
  } const zones[] = {{1, 281}, {2, 281}, {3, 285}, {4, 281},  {5, 280},  {6, 282},  {7, 283},
                     {8, 284}, {9, 287}, {10, 285}, {11, 288}, {12, 286}, {20, 281}};
  for (auto z : zones) {
    // Clearings are numbered from 1 in the grid, while SymbolMap_GetZone takes an index from 0,
    // hence the minus 1 in the next check.
    EXPECT_EQ(SymbolMap_GetAreaZone(grid, z.number), z.zone) << "clearing " << z.number;
    EXPECT_EQ(SymbolMap_GetZone(&sys_, z.number - 1), z.zone);
  }
  // A number that is not found yields position 1, which is why clearing 20 got zone 281 in the
  // table above.
  EXPECT_EQ(SymbolMap_FindAreaPos(grid, 20), 1u) << "a clearing missing from the grid";
  // Group 0 at area 0 has clearings 1-5 only.
  SetForestLevels(gd_, 0, 0);
  u8 deepest = 9, group = 9;
  EXPECT_TRUE(SymbolMap_GetMapLevels(&sys_, &deepest, &group));
  EXPECT_EQ(deepest, 0);
  EXPECT_EQ(group, 0);
  // Index 7 is clearing 8, which had zone 284 on the full grid. This smaller grid lacks it, so the
  // fallback position gives 281.
  EXPECT_EQ(SymbolMap_GetZone(&sys_, 7), 281u);
  // A damaged group has no grid.
  SetForestLevels(gd_, 2, 0);
  EXPECT_EQ(SymbolMap_GetMap(&sys_), nullptr);
  EXPECT_EQ(SymbolMap_GetZone(&sys_, 2), SYMBOL_ZONE_NO_MAP);
  // With no grid to read, the answer is area 4, the one SymbolMap_IsEntranceArea accepts, rather
  // than a neighbour of area 2.
  EXPECT_EQ(SymbolMap_GetAdjacentArea(&sys_, 2, SYMBOL_DIR_UP), 4);
}

TEST_F(FieldFeatures, NeighboursAreReadByDirectionAndNeverOffTheGrid) {
  SetForestLevels(gd_, 1, 0);
  const u8 *grid = SymbolMap_GetMap(&sys_);
  // Numbers here start at 1 and 0 means no clearing. Clearing 3 has neighbours on all four sides,
  // an unknown direction such as 7 returns the clearing itself, and the last three rows look past
  // an edge or into an empty cell.
  struct {
    u32 number, dir, next;
  } const steps[] = {{3, SYMBOL_DIR_UP, 1}, {3, SYMBOL_DIR_DOWN, 5}, {3, SYMBOL_DIR_LEFT, 2}, {3, SYMBOL_DIR_RIGHT, 4},
                     {3, 7, 3},           {1, SYMBOL_DIR_UP, 0},   {11, SYMBOL_DIR_DOWN, 0}, {5, SYMBOL_DIR_LEFT, 0}};
  for (auto s : steps) EXPECT_EQ(SymbolMap_GetNextArea(grid, s.number, s.dir), s.next) << s.number << " dir " << s.dir;
  EXPECT_EQ(SymbolMap_GetAdjacentArea(&sys_, 2, SYMBOL_DIR_UP), 0) << "clearing 1 is index 0";
  // Clearing 5 has nothing to its left, so the number is 0; turning that into an index subtracts
  // 1, which wraps to 255 in a byte.
  EXPECT_EQ(SymbolMap_GetAdjacentArea(&sys_, 4, SYMBOL_DIR_LEFT), 255) << "no clearing there";
  for (u32 i = 0; i < 6; i++) {
    EXPECT_EQ(SymbolMap_IsTopArea(i), i == 0);
    EXPECT_EQ(SymbolMap_IsUpperRowArea(i), i >= 1 && i <= 3);
    EXPECT_EQ(SymbolMap_IsEntranceArea(i), i == 4);
  }
}

TEST_F(FieldFeatures, AClearingsListCountsTheCreaturesBeforeTheFirstGap) {
  SetForestLevels(gd_, 1, 3);
  u32 *slots = ForestSlots(gd_);
  // The species sits in the low 11 bits: 0x00801001 gives 1, while 0xFFFFF800 gives 0 although its
  // other bits are set. A slot is therefore empty by its species, not by being zero.
  slots[20] = 0x00801001;  // species 1 with other bits
  slots[21] = 0x2;
  slots[22] = 0xFFFFF800;  // no species: a gap
  slots[23] = 0x3;
  slots[30] = 0x4;         // the next clearing's
  struct {
    u16 area;
    // Areas 1 to 3 have ten slots each from slot 20, and from area 4 on each has twenty, starting
    // at slot 50.
    u32 first, count;
  } const lists[] = {{1, 20, 2}, {2, 30, 1}, {4, 50, 0}};
  for (auto l : lists) {
    gForestArea = l.area;
    u32 first = 99;
    SymbolVoskelList *list = SymbolMap_CreateVoskelList(GAMESYS_HEAP, &sys_, &first);
    EXPECT_EQ(first, l.first);
    // The count fills the lowest bits, followed by 3 and 1, matching the deepest area and group
    // set above, then 4, and the area from bit 18. Area 1 with two creatures gives 0x504C2.
    EXPECT_EQ(list->info, l.count | 3u << 6 | 1u << 10 | 4u << 14 | (u32)l.area << 18) << "area " << l.area;
    if (l.area == 1) {
      EXPECT_EQ(list->values[0], 0x00801001u);
      // The count stops at the gap, but copying does not: the creature after the gap still appears
      // in the values.
      EXPECT_EQ(list->values[3], 0x3u);
      EXPECT_EQ(list->values[10], 0u) << "an upper clearing has ten slots";
    }
    // The list is allocated from the heap passed in and belongs to the caller.
    QJL_HeapFree(list);
  }
  // The top clearing's number counts both halves; a list past the block reads nothing.
  for (u32 i = 0; i < 20; i++) slots[i] = 7;
  u32 values[20], number = 0;
  EXPECT_EQ(SymbolSaveField_GetAreaVoskel((SymbolSave *)slots, values, 20, 0, &number), 0u);
  EXPECT_EQ(number, 20u);
  // Area 40 would start at slot 50 + 36 * 20 = 770, past the 530 slots of the block. The start is
  // still returned, but the count drops from 20 to 0.
  EXPECT_EQ(SymbolSaveField_GetAreaVoskel((SymbolSave *)slots, values, 20, 40, &number), 50u + 36 * 20);
  EXPECT_EQ(number, 0u);
}

TEST_F(FieldFeatures, KeepingMovesACreatureToItsPartnerListOrChangesNothing) {
  u32 *slots = ForestSlots(gd_);
  slots[3] = 0x123;
  slots[25] = 0x456;
  gFreeSlot = 60;  // kind 0 goes to kind 2
  EXPECT_TRUE(SymbolMap_ToggleKeepVoskel((SymbolSave *)slots, 3));
  EXPECT_EQ(slots[60], 0x123u);
  // The slot removed is the one the creature came from, not the one it was copied to.
  EXPECT_EQ(gRemoved, std::vector<u32>{3});
  EXPECT_TRUE(gDeepest.empty());
  gFreeSlot = 200;  // kind 1 goes to kind 3, whose area is recorded
  EXPECT_TRUE(SymbolMap_ToggleKeepVoskel((SymbolSave *)slots, 25));
  EXPECT_EQ(slots[200], 0x456u);
  EXPECT_EQ(gDeepest, std::vector<u32>{200});
  // A full list, a slot of no kind and a slot past the block change nothing.
  std::vector<u32> before(slots, slots + 530);
  gRemoved.clear();
  gFreeSlot = 0xFFFF;
  // Slot 25 still holds its creature because the faked removal clears nothing, so the refusal
  // comes from the full list and not from an empty source.
  EXPECT_FALSE(SymbolMap_ToggleKeepVoskel((SymbolSave *)slots, 25));
  // A free slot is on offer again, so the next two refusals depend on the source slot alone.
  gFreeSlot = 300;
  EXPECT_FALSE(SymbolMap_ToggleKeepVoskel((SymbolSave *)slots, 105));
  EXPECT_FALSE(SymbolMap_ToggleKeepVoskel((SymbolSave *)slots, 530));
  EXPECT_EQ(std::vector<u32>(slots, slots + 530), before);
  EXPECT_TRUE(gRemoved.empty());
}

// ---------------------------------------------------------------- weather and close-up commands

TEST_F(FieldFeatures, TheWeatherCommandTakesTodaysWeatherForNoneAndSkipsTheFadeWhenAsked) {
  // Only the low byte is compared. It is worked out for the player's own zone, as the command is
  // expected to do.
  const u32 today = GetWeatherAll(&sys_, PlayerState_GetZoneID(GameData_GetPlayerState(gd_))) & 0xFF;
  script_.vars[1] = 6;
  struct Case {
    std::vector<u16> ops;
    u32 asked;
    bool fade;
  } cases[] = {{{WEATHER_OF_TODAY, 0}, today, true}, {{5, 1}, 5, false}, {{0x8001, 0}, 6, true}};
  for (const Case &c : cases) {
    gWeatherAsked.clear();
    EXPECT_EQ(Command(Scrcmd_Weather_FieldSetWeather, c.ops), SCRCMD_CONTINUE);
    // Both operands must be consumed, or a real script would take the leftover one for its next
    // command.
    EXPECT_EQ(script_.pc, 2u);
    ASSERT_EQ(gWeatherAsked.size(), 1u);
    EXPECT_EQ(gWeatherAsked[0].first, c.asked) << c.ops[0];
    EXPECT_EQ(gWeatherAsked[0].second, c.fade) << c.ops[0];
    // The faked request changes nothing, so this value shows that the command itself also notes
    // the weather in the game data.
    EXPECT_EQ(GetNowWeather(gd_), c.asked);
  }
}

TEST_F(FieldFeatures, TheCloseUpHoldsItsSubEventAndOverlayUntilItsEnd) {
  // Starts from an empty register, so the check after the start command can only see what that
  // command registered.
  FieldScriptSubEvent_ResetAll();
  EXPECT_EQ(Command(Scrcmd_Quorvdemo_QuorvDemoStart, {1, 2, 3}), SCRCMD_WAIT);
  EXPECT_EQ(script_.pc, 3u);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(FACE_UP_SUB_EVENT));
  EXPECT_TRUE(PortOvl_IsLoaded(FACE_UP_OVERLAY));
  EXPECT_TRUE(script_.called.empty());  // no close-up could be made: nothing to wait for
  EXPECT_EQ(Command(Scrcmd_Quorvdemo_QuorvDemoReadyTalkMotion, {}), SCRCMD_CONTINUE);

  // Ending hands over an event, and the sub-event and overlay are released once it has run, so
  // both are checked after RunEvent.
  EXPECT_EQ(Command(Scrcmd_Quorvdemo_QuorvDemoEnd, {}), SCRCMD_WAIT);
  ASSERT_EQ(script_.called.size(), 1u);
  ASSERT_TRUE(RunEvent(script_.called[0]));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(FACE_UP_SUB_EVENT));
  EXPECT_FALSE(PortOvl_IsLoaded(FACE_UP_OVERLAY));
}

}  // namespace
