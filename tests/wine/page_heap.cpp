// The page heap of the tests under Wine (see page_heap.h), and the
// replacement operator new and delete of the test program that serve from it.
#include "tests/wine/page_heap.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace corvane::test_page_heap {
namespace {

constexpr std::size_t kPage = 4096;
// Address space reserved once, at the first PagePerObject, and used from its
// start on: at two pages a small block, room for two hundred thousand blocks
// and more. Once it is used up the ordinary heap serves again.
constexpr std::size_t kRegion = std::size_t{4} << 30;

std::atomic<int> g_scopes{0};
std::atomic<std::uintptr_t> g_base{0};
std::atomic<std::size_t> g_used{0};
std::atomic<int> g_freedAccesses{0};

bool InRegion(const void* p) {
  const std::uintptr_t base = g_base.load();
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  return base != 0 && address >= base && address - base < kRegion;
}

// A fault on a page of the region is an access to a freed block (or past a
// block's end): it is counted and reported, and left to whoever handles it.
LONG CALLBACK ReportFreedAccess(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    const auto address = reinterpret_cast<const void*>(record->ExceptionInformation[1]);
    if (InRegion(address)) {
      ++g_freedAccesses;
      std::fprintf(stderr, "page heap: %s of %p, which no block holds (freed, or past a block's end)\n",
                   record->ExceptionInformation[0] == 0 ? "read" : "write", address);
      std::fflush(stderr);
    }
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

// Pages of their own for a block of the size, or null when the region is
// used up or not there.
void* TakePages(std::size_t size) {
  const std::uintptr_t base = g_base.load();
  if (base == 0) return nullptr;
  const std::size_t pages = size == 0 ? 1 : (size + kPage - 1) / kPage;
  const std::size_t span = (pages + 1) * kPage;  // the page after the block is never committed
  const std::size_t offset = g_used.fetch_add(span);
  if (offset + span > kRegion) return nullptr;
  return VirtualAlloc(reinterpret_cast<void*>(base + offset), pages * kPage, MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace

PagePerObject::PagePerObject() {
  if (g_base.load() == 0) {
    void* region = VirtualAlloc(nullptr, kRegion, MEM_RESERVE, PAGE_NOACCESS);
    g_base = reinterpret_cast<std::uintptr_t>(region);
    AddVectoredExceptionHandler(1, ReportFreedAccess);
  }
  ++g_scopes;
}

PagePerObject::~PagePerObject() { --g_scopes; }

bool HasOwnPages(const void* p) { return InRegion(p); }

bool Readable(const void* p) {
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(p, &info, sizeof info) == 0 || info.State != MEM_COMMIT) return false;
  const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (info.Protect & readable) != 0 && (info.Protect & PAGE_GUARD) == 0;
}

int FreedAccesses() { return g_freedAccesses.load(); }

namespace {

void* Allocate(std::size_t size) {
  if (g_scopes.load() > 0) {
    if (void* pages = TakePages(size)) return pages;
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  if (!InRegion(p)) {
    std::free(p);
    return;
  }
  // The block's committed pages run up to the page after it, which never is.
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(p, &info, sizeof info) == 0 || info.State != MEM_COMMIT) {
    std::fprintf(stderr, "page heap: %p freed twice\n", p);
    std::fflush(stderr);
    std::abort();
  }
  VirtualFree(info.BaseAddress, info.RegionSize, MEM_DECOMMIT);
}

}  // namespace
}  // namespace corvane::test_page_heap

// The test program's operator new and delete; the other forms of the standard
// library call these.
void* operator new(std::size_t size) { return corvane::test_page_heap::Allocate(size); }
void* operator new[](std::size_t size) { return corvane::test_page_heap::Allocate(size); }
void operator delete(void* p) noexcept { corvane::test_page_heap::Free(p); }
void operator delete[](void* p) noexcept { corvane::test_page_heap::Free(p); }
void operator delete(void* p, std::size_t) noexcept { corvane::test_page_heap::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { corvane::test_page_heap::Free(p); }
