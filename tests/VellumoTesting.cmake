# One precompiled set of headers for every Qt Test executable, built once and reused by each test (whose
# compile options match it). Qt Test's own headers stay out: they use the test folder's path, which
# differs per folder.
if(VELLUMO_PCH)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/pch_main.cpp "int main() { return 0; }\n")
  qt_add_executable(vellumo_test_pch ${CMAKE_CURRENT_BINARY_DIR}/pch_main.cpp)
  target_link_libraries(vellumo_test_pch PRIVATE Qt6::Gui vellumo_warnings)
  vellumo_precompile(vellumo_test_pch <QTemporaryDir> <QStandardPaths>)
endif()

# vellumo_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s])
# Builds a Qt Test executable and registers it with CTest on the offscreen platform, with test-mode
# standard paths and a private HOME so that nothing touches the real user's files, and the font catalogue's
# server at a closed local port so that no test reaches the real one.
function(vellumo_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  qt_add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS} vellumo_warnings)
  if(VELLUMO_PCH)
    # The shared headers include QtGui's, and a precompiled header is only taken with the same defines.
    target_link_libraries(${T_NAME} PRIVATE Qt6::Gui)
    target_precompile_headers(${T_NAME} REUSE_FROM vellumo_test_pch)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${T_NAME};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${T_NAME}/.config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${T_NAME}/.local/share;XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${T_NAME}/.cache;QT_LOGGING_RULES=qt.qpa.*=false;VELLUMO_FONTS_URL=http://127.0.0.1:1/")
endfunction()

# vellumo_add_e2e_test(NAME name SCRIPT file.sh [TIMEOUT s])
# Runs a shell script against the real vellumo binary; the script gets the binary's path as $1 and
# starts its own private Xvfb display.
function(vellumo_add_e2e_test)
  cmake_parse_arguments(T "" "NAME;SCRIPT;TIMEOUT" "" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${T_SCRIPT} $<TARGET_FILE:vellumo>)
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS e2e RUN_SERIAL TRUE)
endfunction()
