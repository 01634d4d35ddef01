// qzgen: the ROM data of a build, made from the user's ROM images and maps.
//   qzgen rows --out F.cpp (--map M --rom R)...          the row sets (qzasset_games)
//   qzgen qzfl --elf EXE --out BLOB (--map M --rom R)...  the ROM-fill table of a linked program
//
// Map (text, one item a line, '#' starts a comment):
//   game <CODE>
//   row <name> <module> <start> <end> <layout>
//   copy <symbol>[+<offset>] <length> <module> <srcoffset> [shared]
// module: -1 main program, -2 second program, n >= 0 overlay n.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qzgen/qzfl_write.h"

namespace qzgen {

struct Row {
  std::string name;
  int module;
  uint32_t start, end;
  std::string layout;
  int line;
};

struct CopyItem {
  std::string symbol;  // demangled name
  int64_t offset;
  uint64_t length;
  int module;
  uint64_t src;
  bool shared;
  int line;
};

struct Map {
  std::string path;
  std::string code;
  std::vector<Row> rows;
  std::vector<CopyItem> copies;
};

// A map and the ROM image it describes.
struct Pair {
  Map map;
  std::string rom;
};

bool ParseMap(const std::string &path, const std::string &text, Map *out, std::string *err);

// What qzfl needs of a linked ELF64 program: its sections and its symbols by
// name (raw and demangled; a name may stand for several addresses).
struct Section {
  uint64_t addr, size;
  uint32_t type;
};
struct Elf {
  std::map<std::string, Section> sections;
  std::map<std::string, std::vector<uint64_t>> symbols;
};
bool ReadElf(const std::string &path, Elf *out, std::string *err);

// The generated source with every map's row set.
bool RowsSource(const std::vector<Pair> &pairs, std::string *source, std::string *err);
// The program's ROM-fill table, padded to its reserved section's size.
bool QzflBlob(const Elf &elf, const std::vector<Pair> &pairs, qzfl::Bytes *blob, std::string *err);

// The command line; the exit status.
int Main(int argc, char **argv);

} // namespace qzgen
