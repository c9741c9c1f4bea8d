/*
 * Sends a line to two outputs, neither waiting on the other's success.
 */
#include "windows/diagnostics.h"

#include <windows.h>

#include <string>

namespace dunmere {

void SayOnStandardErrorAndDebugger(std::string_view line) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
  // The copy adds the terminating NUL that a string_view may lack.
  OutputDebugStringA(std::string(line).c_str());
}

}  // namespace dunmere
