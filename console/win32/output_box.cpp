#include "console/win32/output_box.h"

#include <algorithm>

#include "platform/win32/events.h"
#include "platform/win32/handles.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

// While work runs, appends reach the box ten times a second, or less often
// when an update itself is slow (so that updating takes at most a fifth of
// the time), but at least four times a second: each line costs the box the
// same however the lines are batched, and each update repaints it.
constexpr ULONGLONG kFlushEveryMs = 100;
constexpr ULONGLONG kFlushCostShare = 4;
constexpr ULONGLONG kFlushAtMostEveryMs = 250;
// Redrawing the bar costs about 9 ms under Wine: while work runs it follows
// the text about once a second, or less often when that is slow.
constexpr ULONGLONG kScrollEveryMs = 1000;
constexpr ULONGLONG kScrollCostShare = 24;

// The box's own timer, apart from any the edit control keeps.
constexpr UINT_PTR kWakeTimer = 0x4356;

}  // namespace

void OutputBox::Attach(HWND edit, Companions companions) {
  edit_ = edit;
  companions_ = std::move(companions);
  // The transcript is never cut short.
  SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
  scrollBar_ = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, edit_,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  subclass_.Attach(edit_, [this](UINT msg, WPARAM wParam, LPARAM lParam) {
    return HandleMessage(msg, wParam, lParam);
  });
  PlaceScrollBar();
}

LRESULT OutputBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
    case WM_SETFONT: {
      // The box lays its text out afresh; keep it clear of the bar.
      const LRESULT result = subclass_.CallOriginal(msg, wParam, lParam);
      PlaceScrollBar();
      return result;
    }
    case WM_VSCROLL:
      if (lParam != 0 && reinterpret_cast<HWND>(lParam) == scrollBar_) {
        Scroll(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kWakeTimer) {
        OnWake();
        return 0;
      }
      break;
    case WM_NCDESTROY:
      edit_ = nullptr;
      scrollBar_ = nullptr;
      wakeArmed_ = false;
      break;
    default:
      if (!pending_.empty() && IsTextReadMessage(msg)) Flush();
      break;
  }
  return subclass_.CallOriginal(msg, wParam, lParam);
}

// ------------------------------------------------------------- the text

void OutputBox::Append(std::string_view text) {
  pending_.append(text);
  if (FlushDue()) {
    Flush();
  } else {
    ArmWake();
  }
}

bool OutputBox::FlushDue() const { return GetTickCount64() - lastFlush_ >= flushEveryMs_; }

void OutputBox::Flush() {
  // The box's own answers to our questions below come back through here.
  if (flushing_) return;
  const ULONGLONG start = GetTickCount64();
  lastFlush_ = start;
  if (pending_.empty() || edit_ == nullptr) return;
  flushing_ = true;
  std::string batch;
  batch.swap(pending_);
  // The box holds no NUL: the bytes on either side of one still arrive.
  if (batch.find('\0') != std::string::npos) std::erase(batch, '\0');
  const LRESULT length = SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(batch.c_str()));
  SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
  flushing_ = false;
  caretAtEnd_ = true;
  scrollStale_ = true;
  ArmWake();
  lastFlush_ = GetTickCount64();
  flushEveryMs_ = std::clamp(kFlushCostShare * (lastFlush_ - start), kFlushEveryMs, kFlushAtMostEveryMs);
}

std::string OutputBox::Text() {
  Flush();
  return edit_ != nullptr ? WindowText(edit_) : std::string();
}

void OutputBox::SetText(std::string_view text) {
  pending_.clear();
  caretAtEnd_ = false;
  if (edit_ == nullptr) return;
  std::string whole(text);
  std::erase(whole, '\0');
  SetWindowTextA(edit_, whole.c_str());
  scrollStale_ = true;
  ArmWake();
}

void OutputBox::MoveCaretToEnd() {
  // A flush leaves the caret at the end anyway.
  if (caretAtEnd_ || !pending_.empty() || edit_ == nullptr) return;
  const LRESULT length = SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
  caretAtEnd_ = true;
}

void OutputBox::BeforeUserInput() {
  Flush();
  caretAtEnd_ = false;  // the user may move it
}

// ------------------------------------------------------------- the wake-up

void OutputBox::ArmWake() {
  if (wakeArmed_ || edit_ == nullptr) return;
  wakeArmed_ = SetTimer(edit_, kWakeTimer, USER_TIMER_MINIMUM, nullptr) != 0;
}

void OutputBox::OnWake() {
  Bring bring = Bring::Nothing;
  if (!InEventPass()) {
    // Nothing is running: everything goes to the controls now.
    bring = Bring::Everything;
    Flush();
    SyncScrollBar();
  } else if (FlushDue()) {
    // Work runs (a modal box inside it, perhaps): keep to the batching.
    bring = Bring::WhatTheUserSees;
    Flush();
  }
  const bool othersWait = companions_ && companions_(bring);
  if (pending_.empty() && !scrollStale_ && !othersWait) {
    KillTimer(edit_, kWakeTimer);
    wakeArmed_ = false;
  }
}

// ------------------------------------------------------------- the scroll bar

void OutputBox::PlaceScrollBar() {
  if (edit_ == nullptr || scrollBar_ == nullptr) return;
  RECT client;
  GetClientRect(edit_, &client);
  const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
  MoveWindow(scrollBar_, client.right - width, 0, width, client.bottom, TRUE);
  RECT text = client;
  text.right -= width;
  SendMessageA(edit_, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));

  // Lines that fit, for the bar's page.
  const auto font = reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0));
  const WindowDC dc(edit_);
  const SelectedObject selected(dc.Get(), font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc.Get(), &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  SyncScrollBar();
}

void OutputBox::SyncScrollBarIfDue() {
  if (GetTickCount64() - lastScrollSync_ >= scrollEveryMs_) SyncScrollBar();
}

void OutputBox::SyncScrollBar() {
  if (edit_ == nullptr || scrollBar_ == nullptr) return;
  scrollStale_ = false;
  const ULONGLONG start = GetTickCount64();
  lastScrollSync_ = start;
  RECT text{};
  SendMessageA(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const int page = std::max<int>(1, (text.bottom - text.top) / lineHeight_);
  const int lines = static_cast<int>(SendMessageA(edit_, EM_GETLINECOUNT, 0, 0));
  const int first = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (page == scrollShown_[0] && lines == scrollShown_[1] && first == scrollShown_[2]) return;
  scrollShown_ = {page, lines, first};
  SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, lines - 1),
                  static_cast<UINT>(page), first, 0};
  SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
  lastScrollSync_ = GetTickCount64();
  scrollEveryMs_ = std::max(kScrollEveryMs, kScrollCostShare * (lastScrollSync_ - start));
}

void OutputBox::Scroll(int request) {
  if (edit_ == nullptr || scrollBar_ == nullptr) return;
  Flush();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(scrollBar_, SB_CTL, &info);
  const int first = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int page = std::max<int>(1, static_cast<int>(info.nPage));
  int target = first;
  switch (request) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = info.nMax; break;
    default: return;
  }
  if (target != first) SendMessageA(edit_, EM_LINESCROLL, 0, target - first);
  caretAtEnd_ = false;
  SyncScrollBar();
}

}  // namespace corvane::win
