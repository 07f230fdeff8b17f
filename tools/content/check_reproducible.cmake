# Runs the content tools again into SCRATCH and compares every output with the build's copy.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${FONT_TOOL} ${SOURCE}/content/font/strokes.txt ${SCRATCH}/vkx_font.kpa
                        ${SCRATCH}/font_glyphs.cpp COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PICTURES_TOOL} license ${SOURCE}/content/pictures/license_card.txt
                        ${SOURCE}/content/font/strokes.txt ${SCRATCH}/vkx_license.kpa
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PICTURES_TOOL} backgrounds ${SCRATCH}/vkx_backgrounds.kpa
                COMMAND_ERROR_IS_FATAL ANY)
set(characters ${SOURCE}/content/characters)
execute_process(COMMAND ${CHARACTER_ART} ${characters}/numbers.txt ${SCRATCH}
                        ${characters}/vesko.txt ${characters}/rokko.txt COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${FRONTEND_ART} ${SOURCE}/content/font/strokes.txt
                        ${SOURCE}/content/frontend/frontend.txt ${characters}/vesko.txt
                        ${characters}/rokko.txt ${SCRATCH} COMMAND_ERROR_IS_FATAL ANY)
foreach(pair "vkx_font.kpa;${KPA}/vkx_font.kpa" "font_glyphs.cpp;${GLYPHS}"
             "vkx_license.kpa;${KPA}/vkx_license.kpa" "vkx_backgrounds.kpa;${KPA}/vkx_backgrounds.kpa"
             "vkx_player_vesko_v1_6.kpa;${KPA}/vkx_player_vesko_v1_6.kpa"
             "vkx_player_rokko.kpa;${KPA}/vkx_player_rokko.kpa"
             "vkx_title.kpa;${KPA}/vkx_title.kpa" "vkx_pselect.kpa;${KPA}/vkx_pselect.kpa")
  list(GET pair 0 name)
  list(GET pair 1 built)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${built}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}: a second run wrote different bytes than ${built}")
  endif()
endforeach()
message(STATUS "all content outputs reproduced byte for byte")
