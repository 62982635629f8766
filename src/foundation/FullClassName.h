#pragma once
// The namespace-qualified name of a class ("VelmoraTools::MenuManager"), used to
// name objects the framework creates on its own and in its log lines.
#include <string>
#include <typeinfo>

namespace VelmoraTools {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
const std::string& FullClassName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace VelmoraTools
