// Start-up of dunmere.exe against a minimal Win32 window, measured the way
// a user meets it: from CreateProcess until the program's first visible
// top-level window is shown and its thread waits for input; then the
// process's peak working set. The two programs are started in turn, each
// run closed by WM_CLOSE, and the medians compared.
//
//   win32_startup_bench DUNMERE.exe MINIMAL.exe [RUNS]
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "median.h"
#include "windows/utf16.h"

namespace {

struct Run {
  double milliseconds;
  double peakKib;
};

struct Search {
  DWORD process;
  HWND window;
};

HWND VisibleWindowOf(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        RECT rect{};
        GetWindowRect(window, &rect);
        if (owner == search->process && IsWindowVisible(window) && rect.right - rect.left > 100) {
          search->window = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.window;
}

bool Measure(const std::wstring& program, Run& run) {
  LARGE_INTEGER frequency, start, shown;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "win32_startup_bench: cannot start %ls\n", program.c_str());
    return false;
  }
  WaitForInputIdle(process.hProcess, 20000);
  HWND window = nullptr;
  for (int i = 0; i < 20000 && window == nullptr; ++i) {
    window = VisibleWindowOf(process.dwProcessId);
    if (window == nullptr) Sleep(1);
  }
  QueryPerformanceCounter(&shown);
  // Let the first paint finish before reading the memory.
  Sleep(300);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (window == nullptr || !ended) {
    std::fprintf(stderr, "win32_startup_bench: %ls showed no window or did not end\n",
                 program.c_str());
    return false;
  }
  run.milliseconds = 1000.0 * static_cast<double>(shown.QuadPart - start.QuadPart) /
                     static_cast<double>(frequency.QuadPart);
  run.peakKib = static_cast<double>(memory.PeakWorkingSetSize) / 1024.0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: win32_startup_bench DUNMERE.exe PEER.exe... [RUNS]\n");
    return 2;
  }
  // The programs, then the count of runs where the last argument is a number.
  std::vector<std::wstring> programs;
  int runs = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (i == argc - 1 && argument.find_first_not_of("0123456789") == std::string_view::npos) {
      runs = std::atoi(argv[i]);
    } else {
      programs.push_back(dunmere::Widen(argument));
    }
  }
  if (programs.size() < 2 || runs <= 0) {
    std::fprintf(stderr, "win32_startup_bench: a program, a peer and a positive count of runs\n");
    return 2;
  }
  std::vector<std::vector<double>> times(programs.size()), peaks(programs.size());
  Run run{};
  // One run of each first, unmeasured: wine's own start-up caches.
  for (const auto& program : programs) {
    if (!Measure(program, run)) return 1;
  }
  for (int i = 0; i < runs; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      if (!Measure(programs[p], run)) return 1;
      times[p].push_back(run.milliseconds);
      peaks[p].push_back(run.peakKib);
    }
  }
  const auto name = [](const std::wstring& path) {
    return dunmere::Narrow(path.substr(path.find_last_of(L"\\/") + 1));
  };
  std::printf("start-up until the window shows and peak working set, medians of %d alternating runs:\n",
              runs);
  const double time = Median(times[0]), peak = Median(peaks[0]);
  std::printf("  %-28s %8.1f ms %8.0f KiB\n", name(programs[0]).c_str(), time, peak);
  for (std::size_t p = 1; p < programs.size(); ++p) {
    const double peerTime = Median(times[p]), peerPeak = Median(peaks[p]);
    std::printf("  %-28s %8.1f ms %8.0f KiB   %s / it: start-up %.3f, memory %.3f\n",
                name(programs[p]).c_str(), peerTime, peerPeak, name(programs[0]).c_str(),
                time / peerTime, peak / peerPeak);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
