#pragma once

#include <QString>

namespace orbit {

// A key the change queries keep out of the push (RAction 1, RType, RId). Nothing in this program
// inserts one; every synchronisation run empties the table first.
struct SyncCache {
    QString uid;
    qint64 rType = -1;
    qint64 rId = -1;
    QString rIdString;
    qint64 rAction = 0;
};

} // namespace orbit
