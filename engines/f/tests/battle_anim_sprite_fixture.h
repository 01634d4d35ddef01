// Effect sprites of a move's script in a running wild battle: the kit's
// sprite resources (archives 21-24) loaded by the script, a sprite
// function started on the sprite it makes, and each frame's sprites of
// effect sprite manager 0 and blend coefficients traced.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "battle_anim_sprite_script.h"
#include "f/battle_anim_system.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/sprite_system.h"

namespace ftest {

class BattleAnimSpriteTest : public BattleAnimFieldedTest {
 protected:
  void SetUp() override {
    BattleAnimFieldedTest::SetUp();
    for (u32 a = 21; a <= 24; a++) UseKitFile(PathOf(a).c_str());
  }
  // The script's sprite resources and manager 0, room for 16 sprites.
  static romfix::AnimScriptWriter LoadSprites() { return LoadEffectSprites(); }
  // Sprite function `number` started on a new effect sprite with `vars`.
  static romfix::AnimScriptWriter StartSprite(u32 number, std::vector<romfix::ScriptArg> vars = {}) {
    std::vector<romfix::ScriptArg> args{0, number, 0, 0, 0, 0, 0, 0};
    args.insert(args.end(), vars.begin(), vars.end());
    return LoadSprites().Op("AddSpriteWithFunc", args);
  }
  // The same, waited for and freed.
  static romfix::AnimScriptWriter WithSprite(u32 number, std::vector<romfix::ScriptArg> vars) {
    return StartSprite(number, std::move(vars)).Op("WaitForAnimTasks").Op("FreeSpriteManager", {0}).Op("End");
  }
  struct Shot {
    s16 x, y;
    bool drawn;
    u16 rotation;
    s32 scaleX, scaleY;  // 4096 is 100 %
    u8 explicitPriority;
    u32 oamMode;
    u16 anim;
    u8 flip;
    u16 priority;
    FX_fx32 animTime;
  };
  struct Trace {
    std::vector<std::vector<std::pair<s16, s16>>> shown;  // per frame, the drawn sprites' places
    std::vector<std::vector<Shot>> sprites;                // per frame, every sprite of manager 0
    std::vector<u32> alpha;
    u32 counted = 0;  // frames with a counted task
    u32 most = 0;     // sprites in the manager at once
  };
  // Runs `script` as move 1, `types` (when given) the battlers' types the
  // move sees, `each(frame)` after each frame's trace.
  template <typename Each>
  Trace PlayEach(QZ_NS::BattleSystem *sys, const romfix::AnimScriptWriter &script, s16 attacker, s16 defender,
                 const std::vector<u8> &types, Each each) {
    Trace t;
    const u32 before = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_BATTLE);
    WriteAnims({{1, script}});
    Field(sys);
    EXPECT_TRUE(Start(sys, 1, 0, nullptr, 0, attacker, defender));
    for (size_t b = 0; b < types.size() && b < 4; b++) sys->animSystem->context->battlers.battlerTypes[b] = types[b];
    RunFrames(sys, [&](u32 frame) {
      QZ_NS::BattleAnimSystem *a = sys->animSystem;
      t.counted += a->animTaskCount != 0;
      t.alpha.push_back(GXi_Reg16(GX_REG_BLDALPHA));
      std::vector<std::pair<s16, s16>> shown;
      std::vector<Shot> all;
      if (QZ_NS::SpriteManager *m = a->spriteManagers[0])
        for (QZ_NS::Sprite *s = m->spriteList->sentinel.next; s && s != &m->spriteList->sentinel; s = s->next) {
          s16 x, y;
          QZ_NS::Sprite_GetPositionXY(s, &x, &y);
          all.push_back({x, y, s->drawFlag != 0, s->affineZRotation, s->affineScale.x, s->affineScale.y,
                         s->explicitPriority, s->oamMode, s->activeAnim, s->flipMode, s->priority,
                         s->anim.cell.animCtrl.currentTime});
          if (s->drawFlag) shown.push_back({x, y});
        }
      t.most = std::max(t.most, (u32)all.size());
      t.shown.push_back(shown);
      t.sprites.push_back(all);
      each(frame);
    });
    Unfield(sys);
    EXPECT_EQ(QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_BATTLE), before);
    return t;
  }
  Trace Play(QZ_NS::BattleSystem *sys, const romfix::AnimScriptWriter &script, s16 attacker = 0,
             const std::vector<u8> &types = {}) {
    return PlayEach(sys, script, attacker, (s16)(1 - attacker), types, [](u32) {});
  }
};

}  // namespace ftest
