// The skin engine. It paints a window's caption bar, frame and caption
// buttons from pictures, composing them in off-screen surfaces, and takes
// part in the window's message handling through the subclassing engine.
//
// Own an engine through std::shared_ptr: while it handles a message, and
// while Attach or Command_Spoke runs (they send messages of their own), it
// keeps itself alive, so that releasing it from inside (a skin change during
// a drag, a window procedure that lets go of it) ends it only when that call
// is over. Window_Detach sends no message.
//
// The form it skins is held the same way. The frame painting, the repaint of
// the skinned buttons and the redraws that attaching held walk the form's
// controls, or lists of windows, and send messages on the way; the owner's
// handling of those may end the form, detach the engine or attach it again.
// Each such walk holds the form it started with and stops once that is no
// longer the engine's form, and so does the painting it is part of: it makes
// no graphics object for a form the engine has let go of.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/handles.h"
#include "skin/mgsubclass.h"
#include "skin/misubclass.h"
#include "skin/picture.h"
#include "skin/skinned_form.h"

namespace corvane::skin {

class cNeoClass : public MISubclass, public std::enable_shared_from_this<cNeoClass> {
 public:
  cNeoClass() = default;
  ~cNeoClass() override;  // On_Terminate
  cNeoClass(const cNeoClass&) = delete;
  cNeoClass& operator=(const cNeoClass&) = delete;

  // Configuration. Nothing takes effect before the next Attach.
  std::optional<Picture> p_ICaption() const { return m_ICaption; }
  void p_ICaption(std::optional<Picture> value) { m_ICaption = value; }
  std::optional<Picture> p_IBorders() const { return m_IBorders; }
  void p_IBorders(std::optional<Picture> value) { m_IBorders = value; }
  std::optional<Picture> p_ICBoxMin() const { return m_ICBoxMin; }
  void p_ICBoxMin(std::optional<Picture> value) { m_ICBoxMin = value; }
  std::optional<Picture> p_ICBoxMax() const { return m_ICBoxMax; }
  void p_ICBoxMax(std::optional<Picture> value) { m_ICBoxMax = value; }
  std::optional<Picture> p_ICBoxRst() const { return m_ICBoxRst; }
  void p_ICBoxRst(std::optional<Picture> value) { m_ICBoxRst = value; }
  std::optional<Picture> p_ICBoxCls() const { return m_ICBoxCls; }
  void p_ICBoxCls(std::optional<Picture> value) { m_ICBoxCls = value; }
  std::optional<Picture> p_ICommand() const { return m_ICommand; }
  void p_ICommand(std::optional<Picture> value) { m_ICommand = value; }
  bool p_SkinCommand() const { return m_SkinCommand; }
  void p_SkinCommand(const bool& value) { m_SkinCommand = value; }
  COLORREF p_CmdFntClr() const { return m_CmdFntClr; }
  void p_CmdFntClr(COLORREF value) { m_CmdFntClr = value; }
  std::int32_t p_ActiveRight() const { return m_ActiveRight; }
  void p_ActiveRight(std::int32_t value) { m_ActiveRight = value; }
  bool p_BorderHasInactive() const { return m_BorderHasInactive; }
  void p_BorderHasInactive(bool value) { m_BorderHasInactive = value; }
  std::int32_t p_BottomBorderHeight() const { return m_BottomBorderHeight; }
  void p_BottomBorderHeight(std::int32_t value) { m_BottomBorderHeight = value; }
  std::int32_t p_ButtonOffsetX() const { return m_ButtonOffsetX; }
  void p_ButtonOffsetX(std::int32_t value) { m_ButtonOffsetX = value; }
  std::int32_t p_ButtonOffsetY() const { return m_ButtonOffsetY; }
  void p_ButtonOffsetY(std::int32_t value) { m_ButtonOffsetY = value; }
  bool p_ControlHasInactive() const { return m_ControlHasInactive; }
  void p_ControlHasInactive(bool value) { m_ControlHasInactive = value; }
  bool p_ControlButtonPosition() const { return m_ControlButtonPosition; }
  void p_ControlButtonPosition(bool value) { m_ControlButtonPosition = value; }
  std::int32_t p_LeftEnd() const { return m_LeftEnd; }
  void p_LeftEnd(std::int32_t value) { m_LeftEnd = value; }
  std::int32_t p_Offset() const { return m_Offset; }
  void p_Offset(std::int32_t value) { m_Offset = value; }
  bool p_SkinForm() const { return m_SkinForm; }
  void p_SkinForm(bool value) { m_SkinForm = value; }
  std::int32_t p_TopBorderHeight() const { return m_TopBorderHeight; }
  void p_TopBorderHeight(std::int32_t value) { m_TopBorderHeight = value; }
  std::optional<ImageList> p_ImlRef() const { return m_ImlRef; }
  void p_ImlRef(std::optional<ImageList> value) { m_ImlRef = std::move(value); }

