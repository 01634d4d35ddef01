// The SDK file system: archives and the command queue, paths, ROM files from
// the game folder, ROM file-allocation-table archives, and the file and
// directory operations.
#pragma once
#include "fs_archive.h"
#include "fs_file.h"
#include "fs_path.h"
#include "fs_romfat.h"
