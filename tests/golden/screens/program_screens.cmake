# The moments of a program's run whose screens are compared with golden images, shared by the
# native run (tests/golden/screens/native_screens.cmake) and the browser run (tests/web/): each
# "name|ticks", the frame drawn after that many ticks of a run from the licence screen with
# nobody touching anything (licence 458 ticks, title 927, then the attract demo).
set(PROGRAM_SCREENS "title|800" "demo|1800")
set(PROGRAM_SCREENS_TICKS 1801)  # the run closes after its last capture
