// Engine M1's creature cases: the game's start-up (heaps, archives, random
// generators) in a folder holding the kit's archives, then the creature
// library's own start-up as the game's start-up runs it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1kit.h"
#include "m1/game_data.h"
#include "m1/main.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/vsk.h"
#include "m1/zone_data.h"

namespace m1test {

class CreatureTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    QZ_NS::SystemInit();
    QZ_NS::QJLAppInit();
    QZ_NS::QVL_SpeciesNamesResidentInit(0);
    QZ_NS::QVL_PersonalInit(0);
  }
  static u32 Get(QZ_NS::PartyVsk *r, u32 id) { return QZ_NS::VoskParty_GetParam(r, id, nullptr); }
  static void Set(QZ_NS::PartyVsk *r, u32 id, u64 v) { QZ_NS::VoskParty_SetParam(r, id, v); }
  static u64 Ptr(const void *p) { return (u64)(uintptr_t)p; }
  // A creature made the game's way, with a fixed personality value and
  // individual values, owned by trainer 0x00010002.
  static QZ_NS::PartyVsk Make(u32 species, u32 level, u32 pid = 0x00002000, u32 ivs = 0) {
    QZ_NS::PartyVsk r;
    QZ_NS::VoskParty_CreateVsk(&r, species, level, 0x00010002, ivs, pid);
    return r;
  }
  // The nickname as text.
  static std::u16string Nickname(QZ_NS::PartyVsk *r) {
    u16 name[QZ_NS::VSK_NAME_CHARS];
    QZ_NS::VoskParty_GetParam(r, 116, name);
    std::u16string s;
    for (u16 c : name) {
      if (c == 0xFFFF) break;
      s.push_back(c);
    }
    return s;
  }
};

// The same with the kit's zone headers and side tables loaded.
class ZoneDataTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    QZ_NS::InitZoneDataSystem(0);
  }
  void TearDown() override {
    QZ_NS::FreeZoneDataSystem();
    CreatureTest::TearDown();
  }
};

// The same with the rest of the game's start-up, which makes a new save.
class NewSaveTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    QZ_NS::GameInit();
    save_ = QZ_NS::SaveControl_GetInstance();
  }
  QZ_NS::SaveControl *save_ = nullptr;
};

// A new save and the game data made over it.
class GameDataTest : public NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    gd_ = QZ_NS::GameData_Create(0);
  }
  void TearDown() override {
    QZ_NS::GameData_Free(gd_);
    NewSaveTest::TearDown();
  }
  QZ_NS::GameData *gd_ = nullptr;
};

} // namespace m1test
