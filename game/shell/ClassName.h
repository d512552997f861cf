#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

namespace game {

// The unqualified class name of T ("EventDispatcher"), used to name singleton objects and to
// find manager templates.
template <class T>
std::string ClassName() {
  const char* mangled = typeid(T).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces but keep a template's arguments whole.
  const std::size_t angle = name.find('<');
  const std::size_t colons = name.rfind("::", angle);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace game
