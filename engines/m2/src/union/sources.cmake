# The union room: its communication, commands, figures, situation machine, colosseum, group entry and drawing board.
set(M2_UNION
)
