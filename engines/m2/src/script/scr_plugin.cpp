// Zone script plug-ins: which row a zone selects, its overlays and its
// command table for the machines built while it is current.
#include "m2/scr_plugin.h"

#include <iterator>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/ovl.h"

namespace QZ_NS {

// The rows' zone lists, named after the overlays their rows load.
QZ_MACHDATA static u16 OVL50_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL51_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL52_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL53_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL54_ZONES[SCR_PLUGIN_ZONES_MAX];
// This list and the next belong to rows 6 and 7, which share ZALN_SCRIPT_COMMANDS but keep their
// own zones and overlay ids.
QZ_MACHDATA static u16 OVL55_56_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL55_57_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL58_59_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL61_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL62_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL63_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL64_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL65_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL66_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL67_ZONES[SCR_PLUGIN_ZONES_MAX];
QZ_MACHDATA static u16 OVL68_ZONES[SCR_PLUGIN_ZONES_MAX];

// The pointers are the program's; the fill leaves them and writes the
// zone counts and overlay ids.
QZ_MACHDATA static ScriptPluginRow SCRIPT_PLUGIN_TABLE[SCR_PLUGIN_ROWS] = {
    {nullptr, nullptr, 0, {SCR_PLUGIN_NO_OVERLAY, SCR_PLUGIN_NO_OVERLAY}},
    {BSUBWAY_SCRIPT_COMMANDS, OVL50_ZONES, 0, {}},
    {PLEASURE_BOAT_SCRIPT_COMMANDS, OVL51_ZONES, 0, {}},
    {VOSKEL_LEAGUE_SCRIPT_COMMANDS, OVL52_ZONES, 0, {}},
    {VID_AROZ_SCRIPT_COMMANDS, OVL53_ZONES, 0, {}},
    {ZAREDIV_RUINS_SCRIPT_COMMANDS, OVL54_ZONES, 0, {}},
    {ZALN_SCRIPT_COMMANDS, OVL55_56_ZONES, 0, {}},
    {ZALN_SCRIPT_COMMANDS, OVL55_57_ZONES, 0, {}},
    {RESORT_SCRIPT_COMMANDS, OVL58_59_ZONES, 0, {}},
    {MORVANE_TOWER_SCRIPT_COMMANDS, OVL61_ZONES, 0, {}},
    {ZURIDOVU_SCRIPT_COMMANDS, OVL62_ZONES, 0, {}},
    {BADGE_GATE_SCRIPT_COMMANDS, OVL63_ZONES, 0, {}},
    {CORVIX_FRIGATE_SCRIPT_COMMANDS, OVL64_ZONES, 0, {}},
    {VOSKEL_CENTER_SCRIPT_COMMANDS, OVL65_ZONES, 0, {}},
    {PLUGIN_14_SCRIPT_COMMANDS, OVL66_ZONES, 0, {}},
    {PLUGIN_15_SCRIPT_COMMANDS, OVL67_ZONES, 0, {}},
    {PLUGIN_16_SCRIPT_COMMANDS, OVL68_ZONES, 0, {}},
};

// The layout string must follow ScriptPluginRow field by field: commands, zones, then the zone
// count and two overlay ids as three u32. Until the fill has run, every zoneCount is 0 and no zone
// selects a row.
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_SCRIPT_PLUGIN_TABLE", SCRIPT_PLUGIN_TABLE, "ptr,ptr,u32*3")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL50_ZONES", OVL50_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL51_ZONES", OVL51_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL52_ZONES", OVL52_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL53_ZONES", OVL53_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL54_ZONES", OVL54_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL55_56_ZONES", OVL55_56_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL55_57_ZONES", OVL55_57_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL58_59_ZONES", OVL58_59_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL61_ZONES", OVL61_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL62_ZONES", OVL62_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL63_ZONES", OVL63_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL64_ZONES", OVL64_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL65_ZONES", OVL65_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL66_ZONES", OVL66_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL67_ZONES", OVL67_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "scr_plugin_OVL68_ZONES", OVL68_ZONES, "u16")

