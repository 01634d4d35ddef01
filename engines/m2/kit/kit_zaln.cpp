// The world tournament's tables, its trainer table (archive 247), the
// rental creature records (archive 257) and trainer set 0 (archives 250-252).
#include "m2_kit.h"

namespace m2kit {

Bytes ZalnTrainerArchive(const std::vector<ZalnTrainer> &rows) {
  return romfix::Varc({ZalnTrainerTable(rows)});
}

Bytes ZalnRentalRecord(const ZalnRental &r) {
  Bytes b;
  Add16(b, r.species);
  for (uint16_t m : r.moves) Add16(b, m);
  b.push_back(r.effortMask);
  b.push_back(r.nature);
  Add16(b, r.item);
  Add16(b, r.form);
  return b;
}

Bytes ZalnRentalArchive(const std::vector<ZalnRental> &records) {
  std::vector<Bytes> members;
  for (const ZalnRental &r : records) members.push_back(ZalnRentalRecord(r));
  return romfix::Varc(members);
}

// Twelve trainers: row i has type i, sex i % 2, object code 300 + i, class
// 40 + i, rank i % 8 and individual value 2i.
std::vector<ZalnTrainer> KitZalnTrainers() {
  std::vector<ZalnTrainer> rows;
  for (uint8_t i = 0; i < 12; i++)
    rows.push_back({i, (uint8_t)(i % 2), (uint16_t)(300 + i), (uint8_t)(40 + i), 0x7F, 1, 17, (uint8_t)(i % 8),
                    (uint8_t)(2 * i), (uint16_t)(1000 + i), (uint16_t)(1100 + i), (uint16_t)(i == 3)});
  return rows;
}

// Records 0-11 (the first rental range): species 1 + i holding item 50 + i,
// except record 1 holds record 0's item, records 2 and 3 none, and record 5
// is record 4's species. Records 12-17 (the second): species 8 + i, item
// 70 + i.
std::vector<ZalnRental> KitZalnRentals() {
  std::vector<ZalnRental> r;
  for (uint16_t i = 0; i < 18; i++) {
    ZalnRental c{(uint16_t)(i < 12 ? 1 + i : 8 + i), {1, 2, 3, 4}, 0x03, (uint8_t)(i % 25),
                 (uint16_t)(i < 12 ? 50 + i : 70 + i), 0};
    if (i == 1) c.item = 50;
    if (i == 2 || i == 3) c.item = 0;
    if (i == 5) c.species = 5;
    r.push_back(c);
  }
  return r;
}

Bytes ZalnTrainerFiles(const std::vector<uint16_t> &files) {
  Bytes b;
  Add16(b, 0);
  Add16(b, (uint16_t)files.size());
  for (uint16_t f : files) Add16(b, f);
  return b;
}

// Trainer set 0's creature files: file f is species 100 + f holding item
// 60 + f with moves f + 1 to f + 4, except that file 6 holds file 5's item,
// file 13 file 12's and the special file 14 file 7's.
std::vector<ZalnRental> KitZalnSetCreatures() {
  std::vector<ZalnRental> r;
  for (uint16_t f = 0; f < 15; f++) {
    ZalnRental c{(uint16_t)(100 + f), {(uint16_t)(f + 1), (uint16_t)(f + 2), (uint16_t)(f + 3), (uint16_t)(f + 4)},
                 0x03, (uint8_t)f, (uint16_t)(60 + f), 0};
    if (f == 6) c.item = 65;
    if (f == 13) c.item = 72;
    if (f == 14) c.item = 67;
    r.push_back(c);
  }
  return r;
}

// Trainer set 0 for the kit's twelve trainers: each one's special creature
// is file 14; even trainers list files 0-6 and odd ones files 7-13, so a
// party of six takes one of the two files sharing an item.
std::vector<romfix::File> ZalnSetArchives() {
  std::vector<Bytes> specials, lists;
  for (uint16_t t = 0; t < 12; t++) {
    specials.push_back(ZalnTrainerFiles({14}));
    std::vector<uint16_t> files;
    for (uint16_t f = 0; f < 7; f++) files.push_back((uint16_t)(t % 2 ? 7 + f : f));
    lists.push_back(ZalnTrainerFiles(files));
  }
  return {{ArchivePath(250), romfix::Varc(specials)},
          {ArchivePath(251), romfix::Varc(lists)},
          {ArchivePath(252), ZalnRentalArchive(KitZalnSetCreatures())}};
}

std::vector<romfix::File> ZalnArchives() {
  std::vector<romfix::File> files = {{ArchivePath(247), ZalnTrainerArchive(KitZalnTrainers())},
                                     {ArchivePath(257), ZalnRentalArchive(KitZalnRentals())}};
  for (romfix::File &f : ZalnSetArchives()) files.push_back(f);
  return files;
}

void ZalnTables(std::vector<Table> &t) {
  // Trainer sets 0-9 read archives 250 + 3n; styles 0-3 enter 3, 4, 6 and 2
  // creatures in battle modes 0-3 and are named by messages 10-13;
  // downloaded appearance n has class 100 + n.
  Bytes arcs;
  for (uint16_t n = 0; n < 10; n++) Add16(arcs, (uint16_t)(250 + 3 * n));
  t.push_back({"zaln_tool_sTrainerArcs", "u16", arcs});
  Bytes styles;
  const uint8_t counts[4] = {3, 4, 6, 2};
  for (uint16_t s = 0; s < 4; s++) {
    Add16(styles, (uint16_t)(10 + s));
    styles.push_back(counts[s]);
    styles.push_back(0);
    Add32(styles, s);
  }
  t.push_back({"zaln_tool_sBattleStyles", "u16,u8*2,u32", styles});
  Bytes classes;
  for (uint8_t n = 0; n < 30; n++) classes.push_back((uint8_t)(100 + n));
  t.push_back({"zaln_tool_sDownloadedTrainerClasses", "u8", classes});
  // Style s: regulation 10 + s for single kinds, 14 + s for double; seat n
  // meets n ^ 1 first, then the winner of the other first-round match of
  // its half, then the other half's winner.
  t.push_back({"zaln_system_sRegulations", "u8", Bytes{10, 11, 12, 13}});
  t.push_back({"zaln_system_sDoubleRegulations", "u8", Bytes{14, 15, 16, 17}});
  t.push_back({"zaln_system_sFirstOpponents", "u32", Words({1, 0, 3, 2, 5, 4, 7, 6})});
  t.push_back({"zaln_system_sSecondMatches", "u32", Words({1, 1, 0, 0, 3, 3, 2, 2})});
  t.push_back({"zaln_system_sThirdMatches", "u32", Words({1, 1, 1, 1, 0, 0, 0, 0})});
  // Score of outcome o and standing s: (o + s) % 5, shown as 10, 20, 30, 40
  // and 300 (a byte's 44). Every type meets every type at 4 but for type 0
  // against 1 (8) and back (2), and type 2 against 3 (0) and back (8).
  Bytes scores;
  for (uint8_t o = 0; o < 5; o++)
    for (uint8_t s = 0; s < 3; s++) scores.push_back((uint8_t)((o + s) % 5));
  t.push_back({"zaln_setup_sScores", "u8", scores});
  Bytes chart(17 * 17, 4);
  chart[0 * 17 + 1] = 8, chart[1 * 17 + 0] = 2, chart[2 * 17 + 3] = 0, chart[3 * 17 + 2] = 8;
  t.push_back({"zaln_setup_sTypeChart", "u8", chart});
  t.push_back({"zaln_setup_sScoreDisplay", "u16", U16s({10, 20, 30, 40, 300})});
  // The draw: with the player at position p the top opponent goes to one of
  // the four positions of the other half, the second to the other pair of
  // the player's half and the third to the player's first-round opponent.
  t.push_back({"zaln_make_match_sFirstPlace", "u8", Bytes{4, 4, 4, 4, 0, 0, 0, 0}});
  t.push_back({"zaln_make_match_sSecondPlace", "u8", Bytes{2, 2, 0, 0, 6, 6, 4, 4}});
  t.push_back({"zaln_make_match_sThirdPlace", "u8", Bytes{1, 0, 3, 2, 5, 4, 7, 6}});
  // Trainer n's lines start at message 10n of bank 407, in the rental
  // tournaments at 10n + 5.
  Bytes lines;
  for (uint16_t n = 0; n < 78; n++) Add16(lines, (uint16_t)(10 * n)), Add16(lines, (uint16_t)(10 * n + 5));
  t.push_back({"zaln_battle_sTrainerLines", "u16", lines});
}

}  // namespace m2kit
