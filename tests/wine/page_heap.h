// A page heap for the tests under Wine, which makes a read of freed memory
// fault: Wine's own heap checks do not see such a read.
//
// While a PagePerObject lives, every block the test program takes through
// operator new gets whole pages of its own, followed by a page that is never
// made accessible, and freeing the block makes its pages inaccessible again.
// No address is given out twice. Outside a PagePerObject the ordinary heap
// serves; freeing a block tells by its address which of the two it came from.
// The program itself never uses any of this: the replacement operator new
// and delete are linked into the test program only.
#pragma once

namespace corvane::test_page_heap {

class PagePerObject {
 public:
  PagePerObject();
  ~PagePerObject();
  PagePerObject(const PagePerObject&) = delete;
  PagePerObject& operator=(const PagePerObject&) = delete;
};

// Whether the block at p was taken under a PagePerObject.
bool HasOwnPages(const void* p);
// Whether the byte at p can be read now.
bool Readable(const void* p);
// How many reads or writes of freed pages have faulted so far. Each is also
// reported on the standard error; a test that runs on after one (a handler
// that swallowed the fault) still fails on this count.
int FreedAccesses();

}  // namespace corvane::test_page_heap
