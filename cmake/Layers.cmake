# Every folder of program code is a library whose link dependencies are the arrows it may follow:
# its files may include its own folder and the folders it stands on, directly or through them.
# A forbidden include fails the build (cmake/CheckLayer.cmake runs before the folder compiles).
file(WRITE ${CMAKE_BINARY_DIR}/layers/rules.cmake "")
function(merovalix_layer folder)
  cmake_parse_arguments(LAYER "" "" "ON" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.ui)
  # Each program's main() is its own executable's, not the library's; its includes are checked all the same.
  set(sources ${files})
  list(FILTER sources EXCLUDE REGEX "/(app/main|tools/[a-z_]+_main)\\.cpp$")
  add_library(merovalix_${folder} STATIC ${sources})
  target_include_directories(merovalix_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  set(allowed ${folder})
  foreach(below ${LAYER_ON})
    target_link_libraries(merovalix_${folder} PUBLIC merovalix_${below})
    get_property(below_allowed GLOBAL PROPERTY MEROVALIX_LAYER_${below})
    list(APPEND allowed ${below_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY MEROVALIX_LAYER_${folder} ${allowed})
  # The rules, for the test that checks them (tests/layer_rules.cmake).
  file(APPEND ${CMAKE_BINARY_DIR}/layers/rules.cmake "set(ALLOWED_${folder} ${allowed})\n")

  string(REPLACE ";" "," allowed_text "${allowed}")
  set(stamp ${CMAKE_BINARY_DIR}/layers/${folder}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} -DALLOWED=${allowed_text}
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking what ${folder}/ includes")
  add_custom_target(merovalix_${folder}_includes DEPENDS ${stamp})
  add_dependencies(merovalix_${folder} merovalix_${folder}_includes)
endfunction()
