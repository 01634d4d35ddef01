# The union room: its communication, commands, figures, situation machine, colosseum, group entry and drawing board.
set(M2_UNION
  src/union/union_comm.cpp
  src/union/union_net.cpp
  src/union/union_chat.cpp
  src/union/colosseum_net.cpp
  src/union/colosseum.cpp
  src/union/union_msg.cpp
  src/union/union_rules.cpp
  src/union/union_app.cpp
  src/union/union_eff.cpp
  src/union/union_actor.cpp
  src/union/comm_entry_menu.cpp
  src/union/union_situ.cpp
  src/union/union_situ_activity.cpp
  src/union/union_situ_colosseum.cpp
  src/union/union_command.cpp
)
