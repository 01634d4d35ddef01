// The battle animations' data: the animation system's ROM tables and the
// script archives of moves (8) and effects (63), written with the
// animation script writer.
#include "fkit.h"

#include <cstring>

#include "romfix/anim_script_writer.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace fkit {

namespace {

using romfix::AnimScriptWriter;

// Packs the given words in order through Add32, for the short tables that are written out in place
// below.
Bytes Words32(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) Add32(b, w);
  return b;
}

// Builds a script that loads one particle system, starts an emitter with its extra parameters,
// shakes the defender and plays a sound. Both waits stand before UnloadParticleSystem, so system 0
// is released only once the tasks and emitters are done with it.
AnimScriptWriter KitAnimMove1() {
  AnimScriptWriter w;
  w.Op("Delay", {1})
      .Op("LoadParticleSystem", {0, kKitAnimParticleMember})
      .Op("CreateEmitter", {0, 0, 5});
  // Callback 5's seven axes and its offset.
  for (int32_t a = 0; a < 7; a++) w.Op("SetExtraParams", {(uint32_t)(100 * (a + 1)), (uint32_t)(10 * (a + 1)), 0});
  // The eighth and last parameter set, all zero, is the offset; the loop above gave the axes 100,
  // 10 up to 700, 70. Further down, 0xFFFFFFC0 is -64 written as an unsigned word, because
  // operands are 32-bit values.
  w.Op("SetExtraParams", {0, 0, 0})
      .Op("CallFunc", {kKitAnimShakeFunc, 4, 2, 1, 1, 0x108})  // the defender
      .Op("PlayPannedSoundEffect", {kKitAnimSound, 0xFFFFFFC0u})
      .Op("WaitForAnimTasks")
      .Op("WaitForAllEmitters")
      .Op("UnloadParticleSystem", {0})
      .Op("End");
  return w;
}

// Builds a script that covers the background switch, the sprite manager and a counted loop around
// a subroutine. What is set up is undone in reverse: the sprite goes before its manager, then the
// background is restored with the operands that switched it. The body of "sub" stands after End,
// so the main path can't run into it and reaches it only through Call.
AnimScriptWriter KitAnimMove2() {
  AnimScriptWriter w;
  w.Op("SwitchBg", {kKitAnimSwitchBg, 0})
      .Op("WaitForBgSwitch")
      .Op("InitVoskelSpriteManager")
      .Op("LoadVoskelSpriteDummyResources", {0})
      .Op("AddVoskelSprite", {0, 0, 0, 0})
      .Op("Delay", {1})
      .Op("BeginLoop", {kKitAnimLoops})
      .Op("Call", {"sub"})
      .Op("EndLoop")
      .Op("RemoveVoskelSprite", {0})
      .Op("FreeVoskelSpriteManager")
      .Op("RestoreBg", {kKitAnimSwitchBg, 0})
      .Op("WaitForBgSwitch")
      .Op("End")
      .Label("sub")
      .Op("SetVar", {0, 1})
      .Op("Return");
  return w;
}

}  // namespace

