// Engine M2's kit: the effect script machine's tables and its two script
// archives, moves in archive 65 (member = move) and battle effects in 66
// (member = effect - 561).
#include "effect_script_builder.h"
#include "kit_lz.h"
#include "m2_kit.h"
#include "palette_anim_builder.h"

namespace m2kit {

namespace {

constexpr uint32_t kMoveMembers = 561;
constexpr uint32_t kEffectMembers = 150;  // effects 561-710

EffectScript Waits(uint32_t frames) { return EffectScript().Cmd("WaitFrames", {frames}).Cmd("End"); }

} // namespace

// The machine's sizes: a return stack of 16 (raised to the least depth),
// no registers, the command count its own table gives. The effects that
// keep the sprites mirrored are the idle effects and their ends; the edge
// targets of a triple battle are the two nearest opposite positions and
// the ally.
void BattleEffvmTables(std::vector<Table> &t) {
  Bytes init = U16s({16, 0});
  for (uint32_t v : {0u, 78u, 0u, 0u, 0u}) Add32(init, v);
  t.push_back({"btlv_effvm_EFFVM_VM_INIT_PARAM", "u16*2,ptr,u32,ptr,u32*2", init});
  t.push_back({"vm_GAUGE_KEPT_EFFECTS", "s32", Words({566, 580, 581, 582, 583, 584, 585, 590, 591, 593, 646})});
  const Bytes targets = Words({4, 3, 5, 5, 2, 4, 4, 5, 7, 5, 4, 6});
  t.push_back({"btlv_effvm_vm_targets_a", "s32*3", targets});
  t.push_back({"btlv_effvm_vm_targets_b", "s32*3", targets});
}

// Move 1's first entry: the camera slides aside over eight frames, the
// particle resource's point emitter starts at the attacker aimed at the
// defender, the attacker steps forward over six frames and sound 1800
// plays from its side; once camera and sprites are still and four frames
// more have passed, the attacker walks home over four and the script ends
// (its end takes the emitter away).
static EffectScript MoveOneScript() {
  return EffectScript()
      .Cmd("CameraMove", {2u, 0x4000u, 0u, 0u, 0u, 0u, 0u, 8u, 0u, 0u})
      .Cmd("ParticleLoad", {0u})
      .Cmd("EmitterAdd", {0u, 0u, 14u, 16u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
      .Cmd("McssMoveXY", {14u, 1u, 0x4000u, 0u, 6u, 0u, 1u})
      .Cmd("PlaySE", {1800u, 5u, 14u, 0u, 0u, 127u, 0u, 0u, 0u})
      .Cmd("Wait", {1u})
      .Cmd("Wait", {3u})
      .Cmd("WaitFrames", {4u})
      .Cmd("McssMoveXY", {14u, 5u, 0u, 0u, 4u, 0u, 1u})
      .Cmd("Wait", {3u})
      .Cmd("End");
}

// Every move and effect has a script; most only end. Move 1 has two
// entries (the first above, the second waits two frames), move 2 calls
// effect 570 in between its waits, move 144 only waits. Effects 570 and
// 571 (the ball throw and the faint) wait two frames, 612 and 613 (into
// and out of the substitute) one; 622 and 623 put the substitute's picture
// and mark on the attacker and take them off.
std::vector<romfix::File> EffectScriptArchives() {
  std::vector<Bytes> moves(kMoveMembers, EffectScriptEndFile());
  moves[1] = EffectScriptFile({MoveOneScript(), Waits(2)});
  moves[2] = EffectScriptFile({EffectScript()
                                   .Cmd("WaitFrames", {1u})
                                   .Cmd("Call", {570u, 14u, 16u})
                                   .Cmd("WaitFrames", {1u})
                                   .Cmd("End")});
  moves[144] = EffectScriptFile({Waits(1)});
  std::vector<Bytes> effects(kEffectMembers, EffectScriptEndFile());
  effects[570 - 561] = EffectScriptFile({Waits(2)});
  effects[571 - 561] = EffectScriptFile({Waits(2)});
  effects[612 - 561] = EffectScriptFile({Waits(1)});
  effects[613 - 561] = EffectScriptFile({Waits(1)});
  effects[622 - 561] = EffectScriptFile({EffectScript().Cmd("McssEffect", {1u, 14u, 1u}).Cmd("End")});
  effects[623 - 561] = EffectScriptFile({EffectScript().Cmd("McssEffect", {0u, 14u, 1u}).Cmd("End")});
  return {{ArchivePath(65), romfix::Varc(moves)}, {ArchivePath(66), romfix::Varc(effects)}};
}

// Effect background 0 (members 0-2: a screen of tile 1 in palette 8, its two
// tiles and a palette), one effect actor (3-6: characters, palette, cells,
// sequences), the balls' shared cells and sequences (231, 232) and ball 4's
// characters and palette (239, 240). Palette animation 0 shows rows 8 and 9
// of its palette file (member 1, two rows of colours) for four frames each.
std::vector<romfix::File> EffectBackgroundArchives() {
  std::vector<Bytes> bg(241);
  bg[0] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 0x8001))});
  Bytes tiles(32, 0);
  tiles.insert(tiles.end(), 32, 0x11);
  bg[1] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, tiles)});
  std::vector<uint16_t> colours(16, 0x7FFF);
  colours[0] = 0;
  bg[2] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  romfix::G2dCell cell;
  cell.objects.push_back({0, 0, 0});
  const romfix::G2dSequence loop{2, 0, {{0, 4}, {0, 4}}};
  for (uint32_t first : {3u, 239u}) {
    bg[first] = romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, first == 3 ? 0x44 : 0x55))});
    bg[first + 1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, first == 3 ? 0x001F : 0x7C00))});
  }
  bg[5] = bg[231] = romfix::G2dFile({romfix::G2dCebk({cell})});
  bg[6] = bg[232] = romfix::G2dFile({romfix::G2dAbnk({loop, loop})});
  std::vector<uint16_t> rows(32);
  for (uint16_t i = 0; i < 32; i++) rows[i] = (uint16_t)(i < 16 ? 0x001F : 0x03E0);
  const std::vector<Bytes> anims = {LzLiterals(PaletteAnimFile({8, 9}, {4, 4})),
                                    romfix::G2dFile({romfix::G2dPltt(3, rows)})};
  return {{ArchivePath(94), romfix::Varc(bg)}, {ArchivePath(231), romfix::Varc(anims)}};
}

} // namespace m2kit
