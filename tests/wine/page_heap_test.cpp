// The tests' page heap: a block taken under it has pages of its own, which a
// free makes unreadable; outside it the ordinary heap serves. A test that
// relies on it to show a read of freed memory would pass unseen without it.
#include "tests/wine/page_heap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane::test_page_heap {
namespace {

TEST(PageHeapTest, ABlockTakenUnderItIsUnreadableOnceFreed) {
  const auto before = std::make_unique<int>(1);
  const PagePerObject pageHeap;
  EXPECT_FALSE(HasOwnPages(before.get()));

  auto values = std::make_unique<std::vector<std::string>>(3, std::string(40, 'x'));
  const std::string* elements = values->data();
  const char* text = (*values)[1].data();
  for (const void* block : {static_cast<const void*>(values.get()), static_cast<const void*>(elements),
                            static_cast<const void*>(text)}) {
    EXPECT_TRUE(HasOwnPages(block)) << block;
    EXPECT_TRUE(Readable(block)) << block;
  }
  EXPECT_NE(values.get(), static_cast<const void*>(elements));

  values.reset();
  for (const void* block : {static_cast<const void*>(elements), static_cast<const void*>(text)}) {
    EXPECT_FALSE(Readable(block)) << block;
  }
  // A new block never takes a freed one's place.
  const auto after = std::make_unique<std::string>(40, 'y');
  EXPECT_NE(static_cast<const void*>(after->data()), static_cast<const void*>(text));
  EXPECT_TRUE(Readable(after->data()));
  EXPECT_EQ(FreedAccesses(), 0);
}

TEST(PageHeapTest, ABlockTakenUnderItMayBeFreedAfterIt) {
  std::unique_ptr<std::string> kept;
  {
    const PagePerObject pageHeap;
    kept = std::make_unique<std::string>(100, 'z');
  }
  const void* text = kept->data();
  EXPECT_TRUE(HasOwnPages(text));
  const auto outside = std::make_unique<std::string>(100, 'w');
  EXPECT_FALSE(HasOwnPages(outside->data()));
  kept.reset();
  EXPECT_FALSE(Readable(text));
}

}  // namespace
}  // namespace corvane::test_page_heap