// Appends one Table for each ROM table: its name, the layout of one row and the packed bytes. The
// layout and the loop that fills the bytes must agree, since the row count follows from the byte
// length. Negative values are cast to unsigned before packing, which keeps their two's complement
// bits. Several tables hold member numbers that AddBattleAnimFiles and AddBattleAnimBackgrounds
// must fill, so those ranges have to change together.
void AddBattleAnimTables(std::vector<Table> *t) {
  Bytes openings;
  // Each row pairs a member number with its emitter count. The numbers run on from
  // kKitBallOpeningFirst, and AddBattleAnimFiles sizes the ball particle archive so that the last
  // row's member is also the last in it.
  for (uint32_t r = 0; r < kKitBallOpenings; r++) Add32(openings, kKitBallOpeningFirst + r), Add32(openings, KitBallOpeningEmitters(r));
  t->push_back({"battle_anim_ball_seal_sBallOpeningParticles", "s32*2", openings});
  t->push_back({"battle_anim_ball_seal_sSealDelays", "u8", Bytes(std::begin(kKitSealDelays), std::end(kKitSealDelays))});
  Bytes effectEmitters;
  // The range includes its last member, and entry 0 belongs to kKitParticleEffectFirst, so a
  // lookup must subtract that first number. AddBattleAnimFiles writes particle members over the
  // same range.
  for (uint32_t m = kKitParticleEffectFirst; m <= kKitParticleEffectLast; m++) effectEmitters.push_back((uint8_t)KitParticleEffectEmitters(m));
  t->push_back({"battle_anim_particle_effects_sParticleEffectEmitterCounts", "u8", effectEmitters});
  Bytes graphics, bursts, spin, flash, still, bounces, sounds, wobbles;
  // Every opening gets the same four consecutive numbers; r only repeats the row.
  for (uint32_t r = 0; r < kKitBallOpenings; r++)
    for (uint32_t k = 0; k < 4; k++) Add32(graphics, kKitBallGraphicsFirst + k);
  t->push_back({"battle_anim_ball_throw_sBallThrowGraphics", "s32*4", graphics});
  // The table has 21 rows however few openings the kit has, so the member number wraps around: row
  // kKitBallOpenings names the same member as row 0.
  for (uint32_t r = 0; r < 21; r++)
    Add32(bursts, kKitBallOpeningFirst + r % kKitBallOpenings), Add32(bursts, kKitBallBurstSkipped), Add32(bursts, 4);
  t->push_back({"battle_anim_ball_throw_sBallBurstParticles", "s32*3", bursts});
  for (int32_t v : kKitSpinningThrowTypes) Add32(spin, (uint32_t)v);
  for (int32_t v : kKitFlashingThrowTypes) Add32(flash, (uint32_t)v);
  for (int32_t v : kKitStillThrowTypes) Add32(still, (uint32_t)v);
  t->push_back({"battle_anim_ball_throw_sSpinningThrowTypes", "s32", spin});
  t->push_back({"battle_anim_ball_throw_sFlashingThrowTypes", "s32", flash});
  t->push_back({"battle_anim_ball_throw_sStillThrowTypes", "s32", still});
  // Rows beyond the end of kKitBallBounceSteps hold 255 in place of a step, which keeps the table
  // at 21 rows. The second byte alternates 0, 1, 0 in all rows, filler rows included.
  for (uint32_t n = 0; n < 21; n++) {
    const bool step = n < std::size(kKitBallBounceSteps);
    bounces.push_back(step ? (uint8_t)kKitBallBounceSteps[n] : 255), bounces.push_back((uint8_t)(n % 2));
  }
  t->push_back({"battle_anim_ball_capture_sBallBounces", "u8*2", bounces});
  for (const auto &e : kKitBallBounceSounds) Add16(sounds, e[0]), Add16(sounds, e[1]);
  t->push_back({"battle_anim_ball_capture_sBallBounceSounds", "u16*2", sounds});
  // Three rows of 12 bytes: eight steps, then four bytes of 255. Row r starts at byte 12 r, so row
  // 2 begins at byte 24 and the table is 36 bytes long.
  for (uint32_t r = 0; r < 3; r++)
    for (uint32_t n = 0; n < 12; n++) wobbles.push_back(n < 8 ? (uint8_t)KitBallWobbleStep(r, n) : 255);
  t->push_back({"battle_anim_ball_capture_sBallWobbles", "u8", wobbles});
  // Layer roles 0-2: the front layer, the effect layer and the base layer.
  for (const char *name : {"battle_anim_system_sBgLayerBattle", "battle_anim_system_sBgLayerContest",
                           "battle_anim_system_sBgIDBattle", "battle_anim_system_sBgIDContest"})
    t->push_back({name, "s32", Words32({1, 2, 3})});
  Bytes varied;
  for (uint32_t i = 0; i < 13; i++) Add32(varied, kKitAnimVariedFirst + i);
  t->push_back({"battle_anim_system_sVariedMoveScripts", "s32", varied});
  // Each mask covers its own pair of neighbouring bits: 0-1, 2-3, 4-5 and 6-7. None overlap, so a
  // set bit matches just one entry.
  t->push_back({"battle_anim_script_sWeatherMasks", "u32", Words32({0x3, 0xC, 0x30, 0xC0})});
  // StringShot's threads: start frame and blink interval each, the fifth
  // starting after the blinking is over; FollowMe's figure walks 5 steps
  // of 4, passing behind at the third, then swings.
  t->push_back({"battle_anim_sprite_funcs_sStringShotSpriteTimings", "u8*2",
                Bytes{0, 2, 4, 2, 8, 3, 12, 3, kKitStringShotLateStart, 2, 20, 4}});
  // The value 255 directly follows the five steps. The six values take 12 bytes, and the resize
  // below pads with zeros to 96, the full 48 entries of the table.
  Bytes steps;
  for (int16_t v : {4, 4, 0, 4, 4, 255}) Add16(steps, (uint16_t)v);
  steps.resize(48 * 2, 0);
  t->push_back({"battle_anim_sprite_funcs_sFollowMeSpriteOffsets", "s16", steps});
  // The single moves' rows, scales in hundredths.
  t->push_back({"battle_anim_move_effects_sGrowthScaleTable", "u8*3", Bytes{100, 150, 8, 150, 100, 8}});
  // Each row holds a start and end for two scales, then a last byte. A row starts where the one
  // before it ended, so the scales don't jump: the first goes 100, 120, 80, 100 and the second
  // 100, 80, 120, 100. Keep that chain, and the return to 100, when changing a row.
  t->push_back({"battle_anim_move_effects_sMeditateScaleTable", "u8*5",
                Bytes{100, 120, 100, 80, 4, 120, 80, 80, 120, 4, 80, 100, 120, 100, 4}});
  // The same five-byte rows: the first scale goes 100, 50, 100 while the second goes 100, 150,
  // 100, so both end at their starting size.
  t->push_back({"battle_anim_move_effects_sTeleportScaleTable", "u8*5", Bytes{100, 50, 100, 150, 4, 50, 100, 150, 100, 4}});
  // Chained in the same way, 100, 120, 90, 100 against 100, 80, 110, 100, with a shorter last row.
  t->push_back({"battle_anim_move_effects_sSplashScaleTable", "u8*5",
                Bytes{100, 120, 100, 80, 3, 120, 90, 80, 110, 3, 90, 100, 110, 100, 2}});
  // The third bytes, 3, 3 and 2, equal the last bytes of the three splash scale rows, so the two
  // tables stay in step row by row; change them together.
  t->push_back({"battle_anim_move_effects_sSplashPosTable", "u8*3", Bytes{0, 4, 3, 4, 0, 3, 0, 0, 2}});
  Bytes team;
  // Four rows of three values. The last two rows are the first two with their first and second
  // values swapped: 0, 24 becomes 24, 0 and 0, 16 becomes 16, 0.
  for (int16_t v : {0, 24, 8, 0, 16, 8, 24, 0, 8, 16, 0, 8}) Add16(team, (uint16_t)v);
  t->push_back({"battle_anim_move_effects_sDoubleTeamPositions", "s16*3", team});
  t->push_back({"battle_anim_move_effects_sMinimizeSpriteDelays", "u8", Bytes{0, 2, 4}});
  Bytes quake;
  for (int16_t v : {8, 7, 6, 5, 4, 3, 2, 1}) Add16(quake, (uint16_t)v);
  t->push_back({"battle_anim_move_effects_sEarthquakeShakeExtents", "s16", quake});
  t->push_back({"battle_anim_partial_draw_BattleAnimScriptFunc_RenderVoskelSprites.priorityTable", "s32",
                Words32({kKitAnimCopyPriorityFirst, kKitAnimCopyPriorityFirst + 1, kKitAnimCopyPriorityFirst + 2,
                         kKitAnimCopyPriorityFirst + 3})});
  // Choices by attacker type (row) and defender type; a battler facing its
  // own type has none.
  Bytes forMove, friendly;
  for (uint32_t a = 0; a < 6; a++)
    for (uint32_t d = 0; d < 6; d++) {
      // The result stays within 1-6, so it can't be mistaken for the 255 of the diagonal. Attacker
      // 0 against defender 1 gives 2, and attacker 2 against defender 4 wraps to 1.
      Add32(forMove, a == d ? 255 : 1 + (a + d) % 6);
      // Here the values are 0-3: attacker 2 against defender 4 gives 6 % 4 = 2. Both tables are
      // indexed a * 6 + d.
      Add32(friendly, a == d ? 255 : (a + d) % 4);
    }
  t->push_back({"battle_anim_script_sEmitterForMove", "s32", forMove});
  t->push_back({"battle_anim_script_sEmitterForFriendlyFire", "s32", friendly});
  Bytes positions;
  for (const auto &p : kKitAnimBattlerPositions) Add16(positions, (uint16_t)p[0]), Add16(positions, (uint16_t)p[1]);
  t->push_back({"battle_anim_util_sBattleAnimBattlerPositions", "s16", positions});
  Bytes battle, contest, world, down;
  // The last argument selects the contest positions. Both tables store x then y for each type, so
  // type 3 starts at value 6.
  for (uint32_t type = 0; type < 6; type++) {
    Add16(battle, (uint16_t)KitAnimDefaultX(type, false)), Add16(battle, (uint16_t)KitAnimDefaultY(type, false));
    Add16(contest, (uint16_t)KitAnimDefaultX(type, true)), Add16(contest, (uint16_t)KitAnimDefaultY(type, true));
  }
  t->push_back({"battle_anim_util_sBattlerDefaultPos", "s16", battle});
  t->push_back({"battle_anim_util_sBattlerDefaultPosContest", "s16", contest});
  // Flattened with the axis running fastest: a value lies at (row * 24 + column) * 3 + axis. Row
  // 1, column 2, axis 0 is value 78 of 576.
  for (uint32_t row = 0; row < 8; row++)
    for (uint32_t column = 0; column < 24; column++)
      for (uint32_t axis = 0; axis < 3; axis++) Add32(world, (uint32_t)KitAnimWorldPos(row, column, axis));
  t->push_back({"battle_anim_util_sBattlerWorldPos", "s32", world});
  // With 12 fraction bits 4096 is one, so this is a vector of length one along negative y.
  for (int32_t v : {0, -4096, 0}) Add32(down, (uint32_t)v);
  t->push_back({"battle_anim_util_sUnitDown", "s32", down});
  Bytes bgs, flags, speeds;
  // All 58 rows must name members that exist, so they wrap over the kKitAnimBgs groups written by
  // AddBattleAnimBackgrounds. The five columns are that group's tiles, palette and three tilemaps,
  // in the order they are stored there.
  for (uint32_t b = 0; b < 58; b++)
    for (uint32_t column = 0; column < 5; column++) Add32(bgs, kKitAnimBgFirst + 5 * (b % kKitAnimBgs) + column);
  t->push_back({"battle_anim_bg_switch_sBgVarcIndices", "u32", bgs});
  for (uint32_t v : kKitAnimBgFlagValues) Add32(flags, v);
  t->push_back({"battle_anim_bg_switch_sBgSwitchFlagValues", "u32", flags});
  for (uint32_t band = 0; band < 16; band++) Add16(speeds, (uint16_t)KitAnimWaveSpeed(band));
  t->push_back({"battle_anim_bg_switch_sBgWaveScrollSpeeds", "s16", speeds});
  Bytes caps;
  for (uint32_t c : kKitAnimCopyCapacities) Add32(caps, c);
  t->push_back({"battle_anim_copies_sCopyManagerCapacities", "s32", caps});
  Bytes flail;
  for (const auto &e : kKitFlailAngles) Add32(flail, (uint32_t)e[0]), Add32(flail, (uint32_t)e[1]);
  t->push_back({"battle_anim_swing_sFlailAngles", "s32", flail});
  Bytes startScale, hideScale;
  for (float v : kKitRolePlayStartScale) {
    // The float's bits are copied, not its value converted: 1.0f would be stored as 0x3F800000.
    // Using memcpy avoids reading a float through an integer pointer, which the language doesn't
    // allow.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Add32(startScale, bits);
  }
  uint64_t hideBits;
  std::memcpy(&hideBits, &kKitRolePlayHideScale, 8);
  // The eight bytes are stored as two words, low half first; a double 1.0 would give 0 and then
  // 0x3FF00000.
  Add32(hideScale, (uint32_t)hideBits), Add32(hideScale, (uint32_t)(hideBits >> 32));
  t->push_back({"battle_anim_copy_routines_sRolePlayStartScale", "u32", startScale});
  t->push_back({"battle_anim_copy_routines_sRolePlayHideScale", "u32", hideScale});
  // One table carries two lists back to back: the five-byte scale rows, then the arc factor pairs.
  // The pairs begin at five times the number of scale rows, so adding a scale row moves them.
  Bytes cups;
  for (const auto &e : kKitTrickCupScales) cups.insert(cups.end(), e, e + 5);
  for (const auto &p : kKitTrickArcFactors) cups.push_back((uint8_t)p[0]), cups.push_back((uint8_t)p[1]);
  t->push_back({"battle_anim_thrown_sprites_sTrickCupScales", "u8", cups});
  Bytes hands, meetings, pawAreas, pawEnds;
  for (const auto &p : kKitHandPositions) Add16(hands, (uint16_t)p[0]), Add16(hands, (uint16_t)p[1]);
  for (const auto &m : kKitHandMeetings)
    for (int16_t v : m) Add16(meetings, (uint16_t)v);
  t->push_back({"battle_anim_sprite_groups_sHelpingHandSpritePositions", "s16", hands});
  t->push_back({"battle_anim_sprite_groups_sHelpingHandPairMovementDests", "s16", meetings});
  t->push_back({"battle_anim_sprite_groups_sHelpingHandPairMovementFrames", "u8",
                Bytes(std::begin(kKitHandMoveSteps), std::end(kKitHandMoveSteps))});
  for (const auto &a : kKitPawAreas)
    for (int16_t v : a) Add16(pawAreas, (uint16_t)v);
  for (const auto &p : kKitPawEnds) Add16(pawEnds, (uint16_t)p[0]), Add16(pawEnds, (uint16_t)p[1]);
  t->push_back({"battle_anim_sprite_groups_sAssistPawOffsets", "s16", pawAreas});
  t->push_back({"battle_anim_sprite_groups_sAssistPawSpriteDestinations", "s16", pawEnds});
  // The stat change patterns: the kit's four effect backgrounds (tiles,
  // palette, first tilemap).
  Bytes patterns;
  // Rows of four words, the last one 0. Row 1 holds kKitAnimBgFirst + 5, + 6 and + 7. The count of
  // four is fixed here, so kKitAnimBgs must not drop below it or the rows would name members that
  // AddBattleAnimBackgrounds doesn't write.
  for (uint32_t b = 0; b < 4; b++) {
    for (uint32_t column = 0; column < 3; column++) Add32(patterns, kKitAnimBgFirst + 5 * b + column);
    Add32(patterns, 0);
  }
  t->push_back({"battle_anim_stat_change_sStatChangeVarcMemberTable", "u32", patterns});
  // Memento's partner copies show for battler types 2 and 3 only.
  Bytes partners;
  for (uint16_t v : kKitMementoPartners) Add16(partners, v);
  t->push_back({"battle_anim_copy_shadows_sMementoPartnerVisibilities", "u16", partners});
  Bytes priorities;
  for (uint32_t type = 0; type < 6; type++) Add32(priorities, KitAnimVrenPriority(type));
  t->push_back({"battle_anim_copies_sVrenCopyPriorities", "s32", priorities});
  Bytes palettes;
  // Sixteen colours for each of 19 types, without gaps: colour c of a type is entry type * 16 + c.
  for (uint32_t type = 0; type < 19; type++)
    for (uint32_t c = 0; c < 16; c++) Add16(palettes, KitMovePaletteColour(type, c));
  t->push_back({"particle_helper_sMovePalettes", "u16", palettes});
  Bytes coefficients;
  // Two 6 x 6 grids, one after the other, indexed axis * 36 + a * 6 + d; axis 1, attacker 2,
  // defender 3 is entry 51.
  for (uint32_t axis = 0; axis < 2; axis++)
    for (uint32_t a = 0; a < 6; a++)
      for (uint32_t d = 0; d < 6; d++) Add16(coefficients, (uint16_t)KitEmitterCoefficient(axis, a, d));
  t->push_back({"battle_particle_util_sEmitterPosCoefficients", "s16", coefficients});
  Bytes axes, records, pairs24, angles, flags16;
  // The index is ((set * 6 + a) * 6 + d) * 3 + axis, 864 words in all. Set 1, attacker 0, defender
  // 2, axis 1 is word 115.
  for (uint32_t set = 0; set < 8; set++)
    for (uint32_t a = 0; a < 6; a++)
      for (uint32_t d = 0; d < 6; d++)
        for (uint32_t axis = 0; axis < 3; axis++) Add32(axes, (uint32_t)KitEmitterAxis(set, a, d, axis));
  t->push_back({"battle_emitter_generic_sEmitterAxisConfigs", "s32", axes});
  for (uint32_t r = 0; r < 8; r++)
    for (uint32_t field = 0; field < 4; field++) Add32(records, (uint32_t)KitEmitterRecord(r, field));
  t->push_back({"battle_emitter_generic_sAxisRecords", "s32", records});
  for (uint32_t i = 0; i < 6; i++) Add32(pairs24, (uint32_t)KitEmitterPair(24, i, 0)), Add32(pairs24, (uint32_t)KitEmitterPair(24, i, 1));
  t->push_back({"battle_emitter_generic_sAxisPairs", "s32", pairs24});
  // The mode number becomes the end of the table's name. Mode 31 has six pairs and the other two
  // have seven, so the tables differ in length.
  for (uint32_t mode : {30u, 31u, 32u}) {
    Bytes pairs;
    for (uint32_t i = 0; i < (mode == 31 ? 6u : 7u); i++)
      Add32(pairs, (uint32_t)KitEmitterPair(mode, i, 0)), Add32(pairs, (uint32_t)KitEmitterPair(mode, i, 1));
    t->push_back({"battle_emitter_generic_sPositionPairs" + std::to_string(mode), "s32", pairs});
  }
  // Each entry takes four halfwords, three angles and a zero, which makes it 8 bytes long.
  // KitEmitterCameraAngle is asked only for axes 0-2.
  for (uint32_t i = 0; i < 6; i++)
    for (uint32_t axis = 0; axis < 4; axis++) Add16(angles, axis < 3 ? KitEmitterCameraAngle(i, axis) : 0);
  t->push_back({"battle_emitter_generic_sCameraAngles", "u16", angles});
  // Entries 0-13 are single bits, from 1 to 0x2000. Entry 14 breaks the pattern: 0xFEFE has all of
  // the low 16 bits except 0 and 8.
  for (uint32_t i = 0; i < 14; i++) Add32(flags16, 1u << i);
  Add32(flags16, 0xFEFE);
  t->push_back({"battle_emitter_generic_sBehaviorFlags", "u32", flags16});
}

