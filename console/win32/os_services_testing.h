// Lets a test act between a folder's listing and the deletion of what it
// lists, as another program could. The program never sets it.
#pragma once

#include <string>

namespace corvane::win::testing_hooks {

// When set, runs after the tree deletion has listed a folder (given by its
// final name) and before it deletes what it listed there.
extern void (*g_afterFolderListed)(const std::wstring& folder);

}  // namespace corvane::win::testing_hooks
