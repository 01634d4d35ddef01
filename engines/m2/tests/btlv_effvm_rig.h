// A started battle view whose effect script archives are the case's own,
// with creature sprites at 0 and 1. Scripts start on the view's machine and
// frames run the whole effect system, so camera moves and sprite motions
// advance as they do in a battle.
#pragma once
#include <filesystem>
#include <vector>

#include "romfix/romfix.h"

#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"
#include "m2/mcss.h"

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "effect_script_builder.h"
#include "m2_test.h"

namespace m2test {

class EffvmViewCase : public BattleClientCase {
 protected:
  static constexpr u32 kMoves = 200, kEffects = 120;
  void SetUp() override {
    BattleClientCase::SetUp();
    AddOwn(0, 1, KitStats{40, 20, 20, 20, 20, 20}, 40);
    AddOwn(6, 1, KitStats{40, 20, 20, 20, 20, 20}, 40);
    moves_.assign(kMoves, m2kit::EffectScriptEndFile());
    effects_.assign(kEffects, m2kit::EffectScriptEndFile());
  }
  void TearDown() override {
    view_.Drop();
    for (const char *a : {"a/0/6/5", "a/0/6/6"}) std::filesystem::remove(a);
    BattleClientCase::TearDown();
  }
  void Effect(u32 n, const std::vector<m2kit::EffectScript> &entries) {
    effects_.at(n - 561) = m2kit::EffectScriptFile(entries);
  }
  // Writes the archives, starts the view and puts sprites at 0 and 1.
  void Make() {
    std::filesystem::create_directories("a/0/6");
    ASSERT_TRUE(romfix::WriteFile("a/0/6/5", romfix::Varc(moves_)));
    ASSERT_TRUE(romfix::WriteFile("a/0/6/6", romfix::Varc(effects_)));
    ViewRig::UseScreens();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");
    client_ = MakeClient(0, QZ_NS::CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    vm_ = QZ_NS::BtlvEffect_GetEffvm();
    ASSERT_NE(vm_, nullptr);
    // The view's start shows both creatures; a view that did not gets them here.
    for (u32 pos : {0u, 1u})
      if (!QZ_NS::BtlvMcss_Exists(QZ_NS::BtlvEffect_GetMcss(), pos)) QZ_NS::BtlvEffect_AddVoskel(sources_.at(pos), pos);
    ASSERT_TRUE(QZ_NS::BtlvMcss_Exists(QZ_NS::BtlvEffect_GetMcss(), 1));
  }
  QZ_NS::BtlvEffvmWork *W() const { return QZ_NS::BtlvEffvm_GetWork(vm_); }
  void Start(u32 effect, u32 attacker = 0, u32 defender = 1) {
    QZ_NS::BtlvEffvm_Start(vm_, attacker, defender, (u16)effect, nullptr);
  }
  // One frame of the effect system; whether its script still runs.
  static bool Frame() {
    QZ_NS::BtlvEffect_Main();
    return QZ_NS::BtlvEffect_GetInstance()->busy != 0;
  }
  // Frames until the script ends or pauses for the caller; the count.
  static int Run() {
    int n = 1;
    while (Frame() && n < kBattleFrames) n++;
    return n;
  }
  void Resume() const { QZ_NS::BtlvEffvm_Resume(vm_); }
  static QZ_NS::BtlvMcss *Mcss() { return QZ_NS::BtlvEffect_GetMcss(); }
  static QZ_NS::MCSS *Sprite(u32 pos) {
    for (QZ_NS::BtlvMcssSlot &s : Mcss()->slots)
      if (s.sprite && s.viewPos == pos) return s.sprite;
    return nullptr;
  }
  static bool Flat(u32 pos) {
    for (QZ_NS::BtlvMcssSlot &s : Mcss()->slots)
      if (s.sprite && s.viewPos == pos) return (s.state & QZ_NS::BTLV_MCSS_STATE_FLAT) != 0;
    return false;
  }

  std::vector<std::vector<uint8_t>> moves_, effects_;
  QZ_NS::BattleClient *client_ = nullptr;
  ViewRig view_;
  QZ_NS::BtlvEffvm *vm_ = nullptr;
};

} // namespace m2test
