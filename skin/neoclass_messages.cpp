// The skin engine's handling of the messages of the windows it skins.
#include <cstring>
#include <memory>

#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

const char kFormType[] = "Form";
const char kButtonType[] = "CommandButton";

}  // namespace

long cNeoClass::Response_For(UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_SETTEXT:
    case WM_SETCURSOR:
    case WM_STYLECHANGED:
    case WM_NCHITTEST:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
      return 0;  // the window's own procedure runs only where the engine calls it
    default:
      return 2;  // it runs first, the engine's result is returned
  }
}

long cNeoClass::MISubclass_MsgResponse() const {
  const MGSubclass* subclasser = Subclasser_At(m_CurRow);
  return Response_For(subclasser != nullptr ? subclasser->p_CurrentMessage() : 0);
}

LRESULT cNeoClass::Call_OldProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Once detached (the window may end inside its own procedure) there is
  // no previous procedure left to call.
  const MGSubclass* subclasser = Subclasser_At(m_CurRow);
  return subclasser != nullptr ? subclasser->Get_OldProc(h, message, wParam, lParam) : 0;
}

void cNeoClass::Repaint_Frame(HWND h) {
  // A form whose frame is not skinned has no row; its lookup would land on
  // row 0, a button, and repaint every button in its resting state.
  if (!Is_Skinned(h)) return;
  MISubclass_WindowProc(h, WM_NCPAINT, 0, 0);
}

LRESULT cNeoClass::MISubclass_WindowProc(HWND lHwnd, UINT iMsg, WPARAM wParam, LPARAM lParam) {
  // Whatever runs inside may release the engine's owner; it ends when this
  // call is over, not under its own feet.
  const std::shared_ptr<cNeoClass> keepAlive = weak_from_this().lock();
  m_CurRow = Get_WinRow(lHwnd);
  LRESULT r = 0;

  switch (iMsg) {
    case WM_GETMINMAXINFO:
      if (lParam != 0) std::memcpy(reinterpret_cast<void*>(lParam), &m_MinMax, sizeof m_MinMax);
      break;
    case WM_NCHITTEST:
      m_HitCode = Hit_Test();
      r = m_HitCode;
      break;
    case WM_SETCURSOR:
      r = Set_Cursor(lHwnd, wParam, lParam);
      break;
    case WM_NCCALCSIZE:
      if (wParam != 0) {
        Handle_Message(lHwnd, iMsg, wParam, lParam);
        Repaint_Frame(lHwnd);
        r = WVR_VALIDRECTS;
      }
      break;
    case WM_STYLECHANGED:
      r = Call_OldProc(lHwnd, iMsg, wParam, lParam);
      if (!m_bInSetCursor) Repaint_Frame(lHwnd);
      break;
    case WM_NCACTIVATE:
      m_bActive = wParam != 0;
      r = Call_OldProc(lHwnd, iMsg, wParam, lParam);
      Repaint_Frame(lHwnd);
      Redraw_All(lHwnd);
      break;
    case WM_NCLBUTTONDOWN:
      r = Button_Down(lHwnd, lParam);
      break;
    case WM_NCPAINT:
      if (m_PaintHeld > 0) {
        Owe_Frame(lHwnd);  // painted once, when attaching lets go
      } else {
        Handle_Message(lHwnd, iMsg, wParam, lParam);
      }
      break;
    case WM_DESTROY:
    case WM_ACTIVATEAPP:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_SIZING:
    case WM_NCLBUTTONDBLCLK:
      Handle_Message(lHwnd, iMsg, wParam, lParam);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
      Handle_Message(lHwnd, iMsg, wParam, lParam);
      Repaint_Frame(m_hWnd);
      break;
    default:
      // WM_SIZE, WM_SETTEXT and the two menu messages never reach the
      // window; WM_EXITSIZEMOVE has already reached it.
      break;
  }
  return r;
}

LRESULT cNeoClass::Set_Cursor(HWND lHwnd, WPARAM wParam, LPARAM lParam) {
  // The visible style is taken away so that nothing draws over the frame
  // while the menu bar goes. Once the window has no menu bar there is
  // nothing left to guard, and a style change is dear (two WM_STYLECHANGED,
  // and under Wine a trip to the window server and the display): the
  // cursor, set as often as the mouse moves, is then the window's own
  // procedure's business alone.
  if (GetMenu(lHwnd) == nullptr) return Call_OldProc(lHwnd, WM_SETCURSOR, wParam, lParam);

  // The style changes send WM_STYLECHANGED at once; the flag keeps those
  // from repainting the frame.
  m_bInSetCursor = true;
  const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
  SetWindowLongA(m_hWnd, GWL_STYLE, style & ~static_cast<LONG>(WS_VISIBLE));
  const LRESULT r = Call_OldProc(lHwnd, WM_SETCURSOR, wParam, lParam);
  if (GetMenu(lHwnd) != nullptr) SetMenu(lHwnd, nullptr);  // the menu itself stays
  SetWindowLongA(lHwnd, GWL_STYLE, style);
  m_bInSetCursor = false;
  return r;
}

