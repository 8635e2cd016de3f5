// setenv and unsetenv for the stand-ins and the tests, on Windows as on POSIX:
// the C runtime's table, which getenv and the child processes read.
#pragma once

#include <cstdlib>

#ifdef _WIN32
inline int setenv(const char* Name, const char* Value, int Overwrite) {
  if (Overwrite == 0 && std::getenv(Name) != nullptr) return 0;
  return ::_putenv_s(Name, Value) == 0 ? 0 : -1;
}
// An empty value removes the variable.
inline int unsetenv(const char* Name) { return ::_putenv_s(Name, "") == 0 ? 0 : -1; }
#endif
