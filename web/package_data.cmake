# Packs the native data folder DATA into OUT/data.data with its loader OUT/data.js, mounted at
# /data (the program's working directory is /, where it finds data/ as natively).
if(NOT EXISTS "${DATA}/kpa/vkx_font.kpa")
  message(FATAL_ERROR "${DATA} holds no game data (kpa/vkx_font.kpa): build the native content "
                      "first (cmake --build --preset release), or set VESKORUN_WEB_DATA")
endif()
find_program(PYTHON python3 REQUIRED)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${PYTHON} ${PACKAGER} ${OUT}/data.data --preload ${DATA}@/data --js-output=${OUT}/data.js
          --exclude */.* 
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "file_packager failed (${result})")
endif()
