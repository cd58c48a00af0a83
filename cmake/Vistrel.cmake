# Helpers shared by every folder's CMakeLists.

set(VISTREL_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures)

# The link option that checks a shared library finds every symbol it uses in what it links; left out
# where a sanitizer is on, since clang's put their run-time into the program and a library leaves
# those symbols to it.
if(VISTREL_SANITIZE OR VISTREL_FUZZ)
  set(VISTREL_NO_UNDEFINED "")
else()
  set(VISTREL_NO_UNDEFINED -Wl,--no-undefined)
endif()

# vistrel_sources(OUT DIR): the .cpp files directly in DIR (one level).
function(vistrel_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vistrel_code_library(NAME DIR DEPS...): a code folder of the system (shapes/, document/, ...),
# compiled once into the object library NAME_code and linked as the shared library NAME
# (libvistrel-<folder>.so) over the shared libraries DEPS. Tests, benchmarks, fuzz targets and the
# library writer link NAME, so that each layer is linked once and every class registers itself
# (run-time class, shape registration) when the library loads, whether or not anything names it; the
# control library links the objects of every NAME_code whole into itself instead.
# A folder's sub-folders belong to it too, so that a family of classes can have a sub-folder.
function(vistrel_code_library name dir)
  file(GLOB_RECURSE src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT src)
    return()
  endif()
  add_library(${name}_code OBJECT ${src})
  target_include_directories(${name}_code PUBLIC ${CMAKE_SOURCE_DIR})
  # Calls within one library bind inside it, as they would in a program, so that the optimiser
  # still inlines them although the library exports its symbols.
  target_compile_options(${name}_code PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
  target_link_libraries(${name}_code PUBLIC vistrel_platform)
  string(REPLACE "vistrel_" "vistrel-" output ${name})
  add_library(${name} SHARED)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output})
  target_link_libraries(${name} PRIVATE ${name}_code)
  target_link_libraries(${name} PUBLIC vistrel_platform ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # A layer and every program linking it load the layers it names even where no symbol of theirs is
  # used, as a whole static library would have brought them in: their classes register as they load.
  target_link_options(${name} PUBLIC -Wl,--no-as-needed)
  # Every symbol a layer uses is found in the layers below it.
  target_link_options(${name} PRIVATE ${VISTREL_NO_UNDEFINED})
endfunction()

# vistrel_test(NAME DIR LIBS...): one GoogleTest executable from DIR/*.cpp. Files named
# *_gui_test.cpp go into NAME_gui (label gui), *_wm_test.cpp into NAME_wm (label gui too, run on the
# display with a window manager: see tests/support/wm_session.h), *_net_test.cpp into NAME_net
# (label net), the rest into NAME (label unit).
function(vistrel_test name dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(files_unit "")
  set(files_gui "")
  set(files_net "")
  set(files_wm "")
  foreach(f ${all})
    if(f MATCHES "_wm_test\\.cpp$")
      list(APPEND files_wm ${f})
    elseif(f MATCHES "_gui_test\\.cpp$")
      list(APPEND files_gui ${f})
    elseif(f MATCHES "_net_test\\.cpp$")
      list(APPEND files_net ${f})
    else()
      list(APPEND files_unit ${f})
    endif()
  endforeach()
  foreach(kind unit gui wm net)
    if(NOT files_${kind})
      continue()
    endif()
    set(exe ${name})
    if(NOT kind STREQUAL "unit")
      set(exe ${name}_${kind})
    endif()
    if(kind STREQUAL "unit")
      set(limit 120)
    else()
      set(limit 300)
    endif()
    add_executable(${exe} ${files_${kind}})
    # The window manager's tests are gui tests on another display, which their program switches to
    # before the backend opens one.
    set(group ${kind})
    if(kind STREQUAL "wm")
      set(group gui)
      target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/wm_display.cpp)
      target_link_libraries(${exe} PRIVATE vistrel_gtk PkgConfig::VISTREL_TEST_X11)
    endif()
    target_compile_options(${exe} PRIVATE ${VISTREL_TEST_FLAGS})
    # unit_tests, gui_tests and net_tests build every test program of their label, so that a build
    # that runs one label builds no other.
    if(NOT TARGET ${group}_tests)
      add_custom_target(${group}_tests)
    endif()
    add_dependencies(${group}_tests ${exe})
    target_link_libraries(${exe} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    # GoogleTest's and GoogleMock's headers are most of what a test file parses: a program of several
    # files compiles them once (for three files or fewer, compiling them in each costs less).
    list(LENGTH files_${kind} count)
    if(count GREATER 3)
      target_precompile_headers(${exe} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <cstdint>
                                               <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
                                               <sstream> <string> <vector>)
    endif()
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE VISTREL_FIXTURES_DIR="${VISTREL_FIXTURES_DIR}"
                                              VISTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              VISTREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Every test runs with the build's system folder (Config.xml and its libraries); a test that
    # needs another makes its own.
    if(group STREQUAL "gui")
      set(backend gtk)
    else()
      set(backend headless)
    endif()
    # gui tests share one display, its pointer, keyboard focus and clipboard: they run one at a time.
    if(group STREQUAL "gui")
      set(serial TRUE)
    else()
      set(serial FALSE)
    endif()
    if(kind STREQUAL "unit" AND VISTREL_TEST_BATCHES)
      # A share of the program's tests for every six files (GoogleTest's own sharding), so that two
      # processors stay busy; each share runs its tests one after another in one process.
      math(EXPR shares "(${count} + 5) / 6")
      math(EXPR last "${shares} - 1")
      foreach(share RANGE ${last})
        add_test(NAME ${exe}.share${share}of${shares} COMMAND ${exe})
        set_tests_properties(${exe}.share${share}of${shares} PROPERTIES
          TIMEOUT 900 LABELS unit
          ENVIRONMENT "VISTREL_BACKEND=headless;GTEST_TOTAL_SHARDS=${shares};GTEST_SHARD_INDEX=${share}"
          ENVIRONMENT_MODIFICATION "VISTREL_SYSTEM_DIR=set:${CMAKE_BINARY_DIR}/system")
      endforeach()
      continue()
    endif()
    # Parameterised tests carry their own names (a shape class, say): CTest keeps the name GoogleTest
    # gives, without the printed parameter.
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT ${limit} LABELS ${group} RUN_SERIAL ${serial}
                                    ENVIRONMENT "VISTREL_BACKEND=${backend}"
                                    ENVIRONMENT_MODIFICATION "VISTREL_SYSTEM_DIR=set:${CMAKE_BINARY_DIR}/system")
  endforeach()
endfunction()

# vistrel_bench(NAME SOURCE LIBS...): a Google Benchmark program, run once in short mode by CTest.
function(vistrel_bench name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS bench)
endfunction()

# vistrel_embed_pictures(TARGET DIR): compiles every DIR/*.png into TARGET as a byte array, registered
# at start-up under its file name without the extension (vistrel::LoadEmbeddedPicture). A static
# library passes the pictures on as an object file of their own, so that linking keeps them.
function(vistrel_embed_pictures target dir)
  file(GLOB pictures CONFIGURE_DEPENDS ${dir}/*.png)
  if(NOT pictures)
    return()
  endif()
  list(SORT pictures)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_pictures.cpp)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DPICTURES=${pictures}"
                             -P ${CMAKE_SOURCE_DIR}/cmake/embed_pictures.cmake
                     DEPENDS ${pictures} ${CMAKE_SOURCE_DIR}/cmake/embed_pictures.cmake
                     COMMENT "Embedding the pictures of ${target}" VERBATIM)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    add_library(${target}_pictures OBJECT ${out})
    target_include_directories(${target}_pictures PRIVATE ${CMAKE_SOURCE_DIR})
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_pictures>)
  else()
    target_sources(${target} PRIVATE ${out})
  endif()
endfunction()
