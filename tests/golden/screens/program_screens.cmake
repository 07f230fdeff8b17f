# The moments of a program's run whose screens are compared with golden images, shared by the
# native run (tests/golden/screens/native_screens.cmake) and the browser run (tests/web/): each
# "name|ticks", the frame drawn after that many ticks of a run from the licence screen with
# nobody touching anything (licence 458 ticks, title 927, then the attract demo).
set(PROGRAM_SCREENS "title|800" "demo|1800")
set(PROGRAM_SCREENS_TICKS 1801)  # the run closes after its last capture

# Compares each moment's capture OUT/NAME_<moment>.ppm with GOLDEN/NAME_<moment>.png through
# capture_check (CHECK, with the extra arguments that follow) and stops with a fatal error naming
# the moments that do not match.
function(check_program_screens CHECK NAME OUT GOLDEN)
  set(failed "")
  foreach(screen IN LISTS PROGRAM_SCREENS)
    string(REPLACE "|" ";" parts "${screen}")
    list(GET parts 0 moment)
    execute_process(COMMAND ${CHECK} ${OUT}/${NAME}_${moment}.ppm ${GOLDEN}/${NAME}_${moment}.png
                            ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${out}${err}")
    if(NOT rc EQUAL 0)
      string(APPEND failed " ${moment}")
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR "${NAME}: screens not matching their golden images:${failed}")
  endif()
endfunction()
