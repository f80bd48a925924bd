#pragma once
// The plain class name of a type as the scene knows it ("EventManager" for
// GameMain::Runtime::EventManager): singletons name their on-demand object after it.
#include <string>
#include <typeinfo>

namespace GameMain::Runtime {

std::string ClassName(const std::type_info& type);

}  // namespace GameMain::Runtime
