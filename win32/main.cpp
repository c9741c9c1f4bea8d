// Dunmere for Windows: the main window on Windows's own controls.
#include <windows.h>

#include "program_hooks.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showMode) {
  dunmere::ProgramHooks none;
  return dunmere::RunProgram(instance, showMode, none);
}
