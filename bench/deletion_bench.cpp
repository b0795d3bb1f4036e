// Prints what the console's deletions cost under Wine against a plain walk
// of an identical tree in the same run: the tree deletion ("delfolder") of a
// folder and its subfolders, and the pattern deletion ("delpath") in one
// folder, each at 3,000 and 20,000 files. The plain walk lists with
// FindFirstFileW and deletes with DeleteFileW and RemoveDirectoryW.
//   wine64 corvane_deletion_bench.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/win32/os_services_win.h"

namespace {

// The tick difference is divided by ticks per second and scaled to milliseconds. For example,
// 5,000,000 ticks at 10,000,000 per second gives 500 ms.
double Millis(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

template <typename Work>
double Time(Work work) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  work();
  QueryPerformanceCounter(&end);
  return Millis(start, end);
}

// Each file gets one byte. CREATE_NEW does not overwrite a file that already exists.
void MakeFiles(const std::string& folder, int count) {
  CreateDirectoryA(folder.c_str(), nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "\\file" + std::to_string(i) + ".txt";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
  }
}

// Half the files in the folder itself, the rest in subfolders, one of them
// inside another.
void MakeTree(const std::string& root, int files) {
  // For 3000 files this gives 1500, 750 and 375, and c gets the remainder, 375. Taking c as the
  // remainder keeps the total exact when the divisions round down. The folder a is made before a\b
  // because CreateDirectoryA makes only the last folder of a path.
  MakeFiles(root, files / 2);
  MakeFiles(root + "\\a", files / 4);
  MakeFiles(root + "\\a\\b", files / 8);
  MakeFiles(root + "\\c", files - files / 2 - files / 4 - files / 8);
}

void PlainDeleteTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // Skipping "." and ".." keeps the recursion from walking into the folder itself or its
      // parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        PlainDeleteTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  // The folder is removed only after its contents, because RemoveDirectoryA needs an empty folder.
  RemoveDirectoryA(folder.c_str());
}

void PlainDeletePattern(const std::string& folder, const std::string& pattern) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    DeleteFileA((folder + "\\" + entry.cFileName).c_str());
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id in the name keeps runs that happen at the same time apart.
  const std::string base = std::string(temp) + "corvane-deletion-bench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(base.c_str(), nullptr);
  corvane::win::WindowsServices os;

  std::printf("%-10s %7s %12s %12s %7s\n", "deletion", "files", "plain", "Corvane", "ratio");
  // Four rows: tree and pattern, each at 3000 and 20000 files. Both folders are rebuilt for each
  // row by the same function, so they match.
  for (const bool tree : {true, false}) {
    for (const int files : {3000, 20000}) {
      const std::string plain = base + "\\plain";
      const std::string ours = base + "\\ours";
      double plainMs = 0;
      double oursMs = 0;
      bool done = false;
      if (tree) {
        MakeTree(plain, files);
        MakeTree(ours, files);
        plainMs = Time([&] { PlainDeleteTree(plain); });
        oursMs = Time([&] { done = os.KillFolder(ours); });
        // A row counts as done only if KillFolder returned true and both trees are gone.
        done = done && !Exists(ours) && !Exists(plain);
      } else {
        MakeFiles(plain, files);
        MakeFiles(ours, files);
        plainMs = Time([&] { PlainDeletePattern(plain, "*.txt"); });
        // A throw from DeleteFilesByPattern is caught, so the row is still printed, with done left
        // false.
        oursMs = Time([&] {
          try {
            os.DeleteFilesByPattern(ours + "\\*.txt");
            done = true;
          } catch (...) {
          }
        });
        // RemoveDirectoryA succeeds only on an empty folder, so success shows that both deletions
        // removed every file. It also clears the folders for the next row.
        done = done && RemoveDirectoryA(ours.c_str()) && RemoveDirectoryA(plain.c_str());
      }
      // A ratio above 1 means the console's deletion took longer than the plain walk.
      std::printf("%-10s %7d %9.0f ms %9.0f ms %6.2fx%s\n", tree ? "delfolder" : "delpath", files, plainMs, oursMs,
                  oursMs / plainMs, done ? "" : "  (not all deleted)");
      std::fflush(stdout);
    }
  }
  RemoveDirectoryA(base.c_str());
  return 0;
}
