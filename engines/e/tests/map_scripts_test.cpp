// The scripts a map runs on its own and the hidden items, on the kit's
// continued game: the load script of a map entered through a door, the
// scene table the field consults each frame, the header walks over ROM
// bytes, the hidden item table and the dowsing list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_events.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "continued_field.h"
#include "e_test.h"
#include "romfix/ffieldfix.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace {

constexpr u16 kMark = 0x4050, kMark2 = 0x4051, kCounter = 0x4052;

void Put16(romfix::Bytes &b, u16 v) { b.push_back((u8)v), b.push_back((u8)(v >> 8)); }
void Put32(romfix::Bytes &b, u32 v) {
  for (int i = 0; i < 4; i++) b.push_back((u8)(v >> (8 * i)));
}

// A map script header: entries {type, word}, the end entry, then the
// scene rows {var, value, script} and their end row. A type 1 entry's word
// of kToRows points at the rows.
constexpr u32 kToRows = 0xFFFFFFFF;
romfix::Bytes Header(const std::vector<std::pair<u8, u32>> &entries, const std::vector<std::array<u16, 3>> &rows = {}) {
  romfix::Bytes b;
  const u32 rowsAt = 5 * (u32)entries.size() + 1;
  for (size_t i = 0; i < entries.size(); i++) {
    b.push_back(entries[i].first);
    Put32(b, entries[i].second == kToRows ? rowsAt - 5 * ((u32)i + 1) : entries[i].second);
  }
  b.push_back(0);
  for (const auto &r : rows)
    for (u16 v : r) Put16(b, v);
  Put16(b, 0);
  return b;
}

class MapScripts : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    heapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    // A context opens its message bank.
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  // Archive 12: every map's script header, then the standard bank.
  static void WriteScripts(const romfix::Bytes &header, const std::vector<Script> &standard) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = header;
    members[ekit::kStdScriptBank] = romfix::ScriptFile(standard);
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  }
  // The header as the map's events buffer holds it after a load.
  static std::array<u8, SCRIPT_HEADER_SIZE> Buffer(const romfix::Bytes &header) {
    std::array<u8, SCRIPT_HEADER_SIZE> b = {};
    std::memcpy(b.data(), header.data(), std::min<size_t>(header.size(), SCRIPT_HEADER_SIZE));
    return b;
  }
  // Down into the door until the field runs on map B with no task.
  void WalkIntoMapB() {
    for (u32 i = 0; i < 200 && (fs_->location->mapId == ekit::kMapA || fs_->task); i++) {
      etest::Press(PAD_KEY_DOWN);
      MainLoopPass();
    }
    etest::Press(0);
    ASSERT_EQ(fs_->location->mapId, ekit::kMapB);
    ASSERT_TRUE(UntilIdle(50));
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  u32 heapFree_ = 0;
};

