#pragma once

#include <QString>

namespace orbit {

// Where the program keeps its files. ORBIT_HOME, when set, moves the documents folder and the
// preferences into that one folder (tests and the command-line companion rely on it).
class Paths {
public:
    // The user's documents folder (log and database live here); empty when it cannot be resolved.
    static QString documentsDir();
    // Folder of the preferences file and the secret fallback file.
    static QString configDir();
    static QString homeOverride();
    // Files the program can make again from its own (drawn icons): a cache folder, or a folder of the
    // ORBIT_HOME folder when set. Empty when it cannot be resolved.
    static QString cacheDir();
    static QString logFile();
    static QString databaseFile();
};

} // namespace orbit
