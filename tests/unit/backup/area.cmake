# The restore test kills a child process in the middle of a restore; the child is a program of its own.
add_executable(backup_restore_child ${CMAKE_CURRENT_LIST_DIR}/child/RestoreChild.cpp)
target_link_libraries(backup_restore_child PRIVATE orbit_core)
add_dependencies(unit_backup backup_restore_child)
target_compile_definitions(unit_backup PRIVATE ORBIT_RESTORE_CHILD="$<TARGET_FILE:backup_restore_child>")
