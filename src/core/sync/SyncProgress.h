#pragma once

#include <QtGlobal>

#include <functional>

namespace orbit {

// Progress of a synchronisation step, from 0.0 to 1.0.
using SyncProgress = std::function<void(double)>;

// done ÷ total while both are above 0 and done is smaller; 1.0 once done reached a positive total;
// 0.0 otherwise.
inline double syncProgressValue(qint64 done, qint64 total) {
    if (done > 0 && total > 0 && done < total)
        return double(done) / double(total);
    if (total > 0 && done >= total)
        return 1.0;
    return 0.0;
}

} // namespace orbit