TEST_F(MapScripts, EnteringAMapRunsItsLoadScriptAndTheSceneRowThatMatches) {
  // Entry: a type the walk skips, the entry script 2001, a field-start
  // script 2003 that the field map's start runs, the scene table (its first
  // matching row wins) and a second scene entry never consulted.
  WriteScripts(Header({{0x5A, 0}, {2, 2001}, {4, 2003}, {1, kToRows}, {1, 0}},
                      {{kMark, 9, 2002}, {kMark, 5, 2002}, {kMark, 5, 2004}}),
               {Script().Cmd("End"),
                // Synchronous: the wait is polled in the same call, and the
                // map's temporary variables were cleared before it.
                Script().Cmd("Wait", {3, kCounter}).Cmd("SetVar", {0x4001, 7}).Cmd("SetVar", {kMark, 5}).Cmd("End"),
                Script().Cmd("SetVar", {kMark, 6}).Cmd("AddVar", {kMark2, 1}).Cmd("End"),
                Script().Cmd("SetVar", {0x4002, 1}).Cmd("End"),
                Script().Cmd("SetVar", {kMark2, 100}).Cmd("End")});
  FieldSystem_VarSet(fs_, 0x4001, 3);
  ASSERT_NO_FATAL_FAILURE(WalkIntoMapB());
  EXPECT_EQ(Var(0x4001), 7);
  EXPECT_EQ(Var(kCounter), 0) << "the wait ran down within the load";
  EXPECT_EQ(Var(0x4002), 1) << "the field map's start ran its field-start script";
  EXPECT_EQ(Var(kMark), 6) << "the scene script started on its row's match";
  EXPECT_EQ(Var(kMark2), 1) << "once, by the first matching row";
  for (u32 i = 0; i < 5; i++) MainLoopPass();
  EXPECT_EQ(Var(kMark2), 1) << "no row matches any more";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

TEST_F(MapScripts, HeaderWalksFindTheFirstEntryOfTheirTypeInsideTheHeader) {
  FieldSystem_VarSet(fs_, kMark, 4);
  FieldSystem_VarSet(fs_, kMark2, 4);
  const struct {
    const char *what;
    romfix::Bytes header;
    u16 scene, entry;
  } cases[] = {
      {"no entries", Header({}), 0xFFFF, 0xFFFF},
      {"entry script in the low half", Header({{2, 0x00072005}}), 0xFFFF, 0x2005},
      {"only the first entry of a type", Header({{2, 12}, {2, 13}}), 0xFFFF, 12},
      {"scene offset 0", Header({{1, 0}, {2, 14}}), 0xFFFF, 14},
      {"no row matches", Header({{1, kToRows}}, {{kMark, 5, 20}}), 0xFFFF, 0xFFFF},
      {"the value is a variable too", Header({{1, kToRows}}, {{kMark, 5, 20}, {kMark, kMark2, 21}}), 21, 0xFFFF},
      {"a later match is not reached", Header({{1, kToRows}}, {{kMark, 4, 22}, {kMark, 4, 23}}), 22, 0xFFFF},
      {"a scene table past the header", Header({{1, 0xFFFFFFF0}}), 0xFFFF, 0xFFFF},
      {"a scene table running off the header's end", Header({{1, 246}}), 0xFFFF, 0xFFFF},
      {"no end entry within the header", romfix::Bytes(SCRIPT_HEADER_SIZE, 0x33), 0xFFFF, 0xFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto buffer = Buffer(c.header);
    EXPECT_EQ(GetMapSceneScriptId(fs_, buffer.data(), MAP_SCRIPT_SCENE), c.scene);
    EXPECT_EQ(GetMapLoadScriptId(buffer.data(), MAP_SCRIPT_ON_ENTRY), c.entry);
  }
  // A row in the header's last six bytes is still read.
  auto buffer = Buffer(Header({{1, SCRIPT_HEADER_SIZE - 6 - 5}}));
  const u8 last[6] = {(u8)kMark, (u8)(kMark >> 8), 4, 0, 30, 0};
  std::memcpy(buffer.data() + SCRIPT_HEADER_SIZE - 6, last, 6);
  EXPECT_EQ(GetMapSceneScriptId(fs_, buffer.data(), MAP_SCRIPT_SCENE), 30);
}

TEST_F(MapScripts, APhotoOnShowKeepsEveryMapScriptBack) {
  WriteScripts(Header({{1, kToRows}, {2, 2001}}, {{kMark, 0, 2001}}),
               {Script().Cmd("End"), Script().Cmd("AddVar", {kMark2, 1}).Cmd("End")});
  Field_InitMapEvents(fs_, ekit::kMapA);
  fs_->photoViewMode = 1;
  EXPECT_FALSE(MapSceneScriptCheck(fs_));
  EXPECT_FALSE(TryStartMapScriptByType(fs_, MAP_SCRIPT_SCENE));
  EXPECT_FALSE(TryStartMapScriptByType(fs_, MAP_SCRIPT_ON_ENTRY));
  EXPECT_EQ(Var(kMark2), 0);
  fs_->photoViewMode = 0;
  EXPECT_TRUE(MapSceneScriptCheck(fs_));
  EXPECT_TRUE(TryStartMapScriptByType(fs_, MAP_SCRIPT_ON_ENTRY));
  EXPECT_EQ(Var(kMark2), 1) << "a load script runs to its end at once";
  EXPECT_EQ(fs_->task, nullptr);
}

TEST_F(MapScripts, ALoadScriptThatNeverEndsIsStoppedAcrossItsWaits) {
  WriteScripts(Header({{2, 2001}}), {Script().Cmd("End"),
                                      Script().Label("again").Cmd("Wait", {1, kCounter}).Cmd("AddVar", {kMark, 1})
                                          .Cmd("GoTo", {"again"})});
  Field_InitMapEvents(fs_, ekit::kMapA);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(TryStartMapScriptByType(fs_, MAP_SCRIPT_ON_ENTRY));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script 2001 (bank 140): 1000000 commands or waits in one call"), std::string::npos) << err;
  EXPECT_NE(Var(kMark), 0u) << "it ran until the budget was spent";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

TEST_F(MapScripts, AHiddenItemScriptGetsItsItemQuantityAndFlag) {
  std::vector<Script> hidden(6);
  hidden[5].Cmd("CopyVar", {kMark, 0x8000}).Cmd("CopyVar", {kMark2, 0x8001}).Cmd("CopyVar", {kCounter, 0x8002}).Cmd("End");
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = Header({});
  members[ekit::kHiddenItemScriptBank] = romfix::ScriptFile(hidden);
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  ASSERT_NE(StartMapSceneScript(fs_, 8005, nullptr), nullptr);
  ASSERT_TRUE(UntilIdle(10));
  EXPECT_EQ(Var(kMark), ekit::kHiddenItemFirst + 5);
  EXPECT_EQ(Var(kMark2), 5 % 3 + 1);
  EXPECT_EQ(Var(kCounter), 8005 - 7200) << "the hidden item's flag";
  EXPECT_EQ(GetHiddenItemByte(8005), 5 % 7);
  EXPECT_EQ(etest::gAsserts, 0u);

  // No row names hidden item 799: a failed check, the variables kept.
  ScriptEnvironment *env = ScriptEnvironment_New();
  ASSERT_NE(env, nullptr);
  env->specialVars[0] = env->specialVars[1] = env->specialVars[2] = 0x1234;
  EXPECT_FALSE(GetHiddenItemParams(env, 8799));
  EXPECT_EQ(env->specialVars[0], 0x1234);
  EXPECT_EQ(env->specialVars[2], 0x1234);
  EXPECT_EQ(GetHiddenItemByte(8799), 0);
  EXPECT_EQ(etest::gAsserts, 2u);
  Heap_Free(env);
}

TEST_F(MapScripts, TheDowsingListHoldsUncollectedHiddenItemsWithin17Tiles) {
  // The player stands at (7, 9).
  romfix::FEvents events;
  auto item = [](u16 n, s32 x, s32 z) { return romfix::FBgEvent{(u16)(8000 + n), BG_EVENT_HIDDEN_ITEM, x, z, 0, 4}; };
  events.bg = {item(1, 24, 9),  item(2, 25, 9),  item(3, 7, 26), item(4, 7, -9), item(5, -1, 9),
               item(6, 0, 0),   {10, 1, 8, 9, 0, 4},             item(7, 8, 10)};
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kEventsArchive),
                                romfix::Varc({romfix::FEventsMember(events)})));
  Field_InitMapEvents(fs_, ekit::kMapA);
  FieldSystem_FlagSet(fs_, HiddenItemScriptNoToFlagId(8007));
  HiddenItemResponse *list = AllocAndFetchNearbyHiddenItems(fs_, HEAP_FIELD);
  ASSERT_NE(list, nullptr);
  const HiddenItemResponse want[] = {{17, 0, 1}, {0, 17, 3}, {-7, -9, 6}, {-1, -1, 255}};
  for (size_t i = 0; i < std::size(want); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].x, want[i].x);
    EXPECT_EQ(list[i].z, want[i].z);
    EXPECT_EQ(list[i].listByte, want[i].listByte);
  }
  Heap_Free(list);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

} // namespace
