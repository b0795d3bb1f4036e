// The interface through which a subclassed window's messages reach an object.
#pragma once

#include <windows.h>

namespace corvane::skin {

class MISubclass {
 public:
  virtual ~MISubclass() = default;

  // When the window's previous procedure runs for the message being
  // dispatched (the client asks the engine's p_CurrentMessage which one):
  // bit value 2 = before the clients, bit value 1 = after them; 0 = not at all.
  virtual long MsgResponse() const { return 0; }
  virtual void MsgResponse(long /*value*/) {}

  // The client's result for the message.
  virtual LRESULT WindowProc(HWND /*hWnd*/, UINT /*iMsg*/, WPARAM /*wParam*/,
                             LPARAM /*lParam*/) {
    return 0;
  }

 protected:
  MISubclass() = default;
  MISubclass(const MISubclass&) = default;
  MISubclass& operator=(const MISubclass&) = default;
};

}  // namespace corvane::skin