  // Skins the form; reports no error.
  void Attach(const SkinnedForm& mFrm);
  void Window_Detach();
  // Repaints skinned command buttons.
  void Command_Spoke(HWND lHwnd, std::int32_t lState, bool bPntAll);

  // MISubclass.
  long MsgResponse() const override { return MISubclass_MsgResponse(); }
  void MsgResponse(long value) override { MISubclass_MsgResponse(value); }
  LRESULT WindowProc(HWND hWnd, UINT iMsg, WPARAM wParam, LPARAM lParam) override {
    return MISubclass_WindowProc(hWnd, iMsg, wParam, lParam);
  }

 private:
  friend struct cNeoClassTestAccess;

  // ------------------------------------------------------ message handling
  long MISubclass_MsgResponse() const;
  void MISubclass_MsgResponse(long /*value*/) {}
  LRESULT MISubclass_WindowProc(HWND lHwnd, UINT iMsg, WPARAM wParam, LPARAM lParam);
  void Handle_Message(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
  static long Response_For(UINT message);
  LRESULT Call_OldProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
  void Repaint_Frame(HWND h);
  LRESULT Set_Cursor(HWND lHwnd, WPARAM wParam, LPARAM lParam);
  LRESULT Button_Down(HWND lHwnd, LPARAM lParam);
  void Calc_Size(HWND h, LPARAM lParam);

  // An off-screen surface: a memory DC with a bitmap of its own selected,
  // and the bitmap's size. It lets go in the order that frees every handle:
  // the DC's first bitmap goes back, then the DC goes, then the bitmap.
  struct Surface {
    win::Bitmap bitmap;
    win::OwnedDC dc;
    win::SelectedObject selection;  // of the bitmap into the DC
    int w = 0;
    int h = 0;

    Surface() = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;  // members go in reverse: selection, DC, bitmap
    // Takes the DC and the bitmap and selects the bitmap in. A bitmap that
    // does not go in is deleted at once, and the size stays 0 x 0.
    void Hold(win::OwnedDC memory, HBITMAP made, int width, int height);
    void Reset();
  };

  // ------------------------------------------- window table and subclassing
  // One row of the window table; a default row is an empty one.
  struct WindowRow {
    std::string type;                  // "Form" or "CommandButton"
    std::string name;
    std::optional<std::int16_t> index; // within a control array
    HWND handle = nullptr;
    std::int32_t row = 0;
    Surface strip{};                   // the button's state strip
  };

  // The engine's client for one subclassed window. The subclassing engine
  // asks its client for the answer without naming the window; each window's
  // client reads the message from that window's own subclasser, so the
  // answer belongs to the message being dispatched even when the messages
  // of several windows interleave.
  class WindowClient final : public MISubclass {
   public:
    WindowClient(cNeoClass& engine, const MGSubclass& subclasser)
        : engine_(engine), subclasser_(subclasser) {}
    long MsgResponse() const override { return Response_For(subclasser_.p_CurrentMessage()); }
    LRESULT WindowProc(HWND hWnd, UINT iMsg, WPARAM wParam, LPARAM lParam) override {
      return engine_.MISubclass_WindowProc(hWnd, iMsg, wParam, lParam);
    }

   private:
    cNeoClass& engine_;
    const MGSubclass& subclasser_;
  };
  struct Subclasser {
    std::unique_ptr<MGSubclass> engine;
    std::unique_ptr<WindowClient> client;
  };

  void Init_Windows();
  std::int32_t Count_Controls();
  void Reset_Subclassers();
  void Build_WindowTable();
  void Subclass_All();
  void Add_Subclasser(std::int32_t row);
  std::vector<UINT> Get_MessageList(HWND h) const;
  void Subclass_Window(HWND h);
  void Unsubclass_All();
  void Unsubclass_Window(HWND h);
  void Free_Subclasser(std::int32_t row);
  std::string Get_WinType(HWND h) const;
  std::string Get_WinName(HWND h) const;
  std::int32_t Get_WinIndex(HWND h) const;
  std::int32_t Get_WinRow(HWND h) const;
  HWND Get_RowHwnd(std::int32_t row) const;
  std::int32_t Row_Of(HWND h) const;                 // through the window index; 0 when absent
  const WindowRow& Row_At(std::int32_t row) const;   // an empty row outside the table
  MGSubclass* Subclasser_At(std::int32_t row) const;

  // ----------------------------------------------- skinned command buttons
  // What one button is painted from: its state's cell in the strip, where
  // the caption is centred, the icon and the caption's font.
  struct CommandDrawInfo {
    RECT rcSource{};
    RECT rcText{};
    HDC hDC = nullptr;
    HWND hWnd = nullptr;
    std::int32_t State = 0;
    std::int32_t IconIndex = -1;  // image number from 1; -1 for no icon
    std::int32_t IconSide = 0;    // 0 left of the caption, 1 right of it
    std::string Caption;
    std::string FontName;
    std::int16_t FontHeight = 0;  // negative: a character height
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeThrough = false;
    COLORREF TextColor = 0;
  };
  void Draw_Command(const CommandDrawInfo& info);
  static void Draw_Icon(HDC hDC, int x, int y, HICON icon);
  static void Blit_Cell(HDC destination, HDC source, const RECT& rect);
  void Prepare_CommandStrip(const Picture& picture, const RECT& strip, HWND h, int cells);
  void Build_CommandStrip(const Picture& picture, const RECT& strip, std::int32_t row, int cells);
  void Keep_CommandFont(win::Font font);
  void Free_CommandStrip(std::int32_t row);
  void Free_CommandStrips();  // every row's, before the table goes
  bool Is_Skinned(HWND h) const;  // has an entry in the window index

  // ------------------------------------------------------ private accessors
  bool Get_Active() const { return m_bActive; }
  bool Has_SysMenu() const;
  bool Has_SizeBorder() const;
  void Set_Form(const SkinnedForm& form) { m_Form = std::make_shared<const SkinnedForm>(form); }

  // ---------------------------------------------------------- frame painting
  void Calc_MinMax();
  void Read_FormIcon();
  void Paint_Frame(HDC hDC, const RECT& rect);
  void Draw_Frame(HDC hDC, HWND hWnd, const RECT& rect);
  void Draw_CaptionText(HDC hDC);
  void Draw_CaptionIcon(HDC hDC);
  void Build_CaptionIcon();
  void Free_CaptionIcon();
  void Refresh_Controls() const;
  HFONT Form_Font() const;  // the font the form draws its text with

  // --------------------------------------------------------- caption buttons
  // Indexes of m_rcButtons and the states of the strips' cells.
  static constexpr int kCloseButton = 0;
  static constexpr int kMaxButton = 1;  // maximise, or restore while maximised
  static constexpr int kMinButton = 2;
  static constexpr int kStateUp = 0;
  static constexpr int kStateOver = 1;
  static constexpr int kStateDown = 2;
  void Draw_CaptionButton(HDC hDC, int index, int state, const RECT& rect, bool active);
  void Blit_ButtonState(int state, HDC hDC, int width, int height, HDC strip, int columnOffset,
                        int sourceRow, const RECT& rect) const;
  bool Caption_ButtonDown();
  void Caption_ButtonUp();
  bool Caption_ButtonHover();
  void Reset_CaptionButtons();
  POINT Cursor_InWindow() const;  // the cursor in window coordinates

  // ------------------------------------------------ geometry, hit test, drag
  std::int32_t Border_Tile() const;  // side of one border tile
  std::int32_t Left_Inset() const;
  std::int32_t Caption_Inset() const;
  std::int32_t Right_Inset() const;
  std::int32_t Bottom_Inset() const;
  std::int32_t Hit_Test() const;
  void Drag_Window();
  void Track_MouseLeave(HWND h) const;

  // While attaching holds the painting, a frame painting is owed instead of
  // done, and a redraw is only noted. The window's frame change comes
  // first: Windows moves the pixels of a client area that has nothing
  // invalid in it, children and all, where it would otherwise repaint every
  // child. The hold's end asks for the noted redraws, without painting, and
  // paints the owed frames.
  class PaintHold {
   public:
    explicit PaintHold(cNeoClass& engine);
    ~PaintHold();
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

   private:
    cNeoClass& engine_;
  };
  void Redraw(HWND h, UINT redrawFlags);  // RedrawWindow, or noted while held
  void Owe_Frame(HWND h);

  // Small routines of frame painting and geometry that attaching relies on.
  void Redraw_All(HWND h);
  void Refresh_Frame(const SkinnedForm& form);
  void Post_SysCommand(WPARAM command) const;
  static bool Is_Exported(const char* function, const char* module);
  static bool Is_MDIChild(HWND h);

  // Surfaces: memory DCs, each with one bitmap of its own selected. A
  // surface only grows; its pixels are undefined after it grew.
  static HDC Display_DC();  // what surfaces and strips are made compatible with
  static HBITMAP Display_Bitmap(int w, int h);  // a bitmap for such a DC
  static Surface Display_Surface(int w, int h);  // a DC and a bitmap of those
  void Init_Surfaces();
  int Add_Surface();
  HDC Surface_DC(int i) const;
  int Surface_Width(int i, int w);   // grows to w when wider; 0 only reads
  int Surface_Height(int i, int h);  // grows to h when taller; 0 only reads
  void Create_Surface(int i, int w, int h);
  void Release_Surface(int i);
  void Load_Surface(const Picture& picture, int i);

  // Handle table: the GDI handles the engine holds, under a key and a kind,
  // for finding them by name. It only names them; their owners (the
  // surfaces, the button font) delete them.
  static constexpr int kHandleRows = 256;
  static constexpr int kHandleKinds = 5;
  static constexpr int kKindDC = 0;
  static constexpr int kKindObject = 1;
  static constexpr int kKindBitmap = 2;  // bitmaps and fonts
  struct HandleKey {
    std::string key;  // compared without regard to case
    int row;          // 0 for the placeholder
  };
  void Init_HandleTable();
  void Store_Handle(const std::string& key, HGDIOBJ handle, int kind);
  HGDIOBJ Handle_Bitmap(const std::string& key) const;
  void Release_All();
  const HandleKey* FindHandleKey(const std::string& key) const;
  void ClearHandle(const std::string& key, int kind);
  void CheckSurface(int i) const;

  // ------------------------------------------------------------ properties
  std::optional<Picture> m_ICaption, m_IBorders, m_ICBoxMin, m_ICBoxMax, m_ICBoxRst, m_ICBoxCls,
      m_ICommand;
  std::optional<ImageList> m_ImlRef;
  bool m_SkinCommand = false;
  COLORREF m_CmdFntClr = 0;
  std::int32_t m_ActiveRight = 0;
  bool m_BorderHasInactive = false;
  std::int32_t m_BottomBorderHeight = 0;
  std::int32_t m_ButtonOffsetX = 0;
  std::int32_t m_ButtonOffsetY = 0;
  bool m_ControlHasInactive = false;
  bool m_ControlButtonPosition = false;
  std::int32_t m_LeftEnd = 0;
  std::int32_t m_Offset = 0;
  bool m_SkinForm = false;
  std::int32_t m_TopBorderHeight = 0;

  // ----------------------------------------------------- filled by Attach
  // The skinned form. Never changed in place: attaching makes a new one and
  // detaching lets go of it, so a walk that holds the one it started with
  // reads nothing freed, and tells by comparing whether it is still the
  // engine's.
  std::shared_ptr<const SkinnedForm> m_Form;
  HWND m_hWnd = nullptr;
  std::optional<Picture> m_PicCaption, m_PicBorders;
  bool m_bActive = false;
  bool m_bHasSysMenu = false;
  bool m_bSizable = false;
  bool m_bMDIChild = false;
  bool m_bUserTrack = false;
  std::int32_t m_ButtonW = 0;
  std::int32_t m_ButtonH = 0;
  std::int32_t m_CaptionW = 0;
  std::int32_t m_TileW = 0;
  std::int32_t m_TileW2 = 0;
  std::int32_t m_CaptionMetric = 0;
  std::int32_t m_LeftInset = 0;
  std::int32_t m_RightInset = 0;
  std::int32_t m_BottomInset = 0;
  std::int32_t m_CaptionInset = 0;

  // ------------------------------------------- window table and subclassers
  std::optional<std::vector<WindowRow>> m_WindowTable;
  // Handle text -> row, one entry per filled row in row order.
  std::optional<std::vector<std::pair<std::string, std::int32_t>>> m_WindowIndex;
  std::vector<Subclasser> m_Subclassers;

  // ------------------------------------------------------ message handling
  std::int32_t m_CurRow = 0;
  std::int32_t m_HitCode = 0;
  MINMAXINFO m_MinMax{};
  bool m_bButtonsDirty = false;
  bool m_bTrackingCmd = false;
  std::int32_t NudgeX = 0;
  std::int32_t NudgeY = 0;
  bool m_bInSetCursor = false;
  int m_PaintHeld = 0;
  std::vector<HWND> m_FrameOwed;
  std::vector<std::pair<HWND, UINT>> m_RedrawHeld;

  // ------------------------------------------- frame painting and buttons
  std::array<RECT, 3> m_rcButtons{};  // close, maximise or restore, minimise
  bool m_bHasMaxBox = false;
  bool m_bHasMinBox = false;
  std::string m_Caption;
  HICON m_hIcon = nullptr;
  // The caption icon's 16 x 16 image and the mask of its transparent part,
  // made at the first painting after the icon was read.
  struct CaptionIcon {
    bool built = false;
    Surface image;
    Surface mask;
  } m_CaptionIcon;
  bool m_bDownClose = false;
  bool m_bDownMax = false;
  bool m_bDownMin = false;
  std::int32_t LastHotButton = 0;  // 0 none, else index + 1

  // -------------------------------------------------------------- surfaces
  std::vector<Surface> m_Surfaces;
  win::Font m_CommandFont;  // the last skinned button's caption font

  std::vector<std::array<HGDIOBJ, kHandleKinds>> m_Handles;
  std::optional<std::vector<HandleKey>> m_HandleKeys;  // in first-store order
};

}  // namespace corvane::skin
