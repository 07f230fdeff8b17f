# Demo recording slots of showcase4x: "recording|size in bytes|replay frames before START".
# Recording k drives replay controllers k and k + 8; the first of the two to enter plays longest
# (START at stage frame 1800 less its entry frame), and that length is checked.
set(DEMO_SLOTS "0|744|1790" "1|840|1500" "2|736|1200" "3|512|1020" "4|816|1320" "5|1112|1140"
               "6|576|960" "7|712|900")
