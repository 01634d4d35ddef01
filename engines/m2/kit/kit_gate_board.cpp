// Engine M2's kit: the route gates' news board. Gate zones 375-378 (on
// matrix 4): 375 and 376 have records, 377 has none, 378's board is off.
// The board model (archive 171) carries seven small text textures and
// eight animations: 0-6 scroll the board kinds over 256 frames, 7 is the
// board's own 16-frame loop. The news texts of message file 43 have
// lengths that tell them apart (see GateBoardMessages).
#include <string>

#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

constexpr uint32_t kBoardArchive = 171;
constexpr uint32_t kNone = 615;

std::string TexName(uint32_t k) { return "board_tex" + std::to_string(k); }
std::string PlttName(uint32_t k) { return TexName(k) + "_pl"; }

void Name(Bytes &b, const std::string &s, size_t width) {
  for (size_t i = 0; i < width; i++) b.push_back(i < s.size() ? (uint8_t)s[i] : 0);
}

Bytes Record(uint32_t zone, uint32_t edition, std::initializer_list<uint32_t> pos, uint32_t facing,
             std::initializer_list<uint32_t> weather, uint32_t on) {
  Bytes r;
  Add32(r, zone);
  Add32(r, edition);
  for (uint32_t v : pos) Add32(r, v);
  Add32(r, facing);
  Add32(r, 0);  // date
  Add32(r, 0);
  Add32(r, 1);  // swarm
  for (uint32_t t = 0; t < 9; t++) Add32(r, kGateTopicFirst + t);
  for (uint32_t d = 0; d < 7; d++) Add32(r, kGateWeekdayFirst + d);
  for (uint32_t z : weather) Add32(r, z);
  Add32(r, 1);  // board animation: table entry 1
  Add32(r, on);
  return r;
}

Bytes Entry(uint32_t flag, uint32_t once, uint32_t msg, uint32_t type, std::initializer_list<uint32_t> zones) {
  Bytes e;
  for (uint32_t v : {0u, flag, once, msg, type}) Add32(e, v);
  for (uint32_t z : zones) Add32(e, z);
  return e;
}

std::vector<uint16_t> Repeat(uint16_t c, size_t n) { return std::vector<uint16_t>(n, c); }

void Word(std::vector<uint16_t> &t, uint16_t slot) {
  for (uint16_t v : {uint16_t(0xF000), uint16_t(0x0100), uint16_t(1), slot}) t.push_back(v);
}

}  // namespace

bool GateBoardZone(uint32_t z) { return z >= kGateZone && z <= kGateZone + 3; }

void GateBoardGimmickRows(Bytes &rows) {
  for (uint32_t z = kGateZone; z <= kGateZone + 3; z++) {
    Add32(rows, z);
    Add16(rows, 12);
    Add16(rows, 0);
  }
}

// The gate's script (file 1375): 1 views the board over 10 frames.
Bytes GateBoardZoneScripts() {
  return ScriptFile({Script().Cmd("GimmickGateViewBoard", {10}).Cmd("VMHalt")});
}

// File 43: 0 the date "D <month> <day> <year>", 1 the swarm "S <place>";
// topic t (10-18) is t - 9 letters, weekday d (20-26) d - 10, notice n
// (50-54) n - 30; 30-44 the weather words "w<code>"; 192 a weather line
// "<place>=<word>", 193-196 "R" and one to four lines; 205-210 "F", one
// to six species names and the player's name.
void GateBoardMessages(std::vector<romfix::Bytes> *members) {
  std::vector<std::vector<uint16_t>> m(211);
  m[0] = {'D', ' '};
  for (uint16_t s = 0; s < 3; s++) {
    Word(m[0], s);
    m[0].push_back(' ');
  }
  m[1] = {'S', ' '};
  Word(m[1], 0);
  for (uint32_t t = 0; t < 9; t++) m[kGateTopicFirst + t] = Repeat('T', t + 1);
  for (uint32_t d = 0; d < 7; d++) m[kGateWeekdayFirst + d] = Repeat('W', 10 + d);
  for (uint32_t n = 0; n < 5; n++) m[kGateNoticeFirst + n] = Repeat('N', 20 + n);
  for (uint32_t c = 0; c < 15; c++) {
    const std::string w = "w" + std::to_string(c);
    m[30 + c] = std::vector<uint16_t>(w.begin(), w.end());
  }
  Word(m[192], 0);
  m[192].push_back('=');
  Word(m[192], 1);
  for (uint16_t n = 1; n <= 4; n++) {
    m[192 + n] = {'R'};
    for (uint16_t s = 0; s < n; s++) Word(m[192 + n], s);
  }
  for (uint16_t n = 1; n <= 6; n++) {
    m[204 + n] = {'F'};
    for (uint16_t s = 0; s < n; s++) Word(m[204 + n], s);
    Word(m[204 + n], 6);
  }
  if (members->size() <= 43) members->resize(44);
  (*members)[43] = romfix::MessageFile({m});
}

std::vector<Bytes> GateBoardRecords() {
  // Records: 375 (facing 0, two default weather zones), the record after
  // it (taken when the player has no home city: facing 3), 376 for the
  // other edition only (board off), then 376 for both (facing 2, no
  // default zone), and 378 with the board off.
  std::vector<Bytes> records = {
      Record(kGateZone, 0, {4, 0, 2}, 0, {100, 101, kNone, kNone}, 1),
      Record(kGateZone, 0, {8, 0, 2}, 3, {100, kNone, kNone, kNone}, 1),
      Record(kGateZone + 1, 99, {0, 0, 0}, 0, {kNone, kNone, kNone, kNone}, 0),
      Record(kGateZone + 1, 0, {2, 1, 3}, 2, {kNone, kNone, kNone, kNone}, 1),
      Record(kGateZone + 3, 0, {0, 0, 0}, 1, {100, kNone, kNone, kNone}, 0)};
  return records;
}

