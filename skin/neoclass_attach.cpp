// The skin engine: attaching to a form, detaching and the teardown.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

// Attaching reports no error: a step that fails leaves what it would have
// set as it was, and the next step runs.
template <typename Step>
void Try(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

std::optional<BITMAP> Measure(const std::optional<Picture>& picture) {
  BITMAP measured{};
  if (!picture || picture->handle == nullptr) return std::nullopt;
  if (GetObjectA(picture->handle, sizeof measured, &measured) == 0) return std::nullopt;
  return measured;
}

std::int32_t CellWidth(LONG width, int cells) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(width) / cells));
}

}  // namespace

cNeoClass::~cNeoClass() { Window_Detach(); }

void cNeoClass::Attach(const SkinnedForm& mFrm) {
  // The messages sent from here may release the engine's owner; it ends when
  // attaching is over, after the hold below has let go.
  const std::shared_ptr<cNeoClass> keepAlive = weak_from_this().lock();
  if (mFrm.handle == m_hWnd) Try([&] { Window_Detach(); });
  Set_Form(mFrm);
  m_hWnd = mFrm.handle;
  Try([&] { Calc_MinMax(); });
  Try([&] { Read_FormIcon(); });
  Init_HandleTable();
  Init_Surfaces();
  m_bUserTrack = Is_Exported("TrackMouseEvent", "User32");

  if (m_SkinForm) {
    if (!m_IBorders || !m_ICaption || !m_ICBoxMin || !m_ICBoxMax || !m_ICBoxRst || !m_ICBoxCls) {
      return;  // the window keeps its own frame
    }
    m_LeftInset = GetSystemMetrics(SM_CXFRAME);
    m_RightInset = m_LeftInset;
    m_CaptionMetric = GetSystemMetrics(SM_CYCAPTION);
    m_CaptionInset = m_CaptionMetric + GetSystemMetrics(SM_CYFRAME);
    m_BottomInset = GetSystemMetrics(SM_CYFRAME);

    Try([&] {
      Load_Surface(*m_ICaption, 0);
      Load_Surface(*m_IBorders, Add_Surface());
      Add_Surface();  // the two work surfaces stay empty until painted
      Add_Surface();
      for (const auto* strip : {&m_ICBoxMin, &m_ICBoxMax, &m_ICBoxRst, &m_ICBoxCls}) {
        Load_Surface(**strip, Add_Surface());
      }
    });

    m_PicCaption = m_ICaption;
    m_PicBorders = m_IBorders;
    m_bHasSysMenu = Has_SysMenu();
    m_bSizable = Has_SizeBorder();
    m_bMDIChild = Is_MDIChild(m_hWnd);
  }

  if (const auto strip = Measure(m_ICBoxMin)) {
    m_ButtonW = CellWidth(strip->bmWidth, 3);
    m_ButtonH = strip->bmHeight;
  }
  if (const auto caption = Measure(m_ICaption)) m_CaptionW = caption->bmWidth;
  if (const auto borders = Measure(m_IBorders)) {
    m_TileW = CellWidth(borders->bmWidth, 7);
    m_TileW2 = m_TileW;
  }

  if (m_SkinCommand && !m_ICommand) m_SkinCommand = false;

  if (m_SkinCommand || m_SkinForm) Try([&] { Init_Windows(); });

  // Activation and redraw. Each of these steps would paint the window at
  // once: the frame four times over and the client area, children and all,
  // three times. So the painting is held while they run (see PaintHold);
  // then the frame is painted once, and the client area is left invalid, to
  // be painted once when the window is next updated: by its owner's
  // refresh, or by the message loop.
  const PaintHold hold(*this);
  SetForegroundWindow(m_hWnd);
  SetFocus(m_hWnd);
  // The region -1 tells the window's own handling not to paint the frame it
  // would draw: a frame about to be painted over.
  SendMessageA(m_hWnd, WM_NCACTIVATE, 1, -1);
  Redraw(m_hWnd, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
  if (const std::shared_ptr<const SkinnedForm> form = m_Form) Refresh_Frame(*form);
}

cNeoClass::PaintHold::PaintHold(cNeoClass& engine) : engine_(engine) { ++engine_.m_PaintHeld; }

cNeoClass::PaintHold::~PaintHold() {
  if (--engine_.m_PaintHeld > 0) return;
  std::vector<std::pair<HWND, UINT>> asked;
  asked.swap(engine_.m_RedrawHeld);
  std::vector<HWND> owed;
  owed.swap(engine_.m_FrameOwed);
  // The redraws paint, and the painting sends messages whose handling may
  // end the form, detach the engine or attach it again: what is left then
  // belonged to an attachment that is over, and is dropped.
  const std::shared_ptr<const SkinnedForm> form = engine_.m_Form;
  for (const auto& [h, flags] : asked) {
    if (engine_.m_Form != form) return;
    if (IsWindow(h)) RedrawWindow(h, nullptr, nullptr, flags);
  }
  // The owed frames are painted now, the way Windows paints a frame, so that
  // they count as painted and the next update leaves them alone.
  for (HWND h : owed) {
    if (engine_.m_Form != form) return;
    if (IsWindow(h)) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASENOW | RDW_NOCHILDREN);
  }
}

