// A started battle view whose effect scripts are the case's own (the rest
// only end), with the kit's effect backgrounds and palette animations unless
// the case writes its own, sprites and gauges at positions 0 and 1. Frames
// run the whole effect system, so the scripts' tasks run as in a battle.
#pragma once
#include <filesystem>
#include <vector>

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "effect_script_builder.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_gauge.h"
#include "m2_kit.h"
#include "m2_test.h"
#include "romfix/romfix.h"

namespace m2test {

class EffvmCommandCase : public BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    own_ = AddOwn(0, 1, KitStats{40, 20, 20, 20, 20, 20}, 40);
    foe_ = AddOwn(6, 1, KitStats{40, 20, 20, 20, 20, 20}, 40);
    moves_.assign(400, m2kit::EffectScriptEndFile());
    effects_.assign(120, m2kit::EffectScriptEndFile());
  }
  void TearDown() override {
    view_.Drop();
    for (const char *a : {"a/0/6/5", "a/0/6/6", "a/0/9/4", "a/2/3/1"}) std::filesystem::remove(a);
    BattleClientCase::TearDown();
  }
  void Effect(u32 n, const m2kit::EffectScript &script) { effects_.at(n - 561) = m2kit::EffectScriptFile({script}); }
  // Writes the archives and starts the view; `animations` stands for archive
  // 231 when given.
  void Make(const std::vector<romfix::Bytes> *animations = nullptr) {
    std::filesystem::create_directories("a/0/6");
    ASSERT_TRUE(romfix::WriteFile("a/0/6/5", romfix::Varc(moves_)));
    ASSERT_TRUE(romfix::WriteFile("a/0/6/6", romfix::Varc(effects_)));
    UseKitArchive("a/0/9/4");
    if (animations) {
      std::filesystem::create_directories("a/2/3");
      ASSERT_TRUE(romfix::WriteFile("a/2/3/1", romfix::Varc(*animations)));
    } else {
      UseKitArchive("a/2/3/1");
    }
    ViewRig::UseScreens();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");  // the creatures' sprites
    client_ = MakeClient(0, QZ_NS::CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    vm_ = QZ_NS::BtlvEffect_GetEffvm();
    ASSERT_NE(vm_, nullptr);
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(0), 0);
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(1), 1);
    QZ_NS::BtlvEffect_AddGauge(work_.get(), own_, 0);
    QZ_NS::BtlvEffect_AddGauge(work_.get(), foe_, 1);
  }
  QZ_NS::BtlvEffvmWork *W() const { return QZ_NS::BtlvEffvm_GetWork(vm_); }
  void Start(u32 effect, u32 attacker = 0, u32 defender = 1) {
    QZ_NS::BtlvEffvm_Start(vm_, attacker, defender, (u16)effect, nullptr);
  }
  // One frame of the effect system; whether a script ran.
  bool Frame() {
    QZ_NS::BtlvEffect_Main();
    return QZ_NS::BtlvEffect_GetInstance()->busy != 0;
  }
  // Frames until the script has ended; the frames it was seen running.
  int RunOut(int limit = 2000) {
    int n = 0;
    while (n < limit && Frame()) n++;
    return n;
  }
  QZ_NS::BattleVren *own_ = nullptr, *foe_ = nullptr;
  std::vector<romfix::Bytes> moves_, effects_;
  QZ_NS::BattleClient *client_ = nullptr;
  ViewRig view_;
  QZ_NS::BtlvEffvm *vm_ = nullptr;
};

} // namespace m2test
