/*
 * Turns a runtime type into its readable name, or the raw one when demangling fails.
 */
#include "foundation/FullClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VelmoraTools {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace VelmoraTools
