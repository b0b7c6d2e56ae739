# Fails when a source file includes a header from a layer above its own:
#   services/protocol/  includes itself only (the leaf both the game's client and the server use),
#   services/     includes services/ only (the leaderboard service knows nothing of the game),
#   engine/       includes engine/ and services/protocol/ (the runtime knows nothing of the game),
#   game/common/  includes engine/ and game/common/ only (the ground floor of the game),
#   game/         includes engine/ and game/ only (never the executable's app/).
# Every project include is written from the repository root, so the path tells the layer.
# Run as: cmake -DSOURCE_DIR=<repository> -P CheckIncludeLayers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludeLayers.cmake needs -DSOURCE_DIR=<repository>")
endif()

set(violations "")

# Records every quoted include of a file under `folder` that starts with none of the allowed
# prefixes given after it.
function(check_layer folder)
  set(allowed ${ARGN})
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      set(permitted FALSE)
      foreach(prefix ${allowed})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(permitted TRUE)
        endif()
      endforeach()
      if(NOT permitted)
        list(JOIN allowed ", " reach)
        list(APPEND violations "${source} includes \"${header}\"; ${folder}/ may include ${reach}")
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
endfunction()

check_layer(services/protocol services/protocol/)
check_layer(services services/)
check_layer(engine engine/ services/protocol/)
check_layer(game/common engine/ game/common/)
check_layer(game engine/ game/)

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "Includes that reach above their layer:\n  ${report}")
endif()
