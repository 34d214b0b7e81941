# The window benchmark starts the real program (and orbit-cli and orbit-sync-server) as child processes,
# beside bare_window, its reference: their paths are compiled in, and building the benchmark builds them.
# bare_window is no benchmark of its own (scripts/bench.sh runs only bench_* programs).
add_executable(bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
target_compile_definitions(${bench_name} PRIVATE ORBIT_SYNC_SERVER_PATH="$<TARGET_FILE:orbit-sync-server>"
                                                 ORBIT_CLI_PATH="$<TARGET_FILE:orbit-cli>"
                                                 ORBIT_APP_PATH="$<TARGET_FILE:orbit>"
                                                 ORBIT_BARE_WINDOW_PATH="$<TARGET_FILE:bare_window>")
add_dependencies(${bench_name} orbit-sync-server orbit-cli orbit bare_window)
