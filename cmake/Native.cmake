# Host build of the platform-free code: the toolkit's core and the installer's
# pure rules, with their unit tests, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Nothing here may need a Windows header; the
# Wine runs of the cross build cover everything that touches Win32.
enable_testing()

set(LUMIVANE_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# LUMIVANE_FUZZ (preset "fuzz", clang): everything is also instrumented for
# libFuzzer's coverage feedback, and the fuzz targets become fuzzers; the unit
# tests are left to the ordinary host build.
option(LUMIVANE_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
if(LUMIVANE_FUZZ)
  list(APPEND LUMIVANE_SANITIZE -fsanitize=fuzzer-no-link)
endif()
add_compile_options(${LUMIVANE_SANITIZE})
add_link_options(${LUMIVANE_SANITIZE})

add_library(lumivane_warnings INTERFACE)
target_compile_options(lumivane_warnings INTERFACE
  -Wall -Wextra -Werror -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)

# The same include roots as the cross build, so the same #include lines hold.
configure_file(${CMAKE_SOURCE_DIR}/InstallExe/product/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/product/BuildSettings.h @ONLY)

function(lumivane_native_library name)
  cmake_parse_arguments(A "" "ROOT" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${A_ROOT}/)
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${A_ROOT})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE lumivane_warnings)
endfunction()

# The toolkit's core: the same CMake file as the cross build.
function(lumivane_toolkit_library name root)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/toolkit/${root})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE lumivane_warnings)
endfunction()
add_subdirectory(${CMAKE_SOURCE_DIR}/toolkit/ui_core ${CMAKE_BINARY_DIR}/ui_core)

# The installer's pure rules: entry names and metadata, the package's central
# directory check, shortcut planning, request text, statistics URL and sign,
# text utilities, the window's context, location and progress texts.
lumivane_native_library(lv_rules ROOT ${CMAKE_SOURCE_DIR}/InstallExe SOURCES
  install/EntryName.cpp
  install/EntryMetadata.cpp
  install/ZipDirectoryCheck.cpp
  install/InstallContext.cpp
  install/ShortcutPlan.cpp
  net/HttpRequestText.cpp
  net/FlowEvent.cpp
  system/Md5.cpp
  system/PathText.cpp
  system/TextUtil.cpp
  window/InstallContextRules.cpp
  window/LocationText.cpp
  window/ProgressText.cpp
)
target_include_directories(lv_rules PUBLIC ${CMAKE_BINARY_DIR}/generated)

find_package(ZLIB REQUIRED)
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/fuzz)
if(LUMIVANE_FUZZ)
  return()
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

function(lumivane_native_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main lumivane_warnings ${A_LIBS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

lumivane_native_test(native_rules_test
  SOURCES
    install/EntryNameTest.cpp
    install/EntryMetadataTest.cpp
    install/ZipDirectoryCheckTest.cpp
    install/ShortcutPlanTest.cpp
    net/HttpRequestTextTest.cpp
    net/FlowEventTest.cpp
    system/Md5Test.cpp
    system/PathTextTest.cpp
    system/TextUtilTest.cpp
    window/WindowRulesTest.cpp
  LIBS lv_rules ZLIB::ZLIB)

lumivane_native_test(native_ui_test
  SOURCES
    ui/XmlParserTest.cpp
    ui/ValueSyntaxTest.cpp
    ui/BoxLayoutTest.cpp
    ui/ControlTreeTest.cpp
    ui/WindowLayoutsTest.cpp
  LIBS ui_core)
# The real skin, read from the source tree.
target_compile_definitions(native_ui_test PRIVATE LUMIVANE_SKIN_DIR="${CMAKE_SOURCE_DIR}/resources/themes/default")
