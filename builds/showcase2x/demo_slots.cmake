# Demo recording slots of showcase2x: "recording|size in bytes|replay frames before START".
# Rokko starts at set-up; START comes at stage frame 1680, after the 49 ticks of fade-in.
set(DEMO_SLOTS "0|960|1729")
