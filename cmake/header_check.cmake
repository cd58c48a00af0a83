# header_check: every header of the code folders compiles on its own, so that a header that leans on
# what its includers happened to include before it stops the build. A header that is the first
# include of a code file is shown to compile alone by that file's own compile (the code libraries
# have no precompiled or forced header); each other header gets a generated translation unit that
# includes it alone, compiled for syntax only (cmake/syntax_only.sh). No precompiled header here
# either: it would bring in what the header itself must include. Part of the optimised build only;
# the sanitizer build would check the same text again.
set(header_check_folders common control dialogs document editor host lines parametric platform resources sdk shapes
                         tools)
set(header_check_firsts "")
foreach(folder ${header_check_folders})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    # The file's first directive, when it includes a header of the tree.
    file(STRINGS ${source} first REGEX "^[ \t]*#" LIMIT_COUNT 1)
    if(first MATCHES "^#include \"([^\"]+)\"")
      list(APPEND header_check_firsts ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
set(header_check_units "")
foreach(folder ${header_check_folders})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    if(header IN_LIST header_check_firsts)
      continue()
    endif()
    set(unit ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    # Written only when its text changes, so that a configure does not make every unit new.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND header_check_units ${unit})
  endforeach()
endforeach()
add_library(header_check OBJECT ${header_check_units})
target_include_directories(header_check PRIVATE ${CMAKE_SOURCE_DIR})
# Every library whose headers a platform part includes; which part may include which is the layer
# check's matter (scripts/check-layers), not this one's.
target_link_libraries(header_check PRIVATE PkgConfig::CAIRO PkgConfig::PANGO PkgConfig::GTK3 PkgConfig::GIO
                                           PkgConfig::XTEST PkgConfig::IMGLIBS PkgConfig::CURL PkgConfig::MINIZIP)
set_target_properties(header_check PROPERTIES CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax_only.sh)
