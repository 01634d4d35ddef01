// The SDK file system: archives and the command queue, paths, ROM files from
// the game folder, ROM file-allocation-table archives, and the file and
// directory operations.
#pragma once
#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "fs/fs_path.h"
#include "fs/fs_romfat.h"