void cNeoClass::Redraw(HWND h, UINT flags) {
  if (m_PaintHeld == 0) {
    RedrawWindow(h, nullptr, nullptr, flags);
    return;
  }
  flags &= ~static_cast<UINT>(RDW_UPDATENOW | RDW_ERASENOW);
  for (auto& [window, asked] : m_RedrawHeld) {
    if (window == h) {
      asked |= flags;
      return;
    }
  }
  m_RedrawHeld.emplace_back(h, flags);
}

void cNeoClass::Owe_Frame(HWND h) {
  if (std::find(m_FrameOwed.begin(), m_FrameOwed.end(), h) == m_FrameOwed.end()) m_FrameOwed.push_back(h);
}

void cNeoClass::Window_Detach() {
  Unsubclass_All();
  Free_CommandStrips();  // no button is painted any more
  m_WindowIndex.reset();
  Release_All();
  Free_CaptionIcon();
}

bool cNeoClass::Has_SysMenu() const { return (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_SYSMENU) != 0; }

bool cNeoClass::Has_SizeBorder() const {
  return (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
}

void cNeoClass::Redraw_All(HWND h) {
  // While attaching, the activation is the engine's own, sent to draw the
  // frame active: inside the client area nothing has changed but the look
  // of skinned command buttons, and every other child keeps its pixels.
  const UINT children = m_PaintHeld > 0 && !m_SkinCommand ? 0 : RDW_ALLCHILDREN;
  Redraw(h, RDW_INVALIDATE | RDW_INTERNALPAINT | children | RDW_UPDATENOW);
}

void cNeoClass::Refresh_Frame(const SkinnedForm& form) {
  // The form's own immediate repaint, then Windows asks for the frame size
  // again and paints the frame.
  if (m_PaintHeld > 0) {
    Redraw(form.handle, RDW_INVALIDATE | RDW_ERASE);
  } else {
    InvalidateRect(form.handle, nullptr, TRUE);
    UpdateWindow(form.handle);
  }
  SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void cNeoClass::Post_SysCommand(WPARAM command) const { PostMessageA(m_hWnd, WM_SYSCOMMAND, command, 0); }

bool cNeoClass::Is_Exported(const char* function, const char* module) {
  HMODULE handle = GetModuleHandleA(module);
  bool loadedHere = false;
  if (handle == nullptr) {
    handle = LoadLibraryA(module);
    loadedHere = handle != nullptr;
  }
  if (handle == nullptr) return false;
  const bool exported = GetProcAddress(handle, function) != nullptr;
  if (loadedHere) FreeLibrary(handle);
  return exported;
}

bool cNeoClass::Is_MDIChild(HWND h) {
  HWND parent = GetParent(h);
  char name[260] = {};
  if (parent != nullptr) GetClassNameA(parent, name, 259);
  return name[0] != '\0' && std::string(name) == "MDIClient";
}

}  // namespace corvane::skin
