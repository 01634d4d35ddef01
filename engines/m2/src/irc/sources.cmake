# Infrared battle matching: its exchange and its screen.
set(M2_IRC
)
