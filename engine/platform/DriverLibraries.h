#pragma once
// Graphics drivers keep allocations for the life of the process and are unloaded
// before the leak checker reports, which leaves their leaks without a library name.
// In sanitizer builds the loaded driver libraries are pinned, so the suppressions
// file can match them by name; in other builds this does nothing.
namespace engine {

class DriverLibraries {
public:
    static void PinForLeakChecks();
};

}  // namespace engine