LRESULT cNeoClass::Button_Down(HWND lHwnd, LPARAM lParam) {
  if (Caption_ButtonDown()) {
    // A one-unit nudge, alternating in direction from click to click.
    if (NudgeX == 0) NudgeX = 1;
    if (NudgeY == 0) NudgeY = 1;
    NudgeX = -NudgeX;
    NudgeY = -NudgeY;
    mouse_event(MOUSEEVENTF_MOVE, static_cast<DWORD>(NudgeX), static_cast<DWORD>(NudgeY), 0, 0);
    return 0;
  }
  const std::int32_t code = Hit_Test();
  Handle_Message(lHwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), lParam);
  // After the engine's own drag has ended with the button up, a press on the
  // caption must not start the window's own move as well: that move would
  // wait for a release that has already happened, and the window would
  // follow the cursor until the next click. The key state tells the
  // physical buttons: with them swapped the press came from the right one.
  const int primary = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  const bool released = (GetAsyncKeyState(primary) & 0x8000) == 0;
  const LRESULT r =
      code == HTCAPTION && released ? 0 : Call_OldProc(lHwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), lParam);
  Repaint_Frame(lHwnd);
  return r;
}

void cNeoClass::Handle_Message(HWND h, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  const std::string type = Get_WinType(h);
  if (type == kFormType) {
    switch (message) {
      case WM_DESTROY:
        Window_Detach();
        break;
      case WM_NCCALCSIZE:
        Calc_Size(h, lParam);
        break;
      case WM_NCPAINT: {
        if (!IsWindowVisible(m_hWnd) || (IsZoomed(h) && m_bMDIChild)) break;
        // The controls' refresh and the reading of the form's font send
        // messages, whose handling may end the form, detach the engine or
        // attach it again: then this form's painting stops there.
        const std::shared_ptr<const SkinnedForm> painted = m_Form;
        const win::WindowDC dc = win::WindowDC::WithFrame(m_hWnd);
        RECT rect{};
        GetWindowRect(m_hWnd, &rect);
        OffsetRect(&rect, -rect.left, -rect.top);
        Paint_Frame(dc.Get(), rect);
        if (m_Form != painted) break;
        Draw_CaptionText(dc.Get());
        if (m_Form != painted) break;
        Draw_CaptionIcon(dc.Get());
        break;
      }
      case WM_NCMOUSEMOVE:
        Caption_ButtonHover();
        break;
      case WM_NCLBUTTONDOWN:
        if (m_HitCode == HTCAPTION) {
          if (!m_bActive) SetForegroundWindow(m_hWnd);
          Drag_Window();
        }
        break;
      case WM_NCLBUTTONUP:
        Caption_ButtonDown();
        Caption_ButtonUp();
        break;
      case WM_NCLBUTTONDBLCLK:
        if (m_bSizable) {
          const bool maximised = (GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE) != 0;
          Post_SysCommand(maximised ? SC_RESTORE : SC_MAXIMIZE);
        }
        break;
      case WM_MOUSEMOVE:
        if (m_bButtonsDirty) Reset_CaptionButtons();
        break;
      case WM_SIZING:
        if (m_SkinCommand) Command_Spoke(nullptr, 0, true);
        break;
      default:
        break;
    }
  } else if (type == kButtonType) {
    switch (message) {
      case WM_MOUSEMOVE:
        if (!m_bTrackingCmd) {
          Track_MouseLeave(h);
          m_bTrackingCmd = true;
          Command_Spoke(h, 3, false);
        }
        break;
      case WM_LBUTTONDOWN:
        Command_Spoke(h, 1, false);
        break;
      case WM_LBUTTONUP:
      case WM_KILLFOCUS:
        Command_Spoke(h, 0, false);
        break;
      case WM_MOUSELEAVE:
        Command_Spoke(h, 0, false);
        m_bTrackingCmd = false;
        break;
      case WM_NCPAINT:
        Command_Spoke(nullptr, 0, true);
        break;
      case WM_SETFOCUS:
        Command_Spoke(h, 4, false);
        break;
      default:
        break;
    }
  }
}

void cNeoClass::Calc_Size(HWND h, LPARAM lParam) {
  auto* target = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  if (target == nullptr || target->lppos == nullptr) return;
  NCCALCSIZE_PARAMS params = *target;
  const WINDOWPOS position = *params.lppos;
  params.rgrc[0] = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
  if (!(IsZoomed(h) && m_bMDIChild)) {
    // A maximised MDI child keeps the insets of the last computation.
    m_LeftInset = Left_Inset();
    m_CaptionInset = Caption_Inset();
    m_RightInset = Right_Inset();
    m_BottomInset = Bottom_Inset();
  }
  params.rgrc[0].left += m_LeftInset;
  params.rgrc[0].top += m_CaptionInset;
  params.rgrc[0].right -= m_RightInset + 1;
  params.rgrc[0].bottom -= m_BottomInset + 1;
  params.rgrc[1] = params.rgrc[0];
  *target = params;
}

}  // namespace corvane::skin
