# Precompiled headers for clang builds (the sanitizer sub-build): the Qt, JSON, SQLite and test framework
# headers that nearly every file includes are parsed once per library instead of once per file, which halves the
# compile time of a typical file here. The test programs reuse the precompiled header of the library whose
# headers they use. ccache caches compiles with a precompiled header only with the sloppiness its launcher
# (top-level CMakeLists.txt) sets, and clang's precompiled header must carry no time stamp for that
# (cmake/SanitizerBuild.cmake).
# Not with g++ 12: code it inlines from a precompiled libstdc++ header loses its system-header status, and
# -Warray-bounds then reports libstdc++'s known false positives (std::string concatenation) in our files.
option(ORBIT_PRECOMPILED_HEADERS "Precompile the Qt, JSON, SQLite and test framework headers (clang only)" ON)
set(ORBIT_USE_PCH FALSE)
if(ORBIT_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(ORBIT_USE_PCH TRUE)
endif()

set(ORBIT_CORE_PCH_HEADERS
    <QDateTime> <QObject> <QPointer> <QString> <QStringList> <QVariant> <QFuture> <QtConcurrent/QtConcurrentRun>
    <nlohmann/json.hpp> <SQLiteCpp/Database.h> <SQLiteCpp/Statement.h>
    <algorithm> <functional> <memory> <mutex> <optional> <string> <unordered_map> <variant> <vector>)
set(ORBIT_UI_PCH_HEADERS ${ORBIT_CORE_PCH_HEADERS}
    <QApplication> <QBoxLayout> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QTimer> <QToolButton> <QWidget>)
set(ORBIT_TEST_PCH_HEADERS ${ORBIT_CORE_PCH_HEADERS} <QCoreApplication> <QTemporaryDir> <gtest/gtest.h>)

# orbit_precompile_headers(<target> <CORE|UI|TEST>)
function(orbit_precompile_headers target kind)
    if(ORBIT_USE_PCH)
        target_precompile_headers(${target} PRIVATE ${ORBIT_${kind}_PCH_HEADERS})
    endif()
endfunction()

# orbit_reuse_precompiled_headers(<target> <from-target>)
function(orbit_reuse_precompiled_headers target from)
    if(ORBIT_USE_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
