#include "core/sync/FwHttpClient.h"

namespace orbit {

void FwHttpClient::initialize() {}

} // namespace orbit
