// path_entry add|remove FOLDER (the folder unquoted, to the end of the line)
//
// The installer's own step for the system PATH: "add" puts FOLDER last on
// it, unless it is there already; "remove" takes it off again, so that the
// value is byte for byte what it was before the install. Windows
// Installer's Environment table cannot promise that: Wine's leaves the
// separator behind, and neither looks at a value that is empty or ends in
// ';'. The value keeps its type (REG_EXPAND_SZ, with %SystemRoot% and the
// like unexpanded) and its terminating zero, or its lack of one.
//
//   ""       add: "FOLDER"       remove: ""
//   "A"      add: "A;FOLDER"     remove: "A"
//   "A;"     add: "A;FOLDER;"    remove: "A;"
//
// Part of the installer, not of the programs: it runs only as a custom
// action of the MSI package (cmake/BuildMsi.cmake).
#include <windows.h>

#include <string>
#include <vector>

namespace {

const wchar_t kEnvironment[] = L"System\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t kName[] = L"Path";

bool SameEntry(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

struct Entry {
  size_t begin, end;  // end: the separator after it, or the end of the text
};

std::vector<Entry> EntriesOf(const std::wstring& path) {
  std::vector<Entry> entries;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find(L';', begin);
    if (end == std::wstring::npos) end = path.size();
    entries.push_back({begin, end});
    begin = end + 1;
  }
  return entries;
}

bool Holds(const std::wstring& path, const std::wstring& folder) {
  for (const Entry& e : EntriesOf(path))
    if (SameEntry(path.substr(e.begin, e.end - e.begin), folder)) return true;
  return false;
}

std::wstring WithFolder(const std::wstring& path, const std::wstring& folder) {
  if (Holds(path, folder)) return path;
  if (path.empty()) return folder;
  if (path.back() == L';') return path + folder + L";";
  return path + L";" + folder;
}

// Takes off every entry that names the folder, each with one separator:
// the one after it where there is one, else the one before it.
std::wstring WithoutFolder(std::wstring path, const std::wstring& folder) {
  for (;;) {
    bool found = false;
    for (const Entry& e : EntriesOf(path)) {
      if (!SameEntry(path.substr(e.begin, e.end - e.begin), folder)) continue;
      if (e.end < path.size())
        path.erase(e.begin, e.end - e.begin + 1);
      else if (e.begin > 0)
        path.erase(e.begin - 1);
      else
        path.clear();
      found = true;
      break;
    }
    if (!found) return path;
  }
}

// The words of the command line after the program's name: the action, and
// the folder as it is written to the end of the line, blanks and a final
// backslash included, which the usual quoting rules would read otherwise.
bool ReadCommandLine(std::wstring& action, std::wstring& folder) {
  const std::wstring line = GetCommandLineW();
  size_t at = 0;
  if (!line.empty() && line[0] == L'"') {
    at = line.find(L'"', 1);
    if (at == std::wstring::npos) return false;
    ++at;
  } else {
    at = line.find(L' ');
    if (at == std::wstring::npos) return false;
  }
  at = line.find_first_not_of(L' ', at);
  if (at == std::wstring::npos) return false;
  const size_t end = line.find(L' ', at);
  if (end == std::wstring::npos) return false;
  action = line.substr(at, end - at);
  folder = line.substr(end + 1);
  return !folder.empty() && (action == L"add" || action == L"remove");
}

}  // namespace

int wmain() {
  std::wstring action, folder;
  if (!ReadCommandLine(action, folder)) return 64;

  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS)
    return 1;
  DWORD type = REG_EXPAND_SZ;
  DWORD size = 0;
  std::wstring path;
  bool terminated = true;
  LONG status = RegQueryValueExW(key, kName, nullptr, &type, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      RegCloseKey(key);
      return 1;
    }
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(key, kName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (status != ERROR_SUCCESS) {
      RegCloseKey(key);
      return 1;
    }
    size_t length = size / sizeof(wchar_t);
    terminated = length > 0 && data[length - 1] == L'\0';
    if (terminated) --length;
    path.assign(data.data(), length);
  } else if (status != ERROR_FILE_NOT_FOUND) {
    RegCloseKey(key);
    return 1;
  }

  const std::wstring changed = action == L"add" ? WithFolder(path, folder) : WithoutFolder(path, folder);
  if (changed != path) {
    std::wstring data = changed;
    if (terminated) data.push_back(L'\0');
    status = RegSetValueExW(key, kName, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size() * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS && changed != path) return 1;
  // Programs started from Explorer from now on see the new value.
  DWORD_PTR ignored;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
  return 0;
}
