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
// "absent": writing 0 removes the property. Which instance each client came
// through, and which procedure each window runs through, is kept in memory
// only.
//
// While a window is hooked, its properties are read from a copy in memory,
// made from what the window holds when it is hooked; every change is written
// to the window and then to the copy. The copy assumes:
// - while a window is hooked, only the engine writes and removes the
//   properties named above; a change made to them from outside is not seen;
// - a hooked window's messages pass through the engine's procedure until its
//   end (whoever subclasses it afterwards hands them on), so the copy goes
//   with the window's last message (WM_NCDESTROY), as it goes at unhooking.
// A window whose procedure another party replaced without handing messages
// on ends unseen, and what is remembered of it (the copy, the procedure it
// ran through) stays until the engine finds the window gone or not the one
// it hooked: it neither runs through one of the engine's procedures nor
// holds the hook count the copy holds. The engine looks before it trusts
// the copy, whenever a client attaches or detaches or a window is cleaned
// up; an instance, when made, looks for handles that are no window any more,
// and asks every hooked window when no procedure is free. Then everything
// remembered of the handle goes, as at a window's end: a new window under
// that handle starts from its own properties, and the procedure can be
// taken again. A window whose copy cannot be made (out of memory) has none;
// its properties are then read directly, only more slowly.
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
