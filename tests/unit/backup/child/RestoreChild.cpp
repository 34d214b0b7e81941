// A program that restores a backup and stops in the middle of the copy: it says "copying" on standard
// output after the first part of the copy and then waits to be killed. The restore test kills it there.
//   backup_restore_child HOME NAME
#include "core/backup/BackupRestore.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    qputenv("ORBIT_HOME", argv[1]);
    qputenv("ORBIT_SECRET_STORE", "file");
    orbit::Log::initialize();
    orbit::SharedPrefs::initialize();
    orbit::AppDatabase::instance().connection();
    orbit::BackupRestore::restore(QString::fromUtf8(argv[2]), [](double done) {
        if (done <= 0 || done >= 1)
            return;
        std::printf("copying %.3f\n", done);
        std::fflush(stdout);
        for (;;)
            pause();
    });
    std::printf("finished\n");
    return 1;
}
