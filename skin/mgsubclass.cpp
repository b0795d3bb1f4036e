#include "skin/mgsubclass.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/win32/error_barrier.h"
#include "skin/handle_text.h"
#include "skin/mgsubclass_testing.h"

namespace corvane::skin {

void (*testing_hooks::g_beforeCopyingProperty)() = nullptr;

namespace {

// ------------------------------------------------------------ property names

std::string WindowKey(HWND hwnd) { return HandleText(hwnd); }

std::string HookCountKey(HWND hwnd) { return "C" + WindowKey(hwnd); }

std::string MessageKey(HWND hwnd, UINT msg) {
  return WindowKey(hwnd) + "#" + NumberText(static_cast<std::int32_t>(msg));
}

std::string MsgCountKey(HWND hwnd, UINT msg) { return MessageKey(hwnd, msg) + "C"; }

std::string ClientKey(HWND hwnd, UINT msg, long slot) {
  return MessageKey(hwnd, msg) + "#" + NumberText(static_cast<std::int32_t>(slot));
}

// Counts are 32-bit numbers kept in pointer-sized property values.
long CountOf(HANDLE value) {
  return static_cast<long>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(value)));
}

HANDLE CountValue(long count) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(count));
}

HANDLE ProcValue(WNDPROC proc) { return reinterpret_cast<HANDLE>(reinterpret_cast<std::intptr_t>(proc)); }

WNDPROC ProcOf(HANDLE value) { return reinterpret_cast<WNDPROC>(reinterpret_cast<std::intptr_t>(value)); }

