#pragma once

namespace orbit {

class RootWindow;

// Brings the services up in their fixed order, opens the data file and shows the root view in
// `window`. When a step fails, the failure is logged as the start-up error line and the window tells
// the user that the data file cannot be opened and where it lies; returns false then.
bool startInterface(RootWindow& window);

} // namespace orbit
