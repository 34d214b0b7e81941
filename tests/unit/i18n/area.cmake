# The translation check runs lupdate over the sources into copies of the two .ts files.
target_compile_definitions(unit_${area} PRIVATE
    ORBIT_LUPDATE="$<TARGET_FILE:Qt6::lupdate>"
    ORBIT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src"
    ORBIT_TRANSLATIONS_DIR="${PROJECT_SOURCE_DIR}/translations")
