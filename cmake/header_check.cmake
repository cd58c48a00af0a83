# header_check: for every header of the code folders, a generated translation unit that includes
# that header alone, compiled for syntax only (cmake/syntax_only.sh), so that a header that leans on
# what its includers happened to include before it stops the build. No precompiled header: it would
# bring in what the header itself must include. Part of the optimised build only; the sanitizer
# build would check the same text again.
set(header_check_units "")
foreach(folder common control dialogs document editor host lines parametric platform resources sdk shapes tools)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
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
