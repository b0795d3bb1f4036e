// The skin engine. It paints a window's caption bar, frame and caption
// buttons from pictures, composing them in off-screen surfaces.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "skin/picture.h"

namespace corvane::skin {

class cNeoClass {
 public:
  cNeoClass() = default;
  ~cNeoClass();
  cNeoClass(const cNeoClass&) = delete;
  cNeoClass& operator=(const cNeoClass&) = delete;

 private:
  friend struct cNeoClassTestAccess;

  // Surfaces: memory DCs, each with one bitmap of its own selected. A
  // surface only grows; its pixels are undefined after it grew.
  void Init_Surfaces();
  int Add_Surface();
  HDC Surface_DC(int i) const;
  int Surface_Width(int i, int w);   // grows to w when wider; 0 only reads
  int Surface_Height(int i, int h);  // grows to h when taller; 0 only reads
  void Create_Surface(int i, int w, int h);
  void Release_Surface(int i);
  void Load_Surface(const Picture& picture, int i);

  // Handle table: every GDI handle the engine owns, under a key and a kind,
  // so that detaching deletes all of them in one pass.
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

  std::vector<HDC> m_SurfDC;
  std::vector<int> m_SurfW;
  std::vector<int> m_SurfH;
  std::vector<HGDIOBJ> m_SurfPrevBitmap;  // what each new DC held before its bitmap

  std::vector<std::array<HGDIOBJ, kHandleKinds>> m_Handles;
  std::optional<std::vector<HandleKey>> m_HandleKeys;  // in first-store order
};

}  // namespace corvane::skin
