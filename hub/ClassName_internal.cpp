/*
 * Turns a type's runtime name into its bare class name, keeping the undemangled name as the
 * starting point when demangling fails.
 */
#include "hub/ClassName_internal.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace GameMain::Runtime {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then the namespaces.
    if (const auto angle = full.find('<'); angle != std::string::npos) full.erase(angle);
    // Arguments had to go first: in "A::Box<B::Item>" the last "::" lies inside them.
    if (const auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

}  // namespace GameMain::Runtime
