// Least forms of the services of the avenue, the film studio and the musical
// that the built units call, one per operation. Each does nothing, or the least
// its callers rely on, until its own subsystem is built (its definition there
// then replaces the entry here).
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/random.h"
#include "m2/g3d_sys.h"
#include "m2/event_data.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/leaf_pile.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"
#include "m2/save_data.h"
#include "m2/scrcmd_other.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/game_comm_sys.h"
#include "m2/field_cruise_ruins.h"
#include "m2/shortcut.h"
#include "m2/vsk_util.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/msgdata.h"
#include "m2/app_task_menu.h"
#include "m2/script_msg.h"
#include "m2/snd.h"
#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/scrcmd_camera.h"
#include "m2/field_actor_task.h"
#include "m2/regulation.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/scrcmd_shop.h"
#include "m2/somnar_world.h"
#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/battle_proc.h"
#include "m2/infinity_dungeon.h"
#include "m2/colosseum_battle.h"
#include "m2/event_irc.h"
#include "m2/start_menu.h"
#include "m2/field_snd.h"
#include "m2/btl_setup.h"
#include "m2/bsubway_comm.h"
#include "m2/delivery.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/traded_save.h"
#include "m2/halox_save.h"
#include "m2/pass_power.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/sta_acting.h"
#include "m2/zuridovu_save.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/scrcmd_proc.h"
#include "m2/field_waterfall.h"
#include "m2/hidden_grove.h"
#include "m2/field_vosk_disp.h"
#include "m2/event_game_clear.h"
#include "m2/field_menu.h"
#include "m2/encount.h"
#include "m2/trainer_eye.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/zone_change.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_start.h"
#include "m2/field_seamless.h"
#include "m2/field_gimmick_league.h"
#include "m2/scrcmd.h"
#include "m2/wordset.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/respawn.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/demo3d_event.h"
#include "m2/actor_event.h"
#include "m2/field_actor.h"
#include "m2/field_actor_g3d.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_player.h"
#include "m2/field_billboard_actor.h"
#include "m2/rail_actor_anim.h"
#include "m2/field_actor_grid.h"
#include "m2/field_acmd.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_script.h"
#include "m2/demo3d.h"
#include "m2/pleasure_boat.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/musical_program.h"
#include "m2/scr_plugin.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/comm_player.h"
#include "m2/field_rail.h"
#include "m2/fld_act_mat_color.h"
#include "m2/btl_inst_event.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/entrance_camera.h"
#include "m2/scrcmd_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/event_mapchange.h"
#include "m2/field_warp_effect.h"
#include "m2/zaln.h"
#include "m2/trainer_card_sys.h"
#include "m2/league_lift.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/resort_shop.h"
#include "m2/strbuf.h"
#include "m2/scrcmd_avenue.h"
#include "m2/field_effect_cutin.h"
#include "m2/fldeff_leaves.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the script machine and the ship

// Stands in for ResortShop_Create.
void ResortShop_Create(ResortShop *shop) {
  ResortShopWork *w = &shop->work;
  w->createList(w->gameSystem, w, shop->mode, shop->subMode);
}
// Stands in for ResortShop_Destroy.
void ResortShop_Destroy(ResortShop *shop) {
  ResortShopWork *w = &shop->work;
  w->destroyList(w->gameSystem, w, shop->mode, shop->subMode);
  for (ResortShopEntry &e : w->entries) {
    for (QJL_StrBuf **t : {&e.label, &e.name, &e.description}) {
      if (*t) QJL_StrBufFree(*t);
      *t = nullptr;
    }
  }
}
// Stands in for ResortShop_ShowList.
void ResortShop_ShowList(ResortShopWork *) {}
// Stands in for ResortShop_CreateList.
void ResortShop_CreateList(ResortShopWork *, BmpMenuListMoveFn, BmpMenuListRowFn) {}
// Stands in for ResortShop_FreeList.
void ResortShop_FreeList(ResortShopWork *) {}
// Stands in for ResortShop_ClearListScreen.
void ResortShop_ClearListScreen(ResortShopWork *, u32) {}
// Stands in for ResortShop_PrintMoney.
void ResortShop_PrintMoney(ResortShopWork *) {}
// Stands in for ResortShop_PrintBagCount.
void ResortShop_PrintBagCount(ResortShopWork *, u32) {}
// Stands in for ResortShop_PrintMessage.
void ResortShop_PrintMessage(ResortShopWork *, u32) {}
// Stands in for ResortShop_PrintMessageNoWait.
void ResortShop_PrintMessageNoWait(ResortShopWork *, u32) {}
// Stands in for ResortShop_PrintItemMessage.
void ResortShop_PrintItemMessage(ResortShopWork *, u32, u32, u32) {}
// Stands in for ResortShop_UpdateMessage.
u32 ResortShop_UpdateMessage(ResortShopWork *w) { return w->afterMessage; }
// Stands in for ResortShop_OpenConfirm.
void ResortShop_OpenConfirm(ResortShopWork *) {}
// Stands in for ResortShop_UpdateConfirm.
s32 ResortShop_UpdateConfirm(ResortShopWork *) { return 0; }
// Stands in for ResortShop_ConfirmAccepted.
void ResortShop_ConfirmAccepted(ResortShopWork *) {}
// Stands in for ResortShop_BackToList.
void ResortShop_BackToList(ResortShopWork *) {}
// Stands in for ResortShop_UpdateMoveArrow.
void ResortShop_UpdateMoveArrow(ResortShopWork *) {}
// Stands in for ResortShop_ItemCursorCallback.
void ResortShop_ItemCursorCallback(BmpMenuList *, s32, u8) {}
// Stands in for ResortShop_ModelCursorCallback.
void ResortShop_ModelCursorCallback(BmpMenuList *, s32, u8) {}
// Stands in for ResortShop_OrderCursorCallback.
void ResortShop_OrderCursorCallback(BmpMenuList *, s32, u8) {}
// Stands in for ResortShop_PrintPrice.
void ResortShop_PrintPrice(BmpMenuList *, s32, u8) {}

} // namespace QZ_NS
