/*
 * Describes the exception currently being handled and shows it in a message box titled with the
 * application's name, one box at a time.
 */
#include "platform/win32/error_barrier.h"

#include <windows.h>

#include <exception>
#include <string>

#include "platform/runtime_error.h"

namespace corvane::win {

namespace {
const char* g_title = "Corvane";
bool g_showing = false;
// Thread-local so the pointer returned by DescribeCurrentError stays valid until the next call on
// the same thread.
thread_local std::string g_description;
}  // namespace

void SetApplicationTitle(const char* title) { g_title = title; }

const char* ApplicationTitle() { return g_title; }

const char* DescribeCurrentError() noexcept {
  try {
    // Rethrowing the active exception lets the catch clauses sort it by type.
    throw;
  } catch (const RuntimeError& error) {
    g_description = error.Description();
  } catch (const std::exception& error) {
    g_description = error.what();
  } catch (...) {
    g_description = "Application-defined or object-defined error";
  }
  return g_description.c_str();
}

void ReportUnhandledError() noexcept {
  const char* description = DescribeCurrentError();
  // Blocks a second box while MessageBoxA's own modal loop dispatches a callback that fails again.
  if (g_showing) return;
  g_showing = true;
  MessageBoxA(GetActiveWindow(), description, g_title, MB_OK | MB_ICONEXCLAMATION);
  g_showing = false;
}

}  // namespace corvane::win
