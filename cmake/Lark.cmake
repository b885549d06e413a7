# Helpers shared by every folder of the tree.

set(LARK_EDITIONS full mid lite)
set(LARK_EDITION_full 0)
set(LARK_EDITION_mid 1)
set(LARK_EDITION_lite 2)

# Adds DIR when it holds a CMakeLists.txt, and each sub-folder of DIR that
# holds one, so that a new folder only needs its own CMakeLists.txt.
function(lark_add_subdirectories dir)
    set(abs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${abs}/CMakeLists.txt)
        add_subdirectory(${dir})
        return()
    endif()
    if(NOT IS_DIRECTORY ${abs})
        return()
    endif()
    file(GLOB children RELATIVE ${abs} ${abs}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${abs}/${child} AND EXISTS ${abs}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# lark_library(NAME [DEPS targets...] [SOURCES files...])
# One library per folder: without SOURCES it takes every .cpp/.h of the
# folder. Headers are included by folder-relative path from src/.
function(lark_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    if(ARG_SOURCES)
        set(srcs ${ARG_SOURCES})
    else()
        file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    set(has_cpp FALSE)
    foreach(s ${srcs})
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# lark_edition_library(NAME [DEPS ...] [SOURCES ...])
# Code that differs between editions: compiled once per edition into
# NAME_full, NAME_mid and NAME_lite with LARK_EDITION 0, 1 and 2. DEPS may
# contain "@" which stands for the edition suffix (e.g. lark_frame_@).
function(lark_edition_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    if(ARG_SOURCES)
        set(srcs ${ARG_SOURCES})
    else()
        file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    foreach(ed ${LARK_EDITIONS})
        string(REPLACE "@" "${ed}" deps "${ARG_DEPS}")
        add_library(${name}_${ed} STATIC ${srcs})
        target_include_directories(${name}_${ed} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_compile_definitions(${name}_${ed} PUBLIC LARK_EDITION=${LARK_EDITION_${ed}})
        target_link_libraries(${name}_${ed} PUBLIC ${deps})
    endforeach()
endfunction()

# lark_test(NAME SOURCES files... [LIBS targets...])
# A GoogleTest program with the shared test main (QApplication offscreen).
function(lark_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE lark_test_main ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        LARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        LARK_SAMPLES="${PROJECT_SOURCE_DIR}/tests/data/samples")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()
