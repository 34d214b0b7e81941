# The page benchmark draws the real month grid (offscreen), so it needs the widgets.
target_link_libraries(${bench_name} PRIVATE orbit_ui)