std::vector<Bytes> GateBoardEntries() {
  // Entries (flags 2500-2504, all clear at first): 0 a show-once single
  // notice in 376; 1 a lasting list notice everywhere; 2 and 3 show-once
  // list notices in 375; 4 a notice of an unknown type in 375.
  std::vector<Bytes> entries = {
      Entry(kGateFlagFirst, 1, kGateNoticeFirst, 0, {kGateZone + 1, kNone, kNone, kNone}),
      Entry(kGateFlagFirst + 1, 0, kGateNoticeFirst + 1, 2, {kNone, kNone, kNone, kNone}),
      Entry(kGateFlagFirst + 2, 1, kGateNoticeFirst + 2, 2, {kNone, kGateZone, kNone, kNone}),
      Entry(kGateFlagFirst + 3, 1, kGateNoticeFirst + 3, 2, {kGateZone, kNone, kNone, kNone}),
      Entry(kGateFlagFirst + 4, 0, kGateNoticeFirst + 4, 5, {kGateZone, kNone, kNone, kNone})};
  return entries;
}

std::vector<romfix::File> GateBoardArchives() {
  // The board: textures of 32 x 16 at 4 bits, one palette each.
  std::vector<g3dfix::Texture> textures;
  g3dfix::TexData data;
  for (uint32_t k = 0; k < 7; k++) {
    textures.push_back({TexName(k), (k * 32) | 2u << 20 | 1u << 23 | 3u << 26, 256});
    data.paletteNames.push_back({PlttName(k), (uint16_t)(k * 4), 0});
  }
  data.images.assign(7 * 256, 0);
  data.palettes.assign(7 * 32, 0);
  Bytes model = g3dfix::Bmd0({g3dfix::Model("board", {"root"})}, textures, data);
  std::vector<std::string> names;
  std::vector<Bytes> anims;
  for (uint32_t k = 0; k < 7; k++) {
    names.push_back("scroll" + std::to_string(k));
    std::vector<int32_t> xs;
    for (int32_t f = 0; f < 256; f++) xs.push_back(f << 12);
    anims.push_back(CoasterJointAnim(xs, 0, 0));
  }
  names.push_back("loop");
  anims.push_back(CoasterJointAnim(std::vector<int32_t>(16, 0), 0, 0));
  Bytes anmFile = g3dfix::RawAnimFile(G3D_SIG_BCA0, names, anims);
  return {{ArchivePath(172), romfix::Varc(GateBoardRecords())},
          {ArchivePath(164), romfix::Varc(GateBoardEntries())},
          {ArchivePath(kBoardArchive), romfix::Varc(BeaconViewMembers(BeaconDetailMembers({model, anmFile})))}};
}

void GateBoardTables(std::vector<Table> &t) {
  Bytes res;
  for (uint16_t member : {0, 1, 0, 0}) {
    Add32(res, kBoardArchive);
    Add32(res, 0);
    Add16(res, member);
    Add16(res, 0);
    Add32(res, 0);  // by archive number
  }
  t.push_back({"gimmick_gate_sSceneResources", "u32*2,u16*2,u32", res});
  Bytes anms;
  for (uint16_t i = 0; i < 22; i++) {
    Add16(anms, i < 8 ? 1 : 0);
    Add16(anms, i < 8 ? i : 0);
  }
  t.push_back({"gimmick_gate_sScene0Animations", "u16*2", anms});
  t.push_back({"gimmick_gate_sScene1Animations", "u16*2", anms});
  Bytes actor;
  for (uint16_t v : {0, 0, 0, 0}) Add16(actor, v);
  Add32(actor, 0);  // the program's pointer
  for (uint16_t v : {8, 0, 0, 0}) Add16(actor, v);
  t.push_back({"gimmick_gate_sScene0Actors", "u16*4,ptr,u16*4", actor});
  t.push_back({"gimmick_gate_sScene1Actors", "u16*4,ptr,u16*4", actor});
  Bytes scenes;
  for (int s = 0; s < 2; s++) {
    Add32(scenes, 0);
    for (uint16_t v : {2, 0, 0, 0}) Add16(scenes, v);
    Add32(scenes, 0);
    for (uint16_t v : {1, 0, 0, 0}) Add16(scenes, v);
  }
  t.push_back({"gimmick_gate_sSceneSetups", "ptr,u16*4,ptr,u16*4", scenes});
  t.push_back({"gimmick_gate_sMessageKinds", "u16", U16s({0, 1, 2, 3, 4, 5, 6})});
  Bytes texNames, plttNames;
  for (uint32_t k = 0; k < 7; k++) {
    Name(texNames, TexName(k), 11);
    Name(plttNames, PlttName(k), 14);
  }
  t.push_back({"gimmick_gate_sBoardNames", "u8", texNames});
  t.push_back({"gimmick_gate_sBoardPlNames", "u8", plttNames});
  t.push_back({"gimmick_gate_sBoardAnimations", "u16", U16s({0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7})});
  Bytes weather;
  for (uint32_t c = 0; c < 15; c++) Add32(weather, 30 + c);
  t.push_back({"gimmick_gate_sWeatherMessages", "u32", weather});
  t.push_back({"gimmick_gate_sEntrySlots", "u32", Words({3, 4, 5})});
  t.push_back({"gimmick_gate_sBoardStep", "s32", Words({1 << 12})});
}

}  // namespace m2kit
