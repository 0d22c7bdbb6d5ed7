# Installs the pinned art packages unless they are there already. Run with: cmake -DNPM=<npm> -P art_packages.cmake
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(LOCK ${root}/.cache/art_packages.lock)  # Presets that build at the same time share node_modules.

file(SHA256 ${root}/package-lock.json wanted)
set(stamp ${root}/node_modules/.installed-${wanted})
if(NOT EXISTS ${stamp})
  execute_process(COMMAND ${NPM} ci --prefer-offline --ignore-scripts --no-audit --no-fund
                  WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)
  file(TOUCH ${stamp})
endif()
