# The board benchmark builds and paints the real widgets.
target_link_libraries(${bench_name} PRIVATE orbit_ui)
