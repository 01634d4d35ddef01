// Extraction of a ROM image into the full game-folder layout (header,
// programs, overlay tables and overlays, banner, name and allocation tables,
// signature, data tree). The extraction dialog runs it in the game folder.
#pragma once
#include <string>
#include <string_view>

#include "base/qz_types.h"

// Extracts the image at `romPath` into the current working directory, only
// what is missing there: 0, or -1 after an "[E]  " line on standard output.
// A data file or folder that cannot be created ends the program (status -1).
s32 SIM_VHXExtract(std::string romPath);

// Whether a name from a ROM's file-name table may be written as one path
// component at `depth` below a game folder named `folderName`: never empty,
// "." or "..", nor holding '/', '\\', ':' or NUL; at the top, none of the
// host's own files (the save, backups, header, marker, covers, artwork,
// settings files, debug log, machine dumps, their temporary names, and the
// folder's ROM copy "<folderName>.vhx").
bool SIM_VHXEntryNameOk(std::string_view name, int depth, std::string_view folderName);

// A name from the image in quotes, as it can stand on one log line (bytes
// outside printable ASCII as \xNN).
std::string SIM_VHXShownName(std::string_view name);
