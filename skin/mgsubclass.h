// The subclassing engine: lets client objects take part in the message
// handling of a window, one message number at a time.
//
// All bookkeeping lives in properties of the subclassed window, so the
// window procedure finds everything from the window handle and the message:
//   "<hwnd>"            the window's previous procedure
//   "C<hwnd>"           attachments on the window, all messages together
//   "<hwnd>#<msg>C"     clients attached to that message
//   "<hwnd>#<msg>#<n>"  the n-th client of that message, n from 1
// Numbers are signed 32-bit decimal (see handle_text.h). A value of 0 means
// "absent": writing 0 removes the property. While a window is hooked its
// properties are read from a copy in memory (see mgsubclass.cpp for what the
// copy assumes). Which instance each client came through, and which
// procedure each window runs through, is kept in memory only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "skin/misubclass.h"

namespace corvane::skin {

// Error numbers raised by Attach_Message (interface-error range).
inline constexpr long kErrCantSubclass = static_cast<long>(0x80040000u + 13081u);
inline constexpr long kErrAlreadyHandled = static_cast<long>(0x80040000u + 13082u);
inline constexpr long kErrInvalidWindow = static_cast<long>(0x80040000u + 13083u);
inline constexpr long kErrExternalWindow = static_cast<long>(0x80040000u + 13084u);

class MGSubclass {
 public:
  MGSubclass();   // takes this instance's window procedure
  ~MGSubclass();  // gives it back; every attachment must be gone by then
  MGSubclass(const MGSubclass&) = delete;
  MGSubclass& operator=(const MGSubclass&) = delete;

  // The message last handed to a client attached through this instance.
  UINT p_CurrentMessage() const;

  // Raises corvane::RuntimeError 13081 to 13084 (with the base) or 5.
  void Attach_Message(MISubclass& ISC, HWND lHwnd, UINT lMsg);
  void Detach_Message(MISubclass& ISC, HWND lHwnd, UINT lMsg);

  bool Window_Local(HWND lHwnd) const;
  // The window's previous procedure for this message; 0 when none is recorded.
  LRESULT Get_OldProc(HWND lHwnd, UINT lMsg, WPARAM wParam, LPARAM lParam) const;
  bool In_IDE() const { return false; }
  void Clean_Up(HWND lHwnd);

 private:
  MISubclass* Get_MsgClient(HWND hwnd, UINT msg, long slot) const;
  void Set_MsgClient(HWND hwnd, UINT msg, long slot, MISubclass* client);
  long Get_HookCount(HWND hwnd) const;
  void Set_HookCount(HWND hwnd, long count);
  WNDPROC Get_OldProcProp(HWND hwnd) const;
  void Set_OldProcProp(HWND hwnd, WNDPROC proc);
  long Get_MsgCount(HWND hwnd, UINT msg) const;
  void Set_MsgCount(HWND hwnd, UINT msg, long count);

  void Build_Stub();
  void Free_Stub();
  void WriteProp(HWND hwnd, const std::string& name, HANDLE value);
  [[noreturn]] void Raise_Error(long number) const;

  BOOL m_SetOk = FALSE;          // result of the last property write
  WNDPROC m_pStub = nullptr;     // this instance's window procedure; none when all are taken
  std::size_t m_StubSlot = 0;
  UINT* m_pCurMsg = nullptr;     // the message cell read by p_CurrentMessage
};

}  // namespace corvane::skin
