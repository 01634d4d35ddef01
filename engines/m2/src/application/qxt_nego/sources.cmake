# The trade-station negotiation: its process, matching, friend list, screens and texts.
set(M2_APP_QXT_NEGO
  src/application/qxt_nego/qxt_nego_proc.cpp
  src/application/qxt_nego/qxt_nego_match.cpp
  src/application/qxt_nego/qxt_nego_friend.cpp
  src/application/qxt_nego/qxt_nego_disp.cpp
  src/application/qxt_nego/qxt_nego_msg.cpp
)
