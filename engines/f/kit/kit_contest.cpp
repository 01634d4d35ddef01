// Engine F's kit: the contest archive (90) for one category and rank, and
// the names its opponents' records point at (bank 205).
#include "fkit.h"

#include <string>

#include "romfix/ffieldfix.h"
#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

namespace {

// Everything in the record is worked out from n, so a wrong opponent or a shifted field shows up
// in the values. Only the flags come from the caller, since they depend on which special case n
// falls in.
romfix::FContestOpponent Opponent(uint32_t n, uint16_t flags) {
  romfix::FContestOpponent o;
  o.gfx = (uint16_t)(kKitContestGfx + n);
  // The same four moves, 1 to 4, start one further along for each opponent: n = 5 gives 2, 3, 4,
  // 1.
  for (uint16_t m = 0; m < 4; m++) o.moves[m] = (uint16_t)(1 + (n + m) % 4);
  o.species = (uint16_t)(n % 2 ? kSpeciesMale : kSpeciesMixed);
  // Both are rows of one name bank: nicknames fill the first kKitContestOpponents rows and trainer
  // names the next. AddContestFiles writes the bank in that order with the same constant, so the
  // two must change together.
  o.nickname = (uint16_t)n, o.trainerName = (uint16_t)(kKitContestOpponents + n);
  // The tens give the condition and the units the opponent while n stays below 10: opponent 3 has
  // 3, 13, 23, 33, 43 and 53.
  for (uint8_t c = 0; c < 6; c++) o.conditions[c] = (uint8_t)(10 * c + n);
  o.flags = flags;
  // The remainder keeps each value below the length of the dress list, which KitContestArchive
  // builds with the same constant.
  for (uint8_t t = 0; t < 12; t++) o.dress[t] = (uint8_t)((n + t) % kKitContestDresses);
  o.fame = (uint8_t)(1 + n % 5);
  return o;
}

// Builds opponents, judges and dresses in index order, since the records refer to one another and
// to the name banks by position.
Bytes KitContestArchive() {
  using romfix::FContestOpponentFlags;
  const uint32_t cat = kKitContestCategory, rank = kKitContestRank;
  std::vector<romfix::FContestOpponent> o;
  for (uint32_t n = 0; n < kKitContestOpponents; n++) {
    // The plain case, with the last two arguments cycling through 0-1 and 0-3. Each test below
    // replaces the whole value, so where two of them match the same n the later one wins, and a
    // special opponent loses the cycling arguments.
    uint16_t flags = FContestOpponentFlags(rank, cat, 0, false, false, n % 2, n % 4);
    // One rank above the archive's own, so a choice by rank has an entry to leave out.
    if (n == kKitContestOtherRank) flags = FContestOpponentFlags(rank + 1, cat, 0);
    if (n == kKitContestRare) flags = FContestOpponentFlags(rank, cat, 3);
    if (n == kKitContestBeforeOnly) flags = FContestOpponentFlags(rank, cat, 1);
    // Four neighbouring opponents, the only ones built with the fourth argument true.
    if (n >= kKitContestPractice && n < kKitContestPractice + 4) flags = FContestOpponentFlags(rank, cat, 0, true);
    // Has no upper bound: each opponent from kKitContestFixed to the end takes this form, whatever
    // the tests above chose.
    if (n >= kKitContestFixed) flags = FContestOpponentFlags(rank, cat, 0, false, true);
    o.push_back(Opponent(n, flags));
  }
  // Rank 0: regular judges 0, 2 and 4 of category 0 (4 of category 1
  // too), main judges 1 and 3; judge 5 is of rank 1.
  std::vector<romfix::FContestJudge> j;
  for (uint16_t n = 0; n < 6; n++) {
    // Two bits per category, regular then main, so 1 | 4 is regular in categories 0 and 1, and bit
    // 10 starts the next rank after five categories. The roles come out as 1, 2, 1, 2, 5 and 1025.
    // Judge 5 has to be tested first, because as an odd number it would otherwise become a main
    // judge.
    const uint16_t role = n == 5 ? (uint16_t)(1 | 1 << 10) : n % 2 ? (uint16_t)2 : n == 4 ? (uint16_t)(1 | 4) : 1;
    j.push_back({(uint16_t)(kKitContestJudgeName + n), role});
  }
  // Only the first two dresses are filled in, so kKitContestDresses must be at least 2; the others
  // keep their default values, though opponents may still refer to them.
  std::vector<romfix::FContestDress> d(kKitContestDresses);
  d[0].placements = {{{7, 20, 30, 1}}, {{8, 40, 50, 2}}};
  d[0].layer = 3, d[0].setting = 1;
  d[1].placements = {{{9, 60, 70, 0}}};
  d[1].layer = 4, d[1].setting = 2;
  return romfix::FContestArchive(o, j, d);
}

}  // namespace

