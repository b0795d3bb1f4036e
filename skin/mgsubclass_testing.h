// Lets a test make the copy of a window's properties fail part way, as an
// exhausted allocator would. The program never sets it.
#pragma once

namespace corvane::skin::testing_hooks {

// When set, runs before each named property is copied; what it throws stands
// for an allocation of the copy that failed.
extern void (*g_beforeCopyingProperty)();

}  // namespace corvane::skin::testing_hooks