// Each table's count is its own length (its end mark is the program's).
static const u32 kCommandCounts[SCR_PLUGIN_ROWS] = {
    0,
    std::size(BSUBWAY_SCRIPT_COMMANDS),
    std::size(PLEASURE_BOAT_SCRIPT_COMMANDS),
    std::size(VOSKEL_LEAGUE_SCRIPT_COMMANDS),
    std::size(VID_AROZ_SCRIPT_COMMANDS),
    std::size(ZAREDIV_RUINS_SCRIPT_COMMANDS),
    std::size(ZALN_SCRIPT_COMMANDS),
    std::size(ZALN_SCRIPT_COMMANDS),
    std::size(RESORT_SCRIPT_COMMANDS),
    std::size(MORVANE_TOWER_SCRIPT_COMMANDS),
    std::size(ZURIDOVU_SCRIPT_COMMANDS),
    std::size(BADGE_GATE_SCRIPT_COMMANDS),
    std::size(CORVIX_FRIGATE_SCRIPT_COMMANDS),
    std::size(VOSKEL_CENTER_SCRIPT_COMMANDS),
    std::size(PLUGIN_14_SCRIPT_COMMANDS),
    std::size(PLUGIN_15_SCRIPT_COMMANDS),
    std::size(PLUGIN_16_SCRIPT_COMMANDS),
};

// The current row, none for row 0 or a number past the table.
static const ScriptPluginRow *Current(GameData *gd) {
  // The shared gate for loading, unloading and both getters, so a stored number is never used as
  // an index before it has been checked against the table.
  u32 no = GetScrPluginNo(gd);
  return no != 0 && no < SCR_PLUGIN_ROWS ? &SCRIPT_PLUGIN_TABLE[no] : nullptr;
}

// Searches in row order and stops at the first match, so a zone listed twice gets the lower row.
// Starts at 1 because row 0 has no zone list. With no match the stored number is left as it was;
// it is UnloadScrPluginOverlays that sets it back to 0.
void SetScrPluginByZone(GameData *gd, u32 zone) {
  for (u32 row = 1; row < SCR_PLUGIN_ROWS; row++) {
    const ScriptPluginRow &r = SCRIPT_PLUGIN_TABLE[row];
    u32 n = r.zoneCount < SCR_PLUGIN_ZONES_MAX ? r.zoneCount : SCR_PLUGIN_ZONES_MAX;  // a ROM count past its list
    for (u32 i = 0; i < n; i++)
      if (r.zones[i] == zone) {
        // Only the number is set here. The row's overlays come in with LoadScrPluginOverlays,
        // which must therefore be called afterwards.
        SetScrPluginNo(gd, row);
        return;
      }
  }
}

void LoadScrPluginOverlays(GameData *gd) {
  const ScriptPluginRow *r = Current(gd);
  if (r == nullptr) return;
  // Loaded in table order, first entry then second; either entry may be SCR_PLUGIN_NO_OVERLAY and
  // is then passed over.
  for (u32 ovl : r->overlays)
    if (ovl != SCR_PLUGIN_NO_OVERLAY) QJL_OvlLoad((s32)ovl);
}

void UnloadScrPluginOverlays(GameData *gd) {
  const ScriptPluginRow *r = Current(gd);
  if (r == nullptr) return;
  // Unloads in the reverse order of loading. The test lowers i before the body runs, so i takes
  // the values 1 and 0 and the unsigned counter ends the loop without being used below zero.
  for (u32 i = 2; i-- > 0;)
    if (r->overlays[i] != SCR_PLUGIN_NO_OVERLAY) QJL_OvlUnload((s32)r->overlays[i]);
  // Cleared last: the number is what tells which overlays to unload. From here on the getters
  // report no table and no commands until another zone selects a row.
  SetScrPluginNo(gd, 0);
}

// Null means the zone adds no commands, and GetCurrentScrPluginCmdCount then returns 0, so the two
// results can be used as a pair.
const VMCmdFunc *GetCurrentScrPluginTable(GameData *gd) {
  const ScriptPluginRow *r = Current(gd);
  return r ? r->commands : nullptr;
}

u32 GetCurrentScrPluginCmdCount(GameData *gd) {
  const ScriptPluginRow *r = Current(gd);
  // Current has already bounded the number, so it may index the counts. kCommandCounts must keep
  // the row order of SCRIPT_PLUGIN_TABLE: a row added to one and not to the other would pair a
  // table with a wrong length.
  return r ? kCommandCounts[GetScrPluginNo(gd)] : 0;
}

} // namespace QZ_NS