WNDPROC SwapWindowProc(HWND hwnd, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

// Whether a procedure is code of this program: the program's own window
// procedures take ANSI messages as they come, so they can be called without
// CallWindowProcA, whose translation layer under Wine costs a message about
// a quarter more. Anything else (the system's procedures, a translation
// handle) still goes through CallWindowProcA.
bool IsOwnProcedure(WNDPROC proc) {
  static const auto [first, end] = [] {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    return std::pair{start, start + nt->OptionalHeader.SizeOfImage};
  }();
  const auto address = reinterpret_cast<std::uintptr_t>(proc);
  return address >= first && address < end;
}

LRESULT CallPrevious(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (IsOwnProcedure(previous)) return previous(hwnd, msg, wParam, lParam);
  return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

// ------------------------------------------------------- the properties' copy

// Under Wine each property read is a round trip to the window server, which
// costs far more than the message it would serve. So while a window is
// hooked, the procedure and the engine read a copy of its properties (see
// mgsubclass.h for what it assumes). The properties themselves stay exactly
// as they would without the copy; only who reads them changes. The copy is
// made with one enumeration when the window is hooked, so a window carrying
// properties left from an earlier hooking starts from those. A window that
// is not hooked has no copy: its properties are read directly. In the copy
// as on the window, what is missing is 0.
struct MessageBook {
  long count = 0;                                 // "<hwnd>#<msg>C"
  std::unordered_map<long, MISubclass*> clients;  // "<hwnd>#<msg>#<n>", by n
};

struct WindowBook {
  WNDPROC previous = nullptr;  // "<hwnd>"
  long hooks = 0;              // "C<hwnd>"
  std::unordered_map<UINT, MessageBook> messages;
};

std::unordered_map<HWND, WindowBook> g_books;  // user-interface thread only

WindowBook* BookOf(HWND hwnd) {
  const auto entry = g_books.find(hwnd);
  return entry != g_books.end() ? &entry->second : nullptr;
}

const MessageBook* MessageOf(const WindowBook& book, UINT msg) {
  const auto entry = book.messages.find(msg);
  return entry != book.messages.end() ? &entry->second : nullptr;
}

WNDPROC OldProcOf(HWND hwnd) {
  if (const WindowBook* book = BookOf(hwnd)) return book->previous;
  return ProcOf(GetPropA(hwnd, WindowKey(hwnd).c_str()));
}

long HookCountOf(HWND hwnd) {
  if (const WindowBook* book = BookOf(hwnd)) return book->hooks;
  return CountOf(GetPropA(hwnd, HookCountKey(hwnd).c_str()));
}

long MsgCountOf(HWND hwnd, UINT msg) {
  if (const WindowBook* book = BookOf(hwnd)) {
    const MessageBook* message = MessageOf(*book, msg);
    return message != nullptr ? message->count : 0;
  }
  return CountOf(GetPropA(hwnd, MsgCountKey(hwnd, msg).c_str()));
}

MISubclass* ClientOf(HWND hwnd, UINT msg, long slot) {
  if (const WindowBook* book = BookOf(hwnd)) {
    const MessageBook* message = MessageOf(*book, msg);
    if (message == nullptr) return nullptr;
    const auto client = message->clients.find(slot);
    return client != message->clients.end() ? client->second : nullptr;
  }
  return static_cast<MISubclass*>(GetPropA(hwnd, ClientKey(hwnd, msg, slot).c_str()));
}

// The engine's names among a window's properties, read back into its copy.
bool ParseNumber(std::string_view text, std::int32_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Only the form the engine writes: no "+", no leading zeros.
  return error == std::errc{} && end == text.data() + text.size() && NumberText(number) == text;
}

void CopyProperty(WindowBook& book, std::string_view window, std::string_view name, HANDLE value) {
  if (name == window) {
    book.previous = ProcOf(value);
    return;
  }
  if (!name.empty() && name.front() == 'C' && name.substr(1) == window) {
    book.hooks = CountOf(value);
    return;
  }
  if (name.size() <= window.size() + 1 || name.substr(0, window.size()) != window || name[window.size()] != '#') {
    return;
  }
  const std::string_view rest = name.substr(window.size() + 1);  // "<msg>C" or "<msg>#<n>"
  const std::size_t mark = rest.find_first_of("C#");
  std::int32_t msg = 0;
  if (mark == std::string_view::npos || !ParseNumber(rest.substr(0, mark), msg)) return;
  if (rest[mark] == 'C') {
    if (mark + 1 == rest.size()) book.messages[static_cast<UINT>(msg)].count = CountOf(value);
    return;
  }
  std::int32_t slot = 0;
  if (ParseNumber(rest.substr(mark + 1), slot)) {
    book.messages[static_cast<UINT>(msg)].clients[slot] = static_cast<MISubclass*>(value);
  }
}

struct Copying {
  WindowBook* book;
  std::string window;
  bool failed = false;
};

// Windows calls this: an error (out of memory) stops here, like any other
// callback's, and ends the enumeration; the half-made copy is not kept.
BOOL CALLBACK CopyPropertyCallback(HWND, LPSTR name, HANDLE value, ULONG_PTR target) noexcept {
  auto* copying = reinterpret_cast<Copying*>(target);
  try {
    // A property named by an atom alone has no text: not one of the engine's.
    if (IS_INTRESOURCE(name)) return TRUE;
    if (testing_hooks::g_beforeCopyingProperty != nullptr) testing_hooks::g_beforeCopyingProperty();
    CopyProperty(*copying->book, copying->window, name, value);
    return TRUE;
  } catch (...) {
    copying->failed = true;
    return FALSE;
  }
}

// None when the copy could not be finished.
std::optional<WindowBook> CopyOf(HWND hwnd) {
  WindowBook book;
  Copying copying{&book, WindowKey(hwnd)};
  EnumPropsExA(hwnd, CopyPropertyCallback, reinterpret_cast<LPARAM>(&copying));
  if (copying.failed) return std::nullopt;
  return book;
}

// The program's file name without folder and extension.
std::string ProgramName() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length);
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// ----------------------------------------------------------- window procedures

// Each instance needs a window procedure of its own. Instead of building code
// at run time, instances take one of a fixed set of ordinary procedures.
//
// A window may outlive, in its procedure, the instance that hooked it: when
// the skin changes while the old engine is still at work, the new engine
// attaches to a window that is already hooked, and the old one lets go of it
// afterwards. So a slot stays taken while an instance holds it or any window
// still runs through its procedure, and the procedure tells each client the
// message through the cell of the instance the client was attached through,
// whichever slot's procedure happens to run.
constexpr std::size_t kStubCount = 256;

struct StubSlot {
  bool owned = false;  // an instance holds it
  long windows = 0;    // windows whose procedure it is
  UINT message = 0;    // the owner's message cell
};
std::array<StubSlot, kStubCount> g_stubSlots;  // user-interface thread only

// Window -> the slot whose procedure it runs through.
std::map<HWND, std::size_t> g_hookedThrough;

// (window, message, client) -> the slot of the instance it was attached through.
using AttachmentKey = std::tuple<std::uintptr_t, UINT, std::uintptr_t>;
std::map<AttachmentKey, std::size_t> g_attachedThrough;

AttachmentKey KeyOf(HWND hwnd, UINT msg, const MISubclass* client) {
  return {reinterpret_cast<std::uintptr_t>(hwnd), msg, reinterpret_cast<std::uintptr_t>(client)};
}

void HookedThrough(HWND hwnd, std::size_t slot) {
  const auto [entry, added] = g_hookedThrough.try_emplace(hwnd, slot);
  if (!added) {
    // A window that ended without its procedure seeing it, under the same handle.
    --g_stubSlots[entry->second].windows;
    entry->second = slot;
  }
  ++g_stubSlots[slot].windows;
  // Without a copy the window's properties are read directly.
  g_books.erase(hwnd);
  if (std::optional<WindowBook> copy = CopyOf(hwnd)) g_books.emplace(hwnd, std::move(*copy));
}

void Unhooked(HWND hwnd) {
  g_books.erase(hwnd);
  const auto entry = g_hookedThrough.find(hwnd);
  if (entry == g_hookedThrough.end()) return;
  --g_stubSlots[entry->second].windows;
  g_hookedThrough.erase(entry);
}

void PutBack(HWND hwnd, WNDPROC previous) {
  SwapWindowProc(hwnd, previous);
  Unhooked(hwnd);
}

// The window is ending: nothing of it is dispatched any more.
void WindowEnded(HWND hwnd) {
  Unhooked(hwnd);
  const auto window = reinterpret_cast<std::uintptr_t>(hwnd);
  g_attachedThrough.erase(g_attachedThrough.lower_bound({window, 0, 0}),
                          g_attachedThrough.lower_bound({window + 1, 0, 0}));
}

UINT& MessageCell(std::size_t running, HWND hwnd, UINT msg, const MISubclass* client) {
  const auto entry = g_attachedThrough.find(KeyOf(hwnd, msg, client));
  return g_stubSlots[entry != g_attachedThrough.end() ? entry->second : running].message;
}

// A client that fails must not unwind through the system's message dispatch:
// its answer and its result count as 0.
long AskResponse(MISubclass* client) {
  try {
    return client->MsgResponse();
  } catch (...) {
    return 0;
  }
}

LRESULT CallClient(MISubclass* client, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return client->WindowProc(hwnd, msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT Dispatch(std::size_t slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Most messages have no client: one look at the copy sends them on.
  if (const WindowBook* book = BookOf(hwnd); book != nullptr && book->previous != nullptr && msg != WM_DESTROY) {
    const MessageBook* message = MessageOf(*book, msg);
    if (message == nullptr || message->count <= 0) {
      return CallPrevious(book->previous, hwnd, msg, wParam, lParam);
    }
  }

  LRESULT result = 0;
  bool calledPrevious = false;

  const WNDPROC previous = OldProcOf(hwnd);
  if (previous == nullptr) return result;

  const long count = MsgCountOf(hwnd, msg);
  if (count <= 0) {
    if (msg == WM_DESTROY) {
      // Nobody listens for the window's end: give it back its own procedure
      // before that procedure sees the message.
      SwapWindowProc(hwnd, previous);
      WindowEnded(hwnd);
      const std::string windowKey = WindowKey(hwnd);
      RemovePropA(hwnd, windowKey.c_str());
      RemovePropA(hwnd, ("C" + windowKey).c_str());
    }
    return CallPrevious(previous, hwnd, msg, wParam, lParam);
  }

  // Each slot is read as it stands when its turn comes: a client may detach
  // itself or others while it handles the message.
  for (long n = 1; n <= count; ++n) {
    MISubclass* client = ClientOf(hwnd, msg, n);
    if (client == nullptr) continue;
    MessageCell(slot, hwnd, msg, client) = msg;
    if (n == 1 && (AskResponse(client) & 2) != 0) {
      result = CallPrevious(previous, hwnd, msg, wParam, lParam);
      calledPrevious = true;
      // The window's own handling may have detached the client, which may
      // then be gone already.
      client = ClientOf(hwnd, msg, n);
      if (client == nullptr) continue;
    }
    result = CallClient(client, hwnd, msg, wParam, lParam);
  }
  if (!calledPrevious) {
    // The last slot as it stands now: a client that detached while it
    // handled the message may already be gone and is not asked again.
    MISubclass* last = ClientOf(hwnd, msg, count);
    if (last != nullptr && (AskResponse(last) & 1) != 0) {
      result = CallPrevious(previous, hwnd, msg, wParam, lParam);
    }
  }
  return result;
}

// Windows calls this: an error of the bookkeeping itself (out of memory)
// stops here like any other window procedure's, and the slot still goes back.
LRESULT Subclass_Stub(std::size_t slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  const LRESULT result = win::Guarded([&] { return Dispatch(slot, hwnd, msg, wParam, lParam); }, LRESULT{0});
  // A window that ends still hooked gives its procedure's slot back.
  if (msg == WM_NCDESTROY) win::Guarded([&] { WindowEnded(hwnd); });
  return result;
}

template <std::size_t Slot>
LRESULT CALLBACK PooledStub(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  return Subclass_Stub(Slot, hwnd, msg, wParam, lParam);
}

template <std::size_t... Slots>
constexpr std::array<WNDPROC, sizeof...(Slots)> MakeStubs(std::index_sequence<Slots...>) {
  return {&PooledStub<Slots>...};
}

constexpr std::array<WNDPROC, kStubCount> kStubs = MakeStubs(std::make_index_sequence<kStubCount>{});

// ------------------------------------------------- windows that ended unseen

// Whether the window under a handle is still the one hooked there. One that
// runs through a pooled procedure is, which two local reads tell; any other
// must hold the hook count its copy holds (one trip to the window server).
bool StillHooked(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (std::find(kStubs.begin(), kStubs.end(), procedure) != kStubs.end()) return true;
  const long hooks = CountOf(GetPropA(hwnd, HookCountKey(hwnd).c_str()));
  const WindowBook* book = BookOf(hwnd);
  return hooks > 0 && (book == nullptr || book->hooks == hooks);
}

// Before what is remembered of a handle is trusted.
void ForgetIfEnded(HWND hwnd) {
  if (g_hookedThrough.contains(hwnd) && !StillHooked(hwnd)) WindowEnded(hwnd);
}

// The quick look finds only handles that are no window any more; asking
// each window also finds those that a new window got.
void ForgetEndedWindows(bool askEach) {
  std::vector<HWND> ended;
  for (const auto& [hwnd, slot] : g_hookedThrough) {
    if (askEach ? !StillHooked(hwnd) : !IsWindow(hwnd)) ended.push_back(hwnd);
  }
  for (HWND hwnd : ended) WindowEnded(hwnd);
}

}  // namespace

// ------------------------------------------------------------------ lifetime

MGSubclass::MGSubclass() { Build_Stub(); }

MGSubclass::~MGSubclass() { Free_Stub(); }

void MGSubclass::Build_Stub() {
  // A window that ended unseen holds its procedure's slot until it is
  // forgotten: the quick look runs every time, asking each window only when
  // no slot is free.
  for (const bool askEach : {false, true}) {
    ForgetEndedWindows(askEach);
    for (std::size_t slot = 0; slot < kStubCount; ++slot) {
      if (g_stubSlots[slot].owned || g_stubSlots[slot].windows > 0) continue;
      g_stubSlots[slot] = StubSlot{true, 0, 0};
      m_StubSlot = slot;
      m_pStub = kStubs[slot];
      m_pCurMsg = &g_stubSlots[slot].message;
      return;
    }
  }
  // All taken: this instance cannot subclass; Attach_Message says so (13081).
}

void MGSubclass::Free_Stub() {
  // A window still hooked through this procedure keeps it, and the slot, for
  // the clients attached through other instances. Clients left attached
  // through this one hear their message through the running procedure's cell.
  if (m_pStub != nullptr) {
    std::erase_if(g_attachedThrough, [this](const auto& entry) { return entry.second == m_StubSlot; });
    g_stubSlots[m_StubSlot].owned = false;
  }
  m_pStub = nullptr;
  m_pCurMsg = nullptr;
}

UINT MGSubclass::p_CurrentMessage() const { return m_pCurMsg != nullptr ? *m_pCurMsg : 0; }

// ---------------------------------------------------------- attach and detach

void MGSubclass::Attach_Message(MISubclass& ISC, HWND lHwnd, UINT lMsg) {
  if (!IsWindow(lHwnd)) Raise_Error(13083);
  if (!Window_Local(lHwnd)) Raise_Error(13084);
  ForgetIfEnded(lHwnd);

  const long count = Get_MsgCount(lHwnd, lMsg);
  for (long n = 1; n <= count; ++n) {
    if (Get_MsgClient(lHwnd, lMsg, n) == &ISC) Raise_Error(13082);
  }

  Set_MsgCount(lHwnd, lMsg, count + 1);
  if (!m_SetOk) Raise_Error(5);
  Set_MsgClient(lHwnd, lMsg, count + 1, &ISC);
  if (!m_SetOk) {
    Set_MsgCount(lHwnd, lMsg, count);
    Raise_Error(5);
  }

  if (Get_HookCount(lHwnd) == 0) {
    const WNDPROC previous = m_pStub != nullptr ? SwapWindowProc(lHwnd, m_pStub) : nullptr;
    if (previous == nullptr) {
      Set_MsgClient(lHwnd, lMsg, count + 1, nullptr);
      Set_MsgCount(lHwnd, lMsg, count);
      Raise_Error(13081);
    }
    HookedThrough(lHwnd, m_StubSlot);
    Set_OldProcProp(lHwnd, previous);
    if (!m_SetOk) {
      PutBack(lHwnd, previous);
      Set_MsgClient(lHwnd, lMsg, count + 1, nullptr);
      Set_MsgCount(lHwnd, lMsg, count);
      Raise_Error(5);
    }
  }

  Set_HookCount(lHwnd, Get_HookCount(lHwnd) + 1);
  if (m_SetOk) {
    if (m_pStub != nullptr) g_attachedThrough[KeyOf(lHwnd, lMsg, &ISC)] = m_StubSlot;
    return;
  }

  Set_MsgClient(lHwnd, lMsg, count + 1, nullptr);
  Set_MsgCount(lHwnd, lMsg, count);
  if (Get_HookCount(lHwnd) == 0) {
    const WNDPROC previous = Get_OldProcProp(lHwnd);
    if (previous != nullptr) {
      PutBack(lHwnd, previous);
      Set_OldProcProp(lHwnd, nullptr);
    }
  }
  Raise_Error(5);
}

void MGSubclass::Detach_Message(MISubclass& ISC, HWND lHwnd, UINT lMsg) {
  ForgetIfEnded(lHwnd);
  if (!IsWindow(lHwnd) || !Window_Local(lHwnd)) return;
  const long count = Get_MsgCount(lHwnd, lMsg);
  if (count <= 0) return;

  long found = 0;
  for (long n = 1; n <= count; ++n) {
    if (Get_MsgClient(lHwnd, lMsg, n) == &ISC) {
      found = n;
      break;
    }
  }
  if (found == 0) return;

  for (long n = found; n < count; ++n) {
    Set_MsgClient(lHwnd, lMsg, n, Get_MsgClient(lHwnd, lMsg, n + 1));
  }
  Set_MsgClient(lHwnd, lMsg, count, nullptr);
  Set_MsgCount(lHwnd, lMsg, count - 1);
  g_attachedThrough.erase(KeyOf(lHwnd, lMsg, &ISC));

  const long hooks = Get_HookCount(lHwnd);
  if (hooks == 1) {
    const WNDPROC previous = Get_OldProcProp(lHwnd);
    if (previous != nullptr) PutBack(lHwnd, previous);
    Set_OldProcProp(lHwnd, nullptr);
  }
  // After the window's own end unhooked it there is no count left to lower;
  // a negative count would keep the window from being hooked again.
  if (hooks > 0) Set_HookCount(lHwnd, hooks - 1);
}

// -------------------------------------------------------------------- helpers

bool MGSubclass::Window_Local(HWND lHwnd) const {
  DWORD process = 0;
  GetWindowThreadProcessId(lHwnd, &process);
  return process == GetCurrentProcessId();
}

LRESULT MGSubclass::Get_OldProc(HWND lHwnd, UINT lMsg, WPARAM wParam, LPARAM lParam) const {
  const WNDPROC previous = Get_OldProcProp(lHwnd);
  if (previous == nullptr) return 0;
  return CallWindowProcA(previous, lHwnd, lMsg, wParam, lParam);
}

void MGSubclass::Clean_Up(HWND lHwnd) {
  ForgetIfEnded(lHwnd);
  if (Get_HookCount(lHwnd) <= 0) return;
  const WNDPROC previous = Get_OldProcProp(lHwnd);
  if (previous != nullptr) PutBack(lHwnd, previous);
  Set_OldProcProp(lHwnd, nullptr);
  Set_HookCount(lHwnd, 0);
}

// ----------------------------------------------------------------- properties

MISubclass* MGSubclass::Get_MsgClient(HWND hwnd, UINT msg, long slot) const {
  return ClientOf(hwnd, msg, slot);
}

void MGSubclass::Set_MsgClient(HWND hwnd, UINT msg, long slot, MISubclass* client) {
  WriteProp(hwnd, ClientKey(hwnd, msg, slot), client);
  // A write that failed left the property, and so the copy, as it was.
  WindowBook* book = BookOf(hwnd);
  if (book == nullptr || !m_SetOk) return;
  auto& clients = book->messages[msg].clients;
  if (client != nullptr) {
    clients[slot] = client;
  } else {
    clients.erase(slot);
  }
}

long MGSubclass::Get_HookCount(HWND hwnd) const { return HookCountOf(hwnd); }

void MGSubclass::Set_HookCount(HWND hwnd, long count) {
  WriteProp(hwnd, HookCountKey(hwnd), CountValue(count));
  if (WindowBook* book = BookOf(hwnd); book != nullptr && m_SetOk) book->hooks = count;
}

WNDPROC MGSubclass::Get_OldProcProp(HWND hwnd) const { return OldProcOf(hwnd); }

void MGSubclass::Set_OldProcProp(HWND hwnd, WNDPROC proc) {
  WriteProp(hwnd, WindowKey(hwnd), ProcValue(proc));
  if (WindowBook* book = BookOf(hwnd); book != nullptr && m_SetOk) book->previous = proc;
}

long MGSubclass::Get_MsgCount(HWND hwnd, UINT msg) const { return MsgCountOf(hwnd, msg); }

void MGSubclass::Set_MsgCount(HWND hwnd, UINT msg, long count) {
  WriteProp(hwnd, MsgCountKey(hwnd, msg), CountValue(count));
  if (WindowBook* book = BookOf(hwnd); book != nullptr && m_SetOk) book->messages[msg].count = count;
}

void MGSubclass::WriteProp(HWND hwnd, const std::string& name, HANDLE value) {
  if (value == nullptr) {
    // Writing 0 leaves the property absent, which reads as 0; writing the 0
    // first would change nothing anyone can see, at the price of another
    // trip to the window server.
    RemovePropA(hwnd, name.c_str());
    m_SetOk = TRUE;
    return;
  }
  m_SetOk = SetPropA(hwnd, name.c_str(), value);
}

// --------------------------------------------------------------------- errors

void MGSubclass::Raise_Error(long number) const {
  if (number <= 1000) {
    throw RuntimeError(number, "Corvane",
                       number == kErrInvalidCall ? "Invalid procedure call or argument"
                                                 : "Application-defined or object-defined error");
  }
  const char* description = "";
  switch (number) {
    case 13081: description = "Can't subclass window"; break;
    case 13082: description = "Message already handled by another class"; break;
    case 13083: description = "Invalid window"; break;
    case 13084: description = "Can't modify external window"; break;
    default: break;
  }
  throw RuntimeError(static_cast<long>(static_cast<unsigned long>(number) | 0x80040000ul),
                     ProgramName() + ".WindowProc", description);
}

}  // namespace corvane::skin
