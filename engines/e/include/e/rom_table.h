// Registers a table filled from the ROM: both editions fill the same table,
// from one constructor (two registrations on a line would share its name).
//   VAZ_ROM_TABLE("unit_symbol", sTable, "u16");
#pragma once
#include "host/asset.h"

#define VAZ_ROM_TABLE(name, table, layout)                                              \
  static void QZ_ASSET_CAT_(qzasset_register_, __LINE__)(void) __attribute__((constructor)); \
  static void QZ_ASSET_CAT_(qzasset_register_, __LINE__)(void) {                        \
    PORT_AssetAdd(QZ_GAME_CODE, name, (void *)&(table), (u32)sizeof(table), layout);     \
    PORT_AssetAdd(QZ_GAME_CODE2, name, (void *)&(table), (u32)sizeof(table), layout);    \
  }
