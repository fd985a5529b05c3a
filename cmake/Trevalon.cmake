# trevalon_model_library(NAME SOURCES...): a model library; it may link QtCore and QtGui only.
function(trevalon_model_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui)
endfunction()

# trevalon_ui_library(NAME SOURCES...): panels and windows of one subsystem.
function(trevalon_ui_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC trevalon_ui Qt6::Widgets)
endfunction()

# trevalon_test(NAME SOURCES... LIBS libs... [MODEL] [XVFB] [DBUS] [TIMEOUT s]): one Qt Test executable
# registered with CTest. MODEL tests use model libraries only and also run under the sanitizers (label
# "model"); the others run on the offscreen platform, XVFB ones under a real X server, DBUS ones with a
# private session bus.
function(trevalon_test name)
    cmake_parse_arguments(T "MODEL;XVFB;DBUS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(cmd $<TARGET_FILE:${name}>)
    set(env "QT_QPA_PLATFORM=offscreen")
    if(T_XVFB)
        set(cmd xvfb-run -a -s "-screen 0 1600x1000x24" ${cmd})
        set(env "QT_QPA_PLATFORM=xcb")
    endif()
    if(T_DBUS)
        set(cmd dbus-run-session -- ${cmd})
    endif()
    add_test(NAME ${name} COMMAND ${cmd})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    if(T_MODEL)
        set_tests_properties(${name} PROPERTIES LABELS model)
        add_dependencies(trevalon_model_tests ${name})
    endif()
endfunction()

# trevalon_fuzz_target(NAME SOURCES... LIBS libs...): a libFuzzer entry point (LLVMFuzzerTestOneInput).
# With TREVALON_FUZZ and clang it builds a real fuzzer into fuzz/ (all of them: target trevalon_fuzzers,
# run by scripts/fuzz); otherwise a driver feeds it a fixed set of
# pseudo-random inputs and the files in tests/fuzz/corpus/NAME, and CTest runs that as a model test.
function(trevalon_fuzz_target name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(TREVALON_FUZZ)
        add_executable(${name} ${F_SOURCES})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE ${F_LIBS})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        if(NOT TARGET trevalon_fuzzers)
            add_custom_target(trevalon_fuzzers)
        endif()
        add_dependencies(trevalon_fuzzers ${name})
        return()
    endif()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/standalone_driver.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
    set_tests_properties(${name} PROPERTIES LABELS model TIMEOUT 300)
    add_dependencies(trevalon_model_tests ${name})
endfunction()
