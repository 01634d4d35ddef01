// Extraction of a ROM image into the full game-folder layout (header,
// programs, overlay tables and overlays, banner, name and allocation tables,
// signature, data tree). The extraction dialog runs it in the game folder.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/qz_types.h"

// One directory of the ROM's file-name table.
struct VHXDirectory {
  u32 ids = 0;                        // directory id << 16 | first file id
  std::string name;                   // as the parent lists it; empty for the root
  std::vector<std::string> files;     // file k has id (first file id + k) % 65536
  std::vector<VHXDirectory> subdirs;  // in table order
};

// Extracts the image at `romPath` into the current working directory, only
// what is missing there: 0, or -1 after an "[E]  " line on standard output.
// A data file or folder that cannot be created ends the program (status -1).
s32 SIM_VHXExtract(std::string romPath);

// Whether a name from a ROM's file-name table may be written as one path
// component at `depth` below a game folder named `folderName`: never empty,
// "." or "..", nor holding '/', '\\', ':' or NUL; at the top, none of the
// launcher's own files (the save, backups, header, marker, covers, artwork,
// transient copies, and the folder's ROM copy "<folderName>.vhx").
bool SIM_VHXEntryNameOk(std::string_view name, int depth, std::string_view folderName);

// A name from the image in quotes, as it can stand on one log line (bytes
// outside printable ASCII as \xNN).
std::string SIM_VHXShownName(std::string_view name);

// Reads directory `dirId` and everything below it from the file-name table
// `fnt` of `fntSize` bytes. A broken part of the table is logged and left
// out; `errors` (when given) counts the entries left out that way.
VHXDirectory buildFntTree(const u8 *fnt, u32 dirId, u32 fntSize, int *errors = nullptr);

// Writes the files of `dir` into `folder` and its subdirectories below it,
// skipping what exists. Returns the number of entries left out (unsafe
// names, allocation ranges outside the image).
int dumpFntTree(const std::vector<u8> &image, const VHXDirectory &dir, const std::filesystem::path &folder,
                u32 fatOffset);
