# The battle matches: the match system and its battle step, the screens' common
# kit, the cards and the name entry's input data.
set(M2_APP_BATTLE_MATCH
  src/application/battle_match/wifibattlematch_sys.cpp
  src/application/battle_match/wifibattlematch_battle.cpp
  src/application/battle_match/wifibattlematch_net.cpp
  src/application/battle_match/wifibattlematch_net_req.cpp
  src/application/battle_match/wifibattlematch_net_db.cpp
  src/application/battle_match/wifibattlematch_net_report.cpp
  src/application/battle_match/wifibattlematch_util.cpp
  src/application/battle_match/name_input_data.cpp
  src/application/battle_match/wifibattlematch_view.cpp
  src/application/battle_match/wifibattlematch_list.cpp
  src/application/battle_match/livebattlematch_irc.cpp
  src/application/battle_match/livebattlematch_flow.cpp
  src/application/battle_match/digitalcard_check.cpp
  src/application/battle_match/battle_championship.cpp
  src/application/battle_match/wifibattlematch_link.cpp
  src/application/battle_match/wifibattlematch_link_search.cpp
  src/application/battle_match/wifibattlematch_wifi.cpp
  src/application/battle_match/wifibattlematch_wifi_entry.cpp
  src/application/battle_match/wifibattlematch_wifi_match.cpp)