// Writes the tilemaps and backgrounds into an archive's member list by fixed number, replacing
// what was there. The list must already reach kKitAnimPictureMap + 1, because only the background
// loop makes it longer.
void AddBattleAnimBackgrounds(std::vector<Bytes> *g) {
  // The battler's picture in layer 2: its 10 x 10 tiles at the top left in
  // palette 8, the mirrored map flipped across.
  for (uint32_t m = 0; m < 2; m++) {
    // Cells outside the 10 x 10 block stay 0, which is tile 0 in palette 0. Inside it, row 2,
    // column 3 is tile 23, stored as 0x8017 in the first map.
    std::vector<uint16_t> map(32 * 32, 0);
    for (uint32_t y = 0; y < 10; y++)
      for (uint32_t x = 0; x < 10; x++) map[y * 32 + x] = (uint16_t)((y * 10 + x) | 8 << 12 | (m ? 0x400 : 0));
    (*g)[kKitAnimPictureMap + m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, map)});
  }
  for (uint32_t b = 0; b < kKitAnimBgs; b++) {
    const uint32_t first = kKitAnimBgFirst + 5 * b;
    // Only ever grows the list, so members beyond this group are kept; any gap it opens is filled
    // with empty members.
    if (g->size() < first + 5) g->resize(first + 5);
    // Sixteen tiles of 32 bytes. Each byte holds two 4-bit pixels, both of colour b + 1, so every
    // background is a solid area of its own colour. That works up to b = 14, where the byte is
    // 0xFF.
    const Bytes pixels(16 * 32, (uint8_t)(0x11 * (b + 1)));
    (*g)[first] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 16, 3, pixels)}));
    std::vector<uint16_t> colours(16);
    for (uint32_t c = 0; c < 16; c++) colours[c] = KitAnimBgColour(b, c);
    (*g)[first + 1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    // No flip, flipped across and flipped down. These bits are all that tells a group's three
    // tilemaps apart.
    const uint16_t flips[3] = {0, 0x400, 0x800};
    for (uint32_t m = 0; m < 3; m++) {
      std::vector<uint16_t> map(32 * 32);
      // The 16 tiles repeat twice across each row of 32, in palette 9. Cell 17 is tile 1, giving
      // 0x9001, 0x9401 and 0x9801 in the three maps.
      for (uint32_t i = 0; i < map.size(); i++) map[i] = (uint16_t)((i % 16) | 9 << 12 | flips[m]);
      (*g)[first + 2 + m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, map)}));
    }
  }
}

