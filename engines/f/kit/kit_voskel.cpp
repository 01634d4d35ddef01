// The creatures' kit data: species, experience, learnset, move and item
// members, the index tables, the base-species file, and the ROM tables of
// items, natures and the edition's bytes.
#include <iterator>

#include "fkit.h"

namespace fkit {

romfix::FSpecies KitSpecies(uint32_t member) {
  romfix::FSpecies s;
  auto set = [&](std::initializer_list<uint8_t> base, uint8_t t1, uint8_t t2, uint8_t ratio, uint8_t rate,
                 uint8_t a1, uint8_t a2, uint8_t friendship) {
    int i = 0;
    for (uint8_t b : base) s.base[i++] = b;
    s.types[0] = t1, s.types[1] = t2, s.genderRatio = ratio, s.expRate = rate;
    s.abilities[0] = a1, s.abilities[1] = a2, s.friendship = friendship;
  };
  switch (member) {
  case kSpeciesMixed:
    set({45, 49, 49, 45, 65, 65}, 12, 3, 31, 0, 65, 0, 70);
    s.heldItems[0] = 50, s.heldItems[1] = 51;
    s.machines[0] = 0x5, s.machines[2] = 0x80000000u, s.machines[3] = 0x1;  // machines 0, 2, 95 and 96
    s.field27 = 5;  // its body colour
    s.eggGroups[0] = 1, s.eggGroups[1] = 7;
    break;
  case kSpeciesMale:
    set({39, 52, 43, 65, 60, 50}, 10, 10, 0, 1, 66, 94, 70);
    s.evYields = 3 << 2 | 1 << 6;  // 3 Attack, 1 Speed
    s.catchRate = 45;  // the wild foe of the grass, catchable
    s.field27 = 30;  // a body colour past the colours' table
    s.eggGroups[0] = 5, s.eggGroups[1] = 1;  // its second group is the mixed one's first
    break;
  case kSpeciesForms:
    set({150, 100, 120, 90, 100, 120}, 7, 16, 255, 5, 46, 0, 0);
    s.eggGroups[0] = s.eggGroups[1] = 15;  // no eggs
    break;
  case kSpeciesAnyPartner:
    set({48, 48, 48, 48, 48, 48}, 0, 0, 255, 0, 7, 0, 70);
    s.eggGroups[0] = s.eggGroups[1] = 13;
    break;
  case kSpeciesFormMember: set({150, 120, 100, 90, 120, 100}, 7, 14, 255, 5, 26, 0, 0); break;
  default: break;
  }
  return s;
}

std::vector<std::pair<uint8_t, uint16_t>> KitLearnset(uint32_t member) {
  switch (member) {
  case kSpeciesMixed: return {{1, 33}, {1, 45}, {7, 22}, {9, 73}, {13, 75}, {13, 77}};
  case kSpeciesMale: return {{1, 10}, {1, 45}, {7, 52}};
  case kSpeciesForms: return {{1, 184}, {10, 246}};
  case kSpeciesFormMember: return {{1, 184}, {10, 337}};
  case kSpeciesEvolvedByItem: return {{(uint8_t)kEvolvedMoveLevel, (uint16_t)kEvolvedMove}};
  default: return {};
  }
}

romfix::FItem KitItem(uint32_t item) {
  romfix::FItem i;
  if (item == 0) return i;
  i.price = (uint16_t)(item * 10);
  i.packed = (uint16_t)(KitItemPocket(item) << 7);
  // The battle pockets by the mask's bits (11-15 of the packed word).
  const uint32_t battlePockets = item == kKitPotion ? 0x01 : item == kKitHPAndStatusItem ? 0x03
                                 : item == kKitFifthBitItem ? 0x10 : item == kKitBall || item == kKitSureBall ? 0x04
                                 : item == kKitBattleItem || item == kKitNoTargetBattleItem ? 0x08
                                 : (item >= kKitFirstBerry && item <= kKitLastBerry) || item == kKitAntidote ||
                                           item == kKitTwoCures
                                       ? 0x02
                                       : 0;
  i.packed |= (uint16_t)(battlePockets << 11);
  if (item == kKitNoTargetBattleItem) i.battleUse = 3;
  if (item == kKitAntidote || item == kKitTwoCures) {
    i.partyUse = 1;
    romfix::FItemSetParam(&i, 16, 1);
    if (item == kKitTwoCures) romfix::FItemSetParam(&i, 17, 1);
  }
  if (item == kKitBattleItem) {  // the side's mist
    i.partyUse = 1;
    romfix::FItemSetParam(&i, 22, 1);
  }
  switch (item) {
  case 17:  // restores 20 HP: parameter 38, amount 54
    i.partyUse = 1;
    i.partyParams[5] = 0x04;  // bit 10 of the u16 at 4
    i.partyParams[13] = 20;
    break;
  case 50: i.holdEffect = 53; break;
  case kKitHPBerry:
    i.holdEffect = kKitHPBerryHoldEffect;
    i.holdEffectParam = kKitHPBerryHP;
    i.naturalGiftPower = kKitHPBerryGiftPower;
    i.packed |= kKitHPBerryGiftType;
    break;
  case 60: i.partyParams[0] = 0x5A; break;  // party use kind 0: its first byte for every parameter
  case 61:
    i.partyUse = 1;
    i.partyParams[7] = 0xF6;  // parameter 48: -10
    break;
  case 70: i.holdEffect = 130; break;  // a type's hold effect
  case kEvolveItem:
    i.fieldUse = kItemUseEvolution, i.partyUse = 1;
    romfix::FItemSetParam(&i, 26, 1);
    break;
  case 112: i.holdEffect = 0; break;
  case kItemChoiceLock: i.holdEffect = kHoldEffectChoiceLock; break;
  case kItemNoEvolve: i.holdEffect = 64; break;
  case kItemExpShare: i.holdEffect = 51; break;
  case kItemExpBoost: i.holdEffect = 66; break;
  case kItemEffortDouble: i.holdEffect = 50; break;
  case kItemAttackEffort:
    i.holdEffect = 117;
    i.holdEffectParam = kItemAttackEffortBonus;
    break;
  case kItemBicycle: i.fieldUse = kItemUseBicycle; break;
  case kItemRadar:
    i.packed |= 1 << 6;
    i.fieldUse = kItemUseRadar;
    break;
  case kItemZoDevuve:
  case kItemKiblet:
    i.packed |= 1 << 6;
    i.fieldUse = item == kItemZoDevuve ? kItemUseZoDevuve : kItemUseKiblet;
    break;
  case kItemTreatCase:
    i.packed |= 1 << 6;
    i.fieldUse = kItemUseTreatCase;
    break;
  case kBagItemOddPrice: i.price = 75; break;
  case kBagItemKept: i.packed |= 1 << 5; break;  // can't be given, thrown away or sold
  case kBagItemUsable: i.fieldUse = 5; break;
  case kBagItemMachine: i.fieldUse = 2; break;
  case kBagItemRegistrable:
    i.packed |= 1 << 6;
    i.fieldUse = 3;
    break;
  case kBagItemRepel:
    i.fieldUse = 7;
    i.holdEffectParam = kBagRepelSteps;
    break;
  default: break;
  }
  return i;
}

void AddVoskelTables(std::vector<Table> *t) {
  {
    // Trainer pictures: main-screen sprites at priority 0 whose resources
    // each slot names; the slots draw from the front one backwards.
    Bytes tmpl, prio;
    for (uint16_t v : {0, 0, 0, 0}) Add16(tmpl, v);
    for (int32_t v : {0, 0, 1, -1, -1, -1, -1, -1, -1, 1, 0}) Add32(tmpl, (uint32_t)v);
    for (int32_t v : {2, 1, 3, 0}) Add32(prio, (uint32_t)v);
    t->push_back({"voskel_sprite_data_sTrainerSpriteTemplate", "s16*4,s32*11", tmpl});
    t->push_back({"voskel_sprite_data_sTrainerSpritePriorities", "s32", prio});
  }
  {
    Bytes b;
    for (uint32_t i = 0; i < kItems; i++)
      Add16(b, (uint16_t)i), Add16(b, (uint16_t)(711 + 2 * i)), Add16(b, (uint16_t)(712 + 2 * i)),
          Add16(b, (uint16_t)(i ? i + 1000 : 0));
    t->push_back({"item_sItemArchiveIds", "u16", b});
  }
  {
    Bytes tm, mail, berries;
    for (uint16_t n = 0; n < 100; n++) Add16(tm, (uint16_t)(200 + n));
    for (uint16_t n = 0; n < 12; n++) Add16(mail, (uint16_t)(137 + n));
    for (uint16_t n = 0; n < 64; n++) Add16(berries, (uint16_t)(149 + n));
    t->push_back({"item_sTMHMMoves", "u16", tm});
    t->push_back({"item_sMailItems", "u16", mail});
    t->push_back({"item_sBerryItems", "u16", berries});
  }
  {
    // Nature n raises stat n / 5 and lowers stat n % 5; the same stat is
    // neutral.
    Bytes b;
    for (uint32_t n = 0; n < 25; n++)
      for (uint32_t s = 0; s < 5; s++) {
        const uint32_t up = n / 5, down = n % 5;
        b.push_back(up == down ? 0 : s == up ? 1 : s == down ? 0xFF : 0);
      }
    t->push_back({"voskel_create_sNatureStatAffinities", "u8", b});
  }
  {
    // Nature n likes flavour n / 5 and dislikes flavour n % 5.
    Bytes b;
    for (uint32_t n = 0; n < 25; n++)
      for (uint32_t f = 0; f < 5; f++) b.push_back(n / 5 == n % 5 ? 0 : f == n / 5 ? 1 : f == n % 5 ? 0xFF : 0);
    t->push_back({"voskel_traits_sFlavorAffinities", "u8", b});
  }
  {
    // Events 0-9 by friendship below 100, to 199, from 200; two bytes spare.
    const int8_t rows[10][3] = {{5, 3, 2}, {5, 3, 2}, {1, 1, 0}, {3, 2, 1}, {1, 1, 0},
                                {1, 1, 1}, {3, 2, 1}, {-1, -1, -1}, {-5, -5, -10}, {3, 2, 1}};
    Bytes b;
    for (const auto &r : rows)
      for (int8_t v : r) b.push_back((uint8_t)v);
    b.resize(32, 0);
    t->push_back({"voskel_traits_sFriendshipModifiers", "u8", b});
  }
  {
    Bytes b, ban;
    for (uint16_t v : {45, 95, 20, 80}) Add16(b, v);
    for (uint16_t s = 0; s < 18; s++) Add16(ban, (uint16_t)(480 + s));
    t->push_back({"voskel_traits_sHeldItemChances", "u16", b});
    t->push_back({"voskel_traits_sFrontierBanlist", "u16", ban});
  }
  {
    Bytes genders;
    for (uint32_t c = 0; c < 105; c++) genders.push_back(KitTrainerClassFemale(c) ? 1 : 0);
    t->push_back({"trainer_data_sTrainerClassGender", "u8", genders});
    Bytes prizes;
    for (uint32_t c = 0; c < 112; c++) prizes.push_back(KitTrainerClassPrize(c));
    t->push_back({"btlcmd_turn_sTrainerClassPrizeMul", "u8", prizes});
  }
  {
    // Form 0 has no move of its own.
    Bytes b;
    for (uint16_t m : {0, 431, 432, 433, 434, 435}) Add16(b, m);
    t->push_back({"voskel_form_sFomaendFormMoves", "u16", b});
  }
  t->push_back({"voskel_create_gGameVersion", "u8", Bytes{(uint8_t)kGameVersion}});
  t->push_back({"voskel_create_gGameLanguage", "u8", Bytes{(uint8_t)kGameLanguage}});
  {
    Bytes excluded;
    for (uint16_t n = 0; n < kVoskzuvExcluded; n++) Add16(excluded, (uint16_t)(kVoskzuvExcludedFirst + n));
    t->push_back({"voskzuv_sExcludedVrensNational", "u16", excluded});
    t->push_back({"voskzuv_sLanguageCodes", "u8", Bytes(std::begin(kLanguageCodes), std::end(kLanguageCodes))});
    t->push_back({"voskzuv_text_messageBankLanguageOrder", "u8",
                  Bytes(std::begin(kIndexLanguageOrder), std::end(kIndexLanguageOrder))});
    Bytes names, categories, entries;
    for (uint16_t p = 0; p < 6; p++)
      Add16(names, (uint16_t)(kIndexNameBank0 + p)), Add16(categories, (uint16_t)(kIndexCategoryBank0 + p)),
          Add16(entries, (uint16_t)(kIndexEntryBank0 + p));
    t->push_back({"voskzuv_text_sNameBanks", "u16", names});
    t->push_back({"voskzuv_text_sCategoryBanks", "u16", categories});
    t->push_back({"voskzuv_text_sEntryBanks", "u16", entries});
    Bytes transfer;
    for (uint32_t v : {32u, 0x10000u, 0x4000u, 0u}) Add32(transfer, v);
    t->push_back({"voskzuv_main_sVoskzuvCharTransfer", "s32,u32*3", transfer});
    // The index runs without an overlay of its own in the kit.
    Bytes app;
    for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(app, v);
    t->push_back({"voskzuv_main_gVoskzuvAppTemplate", "ptr*3,u32", app});
    // The held keys' speed-up: 1.6 itself.
    Bytes exponent;
    Add32(exponent, 0);
    t->push_back({"voskzuv_list_sAccelerationExponent", "s32", exponent});
    // The hidden places' fields and dungeons (Caelward Island, Noctavel
    // Island, Vellicor Path, Meitouvian Path): the first daytime field of
    // species 1 on the first, its first daytime dungeon on the last.
    Bytes hidden;
    for (uint32_t kind = 0; kind < 2; kind++)
      for (uint32_t place = 0; place < 4; place++) {
        std::vector<uint16_t> ids;
        if (kind == 0 && place == 0) ids.push_back((uint16_t)KitEncounterPlaces(6, 1)[0]);
        if (kind == 1 && place == 3) ids.push_back((uint16_t)KitEncounterPlaces(1, 1)[0]);
        ids.resize(16, 0xFFFF);
        for (uint16_t id : ids) Add16(hidden, id);
      }
    t->push_back({"voskzuv_area_sHiddenPlaceIds", "u16", hidden});
    // The description's language buttons: x and base animation each.
    Bytes languageX, languageAnims;
    for (uint32_t i = 0; i < 6; i++) Add32(languageX, 28 + 40 * i), Add32(languageAnims, 2 * i);
    // The balance's moves: thresholds 0, 10, 20 ... 160; odd rows wobble
    // first, rows from the eighth on hop.
    Bytes tilt;
    for (uint32_t r = 0; r < 17; r++) {
      Add32(tilt, 10 * r), Add32(tilt, r % 2);
      Add16(tilt, (uint16_t)(91 * (r + 1))), Add16(tilt, (uint16_t)(364 * (r + 1)));
      Add32(tilt, r >= 8 ? 1 : 0), Add32(tilt, (uint32_t)-(int32_t)(r / 2 + 1));
    }
    t->push_back({"voskzuv_weight_sWeightTiltTable", "s32,u32,s16*2,u32,s32", tilt});
    t->push_back({"voskzuv_info_sub_sLanguageButtonX", "s32", languageX});
    t->push_back({"voskzuv_info_sub_sLanguageButtonAnims", "u32", languageAnims});
    // The wheel's eleven row positions, 16 pixels apart around the centre
    // row at rest (position 5), bending left towards the ends.
    Bytes rowX, rowY;
    for (int32_t p = 0; p < 11; p++) {
      const int32_t away = p > 5 ? p - 5 : 5 - p;
      Add32(rowX, (uint32_t)((170 + 2 * away) * 4096));
      Add32(rowY, (uint32_t)((82 + 16 * (p - 5)) * 4096));
    }
    t->push_back({"voskzuv_list_display_sRowX", "s32", rowX});
    t->push_back({"voskzuv_list_display_sRowY", "s32", rowY});
    // Main 1-3 and sub 5-7, each with a screen and characters of its own.
    Bytes layers;
    const uint8_t rows[6][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    for (const auto &r : rows) {
      Bytes l = LayerTemplate(r[0], r[1], r[2]);
      l[16] = 1;  // 32 x 32
      layers.insert(layers.end(), l.begin(), l.end());
    }
    t->push_back({"voskzuv_graphics_sVoskzuvLayers", "s32*2,u32*2,u8*8,u32", layers});
    // The catch registration screen's main layers 1-3 and its transfer.
    Bytes catchLayers;
    for (uint8_t r = 1; r <= 3; r++) {
      Bytes l = LayerTemplate(r, r, r);
      l[16] = 1;  // 32 x 32
      catchLayers.insert(catchLayers.end(), l.begin(), l.end());
    }
    t->push_back({"voskzuv_catch_entry_sCatchEntryLayers", "s32*2,u32*2,u8*8,u32", catchLayers});
    t->push_back({"voskzuv_catch_entry_sCatchEntryCharTransfer", "s32,u32*3", transfer});
  }
  {
    Bytes b;
    for (uint32_t e = 0; e < kIconPaletteEntries; e++) b.push_back(KitIconPalette(e));
    t->push_back({"voskel_icon_sVoskIconPalettes", "u8", b});
  }
  {
    // Base-form icon, form icon, species, form, a spare byte.
    Bytes b;
    for (const auto &row : kExclusiveForms) {
      Add16(b, row[0]), Add16(b, row[1]), Add16(b, row[2]);
      b.push_back((uint8_t)row[3]), b.push_back(0);
    }
    t->push_back({"mail_sKovatExclusiveFormData", "u16*3,u8*2", b});
  }
  {
    Bytes b;
    for (uint32_t i = 0; i < kBerryInitPairs; i++) Add16(b, (uint16_t)(149 + i % 64)), Add16(b, (uint16_t)(1 + i % 5));
    t->push_back({"berry_patches_sBerryInitTable", "u16*2", b});
  }
  {
    std::string p = kBaseSpeciesPath;
    Bytes b(p.begin(), p.end());
    b.resize(32, 0);
    t->push_back({"species_data_sBaseSpeciesPath", "u8", b});
  }
}

void AddVoskelFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> species(kSpeciesMembers), learnsets(kSpeciesMembers), exp(8), moves(kMoves), items(kItems);
  for (uint32_t m : {kSpeciesMixed, kSpeciesMale, kSpeciesAnyPartner, kSpeciesForms, kSpeciesFormMember}) {
    species[m] = romfix::FSpeciesMember(KitSpecies(m));
    learnsets[m] = romfix::FLearnsetMember(KitLearnset(m));
  }
  learnsets[kSpeciesEvolvedByItem] = romfix::FLearnsetMember(KitLearnset(kSpeciesEvolvedByItem));
  for (uint32_t rate = 0; rate < 8; rate++) {
    std::vector<uint32_t> e;
    for (uint32_t level = 0; level <= 100; level++) e.push_back(KitExp(rate, level));
    exp[rate] = romfix::FExpMember(e);
  }
  for (uint32_t m = 0; m < kMoves; m++) {
    romfix::FMove mv;
    mv.pp = KitMovePP(m);
    mv.power = (uint8_t)(m % 150);
    if (m == kBagMachineMove) mv.type = kBagMachineMoveType, mv.moveClass = kBagMachineMoveCategory;
    if (m == kKitWaterMove) mv.type = kKitWaterMoveType;
    if (m == kKitFireMove) mv.type = kKitFireMoveType;
    if (m >= kKitActingMoves && m < kKitActingMoves + 24)
      mv.contestEffect = (uint8_t)(m - kKitActingMoves), mv.contestType = (uint8_t)((m - kKitActingMoves) % 5);
    moves[m] = romfix::FMoveMember(mv);
  }
  for (uint32_t i = 0; i < kItems; i++) items[i] = romfix::FItemMember(KitItem(i));
  Bytes regional, national, base;
  for (uint32_t s = 0; s < kSpeciesMembers; s++) Add16(regional, (uint16_t)(s <= 210 ? s : 0));
  for (uint32_t r = 0; r <= 210; r++) Add16(national, (uint16_t)r);
  for (uint32_t s = 0; s < kSpeciesMembers; s++) Add16(base, (uint16_t)(s == kSpeciesMale ? kSpeciesMixed : s));
  f->push_back({ArchivePath(2), romfix::Varc(species)});
  f->push_back({ArchivePath(3), romfix::Varc(exp)});
  f->push_back({ArchivePath(9), romfix::Varc(moves)});
  f->push_back({ArchivePath(15), romfix::Varc(items)});
  f->push_back({ArchivePath(33), romfix::Varc(learnsets)});
  // The pictures' vertical offsets, one byte a picture, all 0: the normal
  // and the earlier style's, each with its alternate pictures' archive.
  for (uint32_t archive : {5u, 167u})
    f->push_back({ArchivePath(archive), romfix::Varc(std::vector<Bytes>(4 * 496, Bytes{0}))});
  for (uint32_t archive : {121u, 168u}) {
    std::vector<Bytes> offsets(160, Bytes{0});
    // The decoy's heights, back and front.
    if (archive == 121) offsets[134] = {kKitDecoyYOffset[0]}, offsets[135] = {kKitDecoyYOffset[1]};
    f->push_back({ArchivePath(archive), romfix::Varc(offsets)});
  }
  {
    std::vector<Bytes> evolutions(kSpeciesMembers, romfix::FEvolutionMember({}));
    evolutions[kSpeciesMixed] = romfix::FEvolutionMember(
        {{4, (uint16_t)kEvolveLevel, (uint16_t)kSpeciesEvolvedByLevel}, {7, (uint16_t)kEvolveItem, (uint16_t)kSpeciesEvolvedByItem}});
    f->push_back({ArchivePath(34), romfix::Varc(evolutions)});
  }
  {
    // Berry records: size, firmness, yield factor, stage hours, drain per
    // hour, five flavours, smoothness.
    std::vector<Bytes> berries;
    for (uint32_t n = 0; n < 64; n++) {
      const auto g = KitBerryGrowth(n);
      Bytes b;
      Add16(b, KitBerrySize(n));
      b.push_back(KitBerryFirmness(n)), b.push_back(g[2]), b.push_back(g[0]), b.push_back(g[1]);
      const auto flavours = KitBerryFlavours(n);
      b.insert(b.end(), flavours.begin(), flavours.end());
      berries.push_back(b);
    }
    f->push_back({ArchivePath(68), romfix::Varc(berries)});
  }
  for (uint32_t archive : {kIndexDataArchive, kIndexDataArchivePlain}) {
    std::vector<Bytes> members(kIndexDataMembers);
    for (uint32_t s = 0; s < kIndexDataSpecies; s++) {
      Add32(members[0], (uint32_t)KitHeight(archive, s));
      Add32(members[1], (uint32_t)KitWeight(archive, s));
      for (uint32_t m = 3; m < kIndexDataMembers; m++) Add16(members[m], (uint16_t)KitIndexComparison(archive, m, s));
    }
    for (uint32_t id = 0; id < kIndexLists; id++) {
      members.emplace_back();
      for (uint16_t species : KitIndexList(id)) Add16(members.back(), species);
    }
    f->push_back({ArchivePath(archive), romfix::Varc(members)});
  }
  f->push_back({ArchivePath(109), romfix::Varc({regional})});
  {
    std::vector<Bytes> enc(kEncounterBases[9] + 495);
    for (uint32_t id = 0; id < kEncounterDungeons; id++) {
      const KitDungeonPos d = KitDungeon(id);
      enc[0].push_back(d.x), enc[0].push_back(d.y), enc[0].push_back(d.alternative), enc[0].push_back(0);
    }
    for (uint32_t id = 0; id < kEncounterFields; id++) {
      const KitFieldShape s = KitField(id);
      enc[2].push_back(s.x), enc[2].push_back(s.y), enc[2].push_back(s.width), enc[2].push_back(s.height);
      for (uint32_t b = 0; b < 32; b++) enc[2].push_back(b < (uint32_t)s.width * s.height ? 1 : 0);
    }
    for (uint32_t kind = 0; kind < 10; kind++)
      for (uint32_t species = 0; species < 495; species++)
        for (uint32_t place : KitEncounterPlaces(kind, species)) Add32(enc[kEncounterBases[kind] + species], place);
    f->push_back({ArchivePath(kEncounterArchive), romfix::Varc(enc)});
  }
  {
    // The index's graphics: the species label's and the cursor's members.
    std::vector<Bytes> gfx(130);
    // The sprite palette's 12 lines (the label takes the first).
    std::vector<uint16_t> label(12 * 16), cursor(16);
    for (uint32_t i = 0; i < label.size(); i++) label[i] = (uint16_t)(0x1000 + i);
    for (uint32_t i = 0; i < 16; i++) cursor[i] = (uint16_t)(0x2000 + i);
    gfx[3] = romfix::G2dFile({romfix::G2dPltt(3, label)});
    // The list's screen: background palettes, characters, its two
    // background maps and the two frames the shutters open.
    std::vector<uint16_t> listPalette(16 * 16), filtered(16);
    for (uint32_t i = 0; i < listPalette.size(); i++) listPalette[i] = (uint16_t)(0x3000 + i);
    for (uint32_t i = 0; i < filtered.size(); i++) filtered[i] = (uint16_t)(0x4000 + i);
    gfx[0] = romfix::G2dFile({romfix::G2dPltt(3, listPalette)});
    gfx[4] = romfix::G2dFile({romfix::G2dPltt(3, filtered)});
    gfx[28] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x11))}));
    const auto screen = [](uint32_t w, uint32_t h, uint16_t first) {
      std::vector<uint16_t> entries(w * h);
      for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(first + i % 3);
      return romfix::G2dFile({romfix::G2dScrn((uint16_t)(8 * w), (uint16_t)(8 * h), 0, entries)});
    };
    gfx[38] = screen(32, 4, 1);
    gfx[39] = screen(30, 20, 1);
    gfx[40] = romfix::LzLiterals(screen(32, 32, 1));
    gfx[42] = romfix::LzLiterals(screen(32, 32, 2));
    // The entry's frame: its palettes, characters and map, and the titles'
    // sprite members.
    gfx[6] = romfix::G2dFile({romfix::G2dPltt(3, listPalette)});
    gfx[24] = romfix::G2dFile({romfix::G2dPltt(3, filtered)});
    // The catch registration screen's cycle: the regional line (23), then
    // the second line (26); the national one is 24's.
    for (uint32_t m : {23u, 26u}) {
      std::vector<uint16_t> line(16);
      for (uint32_t i = 0; i < line.size(); i++) line[i] = KitCatchCycleColour(m, i);
      gfx[m] = romfix::G2dFile({romfix::G2dPltt(3, line)});
    }
    gfx[33] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x22))}));
    gfx[57] = romfix::LzLiterals(screen(32, 24, 1));
    gfx[12] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x5000))});
    gfx[87] = romfix::LzLiterals(SpriteChars(0x71));
    gfx[85] = romfix::LzLiterals(SpriteCells());
    gfx[86] = romfix::LzLiterals(SpriteAnims());
    // The description: its background maps, the type icons and category
    // box (sequences 0-17).
    gfx[50] = screen(32, 3, 1);
    gfx[51] = screen(32, 5, 1);
    gfx[52] = screen(20, 8, 2);
    gfx[54] = screen(32, 8, 1);
    gfx[13] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(5 * 16, 0x7000))});
    gfx[90] = romfix::LzLiterals(SpriteChars(0x91));
    gfx[88] = romfix::LzLiterals(SpriteCells());
    {
      romfix::G2dSequence seq;
      seq.mode = 2;
      seq.frames = {{0, 1}, {0, 1}, {0, 1}};
      gfx[89] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(18, seq))}));
    }
    // The area page: the region's map and the hidden places' pieces, the
    // two rows of field cell pictures (48 cells of 5 pixels), the notice's
    // and the dungeon marks' sprites.
    gfx[64] = screen(32, 24, 1);
    for (uint32_t m = 65; m <= 68; m++) gfx[m] = screen(4, 4, 2);
    gfx[30] = romfix::G2dFile({romfix::G2dChar(1, 30, 3, Bytes(30 * 32, 0x44))});
    gfx[31] = romfix::G2dFile({romfix::G2dChar(1, 30, 3, Bytes(30 * 32, 0x55))});
    gfx[14] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(5 * 16, 0x6800))});
    gfx[93] = romfix::LzLiterals(SpriteChars(0xA1));
    gfx[108] = romfix::LzLiterals(SpriteChars(0xA2));
    for (uint32_t m : {91u, 106u}) gfx[m] = romfix::LzLiterals(SpriteCells());
    for (uint32_t m : {92u, 107u}) gfx[m] = romfix::LzLiterals(SpriteAnims());
    // The description's touch screen: the wide buttons' colours by frame
    // band, their maps, and the buttons' and arrows' sprites; the foreign
    // description's two maps.
    for (uint32_t m : {8u, 9u, 10u})
      gfx[m] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, (uint16_t)(0x0800 * m)))});
    gfx[62] = screen(32, 24, 1);
    gfx[60] = screen(20, 5, 2);
    gfx[63] = screen(20, 5, 2);
    gfx[55] = screen(32, 8, 1);
    gfx[56] = screen(20, 8, 2);
    gfx[102] = romfix::LzLiterals(SpriteChars(0xC1));
    gfx[99] = romfix::LzLiterals(SpriteChars(0xC2));
    for (uint32_t m : {100u, 97u}) gfx[m] = romfix::LzLiterals(SpriteCells());
    for (uint32_t m : {101u, 98u}) gfx[m] = romfix::LzLiterals(SpriteAnims());
    // The cry page: its background map and the meters' dot sprite.
    gfx[70] = screen(32, 24, 1);
    gfx[19] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x5800))});
    gfx[116] = romfix::LzLiterals(SpriteChars(0xB1));
    gfx[117] = romfix::LzLiterals(SpriteCells());
    gfx[115] = romfix::LzLiterals(SpriteAnims());
    // The cry player: its background and the reel's (the reel's one byte a
    // tile), the controls' sprites and the ball's lit and resting colours.
    gfx[71] = screen(32, 24, 1);
    gfx[35] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 4, Bytes(4 * 64, 0x04))}));
    gfx[72] = screen(16, 16, 0x0101);
    gfx[113] = romfix::LzLiterals(SpriteChars(0xF1));
    gfx[114] = romfix::LzLiterals(SpriteCells());
    gfx[112] = romfix::LzLiterals(SpriteAnims());
    gfx[18] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(3 * 16, 0x5400))});
    {
      std::vector<uint16_t> ball(2 * 16, 0x03E0);
      for (uint32_t i = 16; i < 32; i++) ball[i] = 0x001F;
      gfx[20] = romfix::G2dFile({romfix::G2dPltt(3, ball)});
    }
    // The size page: the touch screen's buttons and the height
    // comparison's background.
    gfx[61] = screen(32, 24, 1);
    gfx[74] = screen(32, 24, 1);
    // The forms page: the frames and arrow, their colour line, and the
    // touch screen's button background.
    gfx[122] = romfix::LzLiterals(SpriteChars(0xF2));
    gfx[123] = romfix::LzLiterals(SpriteCells());
    gfx[121] = romfix::LzLiterals(SpriteAnims());
    gfx[22] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x5C00))});
    gfx[58] = screen(32, 24, 1);
    // The weight comparison: its background and the balance's beam.
    gfx[73] = screen(32, 24, 1);
    gfx[36] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 4, Bytes(4 * 64, 0x05))}));
    // The entry's tabs on the touch screen.
    gfx[34] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x33))}));
    gfx[59] = romfix::LzLiterals(screen(32, 24, 1));
    gfx[11] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(6 * 16, 0x6000))});
    gfx[96] = romfix::LzLiterals(SpriteChars(0x81));
    gfx[94] = romfix::LzLiterals(SpriteCells());
    gfx[95] = romfix::LzLiterals(SpriteAnims());
    // The list's touch screen: the filtered and national colour lines, the
    // buttons' and the wheel's characters and maps (the wheel's one byte a
    // tile), and the buttons' sprites.
    gfx[1] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x4800))});
    gfx[25] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x4C00))});
    gfx[29] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x66))}));
    gfx[41] = screen(32, 24, 1);
    gfx[27] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 4, Bytes(4 * 64, 0x03))}));
    gfx[37] = romfix::LzLiterals(screen(16, 32, 0x0101));
    gfx[84] = romfix::LzLiterals(SpriteChars(0xD1));
    gfx[82] = romfix::LzLiterals(SpriteCells());
    gfx[83] = romfix::LzLiterals(SpriteAnims());
    // The area page's touch screen: the three times' palettes (a normal and
    // two transition shades each), its background and the selector.
    for (uint32_t m = 15; m <= 17; m++) {
      std::vector<uint16_t> shades(3 * 16);
      for (uint32_t i = 0; i < shades.size(); i++) shades[i] = KitAreaTimeColour(m - 15, i / 16, i % 16);
      gfx[m] = romfix::G2dFile({romfix::G2dPltt(3, shades)});
    }
    gfx[69] = screen(32, 24, 1);
    gfx[105] = romfix::LzLiterals(SpriteChars(0xE1));
    gfx[103] = romfix::LzLiterals(SpriteCells());
    gfx[104] = romfix::LzLiterals(SpriteAnims());
    // Row bar, caught mark and thumb (sequences 0-2), and the placeholder.
    gfx[81] = romfix::LzLiterals(SpriteChars(0x51));
    gfx[111] = romfix::LzLiterals(SpriteChars(0x61));
    for (uint32_t m : {79u, 109u}) gfx[m] = romfix::LzLiterals(SpriteCells());
    gfx[110] = romfix::LzLiterals(SpriteAnims());
    {
      // Sequences 2-16 the search's form silhouettes, 17 its loading sprite.
      romfix::G2dSequence seq;
      seq.mode = 2;
      seq.frames = {{0, 1}, {0, 1}, {0, 1}};
      gfx[80] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(18, seq))}));
    }
    gfx[21] = romfix::G2dFile({romfix::G2dPltt(3, cursor)});
    gfx[78] = romfix::LzLiterals(SpriteChars(0x31));
    gfx[119] = romfix::LzLiterals(SpriteChars(0x42));
    for (uint32_t m : {76u, 120u}) gfx[m] = romfix::LzLiterals(SpriteCells());
    for (uint32_t m : {77u, 118u}) gfx[m] = romfix::LzLiterals(SpriteAnims());
    // The search: the upper screen's colour line, background and the four
    // rows' highlights; the touch screen's background, its buttons' and
    // the form silhouettes' sprites.
    gfx[5] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x6400))});
    gfx[43] = screen(32, 24, 1);
    for (uint32_t m = 44; m <= 47; m++) gfx[m] = screen(20, 3, (uint16_t)(m - 40));
    gfx[75] = romfix::LzLiterals(screen(32, 24, 1));
    gfx[125] = romfix::LzLiterals(SpriteChars(0xB2));
    gfx[126] = romfix::LzLiterals(SpriteCells());
    gfx[124] = romfix::LzLiterals(SpriteAnims());
    gfx[128] = romfix::LzLiterals(SpriteChars(0xB3));
    gfx[129] = romfix::LzLiterals(SpriteCells());
    gfx[127] = romfix::LzLiterals(SpriteAnims());
    f->push_back({ArchivePath(69), romfix::Varc(gfx)});
  }
  {
    // The footprints: the shared palette, animations and cells, then one
    // picture a species.
    std::vector<Bytes> steps(3 + 496);
    steps[0] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x0842))});
    steps[1] = romfix::LzLiterals(SpriteAnims());
    steps[2] = romfix::LzLiterals(SpriteCells());
    for (uint32_t s = 0; s < 496; s++) steps[3 + s] = romfix::LzLiterals(SpriteChars((uint8_t)(0x10 + s % 64)));
    f->push_back({ArchivePath(70), romfix::Varc(steps)});
  }
  f->push_back({ArchivePath(145), romfix::Varc({national})});
  f->push_back({kBaseSpeciesPath, base});
  {
    std::vector<Bytes> records, parties;
    for (uint32_t id = 0; id < kKitTrainers; id++) {
      records.push_back(romfix::FTrainerMember(KitTrainer(id)));
      parties.push_back(romfix::FTrainerPartyMember(KitTrainer(id).partyType, KitTrainerParty(id)));
    }
    Bytes table, offsets;
    romfix::FTrainerMessages(KitTrainerMessageTypes(), &table, &offsets);
    f->push_back({ArchivePath(57), romfix::Varc(records)});
    f->push_back({ArchivePath(58), romfix::Varc(parties)});
    f->push_back({ArchivePath(59), romfix::Varc({table})});
    f->push_back({ArchivePath(137), romfix::Varc({offsets})});
  }
}

} // namespace fkit
