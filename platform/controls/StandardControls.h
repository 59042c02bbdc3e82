#pragma once

namespace platform {

// Registers the window classes of every standard control ("Button", "Static", "Edit", ...), as
// a program does once before it makes its first dialog. Registering again does no harm.
void RegisterStandardControls();

}  // namespace platform
