# The battle area: the battle process, its numbering, the creature
# containers, the local and link setup sequences, the work's queries, the
# server and its flow's turns (damage and HP among them), and the return to
# the field; the battle creatures, their condition values and type pairs;
# the server command queue; the creature sets, move, faint and position
# records; the display producers and small event services; move targets
# and move handler registration, and the rules move handlers share; the
# ability and item handler tables.
set(M2_BATTLE
  src/battle/btl_main.cpp
  src/battle/btl_pos.cpp
  src/battle/vosk_con.cpp
  src/battle/btl_setup_alone.cpp
  src/battle/btl_main_query.cpp
  src/battle/btl_setup_comm.cpp
  src/battle/event_battle_return.cpp
  src/battle/btl_svflow_fight.cpp
  src/battle/btl_svflow_exec.cpp
  src/battle/btl_svflow_effect.cpp
  src/battle/btl_server.cpp
  src/battle/btl_server_flow.cpp
  src/battle/btl_svflow_order.cpp
  src/battle/btl_svflow_switch.cpp
  src/battle/btl_svflow_escape.cpp
  src/battle/btl_svflow_force.cpp
  src/battle/btl_svflow_condition.cpp
  src/battle/btl_svflow_stat.cpp
  src/battle/btl_svflow_premove.cpp
  src/battle/btl_svflow_field.cpp
  src/battle/btl_svflow_turnend.cpp
  src/battle/btl_svflow_exp.cpp
  src/battle/btl_server_flow_sub.cpp
  src/battle/btl_svflow_calc.cpp
  src/battle/btl_svflow_hp.cpp
  src/battle/btl_svflow_damage.cpp
  src/battle/btl_calc.cpp
  src/battle/btl_action.cpp
  src/battle/btl_rule_lists.cpp
  src/battle/btl_event_var.cpp
  src/battle/btl_event.cpp
  src/battle/btl_event_catalogue.cpp
  src/battle/btl_handler_state.cpp
  src/battle/btl_server_cmd.cpp
  src/battle/btl_records.cpp
  src/battle/btl_server_display.cpp
  src/battle/btl_adapter.cpp
  src/battle/btl_svflow_services.cpp
  src/battle/btl_effcmd.cpp
  src/battle/btl_field.cpp
  src/battle/btl_field_effect.cpp
  src/battle/btl_side_effect.cpp
  src/battle/btl_ability_contact.cpp
  src/battle/btl_ability_weather.cpp
  src/battle/btl_ability_form.cpp
  src/battle/btl_ability_presence.cpp
  src/battle/btl_ability_turnend.cpp
  src/battle/btl_string.cpp
  src/battle/btl_pos_effect.cpp
  src/battle/btl_move_target.cpp
  src/battle/btl_move_event.cpp
  src/battle/btl_move_common.cpp
  src/battle/btl_ability_event.cpp
  src/battle/btl_ability_speed.cpp
  src/battle/btl_ability_power.cpp
  src/battle/btl_ability_guard.cpp
  src/battle/btl_ability_absorb.cpp
  src/battle/btl_ability_cure.cpp
  src/battle/btl_ability_stat.cpp
  src/battle/btl_item_event.cpp
  src/battle/btl_item_gem.cpp
  src/battle/btl_item_hit.cpp
  src/battle/btl_item_pinch.cpp
  src/battle/btl_item_power.cpp
  src/battle/btl_item_recover.cpp
  src/battle/btl_item_resist.cpp
  src/battle/btl_item_stat.cpp
  src/battle/btl_item_status.cpp
  src/battle/btl_client.cpp
  src/battle/btl_client_cmd.cpp
  src/battle/btl_client_check.cpp
  src/battle/btl_client_select.cpp
  src/battle/btl_capture.cpp
  src/battle/btlv_core.cpp
  src/battle/btlv_scu.cpp
  src/battle/btlv_scu_gauge.cpp

  src/battle/btl_condition.cpp
  src/battle/btl_condition_turnend.cpp
  src/battle/btl_vren.cpp
  src/battle/btlv_input.cpp
  src/battle/btlv_input_keys.cpp
  src/battle/btlv_core_ops.cpp)
