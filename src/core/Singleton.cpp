/*
 * Turns a type_info into a readable C++ name, falling back to the mangled one, prints it and
 * aborts the process.
 */
#include "core/Singleton.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

void MissingSingleton(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::fprintf(stderr, "fatal: %s used while none is alive (the application builds it at start-up)\n",
               status == 0 && name ? name : type.name());
  std::free(name);
  std::abort();
}
