/*
 * Finds the loaded graphics driver libraries by parts of their names and keeps them loaded until
 * the process ends.
 */
#include "engine/platform/DriverLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void DriverLibraries::PinForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is listed with an empty name and is left out.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        for (const char* driverPart : {"dri", "gallium", "LLVM", "EGL", "GLX", "GL.so", "glapi"}) {
            if (name.find(driverPart) == std::string::npos) continue;
            // RTLD_NOLOAD loads nothing new; RTLD_NODELETE keeps the library mapped even after its
            // last close.
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
#endif
}

}  // namespace engine
