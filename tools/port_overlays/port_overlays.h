// port_overlays: where each overlay's data lies in a linked program.
//   port_overlays marks --owner NS --count N [--builtin] --out F.cpp
//     a source for engine copy NS: a marker before its first overlay's data
//     and after each overlay's, in the sort order of the overlay sections;
//     with --builtin the program's reserved ".ovltab" section, else the
//     copy's pointer sets (NS::qzovl_count, qzovl_rows, qzovl_data, qzovl_bss)
//   port_overlays table --elf EXE --owner NS --count N [--rom R] --out BLOB
//     the "QZOV" table of a linked program from its markers, padded to the
//     reserved section; the ROM image, when given, supplies each overlay's
//     id, load address and sizes
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qzgen/qzgen.h"

namespace port_overlays {

enum : uint32_t { MAX_OVERLAYS = 512, TABLE_BYTES = 32 + MAX_OVERLAYS * 32 };

// False (with a message) for an owner that is not a plain lower-case name or
// a count above the table's limit.
bool CheckOwner(const std::string &owner, uint32_t count, std::string *err);
std::string MarksSource(const std::string &owner, uint32_t count, bool builtin);
bool TableBlob(const qzgen::Elf &elf, const std::string &owner, uint32_t count, const std::string &rom,
               std::vector<uint8_t> *blob, std::string *err);
int Main(int argc, char **argv);

} // namespace port_overlays
