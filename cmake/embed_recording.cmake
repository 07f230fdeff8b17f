# Turns an input script into a built-in recording: a C++ source defining the record bytes.
#   cmake -DSCRIPT=demo_0.input -DOUT=demo_0.cpp -DNAME=DEMO_RECORDING_0 -P embed_recording.cmake
# The script holds one command per line ('#' starts a comment): "N BUTTONS" holds BUTTONS for N
# ticks, BUTTONS being names joined by '+' (A B C START X Y Z MODE UP DOWN LEFT RIGHT EXTRA1
# EXTRA2) or '-' for none. The recording has one 8-byte record (frame, held mask; little-endian)
# for every tick on which the mask changes, as the keyboard writes them.
# The demo slot's checks (optional; a failed check fails the build with file:line):
#   -DSIZE=<bytes>      the slot's exact recording size (records = SIZE / 8)
#   -DRUN_TICKS=<n>     the replay frames played before the build's START injection: the script
#                       must say what is held up to there (its ticks add up to at least n), and
#                       no record may lie at or after n, where it would never be played
set(bits_A 1)
set(bits_B 2)
set(bits_C 4)
set(bits_START 8)
set(bits_X 16)
set(bits_Y 32)
set(bits_Z 64)
set(bits_MODE 128)
set(bits_UP 256)
set(bits_DOWN 512)
set(bits_LEFT 1024)
set(bits_RIGHT 2048)
set(bits_EXTRA1 4096)
set(bits_EXTRA2 8192)

function(le32 value out)
  set(bytes "")
  foreach(shift 0 8 16 24)
    math(EXPR b "(${value} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND bytes "${b}, ")
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

file(STRINGS "${SCRIPT}" lines)
set(frame 0)
set(last 0)
set(records "")
set(count 0)
set(line_no 0)
foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+([A-Z0-9+-]+)$")
    message(FATAL_ERROR "${SCRIPT}:${line_no}: expected 'TICKS BUTTONS', got '${line}'")
  endif()
  set(ticks ${CMAKE_MATCH_1})
  set(names ${CMAKE_MATCH_2})
  if(ticks EQUAL 0)
    message(FATAL_ERROR "${SCRIPT}:${line_no}: a command holds its buttons for at least one tick")
  endif()
  set(mask 0)
  if(NOT names STREQUAL "-")
    string(REPLACE "+" ";" name_list "${names}")
    foreach(name IN LISTS name_list)
      if(NOT DEFINED bits_${name})
        message(FATAL_ERROR "${SCRIPT}:${line_no}: unknown button '${name}'")
      endif()
      math(EXPR mask "${mask} | ${bits_${name}}")
    endforeach()
  endif()
  if(NOT mask EQUAL last)
    le32(${frame} f)
    le32(${mask} m)
    string(APPEND records "    ${f}${m}\n")
    math(EXPR count "${count} + 1")
    set(last ${mask})
    set(last_frame ${frame})
    set(last_line ${line_no})
  endif()
  math(EXPR frame "${frame} + ${ticks}")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the script presses nothing, so the recording would be empty")
endif()
math(EXPR size "${count} * 8")
if(DEFINED SIZE AND NOT size EQUAL SIZE)
  math(EXPR want "${SIZE} / 8")
  message(FATAL_ERROR "${SCRIPT}:${line_no}: the recording has ${count} records (${size} bytes); "
          "its demo slot takes exactly ${want} records (${SIZE} bytes)")
endif()
if(DEFINED RUN_TICKS)
  if(frame LESS RUN_TICKS)
    message(FATAL_ERROR "${SCRIPT}:${line_no}: the script ends at frame ${frame}; the demo replays "
            "${RUN_TICKS} frames before START, so say what is held until then")
  endif()
  if(NOT last_frame LESS RUN_TICKS)
    message(FATAL_ERROR "${SCRIPT}:${last_line}: a record at frame ${last_frame} comes after START "
            "(replay frame ${RUN_TICKS}) and would never be played")
  endif()
endif()
get_filename_component(script_name "${SCRIPT}" NAME)
message(STATUS "${script_name}: ${count} records, ${size} bytes, ${frame} frames")
file(WRITE "${OUT}.tmp"
"// Generated from ${script_name} at build time: ${count} records, ${size} bytes.
#include <cstddef>
#include <cstdint>

namespace vk {

extern const std::uint8_t ${NAME}[];
extern const std::size_t ${NAME}_SIZE;

const std::uint8_t ${NAME}[] = {
${records}};
const std::size_t ${NAME}_SIZE = sizeof(${NAME});

}  // namespace vk
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
