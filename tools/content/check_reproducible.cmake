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
execute_process(COMMAND ${OBJECT_ART} ${SOURCE}/content/palette.txt ${SCRATCH}
                COMMAND_ERROR_IS_FATAL ANY)
set(pairs)
foreach(name platforms solids bridges springs chains pindrake)
  list(APPEND pairs "vkx_${name}.kpa|${KPA}/vkx_${name}.kpa")
endforeach()
file(GLOB stage_sources ${SOURCE}/content/stages/*.stage)
foreach(stage_source IN LISTS stage_sources)
  get_filename_component(stage ${stage_source} NAME_WE)
  execute_process(COMMAND ${STAGE_COMPILER} ${stage_source} ${SOURCE}/content/palette.txt
                          ${SCRATCH}/${stage}.kpa COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND pairs "${stage}.kpa|${KPA}/${stage}.kpa")
endforeach()
foreach(name vkx_player_vesko_v1_6 vkx_player_rokko vkx_title vkx_pselect)
  list(APPEND pairs "${name}.kpa|${KPA}/${name}.kpa")
endforeach()
foreach(pair ${pairs} "vkx_font.kpa|${KPA}/vkx_font.kpa" "font_glyphs.cpp|${GLYPHS}"
             "vkx_license.kpa|${KPA}/vkx_license.kpa" "vkx_backgrounds.kpa|${KPA}/vkx_backgrounds.kpa")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 built)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${built}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}: a second run wrote different bytes than ${built}")
  endif()
endforeach()
message(STATUS "all content outputs reproduced byte for byte")
