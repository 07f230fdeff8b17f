# Demo recording slots of showcase1x: "recording|size in bytes|replay frames before START".
# Vesko (player 1) and Rokko (player 2) both start at set-up; START comes at stage frame 3000,
# after the 49 ticks of fade-in that the replays already run.
set(DEMO_SLOTS "0|1184|3049" "1|1512|3049")
