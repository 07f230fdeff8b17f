# The stages of showcase1x in stage-number order: content/stages/NAME.stage for each NAME. The
# build's stage table is generated from these descriptions (cmake/showcase.cmake).
set(BUILD_STAGE_LIST vkx_stunnel)
