# The round trip runs the real programs as child processes: their paths are compiled in, and building
# the benchmark builds them.
target_compile_definitions(${bench_name} PRIVATE ORBIT_SYNC_SERVER_PATH="$<TARGET_FILE:orbit-sync-server>"
                                                 ORBIT_CLI_PATH="$<TARGET_FILE:orbit-cli>")
add_dependencies(${bench_name} orbit-sync-server orbit-cli)
