#pragma once

namespace orbit {

// The synchronised records on this computer taken as a whole: what belongs to the account they were
// synchronised with, when another account logs in.
class LocalData {
public:
    // True when no synchronised table holds a row and no deletion waits to be pushed.
    static bool isEmpty();
    // Removes every synchronised record, every recorded deletion and every reminder entry of those
    // records, in one transaction; open screens hear of it as of any write. Throws when the database
    // refuses (nothing is then removed).
    static void erase();
};

} // namespace orbit
