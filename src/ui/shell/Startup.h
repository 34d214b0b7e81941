#pragma once

namespace orbit {

class RootWindow;

// Brings the services up in their fixed order, opens the data file and shows the root view in
// `window`. When a step fails, the failure is logged as the start-up error line and the window says
// what failed (the data file, its folder, or another service) and why; returns false then.
bool startInterface(RootWindow& window);

} // namespace orbit