// Each table is gathered as raw bytes and then added with its name and a field layout. The order
// and width of the appended values must agree with that layout, because nothing here checks one
// against the other.
void AddContestTables(std::vector<Table> *t) {
  Bytes visual, dress;
  // Both tables are filled row by row, giving 5 rows of 8 halfwords (80 bytes) and 5 rows of 3
  // bytes (15 bytes).
  for (uint32_t row = 0; row < 5; row++) {
    for (uint32_t k = 0; k < 8; k++) Add16(visual, (uint16_t)KitContestVisualThreshold(row, k));
    for (uint32_t k = 0; k < 3; k++) dress.push_back((uint8_t)KitContestDressThreshold(row, k));
  }
  t->push_back({"contest_sVisualConditionThresholds", "s16", visual});
  t->push_back({"contest_sVisualDressThresholds", "u8", dress});
  const char *flashes[4] = {"contest_sCameraFlashNormal", "contest_sCameraFlashGreat", "contest_sCameraFlashUltra",
                            "contest_sCameraFlashMaster"};
  // The names above stand in rank order, as rank picks both the name and the row length. A row has
  // rank + 2 delays and a closing 0xFF, so rank 0 takes 2 rows of 3 bytes and rank 3 takes 2 rows
  // of 6.
  for (uint32_t rank = 0; rank < 4; rank++) {
    Bytes rows;
    for (uint32_t row = 0; row < 2; row++) {
      for (uint32_t k = 0; k < rank + 2; k++) rows.push_back((uint8_t)KitContestFlashDelay(row, k));
      rows.push_back(0xFF);
    }
    t->push_back({flashes[rank], "u8", rows});
  }
  Bytes chars, palettes, rows, spinner;
  // The character numbers are members of the contest graphics archive, which AddContestFiles fills
  // from the same constant. The palettes run 0, 1, 2, 0, 1.
  for (uint32_t c = 0; c < 5; c++) Add32(chars, kKitContestIconChars + c), palettes.push_back((uint8_t)(c % 3));
  t->push_back({"category_icons_sCategoryIconChars", "u32", chars});
  t->push_back({"category_icons_sCategoryIconPalettes", "u8", palettes});
  for (uint32_t n = 0; n < 6; n++) {
    Add16(rows, (uint16_t)KitContestSpinnerX(n)), Add16(rows, (uint16_t)KitContestSpinnerY(n));
    Add16(rows, KitContestSpinnerStep(n)), Add16(rows, (uint16_t)(n % 2));
  }
  t->push_back({"contest_stage_sContestSpinnerRows", "s16*2,u16*2", rows});
  // x, y, z, animation, priority, palette, VRAM (main), six resources, the
  // background priority and no transfer of its own.
  for (uint32_t v = 0; v < 4; v++) Add16(spinner, 0);
  // Together with the four halfwords this makes a 52-byte row: 8 bytes, then eleven words.
  // 0xFFFFFFFF is -1 in the signed fields and stands in the last two of the six resources.
  for (uint32_t v : {0u, 0u, 1u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(spinner, v);
  t->push_back({"contest_stage_sContestSpinnerTemplate", "s16*3,u16,s32*11", spinner});
  // The lower screen's cursor: the same fields, on the lower screen (VRAM 2).
  Bytes cursor;
  for (uint32_t v = 0; v < 4; v++) Add16(cursor, 0);
  // Differs from the spinner's template in the third word alone, 2 in place of 1.
  for (uint32_t v : {0u, 0u, 2u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(cursor, v);
  t->push_back({"contest_cursor_sContestCursorTemplate", "s16*3,u16,s32*11", cursor});
  Bytes effects, reactions, first, last, random, intro, good, bad;
  // A row is 12 bytes: four for the pointer, two that depend on the effect, and six zeros that
  // complete the eight byte fields.
  for (uint32_t e = 0; e < 24; e++) {
    for (uint32_t b = 0; b < 4; b++) effects.push_back(0);  // the handler, the program's
    effects.push_back(KitActingTiming(e)), effects.push_back(KitActingNoPreview(e));
    for (uint32_t b = 0; b < 6; b++) effects.push_back(0);
  }
  t->push_back({"acting_rules_sActingEffectHandlers", "ptr,u8*8", effects});
  // One row per c with m running across it. The cast keeps the bit pattern of a negative reaction,
  // so -1 is stored as 0xFF and reads back as -1 through the s8 layout.
  for (uint32_t c = 0; c < 5; c++)
    for (uint32_t m = 0; m < 5; m++) reactions.push_back((uint8_t)KitActingReaction(c, m));
  t->push_back({"acting_rules_sActingJudgeReactions", "s8*5", reactions});
  // Three tables filled side by side, so entry r of each belongs to the same r.
  for (uint32_t r = 0; r < 4; r++) {
    Add16(first, (uint16_t)kKitActingKeysFirst[r]), Add16(last, (uint16_t)kKitActingKeysLast[r]);
    Add16(random, (uint16_t)kKitActingKeysRandom[r]);
  }
  t->push_back({"acting_rules_sActingOrderKeysFirst", "s16*4", first});
  t->push_back({"acting_rules_sActingOrderKeysLast", "s16*4", last});
  t->push_back({"acting_rules_sActingOrderKeysRandom", "s16*4", random});
  t->push_back({"acting_rules_sActingVoltageBonus", "u8*6", Bytes(kKitActingVoltageBonus, kKitActingVoltageBonus + 6)});
  t->push_back(
      {"acting_rules_sActingPositionBonus", "u8*4", Bytes(kKitActingPositionBonus, kKitActingPositionBonus + 4)});
  for (uint32_t c = 0; c < 5; c++)
    Add16(intro, KitActingIntroRow(c)), Add16(good, KitActingGoodRow(c)), Add16(bad, KitActingBadRow(c));
  t->push_back({"acting_messages_sActingIntroAnnouncementRows", "u16*5", intro});
  t->push_back({"acting_messages_sActingGoodMoveTypeRows", "u16*5", good});
  t->push_back({"acting_messages_sActingBadMoveTypeRows", "u16*5", bad});
  Bytes rules;
  // The first three rules come from kKitActingCpuRules and the other 162 are default ones, which
  // gives the table its full 165 rows. The bound of 3 must not exceed the length of that array.
  for (uint32_t n = 0; n < 165; n++) {
    const KitActingCpuRule r = n < 3 ? kKitActingCpuRules[n] : KitActingCpuRule{};
    rules.push_back(r.position), rules.push_back(r.condition), rules.push_back(r.target), rules.push_back(r.markMode);
    Add16(rules, (uint16_t)r.base);
    for (int16_t a : r.add) Add16(rules, (uint16_t)a);
  }
  t->push_back({"acting_cpu_sActingCpuRules", "u8*4,s16*4", rules});
  t->push_back({"acting_cpu_sActingCpuAvoidChance", "u8*4", Bytes(kKitActingCpuAvoidChance, kKitActingCpuAvoidChance + 4)});
  // The lower screen.
  Bytes maps, palettes16, pages, moveRects, judgeRects, moveValues, judgeValues, moveButtons, judgeButtons, empty, layers;
  // These are member numbers in the lower screen's archive; AddContestFiles stores its five maps
  // and two palettes from the same two constants.
  for (uint32_t n = 0; n < 5; n++) Add16(maps, (uint16_t)(kKitActingSubMaps + n));
  for (uint32_t n = 0; n < 2; n++) Add16(palettes16, (uint16_t)(kKitActingSubPalettes + n));
  const uint16_t pageRows[4][6] = {{(uint16_t)kKitActingSubChars, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF},
                                   {0xFFFF, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF},
                                   {(uint16_t)kKitActingSubChars, 0, 2, 4, 0xFFFF, 0xFFFF},
                                   {(uint16_t)kKitActingSubChars, 1, 3, 4, 0xFFFF, 0xFFFF}};
  // Each page becomes ten halfwords, six of its own and then 0 to 3, followed by four zero bytes:
  // 24 bytes in all.
  for (const auto &r : pageRows) {
    for (uint16_t v : r) Add16(pages, v);
    for (uint16_t v : {0, 1, 2, 3}) Add16(pages, v);
    for (int i = 0; i < 4; i++) pages.push_back(0);
  }
  // Writes the edges by name as top, bottom, left, right, so the table's order is fixed here.
  const auto addRect = [](Bytes *b, KitRect r) { b->insert(b->end(), {r.top, r.bottom, r.left, r.right}); };
  for (uint32_t n = 0; n < 4; n++) {
    addRect(&moveRects, KitActingMoveRect(n)), addRect(&judgeRects, KitActingJudgeRect(n));
    Add32(moveValues, n), Add32(judgeValues, n);
    // The four halfwords are 0x40, 0x80, 0xC0 and 0 for a move button, and one more each for a
    // judge button: 0x41, 0x81, 0xC1 and 1.
    for (uint16_t v : {0x40, 0x80, 0xC0, 0}) Add16(moveButtons, v), Add16(judgeButtons, (uint16_t)(v + 1));
    const KitRect m = KitActingMoveRect(n), j = KitActingJudgeRect(n);
    // The button tables take the touch box's edges in units of 8 pixels. The division drops any
    // remainder, so 40 becomes 5 but 44 does too; edges that are not multiples of 8 would no
    // longer match the touch box.
    for (uint32_t v : {m.top / 8u, m.bottom / 8u, m.left / 8u, m.right / 8u}) Add32(moveButtons, v);
    for (uint32_t v : {j.top / 8u, j.bottom / 8u, j.left / 8u, j.right / 8u}) Add32(judgeButtons, v);
    Add16(empty, 0x100), Add16(empty, 0);
    for (uint32_t v : {m.top / 8u, m.bottom / 8u, m.left / 8u, m.right / 8u}) Add32(empty, v);
    // The first and third arguments follow n while the second alternates 2, 3, 2, 3, so layers 0
    // and 2 share one value and layers 1 and 3 the other.
    const Bytes l = LayerTemplate((uint8_t)n, (uint8_t)(n % 2 ? 3 : 2), (uint8_t)n);
    layers.insert(layers.end(), l.begin(), l.end());
  }
  // Closes both box lists with a row whose top is 0xFF. It has to come after the loop and before
  // the tables are added, giving five rows for four boxes.
  for (Bytes *b : {&moveRects, &judgeRects}) b->insert(b->end(), {0xFF, 0, 0, 0});
  t->push_back({"acting_sub_screen_sActingSubScreenTileMaps", "u16*5", maps});
  t->push_back({"acting_sub_screen_sActingSubScreenPalettes", "u16*2", palettes16});
  t->push_back({"acting_sub_screen_sActingSubScreenPages", "u16*10,u8*4", pages});
  t->push_back({"acting_sub_screen_sActingMoveRects", "u8*4", moveRects});
  t->push_back({"acting_sub_screen_sActingJudgeRects", "u8*4", judgeRects});
  t->push_back({"acting_sub_screen_sActingMoveValues", "u32", moveValues});
  t->push_back({"acting_sub_screen_sActingJudgeValues", "u32", judgeValues});
  t->push_back({"acting_sub_screen_sActingMoveFlashRows", "u8*4", Bytes{4, 5, 6, 7}});
  // The fourth judge box has 0xFF in place of a row number: the stage has only three judge places,
  // but the lower screen has four boxes in this set.
  t->push_back({"acting_sub_screen_sActingJudgeFlashRows", "u8*4", Bytes{8, 9, 10, 0xFF}});
  t->push_back({"acting_sub_screen_sActingMoveKeyGrid", "u8*4", Bytes{0, 1, 2, 3}});
  // Box 3 is entered three times, so it takes up as many cells as boxes 0, 1 and 2 together.
  t->push_back({"acting_sub_screen_sActingJudgeKeyGrid", "u8*6", Bytes{0, 1, 2, 3, 3, 3}});
  t->push_back({"acting_sub_screen_sActingMoveButtons", "u16*4,u32*4", moveButtons});
  t->push_back({"acting_sub_screen_sActingJudgeButtons", "u16*4,u32*4", judgeButtons});
  t->push_back({"acting_sub_screen_sActingEmptyMoveButtons", "u16*2,u32*4", empty});
  t->push_back({"acting_sub_screen_sActingSubScreenBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
  Bytes oam, charTransfer, caps;
  for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
  for (uint32_t v : {32u, 0x10000u, 0x10000u, 0x200010u, 0x200010u}) Add32(charTransfer, v);
  for (uint32_t v : {32u, 16u, 24u, 24u, 0u, 0u}) Add32(caps, v);
  t->push_back({"acting_competition_sActingOamTemplate", "s32*8", oam});
  t->push_back({"acting_competition_sActingCharTemplate", "s32,u32*4", charTransfer});
  t->push_back({"acting_competition_sActingSpriteCapacities", "s32*6", caps});
  // The upper screen: text layers 1-3 (layer 3 the stage at the back).
  Bytes modes, bgLayers;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  // Layer l takes l + 4 as its first argument and l for the other two, so the three layers share
  // no value in any one argument.
  for (uint8_t l = 1; l <= 3; l++) {
    const Bytes b = LayerTemplate((uint8_t)(l + 4), l, l);
    bgLayers.insert(bgLayers.end(), b.begin(), b.end());
  }
  t->push_back({"acting_competition_sActingGraphicsModes", "u32*4", modes});
  t->push_back({"acting_competition_sActingBgTemplates", "s32*2,u32*2,u8*8,u32", bgLayers});
  Bytes messages;
  // Four bytes a row: the message number as a halfword, then its kind and its at-once byte.
  for (uint32_t n = 0; n < 47; n++)
    Add16(messages, (uint16_t)n), messages.push_back(KitActingMessageKind(n)),
        messages.push_back(KitActingMessageAtOnce(n));
  t->push_back({"acting_messages_sActingCompetitionMessages", "u16,u8*2", messages});
  Bytes judges, hearts, voltage, templates, stands, cheer;
  // Three judges, each with a place, a voltage place and a stand offset equal to its index; the
  // hearts need their own loop because there are four.
  for (uint32_t s = 0; s < 3; s++) {
    Add16(judges, (uint16_t)KitActingJudgeX(s)), Add16(judges, (uint16_t)kKitActingJudgeY);
    Add16(voltage, (uint16_t)KitActingVoltageX(s)), Add16(voltage, (uint16_t)kKitActingVoltageY);
    Add32(stands, s);
  }
  for (uint32_t p = 0; p < 4; p++) Add16(hearts, (uint16_t)KitActingHeartX(p)), Add16(hearts, (uint16_t)KitActingHeartY(p));
  // Eight elements on the main screen, each of its own priority.
  for (uint32_t e = 0; e < 8; e++) {
    for (uint32_t v = 0; v < 4; v++) Add16(templates, 0);
    // The priorities run from 10 to 17, so no two elements tie. Each row has the same 52-byte form
    // as the spinner's template.
    for (uint32_t v : {10 + e, 0u, 1u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(templates, v);
  }
  for (int32_t v : kKitActingCheerVolumes) Add32(cheer, (uint32_t)v);
  t->push_back({"acting_stage_sActingJudgePositions", "s16*2", judges});
  t->push_back({"acting_stage_sActingHeartPositions", "s16*2", hearts});
  t->push_back({"acting_stage_sActingVoltagePositions", "s16*2", voltage});
  t->push_back({"acting_stage_sActingStageTemplates", "s16*3,u16,s32*11", templates});
  t->push_back({"acting_stage_sActingStandPaletteOffsets", "s32", stands});
  t->push_back({"acting_stage_sActingPlatePaletteRows", "u8*4", Bytes(kKitActingPlateRows, kKitActingPlateRows + 4)});
  t->push_back({"acting_stage_sActingCheerVolumes", "s32", cheer});
  // The lower screen's sprites (VRAM 2) and places: labels, hearts, icons.
  Bytes touch, touchHearts, icon, labels, heartPlaces, iconPlaces, categories;
  // Adds one 52-byte row for the lower screen; callers choose only the priority. The icon template
  // is written out separately because it also sets resources.
  const auto subTemplate = [](Bytes *b, uint32_t priority) {
    for (uint32_t v = 0; v < 4; v++) Add16(*b, 0);
    for (uint32_t v : {priority, 0u, 2u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(*b, v);
  };
  subTemplate(&touch, 3);
  subTemplate(&touchHearts, 4), subTemplate(&touchHearts, 4);
  // The category icons' template names its palette, cells and animations.
  for (uint32_t v = 0; v < 4; v++) Add16(icon, 0);
  // The first of the six resources stays 0; the next three are the palette, cells and animations,
  // and the last two are -1.
  for (uint32_t v : {2u, 0u, 2u, 0u, 33007u, 33012u, 33012u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u}) Add32(icon, v);
  for (uint32_t n = 0; n < 15; n++) Add16(labels, (uint16_t)KitActingLabelX(n)), Add16(labels, (uint16_t)KitActingLabelY(n));
  for (uint32_t s = 0; s < 4; s++) {
    Add32(heartPlaces, (uint32_t)KitActingSubHeartX(s)), Add32(heartPlaces, (uint32_t)KitActingSubHeartY(s));
    // The icon sits 8 pixels right of and below the corner of its move box, so it follows the box
    // if KitActingMoveRect changes.
    Add16(iconPlaces, (uint16_t)(KitActingMoveRect(s).left + 8)), Add16(iconPlaces, (uint16_t)(KitActingMoveRect(s).top + 8));
  }
  for (uint32_t c = 0; c < 5; c++)
    for (uint32_t i = 0; i < 16; i++) Add16(categories, (uint16_t)KitActingCategoryColour(c, i));
  t->push_back({"acting_stage_sActingTouchMarkerTemplate", "s16*3,u16,s32*11", touch});
  t->push_back({"acting_stage_sActingTouchHeartTemplates", "s16*3,u16,s32*11", touchHearts});
  t->push_back({"acting_sub_screen_sActingIconTemplate", "s16*3,u16,s32*11", icon});
  t->push_back({"acting_sub_screen_sActingLabelPositions", "u16*2", labels});
  t->push_back({"acting_sub_screen_sActingHeartPositions", "s32*2", heartPlaces});
  t->push_back({"acting_sub_screen_sActingIconPositions", "u16*2", iconPlaces});
  t->push_back({"acting_sub_screen_sActingCategoryPalettes", "u16*16", categories});
}

// The banks are assigned by index, so the caller must already have sized the list beyond both bank
// numbers. The archives are appended to f.
void AddContestFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  f->push_back({ArchivePath(kKitContestArchive), KitContestArchive()});
  std::vector<std::vector<uint16_t>> names;
  // Rows run CN0, CN1 and on, then CT0, CT1 and on, so opponent 3 finds CN3 at row 3 and CT3 at
  // row kKitContestOpponents + 3, just as Opponent numbers them.
  for (uint32_t n = 0; n < 2 * kKitContestOpponents; n++) {
    const std::string name = (n < kKitContestOpponents ? "CN" : "CT") + std::to_string(n % kKitContestOpponents);
    names.push_back(romfix::FCodes(name.c_str()));
  }
  (*banks)[kKitContestNameBank] = romfix::FMessageBank(names);
  std::vector<std::vector<uint16_t>> judges;
  // The judge records point at rows kKitContestJudgeName to kKitContestJudgeName + 5, so this bank
  // must reach at least that far.
  for (uint32_t n = 0; n < kKitContestJudgeNames; n++) judges.push_back(romfix::FCodes(("JD" + std::to_string(n)).c_str()));
  (*banks)[kKitContestJudgeBank] = romfix::FMessageBank(judges);
  // Members not assigned below stay empty but keep their place, so the numbers of the others hold.
  // The highest fixed index is 75, so the count must be at least 76.
  std::vector<Bytes> g(kKitContestGraphicsMembers);
  // Icon c is filled with 0x11 to 0x55, both halves of the byte equal, so a picture tells which
  // category it was loaded for.
  for (uint32_t c = 0; c < 5; c++) g[kKitContestIconChars + c] = romfix::LzLiterals(SpriteChars((uint8_t)(0x11 * (c + 1))));
  g[49] = g[74] = romfix::LzLiterals(SpriteCells());
  g[50] = g[75] = romfix::LzLiterals(SpriteAnims());
  g[73] = romfix::LzLiterals(SpriteChars(0x77));
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(0x6300 + i);
  g[7] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  // The acting stage's sprites: members 12-41 in threes (animations, cells
  // and characters to 29; animations, characters and cells for the judges;
  // characters, cells and animations for the stands), and their palettes
  // 0-4 and 9.
  for (uint32_t m = 12; m <= 41; m += 3) {
    // Set 12 has animations 12, cells 13 and characters 14; set 30 has 30, 32 and 31; set 39 has
    // 41, 40 and 39.
    const uint32_t anims = m < 39 ? m : m + 2, chars = m < 30 ? m + 2 : m < 39 ? m + 1 : m;
    const uint32_t cells = m < 30 ? m + 1 : m < 39 ? m + 2 : m + 1;
    g[anims] = romfix::LzLiterals(SpriteAnims());
    g[cells] = romfix::LzLiterals(SpriteCells());
    // The fill is the set's first member number, not the member it is stored in: member 14 holds
    // 12s.
    g[chars] = romfix::LzLiterals(SpriteChars((uint8_t)m));
  }
  // The lower screen's head-judge marker (characters 42, cells 43,
  // animations 44) and appeal hearts (45, 46, 47).
  for (uint32_t m : {42u, 45u}) {
    g[m] = romfix::LzLiterals(SpriteChars((uint8_t)m));
    g[m + 1] = romfix::LzLiterals(SpriteCells());
    g[m + 2] = romfix::LzLiterals(SpriteAnims());
  }
  for (uint32_t m : {0u, 1u, 2u, 3u, 4u, 9u}) {
    std::vector<uint16_t> c(16 * 6);
    // The high byte names the member and the low byte the colour, at most 95, so they never run
    // together: colour 20 of member 9 is 0x0914.
    for (uint16_t i = 0; i < c.size(); i++) c[i] = (uint16_t)(0x100 * m + i);
    g[m] = romfix::G2dFile({romfix::G2dPltt(3, c)});
  }
  f->push_back({ArchivePath(kKitContestGraphicsArchive), romfix::Varc(g)});
  std::vector<Bytes> sub(kKitActingSubMembers);
  for (uint32_t n = 0; n < 5; n++)
    sub[kKitActingSubMaps + n] =
        romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, (uint16_t)(n + 1)))}));
  for (uint32_t n = 0; n < 2; n++) {
    std::vector<uint16_t> c(256);
    // The first palette holds 0x1000 to 0x10FF and the second 0x2000 to 0x20FF, so a colour shows
    // both its palette and its index.
    for (uint16_t i = 0; i < 256; i++) c[i] = (uint16_t)(0x1000 * (n + 1) + i);
    sub[kKitActingSubPalettes + n] = romfix::G2dFile({romfix::G2dPltt(3, c)});
  }
  std::vector<uint16_t> categories(5 * 16);
  // Five rows of 16 numbered straight through, so category 2 starts at 0x4020.
  for (uint16_t i = 0; i < 5 * 16; i++) categories[i] = (uint16_t)(0x4000 + i);
  sub[kKitActingSubCategoryColours] = romfix::G2dFile({romfix::G2dPltt(3, categories)});
  // Fills a whole 256 by 256 pixel screen with one entry, 32 by 32 tiles of 8 pixels each.
  const auto map = [](uint16_t entry) {
    return romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, entry))}));
  };
  // One above the plain stage's entry, so the lit and plain maps differ in every cell.
  sub[kKitActingStageLit] = map(kKitActingStageEntry + 1);
  sub[kKitActingStageMap] = map(kKitActingStageEntry);
  sub[4] = map(0x0003);
  sub[5] = map(kKitActingPlateEntry);
  for (uint32_t m : {1u, 3u}) sub[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(32, 32, 3, Bytes(0x8000, (uint8_t)(0x11 * m)))}));
  std::vector<uint16_t> stage(256);
  // Row times 0x0400 plus the column: colour 37 is row 2, column 5, hence 0x0805. The last value,
  // 0x3C0F, still fits a 15-bit colour.
  for (uint16_t i = 0; i < 256; i++) stage[i] = (uint16_t)(0x0400 * (i / 16) + i % 16);
  sub[kKitActingStageColours] = romfix::G2dFile({romfix::G2dPltt(3, stage)});
  // 24 by 32 tiles of 32 bytes make the 0x6000 bytes. The halves of 0x31 differ, so neighbouring
  // pixels alternate between colours 1 and 3.
  sub[kKitActingSubChars] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(24, 32, 3, Bytes(0x6000, 0x31))}));
  f->push_back({ArchivePath(kKitActingSubArchive), romfix::Varc(sub)});
}

}  // namespace fkit