// Builds the script, particle and sprite resource archives and appends each one to the file list.
// Member lists are filled first and packed by Varc afterwards, so a change to a list has to come
// before its push_back.
void AddBattleAnimFiles(std::vector<romfix::File> *f) {
  // A script that ends at once. It fills every member of both script archives first, so a move or
  // effect without a script of its own still has a valid one to run.
  const Bytes end = AnimScriptWriter().Op("End").Bytes();
  std::vector<Bytes> moves(kKitAnimMembers, end), effects(kKitAnimMembers, end);
  moves[1] = KitAnimMove1().Bytes();
  // Resources are loaded after the manager is set up and before the sprite that uses them; the
  // wait then keeps the manager alive until the sprite's task is over.
  effects[kKitBurnAnimation] = AnimScriptWriter()
                                   .Op("InitSpriteManager", {0, 16, 1, 1, 1, 1, 0, 0})
                                   .Op("LoadCharResObj", {0, 0})
                                   .Op("LoadPlttRes", {0, 0, 1})
                                   .Op("LoadCellResObj", {0, 0})
                                   .Op("LoadAnimResObj", {0, 0})
                                   .Op("AddSpriteWithFunc", {0, kKitBurnSpriteFunc, 0, 0, 0, 0, 0, 0})
                                   .Op("WaitForAnimTasks")
                                   .Op("FreeSpriteManager", {0})
                                   .Op("End")
                                   .Bytes();
  moves[2] = KitAnimMove2().Bytes();
  moves[kKitLungeMove] = AnimScriptWriter().Op("CallFunc", {kKitLungeFunc}).Op("WaitForAnimTasks").Op("End").Bytes();
  f->push_back({ArchivePath(kKitAnimMoveArchive), romfix::Varc(moves)});
  // The battle's particles: emitter 0 plain, emitter 1 with a convergence
  // and a magnet target; member kKitAnimParticleMember's end with their
  // life, kKitAnimParticleKeptMember's stay until their system goes.
  std::vector<romfix::SplEmitterDef> emitters(2);
  for (romfix::SplEmitterDef &e : emitters) e.emitterLife = 8, e.particleLife = 6;
  Bytes target;
  for (int32_t v : kKitParticleTarget) Add32(target, (uint32_t)v);
  emitters[1].convergence = target, emitters[1].magnet = target;
  // Each block is the target followed by two halfwords, 0x100 and 0. The loop takes pointers
  // because the two fields are separate copies of the target, and both must be extended.
  for (Bytes *block : {&emitters[1].convergence, &emitters[1].magnet}) Add16(*block, 0x100), Add16(*block, 0);
  const romfix::SplTextureDef texture{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B), Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
  std::vector<Bytes> particles(kKitParticleEffectLast + 1);
  particles[kKitAnimParticleKeptMember] = romfix::SplResource(emitters, {texture});
  // This has to follow the building of the kept member, which uses the same emitters; set any
  // earlier, the flag would delete that member's emitters as well.
  for (romfix::SplEmitterDef &e : emitters) e.flags = 1u << 14;  // deleted at the end of its life
  particles[kKitAnimParticleMember] = romfix::SplResource(emitters, {texture});
  {
    std::vector<romfix::SplEmitterDef> three(3);
    for (romfix::SplEmitterDef &e : three) e.emitterLife = kKitBallParticleLife, e.particleLife = 4, e.flags = 1u << 14;
    // All members of the effect range hold the same three-emitter resource. The vector was sized
    // to kKitParticleEffectLast + 1, so the last one just fits.
    for (uint32_t m = kKitParticleEffectFirst; m <= kKitParticleEffectLast; m++) particles[m] = romfix::SplResource(three, {texture});
  }
  f->push_back({ArchivePath(29), romfix::Varc(particles)});
  {
    std::vector<romfix::SplEmitterDef> ball(4);
    for (romfix::SplEmitterDef &e : ball) e.emitterLife = kKitBallParticleLife, e.particleLife = 4, e.flags = 1u << 14;
    std::vector<Bytes> members(kKitBallOpeningFirst + kKitBallOpenings);
    // Members below kKitBallOpeningFirst are filled too, so no number in the archive is empty. All
    // have four emitters except the seal's, which gets a single copy of the first.
    for (uint32_t m = 0; m < members.size(); m++)
      members[m] = romfix::SplResource(m == kKitSealParticleMember ? std::vector<romfix::SplEmitterDef>(1, ball[0]) : ball,
                                       {texture});
    f->push_back({ArchivePath(kKitBallParticleArchive), romfix::Varc(members)});
  }
  f->push_back({ArchivePath(kKitAnimEffectArchive), romfix::Varc(effects)});
  // The effect sprites' resources (archives 21-24, member 0): one 8x8
  // picture, its palette (greys, so a flash shows), one cell and four
  // sequences of 4 frames played once.
  std::vector<uint16_t> greys(16);
  // Multiplying by 0x421 puts c into all three 5-bit colour channels. Colour 15 becomes 0x3DEF, 15
  // in each channel, so nothing carries over into the next.
  for (uint16_t c = 0; c < 16; c++) greys[c] = (uint16_t)(c * 0x421);
  f->push_back({ArchivePath(kKitAnimSpriteChars),
                romfix::Varc({romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0x11))}))})});
  // The palette is stored plain, while the picture, cell and animation files go through
  // LzLiterals; the background palettes are handled the same way.
  f->push_back({ArchivePath(kKitAnimSpriteChars + 1), romfix::Varc({romfix::G2dFile({romfix::G2dPltt(3, greys)})})});
  f->push_back({ArchivePath(kKitAnimSpriteChars + 2),
                romfix::Varc({romfix::LzLiterals(romfix::G2dFile({romfix::G2dCebk({romfix::G2dCell{0, {{0, 0, 0}}}})}))})});
  // One frame showing cell 0 for a count of 4. The same sequence is listed four times, so sequence
  // numbers 0-3 all exist and look alike.
  romfix::G2dSequence seq;
  seq.frames = {{0, 4}};
  f->push_back({ArchivePath(kKitAnimSpriteChars + 3),
                romfix::Varc({romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk({seq, seq, seq, seq})}))})});
}

}  // namespace fkit
